// The skeletal model and its weighted meshes.
#ifndef VORN3_RENDERER_MODELS_MODELMD5_H
#define VORN3_RENDERER_MODELS_MODELMD5_H

#include "lib/core/List.h"
#include "lib/geometry/DrawVert.h"
#include "lib/math/JointTransform.h"
#include "lib/math/Vector.h"
#include "renderer/models/ModelStatic.h"

class axMD5Parse;
struct deformInfo_t;

// One mesh of a skeletal model: vertices given only by joint weights.
class axMD5Mesh {
public:
	axMD5Mesh();
	~axMD5Mesh();
	axMD5Mesh(const axMD5Mesh &) = delete;
	axMD5Mesh &operator=(const axMD5Mesh &) = delete;

	// Reads a "{ ... }" mesh block, checking every count and index.
	void ReadMesh(axMD5Parse &parse, int numJoints, const axJointMat *joints);
	axBounds PoseBounds(const axJointMat *joints) const;
	void SkinSurface(const renderEntity_t *ent, const axJointMat *joints, modelSurface_t *surf);
	// The joint of the heaviest weight of the first of a, b, c that is a source vertex.
	int DominantJoint(int a, int b, int c) const;

	int NumVerts() const { return vertexUVs.Num(); }
	int NumTris() const { return triangleCount; }
	int NumWeights() const { return weightTotal; }
	const axMaterial *Material() const { return material; }
	int Memory() const;

	// The mesh's surface index in the latest snapshot, -1 when it was skipped.
	int snapshotSurface;

private:
	void SkinScaledVerts(axDrawVert *verts, const axJointMat *joints, float scale) const;

	axList<axVec2> vertexUVs;
	int weightTotal;
	// x, y, z the offset times the bias, w the bias.
	axVec4 *weightVectors;
	// Per weight: the byte offset of its joint matrix, then 1 on a vertex's last weight.
	int *weightLinks;
	const axMaterial *material;
	int triangleCount;
	deformInfo_t *deformData;
};

// The skeletal mesh: a skeleton and weighted meshes, skinned per entity into
// a static snapshot.
class axRenderModelMD5 : public axRenderModelStatic {
public:
	axRenderModelMD5();
	~axRenderModelMD5() override;

	void InitFromFile(const char *fileName) override;
	void PurgeModel() override;
	void LoadModel() override;
	void TouchData() override;
	void Print() const override;
	void List() const override;
	int Memory() const override;
	dynamicModelKind_t IsDynamicModel() const override { return DM_CACHED; }
	axBounds Bounds(const renderEntity_t *ent) const override;
	axRenderModel *InstantiateDynamicModel(const renderEntity_t *ent, const viewDef_t *view,
		axRenderModel *cachedModel) override;
	int NumJoints() const override { return jointList.Num(); }
	const axMD5Joint *GetJoints() const override { return jointList.Num() ? &jointList[0] : nullptr; }
	axJointHandle GetJointHandle(const char *name) const override;
	const char *GetJointName(axJointHandle handle) const override;
	const axJointQuat *GetDefaultPose() const override { return bindPose.Num() ? &bindPose[0] : nullptr; }
	int NearestJoint(int surfaceNum, int a, int b, int c) const override;

	int NumMeshes() const { return meshList.Num(); }
	const axMD5Mesh *Mesh(int index) const { return meshList[index]; }

private:
	void Parse(axMD5Parse &parse);
	void ReadJointEntry(axMD5Parse &parse, int index, axJointQuat &pose);
	void ComputeBaseBounds(const axJointMat *joints);
	void DrawSkeleton(const renderEntity_t *ent, const viewDef_t *view) const;
	// Says why an entity cannot be posed, the first time for each reason
	// only: an entity refused so is refused again every frame it is in view.
	enum refusal_t { REFUSED_NO_JOINTS = 1, REFUSED_JOINT_COUNT = 2 };
	void RefuseEntity(refusal_t refusal);

	axList<axMD5Joint> jointList;
	axList<axJointQuat> bindPose;
	axList<axMD5Mesh *> meshList;
	int refusalsPrinted = 0;
};

#endif
