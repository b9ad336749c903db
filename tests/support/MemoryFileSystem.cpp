// The file system in memory: its files, reads, writes, listings and downloads.
#include "tests/support/MemoryFileSystem.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "framework/filesystem/DownloadJob.h"
#include "lib/core/Lib.h"

namespace {

// A file opened for writing: its bytes land in the map when it is closed.
class axMemoryWriteFile : public axMemoryFile {
public:
	// The file keeps a reference to the map, not a copy, so the file system owning the map must
	// outlive it.
	axMemoryWriteFile(std::string path, std::map<std::string, axMemoryFileSystem::File> &into)
		: axMemoryFile(path), into(into) {}
	// Deleting the file is what stores its bytes, so the discarded flag has to be set before the
	// delete.
	~axMemoryWriteFile() override {
		if (!discarded) {
			Flush();
		}
	}
	const char *GetName() const override { return fullPath.c_str(); }
	// What is written so far can be read by name from then on.
	void Flush() override { into[fullPath] = { bytes, timestamp }; }

	// Closed as one of a set that did not go through: its bytes do not land.
	bool discarded = false;

private:
	// The map the bytes land in: files for game paths, osFiles for explicit OS paths.
	std::map<std::string, axMemoryFileSystem::File> &into;
};

}

int axMemoryFile::Read(void *buffer, int len) {
	// Testing the position first keeps the subtraction below from wrapping when a seek has gone
	// past the end.
	if (len <= 0 || position >= bytes.size()) {
		return 0;
	}
	size_t n = std::min(static_cast<size_t>(len), bytes.size() - position);
	// The limit caps each call, not the whole file: with 8 bytes left, a request for 10 under a
	// limit of 3 returns 3.
	if (readLimit >= 0) {
		n = std::min(n, static_cast<size_t>(readLimit));
	}
	std::memcpy(buffer, bytes.data() + position, n);
	position += n;
	return static_cast<int>(n);
}

// The job is finished before the call returns, so nobody has to wait for it. Jobs other than file
// reads, and file reads while serveBackgroundReads is off, end as failed but still completed. A
// read that returns fewer bytes than asked, for instance under a readLimit, also counts as failed.
void axMemoryFileSystem::BackgroundDownload(downloadJob_t *job) {
	backgroundJobs++;
	bool read = false;
	if (serveBackgroundReads && job->kind == DOWNLOAD_KIND_FILE && job->file) {
		read = job->file->Seek(job->position, FS_FROM_START) == 0 &&
			job->file->Read(job->buffer, job->length) == job->length;
	}
	job->state = read ? DOWNLOAD_STATE_DONE : DOWNLOAD_STATE_FAILED;
	job->completed = true;
}

int axMemoryFile::Seek(long offset, fsSeekOrigin_t origin) {
	long target = offset;
	if (origin == FS_FROM_CURRENT) {
		target = static_cast<long>(position) + offset;
	} else if (origin == FS_FROM_END) {
		// From the end, the offset counts backwards: 3 in a file of 10 bytes leads to position 7.
		target = static_cast<long>(bytes.size()) - offset;
	}
	// A target before the start is refused and the position kept. One past the end is accepted:
	// reads there return 0, and a write fills the gap with zeros.
	if (target < 0) {
		return -1;
	}
	position = static_cast<size_t>(target);
	return 0;
}

int axMemoryFile::Write(const void *buffer, int len) {
	if (len <= 0) {
		return 0;
	}
	// The file only ever grows here: writing 3 bytes at position 4 of 10 overwrites them and
	// leaves the length at 10.
	if (position + static_cast<size_t>(len) > bytes.size()) {
		bytes.resize(position + static_cast<size_t>(len));
	}
	std::memcpy(&bytes[position], buffer, static_cast<size_t>(len));
	position += static_cast<size_t>(len);
	return len;
}

