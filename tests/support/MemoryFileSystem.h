// A file system whose files are bytes in memory, for tests that read and write files.
#ifndef VORN3_TESTS_SUPPORT_MEMORYFILESYSTEM_H
#define VORN3_TESTS_SUPPORT_MEMORYFILESYSTEM_H

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/filesystem/FileSystem.h"
#include "lib/core/Dict.h"

// A file over bytes in memory. Reads stop at the end of the bytes; writes
// go to the current position and extend them.
class axMemoryFile : public axFile {
public:
	explicit axMemoryFile(std::string fullPath, std::string bytes = std::string(), int32_t timestamp = 0)
		: fullPath(std::move(fullPath)), bytes(std::move(bytes)), timestamp(timestamp) {}

	const char *GetFullPath() const override { return fullPath.c_str(); }
	int Read(void *buffer, int len) override;
	int Write(const void *buffer, int len) override;
	int Length() const override { return static_cast<int>(bytes.size()); }
	int32_t Timestamp() const override { return timestamp; }
	int Tell() const override { return static_cast<int>(position); }
	// As the disk file kind seeks: FS_FROM_END counts back from the end, a
	// position past the end reads nothing and writes there extend the bytes;
	// -1 for a position before the start.
	int Seek(long offset, fsSeekOrigin_t origin) override;
	void Flush() override {}

	std::string fullPath;
	std::string bytes;
	int32_t timestamp;
	size_t position = 0;
	// When set, every Read delivers at most this many bytes.
	int readLimit = -1;
};

// A file system serving files from maps of name to bytes: game files by
// relative path, OS files by full path. While it lives it is installed as
// axLib::fileSystem; it puts back what was there before when it ends.
class axMemoryFileSystem : public axFileSystem {
public:
	axMemoryFileSystem();
	~axMemoryFileSystem() override;
	axMemoryFileSystem(const axMemoryFileSystem &) = delete;
	axMemoryFileSystem &operator=(const axMemoryFileSystem &) = delete;

	void AddFile(const std::string &relativePath, const std::string &bytes, int32_t timestamp = 0);
	void AddOSFile(const std::string &OSPath, const std::string &bytes, int32_t timestamp = 0);

	int ReadFile(const char *relativePath, void **buffer, int32_t *timestamp = nullptr) override;
	void FreeFile(void *buffer) override;
	axFile *OpenFileRead(const char *relativePath, bool allowCopyFiles = true, const char *gamedir = nullptr) override;
	axFile *OpenExplicitFileRead(const char *OSPath) override;
	axFile *OpenFileWrite(const char *relativePath, const char *basePath = "fs_savepath") override;
	axFile *OpenExplicitFileWrite(const char *OSPath) override;
	bool CloseFile(axFile *file) override;
	// As CloseFile, each of them; none of their bytes land when one is
	// missing or closes fail.
	bool CloseFiles(axFile *const *files, int count) override;
	axFile *OpenFileAppend(const char *relativePath, bool sync = false, const char *basePath = "fs_basepath") override;

	// Always ready; paths are joined as the real file system joins them.
	void Init() override {}
	void Shutdown(bool) override {}
	bool IsInitialized() const override { return true; }
	const char *BuildOSPath(const char *base, const char *game, const char *relativePath) override;
	const char *RelativePathToOSPath(const char *relativePath, const char *basePath = "fs_savepath") override;
	void CreateOSPath(const char *) override {}
	void RemoveEmptyDirs(const char *relativePath) override { removedDirs.push_back(relativePath); }
	// The game files directly in the directory with the extension, or its
	// subdirectories for "/"; sorted always; a leading slash names the root. With fullRelativePath the names
	// come back as "<relativePath>/<name>", directories without a slash at
	// the end.
	axFileListing *ListFiles(const char *relativePath, const char *extension, bool sort = false,
		bool fullRelativePath = false, const char *gamedir = nullptr) override;
	void FreeFileList(axFileListing *fileList) override;

