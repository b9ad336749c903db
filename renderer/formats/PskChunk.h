// The chunk walk of PSK and PSA files.
#ifndef VORN3_RENDERER_FORMATS_PSKCHUNK_H
#define VORN3_RENDERER_FORMATS_PSKCHUNK_H

#include "framework/Common.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/List.h"
#include "renderer/formats/PskModel.h"

// The chunk walk that PSK and PSA files share.

// 32 with the next header read, 0 at the end of the file, -1 when 1 to 31
// bytes are left.
int PSK_ReadChunkHeader(axFile *file, pskChunkHeader_t &header);
// Whether the identifier is the kind, compared without case over 8 characters.
bool PSK_ChunkIs(const pskChunkHeader_t &header, const char *kind);
// Whether the chunk's count of records of the size lie inside the file; a
// chunk that runs past its end prints why.
bool PSK_ChunkFits(axFile *file, const pskChunkHeader_t &header, long long recordSize);
// Moves past a chunk by its own record size and count.
bool PSK_SkipChunk(axFile *file, const pskChunkHeader_t &header);
// A fixed 64-byte name of the file.
void PSK_ReadName(axFile *file, char (&name)[PSK_NAME_LENGTH + 1]);
void PSK_ReadBone(axFile *file, pskBone_t &bone);

// Closes the file when one is open, and forgets the chunk met last.
void PSK_CloseChunks(axFile *&file, uint32_t &chunkFlags, pskChunkHeader_t &header);
// Opens the file and reads its chunks in turn until its end, where it closes
// the file; false ("failMessage" warned for a file that cannot be opened)
// when it cannot, a header is cut or readChunk refuses a chunk.
template <class ReadChunk>
bool PSK_ReadChunks(axFile *&file, pskChunkHeader_t &header, const char *path, const char *failMessage,
	ReadChunk readChunk) {
	file = axLib::fileSystem->OpenFileRead(path);
	if (!file) {
		axLib::common->Warning(failMessage, path);
		return false;
	}
	for (;;) {
		const int read = PSK_ReadChunkHeader(file, header);
		if (read == 0) {
			axLib::fileSystem->CloseFile(file);
			file = nullptr;
			return true;
		}
		if (read < 0 || !readChunk()) {
			return false;
		}
	}
}

// The chunk's records replace the list: exactly its count of records of the
// layout's size, each read by readRecord. The count read, or -1 when it is
// negative or the records run past the file's end.
template <class T, class Reader>
int PSK_ReadRecords(axFile *file, const pskChunkHeader_t &header, long long recordSize, axList<T> &list,
	Reader readRecord) {
	const int count = header.dataCount;
	if (count < 0 || !PSK_ChunkFits(file, header, recordSize)) {
		list.Clear();
		return -1;
	}
	list.SetNum(count);
	for (int i = 0; i < count; i++) {
		list[i] = T();
		readRecord(file, list[i]);
	}
	return count;
}

#endif
