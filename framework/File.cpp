/*
 * Stores strings as length-prefixed records through the virtual Read and Write, and implements the
 * file operations for a disk file over a C stdio handle. The object owns that handle, so deleting
 * it is what closes the file.
 */
#include "framework/File.h"

#include <algorithm>
#include <cstring>

#include "lib/core/Swap.h"
#include "platform/Files.h"

int axFile::WriteString(const char *text) {
	const int length = static_cast<int>(std::strlen(text));
	const int32_t little = SwapLittleLong(length);
	if (Write(&little, 4) != 4) {
		return 0;
	}
	return 4 + Write(text, length);
}

bool axFile::ReadString(axStr &text) {
	text.Empty();
	int32_t little;
	if (Read(&little, 4) != 4) {
		return false;
	}
	// The unsigned cast turns a negative length into a huge one, -1 into 4294967295, so the single
	// comparison below refuses it too.
	const uint32_t length = static_cast<uint32_t>(SwapLittleLong(little));
	// A length beyond what is left of the file is a damaged record.
	if (length > static_cast<uint32_t>(Length() - Tell())) {
		return false;
	}
	// A 600-byte string arrives in reads of 256, 256 and 88; when one falls short, text keeps the
	// chunks before it.
	char chunk[256];
	for (uint32_t done = 0; done < length;) {
		const int want = static_cast<int>(std::min<uint32_t>(sizeof(chunk), length - done));
		if (Read(chunk, want) != want) {
			return false;
		}
		text.Append(chunk, want);
		done += want;
	}
	return true;
}

axFile_Permanent::axFile_Permanent(const char *relativeName, const char *fullPath, FILE *handle, bool syncWrites)
	: name(relativeName), fullPath(fullPath), handle(handle), syncWrites(syncWrites) {}

axFile_Permanent::~axFile_Permanent() {
	std::fclose(handle);
}

int axFile_Permanent::Read(void *buffer, int len) {
	return len > 0 ? static_cast<int>(std::fread(buffer, 1, len, handle)) : 0;
}

int axFile_Permanent::Write(const void *buffer, int len) {
	const int written = len > 0 ? static_cast<int>(std::fwrite(buffer, 1, len, handle)) : 0;
	if (syncWrites) {
		std::fflush(handle);
	}
	return written;
}

int axFile_Permanent::Length() const {
	// Measuring moves the file position, so it is saved and put back; otherwise the next read
	// would start at the end.
	const long position = std::ftell(handle);
	std::fseek(handle, 0, SEEK_END);
	const long end = std::ftell(handle);
	std::fseek(handle, position, SEEK_SET);
	return static_cast<int>(end);
}

int32_t axFile_Permanent::Timestamp() const {
	return Sys_FileTimeStamp(handle);
}

int axFile_Permanent::Tell() const {
	return static_cast<int>(std::ftell(handle));
}

void axFile_Permanent::Flush() {
	std::fflush(handle);
}