	// What the tests over this file system do not use: answered as a file
	// system without paks, pure lists or addons would answer.
	void Restart() override {}
	bool IsCopyingFiles() const override { return false; }
	axFileListing *ListFilesTree(const char *relativePath, const char *extension, bool sort = false,
		const char *gamedir = nullptr) override {
		return ListFiles(relativePath, extension, sort, true, gamedir);
	}
	// The part below a "base" directory component; empty without one.
	const char *OSPathToRelativePath(const char *OSPath) override;
	bool FileIsInPAK(const char *) override { return false; }
	void UpdatePureServerChecksums() override {}
	// Answers pureReply with the missing list, and keeps the server's list.
	fsPureResult_t SetPureServerChecksums(const int pureChecksums[], int missingChecksums[]) override {
		serverPureList.clear();
		for (int i = 0; pureChecksums[i]; i++) {
			serverPureList.push_back(pureChecksums[i]);
		}
		size_t i = 0;
		for (; i < missingPaks.size(); i++) {
			missingChecksums[i] = missingPaks[i];
		}
		missingChecksums[i] = 0;
		return pureReply;
	}
	void GetPureServerChecksums(int checksums[]) override {
		size_t i = 0;
		for (; i < pureList.size() && i < MAX_PURE_PAKS - 1; i++) {
			checksums[i] = pureList[i];
		}
		checksums[i] = 0;
	}
	void SetRestartChecksums(const int[]) override {}
	void ClearPureChecksums() override {}
	int GetOSMask() override { return -1; }
	int WriteFile(const char *relativePath, const void *buffer, int size, const char *basePath = "fs_savepath") override;
	void RemoveFile(const char *relativePath) override {
		if (!packed.count(relativePath)) {
			files.erase(relativePath);
		}
	}
	bool RenameFile(const char *fromPath, const char *toPath, const char *) override {
		auto found = files.find(fromPath);
		if (found == files.end()) {
			return false;
		}
		File data = found->second;
		files.erase(found);
		files[toPath] = data;
		return true;
	}
	axFile *OpenFileReadFlags(const char *relativePath, int, pakArchive_t **foundInPak = nullptr,
		bool allowCopyFiles = true, const char *gamedir = nullptr) override {
		if (foundInPak) {
			*foundInPak = nullptr;
		}
		return OpenFileRead(relativePath, allowCopyFiles, gamedir);
	}
	axFile *OpenFileByMode(const char *relativePath, fsOpenMode_t mode) override {
		return mode == OPEN_MODE_READ ? OpenFileRead(relativePath) : mode == OPEN_MODE_WRITE ? OpenFileWrite(relativePath) : OpenFileAppend(relativePath);
	}
	void ResetReadCount() override {}
	int GetReadCount() override { return 0; }
	void AddToReadCount(int) override {}
	void FindDLL(const char *, char path[1024], bool) override { path[0] = '\0'; }
	void ClearDirCache() override {}
	bool HasExpansion() override { return false; }
	bool RunningExpansion() override { return false; }
	void CopyFile(const char *, const char *) override {}
	void CopyFile(axFile *, const char *) override {}
	int AddZipFile(const char *, int) override { return 0; }
	int PakFileChecksum(const char *) override { return 0; }
	fsFindResult_t FindFile(const char *relativePath, bool = false) override {
		return files.count(relativePath) ? FILE_FOUND : FILE_NOT_FOUND;
	}
	int GetNumMaps() override { return static_cast<int>(maps.size()); }
	const axDict *GetMapDecl(int index) override {
		return index >= 0 && index < GetNumMaps() && maps[static_cast<size_t>(index)].GetNumKeyVals()
			? &maps[static_cast<size_t>(index)]
			: nullptr;
	}
	// A map's screenshot is named for its path; no map, the splash.
	void FindMapScreenshot(const char *path, char *buffer, int bufferLength) override {
		axStr::Copynz(buffer, path[0] ? axStr::FormatRotating("shots/%s", path) : "guis/assets/splash/pdtempa", bufferLength);
	}
	int FilenameCompare(const char *a, const char *b) const override { return axStr::ComparePath(a, b) ? 1 : 0; }
	void StartBackgroundDownloadThread() override {}
	// Fails at once, or with serveBackgroundReads reads a file job's bytes
	// at once.
	void BackgroundDownload(downloadJob_t *job) override;
	axFile *MakeTemporaryFile() override { return nullptr; }
	int ValidateDownloadPak(int checksum, char path[1024]) override {
		auto found = downloadablePaks.find(checksum);
		if (found == downloadablePaks.end()) {
			path[0] = '\0';
			return 0;
		}
		axStr::Copynz(path, found->second.first.c_str(), 1024);
		return found->second.second;
	}
	axModListing *ListMods() override {
		axModListing *listing = new axModListing;
		listing->mods.Append("");
		listing->descriptions.Append("Vorn 3");
		return listing;
	}
	void FreeModList(axModListing *listing) override { delete listing; }
	void RemoveDir(const char *) override {}
	bool ReadBinaryConfChecksums() override { return false; }

	struct File {
		std::string bytes;
		int32_t timestamp;
	};
	std::map<std::string, File> files;
	std::map<std::string, File> osFiles;
	// The map declarations by number; an empty one stands for a number
	// without a declaration.
	std::vector<axDict> maps;
	// Every path asked for, found or not, in order.
	std::vector<std::string> gameOpens;
	std::vector<std::string> osOpens;
	// Files handed out and not yet closed.
	int openFiles = 0;
	// When set, no file can be created.
	bool refuseWrites = false;
	// When set, every close reports failure, as a full disk's does.
	bool failCloses = false;
	// When set, a game file opened for reading gives its full path below
	// this folder, as a file on the machine's disk does.
	std::string readRoot;
	// Files that stand in a pak as well: removal leaves them readable.
	std::set<std::string> packed;
	bool serveBackgroundReads = false;
	// Background jobs handed over.
	int backgroundJobs = 0;
	// The base-path variable of every game file opened for writing.
	std::vector<std::string> writeBasePaths;
	// Directory listings asked for.
	int listings = 0;
	// Every RemoveEmptyDirs path, in order.
	std::vector<std::string> removedDirs;
	// The pure list a server holds; what a client lacks of a server's list,
	// and its answer to it; the server's list it was last given.
	std::vector<int> pureList;
	std::vector<int> missingPaks;
	fsPureResult_t pureReply = PURE_SET_OK;
	std::vector<int> serverPureList;
	// Checksum: the path and size a client may download.
	std::map<int, std::pair<std::string, int>> downloadablePaks;

private:
	axFileSystem *previous;
	std::string osPath;
};

#endif
