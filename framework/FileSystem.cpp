/*
 * Turns game-relative names into OS paths and opens, reads, writes and lists the loose files
 * behind them. Init settles the path variables and builds the search list. Reads and listings walk
 * that list backwards, so a directory added later hides the same name in an earlier one, while a
 * relative write goes to one path made from a base variable and the last added game directory.
 * Paths are built in one shared buffer, so a result must be used or copied before the next is
 * built. ReadFile also records configuration files in the event loop's journal, or replays them
 * from it.
 */
#include "framework/FileSystem.h"

#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/EventLoop.h"
#include "lib/core/Heap.h"
#include "platform/Files.h"
#include "platform/Paths.h"

static axCVar fs_debug("fs_debug", "0", CVAR_SYSTEM | CVAR_INTEGER, "", 0, 2, axCmdSystem::CompleteIntegerRange<0, 2>);
static axCVar fs_copyfiles("fs_copyfiles", "0", CVAR_SYSTEM | CVAR_INIT | CVAR_INTEGER, "", 0, 4,
	axCmdSystem::CompleteIntegerRange<0, 4>);
static axCVar fs_basepath("fs_basepath", "", CVAR_SYSTEM | CVAR_INIT, "");
static axCVar fs_configpath("fs_configpath", "", CVAR_SYSTEM | CVAR_INIT, "");
static axCVar fs_savepath("fs_savepath", "", CVAR_SYSTEM | CVAR_INIT, "");
static axCVar fs_devpath("fs_devpath", "", CVAR_SYSTEM | CVAR_INIT, "");
static axCVar fs_game("fs_game", "brask", CVAR_SYSTEM | CVAR_INIT | CVAR_SERVERINFO, "mod path");
static axCVar fs_game_base("fs_game_base", "", CVAR_SYSTEM | CVAR_INIT | CVAR_SERVERINFO,
	"alternate mod path, searched after the main fs_game path, before the basedir");

// The file system's least form: loose files in "base" and the mod
// directories below the base, save and configuration paths; written files
// go below the save or configuration path and the current game directory.
class axFileSystemLocal : public axFileSystem {
public:
	void Init() override;
	void Shutdown(bool reloading) override;
	bool IsInitialized() const override { return initialized; }
	int ReadFile(const char *relativePath, void **buffer, int32_t *timestamp) override;
	// Takes the blocks ReadFile hands out, which come from the Mem_ allocator and belong to the
	// caller until then.
	void FreeFile(void *buffer) override { Mem_Free(buffer); }
	axFile *OpenFileRead(const char *relativePath, bool allowCopyFiles, const char *gamedir) override;
	axFile *OpenExplicitFileRead(const char *OSPath) override;
	axFile *OpenFileWrite(const char *relativePath, const char *basePath) override;
	axFile *OpenExplicitFileWrite(const char *OSPath) override;
	axFile *OpenFileAppend(const char *relativePath, bool sync, const char *basePath) override;
	// The destructor closes the handle. Deleting null does nothing, so the result of a failed open
	// may be passed in.
	void CloseFile(axFile *file) override { delete file; }
	axFileList *ListFiles(const char *relativePath, const char *extension, bool sort, bool fullRelativePath,
		const char *gamedir) override;
	void FreeFileList(axFileList *fileList) override { delete fileList; }
	const char *BuildOSPath(const char *base, const char *game, const char *relativePath) override;
	const char *RelativePathToOSPath(const char *relativePath, const char *basePath) override;
	void CreateOSPath(const char *OSPath) override;

private:
	// One place to search: a base path and a game directory below it, kept apart so that a caller
	// can restrict a search to one game directory.
	struct searchDir_t {
		axStr path;
		axStr gamedir;
	};

	void AddGameDirectory(const char *gamedir);
	const char *WriteBase(const char *basePath) const;
	int ReadJournaledConfig(const char *relativePath, void **buffer);
	void RecordJournaledConfig(const char *relativePath, const char *data, int32_t length);
	static bool IsSafeRelativePath(const char *relativePath);

	bool initialized = false;
	// Searched from the last added to the first.
	axList<searchDir_t> searchDirs;
	// The game directory added last, below which relative writes go.
	axStr gameFolder;
	// Holds the latest result of BuildOSPath and is overwritten by the next call.
	char osPath[1024] = {};
};

static axFileSystemLocal fileSystemLocal;
axFileSystem *fileSystem = &fileSystemLocal;

