// The chunk reads PSK and PSA files share.
#include "renderer/formats/FormatReads.h"
#include "renderer/formats/PskChunk.h"

#include <cstring>

#include "framework/Common.h"

// Walks chunked files: a header is read, its identifier compared with a kind, and the chunk then
// read as records or skipped once its bytes are known to be there. The file position is the shared
// state and must stand on the next header after each chunk. A failed walk leaves the file open for
// its owner to close here, where nulling the pointer makes a second close harmless.
void PSK_CloseChunks(axFile *&file, uint32_t &chunkFlags, pskChunkHeader_t &header) {
	if (file) {
		axLib::fileSystem->CloseFile(file);
		file = nullptr;
	}
	chunkFlags = 0;
	std::memset(&header, 0, sizeof(header));
}

int PSK_ReadChunkHeader(axFile *file, pskChunkHeader_t &header) {
	const int remaining = file->Length() - file->Tell();
	if (remaining == 0) {
		return 0;
	}
	if (remaining < 32) {
		axLib::common->Warning("Unexpected end of file(%d/32 bytes).", remaining);
		return -1;
	}
	// Only 20 of the 21 identifier bytes are read, so this zeroing supplies the terminator.
	std::memset(&header, 0, sizeof(header));
	file->Read(header.chunkId, 20);
	file->ReadInt(header.typeFlag);
	file->ReadInt(header.dataSize);
	file->ReadInt(header.dataCount);
	return 32;
}

bool PSK_ChunkIs(const pskChunkHeader_t &header, const char *kind) {
	return axStr::CompareNoCaseN(header.chunkId, kind, 8) == 0;
}

bool PSK_ChunkFits(axFile *file, const pskChunkHeader_t &header, long long recordSize) {
	const long long remaining = static_cast<long long>(file->Length()) - file->Tell();
	// The product is taken in 64 bits: 16-byte records counted 200,000,000 times make
	// 3,200,000,000 bytes, more than an int holds.
	const long long bytes = recordSize * header.dataCount;
	// The signs are tested one by one, since two negative factors would give a positive size.
	if (recordSize < 0 || header.dataCount < 0 || bytes > remaining) {
		axLib::common->Printf("Chunk '%.8s' runs past the end of the file\n", header.chunkId);
		return false;
	}
	return true;
}

bool PSK_SkipChunk(axFile *file, const pskChunkHeader_t &header) {
	if (!PSK_ChunkFits(file, header, header.dataSize)) {
		return false;
	}
	const long long bytes = static_cast<long long>(header.dataSize) * header.dataCount;
	if (bytes > 0) {
		file->Seek(static_cast<long>(bytes), FS_FROM_CURRENT);
	}
	return true;
}

void PSK_ReadName(axFile *file, char (&name)[PSK_NAME_LENGTH + 1]) {
	std::memset(name, 0, sizeof(name));
	file->Read(name, PSK_NAME_LENGTH);
}

void PSK_ReadBone(axFile *file, pskBone_t &bone) {
	PSK_ReadName(file, bone.name);
	file->ReadInt(bone.flags);
	file->ReadInt(bone.numChildren);
	file->ReadInt(bone.parentIndex);
	float q[4];
	R_ReadFloats(file, q, 4);
	// The file's w comes last and moves to the front: (x, y, z, w) is kept as (w, x, y, z).
	bone.orientation[0] = q[3];
	bone.orientation[1] = q[0];
	bone.orientation[2] = q[1];
	bone.orientation[3] = q[2];
	R_ReadFloats(file, bone.position, 3);
	file->ReadFloat(bone.length);
	R_ReadFloats(file, bone.size, 3);
}
