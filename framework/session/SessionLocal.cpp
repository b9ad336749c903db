// The session object: its settings and console commands, start-up and
// shutdown, stopping a map, and the events it takes before the game.
#include "framework/session/SessionLocal.h"

#include <cstdlib>

#include "framework/CVarSystemLocal.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/CommonLocal.h"
#include "framework/Console.h"
#include "framework/InternalCVar.h"
#include "framework/KeyInput.h"
#include "framework/services/NetworkFront.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/SessionCVars.h"
#include "framework/services/Game.h"
#include "framework/services/ListGui.h"
#include "framework/services/UserInterface.h"
#include "lib/text/CmdArgs.h"
#include "platform/Input.h"
#include "platform/RenderThread.h"
#include "platform/Threads.h"
#include "framework/services/ModelManager.h"
#include "framework/services/RenderSystem.h"
#include "framework/services/SoundSystem.h"

// Declared before the session object: they are chained to the declared
// variables in this order.
axCVar com_showAngles("com_showAngles", "0", CVAR_SYSTEM | CVAR_BOOL | CVAR_STATIC, "",
	axCmdSystem::CompleteBoolean);
axCVar com_minTics("com_minTics", "1", CVAR_SYSTEM | CVAR_STATIC, "");
axCVar com_showTics("com_showTics", "0", CVAR_SYSTEM | CVAR_BOOL | CVAR_STATIC, "", axCmdSystem::CompleteBoolean);
// 0 paces the game by the tic timer, 1 to 10 runs that many tics each frame without waiting, and
// -1 skips the wait but still runs only the tics that are due.
axCVar com_fixedTic("com_fixedTic", "0", CVAR_SYSTEM | CVAR_INTEGER | CVAR_STATIC | CVAR_ARCHIVE, "", -1, 10);
axCVar com_showDemo("com_showDemo", "0", CVAR_SYSTEM | CVAR_BOOL | CVAR_STATIC, "", axCmdSystem::CompleteBoolean);
axCVar com_skipGameDraw("com_skipGameDraw", "0", CVAR_SYSTEM | CVAR_BOOL | CVAR_STATIC, "",
	axCmdSystem::CompleteBoolean);
axCVar com_aviDemoSamples("com_aviDemoSamples", "16", CVAR_SYSTEM | CVAR_STATIC, "");
axCVar com_aviDemoWidth("com_aviDemoWidth", "256", CVAR_SYSTEM | CVAR_STATIC, "");
axCVar com_aviDemoHeight("com_aviDemoHeight", "256", CVAR_SYSTEM | CVAR_STATIC, "");
// The tics the game advances for each frame while a capture runs. The lower bound of 1 keeps a
// captured game moving.
axCVar com_aviDemoTics("com_aviDemoTics", "2", CVAR_SYSTEM | CVAR_INTEGER | CVAR_STATIC, "", 1, 60);
axCVar com_wipeSeconds("com_wipeSeconds", "1", CVAR_SYSTEM | CVAR_STATIC, "");
axCVar com_numQuicksaves("com_numQuicksaves", "4", CVAR_SYSTEM | CVAR_INTEGER | CVAR_STATIC | CVAR_ARCHIVE,
	"number of quicksaves to keep before overwriting the oldest", 1, 99);
axCVar com_disableAutoSaves("com_disableAutoSaves", "0", CVAR_SYSTEM | CVAR_BOOL | CVAR_STATIC | CVAR_ARCHIVE,
	"Don't create Autosaves when entering a new map", axCmdSystem::CompleteBoolean);
axCVar morw_g_skipHitEffect("morw_g_skipHitEffect", "0", CVAR_GAME | CVAR_BOOL | CVAR_STATIC | CVAR_ARCHIVE,
	"Skip all hit effect in game", axCmdSystem::CompleteBoolean);

axSessionLocal sessLocal;
axSession *const sessionLocal = &sessLocal;

