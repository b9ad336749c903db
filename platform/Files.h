// The platform's directory listing and small file-system operations.
#ifndef VORN3_PLATFORM_FILES_H
#define VORN3_PLATFORM_FILES_H

#include <cstdint>
#include <cstdio>

#include "lib/core/List.h"

// Directory listing and small file-system operations.

enum sysFileKind_t {
	FILE_KIND_NONE = 0,
	FILE_KIND_FILE = 1,
	FILE_KIND_DIRECTORY = 2,
	FILE_KIND_OTHER = 3,
};

// Names of the directory's entries whose names end in the extension, without
// regard to case ("/" lists only directories; an empty one lists every
// file), or -1 when it cannot be opened.
int Sys_ListFiles(const char *directory, const char *extension, axStrList &list);
void Sys_Mkdir(const char *path);
void Sys_Rmdir(const char *path);
sysFileKind_t Sys_IsFileOrDir(const char *path);
// Whether both paths name one existing file, through links too.
bool Sys_SameFile(const char *pathA, const char *pathB);
int32_t Sys_FileTimeStamp(FILE *file);
// Whether the existing file lets nobody write it (its mode bits, which the
// superuser's access would pass over).
bool Sys_IsReadOnlyFile(const char *path);
// Gives the file at to the permission bits of the one at from.
void Sys_CopyFileMode(const char *from, const char *to);
// Cuts the file back to its first length bytes; false when it cannot.
bool Sys_TruncateFile(const char *path, long length);
int Sys_GetDriveFreeSpace(const char *path);

#endif