// Installs itself as the global file system and remembers the one it replaces. Nested instances
// must be destroyed in reverse order, or the wrong one is put back.
axMemoryFileSystem::axMemoryFileSystem() : previous(axLib::fileSystem) {
	axLib::fileSystem = this;
}

axMemoryFileSystem::~axMemoryFileSystem() {
	axLib::fileSystem = previous;
}

void axMemoryFileSystem::AddFile(const std::string &relativePath, const std::string &bytes, int32_t timestamp) {
	files[relativePath] = { bytes, timestamp };
}

void axMemoryFileSystem::AddOSFile(const std::string &OSPath, const std::string &bytes, int32_t timestamp) {
	osFiles[OSPath] = { bytes, timestamp };
}

// The path is logged whether or not the file exists. A missing file gives -1, a null buffer and
// timestamp -1; passing no buffer just asks for the size.
int axMemoryFileSystem::ReadFile(const char *relativePath, void **buffer, int32_t *timestamp) {
	gameOpens.push_back(relativePath);
	const auto found = files.find(relativePath);
	if (timestamp) {
		*timestamp = found == files.end() ? -1 : found->second.timestamp;
	}
	if (found == files.end()) {
		if (buffer) {
			*buffer = nullptr;
		}
		return -1;
	}
	const std::string &bytes = found->second.bytes;
	if (buffer) {
		// One extra byte holds a closing zero so text can be parsed as a C string; it isn't part
		// of the returned size. The array belongs to the caller until FreeFile.
		char *copy = new char[bytes.size() + 1];
		std::memcpy(copy, bytes.data(), bytes.size());
		copy[bytes.size()] = '\0';
		*buffer = copy;
	}
	return static_cast<int>(bytes.size());
}

void axMemoryFileSystem::FreeFile(void *buffer) {
	delete[] static_cast<char *>(buffer);
}

axFile *axMemoryFileSystem::OpenFileRead(const char *relativePath, bool, const char *) {
	gameOpens.push_back(relativePath);
	const auto found = files.find(relativePath);
	if (found == files.end()) {
		return nullptr;
	}
	// Counted only once the file is found, so a failed open needs no matching close.
	openFiles++;
	return new axMemoryFile(readRoot.empty() ? relativePath : readRoot + "/" + relativePath, found->second.bytes,
		found->second.timestamp);
}

axFile *axMemoryFileSystem::OpenExplicitFileRead(const char *OSPath) {
	osOpens.push_back(OSPath);
	const auto found = osFiles.find(OSPath);
	if (found == osFiles.end()) {
		return nullptr;
	}
	openFiles++;
	return new axMemoryFile(OSPath, found->second.bytes, found->second.timestamp);
}

axFile *axMemoryFileSystem::OpenFileWrite(const char *relativePath, const char *basePath) {
	// Logged before the refusal, so refused writes show up too; a null base path is recorded as an
	// empty string.
	writeBasePaths.push_back(basePath ? basePath : "");
	if (refuseWrites) {
		return nullptr;
	}
	openFiles++;
	// Opening leaves the map alone, so an older file of that name stays readable until this one is
	// flushed or closed.
	return new axMemoryWriteFile(relativePath, files);
}

axFile *axMemoryFileSystem::OpenExplicitFileWrite(const char *OSPath) {
	if (refuseWrites) {
		return nullptr;
	}
	openFiles++;
	return new axMemoryWriteFile(OSPath, osFiles);
}

axFile *axMemoryFileSystem::OpenFileAppend(const char *relativePath, bool, const char *) {
	openFiles++;
	axMemoryWriteFile *file = new axMemoryWriteFile(relativePath, files);
	const auto found = files.find(relativePath);
	if (found != files.end()) {
		// The old bytes are loaded first because closing replaces the whole entry, not just the
		// added part.
		file->bytes = found->second.bytes;
		file->position = file->bytes.size();
	}
	return file;
}

