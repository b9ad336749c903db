// Save and load of games: the session's header and file set around the
// game's own state.
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/CommonLocal.h"
#include "framework/Console.h"
#include "framework/decl/DeclEntityDef.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/SessionLocal.h"
#include "framework/services/Game.h"
#include "lib/core/Swap.h"
#include "lib/text/CmdArgs.h"
#include "lib/text/LangDict.h"
#include "platform/Files.h"
#include "framework/services/RenderSystem.h"
#include "framework/services/SoundSystem.h"

const char *const SESSION_GAME_VERSION = "Vorn3 1.5.6 Vitreo AmigaOS4";

namespace {

// Below this many megabytes free no save is started.
constexpr int MIN_SAVE_FREE_MB = 25;
// A dictionary string's longest text: the reader's buffer less its terminator.
constexpr int MAX_DICT_STRING = 1023;
// Appended to each file of a save until the whole save is written.
const char *const TEMP_SUFFIX = ".tmp";

const char *Localized(const char *key) {
	return common->GetLanguageDict()->GetString(key);
}

// A length-prefixed string that lies wholly in the file.
bool ReadHeaderString(axFile *f, axStr &text) {
	int length = 0;
	if (f->ReadInt(length) != 4 || length < 0 || length > f->Length() - f->Tell()) {
		return false;
	}
	text.Empty();
	text.EnsureAlloced(length + 1, false);
	for (int i = 0; i < length; i++) {
		text.Append(' ');
	}
	return length == 0 || f->Read(&text[0], length) == length;
}

// A dictionary as WriteToFileHandle stores it, read without raising the
// reader's error: false when it is cut short or a string is too long.
bool ReadDictChecked(axFile *f, axDict &dict) {
	const int start = f->Tell();
	int32_t count = 0;
	if (f->Read(&count, 4) != 4) {
		return false;
	}
	count = SwapLittleLong(count);
	if (count < 0) {
		return false;
	}
	for (int64_t i = 0; i < 2 * static_cast<int64_t>(count); i++) {
		for (int length = 0;; length++) {
			char c;
			if (length > MAX_DICT_STRING || f->Read(&c, 1) != 1) {
				return false;
			}
			if (!c) {
				break;
			}
		}
	}
	f->Seek(start, FS_FROM_START);
	dict.ReadFromFileHandle(f);
	return true;
}

// Description lines are quoted: backslashes doubled, quotes escaped.
axStr QuotedLine(const char *text) {
	axStr line = "\"";
	for (const char *c = text; *c; c++) {
		if (*c == '\\' || *c == '"') {
			line.Append('\\');
		}
		line.Append(*c);
	}
	line += "\"\n";
	return line;
}

axStr Temporary(const axStr &path) {
	axStr temporary = path;
	temporary += TEMP_SUFFIX;
	return temporary;
}

}

// The rename of the ".save" file is the moment a save is made: before it
// every file of the set waits beside its old one, after it the description
// and the preview follow. A program stopped between the two (killed, or
// without power) left the new save beside the old description; a start
// finishes what it began, and any other temporary file is the rest of a
// save that never was made, or of a file write cut off.
void axSessionLocal::SweepSaveTemporaries() {
	axFileListing *files = fileSystem->ListFiles("savegames", TEMP_SUFFIX, false, false, nullptr);
	axStrList temporaries;
	for (int i = 0; i < files->GetNumFiles(); i++) {
		temporaries.Append(axStr("savegames/") + files->GetFile(i));
	}
	fileSystem->FreeFileList(files);
	for (int i = 0; i < temporaries.Num(); i++) {
		axStr path = temporaries[i];
		path.StripFileExtension();
		axStr savePath = path;
		savePath.SetFileExtension(".save");
		const bool follower = axStr::HasExtension(path.Text(), ".txt") || axStr::HasExtension(path.Text(), ".tga");
		const bool finished = follower && temporaries.FindIndex(Temporary(savePath)) < 0;
		if (finished && fileSystem->RenameFile(temporaries[i].Text(), path.Text())) {
			common->Printf("Finished the save %s\n", path.Text());
			continue;
		}
		fileSystem->RemoveFile(temporaries[i].Text());
		common->Printf("Removed %s, left by a save that was cut off\n", temporaries[i].Text());
	}
}

