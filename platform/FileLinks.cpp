// Sys_IsSymbolicLink over lstat.
#include "platform/FileLinks.h"

#include <sys/stat.h>

bool Sys_IsSymbolicLink(const char *path) {
	struct stat info;
	return lstat(path, &info) == 0 && S_ISLNK(info.st_mode);
}
