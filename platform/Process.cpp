// The process's exit and quit, and the commands and programs it starts at
// once or keeps for the exit; programs start detached for the system to reap.
#include "platform/Process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "lib/core/Str.h"
#include "platform/Terminal.h"
#include "platform/Threads.h"

static char exitCommand[1024];
static char exitProgram[1024];
static char exitArgument[4096];

// Starts the program detached: a first child starts the second and ends at
// once, so that the program's end is reaped by the system, not left to us.
// Only calls safe after a fork run in the children.
static void RunProgram(const char *path, const char *argument) {
	const pid_t first = fork();
	if (first < 0) {
		return;
	}
	if (first == 0) {
		if (fork() == 0) {
			execl(path, path, argument, static_cast<char *>(nullptr));
			_exit(127);
		}
		_exit(0);
	}
	while (waitpid(first, nullptr, 0) < 0 && errno == EINTR) {
	}
}

void Sys_ExitProcess(int code) {
	Sys_RestoreTerminal();
	if (exitCommand[0]) {
		Sys_RunProcess(exitCommand, true);
	}
	if (exitProgram[0]) {
		RunProgram(exitProgram, exitArgument);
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

bool Sys_StartProgram(const char *path, const char *argument, bool doExit) {
	if (access(path, X_OK) != 0 || std::strlen(path) >= sizeof(exitProgram) ||
		std::strlen(argument) >= sizeof(exitArgument)) {
		return false;
	}
	if (!doExit) {
		common->DevPrintf("Sys_StartProgram %s\n", path);
		RunProgram(path, argument);
		return true;
	}
	common->DevPrintf("Sys_StartProgram %s (delaying until final exit)\n", path);
	axStr::Copynz(exitProgram, path, sizeof(exitProgram));
	axStr::Copynz(exitArgument, argument, sizeof(exitArgument));
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "quit\n");
	return true;
}

bool Sys_AlreadyRunning() {
	return false;
}

void Sys_QuitMainThread() {
	Sys_TriggerEvent(TRIGGER_EVENT_QUIT);
	Sys_FreeTerminalHistory();
}
