// The load and save screens of the main menu and the restart menu: the list
// of save games newest first, the details of the one selected, and the
// words that load, save, overwrite and delete them; the restart menu's own
// words.
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/CommonLocal.h"
#include "framework/ImageBuild.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/SessionLocal.h"
#include "framework/services/UserInterface.h"
#include "lib/core/SafePath.h"
#include "lib/text/CmdArgs.h"
#include "lib/text/Lexer.h"
#include "platform/Sys.h"
#include "framework/services/SoundSystem.h"

namespace {

const char *const BLANK_LEVEL_SHOT = "guis/assets/blankLevelShot";

// The game directory saves are listed and opened in; none for the base game.
const char *SaveGameFolder() {
	const char *folder = cvarSystem->GetCVarString("fs_game");
	return folder[0] ? folder : nullptr;
}

// The file of a listed save with the extension.
axStr SaveGameFile(const axStr &name, const char *extension) {
	return axStr::FormatRotating("savegames/%s%s", name.Text(), extension);
}

// The three tokens of a save's description: the name as typed, the map's
// name and the level shot of an autosave. False when it cannot be read.
bool ReadDescription(const axStr &name, axStr tokens[3]) {
	axLexer src(LEXER_QUIET_ERRORS | LEXER_NO_STRING_JOIN);
	if (!src.LoadFile(SaveGameFile(name, ".txt").Text())) {
		return false;
	}
	for (int i = 0; i < 3; i++) {
		axToken token;
		if (!src.ReadToken(&token)) {
			break;
		}
		tokens[i] = token;
	}
	return true;
}

// The file's time stamp as a date and a time separated by a tab.
axStr SaveGameTime(const axStr &name) {
	int32_t stamp = 0;
	fileSystem->ReadFile(SaveGameFile(name, ".save").Text(), nullptr, &stamp);
	return Sys_TimeStampToStr(stamp);
}

}

void axSessionLocal::ListSaveGames(axStrList &names, axList<fileTime_t> &times) {
	axFileListing *files = fileSystem->ListFiles("savegames", ".save", false, false, SaveGameFolder());
	names.Clear();
	for (int i = 0; i < files->GetNumFiles(); i++) {
		names.Append(files->GetFile(i));
	}
	fileSystem->FreeFileList(files);
	times.Clear();
	for (int i = 0; i < names.Num(); i++) {
		int32_t stamp = 0;
		fileSystem->ReadFile(axStr::FormatRotating("savegames/%s", names[i].Text()), nullptr, &stamp);
		names[i].StripLeading('/');
		names[i].StripFileExtension();
		times.Append({i, stamp});
	}
	// Newest first; saves of one second keep no order of their own.
	times.Sort([](const fileTime_t *a, const fileTime_t *b) {
		return b->timeStamp < a->timeStamp ? -1 : b->timeStamp > a->timeStamp ? 1 : 0;
	});
}

void axSessionLocal::SetSaveGameGuiVars() {
	if (!activeGui) {
		return;
	}
	saveGameList.Clear();
	axStrList names;
	axList<fileTime_t> times;
	ListSaveGames(names, times);
	for (int i = 0; i < times.Num(); i++) {
		const axStr &name = names[times[i].index];
		saveGameList.Append(name);
		axStr tokens[3];
		axStr item = ReadDescription(name, tokens) ? tokens[0] : name;
		item += "\t";
		item += SaveGameTime(name);
		activeGui->SetStateString(axStr::FormatRotating("loadgame_item_%i", i), item.Text());
	}
	activeGui->DeleteStateVar(axStr::FormatRotating("loadgame_item_%i", saveGameList.Num()));
	activeGui->SetStateString("loadgame_sel_0", "-1");
	activeGui->SetStateString("loadgame_shot", BLANK_LEVEL_SHOT);
}

bool axSessionLocal::SaveGameFileName(const char *saveName, axStr &fileName) {
	axStr name = saveName;
	CleanSaveName(name);
	fileName = "savegames/";
	fileName += name;
	fileName.SetFileExtension(".save");
	// The scrubbing leaves no separator or dot a folder could come from; the
	// check says so for every path the menu opens.
	if (!IsSafeRelativePath(fileName.Text())) {
		common->Printf("Refused the save game name '%s'\n", saveName);
		return false;
	}
	return true;
}

