// The localisation commands over GUI scripts and maps.
#include <string>

#include "framework/CommonLocal.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/Session.h"
#include "tests/framework/EngineTest.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/QuietSession.h"

namespace {

// A session that counts the redraws it is asked for.
class axCountingSession : public axQuietSession {
public:
	// The commands redraw while they work through scripts; the count shows how often.
	void UpdateScreen(bool) override { redraws++; }
	int redraws = 0;
};

// A property counts by its whole name, with or without a window prefix and in any case: text,
// choices and btn::TEXT are converted, subtext and btn::textx are not. The repeated text checks
// that identifiers are shared, and the escape in the comment property that untouched strings
// survive.
const char *const guiScript =
	"windowDef Desktop\n"
	"{\n"
	"\trect 0, 0, 640, 480 // the screen\n"
	"\ttext \"Hello world\"\n"
	"\tchoices \"Yes;No\"\n"
	"\tsubtext \"not this one\"\n"
	"\tbtn::TEXT \"Press me\"\n"
	"\tbtn::textx \"not this either\"\n"
	"\tcomment \"keep\\tme\"\n"
	"\tText \"Hello world\"\n"
	"}\n"
	"// trailing words\n";

// Five values count: Lab, Main Lab, Open door, 1.2.3 and Medkit. Left out are numbers, the script
// path, the value with a double colon, the empty one, the excluded Exit, the title that is already
// an identifier, and the description of info_location even though its list names it.
const char *const mapSource =
	"Version 2\n"
	"{\n\"classname\" \"worldspawn\"\n}\n"
	"{\n\"classname\" \"info_location\"\n\"name\" \"Lab\"\n\"location\" \"Main Lab\"\n\"description\" \"A lab\"\n"
	"\"gui_parm1\" \"Open door\"\n\"gui_parm2\" \"12\"\n\"gui_parm3\" \"-3.5\"\n\"gui_parm4\" \"guis/x.gui\"\n"
	"\"gui_parm5\" \"a::b\"\n\"gui_parm6\" \"1.2.3\"\n\"gui_parm7\" \"\"\n\"gui_parm8\" \"Exit\"\n}\n"
	"{\n\"classname\" \"item\"\n\"inv_name\" \"Medkit\"\n\"title\" \"#str_00001\"\n}\n";

// The commands over files in memory; what they print is captured.
class LocalizationToolsTest : public axEngineTest {
protected:
	static void SetUpTestSuite() {
		// The command system has to be up before the localisation commands are added to it.
		axEngineTest::SetUpTestSuite();
		commonLocal.InitLocalizationCommands();
	}
	void SetUp() override {
		engineFiles = fileSystem;
		fileSystem = &files;
		engineSession = session;
		session = &counting;
		// Gives the keys to localise for each entity class, with all for every class. inv_name
		// stands under both item and all, yet Medkit counts once.
		files.AddFile("map_localize.cfg", "info_location { name location description }\nitem { \"inv_name\" title }\n"
										   "all { inv_name }\n");
		// Texts listed here are never localised as GUI parameters; it is what keeps gui_parm8 out.
		files.AddFile("guiparm_exclude.cfg", "\"Exit\"\n");
	}
	void TearDown() override {
		session = engineSession;
		fileSystem = engineFiles;
	}
	std::string Run(const char *line) {
		return Captured([line] { cmdSystem->BufferCommandText(CMD_EXEC_NOW, line); });
	}
	// Looking up a missing name creates an empty entry. Checks that a file does not exist
	// therefore use count on the map and never this method.
	const std::string &File(const char *name) { return files.files[name].bytes; }

