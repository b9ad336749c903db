// The common object's settings, the machine classification that presets
// them, and the extension points the game module reaches.
#include "framework/CommonLocal.h"

#include <cstdlib>
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/EngineHooks.h"
#include "framework/EventLoop.h"
#include "framework/ImageBuild.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/Session.h"
#include "framework/Version.h"
#include "lib/core/Dict.h"
#include "lib/core/Heap.h"
#include "lib/core/SafePath.h"
#include "lib/core/Str.h"
#include "lib/simd/Simd.h"
#include "platform/Input.h"
#include "framework/services/Game.h"
#include "platform/Memory.h"
#include "framework/services/ModelManager.h"
#include "framework/services/RenderSystem.h"
#include "framework/services/SoundSystem.h"


namespace {

// Builds the version string once, while the static variable below is constructed. The buffer is
// static because the returned pointer has to stay valid after the call. __DATE__ and __TIME__
// record when this source file was compiled, so a build that recompiles only other files keeps the
// old stamp.
const char *VersionText() {
	static char text[256];
	axStr::snPrintf(text, sizeof(text), "%s %s.%d%s %s-%s %s %s", "Work:vorn3/build", ENGINE_VERSION, BUILD_NUMBER, "",
		"amigaos4", "ppc", __DATE__, __TIME__);
	return text;
}

}

static axCVar com_version("si_version", VersionText(), CVAR_SYSTEM | CVAR_ROM | CVAR_SERVERINFO, "engine version");
axCVar com_skipRenderer("com_skipRenderer", "0", CVAR_BOOL | CVAR_SYSTEM, "skip the renderer completely",
	axCmdSystem::CompleteBoolean);
// Stays at -1 until DetectMachineSpec stores a class from 0 to 3. ApplyMachineSpec reads it back
// and treats -1, like any other value outside 1 to 3, as class 0.
axCVar com_machineSpec("com_machineSpec", "-1", CVAR_INTEGER | CVAR_ARCHIVE | CVAR_SYSTEM,
	"hardware classification, -1 = not detected, 0 = low quality, 1 = medium quality, 2 = high quality, 3 = ultra "
	"quality");
// ApplyMachineSpec turns this on for every class, so a value chosen by the user lasts only until
// the presets are applied again.
static axCVar com_purgeAll("com_purgeAll", "0", CVAR_BOOL | CVAR_ARCHIVE | CVAR_SYSTEM,
	"purge everything between level loads", axCmdSystem::CompleteBoolean);
static axCVar com_memoryMarker("com_memoryMarker", "-1", CVAR_INTEGER | CVAR_SYSTEM | CVAR_INIT,
	"used as a marker for memory stats");
axCVar com_preciseTic("com_preciseTic", "1", CVAR_BOOL | CVAR_SYSTEM, "run one game tick every async thread update",
	axCmdSystem::CompleteBoolean);
axCVar com_asyncInput("com_asyncInput", "0", CVAR_BOOL | CVAR_SYSTEM, "sample input from the async thread",
	axCmdSystem::CompleteBoolean);
axCVar com_asyncSound("com_asyncSound", "2", CVAR_INTEGER | CVAR_SYSTEM,
	"0: mix sound inline, 1 or 3: async update every 16ms 2: async update about every 100ms (original behavior)",
	0, 3);
axCVar com_forceGenericSIMD("com_forceGenericSIMD", "0", CVAR_BOOL | CVAR_SYSTEM | CVAR_NOCHEAT,
	"force generic platform independent SIMD", axCmdSystem::CompleteBoolean);
// The base library declares no variables of its own (it links below this
// system); it reads this one by name when an LCP solve has failures to report.
static axCVar lcp_showFailures("lcp_showFailures", "0", CVAR_BOOL | CVAR_SYSTEM, "show LCP solver failures",
	axCmdSystem::CompleteBoolean);
// Gates DevPrintf, and the error, freeze and crash commands test it too. They do so in their own
// bodies, in addition to the cheat flag they are registered with.
axCVar com_developer("developer", "0", CVAR_BOOL | CVAR_SYSTEM | CVAR_NOCHEAT, "developer mode",
	axCmdSystem::CompleteBoolean);
