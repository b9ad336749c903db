// The render model interface: surfaces, joints and the kinds of dynamic
// model an entity instantiates.
#ifndef VORN3_RENDERER_MODELS_MODEL_H
#define VORN3_RENDERER_MODELS_MODEL_H

#include "lib/core/Str.h"
#include "lib/geometry/Bounds.h"

class axDemoFile;
class axJointQuat;
class axMaterial;
struct renderEntity_t;
struct srfTriangles_t;
struct viewDef_t;

// A material and its triangles. Overlay surfaces carry negative numbers,
// every other surface 0 or more.
struct modelSurface_t {
	int surfaceNum;
	const axMaterial *material;
	srfTriangles_t *geometry;
};

enum dynamicModelKind_t {
	DM_STATIC = 0,
	// Instantiated per entity and kept until the entity changes.
	DM_CACHED = 1,
	// Instantiated again for every view.
	DM_CONTINUOUS = 2
};

typedef int axJointHandle;
const axJointHandle INVALID_JOINT = -1;

// A joint of a skeletal model: its name and its parent, null for a root.
struct axMD5Joint {
	axStr name;
	const axMD5Joint *parent;
};

// Everything the renderer draws: a named set of surfaces with bounds.
class axRenderModel {
public:
	virtual ~axRenderModel() = default;

	virtual void InitFromFile(const char *fileName) = 0;
	virtual void InitFromFileFast(const char *fileName) = 0;
	virtual void InitEmpty(const char *fileName) = 0;
	virtual void AddSurface(modelSurface_t surface) = 0;
	virtual void FinishSurfaces() = 0;
	virtual void PurgeModel() = 0;
	virtual void Reset() = 0;
	virtual void LoadModel() = 0;
	virtual bool IsLoaded() = 0;
	virtual void SetLevelLoadReferenced(bool referenced) = 0;
	virtual bool IsLevelLoadReferenced() = 0;
	virtual void TouchData() = 0;
	virtual void FreeVertexCache() = 0;
	virtual const char *Name() const = 0;
	virtual void Print() const = 0;
	virtual void List() const = 0;
	virtual int Memory() const = 0;
	virtual int Timestamp() const = 0;
	virtual int NumSurfaces() const = 0;
	virtual int NumBaseSurfaces() const = 0;
	virtual const modelSurface_t *Surface(int surfaceNum) const = 0;
	virtual srfTriangles_t *AllocSurfaceTriangles(int numVerts, int numIndexes) const = 0;
	virtual void FreeSurfaceTriangles(srfTriangles_t *tris) const = 0;
	virtual srfTriangles_t *ShadowHull() const = 0;
	virtual bool IsStaticWorldModel() const = 0;
	virtual bool IsReloadable() const = 0;
	virtual dynamicModelKind_t IsDynamicModel() const = 0;
	virtual bool IsDefaultModel() const = 0;
	virtual axBounds Bounds(const renderEntity_t *ent = nullptr) const = 0;
	virtual float DepthHack() const = 0;
	virtual axRenderModel *InstantiateDynamicModel(const renderEntity_t *ent, const viewDef_t *view,
		axRenderModel *cachedModel) = 0;
	virtual int NumJoints() const = 0;
	virtual const axMD5Joint *GetJoints() const = 0;
	virtual axJointHandle GetJointHandle(const char *name) const = 0;
	virtual const char *GetJointName(axJointHandle handle) const = 0;
	virtual const axJointQuat *GetDefaultPose() const = 0;
	virtual int NearestJoint(int surfaceNum, int a, int b, int c) const = 0;
	virtual void ReadFromDemoFile(axDemoFile *f) = 0;
	virtual void WriteToDemoFile(axDemoFile *f) = 0;
};

#endif
