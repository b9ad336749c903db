// The session: loading maps, running tics, wipes, saving and loading games.
#include "game/GameWorld.h"
#include "tests/framework/session/SessionTest.h"

#include <algorithm>

namespace {

// Run carries out the console line and returns what it printed, so one call gives both the text to
// search and the session's state afterwards.
TEST_F(SessionTest, TheMapCommandLoadsTheLevelIntoTheWorldAndTheGame) {
	const std::string printed = Run("map room");
	EXPECT_NE(printed.find("Map: room\n"), std::string::npos) << printed;
	EXPECT_TRUE(sessLocal.mapRunning);
	EXPECT_FALSE(sessLocal.loadingMap);
	EXPECT_STREQ(sessLocal.GetCurrentMapName(), "maps/room");
	EXPECT_EQ(World().loaded, "maps/room");
	EXPECT_EQ(gameLocal.GameState(), GAMESTATE_ACTIVE);
	EXPECT_STREQ(gameLocal.mapFileName.Text(), "maps/room.map");
	// The count is back at zero although a level was loaded, so it tells of loads still open. The
	// failed load further down must leave it at zero too.
	EXPECT_EQ(worlds.levelLoads, 0);
	// A console start is a developer start: no autosave.
	EXPECT_STREQ(sessLocal.spawnData.serverInfo.GetString("devmap"), "1");
	EXPECT_EQ(SaveBytes("savegames/AutoSave__room.save"), "<none>");
	// The level's ten first frames ran.
	EXPECT_EQ(gameLocal.framenum, 10);
	EXPECT_FALSE(sounds.muted);
	EXPECT_EQ(sounds.playing, sessLocal.soundWorld);
}

// A wipe of no length still draws one frame before the old level goes:
// its capture is drawn from the level's surfaces, which the next level's
// load frees.
TEST_F(SessionTest, AZeroLengthWipeDrawsItsCaptureBeforeTheLevelGoes) {
	// The second map needs a name of its own: starting the same map again is a reload, which loads
	// no level, and there would be no "level load" to find.
	Run("map room");
	void *bytes = nullptr;
	const int length = fileSystem->ReadFile("maps/room.map", &bytes);
	ASSERT_GT(length, 0);
	// The text is copied out by its length while the buffer is still held; the file system owns
	// that buffer and takes it back on the next line.
	refusing.AddFile("maps/room2.map", std::string(static_cast<const char *>(bytes), static_cast<size_t>(length)));
	fileSystem->FreeFile(bytes);
	refusing.AddFile("maps/room2.proc", "mapProcFile003\n");
	com_ticNumber = 100;
	sessLocal.frameTicNumber = 100;
	// Starting "map room" has left entries of its own, so the list is emptied to hold just what
	// the change to room2 does.
	worlds.order.clear();
	Run("map room2");
	const auto capture = std::find(worlds.order.begin(), worlds.order.end(), "capture _scratch");
	const auto load = std::find(worlds.order.begin(), worlds.order.end(), "level load");
	ASSERT_NE(capture, worlds.order.end());
	ASSERT_NE(load, worlds.order.end());
	// The search runs from the capture up to the load and gives back its end, the load, when it
	// finds nothing. Being unequal to it therefore means that a frame was drawn between the two.
	EXPECT_NE(std::find(capture, load, "frame"), load);
}

TEST_F(SessionTest, TheFadeRunsItsSecondOfTicsAndASkippedGameDrawLeavesTheScreenBlack) {
	Run("map room");
	ASSERT_TRUE(sessLocal.mapRunning);
	// One second comes to 62 tics: a wipe begun at tic 100 ends at 162. The alpha follows from the
	// share of those tics that has passed.
	cvarSystem->SetCVarString("com_wipeSeconds", "1");
	struct {
		bool hold;
		int tic;
		std::vector<std::string> drawn;
	} cases[] = {
		{ false, 131, { "color 1 1 1 0.5", "pic 0 0 640 480 0 0 1 1" } },
		{ false, 162, {} },
		{ true, 193, { "color 1 1 1 1.5", "pic 0 0 640 480 0 0 1 1" } },
	};
	// At tic 131, 31 of 62 tics have passed, which gives 0.5. At 162 the wipe is over and draws
	// nothing. A held wipe goes on past its end and its share is not clamped: at 193 it is 93 / 62
	// = 1.5.
	for (const auto &c : cases) {
		// BeginWipe takes its start from the global tic, so each case winds it back to 100 before
		// moving on to the tic it draws at.
		com_ticNumber = 100;
		sessLocal.BeginWipe("wipe2Material", c.hold);
		EXPECT_EQ(sessLocal.wipeEndTic, 162);
		com_ticNumber = c.tic;
		worlds.calls.clear();
		sessLocal.DrawWipe();
		EXPECT_EQ(worlds.calls, c.drawn) << c.tic;
	}
	cvarSystem->SetCVarString("com_wipeSeconds", "0");
	// The last case leaves a held wipe, which would still draw past its end; with the end tic at
	// zero the calls below are those of DrawScreen's skipped game draw.
	sessLocal.wipeEndTic = 0;
	cvarSystem->SetCVarBool("com_skipGameDraw", true);
	worlds.calls.clear();
	sessLocal.DrawScreen();
	cvarSystem->SetCVarBool("com_skipGameDraw", false);
	ASSERT_GE(worlds.calls.size(), 2u);
	EXPECT_EQ(worlds.calls[0], "color 0 0 0 1");
	EXPECT_EQ(worlds.calls[1], "pic 0 0 640 480 0 0 1 1");
	// An update asked for while one runs draws nothing.
	const int frames = worlds.frames;
	// Setting the flag by hand puts the session in the middle of an update, without needing a draw
	// that calls back into UpdateScreen.
	sessLocal.drawingScreen = true;
	sessLocal.UpdateScreen();
	EXPECT_EQ(worlds.frames, frames);
	sessLocal.drawingScreen = false;
	sessLocal.UpdateScreen();
	EXPECT_EQ(worlds.frames, frames + 1);
	// UpdateScreen has to clear the flag itself when it is done, or every later update would be
	// taken for a nested one and draw nothing.
	EXPECT_FALSE(sessLocal.drawingScreen);
}

TEST_F(SessionTest, EachDueTicRunsOneGameFrameAndIsLogged) {
	Run("map room");
	ASSERT_TRUE(sessLocal.mapRunning);
	EXPECT_EQ(sessLocal.logIndex, 0);
	const int frames = gameLocal.framenum;
	FrameAt(1);
	EXPECT_EQ(sessLocal.logIndex, 1);
	// FrameAt takes the tic to arrive at, not a number of tics to run: going from 1 to 5 runs four
	// more, which makes five in all.
	FrameAt(5);
	EXPECT_EQ(sessLocal.logIndex, 5);
	EXPECT_EQ(gameLocal.framenum, frames + 5);
	// More than ten tics behind: ten run.
	FrameAt(30);
	// Tic 30 is 25 past the last frame, but ten is the most one frame runs, so the log goes from 5
	// to 15 and the other fifteen tics are not run here.
	EXPECT_EQ(sessLocal.logIndex, 15);
	// The player's state is sampled at the first tic of every thirty.
	EXPECT_EQ(sessLocal.statsLogCount, 1);
	EXPECT_EQ(sessLocal.statsLog[0].health, 100);
}

TEST_F(SessionTest, AHitchSkipsTheWholeTicsItLasted) {
	Run("map room");
	ASSERT_TRUE(sessLocal.mapRunning);
	// Both lengths hold two whole tics of 16 msec, since 40 / 16 and 47 / 16 round down to 2. Of
	// the five tics due three are left to run.
	for (int hitch : { 40, 47 }) {
		const int before = sessLocal.logIndex;
		const int tic = com_ticNumber + 5;
		sessLocal.TimeHitch(hitch);
		FrameAt(tic);
		EXPECT_EQ(sessLocal.logIndex - before, 3) << hitch;
		// The frame uses the hitch up; left standing, it would be taken off the next frame's tics
		// as well.
		EXPECT_EQ(sessLocal.hitchMsec, 0);
	}
}

// The hitch command sleeps on the main thread: a count below zero or past
// a minute would hold it for good, and is refused before the sound stops.
TEST_F(SessionTest, TheHitchCommandRefusesCountsThatWouldHangTheProgram) {
	// The counts are one below the range, one above it, and one that does not fit 32 bits, which
	// must not wrap round into a value that passes.
	for (const char *line : {"hitch -1", "hitch 60001", "hitch 99999999999"}) {
		EXPECT_EQ(Run(line), "hitch: from 0 to 60000 msec\n") << line;
		EXPECT_FALSE(sounds.muted) << line;
	}
	EXPECT_EQ(Run("hitch 0"), "");
	EXPECT_EQ(Run("hitch 1 2"), "");
}

TEST_F(SessionTest, AGuiInFrontRunsNoTicsAndBuildsNoBacklog) {
	Run("map room");
	sessLocal.SetGUI(sessLocal.msgBoxGui, nullptr);
	FrameAt(4);
	// Four tics fell due behind the box and none ran. Once it is closed, arriving at tic 5 runs
	// just one, so the four are dropped and not made up for.
	EXPECT_EQ(sessLocal.logIndex, 0);
	sessLocal.SetGUI(nullptr, nullptr);
	FrameAt(5);
	EXPECT_EQ(sessLocal.logIndex, 1);
}

TEST_F(SessionTest, AMapWhoseLevelDoesNotLoadLeavesNoMapAndTheSoundOn) {
	// The map file is a good copy of the room's, so the load gets as far as the level's proc file,
	// whose first line is not the header that room2 uses above.
	refusing.AddFile("maps/broken.map", SaveBytes("maps/room.map"));
	refusing.AddFile("maps/broken.proc", "notAProcFile\n");
	Run("map room");
	bool raised = false;
	// The exception is caught inside the captured function, so Captured still returns the text
	// printed up to that point.
	const std::string printed = Captured([&] {
		try {
			cmdSystem->BufferCommandText(CMD_EXEC_NOW, "map broken");
		} catch (axException &) {
			raised = true;
		}
	});
	EXPECT_TRUE(raised) << printed;
	// The room that was running is gone as well: a load that fails in the level itself does not go
	// back to the map before it.
	EXPECT_FALSE(sessLocal.mapRunning);
	EXPECT_FALSE(sessLocal.loadingMap);
	EXPECT_STREQ(sessLocal.GetCurrentMapName(), "");
	EXPECT_EQ(worlds.levelLoads, 0);
	EXPECT_FALSE(sounds.muted);
	EXPECT_NE(gameLocal.GameState(), GAMESTATE_ACTIVE);
	// The same map loads afresh afterwards.
	Run("map room");
	EXPECT_TRUE(sessLocal.mapRunning);
	EXPECT_EQ(worlds.levelLoads, 0);
}

TEST_F(SessionTest, ASavedGameLoadsBackThroughTheGamesRestore) {
	Run("map room");
	FrameAt(7);
	const int savedTime = gameLocal.time;
	const std::string printed = Run("saveGame x");
	EXPECT_NE(printed.find("Saved x\n"), std::string::npos) << printed;
	const std::string saved = SaveBytes("savegames/x.save");
	ASSERT_NE(saved, "<none>");
	// The version text starts at byte 4 and is 27 bytes long. The comparison takes in the whole
	// constant, so a constant of another length fails here too; the tests that cut and alter
	// headers count on these offsets.
	EXPECT_EQ(saved.compare(4, 27, SESSION_GAME_VERSION), 0);
	EXPECT_NE(SaveBytes("savegames/x.txt"), "<none>");
	EXPECT_EQ(SaveBytes("savegames/x.save.tmp"), "<none>");
	EXPECT_TRUE(sessLocal.runOneTicNext);

	// Moving the game on first makes the check after the load mean something: the saved time can
	// then only have come back from the file.
	FrameAt(20);
	ASSERT_NE(gameLocal.time, savedTime);
	RestartClock();
	const std::string loaded = Run("loadGame x");
	EXPECT_TRUE(sessLocal.mapRunning) << loaded;
	EXPECT_EQ(gameLocal.time, savedTime);
	EXPECT_EQ(sessLocal.GetSaveGameVersion(), SESSION_SAVEGAME_VERSION);
	// A finished load leaves neither the restoring flag nor a file behind; the refused loads below
	// are held to the same end state.
	EXPECT_FALSE(sessLocal.restoringSave);
	EXPECT_EQ(sessLocal.restoreFile, nullptr);
}

TEST_F(SessionTest, ASaveThatFailsPartWayKeepsTheOldOneLoadable) {
	Run("map room");
	FrameAt(3);
	const int savedTime = gameLocal.time;
	Run("saveGame x");
	const std::string old = SaveBytes("savegames/x.save");
	const std::string oldDescription = SaveBytes("savegames/x.txt");
	FrameAt(12);
	refusing.refused = "x.save";
	// The developer variable is on for this one save, as in the other tests that look for a
	// MessageBox line in the printed text, and is switched off again before the checks.
	cvarSystem->SetCVarBool("developer", true);
	const std::string printed = Run("saveGame x");
	cvarSystem->SetCVarBool("developer", false);
	EXPECT_NE(printed.find("Failed to write save file 'savegames/x.save'"), std::string::npos) << printed;
	EXPECT_EQ(printed.find("Saved x"), std::string::npos);
	// The player is told in the box (its texts unread here: their keys).
	EXPECT_NE(printed.find("MessageBox: #str_04312 - #str_04324\n"), std::string::npos) << printed;
	// The save is compared byte for byte, since a file that merely exists could still be half of
	// the new one.
	EXPECT_EQ(SaveBytes("savegames/x.save"), old);
	EXPECT_EQ(SaveBytes("savegames/x.txt"), oldDescription);
	EXPECT_EQ(SaveBytes("savegames/x.save.tmp"), "<none>");
	refusing.refused.clear();
	RestartClock();
	Run("loadGame x");
	EXPECT_TRUE(sessLocal.mapRunning);
	// The time is that of the first save, made at tic 3, and not of the failed one at tic 12.
	EXPECT_EQ(gameLocal.time, savedTime);
}

// A file of the save that its write refuses (read-only, as the file system
// refuses one) refuses the whole save before anything changes: the old
// save, description and preview stay, and the player is told.
TEST_F(SessionTest, ASaveWhoseFileCannotBeReplacedKeepsTheOldSetAndSaysSo) {
	Run("map room");
	FrameAt(3);
	Run("saveGame x");
	// A preview with known bytes is planted so that its survival can be checked like that of the
	// other two files.
	refusing.AddFile("savegames/x.tga", "old preview");
	const std::string old = SaveBytes("savegames/x.save");
	const std::string oldDescription = SaveBytes("savegames/x.txt");
	FrameAt(12);
	// Each round refuses one file. The round with x.txt matters most: the save itself could be
	// replaced there, yet it must stay old, so all files have to be checked before the first is
	// exchanged.
	for (const char *kept : {"savegames/x.save", "savegames/x.txt"}) {
		refusing.readOnly = kept;
		cvarSystem->SetCVarBool("developer", true);
		const std::string printed = Run("saveGame x");
		cvarSystem->SetCVarBool("developer", false);
		refusing.readOnly.clear();
		EXPECT_NE(printed.find(std::string("Failed to write ") + kept + ": it is read-only\n"), std::string::npos)
			<< printed;
		EXPECT_NE(printed.find(std::string("Failed to write save file '") + kept + "'\n"), std::string::npos)
			<< printed;
		EXPECT_EQ(printed.find("Saved x"), std::string::npos) << printed;
		EXPECT_NE(printed.find("MessageBox: #str_04312 - #str_04324\n"), std::string::npos) << printed;
		EXPECT_EQ(SaveBytes("savegames/x.save"), old) << kept;
		EXPECT_EQ(SaveBytes("savegames/x.txt"), oldDescription) << kept;
		EXPECT_EQ(SaveBytes("savegames/x.tga"), "old preview") << kept;
		// Nothing may be left aside either, because the sweep at the next start would take a
		// leftover description or preview without its .save.tmp for part of a finished save.
		for (const char *aside : {"savegames/x.save.tmp", "savegames/x.txt.tmp", "savegames/x.tga.tmp"}) {
			EXPECT_EQ(SaveBytes(aside), "<none>") << kept << ": " << aside;
		}
	}
}

// What a program killed part way through its saves left: a save made whose
// description and preview had not followed yet, one never made, a file
// write cut off. The start finishes the first and removes the rest.
TEST_F(SessionTest, TheStartFinishesAMadeSaveAndRemovesEveryOtherTemporaryFile) {
	// What decides is whether a .save.tmp is still there. "made" has none, so its save is already
	// in place and the waiting description and preview belong to it: made.txt is replaced and
	// made.tga, which did not exist, appears.
	refusing.AddFile("savegames/made.save", "new save");
	refusing.AddFile("savegames/made.txt", "old description");
	refusing.AddFile("savegames/made.txt.tmp", "new description");
	refusing.AddFile("savegames/made.tga.tmp", "new preview");
	// "unmade" still has its .save.tmp, so the new save never took its place. Its new description
	// must go as well, or the old save would carry a text that is not its own.
	refusing.AddFile("savegames/unmade.save", "old save");
	refusing.AddFile("savegames/unmade.txt", "old description");
	refusing.AddFile("savegames/unmade.save.tmp", "cut save");
	refusing.AddFile("savegames/unmade.txt.tmp", "new description");
	// The doubled ending is the temporary file of a write that was itself going to a temporary
	// file; it is removed with the rest.
	refusing.AddFile("savegames/cut.txt.tmp.tmp", "cut");
	const std::string printed = Captured([] { sessLocal.SweepSaveTemporaries(); });
	EXPECT_EQ(SaveBytes("savegames/made.save"), "new save");
	EXPECT_EQ(SaveBytes("savegames/made.txt"), "new description");
	EXPECT_EQ(SaveBytes("savegames/made.tga"), "new preview");
	EXPECT_EQ(SaveBytes("savegames/unmade.save"), "old save");
	EXPECT_EQ(SaveBytes("savegames/unmade.txt"), "old description");
	for (const char *left : {"made.txt.tmp", "made.tga.tmp", "unmade.save.tmp", "unmade.txt.tmp", "cut.txt.tmp.tmp"}) {
		EXPECT_EQ(SaveBytes((std::string("savegames/") + left).c_str()), "<none>") << left;
	}
	// The message for a finished file gives its final name, the one for a removed file the
	// temporary name.
	EXPECT_NE(printed.find("Finished the save savegames/made.txt\n"), std::string::npos) << printed;
	EXPECT_NE(printed.find("Removed savegames/unmade.save.tmp, left by a save that was cut off\n"), std::string::npos)
		<< printed;
}

TEST_F(SessionTest, ADamagedHeaderIsRefusedBeforeAnythingChanges) {
	Run("map room");
	Run("saveGame x");
	const std::string good = SaveBytes("savegames/x.save");
	FrameAt(9);
	const int time = gameLocal.time;
	// Cut inside the persistent dictionaries; then a dictionary string that never ends.
	const size_t dicts = 4 + 27 + 4 + 4 + 4;
	// The dictionaries start at byte 43. Four more bytes are kept so that reading gets into the
	// first dictionary, and then come 2000 letters with no terminating zero among them.
	std::string endless = good.substr(0, dicts + 4);
	endless.append(2000, 'k');
	// The cuts fall at byte 49, inside the dictionaries, and at byte 33, inside the four-byte save
	// version that starts at byte 31.
	for (const std::string &damaged : { good.substr(0, dicts + 6), endless, good.substr(0, 33) }) {
		refusing.AddFile("savegames/bad.save", damaged);
		bool ok = true;
		// LoadGame is called directly, since the refusal shows in its return value; no error is
		// raised, and the level that is running goes on with its time unchanged.
		const std::string printed = Captured([&] { ok = sessLocal.LoadGame("bad"); });
		EXPECT_FALSE(ok);
		EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
		EXPECT_TRUE(sessLocal.mapRunning);
		EXPECT_EQ(gameLocal.time, time);
		EXPECT_EQ(sessLocal.restoreFile, nullptr);
		EXPECT_FALSE(sessLocal.restoringSave);
	}
}

TEST_F(SessionTest, EveryRefusedLoadSaysWhy) {
	Run("map room");
	Run("saveGame x");
	const std::string good = SaveBytes("savegames/x.save");
	std::string otherVersion = good;
	// Byte 31 is the first after the version text and belongs to the number of the save format, so
	// the header stays readable and only its version is wrong.
	otherVersion[31] = 99;
	// Without its last eight bytes the header is still whole. The load therefore gets past every
	// header check and fails only when the game's reader runs out of data.
	std::string damagedState = good.substr(0, good.size() - 8);
	// A header this build cannot read keeps the level; a game state the
	// reader refuses is the reader's game error, which drops the level.
	const struct {
		const char *name;
		std::string bytes;
		const char *line;
		bool running;
	} cases[] = {
		{ "empty", "", "Attempted to load an invalid savegame: savegames/empty.save\n", true },
		{ "garbage", "this is no save at all", "Attempted to load an invalid savegame: savegames/garbage.save\n", true },
		{ "version", otherVersion,
			"Savegame Version mismatch: aborting loadgame and starting level with persistent data\n", true },
		{ "state", damagedState, "<raised>\n", false },
	};
	// The order matters: the map is started once, before the loop, and "state" drops it. A case
	// placed after that one would find no level running.
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		refusing.AddFile(std::string("savegames/") + c.name + ".save", c.bytes);
		RestartClock();
		// Errors of earlier cases are cleared so that the last one in the list is this case's own.
		TestCommon().Clear();
		const std::string printed = Run((std::string("loadGame ") + c.name).c_str());
		EXPECT_NE(printed.find(c.line), std::string::npos) << printed;
		EXPECT_EQ(sessLocal.mapRunning, c.running);
		if (!c.running) {
			ASSERT_FALSE(TestCommon().errors.empty());
			EXPECT_EQ(TestCommon().errors.back(), "axRestoreGame::Read: read past the end of the save game");
		}
	}
	// A missing file gets another line than an empty one, and gets it with no map running, as the
	// last case has left things.
	EXPECT_EQ(Run("loadGame none"), "Couldn't open savegame file savegames/none.save\n");
}

