// The map compiler's static shadow volumes: caps, silhouettes, hidden casters and clean-up.
#include <string>
#include <vector>

#include "lib/core/Exception.h"
#include "lib/core/Heap.h"
#include "renderer/trisurf/TriSurf.h"
#include "tools/dmap/DmapShadowVolume.h"

#include "tests/tools/dmap/DmapTest.h"

namespace {

// Casters facing down, lit from above; the rear cap lies on z = -100.
class DmapShadowVolumeTest : public axDmapTest {
protected:
	void SetUp() override {
		axDmapTest::SetUp();
		// Set after the base SetUp; single tests lower the level where they need the casters uncut
		// or unmerged.
		dmapState.shadowOptLevel = 3;
		dmapState.noTJunc = true;
	}
	void TearDown() override {
		// The arrays that BuildOptimizedShadowVolume puts into the volume belong to the caller.
		Mem_Free(volume.verts);
		Mem_Free(volume.indexes);
		axDmapTest::TearDown();
	}
	// A triangle at height z, counter-clockwise seen from below.
	void AddCaster(float x0, float y0, float size, float z) {
		// Taken before the new corners are added, so that the indexes of a second caster point at
		// its own vertices.
		const int base = static_cast<int>(verts.size());
		verts.push_back(axVec4(x0, y0, z, 1));
		verts.push_back(axVec4(x0 + size, y0, z, 1));
		verts.push_back(axVec4(x0, y0 - size, z, 1));
		for (int k = 0; k < 3; k++) {
			indexes.push_back(base + k);
		}
	}
	void Build() {
		// The plane faces up at z = -100, below every caster, and the light stands at z = 100
		// above the origin.
		BuildOptimizedShadowVolume(volume, verts.data(), indexes.data(), static_cast<int>(indexes.size()),
			axPlane(axVec3(0, 0, 1), -100), light);
	}
	bool Printed(const std::string &text) { return common->printed.find(text) != std::string::npos; }

