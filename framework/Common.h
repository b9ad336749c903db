// The common object: printing, errors, start-up and the engine's frame,
// with the extension points the game module reaches.
#ifndef VORN3_FRAMEWORK_COMMON_H
#define VORN3_FRAMEWORK_COMMON_H

#include <cstdarg>
#include <cstdint>

#include "lib/core/Lib.h"
#include "lib/core/Str.h"

class axCmdArgs;
class axDict;
class axLangDict;

// Levels of the error being handled.
enum axErrorLevel {
	ERROR_NONE = 0,
	ERROR_FATAL = 1,
	ERROR_DROP = 2,
};

// Extension points the game module may set or ask for.
enum axCallbackType {
	CB_RELOAD_IMAGES = 1,
};
enum axAdditionalFunction {
	FT_IS_MULTIPLAYER = 1,
	FT_SCRIPT_DEBUG_SUPPORT = 2,
};

// Tools requested on the command line (com_toolFlags), also the editor an entity asks for.
enum axToolFlag {
	EDITOR_RADIANT = 0x2,
	EDITOR_GUI = 0x4,
	EDITOR_DEBUGGER = 0x8,
	EDITOR_LIGHT = 0x20,
	EDITOR_SOUND = 0x40,
	EDITOR_AF = 0x100,
	EDITOR_PARTICLE = 0x200,
	EDITOR_AAS = 0x800,
	EDITOR_MATERIAL = 0x1000,
};

// The engine's time advances in tics of this many milliseconds.
constexpr int COM_TIC_MSEC = 16;

// Tics completed since start, and the game time of the current frame.
extern volatile int32_t com_ticNumber;
extern int32_t com_frameTime;
extern int32_t com_frameCounter;
extern int32_t com_toolFlags;
extern bool com_toolActive;
// Frame timing counters that the session fills.
extern int32_t com_timeGameFrame;
extern int32_t com_timeGameDraw;
extern int32_t com_timeFrontEnd;
extern int32_t com_timeBackEnd;

// The memory report's record, which the render and sound systems fill in.
struct axMemInfo {
	axStr mapName;
	int32_t totalBytes = 0;
	int32_t assetBytes = 0;
	int32_t heapBytes = 0;
	int32_t gameBytes = 0;
	int32_t rendererBytes = 0;
	int32_t imageBytes = 0;
	int32_t modelBytes = 0;
	int32_t soundBytes = 0;
};

// The common object: starts, runs and stops the engine, and carries its
// printing and errors.
class axCommon {
public:
	typedef void (*redirectFlush_t)(const char *text);
	typedef void (*callback_t)(void *userArg, const axCmdArgs &args);
	typedef bool (*additionalFunction_t)();

	virtual ~axCommon() = default;

	// Brings the engine up with the arguments after the program name; a
	// failure ends the process.
	virtual void Init(int argc, const char *const *argv) = 0;
	virtual void Shutdown() = 0;
	// Shuts down unless an error is being handled, and ends the process.
	[[noreturn]] virtual void Quit() = 0;
	virtual bool IsInitialized() const = 0;
	// One main-loop frame.
	virtual void Frame() = 0;
	// A reduced frame for loops that wait for the user.
	virtual void GUIFrame(bool execCmd, bool network) = 0;
	// Runs the asynchronous tics that are due.
	virtual void Async() = 0;
	// Applies the command line's "set" lines, for one variable when match is
	// given; with once the applied lines are removed.
	virtual void ApplyStartupVariable(const char *match, bool once) = 0;
	virtual void StartEditorTool(int flags, const axDict *spawnArgs) = 0;
	virtual void SetEditorToolActive(bool active) = 0;
	virtual void WriteConfigToFile(const char *filename) = 0;
	virtual void WriteFlaggedCVarsToFile(const char *filename, int32_t flags, const char *setCmd) = 0;
	// Sends every print into the buffer, flushing it when full, until EndOutputRedirect.
	virtual void StartOutputRedirect(char *buffer, int size, redirectFlush_t flush) = 0;
	virtual void EndOutputRedirect() = 0;
	virtual void SetRefreshOnPrint(bool set) = 0;

	// Prints to the console and standard output.
	virtual void Printf(const char *fmt, ...) AX_PRINTF_LIKE(2, 3) = 0;
	virtual void VPrintf(const char *fmt, va_list args) = 0;
	// Prints only in developer mode.
	virtual void DevPrintf(const char *fmt, ...) AX_PRINTF_LIKE(2, 3) = 0;
	// Accepted and dropped in this system.
	virtual void Warning(const char *fmt, ...) AX_PRINTF_LIKE(2, 3) = 0;
	virtual void DevWarning(const char *fmt, ...) AX_PRINTF_LIKE(2, 3) = 0;
	virtual void PrintWarnings() = 0;
	virtual void ClearWarnings(const char *reason) = 0;
	// Abandons the current operation and returns to the main loop.
	[[noreturn]] virtual void Error(const char *fmt, ...) AX_PRINTF_LIKE(2, 3) = 0;
	// Shuts the engine down and ends the program.
	[[noreturn]] virtual void FatalError(const char *fmt, ...) AX_PRINTF_LIKE(2, 3) = 0;

	virtual const char *KeyNamesForBinding(const char *binding) = 0;
	virtual const char *BindingForKey(const char *keyName) = 0;
	virtual int ButtonState(int key) = 0;
	virtual int KeyState(int key) = 0;

	// The texts of the selected language, by "#str_" key.
	virtual const axLangDict *GetLanguageDict() = 0;

	virtual bool SetCallback(int type, callback_t function, void *userArg) = 0;
	virtual bool GetAdditionalFunction(int type, additionalFunction_t *function, void **userArg) = 0;
};

extern axCommon *common;

#endif
