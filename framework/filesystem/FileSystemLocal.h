// The file system's one implementation: search chain, paks, addons and
// the pure lists.
#ifndef VORN3_FRAMEWORK_FILESYSTEM_FILESYSTEMLOCAL_H
#define VORN3_FRAMEWORK_FILESYSTEM_FILESYSTEMLOCAL_H

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "framework/CVarSystem.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/filesystem/FileSystemPakIndex.h"
#include "lib/core/Dict.h"
#include "lib/core/HashIndex.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "platform/Threads.h"

class axFile_InZip;

// Shared by the file system's source files; defined in FileSystem.cpp.
extern axCVar fs_restrict;
extern axCVar fs_debug;
extern axCVar fs_copyfiles;
extern axCVar fs_basepath;
extern axCVar fs_configpath;
extern axCVar fs_savepath;
extern axCVar fs_cdpath;
extern axCVar fs_devpath;
extern axCVar fs_game;
extern axCVar fs_game_base;
extern axCVar fs_caseSensitiveOS;
extern axCVar fs_searchAddons;

constexpr int FILE_HASH_SIZE = 1024;
constexpr int MAX_OSPATH = 1024;
constexpr int MAX_GAME_OS = 6;
constexpr int MAX_CACHED_DIRS = 6;
// The longest file read whole: its buffer with the terminator still fits an int.
constexpr int MAX_FILE_LENGTH = 0x7ffffffe;
// The number under which "binary.conf" names this system.
constexpr int LOCAL_OS_NUMBER = 2;

enum removeMode_t {
	REMOVE_MODE_ALL = 0,
	REMOVE_MODE_DIRECTORIES = 2,
};

enum pakCodeState_t {
	PAK_CODE_UNCHECKED = 0,
	PAK_CODE_YES = 1,
	PAK_CODE_NO = 2,
};

enum pakPureStatus_t {
	PAK_PURE_UNCHECKED = 0,
	// Holds a file no exemption covers; its name does not begin with "pak".
	PAK_PURE_OTHER = 1,
	// The same, and its name begins with "pak".
	PAK_PURE_PAKNAME = 2,
	// Every member is exempt.
	PAK_PURE_EXEMPT = 3,
};

// An "addon.conf": the paks the addon needs and the maps it declares.
struct addonManifest_t {
	~addonManifest_t();

	axList<int> dependencies;
	// One dictionary per mapDef block, owned.
	axList<axDict *> mapDicts;
};

// Eight bytes from at of a name of length bytes, folded as FilenameCompare
// folds them (ASCII capitals lowered, '\\' and ':' made '/'), the last word
// padded with zeros: names that compare equal give the same words.
uint64_t PakNameWord(const char *name, size_t at, size_t length);
// A hash of those words.
uint32_t PakNameHash(const char *name, size_t length);

// Where a name is looked up in a pak: its bucket, and its PakNameHash,
// which rules out most members of the bucket (names that differ only in
// their digits often share one) before the names are compared.
struct pakLookup_t {
	explicit pakLookup_t(const char *name);
	int bucket;
	uint32_t fullHash;
};

// One member of a pak: lower-cased, "/"-separated name and its place in the
// central directory, chained with the other members of its bucket.
struct pakEntry_t {
	axStr name;
	uint32_t fullHash;
	// Of the name as stored, which a lookup's bucket must equal.
	int bucket;
	uint64_t zipPos;
	// Index of the next member in the same bucket, -1 at the end.
	int next;
};

struct pakArchive_t {
	axStr pakFilename;
	// The zip reader's handle, open for the life of the pak.
	void *handle;
	uint32_t checksum;
	// As the archive declares; the member table may hold fewer.
	int fileCount;
	int length;
	bool referenced;
	int gameCodeState;
	bool addon;
	bool addonSearch;
	addonManifest_t *addonInfo;
	int pureStatus;
	bool isNew;
	// Index of each bucket's newest member, -1 for none.
	int hashTable[FILE_HASH_SIZE];
	axList<pakEntry_t> entries;
};

struct gameDir_t {
	axStr path;
	axStr gamedir;
};

// One link of the search chain or the addon chain: a pak or a directory, owned.
struct searchLink_t {
	pakArchive_t *pak;
	gameDir_t *dir;
	searchLink_t *next;
};

// One cached OS directory listing.
class axDEntry : public axStrList {
public:
	virtual ~axDEntry() = default;
	bool MatchesQuery(const char *directory, const char *extension) const;
	void Store(const char *directory, const char *extension, const axStrList &names);
	void Reset();

private:
	axStr directory;
	axStr extension;
};

