// Light flowing through portals and closed doors, clipped or unclipped.
#include <cmath>
#include <cstring>

#include "lib/geometry/Winding.h"
#include "renderer/BackEndChoice.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/world/PortalFlow.h"
#include "tests/renderer/world/WorldTest.h"

class PortalFlowTest : public WorldTest {
protected:
	void SetUp() override {
		WorldTest::SetUp();
		ASSERT_EQ("", Load("two", TwoRoomProc()));
		light = PointLight(axVec3(-100, 0, 64), 300);
		light.prelightModel = renderModelManager->DefaultModel();
		savedSelected = backEndSelected;
	}
	void TearDown() override {
		backEndSelected = savedSelected;
		WorldTest::TearDown();
	}
	const axRenderLightLocal *Add() { return world->lightDefs[world->AddLightDef(&light)]; }

	renderLight_t light;
	bool savedSelected = false;
};

// Light flows through closed doors and, whatever back end is chosen, on
// through portals it had to clip.
TEST_F(PortalFlowTest, LightsWithPrecomputedShadowsFlowThroughPortals) {
	world->SetPortalState(1, PS_BLOCK_ALL);
	backEndSelected = true;
	EXPECT_EQ("10", AreasOf(Add()->lightRefs));

	// A light whose volume ends before the doorway stays in its room.
	light.lightRadius.Set(50, 50, 50);
	EXPECT_EQ("0", AreasOf(Add()->lightRefs));

	// Past the far side of a portal's plane the flow does not go back.
	light.origin.Set(100, 0, 64);
	light.lightRadius.Set(300, 300, 300);
	EXPECT_EQ("01", AreasOf(Add()->lightRefs));
}

// A light beside the doorway passes it without clipping.
TEST_F(PortalFlowTest, APortalCloserThanOneUnitPassesUnclipped) {
	light.origin.Set(-0.5f, 0, 64);
	light.lightRadius.Set(4, 4, 4);
	EXPECT_EQ("10", AreasOf(Add()->lightRefs));
	// Behind a portal's plane by 0.05 it still counts in front: from area 1
	// the flow passes into area 0 and through the other side of the same
	// portal back into area 1, which it links twice.
	light.origin.Set(0.05f, 0, 64);
	EXPECT_EQ("101", AreasOf(Add()->lightRefs));
	// By 0.2 it doesn't.
	light.origin.Set(0.2f, 0, 64);
	EXPECT_EQ("01", AreasOf(Add()->lightRefs));
}

TEST_F(PortalFlowTest, AWindingGivesAtMostTwentyEdgePlanes) {
	axWinding w;
	for (int i = 0; i < 25; i++) {
		const float a = 2.0f * 3.14159265f * static_cast<float>(i) / 25.0f;
		w.AddPoint(axVec3(100, 50 * std::cos(a), 50 * std::sin(a)));
	}
	flowStack_t level{};
	R_FlowPlanesFromWinding(axVec3(0, 0, 0), w, &level);
	EXPECT_EQ(20, level.numPlanes);
	// Each plane holds the origin and its edge, facing out of the cone.
	for (int i = 0; i < level.numPlanes; i++) {
		EXPECT_NEAR(0.0f, level.planes[i].Distance(axVec3(0, 0, 0)), 1e-4f);
		EXPECT_NEAR(0.0f, level.planes[i].Distance(w[i].ToVec3()), 1e-3f);
		EXPECT_LT(level.planes[i].Distance(axVec3(100, 0, 0)), 0.0f);
	}
	// Points too close together give no plane.
	axWinding thin;
	thin.AddPoint(axVec3(100, 0, 0));
	thin.AddPoint(axVec3(100, 0.00001f, 0));
	thin.AddPoint(axVec3(100, 0, 50));
	R_FlowPlanesFromWinding(axVec3(0, 0, 0), thin, &level);
	EXPECT_EQ(2, level.numPlanes);
}
