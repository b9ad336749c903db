// axSysLocal, the platform's system services behind the global sys.
#include "platform/Sys.h"

#include <ctime>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/SafePath.h"
#include "lib/core/Str.h"
#include "platform/KeyNum.h"
#include "platform/Process.h"
#include "platform/ProcessorId.h"
#include "platform/Terminal.h"
#include "platform/Threads.h"

namespace {

// Answers the engine's calls on the global sys with one static object. Printing, time, processes
// and processor queries are forwarded to the Sys_ functions, while the module, memory and option
// calls do nothing or return fixed values. A web address passes a scheme check, a search for its
// script and then Sys_StartProgram. The language names here belong to sys_lang, which picks the
// layout Sys_TimeStampToStr writes.
const char *languageNames[] = {"english", "spanish", "italian", "german", "french", "russian", "polish", "korean",
	"japanese", "chinese", nullptr};

// Set once a script has been accepted for the exit and not cleared again here. Sys_StartProgram
// keeps a single program and argument, so a later address would overwrite the one already waiting.
bool urlExitPending = false;

}

class axSysLocal : public axSys {
public:
	void DebugPrintf(const char *fmt, ...) override AX_PRINTF_LIKE(2, 3) {
		va_list args;
		va_start(args, fmt);
		Sys_DebugVPrintf(fmt, args);
		va_end(args);
	}
	void DebugVPrintf(const char *fmt, va_list args) override { Sys_DebugVPrintf(fmt, args); }
	uint32_t GetMilliseconds() override { return Sys_Milliseconds(); }
	uint64_t GetClockTicks() override {
		timespec now;
		clock_gettime(CLOCK_MONOTONIC, &now);
		// Nanoseconds, widened to 64 bits before the multiplication: 2 s and 5 ns give 2000000005.
		return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
	}
	void OpenURL(const char *url, bool doExit) override;
	void StartProcess(const char *commandLine, bool doExit) override { Sys_StartProcess(commandLine, doExit); }
	int32_t GetProcessorId() override { return Sys_GetProcessorId(); }
	const char *GetProcessorString() override { return Sys_GetProcessorString(); }
	// Nothing to set on this platform.
	void SetOptionFlagA(bool) override {}
	void SetOptionFlagB(bool) override {}
	const char *GetStateText() override { return ""; }
	bool IsStateClear() override { return true; }
	bool AcquireMemoryRange(void *, int) override { return true; }
	bool ReleaseMemoryRange(void *, int) override { return true; }
	intptr_t DLL_Load(const char *) override { return 0; }
	void *DLL_GetProcAddress(intptr_t, const char *) override { return nullptr; }
	// No module was ever loaded, so there is nothing to release.
	void DLL_Unload(intptr_t) override {}
	void DLL_GetFileName(const char *baseName, char *out, int maxLength) override {
		axStr::snPrintf(out, maxLength, "%s.so", baseName);
	}
	sysEvent_t MakeMouseButtonEvent(int button, bool down) override {
		// Buttons count from 1 and the keys run on from K_MOUSE1, so button 3 becomes K_MOUSE1 +
		// 2.
		return {SE_KEY, button + K_MOUSE1 - 1, down, 0, nullptr};
	}
	sysEvent_t MakeMouseMoveEvent(int dx, int dy) override { return {SE_MOUSE, dx, dy, 0, nullptr}; }
	sysEvent_t MakeJoystickAxisEvent(int axis, int value) override {
		return {SE_JOYSTICK_AXIS, axis, value, 0, nullptr};
	}
};

void axSysLocal::OpenURL(const char *url, bool doExit) {
	if (urlExitPending) {
		common->DevPrintf("Sys_OpenURL: already in a doexit sequence, ignoring %s\n", url);
		return;
	}
	common->Printf("Open URL: %s\n", url);
	// Addresses come from peers: nothing but the web is opened.
	if (!IsWebAddress(url)) {
		common->Printf("OpenURL '%s' refused: only http:// and https:// addresses are opened\n", url);
		return;
	}

	// The save path is tried first, so a script there wins over one in the base path. Opening the
	// file only tests that it exists; whether it may be executed is decided in Sys_StartProgram.
	axStr script = fileSystem->BuildOSPath(cvarSystem->GetCVarString("fs_savepath"), "", "openurl.sh");
	axFile *file = fileSystem->OpenExplicitFileRead(script.Text());
	if (!file) {
		script = fileSystem->BuildOSPath(cvarSystem->GetCVarString("fs_basepath"), "", "openurl.sh");
		file = fileSystem->OpenExplicitFileRead(script.Text());
	}
	if (!file) {
		common->Printf("Can't find URL script 'openurl.sh' in either savepath or basepath\n");
		common->Printf("OpenURL '%s' failed\n", url);
		return;
	}
	fileSystem->CloseFile(file);

	common->Printf("URL script: %s\n", script.Text());
	// The script is run itself with the address as its one argument: no
	// shell reads the address, whatever it holds.
	if (!Sys_StartProgram(script.Text(), url, doExit)) {
		common->Printf("URL script is not an executable file\n");
		common->Printf("OpenURL '%s' failed\n", url);
		return;
	}
	// Reached only after a successful start, so a refused address or a missing script leaves later
	// calls free to try again.
	if (doExit) {
		urlExitPending = true;
	}
}

static axCVar sys_lang("sys_lang", "english", CVAR_SYSTEM | CVAR_ARCHIVE | CVAR_STATIC, "", languageNames,
	axCmdSystem::CompleteStringList<languageNames>);

static axSysLocal sysLocal;
axSys *sys = &sysLocal;

void Sys_InitPlatformHook() {}

// Builds the text in a local array, then copies it to the static buffer, which the next call
// overwrites. A time that localtime_r cannot convert gives an empty string. For 15:05 on 9 March
// 2024, English gives 03/09/2024, a tab and 03:05pm; other languages give 09/03/2024, a tab and
// 15:05.
const char *Sys_TimeStampToStr(int64_t timeStamp) {
	static char buffer[1024];
	buffer[0] = '\0';
	const time_t seconds = static_cast<time_t>(timeStamp);
	struct tm local;
	if (!localtime_r(&seconds, &local)) {
		return buffer;
	}
	char text[64];
	if (!axStr::CompareNoCase(sys_lang.GetString(), "english")) {
		// Twelve-hour clock: hour 0 shows as 12 (am), 12 stays 12 (pm) and 13 becomes 1.
		const int hour = local.tm_hour > 12 ? local.tm_hour - 12 : local.tm_hour == 0 ? 12 : local.tm_hour;
		axStr::snPrintf(text, sizeof(text), "%02d/%02d/%d\t%02d:%02d%s", local.tm_mon + 1, local.tm_mday,
			local.tm_year + 1900, hour, local.tm_min, local.tm_hour < 12 ? "am" : "pm");
	} else {
		axStr::snPrintf(text, sizeof(text), "%02d/%02d/%d\t%02d:%02d", local.tm_mday, local.tm_mon + 1,
			local.tm_year + 1900, local.tm_hour, local.tm_min);
	}
	axStr::Copynz(buffer, text, sizeof(buffer));
	return buffer;
}
