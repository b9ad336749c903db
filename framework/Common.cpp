// The common object's start-up: the command line, the game, the timer of
// the asynchronous tics, the SIMD choice and shutdown.
#include "framework/CommonLocal.h"

#include <cstdio>
#include <cstdlib>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Console.h"
#include "framework/EngineHooks.h"
#include "framework/EventLoop.h"
#include "framework/KeyInput.h"
#include "framework/services/NetworkFront.h"
#include "framework/UsercmdGen.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/Session.h"
#include "framework/services/Game.h"
#include "framework/services/UserInterface.h"
#include "lib/core/Exception.h"
#include "lib/simd/Simd.h"
#include "platform/GLimp.h"
#include "platform/Port.h"
#include "platform/Process.h"
#include "platform/Startup.h"
#include "platform/Sys.h"
#include "platform/Terminal.h"
#include "platform/Threads.h"
#include "platform/Timer.h"
#include "framework/services/RenderSystem.h"
#include "framework/services/SoundSystem.h"

// Brings the engine up from its arguments and takes it down again through one object, commonLocal,
// which other code reaches as common. The arguments become com_commandLines, whose set lines are
// applied before the services start and again after the configuration files; the lines are then
// queued as console commands and the list is emptied. InitGame and ShutdownSubsystems are the pair
// that both a normal run and ReloadEngine go through. The tic timer lies outside that pair: Init
// starts it last and Shutdown stops it before any service goes down.
axList<axCmdArgs> com_commandLines;

axCommonLocal commonLocal;
axCommon *common = &commonLocal;

axCommonLocal::axCommonLocal()
	: isFullyInitialized(false), isReloading(false), printRefreshesScreen(false), errorInProgress(ERROR_NONE),
	  isShuttingDown(false), lastErrorText(), redirect(),
	  warnings(16), errors(16), asyncTimerId(nullptr) {
	// StopGameModule puts these same two values back, so a reload begins from the state set here.
	com_scriptDebugSupport = false;
	session = sessionLocal;
}

// ---- the command line

void axCommonLocal::SplitCommandLine(int argc, const char *const *argv) {
	// The arguments "+set r_mode -1 +map x" become the two lines "set r_mode -1" and "map x": only
	// a leading plus cuts, and it is dropped from the word.
	com_commandLines.Clear();
	for (int i = 0; i < argc; i++) {
		// The first word opens a line even without a plus, since the append below needs a last
		// line to go to.
		if (argv[i][0] == '+' || com_commandLines.Num() == 0) {
			com_commandLines.Append(axCmdArgs());
		}
		com_commandLines[com_commandLines.Num() - 1].AppendArg(argv[i][0] == '+' ? argv[i] + 1 : argv[i]);
	}
}

void axCommonLocal::ApplyStartupVariable(const char *match, bool once) {
	for (int i = 0; i < com_commandLines.Num(); i++) {
		const axCmdArgs &line = com_commandLines[i];
		// Only the exact word "set" counts here; a "seta" line takes effect later, when its queued
		// command runs.
		if (axStr::Compare(line.Argv(0), "set") != 0) {
			continue;
		}
		const char *name = line.Argv(1);
		if (match && axStr::CompareNoCase(name, match) != 0) {
			continue;
		}
		cvarSystem->SetCVarString(name, line.Argv(2));
		if (once) {
			// Removal moves the next line into this index, so the index steps back or that line
			// would be skipped. The reference line must not be used after this.
			com_commandLines.RemoveIndex(i--);
		}
	}
}

// Queues the set lines too, but they do not count for the answer: it is true only when some line
// holds another kind of command, which Init takes as a reason not to open the menu.
bool axCommonLocal::QueueCommandLine() {
	bool added = false;
	for (int i = 0; i < com_commandLines.Num(); i++) {
		const axCmdArgs &line = com_commandLines[i];
		// TakeSafeStartFlag leaves an empty line behind, which has no command to run.
		if (line.Argc() == 0) {
			continue;
		}
		// Comparing three letters makes "seta" and any other command that begins with "set" count
		// as a variable line as well.
		if (axStr::CompareNoCaseN(line.Argv(0), "set", 3) != 0) {
			added = true;
		}
		cmdSystem->BufferCommandArgs(CMD_EXEC_APPEND, line);
	}
	return added;
}