TEST_F(SessionTest, SaveNamesAreCleanedIntoFileNames) {
	const struct {
		const char *name;
		const char *file;
	} cases[] = {
		{ "My Save: 1.5", "My_Save__1" },
		{ "^3AutoSave:^0 room", "AutoSave__room" },
		{ "a\"b\\c@d", "a_b_c_d" },
		// Only the last component's extension goes: no cut inside "..".
		{ "../../../escape", "_________escape" },
		{ "dir.v2/name.save", "dir_v2_name" },
		{ "dir.v2/name", "dir_v2_name" },
	};
	// "My Save: 1.5" first loses ".5" as an extension, then its spaces and colon each become an
	// underscore. Colour codes such as ^3 vanish without leaving one. Each "../" turns into three
	// underscores, so three of them make nine.
	for (const auto &c : cases) {
		// CleanSaveName changes the string in place, so it is given a copy and the table's name
		// stays whole for the failure message.
		axStr name = c.name;
		axSessionLocal::CleanSaveName(name);
		EXPECT_STREQ(name.Text(), c.file) << c.name;
	}
}

TEST_F(SessionTest, WritePrecacheWritesTheTouchesOfTheLoadedDeclarationsModelsAndGuis) {
	EXPECT_EQ(Run("writePrecache"), "USAGE: writePrecache <execFile>\n");
	EXPECT_EQ(Run("writePrecache a b"), "USAGE: writePrecache <execFile>\n");
	// The name is given without an extension; the file that appears is touches.cfg.
	Run("writePrecache touches");
	EXPECT_EQ(refusing.writeBasePaths.back(), "fs_configpath");
	const std::string written = SaveBytes("touches.cfg");
	EXPECT_NE(written.find("touchGui guis/msg.gui"), std::string::npos) << written;
}

