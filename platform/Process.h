// The process: its exit, and commands run as separate processes.
#ifndef VORN3_PLATFORM_PROCESS_H
#define VORN3_PLATFORM_PROCESS_H

// The process: its exit, and commands run as separate processes.

// Restores the terminal, hands a command kept for the exit to the process
// launcher and ends the process with the code.
[[noreturn]] void Sys_ExitProcess(int code);
[[noreturn]] void Sys_Quit();
// Runs a command line as a separate process; this platform runs nothing.
void Sys_RunProcess(const char *commandLine, bool exiting);
// Starts a command line now, or with doExit keeps it for the exit and asks for a quit.
void Sys_StartProcess(const char *commandLine, bool doExit);
// Runs a program with one argument, exec'd directly with no shell between,
// so that no character of the argument is read as a command: now, or with
// doExit kept for the exit and a quit asked for. False when the program is
// no executable file or does not fit.
bool Sys_StartProgram(const char *path, const char *argument, bool doExit);
bool Sys_AlreadyRunning();
// Called by the engine's shutdown: raises signal event 4 and releases the
// terminal's input history.
void Sys_QuitMainThread();

#endif
