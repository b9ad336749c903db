// A written md5mesh loaded as the engine's model with the record reader's bind pose.
#include <cstring>

#include "lib/core/Heap.h"
#include "lib/math/JointTransform.h"
#include "renderer/RenderParms.h"
#include "renderer/formats/Md5MeshFile.h"
#include "renderer/models/ModelMD5.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/renderer/models/ModelTest.h"
#include "tests/support/SkeletalFigure.h"

// The engine's md5 model and the record reader agree on the bind pose.
TEST_F(ModelTest, AWrittenMd5MeshLoadsAsTheEnginesModelWithTheReadersBindPose) {
	// The fixture's text is parsed and then written out again, so the engine loads what the
	// record's own Write produced, and the same record supplies the expected vertexes further
	// down.
	axMd5MeshFile record;
	files.AddFile("models/source.md5mesh", WriteMd5Mesh(VornFigure().ToMd5()));
	ASSERT_TRUE(record.Parse("models/source.md5mesh"));
	ASSERT_TRUE(record.Write("models/vorn/written.md5mesh"));
	axRenderModelMD5 *model = static_cast<axRenderModelMD5 *>(renderModelManager->FindModel("models/vorn/written.md5mesh"));
	ASSERT_NE(nullptr, model);
	ASSERT_FALSE(model->IsDefaultModel());
	ASSERT_EQ(22, model->NumJoints());

	// The entity is posed with the record's own orientations and origins, so the engine's snapshot
	// and the record's vertexes are compared from the same joints.
	axJointMat *joints = static_cast<axJointMat *>(Mem_AllocAligned(22 * static_cast<int>(sizeof(axJointMat))));
	for (int i = 0; i < 22; i++) {
		joints[i].SetRotation(record.joints[i].orientation.ToMat3());
		joints[i].SetTranslation(record.joints[i].origin);
	}
	renderEntity_t entity;
	// The clear has to come before the other assignments, as it zeroes the axis too; Identity then
	// gives the entity a usable one.
	std::memset(static_cast<void *>(&entity), 0, sizeof(entity));
	entity.axis.Identity();
	entity.numJoints = 22;
	entity.joints = joints;
	axRenderModel *snapshot = model->InstantiateDynamicModel(&entity, nullptr, nullptr);
	ASSERT_NE(nullptr, snapshot);
	axList<axList<axDrawVert>> verts;
	record.BuildDrawVerts(verts);
	ASSERT_EQ(verts.Num(), snapshot->NumSurfaces());
	// Surfaces and vertexes are matched by index alone, so the engine has to keep the file's mesh
	// order and vertex order.
	for (int m = 0; m < verts.Num(); m++) {
		const srfTriangles_t *tri = snapshot->Surface(m)->geometry;
		ASSERT_EQ(verts[m].Num(), tri->numVerts);
		for (int i = 0; i < tri->numVerts; i++) {
			EXPECT_TRUE(tri->verts[i].xyz.Compare(verts[m][i].xyz, 1e-5f)) << m << " " << i;
		}
	}
	delete snapshot;
	Mem_FreeAligned(joints);
}
