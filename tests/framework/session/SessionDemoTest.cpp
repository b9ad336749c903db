// The session's render demos: recording, playback, shots and their commands.
#include <unistd.h>

#include "framework/DemoFile.h"
#include "tests/support/GameTree.h"
#include "tests/framework/session/SessionTest.h"

namespace {

// The session's render demos over files in memory: the commands' names and
// messages, and the session's own records read back.
class SessionDemoTest : public SessionTest {
protected:
	void SetUp() override {
		refusing.AddFile("guis/mainmenu.gui", "windowDef Desktop { rect 0, 0, 640, 480 menugui 1 }");
		SessionTest::SetUp();
	}
	// A demo of the session's records alone, written through the demo file.
	void WriteDemo(const char *name, std::initializer_list<int> tokens) {
		axDemoFile demo;
		ASSERT_TRUE(demo.OpenForWriting(name));
		for (int token : tokens) {
			demo.WriteInt(token);
		}
		demo.Close();
	}
	bool AtMainMenu() const { return sessLocal.activeGui && sessLocal.activeGui == sessLocal.mainMenuGui; }
};

TEST_F(SessionDemoTest, RecordDemoTwiceStopsTheFirstRecording) {
	EXPECT_EQ(Run("recordDemo d1"), "recording to demos/d1.demo\n");
	EXPECT_NE(sessLocal.recordDemo, nullptr);
	EXPECT_EQ(Run("recordDemo d2"), "stopped recording demos/d1.demo.\n");
	EXPECT_EQ(sessLocal.recordDemo, nullptr);
	// The version record comes first: its token and the version 2.
	EXPECT_NE(SaveBytes("demos/d1.demo"), "<none>");
	EXPECT_EQ(SaveBytes("demos/d2.demo"), "<none>");
	EXPECT_EQ(Run("stopRecording"), "axSessionLocal::StopRecordingRenderDemo: not recording\n");
}

TEST_F(SessionDemoTest, UnnamedDemosTakeTheFirstFreeNumber) {
	for (const char *taken : {"demos/demo000.demo", "demos/demo001.demo", "demos/demo002.demo",
			 "demos/shot000.demo"}) {
		refusing.AddFile(taken, "x");
	}
	EXPECT_EQ(Run("recordDemo"), "recording to demos/demo003.demo\n");
	Run("stopRecording");
	// A demo shot is one frame recorded and closed at once.
	EXPECT_EQ(Run("demoShot"), "recording to demos/shot001.demo\nstopped recording demos/shot001.demo.\n");
	EXPECT_EQ(Run("demoShot s1"), "recording to demos/shot_s1.demo\nstopped recording demos/shot_s1.demo.\n");
	EXPECT_EQ(sessLocal.recordDemo, nullptr);
}

TEST_F(SessionDemoTest, CommandsWithoutTheirNameDoNothingOrSaySo) {
	EXPECT_EQ(Run("playDemo"), "");
	EXPECT_EQ(Run("timeDemo"), "");
	EXPECT_EQ(sessLocal.playbackDemo, nullptr);
	EXPECT_EQ(Run("playDemo missing"), "couldn't open demos/missing.demo\n");
	EXPECT_EQ(sessLocal.playbackDemo, nullptr);
	EXPECT_TRUE(AtMainMenu());
	EXPECT_FALSE(sounds.muted);
}

// Without a window every frame of a capture would read pictures that are not
// there: each capture command refuses, and none starts.
TEST_F(SessionDemoTest, CapturesWithoutAWindowAreRefused) {
	WriteDemo("demos/d1.demo", {0});
	worlds.window = false;
	const struct {
		const char *line;
		const char *printed;
	} cases[] = {
		{"aviGame", "aviGame: there is no renderer to capture from\n"},
		{"aviGame g1", "aviGame: there is no renderer to capture from\n"},
		{"aviDemo d1", "aviDemo: there is no renderer to capture from\n"},
		{"aviCmdDemo", "aviCmdDemo: there is no renderer to capture from\n"},
		{"aviCmdDemo c1", "aviCmdDemo: there is no renderer to capture from\n"},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(Run(c.line), c.printed) << c.line;
		EXPECT_FALSE(sessLocal.aviCapturing) << c.line;
		EXPECT_EQ(sessLocal.playbackDemo, nullptr) << c.line;
	}
	EXPECT_EQ(SaveBytes("demos/game000.game"), "<none>");
	worlds.window = true;
	EXPECT_EQ(Run("aviGame g1"), "No map spawned.\n");
	EXPECT_TRUE(sessLocal.aviCapturing);
	Run("aviGame");
	EXPECT_FALSE(sessLocal.aviCapturing);
}

TEST_F(SessionDemoTest, TheVersionRecordSetsTheSaveVersion) {
	struct Case {
		const char *name;
		std::initializer_list<int> tokens;
		int version, restore;
		const char *printed;
	};
	const Case cases[] = {
		// A demo without a frame says so.
		{"demos/v1.demo", {}, 1, 16,
			"preloaded(demos/v1.demo) holds no frame to play\nstopped playing preloaded(demos/v1.demo).\n"},
		{"demos/v2.demo", {3, 2}, 2, 17,
			"reading a v2 render demo\npreloaded(demos/v2.demo) holds no frame to play\n"
			"stopped playing preloaded(demos/v2.demo).\n"},
	};
	for (const Case &c : cases) {
		WriteDemo(c.name, c.tokens);
		const std::string printed = Run(axStr::FormatRotating("playDemo %s", c.name + 6));
		EXPECT_EQ(sessLocal.renderDemoVersion, c.version) << c.name;
		EXPECT_EQ(sessLocal.restoreVersion, c.restore) << c.name;
		EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
		// A demo without a frame ends at once, at the menu.
		EXPECT_EQ(sessLocal.playbackDemo, nullptr) << c.name;
		EXPECT_TRUE(AtMainMenu()) << c.name;
	}
}

TEST_F(SessionDemoTest, AnUnknownTokenEndsPlaybackAtTheMainMenu) {
	for (int token : {4, -1, 0x7fffffff}) {
		WriteDemo("demos/bad.demo", {3, 2, token});
		const std::string printed = Run("playDemo bad");
		EXPECT_NE(printed.find("Bad render demo token"), std::string::npos) << token << printed;
		EXPECT_EQ(sessLocal.playbackDemo, nullptr) << token;
		EXPECT_TRUE(AtMainMenu()) << token;
	}
}

TEST_F(SessionDemoTest, RealTimePlaybackShowsAFrameEveryTwoTicsAndCatchesUpByFour) {
	// Frames 1 to 12, each a render record of its view at that time.
	WriteDemo("demos/paced.demo", {3, 2, 1, 1, 1, 2, 1, 3, 2, 1, 4, 1, 5, 1, 6, 1, 7, 1, 8, 1, 9, 1, 10, 1, 11});
	RestartClock();
	Run("playDemo paced");
	struct Step {
		int tic, shown;
	};
	// 1 tic: nothing read; 7: two skipped and the third shown; 21: four
	// skipped; 0 and 3 tics from the last frame's even tic.
	for (const Step step : {Step{2, 1}, Step{9, 4}, Step{29, 9}, Step{29, 9}, Step{31, 10}}) {
		FrameAt(step.tic);
		EXPECT_EQ(sessLocal.demoRenderView.time, step.shown) << step.tic;
	}
	// The sound record between frames 3 and 4 went to the sound world; the
	// last frame, then the end, and the main menu.
	FrameAt(40);
	EXPECT_EQ(sessLocal.demoFrameCount, 11);
	EXPECT_EQ(sessLocal.playbackDemo, nullptr);
	EXPECT_TRUE(AtMainMenu());
}

TEST_F(SessionDemoTest, ADemoShotStaysOnTheScreen) {
	WriteDemo("demos/shot_s1.demo", {3, 2, 1, 500});
	RestartClock();
	Run("playDemo shot_s1");
	for (int tic : {4, 40}) {
		FrameAt(tic);
		EXPECT_NE(sessLocal.playbackDemo, nullptr) << tic;
		EXPECT_EQ(sessLocal.demoRenderView.time, 500) << tic;
	}
	sessLocal.Stop();
}

TEST_F(SessionDemoTest, TimeDemoQuitQueuesTheQuit) {
	WriteDemo("demos/t.demo", {3, 2, 1, 5, 1, 6});
	Run("timeDemoQuit t");
	EXPECT_EQ(sessLocal.timeDemoMode, 2);
	EXPECT_TRUE(sounds.muted);
	const std::string printed = Captured([] { sessLocal.Stop(); });
	EXPECT_NE(printed.find("stopped playing preloaded(demos/t.demo).\n1 frames rendered in "), std::string::npos) << printed;
	EXPECT_EQ(sessLocal.timeDemoMode, 0);
	// No result box: the quit waits in the command buffer.
	EXPECT_EQ(printed.find("Time Demo Results"), std::string::npos) << printed;
	static bool quit;
	quit = false;
	cmdSystem->AddCommand("quit", [](const axCmdArgs &) { quit = true; }, CMD_FL_SYSTEM, "");
	cmdSystem->ExecuteCommandBuffer();
	cmdSystem->RemoveCommand("quit");
	EXPECT_TRUE(quit);
}

TEST_F(SessionDemoTest, CompressDemoNeverWritesOverItsSource) {
	WriteDemo("demos/d.demo", {3, 2, 1, 5});
	const std::string source = SaveBytes("demos/d.demo");
	// A plain copy under LZSS: another file, the settings put back.
	cvarSystem->SetCVarInteger("com_compressDemos", 1);
	EXPECT_NE(Run("compressDemo d").find("Compressing demos/d.demo to demos/d_compressed.demo...\n"), std::string::npos);
	EXPECT_NE(SaveBytes("demos/d_compressed.demo"), "<none>");
	EXPECT_EQ(cvarSystem->GetCVarInteger("com_compressDemos"), 1);

	// The target's name a link to the source on disk: the same file by
	// another path is refused, and neither is written.
	const std::string tree = MakeTempDirectory("compress-demo");
	ASSERT_TRUE(WriteTreeFile(tree + "/demos/e.demo", source));
	ASSERT_EQ(symlink("e.demo", (tree + "/demos/e_compressed.demo").c_str()), 0);
	refusing.readRoot = tree;
	refusing.saveRoot = tree;
	refusing.AddFile("demos/e.demo", source);
	EXPECT_EQ(Run("compressDemo e 0"), "compressDemo: demos/e_compressed.demo is demos/e.demo itself; nothing written\n");
	EXPECT_EQ(SaveBytes("demos/e_compressed.demo"), "<none>");
	EXPECT_EQ(ReadWholeFile(tree + "/demos/e.demo"), source);
	EXPECT_EQ(cvarSystem->GetCVarInteger("com_compressDemos"), 1);
	refusing.readRoot.clear();
	refusing.saveRoot.clear();
	RemoveTree(tree);
}

// View notes over the box room: the counter and the names the GUI gives.
TEST_F(SessionDemoTest, NoteNamesLeavingTheirFolderAreRefusedAndNothingIsWritten) {
	refusing.AddFile("guis/takeNotes.gui", "windowDef Desktop { rect 0, 0, 640, 480 menugui 1 }");
	Run("map room");
	for (const char *name : {"../evil", "a/b", "C:x", "a\\b"}) {
		sessLocal.TakeViewNotes(name, false);
		const std::string printed = Captured([] { sessLocal.HandleNoteCommands("note"); });
		EXPECT_EQ(printed, axStr::FormatRotating("takeNotes: \"%s\" is no file name; the note is not written\n", name))
			<< name;
	}
	EXPECT_EQ(SaveBytes("viewnotes/notenumber.dat"), "<none>");
	// A plain name is written, and the counter, unread, starts at 1000:
	// 1001 follows, little-endian below the save path.
	sessLocal.TakeViewNotes("plain", false);
	sessLocal.HandleNoteCommands("note");
	EXPECT_EQ(SaveBytes("viewnotes/notenumber.dat"), std::string("\xe9\x03\0\0", 4));
	sessLocal.TakeViewNotes("plain", false);
	sessLocal.HandleNoteCommands("note");
	EXPECT_EQ(SaveBytes("viewnotes/notenumber.dat"), std::string("\xea\x03\0\0", 4));
}

} // namespace
