// Removal of directory trees below the writable game directory.
#include "framework/Common.h"
#include "framework/filesystem/FileSystemLocal.h"
#include "lib/core/Lib.h"
#include "lib/core/SafePath.h"
#include "platform/FileLinks.h"
#include "platform/Files.h"
#include "platform/Terminal.h"

#include <cstdio>

namespace {

enum removeMask_t {
	REMOVE_FILES = 2,
	REMOVE_DIRECTORIES = 4,
};

// The child's path: the parent without trailing separators, "/" and the name.
axStr ChildPath(const char *osPath, const char *name) {
	axStr parent = osPath;
	parent.StripTrailing('/');
	parent.StripTrailing('\\');
	char path[MAX_OSPATH];
	axStr::snPrintf(path, sizeof(path), "%s/%s", parent.Text(), name);
	axStr child = path;
	child.BackSlashesToSlashes();
	return child;
}

void RemoveOSFile(const char *osPath) {
	Sys_Printf("Remove file: %s\n", osPath);
	std::remove(osPath);
}

}

void axFileSystemLocal::RemovePathRecursive(const char *osPath, int mode) {
	const sysFileKind_t kind = Sys_IsFileOrDir(osPath);
	if (kind == FILE_KIND_NONE) {
		return;
	}
	const int mask = mode == REMOVE_MODE_ALL ? (REMOVE_FILES | REMOVE_DIRECTORIES) : 1 << mode;
	// A link is never followed: it goes as a file would, so a tree that
	// points out of itself leaves the outside untouched.
	if (Sys_IsSymbolicLink(osPath)) {
		if (mask & REMOVE_FILES) {
			RemoveOSFile(osPath);
		}
		return;
	}
	if (kind == FILE_KIND_DIRECTORY) {
		axStrList names;
		Sys_ListFiles(osPath, "/", names);
		for (int i = 0; i < names.Num(); i++) {
			if (names[i] != "." && names[i] != "..") {
				RemovePathRecursive(ChildPath(osPath, names[i].Text()).Text(), mode);
			}
		}
		if (mask & REMOVE_FILES) {
			Sys_ListFiles(osPath, "", names);
			for (int i = 0; i < names.Num(); i++) {
				RemoveOSFile(ChildPath(osPath, names[i].Text()).Text());
			}
		}
		if (mask & REMOVE_DIRECTORIES) {
			Sys_Printf("Remove dir: %s\n", osPath);
			Sys_Rmdir(osPath);
		}
	} else if (kind == FILE_KIND_FILE && (mask & REMOVE_FILES)) {
		RemoveOSFile(osPath);
	}
}

void axFileSystemLocal::RemoveBelowGameFolder(const char *relativePath, int mode) {
	if (!relativePath || !relativePath[0] || axStr::Compare(relativePath, "/") == 0) {
		return;
	}
	// The path comes from callers and commands: it stays below the game
	// folder, which itself is never removed.
	relativePath = SkipLeadingSeparator(relativePath);
	if (!relativePath[0]) {
		return;
	}
	if (!IsSafeRelativePath(relativePath)) {
		axLib::common->Printf("refusing to remove \"%s\": the path leaves the game directory\n", relativePath);
		return;
	}
	const char *base = fs_devpath.GetString()[0] ? fs_devpath.GetString() : fs_savepath.GetString();
	const axStr osPath = BuildOSPath(base, gameFolder.Text(), relativePath);
	RemovePathRecursive(osPath.Text(), mode);
	ClearDirCache();
}

void axFileSystemLocal::RemoveDir(const char *relativePath) {
	RemoveBelowGameFolder(relativePath, REMOVE_MODE_ALL);
}

void axFileSystemLocal::RemoveEmptyDirs(const char *relativePath) {
	RemoveBelowGameFolder(relativePath, REMOVE_MODE_DIRECTORIES);
}