void axFileSystemLocal::Init() {
	// Start-up settings come before the empty checks below, so that a path set there is kept and
	// the platform's default fills in just the ones left empty.
	axCVar *const startupVars[] = {&fs_basepath, &fs_configpath, &fs_savepath, &fs_devpath, &fs_game, &fs_game_base,
		&fs_copyfiles};
	for (axCVar *var : startupVars) {
		common->ApplyStartupVariable(var->GetName(), false);
	}
	const struct {
		axCVar &var;
		sysPathKind kind;
	} defaults[] = {{fs_basepath, SYS_PATH_BASE}, {fs_configpath, SYS_PATH_CONFIG}, {fs_savepath, SYS_PATH_SAVE}};
	for (const auto &entry : defaults) {
		if (entry.var.GetString()[0] == '\0') {
			axStr path;
			Sys_GetPath(entry.kind, path);
			entry.var.SetString(path.Text());
		}
	}
	// This has to follow the defaults, since it copies the save path they may just have filled in.
	// The two are then equal, and AddGameDirectory drops the repeat.
	if (fs_devpath.GetString()[0] == '\0') {
		fs_devpath.SetString(fs_savepath.GetString());
	}

	searchDirs.Clear();
	// The order of these calls sets the priority. With fs_game_base "alt" and fs_game "brask" the
	// list is built as base, alt, brask, so a read tries brask first and base last, and writes go
	// to brask. The comparisons ignore case and keep a directory from being added twice.
	AddGameDirectory("base");
	const char *gameBase = fs_game_base.GetString();
	if (gameBase[0] && axStr::CompareNoCase(gameBase, "base")) {
		AddGameDirectory(gameBase);
	}
	const char *game = fs_game.GetString();
	if (game[0] && axStr::CompareNoCase(game, "base") && axStr::CompareNoCase(game, gameBase)) {
		AddGameDirectory(game);
	}
	initialized = true;
}

// Adds the game directory once for each base path that is set. The configuration path comes last
// and is therefore searched first, unless it equals an earlier base: a repeated pair keeps its
// first place in the list.
void axFileSystemLocal::AddGameDirectory(const char *gamedir) {
	const axCVar *const bases[] = {&fs_basepath, &fs_devpath, &fs_savepath, &fs_configpath};
	for (const axCVar *base : bases) {
		const char *path = base->GetString();
		if (!path[0]) {
			continue;
		}
		bool known = false;
		for (int i = 0; i < searchDirs.Num(); i++) {
			known |= searchDirs[i].path.Compare(path) == 0 && searchDirs[i].gamedir.Compare(gamedir) == 0;
		}
		if (!known) {
			searchDirs.Append({path, gamedir});
		}
	}
	gameFolder = gamedir;
}

// Afterwards OpenFileRead returns null and ListFiles an empty list, while the calls that open
// files for writing end in a fatal error until Init runs again.
void axFileSystemLocal::Shutdown(bool) {
	searchDirs.Clear();
	gameFolder.Empty();
	initialized = false;
}

bool axFileSystemLocal::IsSafeRelativePath(const char *relativePath) {
	// The match is on the characters anywhere in the name, so "maps/a..b" is refused as well as
	// "../a". Null is refused too, which lets callers pass a name on unchecked.
	return relativePath && !std::strstr(relativePath, "..") && !std::strstr(relativePath, "::");
}

// Joins the three parts with forward slashes: "/opt/game/", "base" and "def\a.txt" give
// "/opt/game/base/def/a.txt". The trailing separator of the base is stripped first so that it is
// not doubled.
const char *axFileSystemLocal::BuildOSPath(const char *base, const char *game, const char *relativePath) {
	axStr path = base;
	path.StripTrailing('/');
	path.StripTrailing('\\');
	path += "/";
	path += game;
	path += "/";
	path += relativePath;
	path.BackSlashesToSlashes();
	axStr::Copynz(osPath, path.Text(), sizeof(osPath));
	return osPath;
}

// The argument is the name of a console variable, not a path; when that variable is empty the save
// path takes its place.
const char *axFileSystemLocal::WriteBase(const char *basePath) const {
	const char *base = cvarSystem->GetCVarString(basePath);
	return base[0] ? base : fs_savepath.GetString();
}

const char *axFileSystemLocal::RelativePathToOSPath(const char *relativePath, const char *basePath) {
	return BuildOSPath(WriteBase(basePath), gameFolder.Text(), relativePath);
}

// Makes the parent directories of a file by cutting the path at each slash in turn: "/a/b/c.txt"
// makes "/a", then "/a/b". The last part has no slash after it and is left for the caller to open.
// Results of Sys_Mkdir are ignored, so a directory that cannot be made shows up as a failed open.
void axFileSystemLocal::CreateOSPath(const char *OSPath) {
	if (std::strstr(OSPath, "..") || std::strstr(OSPath, "::")) {
		return;
	}
	axStr path = OSPath;
	// Starting at 1 passes over a leading slash, which would otherwise ask for a directory with an
	// empty name.
	for (int i = 1; i < path.Length(); i++) {
		if (path[i] == '/') {
			path[i] = '\0';
			Sys_Mkdir(path.Text());
			path[i] = '/';
		}
	}
}

