// The zip reader under the paks.
#ifndef VORN3_FRAMEWORK_FILESYSTEM_ZIPARCHIVE_H
#define VORN3_FRAMEWORK_FILESYSTEM_ZIPARCHIVE_H

#include <cstdint>

#include "framework/filesystem/File.h"

// The zip reader under the paks. It runs over minizip and zlib, which only
// the host build has (ZipArchive.cpp), so everything built on it stays in
// the self-contained framework.

constexpr int MAX_ZIPPED_FILE_NAME = 2048;

struct zipMemberInfo_t {
	// Cut to 2047 bytes.
	char name[MAX_ZIPPED_FILE_NAME];
	uint32_t crc;
	uint64_t uncompressedSize;
	uint64_t compressedSize;
	// Stored without compression: the member's bytes are its data.
	bool stored;
	// The member's record in the central directory.
	uint64_t position;
};

// A handle on the archive, or null when it is not a zip; memberCount is
// what its directory declares.
void *Zip_Open(const char *osPath, int &memberCount);
void Zip_Close(void *archive);
bool Zip_GoToFirstMember(void *archive);
bool Zip_GoToNextMember(void *archive);
// The current member; false when its record cannot be read.
bool Zip_GetMemberInfo(void *archive, zipMemberInfo_t &info);

// A read-only member of a pak, decompressed as it is read, over a reader
// handle of its own.
class axFile_InZip : public axFile {
public:
	axFile_InZip();
	~axFile_InZip() override;
	axFile_InZip(const axFile_InZip &) = delete;
	axFile_InZip &operator=(const axFile_InZip &) = delete;

	// Opens the member whose directory record lies at position; false when
	// its local record is broken. An archive that cannot be opened again ends the program.
	bool Open(const char *archivePath, uint64_t position);

	const char *GetName() const override { return name.Text(); }
	const char *GetFullPath() const override { return fullPath.Text(); }
	// Negative when the data is damaged, also when the whole member's CRC is wrong.
	int Read(void *buffer, int len) override;
	int Write(const void *buffer, int len) override;
	int Length() const override { return length; }
	int Tell() const override;
	void ForceFlush() override;
	void Flush() override;
	// Forward only: a move back restarts the member and skips to the place.
	int Seek(long offset, fsSeekOrigin_t origin) override;

	axStr name;
	axStr fullPath;
	uint64_t entryOffset;
	int length;

private:
	int Skip(long offset);

	void *archive;
	// The last byte was read and the member closed, which checked its CRC.
	bool finished;
};

#endif
