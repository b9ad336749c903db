// The multiplayer menus: their variables, toggles, commands, skins and maps.
#include <cstring>
#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "framework/services/ListGui.h"
#include "framework/services/UserInterface.h"
#include "tests/game/multiplayer/MpServerTest.h"
#include "tests/support/LeastScripts.h"
#include "tests/support/NullSound.h"
#include "tests/support/ShippedData.h"

namespace {

// The engine commands the menu runs, recorded instead of run.
const char *const MENU_ENGINE_COMMANDS[] = {"setMachineSpec", "execMachineSpec", "bindunbindtwo", "unbind", "vid_restart",
	"quit", "disconnect"};

// A sound world that keeps the shaders played without a position.
class axDirectSoundWorld : public axNullSoundWorld {
public:
	void PlayShaderDirectly(const char *shader, int channel) override {
		played.push_back(std::string(shader) + " on " + std::to_string(channel));
	}
	std::vector<std::string> played;
};

// A list over a GUI's state as the GUI system's own keeps it: each entry's
// text in "<name>_item_<position>", the selected position in "<name>_sel_0".
class axStateListGui : public axListGUI {
public:
	void Config(axUserInterface *config, const char *configName) override {
		gui = config;
		name = configName;
	}
	void Add(int32_t id, const char *text) override {
		gui->SetStateString(Key("item", Num()), text);
		ids.push_back(id);
	}
	void Push(const char *text) override { Add(Num(), text); }
	bool Del(int32_t) override { return false; }
	void Clear() override {
		for (int32_t i = 0; i < Num(); i++) {
			gui->DeleteStateVar(Key("item", i));
		}
		ids.clear();
	}
	int32_t Num() override { return static_cast<int32_t>(ids.size()); }
	int32_t GetSelection(char *buffer, int32_t bufferSize, int32_t) const override {
		if (buffer && bufferSize > 0) {
			buffer[0] = '\0';
		}
		const int pos = gui->GetStateInt(Key("sel", 0), "-1");
		return pos >= 0 && pos < static_cast<int>(ids.size()) ? ids[static_cast<size_t>(pos)] : -1;
	}
	void SetSelection(int32_t pos) override { gui->SetStateInt(Key("sel", 0), pos); }
	int32_t GetNumSelections() override { return GetSelection(nullptr, 0, 0) >= 0 ? 1 : 0; }
	bool IsConfigured() const override { return gui != nullptr; }
	void SetStateChanges(bool) override {}
	void Shutdown() override {}

private:
	const char *Key(const char *what, int i) const { return axStr::FormatRotating("%s_%s_%i", name.c_str(), what, i); }
	axUserInterface *gui = nullptr;
	std::string name;
	std::vector<int32_t> ids;
};

// A listen server whose own player (client 0, Ann) has the menus: the two
// menu GUIs and the map list are the test's own.
class MultiplayerMenuTest : public axMpServerTest {
protected:
	void SetUp() override {
		axMpServerTest::SetUp();
		for (const char *name : MENU_ENGINE_COMMANDS) {
			cmdSystem->RemoveCommand(name);
			cmdSystem->AddCommand(name, Record, CMD_FL_SYSTEM, "recorded by the test");
		}
		gameLocal.localClientNum = 0;
		gameLocal.gameType = GAMETYPE_DEATHMATCH;
		gameLocal.serverInfo.Set("si_gameType", "braskDM");
		gameLocal.serverInfo.Set("si_name", "Box");
		gameLocal.serverInfo.Set("si_map", "maps/b");
		gameLocal.serverInfo.Set("si_spectators", "1");
		gameLocal.gameSoundWorld = &sound;
		g_voteFlags.SetInteger(0);
		for (const auto &setting : SETTINGS) {
			cvarSystem->SetCVarString(setting.first, setting.second);
		}
		cvarSystem->SetCVarInteger("com_machineSpec", 1);
		const char *texts[][2] = {{"#str_04247", "get ready"}, {"#str_04248", "not ready"}, {"#str_04249", "play"},
			{"#str_04250", "spectate"}, {"#str_06747", "no spectators"}, {"#str_04271", "restart"},
			{"#str_04302", "kick %d %s"}, {"#str_04279", "%s called"}, {"#str_04256", "map %s"}, {"#str_maps_a", "Alpha"}};
		for (const auto &text : texts) {
			TestCommon().LanguageDict().AddKeyVal(text[0], text[1]);
		}
		mp.mainMenuGui = &menu;
		mp.messageModeGui = &messageMode;
		mp.mapList = &mapList;
		mapList.Config(&menu, "mapList");
	}
	void TearDown() override {
		for (const char *name : MENU_ENGINE_COMMANDS) {
			cmdSystem->RemoveCommand(name);
		}
		for (const auto &setting : SETTINGS) {
			cvarSystem->SetCVarString(setting.first, setting.second);
		}
		cvarSystem->SetCVarBool("ui_chat", false);
		g_voteFlags.SetInteger(0);
		gameLocal.gameSoundWorld = nullptr;
		gameLocal.sessionCommand.Empty();
		// The list is the test's own.
		mp.mapList = nullptr;
		mp.Clear();
		gameLocal.serverInfo.Clear();
		axMpServerTest::TearDown();
	}
	// The menu's commands with those appended to the command buffer run.
	const char *Command(const char *command) {
		ran().clear();
		const char *result = mp.HandleGuiCommands(command);
		cmdSystem->ExecuteCommandBuffer();
		return result;
	}
	std::string Menu(const char *name) { return menu.state.GetString(name, "(unset)"); }
	static std::string Setting(const char *name) { return cvarSystem->GetCVarString(name); }

