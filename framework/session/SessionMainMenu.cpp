// The main menu's words: a new game, hosting and joining network games,
// the server and map lists, mods, key bindings, sound and video settings,
// menu sounds and quitting.
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/CommonLocal.h"
#include "framework/KeyInput.h"
#include "framework/services/NetworkFront.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/SessionLocal.h"
#include "framework/services/Game.h"
#include "framework/services/ListGui.h"
#include "framework/services/UserInterface.h"
#include "lib/text/CmdArgs.h"
#include "lib/text/LangDict.h"
#include "framework/services/SoundSystem.h"

// Turns the command text a menu GUI produces into actions. The text is split into words, and
// HandleMainMenuWord acts on one word at a time, taking arguments from the same list through a
// shared index. Choices made in the menu arrive as state strings of the GUIs and leave mostly as
// cvars, which ScanMaps, StartMultiplayer, SoundSettings and VideoSettings read back. Quitting,
// connecting to a server or spawning one ends the command: the handler returns false and the words
// after it are dropped.
axCVar gui_configServerRate("gui_configServerRate", "0", CVAR_GUI | CVAR_ARCHIVE | CVAR_ROM | CVAR_INTEGER, "");

namespace {

const char *Localized(const char *key) {
	return common->GetLanguageDict()->GetString(key);
}

// The language text with its "%d" filled in: the text is data, never a format.
axStr WithNumber(const char *text, int number) {
	axStr filled = text;
	const int at = axStr::FindText(filled.Text(), "%d");
	if (at >= 0) {
		// The + 2 steps over the two characters of "%d". For "Max %d now" and 3, at is 4, so the
		// result joins "Max ", "3" and " now". A text without the mark is returned unchanged.
		filled = filled.Left(at) + axStr::FormatRotating("%d", number) + (filled.Text() + at + 2);
	}
	return filled;
}

void ExecuteNow(const char *text) {
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, text);
}

// The browser's sort field a menu word names, -1 for another word.
int SortField(const char *word) {
	// The position in this table is the value handed to SetSorting, so the order matters:
	// "sortPlayers" gives 2.
	static const char *const words[] = {"sortPing", "sortServerName", "sortPlayers", "sortGameType", "sortMap",
		"sortGame"};
	for (int i = 0; i < static_cast<int>(sizeof(words) / sizeof(words[0])); i++) {
		if (!axStr::CompareNoCase(word, words[i])) {
			return i;
		}
	}
	return -1;
}

// A leading decimal number of the GUI's state; 0 without one.
int StateNumber(const axUserInterface *gui, const char *key) {
	// A null GUI reads as 0 too, so callers pass activeGui or mainMenuGui unchecked.
	return gui ? atoi(gui->GetStateString(key, "0")) : 0;
}

// The server's upstream rate of a rate class and the remote clients it
// carries; false for a class that leaves the rate alone.
bool ServerRate(int rateClass, int &rate, int &clients) {
	// Indexed by class minus one: class 2 gives a rate of 9500 and 3 clients. When the result is
	// false, rate keeps the caller's value while clients becomes 0.
	static const int rates[][2] = {{8000, 2}, {9500, 3}, {10500, 4}, {14000, 4}};
	if (rateClass < 1 || rateClass > 4) {
		clients = 0;
		return false;
	}
	rate = rates[rateClass - 1][0];
	clients = rates[rateClass - 1][1];
	return true;
}

}

void axSessionLocal::HandleMainMenuCommands(const char *menuCommand) {
	const axCmdArgs args(menuCommand, false);
	// The loop header has no increment: i is a cursor shared with the handlers, and whoever takes
	// an argument advances it.
	for (int i = 0; i < args.Argc();) {
		const char *word = args.Argv(i++);
		// The save game handler looks first, with i already past the word. If it claims the word,
		// neither the game nor HandleMainMenuWord sees it.
		if (HandleSaveGameMenuCommand(args, i)) {
			continue;
		}
		// The game is only told of the word; it cannot claim it, so HandleMainMenuWord runs as
		// well.
		if (game) {
			game->HandleMainMenuCommands(word, activeGui);
		}
		if (!HandleMainMenuWord(word, args, i)) {
			return;
		}
	}
}

