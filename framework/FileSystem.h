#ifndef VORN3_FRAMEWORK_FILESYSTEM_H
#define VORN3_FRAMEWORK_FILESYSTEM_H

#include <cstdint>

#include "framework/File.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"

// The entries of one directory listing, given back through FreeFileList.
class axFileList {
public:
	const char *GetBasePath() const { return basePath.Text(); }
	int GetNumFiles() const { return list.Num(); }
	const char *GetFile(int index) const { return list[index].Text(); }

	axStr basePath;
	axList<axStr> list;
};

// The virtual file system: game data by relative path along the search
// paths and archives, and plain files by operating-system path. The caller
// owns every file handed out and gives it back with CloseFile.
class axFileSystem {
public:
	virtual ~axFileSystem() = default;

	// Builds the search paths from the path variables and the platform's defaults.
	virtual void Init() = 0;
	virtual void Shutdown(bool reloading) = 0;
	virtual bool IsInitialized() const = 0;

	// Reads the whole file into a new zero-terminated buffer (none asked:
	// only measures it) and returns its length, or -1 when it is not found.
	// The time stamp, when asked for, is written out (-1 for a missing file).
	virtual int ReadFile(const char *relativePath, void **buffer, int32_t *timestamp = nullptr) = 0;
	// Releases a buffer that ReadFile handed out.
	virtual void FreeFile(void *buffer) = 0;
	// Writes the bytes as the file below the named base path; returns the
	// number written, or -1 when the file cannot be created.
	virtual int WriteFile(const char *relativePath, const void *buffer, int size,
		const char *basePath = "fs_savepath") = 0;
	// Removes the file below the development and the save path.
	virtual void RemoveFile(const char *relativePath) = 0;
	// Null when the file is not found.
	virtual axFile *OpenFileRead(const char *relativePath, bool allowCopyFiles = true, const char *gamedir = nullptr) = 0;
	virtual axFile *OpenExplicitFileRead(const char *OSPath) = 0;
	// Creates the file below the base path that the named console variable holds.
	virtual axFile *OpenFileWrite(const char *relativePath, const char *basePath = "fs_savepath") = 0;
	virtual axFile *OpenExplicitFileWrite(const char *OSPath) = 0;
	virtual axFile *OpenFileAppend(const char *relativePath, bool sync = false, const char *basePath = "fs_basepath") = 0;
	// Closes and deletes the file; null is ignored.
	virtual void CloseFile(axFile *file) = 0;
	// The entries of the directory with the extension ("/" lists directories).
	virtual axFileList *ListFiles(const char *relativePath, const char *extension, bool sort = false,
		bool fullRelativePath = false, const char *gamedir = nullptr) = 0;
	virtual void FreeFileList(axFileList *fileList) = 0;

	// The operating-system path of base, game directory and relative path,
	// in a buffer that the next call overwrites.
	virtual const char *BuildOSPath(const char *base, const char *game, const char *relativePath) = 0;
	// Where a file written below the named base path would go.
	virtual const char *RelativePathToOSPath(const char *relativePath, const char *basePath = "fs_savepath") = 0;
	// Creates every directory of the path above its last component.
	virtual void CreateOSPath(const char *OSPath) = 0;
	// Removes the directories below and including the path that hold no file.
	virtual void RemoveEmptyDirs(const char *relativePath) = 0;
};

extern axFileSystem *fileSystem;

#endif