	const std::vector<std::pair<const char *, const char *>> SETTINGS = {{"ui_ready", "Not Ready"},
		{"ui_team", "Red"}, {"ui_spectate", "Play"}, {"ui_skin", "skins/characters/player/vornguy_green"},
		{"mod_validSkins", "skins/characters/player/vornguy_red;skins/characters/player/vornguy_blue"}};
	axMultiplayerGame &mp = gameLocal.mpGame;
	axStateGui menu{"guis/mpmain.gui"};
	axStateGui messageMode{"guis/mpmsgmode.gui"};
	axDirectSoundWorld sound;
	axStateListGui mapList;
};

// The main menu's variables follow the match, the game type, the running
// vote and the player's own ready setting.
TEST_F(MultiplayerMenuTest, MainMenuVariablesFollowTheMatch) {
	Players({{0, "Ann"}});
	PlayerAt(0)->team = 1;
	struct {
		int state;
		int gameType;
		bool voting;
		bool voted;
		const char *ready;
		const char *expected;
	} cases[] = {
		{axMultiplayerGame::WARMUP, GAMETYPE_DEATHMATCH, false, false, "Not Ready",
			"readyon=1 readyoff=0 ui_ready=get ready teamon=0 teamoff=1 team=(unset) voteon=0 voteoff=1 isLastMan=0"},
		{axMultiplayerGame::WARMUP, GAMETYPE_DEATHMATCH, false, false, "ready",
			"readyon=1 readyoff=0 ui_ready=not ready teamon=0 teamoff=1 team=(unset) voteon=0 voteoff=1 isLastMan=0"},
		{axMultiplayerGame::GAMEON, GAMETYPE_TEAM_DM, true, false, "Ready",
			"readyon=0 readyoff=1 ui_ready=not ready teamon=1 teamoff=0 team=1 voteon=1 voteoff=0 isLastMan=0"},
		{axMultiplayerGame::COUNTDOWN, GAMETYPE_LAST_MAN, true, true, "Not Ready",
			"readyon=0 readyoff=1 ui_ready=get ready teamon=0 teamoff=1 team=(unset) voteon=0 voteoff=1 isLastMan=1"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.expected);
		menu.state.Clear();
		mp.matchState = c.state;
		gameLocal.gameType = c.gameType;
		mp.voteKind = c.voting ? axMultiplayerGame::VOTE_RESTART : axMultiplayerGame::VOTE_NONE;
		mp.localVoted = c.voted;
		cvarSystem->SetCVarString("ui_ready", c.ready);
		mp.FillMainMenu();
		std::string shown;
		for (const char *name : {"readyon", "readyoff", "ui_ready", "teamon", "teamoff", "team", "voteon", "voteoff",
				 "isLastMan"}) {
			shown += std::string(shown.empty() ? "" : " ") + name + "=" + Menu(name);
		}
		EXPECT_EQ(shown, c.expected);
		EXPECT_EQ(Menu("si_name"), "Box");
		EXPECT_EQ(Menu("driver_prompt"), "0");
	}
	mp.voteKind = axMultiplayerGame::VOTE_NONE;
}

// Opening: the vote kinds the server allows, the kick list of the players
// in client order, the chat line emptied and the player shown chatting;
// the second toggle closes.
TEST_F(MultiplayerMenuTest, OpeningListsVotesAndPlayersAndTheSecondToggleCloses) {
	Players({{0, "Ann"}, {2, "Cid \"the\" third"}});
	menu.state.Set("chattext", "half a line");
	g_voteFlags.SetInteger(1 << 4 | 1 << 7);
	EXPECT_EQ(mp.ToggleMenu(), &menu);
	EXPECT_EQ(mp.openMenu, 1);
	EXPECT_TRUE(cvarSystem->GetCVarBool("ui_chat"));
	std::string votes;
	for (int kind = 0; kind < 8; kind++) {
		votes += Menu(axStr::FormatRotating("vote%d", kind));
	}
	EXPECT_EQ(votes, "11110110");
	EXPECT_EQ(Menu("callvote"), "1");
	EXPECT_EQ(Menu("kickChoices"), "\"0 - Ann\";\"2 - Cid \"the\" third\"");
	ASSERT_EQ(mp.kickChoiceCount, 2);
	EXPECT_EQ(mp.kickChoices[0], 0);
	EXPECT_EQ(mp.kickChoices[1], 2);
	EXPECT_EQ(Menu("chattext"), "");
	EXPECT_EQ(mp.ToggleMenu(), nullptr);
	EXPECT_EQ(mp.openMenu, 0);
	EXPECT_FALSE(cvarSystem->GetCVarBool("ui_chat"));

	// Every kind forbidden: nothing to call.
	g_voteFlags.SetInteger(255);
	mp.ToggleMenu();
	EXPECT_EQ(Menu("vote0") + Menu("vote7") + Menu("callvote"), "000");
	mp.CloseMenu();
	// A vote running: "callvote" 2, the kinds as they were.
	g_voteFlags.SetInteger(0);
	mp.voteKind = axMultiplayerGame::VOTE_RESTART;
	mp.ToggleMenu();
	EXPECT_EQ(Menu("vote0") + Menu("callvote"), "02");
	mp.CloseMenu();
	mp.voteKind = axMultiplayerGame::VOTE_NONE;
	// Without a main menu there is no menu at all.
	mp.mainMenuGui = nullptr;
	EXPECT_EQ(mp.ToggleMenu(), nullptr);
	EXPECT_EQ(mp.openMenu, 0);
}

// "clientMessageMode" asks the session for the game menu; the opening that
// follows shows the message-mode menu, team chat by the argument.
TEST_F(MultiplayerMenuTest, MessageModeIsOpenedThroughTheSession) {
	Players({{0, "Ann"}});
	messageMode.state.Set("chattext", "old");
	mp.OpenMessageMode(axCmdArgs("clientMessageMode 1", false));
	EXPECT_EQ(std::string(messageMode.state.GetString("messagemode")), "1");
	EXPECT_EQ(std::string(messageMode.state.GetString("chattext")), "");
	EXPECT_EQ(std::string(gameLocal.sessionCommand.Text()), "game_startmenu");
	EXPECT_EQ(game->StartMenu(), &messageMode);
	EXPECT_EQ(mp.openMenu, 2);
	EXPECT_TRUE(!gameLocal.sessionCommand.Length());
	// Enter says the line to the team and closes the menu.
	messageMode.state.Set("chattext", "behind you");
	EXPECT_EQ(Command("chatmessage"), nullptr);
	EXPECT_EQ(mp.openMenu, 0);
	EXPECT_EQ(std::string(mp.chatLines[(mp.chatNext + 4) % 5].text.Text()), "(team) Ann^0: behind you");

	mp.OpenMessageMode(axCmdArgs("clientMessageMode 0", false));
	EXPECT_EQ(std::string(messageMode.state.GetString("messagemode")), "0");
	mp.OpenMessageMode(axCmdArgs("clientMessageMode", false));
	EXPECT_EQ(std::string(messageMode.state.GetString("messagemode")), "0");
	common->printed.clear();
	mp.mainMenuGui = nullptr;
	mp.OpenMessageMode(axCmdArgs("clientMessageMode", false));
	gameLocal.isMultiplayer = false;
	mp.OpenMessageMode(axCmdArgs("clientMessageMode", false));
	gameLocal.isMultiplayer = true;
	EXPECT_EQ(common->printed, "no local client\nclientMessageMode: only valid in multiplayer\n");
}

// Escape in a network game opens the game's own menu, and the menu's
// commands reach the rules; in a game of one player neither.
TEST_F(MultiplayerMenuTest, EscapeOpensTheGameMenuInANetworkGameOnly) {
	Players({{0, "Ann"}});
	axUserInterface *gui = nullptr;
	EXPECT_EQ(game->HandleESC(&gui), ESC_GUI);
	EXPECT_EQ(gui, &menu);
	EXPECT_EQ(game->HandleGuiCommands("close"), nullptr);
	EXPECT_EQ(mp.openMenu, 0);
	EXPECT_STREQ(game->HandleGuiCommands("MAPScan"), "continue");
	gameLocal.isMultiplayer = false;
	gui = nullptr;
	EXPECT_EQ(game->HandleESC(&gui), ESC_MAIN);
	EXPECT_EQ(gui, nullptr);
	EXPECT_EQ(game->StartMenu(), nullptr);
	EXPECT_EQ(game->HandleGuiCommands("MAPScan"), nullptr);
	gameLocal.isMultiplayer = true;
}

// The three toggles: spectating only where the server allows it.
TEST_F(MultiplayerMenuTest, TheThreeToggles) {
	Players({{0, "Ann"}});
	struct {
		const char *setting;
		const char *before;
		const char *after;
	} cases[] = {
		{"ui_ready", "Not Ready", "Ready"},
		{"ui_ready", "READY", "Not Ready"},
		{"ui_ready", "", "Ready"},
		{"ui_team", "Red", "Blue"},
		{"ui_team", "blue", "Red"},
		{"ui_spectate", "Play", "Spectate"},
		{"ui_spectate", "spectate", "Play"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::string(c.setting) + " " + c.before);
		cvarSystem->SetCVarString(c.setting, c.before);
		const std::string setting = c.setting;
		if (setting == "ui_ready") {
			mp.ToggleReady();
		} else if (setting == "ui_team") {
			mp.ToggleTeam();
		} else {
			mp.ToggleSpectate();
		}
		EXPECT_EQ(Setting(c.setting), c.after);
	}
	gameLocal.serverInfo.Set("si_spectators", "0");
	cvarSystem->SetCVarString("ui_spectate", "Play");
	mp.ToggleSpectate();
	EXPECT_EQ(Setting("ui_spectate"), "Play");
	EXPECT_EQ(std::string(mp.chatLines[(mp.chatNext + 4) % 5].text.Text()), "no spectators");
}

// Every command of the menu: what it does, what runs and whether the menu
// stays ("continue"), closes (none) or hands the text back.
TEST_F(MultiplayerMenuTest, MenuCommands) {
	Players({{0, "Ann"}});
	struct {
		const char *command;
		const char *result; // nullptr: the menu closes
		std::vector<std::string> ran;
		const char *setting;
		const char *value;
	} cases[] = {
		{"readytoggle ; close", nullptr, {}, "ui_ready", "Ready"},
		{"teamtoggle", nullptr, {}, "ui_team", "Blue"},
		{"spectate", nullptr, {}, "ui_spectate", "Spectate"},
		{"video medium", "continue", {}, "com_machineSpec", "1"},
		{"video HIGH", "continue", {"execMachineSpec"}, "com_machineSpec", "2"},
		{"video recommended", "continue", {"setMachineSpec"}, "com_machineSpec", "1"},
		{"video restart", "continue", {"vid_restart"}, "com_machineSpec", "1"},
		{"video", "continue", {}, "com_machineSpec", "1"},
		{"mpSkin skins/characters/player/vornguy_blue", "continue", {}, "ui_skin", "skins/characters/player/vornguy_blue"},
		{"mpSkin", "continue", {}, "ui_skin", "skins/characters/player/vornguy_green"},
		{"bind _attack MOUSE1 ; jump", "continue", {"bindunbindtwo _attack MOUSE1"}, "ui_ready", "Not Ready"},
		{"bind _attack", "continue", {}, "ui_ready", "Not Ready"},
		{"clearbind _attack", "continue", {"unbind _attack"}, "ui_ready", "Not Ready"},
		{"clearbind", "continue", {}, "ui_ready", "Not Ready"},
		{"sound volume 3", "sound volume 3", {}, "ui_ready", "Not Ready"},
		{"soundVolume", "soundVolume", {}, "ui_ready", "Not Ready"},
		{"quit ; disconnect", nullptr, {"quit"}, "ui_ready", "Not Ready"},
		{"DISCONNECT", nullptr, {"disconnect"}, "ui_ready", "Not Ready"},
		{"close ; readytoggle", nullptr, {}, "ui_ready", "Not Ready"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.command);
		for (const auto &setting : SETTINGS) {
			cvarSystem->SetCVarString(setting.first, setting.second);
		}
		cvarSystem->SetCVarInteger("com_machineSpec", 1);
		mp.ToggleMenu();
		const char *result = Command(c.command);
		if (c.result) {
			ASSERT_NE(result, nullptr);
			EXPECT_STREQ(result, c.result);
			EXPECT_EQ(mp.openMenu, 1);
		} else {
			EXPECT_EQ(result, nullptr);
			// Quitting and leaving end the level, and its menu with it.
			if (c.ran.empty()) {
				EXPECT_EQ(mp.openMenu, 0);
				EXPECT_FALSE(cvarSystem->GetCVarBool("ui_chat"));
			}
		}
		EXPECT_EQ(ran(), c.ran);
		EXPECT_EQ(Setting(c.setting), c.value);
		mp.CloseMenu();
	}
}

// A changed graphics level is shown to the menu at once; an unchanged one
// tells it nothing. Unknown words are named and the rest still runs; an
// empty command is named too.
TEST_F(MultiplayerMenuTest, VideoLevelsUnknownWordsAndEmptyCommands) {
	Players({{0, "Ann"}});
	mp.ToggleMenu();
	gameLocal.realClientTime = 777;
	menu.events.clear();
	Command("video medium");
	EXPECT_TRUE(menu.events.empty());
	Command("video ultra");
	EXPECT_EQ(Menu("com_machineSpec"), "3");
	EXPECT_EQ(menu.events, std::vector<std::string>{"changed 777"});
	common->printed.clear();
	EXPECT_STREQ(Command("jump ; mpSkin skins/characters/player/vornguy_red"), "continue");
	EXPECT_EQ(common->printed, "axMultiplayerGame::HandleGuiCommands: 'jump'\tunknown\n");
	EXPECT_EQ(Setting("ui_skin"), "skins/characters/player/vornguy_red");
	common->printed.clear();
	EXPECT_STREQ(Command(""), "continue");
	EXPECT_EQ(common->printed, "axMultiplayerGame::HandleGuiCommands: empty command\n");
}

// "play" takes a channel of one character before the sound, else plays on
// channel 1.
TEST_F(MultiplayerMenuTest, PlayTakesAnOptionalChannel) {
	Players({{0, "Ann"}});
	mp.ToggleMenu();
	Command("play 2 menu_click ; play menu_hover ; play");
	EXPECT_EQ(sound.played, (std::vector<std::string>{"menu_click on 2", "menu_hover on 1"}));
}

// The skin in use is lit among the offered ones, the first when none is.
TEST_F(MultiplayerMenuTest, SkinChoices) {
	const std::string v = "skins/characters/player/vornguy_";
	struct {
		std::string valid;
		std::string skin;
		const char *lit; // skin1 ... skin(N + 1)
	} cases[] = {
		{v + "red;" + "SKINS/characters/player/VORNGUY_BLUE;" + v + "tan", v + "blue", "0100"},
		{v + "red;" + v + "blue;" + v + "tan", v + "white", "1000"},
		{"", v + "white", "10"},
		{v + "red;;" + v + "tan", v + "tan", "0010"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.valid + " " + c.skin);
		menu.state.Clear();
		cvarSystem->SetCVarString("mod_validSkins", c.valid.c_str());
		cvarSystem->SetCVarString("ui_skin", c.skin.c_str());
		ASSERT_EQ(Setting("ui_skin"), c.skin);
		mp.FillSkinChoices();
		std::string lit;
		for (size_t i = 1; i <= std::strlen(c.lit); i++) {
			lit += Menu(axStr::FormatRotating("skin%i", static_cast<int>(i)));
		}
		EXPECT_EQ(lit, c.lit);
		EXPECT_EQ(Menu(axStr::FormatRotating("skin%i", static_cast<int>(std::strlen(c.lit)) + 1)), "(unset)");
	}
}

// The shipped menu's skin buttons, in order, are the skins offered: each
// keeps its skin as the setting and lights its own box.
TEST_F(MultiplayerMenuTest, TheShippedMenusSkinsAreKeptAndLit) {
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "reset mod_validSkins");
	const std::vector<std::string> buttons = NamesAfter(ShippedSourceFile("guis/mpmain.gui"), "\"mpSkin ", "\"");
	std::string offered;
	for (const std::string &skin : buttons) {
		offered += (offered.empty() ? "" : ";") + skin;
	}
	EXPECT_EQ(offered, Setting("mod_validSkins"));
	ASSERT_EQ(buttons.size(), 5u);
	for (size_t i = 0; i < buttons.size(); i++) {
		SCOPED_TRACE(buttons[i]);
		EXPECT_STREQ(Command(("mpSkin " + buttons[i]).c_str()), "continue");
		EXPECT_EQ(Setting("ui_skin"), buttons[i]);
		EXPECT_EQ(Menu(axStr::FormatRotating("skin%i", static_cast<int>(i + 1))), "1");
	}
}

