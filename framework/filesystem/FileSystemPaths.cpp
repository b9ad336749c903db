// OS paths and everything the file system writes.
#include <cstdio>
#include <cstring>

#include "framework/Common.h"
#include "framework/filesystem/FileSystemLocal.h"
#include "lib/core/Heap.h"
#include "lib/core/SafePath.h"
#include "platform/FileLinks.h"
#include "platform/Files.h"

namespace {

// Appended to a file's name for the file its new bytes go to until they are whole.
const char *const TEMP_SUFFIX = ".tmp";

bool IsUpperLetter(unsigned char c) {
	return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDF);
}

// The game-relative path a caller passed, or null when it may not be used.
const char *CheckedPath(const char *relativePath) {
	// An empty path is refused too, as it would name the game directory itself and not a file in
	// it.
	const char *path = SkipLeadingSeparator(relativePath);
	return IsSafeRelativePath(path) && path[0] ? path : nullptr;
}

}

// Joins base, game and path into osPathBuffer, which the next call overwrites, so a caller that
// needs the result for longer has to copy it first. A path too long for the buffer is cut off.
// With fs_caseSensitiveOS set, the game and directory parts are put in lower case, while the base
// and the file name keep their case.
const char *axFileSystemLocal::BuildOSPath(const char *base, const char *game, const char *relativePath) {
	const bool caseSensitive = fs_caseSensitiveOS.GetBool();
	if (caseSensitive || cvarSystem->GetCVarBool("developer")) {
		axStr directory = game;
		directory += "/";
		directory += relativePath;
		// Cuts the last component off: 'base/Maps/E1.map' leaves 'base/Maps', which becomes
		// 'base/maps' below, and the finished path ends in 'base/maps/E1.map'.
		int cut = directory.Length();
		while (cut > 0 && directory[cut - 1] != '/' && directory[cut - 1] != '\\') {
			cut--;
		}
		directory.CapLength(cut > 0 ? cut - 1 : 0);
		bool upper = false;
		for (int i = 0; i < directory.Length(); i++) {
			upper |= IsUpperLetter(static_cast<unsigned char>(directory[i]));
		}
		if (upper) {
			common->DevPrintf("Non-portable: path contains uppercase characters: %s\n", directory.Text());
			if (caseSensitive) {
				for (int i = 0; i < directory.Length(); i++) {
					if (IsUpperLetter(static_cast<unsigned char>(directory[i]))) {
						directory[i] = static_cast<char>(directory[i] + 0x20);
					}
				}
				axStr fileName = relativePath;
				fileName.StripPath();
				axStr fixed = base;
				fixed += "/";
				fixed += directory;
				fixed += "/";
				fixed += fileName;
				fixed.BackSlashesToSlashes();
				common->DevPrintf("Fixed up to %s\n", fixed.Text());
				axStr::Copynz(osPathBuffer, fixed.Text(), sizeof(osPathBuffer));
				return osPathBuffer;
			}
		}
	}
	// A base of '/opt/g/' loses its last slash here, so that the join gives '/opt/g/base' and not
	// '/opt/g//base'.
	axStr path = base;
	path.StripTrailing('/');
	path.StripTrailing('\\');
	path += "/";
	path += game;
	path += "/";
	path += relativePath;
	path.BackSlashesToSlashes();
	axStr::Copynz(osPathBuffer, path.Text(), sizeof(osPathBuffer));
	return osPathBuffer;
}

// The argument is the name of a cvar, not a path; when that cvar is empty, the save path takes its
// place.
const char *axFileSystemLocal::WriteBase(const char *basePathVariable) const {
	const char *base = cvarSystem->GetCVarString(basePathVariable);
	return base[0] ? base : fs_savepath.GetString();
}

const char *axFileSystemLocal::RelativePathToOSPath(const char *relativePath, const char *basePath) {
	return BuildOSPath(WriteBase(basePath), gameFolder.Text(), relativePath);
}