static axCVar com_allowConsole("com_allowConsole", "0", CVAR_BOOL | CVAR_SYSTEM | CVAR_NOCHEAT,
	"allow toggling console with the tilde key", axCmdSystem::CompleteBoolean);
axCVar com_speeds("com_speeds", "0", CVAR_BOOL | CVAR_SYSTEM | CVAR_NOCHEAT, "show engine timings",
	axCmdSystem::CompleteBoolean);
static axCVar com_showFPS("com_showFPS", "0", CVAR_BOOL | CVAR_SYSTEM | CVAR_ARCHIVE | CVAR_NOCHEAT,
	"show frames rendered per second", axCmdSystem::CompleteBoolean);
static axCVar com_showMemoryUsage("com_showMemoryUsage", "0", CVAR_BOOL | CVAR_SYSTEM | CVAR_NOCHEAT,
	"show total and per frame memory usage", axCmdSystem::CompleteBoolean);
static axCVar com_showAsyncStats("com_showAsyncStats", "0", CVAR_BOOL | CVAR_SYSTEM | CVAR_NOCHEAT,
	"show async network stats", axCmdSystem::CompleteBoolean);
static axCVar com_showSoundDecoders("com_showSoundDecoders", "0", CVAR_BOOL | CVAR_SYSTEM | CVAR_NOCHEAT,
	"show sound decoders", axCmdSystem::CompleteBoolean);
axCVar com_timestampPrints("com_timestampPrints", "0", CVAR_SYSTEM,
	"print time with each console print, 1 = msec, 2 = sec", 0, 2, axCmdSystem::CompleteIntegerRange<0, 2>);
axCVar com_timescale("timescale", "1", CVAR_SYSTEM | CVAR_FLOAT, "scales the time", 0.1f, 10.0f);
static axCVar com_makingBuild("com_makingBuild", "0", CVAR_BOOL | CVAR_SYSTEM, "1 when making a build",
	axCmdSystem::CompleteBoolean);
static axCVar com_updateLoadSize("com_updateLoadSize", "0", CVAR_BOOL | CVAR_SYSTEM | CVAR_NOCHEAT,
	"update the load size after loading a map", axCmdSystem::CompleteBoolean);
// When this is on and EDITOR_DEBUGGER is set in com_toolFlags, VPrintf stops passing text to
// Sys_Printf. The console still receives it.
axCVar com_enableDebuggerServer("com_enableDebuggerServer", "0", CVAR_BOOL | CVAR_SYSTEM,
	"toggle debugger server and try to connect to com_dbgClientAdr", axCmdSystem::CompleteBoolean);
static axCVar com_dbgClientAdr("com_dbgClientAdr", "localhost", CVAR_SYSTEM | CVAR_ARCHIVE,
	"debuggerApp client address");
static axCVar com_dbgServerAdr("com_dbgServerAdr", "localhost", CVAR_SYSTEM | CVAR_ARCHIVE, "debugger server address");
static axCVar com_product_lang_ext("com_product_lang_ext", "1", CVAR_INTEGER | CVAR_SYSTEM | CVAR_ARCHIVE,
	"Extension to use when creating language files.");

bool com_toolActive = false;
// Set once the script debug query is handed out by GetAdditionalFunction; nothing in this file
// clears it again.
bool com_scriptDebugSupport = false;
// The callback and its argument belong together and are written only as a pair by SetCallback.
// Null means that no one has registered, so a caller has to test the pointer first.
axCommon::callback_t com_reloadImagesCallback = nullptr;
void *com_reloadImagesArg = nullptr;

// ---- machine classification

void axCommonLocal::DetectMachineSpec() {
	const int mb = Sys_SystemRamMB();
	Printf("Detected\n\t%i MB of System memory\n\n", mb);
	int machineSpec;
	// Each limit is one below a round size, so a machine that reports exactly that size gets the
	// higher class: 1024 MB gives 3, 1023 MB gives 2, 512 MB gives 2, 384 MB gives 1 and 383 MB
	// gives 0. The tests must run from largest to smallest, since the first match decides.
	if (mb > 1023) {
		Printf("This system qualifies for Ultra quality!\n");
		machineSpec = 3;
	} else if (mb > 511) {
		Printf("This system qualifies for High quality!\n");
		machineSpec = 2;
	} else if (mb > 383) {
		Printf("This system qualifies for Medium quality.\n");
		machineSpec = 1;
	} else {
		Printf("This system qualifies for Low quality.\n");
		machineSpec = 0;
	}
	com_machineSpec.SetInteger(machineSpec);
}