// The list sets the GUI pointers, most of which Clear leaves alone, and Clear sets the state of a
// run. Fields named in neither, such as clientCount and logIndex, start at zero because sessLocal
// has static storage; an object created any other way would hold garbage there.
axSessionLocal::axSessionLocal()
	: menuSoundWorld(nullptr), activeGui(nullptr), activeGuiHandler(nullptr), inGameGui(nullptr),
	  mainMenuGui(nullptr), mapListGui(nullptr), restartMenuGui(nullptr), loadingGui(nullptr), introGui(nullptr), gameOverGui(nullptr),
	  testGui(nullptr), takeNotesGui(nullptr), msgBoxGui(nullptr), msgBoxRestoreGui(nullptr), demoMainMenu(false) {
	Clear();
}

axSessionLocal::~axSessionLocal() = default;

// Pointers are dropped here, not freed, and open files are not closed. Shutdown therefore calls
// this last, after the worlds are released and Stop has closed the command demo. The spawn data,
// the command log and the tic counters keep their values.
void axSessionLocal::Clear() {
	renderWorld = nullptr;
	rw = nullptr;
	soundWorld = nullptr;
	menuSoundWorld = nullptr;
	playbackDemo = nullptr;
	recordDemo = nullptr;
	renderDemoVersion = 0;
	hitchMsec = 0;
	loadingMap = false;
	loadSizeBytes = 0;
	lastPacifierMsec = 0;
	loadedMapPath.Empty();
	mapRunning = false;
	drawingScreen = false;
	restoringSave = false;
	restoreFile = nullptr;
	restoreVersion = 0;
	commandDemoFile = nullptr;
	runOneTicNext = false;
	aviCapturing = false;
	aviName.Empty();
	timeDemoMode = 0;
	activeGui = nullptr;
	msgBoxRestoreGui = nullptr;
	msgBoxCommands[0].Empty();
	msgBoxCommands[1].Empty();
	msgBoxRunning = false;
	msgBoxIgnoreButtons = false;
	// The begin lies after the end, so the wipe covers no tic. Stop and TimeCmdDemo set the same
	// values to cancel a wipe.
	wipeBeginTic = 1;
	wipeEndTic = 0;
	wipeHeld = false;
	saveGameList.Clear();
	modList.Clear();
}

