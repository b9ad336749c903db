// Map changes: the commands that start a level, the change itself with its
// loading screen and fades, and the loading screen's refresh.
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/CommonLocal.h"
#include "framework/Console.h"
#include "framework/EventLoop.h"
#include "framework/services/NetworkFront.h"
#include "framework/decl/DeclEntityDef.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/SessionCVars.h"
#include "framework/session/SessionLocal.h"
#include "framework/services/Game.h"
#include "framework/services/UserInterface.h"
#include "lib/text/CmdArgs.h"
#include "platform/Input.h"
#include "platform/RenderThread.h"
#include "platform/Threads.h"
#include "framework/services/RenderSystem.h"
#include "framework/services/SoundSystem.h"

namespace {

// The size a reload of the loaded map is expected to read.
constexpr int RELOAD_LOAD_SIZE = 30 * 1024 * 1024;
// Turns wipe lengths in seconds into tics: half a second is 31.25, cut to 31 when the end tic is
// stored.
constexpr float TICS_PER_SECOND = 62.5f;

// Shared by the map and devmap commands. A missing argument is ignored without a message.
void StartMap(const axCmdArgs &args, bool devmap) {
	axStr map = args.Argv(1);
	if (!map.Length()) {
		return;
	}
	// Stripped and added again, so "test" and "test.map" both look for "maps/test.map".
	map.StripFileExtension();
	axStr file;
	axStr::Format(file, "maps/%s.map", map.Text());
	const fsFindResult_t found = fileSystem->FindFile(file.Text(), true);
	if (found == FILE_NOT_FOUND) {
		common->Printf("Can't find map %s\n", file.Text());
		return;
	}
	// The map can be loaded only after its pak is taken in, so the same command is rebuilt and
	// handed to the engine reload to carry out.
	if (found == FILE_IN_ADDON_ONLY) {
		common->Printf("map %s is in an addon pak - reloading\n", file.Text());
		axCmdArgs reload;
		reload.AppendArg(devmap ? "devmap" : "map");
		reload.AppendArg(map.Text());
		cmdSystem->SetupReloadEngine(reload);
		return;
	}
	cvarSystem->SetCVarBool("developer", devmap);
	// Both commands pass true, so neither makes an autosave in GoToMap; they differ in the
	// developer cvar set above.
	sessLocal.BeginNewGame(map.Text(), true);
}

// Yields null for a map without a declaration, and both callers test for that.
const axDeclEntityDef *FindMapDef(const char *mapName) {
	return static_cast<const axDeclEntityDef *>(declManager->FindType(DECL_MAPDEF, mapName, false));
}

}

void Session_Map_f(const axCmdArgs &args) {
	StartMap(args, false);
}

void Session_DevMap_f(const axCmdArgs &args) {
	StartMap(args, true);
}

void Session_TestMap_f(const axCmdArgs &args) {
	axStr map = args.Argv(1);
	if (!map.Length()) {
		return;
	}
	map.StripFileExtension();
	// The order matters: leave the current game, process the map, then load the result. Each
	// command runs at once, so devmap finds what dmap wrote.
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "disconnect");
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, axStr::FormatRotating("dmap maps/%s.map", map.Text()));
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, axStr::FormatRotating("devmap %s", map.Text()));
}

void Session_CompleteMapName(const axCmdArgs &args, argCompletionCallback_t callback) {
	cmdSystem->ArgCompletionFolderExtension(args, callback, "maps/", true, ".map", nullptr);
}

// Starts a single player game from the present cvars, and refuses while a network server or client
// is active.
void axSessionLocal::BeginNewGame(const char *mapName, bool devmap) {
	if (networkFront->IsServerActive()) {
		common->Printf("Server running, use si_map / serverMapRestart\n");
		return;
	}
	if (networkFront->IsClientActive()) {
		common->Printf("Client running, disconnect from server first\n");
		return;
	}
	// The spawn data are copies, so cvars changed later do not alter the values this game was
	// started with.
	spawnData.userInfo[0] = *cvarSystem->MoveCVarsToDict(CVAR_USERINFO);
	spawnData.persistentInfo[0].Clear();
	spawnData.serverInfo = *cvarSystem->MoveCVarsToDict(CVAR_SERVERINFO);
	// Must follow the copy above, which brings in whatever game type the multiplayer menu left in
	// the cvar.
	spawnData.serverInfo.Set("si_gameType", "singleplayer");
	if (devmap) {
		spawnData.serverInfo.Set("devmap", "1");
	}
	spawnData.syncedVars = *cvarSystem->MoveCVarsToDict(CVAR_NETWORKSYNC);
	GoToMap(mapName);
}