bool axCommonLocal::TakeSafeStartFlag() {
	for (int i = 0; i < com_commandLines.Num(); i++) {
		const char *word = com_commandLines[i].Argv(0);
		if (!axStr::CompareNoCase(word, "safe") || !axStr::CompareNoCase(word, "cvar_restart")) {
			// The line is blanked, not removed, so QueueCommandLine will not send the word on as a
			// command. The search ends at the first match.
			com_commandLines[i] = axCmdArgs();
			return true;
		}
	}
	return false;
}

void axCommonLocal::ApplyToolCommandLine() {
	static const struct {
		const char *name;
		int flag;
	} tools[] = {{"guieditor", EDITOR_GUI}, {"debugger", EDITOR_DEBUGGER}, {"editor", EDITOR_RADIANT},
		{"materialEditor", EDITOR_MATERIAL}};
	static const char *const windowedTools[] = {"renderbump", "renderbumpFlat", "editor", "guieditor", "debugger",
		"dmap", "materialEditor"};
	for (int i = 0; i < com_commandLines.Num(); i++) {
		const char *word = com_commandLines[i].Argv(0);
		// The flags come before the windowed check because that one returns at its first match,
		// and the editors' names stand in both tables.
		for (const auto &tool : tools) {
			if (!axStr::CompareNoCase(word, tool.name)) {
				com_toolFlags |= tool.flag;
			}
		}
		for (const char *tool : windowedTools) {
			if (!axStr::CompareNoCase(word, tool)) {
				cvarSystem->SetCVarBool("r_fullscreen", false);
				return;
			}
		}
	}
}

// ---- start-up

namespace {

const char *const helpOptions[] = {"--help", "-h", "-help", "-?", "/?"};

// An option counts at any position and in any case, even as an argument of a "+" command.
bool AskedForHelp(int argc, const char *const *argv) {
	for (int i = 0; i < argc; i++) {
		for (const char *option : helpOptions) {
			if (!axStr::CompareNoCase(argv[i], option)) {
				return true;
			}
		}
	}
	return false;
}

void PrintHelp() {
	std::fputs("Palvex 1.5.6 Vitreo AmigaOS4 - https://vorn3.example.org/\n"
			   "Commandline arguments:\n"
			   "-h or --help: Show this help\n"
			   "+<command> [command arguments]\n"
			   "  executes a command (with optional arguments)\n"
			   "\nSome interesting commands:\n"
			   "+map <map>\n"
			   "  directly loads the given level, e.g. +map game/mars_city1\n"
			   "+exec <config>\n"
			   "  execute the given config (mainly relevant for dedicated servers)\n"
			   "+disconnect\n"
			   "  starts the game, goes directly into main menu without showing\n  logo video\n"
			   "+connect <host>[:port]\n"
			   "  directly connect to multiplayer server at given host/port\n"
			   "  e.g. +connect example.com\n"
			   "  e.g. +connect example.com:27667\n"
			   "  e.g. +connect 192.0.2.7:27666\n"
			   "+set <cvarname> <value>\n"
			   "  Set the given cvar to the given value, e.g. +set r_fullscreen 0\n"
			   "+seta <cvarname> <value>\n"
			   "  like +set, but also makes sure the changed cvar is saved (\"archived\")\n  in a cfg\n"
			   "\nSome interesting cvars:\n"
			   "+set fs_basepath <gamedata path>\n"
			   "  set path to your Vorn3 game data (the directory base/ is in)\n"
			   "+set fs_game <modname>\n"
			   "  start the given addon/mod, e.g. +set fs_game gorb\n"
			   "+set r_fullscreen <0 or 1>\n"
			   "  start game in windowed (0) or fullscreen (1) mode\n"
			   "+set r_mode <modenumber>\n"
			   "  start game in resolution belonging to <modenumber>,\n"
			   "  use -1 for custom resolutions:\n"
			   "+set r_customWidth  <size in pixels>\n"
			   "+set r_customHeight <size in pixels>\n"
			   "  if r_mode is set to -1, these cvars allow you to specify the\n"
			   "  width/height of your custom resolution\n"
			   "\nSee https://vorn3.example.org/cvars for more cvars\n"
			   "See https://vorn3.example.org/commands for more commands\n",
		stdout);
}

}

