// The file system's interface, its modes, search flags and listings.
#ifndef VORN3_FRAMEWORK_FILESYSTEM_FILESYSTEM_H
#define VORN3_FRAMEWORK_FILESYSTEM_FILESYSTEM_H

#include <cstdint>

#include "framework/filesystem/DownloadJob.h"
#include "framework/filesystem/File.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"

class axDict;
struct pakArchive_t;

// A pure server's pak list holds at most this many checksums, its ending 0 included.
constexpr int MAX_PURE_PAKS = 128;

enum fsOpenMode_t {
	OPEN_MODE_READ = 0,
	OPEN_MODE_WRITE = 1,
	OPEN_MODE_APPEND = 2,
};

enum fsSearchFlags_t {
	SEARCH_DIRS = 1,
	SEARCH_PAKS = 2,
	// A file found in a pak does not mark the pak as referenced.
	SEARCH_NO_REFERENCE = 4,
	// Only paks that hold a "binary.conf".
	SEARCH_GAME_CODE_ONLY = 8,
	// When the search chain has no match, the addon paks too.
	SEARCH_ADDONS = 16,
};

enum fsFindResult_t {
	FILE_NOT_FOUND = 0,
	FILE_FOUND = 1,
	FILE_IN_ADDON_ONLY = 2,
};

enum fsPureResult_t {
	PURE_SET_OK = 0,
	// The list can be matched only after SetRestartChecksums and Restart.
	PURE_SET_RESTART = 1,
	// Listed paks are not here; their checksums come back.
	PURE_SET_MISSING = 2,
};

// The names of one listing, given back through FreeFileList.
class axFileListing {
public:
	const char *GetBasePath() const { return basePath.Text(); }
	int GetNumFiles() const { return files.Num(); }
	const char *GetFile(int index) const { return files[index].Text(); }

	axStr basePath;
	axStrList files;
};

// The game directories a user can switch to; entry 0 is the base game, with
// the empty name. Given back through FreeModList.
class axModListing {
public:
	axStrList mods;
	// One per mod, in the same order.
	axStrList descriptions;
};

// The virtual file system: game data by relative path along the search
// chain of loose game directories and ".pk4" archives, and plain files by
// operating-system path. The caller owns every file handed out and gives it
// back with CloseFile; a ReadFile buffer goes back with FreeFile.
class axFileSystem {
public:
	virtual ~axFileSystem() = default;

	// Builds the search chain from the path variables and the platform's
	// defaults; a missing "default.cfg" ends the program.
	virtual void Init() = 0;
	virtual void Restart() = 0;
	virtual void Shutdown(bool reloading) = 0;
	virtual bool IsInitialized() const = 0;
	virtual bool IsCopyingFiles() const = 0;

	// The names below the directory with one of the extensions ("a|b";
	// "/" lists directories), loose files and pak members merged.
	virtual axFileListing *ListFiles(const char *relativePath, const char *extension, bool sort = false,
		bool fullRelativePath = false, const char *gamedir = nullptr) = 0;
	// The same through every sub-directory; names carry their full relative path.
	virtual axFileListing *ListFilesTree(const char *relativePath, const char *extension, bool sort = false,
		const char *gamedir = nullptr) = 0;
	virtual void FreeFileList(axFileListing *listing) = 0;

	// The path below the game directory of an OS path (or of a path inside a
	// pak), "" when it lies in none; in a buffer that the next call overwrites.
	virtual const char *OSPathToRelativePath(const char *OSPath) = 0;
	// Where a file written below the named base path would go.
	virtual const char *RelativePathToOSPath(const char *relativePath, const char *basePath = "fs_savepath") = 0;
	// The OS path of base, game directory and relative path, in a buffer
	// that the next call overwrites.
	virtual const char *BuildOSPath(const char *base, const char *game, const char *relativePath) = 0;
	// Creates every directory of the path above its last component.
	virtual void CreateOSPath(const char *OSPath) = 0;
	virtual bool FileIsInPAK(const char *relativePath) = 0;

	// Pure-server lists: arrays of pak checksums ended by 0.
	virtual void UpdatePureServerChecksums() = 0;
	// missingChecksums holds one entry more than pureChecksums.
	virtual fsPureResult_t SetPureServerChecksums(const int pureChecksums[], int missingChecksums[]) = 0;
	// checksums holds MAX_PURE_PAKS entries.
	virtual void GetPureServerChecksums(int checksums[]) = 0;
	virtual void SetRestartChecksums(const int pureChecksums[]) = 0;
	virtual void ClearPureChecksums() = 0;
	// Bit i for each operating system i with a known game-code pak, -1 for none.
	virtual int GetOSMask() = 0;

