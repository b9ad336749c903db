// The static model, base of every other model class.
#ifndef VORN3_RENDERER_MODELS_MODELSTATIC_H
#define VORN3_RENDERER_MODELS_MODELSTATIC_H

#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "renderer/models/Model.h"

class axVec3;
struct axAseModel;
struct axLwoObject;
struct axMayaModel;
struct axObjModel;
class axGltfModel;
class axIqmModel;
class axMd5MeshFile;
class axPskModel;
class axSmdModel;
class ColladaParser;

// The model whose surfaces are drawn as they are, and the base of every
// other model class.
class axRenderModelStatic : public axRenderModel {
public:
	axRenderModelStatic();
	~axRenderModelStatic() override;

	void InitFromFile(const char *fileName) override;
	void InitFromFileFast(const char *fileName) override;
	void InitEmpty(const char *fileName) override;
	void AddSurface(modelSurface_t surface) override;
	void FinishSurfaces() override;
	void PurgeModel() override;
	void Reset() override {}
	void LoadModel() override;
	bool IsLoaded() override { return !purged; }
	void SetLevelLoadReferenced(bool referenced) override { levelLoadReferenced = referenced; }
	bool IsLevelLoadReferenced() override { return levelLoadReferenced; }
	void TouchData() override;
	void FreeVertexCache() override;
	const char *Name() const override { return name.Text(); }
	void Print() const override;
	void List() const override;
	int Memory() const override;
	int Timestamp() const override { return timestamp; }
	int NumSurfaces() const override { return surfaces.Num(); }
	int NumBaseSurfaces() const override { return surfaces.Num() - overlaySurfaceCount; }
	const modelSurface_t *Surface(int surfaceNum) const override { return &surfaces[surfaceNum]; }
	srfTriangles_t *AllocSurfaceTriangles(int numVerts, int numIndexes) const override;
	void FreeSurfaceTriangles(srfTriangles_t *tris) const override;
	srfTriangles_t *ShadowHull() const override { return shadowHull; }
	bool IsStaticWorldModel() const override { return staticWorldModel; }
	bool IsReloadable() const override { return reloadable; }
	dynamicModelKind_t IsDynamicModel() const override { return DM_STATIC; }
	bool IsDefaultModel() const override { return defaulted; }
	axBounds Bounds(const renderEntity_t *) const override { return bounds; }
	float DepthHack() const override { return 0.0f; }
	axRenderModel *InstantiateDynamicModel(const renderEntity_t *ent, const viewDef_t *view,
		axRenderModel *cachedModel) override;
	int NumJoints() const override { return 0; }
	const axMD5Joint *GetJoints() const override { return nullptr; }
	axJointHandle GetJointHandle(const char *) const override { return INVALID_JOINT; }
	const char *GetJointName(axJointHandle) const override { return ""; }
	const axJointQuat *GetDefaultPose() const override { return nullptr; }
	int NearestJoint(int, int, int, int) const override { return -1; }
	void ReadFromDemoFile(axDemoFile *f) override;
	void WriteToDemoFile(axDemoFile *f) override;

	void BuildDefaultBox();
	// Whether every vertex's position and texture coordinate is a finite number.
	bool VertexesAreFinite() const;
	static void AppendBoxFace(srfTriangles_t *tri, const axVec3 &v1, const axVec3 &v2, const axVec3 &v3,
		const axVec3 &v4);
	bool FindSurfaceByNumber(int number, int *surfaceIndex) const;
	bool DeleteSurfaceByNumber(int number);
	void DeleteNegativeSurfaces();

	// The readers of the imported formats and their conversions into surfaces
	// (renderer/models/import).
	bool ConvertASEToModelSurfaces(const axAseModel *ase);
	bool ConvertLWOToModelSurfaces(axLwoObject *lwo);
	bool ConvertMAToModelSurfaces(const axMayaModel *ma);
	bool ConvertOBJToModelSurfaces(const axObjModel *obj);
	// A new ASE record of the LightWave object, one object per surface.
	axAseModel *ConvertLWOToASE(axLwoObject *lwo, const char *fileName);
	static axObjModel *ParseOBJ(const char *fileName, const char *text, int length);
	bool LoadOBJ(const char *fileName);
	bool LoadDAE(const char *fileName);
	bool ImportFLTHeightmap(const char *fileName);
	// The skeletal and scene formats' loaders (renderer/formats readers) and
	// conversions; only the geometry of the file's unanimated pose is taken.
	bool LoadIQM(const char *fileName);
	bool LoadPSK(const char *fileName);
	bool LoadSMD(const char *fileName);
	bool LoadMD5Mesh(const char *fileName);
	bool LoadGLTF(const char *fileName);
	bool ConvertIQMToModelSurfaces(const axIqmModel *iqm);
	bool ConvertPSKToModelSurfaces(const axPskModel *psk);
	bool ConvertSMDToModelSurfaces(const axSmdModel *smd);
	bool ConvertMD5MeshToModelSurfaces(const axMd5MeshFile *md5);
	bool ConvertGLTFToModelSurfaces(const axGltfModel *gltf);
	bool ConvertDAEToModelSurfaces(const ColladaParser *dae);
	// The procedural models bound their snapshots by what they built.
	void SetBounds(const axBounds &b) { bounds = b; }

	// The overlay code counts the overlay surfaces it appended.
	void SetOverlaySurfaceCount(int count) { overlaySurfaceCount = count; }
	int GetOverlaySurfaceCount() const { return overlaySurfaceCount; }

protected:
	// Both fill and trim other static models' surface lists: the MD5 snapshots
	// and the overlay surfaces.
	friend class axRenderModelMD5;
	friend class axRenderModelOverlay;
	// The imported meshes' pipeline fills the surfaces it added.
	friend class axImportSurfaceBuilder;

	// The surfaces that came from the file: FinishSurfaces appends reversed
	// copies and overlays append theirs after these.
	int NumLoadedSurfaces() const { return surfaces.Num() - overlaySurfaceCount - backSideCount; }
	void ClearBounds() { bounds.Clear(); }

	axList<modelSurface_t> surfaces;
	axBounds bounds;
	int overlaySurfaceCount;
	axStr name;
	srfTriangles_t *shadowHull;
	bool staticWorldModel;
	bool defaulted;
	bool purged;
	bool fastLoad;
	bool reloadable;
	bool levelLoadReferenced;
	int timestamp;
	// Reversed copies FinishSurfaces appended, so demos write the loaded set.
	int backSideCount;
};

#endif
