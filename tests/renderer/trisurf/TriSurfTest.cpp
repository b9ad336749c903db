// Triangle surfaces: edges, silhouettes, degenerates, range checks, copies, frees and pools.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "lib/core/BlockPool.h"
#include "lib/core/Exception.h"
#include "lib/geometry/Winding.h"
#include "renderer/FrameData.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/TriSurfEnvironment.h"
#include "tests/support/TriSurfShapes.h"

namespace {

// Small handmade surfaces go through the triangle-surface functions, and the tests compare the
// resulting indexes, edges, counts and messages with values worked out by hand; two tests drive
// axBlockPool directly. The fixture's recorder collects printed text, and errors arrive as
// axException. Tests free the surfaces they make, and with frameData null those frees take effect
// at once. Teardown puts the changed settings back and purges the surface data, so one test's
// state does not reach the next.
testing::Environment *const environment = testing::AddGlobalTestEnvironment(new axTriSurfEnvironment);

class TriSurfTest : public testing::Test {
protected:
	void TearDown() override {
		cvarSystem->SetCVarString("r_useSilRemap", "1");
		cvarSystem->SetCVarString("AOS4_maxAllocStackMemory", "262144");
		// The deferral test points this at a local of its own, which is gone by now if that test
		// was left early.
		frameData = nullptr;
		R_PurgeTriSurfData(nullptr);
	}
	axCommonRecording common;
};

int CountUnmatched(const srfTriangles_t *tri) {
	int count = 0;
	for (int i = 0; i < tri->numSilEdges; i++) {
		// An edge with no second triangle has the triangle count as its plane2, one past the last
		// triangle: 12 for a surface of 36 indexes.
		count += tri->silEdges[i].plane2 == tri->numIndexes / 3 ? 1 : 0;
	}
	return count;
}

TEST_F(TriSurfTest, ACubeHasEighteenMatchedEdgesAndAPerfectHull) {
	srfTriangles_t *cube = MakeCube();
	R_CreateSilIndexes(cube);
	R_BuildSilEdges(cube);
	EXPECT_EQ(18, cube->numSilEdges);
	EXPECT_TRUE(cube->perfectHull);
	EXPECT_EQ(0, CountUnmatched(cube));
	// The edges must come out ordered by their first triangle; equal neighbours are allowed.
	for (int i = 1; i < cube->numSilEdges; i++) {
		EXPECT_LE(cube->silEdges[i - 1].plane1, cube->silEdges[i].plane1);
	}
	R_FreeStaticTriSurf(cube);

	srfTriangles_t *open = MakeCube(true);
	R_CreateSilIndexes(open);
	R_BuildSilEdges(open);
	EXPECT_EQ(18, open->numSilEdges);
	// Fifteen edges with two triangles and three with one make 33 triangle sides, those of 11
	// triangles. The closed cube's 18 matched edges make 36, those of 12.
	EXPECT_EQ(3, CountUnmatched(open));
	EXPECT_FALSE(open->perfectHull);
	R_FreeStaticTriSurf(open);
}

TEST_F(TriSurfTest, SilhouetteIndexesWeldExactPositionsOnly) {
	const std::vector<axVec3> positions = {axVec3(0, 0, 0), axVec3(1, 0, 0), axVec3(0, 1, 0), axVec3(5, 5, 5),
		axVec3(1, 1, 0), axVec3(2, 0, 0), axVec3(0, 2, 0), axVec3(5, 5, 5), axVec3(5, 5, std::nextafter(5.0f, 6.0f))};
	// Corners 2, 5 and 8 use vertices 3, 7 and 8. Vertices 3 and 7 coincide, so with the remap on
	// corner 5 gets 3, and with it off keeps 7. Vertex 8 is one float step away in z and is never
	// welded.
	const std::vector<int> indexes = {0, 1, 3, 4, 5, 7, 6, 2, 8};
	struct {
		const char *remap;
		int seven;
		int eight;
	} cases[] = {{"1", 3, 8}, {"0", 7, 8}};
	for (const auto &c : cases) {
		cvarSystem->SetCVarString("r_useSilRemap", c.remap);
		srfTriangles_t *tri = MakeSurface(positions, indexes);
		R_CreateSilIndexes(tri);
		EXPECT_EQ(3, tri->silIndexes[2]) << c.remap;
		EXPECT_EQ(c.seven, tri->silIndexes[5]) << c.remap;
		EXPECT_EQ(c.eight, tri->silIndexes[8]) << c.remap;
		R_FreeStaticTriSurf(tri);
	}
}

TEST_F(TriSurfTest, DegenerateTrianglesAreRemovedAndCounted) {
	srfTriangles_t *tri = MakeSurface({axVec3(0, 0, 0), axVec3(1, 0, 0), axVec3(0, 1, 0), axVec3(0, 0, 0)},
		{0, 1, 2, 0, 3, 1, 2, 1, 0});
	// The middle triangle, 0 3 1, has three different indexes and is degenerate only because
	// vertices 0 and 3 share a position, so the silhouette indexes are built first. The last
	// triangle, 2 1 0, then moves down to index 3.
	R_CreateSilIndexes(tri);
	R_RemoveDegenerateTriangles(tri);
	EXPECT_EQ(6, tri->numIndexes);
	EXPECT_EQ(2, tri->indexes[3]);
	EXPECT_EQ("removed 1 degenerate triangles\n", common->printed);
	R_FreeStaticTriSurf(tri);
}

TEST_F(TriSurfTest, RangeCheckNamesEachFault) {
	struct {
		int numVerts;
		std::vector<int> indexes;
		const char *error;
	} cases[] = {
		{3, {0, 1, 2, 0, 1, 2, 0}, "R_RangeCheckIndexes: numIndexes % 3"},
		{3, {0, 1, 3}, "R_RangeCheckIndexes: index out of range"},
		{3, {0, -1, 2}, "R_RangeCheckIndexes: index out of range"},
	};
	// The first case has indexes in range but seven of them, one left over after two triangles.
	// The others sit just past either end of the valid range 0 to 2.
	for (const auto &c : cases) {
		std::vector<axVec3> positions(c.numVerts, axVec3(0, 0, 0));
		srfTriangles_t *tri = MakeSurface(positions, c.indexes);
		try {
			R_RangeCheckIndexes(tri);
			// Reached only if the check lets the faulty surface through.
			ADD_FAILURE() << c.error;
		} catch (const axException &e) {
			EXPECT_STREQ(c.error, e.GetError());
		}
		R_FreeStaticTriSurf(tri);
	}
}

TEST_F(TriSurfTest, AVertexOfBothPolaritiesIsCopiedOnceForTheNegativeTriangles) {
	// Vertex 0 is shared by a triangle of positive texture area and one of negative.
	// Vertices 0 and 2 serve both triangles.
	srfTriangles_t *tri = MakeSurface({axVec3(0, 0, 0), axVec3(1, 0, 0), axVec3(0, 1, 0), axVec3(-1, 0, 0)},
		{0, 1, 2, 0, 3, 2}, {axVec2(0, 0), axVec2(1, 0), axVec2(0, 1), axVec2(-1, 0)});
	// The texture area of 0 1 2 is positive and that of 0 3 2 negative. The shared vertices 0 and
	// 2 get copies appended as 4 and 5, so the second triangle becomes 4 3 5. Vertex 3 serves the
	// negative triangle alone and needs no copy.
	R_DuplicateMirroredVerts(tri);
	ASSERT_EQ(2, tri->numMirroredVerts);
	EXPECT_EQ(0, tri->mirroredVerts[0]);
	EXPECT_EQ(2, tri->mirroredVerts[1]);
	EXPECT_EQ(6, tri->numVerts);
	const int expected[] = {0, 1, 2, 4, 3, 5};
	for (int i = 0; i < 6; i++) {
		EXPECT_EQ(expected[i], tri->indexes[i]) << i;
	}
	EXPECT_EQ(tri->verts[0].st, tri->verts[4].st);
	R_FreeStaticTriSurf(tri);
}

TEST_F(TriSurfTest, CleanupGivesUnitNormalsAndBounds) {
	srfTriangles_t *cube = MakeCube();
	R_CleanupTriangles(cube, true, true, false);
	EXPECT_TRUE(cube->tangentsCalculated);
	EXPECT_TRUE(cube->perfectHull);
	EXPECT_EQ(axVec3(0, 0, 0), cube->bounds[0]);
	EXPECT_EQ(axVec3(1, 1, 1), cube->bounds[1]);
	for (int i = 0; i < cube->numVerts; i++) {
		EXPECT_NEAR(1.0f, cube->verts[i].normal.Length(), 5e-3f);
		// Corners point away from the centre.
		EXPECT_GT(cube->verts[i].normal * (cube->verts[i].xyz - axVec3(0.5f, 0.5f, 0.5f)), 0.0f);
	}
	// The total must count the arrays the surface owns as well as the structure itself.
	EXPECT_GT(R_TriSurfMemory(cube), static_cast<int>(sizeof(srfTriangles_t)));
	R_FreeStaticTriSurf(cube);
}

TEST_F(TriSurfTest, CopyReverseAndMerge) {
	srfTriangles_t *a = MakeSurface({axVec3(0, 0, 0), axVec3(1, 0, 0), axVec3(0, 1, 0)}, {0, 1, 2});
	a->verts[0].normal = axVec3(0, 0, 1);
	srfTriangles_t *copy = R_CopyStaticTriSurf(a);
	// Reversing swaps the first two indexes of each triangle and negates the normals, so 0 1 2
	// becomes 1 0 2.
	R_ReverseTriangles(copy);
	EXPECT_EQ(axVec3(0, 0, -1), copy->verts[0].normal);
	EXPECT_EQ(1, copy->indexes[0]);
	EXPECT_EQ(0, copy->indexes[1]);
	EXPECT_EQ(nullptr, copy->silIndexes);
	srfTriangles_t *merged = R_MergeTriangles(a, copy);
	EXPECT_EQ(6, merged->numVerts);
	// The second surface's indexes are shifted by the first one's three vertices: 1 0 2 becomes 4
	// 3 5.
	const int expected[] = {0, 1, 2, 4, 3, 5};
	for (int i = 0; i < 6; i++) {
		EXPECT_EQ(expected[i], merged->indexes[i]);
	}
	R_FreeStaticTriSurf(a);
	R_FreeStaticTriSurf(copy);
	R_FreeStaticTriSurf(merged);
}

TEST_F(TriSurfTest, DeferredFreesWaitForTheirFrameAndASecondFreeIsAnError) {
	frameMemorySet_t frame;
	frameData = &frame;
	// Counts are compared with this starting value, so surfaces already live do not matter.
	const int live = R_NumLiveTriSurfs();
	srfTriangles_t *first = R_AllocStaticTriSurf();
	srfTriangles_t *last = R_AllocStaticTriSurf();
	R_FreeStaticTriSurf(first);
	R_FreeStaticTriSurf(last);
	// With a frame set, a free only queues the surface, which stays live until
	// R_FreeDeferredTriSurfs runs for that frame.
	EXPECT_EQ(live + 2, R_NumLiveTriSurfs());
	// Both ends of the queue are tried: the surface queued first and the one queued last must each
	// be recognised as already freed.
	for (srfTriangles_t *queued : {first, last}) {
		try {
			R_FreeStaticTriSurf(queued);
			ADD_FAILURE();
		} catch (const axException &e) {
			EXPECT_STREQ("R_FreeStaticTriSurf: freed a freed triangle", e.GetError());
		}
	}
	R_FreeDeferredTriSurfs(&frame);
	EXPECT_EQ(live, R_NumLiveTriSurfs());
	EXPECT_EQ(nullptr, frame.deferredFreeHead);
	frameData = nullptr;
	srfTriangles_t *now = R_AllocStaticTriSurf();
	R_FreeStaticTriSurf(now);
	EXPECT_EQ(live, R_NumLiveTriSurfs());
	EXPECT_EQ(0, R_TriSurfMemory(nullptr));
}

TEST_F(TriSurfTest, ADeformedSurfaceGivesBackOnlyItsOwnArrays) {
	axDrawVert verts[3];
	std::memset(static_cast<void *>(verts), 0, sizeof(verts));
	verts[1].xyz = axVec3(1, 0, 0);
	verts[2].xyz = axVec3(0, 1, 0);
	const int indexes[3] = {0, 1, 2};
	deformInfo_t *deform = R_BuildDeformInfo(3, verts, 3, indexes, true);
	EXPECT_EQ(3, deform->numOutputVerts);
	EXPECT_EQ(3, deform->numSilEdges);
	srfTriangles_t *tri = R_AllocStaticTriSurf();
	// This flag makes the free leave indexes and silEdges alone, as they belong to the deform
	// info. The vertexes allocated below are the surface's own and go with it.
	tri->deformedSurface = true;
	tri->indexes = deform->indexes;
	tri->silEdges = deform->silEdges;
	R_AllocStaticTriSurfVerts(tri, 3);
	R_FreeStaticTriSurf(tri);
	// The shared arrays are still there to read and to free once.
	EXPECT_EQ(2, deform->indexes[2]);
	EXPECT_GT(R_DeformInfoMemory(deform), 0);
	R_FreeDeformInfo(deform);
}

TEST_F(TriSurfTest, CountsBeyondAPoolBlockAreRefused) {
	srfTriangles_t *tri = R_AllocStaticTriSurf();
	R_AllocStaticTriSurfVerts(tri, 0);
	EXPECT_EQ(nullptr, tri->verts);
	R_AllocStaticTriSurfIndexes(tri, -4);
	EXPECT_EQ(nullptr, tri->indexes);
	// 0x7fffffff / 60 + 1 is 35791395, and 60 times that is 2147483700, just past the largest
	// 32-bit signed value, 2147483647. Counts of zero or less, as above, give null without an
	// error.
	EXPECT_THROW(R_AllocStaticTriSurfVerts(tri, 0x7fffffff / 60 + 1), axException);
	EXPECT_THROW(R_AllocStaticTriSurfIndexes(tri, 0x7fffffff), axException);
	EXPECT_EQ(nullptr, tri->verts);
	R_FreeStaticTriSurf(tri);
}

TEST_F(TriSurfTest, PoolsCoalesceFitBestAndGiveEmptyBaseBlocksBack) {
	axBlockPool pool(1 << 16, 1024);
	void *a = pool.Alloc(4096);
	void *b = pool.Alloc(4096);
	void *c = pool.Alloc(4096);
	EXPECT_EQ(1, pool.GetNumBaseBlocks());
	// Taken with a, b and c in use, so the later comparison shows only what freeing a and b adds:
	// one block, not two.
	const int freeAtStart = pool.GetNumFreeBlocks();
	pool.Free(a);
	pool.Free(b);
	// a and b join into one free block beside the tail.
	EXPECT_EQ(freeAtStart + 1, pool.GetNumFreeBlocks());
	// Growing c into its free successor keeps its address.
	EXPECT_EQ(c, pool.Resize(c, 8192));
	// The smallest block that fits is taken: the 8 KB hole before c.
	void *d = pool.Alloc(6000);
	// The space after c could hold 6000 bytes too, but it is far larger than the hole a and b
	// left.
	EXPECT_EQ(a, d);
	pool.Free(d);
	pool.Free(c);
	// With d and c both freed nothing in the base block is in use, so it counts as empty, yet it
	// stays until FreeEmptyBaseBlocks is called.
	EXPECT_EQ(1, pool.GetNumEmptyBaseBlocks());
	EXPECT_EQ(1, pool.FreeEmptyBaseBlocks());
	EXPECT_EQ(0, pool.GetNumBaseBlocks());
	EXPECT_EQ(0, pool.GetBaseBlockMemory());
	EXPECT_EQ(0, pool.GetNumEmptyBaseBlocks());

	// A request beyond the base size gets a base block of its own.
	void *big = pool.Alloc(1 << 17);
	void *small = pool.Alloc(16);
	// The first base block has been given back, so the small request needs a new one beside the
	// big one's.
	EXPECT_EQ(2, pool.GetNumBaseBlocks());
	pool.Free(big);
	// Only the big request's block is empty; the other still holds small.
	EXPECT_EQ(1, pool.FreeEmptyBaseBlocks());
	pool.Free(small);
	EXPECT_EQ(nullptr, pool.Alloc(0));
	EXPECT_EQ(nullptr, pool.Alloc(axBlockPool::MAX_BLOCK_SIZE + 1));
}

TEST_F(TriSurfTest, ShrinkingMergesTheFreedTailWithAFreeSuccessor) {
	axBlockPool pool(1 << 16, 1024);
	void *a = pool.Alloc(8192);
	void *b = pool.Alloc(8192);
	pool.Free(b);
	// Freeing b has joined it to the free space after it. The tail cut from a must join that same
	// block, so the count stays as it is here.
	const int freeBlocks = pool.GetNumFreeBlocks();
	EXPECT_EQ(a, pool.Resize(a, 1024));
	EXPECT_EQ(freeBlocks, pool.GetNumFreeBlocks());
	pool.Free(a);
	EXPECT_EQ(1, pool.FreeEmptyBaseBlocks());
}

TEST_F(TriSurfTest, SixBoxPlanesMakeAClosedBox) {
	// A plane's points satisfy ax + by + cz + d = 0 and the box lies on the negative side: the
	// first plane is x = 2, the second x = -1. Together they bound x from -1 to 2, y from 0 to 3
	// and z from -1 to 1.
	const axPlane planes[6] = {axPlane(1, 0, 0, -2), axPlane(-1, 0, 0, -1), axPlane(0, 1, 0, -3),
		axPlane(0, -1, 0, 0), axPlane(0, 0, 1, -1), axPlane(0, 0, -1, -1)};
	axWinding *windings[6] = {};
	srfTriangles_t *tri = R_PolytopeSurface(6, planes, windings);
	// Faces share no vertexes: six times four corners, and two triangles for each face.
	EXPECT_EQ(24, tri->numVerts);
	EXPECT_EQ(36, tri->numIndexes);
	EXPECT_NEAR(-1.0f, tri->bounds[0].x, 1e-3f);
	EXPECT_NEAR(0.0f, tri->bounds[0].y, 1e-3f);
	EXPECT_NEAR(-1.0f, tri->bounds[0].z, 1e-3f);
	EXPECT_NEAR(2.0f, tri->bounds[1].x, 1e-3f);
	EXPECT_NEAR(3.0f, tri->bounds[1].y, 1e-3f);
	EXPECT_NEAR(1.0f, tri->bounds[1].z, 1e-3f);
	// The windings are handed to the caller, who deletes them separately from the surface.
	for (axWinding *w : windings) {
		ASSERT_NE(nullptr, w);
		EXPECT_EQ(4, w->GetNumPoints());
		delete w;
	}
	R_FreeStaticTriSurf(tri);

	// A plane outside the others' volume has an empty face.
	const axPlane outside[5] = {planes[0], planes[1], planes[2], planes[3], axPlane(1, 0, 0, 5)};
	// The fifth plane is x = -5, and the second keeps only x of at least -1, so nothing of that
	// face survives. Its winding still exists, with no points, and must be deleted like the rest.
	axWinding *five[5] = {};
	tri = R_PolytopeSurface(5, outside, five);
	EXPECT_EQ(0, five[4]->GetNumPoints());
	for (axWinding *w : five) {
		delete w;
	}
	R_FreeStaticTriSurf(tri);

	const axPlane seven[7] = {};
	try {
		R_PolytopeSurface(7, seven, nullptr);
		ADD_FAILURE();
	} catch (const axException &e) {
		EXPECT_STREQ("R_PolytopeSurface: more than 6 planes", e.GetError());
	}
}

TEST_F(TriSurfTest, TemporaryBuffersFollowTheStackSetting) {
	srfTriangles_t *cube = MakeCube();
	R_CreateSilIndexes(cube);
	// A limit of zero sends even the cube's small buffers to the heap, with a message when one is
	// taken and another when it is freed.
	cvarSystem->SetCVarString("AOS4_maxAllocStackMemory", "0");
	R_BuildDupVerts(cube);
	EXPECT_NE(std::string::npos, common->printed.find("alloca16 on heap memory"));
	EXPECT_NE(std::string::npos, common->printed.find("free alloca16 heap memory"));
	// Cleared so that the next setting is judged by its own messages alone.
	common->printed.clear();
	cvarSystem->SetCVarString("AOS4_maxAllocStackMemory", "-1");
	R_BuildDupVerts(cube);
	// A negative setting still keeps unbounded arrays off the stack.
	EXPECT_NE(std::string::npos, common->printed.find("alloca16 on heap memory"));
	common->printed.clear();
	cvarSystem->SetCVarString("AOS4_maxAllocStackMemory", "262144");
	R_BuildDupVerts(cube);
	EXPECT_EQ("", common->printed);
	R_FreeStaticTriSurf(cube);
}

TEST_F(TriSurfTest, TheMemoryReportListsEveryPool) {
	// CMD_EXEC_NOW runs the command before the call returns, so its output can be checked straight
	// away. The fragments checked leave out the figures, which depend on the pools' state.
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "showTriSurfMemory");
	EXPECT_NE(std::string::npos, common->printed.find("kB vertex memory ("));
	EXPECT_NE(std::string::npos, common->printed.find("kB dup vert memory ("));
	EXPECT_NE(std::string::npos, common->printed.find("kB total triangle memory\n"));
}

}