TEST_F(SessionTest, SkipHitEffectSwitchesTheHitEffectsOffUnlessItsArgumentIsZero) {
	struct {
		const char *line;
		const char *value;
		const char *printed;
	} cases[] = {
		{ "skipHitEffect", "0", "Skip hit effect\nset g_dvTime 0;set g_kickTime 0;set g_knockback 0\n" },
		{ "skipHitEffect 0", "1000", "Recovery hit effect\nreset g_dvTime;reset g_kickTime;reset g_knockback\n" },
		{ "skipHitEffect 1", "0", "Skip hit effect\nset g_dvTime 0;set g_kickTime 0;set g_knockback 0\n" },
		{ "skipHitEffect 0", "1000", "Recovery hit effect\nreset g_dvTime;reset g_kickTime;reset g_knockback\n" },
		{ "skipHitEffect off", "0", "Skip hit effect\nset g_dvTime 0;set g_kickTime 0;set g_knockback 0\n" },
	};
	// The cases run on one another's results: each "0" puts back what the case before it switched
	// off. "off" skips the effects like any other word, although it would count as zero if read as
	// a number.
	for (const auto &c : cases) {
		EXPECT_EQ(Run(c.line), c.printed) << c.line;
		EXPECT_STREQ(cvarSystem->GetCVarString("g_knockback"), c.value) << c.line;
		// The table holds the value of g_knockback alone. The other two go to "0" along with it,
		// or back to their own default of "1" where it goes back to 1000.
		EXPECT_STREQ(cvarSystem->GetCVarString("g_dvTime"), c.value[0] == '0' ? "0" : "1") << c.line;
		EXPECT_STREQ(cvarSystem->GetCVarString("g_kickTime"), c.value[0] == '0' ? "0" : "1") << c.line;
	}
}