// Returns false to drop the rest of the command. An unknown word matches no branch and returns
// true, so whatever followed it as an argument is then tried as a word of its own.
bool axSessionLocal::HandleMainMenuWord(const char *word, const axCmdArgs &args, int &i) {
	// A missing argument reads as "".
	auto next = [&args, &i]() { return i < args.Argc() ? args.Argv(i++) : ""; };
	auto is = [word](const char *name) { return !axStr::CompareNoCase(word, name); };

	if (is("startGame")) {
		// Set first, because BeginNewGame, when it goes ahead, loads the whole level before it
		// returns.
		cvarSystem->SetCVarInteger("g_skill", StateNumber(mainMenuGui, "skill"));
		const char *map = i < args.Argc() ? args.Argv(i++) : "game/mars_city1";
		BeginNewGame(map, false);
		common->GUIFrame(false, false);
		// GoToMap ends by clearing the active GUI, so the intro can only be put up after
		// BeginNewGame.
		SetGUI(introGui, nullptr);
		if (introGui) {
			introGui->StateChanged(com_frameTime, true);
		}
		// The level load switched to the level's sound world; the intro plays its sounds through
		// the menu's.
		soundSystem->SetPlayingSoundWorld(menuSoundWorld);
	} else if (is("quit")) {
		ExitMenu();
		common->Quit();
		return false;
	} else if (is("loadMod")) {
		const int choice = StateNumber(activeGui, "modsList_sel_0");
		// The selection indexes modList, which SetModsMenuGuiVars fills in the same order as the
		// GUI's items. The "-1" it sets for no selection fails this test.
		if (choice >= 0 && choice < modList.Num()) {
			const axStr &mod = modList[choice];
			cvarSystem->SetCVarString("fs_game", mod.Text());
			// Two mods run on top of another one, so they also need a base; for the others the
			// base is emptied, or an earlier choice would linger.
			const bool gorb = !mod.CompareNoCase("mosk") || !mod.CompareNoCase("tallowgorb");
			cvarSystem->SetCVarString("fs_game_base", gorb ? "gorb" : "");
			// Appended to the command buffer rather than run here, so this handler finishes before
			// the engine reloads.
			cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "reloadEngine menu\n");
		}
	} else if (is("UpdateServers") || is("RefreshServers")) {
		// On a LAN both words do the same scan; they differ only for the internet list.
		if (StateNumber(activeGui, "lanSet")) {
			ExecuteNow("LANScan");
		} else if (is("UpdateServers")) {
			networkFront->RequestServerList();
		} else {
			networkFront->NetScan();
		}
	} else if (is("FilterServers")) {
		networkFront->ApplyFilter();
	} else if (const int sort = SortField(word); sort >= 0) {
		networkFront->SetSorting(sort);
	} else if (is("serverList")) {
		networkFront->ShowSelected();
	} else if (is("CheckUpdate") || is("CheckUpdate2")) {
		networkFront->SendVersionCheck(is("CheckUpdate2"));
	} else if (is("LANConnect")) {
		ExecuteNow(axStr::FormatRotating("Connect %d\n", StateNumber(activeGui, "serverList_selid_0")));
		return false;
	} else if (is("MAPScan")) {
		ScanMaps();
	} else if (is("click_mapList")) {
		// The selection is used as a map index, which is the id ScanMaps gave the entry. With no
		// selection si_map keeps its value.
		const int map = mapListGui ? mapListGui->GetSelection(nullptr, 0) : -1;
		if (const axDict *decl = map >= 0 ? fileSystem->GetMapDecl(map) : nullptr) {
			cvarSystem->SetCVarString("si_map", decl->GetString("path"));
		}
		UpdateLevelShot();
	} else if (is("inetConnect")) {
		const axStr address = mainMenuGui ? mainMenuGui->GetStateString("inetGame") : "";
		// An empty address does nothing, and the words after it still run.
		if (address.Length()) {
			ExecuteNow(axStr::FormatRotating("connect %s", address.Text()));
			return false;
		}
	} else if (is("startMultiplayer")) {
		if (StartMultiplayer()) {
			return false;
		}
	} else if (is("mpSkin")) {
		// SetMainMenuSkin reads ui_skin back, so the cvar has to be set before the call.
		cvarSystem->SetCVarString("ui_skin", next());
		SetMainMenuSkin();
	} else if (is("close")) {
		// Without a running map there is no level to go back to, and the word is ignored.
		if (mapRunning) {
			ExitMenu();
		}
	} else if (is("resetdefaults")) {
		ExecuteNow("exec default.cfg");
		if (mainMenuGui) {
			mainMenuGui->SetKeyBindingNames();
		}
	} else if (is("bind")) {
		// Both the key and the command must be there. With only one left neither is consumed, and
		// that one is read next as a word.
		if (i + 1 < args.Argc()) {
			const int key = atoi(args.Argv(i++));
			const char *command = args.Argv(i++);
			// A command already on two keys is unbound before a third key takes it. Binding again
			// a key it already has skips this, so the other key survives.
			if (axKeyInput::CountBindings(command) > 1 && !axKeyInput::IsBoundTo(key, command)) {
				axKeyInput::UnbindCommand(command);
			}
			axKeyInput::SetKeyBinding(key, command);
			if (mainMenuGui) {
				mainMenuGui->SetKeyBindingNames();
			}
		}
	} else if (is("play")) {
		if (i < args.Argc()) {
			const char *sound = args.Argv(i++);
			int channel = 1;
			// A one-character argument is the channel, and the sound follows it: "play 3 foo"
			// plays foo on channel 3, "play foo" plays it on channel 1.
			if (std::strlen(sound) == 1) {
				channel = atoi(sound);
				sound = next();
			}
			if (menuSoundWorld) {
				menuSoundWorld->PlayShaderDirectly(sound, channel);
			}
		}
	} else if (is("music")) {
		if (i < args.Argc()) {
			const char *sound = args.Argv(i++);
			if (menuSoundWorld) {
				menuSoundWorld->PlayShaderDirectly(sound, 2);
			}
		}
	} else if (is("sound")) {
		SoundSettings(next());
	} else if (is("video")) {
		VideoSettings(next());
	} else if (is("clearBind")) {
		if (i < args.Argc()) {
			axKeyInput::UnbindCommand(args.Argv(i++));
			if (mainMenuGui) {
				mainMenuGui->SetKeyBindingNames();
			}
		}
	} else if (is("chatdone")) {
		if (activeGui) {
			activeGui->SetStateString("chattext", "");
		}
	} else if (is("exec")) {
		ExecuteMenuCommand(next());
	} else if (is("loadBinds")) {
		if (mainMenuGui) {
			mainMenuGui->SetKeyBindingNames();
		}
	} else if (is("systemCvars")) {
		if (activeGui) {
			activeGui->HandleNamedEvent("cvar read render");
			activeGui->HandleNamedEvent("cvar read sound");
		}
	} else if (is("punkbuster")) {
		// Its value is not used.
		next();
		networkFront->ApplyFilter();
	}
	return true;
}