axFile *axFileSystemLocal::OpenFileRead(const char *relativePath, bool, const char *gamedir) {
	if (!initialized || !IsSafeRelativePath(relativePath)) {
		return nullptr;
	}
	for (int i = searchDirs.Num() - 1; i >= 0; i--) {
		const searchDir_t &dir = searchDirs[i];
		if (gamedir && gamedir[0] && dir.gamedir.CompareNoCase(gamedir)) {
			continue;
		}
		const char *path = BuildOSPath(dir.path.Text(), dir.gamedir.Text(), relativePath);
		// Some systems let fopen open a directory for reading, so the kind is checked first. A
		// miss here or a failed fopen moves on to the next directory.
		if (Sys_IsFileOrDir(path) != FILE_KIND_FILE) {
			continue;
		}
		if (FILE *handle = std::fopen(path, "rb")) {
			if (fs_debug.GetInteger()) {
				common->Printf("axFileSystem::OpenFileRead: %s (found in '%s/%s')\n", relativePath, dir.path.Text(),
					dir.gamedir.Text());
			}
			return new axFile_Permanent(relativePath, path, handle, false);
		}
	}
	return nullptr;
}

// Returns the length, or -1 on failure. With a null buffer it just reports the size, and neither
// records nor replays the journal.
int axFileSystemLocal::ReadFile(const char *relativePath, void **buffer, int32_t *timestamp) {
	if (buffer) {
		*buffer = nullptr;
	}
	if (timestamp) {
		*timestamp = -1;
	}
	// Configuration files are recorded in and replayed from the journal.
	const char *cfg = relativePath ? std::strstr(relativePath, ".cfg") : nullptr;
	// The name must end right after ".cfg", so "a.cfg.bak" is read as an ordinary file.
	const bool isConfig = cfg && cfg[4] == '\0';
	// A replay never looks at the disk, so a requested timestamp stays -1 here.
	if (isConfig && buffer && eventLoop && eventLoop->JournalLevel() == 2) {
		return ReadJournaledConfig(relativePath, buffer);
	}

	axFile *file = OpenFileRead(relativePath, true, nullptr);
	if (!file) {
		if (isConfig && buffer) {
			RecordJournaledConfig(relativePath, nullptr, -1);
		}
		return -1;
	}
	const int length = file->Length();
	if (timestamp) {
		*timestamp = file->Timestamp();
	}
	if (!buffer) {
		CloseFile(file);
		return length;
	}
	// The extra byte holds a terminator, so that text can be used as a C string; the returned
	// length does not count it.
	char *data = static_cast<char *>(Mem_Alloc(length + 1));
	const int got = file->Read(data, length);
	CloseFile(file);
	// A short read is reported and journaled just like a missing file, so that recording and
	// replay see the same result.
	if (got != length) {
		Mem_Free(data);
		if (isConfig) {
			RecordJournaledConfig(relativePath, nullptr, -1);
		}
		return -1;
	}
	data[length] = '\0';
	*buffer = data;
	if (isConfig) {
		RecordJournaledConfig(relativePath, data, length);
	}
	return length;
}

// Does nothing unless a journal is being recorded. A block is the four-byte length followed by the
// data: a 10-byte file takes 14 bytes, while an empty or missing one takes the length alone.
void axFileSystemLocal::RecordJournaledConfig(const char *relativePath, const char *data, int32_t length) {
	if (!eventLoop || eventLoop->JournalLevel() != 1) {
		return;
	}
	if (axFile *journal = eventLoop->JournalDataFile()) {
		// A missing file is recorded too, as the length -1, so that the
		// replay takes the blocks of the files after it in step.
		common->DevPrintf("Writing %s to journal file.\n", relativePath);
		journal->Write(&length, sizeof(length));
		if (length > 0) {
			journal->Write(data, length);
		}
		journal->Flush();
	}
}

// Blocks carry no file name and are taken in the order they were written, so a replay must ask for
// the same configuration files in the same sequence as the recording did.
int axFileSystemLocal::ReadJournaledConfig(const char *relativePath, void **buffer) {
	axFile *journal = eventLoop->JournalDataFile();
	common->DevPrintf("Loading %s from journal file.\n", relativePath);
	int32_t length = 0;
	// A recorded -1 means the file was missing; a journal that has run out gives the same answer.
	if (!journal || journal->Read(&length, sizeof(length)) != sizeof(length) || length == -1) {
		return -1;
	}
	// The length comes from a file: it must fit in what the file still holds.
	if (length < 0 || length > journal->Length() - journal->Tell()) {
		common->FatalError("Read from journalDataFile failed");
	}
	char *data = static_cast<char *>(Mem_AllocZeroed(length + 1));
	if (journal->Read(data, length) != length) {
		// The caller has not been given the block yet, so it must be freed here before the error.
		Mem_Free(data);
		common->FatalError("Read from journalDataFile failed");
	}
	data[length] = '\0';
	*buffer = data;
	return length;
}