	// Reads the whole file into a new zero-terminated buffer (none asked:
	// only measures it) and returns its length, or -1 when it is not found or
	// cannot be read whole. The time stamp, when asked for, is written out
	// (-1 for a missing file).
	virtual int ReadFile(const char *relativePath, void **buffer, int32_t *timestamp = nullptr) = 0;
	virtual void FreeFile(void *buffer) = 0;
	// Writes the buffer below the named base path; the bytes written or -1.
	virtual int WriteFile(const char *relativePath, const void *buffer, int size,
		const char *basePath = "fs_savepath") = 0;
	// Removes the file below the development and save paths.
	virtual void RemoveFile(const char *relativePath) = 0;
	// Moves the file below the base path to the other name, replacing a file
	// there in one step; false when it cannot, and then both are as before.
	virtual bool RenameFile(const char *fromPath, const char *toPath, const char *basePath = "fs_savepath") = 0;
	// Null when the file is not found.
	virtual axFile *OpenFileRead(const char *relativePath, bool allowCopyFiles = true, const char *gamedir = nullptr) = 0;
	// Searches as the flags say; foundInPak, when given, receives the pak.
	virtual axFile *OpenFileReadFlags(const char *relativePath, int searchFlags, pakArchive_t **foundInPak = nullptr,
		bool allowCopyFiles = true, const char *gamedir = nullptr) = 0;
	// Creates the file below the base path that the named console variable holds.
	virtual axFile *OpenFileWrite(const char *relativePath, const char *basePath = "fs_savepath") = 0;
	virtual axFile *OpenFileAppend(const char *relativePath, bool sync = false, const char *basePath = "fs_basepath") = 0;
	virtual axFile *OpenFileByMode(const char *relativePath, fsOpenMode_t mode) = 0;
	virtual axFile *OpenExplicitFileRead(const char *OSPath) = 0;
	virtual axFile *OpenExplicitFileWrite(const char *OSPath) = 0;
	// Closes and deletes the file; null is ignored. A written file replaces
	// the one of its name only here, when all of it reached the disk; false
	// when it did not ("Failed to write" is printed, the old file kept).
	virtual bool CloseFile(axFile *file) = 0;
	// Closes and deletes files written to replace others only together (a
	// save, its description and preview): when every one reached the disk
	// whole, each takes the place of its old one in the order given;
	// otherwise none does and false. A null among them (a file that did not
	// open) fails the set.
	virtual bool CloseFiles(axFile *const *files, int count) = 0;

	virtual void ResetReadCount() = 0;
	virtual int GetReadCount() = 0;
	virtual void AddToReadCount(int bytes) = 0;
	// The game code is linked in: no game module is ever looked for, so the path is always "".
	virtual void FindDLL(const char *baseName, char path[1024], bool updateChecksum) = 0;
	virtual void ClearDirCache() = 0;
	// Whether the expansion directory is installed; decided once per run.
	virtual bool HasExpansion() = 0;
	virtual bool RunningExpansion() = 0;
	virtual void CopyFile(const char *fromOSPath, const char *toOSPath) = 0;
	// Copies the whole of an open file, which stays open.
	virtual void CopyFile(axFile *source, const char *toOSPath) = 0;
	// Appends the downloaded pak at relativePath (a ".pk4" directly in a game
	// directory below fs_savepath) when its checksum is the one asked for;
	// that checksum, or 0 with the chain unchanged.
	virtual int AddZipFile(const char *relativePath, int checksum) = 0;
	// The checksum of the pak at the OS path, read without adding it; 0 when
	// it is not a readable pak.
	virtual int PakFileChecksum(const char *OSPath) = 0;
	virtual fsFindResult_t FindFile(const char *relativePath, bool scheduleAddons = false) = 0;
	// Maps of the mapDef declarations, then of the addon paks.
	virtual int GetNumMaps() = 0;
	// Null past the last map; the dictionary is overwritten by the next call.
	virtual const axDict *GetMapDecl(int index) = 0;
	virtual void FindMapScreenshot(const char *mapPath, char *buffer, int bufferLength) = 0;
	// 0 when the names are equal without regard to case, "/", "\" and ":" all alike.
	virtual int FilenameCompare(const char *a, const char *b) const = 0;
	virtual void StartBackgroundDownloadThread() = 0;

	// Queues the job for the background thread and returns at once; a file
	// job on a file that is not on disk (a pak member) is read before it returns.
	virtual void BackgroundDownload(downloadJob_t *job) = 0;
	// A file for reading and writing that disappears when it is closed; null on failure.
	virtual axFile *MakeTemporaryFile() = 0;
	// When a client may download the loaded pak with the checksum: its length,
	// with its path below the base path (game directory first) in path; else 0.
	virtual int ValidateDownloadPak(int checksum, char path[1024]) = 0;
	// The sub-directories of the base paths that hold paks, with the first
	// line of their "description.txt".
	virtual axModListing *ListMods() = 0;
	virtual void FreeModList(axModListing *listing) = 0;
	// Below the writable game directory: the directory with everything in
	// it, or only the directories that hold no file.
	virtual void RemoveDir(const char *relativePath) = 0;
	virtual void RemoveEmptyDirs(const char *relativePath) = 0;
	// Finds the game-code paks; whether one serves this system and matches its game code.
	virtual bool ReadBinaryConfChecksums() = 0;
};

extern axFileSystem *fileSystem;

#endif
