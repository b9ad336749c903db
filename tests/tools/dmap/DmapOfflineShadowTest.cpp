// The renderer's offline shadow kind over the compiler's occluder optimiser.
#include <gtest/gtest.h>

#include "renderer/shadow/ShadowVolume.h"
#include "tests/support/ShadowVolumeChecks.h"
#include "tests/support/TriSurfEnvironment.h"
#include "tests/support/TriSurfShapes.h"
#include "tools/dmap/Dmap.h"
#include "tools/dmap/DmapShadowVolume.h"

namespace {

testing::Environment *const environment = testing::AddGlobalTestEnvironment(new axTriSurfEnvironment);

// The optimiser set as a compile sets it, over a fresh compiler state.
class ShadowVolumeTest : public axShadowVolumeFixture {
protected:
	void SetUp() override {
		dmapState.Reset();
		R_SetOfflineShadowOptimizer(&dmapShadowOptimizer);
	}
	void TearDown() override {
		axShadowVolumeFixture::TearDown();
		R_SetOfflineShadowOptimizer(nullptr);
		dmapState.Reset();
	}
};

TEST_F(ShadowVolumeTest, TheOfflineKindTakesTheOptimisersVolume) {
	const axRenderLightLocal light = PointLight(axVec3(5, 0.5f, 0.5f), axVec3(20, 20, 20));
	const srfTriangles_t *shadow = Build(Cleaned(MakeCube()), light, SG_OFFLINE);
	ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(shadow));
	ExpectClosed(shadow);
	// The cube's far half casts: sides, then a rear and a front cap of its
	// two facing-away faces' worth of triangles at least.
	EXPECT_GT(shadow->numShadowIndexesNoCaps, 0);
	EXPECT_GT(shadow->numShadowIndexesNoFrontCaps, shadow->numShadowIndexesNoCaps);
	EXPECT_GT(shadow->numIndexes, shadow->numShadowIndexesNoFrontCaps);
}

} // namespace