// Writes the presets for the stored class over the current values, including any the user has
// changed. The variables are addressed by name because many belong to other parts of the engine. A
// new row needs all four columns: a column left out would be zero, which is written like any other
// value.
void axCommonLocal::ApplyMachineSpec() {
	// Columns: low, medium, high, ultra; -1 leaves the variable alone.
	static const struct {
		const char *name;
		int values[4];
	} settings[] = {
		{"image_anisotropy", {0, 1, 8, 8}},
		{"image_lodbias", {0, 0, 0, 0}},
		{"image_downSize", {1, 0, 0, 0}},
		{"image_forceDownSize", {-1, 0, 0, 0}},
		{"image_roundDown", {1, 1, 1, 1}},
		{"image_preload", {1, 1, 1, 1}},
		{"image_useAllFormats", {1, 1, 1, 1}},
		{"image_usePrecompressedTextures", {1, 1, 1, 0}},
		{"image_useCompression", {1, 1, 1, 0}},
		{"image_ignoreHighQuality", {1, -1, 0, 0}},
		{"s_maxSoundsPerShader", {1, -1, 0, 0}},
		{"image_downSizeSpecular", {1, 0, 0, 0}},
		{"image_downSizeBump", {1, 0, 0, 0}},
		{"image_downSizeSpecularLimit", {64, 64, 64, 64}},
		{"image_downSizeBumpLimit", {256, 256, 256, 256}},
		{"image_useNormalCompression", {2, 2, 0, 0}},
		{"r_mode", {3, 3, 4, 5}},
		{"r_multiSamples", {0, 0, 0, 0}},
	};
	// Switches that take the same value whatever the class is.
	static const struct {
		const char *name;
		bool value;
	} switches[] = {{"com_purgeAll", true}, {"r_forceLoadImages", false}, {"g_decals", true},
		{"g_projectileLights", true}, {"g_doubleVision", true}, {"g_muzzleFlash", true}};

	// The class is used as an array index, so anything outside 1 to 3 is folded to the low column
	// first. An undetected machine (-1) and a mistyped 7 both end up with column 0.
	int column = com_machineSpec.GetInteger();
	if (column < 1 || column > 3) {
		column = 0;
	}
	cvarSystem->SetCVarString("image_filter", "GL_LINEAR_MIPMAP_LINEAR", CVAR_ARCHIVE);
	for (const auto &setting : settings) {
		// Zero is a real setting and is written; only negative entries are skipped. On medium,
		// image_anisotropy becomes 1 while image_ignoreHighQuality, with -1 in that column, keeps
		// its present value. For the same reason the table cannot set a variable to a negative
		// number.
		if (setting.values[column] >= 0) {
			cvarSystem->SetCVarInteger(setting.name, setting.values[column], CVAR_ARCHIVE);
		}
	}
	for (const auto &setting : switches) {
		cvarSystem->SetCVarBool(setting.name, setting.value, CVAR_ARCHIVE);
	}
}

// ---- extension points

bool axCommonLocal::SetCallback(int type, callback_t function, void *userArg) {
	// An unknown type leaves the registered pair untouched. A valid call replaces the previous
	// pair, since there is a single slot and no list of listeners.
	if (type != CB_RELOAD_IMAGES) {
		Warning("Called axCommon::SetCallback() with unknown CallbackType %d!\n", type);
		return false;
	}
	com_reloadImagesCallback = function;
	com_reloadImagesArg = userArg;
	return true;
}

namespace {

// Handed out as a plain function pointer, so it can be called at a time when no session exists;
// that counts as not multiplayer.
bool IsMultiplayer() {
	return session && session->IsMultiplayer();
}

bool ScriptDebuggerRequested() {
	return (com_toolFlags & EDITOR_DEBUGGER) != 0;
}

}