void axSessionLocal::GoToMap(const char *mapName) {
	// ExecuteMapChange takes no map name; it reads si_map from the server info, so this comes
	// first.
	spawnData.serverInfo.Set("si_map", mapName);
	ExecuteMapChange();
	if (!spawnData.serverInfo.GetInt("devmap")) {
		if (com_disableAutoSaves.GetBool()) {
			common->Printf("Autosave at the beginning of the level disabled with `com_disableAutoSaves` = 1");
		} else {
			// The save follows the load because it records the beginning of the new level; a
			// devmap start makes none.
			SaveGame(AutosaveName(mapName).Text(), true);
		}
	}
	SetGUI(nullptr, nullptr);
}

// Runs the whole change before returning: silence, fade out, unload, then the load behind the
// loading GUI. If anything throws, the catch block undoes the steps taken and passes the exception
// on.
void axSessionLocal::ExecuteMapChange(bool noWipe) {
	console->Close();
	if (IsMultiplayer()) {
		SetGUI(nullptr, nullptr);
	}
	soundSystem->SetMute(true);
	if (menuSoundWorld) {
		menuSoundWorld->ClearAllSoundEmitters();
	}
	if (soundWorld && soundWorld->IsPaused()) {
		soundWorld->UnPause();
	}
	if (!noWipe) {
		// The wipe works on a picture of the old screen, so it has to be finished before UnloadMap
		// takes the level away.
		BeginWipe("wipeMaterial", true);
		FinishWipe();
	}

	axStr mapName = spawnData.serverInfo.GetString("si_map");
	axStr mapPath = "maps/";
	mapPath += mapName;
	mapPath.StripFileExtension();

	UnloadMap();
	// The same path as the last load means its media are still wanted, so the level loads of
	// declarations, renderer and sound are neither opened here nor closed in LoadMapLevel.
	const bool reload = mapPath.Compare(loadedMapPath.Text()) == 0;
	bool levelLoadsBegun = false;
	try {
		if (!reload) {
			loadedMapPath = mapPath;
			declManager->BeginLevelLoad();
			renderSystem->BeginLevelLoad();
			soundSystem->BeginLevelLoad();
			// Tells the catch block that the three loads are open and need their matching end
			// calls.
			levelLoadsBegun = true;
		}
		// The GUI manager's load is opened for a reload too, which is why it is closed in either
		// case.
		uiManager->BeginLevelLoad();
		uiManager->Reload(true);
		SelectLoadingGui(mapName.Text());

		loadingMap = true;
		// From here the count covers this load alone; both the progress bar and the stored map
		// size depend on that.
		fileSystem->ResetReadCount();
		loadSizeBytes = reload ? RELOAD_LOAD_SIZE : ReadMapLoadSize(mapName.Text());
		wipeHeld = false;
		wipeEndTic = 0;
		wipeBeginTic = 1;
		if (com_ticNumber != 0) {
			SpinLoadingGui();
		}
		common->ClearWarnings(mapName.Text());
		// Released for the load; RunGuiFrameEvents takes the mouse again once the level has the
		// screen.
		Sys_GrabMouseCursor(false);
		if (!networkFront->IsActive()) {
			clientCount = 1;
		}
		LoadMapLevel(mapName, mapPath, reload);
		levelLoadsBegun = false;
	} catch (...) {
		// A level that does not load leaves no map behind: no half-loaded
		// game, no level load left open, the sound on again.
		UnloadMap();
		loadingMap = false;
		// Without this, another try at the same map would pass for a reload and skip opening the
		// level loads.
		loadedMapPath.Empty();
		if (levelLoadsBegun) {
			renderSystem->EndLevelLoad();
			soundSystem->EndLevelLoad(mapName.Text());
			declManager->EndLevelLoad();
		}
		uiManager->EndLevelLoad();
		wipeHeld = false;
		wipeEndTic = 0;
		wipeBeginTic = 1;
		SetPlayingSoundWorld();
		soundSystem->SetMute(false);
		throw;
	}
}

