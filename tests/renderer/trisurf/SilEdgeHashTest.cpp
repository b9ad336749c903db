// The silhouette-edge builds reuse the program's one hash: a build takes no new storage.
#include <gtest/gtest.h>

#include "renderer/trisurf/TriSurf.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/TriSurfEnvironment.h"
#include "tests/support/TriSurfShapes.h"

namespace {

testing::Environment *const environment = testing::AddGlobalTestEnvironment(new axTriSurfEnvironment);

TEST(SilEdgeHashTest, EdgeBuildsOfEverySizeAllocateNoHashStorage) {
	axCommonRecording common;
	srfTriangles_t *cube = MakeCube();
	srfTriangles_t *open = MakeCube(true);
	srfTriangles_t *empty = MakeSurface({}, {});
	for (srfTriangles_t *tri : {cube, open, empty}) {
		R_CreateSilIndexes(tri);
	}
	// The first build may fill the pools the edges are copied to.
	R_BuildSilEdges(cube);
	R_BuildSilEdges(open);
	for (int round = 0; round < 3; round++) {
		for (srfTriangles_t *tri : {empty, cube, open}) {
			axCountingAllocator counting;
			R_BuildSilEdges(tri);
			EXPECT_EQ(0, counting.News()) << "round " << round << ", " << tri->numIndexes << " indexes";
		}
	}
	EXPECT_EQ(18, cube->numSilEdges);
	EXPECT_TRUE(cube->perfectHull);
	EXPECT_FALSE(open->perfectHull);
	EXPECT_EQ(0, empty->numSilEdges);
	for (srfTriangles_t *tri : {cube, open, empty}) {
		R_FreeStaticTriSurf(tri);
	}
}

}