	std::vector<axVec4> verts;
	std::vector<int> indexes;
	axVec3 light{0, 0, 100};
	optShadowVolume_t volume = {};
};

TEST_F(DmapShadowVolumeTest, LoneCasterHasBothCapsAndThreeSides) {
	// Unmerged, so that the corners keep their order.
	dmapState.shadowOptLevel = 1;
	AddCaster(10, 10, 20, 0);
	Build();
	EXPECT_TRUE(Printed("ClipOccluders: 1 triangles\n0 triangles completely invisible\n"
						"1 triangles completely visible\n0 triangles fragmented\n"
						"1 shadowing fragments before optimization\n"))
		<< common->printed;
	// Three corners and their three projections. Each of the three edges has a side quad of two
	// triangles, 3 * 6 = 18 indexes, which with two caps of 3 makes 24.
	EXPECT_EQ(volume.numVerts, 6);
	EXPECT_EQ(volume.numFrontCapIndexes, 3);
	EXPECT_EQ(volume.numRearCapIndexes, 3);
	EXPECT_EQ(volume.numSilIndexes, 18);
	EXPECT_EQ(volume.totalIndexes, 24);
	// The front cap keeps the caller's corner order; the rear cap, projected
	// from the light onto the plane, runs the other way.
	for (int k = 0; k < 3; k++) {
		EXPECT_EQ(volume.verts[volume.indexes[k]], verts[k].ToVec3()) << k;
		const axVec3 rear = volume.verts[volume.indexes[3 + 2 - k]];
		// The caster lies halfway between the light at z = 100 and the plane at z = -100, so
		// projecting doubles x and y: (10, 10) lands on (20, 20).
		EXPECT_NEAR(rear.x, 2 * verts[k].x, 1e-3f);
		EXPECT_NEAR(rear.y, 2 * verts[k].y, 1e-3f);
		EXPECT_NEAR(rear.z, -100, 1e-3f);
	}
	for (int i = 0; i < volume.totalIndexes; i++) {
		EXPECT_GE(volume.indexes[i], 0);
		EXPECT_LT(volume.indexes[i], volume.numVerts);
	}
}

TEST_F(DmapShadowVolumeTest, EdgeSharedBothWaysIsNoSilhouette) {
	// Two halves of a square, the diagonal run once each way.
	verts = {axVec4(0, 0, 0, 1), axVec4(20, 0, 0, 1), axVec4(20, -20, 0, 1), axVec4(0, -20, 0, 1)};
	// The first triangle runs the diagonal from 2 to 0 and the second from 0 to 2, so it cancels.
	// Four outer edges are left, with four front and four rear vertices.
	indexes = {0, 1, 2, 0, 2, 3};
	Build();
	EXPECT_EQ(volume.numSilIndexes, 4 * 6);
	EXPECT_EQ(volume.numVerts, 8);
}

TEST_F(DmapShadowVolumeTest, CasterInAnotherCastersShadowIsDropped) {
	// Halfway to the light, this caster shadows twice its size at z = 0, from (-80, 80) across to
	// (160, 80) and down to (-80, -160). The small one lies wholly inside that.
	AddCaster(-40, 40, 120, 50);
	AddCaster(0, 0, 5, 0);
	Build();
	EXPECT_TRUE(Printed("1 triangles completely invisible\n1 triangles completely visible\n")) << common->printed;
	EXPECT_EQ(volume.numFrontCapIndexes, 3);
}

TEST_F(DmapShadowVolumeTest, PartlyHiddenCasterStaysWholeAtLevelTwoAndIsCutAtThree) {
	const int levels[] = {2, 3};
	for (int level : levels) {
		dmapState.shadowOptLevel = level;
		verts.clear();
		indexes.clear();
		// The arrays of the round before are released here, because Build() overwrites the
		// pointers.
		Mem_Free(volume.verts);
		Mem_Free(volume.indexes);
		// The printed text has to go as well, or the output of level 2 would still be found at
		// level 3.
		common->Clear();
		// At z = 0 this caster's shadow has the corners (0, 0), (80, 0) and (0, -80), which covers
		// only part of the larger triangle below it.
		AddCaster(0, 0, 40, 50);
		AddCaster(-30, 30, 100, 0);
		Build();
		EXPECT_TRUE(Printed("1 triangles fragmented\n")) << level << common->printed;
		// Uncut, the hidden caster counts as one fragment beside the upper one, 2 in all. Once
		// cut, the number must differ.
		if (level == 2) {
			EXPECT_TRUE(Printed("2 shadowing fragments before optimization\n")) << common->printed;
		} else {
			EXPECT_FALSE(Printed("2 shadowing fragments before optimization\n")) << common->printed;
		}
	}
}

TEST_F(DmapShadowVolumeTest, CoplanarCastersNeverClipEachOther) {
	AddCaster(0, 0, 40, 0);
	// Lies within the outline of the first, but at the same height, so neither is nearer to the
	// light and both stay visible.
	AddCaster(5, -5, 10, 0);
	Build();
	EXPECT_TRUE(Printed("2 triangles completely visible\n")) << common->printed;
}

class DmapShadowCleanupTest : public axDmapTest {
protected:
	// The surface points into the fixture's vectors and owns nothing. Indexes below noCaps are the
	// sides, those up to noFrontCaps the rear cap, and the rest the front cap.
	void Surface(std::vector<axVec4> v, std::vector<int32_t> i, int noCaps, int noFrontCaps) {
		shadowVerts = std::move(v);
		idx = std::move(i);
		tri.numVerts = static_cast<int>(shadowVerts.size());
		tri.shadowVertexes = shadowVerts.data();
		tri.numIndexes = static_cast<int>(idx.size());
		tri.indexes = idx.data();
		tri.numShadowIndexesNoCaps = noCaps;
		tri.numShadowIndexesNoFrontCaps = noFrontCaps;
	}
	std::vector<axVec4> shadowVerts;
	std::vector<int32_t> idx;
	srfTriangles_t tri = {};
};

TEST_F(DmapShadowCleanupTest, TwinSideQuadsCancel) {
	// a b a' b' and a cap corner; the quads a b b' a' a b' and b a a' b' b a'.
	Surface({axVec4(0, 0, 0, 1), axVec4(10, 0, 0, 1), axVec4(0, 0, -50, 1), axVec4(10, 0, -50, 1),
				axVec4(5, 5, 0, 1)},
		{0, 1, 3, 2, 0, 3, 1, 0, 2, 3, 1, 2, 2, 3, 4, 0, 1, 4}, 12, 15);
	CleanupOptimizedShadowTris(&tri);
	// All 12 side indexes go, so the rear cap moves down from 12 to 0 and the front cap from 15 to
	// 3, each keeping its own three indexes.
	EXPECT_EQ(tri.numShadowIndexesNoCaps, 0);
	EXPECT_EQ(tri.numShadowIndexesNoFrontCaps, 3);
	EXPECT_EQ(tri.numIndexes, 6);
	EXPECT_EQ(std::vector<int32_t>(idx.begin(), idx.begin() + 6), (std::vector<int32_t>{2, 3, 4, 0, 1, 4}));
}

TEST_F(DmapShadowCleanupTest, NearVerticesMergeAndDegenerateTrianglesGo) {
	Surface({axVec4(0, 0, 0, 1), axVec4(0.05f, 0, 0.09f, 1), axVec4(1, 0, 0, 1), axVec4(0, 1, 0, 1)},
		{0, 1, 2, 0, 2, 3}, 0, 0);
	CleanupOptimizedShadowTris(&tri);
	// Vertex 1 is close enough to merge into vertex 0, so triangle 0 1 2 becomes 0 0 2 and goes.
	// The other, 0 2 3, is renumbered to 0 1 2 as the vertices close up.
	EXPECT_EQ(tri.numVerts, 3);
	EXPECT_EQ(tri.numIndexes, 3);
	EXPECT_EQ(std::vector<int32_t>(idx.begin(), idx.begin() + 3), (std::vector<int32_t>{0, 1, 2}));
	EXPECT_EQ(shadowVerts[1], axVec4(1, 0, 0, 1));
	EXPECT_NE(common->printed.find("removed 1 degenerate triangles from shadow\n"), std::string::npos);
}

TEST_F(DmapShadowCleanupTest, IndexOutOfRangeStopsTheRun) {
	// With three vertices the last valid index is 2, so 3 is the first one out of range.
	Surface({axVec4(0, 0, 0, 1), axVec4(1, 0, 0, 1), axVec4(0, 1, 0, 1)}, {0, 1, 3}, 0, 0);
	EXPECT_THROW(CleanupOptimizedShadowTris(&tri), axException);
	EXPECT_EQ(common->errors.back(), "CleanupOptimizedShadowTris: index out of range");
}

} // namespace