// A chat line from the menu is said as typed, quotes and separators and
// all, and runs nothing else; the menu stays and the field empties.
TEST_F(MultiplayerMenuTest, AChatLineFromTheMenuIsOneArgument) {
	Players({{0, "Ann"}});
	mp.ToggleMenu();
	menu.state.Set("chattext", "hi \"; quit ; disconnect $ui_name");
	EXPECT_STREQ(Command("chatmessage ; close"), "continue");
	EXPECT_EQ(mp.openMenu, 1);
	EXPECT_TRUE(ran().empty());
	EXPECT_EQ(std::string(mp.chatLines[(mp.chatNext + 4) % 5].text.Text()), "Ann^0: hi \"; quit ; disconnect $ui_name");
	EXPECT_EQ(Menu("chattext"), "");
}

// The map list holds the maps of any network game type under their names,
// the server's own selected, with its screenshot.
TEST_F(MultiplayerMenuTest, TheMapListAndItsScreenshot) {
	Players({{0, "Ann"}});
	fs.maps.resize(4);
	fs.maps[0].Set("path", "maps/a");
	fs.maps[0].Set("name", "#str_maps_a");
	fs.maps[0].Set("Tourney", "1");
	fs.maps[1].Set("path", "maps/solo");
	fs.maps[1].Set("singleplayer", "1");
	fs.maps[3].Set("path", "MAPS/B");
	fs.maps[3].Set("Last Man", "1");
	mp.ToggleMenu();
	EXPECT_STREQ(Command("MAPScan ; close"), "continue");
	EXPECT_EQ(Menu("mapList_item_0"), "Alpha");
	EXPECT_EQ(Menu("mapList_item_1"), "MAPS/B");
	EXPECT_EQ(Menu("mapList_item_2"), "(unset)");
	EXPECT_EQ(mp.mapList->GetSelection(nullptr, 0), 3);
	EXPECT_EQ(Menu("current_levelshot"), "shots/MAPS/B");
	menu.state.SetInt("mapList_sel_0", 0);
	EXPECT_STREQ(Command("click_maplist"), "continue");
	EXPECT_EQ(Menu("current_levelshot"), "shots/maps/a");
	menu.state.SetInt("mapList_sel_0", -1);
	Command("click_maplist");
	EXPECT_EQ(Menu("current_levelshot"), "guis/assets/splash/pdtempa");
	fs.maps.clear();
}

