// The render world's area queries: points, bounds, portals, volumes, entities and frustums.
#include <functional>
#include <string>

#include "lib/core/Exception.h"
#include "lib/geometry/Frustum.h"
#include "framework/services/ModelManager.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/world/EntityDerived.h"
#include "renderer/world/RenderEntityLocal.h"
#include "tests/renderer/world/WorldTest.h"

namespace {

// Three areas along x: area 0 below 0, area 1 up to 100, area 2 beyond.
std::string ThreeAreaProc() {
	// In the nodes a positive child is another node and a negative one is area -1 - child, front
	// child first. Node 0 splits at x = 100 into area 2 (-3) and node 1, which splits at x = 0
	// into area 1 (-2) and area 0 (-1). Portal handles count from 1 in file order, so the doorway
	// at x = 100 has handle 2.
	return ProcFile(AreaModel(0, -50.0f) + AreaModel(1, 50.0f) + AreaModel(2, 150.0f) +
					"interAreaPortals { 3 2\n"
					"4 1 0 ( 0 -32 0 ) ( 0 -32 128 ) ( 0 32 128 ) ( 0 32 0 )\n"
					"4 2 1 ( 100 -32 0 ) ( 100 -32 128 ) ( 100 32 128 ) ( 100 32 0 )\n}\n"
					"nodes { 2\n( 1 0 0 -100 ) -3 1\n( 1 0 0 0 ) -2 -1\n}\n");
}

} // namespace

// Loads the three-area world for each test and hands out entity definitions that the tests link by
// hand. Each one must go back through Free before the world goes.
class AreaQueriesTest : public WorldTest {
protected:
	void SetUp() override {
		WorldTest::SetUp();
		ASSERT_EQ("", Load("three", ThreeAreaProc()));
	}
	// A definition of the world outside its list, at the origin.
	axRenderEntityLocal *Def() {
		axRenderEntityLocal *def = new axRenderEntityLocal;
		def->world = world;
		def->parms.axis.Identity();
		R_AxisToModelMatrix(def->parms.axis, def->parms.origin, def->modelMatrix);
		return def;
	}
	void Free(axRenderEntityLocal *def) {
		// Takes the definition out of the areas' lists first; deleting it directly would leave
		// them pointing at freed memory.
		R_FreeEntityDerived(def, false, false);
		delete def;
	}
};

// At x = 100 the distance to node 0 is 0, so the point goes to the back, and node 1 then puts it
// in area 1. At x = 0 both nodes send it back, to area 0.
TEST_F(AreaQueriesTest, PointsOnAPlaneLieBehindIt) {
	EXPECT_EQ(0, world->PointInArea(axVec3(0, 0, 0)));
	EXPECT_EQ(1, world->PointInArea(axVec3(100, 0, 0)));
	EXPECT_EQ(2, world->PointInArea(axVec3(100.5f, 0, 0)));
	EXPECT_EQ(0, world->PointInArea(axVec3(-1e9f, 0, 0)));
}

TEST_F(AreaQueriesTest, BoundsFindTheirAreasBackSidesFirst) {
	// The filler is no valid area number, so a slot that was not written cannot pass for a result.
	int areas[4] = {-9, -9, -9, -9};
	const axBounds across(axVec3(-50, 0, 0), axVec3(150, 10, 10));
	ASSERT_EQ(3, world->BoundsInAreas(across, areas, 4));
	EXPECT_EQ(0, areas[0]);
	EXPECT_EQ(1, areas[1]);
	EXPECT_EQ(2, areas[2]);
	// The count returned is of the areas stored, not of those touched: room for one gives 1, and
	// room for none gives 0.
	EXPECT_EQ(1, world->BoundsInAreas(across, areas, 1));
	EXPECT_EQ(0, areas[0]);
	// Within 0.1 of a plane the bounds count on both sides.
	EXPECT_EQ(2, world->BoundsInAreas(axBounds(axVec3(100.05f, 0, 0), axVec3(120, 1, 1)), areas, 4));
	EXPECT_EQ(1, areas[0]);
	EXPECT_EQ(1, world->BoundsInAreas(axBounds(axVec3(100.2f, 0, 0), axVec3(120, 1, 1)), areas, 4));
	EXPECT_EQ(2, areas[0]);
	EXPECT_EQ(0, world->BoundsInAreas(across, areas, 0));
}