// Expects the level loads opened by ExecuteMapChange and closes them. The order is fixed: render
// world, player data, game, players, and only then the warm-up frames and the switch to the
// running level.
void axSessionLocal::LoadMapLevel(const axStr &mapName, const axStr &mapPath, bool reload) {
	const uint32_t start = Sys_Milliseconds();
	common->Printf("----- Map Initialization -----\n");
	common->Printf("Map: %s\n", mapName.Text());
	if (!renderWorld || !renderWorld->InitFromMap(mapPath.Text())) {
		common->Error("couldn't load %s", mapPath.Text());
	}

	usercmdGen->InitForNewMap();
	// Drops the commands of the level before; the warm-up frames below run on these zeroed ones.
	std::memset(static_cast<void *>(spawnData.usercmds), 0, sizeof(spawnData.usercmds));
	const bool isServer = networkFront->IsServerActive();
	const bool isClient = networkFront->IsClientActive();
	for (int i = 0; i < clientCount && i < MAX_ASYNC_CLIENTS_SPAWN; i++) {
		game->SetUserInfo(i, spawnData.userInfo[i], isClient, false);
		game->SetPersistentPlayerInfo(i, spawnData.persistentInfo[i]);
	}

	axStr fullMapName = mapPath;
	fullMapName += ".map";
	// A save that fails to load clears the restore state, so the code below starts the map afresh
	// with the persistent data already handed to the game.
	if (restoringSave && restoreFile) {
		if (!game->InitFromSaveGame(fullMapName.Text(), renderWorld, soundWorld, restoreFile)) {
			restoringSave = false;
			fileSystem->CloseFile(restoreFile);
			restoreFile = nullptr;
			common->Printf("WARNING: Loading savegame failed, will restart the map with the player persistent data!\n");
		}
	}
	// Worked out after the block above, since a failed restore changes both values.
	const bool restored = restoringSave && restoreFile;
	if (!restored) {
		game->SetServerInfo(spawnData.serverInfo);
		game->InitFromNewMap(fullMapName.Text(), renderWorld, soundWorld, isServer, isClient,
			static_cast<int>(Sys_Milliseconds()));
	}
	const bool singlePlayer = !isServer && !isClient && !restored;
	if (singlePlayer) {
		for (int i = 0; i < clientCount; i++) {
			game->SpawnPlayer(i);
		}
	}
	if (!reload) {
		renderSystem->EndLevelLoad();
		soundSystem->EndLevelLoad(mapName.Text());
		declManager->EndLevelLoad();
		// Only a full load is measured; a reload reads less, and its count would spoil the
		// estimate.
		StoreMapLoadSize(mapName.Text(), fileSystem->GetReadCount());
	}
	uiManager->EndLevelLoad();
	if (singlePlayer) {
		// Ten game frames run with empty commands before the player gets control.
		for (int i = 0; i < 10; i++) {
			game->RunFrame(spawnData.usercmds);
		}
	}
	common->Printf("%6d msec to load %s\n", static_cast<int>(Sys_Milliseconds() - start), mapName.Text());
	renderWorld->GenerateAllInteractions();
	common->PrintWarnings();

	if (loadingGui && loadSizeBytes) {
		float p = loadingGui->State().GetFloat("map_loading");
		if (p < 0.0f) {
			p = 0.0f;
		}
		// Walks the bar from where the load left it to the end in steps of 0.05. From 0.97 it
		// draws one frame and stops; at 1 or above it draws none.
		while (p < 1.0f) {
			loadingGui->SetStateFloat("map_loading", p);
			loadingGui->StateChanged(com_frameTime);
			Sys_GenerateEvents();
			UpdateScreen(true);
			if (p >= 0.95f) {
				break;
			}
			p += 0.05f;
		}
	}
	// Captures the loading screen as the picture to fade from. It is not held, and nothing waits
	// for it here: it plays out over the frames that follow.
	BeginWipe("wipe2Material", false);

	usercmdGen->Clear();
	logIndex = 0;
	statsLogCount = 0;
	// Both counters start at the present tic, so they do not lag by the length of the load.
	frameTicNumber = gameTicNumber = com_ticNumber;
	console->ClearNotifyLines();
	loadingMap = false;
	soundSystem->SetPlayingSoundWorld(soundWorld);
	if (soundWorld && soundWorld->IsPaused()) {
		soundWorld->UnPause();
	}
	soundSystem->SetMute(false);
	mapRunning = true;
	Sys_ClearEvents();
}

// For "game/foo.map" the candidate is "guis/map/foo.gui". The game may rewrite the name in the
// buffer, and a GUI that does not exist gives way to the general one.
void axSessionLocal::SelectLoadingGui(const char *mapName) {
	axStr stripped = mapName;
	stripped.StripFileExtension();
	stripped.StripPath();
	char guiMap[1024];
	axStr::snPrintf(guiMap, sizeof(guiMap), "guis/map/%s.gui", stripped.Text());
	game->GetMapLoadingGUI(guiMap);
	loadingGui = uiManager->FindGui(uiManager->CheckGui(guiMap) ? guiMap : "guis/map/loading.gui", true, false, true);
	if (loadingGui) {
		loadingGui->SetStateFloat("map_loading", 0.0f);
	}
}

// Estimates the bytes a full load will read, kept per machine spec under keys such as "size2". A
// map without a declaration gets a fixed guess; a result of 0 turns the progress bar off.
int axSessionLocal::ReadMapLoadSize(const char *mapName) {
	const axDeclEntityDef *mapDef = FindMapDef(mapName);
	if (!mapDef) {
		return com_machineSpec.GetInteger() < 2 ? 200 * 1024 * 1024 : 400 * 1024 * 1024;
	}
	const int bytes = mapDef->dict.GetInt(axStr::FormatRotating("size%d", com_machineSpec.GetInteger()));
	return bytes < 0 ? 0 : bytes;
}

