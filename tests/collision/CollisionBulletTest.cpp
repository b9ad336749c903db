// Point traces against a convex closed mesh, compared with Bullet's ray
// test on the same triangles.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "framework/services/ModelManager.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/collision/CollisionTest.h"

namespace {

// Hands out the one model it holds, by its name.
class axTestRenderModelManager : public axRenderModelManager {
public:
	void Init() override {}
	void Shutdown() override {}
	void BeginLevelLoad() override {}
	void EndLevelLoad() override {}
	axRenderModel *AllocModel() override { return nullptr; }
	void FreeModel(axRenderModel *) override {}
	axRenderModel *FindModel(const char *modelName) override { return CheckModel(modelName); }
	// Null for an unknown name or before a model is set. FindModel gives the same answer, so a
	// wrong name in the test shows up as a missing model and not as a default one.
	axRenderModel *CheckModel(const char *modelName) override {
		return model && axStr::CompareNoCase(model->Name(), modelName) == 0 ? model : nullptr;
	}
	axRenderModel *DefaultModel() override { return nullptr; }
	void AddModel(axRenderModel *) override {}
	void RemoveModel(axRenderModel *) override {}
	void ReloadModels(bool) override {}
	void WritePrecacheCommands(axFile *) override {}
	void FreeModelVertexCaches() override {}
	void PrintMemInfo(axMemInfo *) override {}

	// Not owned; the fixture deletes it.
	axRenderModel *model = nullptr;
};

// A closed triangle mesh used to build both the render model and Bullet's shape, so that the two
// sides trace the same geometry. Every three entries of tris index one triangle's corners in
// verts.
struct mesh_t {
	std::vector<axVec3> verts;
	// Each triangle wound counterclockwise seen from outside.
	std::vector<int> tris;
};

// An icosahedron subdivided twice, pushed onto a sphere and snapped to a
// 1/8 grid: no two vertices weld, none snaps to an integer.
mesh_t SubdividedIcosahedron(float radius) {
	const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
	mesh_t mesh;
	const float base[12][3] = { { -1, t, 0 }, { 1, t, 0 },	 { -1, -t, 0 }, { 1, -t, 0 }, { 0, -1, t }, { 0, 1, t },
								{ 0, -1, -t }, { 0, 1, -t }, { t, 0, -1 },	{ t, 0, 1 },  { -t, 0, -1 }, { -t, 0, 1 } };
	for (const auto &v : base) {
		mesh.verts.push_back(axVec3(v[0], v[1], v[2]));
	}
	mesh.tris = { 0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4, 11, 10, 2, 10, 7, 6, 7, 1, 8,
				  3, 9, 4, 3, 4, 2, 3, 2, 6, 3, 6, 8, 3, 8, 9, 4, 9, 5, 2, 4, 11, 6, 2, 10, 8, 6, 7, 9, 8, 1 };
	// Each pass splits every triangle into four and adds one vertex per edge: 20 triangles and 12
	// vertices become 80 and 42, then 320 and 162.
	for (int level = 0; level < 2; level++) {
		std::map<std::pair<int, int>, int> middle;
		auto mid = [&](int a, int b) {
			// Two neighbouring triangles walk their shared edge in opposite directions. Sorting
			// the ends gives both the same key, so they share one midpoint and the mesh stays
			// closed without duplicate vertices.
			const auto key = std::make_pair(std::min(a, b), std::max(a, b));
			auto it = middle.find(key);
			if (it != middle.end()) {
				return it->second;
			}
			axVec3 m = (mesh.verts[a] + mesh.verts[b]) * 0.5f;
			m.Normalize();
			mesh.verts.push_back(m);
			return middle[key] = static_cast<int>(mesh.verts.size()) - 1;
		};
		std::vector<int> tris;
		for (size_t i = 0; i < mesh.tris.size(); i += 3) {
			const int a = mesh.tris[i], b = mesh.tris[i + 1], c = mesh.tris[i + 2];
			const int ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
			// Three corner triangles and the middle one, each listed in the parent's turning
			// direction so that all still face outward.
			tris.insert(tris.end(), { a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca });
		}
		mesh.tris = tris;
	}
	for (axVec3 &v : mesh.verts) {
		// The twelve starting corners are still about 1.902 long here, unlike the midpoints, so
		// all are brought to unit length before scaling.
		v.Normalize();
		for (int i = 0; i < 3; i++) {
			// A unit coordinate of 0.5257 at radius 256 is about 134.58; times 8 it rounds to
			// 1077, which gives 134.625.
			v[i] = std::round(v[i] * radius * 8.0f) / 8.0f;
		}
	}
	return mesh;
}

// The distance from p to the nearest side of the winding.
float DistanceToBoundary(const axFixedWinding &w, const axVec3 &p) {
	float best = 1e30f;
	for (int i = 0; i < w.GetNumPoints(); i++) {
		const axVec3 a = w[i].ToVec3();
		const axVec3 b = w[(i + 1) % w.GetNumPoints()].ToVec3();
		const axVec3 ab = b - a;
		float t = ((p - a) * ab) / (ab * ab);
		// Clamping keeps the nearest point on the side itself and not on its endless line: for a
		// side from 0 to 10 and a point at 12 on the same line, t is 1.2, becomes 1, and the
		// distance is 2.
		t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
		best = std::fmin(best, (a + t * ab - p).Length());
	}
	return best;
}

// Puts a model manager holding a single model in place of the global one for the length of a test.
// The box room is loaded before the swap, so only later lookups reach the test's manager.
class CollisionBullet : public axCollisionTest {
protected:
	void SetUp() override {
		axCollisionTest::SetUp();
		R_InitTriSurfData();
		axMapFile source;
		AddBoxRoomMap(source, false);
		LoadMap(source);
		previousModels = renderModelManager;
		renderModelManager = &testModels;
	}
	void TearDown() override {
		// Restored before the base class tears down, so that nothing there looks up models through
		// a member of this fixture.
		renderModelManager = previousModels;
		axCollisionTest::TearDown();
		// The model's surface comes from the triangle surface allocator and has to go before that
		// shuts down. Deleting it here also covers a test that an ASSERT ended early; if none was
		// made, the pointer is null.
		delete renderModel;
		R_ShutdownTriSurfData();
	}

