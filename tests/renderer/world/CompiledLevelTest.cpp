// Levels written by the map compiler, loaded into a render world.
#include <cstring>
#include <string>

#include "framework/services/ModelManager.h"
#include "tests/renderer/world/CompiledLevelWorld.h"
#include "tests/support/QuietSession.h"
#include "tests/tools/dmap/DmapMapTest.h"

namespace {

// Levels written by the project's map compiler, loaded into a render world.
class CompiledLevelTest : public axDmapMapTest {
protected:
	void SetUp() override {
		axDmapMapTest::SetUp();
		savedSession = session;
		session = &quietSession;
	}
	void TearDown() override {
		DeleteRenderWorld(world);
		if (modelsUp) {
			renderModelManager->Shutdown();
		}
		session = savedSession;
		axDmapMapTest::TearDown();
	}
	// Compiles the map source into "<name>.proc" and loads it.
	void CompileAndLoad(axMapFile &map, const char *name) {
		WriteMap(map, name);
		CompileWorld(name);
		WriteOutputFile();
		renderModelManager->Init();
		modelsUp = true;
		world = NewRenderWorld();
		axStr mapName;
		axStr::Format(mapName, "%s.map", name);
		ASSERT_TRUE(world->InitFromMap(mapName.Text()));
	}

	axQuietSession quietSession;
	axSession *savedSession = nullptr;
	axRenderWorld *world = nullptr;
	bool modelsUp = false;
};

TEST_F(CompiledLevelTest, OneRoomIsOneArea) {
	axMapFile map;
	AddOneRoom(map);
	CompileAndLoad(map, "maps/room");
	EXPECT_EQ(1, world->NumAreas());
	EXPECT_EQ(0, world->NumPortals());
	EXPECT_EQ(0, world->PointInArea(axVec3(0, 0, 64)));
	EXPECT_EQ(0, world->PointInArea(axVec3(200, -200, 200)));
}

TEST_F(CompiledLevelTest, TwoRoomsMeetAtTheirDoorway) {
	axMapFile map;
	AddTwoRooms(map);
	CompileAndLoad(map, "maps/tworooms");
	ASSERT_EQ(2, world->NumAreas());
	ASSERT_EQ(1, world->NumPortals());
	const int first = world->PointInArea(axVec3(-128, 0, 64));
	const int second = world->PointInArea(axVec3(128, 0, 64));
	ASSERT_NE(-1, first);
	ASSERT_NE(-1, second);
	EXPECT_NE(first, second);
	// Inside the wall between the rooms is solid.
	EXPECT_EQ(-1, world->PointInArea(axVec3(0, 128, 64)));
	// The portal lies on a face of the area-portal brush.
	EXPECT_EQ(1, world->FindPortal(axBounds(axVec3(-10, -1, 60), axVec3(10, 1, 70))));
	EXPECT_EQ(0, world->FindPortal(axBounds(axVec3(-10, 40, 60), axVec3(10, 50, 70))));
	EXPECT_EQ(second, world->GetPortal(first, 0).areas[1]);

	// Each side's plane faces into the area that owns it.
	for (int i = 0; i < 2; i++) {
		const axVec3 owner = PortalSideInto(world, 1, i) == first ? axVec3(128, 0, 64) : axVec3(-128, 0, 64);
		EXPECT_GT(PortalSideDistance(world, 1, i, owner), 0.0f) << i;
	}

	world->SetPortalState(1, PS_BLOCK_VIEW);
	EXPECT_FALSE(world->AreasAreConnected(first, second, PS_BLOCK_VIEW));
	EXPECT_TRUE(world->AreasAreConnected(first, second, PS_BLOCK_LOCATION));

	// A light with precomputed shadows in the first room reaches the second
	// through the closed door.
	renderLight_t light;
	std::memset(static_cast<void *>(&light), 0, sizeof(light));
	light.axis.Identity();
	light.pointLight = true;
	light.origin.Set(-128, 0, 64);
	light.lightRadius.Set(400, 400, 400);
	light.prelightModel = renderModelManager->DefaultModel();
	const int handle = world->AddLightDef(&light);
	EXPECT_EQ(first, LightArea(world, handle));
	EXPECT_EQ(3, LightAreaBits(world, handle));
}

} // namespace
