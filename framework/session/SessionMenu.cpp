// The session GUIs in front of the game: bringing one up and taking it away,
// pumping it each frame, and routing its commands to the handler of the GUI
// that produced them.
#include "framework/CVarSystem.h"
#include "framework/CommonLocal.h"
#include "framework/Console.h"
#include "framework/KeyInput.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/SessionLocal.h"
#include "framework/services/Game.h"
#include "framework/services/UserInterface.h"
#include "lib/text/CmdArgs.h"
#include "lib/text/LangDict.h"
#include "platform/Input.h"
#include "framework/services/SoundSystem.h"

namespace {

// A GUI's frame without input.
const char *PumpGui(axUserInterface *gui) {
	// The zeroed event still lets the GUI advance to the current time; the return value is the
	// command it produced, if any.
	const sysEvent_t none = {};
	return gui->HandleEvent(&none, com_frameTime);
}

}

void axSessionLocal::StartMenu(bool playIntro) {
	// A main menu already up is left alone, so its intro does not start again.
	if (activeGui && activeGui == mainMenuGui) {
		return;
	}
	if (playbackDemo) {
		UnloadMap();
	}
	if (soundWorld && !soundWorld->IsPaused()) {
		// Paused while the menu is up; ExitMenu is the counterpart that resumes it.
		soundWorld->Pause();
	}
	soundSystem->SetPlayingSoundWorld(menuSoundWorld);
	SetGUI(mainMenuGui, nullptr);
	if (mainMenuGui) {
		mainMenuGui->HandleNamedEvent(playIntro ? "playIntro" : "noIntro");
		const char *gameList = fileSystem->HasExpansion() ? "#str_07202" : "#str_07212";
		mainMenuGui->SetStateString("game_list", common->GetLanguageDict()->GetString(gameList));
	}
	console->Close();
}

void axSessionLocal::SetGUI(axUserInterface *gui, HandleGuiCommand_t handle) {
	// Set before the variables are filled in below, because SetModsMenuGuiVars writes through
	// activeGui.
	activeGui = gui;
	activeGuiHandler = handle;
	// A new GUI replaces a message box that was up; clearing these keeps the old GUI from being
	// brought back later.
	if (msgBoxRestoreGui) {
		common->DevPrintf("axSessionLocal::SetGUI: cleared an active message box\n");
		msgBoxRestoreGui = nullptr;
		msgBoxRunning = false;
	}
	if (!gui) {
		return;
	}
	if (gui == mainMenuGui) {
		SetSaveGameGuiVars();
		SetMainMenuGuiVars();
	} else if (gui == restartMenuGui) {
		SetSaveGameGuiVars();
	}
	// One frame before activation lets the GUI take in the state just set. A command it returns is
	// dropped.
	PumpGui(gui);
	gui->Activate(true, com_frameTime);
}

// Unlike SetGUI with null, this also gives the sound back to the level and resumes it.
void axSessionLocal::ExitMenu() {
	activeGui = nullptr;
	soundSystem->SetPlayingSoundWorld(soundWorld);
	if (soundWorld && soundWorld->IsPaused()) {
		soundWorld->UnPause();
	}
}

void axSessionLocal::RunGuiFrameEvents() {
	// The player's commands are blocked while the console or a GUI has the input.
	usercmdGen->InhibitUsercmd(INHIBIT_SESSION, console->Active() || activeGui);
	// While the level has the screen the mouse is held, so that turning by
	// mouse motion never stops at the window's edge; a map load releases it.
	if (mapRunning && !console->Active() && !activeGui) {
		Sys_HoldMouseCursor();
	}
	axUserInterface *gui = testGui ? testGui : activeGui;
	if (!gui) {
		return;
	}
	const char *command = PumpGui(gui);
	if (command && command[0]) {
		DispatchCommand(activeGui, command);
	}
}

void axSessionLocal::HandleMenuEvent(const sysEvent_t *event) {
	if (!activeGui) {
		return;
	}
	const char *command = activeGui->HandleEvent(event, com_frameTime);
	// A command means the GUI used the event, so the function keys below see only events that
	// produced none.
	if (command && command[0]) {
		DispatchCommand(activeGui, command);
		return;
	}
	// Function-key bindings work while a menu is up.
	if (event->type == SE_KEY && event->value2 == 1 && event->value >= K_F1 && event->value <= K_F12) {
		axKeyInput::ExecuteBinding(event->value);
	}
}

// Routes a command by the GUI it came from; null stands for the active one. The main menu's
// commands end here, while the others go on to HandleInGameCommands when doInGame is set.
void axSessionLocal::DispatchCommand(axUserInterface *gui, const char *menuCommand, bool doInGame) {
	if (!gui) {
		gui = activeGui;
	}
	if (gui && gui == mainMenuGui) {
		HandleMainMenuCommands(menuCommand);
		return;
	}
	if (gui && gui == introGui) {
		HandleIntroMenuCommands(menuCommand);
	} else if (gui && gui == msgBoxGui) {
		HandleMsgCommands(menuCommand);
	} else if (gui && gui == takeNotesGui) {
		HandleNoteCommands(menuCommand);
	} else if (gui && gui == restartMenuGui) {
		HandleRestartMenuCommands(menuCommand);
	} else if (game && activeGui && activeGui->State().GetInt("gameDraw")) {
		// The game's answer decides what follows: null closes the GUI, "main" opens the main menu,
		// and one such as "sound eax" is run as a main menu command. Another answer has no effect.
		const char *answer = game->HandleGuiCommands(menuCommand);
		if (!answer) {
			activeGui = nullptr;
		} else if (!axStr::CompareNoCase(answer, "main")) {
			StartMenu();
		} else if (!axStr::CompareN(answer, "sound ", 6)) {
			HandleMainMenuCommands(answer);
		}
	} else if (activeGuiHandler) {
		// True means the handler dealt with the command fully, and the in-game handling is
		// skipped.
		if (activeGuiHandler(menuCommand)) {
			return;
		}
	} else if (!doInGame) {
		common->DevPrintf("axSessionLocal::DispatchCommand: no dispatch found for command '%s'\n", menuCommand);
		return;
	}
	if (doInGame) {
		HandleInGameCommands(menuCommand);
	}
}