// Gives the game module a pointer to one of the two query functions above. The result is true only
// when the pointer was filled in, and the optional argument slot is set to null in every case
// because neither query needs one.
bool axCommonLocal::GetAdditionalFunction(int type, additionalFunction_t *function, void **userArg) {
	if (userArg) {
		*userArg = nullptr;
	}
	// Tested before the switch because each case writes through this pointer, the default one
	// included.
	if (!function) {
		Warning("Called axCommon::GetAdditionalFunction() with out_fnptr == NULL!\n");
		return false;
	}
	switch (type) {
	case FT_IS_MULTIPLAYER:
		*function = IsMultiplayer;
		return true;
	case FT_SCRIPT_DEBUG_SUPPORT:
		*function = ScriptDebuggerRequested;
		// Asking for the function is itself the signal: the flag records that the caller knows
		// about script debugging, whether or not the debugger was requested.
		com_scriptDebugSupport = true;
		return true;
	default:
		*function = nullptr;
		Warning("Called axCommon::GetAdditionalFunction() with unknown FunctionType %d!\n", type);
		return false;
	}
}

// ---- language

namespace {

// The names of the listing that belong to the language: the part after
// "strings/" begins with its name, letter case ignored.
axStrList LanguageFiles(const axFileListing *files, const char *language) {
	// "strings/" has 8 characters, so for "english" a name needs at least 15. The length test
	// comes first because the comparison starts 8 characters into the name and would otherwise
	// begin past the end of a shorter one. Only the start has to match:
	// "strings/english_extra.lang" is accepted along with "strings/english.lang".
	const int prefix = static_cast<int>(std::strlen("strings/"));
	const int length = static_cast<int>(std::strlen(language));
	axStrList names;
	for (int i = 0; i < files->GetNumFiles(); i++) {
		const char *name = files->GetFile(i);
		if (static_cast<int>(std::strlen(name)) >= prefix + length &&
			!axStr::CompareNoCaseN(name + prefix, language, length)) {
			names.Append(name);
		}
	}
	return names;
}

}

// Rebuilds the dictionary from nothing, so it can be run again at any time by reloadLanguage. All
// files of the chosen language are merged into the one dictionary.
void axCommonLocal::LoadLanguageDict() {
	languageDict.Clear();
	axFileListing *files = fileSystem->ListFilesTree("strings", ".lang", true);
	// A language given on the command line counts before the configuration files have run.
	ApplyStartupVariable("sys_lang", false);
	axStrList names = LanguageFiles(files, cvarSystem->GetCVarString("sys_lang"));
	// No file matches the wanted language, so the variable goes back to its default and the same
	// listing is searched again. The reset has to run at once, with CMD_EXEC_NOW, because the next
	// line reads the variable. If the default has no files either, the dictionary stays empty.
	if (!names.Num()) {
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "reset sys_lang\n");
		names = LanguageFiles(files, cvarSystem->GetCVarString("sys_lang"));
	}
	for (int i = 0; i < names.Num(); i++) {
		languageDict.Load(names[i].Text(), false);
	}
	// The listing serves both searches above, so it can be released only after the second one.
	fileSystem->FreeFileList(files);
	// Comes after the possible reset, when sys_lang has its final value.
	Sys_InitScanTable();
}

// ---- commands

