#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <SDL.h>

#include "framework/CVarSystem.h"
#include "platform/Threads.h"
#include "renderer/RenderWorld.h"
#include "tests/renderer/view/LevelCapture.h"
#include "tests/support/SdlTimer.h"
#include "tests/tools/dmap/DmapMapTest.h"

namespace {

const unsigned int WALL_COLOUR = 0x8c6e3cu;

// The two rooms compiled by the map compiler, drawn from inside the first
// under the virtual X server, with a point light the test adds (the "proc"
// file carries none).
class CompiledRoomCaptureTest : public axDmapMapTest {
protected:
	static void SetUpTestSuite() {
		StartSdlTimer();
		Sys_InitThreads();
	}
	void SetUp() override {
		axDmapMapTest::SetUp();
		// The renderer's settings at their defaults, as start-up leaves them.
		axCVar::RegisterPending();
		savedSession = session;
		session = &quietSession;
		cvarSystem->SetCVarString("r_clear", "0 0 1");
		files.AddFile("textures/dmap/wall.tga", SolidTGA(WALL_COLOUR));
		axMapFile map;
		AddTwoRooms(map);
		WriteMap(map, "maps/tworooms");
		CompileWorld("maps/tworooms");
		WriteOutputFile();
		ASSERT_NO_FATAL_FAILURE(OpenLevelWindow("maps/tworooms.map", world));
	}
	void TearDown() override {
		CloseLevelWindow(world);
		cvarSystem->SetCVarString("r_clear", "2");
		session = savedSession;
		axDmapMapTest::TearDown();
	}

	axQuietSession quietSession;
	axSession *savedSession = nullptr;
	axRenderWorld *world = nullptr;
};

TEST_F(CompiledRoomCaptureTest, TheRoomFillsTheViewFromInside) {
	renderLight_t light;
	std::memset(static_cast<void *>(&light), 0, sizeof(light));
	light.axis.Identity();
	light.pointLight = true;
	light.origin.Set(-128.0f, 0.0f, 128.0f);
	light.lightRadius.Set(300.0f, 300.0f, 300.0f);
	light.shaderParms[0] = light.shaderParms[1] = light.shaderParms[2] = light.shaderParms[3] = 1.0f;
	ASSERT_GE(world->AddLightDef(&light), 0);

	// Facing the first room's outer wall: -x.
	const axMat3 axis(axVec3(-1.0f, 0.0f, 0.0f), axVec3(0.0f, -1.0f, 0.0f), axVec3(0.0f, 0.0f, 1.0f));
	const std::vector<unsigned char> rgba = CaptureLevelView(world, LevelView(axVec3(-128.0f, 0.0f, 64.0f), axis));

	// Walls, floor and ceiling all round: no pixel of the grid shows the clear colour.
	for (int gy = 1; gy < 8; gy++) {
		for (int gx = 1; gx < 8; gx++) {
			const unsigned int got = CapturedPixel(rgba, gx / 8.0f, gy / 8.0f);
			EXPECT_TRUE(NearColour(got, WALL_COLOUR)) << gx << " " << gy << ": " << std::hex << got;
		}
	}
}

}  // namespace
