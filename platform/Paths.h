// The platform's default directories and the executable's own path.
#ifndef VORN3_PLATFORM_PATHS_H
#define VORN3_PLATFORM_PATHS_H

#include "lib/core/Str.h"

// The platform's default directories and the executable's own path.

enum sysPathKind {
	SYS_PATH_BASE = 0,
	SYS_PATH_CONFIG = 1,
	SYS_PATH_SAVE = 2,
	SYS_PATH_EXECUTABLE = 3,
};

// Absolute path of the executable as resolved from the program's first
// argument; empty when that failed.
extern char sys_executablePath[1024];

// Resolves the program's own name given on the command line into sys_executablePath.
void Sys_SetExecutablePath(const char *argv0);
// Fills path for the kind; false, with path empty, when no directory could be found.
bool Sys_GetPath(sysPathKind kind, axStr &path);

#endif