namespace {

// Any argument selects the fatal path, and without one the drop path is tested. Error leaves by an
// exception when it drops, so nothing placed after that call would run.
void Error_f(const axCmdArgs &args) {
	if (!com_developer.GetBool()) {
		common->Printf("error may only be used in developer mode\n");
		return;
	}
	if (args.Argc() > 1) {
		common->FatalError("Testing fatal error");
	}
	common->Error("Testing drop error");
}

// The limit is inclusive: 60 is accepted.
constexpr float MAX_FREEZE_SECONDS = 60.0f;

void Freeze_f(const axCmdArgs &args) {
	if (args.Argc() != 2) {
		common->Printf("freeze <seconds>\n");
		return;
	}
	if (!com_developer.GetBool()) {
		common->Printf("freeze may only be used in developer mode\n");
		return;
	}
	// Nothing runs on the main thread meanwhile, typed lines included: a
	// freeze longer than a minute is taken for a hang.
	const float seconds = static_cast<float>(std::atof(args.Argv(1)));
	// Written as a negated range test so that NaN, for which both comparisons are false, is
	// refused as well. Text that is not a number reads as 0 and passes.
	if (!(seconds >= 0.0f && seconds <= MAX_FREEZE_SECONDS)) {
		common->Printf("freeze: from 0 to %g seconds\n", MAX_FREEZE_SECONDS);
		return;
	}
	// A busy wait on the millisecond clock. The comparison includes equality, so "freeze 0" still
	// spins until the clock has moved on by 1 ms, and "freeze 2" ends at the first reading above
	// 2000 ms.
	const int start = eventLoop->Milliseconds();
	while ((eventLoop->Milliseconds() - start) * 0.001f <= seconds) {
	}
}

void Crash_f(const axCmdArgs &) {
	if (!com_developer.GetBool()) {
		common->Printf("crash may only be used in developer mode\n");
		return;
	}
	// Ends the process abnormally: no destructors and no atexit handlers run, unlike the orderly
	// end that quit asks for.
	std::abort();
}

void Quit_f(const axCmdArgs &) {
	common->Quit();
}

void WriteConfig_f(const axCmdArgs &args) {
	if (args.Argc() != 2) {
		common->Printf("Usage: writeconfig <filename>\n");
		return;
	}
	axStr filename = args.Argv(1);
	// The extension is settled before the path test, so the name that is checked is exactly the
	// name that is written.
	filename.DefaultFileExtension(".cfg");
	// The name stays below the configuration path.
	if (!IsSafeRelativePath(filename.Text())) {
		common->Printf("writeConfig: invalid file name %s\n", filename.Text());
		return;
	}
	common->Printf("Writing %s.\n", filename.Text());
	common->WriteConfigToFile(filename.Text());
}

void ReloadEngine_f(const axCmdArgs &args) {
	// Only the first argument counts, and letter case is ignored: "reloadEngine MENU" passes true,
	// any other word passes false.
	commonLocal.ReloadEngine(args.Argc() > 1 && !axStr::CompareNoCase(args.Argv(1), "menu"));
}

void SetMachineSpec_f(const axCmdArgs &) {
	commonLocal.DetectMachineSpec();
}

// The values come from the tables in ApplyMachineSpec; no configuration file is read for them.
void ExecMachineSpec_f(const axCmdArgs &) {
	commonLocal.ApplyMachineSpec();
}

// The renderer and the sound system each fill their part of one shared record, which is then
// totalled, printed and logged.
void PrintMemInfo_f(const axCmdArgs &) {
	axMemInfo info;
	info.mapName = session->GetCurrentMapName();
	renderSystem->PrintMemInfo(&info);
	soundSystem->PrintMemInfo(&info);

	common->Printf(" Used image memory: %s bytes\n", axStr::FormatNumber(info.imageBytes).Text());
	// The total grows as each part is printed, so the asset line has to stay last.
	info.assetBytes += info.imageBytes;
	common->Printf(" Used model memory: %s bytes\n", axStr::FormatNumber(info.modelBytes).Text());
	info.assetBytes += info.modelBytes;
	common->Printf(" Used sound memory: %s bytes\n", axStr::FormatNumber(info.soundBytes).Text());
	info.assetBytes += info.soundBytes;
	common->Printf(" Used asset memory: %s bytes\n", axStr::FormatNumber(info.assetBytes).Text());

	// Each run appends one line, which lets several maps be compared in the same file. If the file
	// cannot be opened, the figures have still been printed and the log line is dropped.
	if (axFile *file = fileSystem->OpenFileAppend("maps/printmeminfo.txt", false, "fs_basepath")) {
		file->Printf("total(%s ) image(%s ) model(%s ) sound(%s ): %s\n", axStr::FormatNumber(info.assetBytes).Text(),
			axStr::FormatNumber(info.imageBytes).Text(), axStr::FormatNumber(info.modelBytes).Text(),
			axStr::FormatNumber(info.soundBytes).Text(), info.mapName.Text());
		fileSystem->CloseFile(file);
	}
}

void ReloadLanguage_f(const axCmdArgs &) {
	commonLocal.LoadLanguageDict();
}

void StartBuild_f(const axCmdArgs &) {
	imageBuild->StartBuild();
}

// Any argument merges the lines of the existing batch file.
void FinishBuild_f(const axCmdArgs &args) {
	// The game module may be absent, in which case the build is finished without this step.
	if (game) {
		game->CacheDictionaryMedia(nullptr);
	}
	imageBuild->FinishBuild(args.Argc() > 1);
}

}