// Refills the map list for the current game type and then sets si_map from the list's selection,
// so the cvar may change when its map does not suit the game type.
void axSessionLocal::ScanMaps() {
	axStr gameType = cvarSystem->GetCVarString("si_gameType");
	// A menu for hosting has no use for the single player type, so both that and an empty one list
	// the Deathmatch maps.
	if (!gameType.Length() || !gameType.CompareNoCase("singleplayer")) {
		gameType = "Deathmatch";
	}
	const axStr current = cvarSystem->GetCVarString("si_map");
	if (mapListGui) {
		mapListGui->Clear();
		// The first row is the fallback; the loop moves the selection if the current map is in the
		// list.
		mapListGui->SetSelection(0);
	}
	for (int i = 0; i < fileSystem->GetNumMaps(); i++) {
		const axDict *decl = fileSystem->GetMapDecl(i);
		// A map supports a game type when its declaration holds a non-zero number under the type's
		// name.
		if (!decl || !decl->GetInt(gameType.Text())) {
			continue;
		}
		const char *name = decl->GetString("name");
		const char *shown = Localized(name[0] ? name : decl->GetString("path"));
		if (mapListGui) {
			// The id is the map's index, while SetSelection takes a row. If maps 0, 2 and 5 pass
			// the test, the last one has id 5 but row 2, which is Num() - 1 just after adding it.
			mapListGui->Add(i, shown);
			if (!current.CompareNoCase(decl->GetString("path"))) {
				mapListGui->SetSelection(mapListGui->Num() - 1);
			}
		}
	}
	const int map = mapListGui ? mapListGui->GetSelection(nullptr, 0) : -1;
	const axDict *decl = map >= 0 ? fileSystem->GetMapDecl(map) : nullptr;
	// An empty list, or none at all, leaves si_map empty.
	cvarSystem->SetCVarString("si_map", decl ? decl->GetString("path") : "");
	UpdateLevelShot();
}