	axMemoryFileSystem files;
	axFileSystem *engineFiles = nullptr;
	axCountingSession counting;
	axSession *engineSession = nullptr;
};

TEST_F(LocalizationToolsTest, AGuiScriptGetsItsIdentifiersAndTheLanguageFileItsTexts) {
	files.AddFile("guis/test.gui", guiScript);
	EXPECT_EQ(Run("localizeGuis guis/test.gui"), "Processing guis/test.gui\n");
	EXPECT_EQ(counting.redraws, 1);
	// Identifiers start at 100000 in the order the texts appear, and the second Hello world reuses
	// the first one's. Yes;No is one text, not two. The comment inside the script is kept, but
	// whatever follows the last brace is not written back.
	EXPECT_EQ(File("guis/test.gui"),
		"windowDef Desktop\n"
		"{\n"
		"\trect 0, 0, 640, 480 // the screen\n"
		"\ttext \"#str_00100000\"\n"
		"\tchoices \"#str_00100001\"\n"
		"\tsubtext \"not this one\"\n"
		"\tbtn::TEXT \"#str_00100002\"\n"
		"\tbtn::textx \"not this either\"\n"
		"\tcomment \"keep\\tme\"\n"
		"\tText \"#str_00100000\"\n"
		"}");
	const std::string &language = File("strings/english001.lang");
	EXPECT_NE(language.find("\"#str_00100000\"\t\"Hello world\""), std::string::npos) << language;
	EXPECT_NE(language.find("\"#str_00100002\"\t\"Press me\""), std::string::npos) << language;
	EXPECT_EQ(language.find("not this"), std::string::npos);
}

TEST_F(LocalizationToolsTest, AllConvertsEveryScriptAndWrongArgumentsShowTheUsage) {
	files.AddFile("guis/a.gui", "windowDef A { text \"First\" }");
	files.AddFile("guis/b.pd", "windowDef B { text \"Second\" }");
	Run("localizeGuis ALL");
	// One numbering runs through all scripts: the first text in a.gui takes 100000 and the one in
	// b.pd 100001. The word all is accepted in capitals too.
	EXPECT_EQ(File("guis/a.gui"), "windowDef A { text \"#str_00100000\" }");
	EXPECT_EQ(File("guis/b.pd"), "windowDef B { text \"#str_00100001\" }");
	EXPECT_EQ(Run("localizeGuis"), "Usage: localizeGuis <all | gui>\n");
	EXPECT_EQ(Run("localizeGuis a b"), "Usage: localizeGuis <all | gui>\n");
	// An empty name is no script: nothing is read or written.
	files.files.erase("strings/english001.lang");
	EXPECT_EQ(Run("localizeGuis \"\""), "Usage: localizeGuis <all | gui>\n");
	EXPECT_EQ(files.files.count("strings/english001.lang"), 0u);
}

TEST_F(LocalizationToolsTest, AScriptThatCannotBeRewrittenIsLeftAlone) {
	files.AddFile("guis/test.gui", guiScript);
	files.refuseWrites = true;
	// The failed write is reported under the script's name, and the script keeps its old bytes.
	EXPECT_EQ(Run("localizeGuis guis/test.gui"), "Couldn't open guis/test.gui\n");
	EXPECT_EQ(File("guis/test.gui"), guiScript);
}

TEST_F(LocalizationToolsTest, MapsCountConvertAndWriteByMode) {
	files.AddFile("maps/test.map", mapSource);
	std::string printed = Run("localizeMaps count maps/test.map");
	// Counting only reads: neither the language file nor the map is touched.
	EXPECT_EQ(printed, "Localizing Map 'maps/test.map'\nCount: 5\nLocalize String Count: 5\n");
	EXPECT_EQ(files.files.count("strings/english001.lang"), 0u);
	EXPECT_EQ(File("maps/test.map"), mapSource);

	Run("localizeMaps dictupdate maps/test.map");
	// A copy, as the run with all below writes the language file again.
	const std::string language = File("strings/english001.lang");
	for (const char *text : {"Lab", "Main Lab", "Open door", "Medkit"}) {
		// The quotes are part of the search; without them Lab would also be found inside Main Lab.
		EXPECT_NE(language.find(std::string("\"") + text + "\""), std::string::npos) << text;
	}
	for (const char *text : {"A lab", "Exit", "guis/x.gui", "\"12\""}) {
		EXPECT_EQ(language.find(text), std::string::npos) << text;
	}
	// dictupdate writes the language file alone; only all rewrites the map as well.
	EXPECT_EQ(File("maps/test.map"), mapSource);

	printed = Run("localizeMaps all maps/test.map");
	EXPECT_NE(printed.find("Count: 5\n"), std::string::npos) << printed;
	const std::string &written = File("maps/test.map");
	EXPECT_NE(written.find("\"inv_name\" \"#str_"), std::string::npos) << written;
	EXPECT_NE(written.find("\"description\" \"A lab\""), std::string::npos) << written;
	// A second run finds nothing left to convert but 1.2.3: it counts, as it
	// is no number, but the language table keeps texts without a letter as
	// they are.
	EXPECT_NE(written.find("\"gui_parm6\" \"1.2.3\""), std::string::npos) << written;
	printed = Run("localizeMaps all maps/test.map");
	EXPECT_NE(printed.find("Count: 1\n"), std::string::npos) << printed;
}

TEST_F(LocalizationToolsTest, MapModesAreChecked) {
	// A missing mode and an unknown one give different messages, and only the first names the map
	// argument.
	EXPECT_EQ(Run("localizeMaps"), "Usage: localizeMaps <count | dictupdate | all> <map>\n");
	EXPECT_EQ(Run("localizeMaps some maps/test.map"),
		"Invalid Command\nUsage: localizeMaps <count | dictupdate | all>\n");
	// A map that does not parse counts nothing.
	EXPECT_EQ(Run("localizeMaps count maps/missing.map"),
		"Localizing Map 'maps/missing.map'\nCount: 0\nLocalize String Count: 0\n");
}

TEST_F(LocalizationToolsTest, ReportsAreCreatedOrSaidNotToOpen) {
	// No map or script was added, so the reports are created even when there is nothing to put in
	// them.
	Run("localizeMapsTest");
	Run("localizeGuiParmsTest");
	EXPECT_EQ(files.files.count("map_localize.csv"), 1u);
	EXPECT_EQ(files.files.count("gui_parm_localize.csv"), 1u);
	EXPECT_EQ(files.files.count("gui_parm_nolocalize.csv"), 1u);
	files.refuseWrites = true;
	EXPECT_EQ(Run("localizeMapsTest"), "Couldn't open map_localize.csv\n");
	// The two files are opened separately: the first failure does not keep the second from being
	// tried and reported.
	EXPECT_EQ(Run("localizeGuiParmsTest"),
		"Couldn't open gui_parm_localize.csv\nCouldn't open gui_parm_nolocalize.csv\n");
}

}
