// The map compiler's silhouette quads: planes, cuts, twins running both ways, fragmented volumes.
#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "lib/core/Heap.h"
#include "tests/tools/dmap/DmapTest.h"
#include "tools/dmap/DmapShadowVolume.h"
#include "tools/dmap/DmapShadowVolumeLocal.h"

namespace {

using namespace dmapShadow;

// The fragmentation over a pool the test fills: near vertices light-relative
// (the light at the origin), each followed, after all of them, by its far
// partner three times as far along its ray.
class DmapSilQuadsTest : public axDmapTest {
protected:
	void SetUp() override {
		axDmapTest::SetUp();
		dmapState.shadowOptLevel = 4;
		pool.resize(100000);
	}
	void TearDown() override {
		state.uniqued = nullptr;
		state.maxUniqued = 0;
		state.numUniqued = 0;
		state.numSilEdges = 0;
		state.ret.indexes = nullptr;
		axDmapTest::TearDown();
	}

	void SetNear(const std::vector<axVec3> &nearVerts) {
		const int n = static_cast<int>(nearVerts.size());
		for (int i = 0; i < n; i++) {
			pool[i] = nearVerts[i];
			pool[n + i] = nearVerts[i] * 3.0f;
		}
		state.uniqued = pool.data();
		state.maxUniqued = static_cast<int>(pool.size());
		state.numUniqued = 2 * n;
		state.firstProjectedVert = n;
		state.numSilEdges = 0;
	}
	void AddEdge(int a, int b) { state.silEdges[state.numSilEdges++] = {a, b, nullptr}; }

	int EdgesOf(const silPlane_t &plane) {
		int count = 0;
		for (const silEdge_t *e = plane.edges; e; e = e->next) {
			count++;
		}
		return count;
	}
	std::vector<const silQuad_t *> QuadsOf(const silPlane_t &plane) {
		std::vector<const silQuad_t *> quads;
		for (const silQuad_t *q = plane.fragmentedQuads; q; q = q->next) {
			quads.push_back(q);
		}
		return quads;
	}
	// The side indexes of the fragments, plane by plane; frees the planes.
	std::vector<int> Triangulate() {
		indexes.assign(static_cast<size_t>(12 * state.numSilQuads + 1), -1);
		state.ret.indexes = indexes.data();
		state.numRetIndexes = 0;
		state.maxRetIndexes = 12 * state.numSilQuads;
		TriangulateSilPlanes();
		return std::vector<int>(indexes.begin(), indexes.begin() + state.numRetIndexes);
	}