// "callVote" calls the kind the menu names, on a listen server at once: a
// restart, a kick by the position in the kick list (none outside it), a
// map by the list's selection (none without one). "voteyes" and "voteno"
// answer for the local player.
TEST_F(MultiplayerMenuTest, CallingAndAnsweringVotes) {
	Players({{0, "Ann"}, {2, "Cid"}, {3, "Dee"}});
	struct {
		int kind;
		const char *value;
		int mapSelection;
		int expectedKind;
		const char *argument;
	} cases[] = {
		{axMultiplayerGame::VOTE_RESTART, "", -1, axMultiplayerGame::VOTE_RESTART, ""},
		{axMultiplayerGame::VOTE_KICK, "1", -1, axMultiplayerGame::VOTE_KICK, "2"},
		{axMultiplayerGame::VOTE_KICK, "3", -1, axMultiplayerGame::VOTE_NONE, ""},
		{axMultiplayerGame::VOTE_KICK, "-1", -1, axMultiplayerGame::VOTE_NONE, ""},
		{axMultiplayerGame::VOTE_KICK, "x", -1, axMultiplayerGame::VOTE_NONE, ""},
		{axMultiplayerGame::VOTE_KICK, "", -1, axMultiplayerGame::VOTE_NONE, ""},
		{axMultiplayerGame::VOTE_MAP, "", -1, axMultiplayerGame::VOTE_NONE, ""},
		{axMultiplayerGame::VOTE_MAP, "", 0, axMultiplayerGame::VOTE_MAP, "test"},
		{42, "", -1, axMultiplayerGame::VOTE_NONE, ""},
	};
	fs.maps.resize(1);
	// Declared as the level's name under "maps/", whose file the test's level is.
	fs.maps[0].Set("path", "test");
	fs.maps[0].Set("braskDM", "1");
	gameLocal.serverInfo.Set("si_map", "other");
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << c.kind << " '" << c.value << "' " << c.mapSelection);
		mp.voteKind = axMultiplayerGame::VOTE_NONE;
		mp.voteArgument.Empty();
		mp.ToggleMenu();
		Command("MAPScan");
		menu.state.SetInt("mapList_sel_0", c.mapSelection);
		menu.state.SetInt("voteIndex", c.kind);
		menu.state.Set("str_voteValue", c.value);
		net.sent.clear();
		EXPECT_EQ(Command("callVote"), nullptr);
		EXPECT_EQ(mp.openMenu, 0);
		EXPECT_EQ(mp.voteKind, c.expectedKind) << common->printed;
		EXPECT_EQ(std::string(mp.voteArgument.Text()), c.argument);
		EXPECT_EQ(SentTo(GM_START_VOTE).size(), c.expectedKind == axMultiplayerGame::VOTE_NONE ? 0u : 1u);
	}
	fs.maps.clear();

	// The local player called the restart and answered it; Cid answers no.
	mp.voteKind = axMultiplayerGame::VOTE_NONE;
	for (int i : {0, 2, 3}) {
		mp.clients[i].voteState = PLAYER_VOTE_NONE;
	}
	mp.ToggleMenu();
	menu.state.SetInt("voteIndex", axMultiplayerGame::VOTE_RESTART);
	Command("callVote");
	ASSERT_EQ(mp.voteKind, axMultiplayerGame::VOTE_RESTART);
	EXPECT_TRUE(mp.localVoted);
	EXPECT_EQ(mp.yesVotes, 1.0f);
	mp.localVoted = false;
	mp.clients[0].voteState = PLAYER_VOTE_WAIT;
	mp.yesVotes = 0.0f;
	mp.ToggleMenu();
	EXPECT_EQ(Menu("voteon"), "1");
	EXPECT_EQ(Command("voteno"), nullptr);
	EXPECT_TRUE(mp.localVoted);
	EXPECT_EQ(mp.noVotes, 1.0f);
	EXPECT_EQ(mp.clients[0].voteState, PLAYER_VOTE_NO);
	mp.ToggleMenu();
	EXPECT_EQ(Menu("voteon"), "0");
	mp.clients[2].voteState = PLAYER_VOTE_WAIT;
	gameLocal.localClientNum = 2;
	EXPECT_EQ(Command("VOTEYES"), nullptr);
	EXPECT_EQ(mp.yesVotes, 1.0f);
	EXPECT_EQ(mp.clients[2].voteState, PLAYER_VOTE_YES);
	gameLocal.localClientNum = 0;
	mp.voteKind = axMultiplayerGame::VOTE_NONE;
}