TEST_F(SessionTest, MultiThreadStateWithoutARenderThreadNamesNone) {
	const std::string printed = Run("r_multithead");
	// A search backwards that may only start at position 0 finds the text there or not at all, so
	// this asks whether the output begins with these lines.
	EXPECT_EQ(printed.rfind("[Morrow]: Multi-Thread current is disabled.\n             - Main thread handle is 0.\n", 0), 0u)
		<< printed;
	EXPECT_NE(printed.find("\n             - Render thread(<NULL>) handle is 0.\n"), std::string::npos) << printed;
}

TEST_F(SessionTest, StoppingABoxInItsFirstFrameSaysSoAndBringsBackTheGuiBehind) {
	axUserInterface *behind = sessLocal.takeNotesGui;
	// The box's state is set by hand, because the case needs a box that is still in its first
	// frame; msgBoxIgnoreButtons is what marks it so.
	sessLocal.activeGui = sessLocal.msgBoxGui;
	sessLocal.msgBoxRestoreGui = behind;
	sessLocal.msgBoxRunning = true;
	sessLocal.msgBoxIgnoreButtons = true;
	cvarSystem->SetCVarBool("developer", true);
	const std::string printed = Captured([] { sessLocal.StopMessageBox(); });
	cvarSystem->SetCVarBool("developer", false);
	sessLocal.msgBoxIgnoreButtons = false;
	EXPECT_NE(printed.find("MessageBox HandleMsgCommands 1st frame ignore\n"), std::string::npos) << printed;
	EXPECT_EQ(sessLocal.activeGui, behind);
	EXPECT_EQ(sessLocal.msgBoxRestoreGui, nullptr);
	EXPECT_FALSE(sessLocal.msgBoxRunning);
	// A box stopped without a button pressed gives -1, which a caller can tell from an answer.
	EXPECT_EQ(sessLocal.msgBoxResult, -1);
}

