// Compiled rooms drawn from inside: the room fills the view, and a red light lights the floor.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>

#include "framework/CVarSystem.h"
#include "platform/Threads.h"
#include "renderer/RenderWorld.h"
#include "tests/renderer/view/CompiledCapture.h"
#include "tests/renderer/view/LevelCapture.h"
#include "tests/support/SdlTimer.h"
#include "tests/support/ShippedData.h"
#include "tests/tools/dmap/DmapMapTest.h"

namespace {

const unsigned int WALL_COLOUR = 0x8c6e3cu;

// The two rooms, drawn from inside the first with a point light the test
// adds (the "proc" file carries none).
class CompiledRoomCaptureTest : public axCompiledCaptureTest {
protected:
	void SetUp() override {
		axCompiledCaptureTest::SetUp();
		files.AddFile("textures/dmap/wall.tga", SolidTGA(WALL_COLOUR));
		axMapFile map;
		AddTwoRooms(map);
		ASSERT_NO_FATAL_FAILURE(CompileAndOpen(map, "maps/tworooms"));
	}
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

// One room whose every side is lit by the interaction pass, under the
// shipped default light materials and their image.
class CompiledLitRoomCaptureTest : public axCompiledCaptureTest {
protected:
	void SetUp() override {
		axCompiledCaptureTest::SetUp();
		// The shipped materials take the place of the compiler's stand-in light.
		declManager->Shutdown();
		files.AddFile(DMAP_MATERIALS_PATH, "_tracemodel\n{\n}\ntextures/dmap/lit\n{\n\tdiffusemap textures/dmap/lit.tga\n}\n");
		files.AddFile("materials/default.mtr", ShippedSourceFile("materials/default.mtr"));
		files.AddFile("lights/radial.tga", ShippedGeneratedFile("lights/radial.tga"));
		files.AddFile("glprogs/interaction.vfp", ShippedSourceFile("glprogs/interaction.vfp"));
		files.AddFile("glprogs/shadow.vp", ShippedSourceFile("glprogs/shadow.vp"));
		files.AddFile("textures/dmap/lit.tga", SolidTGA(0xffffffu));
		declManager->Init();
		axMapFile map;
		AddOneRoom(map, "textures/dmap/lit");
		ASSERT_NO_FATAL_FAILURE(CompileAndOpen(map, "maps/litroom"));
	}
};

unsigned int Channel(unsigned int colour, int index) {
	return (colour >> (16 - 8 * index)) & 255;
}

TEST_F(CompiledLitRoomCaptureTest, ARedLightWithoutAMaterialMakesTheFloorRedFadingWithDistance) {
	// High over the floor, so that the angle of its light changes little
	// across the view and the fade is the light image's.
	renderLight_t light;
	std::memset(static_cast<void *>(&light), 0, sizeof(light));
	light.axis.Identity();
	light.pointLight = true;
	light.origin.Set(0.0f, 0.0f, 200.0f);
	light.lightRadius.Set(256.0f, 256.0f, 256.0f);
	light.shaderParms[0] = 0.4f;
	light.shaderParms[3] = 1.0f;
	ASSERT_GE(world->AddLightDef(&light), 0);

	// Looking straight down from above the light, +x to the right.
	axMat3 axis;
	axis[0].Set(0.0f, 0.0f, -1.0f);
	axis[1].Set(-1.0f, 0.0f, 0.0f);
	axis[2].Set(0.0f, 1.0f, 0.0f);
	const std::vector<unsigned char> rgba = CaptureLevelView(world, LevelView(axVec3(0.0f, 0.0f, 240.0f), axis));

	// From below the light outwards along +x: 0, 60, 120 and 180 units away.
	const float fractions[] = { 0.5f, 0.625f, 0.75f, 0.875f };
	unsigned int red[4];
	for (int i = 0; i < 4; i++) {
		const unsigned int got = CapturedPixel(rgba, fractions[i], 0.5f);
		red[i] = Channel(got, 0);
		EXPECT_LE(Channel(got, 1), static_cast<unsigned int>(CAPTURE_TOLERANCE)) << fractions[i] << ": " << std::hex << got;
		EXPECT_LE(Channel(got, 2), static_cast<unsigned int>(CAPTURE_TOLERANCE)) << fractions[i] << ": " << std::hex << got;
		if (i == 0) {
			EXPECT_GT(red[i], 80u) << std::hex << got;
		} else {
			EXPECT_LT(red[i], red[i - 1]) << fractions[i] << ": " << std::hex << got;
		}
	}
	// Half way to the light's radius the image has halved it; the angle
	// alone would leave nine tenths.
	EXPECT_LT(red[2], red[0] * 7 / 10);
}

}  // namespace