void axSessionLocal::CleanSaveName(axStr &name) {
	static const char *const replaced = "',.~!#$%^&*()[]{}<>\\|/=?+;:-@\"";
	axStr text = name;
	if (text.Length()) {
		axStr::RemoveColors(&text[0]);
	}
	name = text.Text();
	// Only the last component's extension: a dot in a directory name
	// ("../../x") must not cut the name there.
	const int dot = name.FindLastChar('.');
	if (dot >= 0 && !std::strpbrk(name.Text() + dot, "/\\")) {
		name.CapLength(dot);
	}
	for (int i = 0; i < name.Length(); i++) {
		const unsigned char c = static_cast<unsigned char>(name[i]);
		if (c >= 0x80 || c == ' ' || std::strchr(replaced, c)) {
			name[i] = '_';
		}
	}
}

axStr axSessionLocal::AutosaveName(const char *mapName) {
	return axStr::FormatRotating("^3AutoSave:^0 %s", MapDisplayName(mapName).Text());
}

axStr axSessionLocal::MapDisplayName(const char *mapName) {
	const axDeclEntityDef *mapDef =
		static_cast<const axDeclEntityDef *>(declManager->FindType(DECL_MAPDEF, mapName, false));
	if (mapDef) {
		if (const axKeyValue *kv = mapDef->dict.FindKey("name")) {
			return Localized(kv->GetValue().Text());
		}
	}
	return mapName;
}

bool axSessionLocal::SaveGame(const char *saveName, bool autosave) {
	if (!mapRunning) {
		common->Printf("Not playing a game.\n");
		return false;
	}
	if (IsMultiplayer()) {
		common->Printf("Can't save during net play.\n");
		return false;
	}
	if (game->GetPersistentPlayerInfo(0).GetInt("health") <= 0) {
		MessageBox(MSG_OK, Localized("#str_04311"), Localized("#str_04312"), true);
		common->Printf("You must be alive to save the game\n");
		return false;
	}
	if (Sys_GetDriveFreeSpace(cvarSystem->GetCVarString("fs_savepath")) < MIN_SAVE_FREE_MB) {
		MessageBox(MSG_OK, Localized("#str_04313"), Localized("#str_04314"), true);
		common->Printf("Not enough drive space to save the game\n");
		return false;
	}
	axSoundWorld *pausedWorld = soundSystem->GetPlayingSoundWorld();
	if (pausedWorld) {
		pausedWorld->Pause();
		soundSystem->SetPlayingSoundWorld(nullptr);
	}

	axStr name = saveName;
	CleanSaveName(name);
	axStr savePath = "savegames/";
	savePath += name;
	savePath.SetFileExtension(".save");
	axStr previewPath = savePath;
	previewPath.SetFileExtension(".tga");
	axStr descriptionPath = savePath;
	descriptionPath.SetFileExtension(".txt");

	const bool written = WriteSaveFiles(saveName, autosave, savePath, previewPath, descriptionPath);
	if (pausedWorld) {
		soundSystem->SetPlayingSoundWorld(pausedWorld);
		pausedWorld->UnPause();
	}
	if (!written) {
		// A player who saved from the menu sees the same screen either way.
		if (!autosave) {
			MessageBox(MSG_OK, Localized("#str_04324"), Localized("#str_04312"), true);
		}
		return false;
	}
	runOneTicNext = true;
	return true;
}

