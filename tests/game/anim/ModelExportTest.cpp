// Export declarations and the up-to-date test of model export, and the
// import library's calls as a stand-in library receives them.

#include "game/anim/ModelExport.h"

#include <string>
#include <vector>

#include "game/framework/GameCVars.h"
#include "lib/core/Exception.h"
#include "lib/text/CmdArgs.h"
#include "tests/game/GameTest.h"
#include "tests/support/RecordingSys.h"

namespace {

// What the stand-in library was handed, and what it answers.
struct standIn_t {
	std::vector<std::string> commandLines;
	std::string basePath;
	const char *answer = "Ok";
	int entries = 0;
	int shutdowns = 0;
	bool startsUp = true;
} standIn;

bool StandInEntry(int version, axCommon *, axSys *) {
	standIn.entries++;
	return version == 10 && standIn.startsUp;
}
const char *StandInConvert(const char *basePath, const char *commandLine) {
	standIn.basePath = basePath;
	standIn.commandLines.push_back(commandLine);
	return standIn.answer;
}
void StandInShutdown() { standIn.shutdowns++; }

// A system that loads the stand-in by the path the file system named, with
// as many of its entry points as the test leaves it.
class axStandInSys : public axRecordingSys {
public:
	intptr_t DLL_Load(const char *path) override {
		loaded.push_back(path);
		return 7;
	}
	void *DLL_GetProcAddress(intptr_t handle, const char *symbol) override {
		if (handle != 7) {
			return nullptr;
		}
		const std::string s = symbol;
		if (s == "dllEntry") {
			return reinterpret_cast<void *>(&StandInEntry);
		}
		if (s == "Maya_ConvertModel" && withConvert) {
			return reinterpret_cast<void *>(&StandInConvert);
		}
		if (s == "Maya_Shutdown") {
			return reinterpret_cast<void *>(&StandInShutdown);
		}
		return nullptr;
	}
	void DLL_Unload(intptr_t) override { unloads++; }
	std::vector<std::string> loaded;
	bool withConvert = true;
	int unloads = 0;
};

class axExportFiles : public axMemoryFileSystem {
public:
	void FindDLL(const char *baseName, char path[1024], bool) override {
		axStr::snPrintf(path, 1024, "%s", library ? axStr::FormatRotating("/program/%s.so", baseName) : "");
	}
	bool library = false;
};

// Two sources, a ".ma" and a ".mb", of times 100 and 200.
class ModelExportTest : public axGameTest {
protected:
	void SetUp() override {
		axGameTest::SetUp();
		savedSys = axLib::sys;
		axLib::sys = &sys;
		standIn = standIn_t();
		axModelExport::ShutdownImportLibrary();
		files.AddFile("models/src/box.ma", "box", 100);
		files.AddFile("models/src/crate.mb", "crate", 200);
	}
	void TearDown() override {
		axModelExport::ShutdownImportLibrary();
		axLib::sys = savedSys;
		axGameTest::TearDown();
	}
	int ExportDef(const std::string &text) {
		files.AddFile("def/export_test.def", text);
		axModelExport exporter;
		return exporter.ExportDefFile("def/export_test.def");
	}
	// The first conversion that is needed marks the library as tried.
	void LoadStandIn() {
		files.library = true;
		axModelExport::LoadImportLibrary();
		axModelExport first;
		first.src = "models/src/box.ma";
		first.dest = "models/out/never.md5mesh";
		ASSERT_FALSE(first.ConvertModel());
	}
	// The game directory handed on: the mod's ("brask" by default) or "base".
	static std::string Game() {
		const std::string game = cvarSystem->GetCVarString("fs_game");
		return game.empty() ? "base" : game;
	}
	bool Printed(const std::string &part) { return common->printed.find(part) != std::string::npos; }