	axTestRenderModelManager testModels;
	axRenderModelManager *previousModels = nullptr;
	axRenderModelStatic *renderModel = nullptr;
};

// Builds one ball as a collision model and as a Bullet shape, then sends the same random segments
// through both. They must agree on whether there is a hit, on the face normal and on the stopping
// point, allowing for the margin the collision trace keeps and for lines through a shared edge.
TEST_F(CollisionBullet, PointTracesAgreeWithBulletsRayTest) {
	const mesh_t mesh = SubdividedIcosahedron(256.0f);
	// Render triangles run the other way round from collision polygons.
	renderModel = new axRenderModelStatic();
	renderModel->InitEmpty("models/ball.obj");
	srfTriangles_t *tri = R_AllocStaticTriSurf();
	R_AllocStaticTriSurfVerts(tri, static_cast<int>(mesh.verts.size()));
	R_AllocStaticTriSurfIndexes(tri, static_cast<int>(mesh.tris.size()));
	tri->numVerts = static_cast<int>(mesh.verts.size());
	tri->numIndexes = static_cast<int>(mesh.tris.size());
	for (size_t i = 0; i < mesh.verts.size(); i++) {
		tri->verts[i] = axDrawVert();
		tri->verts[i].xyz = mesh.verts[i];
	}
	for (size_t i = 0; i < mesh.tris.size(); i += 3) {
		tri->indexes[i] = mesh.tris[i];
		// The last two corners are swapped, so 0, 11, 5 is stored as 0, 5, 11.
		tri->indexes[i + 1] = mesh.tris[i + 2];
		tri->indexes[i + 2] = mesh.tris[i + 1];
	}
	renderModel->AddSurface({ 0, declManager->FindMaterial("textures/wall"), tri });
	renderModel->FinishSurfaces();
	testModels.model = renderModel;

	const cmHandle_t handle = cm.LoadModel("models/ball.obj", false);
	ASSERT_EQ(2, handle);
	const cmModel_t *ball = cm.models[handle];
	// One polygon per triangle and no merging, so a polygon's normal and outline can be compared
	// directly with a Bullet triangle's.
	ASSERT_EQ(static_cast<int>(mesh.tris.size() / 3), ball->numPolygons);
	EXPECT_EQ(0, ball->numMergedPolys);
	EXPECT_EQ(static_cast<int>(mesh.verts.size()), ball->numVertices);
	for (int i = 0; i < ball->polygonsByNumber.Num(); i++) {
		const cmPolygon_t *p = ball->polygonsByNumber[i];
		// The ball is centred on the origin, so an outward normal has a positive dot product with
		// the polygon's own centre.
		ASSERT_GT(p->plane.Normal() * p->bounds.GetCenter(), 0.0f) << "polygons face out";
	}

	btTriangleMesh triangles;
	for (size_t i = 0; i < mesh.tris.size(); i += 3) {
		const axVec3 &a = mesh.verts[mesh.tris[i]];
		const axVec3 &b = mesh.verts[mesh.tris[i + 1]];
		const axVec3 &c = mesh.verts[mesh.tris[i + 2]];
		// Keeps the counterclockwise order, unlike the render surface, because Bullet's back-face
		// filter takes the front side from the winding.
		triangles.addTriangle(btVector3(a.x, a.y, a.z), btVector3(b.x, b.y, b.z), btVector3(c.x, c.y, c.z));
	}
	btBvhTriangleMeshShape shape(&triangles, true);
	btCollisionObject object;
	object.setCollisionShape(&shape);
	btDefaultCollisionConfiguration configuration;
	btCollisionDispatcher dispatcher(&configuration);
	btDbvtBroadphase broadphase;
	// The world holds pointers to the objects above, which are declared first so that they outlive
	// it.
	btCollisionWorld world(&dispatcher, &broadphase, &configuration);
	world.addCollisionObject(&object);
	world.updateAabbs();

	// The point and normal mean something only when this returns true.
	auto bulletRay = [&](const axVec3 &from, const axVec3 &to, btVector3 &point, btVector3 &normal) {
		const btVector3 f(from.x, from.y, from.z), t(to.x, to.y, to.z);
		btCollisionWorld::ClosestRayResultCallback callback(f, t);
		// Leaves triangles facing away from the start out, so a hit is always on a face the line
		// enters by.
		callback.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
		world.rayTest(f, t, callback);
		point = callback.m_hitPointWorld;
		normal = callback.m_hitNormalWorld;
		return callback.hasHit();
	};

	// A fixed seed gives the same rays on every run with the same library.
	std::mt19937 random(2025);
	std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
	int hits = 0, misses = 0, skipped = 0, edgeRays = 0;
	for (int i = 0; i < 2000; i++) {
		axVec3 dir(unit(random), unit(random), unit(random));
		// Normalize returns the former length. Very short vectors are dropped, such as one with
		// 0.05 on each axis and a length of about 0.087, so slightly fewer than 2000 rays may run.
		if (dir.Normalize() < 0.1f) {
			continue;
		}
		// Every start lies outside the ball of radius 256, while the ends fall in a cube reaching
		// 300 each way, some inside the ball and some beyond it. That gives both hits and misses.
		const axVec3 start = dir * 400.0f;
		const axVec3 end(unit(random) * 300.0f, unit(random) * 300.0f, unit(random) * 300.0f);
		// The face the line enters by, on the line followed far beyond.
		btVector3 linePoint, lineNormal;
		if (bulletRay(start, start + (end - start) * 8.0f, linePoint, lineNormal)) {
			const axVec3 n(lineNormal.x(), lineNormal.y(), lineNormal.z());
			const float planeDist = n * axVec3(linePoint.x(), linePoint.y(), linePoint.z());
			const float endDist = n * end - planeDist;
			// The trace stops CM_CLIP_MARGIN in front of a face, so a segment ending inside that
			// gap can be a hit for it and a miss for Bullet. With the face plane at 250, an end at
			// 249 gives -1 and is kept; one at 250 plus half the margin is left out.
			if (endDist >= 0.0f && endDist < CM_CLIP_MARGIN) {
				skipped++;
				continue;
			}
		}
		btVector3 point, normal;
		const bool bulletHit = bulletRay(start, end, point, normal);
		axTraceResult result;
		// The ball sits at the origin unrotated, so model and world coordinates are the same and
		// results compare directly with Bullet's.
		cm.Translation(&result, start, end, nullptr, axMat3::identity, -1, handle, axVec3(0, 0, 0),
					   axMat3::identity);
		// A fraction of 1 means the whole segment was free. A disagreement ends the test at once,
		// printing the ray's number.
		ASSERT_EQ(bulletHit, result.fraction < 1.0f) << i;
		if (!bulletHit) {
			misses++;
			continue;
		}
		hits++;
		const axVec3 n(normal.x(), normal.y(), normal.z());
		const axVec3 hit(point.x(), point.y(), point.z());
		if (!n.Compare(result.c.normal, 1e-4f)) {
			// A line through the edge two triangles share may be given to
			// either: then it crosses Bullet's triangle at our polygon's edge.
			axFixedWinding w;
			ASSERT_TRUE(cm.GetModelPolygon(handle, result.c.modelFeature, w));
			// The differing normal is accepted only if Bullet's hit lies within 0.05 of a side of
			// the polygon the trace reported.
			EXPECT_LT(DistanceToBoundary(w, hit), 0.05f) << i;
			edgeRays++;
			continue;
		}
		// Bullet's point lies on the face and the trace's end in front of it, so along the normal
		// they differ by the margin, however slanted the ray is.
		EXPECT_NEAR(CM_CLIP_MARGIN, n * result.endpos - n * hit, 1e-3f) << i;
		// On the ray.
		const axVec3 along = start + result.fraction * (end - start);
		EXPECT_TRUE(along.Compare(result.endpos, 1e-3f)) << i;
	}
	// These bounds stop the test from passing with hardly any real comparisons, or with the
	// shared-edge allowance excusing more than a few rays.
	EXPECT_GT(hits, 500);
	EXPECT_LT(edgeRays, 5);
	EXPECT_GT(misses, 200);
	world.removeCollisionObject(&object);
	std::printf("%d hits (%d at a shared edge), %d misses, %d rays ending within the clip margin left out\n", hits,
				edgeRays, misses, skipped);
}

}
