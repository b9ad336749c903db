// Directory listings by extension, folders made and removed, file kinds and
// modes, truncation, time stamps and free space.
#include "platform/Files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/Common.h"

namespace {

// Compares only the tail of the name; the length test comes first, so the pointer never starts
// before the name.
bool HasSuffixNoCase(const char *name, const char *suffix) {
	const size_t nameLength = std::strlen(name);
	const size_t suffixLength = std::strlen(suffix);
	return nameLength >= suffixLength && !axStr::CompareNoCase(name + nameLength - suffixLength, suffix);
}

}

// The names come without their directory and in the order readdir gives them, unsorted. The list
// is emptied first, so it is empty on failure too.
int Sys_ListFiles(const char *directory, const char *extension, axStrList &list) {
	list.Clear();
	const bool debug = cvarSystem->GetCVarBool("fs_debug");
	if (!extension) {
		extension = "";
	}
	// Once the flag is taken, the "/" must not serve as a suffix. A directory listing includes "."
	// and ".." when readdir returns them.
	const bool directoriesOnly = extension[0] == '/' && extension[1] == '\0';
	if (directoriesOnly) {
		extension = "";
	}

	DIR *dir = opendir(directory);
	if (!dir) {
		if (debug) {
			common->Printf("Sys_ListFiles: opendir %s failed\n", directory);
		}
		return -1;
	}
	while (dirent *entry = readdir(dir)) {
		char path[1024];
		axStr::snPrintf(path, sizeof(path), "%s/%s", directory, entry->d_name);
		struct stat info;
		// stat follows links, so a link to a directory counts as a directory, and a dangling link
		// is left out.
		if (stat(path, &info) == -1) {
			continue;
		}
		const bool isDirectory = S_ISDIR(info.st_mode);
		if (directoriesOnly) {
			if (!isDirectory) {
				continue;
			}
		} else {
			if (extension[0] && !HasSuffixNoCase(entry->d_name, extension)) {
				continue;
			}
			if (isDirectory) {
				continue;
			}
		}
		list.Append(entry->d_name);
	}
	closedir(dir);
	if (debug) {
		common->Printf("Sys_ListFiles: %d entries in %s\n", list.Num(), directory);
	}
	return list.Num();
}

void Sys_Mkdir(const char *path) {
	// The process's umask takes bits away from 0777. The result is dropped, so an existing folder
	// passes silently.
	mkdir(path, 0777);
}

void Sys_Rmdir(const char *path) {
	// rmdir removes only an empty directory; a failure is not reported.
	rmdir(path);
}

sysFileKind_t Sys_IsFileOrDir(const char *path) {
	struct stat info;
	if (stat(path, &info) == -1) {
		return FILE_KIND_NONE;
	}
	if (S_ISREG(info.st_mode)) {
		return FILE_KIND_FILE;
	}
	return S_ISDIR(info.st_mode) ? FILE_KIND_DIRECTORY : FILE_KIND_OTHER;
}

bool Sys_SameFile(const char *pathA, const char *pathB) {
	struct stat a;
	struct stat b;
	// An inode number is unique only within its device, so both must agree. A path that cannot be
	// examined makes the answer false.
	return stat(pathA, &a) == 0 && stat(pathB, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool Sys_IsReadOnlyFile(const char *path) {
	struct stat info;
	// One write bit for owner, group or others is enough to make this false, and so is a missing
	// file.
	return stat(path, &info) == 0 && !(info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH));
}

void Sys_CopyFileMode(const char *from, const char *to) {
	struct stat info;
	if (stat(from, &info) == 0) {
		// The mask drops the file-type bits and keeps the permissions with the set-id and sticky
		// bits.
		chmod(to, info.st_mode & 07777);
	}
}

bool Sys_TruncateFile(const char *path, long length) {
	// A length beyond the end makes the file longer, filled with zero bytes.
	return truncate(path, length) == 0;
}

int32_t Sys_FileTimeStamp(FILE *file) {
	struct stat info;
	if (fstat(fileno(file), &info) == -1) {
		return -1;
	}
	return static_cast<int32_t>(info.st_mtime);
}

int Sys_GetDriveFreeSpace(const char *) {
	common->DevPrintf("Sys_GetDriveFreeSpace: not supported on this platform\n");
	// A fixed figure whatever the path, so callers cannot detect a full disk by it.
	return 1024000;
}