	axExportFiles files;
	axStandInSys sys;
	axSys *savedSys = nullptr;
};

// Without a library the first needed conversion finds it not installed and
// every later one not loaded, until the game shuts down; nothing is written.
TEST_F(ModelExportTest, WithoutTheLibraryEveryConversionReportsAndWritesNothing) {
	const int converted = ExportDef("export test {\n"
									"\tmesh models/src/absent.ma\n"
									"\tmesh models/src/box.ma\n"
									"\tanim models/src/crate.mb\n"
									"}\n");
	EXPECT_EQ(converted, 1) << "the absent source counts as done";
	EXPECT_TRUE(Printed("Failed to export 'models/src/box.ma' : Maya not installed in registry.")) << common->printed;
	EXPECT_TRUE(Printed("Failed to export 'models/src/crate.mb' : MayaImport dll not loaded.")) << common->printed;
	EXPECT_EQ(files.ReadFile("models/src/box.md5mesh", nullptr), -1);
	EXPECT_EQ(files.ReadFile("models/src/crate.md5anim", nullptr), -1);
	EXPECT_TRUE(sys.loaded.empty()) << "no conversion loads a library";

	axModelExport::ShutdownImportLibrary();
	common->Clear();
	axModelExport single;
	EXPECT_FALSE(single.ExportMesh("models/src/box.ma"));
	EXPECT_EQ(std::string(single.commandLine.Text()), "mesh models/src/box.ma -dest models/src/box.md5mesh -game " + Game());
	EXPECT_TRUE(Printed("Failed to export 'models/src/box.ma' : Maya not installed in registry.\n")) << "again after a shutdown";
	EXPECT_FALSE(single.ExportAnim("models/src/crate.mb"));
	EXPECT_EQ(std::string(single.commandLine.Text()), "anim models/src/crate.mb -dest models/src/crate.md5anim -game " + Game());
	EXPECT_TRUE(Printed("Failed to export 'models/src/crate.mb' : MayaImport dll not loaded.\n"));
}

// A destination is up to date when it is not older than its source, is of
// version 10 and carries the same command line; "reexportmodels" converts
// it all the same.
TEST_F(ModelExportTest, AnUpToDateDestinationIsSkippedUnlessAllAreExported) {
	const std::string line = "mesh models/src/box.ma -dest models/src/box.md5mesh -game " + Game() + " -scale 2";
	const struct {
		const char *head;
		int32_t time;
		bool upToDate;
	} cases[] = {
		{"MD5Version 10\ncommandline \"%s\"\n", 150, true},
		{"MD5Version 10\ncommandline \"%s\"\n", 100, true},
		{"MD5Version 10\ncommandline \"%s\"\n", 99, false},
		{"MD5Version 9\ncommandline \"%s\"\n", 150, false},
		{"MD5Version 10\ncommandline \"%s -other\"\n", 150, false},
		{"MD5Version 10\n", 150, false},
		{"garbage \"\n", 150, false},
	};
	for (const auto &c : cases) {
		files.AddFile("models/src/box.md5mesh", axStr::FormatRotating(c.head, line.c_str()), c.time);
		axModelExport::ShutdownImportLibrary();
		EXPECT_EQ(ExportDef("export { mesh models/src/box.ma -scale 2 }\n"), c.upToDate ? 1 : 0) << c.head << c.time;
		axModelExport::exportAll = true;
		EXPECT_EQ(ExportDef("export { mesh models/src/box.ma -scale 2 }\n"), 0) << "forced: " << c.head << c.time;
		axModelExport::exportAll = false;
	}
}

// The command line handed to the library, byte for byte, as the options,
// the line's own parameters and the folder options make it.
TEST_F(ModelExportTest, OptionLinesMakeTheCommandLineHandedToTheLibrary) {
	LoadStandIn();
	ASSERT_EQ(sys.loaded, std::vector<std::string>{"/program/MayaImport.so"});
	EXPECT_EQ(standIn.entries, 1);
	const int converted = ExportDef("entityDef other { \"export\" \"no\" }\n"
									"export shapes {\n"
									"\toptions -scale 2 -rotate 90\n"
									"\taddoptions -keep origin\n"
									"\tmesh models/src/box.ma -jointThreshold 0.05\n"
									"\tanim crate.mb -sourcedir models\\src -destdir models/out -range 1 10\n"
									"\tcamera models/src/box.ma -dest cameras/intro\n"
									"\tmesh \"models/src/box.ma\" -prefix \"two words\"\n"
									"}\n");
	EXPECT_EQ(converted, 4);
	const std::string game = " -game " + Game();
	const std::vector<std::string> expected = {
		"mesh models/src/box.ma -dest models/src/box.md5mesh" + game + " -scale 2 -rotate 90 -keep origin -jointThreshold 0.05",
		"anim models/src/crate.mb -dest models/out/crate.md5anim" + game + " -scale 2 -rotate 90 -keep origin -range 1 10",
		"camera models/src/box.ma -dest cameras/intro.md5camera" + game + " -scale 2 -rotate 90 -keep origin",
		"mesh models/src/box.ma -dest models/src/box.md5mesh" + game + " -scale 2 -rotate 90 -keep origin -prefix two words",
	};
	EXPECT_EQ(standIn.commandLines, expected);
	EXPECT_EQ(standIn.basePath, files.RelativePathToOSPath("", "fs_devpath"));

	standIn.answer = "no licence";
	common->Clear();
	EXPECT_EQ(ExportDef("export { mesh models/src/box.ma }\n"), 0);
	EXPECT_TRUE(Printed("Failed to export '")) << common->printed;
	EXPECT_TRUE(Printed(": no licence")) << common->printed;

	axModelExport::ShutdownImportLibrary();
	EXPECT_EQ(standIn.shutdowns, 1);
	EXPECT_EQ(sys.unloads, 1);
}

TEST_F(ModelExportTest, ALibraryWithoutItsEntryPointsOrStartIsAGameError) {
	files.library = true;
	sys.withConvert = false;
	common->errors.clear();
	EXPECT_THROW(axModelExport::LoadImportLibrary(), axException);
	ASSERT_EQ(common->errors.size(), 1u);
	EXPECT_EQ(common->errors[0], "Invalid interface on export DLL.");
	EXPECT_EQ(sys.unloads, 1);
	StartAgain();
	sys.withConvert = true;
	standIn.startsUp = false;
	common->errors.clear();
	EXPECT_THROW(axModelExport::LoadImportLibrary(), axException);
	ASSERT_EQ(common->errors.size(), 1u);
	EXPECT_EQ(common->errors[0], "Export DLL init failed.");
	EXPECT_EQ(sys.unloads, 2);
}

// The mask picks sections by name in any case; a word no section knows
// ends its section, the next still runs.
TEST_F(ModelExportTest, TheMaskAndUnknownWordsDecideWhichLinesRun) {
	LoadStandIn();
	const std::string text = "export { mesh models/src/box.ma -unnamed }\n"
							 "export first { mesh models/src/box.ma -first\n jump models/src/box.ma\n mesh models/src/box.ma -skipped }\n"
							 "export second { mesh models/src/box.ma -second }\n";
	g_exportMask.SetString("SECOND");
	EXPECT_EQ(ExportDef(text), 1);
	ASSERT_EQ(standIn.commandLines.size(), 1u);
	EXPECT_NE(standIn.commandLines[0].find("-second"), std::string::npos);

	g_exportMask.SetString("");
	standIn.commandLines.clear();
	common->Clear();
	EXPECT_EQ(ExportDef(text), 3);
	ASSERT_EQ(standIn.commandLines.size(), 3u);
	EXPECT_NE(standIn.commandLines[1].find("-first"), std::string::npos);
	EXPECT_NE(standIn.commandLines[2].find("-second"), std::string::npos) << "the next section runs";
	EXPECT_TRUE(Printed("file def/export_test.def, line 3: Unknown token: jump\n")) << common->printed;

	common->Clear();
	EXPECT_EQ(ExportDef("export { mesh models/src/box.ma - }\nexport { mesh models/src/box.ma -dest }\n"
						"export { mesh\n}\nexport { mesh models/src/box.ma\n"),
		1) << "the last line runs before the end of the file";
	EXPECT_TRUE(Printed("Expecting option")) << common->printed;
	EXPECT_TRUE(Printed("Missing filename after -dest")) << common->printed;
	EXPECT_TRUE(Printed("Expected filename")) << common->printed;
	EXPECT_TRUE(Printed("Unexpoected end-of-file")) << common->printed;
}

// A declaration file that breaks the syntax is read on past the break: an
// export run never stops the game (such a file once ended the session).
TEST_F(ModelExportTest, ABrokenDeclarationFileIsReadOnAndStopsNothing) {
	LoadStandIn();
	const char *const broken[] = {
		"entityDef lost \"a\"\nexport { mesh models/src/box.ma }\n",
		"export { mesh models/src/box.ma -prefix \"open\n}\nexport { mesh models/src/box.ma }\n",
		"export name\nexport { mesh models/src/box.ma }\n",
	};
	for (const char *text : broken) {
		standIn.commandLines.clear();
		int converted = -1;
		EXPECT_NO_THROW(converted = ExportDef(text)) << text;
		EXPECT_GE(converted, 0) << text;
		EXPECT_TRUE(common->errors.empty()) << text;
		common->errors.clear();
	}
}

// The commands take a file under "def/" that stays there; without one they
// export nothing.
TEST_F(ModelExportTest, TheCommandsReadOnlyDeclarationFilesBelowDef) {
	files.AddFile("def/shapes.def", "export { mesh models/src/box.ma }\n");
	Cmd_ExportModels_f(axCmdArgs("exportmodels shapes", false));
	EXPECT_TRUE(Printed("Failed to export 'models/src/box.ma' : Maya not installed in registry.")) << common->printed;
	common->Clear();
	Cmd_ReexportModels_f(axCmdArgs("reexportmodels", false));
	EXPECT_EQ(common->printed, "") << "no folder is walked";
	EXPECT_FALSE(axModelExport::exportAll);
	Cmd_ExportModels_f(axCmdArgs("exportmodels ../../etc/passwd", false));
	EXPECT_TRUE(Printed("exportmodels: \"../../etc/passwd\" is no export declaration file below def/\n")) << common->printed;
	common->Clear();
	Cmd_ExportModels_f(axCmdArgs("exportmodels missing", false));
	EXPECT_TRUE(Printed("Could not load 'def/missing.def'\n")) << common->printed;
	axModelExport none;
	EXPECT_EQ(none.ExportDefFolder("def", ".def"), 0);
}

}  // namespace