namespace {

void Session_WritePrecache_f(const axCmdArgs &args) {
	if (args.Argc() != 2) {
		common->Printf("USAGE: writePrecache <execFile>\n");
		return;
	}
	axStr name = args.Argv(1);
	name.DefaultFileExtension(".cfg");
	axFile *f = fileSystem->OpenFileWrite(name.Text(), "fs_configpath");
	if (!f) {
		common->Printf("Couldn't write %s\n", name.Text());
		return;
	}
	declManager->WritePrecacheCommands(f);
	renderModelManager->WritePrecacheCommands(f);
	uiManager->WritePrecacheCommands(f);
	fileSystem->CloseFile(f);
}

void Session_Disconnect_f(const axCmdArgs &) {
	// Stop takes down whatever GUI is active, so the menu can only be opened after it.
	sessLocal.Stop();
	sessLocal.StartMenu();
	if (soundSystem) {
		soundSystem->SetMute(false);
	}
}

void Session_TestGUI_f(const axCmdArgs &args) {
	const char *name = args.Argv(1);
	// An empty name takes the test GUI down again. While one is set, ProcessEvent hands it the
	// events that the console leaves, ahead of the active GUI.
	sessLocal.testGui = name[0] ? uiManager->FindGui(name, true, false, true) : nullptr;
}

void Session_RescanSI_f(const axCmdArgs &) {
	// The spawn data is refreshed in any case, so the next map start sees the new values; a game
	// already running is told only when this machine is the server.
	sessLocal.spawnData.serverInfo = *cvarSystem->MoveCVarsToDict(CVAR_SERVERINFO);
	if (game && networkFront->IsServerActive()) {
		game->SetServerInfo(sessLocal.spawnData.serverInfo);
	}
}

// The longest hitch: the main thread sleeps through it, typed lines and the
// asynchronous tic included, so a longer one is taken for a hang.
constexpr int MAX_HITCH_MSEC = 60000;

void Session_Hitch_f(const axCmdArgs &args) {
	// Text without a number reads as 0, and strtol answers an overflow with the limits of long,
	// which the range check turns down. What passes fits the int that Sys_Sleep is given. With no
	// argument, or more than one, the hitch lasts 100 msec.
	const long msec = args.Argc() == 2 ? std::strtol(args.Argv(1), nullptr, 10) : 100;
	if (msec < 0 || msec > MAX_HITCH_MSEC) {
		common->Printf("hitch: from 0 to %d msec\n", MAX_HITCH_MSEC);
		return;
	}
	axSoundWorld *world = soundSystem->GetPlayingSoundWorld();
	if (world) {
		soundSystem->SetMute(true);
		world->Pause();
		// The section is held through the sleep, so a thread that needs it stalls as well. The
		// steps are undone in the opposite order, and only when a world was playing at the start.
		Sys_EnterCriticalSection(CRITICAL_SECTION_ZERO);
	}
	Sys_Sleep(static_cast<int>(msec));
	if (world) {
		Sys_LeaveCriticalSection(CRITICAL_SECTION_ZERO);
		world->UnPause();
		soundSystem->SetMute(false);
	}
}

void Session_SkipHitEffect_f(const axCmdArgs &args) {
	// Only the exact word "0" switches the effect back. No argument, "1" or even "off" switches
	// the skipping on.
	sessLocal.ApplySkipHitEffect(args.Argc() < 2 || axStr::Compare(args.Argv(1), "0") != 0);
}

void Session_MultiThread_f(const axCmdArgs &) {
	const sysThreadInfo_t *info = Sys_RenderThreadInfo();
	// A thread record without a handle counts as no render thread, so the lines below need to test
	// only this one pointer.
	const sysThreadInfo_t *render = info && info->threadHandle ? info : nullptr;
	common->Printf("[Morrow]: Multi-Thread current is %s.\n", render ? "enabled" : "disabled");
	common->Printf("             - Main thread handle is %lu.\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(Sys_MainThreadHandle())));
	common->Printf("             - Render thread(%s) handle is %lu.\n", render ? render->name : "<NULL>",
		render ? static_cast<unsigned long>(render->threadId) : 0UL);
}

void Session_CompleteGuiName(const axCmdArgs &args, argCompletionCallback_t callback) {
	cmdSystem->ArgCompletionFolderExtension(args, callback, "guis/", false, ".gui", nullptr);
}

}

// These handlers are defined in other session files, as Session_WriteCmdDemo_f is in
// SessionCmdDemo.cpp. They stand outside the unnamed namespace because they need external linkage.
void Session_Map_f(const axCmdArgs &args);
void Session_DevMap_f(const axCmdArgs &args);
void Session_TestMap_f(const axCmdArgs &args);
void Session_CompleteMapName(const axCmdArgs &args, argCompletionCallback_t callback);
void Session_SaveGame_f(const axCmdArgs &args);
void Session_LoadGame_f(const axCmdArgs &args);
void Session_CompleteSaveGame(const axCmdArgs &args, argCompletionCallback_t callback);
void Session_WriteCmdDemo_f(const axCmdArgs &args);
void Session_PlayCmdDemo_f(const axCmdArgs &args);
void Session_TimeCmdDemo_f(const axCmdArgs &args);
void Session_ExitCmdDemo_f(const axCmdArgs &args);
void Session_AVICmdDemo_f(const axCmdArgs &args);
void Session_AVIGame_f(const axCmdArgs &args);
void Session_RecordDemo_f(const axCmdArgs &args);
void Session_StopRecordingDemo_f(const axCmdArgs &args);
void Session_PlayDemo_f(const axCmdArgs &args);
void Session_TimeDemo_f(const axCmdArgs &args);
void Session_TimeDemoQuit_f(const axCmdArgs &args);
void Session_AVIDemo_f(const axCmdArgs &args);
void Session_CompressDemo_f(const axCmdArgs &args);
void Session_DemoShot_f(const axCmdArgs &args);
void Session_CompleteDemoName(const axCmdArgs &args, argCompletionCallback_t callback);
void Session_TakeViewNotes_f(const axCmdArgs &args);
void Session_TakeViewNotes2_f(const axCmdArgs &args);

// Registers the commands, then allocates the worlds, then finds the GUIs. The command, render,
// sound, GUI, declaration and network front services must all be up before the call, since each is
// used here without a check.
void axSessionLocal::Init() {
	common->Printf("----- Initializing Session -----\n");

	cmdSystem->AddCommand("writePrecache", Session_WritePrecache_f, CMD_FL_SYSTEM | CMD_FL_CHEAT,
		"writes precache commands");
	cmdSystem->AddCommand("map", Session_Map_f, CMD_FL_SYSTEM, "loads a map", Session_CompleteMapName);
	cmdSystem->AddCommand("devmap", Session_DevMap_f, CMD_FL_SYSTEM, "loads a map in developer mode",
		Session_CompleteMapName);
	cmdSystem->AddCommand("testmap", Session_TestMap_f, CMD_FL_SYSTEM, "tests a map", Session_CompleteMapName);
	cmdSystem->AddCommand("writeCmdDemo", Session_WriteCmdDemo_f, CMD_FL_SYSTEM, "writes a command demo");
	cmdSystem->AddCommand("playCmdDemo", Session_PlayCmdDemo_f, CMD_FL_SYSTEM, "plays back a command demo");
	cmdSystem->AddCommand("timeCmdDemo", Session_TimeCmdDemo_f, CMD_FL_SYSTEM, "times a command demo");
	cmdSystem->AddCommand("exitCmdDemo", Session_ExitCmdDemo_f, CMD_FL_SYSTEM, "exits a command demo");
	cmdSystem->AddCommand("aviCmdDemo", Session_AVICmdDemo_f, CMD_FL_SYSTEM, "writes AVIs for a command demo");
	cmdSystem->AddCommand("aviGame", Session_AVIGame_f, CMD_FL_SYSTEM, "writes AVIs for the current game");
	cmdSystem->AddCommand("recordDemo", Session_RecordDemo_f, CMD_FL_SYSTEM, "records a demo");
	cmdSystem->AddCommand("stopRecording", Session_StopRecordingDemo_f, CMD_FL_SYSTEM, "stops demo recording");
	cmdSystem->AddCommand("playDemo", Session_PlayDemo_f, CMD_FL_SYSTEM, "plays back a demo", Session_CompleteDemoName);
	cmdSystem->AddCommand("timeDemo", Session_TimeDemo_f, CMD_FL_SYSTEM, "times a demo", Session_CompleteDemoName);
	cmdSystem->AddCommand("timeDemoQuit", Session_TimeDemoQuit_f, CMD_FL_SYSTEM, "times a demo and quits",
		Session_CompleteDemoName);
	cmdSystem->AddCommand("aviDemo", Session_AVIDemo_f, CMD_FL_SYSTEM, "writes AVIs for a demo",
		Session_CompleteDemoName);
	cmdSystem->AddCommand("compressDemo", Session_CompressDemo_f, CMD_FL_SYSTEM, "compresses a demo file",
		Session_CompleteDemoName);
	cmdSystem->AddCommand("disconnect", Session_Disconnect_f, CMD_FL_SYSTEM, "disconnects from a game");
	cmdSystem->AddCommand("demoShot", Session_DemoShot_f, CMD_FL_SYSTEM, "writes a screenshot for a demo");
	cmdSystem->AddCommand("testGUI", Session_TestGUI_f, CMD_FL_SYSTEM, "tests a gui", Session_CompleteGuiName);
	cmdSystem->AddCommand("saveGame", Session_SaveGame_f, CMD_FL_SYSTEM | CMD_FL_CHEAT, "saves a game");
	cmdSystem->AddCommand("loadGame", Session_LoadGame_f, CMD_FL_SYSTEM | CMD_FL_CHEAT, "loads a game",
		Session_CompleteSaveGame);
	cmdSystem->AddCommand("takeViewNotes", Session_TakeViewNotes_f, CMD_FL_SYSTEM,
		"take notes about the current map from the current view");
	cmdSystem->AddCommand("takeViewNotes2", Session_TakeViewNotes2_f, CMD_FL_SYSTEM, "extended take view notes");
	cmdSystem->AddCommand("rescanSI", Session_RescanSI_f, CMD_FL_SYSTEM,
		"internal - rescan serverinfo cvars and tell game");
	cmdSystem->AddCommand("hitch", Session_Hitch_f, CMD_FL_SYSTEM | CMD_FL_CHEAT, "hitches the game");
	cmdSystem->AddCommand("skipHitEffect", Session_SkipHitEffect_f, CMD_FL_GAME, "skip all hit effect in game");
	cmdSystem->AddCommand("r_multithead", Session_MultiThread_f, CMD_FL_SYSTEM, "test multi-threading state");

	renderWorld = renderSystem->AllocRenderWorld();
	rw = renderWorld;
	// Both sound worlds are made for the render world, so it has to be allocated first.
	// SetPlayingSoundWorld later chooses which of the two is heard.
	soundWorld = soundSystem->AllocSoundWorld(renderWorld);
	menuSoundWorld = soundSystem->AllocSoundWorld(renderWorld);

	mainMenuGui = uiManager->FindGui("guis/mainmenu.gui", true, false, true);
	if (!mainMenuGui) {
		// Tried only when the full main menu is missing. demoMainMenu becomes true only if this
		// second file is found; with neither, mainMenuGui stays null.
		mainMenuGui = uiManager->FindGui("guis/demo_mainmenu.gui", true, false, true);
		demoMainMenu = mainMenuGui != nullptr;
	}
	mapListGui = uiManager->AllocListGUI();
	// The map list and the server list are tied to the main menu, so they are set up only after
	// the choice between the two menu files.
	mapListGui->Config(mainMenuGui, "mapList");
	networkFront->BindServerList(mainMenuGui, "serverList");
	restartMenuGui = uiManager->FindGui("guis/restart.gui", true, false, true);
	gameOverGui = uiManager->FindGui("guis/gameover.gui", true, false, true);
	msgBoxGui = uiManager->FindGui("guis/msg.gui", true, false, true);
	takeNotesGui = uiManager->FindGui("guis/takeNotes.gui", true, false, true);
	introGui = uiManager->FindGui("guis/intro.gui", true, false, true);

	whiteMaterial = declManager->FindMaterial("_white");

	inGameGui = nullptr;
	testGui = nullptr;
	activeGui = nullptr;
	activeGuiHandler = nullptr;

	// The variable is archived, but it changes nothing by itself; its effect reaches the three
	// game variables only through this call. The skipHitEffect command does not write it, so what
	// that command does is not remembered here.
	if (morw_g_skipHitEffect.GetInteger()) {
		ApplySkipHitEffect(true);
	}
	SweepSaveTemporaries();
	common->Printf("session initialized\n");
	common->Printf("--------------------------------------\n");
}

// Also called from RunOneTic when a captured command demo ends. The capture is closed while the
// map still stands, then Stop ends the map, and only then are the worlds freed.
void axSessionLocal::Shutdown() {
	if (aviCapturing) {
		EndAVICapture();
	}
	if (timeDemoMode == 1) {
		timeDemoMode = 2;
	}
	Stop();
	// The sound system must let go of a world before it is deleted below, or it would go on
	// playing from freed memory. A playing world that is neither of these two is left in place.
	if (soundSystem->GetPlayingSoundWorld() == soundWorld || soundSystem->GetPlayingSoundWorld() == menuSoundWorld) {
		soundSystem->SetPlayingSoundWorld(nullptr);
	}
	if (renderWorld) {
		renderSystem->FreeRenderWorld(renderWorld);
	}
	delete soundWorld;
	delete menuSoundWorld;
	renderWorld = nullptr;
	rw = nullptr;
	soundWorld = nullptr;
	menuSoundWorld = nullptr;
	// Clear does not touch the spawn data, so it is emptied here, or the next start would inherit
	// the server and player settings of this one.
	spawnData.serverInfo.Clear();
	spawnData.syncedVars.Clear();
	for (int i = 0; i < MAX_ASYNC_CLIENTS_SPAWN; i++) {
		spawnData.userInfo[i].Clear();
		spawnData.persistentInfo[i].Clear();
	}
	if (mapListGui) {
		mapListGui->Shutdown();
		uiManager->FreeListGUI(mapListGui);
		mapListGui = nullptr;
	}
	Clear();
}

// Ends the map, the network game and the active GUI, but opens no menu; a caller that wants one
// calls StartMenu afterwards. The command demo is closed too, through UnloadMap, which is how the
// loop in TimeCmdDemo ends after a consistency failure.
void axSessionLocal::Stop() {
	wipeHeld = false;
	wipeEndTic = 0;
	wipeBeginTic = 1;
	UnloadMap();
	networkFront->DisconnectFromServer();
	networkFront->StopServer();
	// Null before Init has allocated the world and again after Shutdown.
	if (soundWorld) {
		soundWorld->StopAllSounds();
	}
	drawingScreen = false;
	loadingMap = false;
	SetGUI(nullptr, nullptr);
}

// The active GUI and the network game are left as they are; Stop deals with those. usercmdLog and
// logIndex are not reset here either, so WriteCmdDemo can still save the tics of a map that has
// ended.
void axSessionLocal::UnloadMap() {
	StopPlayingRenderDemo();
	if (game) {
		game->MapShutdown();
	}
	if (commandDemoFile) {
		fileSystem->CloseFile(commandDemoFile);
		// Set to null because RunOneTic takes an open demo file as the sign that commands come
		// from the demo.
		commandDemoFile = nullptr;
	}
	if (recordDemo) {
		StopRecordingRenderDemo();
	}
	mapRunning = false;
}

bool axSessionLocal::IsMultiplayer() {
	return networkFront->IsActive();
}

// Offers the event to one taker after another: Escape with no GUI up, the console, the test GUI,
// the active GUI, and last the key bindings. The order decides who wins; for instance, an open
// test GUI keeps every event the console leaves from reaching the active menu. True means the
// event is used up, false leaves it to the caller.
bool axSessionLocal::ProcessEvent(const sysEvent_t *event) {
	if (!activeGui && event->type == SE_KEY && event->value == K_ESCAPE && event->value2 == 1) {
		console->Close();
		if (game) {
			axUserInterface *gui = nullptr;
			// The game decides first what Escape does: ESC_IGNORE swallows the key and ESC_GUI
			// shows the GUI the game supplied. Any other answer, or having no game at all, opens
			// the main menu.
			const escReply_t answer = game->HandleESC(&gui);
			if (answer == ESC_IGNORE) {
				return true;
			}
			if (answer == ESC_GUI) {
				SetGUI(gui, nullptr);
				return true;
			}
		}
		StartMenu();
		return true;
	}
	if (console->ProcessEvent(event, false)) {
		return true;
	}
	if (testGui) {
		if (event->type == SE_KEY && event->value == K_ESCAPE && event->value2 == 1) {
			testGui = nullptr;
			return true;
		}
		const char *command = testGui->HandleEvent(event, com_frameTime);
		// A command from the tested GUI is only printed, never carried out, so a GUI can be tried
		// without its buttons taking effect.
		if (command && command[0]) {
			common->Printf("testGui event returned: '%s'\n", command);
		}
		return true;
	}
	if (activeGui) {
		HandleMenuEvent(event);
		return true;
	}
	if (!mapRunning) {
		// With no map and no GUI nobody else can use the event, so the console is offered it a
		// second time, now with true. The event counts as used whatever the console answers.
		console->ProcessEvent(event, true);
		return true;
	}
	// Only a key going down runs its binding. Releases and events of other kinds fall through to
	// the false below.
	if (event->type == SE_KEY && event->value2 == 1) {
		axKeyInput::ExecuteBinding(event->value);
		return true;
	}
	return false;
}

void axSessionLocal::SetPlayingSoundWorld() {
	// A message box counts as a menu only without a map: over a running map it leaves the game's
	// sound world playing. The restart, game over and in-game GUIs are not listed, so they keep
	// the game's world as well.
	const bool menu = activeGui && (activeGui == mainMenuGui || activeGui == introGui || activeGui == loadingGui ||
									   (activeGui == msgBoxGui && !mapRunning));
	soundSystem->SetPlayingSoundWorld(menu ? menuSoundWorld : soundWorld);
}

axStr axSessionLocal::FindUnusedFileName(const char *format) {
	char name[1024];
	for (int i = 0; i < 999; i++) {
		axStr::snPrintf(name, sizeof(name), format, i);
		// No buffer is passed, so only the length is asked for. An empty file counts as unused
		// too, since its length is 0. With cmdDemo000 and cmdDemo001 filled, the format
		// "demos/cmdDemo%03i.cdemo" gives demos/cmdDemo002.cdemo.
		if (fileSystem->ReadFile(name, nullptr, nullptr) <= 0) {
			break;
		}
	}
	return name;
}

// Draws one bar for each of the last 60 tics, the oldest at the left. The bars stand 3 units apart
// and so fill 180 of the box's 192 units.
void axSessionLocal::DrawCommandGraph() {
	renderSystem->SetColor4(0.1f, 0.1f, 0.1f, 1.0f);
	renderSystem->DrawStretchPic(0, 352, 192, 128, 0, 0, 1, 1, whiteMaterial);
	renderSystem->SetColor4(0.9f, 0.9f, 0.9f, 1.0f);
	for (int i = 0; i < 60; i++) {
		const axUsercmd cmd = usercmdGen->TicCmd(frameTicNumber - 60 + i);
		// The high byte of the angle without its top bit, so the bar is at most 127 high and stays
		// inside the 128 units of the box. An angle of 0x4000 gives 64, while 0x8000 gives 128 &
		// 127 = 0: the height repeats every half turn.
		const int h = (cmd.angles[1] >> 8) & 127;
		renderSystem->DrawStretchPic(3.0f * i, 480.0f - h, 1, h, 0, 0, 1, 1, whiteMaterial);
	}
}

// Switching off restores the default of each variable, not the value it had before switching on; a
// value set by hand is not kept.
void axSessionLocal::ApplySkipHitEffect(bool on) {
	static const char *const effects[] = { "g_dvTime", "g_kickTime", "g_knockback" };
	if (on) {
		for (const char *name : effects) {
			cvarSystem->SetCVarInteger(name, 0);
		}
		common->Printf("Skip hit effect\n");
		common->Printf("%s\n", "set g_dvTime 0;set g_kickTime 0;set g_knockback 0");
	} else {
		for (const char *name : effects) {
			// A name with no record is passed over, and the remaining variables are still
			// restored.
			if (axInternalCVar *record = cvarSystemLocal.FindRecord(name)) {
				record->RestoreDefault();
			}
		}
		common->Printf("Recovery hit effect\n");
		common->Printf("%s\n", "reset g_dvTime;reset g_kickTime;reset g_knockback");
	}
}