const char *axMemoryFileSystem::OSPathToRelativePath(const char *OSPath) {
	const char *base = std::strstr(OSPath, "/base/");
	// Skips the six characters of "/base/", so "/disk/base/def/a.def" becomes "def/a.def"; a path
	// without that folder gives an empty string. The result lives in osPath, which the next path
	// conversion overwrites.
	osPath = base ? base + 6 : "";
	return osPath.c_str();
}

const char *axMemoryFileSystem::BuildOSPath(const char *base, const char *game, const char *relativePath) {
	osPath = std::string(base) + "/" + game + "/" + relativePath;
	return osPath.c_str();
}

const char *axMemoryFileSystem::RelativePathToOSPath(const char *relativePath, const char *basePath) {
	return BuildOSPath(basePath, "base", relativePath);
}

bool axMemoryFileSystem::CloseFile(axFile *file) {
	if (file) {
		openFiles--;
		delete file;
	}
	// With failCloses set the file is still deleted, and its bytes still land; only the reported
	// result changes.
	return !failCloses;
}

// Stores the set as a whole or not at all. The first pass settles the outcome before any file is
// deleted, since a deleted file has already landed. One null entry is enough to discard the
// others.
bool axMemoryFileSystem::CloseFiles(axFile *const *files, int count) {
	bool whole = !failCloses;
	for (int i = 0; i < count; i++) {
		whole = files[i] && whole;
	}
	for (int i = 0; i < count; i++) {
		if (!files[i]) {
			continue;
		}
		// Files opened for reading have no bytes to land, so the cast passes them by and they are
		// just deleted.
		if (axMemoryWriteFile *written = dynamic_cast<axMemoryWriteFile *>(files[i])) {
			written->discarded = !whole;
		}
		openFiles--;
		delete files[i];
	}
	return whole;
}

// Lists the direct children of a folder. With "def/a.def" and "def/sub/b.def" stored, listing
// "def" gives "a.def" for the extension ".def" and "sub" for "/".
axFileListing *axMemoryFileSystem::ListFiles(const char *relativePath, const char *extension, bool,
	bool fullRelativePath, const char *) {
	listings++;
	// Relative to the root whether or not it begins with a slash.
	std::string directory = relativePath;
	// For an empty path or slashes alone nothing is found, and the erase clears the string; the
	// empty prefix then matches every file, which lists the root.
	directory.erase(0, directory.find_first_not_of('/'));
	// The closing slash keeps "def" from also matching files under "defs/".
	if (!directory.empty() && directory.back() != '/') {
		directory += '/';
	}
	const bool directories = std::strcmp(extension, "/") == 0;
	const size_t extensionLength = std::strlen(extension);
	// A set, because several files in one subfolder yield the same name; it also sorts the result.
	std::set<std::string> names;
	for (const auto &file : files) {
		const std::string &path = file.first;
		if (path.compare(0, directory.size(), directory) != 0) {
			continue;
		}
		const std::string rest = path.substr(directory.size());
		const size_t slash = rest.find('/');
		if (directories) {
			if (slash != std::string::npos) {
				names.insert(rest.substr(0, slash));
			}
		} else if (slash == std::string::npos && rest.size() >= extensionLength &&
				   rest.compare(rest.size() - extensionLength, std::string::npos, extension) == 0) {
			names.insert(rest);
		}
	}
	axFileListing *list = new axFileListing;
	list->basePath = relativePath;
	for (const std::string &name : names) {
		list->files.Append(fullRelativePath ? (std::string(relativePath) + "/" + name).c_str() : name.c_str());
	}
	return list;
}

// Returns the number of bytes written, or -1 if the open is refused. A size of 0 returns 0 and
// still leaves an empty file, stored by the close.
int axMemoryFileSystem::WriteFile(const char *relativePath, const void *buffer, int size, const char *basePath) {
	axFile *file = OpenFileWrite(relativePath, basePath);
	if (!file) {
		return -1;
	}
	const int written = file->Write(buffer, size);
	CloseFile(file);
	return written;
}

void axMemoryFileSystem::FreeFileList(axFileListing *fileList) {
	delete fileList;
}
