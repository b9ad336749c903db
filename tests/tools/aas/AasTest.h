#ifndef VORN3_TESTS_TOOLS_AAS_AASTEST_H
#define VORN3_TESTS_TOOLS_AAS_AASTEST_H

#include <fstream>
#include <iterator>
#include <string>

#include "framework/DeclManager.h"
#include "lib/core/Exception.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapFile.h"
#include "renderer/Material.h"
#include "tests/framework/FrameworkTest.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/MaterialCVars.h"
#include "tests/support/ShippedData.h"
#include "tools/aas/AasCompiler.h"

extern axCVar decl_show;

// The materials of the compiler's tests beside the shipped navigation ones:
// the slice's floor and wall, the room levels' wall and a water, player
// clip and see-through material.
inline constexpr const char *AAS_TEST_MATERIALS = "textures/slice/floor\n{\n}\n"
												  "textures/slice/wall\n{\n}\n"
												  "textures/bench/wall\n{\n}\n"
												  "textures/aas/water\n{\n\twater\n}\n"
												  "textures/aas/clip\n{\n\tplayerclip\n}\n"
												  "textures/aas/glass\n{\n\tnonsolid\n}\n";

// A level's material name for solid brushes.
inline constexpr const char *AAS_WALL = "textures/slice/wall";

// The declaration manager over the shipped navigation types and materials,
// and a file system in memory.
class axAasTest : public axFrameworkTest {
protected:
	void SetUp() override {
		axFrameworkTest::SetUp();
		cvarSystem->Register(&decl_show);
		RegisterMaterialCVars();
		axMaterial::InstallParser();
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
		std::ifstream in(std::string(AAS_TEST_MAPS_DIR) + (leak ? "/slice_leak.map" : "/slice.map"), std::ios::binary);
		files.AddFile(name, std::string(std::istreambuf_iterator<char>(in), {}));
	}
	void WriteMap(axMapFile &map, const char *name) { ASSERT_TRUE(map.Write(name, "map")); }
	// A sealed room of the wall around the interior with a player start.
	void AddSealedRoom(const char *name, const axBounds &interior = axBounds(axVec3(0, 0, 0), axVec3(256, 256, 128))) {
		axMapFile map;
		axMapEntity *world = NewMapEntity("worldspawn");
		AddBoxRoom(world, interior, 16, AAS_WALL);
		map.AddEntity(world);
		axMapEntity *start = NewMapEntity("info_player_start");
		const axVec3 center = interior.GetCenter();
		start->epairs.Set("origin", axStr::FormatRotating("%g %g %g", center.x, center.y, interior[0].z));
		map.AddEntity(start);
		WriteMap(map, name);
	}
	// Runs the command line of runAAS or runAASDir as the console splits
	// it; the error it stops with, or "" when it runs through.
	std::string RunLine(const std::string &line) {
		const axCmdArgs args(line.c_str(), false);
		try {
			(axStr::Compare(args.Argv(0), "runAASDir") == 0 ? RunAASDir_f : RunAAS_f)(args);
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