bool axSessionLocal::HandleSaveGameMenuCommand(const axCmdArgs &args, int &index) {
	const char *word = args.Argv(index - 1);
	const int selection = activeGui ? activeGui->GetStateInt("loadgame_sel_0") : -1;
	const bool selected = selection >= 0 && selection < saveGameList.Num();
	if (!axStr::CompareNoCase(word, "loadGame")) {
		if (selected) {
			LoadGame(saveGameList[selection].Text());
		}
		return true;
	}
	if (!axStr::CompareNoCase(word, "saveGame")) {
		// Nothing typed ends the word here: what follows is the list's next
		// command, not an overwrite argument.
		const axStr saveName = activeGui ? activeGui->GetStateString("saveGameName") : "";
		if (!saveName.Length()) {
			return true;
		}
		bool overwrite = false;
		if (index < args.Argc()) {
			overwrite = atoi(args.Argv(index++)) != 0;
		}
		axStr fileName;
		if (!SaveGameFileName(saveName.Text(), fileName)) {
			return true;
		}
		if (!overwrite) {
			if (axFile *existing = fileSystem->OpenFileRead(fileName.Text(), true, SaveGameFolder())) {
				fileSystem->CloseFile(existing);
				axStr name = fileName;
				name.StripLeadingOnce("savegames/");
				name.StripFileExtension();
				axStr tokens[3];
				const bool autosave = ReadDescription(name, tokens) && tokens[2].Length();
				activeGui->HandleNamedEvent(autosave ? "autosaveOverwriteError" : "saveGameOverwrite");
				return true;
			}
		}
		const bool saved = SaveGame(saveName.Text(), false);
		SetSaveGameGuiVars();
		if (activeGui) {
			// The menu shows what became of the save, which the console
			// alone said before.
			activeGui->HandleNamedEvent(saved ? "saveGameMade" : "saveGameFailed");
			activeGui->StateChanged(com_frameTime);
		}
		return true;
	}
	if (!axStr::CompareNoCase(word, "deleteGame")) {
		if (selected) {
			const axStr name = saveGameList[selection];
			for (const char *extension : {".save", ".tga", ".txt"}) {
				fileSystem->RemoveFile(SaveGameFile(name, extension).Text());
			}
			SetSaveGameGuiVars();
			activeGui->StateChanged(com_frameTime);
		}
		return true;
	}
	if (!axStr::CompareNoCase(word, "updateSaveGameInfo")) {
		if (selected) {
			const axStr &name = saveGameList[selection];
			axStr tokens[3];
			if (!ReadDescription(name, tokens)) {
				tokens[0] = name;
				tokens[1] = name;
				tokens[2].Empty();
			}
			axStr shot = tokens[2].Length() ? tokens[2] : SaveGameFile(name, ".tga");
			if (const axMaterial *material = declManager->FindMaterial(shot.Text())) {
				imageBuild->ReloadImages(material);
			}
			activeGui->SetStateString("loadgame_shot", shot.Text());
			axStr plain = tokens[0];
			if (plain.Length()) {
				axStr::RemoveColors(&plain[0]);
			}
			activeGui->SetStateString("saveGameName", plain.Text());
			activeGui->SetStateString("saveGameDescription", tokens[1].Text());
			const axStr stamp = SaveGameTime(name);
			const int tab = stamp.FindChar('\t');
			activeGui->SetStateString("saveGameDate", tab < 0 ? stamp.Text() : stamp.Left(tab).Text());
			activeGui->SetStateString("saveGameTime", tab < 0 ? "" : stamp.Text() + tab + 1);
		}
		return true;
	}
	return false;
}

void axSessionLocal::HandleRestartMenuCommands(const char *menuCommand) {
	const axCmdArgs args(menuCommand, false);
	for (int i = 0; i < args.Argc();) {
		const char *word = args.Argv(i++);
		if (HandleSaveGameMenuCommand(args, i)) {
			continue;
		}
		if (!axStr::CompareNoCase(word, "restart")) {
			const axStr mapName = spawnData.serverInfo.GetString("si_map");
			if (!LoadGame(AutosaveName(mapName.Text()).Text())) {
				GoToMap(mapName.Text());
			}
		} else if (!axStr::CompareNoCase(word, "quit")) {
			ExitMenu();
			common->Quit();
			return;
		} else if (!axStr::CompareNoCase(word, "exec")) {
			if (i < args.Argc()) {
				cmdSystem->BufferCommandText(CMD_EXEC_APPEND, args.Argv(i++));
			}
		} else if (!axStr::CompareNoCase(word, "play")) {
			if (i < args.Argc()) {
				// The game's own sounds: the menu's world is not the one heard.
				const char *shader = args.Argv(i++);
				if (soundWorld) {
					soundWorld->PlayShaderDirectly(shader, -1);
				}
			}
		}
	}
}