// The player's definition with voice phrases among its other keys, in an
// order that is neither sorted nor by case.
class VoicePhraseTest : public axMpServerTest {
protected:
	void AddGameFiles() override {
		axMpServerTest::AddGameFiles();
		std::string defs = LEAST_ENTITY_DEFS;
		const std::string plain = "entityDef player_vornmarine { \"spawnclass\" \"axPlayer\" }";
		defs.replace(defs.find(plain), plain.size(),
			"entityDef player_vornmarine { \"spawnclass\" \"axPlayer\" \"snd_voc_zulu\" \"voc_z\" "
			"\"txt_voc_zulu\" \"Zulu!\" \"snd_pain\" \"pain\" \"SND_VOC_alpha\" \"voc_a\" \"txt_voc_alpha\" \"Alpha!\" }");
		fs.AddFile(LEAST_ENTITY_DEFS_PATH, defs);
	}
};

// Phrase numbers are the definition's key order, as both sides read it;
// each number's text is its own phrase's.
TEST_F(VoicePhraseTest, PhrasesAreNumberedInTheDefinitionsKeyOrder) {
	EXPECT_STREQ(axMultiplayerGame::VoicePhraseKey(0), "snd_voc_zulu");
	EXPECT_STREQ(axMultiplayerGame::VoicePhraseKey(1), "SND_VOC_alpha");
	EXPECT_EQ(axMultiplayerGame::VoicePhraseKey(2), nullptr);
	EXPECT_EQ(axMultiplayerGame::VoicePhraseKey(-1), nullptr);
	Players({{0, "Ann"}, {1, "Bob"}});
	gameLocal.mpGame.matchState = axMultiplayerGame::WARMUP;
	gameLocal.mpGame.ProcessVoiceChat(1, false, 1);
	EXPECT_EQ(SentStrings(GM_CHAT, 0), std::vector<std::string>{"Bob|Alpha!"});
	gameLocal.mpGame.matchState = axMultiplayerGame::INACTIVE;
}

} // namespace