	std::vector<axVec3> pool;
	std::vector<int> indexes;
};

TEST_F(DmapSilQuadsTest, EdgesCollinearFromTheLightShareAPlaneAndATrianglesEdgesDoNot) {
	// Two edges in x = 0 at different distances; then a triangle's three
	// edges, each in a plane of its own.
	SetNear({axVec3(0, -10, -50), axVec3(0, -5, -50), axVec3(0, 5, -100), axVec3(0, 10, -100),
		axVec3(20, 0, -50), axVec3(30, 0, -50), axVec3(20, 10, -50)});
	AddEdge(0, 1);
	AddEdge(2, 3);
	AddEdge(4, 5);
	AddEdge(5, 6);
	AddEdge(6, 4);
	FragmentSilQuads();
	ASSERT_EQ(state.numSilPlanes, 4);
	EXPECT_EQ(EdgesOf(state.silPlanes[0]), 2);
	for (int i = 1; i < 4; i++) {
		EXPECT_EQ(EdgesOf(state.silPlanes[i]), 1) << i;
	}
	EXPECT_NEAR(std::fabs(state.silPlanes[0].normal.x), 1.0f, 1e-5f);
	Triangulate();
}

TEST_F(DmapSilQuadsTest, AQuadCrossedByTheRaysOfAnotherEdgeIsCutAtEachRay) {
	// A long edge far off and a short one nearer the light, in one plane:
	// the short edge's end rays cross the long quad at y = 0 and y = 10;
	// the long edge's line crosses the short quad between its edges.
	SetNear({axVec3(0, -20, -100), axVec3(0, 20, -100), axVec3(0, 0, -50), axVec3(0, 5, -50)});
	AddEdge(0, 1);
	AddEdge(2, 3);
	FragmentSilQuads();
	ASSERT_EQ(state.numSilPlanes, 1);
	const std::vector<const silQuad_t *> quads = QuadsOf(state.silPlanes[0]);
	ASSERT_EQ(quads.size(), 5u);
	int longPieces = 0;
	std::vector<float> nearEnds;
	for (const silQuad_t *q : quads) {
		const axVec3 &a = pool[q->v[0]];
		const axVec3 &b = pool[q->v[1]];
		// The long edge's pieces reach its far edge; the short quad's far
		// piece starts on the long edge's line.
		if (pool[q->v[2]].z == -300.0f) {
			longPieces++;
			nearEnds.push_back(std::fmin(a.y, b.y));
			nearEnds.push_back(std::fmax(a.y, b.y));
		}
		// Every piece's far edge lies on the rays of its near edge.
		for (int k = 0; k < 2; k++) {
			const axVec3 &n = pool[q->v[k]];
			const axVec3 &f = pool[q->v[k + 2]];
			EXPECT_NEAR(n.Cross(f).Length(), 0.0f, 1e-2f * f.Length());
		}
	}
	EXPECT_EQ(longPieces, 3);
	std::sort(nearEnds.begin(), nearEnds.end());
	const float want[] = {-20, 0, 0, 10, 10, 20};
	for (int i = 0; i < 6; i++) {
		EXPECT_NEAR(nearEnds[static_cast<size_t>(i)], want[i], 1e-3f);
	}
	// Two triangles per piece, none lost.
	EXPECT_EQ(Triangulate().size(), 5u * 6u);
}

TEST_F(DmapSilQuadsTest, APieceIsTestedOnlyAgainstTheEdgesAfterTheOneThatCutIt) {
	// Three edges of one plane, none crossing its own quad: the long quad is
	// cut by both short edges once each, into five pieces, never twice at a ray.
	SetNear({axVec3(0, -30, -100), axVec3(0, 30, -100), axVec3(0, -10, -50), axVec3(0, -5, -50),
		axVec3(0, 5, -50), axVec3(0, 10, -50)});
	AddEdge(0, 1);
	AddEdge(2, 3);
	AddEdge(4, 5);
	FragmentSilQuads();
	ASSERT_EQ(state.numSilPlanes, 1);
	int longPieces = 0;
	for (const silQuad_t *q : QuadsOf(state.silPlanes[0])) {
		longPieces += pool[q->v[2]].z == -300.0f;
	}
	EXPECT_EQ(longPieces, 5);
	EXPECT_EQ(state.numSilQuads, 5 + 2 * 2);
	Triangulate();
}

TEST_F(DmapSilQuadsTest, TwinPiecesOfOneEdgeRunBothWaysAndMakeNoTriangles) {
	SetNear({axVec3(0, -10, -50), axVec3(0, 10, -50)});
	AddEdge(0, 1);
	AddEdge(1, 0);
	FragmentSilQuads();
	ASSERT_EQ(state.numSilPlanes, 1);
	EXPECT_EQ(state.numSilQuads, 2);
	EXPECT_TRUE(Triangulate().empty());
}

TEST_F(DmapSilQuadsTest, WithoutSilhouetteEdgesThereAreNoPlanesAndNoSides) {
	SetNear({});
	FragmentSilQuads();
	EXPECT_EQ(state.numSilPlanes, 0);
	EXPECT_EQ(state.numSilQuads, 0);
	EXPECT_TRUE(Triangulate().empty());
}

TEST_F(DmapSilQuadsTest, AnEdgePointingAtTheLightIsLeftOutOfThePlanes) {
	// The second edge lies on a ray from the light, in the first edge's plane.
	SetNear({axVec3(0, -10, -100), axVec3(0, 10, -100), axVec3(0, 8, -80), axVec3(0, 6, -60)});
	AddEdge(0, 1);
	AddEdge(2, 3);
	FragmentSilQuads();
	ASSERT_EQ(state.numSilPlanes, 1);
	EXPECT_EQ(EdgesOf(state.silPlanes[0]), 1);
	ASSERT_EQ(state.numSilQuads, 1);
	for (int i = 0; i < state.numUniqued; i++) {
		EXPECT_TRUE(std::isfinite(pool[i].x) && std::isfinite(pool[i].y) && std::isfinite(pool[i].z)) << i;
	}
	EXPECT_EQ(Triangulate().size(), 6u);
}

// A long edge crossed by the end rays of many short ones, each of whose
// cuts leaves the rest of the long quad to the piece: the pieces nest as
// deep as the plane has edges.
constexpr int SHORT_EDGES = 1500;

void BuildDeepPlane(std::vector<axVec3> &nearVerts) {
	// Within 45 degrees of the axis, so that neighbouring rays lie farther
	// apart than the tolerance where they cross the long quad.
	nearVerts.push_back(axVec3(0, -1001, -1000));
	nearVerts.push_back(axVec3(0, 1001, -1000));
	const float width = 1000.0f / SHORT_EDGES;
	for (int k = 0; k < SHORT_EDGES; k++) {
		nearVerts.push_back(axVec3(0, -500 + k * width, -500));
		nearVerts.push_back(axVec3(0, -500 + (k + 0.5f) * width, -500));
	}
}

void *FragmentOnSmallStack(void *) {
	FragmentSilQuads();
	return nullptr;
}

TEST_F(DmapSilQuadsTest, AThousandsOfEdgesDeepPlaneFitsASmallStack) {
	std::vector<axVec3> nearVerts;
	BuildDeepPlane(nearVerts);
	SetNear(nearVerts);
	AddEdge(0, 1);
	for (int k = 0; k < SHORT_EDGES; k++) {
		AddEdge(2 + 2 * k, 3 + 2 * k);
	}
	pthread_attr_t attr;
	pthread_attr_init(&attr);
	pthread_attr_setstacksize(&attr, 128 * 1024);
	pthread_t thread;
	ASSERT_EQ(pthread_create(&thread, &attr, FragmentOnSmallStack, nullptr), 0);
	pthread_join(thread, nullptr);
	pthread_attr_destroy(&attr);
	ASSERT_EQ(state.numSilPlanes, 1);
	// Each short edge's two rays cut the long quad, and the long edge's line
	// each short quad.
	EXPECT_EQ(state.numSilQuads, 4 * SHORT_EDGES + 1);
	Triangulate();
}

// Whole volumes at levels 3 to 5 of casters lit from above.
class DmapFragmentedVolumeTest : public axDmapTest {
protected:
	void SetUp() override {
		axDmapTest::SetUp();
		dmapState.noTJunc = true;
	}
	void TearDown() override {
		Mem_Free(volume.verts);
		Mem_Free(volume.indexes);
		axDmapTest::TearDown();
	}
	void AddTriangle(const axVec3 &a, const axVec3 &b, const axVec3 &c) {
		for (const axVec3 &v : {a, b, c}) {
			indexes.push_back(static_cast<int>(verts.size()));
			verts.push_back(axVec4(v.x, v.y, v.z, 1));
		}
	}
	void Build(int level) {
		dmapState.shadowOptLevel = level;
		Mem_Free(volume.verts);
		Mem_Free(volume.indexes);
		volume = {};
		BuildOptimizedShadowVolume(volume, verts.data(), indexes.data(), static_cast<int>(indexes.size()),
			axPlane(axVec3(0, 0, 1), 100), axVec3(0, 0, 100));
	}
	void ExpectSound() {
		EXPECT_EQ(volume.totalIndexes, volume.numFrontCapIndexes + volume.numRearCapIndexes + volume.numSilIndexes);
		for (int i = 0; i < volume.totalIndexes; i++) {
			ASSERT_GE(volume.indexes[i], 0) << i;
			ASSERT_LT(volume.indexes[i], volume.numVerts) << i;
		}
		for (int i = 0; i < volume.numVerts; i++) {
			ASSERT_TRUE(std::isfinite(volume.verts[i].x) && std::isfinite(volume.verts[i].y) &&
						std::isfinite(volume.verts[i].z))
				<< i;
		}
	}

