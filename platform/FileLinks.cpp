// Sys_IsSymbolicLink over lstat, Sys_ResolveLinks over realpath.
#include "platform/FileLinks.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>

// Answers questions about symbolic links: lstat examines the path itself, while realpath follows
// links to the end.
bool Sys_IsSymbolicLink(const char *path) {
	struct stat info;
	return lstat(path, &info) == 0 && S_ISLNK(info.st_mode);
}

bool Sys_ResolveLinks(const char *path, char *target, int size) {
	char resolved[PATH_MAX];
	// The size includes the closing null, hence the refusal at equal length.
	if (!realpath(path, resolved) || static_cast<int>(std::strlen(resolved)) >= size) {
		return false;
	}
	std::strcpy(target, resolved);
	return true;
}
