#include "platform/Sys.h"

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/FileSystem.h"
#include "lib/core/Str.h"
#include "platform/Process.h"
#include "platform/ProcessorId.h"
#include "platform/Terminal.h"
#include "platform/Threads.h"

namespace {

bool urlExitPending = false;

// Wraps the text in single quotes so that the shell takes every character literally.
void AppendShellQuoted(axStr &out, const char *text) {
	out += '\'';
	for (const char *c = text; *c; c++) {
		if (*c == '\'') {
			out += "'\\''";
		} else {
			out += *c;
		}
	}
	out += '\'';
}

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
	void OpenURL(const char *url, bool doExit) override;
	void StartProcess(const char *commandLine, bool doExit) override { Sys_StartProcess(commandLine, doExit); }
	int32_t GetProcessorId() override { return Sys_GetProcessorId(); }
	// Nothing to set on this platform.
	void SetOptionFlagA(bool) override {}
	void SetOptionFlagB(bool) override {}
};

void axSysLocal::OpenURL(const char *url, bool doExit) {
	if (urlExitPending) {
		common->DevPrintf("Sys_OpenURL: already in a doexit sequence, ignoring %s\n", url);
		return;
	}
	common->Printf("Open URL: %s\n", url);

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

	axStr command;
	AppendShellQuoted(command, script.Text());
	command += ' ';
	AppendShellQuoted(command, url);
	command += " &";
	if (command.Length() > 1023) {
		// Cutting it would break the quoting.
		common->Printf("OpenURL '%s' failed\n", url);
		return;
	}
	if (doExit) {
		urlExitPending = true;
	}
	common->Printf("URL script: %s\n", script.Text());
	StartProcess(command.Text(), doExit);
}

static axSysLocal sysLocal;
axSys *sys = &sysLocal;

void Sys_InitPlatformHook() {}