// Takes the OS path as it stands, without the search list, and so works before Init as well.
axFile *axFileSystemLocal::OpenExplicitFileRead(const char *OSPath) {
	if (Sys_IsFileOrDir(OSPath) != FILE_KIND_FILE) {
		return nullptr;
	}
	FILE *handle = std::fopen(OSPath, "rb");
	return handle ? new axFile_Permanent(OSPath, OSPath, handle, false) : nullptr;
}

axFile *axFileSystemLocal::OpenFileWrite(const char *relativePath, const char *basePath) {
	if (!initialized) {
		common->FatalError("Filesystem call made without initialization\n");
	}
	if (!IsSafeRelativePath(relativePath)) {
		return nullptr;
	}
	// Copied out of the shared buffer, so that a later BuildOSPath cannot change the path while it
	// is still needed.
	const axStr path = RelativePathToOSPath(relativePath, basePath);
	if (fs_debug.GetInteger()) {
		common->Printf("axFileSystem::OpenFileWrite: %s\n", path.Text());
	}
	common->DevPrintf("writing to: %s\n", path.Text());
	CreateOSPath(path.Text());
	// An existing file is emptied by this mode.
	FILE *handle = std::fopen(path.Text(), "wb");
	return handle ? new axFile_Permanent(relativePath, path.Text(), handle, false) : nullptr;
}

// Like OpenFileWrite, but existing content stays and writes land at the end. With sync set, the
// file flushes after each write.
axFile *axFileSystemLocal::OpenFileAppend(const char *relativePath, bool sync, const char *basePath) {
	if (!initialized) {
		common->FatalError("Filesystem call made without initialization\n");
	}
	if (!IsSafeRelativePath(relativePath)) {
		return nullptr;
	}
	const axStr path = RelativePathToOSPath(relativePath, basePath);
	CreateOSPath(path.Text());
	if (fs_debug.GetInteger()) {
		common->Printf("axFileSystem::OpenFileAppend: %s\n", path.Text());
	}
	FILE *handle = std::fopen(path.Text(), "ab");
	return handle ? new axFile_Permanent(relativePath, path.Text(), handle, sync) : nullptr;
}

axFile *axFileSystemLocal::OpenExplicitFileWrite(const char *OSPath) {
	if (!initialized) {
		common->FatalError("Filesystem call made without initialization\n");
	}
	if (fs_debug.GetInteger()) {
		common->Printf("axFileSystem::OpenExplicitFileWrite: %s\n", OSPath);
	}
	common->DevPrintf("writing to: %s\n", OSPath);
	CreateOSPath(OSPath);
	FILE *handle = std::fopen(OSPath, "wb");
	return handle ? new axFile_Permanent(OSPath, OSPath, handle, false) : nullptr;
}

// The caller gets a list even when the name is refused or nothing matches, and gives it back
// through FreeFileList. Unsorted names stay in search order, the directory added last coming
// first.
axFileList *axFileSystemLocal::ListFiles(const char *relativePath, const char *extension, bool sort,
	bool fullRelativePath, const char *gamedir) {
	axFileList *fileList = new axFileList;
	fileList->basePath = relativePath;
	if (!initialized || !IsSafeRelativePath(relativePath)) {
		return fileList;
	}
	axStr directory = relativePath;
	directory.StripTrailing('/');
	for (int i = searchDirs.Num() - 1; i >= 0; i--) {
		const searchDir_t &dir = searchDirs[i];
		if (gamedir && gamedir[0] && dir.gamedir.CompareNoCase(gamedir)) {
			continue;
		}
		axStr path = BuildOSPath(dir.path.Text(), dir.gamedir.Text(), directory.Text());
		path.StripTrailing('/');
		axStrList names;
		if (Sys_ListFiles(path.Text(), extension, names) <= 0) {
			continue;
		}
		for (int j = 0; j < names.Num(); j++) {
			if (names[j] == "." || names[j] == "..") {
				continue;
			}
			// With fullRelativePath, "a.map" found in "maps" is listed as "maps/a.map", a name
			// that OpenFileRead accepts directly.
			axStr name = fullRelativePath && directory.Length() ? directory + "/" + names[j] : names[j];
			bool known = false;
			// A file present in several search directories is listed once. Case is ignored, so of
			// "A.map" and "a.map" the spelling met first stays.
			for (int k = 0; k < fileList->list.Num() && !known; k++) {
				known = fileList->list[k].CompareNoCase(name.Text()) == 0;
			}
			if (!known) {
				fileList->list.Append(name);
			}
		}
	}
	if (sort) {
		fileList->list.Sort([](const axStr *a, const axStr *b) { return a->CompareNoCase(b->Text()); });
	}
	return fileList;
}
