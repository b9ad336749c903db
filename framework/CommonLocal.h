// The common object's one implementation.
#ifndef VORN3_FRAMEWORK_COMMONLOCAL_H
#define VORN3_FRAMEWORK_COMMONLOCAL_H

#include "framework/Common.h"
#include "lib/core/List.h"
#include "lib/core/PrintRedirect.h"
#include "lib/core/Str.h"
#include "lib/text/CmdArgs.h"
#include "lib/text/LangDict.h"

class axCVar;
class axSession;

// The engine's session, which the common object installs.
extern axSession *const sessionLocal;

// The command line cut at each "+" into console command lines, as many as it holds.
extern axList<axCmdArgs> com_commandLines;

// Print buffers hold this many bytes; one print is at most one less.
constexpr int MAX_PRINT_MSG = 4096;

// Engine settings that more than one of the common object's files read.
extern axCVar com_skipRenderer;
extern axCVar com_machineSpec;
extern axCVar com_preciseTic;
extern axCVar com_asyncInput;
extern axCVar com_asyncSound;
extern axCVar com_forceGenericSIMD;
extern axCVar com_developer;
extern axCVar com_speeds;
extern axCVar com_timestampPrints;
extern axCVar com_timescale;
extern axCVar com_enableDebuggerServer;

// Platform milliseconds up to which tics have run; 0 until the first tic.
extern int32_t com_lastTicMsec;

// Process-wide values of the error path.
extern int32_t com_lastErrorMsec;
extern int32_t com_errorBurst;
// Whether any error came before, so that the first one starts no burst.
extern bool com_errorSeen;

extern bool com_scriptDebugSupport;
extern axCommon::callback_t com_reloadImagesCallback;
extern void *com_reloadImagesArg;

// The engine's common object.
class axCommonLocal : public axCommon {
public:
	axCommonLocal();

	void Init(int argc, const char *const *argv) override;
	void Shutdown() override;
	[[noreturn]] void Quit() override;
	bool IsInitialized() const override { return isFullyInitialized; }
	void Frame() override;
	void GUIFrame(bool execCmd, bool network) override;
	void Async() override;
	void ApplyStartupVariable(const char *match, bool once) override;
	void StartEditorTool(int flags, const axDict *spawnArgs) override;
	void SetEditorToolActive(bool active) override;
	void WriteConfigToFile(const char *filename) override;
	void WriteFlaggedCVarsToFile(const char *filename, int32_t flags, const char *setCmd) override;
	// WriteConfigToFile's write, which answers whether the file now holds
	// the settings and reads back as written.
	bool WriteConfig(const char *filename);
	void StartOutputRedirect(char *buffer, int size, redirectFlush_t flush) override;
	void EndOutputRedirect() override;
	void SetRefreshOnPrint(bool set) override { printRefreshesScreen = set; }
	void Printf(const char *fmt, ...) override AX_PRINTF_LIKE(2, 3);
	void VPrintf(const char *fmt, va_list args) override;
	void DevPrintf(const char *fmt, ...) override AX_PRINTF_LIKE(2, 3);
	void Warning(const char *fmt, ...) override AX_PRINTF_LIKE(2, 3);
	void DevWarning(const char *fmt, ...) override AX_PRINTF_LIKE(2, 3);
	void PrintWarnings() override;
	void ClearWarnings(const char *reason) override;
	[[noreturn]] void Error(const char *fmt, ...) override AX_PRINTF_LIKE(2, 3);
	[[noreturn]] void FatalError(const char *fmt, ...) override AX_PRINTF_LIKE(2, 3);
	const char *KeyNamesForBinding(const char *binding) override;
	const char *BindingForKey(const char *keyName) override;
	int ButtonState(int key) override;
	int KeyState(int key) override;
	const axLangDict *GetLanguageDict() override { return &languageDict; }
	bool SetCallback(int type, callback_t function, void *userArg) override;
	bool GetAdditionalFunction(int type, additionalFunction_t *function, void **userArg) override;

	// The command line.
	void SplitCommandLine(int argc, const char *const *argv);
	bool QueueCommandLine();
	bool TakeSafeStartFlag();
	void ApplyToolCommandLine();

	// Start-up of the services below the common object, also run by the engine reload.
	void InitGame();
	void ShutdownSubsystems(bool reloading);
	void ReloadEngine(bool menu);
	void ShowLoadingMessage(const char *key);
	void StartRendererGL();
	void SelectSIMDProcessor();
	void StartGameModule();
	void StopGameModule();

	void InitCommands();
	void DetectMachineSpec();
	void ApplyMachineSpec();
	void LoadLanguageDict();
	// The localisation tools' commands, and their rewrite of one GUI script:
	// its texts go into the dictionary, the new script into a file written
	// aside that the caller closes (null when it cannot be rewritten).
	void InitLocalizationCommands();
	axFile *ConvertGuiStrings(const char *fileName, axLangDict &dict);
	void SaveArchivedSettings();
	// Whether vorn3.cfg, about to be executed at start-up, is one that exec
	// refuses; a fresh start of the settings' writes.
	void NoteConfigLoad();

	// The platform timer's entry; runs on the timer thread.
	static uint32_t AsyncTimerCallback(uint32_t interval, void *parm);
	// The timer that runs the tics; it stops at Shutdown or at any exit.
	void StartAsyncTimer();
	void StopAsyncTimer();
	// The tics due at the platform time now, by the tic schedule.
	void RunDueTics(int32_t now);
	// Milliseconds the timer waits at the platform time now for the next tic.
	uint32_t NextTicDelay(int32_t now) const;
	void SingleAsyncTic();

	int ErrorInProgress() const { return errorInProgress; }
	bool IsShuttingDown() const { return isShuttingDown; }
	const char *LastErrorText() const { return lastErrorText; }
	const axStrList &Errors() const { return errors; }

private:
	bool isFullyInitialized;
	// While the command line's commands run: from start-up until a frame
	// finds the command buffer empty.
	bool commandLineRunning = false;
	// A run without GL whose command line raised an error ends as a
	// failure, so that scripts running the tools learn of it.
	bool commandLineFailed = false;
	// True while the engine reload runs the start-up again.
	bool isReloading;
	bool printRefreshesScreen;
	int32_t errorInProgress;
	bool isShuttingDown;
	// The settings' file was refused at start-up, so it is never written
	// over (said once); the last write of it failed, so quit tries again.
	bool configUnloaded = false;
	bool configKeptSaid = false;
	bool configUnwritten = false;
	char lastErrorText[MAX_PRINT_MSG];
	axPrintRedirect redirect;
	axStr warningTitle;
	axStrList warnings;
	axStrList errors;
	void *asyncTimerId;
	axLangDict languageDict;
};

extern axCommonLocal commonLocal;

#endif