// The three files are written aside and replace the old save only as a
// whole set, the ".save" first (see SweepSaveTemporaries), so a save that
// fails or is cut off keeps the previous one. Each goes through the file
// system's replacing write: a linked file is written through its link, a
// read-only one refuses the whole save.
bool axSessionLocal::WriteSaveFiles(const char *saveName, bool autosave, const axStr &savePath,
	const axStr &previewPath, const axStr &descriptionPath) {
	const char *mapName = spawnData.serverInfo.GetString("si_map");
	axFile_Memory save(savePath.Text());
	save.WriteString(SESSION_GAME_VERSION);
	save.WriteInt(SESSION_SAVEGAME_VERSION);
	save.WriteString(mapName);
	for (int i = 0; i < MAX_ASYNC_CLIENTS_SPAWN; i++) {
		spawnData.persistentInfo[i] = game->GetPersistentPlayerInfo(i);
		spawnData.persistentInfo[i].WriteToFileHandle(&save);
	}
	game->SaveGame(&save);

	axStr description = QuotedLine(saveName);
	description += QuotedLine(MapDisplayName(mapName).Text());
	if (autosave) {
		axStr shot = mapName;
		shot.StripPath();
		shot.StripFileExtension();
		description += QuotedLine(axStr::FormatRotating("guis/assets/autosave/%s", shot.Text()));
	} else {
		description += QuotedLine("");
	}

	// The save's file aside is there first: while it is, the others belong
	// to no finished save. A file that does not open (said by the open)
	// stands in the set as null, which fails it.
	axFile *files[3] = {};
	int count = 0;
	const axStr *failed = &savePath;
	const auto write = [&](const axStr &path, const void *data, int length) {
		axFile *file = length > 0 ? fileSystem->OpenFileWrite(path.Text()) : nullptr;
		files[count++] = file;
		if (!file) {
			failed = &path;
			return false;
		}
		file->Write(data, length);
		return true;
	};
	if (write(savePath, save.GetDataPtr(), save.Length()) &&
		write(descriptionPath, description.Text(), description.Length()) && !autosave) {
		// The renderer writes its capture to a file of its own, read back
		// into the preview's; without a renderer no preview is drawn, and
		// one that is drawn must be whole.
		const axStr capture = Temporary(previewPath);
		renderSystem->CropRenderSize(320, 240, false, false);
		game->Draw(0);
		renderSystem->CaptureRenderToFile(capture.Text(), true);
		renderSystem->UnCrop();
		if (renderSystem->IsOpenGLRunning()) {
			void *picture = nullptr;
			const int length = fileSystem->ReadFile(capture.Text(), &picture);
			fileSystem->RemoveFile(capture.Text());
			write(previewPath, picture, length);
			if (picture) {
				fileSystem->FreeFile(picture);
			}
		}
	}
	if (!fileSystem->CloseFiles(files, count)) {
		common->Printf("Failed to write save file '%s'\n", failed->Text());
		return false;
	}
	return true;
}

bool axSessionLocal::ReadSaveHeader(axFile *file, const char *fileName, int &version, axStr &mapName,
	axDict persistentInfo[MAX_ASYNC_CLIENTS_SPAWN]) {
	if (file->ReadInt(version) != 4 || !ReadHeaderString(file, mapName)) {
		common->Printf("Damaged savegame header: %s\n", fileName);
		return false;
	}
	for (int i = 0; i < MAX_ASYNC_CLIENTS_SPAWN; i++) {
		if (!ReadDictChecked(file, persistentInfo[i])) {
			common->Printf("Damaged savegame header: %s\n", fileName);
			return false;
		}
	}
	return true;
}