void axSessionLocal::UpdateLevelShot() {
	char shot[1024] = "";
	fileSystem->FindMapScreenshot(cvarSystem->GetCVarString("si_map"), shot, sizeof(shot));
	if (mainMenuGui) {
		mainMenuGui->SetStateString("current_levelshot", shot);
	}
}

// Returns true once the menu is closed and the server command queued, false when the player backs
// out of a question. Cvars set before that point keep their new values.
bool axSessionLocal::StartMultiplayer() {
	const bool dedicated = StateNumber(activeGui, "dedicated") != 0;
	cvarSystem->SetCVarBool("net_LANServer", StateNumber(activeGui, "server_type") != 0);
	const bool lan = cvarSystem->GetCVarBool("net_LANServer");
	const int rateClass = gui_configServerRate.GetInteger();
	if (rateClass > 0) {
		// Class 5 and LAN games take one fixed rate and skip the check of the player count.
		if (rateClass == 5 || lan) {
			cvarSystem->SetCVarInteger("net_serverMaxClientRate", 25600);
		} else {
			// The player at a server that is not dedicated is no remote client, so one is taken
			// off.
			const int remote = cvarSystem->GetCVarInteger("si_maxPlayers") - (dedicated ? 0 : 1);
			int rate = 0;
			int cap = 0;
			if (ServerRate(rateClass, rate, cap)) {
				cvarSystem->SetCVarInteger("net_serverMaxClientRate", rate);
			}
			if (remote > cap) {
				// With class 2, which carries 3 remote clients, and si_maxPlayers at 6, remote is
				// 5 and the offer is 4 players; a dedicated server with the same settings is
				// offered 3.
				const int offered = dedicated ? cap : cap + 1;
				const char *answer = MessageBox(MSG_OKCANCEL, WithNumber(Localized("#str_04315"), offered).Text(),
					Localized("#str_04316"), true, "OK");
				// A null or empty answer counts as a refusal.
				if (!answer || !answer[0]) {
					return false;
				}
				cvarSystem->SetCVarInteger("si_maxPlayers", offered);
			}
		}
	}
	if (dedicated) {
		cvarSystem->SetCVarInteger("net_serverDedicated", 1);
	} else {
		// Tested after the cut above, which may still leave too many: class 4 offers 5 players, so
		// this question follows.
		if (!lan && cvarSystem->GetCVarInteger("si_maxPlayers") > 4) {
			const char *answer =
				MessageBox(MSG_YESNO, Localized("#str_00100625"), Localized("#str_00100626"), true, "yes");
			if (!answer || !answer[0]) {
				return false;
			}
		}
		cvarSystem->SetCVarInteger("net_serverDedicated", 0);
	}
	ExitMenu();
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "SpawnServer\n");
	return true;
}