void axCommonLocal::Init(int argc, const char *const *argv) {
	try {
		// Answered before any platform service is started, so the exit has none to stop.
		if (AskedForHelp(argc, argv)) {
			PrintHelp();
			std::fflush(stdout);
			std::exit(1);
		}
		if (!Sys_StartSDL()) {
			Sys_Error("Error while initializing EGL-SDL: %s", Sys_LastErrorText());
		}
		Sys_StartJoysticks();
		Sys_InitThreads();

		// The library works through its own copies of these pointers, so they are set before its
		// Init.
		axLib::common = common;
		axLib::sys = sys;
		axLib::fileSystem = fileSystem;
		axLib::cvarSystem = cvarSystem;
		axLib::Init();

		ClearWarnings("Vorn3 1.5.6 Vitreo AmigaOS4 initialization");
		SplitCommandLine(argc, argv);
		cmdSystem->Init();
		cvarSystem->Init();
		// This one variable is applied ahead of the rest. Its line stays in the list, so the full
		// pass below applies it again.
		ApplyStartupVariable("win_outputDebugString", false);
		axCVar::RegisterPending();

		axKeyInput::Init();
		console->Init();
		Sys_Init();
		// Has to come before the test below, so that a net_serverDedicated given on the command
		// line is seen there.
		ApplyStartupVariable(nullptr, false);
		GLimp_InitMultithread();

		// A second copy quits at once, unless it is a dedicated server of any non-zero kind, for
		// which the running copy is not even looked for.
		if (cvarSystem->GetCVarInteger("net_serverDedicated") == 0 && Sys_AlreadyRunning()) {
			Sys_Quit();
		}
		Sys_InitPlatformHook();
		SelectSIMDProcessor();
		InitCommands();
		InitGame();

		// Lines that only set variables were applied at start-up already.
		commandLineRunning = QueueCommandLine();
		// The queued lines run in later frames; with "+map x" among them the menu is not opened
		// over the map.
		if (!commandLineRunning) {
			session->StartMenu(true);
		}
		PrintWarnings();
		console->ClearNotifyLines();
		// From here on the list is empty, so when a reload runs InitGame again, its command line
		// steps find nothing to apply.
		com_commandLines.Clear();
		console->LoadHistory();
		// Until this is set, ReloadEngine and SaveArchivedSettings return without doing anything.
		isFullyInitialized = true;

		// The tics call usercmdGen and soundSystem from the timer's thread, so they begin only
		// once both have been initialised.
		StartAsyncTimer();
	} catch (axException &) {
		Sys_Error("Error during initialization");
	}
}

namespace {

void StopAsyncTimerAtExit() {
	commonLocal.StopAsyncTimer();
}

}

void axCommonLocal::StartAsyncTimer() {
	// The interval counts for the first tic only; after that AsyncTimerCallback returns the wait
	// until the next one.
	asyncTimerId = Sys_AddTimer(COM_TIC_MSEC, AsyncTimerCallback, nullptr);
	if (!asyncTimerId) {
		Sys_Error("Error while starting the async timer: %s", Sys_LastErrorText());
	}
	// An exit that does not come through Shutdown (Xlib exits when the X
	// connection dies) stops the timer before the objects its tics reach
	// are destroyed: a handler registered now runs before their destructors.
	static bool stopsAtExit = false;
	if (!stopsAtExit) {
		stopsAtExit = true;
		std::atexit(StopAsyncTimerAtExit);
	}
}

void axCommonLocal::StopAsyncTimer() {
	// The null test allows a second call: after a normal Shutdown the exit handler comes here
	// again and finds no timer.
	if (asyncTimerId) {
		Sys_RemoveTimer(asyncTimerId);
		asyncTimerId = nullptr;
	}
}

void axCommonLocal::SelectSIMDProcessor() {
	axSIMD::InitProcessor("vorn", com_forceGenericSIMD.GetBool());
	// Frame selects again whenever this variable is marked modified, so a mark left standing would
	// repeat the selection every frame.
	com_forceGenericSIMD.ClearModified();
}

