// The zip reader over minizip (host build only).
#include "framework/filesystem/ZipArchive.h"

#include <minizip/unzip.h>

#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"

// Lists a zip's members through minizip and reads single members as streams. A walk steps one
// handle through the directory, and Zip_GetMemberInfo describes the member it stands on, including
// the position that axFile_InZip::Open later uses to reach it directly. Each axFile_InZip opens
// its own handle, so its reading place is independent of the walk. Its finished flag records that
// Read has already closed the member, which Tell, Seek and the destructor rely on.
void *Zip_Open(const char *osPath, int &memberCount) {
	unzFile archive = unzOpen64(osPath);
	if (!archive) {
		return nullptr;
	}
	unz_global_info64 info;
	if (unzGetGlobalInfo64(archive, &info) != UNZ_OK) {
		unzClose(archive);
		return nullptr;
	}
	// A declared count above the int range is held at 2147483647 instead of wrapping negative.
	memberCount = info.number_entry > 0x7fffffff ? 0x7fffffff : static_cast<int>(info.number_entry);
	return archive;
}

void Zip_Close(void *archive) {
	unzClose(archive);
}

bool Zip_GoToFirstMember(void *archive) {
	return unzGoToFirstFile(archive) == UNZ_OK;
}

bool Zip_GoToNextMember(void *archive) {
	return unzGoToNextFile(archive) == UNZ_OK;
}

bool Zip_GetMemberInfo(void *archive, zipMemberInfo_t &info) {
	unz_file_info64 fileInfo;
	if (unzGetCurrentFileInfo64(archive, &fileInfo, info.name, sizeof(info.name), nullptr, 0, nullptr, 0) != UNZ_OK) {
		return false;
	}
	// Minizip adds no terminator when the name fills the buffer.
	info.name[sizeof(info.name) - 1] = '\0';
	info.crc = static_cast<uint32_t>(fileInfo.crc);
	info.uncompressedSize = fileInfo.uncompressed_size;
	info.compressedSize = fileInfo.compressed_size;
	info.stored = fileInfo.compression_method == 0;
	info.position = unzGetOffset64(archive);
	return true;
}

axFile_InZip::axFile_InZip() : name("invalid"), entryOffset(0), length(0), archive(nullptr), finished(false) {}

axFile_InZip::~axFile_InZip() {
	if (archive) {
		// An open member is closed before its archive; Read has already closed a finished one.
		if (!finished) {
			unzCloseCurrentFile(archive);
		}
		unzClose(archive);
	}
}

bool axFile_InZip::Open(const char *archivePath, uint64_t position) {
	archive = unzOpen64(archivePath);
	if (!archive) {
		common->FatalError("Couldn't reopen %s", archivePath);
	}
	// Kept because Seek returns to this record to restart the member.
	entryOffset = position;
	unz_file_info64 info;
	if (unzSetOffset64(archive, position) != UNZ_OK ||
		unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
		unzOpenCurrentFile(archive) != UNZ_OK) {
		return false;
	}
	length = static_cast<int>(info.uncompressed_size);
	return true;
}

int axFile_InZip::Read(void *buffer, int len) {
	if (len <= 0 || finished) {
		return 0;
	}
	const int got = unzReadCurrentFile(archive, buffer, static_cast<unsigned>(len));
	if (got > 0) {
		fileSystem->AddToReadCount(got);
	}
	// The reader checks the CRC when the member is closed after its last byte.
	if (got >= 0 && unzeof(archive)) {
		finished = true;
		// On a mismatch the error replaces the byte count, although the last bytes are already in
		// the buffer.
		if (unzCloseCurrentFile(archive) == UNZ_CRCERROR) {
			return UNZ_CRCERROR;
		}
	}
	return got;
}

int axFile_InZip::Write(const void *, int) {
	common->FatalError("axFile_InZip::Write: cannot write to the zipped file %s", name.Text());
	return 0;
}

// Once the member is closed minizip has no position to report, so the end is given as length.
int axFile_InZip::Tell() const {
	return finished ? length : static_cast<int>(unztell64(archive));
}

void axFile_InZip::ForceFlush() {
	common->FatalError("axFile_InZip::ForceFlush: cannot flush the zipped file %s", name.Text());
}

void axFile_InZip::Flush() {
	common->FatalError("axFile_InZip::Flush: cannot flush the zipped file %s", name.Text());
}

// Moves forward by decompressing into a scratch buffer. For 70000 bytes the loop reads two blocks
// of 32768 and leaves 4464; the rest never exceeds one block. A short read gives -1.
int axFile_InZip::Skip(long offset) {
	constexpr long BLOCK = 32768;
	char scratch[BLOCK];
	long skipped = 0;
	if (offset > BLOCK) {
		while (skipped < offset - BLOCK) {
			const int got = unzReadCurrentFile(archive, scratch, BLOCK);
			if (got != BLOCK) {
				return -1;
			}
			skipped += got;
		}
	}
	const long rest = offset - skipped;
	if (rest <= 0) {
		return rest == 0 ? 0 : -1;
	}
	return unzReadCurrentFile(archive, scratch, static_cast<unsigned>(rest)) == rest ? 0 : -1;
}

int axFile_InZip::Seek(long offset, fsSeekOrigin_t origin) {
	switch (origin) {
	case FS_FROM_END:
		// The offset counts back from the end: with length 100, an offset of 10 goes to byte 90.
		offset = length - offset;
		[[fallthrough]];
	case FS_FROM_START:
		// The result is ignored because the member may already be closed; clearing finished lets
		// Read work again after the restart.
		unzCloseCurrentFile(archive);
		finished = false;
		if (unzSetOffset64(archive, entryOffset) != UNZ_OK || unzOpenCurrentFile(archive) != UNZ_OK) {
			return -1;
		}
		return offset <= 0 ? 0 : Skip(offset);
	case FS_FROM_CURRENT:
		// The member cannot move back; a negative offset fails.
		return offset < 0 ? -1 : Skip(offset);
	default:
		common->FatalError("axFile_InZip::Seek: bad origin for %s\n", name.Text());
	}
	return -1;
}