void axSessionLocal::HandleInGameCommands(const char *menuCommand) {
	const axCmdArgs args(menuCommand, false);
	if (!axStr::CompareNoCase(args.Argv(0), "close") && activeGui) {
		// The GUI gets a last frame before it is deactivated.
		PumpGui(activeGui);
		activeGui->Activate(false, com_frameTime);
		activeGui = nullptr;
	}
}

void axSessionLocal::HandleIntroMenuCommands(const char *menuCommand) {
	const axCmdArgs args(menuCommand, false);
	for (int i = 0; i < args.Argc();) {
		const char *word = args.Argv(i++);
		// The main menu loaded the level before showing the intro, so starting the game only means
		// silencing the intro and uncovering the level.
		if (!axStr::CompareNoCase(word, "startGame")) {
			if (menuSoundWorld) {
				menuSoundWorld->ClearAllSoundEmitters();
			}
			ExitMenu();
		} else if (!axStr::CompareNoCase(word, "play")) {
			if (i < args.Argc()) {
				const char *shader = args.Argv(i++);
				if (menuSoundWorld) {
					menuSoundWorld->PlayShaderDirectly(shader, -1);
				}
			}
		}
	}
}

void axSessionLocal::SetMainMenuGuiVars() {
	mainMenuGui->SetStateString("serverlist_sel_0", "-1");
	mainMenuGui->SetStateString("serverlist_selid_0", "-1");
	mainMenuGui->SetStateInt("com_machineSpec", com_machineSpec.GetInteger());
	mainMenuGui->SetStateString("inetGame", "");
	mainMenuGui->SetKeyBindingNames();
	// "0" without a level, "1" in single player, "2" in a network game.
	mainMenuGui->SetStateString("inGame", !mapRunning ? "0" : IsMultiplayer() ? "2" : "1");
	mainMenuGui->SetStateString("nightmare", cvarSystem->GetCVarBool("g_nightmare") ? "1" : "0");
	mainMenuGui->SetStateString("browser_levelshot", "guis/assets/splash/pdtempa");
	SetMainMenuSkin();
	SetModsMenuGuiVars();
	mainMenuGui->SetStateString("driver_prompt", "0");
}

// Fills the mod list of the GUI and modList side by side, so that a selected row can be used as an
// index by "loadMod". Needs activeGui to be set.
void axSessionLocal::SetModsMenuGuiVars() {
	axModListing *list = fileSystem->ListMods();
	const int count = list ? list->mods.Num() : 0;
	modList.SetNum(count);
	for (int i = 0; i < count; i++) {
		activeGui->SetStateString(axStr::FormatRotating("modsList_item_%i", i), list->descriptions[i].Text());
		// Copied, since the listing is freed below while modList has to last until a mod is
		// chosen.
		modList[i] = list->mods[i];
	}
	// Removes the entry after the last. If five mods were listed before and three are now, items 0
	// to 2 are set and item 3 goes.
	activeGui->DeleteStateVar(axStr::FormatRotating("modsList_item_%i", count));
	activeGui->SetStateString("modsList_sel_0", "-1");
	if (list) {
		fileSystem->FreeModList(list);
	}
}

void axSessionLocal::SetMainMenuSkin() {
	// Every piece between the separators counts, an empty one too; an empty
	// text has none.
	axStrList skins;
	axStr piece;
	const char *valid = cvarSystem->GetCVarString("mod_validSkins");
	// The condition only keeps an empty text out; otherwise the loop ends at the break, after the
	// terminator has closed the last piece. "a;;b" gives "a", "" and "b".
	for (const char *c = valid; *valid; c++) {
		if (*c == ';' || !*c) {
			skins.Append(piece);
			piece.Empty();
			if (!*c) {
				break;
			}
		} else {
			piece.Append(*c);
		}
	}
	const char *current = cvarSystem->GetCVarString("ui_skin");
	// Skins count from 1 in the GUI, and the first is chosen when ui_skin matches none.
	int selected = 1;
	for (int i = 0; i < skins.Num(); i++) {
		if (!skins[i].CompareNoCase(current)) {
			selected = i + 1;
		}
	}
	// Clears one flag more than there are skins, so skin1 is reset even with an empty list.
	for (int i = 1; i <= skins.Num() + 1; i++) {
		mainMenuGui->SetStateInt(axStr::FormatRotating("skin%i", i), 0);
	}
	mainMenuGui->SetStateInt(axStr::FormatRotating("skin%i", selected), 1);
}