void axCommonLocal::InitGame() {
	fileSystem->Init();
	declManager->Init();
	ApplyToolCommandLine();

	// Without "config.spec" this is the machine's first run.
	// The marker is looked for where it is written, below the game directory.
	bool firstRun = false;
	axFile *marker = fileSystem->OpenExplicitFileRead(fileSystem->RelativePathToOSPath("config.spec", "fs_configpath"));
	if (marker) {
		fileSystem->CloseFile(marker);
	} else {
		firstRun = true;
		// An empty file is enough, as only its presence is tested at the next start.
		fileSystem->CloseFile(fileSystem->OpenFileWrite("config.spec", "fs_configpath"));
	}
	if (firstRun) {
		// Done before the renderer starts, so that it comes up with these values. The
		// configuration files run later and may change them, hence the second pass at the end.
		DetectMachineSpec();
		ApplyMachineSpec();
	}

	renderSystem->Init();
	LoadLanguageDict();
	ShowLoadingMessage("#str_04344");
	console->LoadGraphics();
	eventLoop->Init();
	ShowLoadingMessage("#str_04345");

	// The order decides which setting wins: a later file overrides an earlier one, so autoexec.cfg
	// has the last word among the files.
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "exec editor.cfg\n");
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "exec default.cfg\n");
	// Checks whether vorn3.cfg fits the command buffer; if not, SaveArchivedSettings will not
	// write over it during this run.
	NoteConfigLoad();
	if (!TakeSafeStartFlag()) {
		cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "exec vorn3.cfg\n");
	}
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "exec autoexec.cfg\n");
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "reloadLanguage\n");
	cmdSystem->ExecuteCommandBuffer();
	// The files just executed may have overwritten the command line's variables. With "+set r_mode
	// -1" and another r_mode in vorn3.cfg, this makes -1 hold.
	ApplyStartupVariable(nullptr, false);
	// Loading the files marks archived variables as modified; without this the first frame would
	// write back what was just read.
	cvarSystem->ClearModifiedFlags(CVAR_ARCHIVE);

	usercmdGen->Init();
	ShowLoadingMessage("#str_04346");
	soundSystem->Init();
	ShowLoadingMessage("#str_04347");
	// The network's client and server send through the platform's sockets.
	static axPort clientPort;
	static axPort serverPort;
	networkFront->Init(&clientPort, &serverPort);

	// Only the value 1 goes without GL. Another non-zero value, though Init treats it as dedicated
	// too, still starts the renderer.
	if (cvarSystem->GetCVarInteger("net_serverDedicated") == 1) {
		networkFront->InitServerPort();
		cvarSystem->SetCVarBool("s_noSound", true);
	} else {
		ShowLoadingMessage("#str_04348");
		StartRendererGL();
	}
	ShowLoadingMessage("#str_04349");
	uiManager->Init();
	ShowLoadingMessage("#str_04350");
	StartGameModule();
	ShowLoadingMessage("#str_04351");
	session->Init();

	if (firstRun) {
		DetectMachineSpec();
		ApplyMachineSpec();
		cvarSystem->SetCVarInteger("s_numberOfSpeakers", 2);
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "s_restart\n");
		cmdSystem->ExecuteCommandBuffer();
		// The classification set the same values as before the configuration
		// files, so nothing counts as changed: it is saved all the same, or
		// the next start, no longer a first run, would lose it.
		cvarSystem->SetModifiedFlags(CVAR_ARCHIVE);
	}
}

void axCommonLocal::ShowLoadingMessage(const char *key) {
	const char *text = languageDict.GetString(key);
	// An empty text skips the whole frame, splash picture included.
	if (!text[0]) {
		return;
	}
	static const float color[4] = {0.0f, 0.81f, 0.94f, 1.0f};
	renderSystem->BeginFrame(renderSystem->GetScreenWidth(), renderSystem->GetScreenHeight());
	renderSystem->DrawStretchPic(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0, 1, 1,
		declManager->FindMaterial("splashScreen"));
	const int length = static_cast<int>(std::strlen(text));
	// Centres the text on a row of 80 characters, each 8 units wide: 20 characters start at (80 -
	// 20) * 4 = 240 and end at 400 of 640. More than 80 would start left of the screen.
	renderSystem->DrawSmallStringExt((80 - length) * 4, 410, text, color, false,
		declManager->FindMaterial("textures/bigchars"));
	renderSystem->EndFrame(nullptr, nullptr);
}

void axCommonLocal::StartRendererGL() {
	if (!com_skipRenderer.GetBool()) {
		renderSystem->InitOpenGL();
		ShowLoadingMessage("#str_04343");
	}
}

void axCommonLocal::StartGameModule() {
	engineHooks->EnterGameModule();
	// Tested after the hook has run; without a game object the engine carries on.
	if (game) {
		game->Init();
	}
}

void axCommonLocal::StopGameModule() {
	if (game) {
		game->Shutdown();
	}
	// These may point into the game module, so they are dropped with it.
	com_reloadImagesCallback = nullptr;
	com_reloadImagesArg = nullptr;
	com_scriptDebugSupport = false;
	session = sessionLocal;
}