// Finds a game directory in the path and returns what follows it, in relativePathBuffer, which the
// next call overwrites. The names are tried in the order given, and the first one found as a whole
// component wins.
const char *axFileSystemLocal::OSPathToRelativePath(const char *OSPath) {
	const char *found = nullptr;
	for (const char *game : {"base", fs_game.GetString(), fs_game_base.GetString()}) {
		const int length = static_cast<int>(std::strlen(game));
		if (!length) {
			continue;
		}
		// In '/x/database/base/maps/a.map' the hit inside 'database' has an 'a' before it and is
		// passed over; the next one stands between slashes and yields 'maps/a.map'.
		for (const char *s = std::strstr(OSPath, game); s; s = std::strstr(s + 1, game)) {
			const bool before = s > OSPath && (s[-1] == '/' || s[-1] == '\\');
			const bool after = s[length] == '/' || s[length] == '\\';
			if (before && after) {
				found = s;
				break;
			}
		}
		if (found) {
			break;
		}
	}
	const char *result = nullptr;
	if (found) {
		// A file inside a pak is named from the pak's root: 'base/pak0.pk4/def/a.def' gives
		// 'def/a.def', as 5 skips '.pk4/'.
		if (const char *pak = std::strstr(found, ".pk4/")) {
			result = pak + 5;
		} else {
			const char *slash = std::strchr(found, '/');
			if (!slash) {
				slash = std::strchr(found, '\\');
			}
			result = slash ? slash + 1 : nullptr;
		}
	}
	// Failure gives an empty string, not null, so a caller has to test the first byte.
	if (!result) {
		common->Warning("axFileSystem::OSPathToRelativePath failed on %s", OSPath);
		relativePathBuffer[0] = '\0';
		return relativePathBuffer;
	}
	axStr::Copynz(relativePathBuffer, result, sizeof(relativePathBuffer));
	if (fs_debug.GetInteger() >= 2) {
		common->Printf("axFileSystem::OSPathToRelativePath: %s becomes %s\n", OSPath, relativePathBuffer);
	}
	return relativePathBuffer;
}

// Makes the directories above the last component: '/a/b/c.cfg' gives '/a', then '/a/b'. The
// results of Sys_Mkdir are not looked at, so a directory that could not be made shows only when
// the caller opens the file.
void axFileSystemLocal::CreateOSPath(const char *OSPath) {
	if (std::strstr(OSPath, "..") || std::strstr(OSPath, "::")) {
		return;
	}
	axStr path = OSPath;
	for (int i = 1; i < path.Length(); i++) {
		if (path[i] == '/') {
			path[i] = '\0';
			Sys_Mkdir(path.Text());
			path[i] = '/';
		}
	}
}

FILE *axFileSystemLocal::OpenOSFileAnyCase(const char *osPath, const char *mode, axStr *name) {
	// The kind is tested before fopen, which can succeed on a directory and can block on a pipe. A
	// path with nothing there goes on, as append mode may create the file and the scan below may
	// find another spelling.
	const sysFileKind_t kind = Sys_IsFileOrDir(osPath);
	if (kind != FILE_KIND_NONE && kind != FILE_KIND_FILE) {
		return nullptr;
	}
	if (FILE *file = std::fopen(osPath, mode)) {
		if (name) {
			*name = osPath;
			name->StripPath();
		}
		return file;
	}
	if (!fs_caseSensitiveOS.GetBool()) {
		return nullptr;
	}
	axStr directory = osPath;
	directory.StripFilename();
	directory.StripTrailing('/');
	axStrList entries;
	ListOSDirectory(directory.Text(), "", entries);
	for (int i = 0; i < entries.Num(); i++) {
		const axStr candidate = directory + "/" + entries[i];
		// Every candidate shares osPath's directory, so only the last component can differ in
		// case; a wrong case higher up is not corrected.
		if (candidate.CompareNoCase(osPath)) {
			continue;
		}
		if (FILE *file = std::fopen(candidate.Text(), mode)) {
			if (name) {
				*name = entries[i];
			}
			if (fs_debug.GetBool()) {
				common->Printf("axFileSystemLocal::OpenFileRead: changed %s to %s\n", osPath, candidate.Text());
			}
			return file;
		}
		common->Warning("axFileSystemLocal::OpenFileRead: fs_caseSensitiveOS 1 could not open %s", candidate.Text());
	}
	return nullptr;
}

// On success osPath takes the name the file has on disk; on failure it is left alone.
FILE *axFileSystemLocal::OpenOSFileAnyCase(axStr &osPath, const char *mode) {
	axStr name;
	FILE *file = OpenOSFileAnyCase(osPath.Text(), mode, &name);
	if (file) {
		osPath.StripFilename();
		if (osPath.Length()) {
			osPath += "/";
		}
		osPath += name;
	}
	return file;
}