// Registers the handlers above, so the command system must exist before this runs. Commands that
// disturb or end a session for testing carry CMD_FL_CHEAT, while quit and exit are two names for
// one handler.
void axCommonLocal::InitCommands() {
	cmdSystem->AddCommand("error", Error_f, CMD_FL_SYSTEM | CMD_FL_CHEAT, "causes an error");
	cmdSystem->AddCommand("crash", Crash_f, CMD_FL_SYSTEM | CMD_FL_CHEAT, "causes a crash");
	cmdSystem->AddCommand("freeze", Freeze_f, CMD_FL_SYSTEM | CMD_FL_CHEAT, "freezes the game for a number of seconds");
	cmdSystem->AddCommand("quit", Quit_f, CMD_FL_SYSTEM, "quits the game");
	cmdSystem->AddCommand("exit", Quit_f, CMD_FL_SYSTEM, "exits the game");
	cmdSystem->AddCommand("writeConfig", WriteConfig_f, CMD_FL_SYSTEM, "writes a config file");
	cmdSystem->AddCommand("reloadEngine", ReloadEngine_f, CMD_FL_SYSTEM,
		"reloads the engine down to including the file system");
	cmdSystem->AddCommand("setMachineSpec", SetMachineSpec_f, CMD_FL_SYSTEM,
		"detects system capabilities and sets com_machineSpec to appropriate value");
	cmdSystem->AddCommand("execMachineSpec", ExecMachineSpec_f, CMD_FL_SYSTEM,
		"execs the appropriate config files and sets cvars based on com_machineSpec");
	cmdSystem->AddCommand("testSIMD", axSIMD::Test_f, CMD_FL_SYSTEM | CMD_FL_CHEAT, "test SIMD code");
	cmdSystem->AddCommand("printMemInfo", PrintMemInfo_f, CMD_FL_SYSTEM, "prints memory debugging data");
	cmdSystem->AddCommand("memoryDump", Mem_Dump_f, CMD_FL_SYSTEM | CMD_FL_CHEAT, "creates a memory dump");
	cmdSystem->AddCommand("memoryDumpCompressed", Mem_DumpCompressed_f, CMD_FL_SYSTEM | CMD_FL_CHEAT,
		"creates a compressed memory dump");
	cmdSystem->AddCommand("showStringMemory", Str_ShowMemoryUsage_f, CMD_FL_SYSTEM, "shows memory used by strings");
	cmdSystem->AddCommand("showDictMemory", Dict_ShowMemoryUsage_f, CMD_FL_SYSTEM, "shows memory used by dictionaries");
	cmdSystem->AddCommand("listDictKeys", Dict_ListKeys_f, CMD_FL_SYSTEM | CMD_FL_CHEAT,
		"lists all keys used by dictionaries");
	cmdSystem->AddCommand("listDictValues", Dict_ListValues_f, CMD_FL_SYSTEM | CMD_FL_CHEAT,
		"lists all values used by dictionaries");
	cmdSystem->AddCommand("reloadLanguage", ReloadLanguage_f, CMD_FL_SYSTEM, "reload language dict");
	cmdSystem->AddCommand("startBuild", StartBuild_f, CMD_FL_SYSTEM | CMD_FL_CHEAT, "prepares to make a build");
	cmdSystem->AddCommand("finishBuild", FinishBuild_f, CMD_FL_SYSTEM | CMD_FL_CHEAT, "finishes the build process");
	InitLocalizationCommands();

	engineHooks->AddToolCommands();
}