	std::vector<axVec4> verts;
	std::vector<int> indexes;
	optShadowVolume_t volume = {};
};

TEST_F(DmapFragmentedVolumeTest, HigherLevelsCutOverlappingSidesCancelTwinsAndMergePlanes) {
	// Two separate casters with one edge each in x = 0: the nearer one's end
	// rays cut the farther one's side into three; the farther one's line
	// cuts the nearer one's into two, whose far piece runs back along the
	// middle third and cancels it.
	AddTriangle(axVec3(0, -40, 0), axVec3(0, 40, 0), axVec3(-30, 0, 0));
	AddTriangle(axVec3(0, -10, 50), axVec3(20, 0, 50), axVec3(0, 10, 50));
	Build(3);
	ExpectSound();
	const int caps = volume.numFrontCapIndexes;
	EXPECT_EQ(volume.numSilIndexes, 6 * 6);
	Build(4);
	ExpectSound();
	EXPECT_EQ(volume.numFrontCapIndexes, caps);
	EXPECT_EQ(volume.numSilIndexes, 6 * (3 + 2 - 2 + 4));
	const int unmerged = volume.numSilIndexes;
	Build(5);
	ExpectSound();
	EXPECT_EQ(volume.numFrontCapIndexes, caps);
	EXPECT_GT(volume.numSilIndexes, 0);
	EXPECT_LT(volume.numSilIndexes, unmerged);
}

TEST_F(DmapFragmentedVolumeTest, ACasterOnEdgeToTheLightMakesNoBrokenVertices) {
	// The second caster's plane holds the light, and one of its edges points
	// at it from inside the first caster's silhouette plane x = 0.
	AddTriangle(axVec3(0, -10, 0), axVec3(0, 10, 0), axVec3(-30, 0, 0));
	AddTriangle(axVec3(0, 8, 20), axVec3(0, 6, 40), axVec3(5, 7, 30));
	for (int level : {4, 5}) {
		Build(level);
		ExpectSound();
	}
}

}  // namespace
