// The navigation compiler's commands: usage, map names, options, navigation types and folders.
#include <string>
#include <vector>

#include "framework/Common.h"
#include "lib/text/MapPatch.h"
#include "tests/tools/aas/AasTest.h"
#include "tools/aas/AasCompiler.h"

namespace {

// Runs the navigation commands on maps held in memory and checks the text they print, the error
// they end with and the files they write. Many tests write a map, send a line through RunLine and
// count phrases in the recorded output, while RunAAS calls the command function with ready-made
// words, past the command line parser. Expected counts are often 2 because, unless UseTypes
// replaces the definitions, there are two navigation types, aas48 and aas96, and each is built in
// turn. UseTypes has to come before the command that should see its types.
class AasCommandTest : public axAasTest {
protected:
	// The declarations again, with the navigation types of the text.
	void UseTypes(const char *aasDef) {
		// The old declarations go first, and the new text is in place before the folder is
		// registered again. Otherwise types from the earlier text would still be found.
		declManager->Shutdown();
		files.AddFile("def/aas.def", aasDef);
		declManager->Init();
		declManager->RegisterDeclFolder("def", ".def", DECL_ENTITYDEF);
	}
	// A navigation type with every key, its box, extension and flood.
	static std::string TypeDef(const char *name, const char *extension, const char *maxs, bool playerFlood) {
		// The mins stay at -16 -16 0 whatever maxs is passed, so a type with maxs 48 48 96 gets a
		// box that is not centred on its origin.
		return std::string("entityDef ") + name + " { \"mins\" \"-16 -16 0\" \"maxs\" \"" + maxs +
			   "\" \"usePatches\" \"0\" \"writeBrushMap\" \"0\" \"playerFlood\" \"" + (playerFlood ? "1" : "0") +
			   "\" \"allowSwimReachabilities\" \"0\" \"allowFlyReachabilities\" \"0\" \"fileExtension\" \"" + extension +
			   "\" \"gravity\" \"0 0 -1066\" \"maxStepHeight\" \"18\" \"maxBarrierHeight\" \"32\" "
			   "\"maxWaterJumpHeight\" \"20\" \"maxFallHeight\" \"100\" \"minFloorCos\" \"0.7\" \"tt_barrierJump\" "
			   "\"100\" \"tt_startCrouching\" \"100\" \"tt_waterJump\" \"100\" \"tt_startWalkOffLedge\" \"100\" }\n";
	}
	std::string RunAAS(const std::vector<std::string> &words) {
		axCmdArgs args;
		// Argument 0 is the command's own name; the options and the map name follow it.
		args.AppendArg("runAAS");
		for (const std::string &word : words) {
			args.AppendArg(word.c_str());
		}
		try {
			RunAAS_f(args);
		} catch (const axException &e) {
			// An error comes back as its text, so an empty result means that the command ran to
			// its end.
			return e.GetError();
		}
		return "";
	}
};

TEST_F(AasCommandTest, WithoutArgumentsOnlyTheUsageIsPrinted) {
	RunLine("runAAS");
	EXPECT_EQ(common->printed, "runAAS [options] <mapfile>\noptions:\n"
							   "  -usePatches        = use bezier patches for collision detection.\n"
							   "  -writeBrushMap     = write a brush map with the AAS geometry.\n"
							   "  -playerFlood       = use player spawn points as valid AAS positions.\n");
	// The recorder keeps adding to the same text, so it is cleared before the next exact
	// comparison.
	common->Clear();
	RunLine("runAASDir");
	EXPECT_EQ(common->printed, "runAASDir <folder>\n");
	common->Clear();
	RunLine("runReach");
	EXPECT_EQ(common->printed, "runReach [options] <mapfile>\n");
	// No refresh setting was recorded: the usage is printed before the commands get as far as
	// switching it.
	EXPECT_TRUE(common->refreshOnPrint.empty());
}

TEST_F(AasCommandTest, RunReachNamesTheMapAsRunAASAndRecomputesTheWrittenFile) {
	// "maps/" only where the name lacks it, as runAAS names its map.
	for (const char *line : {"runReach test", "runReach maps/test", "runReach maps\\test"}) {
		EXPECT_EQ(RunLine(line), "Couldn't load map file: 'maps/test.map'") << line;
	}
	AddSealedRoom("maps/room");
	common->Clear();
	// The map itself loads, but no build has written its navigation file yet, so the command stops
	// at that step.
	EXPECT_EQ(RunLine("runReach room"), "Couldn't load AAS file: 'maps/room.aas48'");
	EXPECT_EQ(common->printed, "[Load AAS]\nloading maps/room.aas48\n");
	EXPECT_EQ(RunLine("runAAS room"), "");
	// A copy, since the next command writes the same file again and the two are compared.
	const std::string written = files.files["maps/room.aas48"].bytes;
	common->Clear();
	// Both types are recomputed, so each phase shows up twice. No brushes are loaded, as the
	// geometry comes from the written file, and the result matches it byte for byte even with
	// -noOptimize.
	EXPECT_EQ(RunLine("runReach -noOptimize room"), "");
	EXPECT_EQ(Count("noOptimize = true\n"), 2u);
	EXPECT_EQ(Count("[Reachability]\n"), 2u);
	EXPECT_EQ(Count("[Clustering]\n"), 2u);
	EXPECT_EQ(Count("     0 seconds to calculate reachability\n"), 2u);
	EXPECT_FALSE(Printed("[Brush Load]"));
	EXPECT_EQ(files.files["maps/room.aas48"].bytes, written);
}

TEST_F(AasCommandTest, AFailedWriteReportsNoBuild) {
	AddSealedRoom("maps/room");
	// A good build first, so that runReach has a file to load once closing files begins to fail.
	ASSERT_EQ(RunLine("runAAS room"), "");
	files.failCloses = true;
	for (const char *line : {"runAAS room", "runReach room"}) {
		common->Clear();
		// A failed write does not end the command with an error; it shows in the missing line with
		// the build time.
		EXPECT_EQ(RunLine(line), "") << line;
		EXPECT_FALSE(Printed("seconds to")) << line << ": " << common->printed;
	}
}

TEST_F(AasCommandTest, TheMapNameIsTheLastArgumentBelowMaps) {
	struct nameCase_t {
		std::vector<std::string> words;
		const char *error;
		const char *printed;
	};
	// A name that begins with the letters maps, in either case, gets no folder in front, even
	// mapsfoo, which has no slash. Otherwise sub\dir\test.reg becomes sub/dir/test, then
	// maps/sub/dir/test.map. The last word is the map name even when it is an option, and it still
	// takes effect as that option.
	const nameCase_t cases[] = {
		{{"test"}, "Couldn't load map file: 'maps/test.map'", ""},
		{{"maps\\test"}, "Couldn't load map file: 'maps/test.map'", ""},
		{{"MAPS/test.map"}, "Couldn't load map file: 'MAPS/test.map'", ""},
		{{"mapsfoo"}, "Couldn't load map file: 'mapsfoo.map'", ""},
		{{"test", "-usePatches"}, "Couldn't load map file: 'maps/-usePatches.map'", "usePatches = true\n"},
		{{"sub\\dir\\test.reg"}, "Couldn't load map file: 'maps/sub/dir/test.map'", ""},
	};
	for (const nameCase_t &c : cases) {
		common->Clear();
		EXPECT_EQ(RunAAS(c.words), c.error) << c.words[0];
		EXPECT_EQ(common->printed, c.printed) << c.words[0];
		// The command's refresh ends with it.
		ASSERT_FALSE(common->refreshOnPrint.empty());
		// The last setting recorded is off, although an error ended the command.
		EXPECT_FALSE(common->refreshOnPrint.back());
	}
}

TEST_F(AasCommandTest, OptionsArePrintedAndSetForEveryType) {
	AddSealedRoom("maps/room");
	// Options are matched without regard to case, and with two dashes, one or none.
	EXPECT_EQ(RunLine("runAAS -usePatches --NOOPTIMIZE -writebrushmap playerFlood room"), "");
	for (const char *option : {"usePatches = true\n", "noOptimize = true\n", "writeBrushMap = true\n",
			 "playerFlood = true\n"}) {
		EXPECT_EQ(Count(option), 2u) << option;
	}
	// Printed before each type's build, after its definition was read.
	const size_t firstOption = common->printed.find("usePatches = true\n");
	const size_t separator = common->printed.find(TYPE_SEPARATOR);
	// Searching from the separator finds the second type's options, as those before it belong to
	// the first type's build.
	const size_t secondOption = common->printed.find("usePatches = true\n", separator);
	EXPECT_LT(firstOption, common->printed.find("[Brush Load]"));
	EXPECT_LT(separator, secondOption);
	EXPECT_LT(secondOption, common->printed.find("[Brush Load]", separator));
	EXPECT_EQ(Count("seconds to create AAS\n"), 2u);
	// writeBrushMap names each type's brush map.
	EXPECT_TRUE(files.files.count("maps/room_aas48.map"));
	EXPECT_TRUE(files.files.count("maps/room_aas96.map"));
}

TEST_F(AasCommandTest, NavigationTypesOfTheDefinitions) {
	AddSealedRoom("maps/room");
	struct typeCase_t {
		const char *name;
		std::string aasDef;
		const char *error;
		size_t builds;
		size_t separators;
		const char *printed;
	};
	// Player flood is on because the definitions in these cases hold no class with a use_aas key
	// that could call for the type.
	const std::string aas48 = TypeDef("aas48", "aas48", "16 16 72", true);
	// Keys count as types when they begin with type in either case, so TYPE2 and typeless do and
	// size does not. In the third case three keys give two builds, since aas_none is skipped with
	// a warning, but still two separators: one between any two keys, built or not.
	const typeCase_t cases[] = {
		{"no aas_types", aas48, "Unable to find entityDef for 'aas_types'", 0, 0, ""},
		{"no type keys", "entityDef aas_types { \"size\" \"1\" }\n" + aas48, "", 0, 0, ""},
		{"a missing definition",
			"entityDef aas_types { \"type1\" \"aas_none\" \"TYPE2\" \"aas48\" \"typeless\" \"aas48\" }\n" + aas48, "", 2,
			2, "WARNING: Unable to find 'aas_none' in def/aas.def\n"},
		{"one definition twice", "entityDef aas_types { \"type1\" \"aas48\" \"type2\" \"aas48\" }\n" + aas48, "", 2, 1,
			"     0 seconds to create AAS\n"},
	};
	for (const typeCase_t &c : cases) {
		UseTypes(c.aasDef.c_str());
		// Cleared after the definitions are loaded, so that only the command's own output is
		// counted.
		common->Clear();
		EXPECT_EQ(RunLine("runAAS room"), c.error) << c.name;
		EXPECT_EQ(Count("[Brush Load]\n"), c.builds) << c.name;
		EXPECT_EQ(Count(TYPE_SEPARATOR), c.separators) << c.name;
		EXPECT_TRUE(Printed(c.printed)) << c.name << ": " << common->printed;
	}
}

TEST_F(AasCommandTest, ATypeNoEntityUsesBuildsNothing) {
	// Player flood is off for both types, so a type is wanted only through an entity's use_aas
	// key. The monster names AAS96 in capitals and still matches aas96.
	UseTypes(("entityDef aas_types { \"type1\" \"aas48\" \"type2\" \"aas96\" }\n" +
				 TypeDef("aas48", "aas48", "16 16 72", false) + TypeDef("aas96", "aas96", "48 48 96", false) +
				 "entityDef monster_big { \"use_aas\" \"AAS96\" \"size\" \"32 32 64\" }\n")
				 .c_str());
	axMapFile map;
	axMapEntity *world = NewMapEntity("worldspawn");
	AddBoxRoom(world, axBounds(axVec3(0, 0, 0), axVec3(256, 256, 128)), 16, AAS_WALL);
	map.AddEntity(world);
	axMapEntity *monster = NewMapEntity("monster_big");
	monster->epairs.Set("origin", "128 128 0");
	map.AddEntity(monster);
	WriteMap(map, "maps/big");
	common->Clear();
	EXPECT_EQ(RunLine("runAAS big"), "");
	// Found at position 0, so the output starts with this text: aas48 is turned down before any
	// brush is loaded, and the separator still follows.
	EXPECT_EQ(common->printed.find("no entities in map that use aas48\n" + std::string(TYPE_SEPARATOR) + "[Brush Load]\n"),
		0u)
		<< common->printed;
	EXPECT_EQ(Count("[Brush Load]\n"), 1u);
	EXPECT_TRUE(Printed("     1 inside leaf nodes\n"));
}

TEST_F(AasCommandTest, AClassTooBigForTheBoxEndsTheCommandWithTheMarksCleared) {
	// The class measures 200 on each axis, far more than a box with maxs 16 16 72 can hold.
	UseTypes(("entityDef aas_types { \"type1\" \"aas48\" }\n" + TypeDef("aas48", "aas48", "16 16 72", false) +
				 "entityDef monster_huge { \"use_aas\" \"aas48\" \"size\" \"200 200 200\" }\n")
				 .c_str());
	axMapFile map;
	map.AddEntity(NewMapEntity("worldspawn"));
	map.AddEntity(NewMapEntity("monster_huge"));
	WriteMap(map, "maps/huge");
	EXPECT_EQ(RunLine("runAAS huge"), "monster_huge cannot use aas48\n");
	// The tool flag and the refresh are both reset on the way out, or later code would act as if
	// the command were still running.
	EXPECT_EQ(com_toolFlags & EDITOR_AAS, 0);
	ASSERT_FALSE(common->refreshOnPrint.empty());
	EXPECT_FALSE(common->refreshOnPrint.back());
}

TEST_F(AasCommandTest, AMapWithOnlyPatchesAndPatchesOffIsEmpty) {
	axMapFile map;
	axMapEntity *world = NewMapEntity("worldspawn");
	AddFlatPatch(world, axVec3(0, 0, 0), 128, AAS_WALL, 2);
	map.AddEntity(world);
	axMapEntity *start = NewMapEntity("info_player_start");
	start->epairs.Set("origin", "64 64 8");
	map.AddEntity(start);
	WriteMap(map, "maps/patches");
	// The patch is skipped without -usePatches, and a level left with no brushes ends the command,
	// even though a player start is there.
	EXPECT_EQ(RunLine("runAAS patches"), "maps/patches.map is empty");
	// With patches the level has a brush, whose BSP is one solid cell: the
	// start above it stands in solid.
	common->Clear();
	EXPECT_EQ(RunLine("runAAS -usePatches patches"), "");
	// Once for each of the two types. Neither the warning nor the missing outside is an error, so
	// the command goes on to the second.
	EXPECT_EQ(Count("WARNING: no entities inside\n"), 2u) << common->printed;
	EXPECT_EQ(Count("maps/patches.map has no outside\n"), 2u);
}

TEST_F(AasCommandTest, AFolderBuildsMapByMapAndTypeByType) {
	AddSealedRoom("maps/set/a");
	// The second map has a seventh brush.
	axMapEntity *world = NewMapEntity("worldspawn");
	AddBoxRoom(world, axBounds(axVec3(0, 0, 0), axVec3(256, 256, 128)), 16, AAS_WALL);
	// A pillar from floor to ceiling. It raises the printed brush count from 6 to 7, which tells
	// the two maps' builds apart, and the start at 32 32 0 stands clear of it.
	AddBoxBrush(world, axBounds(axVec3(100, 100, 0), axVec3(120, 120, 128)), AAS_WALL);
	WriteLevel(world, "32 32 0", "maps/set/b");
	common->Clear();
	EXPECT_EQ(RunLine("runAASDir set"), "");
	// Map by map, type by type, a separator between any two builds.
	const std::string a6 = "[Brush Load]\n     6 brushes\n";
	const std::string b7 = "[Brush Load]\n     7 brushes\n";
	std::vector<size_t> at = {common->printed.find(a6)};
	at.push_back(common->printed.find(a6, at.back() + 1));
	at.push_back(common->printed.find(b7, at.back() + 1));
	at.push_back(common->printed.find(b7, at.back() + 1));
	EXPECT_EQ(at.back() == std::string::npos, false) << common->printed;
	EXPECT_EQ(Count("[Brush Load]\n"), 4u);
	// Two maps with two types make four builds, with three gaps between them; nothing follows the
	// last.
	EXPECT_EQ(Count(TYPE_SEPARATOR), 3u);
	common->Clear();
	// A folder without maps is no error and prints nothing.
	EXPECT_EQ(RunLine("runAASDir none"), "");
	EXPECT_EQ(common->printed, "");
}

} // namespace