TEST_F(AreaQueriesTest, PortalsOfAnArea) {
	EXPECT_EQ(1, world->NumPortalsInArea(0));
	EXPECT_EQ(2, world->NumPortalsInArea(1));
	// Pushed on the front: the later portal of the file comes first.
	const areaExitPortal_t first = world->GetPortal(1, 0);
	EXPECT_EQ(1, first.areas[0]);
	EXPECT_EQ(2, first.areas[1]);
	EXPECT_EQ(2, first.portalHandle);
	EXPECT_EQ(0, first.blockingBits);
	// Handle 1 is the doorway at x = 0. In area 1 it is portal 1, not 0, because the later doorway
	// was pushed in front of it.
	world->SetPortalState(1, PS_BLOCK_VIEW);
	EXPECT_EQ(PS_BLOCK_VIEW, world->GetPortal(1, 1).blockingBits);

	const struct {
		int area, portal;
		const char *error;
	} bad[] = {
		{1, 2, "axRenderWorld::GetPortal: portalNum > numPortals"},
		{0, -1, "axRenderWorld::GetPortal: portalNum > numPortals"},
		{3, 0, "axRenderWorld::GetPortal: areaNum > numAreas"},
		{-1, 0, "axRenderWorld::GetPortal: areaNum > numAreas"},
	};
	// Numbers below the range raise the same errors as those above it.
	for (const auto &c : bad) {
		EXPECT_EQ(c.error, ErrorOf([&] { world->GetPortal(c.area, c.portal); })) << c.area << " " << c.portal;
	}
	EXPECT_EQ("axRenderWorld::NumPortalsInArea: bad areanum 3", ErrorOf([&] { world->NumPortalsInArea(3); }));
	EXPECT_EQ("axRenderWorld::NumPortalsInArea: bad areanum -1", ErrorOf([&] { world->NumPortalsInArea(-1); }));
}

TEST_F(AreaQueriesTest, VolumesLinkIntoTheAreasTheyReachOnce) {
	axRenderEntityLocal *def = Def();
	const axVec3 across[2] = {axVec3(-10, 0, 0), axVec3(110, 0, 0)};
	// Areas are marked with the view number when they are reached, and a marked area is skipped. A
	// new number makes them all available again.
	renderSystemLocal.viewNumber++;
	world->LinkVolumeToAreas(def, nullptr, 2, across);
	EXPECT_EQ("012", AreasOf(def->entityRefs));
	// Without a new view number the areas count as reached.
	world->LinkVolumeToAreas(def, nullptr, 2, across);
	EXPECT_EQ("012", AreasOf(def->entityRefs));
	Free(def);

	// Points on a plane count in front of it.
	def = Def();
	// This is the opposite of PointInArea, which puts x = 0 in area 0.
	const axVec3 onPlane[2] = {axVec3(0, -5, 0), axVec3(0, 5, 0)};
	renderSystemLocal.viewNumber++;
	world->LinkVolumeToAreas(def, nullptr, 2, onPlane);
	EXPECT_EQ("1", AreasOf(def->entityRefs));
	// The area's own entityRefs heads a circular list, so its areaPrev is the last entry. Once
	// that list is empty, the head leads back to itself.
	EXPECT_EQ(def, world->areas[1].entityRefs.areaPrev->entity);
	Free(def);
	EXPECT_EQ(&world->areas[1].entityRefs, world->areas[1].entityRefs.areaNext->areaNext);
}

TEST_F(AreaQueriesTest, EntitiesLinkByTheirModelsBoundsWhereTheyStand) {
	axRenderEntityLocal *def = Def();
	def->parms.hModel = renderModelManager->DefaultModel();
	R_LinkEntityDefToAreas(def);
	// The default model's bounds reach to both sides of x = 0.
	EXPECT_EQ("01", AreasOf(def->entityRefs));
	R_FreeEntityDerived(def, false, false);
	// With its references gone the definition can be linked again somewhere else.
	EXPECT_EQ(nullptr, def->entityRefs);

	def->parms.origin.Set(130, 0, 0);
	// Linking places the bounds by the matrix, so it has to be rebuilt whenever the origin
	// changes.
	R_AxisToModelMatrix(def->parms.axis, def->parms.origin, def->modelMatrix);
	R_LinkEntityDefToAreas(def);
	EXPECT_EQ("2", AreasOf(def->entityRefs));
	Free(def);
}

TEST_F(AreaQueriesTest, FrustumsCollectTheAreasTheyReachThroughPortals) {
	axFrustum frustum;
	frustum.origin.Set(-50, 0, 64);
	frustum.axis.Identity();
	// The frustum reaches 400 ahead, to x = 350, and is 40 to each side at that end. At the first
	// doorway, 50 ahead, it is only 5 to each side and fits well inside the opening.
	frustum.SetSize(1.0f, 400.0f, 40.0f, 40.0f);
	// The caller supplies the entry for the area the frustum starts in. New areas are put in front
	// of it, so it stays at the tail and the list reads 2, 1, 0.
	areaListEntry_t start{nullptr, 0};
	std::string reached;
	for (const areaListEntry_t *e = world->CollectFrustumAreas(frustum, &start); e != nullptr; e = e->next) {
		reached += std::to_string(e->areaNum);
	}
	EXPECT_EQ("210", reached);

	// Turned away from the doorways it reaches nothing more.
	frustum.axis = axMat3(axVec3(-1, 0, 0), axVec3(0, -1, 0), axVec3(0, 0, 1));
	// Getting the start entry itself back means that no area was added.
	EXPECT_EQ(&start, world->CollectFrustumAreas(frustum, &start));
	// Too short to reach the second doorway.
	frustum.axis.Identity();
	// The spread is the same, 1 in 10, but the far end is now at x = 30: past the doorway at 0 and
	// short of the one at 100.
	frustum.SetSize(1.0f, 80.0f, 8.0f, 8.0f);
	const areaListEntry_t *list = world->CollectFrustumAreas(frustum, &start);
	ASSERT_NE(&start, list);
	EXPECT_EQ(1, list->areaNum);
	EXPECT_EQ(&start, list->next);
}