namespace {

axFile_Permanent *NewDiskFile(const char *name, const char *fullPath, int modeBits, FILE *handle) {
	axFile_Permanent *file = new axFile_Permanent;
	file->name = name;
	file->fullPath = fullPath;
	file->modeBits = modeBits;
	file->handle = handle;
	return file;
}

// A file of a write cut off (the program killed, the machine stopped) is
// left beside the file it was to replace. The next write of a file of that
// kind in that folder removes each such file that no write of this program
// holds, its own earlier one among them.
void RemoveStaleTemporaries(const char *osPath) {
	// For '/s/base/demo.cfg' folder is '/s/base/', directory is '/s/base' and kind becomes
	// '.cfg.tmp', so 'other.cfg.tmp' there is swept too. folder keeps its slash and is empty for a
	// bare name, so that it can be put before each listed name as it is.
	const axStr path = osPath;
	const int slash = path.FindLastChar('/');
	const axStr folder = path.Left(slash + 1);
	const axStr directory = slash < 0 ? axStr(".") : slash == 0 ? axStr("/") : path.Left(slash);
	const axStr fileName = path.Right(path.Length() - slash - 1);
	const int dot = fileName.FindChar('.');
	// Without an extension the kind would be just '.tmp', which fits the temporary files of other
	// kinds too.
	if (dot < 0) {
		return;
	}
	axStr kind = fileName.Right(fileName.Length() - dot);
	kind += TEMP_SUFFIX;
	axStrList names;
	if (Sys_ListFiles(directory.Text(), kind.Text(), names) <= 0) {
		return;
	}
	for (int i = 0; i < names.Num(); i++) {
		const axStr stale = folder + names[i];
		// IsWrittenAside has to be asked first, or the sweep would delete the file of a write
		// still under way.
		if (!axFile_Permanent::IsWrittenAside(stale.Text()) && std::remove(stale.Text()) == 0) {
			common->Printf("Removed %s, left by a write that was cut off\n", stale.Text());
		}
	}
}

// Whether a file may be written at the OS path: none there yet, or a plain
// file; a directory or another kind is refused with a line.
bool IsWritableKind(const char *name, const char *osPath) {
	switch (Sys_IsFileOrDir(osPath)) {
	case FILE_KIND_NONE:
	case FILE_KIND_FILE:
		return true;
	case FILE_KIND_DIRECTORY:
		common->Printf("Failed to write %s: it is a directory\n", name);
		return false;
	default:
		common->Printf("Failed to write %s: it is no plain file\n", name);
		return false;
	}
}

// A new file that takes the place of the one at osPath when it closes
// whole; until then its bytes go to a file beside it, and the old file, if
// any, stays as it was. A link is written through, so that its target takes
// the new bytes and the link stays; the new file keeps the old one's mode.
// Null when the target is no plain file or is read-only (said), or the
// temporary file cannot be made (a full disk says so).
axFile_Permanent *OpenReplacing(const char *name, const char *osPath) {
	char target[MAX_OSPATH];
	if (!Sys_IsSymbolicLink(osPath)) {
		axStr::Copynz(target, osPath, sizeof(target));
	} else if (!Sys_ResolveLinks(osPath, target, sizeof(target))) {
		common->Printf("Failed to write %s: its link leads to no file\n", name);
		return nullptr;
	}
	if (!IsWritableKind(name, target)) {
		return nullptr;
	}
	const bool exists = Sys_IsFileOrDir(target) == FILE_KIND_FILE;
	if (exists && Sys_IsReadOnlyFile(target)) {
		common->Printf("Failed to write %s: it is read-only\n", name);
		return nullptr;
	}
	// Has to come before the fopen below, as the new temporary file fits the swept kind itself.
	RemoveStaleTemporaries(target);
	axStr tempPath = target;
	tempPath += TEMP_SUFFIX;
	FILE *handle = std::fopen(tempPath.Text(), "wb");
	if (!handle) {
		common->Printf("Failed to write %s\n", name);
		return nullptr;
	}
	if (exists) {
		Sys_CopyFileMode(target, tempPath.Text());
	}
	// The file goes by its final path while the handle writes to the temporary one; WriteAside
	// tells it of the second path.
	axFile_Permanent *file = NewDiskFile(name, target, FS_MODE_WRITE, handle);
	file->WriteAside(tempPath.Text());
	return file;
}

// The size of an open stream, which stays where it was.
int StreamLength(FILE *handle) {
	const long position = std::ftell(handle);
	std::fseek(handle, 0, SEEK_END);
	const long end = std::ftell(handle);
	std::fseek(handle, position, SEEK_SET);
	return static_cast<int>(end);
}

}