void axSessionLocal::StoreMapLoadSize(const char *mapName, int bytes) {
	if (!cvarSystem->GetCVarBool("com_updateLoadSize")) {
		return;
	}
	// The manager's declarations are its own to change; FindType hands them out read-only.
	axDeclEntityDef *mapDef = const_cast<axDeclEntityDef *>(FindMapDef(mapName));
	if (!mapDef) {
		return;
	}
	mapDef->dict.SetInt(axStr::FormatRotating("size%d", com_machineSpec.GetInteger()), bytes);
	axStr text = "\nmapDef ";
	text += mapDef->GetName();
	text += " {\n";
	// The text is rebuilt from the whole dictionary, so the sizes stored for other machine specs
	// are kept.
	for (int i = 0; i < mapDef->dict.GetNumKeyVals(); i++) {
		const axKeyValue *kv = mapDef->dict.GetKeyVal(i);
		if (kv->GetKey().CompareNoCase("classname") != 0) {
			text += axStr::FormatRotating("\t\"%s\"\t\t\"%s\"\n", kv->GetKey().Text(), kv->GetValue().Text());
		}
	}
	text += "}";
	mapDef->SetText(text.Text());
	mapDef->ReplaceSourceFileText();
}

// Runs the session for a second and then ten more frames, so the loading GUI gets its frames even
// on a slow machine. The frame time is derived anew each pass because the tic number moves on
// meanwhile.
void axSessionLocal::SpinLoadingGui() {
	console->Close();
	const uint32_t stop = Sys_Milliseconds() + 1000;
	while (Sys_Milliseconds() < stop) {
		com_frameTime = com_ticNumber * COM_TIC_MSEC;
		session->Frame();
		session->UpdateScreen(false);
	}
	for (int i = 0; i < 10; i++) {
		com_frameTime = com_ticNumber * COM_TIC_MSEC;
		session->Frame();
		session->UpdateScreen(false);
	}
}

// Draws the present screen into "_scratch" and starts the wipe over it. The capture must come
// before the screen changes, and each crop needs its UnCrop.
void axSessionLocal::BeginWipe(const char *materialName, bool hold) {
	console->Close();
	renderSystem->CropRenderSize(SCREEN_WIDTH, SCREEN_HEIGHT, true);
	DrawScreen();
	renderSystem->CaptureRenderToImage("_scratch");
	renderSystem->UnCrop();
	wipeMat = declManager->FindMaterial(materialName, false);
	wipeBeginTic = com_ticNumber;
	// At tic 1000 a wipe of one second ends at tic 1062, the fraction being cut off.
	wipeEndTic = static_cast<int>(com_ticNumber + com_wipeSeconds.GetFloat() * TICS_PER_SECOND);
	wipeHeld = hold;
}

void axSessionLocal::FinishWipe() {
	// While the tic number is still 0 there is no running clock to wait for, so one frame is drawn
	// and the wipe is ended.
	if (com_ticNumber == 0) {
		wipeEndTic = 0;
		UpdateScreen(true);
		return;
	}
	// One frame at least, however short the wipe: it draws what the
	// capture queued while the level it shows is still loaded.
	do {
		UpdateScreen(true);
	} while (com_ticNumber < wipeEndTic);
}

// Keeps the screen, the system events and the network alive during a load. It does nothing outside
// a load, while a screen is being drawn, or on the render thread.
void axSessionLocal::PacifierUpdate() {
	const bool renderThread = cvarSystem->GetCVarBool("r_multithread") && Sys_IsRenderThread();
	if (!loadingMap || drawingScreen || renderThread) {
		return;
	}
	const int now = eventLoop->Milliseconds();
	// At most one update in 100 ms: after one at 1000, a call at 1050 is dropped and one at 1100
	// goes through.
	if (now - lastPacifierMsec < 100) {
		return;
	}
	lastPacifierMsec = now;
	if (loadingGui && loadSizeBytes) {
		// 300 MB read of an expected 400 MB shows 0.75. The size is an estimate, so the value may
		// pass 1.
		loadingGui->SetStateFloat("map_loading",
			static_cast<float>(fileSystem->GetReadCount()) / static_cast<float>(loadSizeBytes));
		loadingGui->StateChanged(com_frameTime);
	}
	Sys_GenerateEvents();
	if (!(cvarSystem->GetCVarBool("r_multithread") && Sys_IsRenderThread())) {
		UpdateScreen(true);
	}
	networkFront->PacifierUpdate();
}