// A menu's frame starts black over the whole screen: on a screen wider
// than 4:3 the menu covers only its middle, and the bars beside it would
// keep what the frames before left there (the console's lines).
TEST_F(SessionTest, AMenusFrameStartsBlackOverTheWholeScreen) {
	sessLocal.activeGui = sessLocal.msgBoxGui;
	worlds.calls.clear();
	sessLocal.DrawScreen();
	// The menu is taken away before the checks, since a failing ASSERT leaves the test at once and
	// would leave it in front.
	sessLocal.activeGui = nullptr;
	ASSERT_GE(worlds.calls.size(), 2u);
	EXPECT_EQ(worlds.calls[0], "color 0 0 0 1");
	EXPECT_EQ(worlds.calls[1], "pic 0 0 640 480 0 0 1 1");
}

// The box room with a map declaration: its display name and load sizes.
class SessionMapDefTest : public SessionTest {
protected:
	void SetUp() override {
		// The definition is added before the base SetUp runs, so it is already there when the
		// session comes up. It has sizes for classes 1 and 2 and deliberately none for 3.
		refusing.AddFile("def/rooms.def", "mapDef room {\n\t\"name\"\t\"Box Room\"\n\t\"size1\"\t\"1048576\"\n"
										  "\t\"size2\"\t\"-5\"\n}\n");
		SessionTest::SetUp();
	}
};