class axFileSystemLocal : public axFileSystem {
public:
	axFileSystemLocal();
	~axFileSystemLocal() override = default;

	void Init() override;
	void Restart() override;
	void Shutdown(bool reloading) override;
	bool IsInitialized() const override { return searchPaths != nullptr; }
	bool IsCopyingFiles() const override { return fs_copyfiles.GetInteger() > 0; }
	axFileListing *ListFiles(const char *relativePath, const char *extension, bool sort, bool fullRelativePath,
		const char *gamedir) override;
	axFileListing *ListFilesTree(const char *relativePath, const char *extension, bool sort,
		const char *gamedir) override;
	void FreeFileList(axFileListing *listing) override { delete listing; }
	const char *OSPathToRelativePath(const char *OSPath) override;
	const char *RelativePathToOSPath(const char *relativePath, const char *basePath) override;
	const char *BuildOSPath(const char *base, const char *game, const char *relativePath) override;
	void CreateOSPath(const char *OSPath) override;
	bool FileIsInPAK(const char *relativePath) override;
	void UpdatePureServerChecksums() override;
	fsPureResult_t SetPureServerChecksums(const int pureChecksums[], int missingChecksums[]) override;
	void GetPureServerChecksums(int checksums[]) override;
	void SetRestartChecksums(const int pureChecksums[]) override;
	void ClearPureChecksums() override;
	int GetOSMask() override;
	int ReadFile(const char *relativePath, void **buffer, int32_t *timestamp) override;
	void FreeFile(void *buffer) override;
	int WriteFile(const char *relativePath, const void *buffer, int size, const char *basePath) override;
	void RemoveFile(const char *relativePath) override;
	bool RenameFile(const char *fromPath, const char *toPath, const char *basePath) override;
	axFile *OpenFileRead(const char *relativePath, bool allowCopyFiles, const char *gamedir) override;
	axFile *OpenFileReadFlags(const char *relativePath, int searchFlags, pakArchive_t **foundInPak,
		bool allowCopyFiles, const char *gamedir) override;
	axFile *OpenFileWrite(const char *relativePath, const char *basePath) override;
	axFile *OpenFileAppend(const char *relativePath, bool sync, const char *basePath) override;
	axFile *OpenFileByMode(const char *relativePath, fsOpenMode_t mode) override;
	axFile *OpenExplicitFileRead(const char *OSPath) override;
	axFile *OpenExplicitFileWrite(const char *OSPath) override;
	bool CloseFile(axFile *file) override;
	bool CloseFiles(axFile *const *files, int count) override;
	void ResetReadCount() override { readCount = 0; }
	int GetReadCount() override { return readCount; }
	void AddToReadCount(int bytes) override { readCount += bytes; }
	void FindDLL(const char *baseName, char path[1024], bool updateChecksum) override;
	void ClearDirCache() override;
	bool HasExpansion() override;
	bool RunningExpansion() override;
	void CopyFile(const char *fromOSPath, const char *toOSPath) override;
	void CopyFile(axFile *source, const char *toOSPath) override;
	int AddZipFile(const char *relativePath, int checksum) override;
	int PakFileChecksum(const char *OSPath) override;
	fsFindResult_t FindFile(const char *relativePath, bool scheduleAddons) override;
	int GetNumMaps() override;
	const axDict *GetMapDecl(int index) override;
	void FindMapScreenshot(const char *mapPath, char *buffer, int bufferLength) override;
	int FilenameCompare(const char *a, const char *b) const override;
	void StartBackgroundDownloadThread() override;
	void BackgroundDownload(downloadJob_t *job) override;
	axFile *MakeTemporaryFile() override;
	int ValidateDownloadPak(int checksum, char path[MAX_OSPATH]) override;
	axModListing *ListMods() override;
	void FreeModList(axModListing *listing) override;
	void RemoveDir(const char *relativePath) override;
	void RemoveEmptyDirs(const char *relativePath) override;
	bool ReadBinaryConfChecksums() override;

	// The background thread's body; parms is the file system.
	static int DownloadThreadMain(void *parms);
	void StopBackgroundDownloadThread();
	// Removes files and directories (REMOVE_MODE_ALL) or only directories,
	// depth first, never through a symbolic link.
	static void RemovePathRecursive(const char *osPath, int mode);

	// Paks.
	pakArchive_t *LoadPak(const char *osPath);
	// Null when the member's local record is broken.
	axFile_InZip *OpenFileInPak(pakArchive_t *pak, const pakEntry_t &entry, const char *relativePath);
	// The member with the name, or null.
	const pakEntry_t *FindPakEntry(const pakArchive_t *pak, const char *relativePath, const pakLookup_t &key) const;
	int GetFileChecksum(axFile *file);
	pakArchive_t *FindPakWithFileChecksum(const char *relativePath, int contentChecksum, bool reference);
	pakArchive_t *FindPakByChecksum(uint32_t checksum, bool alsoAddonChain) const;
	static void FreePak(pakArchive_t *pak);