axFile *axFileSystemLocal::OpenFileWrite(const char *relativePath, const char *basePath) {
	RequireInitialized();
	const char *path = CheckedPath(relativePath);
	if (!path) {
		return nullptr;
	}
	axStr osPath = BuildOSPath(WriteBase(basePath), gameFolder.Text(), path);
	if (fs_debug.GetBool()) {
		common->Printf("axFileSystem::OpenFileWrite: %s\n", osPath.Text());
	}
	ClearDirCache();
	common->DevPrintf("writing to: %s\n", osPath.Text());
	CreateOSPath(osPath.Text());
	return OpenReplacing(path, osPath.Text());
}

// Unlike OpenFileWrite this adds to the file in place, with no temporary file beside it, so the
// bytes already there are kept.
axFile *axFileSystemLocal::OpenFileAppend(const char *relativePath, bool sync, const char *basePath) {
	RequireInitialized();
	const char *path = CheckedPath(relativePath);
	if (!path) {
		return nullptr;
	}
	axStr osPath = BuildOSPath(WriteBase(basePath), gameFolder.Text(), path);
	CreateOSPath(osPath.Text());
	if (fs_debug.GetBool()) {
		common->Printf("axFileSystem::OpenFileAppend: %s\n", osPath.Text());
	}
	if (!IsWritableKind(path, osPath.Text())) {
		return nullptr;
	}
	// osPath may change here to the spelling found on disk, and the file object below gets that
	// one.
	FILE *handle = OpenOSFileAnyCase(osPath, "ab");
	if (!handle) {
		common->Printf("Failed to write %s\n", path);
		return nullptr;
	}
	axFile_Permanent *file = NewDiskFile(path, osPath.Text(), FS_MODE_WRITE | FS_MODE_APPEND, handle);
	file->syncWrites = sync;
	// Appending starts from what is there: with 500 bytes on disk both lengths begin at 500.
	file->length = StreamLength(handle);
	file->wholeLength = file->length;
	return file;
}

// The modes do not share a root: writes go below fs_savepath, appends below fs_basepath with sync
// on. WriteBase turns to fs_savepath when the variable is empty.
axFile *axFileSystemLocal::OpenFileByMode(const char *relativePath, fsOpenMode_t mode) {
	switch (mode) {
	case OPEN_MODE_READ:
		return OpenFileRead(relativePath, true, nullptr);
	case OPEN_MODE_WRITE:
		return OpenFileWrite(relativePath, "fs_savepath");
	case OPEN_MODE_APPEND:
		return OpenFileAppend(relativePath, true, "fs_basepath");
	}
	common->FatalError("axFileSystemLocal::OpenFileByMode: bad mode");
	return nullptr;
}

axFile *axFileSystemLocal::OpenExplicitFileRead(const char *OSPath) {
	RequireInitialized();
	if (fs_debug.GetBool()) {
		common->Printf("axFileSystem::OpenExplicitFileRead: %s\n", OSPath);
	}
	common->DevPrintf("axFileSystem::OpenExplicitFileRead - reading from: %s\n", OSPath);
	FILE *handle = OpenOSFileAnyCase(OSPath, "rb", nullptr);
	if (!handle) {
		return nullptr;
	}
	axFile_Permanent *file = NewDiskFile(OSPath, OSPath, FS_MODE_READ, handle);
	file->length = StreamLength(handle);
	return file;
}

axFile *axFileSystemLocal::OpenExplicitFileWrite(const char *OSPath) {
	RequireInitialized();
	if (fs_debug.GetBool()) {
		common->Printf("axFileSystem::OpenExplicitFileWrite: %s\n", OSPath);
	}
	common->DevPrintf("writing to: %s\n", OSPath);
	CreateOSPath(OSPath);
	return OpenReplacing(OSPath, OSPath);
}

