// The two rooms captured: each room's stage colour, and a closed door hiding the far room.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/decl/DeclManager.h"
#include "framework/session/Session.h"
#include "lib/core/Str.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "renderer/RenderWorld.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/framework/EngineTest.h"
#include "tests/renderer/view/LevelCapture.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/QuietSession.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Room 0 lies at x < 0, room 1 at x > 0; the doorway between them, in the
// plane x = 0, spans y -32..32 and z 0..128.
const unsigned int ROOM0_COLOUR = 0xc83c28u;
const unsigned int ROOM1_COLOUR = 0x28b450u;
const unsigned int CLEAR_COLOUR = 0x0000ffu;

// A quad "( x y z s t nx ny nz )" x 4 in the plane of constant x, with
// the indexes of its two triangles offset by base.
std::string WallQuad(float x, float y1, float y2, float z1, float z2, int base, std::string &indexes) {
	axStr text;
	axStr::Format(text, "( %g %g %g 0 0 -1 0 0 ) ( %g %g %g 1 0 -1 0 0 ) ( %g %g %g 1 1 -1 0 0 ) ( %g %g %g 0 1 -1 0 0 )\n",
		x, y1, z1, x, y2, z1, x, y2, z2, x, y1, z2);
	axStr index;
	axStr::Format(index, "%i %i %i %i %i %i ", base, base + 1, base + 2, base, base + 2, base + 3);
	indexes += index.Text();
	return text.Text();
}

// Room 0's side of the dividing wall, just in front of the portal, with
// the doorway left open; room 1's far wall behind it.
std::string TwoRoomLevel() {
	std::string room0Indexes;
	std::string room0 = WallQuad(-1, -256, -32, -16, 272, 0, room0Indexes) +
		WallQuad(-1, 32, 256, -16, 272, 4, room0Indexes) + WallQuad(-1, -32, 32, 128, 272, 8, room0Indexes);
	std::string room1Indexes;
	std::string room1 = WallQuad(256, -256, 256, -16, 272, 0, room1Indexes);
	return "mapProcFile003\n\n"
		   "model { \"_area0\" 1\n{ \"textures/room0\" 12 18\n" + room0 + room0Indexes + "\n}\n}\n\n"
		   "model { \"_area1\" 1\n{ \"textures/room1\" 4 6\n" + room1 + room1Indexes + "\n}\n}\n\n"
		   "interAreaPortals { 2 1\n4 1 0 ( 0 -32 0 ) ( 0 -32 128 ) ( 0 32 128 ) ( 0 32 0 )\n}\n\n"
		   "nodes { 1\n( 1 0 0 0 ) -2 -1\n}\n";
}

// A generated two-room level under the virtual X server, seen from room 0
// looking through the doorway, read back before the frame's swap.
class TwoRoomCaptureTest : public axCaptureTest {
protected:
	void SetUp() override {
		StartCapture("0 0 1");
		files.AddFile("textures/room0.tga", SolidTGA(ROOM0_COLOUR));
		files.AddFile("textures/room1.tga", SolidTGA(ROOM1_COLOUR));
		files.AddFile("materials/rooms.mtr", "textures/room0 { twoSided { map textures/room0.tga } }\n"
											 "textures/room1 { twoSided { map textures/room1.tga } }\n");
		files.AddFile("maps/rooms.proc", TwoRoomLevel());
		axMaterial::InstallParser();
		declManager->Init();
		imageManager->Startup();
		R_InitTriSurfData();
		ASSERT_NO_FATAL_FAILURE(OpenLevelWindow("maps/rooms.map", world));
	}
	void TearDown() override {
		CloseLevelWindow(world);
		R_ShutdownTriSurfData();
		declManager->Shutdown();
		EndCapture();
	}

	// The frame of the view from room 0 looking along +x.
	std::vector<unsigned char> Capture() {
		axMat3 axis;
		axis.Identity();
		return CaptureLevelView(world, LevelView(axVec3(-128.0f, 0.0f, 64.0f), axis));
	}

	axRenderWorld *world = nullptr;
};

// (x, y) as fractions of the window, and the colour each shows with the
// doorway open and closed.
struct probe_t {
	float x;
	float y;
	unsigned int open;
	unsigned int closed;
};

const probe_t PROBES[] = {
	{ 0.5f, 0.5f, ROOM1_COLOUR, CLEAR_COLOUR },   // through the doorway
	{ 0.1f, 0.5f, ROOM0_COLOUR, ROOM0_COLOUR },   // the wall left of it
	{ 0.9f, 0.5f, ROOM0_COLOUR, ROOM0_COLOUR },   // and right of it
	{ 0.5f, 0.1f, ROOM0_COLOUR, ROOM0_COLOUR },   // above it
};

TEST_F(TwoRoomCaptureTest, EachRoomShowsItsStageColourAndAClosedDoorHidesTheFarRoom) {
	const std::vector<unsigned char> open = Capture();
	for (const probe_t &probe : PROBES) {
		const unsigned int got = CapturedPixel(open, probe.x, probe.y);
		EXPECT_TRUE(NearColour(got, probe.open)) << probe.x << " " << probe.y << ": " << std::hex << got;
	}
	world->SetPortalState(1, PS_BLOCK_VIEW);
	const std::vector<unsigned char> closed = Capture();
	for (const probe_t &probe : PROBES) {
		const unsigned int got = CapturedPixel(closed, probe.x, probe.y);
		EXPECT_TRUE(NearColour(got, probe.closed)) << probe.x << " " << probe.y << ": " << std::hex << got;
	}
	// Only the view is blocked: the rooms still connect for the game.
	EXPECT_TRUE(world->AreasAreConnected(0, 1, PS_BLOCK_LOCATION));
}

}  // namespace
