// The PSA animation reader.
#include <cstring>

#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "renderer/formats/FormatReads.h"
#include "renderer/formats/PskChunk.h"
#include "renderer/formats/PskModel.h"

namespace {

// Reads a PSA file chunk by chunk into lists of bones, animation infos and keys. Load clears the
// object and lets PSK_ReadChunks call ReadChunk, which picks a record reader by the chunk's name
// or skips the chunk. The record readers take fields in file order, so their reads must add up to
// the record size given beside them.
void ReadAnimInfo(axFile *file, psaAnimInfo_t &info) {
	PSK_ReadName(file, info.action);
	PSK_ReadName(file, info.group);
	file->ReadInt(info.totalBones);
	file->ReadInt(info.rootInclude);
	file->ReadInt(info.keyCompressionStyle);
	file->ReadInt(info.keyQuotum);
	file->ReadFloat(info.keyReduction);
	file->ReadFloat(info.trackTime);
	file->ReadFloat(info.animRate);
	file->ReadInt(info.startBone);
	file->ReadInt(info.firstRawFrame);
	file->ReadInt(info.numRawFrames);
}

void ReadKey(axFile *file, psaAnimKey_t &key) {
	R_ReadFloats(file, key.position, 3);
	R_ReadFloats(file, key.orientation, 4);
	file->ReadFloat(key.time);
}

}

axPsaAnim::axPsaAnim() : file(nullptr), chunkFlags(0) {
	// The constructor sets file, flags and header because Load starts with Clear, which hands all
	// three to PSK_CloseChunks.
	std::memset(&header, 0, sizeof(header));
}

axPsaAnim::~axPsaAnim() {
	Clear();
}

void axPsaAnim::Clear() {
	bones.Clear();
	animInfos.Clear();
	keys.Clear();
	PSK_CloseChunks(file, chunkFlags, header);
}

bool axPsaAnim::Load(const char *path) {
	Clear();
	if (!PSK_ReadChunks(file, header, path, "Load psa file fail: %s", [this] { return ReadChunk(); })) {
		// Drops the records of chunks read before the failure.
		Clear();
		return false;
	}
	return true;
}

bool axPsaAnim::ReadChunk() {
	if (PSK_ChunkIs(header, "ANIMHEAD")) {
		SetChunkFlag(PSA_ANIMHEAD);
		return PSK_SkipChunk(file, header);
	}
	if (PSK_ChunkIs(header, "BONENAME")) {
		SetChunkFlag(PSA_BONENAME);
		// Only a negative result is a failure; a chunk with 0 records is accepted.
		return PSK_ReadRecords(file, header, 120, bones, PSK_ReadBone) >= 0;
	}
	if (PSK_ChunkIs(header, "ANIMINFO")) {
		SetChunkFlag(PSA_ANIMINFO);
		// Ten 4-byte numbers make 40 of the 168 bytes, which leaves 128 for the two names.
		return PSK_ReadRecords(file, header, 168, animInfos, ReadAnimInfo) >= 0;
	}
	if (PSK_ChunkIs(header, "ANIMKEYS")) {
		SetChunkFlag(PSA_ANIMKEYS);
		// Three position floats, four orientation floats and the time are 8 × 4 = 32 bytes.
		return PSK_ReadRecords(file, header, 32, keys, ReadKey) >= 0;
	}
	if (PSK_ChunkIs(header, "SCALEKEY")) {
		// Scale keys are not kept.
		SetChunkFlag(PSA_SCALEKEY);
		return PSK_SkipChunk(file, header);
	}
	// The precision stops the print after 8 characters, so the id needs no terminating zero.
	axLib::common->Warning("Read unknown psa header type: %.8s", header.chunkId);
	return PSK_SkipChunk(file, header);
}
