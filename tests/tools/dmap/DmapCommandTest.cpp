// The map compiler's command: usage, options, map names, regions, compiles, portals and leaks.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "framework/CommonLocal.h"
#include "lib/core/Exception.h"
#include "tools/dmap/DmapCommand.h"

#include "tests/support/ShippedData.h"
#include "tests/tools/dmap/DmapMapTest.h"
#include "tests/tools/dmap/RecordedOptimizerView.h"

namespace {

// Each test types a command line at the console and reads the outcome from three places: the files
// written in memory, the text, warnings and errors common recorded, and the flags left in
// dmapState. Printed text piles up over runs, so a test with several runs clears common wherever
// it must tell them apart.
class DmapCommandTest : public axDmapMapTest {
protected:
	// Runs the command line through the console, as typed.
	void Dmap(const char *line) { Run((std::string(line) + "\n").c_str()); }
	// The error the line stops with, or "" when it runs through.
	std::string DmapError(const char *line) {
		// The compiler's fatal errors arrive as axException. Once caught, dmapState still holds
		// what the options set, which the option tests read. A test calling Dmap directly lets the
		// exception through and fails.
		try {
			Dmap(line);
		} catch (const axException &e) {
			return e.GetError();
		}
		return "";
	}
	// Uses count, since indexing files.files with a missing path would add an empty entry for it.
	bool Has(const std::string &path) const { return files.files.count(path) != 0; }
	bool Printed(const std::string &text) { return common->printed.find(text) != std::string::npos; }
	void SetUp() override {
		axDmapMapTest::SetUp();
		// The navigation types the compile goes on to build.
		files.AddFile("def/aas.def", ShippedSourceFile("def/aas.def"));
		// The definition file goes in before its folder is registered, the order axAasTest keeps
		// as well.
		declManager->RegisterDeclFolder("def", ".def", DECL_ENTITYDEF);
		// Makes dmap known to the console. The clearing after it drops what the setup printed, so
		// tests can compare the whole output with an exact text.
		commonLocal.InitCommands();
		common->Clear();
	}
};

TEST_F(DmapCommandTest, RegisteredAsToolCommandCompletingMapNames) {
	files.AddFile("maps/room.map", "");
	files.AddFile("maps/notes.txt", "");
	// Collect appends to this list, so it has to start empty for the exact comparison. The text
	// file must not be offered, and the map comes back without its folder but behind the command's
	// name.
	Candidates().clear();
	cmdSystem->ArgCompletion("dmap ", Collect);
	EXPECT_EQ(Candidates(), std::vector<std::string>{"dmap room.map"});
	// A tool, refused in a network game like a cheat.
	StartNetworkGame();
	Dmap("dmap room");
	// The whole output is the refusal: the command is stopped before it prints its own banner.
	EXPECT_EQ(common->printed, "Command 'dmap' not valid in multiplayer mode.\n");
}

TEST_F(DmapCommandTest, NoArgumentPrintsTheUsageOnly) {
	// A bare command is a request for help and throws nothing, unlike options without a map name,
	// which stop with an error.
	Dmap("dmap");
	EXPECT_EQ(common->printed, "Usage: dmap [options] mapfile\nOptions:\nnoCurves          = don't process curves\n"
							   "noCM              = don't create collision map\nnoAAS             = don't create AAS files\n");
}

TEST_F(DmapCommandTest, OptionsWithoutMapNameFailWithTheUsageError) {
	// Options are handled as they are read, so the flag is set and its line printed before the
	// missing name is noticed.
	EXPECT_EQ(DmapError("dmap noCurves"), "usage: dmap [options] mapfile");
	EXPECT_TRUE(Printed("---- dmap ----\nnoCurves = true\n")) << common->printed;
	EXPECT_TRUE(dmapState.noCurves);
	common->Clear();
	// shadowOpt takes the next word as its level. With no word left the level becomes 0, not the
	// default of 1.
	EXPECT_EQ(DmapError("dmap shadowOpt"), "usage: dmap [options] mapfile");
	EXPECT_TRUE(Printed("shadowOpt = 0\n")) << common->printed;
	EXPECT_EQ(dmapState.shadowOptLevel, 0);
}

TEST_F(DmapCommandTest, OptionsSetTheirFlagsAndPrintTheirLines) {
	// A row gives the line to type, a text that must appear unbroken in the output, and a check of
	// the flags. The check is simply true where the row looks at the printed text alone.
	struct optionCase_t {
		const char *line;
		const char *printed;
		std::function<bool()> set;
	};
	// Option words match in any case and with or without a leading dash. Words that print nothing,
	// such as glview or a lone dash, are seen by the load line following the banner directly.
	// Later words override earlier ones, as lightCarve does after noLightCarve, and noTJunc
	// switches noOptimize on while noOpt leaves noTJunc alone.
	const optionCase_t cases[] = {
		{"dmap -v missing", "verbose = true\n", [] { return dmapState.verbose; }},
		{"dmap glview editorOutput missing", "---- dmap ----\n--- LoadDMapFile ---", [] { return true; }},
		{"dmap DRAW missing", "drawflag = true\n", [] { return dmapState.drawFlag; }},
		{"dmap noFlood missing", "noFlood = true\n", [] { return dmapState.noFlood; }},
		{"dmap noLightCarve missing", "noLightCarve = true\n", [] { return dmapState.noLightCarve; }},
		{"dmap noLightCarve lightCarve missing", "noLightCarve = true\nnoLightCarve = false\n",
			[] { return !dmapState.noLightCarve; }},
		{"dmap noOpt missing", "noOptimize = true\n", [] { return dmapState.noOptimize && !dmapState.noTJunc; }},
		{"dmap verboseentities missing", "verboseentities = true\n", [] { return dmapState.verboseEntities; }},
		{"dmap noModels missing", "noModels = true\n", [] { return true; }},
		{"dmap noClipSides missing", "noClipSides = true\n", [] { return dmapState.noClipSides; }},
		{"dmap noCarve missing", "noCarve = true\n", [] { return !dmapState.carve; }},
		{"dmap shadowOpt 3 missing", "shadowOpt = 3\n", [] { return dmapState.shadowOptLevel == 3; }},
		{"dmap noTjunc missing", "noTJunc = true\nforcing noOptimize = true\n",
			[] { return dmapState.noTJunc && dmapState.noOptimize; }},
		{"dmap noCM noAAS missing", "noCM = true\nnoAAS = true\n", [] { return true; }},
		{"dmap - missing", "---- dmap ----\n--- LoadDMapFile ---", [] { return !dmapState.verbose; }},
	};
	for (const optionCase_t &c : cases) {
		common->Clear();
		// Every row names a map that does not exist, so the run ends right after the options, with
		// their flags still set. That the error names "missing" also shows that the words before
		// it were all taken as options.
		EXPECT_EQ(DmapError(c.line), "Couldn't load map file: 'maps/missing'") << c.line;
		EXPECT_TRUE(Printed(c.printed)) << c.line << "\n" << common->printed;
		// Flags must not carry over between runs: the first row sets verbose, and the last one
		// finds it off again.
		EXPECT_TRUE(c.set()) << c.line;
		EXPECT_EQ(dmapState.mapFile, nullptr) << c.line;
	}
}

TEST_F(DmapCommandTest, DefaultsAreSetBeforeTheOptions) {
	EXPECT_NE(DmapError("dmap missing"), "");
	// These are the values a plain run works with: light carving starts switched off, and
	// lightCarve is the word that turns it on.
	EXPECT_EQ(dmapState.shadowOptLevel, 1);
	EXPECT_TRUE(dmapState.noLightCarve);
	EXPECT_TRUE(dmapState.carve);
	EXPECT_FALSE(dmapState.noOptimize);
}

TEST_F(DmapCommandTest, MapNamesGetTheirFolderAndLoseTheirExtension) {
	// Backslashes become slashes, and the maps folder is put in front unless the name already
	// begins with it in any case, so MAPS\test.map keeps its capitals and gets no second folder.
	// Words after the map name do not change it.
	const std::pair<const char *, const char *> names[] = {
		{"dmap MAPS\\test.map", "MAPS/test"},
		{"dmap test", "maps/test"},
		{"dmap sub/test.map", "maps/sub/test"},
		{"dmap maps/test.map extra words", "maps/test"},
	};
	for (const auto &name : names) {
		EXPECT_EQ(DmapError(name.first), std::string("Couldn't load map file: '") + name.second + "'") << name.first;
		EXPECT_STREQ(dmapState.baseName, name.second);
	}
}

TEST_F(DmapCommandTest, OnlyARegionKeepsItsRegionFileAndEveryRunDropsTheOldTrace) {
	// A region file beside a map and the leak trace of an earlier run: the compile clears both
	// away before loading, except for a region file that is itself the one being compiled.
	files.AddFile("maps/r.reg", "{");
	files.AddFile("maps/r.lin", "");
	// The region's source is cut short, so the load fails after the clean-up.
	EXPECT_NE(DmapError("dmap maps/r.reg"), "") << common->printed;
	EXPECT_TRUE(Has("maps/r.reg"));
	EXPECT_FALSE(Has("maps/r.lin"));
	// The extension is compared with its case, so r.REG does not count as a region and r.reg is
	// deleted as for any other map.
	EXPECT_NE(DmapError("dmap maps/r.REG"), "");
	EXPECT_FALSE(Has("maps/r.reg"));
}

TEST_F(DmapCommandTest, OneRoomCompilesToProcAndCollisionFiles) {
	axMapFile map;
	AddOneRoom(map);
	WriteMap(map, "maps/room");
	Dmap("dmap room");
	EXPECT_EQ(common->errors, std::vector<std::string>{}) << common->printed;
	const std::string &proc = files.files["maps/room.proc"].bytes;
	EXPECT_EQ(proc.rfind("mapProcFile003", 0), 0u);
	EXPECT_NE(proc.find("\"_area0\""), std::string::npos);
	// A single area has no neighbour to join and no tree to choose between areas, so both sections
	// are left out of the file.
	EXPECT_EQ(proc.find("interAreaPortals"), std::string::npos);
	EXPECT_EQ(proc.find("nodes"), std::string::npos);
	EXPECT_TRUE(Has("maps/room.cm"));
	EXPECT_TRUE(Printed("---- dmap ----\n--- LoadDMapFile ---\nloading maps/room\n")) << common->printed;
	EXPECT_TRUE(Printed("############### entity 0 ###############\n--- FaceBSP ---\n"));
	EXPECT_TRUE(Printed(" seconds faceBsp\n"));
	// The times are whole seconds, so these two checks hold only while the little room compiles
	// quickly enough to print as 0.
	EXPECT_TRUE(Printed("\n-----------------------\n    0 seconds for dmap\n")) << common->printed;
	EXPECT_TRUE(Printed("-------------------------------------\n    0 seconds to create collision map\n"));
	// The light was released with the compile data; the map and planes too.
	EXPECT_EQ(dmapState.lights.Num(), 0);
	EXPECT_EQ(dmapState.mapFile, nullptr);
	EXPECT_EQ(dmapState.planes.Num(), 0);
	// The navigation compiler's refresh inside the map compiler's.
	EXPECT_EQ(common->refreshOnPrint, (std::vector<bool>{true, true, false, false}));
}

TEST_F(DmapCommandTest, DrawShowsTheOptimiserAndWritesTheSameProcFile) {
	axMapFile map;
	AddOneRoom(map);
	WriteMap(map, "maps/room");
	axRecordedOptimizerView view;
	// The view stays the optimiser's window until its scope ends or a later scope replaces it, as
	// the null one does further down.
	axOptimizerViewScope scope(&view);
	Dmap("dmap noCM noAAS room");
	ASSERT_EQ(common->errors, std::vector<std::string>{}) << common->printed;
	// The window is open here, but without the draw option nothing is sent to it.
	EXPECT_TRUE(view.pictures.empty());
	// A copy and not a reference, because the entry is erased next. Erasing it makes sure the
	// comparison reads the file of the second run and not what the first left behind.
	const std::string plain = files.files["maps/room.proc"].bytes;
	files.files.erase("maps/room.proc");
	Dmap("dmap draw noCM noAAS room");
	ASSERT_EQ(common->errors, std::vector<std::string>{}) << common->printed;
	EXPECT_EQ(files.files["maps/room.proc"].bytes, plain);
	// Two pictures of every group optimised, each with its outlines.
	ASSERT_FALSE(view.pictures.empty());
	EXPECT_EQ(view.pictures.size() % 2, 0u);
	for (const axRecordedOptimizerView::picture_t &picture : view.pictures) {
		EXPECT_FALSE(picture.points.empty());
		EXPECT_FALSE(picture.lines.empty());
	}
	// Without a window the option draws nothing and compiles the same.
	axOptimizerViewScope none(nullptr);
	files.files.erase("maps/room.proc");
	Dmap("dmap draw noCM noAAS room");
	ASSERT_EQ(common->errors, std::vector<std::string>{}) << common->printed;
	EXPECT_EQ(files.files["maps/room.proc"].bytes, plain);
}

TEST_F(DmapCommandTest, ASealedMapGoesOnToItsNavigationUpToItsOwnName) {
	axMapFile map;
	AddOneRoom(map);
	WriteMap(map, "maps/room");
	// The words after the map name are no map for the navigation compiler.
	Dmap("dmap noCM room other");
	EXPECT_EQ(common->errors, std::vector<std::string>{}) << common->printed;
	const size_t dmapEnd = common->printed.find(" seconds for dmap\n");
	const size_t aas = common->printed.find("[Brush Load]\n");
	ASSERT_NE(aas, std::string::npos) << common->printed;
	// The navigation build starts only after the map compiler has printed its total.
	EXPECT_LT(dmapEnd, aas);
	// The second navigation type must open exactly 56 characters after the separator begins, the
	// separator line with its line end and nothing in between. Without a second build the left
	// side would be npos and the check would fail.
	EXPECT_EQ(common->printed.find("[Brush Load]\n", aas + 1), common->printed.find("=====") + 56);
	EXPECT_FALSE(Printed("maps/other"));
	EXPECT_TRUE(Printed("     0 outside leaf nodes\n"));
	// Without noAAS only; a leak stops before it.
	common->Clear();
	Dmap("dmap noCM noAAS room");
	EXPECT_FALSE(Printed("[Brush Load]"));
}

TEST_F(DmapCommandTest, TwoRoomsHaveAPortalAndNodesAndNoCollisionMapOnRequest) {
	axMapFile map;
	AddTwoRooms(map);
	WriteMap(map, "maps/two");
	Dmap("dmap -noCM two");
	EXPECT_EQ(common->errors, std::vector<std::string>{}) << common->printed;
	const std::string &proc = files.files["maps/two.proc"].bytes;
	EXPECT_NE(proc.find("\"_area1\""), std::string::npos);
	// Two rooms give two areas, and the one opening between them is the single portal.
	EXPECT_NE(proc.find("interAreaPortals { /* numAreas = */ 2 /* numIAP = */ 1"), std::string::npos) << proc;
	EXPECT_NE(proc.find("nodes {"), std::string::npos);
	EXPECT_FALSE(Has("maps/two.cm"));
	EXPECT_FALSE(Printed("collision map"));
}

TEST_F(DmapCommandTest, ALeakWritesOnlyTheTraceAndStillPrintsTheTotals) {
	// The trace goes to the operating system's files under the dev path.
	const std::filesystem::path home = std::filesystem::current_path();
	// The trace is written relative to the working directory, so the test moves the whole process
	// into a scratch tree that already has the folder. The old directory comes back and the tree
	// goes before the first expectation, so a failed check leaves neither behind.
	const std::filesystem::path tree = std::filesystem::temp_directory_path() /
		("dmap-command-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
	std::filesystem::create_directories(tree / "fs_devpath/base/maps");
	std::filesystem::current_path(tree);
	// A floor and four walls: the room is open above.
	axMapFile map;
	axMapEntity *world = NewMapEntity("worldspawn");
	AddBoxBrush(world, axBounds(axVec3(-272, -272, -16), axVec3(272, 272, 0)), "textures/dmap/wall");
	AddBoxBrush(world, axBounds(axVec3(-272, -272, 0), axVec3(-256, 272, 256)), "textures/dmap/wall");
	AddBoxBrush(world, axBounds(axVec3(256, -272, 0), axVec3(272, 272, 256)), "textures/dmap/wall");
	AddBoxBrush(world, axBounds(axVec3(-256, -272, 0), axVec3(256, -256, 256)), "textures/dmap/wall");
	AddBoxBrush(world, axBounds(axVec3(-256, 256, 0), axVec3(256, 272, 256)), "textures/dmap/wall");
	map.AddEntity(world);
	axMapEntity *start = NewMapEntity("info_player_start");
	// The start is entity 1, after the world as entity 0, and stands inside the open room. The
	// outside reaches it from above, so the leak is reported on entity 1 and the trace contains
	// this origin.
	start->epairs.Set("origin", "0 0 64");
	map.AddEntity(start);
	// Entity 2 has brushes of its own and would get a stage heading if the compile went on. The
	// check that no such heading is printed needs it there.
	axMapEntity *model = NewMapEntity("func_static", "crate");
	AddBoxBrush(model, axBounds(axVec3(0, 0, 0), axVec3(32, 32, 32)), "textures/dmap/wall");
	map.AddEntity(model);
	WriteMap(map, "maps/leak");
	Dmap("dmap leak");
	std::ifstream trace(tree / "fs_devpath/base/maps/leak.lin");
	std::stringstream text;
	// The trace is read into memory while the scratch tree still exists.
	text << trace.rdbuf();
	std::filesystem::current_path(home);
	std::filesystem::remove_all(tree);
	// A leak counts as a warning: the command returns normally and records no error.
	EXPECT_EQ(common->errors, std::vector<std::string>{}) << common->printed;
	EXPECT_TRUE(Printed("Leak on entity # 1\n")) << common->printed;
	EXPECT_TRUE(Printed("**********************\n**********************\n--- LeakFile ---\n"));
	EXPECT_EQ(common->warnings.back(), "******* leaked *******");
	EXPECT_FALSE(Printed("############### entity 2 ###############"));
	EXPECT_TRUE(Printed("0 total shadow triangles\n0 total shadow verts\n-----------------------\n"));
	EXPECT_NE(text.str().find("0.000000 0.000000 64.000000\n"), std::string::npos) << text.str();
	EXPECT_FALSE(Has("maps/leak.proc"));
	EXPECT_FALSE(Has("maps/leak.cm"));
}

TEST_F(DmapCommandTest, OnlyTheWorldFillsNothingAndLeavesNoTrace) {
	axMapFile map;
	axMapEntity *world = NewMapEntity("worldspawn");
	// The room is closed on all sides, so it is the missing entity that stops the filling: there
	// is no point to start from. That is not a leak, so there is no trace, but no proc file is
	// written either and the closing time line still appears.
	AddBoxRoom(world, axBounds(axVec3(-64, -64, 0), axVec3(64, 64, 128)), 16, "textures/dmap/wall");
	map.AddEntity(world);
	WriteMap(map, "maps/bare");
	Dmap("dmap bare");
	EXPECT_TRUE(Printed("no entities in open -- no filling\n")) << common->printed;
	EXPECT_FALSE(Printed("--- LeakFile ---"));
	EXPECT_FALSE(Has("maps/bare.proc"));
	EXPECT_TRUE(Printed(" seconds for dmap\n"));
}

} // namespace