void axSessionLocal::SoundSettings(const char *what) {
	if (!what[0] || !axStr::CompareNoCase(what, "speakers")) {
		// Read before and after the restart, because restarting may change the count; the message
		// appears only if it did.
		const int speakers = cvarSystem->GetCVarInteger("s_numberOfSpeakers");
		ExecuteNow("s_restart\n");
		if (speakers != cvarSystem->GetCVarInteger("s_numberOfSpeakers")) {
			MessageBox(MSG_OK, Localized("#str_07230"), Localized("#str_04141"), true);
		}
	} else if (!axStr::CompareNoCase(what, "eax")) {
		// Picks the message to show, null for none. States 0 and -1 switch the reverb off, each
		// with its own text; 1 leaves it on with the default text, and another state leaves it on
		// silently.
		const char *message = "#str_04137";
		if (cvarSystem->GetCVarBool("s_useEAXReverb")) {
			const int state = soundSystem->GetEFXState();
			if (state == 0 || state == -1) {
				cvarSystem->SetCVarBool("s_useEAXReverb", false);
				message = state == 0 ? "#str_07232" : "#str_07233";
			} else if (state != 1) {
				message = nullptr;
			}
		}
		if (message) {
			MessageBox(MSG_OK, Localized(message), Localized("#str_07231"), true);
		}
	} else if (!axStr::CompareNoCase(what, "drivar")) {
		ExecuteNow("s_restart\n");
	}
}

void axSessionLocal::VideoSettings(const char *what) {
	// Remembered so that the named levels and "recommended" share the one test for a change below.
	const int spec = cvarSystem->GetCVarInteger("com_machineSpec");
	static const char *const specs[] = {"low", "medium", "high", "ultra"};
	for (int level = 0; level < 4; level++) {
		if (!axStr::CompareNoCase(what, specs[level])) {
			// The position in the table is the stored value: "high" stores 2.
			cvarSystem->SetCVarInteger("com_machineSpec", level);
		}
	}
	if (!axStr::CompareNoCase(what, "recommended")) {
		ExecuteNow("setMachineSpec\n");
	}
	// Picking the level already in use changes nothing, so execMachineSpec is not run again.
	if (spec != cvarSystem->GetCVarInteger("com_machineSpec") && activeGui) {
		activeGui->SetStateInt("com_machineSpec", cvarSystem->GetCVarInteger("com_machineSpec"));
		activeGui->StateChanged(com_frameTime);
		ExecuteNow("execMachineSpec\n");
	}
	if (!axStr::CompareNoCase(what, "restart")) {
		if (activeGui) {
			// Sent before vid_restart, so that what the GUI writes is in place when the restart
			// runs.
			activeGui->HandleNamedEvent("cvar write render");
		}
		ExecuteNow("vid_restart\n");
	}
}

void axSessionLocal::ExecuteMenuCommand(const char *command) {
	// A copy, taken before the command runs: cvar_restart resets the cvars, and the language has
	// to be put back at the end.
	const axStr language = cvarSystem->GetCVarString("sys_lang");
	ExecuteNow(command);
	if (axStr::CompareNoCase(command, "cvar_restart")) {
		return;
	}
	ExecuteNow("exec default.cfg");
	ExecuteNow("setMachineSpec\n");
	const axStr brightness = cvarSystem->GetCVarString("r_brightness");
	// Going through 0 makes this a real change of the cvar although it ends at the value it had.
	cvarSystem->SetCVarFloat("r_brightness", 0.0f);
	cvarSystem->SetCVarString("r_brightness", brightness.Text());
	cvarSystem->SetModifiedFlags(CVAR_USERINFO);
	if (activeGui) {
		activeGui->SetStateInt("com_machineSpec", cvarSystem->GetCVarInteger("com_machineSpec"));
	}
	cvarSystem->SetCVarString("sys_lang", language.Text());
}