TEST_F(SessionMapDefTest, LoadSizesComeFromTheMapDefOrTheMachineClass) {
	const int spec = cvarSystem->GetCVarInteger("com_machineSpec");
	struct {
		const char *map;
		int machineSpec;
		int bytes;
	} cases[] = {
		{ "room", 1, 1048576 },
		{ "room", 2, 0 }, // a negative size counts as none
		{ "room", 3, 0 }, // no key: no progress bar
		{ "other", 1, 200 * 1024 * 1024 },
		{ "other", 2, 400 * 1024 * 1024 },
	};
	// With a mapDef the key is "size" and the machine class, so class 1 reads size1. "other" has
	// no mapDef and gets a size by class alone, 200 MB for class 1 and 400 MB for class 2.
	for (const auto &c : cases) {
		cvarSystem->SetCVarInteger("com_machineSpec", c.machineSpec);
		EXPECT_EQ(sessLocal.ReadMapLoadSize(c.map), c.bytes) << c.map << " " << c.machineSpec;
	}
	cvarSystem->SetCVarInteger("com_machineSpec", spec);
}

TEST_F(SessionMapDefTest, TheGamesMapChangeAutosavesUnderTheMapsNameUnlessDisabled) {
	Run("map room");
	ASSERT_TRUE(sessLocal.mapRunning);
	EXPECT_EQ(SaveBytes("savegames/AutoSave__Box_Room.save"), "<none>");
	// The same map again is a reload: no level loads, the fixed size.
	sessLocal.spawnData.serverInfo.Delete("devmap");
	worlds.order.clear();
	// The devmap key is gone, so this start no longer counts as a developer's, and the variable
	// alone holds the autosave back.
	cvarSystem->SetCVarBool("com_disableAutoSaves", true);
	const std::string printed = Captured([] { sessLocal.GoToMap("room"); });
	cvarSystem->SetCVarBool("com_disableAutoSaves", false);
	EXPECT_TRUE(sessLocal.mapRunning);
	// This is 30 * 1024 * 1024. The mapDef's size1 of 1 MB is not used for a reload.
	EXPECT_EQ(sessLocal.loadSizeBytes, 31457280);
	EXPECT_EQ(std::count(worlds.order.begin(), worlds.order.end(), "level load"), 0);
	EXPECT_NE(printed.find("Autosave at the beginning of the level disabled with `com_disableAutoSaves` = 1"),
		std::string::npos)
		<< printed;
	EXPECT_EQ(SaveBytes("savegames/AutoSave__Box_Room.save"), "<none>");
	Captured([] { sessLocal.GoToMap("room"); });
	EXPECT_NE(SaveBytes("savegames/AutoSave__Box_Room.save"), "<none>");
	// The three lines are the title with its colour codes, the map's display name and the picture
	// to show. The picture goes by the map's file name, room, and not by its display name; having
	// it, an autosave writes no .tga of its own.
	EXPECT_EQ(SaveBytes("savegames/AutoSave__Box_Room.txt"),
		"\"^3AutoSave:^0 Box Room\"\n\"Box Room\"\n\"guis/assets/autosave/room\"\n");
	EXPECT_EQ(SaveBytes("savegames/AutoSave__Box_Room.tga"), "<none>");
}

