// The session's main and restart menus: loads, saves, bindings and hosting.
#include "tests/framework/session/SessionTest.h"

#include "framework/CVarSystem.h"
#include "framework/KeyInput.h"
#include "framework/services/NetworkFront.h"
#include "game/GameWorld.h"
#include "platform/Sys.h"
#include "tests/support/ShippedData.h"

namespace {

// The session's main menu and restart menu, each GUI a desktop whose named
// events leave a mark in its state.
class SessionMenuTest : public SessionTest {
protected:
	void SetUp() override {
		const char *marks = "windowDef Desktop { rect 0, 0, 640, 480 menugui 1 "
							"onNamedEvent saveGameOverwrite { set \"gui::asked\" \"overwrite\" ; } "
							"onNamedEvent autosaveOverwriteError { set \"gui::asked\" \"autosave\" ; } "
							"onNamedEvent saveGameMade { set \"gui::told\" \"made\" ; } "
							"onNamedEvent saveGameFailed { set \"gui::told\" \"failed\" ; } }";
		refusing.AddFile("guis/mainmenu.gui", marks);
		refusing.AddFile("guis/restart.gui", marks);
		// The boxes' texts are the shipped language's.
		refusing.AddFile("strings/english.lang", ShippedSourceFile("strings/english.lang"));
		SessionTest::SetUp();
		commonLocal.LoadLanguageDict();
	}
	void TearDown() override {
		// The tests after these run with no texts, as before.
		refusing.AddFile("strings/english.lang", "{\n}\n");
		commonLocal.LoadLanguageDict();
		SessionTest::TearDown();
	}
	// The main menu in front, its command list run.
	void Menu(const char *commands) {
		if (sessLocal.activeGui != sessLocal.mainMenuGui) {
			sessLocal.SetGUI(sessLocal.mainMenuGui, nullptr);
		}
		sessLocal.HandleMainMenuCommands(commands);
	}
	std::string State(const char *key) const {
		return sessLocal.activeGui ? sessLocal.activeGui->GetStateString(key, "<none>") : "<no gui>";
	}
	// A save of the room by the name, its files dated at the time stamp.
	void SaveAt(const char *name, int32_t stamp) {
		Run(axStr::FormatRotating("saveGame %s", name));
		axStr clean = name;
		axSessionLocal::CleanSaveName(clean);
		for (const char *extension : {".save", ".txt"}) {
			const std::string path = std::string("savegames/") + clean.Text() + extension;
			refusing.AddFile(path, SaveBytes(path.c_str()), stamp);
		}
	}
	std::vector<std::string> &MenuSounds() {
		return static_cast<axPausingSoundWorld *>(sessLocal.menuSoundWorld)->played;
	}
	std::vector<std::string> &GameSounds() {
		return static_cast<axPausingSoundWorld *>(sessLocal.soundWorld)->played;
	}
};

TEST_F(SessionMenuTest, TheLoadListIsNewestFirstAndEmptyWithoutSaves) {
	Menu("");
	EXPECT_EQ(State("loadgame_item_0"), "<none>");
	EXPECT_EQ(State("loadgame_sel_0"), "-1");
	EXPECT_EQ(State("loadgame_shot"), "guis/assets/blankLevelShot");

	Run("map room");
	const int32_t monday = 1710158400;
	SaveAt("older", monday);
	SaveAt("newer", monday + 3600);
	Menu("");
	EXPECT_EQ(State("loadgame_item_0"), std::string("newer\t") + Sys_TimeStampToStr(monday + 3600));
	EXPECT_EQ(State("loadgame_item_1"), std::string("older\t") + Sys_TimeStampToStr(monday));
	EXPECT_EQ(State("loadgame_item_2"), "<none>");
	ASSERT_EQ(sessLocal.saveGameList.Num(), 2);

	// The details of the one selected; a selection outside the list does nothing.
	sessLocal.activeGui->SetStateString("loadgame_sel_0", "1");
	Menu("updateSaveGameInfo");
	EXPECT_EQ(State("saveGameName"), "older");
	EXPECT_EQ(State("saveGameDescription"), "room");
	EXPECT_EQ(State("loadgame_shot"), "savegames/older.tga");
	const std::string stamp = Sys_TimeStampToStr(monday);
	EXPECT_EQ(State("saveGameDate") + "\t" + State("saveGameTime"), stamp);
	sessLocal.activeGui->SetStateString("loadgame_sel_0", "7");
	Menu("updateSaveGameInfo deleteGame loadGame");
	EXPECT_EQ(State("saveGameName"), "older");
	EXPECT_EQ(sessLocal.saveGameList.Num(), 2);

	// Deleting takes the three files and rebuilds the list.
	sessLocal.activeGui->SetStateString("loadgame_sel_0", "0");
	Menu("deleteGame");
	EXPECT_EQ(SaveBytes("savegames/newer.save"), "<none>");
	EXPECT_EQ(SaveBytes("savegames/newer.txt"), "<none>");
	EXPECT_EQ(SaveBytes("savegames/newer.tga"), "<none>");
	EXPECT_TRUE(SaveBytes("savegames/older.save") != "<none>");
	EXPECT_EQ(State("loadgame_item_0"), std::string("older\t") + Sys_TimeStampToStr(monday));
	EXPECT_EQ(State("loadgame_item_1"), "<none>");
	EXPECT_EQ(State("loadgame_sel_0"), "-1");
}

// A save from the menu tells the menu whether it was made, which the
// console alone said before; a question asked first tells nothing yet.
TEST_F(SessionMenuTest, ASaveFromTheMenuTellsTheMenuWhetherItWasMade) {
	Menu("");
	sessLocal.activeGui->SetStateString("saveGameName", "mine");
	Menu("saveGame");
	EXPECT_EQ(State("told"), "failed");
	EXPECT_EQ(SaveBytes("savegames/mine.save"), "<none>");
	Run("map room");
	Menu("");
	sessLocal.activeGui->SetStateString("saveGameName", "mine");
	Menu("saveGame");
	EXPECT_EQ(State("told"), "made");
	EXPECT_NE(SaveBytes("savegames/mine.save"), "<none>");
	sessLocal.activeGui->SetStateString("told", "");
	Menu("saveGame");
	EXPECT_EQ(State("asked"), "overwrite");
	EXPECT_EQ(State("told"), "");
}

TEST_F(SessionMenuTest, SavingFromTheMenuAsksBeforeItOverwrites) {
	Run("map room");
	Menu("");
	sessLocal.activeGui->SetStateString("saveGameName", "mine");
	Menu("saveGame");
	const std::string first = SaveBytes("savegames/mine.save");
	ASSERT_NE(first, "<none>");
	EXPECT_EQ(State("loadgame_item_0").compare(0, 5, "mine\t"), 0);
	FrameAt(9);
	// "0" checks as the word alone does; "1" overwrites at once.
	for (const char *command : {"saveGame", "saveGame 0"}) {
		sessLocal.activeGui->SetStateString("asked", "");
		Menu(command);
		EXPECT_EQ(State("asked"), "overwrite") << command;
		EXPECT_TRUE(SaveBytes("savegames/mine.save") == first) << command;
	}
	gameLocal.killTotal = 77;
	Menu("saveGame 1");
	EXPECT_FALSE(SaveBytes("savegames/mine.save") == first);

	// An autosave is never overwritten, typed by its own name or not.
	ASSERT_TRUE(sessLocal.SaveGame(axSessionLocal::AutosaveName("room").Text(), true));
	sessLocal.activeGui->SetStateString("saveGameName", axSessionLocal::AutosaveName("room").Text());
	Menu("saveGame");
	EXPECT_EQ(State("asked"), "autosave");

	// A name that would leave the save folder is scrubbed into one inside it.
	for (const char *name : {"../../outside", "c:\\outside", "a/b/outside"}) {
		sessLocal.activeGui->SetStateString("saveGameName", name);
		Menu("saveGame");
	}
	EXPECT_EQ(SaveBytes("outside.save"), "<none>");
	EXPECT_EQ(SaveBytes("../outside.save"), "<none>");
	EXPECT_TRUE(SaveBytes("savegames/______outside.save") != "<none>") << "______outside";
	EXPECT_TRUE(SaveBytes("savegames/c__outside.save") != "<none>") << "c__outside";
	EXPECT_TRUE(SaveBytes("savegames/a_b_outside.save") != "<none>") << "a_b_outside";
	// Nothing typed, nothing saved.
	sessLocal.activeGui->SetStateString("saveGameName", "");
	const int saves = sessLocal.saveGameList.Num();
	Menu("saveGame");
	EXPECT_EQ(sessLocal.saveGameList.Num(), saves);
	// ... and the word after it is the list's next command, not an argument.
	sessLocal.activeGui->SetStateString("loadgame_sel_0", "0");
	Menu("saveGame updateSaveGameInfo");
	EXPECT_NE(State("saveGameName"), "");
	EXPECT_NE(State("saveGameDate"), "<none>");
}

TEST_F(SessionMenuTest, RestartLoadsTheAutosaveOrStartsTheLevelAfresh) {
	Run("map room");
	ASSERT_TRUE(sessLocal.mapRunning);
	FrameAt(20);
	// No autosave: the level starts again.
	sessLocal.SetGUI(sessLocal.restartMenuGui, nullptr);
	RestartClock();
	const std::string printed = Captured([] { sessLocal.HandleRestartMenuCommands("restart"); });
	EXPECT_NE(printed.find("Couldn't open savegame file"), std::string::npos) << printed;
	EXPECT_NE(printed.find("Map: room\n"), std::string::npos) << printed;
	EXPECT_TRUE(sessLocal.mapRunning);
	EXPECT_EQ(gameLocal.framenum, 10);

	// With one it comes back as it was saved.
	FrameAt(5);
	const int savedTime = gameLocal.time;
	ASSERT_TRUE(sessLocal.SaveGame(axSessionLocal::AutosaveName("room").Text(), true));
	FrameAt(30);
	RestartClock();
	sessLocal.SetGUI(sessLocal.restartMenuGui, nullptr);
	sessLocal.HandleRestartMenuCommands("restart");
	EXPECT_EQ(gameLocal.time, savedTime);

	// Its sounds play in the game's world, not the menu's.
	sessLocal.SetGUI(sessLocal.restartMenuGui, nullptr);
	sessLocal.HandleRestartMenuCommands("play beep play");
	EXPECT_EQ(GameSounds(), std::vector<std::string>{"-1 beep"});
	EXPECT_TRUE(MenuSounds().empty());
}

TEST_F(SessionMenuTest, PlayTakesAChannelDigitBeforeTheSound) {
	Menu("play 3 beep play beep play 7");
	EXPECT_EQ(MenuSounds(), (std::vector<std::string>{"3 beep", "1 beep", "7 "}));
	Menu("music theme music");
	EXPECT_EQ(MenuSounds().back(), "2 theme");
	EXPECT_EQ(MenuSounds().size(), 4u);
	EXPECT_TRUE(GameSounds().empty());
}

TEST_F(SessionMenuTest, BindingACommandTwoKeysHoldTakesItFromThemFirst) {
	axKeyInput::SetKeyBinding('q', "_attack");
	axKeyInput::SetKeyBinding('e', "_attack");
	Menu("bind 102 _attack");
	EXPECT_STREQ(axKeyInput::GetBinding('q'), "");
	EXPECT_STREQ(axKeyInput::GetBinding('e'), "");
	EXPECT_STREQ(axKeyInput::GetBinding('f'), "_attack");
	// A key that already holds it takes it without the others losing it.
	axKeyInput::SetKeyBinding('q', "_attack");
	Menu("bind 113 _attack");
	EXPECT_STREQ(axKeyInput::GetBinding('f'), "_attack");
	EXPECT_STREQ(axKeyInput::GetBinding('q'), "_attack");
	// Without its two arguments nothing is bound, nothing consumed.
	Menu("bind 103");
	EXPECT_STREQ(axKeyInput::GetBinding('g'), "");
	Menu("clearBind _attack");
	EXPECT_STREQ(axKeyInput::GetBinding('f'), "");
	EXPECT_STREQ(axKeyInput::GetBinding('q'), "");
}

TEST_F(SessionMenuTest, TheMainMenuMarksTheSkinOfUiSkinAndClearsOneBehindTheList) {
	const std::string validSkins = cvarSystem->GetCVarString("mod_validSkins");
	const std::string skin = cvarSystem->GetCVarString("ui_skin");
	// The skin variable takes only the shipped skins.
	cvarSystem->SetCVarString("ui_skin", "skins/characters/player/vornguy_red");
	struct {
		const char *valid;
		const char *marks; // skin1 to skin5, "-" where unset
	} cases[] = {
		{ "skins/characters/player/vornguy_green;SKINS/characters/player/VORNGUY_RED;x", "0100-" },
		{ "a;b;c", "1000-" },
		{ "skins/characters/player/vornguy_red;;skins/characters/player/vornguy_red", "0010-" },
		{ "", "1----" },
	};
	for (const auto &c : cases) {
		for (int i = 1; i <= 5; i++) {
			sessLocal.mainMenuGui->DeleteStateVar(axStr::FormatRotating("skin%i", i));
		}
		cvarSystem->SetCVarString("mod_validSkins", c.valid);
		sessLocal.SetMainMenuSkin();
		std::string marks;
		for (int i = 1; i <= 5; i++) {
			const std::string mark = sessLocal.mainMenuGui->GetStateString(axStr::FormatRotating("skin%i", i), "-");
			marks += mark.empty() ? "?" : mark.substr(0, 1);
		}
		EXPECT_EQ(marks, c.marks) << c.valid;
	}
	cvarSystem->SetCVarString("mod_validSkins", validSkins.c_str());
	cvarSystem->SetCVarString("ui_skin", skin.c_str());
}

// A network of no game that writes down what the server browser was asked.
class axBrowsingNetworkFront : public axNetworkFrontNone {
public:
	void SendVersionCheck(bool fromMenu) override { asked += fromMenu ? "version-menu " : "version "; }
	void RequestServerList() override { asked += "list "; }
	void NetScan() override { asked += "scan "; }
	void ApplyFilter() override { asked += "filter "; }
	void SetSorting(int field) override { asked += "sort" + std::to_string(field) + " "; }
	void ShowSelected() override { asked += "show "; }
	std::string asked;
};

TEST_F(SessionMenuTest, TheBrowserWordsReachTheServerBrowser) {
	axBrowsingNetworkFront browser;
	axNetworkFront *const engineFront = networkFront;
	networkFront = &browser;
	struct {
		const char *words;
		const char *asked;
	} cases[] = {
		{ "UpdateServers RefreshServers FilterServers serverList", "list scan filter show " },
		{ "sortPing sortServerName sortPlayers sortGameType sortMap sortGame", "sort0 sort1 sort2 sort3 sort4 sort5 " },
		{ "CheckUpdate CheckUpdate2", "version version-menu " },
		// Its value is taken and unused; the filters are applied again.
		{ "punkbuster 1 punkbuster sortMap punkbuster", "filter filter filter " },
		// A connect ends the list; without an address to join the list goes on.
		{ "LANConnect FilterServers", "" },
		{ "inetConnect FilterServers", "filter " },
	};
	for (const auto &c : cases) {
		browser.asked.clear();
		Captured([this, &c] { Menu(c.words); });
		EXPECT_EQ(browser.asked, c.asked) << c.words;
	}
	networkFront = engineFront;
}

TEST_F(SessionMenuTest, KeysRunTheirBindingsInTheGameAndOnlyFunctionKeysOverTheMenu) {
	Run("map room");
	ASSERT_TRUE(sessLocal.mapRunning);
	ASSERT_EQ(sessLocal.activeGui, nullptr);
	axKeyInput::SetKeyBinding('k', "saveGame bound");
	const sysEvent_t up = { SE_KEY, 'k', 0, 0, nullptr };
	const sysEvent_t down = { SE_KEY, 'k', 1, 0, nullptr };
	EXPECT_FALSE(sessLocal.ProcessEvent(&up));
	EXPECT_TRUE(sessLocal.ProcessEvent(&down));
	Captured([] { cmdSystem->ExecuteCommandBuffer(); });
	EXPECT_NE(SaveBytes("savegames/bound.save"), "<none>");
	axKeyInput::SetKeyBinding('k', "");
	// A box over the running game keeps the game's sounds heard; over no map
	// the menus' sounds play.
	sessLocal.SetGUI(sessLocal.msgBoxGui, nullptr);
	sessLocal.SetPlayingSoundWorld();
	EXPECT_EQ(sounds.playing, sessLocal.soundWorld);
	sessLocal.SetGUI(nullptr, nullptr);
	const sysEvent_t escape = { SE_KEY, K_ESCAPE, 1, 0, nullptr };
	EXPECT_TRUE(sessLocal.ProcessEvent(&escape));
	EXPECT_EQ(sessLocal.activeGui, sessLocal.mainMenuGui);
	EXPECT_EQ(sounds.playing, sessLocal.menuSoundWorld);
	// Over the menu a function key's binding runs, an ordinary key's does not.
	const int f5 = K_F1 + 4;
	axKeyInput::SetKeyBinding(f5, "saveGame f5");
	axKeyInput::SetKeyBinding('j', "saveGame j");
	for (int key : { f5, static_cast<int>('j') }) {
		const sysEvent_t press = { SE_KEY, key, 1, 0, nullptr };
		EXPECT_TRUE(sessLocal.ProcessEvent(&press));
	}
	Captured([] { cmdSystem->ExecuteCommandBuffer(); });
	EXPECT_NE(SaveBytes("savegames/f5.save"), "<none>");
	EXPECT_EQ(SaveBytes("savegames/j.save"), "<none>");
	axKeyInput::SetKeyBinding(f5, "");
	axKeyInput::SetKeyBinding('j', "");
	sessLocal.UnloadMap();
	sessLocal.SetGUI(sessLocal.msgBoxGui, nullptr);
	sessLocal.SetPlayingSoundWorld();
	EXPECT_EQ(sounds.playing, sessLocal.menuSoundWorld);
}

TEST_F(SessionMenuTest, TheGamesSessionCommandsMatchInAnyCase) {
	Run("map room");
	ASSERT_TRUE(sessLocal.mapRunning);
	// What the game asks for at the end of a tic, run at tic 0 so that its
	// map change skips the loading screen's second.
	const auto ask = [this](const char *command) {
		gameLocal.sessionCommand = command;
		RestartClock();
		sessLocal.gameTicNumber = -1;
		Captured([this] { FrameAt(0); });
	};
	ask("Map room");
	EXPECT_TRUE(sessLocal.mapRunning);
	EXPECT_STREQ(sessLocal.spawnData.serverInfo.GetString("devmap", "<none>"), "<none>");
	EXPECT_NE(SaveBytes("savegames/AutoSave__room.save"), "<none>");
	ask("DEVMAP room");
	EXPECT_TRUE(sessLocal.mapRunning);
	EXPECT_STREQ(sessLocal.spawnData.serverInfo.GetString("devmap"), "1");
	ask("dIeD");
	EXPECT_FALSE(sessLocal.mapRunning);
	EXPECT_EQ(sessLocal.activeGui, sessLocal.restartMenuGui);
}

TEST_F(SessionMenuTest, ACvarRestartFromTheMenuKeepsTheLanguage) {
	cvarSystem->SetCVarString("sys_lang", "german");
	Menu("exec cvar_restart");
	EXPECT_STREQ(cvarSystem->GetCVarString("sys_lang"), "german");
	cvarSystem->SetCVarString("sys_lang", "english");
}

TEST_F(SessionMenuTest, HostingMorePlayersThanTheRateCarriesAsksFirst) {
	cvarSystem->SetCVarInteger("gui_configServerRate", 2);
	cvarSystem->SetCVarInteger("si_maxPlayers", 4);
	Menu("");
	sessLocal.activeGui->SetStateString("dedicated", "1");
	sessLocal.activeGui->SetStateString("server_type", "0");
	// Four remote clients of class 2, which carries three: the box offers
	// three. Without an answer (a box that could not open here) the word is
	// abandoned and the list goes on.
	cvarSystem->SetCVarBool("developer", true);
	const std::string printed = Captured([this] { Menu("startMultiplayer play beep"); });
	cvarSystem->SetCVarBool("developer", false);
	EXPECT_NE(printed.find("MessageBox: Too Many Players - Your connection carries 3 players. Host that many?"),
		std::string::npos)
		<< printed;
	EXPECT_EQ(cvarSystem->GetCVarInteger("net_serverMaxClientRate"), 9500);
	EXPECT_FALSE(cvarSystem->GetCVarBool("net_LANServer"));
	EXPECT_EQ(cvarSystem->GetCVarInteger("si_maxPlayers"), 4);
	EXPECT_EQ(MenuSounds(), std::vector<std::string>{"1 beep"});
	cvarSystem->SetCVarInteger("gui_configServerRate", 0);
}

} // namespace
