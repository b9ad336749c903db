// axAasTest: the navigation compiler's tests with their materials and a build's stage lines.
#ifndef VORN3_TESTS_TOOLS_AAS_AASTEST_H
#define VORN3_TESTS_TOOLS_AAS_AASTEST_H

#include <fstream>
#include <iterator>
#include <string>

#include "framework/decl/DeclManager.h"
#include "framework/aas/AASFile.h"
#include "lib/core/Exception.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapFile.h"
#include "renderer/material/Material.h"
#include "tests/framework/FrameworkTest.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/MaterialCVars.h"
#include "tests/support/ShippedData.h"
#include "tools/aas/AASBuild.h"
#include "tools/aas/AasCompiler.h"
#include "tools/aas/Brush.h"

extern axCVar decl_show;

// The materials of the compiler's tests beside the shipped navigation ones:
// the slice's floor, wall, ceiling and trim (drawn, so that dmap seals the
// slice with them), the room levels' wall and a water, player clip and
// see-through material.
inline constexpr const char *AAS_TEST_MATERIALS = "textures/slice/floor\n{\n\tdiffusemap textures/slice/grey.tga\n}\n"
												  "textures/slice/wall\n{\n\tdiffusemap textures/slice/grey.tga\n}\n"
												  "textures/slice/ceiling\n{\n\tdiffusemap textures/slice/grey.tga\n}\n"
												  "textures/slice/trim\n{\n\tdiffusemap textures/slice/grey.tga\n}\n"
												  "textures/bench/wall\n{\n}\n"
												  "textures/aas/water\n{\n\twater\n}\n"
												  "textures/aas/clip\n{\n\tplayerclip\n}\n"
												  "textures/aas/glass\n{\n\tnonsolid\n}\n";

// The stage lines of one navigation type's build from the brush load to the
// outside removal, for a level whose brushes all stay apart through the
// merge and that has no compiled BSP (procRefusal: the line saying so);
// with a brush map its opening line.
inline std::string BuildLines(int brushes, int splits, int nodes, int solid, int outside, int inside,
	const char *brushMap = nullptr, const char *procRefusal = "") {
	auto count = [](int n) { return std::string(axStr::FormatRotating("%6d", n)); };
	return "[Brush Load]\n" + count(brushes) + " brushes\n[Brush Merge]\n" + count(brushes) +
		   " original brushes\n\r     0 brushes merged\n" + procRefusal +
		   (brushMap ? std::string("writing ") + brushMap + "...\n" : "") +
		   "[Brush BSP]\n" + count(brushes) + " brushes\n\r    24 grid cells\n\r     0 %\r   100 %\n\r" + count(splits) +
		   " splits\n[Portalize BSP]\n" + count(nodes) + " nodes\n\r" + count(nodes) +
		   " nodes portalized\n[Remove Outside]\n" + count(solid) + " solid leaf nodes\n" + count(outside) +
		   " outside leaf nodes\n" + count(inside) + " inside leaf nodes\n[Gravitational Subdivision]\n";
}

inline constexpr const char *TYPE_SEPARATOR = "=======================================================\n";

// A level's material name for solid brushes.
inline constexpr const char *AAS_WALL = "textures/slice/wall";

// The loader with the settings it reads set, as a build sets them.
class axTestBuild : public axAASBuild {
public:
	explicit axTestBuild(const axAASSettings &settings) { aasSettings = &settings; }
};

// A brush of the box with the AAS contents, its windings built.
inline axBrush *Box(const axVec3 &mins, const axVec3 &maxs, int contents = AREACONTENTS_SOLID) {
	axBrush *b = new axBrush();
	EXPECT_TRUE(b->FromBounds(axBounds(mins, maxs)));
	b->contents = contents;
	return b;
}