TEST_F(SessionTest, WithoutAMapNothingIsSaved) {
	// The command gives up before it opens a file, so there is not even an empty save afterwards.
	EXPECT_EQ(Run("saveGame x"), "Not playing a game.\n");
	EXPECT_EQ(SaveBytes("savegames/x.save"), "<none>");
}

}

TEST_F(SessionTest, TestGuiPrintsWhatTheClickedWindowReturns) {
	refusing.AddFile("guis/nested.gui", R"(windowDef Desktop { rect 0, 0, 640, 480
		windowDef Outer { rect 100, 100, 200, 200 onAction { set "cmd" "outer" ; }
			windowDef Inner { rect 50, 50, 50, 50 onAction { set "cmd" "inner" ; } }
		}
	})");
	Run("testGUI guis/nested.gui");
	ASSERT_NE(sessLocal.testGui, nullptr);
	// From a cursor at the origin, a motion of 170 by 170 ends at exactly that point.
	sessLocal.testGui->SetCursor(0, 0);
	// The media library's events, as a window delivers them.
	axSdlEvents::MouseMotion(170, 170);
	// Outer covers 100 to 300 on both axes, and Inner, placed relative to it, 150 to 200. The
	// click at 170 lies in both, and only the innermost window may answer.
	axSdlEvents::MouseButton(SDL_BUTTON_LEFT, true);
	axSdlEvents::MouseButton(SDL_BUTTON_LEFT, false);
	// The mouse events wait until the event loop runs, so the capture is put around the loop and
	// not around the calls that made them.
	const std::string printed = Captured([] { eventLoop->RunEventLoop(true); });
	EXPECT_FLOAT_EQ(sessLocal.testGui->CursorX(), 170.0f);
	EXPECT_NE(printed.find("testGui event returned: 'inner'\n"), std::string::npos) << printed;
	EXPECT_EQ(printed.find("'outer'"), std::string::npos) << printed;
}