bool axSessionLocal::LoadGame(const char *saveName) {
	if (IsMultiplayer()) {
		common->Printf("Can't load during net play.\n");
		return false;
	}
	StopMessageBox();

	axStr name = saveName;
	CleanSaveName(name);
	name.SetFileExtension(".save");
	axStr fileName = "savegames/";
	fileName += name;
	const char *gameFolder = cvarSystem->GetCVarString("fs_game");
	restoreFile = fileSystem->OpenFileRead(fileName.Text(), true, gameFolder[0] ? gameFolder : nullptr);
	if (!restoreFile) {
		common->Printf("Couldn't open savegame file %s\n", fileName.Text());
		return false;
	}
	restoringSave = true;
	try {
		if (!RestoreSave(fileName.Text())) {
			restoringSave = false;
			fileSystem->CloseFile(restoreFile);
			restoreFile = nullptr;
			return false;
		}
	} catch (...) {
		// The save is not left open when its level cannot start.
		if (restoreFile) {
			fileSystem->CloseFile(restoreFile);
			restoreFile = nullptr;
		}
		restoringSave = false;
		// A save refused once its level was shut down leaves nothing to
		// play: the player is back at the main menu, not at the console.
		if (!mapRunning) {
			StartMenu();
		}
		throw;
	}
	if (restoringSave) {
		fileSystem->CloseFile(restoreFile);
		restoringSave = false;
		restoreFile = nullptr;
	}
	return true;
}

bool axSessionLocal::RestoreSave(const char *fileName) {
	axStr gameVersion;
	if (!ReadHeaderString(restoreFile, gameVersion) || gameVersion.Compare(SESSION_GAME_VERSION) != 0) {
		common->Printf("Attempted to load an invalid savegame: %s\n", fileName);
		return false;
	}
	// The header is read whole before anything changes: a damaged one is refused as a wrong version is.
	int version = 0;
	axStr mapName;
	axDict persistentInfo[MAX_ASYNC_CLIENTS_SPAWN];
	if (!ReadSaveHeader(restoreFile, fileName, version, mapName, persistentInfo)) {
		return false;
	}
	restoreVersion = version;
	for (int i = 0; i < MAX_ASYNC_CLIENTS_SPAWN; i++) {
		spawnData.persistentInfo[i] = persistentInfo[i];
	}
	if (restoreVersion != SESSION_SAVEGAME_VERSION && restoreVersion != SESSION_SAVEGAME_VERSION_OLDEST) {
		common->Printf("Savegame Version mismatch: aborting loadgame and starting level with persistent data\n");
		restoringSave = false;
		fileSystem->CloseFile(restoreFile);
		restoreFile = nullptr;
	}
	common->DevPrintf("loading a v%d savegame\n", restoreVersion);
	if (mapName.Length()) {
		spawnData.serverInfo = *cvarSystem->MoveCVarsToDict(CVAR_SERVERINFO);
		spawnData.serverInfo.Set("si_gameType", "singleplayer");
		spawnData.serverInfo.Set("si_map", mapName.Text());
		spawnData.syncedVars = *cvarSystem->MoveCVarsToDict(CVAR_NETWORKSYNC);
		spawnData.usercmds[0] = usercmdGen->TicCmd(frameTicNumber);
		spawnData.usercmds[0].buttons = 0;
		ExecuteMapChange();
		SetGUI(nullptr, nullptr);
	}
	return true;
}

void Session_SaveGame_f(const axCmdArgs &args) {
	if (args.Argc() < 2 || !axStr::CompareNoCase(args.Argv(1), "quick")) {
		const char *quick = Localized("#str_07178");
		if (sessLocal.SaveGame(quick)) {
			common->Printf("%s\n", quick);
		}
		return;
	}
	if (sessLocal.SaveGame(args.Argv(1))) {
		common->Printf("Saved %s\n", args.Argv(1));
	}
}

void Session_LoadGame_f(const axCmdArgs &args) {
	console->Close();
	if (args.Argc() < 2 || !axStr::CompareNoCase(args.Argv(1), "quick")) {
		sessLocal.LoadGame(Localized("#str_07178"));
	} else {
		sessLocal.LoadGame(args.Argv(1));
	}
}

void Session_CompleteSaveGame(const axCmdArgs &args, argCompletionCallback_t callback) {
	cmdSystem->ArgCompletionFolderExtension(args, callback, "SaveGames/", true, ".save", nullptr);
}
