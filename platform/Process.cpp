#include "platform/Process.h"

#include <cstdlib>

#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "lib/core/Str.h"
#include "platform/Terminal.h"
#include "platform/Threads.h"

static char exitCommand[1024];

void Sys_ExitProcess(int code) {
	Sys_RestoreTerminal();
	if (exitCommand[0]) {
		Sys_RunProcess(exitCommand, true);
	}
	std::exit(code);
}

void Sys_Quit() {
	Sys_ExitProcess(0);
}

void Sys_RunProcess(const char *, bool) {}

void Sys_StartProcess(const char *commandLine, bool doExit) {
	if (!doExit) {
		common->DevPrintf("Sys_StartProcess %s\n", commandLine);
		Sys_RunProcess(commandLine, false);
		return;
	}
	common->DevPrintf("Sys_StartProcess %s (delaying until final exit)\n", commandLine);
	axStr::Copynz(exitCommand, commandLine, sizeof(exitCommand));
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "quit\n");
}

bool Sys_AlreadyRunning() {
	return false;
}

void Sys_QuitMainThread() {
	Sys_TriggerEvent(TRIGGER_EVENT_QUIT);
	Sys_FreeTerminalHistory();
}
