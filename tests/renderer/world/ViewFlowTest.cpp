// Views flowing through the two rooms' doorway, closed doors and shadowing lights.
#include <cstring>
#include <string>

#include "framework/CVarSystem.h"
#include "renderer/FrameData.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/world/RenderEntityLocal.h"
#include "tests/renderer/world/WorldTest.h"

namespace {

// The handles of the view's entities, in handle order.
std::string EntitiesOf(const viewDef_t &view) {
	std::string handles;
	for (int h = 0; h < 10; h++) {
		for (const visibleEntity_t *v = view.entityList; v != nullptr; v = v->next) {
			if (v->definition->index == h) {
				handles += std::to_string(h);
			}
		}
	}
	return handles;
}

int CountLights(const viewDef_t &view) {
	int count = 0;
	for (const visibleLight_t *v = view.lightList; v != nullptr; v = v->next) {
		count++;
	}
	return count;
}

} // namespace

// Views of the two-room level looking along +x with 90-degree fields of
// view into a 640 x 480 viewport.
class ViewFlowTest : public WorldTest {
protected:
	void SetUp() override {
		WorldTest::SetUp();
		R_InitFrameData();
		ASSERT_EQ("", Load("two", TwoRoomProc()));
	}
	void TearDown() override {
		renderSystemLocal.currentView = nullptr;
		cvarSystem->SetCVarBool("r_usePortals", true);
		R_ShutdownFrameData();
		WorldTest::TearDown();
	}
	// Flows a view from the point and leaves it in view.
	void Flow(const axVec3 &origin) {
		std::memset(static_cast<void *>(&view), 0, sizeof(view));
		renderView_t &rv = view.renderView;
		rv.viewOrigin = origin;
		rv.viewAxis.Identity();
		rv.fovX = rv.fovY = 90.0f;
		view.flowOrigin = origin;
		view.renderWorld = world;
		// Forward x, left y, up z: the sides at 45 degrees, the fifth plane
		// through the eye facing back.
		const float s = 0.70710678f;
		const axVec3 normals[5] = {axVec3(-s, -s, 0), axVec3(-s, s, 0), axVec3(-s, 0, -s), axVec3(-s, 0, s),
			axVec3(-1, 0, 0)};
		for (int i = 0; i < 5; i++) {
			view.frustumPlanes[i] = axPlane(normals[i].x, normals[i].y, normals[i].z, -(normals[i] * origin));
		}
		view.viewport = {0, 0, 639, 479, 0.0f, 1.0f};
		view.scissor = view.viewport;
		// World to eye: x = -left, y = up, z = -forward.
		float *m = view.worldEntity.modelViewMatrix;
		m[4] = -1.0f;
		m[9] = 1.0f;
		m[2] = -1.0f;
		m[12] = origin.y;
		m[13] = -origin.z;
		m[14] = origin.x;
		m[15] = 1.0f;
		float *p = view.projection;
		p[0] = 1.0f;
		p[5] = 1.0f;
		p[10] = -1.0f;
		p[11] = -1.0f;
		p[14] = -6.0f;
		renderSystemLocal.currentView = &view;
		world->FindVisibleDefs();
	}
	const axScreenRect &AreaRect(int area) const { return world->areaScreenRects[area]; }

	viewDef_t view;
};

TEST_F(ViewFlowTest, TheFarRoomIsSeenThroughTheDoorway) {
	Flow(axVec3(-200, 0, 64));
	EXPECT_EQ(0, view.originArea);
	EXPECT_TRUE(view.areaConnected[0]);
	EXPECT_TRUE(view.areaConnected[1]);
	EXPECT_EQ("01", EntitiesOf(view));
	EXPECT_EQ(renderSystemLocal.viewNumber, world->areas[1].viewNumber);
	// The doorway's rectangle: narrower than the screen, about its middle.
	const axScreenRect &door = AreaRect(1);
	EXPECT_GT(door.x1, 0);
	EXPECT_LT(door.x2, 639);
	EXPECT_LT(door.x1, 320);
	EXPECT_GT(door.x2, 320);
	EXPECT_TRUE(AreaRect(0).x1 == 0 && AreaRect(0).x2 == 639);
	const visibleEntity_t *far = world->entityDefs[1]->visibleEntity;
	EXPECT_EQ(door.x1, far->scissor.x1);
	EXPECT_EQ(door.y2, far->scissor.y2);
}

TEST_F(ViewFlowTest, AClosedDoorHidesTheFarRoomButNotItsLocation) {
	world->SetPortalState(1, PS_BLOCK_VIEW);
	Flow(axVec3(-200, 0, 64));
	EXPECT_EQ("0", EntitiesOf(view));
	EXPECT_FALSE(view.areaConnected[1]);
	EXPECT_GT(AreaRect(1).x1, AreaRect(1).x2);
	EXPECT_TRUE(world->AreasAreConnected(0, 1, PS_BLOCK_LOCATION));
	EXPECT_FALSE(world->AreasAreConnected(0, 1, PS_BLOCK_VIEW));
}

TEST_F(ViewFlowTest, WithoutPortalsEveryAreaHasTheWholeScissor) {
	world->SetPortalState(1, PS_BLOCK_VIEW);
	cvarSystem->SetCVarBool("r_usePortals", false);
	Flow(axVec3(-200, 0, 64));
	EXPECT_EQ(-1, view.originArea);
	EXPECT_EQ("01", EntitiesOf(view));
	for (int i = 0; i < 2; i++) {
		EXPECT_TRUE(AreaRect(i).x1 == 0 && AreaRect(i).x2 == 639 && AreaRect(i).y2 == 479) << i;
		EXPECT_TRUE(view.areaConnected[i]);
	}
}

TEST_F(ViewFlowTest, ADoorwayHalfAUnitAwayPassesUnclipped) {
	Flow(axVec3(-0.5f, 0, 64));
	// The near room's model lies behind the eye.
	EXPECT_EQ("1", EntitiesOf(view));
	EXPECT_TRUE(AreaRect(1).x1 == 0 && AreaRect(1).x2 == 639 && AreaRect(1).y1 == 0 && AreaRect(1).y2 == 479);
}

TEST_F(ViewFlowTest, AShadowingLightBehindAClosedDoorIsLeftOut) {
	renderLight_t light = PointLight(axVec3(128, 0, 64), 100);
	world->AddLightDef(&light);
	Flow(axVec3(-200, 0, 64));
	EXPECT_EQ(1, CountLights(view));

	world->SetPortalState(1, PS_BLOCK_VIEW);
	Flow(axVec3(-200, 0, 64));
	EXPECT_EQ(0, CountLights(view));

	// A light beside the view is culled by no plane.
	light.origin.Set(-150, 0, 64);
	world->AddLightDef(&light);
	Flow(axVec3(-200, 0, 64));
	EXPECT_EQ(1, CountLights(view));
}