// The declaration manager over the shipped navigation types and materials,
// and a file system in memory. Materials read their contents through the
// renderer's parser on the host; the big-endian build has no renderer to
// parse for, and every material there is solid.
class axAasTest : public axFrameworkTest {
protected:
	void SetUp() override {
		axFrameworkTest::SetUp();
		cvarSystem->Register(&decl_show);
#if AAS_TEST_MATERIAL_CONTENTS
		RegisterMaterialCVars();
		axMaterial::InstallParser();
#endif
		files.AddFile("materials/aas_test.mtr", AAS_TEST_MATERIALS);
		for (const char *shipped : {"materials/aas.mtr", "materials/editor.mtr", "def/aas.def"}) {
			files.AddFile(shipped, ShippedSourceFile(shipped));
		}
		declManager->Init();
		declManager->RegisterDeclFolder("def", ".def", DECL_ENTITYDEF);
		common->Clear();
	}
	void TearDown() override {
		declManager->Shutdown();
		axFrameworkTest::TearDown();
	}

	// The slice (or its copy with a hole) as the build writes it.
	void AddSlice(const char *name = "maps/slice.map", bool leak = false) {
		AddWrittenMap(leak ? "slice_leak.map" : "slice.map", name);
	}
	// One of the levels the build writes with the game data's generator.
	void AddWrittenMap(const char *file, const char *name) {
		std::ifstream in(std::string(AAS_TEST_MAPS_DIR) + "/" + file, std::ios::binary);
		files.AddFile(name, std::string(std::istreambuf_iterator<char>(in), {}));
	}
	void WriteMap(axMapFile &map, const char *name) { ASSERT_TRUE(map.Write(name, "map")); }
	// A level of the world's brushes and a player start at the origin.
	void WriteLevel(axMapEntity *world, const char *startOrigin, const char *name) {
		axMapFile map;
		map.AddEntity(world);
		AddPlayerStart(map, startOrigin);
		WriteMap(map, name);
	}
	// A sealed room of the wall around the interior with a player start.
	void AddSealedRoom(const char *name, const axBounds &interior = axBounds(axVec3(0, 0, 0), axVec3(256, 256, 128))) {
		axMapEntity *world = NewMapEntity("worldspawn");
		AddBoxRoom(world, interior, 16, AAS_WALL);
		const axVec3 center = interior.GetCenter();
		WriteLevel(world, axStr::FormatRotating("%g %g %g", center.x, center.y, interior[0].z), name);
	}
	// Two rooms of solid walls joined by a 64-wide doorway, with a pillar
	// and two steps, and a player start at (64 256 0): every material solid
	// on both builds.
	void AddWalledLevel(const char *name) {
		axMapEntity *world = NewMapEntity("worldspawn");
		AddBoxRoom(world, axBounds(axVec3(0, 0, 0), axVec3(1040, 512, 256)), 16, AAS_WALL);
		AddBoxBrush(world, axBounds(axVec3(512, 0, 0), axVec3(528, 224, 256)), AAS_WALL);
		AddBoxBrush(world, axBounds(axVec3(512, 288, 0), axVec3(528, 512, 256)), AAS_WALL);
		AddBoxBrush(world, axBounds(axVec3(512, 224, 128), axVec3(528, 288, 256)), AAS_WALL);
		AddBoxBrush(world, axBounds(axVec3(320, 232, 0), axVec3(368, 280, 256)), AAS_WALL);
		AddBoxBrush(world, axBounds(axVec3(784, 192, 0), axVec3(816, 320, 16)), AAS_WALL);
		AddBoxBrush(world, axBounds(axVec3(816, 192, 0), axVec3(848, 320, 32)), AAS_WALL);
		WriteLevel(world, "64 256 0", name);
	}
	// Runs the command line of runAAS, runAASDir or runReach as the console
	// splits it; the error it stops with, or "" when it runs through.
	std::string RunLine(const std::string &line) {
		const axCmdArgs args(line.c_str(), false);
		try {
			const std::string command = args.Argv(0);
			(command == "runAASDir" ? RunAASDir_f : command == "runReach" ? RunReach_f : RunAAS_f)(args);
		} catch (const axException &e) {
			return e.GetError();
		}
		return "";
	}
	bool Printed(const std::string &text) { return common->printed.find(text) != std::string::npos; }
	size_t Count(const std::string &text) {
		size_t count = 0;
		for (size_t at = common->printed.find(text); at != std::string::npos; at = common->printed.find(text, at + 1)) {
			count++;
		}
		return count;
	}
};

#endif