int axFileSystemLocal::WriteFile(const char *relativePath, const void *buffer, int size, const char *basePath) {
	RequireInitialized();
	if (!relativePath || !buffer) {
		common->FatalError("axFileSystemLocal::WriteFile: NULL parameter");
	}
	axFile *file = OpenFileWrite(relativePath, basePath);
	if (!file) {
		common->Printf("Failed to open %s\n", relativePath);
		return -1;
	}
	// The count is kept for after the close. CloseFile stands first in the test below so that it
	// runs even after a short write; with the operands swapped the file would stay open.
	const int written = file->Write(buffer, size);
	// Counted bytes may still sit in the stream's buffer: only a close that
	// went through makes the write whole.
	return CloseFile(file) && written == size ? written : -1;
}

// Deletes the copies below the development path, if one is set, and below the save path. A missing
// file is no error, as the results are not looked at. Each path is used up before the next
// BuildOSPath call reuses the buffer.
void axFileSystemLocal::RemoveFile(const char *relativePath) {
	const char *path = CheckedPath(relativePath);
	if (!path) {
		return;
	}
	if (fs_devpath.GetString()[0]) {
		std::remove(BuildOSPath(fs_devpath.GetString(), gameFolder.Text(), path));
	}
	std::remove(BuildOSPath(fs_savepath.GetString(), gameFolder.Text(), path));
	ClearDirCache();
}

bool axFileSystemLocal::RenameFile(const char *fromPath, const char *toPath, const char *basePath) {
	RequireInitialized();
	const char *from = CheckedPath(fromPath);
	const char *to = CheckedPath(toPath);
	if (!from || !to) {
		return false;
	}
	// Both results have to be copied, as the second call overwrites the buffer the first one
	// returned. The target's directory must exist already, for none is made here; whether an
	// existing target is replaced depends on the platform.
	const axStr fromOSPath = BuildOSPath(WriteBase(basePath), gameFolder.Text(), from);
	const axStr toOSPath = BuildOSPath(WriteBase(basePath), gameFolder.Text(), to);
	ClearDirCache();
	return std::rename(fromOSPath.Text(), toOSPath.Text()) == 0;
}

namespace {

// Writes the whole buffer over the file at the OS path; false when the
// file cannot be created. A copy cut short leaves the old file and ends the
// program.
bool WriteCopy(axFileSystemLocal &fs, const char *toOSPath, const void *data, int length, const char *shortWrite) {
	fs.CreateOSPath(toOSPath);
	axFile_Permanent *out = OpenReplacing(toOSPath, toOSPath);
	if (!out) {
		common->Printf("could not create destination file\n");
		return false;
	}
	const int written = out->Write(data, length);
	// Close runs before the count is compared, so the file is closed in both cases. A length below
	// zero counts as nothing to write.
	const bool whole = out->Close() && written == (length > 0 ? length : 0);
	delete out;
	if (!whole) {
		common->FatalError("%s", shortWrite);
	}
	return true;
}

}

void axFileSystemLocal::CopyFile(const char *fromOSPath, const char *toOSPath) {
	common->Printf("copy %s to %s\n", fromOSPath, toOSPath);
	FILE *in = OpenOSFileAnyCase(fromOSPath, "rb", nullptr);
	if (!in) {
		return;
	}
	const int length = StreamLength(in);
	char *data = static_cast<char *>(Mem_Alloc(length + 1));
	const size_t got = length > 0 ? std::fread(data, 1, length, in) : 0;
	std::fclose(in);
	if (got != static_cast<size_t>(length > 0 ? length : 0)) {
		Mem_Free(data);
		common->FatalError("short read in axFileSystemLocal::CopyFile()\n");
	}
	// No result is tested: WriteCopy has already reported a file it could not create, and a short
	// write ends the program.
	WriteCopy(*this, toOSPath, data, length, "short write in axFileSystemLocal::CopyFile()\n");
	Mem_Free(data);
}

void axFileSystemLocal::CopyFile(axFile *source, const char *toOSPath) {
	common->Printf("copy %s to %s\n", source->GetName(), toOSPath);
	// The caller may have read part of the file already, and the copy has to start at its
	// beginning. The source is left open for the caller to close.
	source->Rewind();
	int length = 0;
	char *data = ReadWholeFile(source, length);
	if (!data) {
		common->FatalError("Short read in axFileSystemLocal::CopyFile()\n");
	}
	WriteCopy(*this, toOSPath, data, length, "Short write in axFileSystemLocal::CopyFile()\n");
	Mem_Free(data);
}