	// Pure lists.
	int ClassifyPakForPure(pakArchive_t *pak);
	static bool DirFileExempt(const char *relativePath);
	bool IsPureSearchable(pakArchive_t *pak);

	// Addons.
	// The manifest, or null with the refusal printed against the name.
	addonManifest_t *ParseAddonDef(const char *text, int length, const char *name);
	// Says when an addon pak's manifest could not be read, and drops the
	// dependencies that name the pak itself or one named before.
	void CheckAddonManifest(pakArchive_t *pak);
	void MarkAddonDependencies(pakArchive_t *pak);

	// The whole content of a file at its start, in a new buffer with one
	// zero byte after it (freed with Mem_Free), or null when its length is
	// out of bounds or the read comes short or damaged.
	char *ReadWholeFile(axFile *file, int &length);

	// OS files.
	FILE *OpenOSFileAnyCase(const char *osPath, const char *mode, axStr *name);
	// On success the path's file-name part becomes the name found on disk.
	FILE *OpenOSFileAnyCase(axStr &osPath, const char *mode);
	int ListOSDirectory(const char *directory, const char *extension, axStrList &list);

	// Calls that need the search chain end the program without it.
	void RequireInitialized() const;

	// The "path" command's listing.
	void PrintSearchPaths();

	searchLink_t *searchPaths = nullptr;
	// Drops the members' index, which the next lookup rebuilds; called
	// wherever the search chain gains, loses or reorders a link.
	void SearchChainChanged() { pakIndex.Clear(); }
	int readCount = 0;
	int loadCount = 0;
	int loadStack = 0;
	axStr gameFolder;
	searchLink_t *addonPaks = nullptr;
	axDict mapDict;
	// The background thread, its stop request and its queue, newest first,
	// under critical section 0 (FileDownload.cpp).
	sysThreadInfo_t backgroundThread = {};
	std::atomic<bool> downloadStop{ false };
	downloadJob_t *downloadQueue = nullptr;
	// A transfer that receives nothing for this long fails.
	static constexpr int DOWNLOAD_STALL_SECONDS = 30;
	int downloadStallSeconds = DOWNLOAD_STALL_SECONDS;
	axList<pakArchive_t *> serverPaks;
	bool readLooseFile = false;
	axList<int> restartChecksums;
	axList<int> addonChecksums;
	int gameCodePakByOS[MAX_GAME_OS] = {};
	int gameCodeChecksum = 0;
	int gameCodePakChecksum = 0;
	axDEntry dirCache[MAX_CACHED_DIRS];
	int dirCacheIndex = 0;
	int dirCacheCount = 0;
	int expansionState = 0;

private:
	void BuildSearchChain();
	void AddGameDirectoryPaths(const char *gameDir);
	void AddSearchDirectory(const char *basePath, const char *gameDir);
	void SortAddonPaks();
	void ApplyRestartChecksums();
	void CheckDefaultConfig(bool retry);
	static void FreeChain(searchLink_t *&head);
	// The base the named variable holds, or fs_savepath when it is empty.
	const char *WriteBase(const char *basePathVariable) const;
	int ReadJournaledConfig(const char *relativePath, void **buffer);
	void RemoveBelowGameFolder(const char *relativePath, int mode);
	void RecordJournaledConfig(const char *relativePath, const char *data, int32_t length);
	void CopyLooseFile(const gameDir_t &dir, const char *relativePath, const char *foundOSPath);
	void SplitExtensionList(const char *extension, axStrList &list) const;
	int AppendUniqueName(const char *name, axStrList &list, axHashIndex &hashIndex) const;
	// Without throughLinks a loose directory reached through a symbolic link
	// adds nothing.
	int CollectFiles(const char *relativePath, const axStrList &extensions, axStrList &list, axHashIndex &hashIndex,
		bool fullRelativePath, const char *gamedir, bool throughLinks);
	int CollectFilesTree(const char *relativePath, const axStrList &extensions, axStrList &list,
		axHashIndex &hashIndex, const char *gamedir);
	void AddCommands();
	void RemoveCommands();

	axPakIndex pakIndex;
	char osPathBuffer[MAX_OSPATH] = {};
	char relativePathBuffer[MAX_OSPATH] = {};
};

extern axFileSystemLocal fileSystemLocal;

#endif
