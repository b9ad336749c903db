// Files on disk.
#include <cstring>
#include <exception>

#include "framework/Common.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "platform/Files.h"

axFile_Permanent::axFile_Permanent()
	: name("invalid"), modeBits(0), length(0), handle(nullptr), syncWrites(false), writeFailed(false),
	  wholeLength(0) {}

axFile_Permanent::~axFile_Permanent() {
	Close();
}

namespace {

// The temporary files this program's replacing files are being written to
// (a few at a time, all on the main thread).
axStrList &WrittenAside() {
	static axStrList paths;
	return paths;
}

}

bool axFile_Permanent::IsWrittenAside(const char *path) {
	return WrittenAside().FindIndex(axStr(path)) >= 0;
}

void axFile_Permanent::WriteAside(const char *path) {
	tempPath = path;
	WrittenAside().Append(tempPath);
}

bool axFile_Permanent::Close() {
	const bool whole = CloseAside();
	return TakePlace() && whole;
}

bool axFile_Permanent::CloseAside() {
	if (!handle) {
		return !writeFailed;
	}
	FILE *stream = handle;
	handle = nullptr;
	if (!(modeBits & FS_MODE_WRITE)) {
		std::fclose(stream);
		return true;
	}
	// The last buffered block reaches the disk only here: a full disk shows
	// at the flush or the close, after every write was counted whole.
	// A file closed while an error unwinds its writer (a guard's close on
	// the way out) was never finished: it must not take the old one's place.
	bool whole = !writeFailed && !(tempPath.Length() && std::uncaught_exceptions() > 0);
	whole = std::fflush(stream) == 0 && whole;
	whole = !std::ferror(stream) && whole;
	whole = std::fclose(stream) == 0 && whole;
	if (!whole) {
		Failed();
	}
	return whole;
}

bool axFile_Permanent::TakePlace() {
	if (handle || writeFailed || !tempPath.Length()) {
		return !writeFailed;
	}
	if (std::rename(tempPath.Text(), fullPath.Text()) != 0) {
		Failed();
		return false;
	}
	Forget();
	return true;
}

void axFile_Permanent::Discard() {
	if (handle) {
		std::fclose(handle);
		handle = nullptr;
	}
	if (tempPath.Length()) {
		std::remove(tempPath.Text());
		Forget();
	}
}

void axFile_Permanent::Forget() {
	axStrList &paths = WrittenAside();
	paths.RemoveIndex(paths.FindIndex(tempPath));
	tempPath.Empty();
	fileSystem->ClearDirCache();
}

// The old file stays as it was, and the user is told.
void axFile_Permanent::Failed() {
	if (tempPath.Length()) {
		std::remove(tempPath.Text());
		Forget();
	}
	if (modeBits & FS_MODE_APPEND) {
		Sys_TruncateFile(fullPath.Text(), wholeLength);
	}
	common->Printf("Failed to write %s\n", name.Text());
	writeFailed = true;
}

int axFile_Permanent::Read(void *buffer, int len) {
	if (!(modeBits & FS_MODE_READ)) {
		common->FatalError("axFile_Permanent::Read: %s not opened in read mode", name.Text());
	}
	if (!handle || len <= 0) {
		return 0;
	}
	char *out = static_cast<char *>(buffer);
	int remaining = len;
	bool triedOnce = false;
	while (remaining) {
		const size_t got = std::fread(out, 1, remaining, handle);
		if (got == 0) {
			// One empty read is a hiccup; a second is the end of the file.
			if (triedOnce) {
				fileSystem->AddToReadCount(len - remaining);
				return len - remaining;
			}
			triedOnce = true;
			continue;
		}
		remaining -= static_cast<int>(got);
		out += got;
	}
	fileSystem->AddToReadCount(len);
	return len;
}

int axFile_Permanent::Write(const void *buffer, int len) {
	if (!(modeBits & FS_MODE_WRITE)) {
		common->FatalError("axFile_Permanent::Write: %s not opened in write mode", name.Text());
	}
	if (!handle) {
		return 0;
	}
	const char *in = static_cast<const char *>(buffer);
	int remaining = len > 0 ? len : 0;
	bool triedOnce = false;
	while (remaining) {
		const size_t written = std::fwrite(in, 1, remaining, handle);
		if (written == 0) {
			if (triedOnce) {
				common->Printf("axFile_Permanent::Write: 0 bytes written to %s\n", name.Text());
				writeFailed = true;
				return 0;
			}
			triedOnce = true;
			continue;
		}
		remaining -= static_cast<int>(written);
		in += written;
		length += static_cast<int>(written);
	}
	if (syncWrites) {
		Flush();
	}
	return len;
}

int32_t axFile_Permanent::Timestamp() const {
	return handle ? Sys_FileTimeStamp(handle) : -1;
}

int axFile_Permanent::Tell() const {
	return handle ? static_cast<int>(std::ftell(handle)) : 0;
}

void axFile_Permanent::ForceFlush() {
	if (handle) {
		std::setvbuf(handle, nullptr, _IONBF, 0);
	}
}

void axFile_Permanent::Flush() {
	if (!handle) {
		return;
	}
	if (std::fflush(handle) != 0) {
		writeFailed = true;
	} else if (!writeFailed) {
		wholeLength = length;
	}
}

int axFile_Permanent::Seek(long offset, fsSeekOrigin_t origin) {
	int whence = SEEK_SET;
	switch (origin) {
	case FS_FROM_CURRENT:
		whence = SEEK_CUR;
		break;
	case FS_FROM_END:
		whence = SEEK_END;
		break;
	case FS_FROM_START:
		whence = SEEK_SET;
		break;
	default:
		common->FatalError("axFile_Permanent::Seek: bad origin for %s\n", name.Text());
	}
	return handle ? std::fseek(handle, offset, whence) : -1;
}