void axCommonLocal::ReloadEngine(bool menu) {
	if (!isFullyInitialized) {
		return;
	}
	// The reload runs the configuration files again, and one of them may ask
	// for a reload: that one would never end.
	if (isReloading) {
		Printf("reloadEngine: the engine is being reloaded, the request is ignored\n");
		return;
	}
	isReloading = true;
	Printf("============= ReloadEngine start =============\n");
	if (!menu) {
		Sys_ShowConsole(1, false);
	}
	try {
		ShutdownSubsystems(true);
		InitGame();
	} catch (axException &) {
		// A drop error ends the reload; a later one may run.
		isReloading = false;
		throw;
	}
	isReloading = false;
	if (!menu && cvarSystem->GetCVarInteger("net_serverDedicated") == 0) {
		Sys_ShowConsole(0, false);
	}
	Printf("============= ReloadEngine end ===============\n");
	// PostReloadEngine is called whatever menu says; when it answers true, the menu is not opened.
	if (!cmdSystem->PostReloadEngine() && menu) {
		session->StartMenu(false);
	}
}

// ---- shutdown

void axCommonLocal::ShutdownSubsystems(bool reloading) {
	// Sounds stop first, while the sound system that owns the playing world is still up.
	if (axSoundWorld *world = soundSystem->GetPlayingSoundWorld()) {
		world->StopAllSounds();
	}
	networkFront->ShutdownClient();
	session->Shutdown();
	uiManager->Shutdown();
	soundSystem->Shutdown();
	networkFront->Shutdown();
	usercmdGen->Shutdown();
	eventLoop->Shutdown();
	renderSystem->Shutdown();
	declManager->Shutdown();
	// This sets session back to sessionLocal, so session->Shutdown has to come earlier to reach
	// the session that was in use.
	StopGameModule();
	fileSystem->Shutdown(reloading);
}

void axCommonLocal::Shutdown() {
	// Set before the timer is stopped, so a tic that fires in between returns from Async without
	// touching any service.
	isShuttingDown = true;
	StopAsyncTimer();
	networkFront->StopServer();
	networkFront->ShutdownClient();
	// Settings changed in the frame that quits have had no next frame to
	// write them, and a write that failed gets its last try; an error's
	// shutdown leaves the file as it was.
	if (errorInProgress == ERROR_NONE) {
		if (configUnwritten) {
			// The failed write had already cleared the flag, and SaveArchivedSettings does nothing
			// without it.
			cvarSystem->SetModifiedFlags(CVAR_ARCHIVE);
		}
		SaveArchivedSettings();
	}
	console->SaveHistory();
	engineHooks->ShutdownTools();
	ShutdownSubsystems(false);
	Sys_QuitMainThread();

	console->Shutdown();
	axKeyInput::Shutdown();
	cvarSystem->Shutdown();
	cmdSystem->Shutdown();

	ClearWarnings("Vorn3 1.5.6 Vitreo AmigaOS4 shutdown");
	// The destructor of commonLocal runs only at process exit, after axLib::Shutdown, so its lists
	// are emptied here while the library is still up.
	errors.Clear();
	languageDict.Clear();
	axLib::Shutdown();
	Sys_ShutdownThreads();
	Sys_StopSDL();
}

void axCommonLocal::Quit() {
	if (errorInProgress == ERROR_NONE) {
		Shutdown();
	}
	// Tested after Shutdown, so settings and console history are saved even when the run ends as a
	// failure.
	if (commandLineFailed) {
		Sys_ExitProcess(1);
	}
	Sys_Quit();
}

void axCommonLocal::StartEditorTool(int, const axDict *) {}

void axCommonLocal::SetEditorToolActive(bool active) {
	com_toolActive = active;
}

const char *axCommonLocal::KeyNamesForBinding(const char *binding) {
	return axKeyInput::KeysForBinding(binding);
}

const char *axCommonLocal::BindingForKey(const char *keyName) {
	return axKeyInput::BindingForKeyName(keyName);
}

// This and KeyState ask usercmdGen, which InitGame starts, while the binding queries above go to
// axKeyInput.
int axCommonLocal::ButtonState(int key) {
	return usercmdGen->ButtonState(key);
}

int axCommonLocal::KeyState(int key) {
	return usercmdGen->KeyState(key);
}
