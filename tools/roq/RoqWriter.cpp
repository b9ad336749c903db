// The RoQ file writer: chunk headers, the information chunk, codebook
// chunks (whole or reduced to the entries a frame uses) and the packed code
// stream of each vector-quantised frame. Every multi-byte value goes out
// low byte first, whatever the host's order.
#include <cstring>
#include <vector>

#include "framework/Common.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Lib.h"
#include "lib/core/SafePath.h"
#include "tools/roq/RoqEncoder.h"

void axRoqEncoder::writeBytes(const uint8_t *bytes, int count) {
	if (count > 0) {
		file->Write(bytes, count);
	}
}

void axRoqEncoder::writeChunkHeader(int kind, uint32_t size, int argument) {
	file->WriteUnsignedShort(kind);
	file->WriteUnsignedInt(size);
	file->WriteUnsignedShort(argument);
}

void axRoqEncoder::initRoQFile(const char *name) {
	axLib::common->Printf("initRoQFile: %s\n", name);
	closeFile();
	if (name[0] && IsSafeRelativePath(name)) {
		file = axLib::fileSystem->OpenFileWrite(name, "fs_savepath");
	}
	if (!file) {
		axLib::common->Error("Unable to open output file %s.\n", name);
	}
	// The length of the stream is not known: 0xFFFFFFFF, at 30 frames a second.
	writeChunkHeader(RoQ_FILE_HEADER, 0xFFFFFFFFu, 30);
	roqOutfile = name;
}

void axRoqEncoder::initRoQPatterns() {
	const int alpha = params && params->NoAlpha() ? 0 : (image->hasAlpha() ? 1 : 0);
	writeChunkHeader(RoQ_INFO, 8, alpha);
	// The coded size: players refuse sizes that are not multiples of 16.
	file->WriteUnsignedShort(image->getWidth() & ~15);
	file->WriteUnsignedShort(image->getHeight() & ~15);
	file->WriteUnsignedShort(8);
	file->WriteUnsignedShort(4);
	axLib::common->Printf("initRoQPatterns: outputting %d bytes to RoQ_INFO\n", 8);
}

void axRoqEncoder::writeCodeBook(const uint8_t *table, int size, int argument) {
	if (size == 0) {
		axLib::common->Printf("writeCodeBook: false VQ DATA!!!!\n");
		return;
	}
	writeChunkHeader(RoQ_QUAD_CODEBOOK, static_cast<uint32_t>(size), argument);
	axLib::common->Printf("writeCodeBook: outputting %d bytes to RoQ_QUAD_CODEBOOK\n", size);
	writeBytes(table, size);
}

void axRoqEncoder::copyCodebook(const uint8_t *block) {
	std::memcpy(codes, block, ROQ_CODEBOOK_BLOCK);
}

void axRoqEncoder::writeRepeatFrame() {
	axLib::common->Printf("*******************************************************************\n");
	writeChunkHeader(RoQ_QUAD_REPEAT, 0, 0);
}

void axRoqEncoder::writeFrame(const roqQuadCel_t *cels) {
	// Room for the VQ data (at most 8 bytes a cell and the closing word)
	// and for a whole codebook table, which small pictures need more than.
	const int bufferSize = numQuadCels * 8 + 2 > ROQ_CODEBOOK_BYTES ? numQuadCels * 8 + 2 : ROQ_CODEBOOK_BYTES;
	std::vector<uint8_t> buffer(static_cast<size_t>(bufferSize), 0);
	uint8_t used2[256] = {};
	uint8_t used4[256] = {};
	const uint8_t *table4 = codes + ROQ_CODEBOOK4_OFFSET;

	for (int i = 0; i < numQuadCels; i++) {
		const roqQuadCel_t &cel = cels[i];
		if (cel.size < 1 || cel.size > 15) {
			continue;
		}
		if (cel.type == DEAD) {
			axLib::common->Error("dead cels in picture\n");
		}
		if (cel.type < 0 || cel.type > DEAD || cel.cb4Index > 255 || cel.cb2Index[0] > 255 ||
			cel.cb2Index[1] > 255 || cel.cb2Index[2] > 255 || cel.cb2Index[3] > 255) {
			axLib::common->Error("writeFrame: an error occurred writing the frame\n");
		}
		if (cel.type == SLD || cel.type == PAT) {
			used4[cel.cb4Index] = 1;
			for (int q = 0; q < 4; q++) {
				used2[table4[cel.cb4Index * 4 + q]] = 1;
			}
		} else if (cel.type == CCC) {
			for (int q = 0; q < 4; q++) {
				used2[cel.cb2Index[q]] = 1;
			}
		}
	}

	// The number each entry goes by in this frame's cells.
	uint8_t index2[256];
	uint8_t index4[256];
	for (int e = 0; e < 256; e++) {
		index2[e] = index4[e] = static_cast<uint8_t>(e);
	}
	if (!dataStuff) {
		dataStuff = true;
		initRoQPatterns();
		writeCodeBook(codes, ROQ_CODEBOOK_BYTES, 0);
	} else {
		int count2 = 0;
		int count4 = 0;
		int at = 0;
		for (int e = 0; e < 256; e++) {
			if (used2[e]) {
				std::memcpy(&buffer[at], codes + e * 6, 6);
				at += 6;
				index2[e] = static_cast<uint8_t>(count2++);
			}
		}
		axLib::common->Printf("writeFrame: really used %d 2x2 cels\n", count2);
		for (int e = 0; e < 256; e++) {
			if (used4[e]) {
				for (int q = 0; q < 4; q++) {
					buffer[at++] = index2[table4[e * 4 + q]];
				}
				index4[e] = static_cast<uint8_t>(count4++);
			}
		}
		axLib::common->Printf("writeFrame: really used %d 4x4 cels\n", count4);
		// All 2 x 2 entries without a 4 x 4 one would give the argument 0,
		// which players read as the whole table: that is written instead.
		if (count4 == 256 || at == ROQ_CODEBOOK_BYTES || (count2 == 256 && count4 == 0)) {
			for (int e = 0; e < 256; e++) {
				index2[e] = index4[e] = static_cast<uint8_t>(e);
			}
			writeCodeBook(codes, ROQ_CODEBOOK_BYTES, 0);
		} else {
			writeCodeBook(buffer.data(), at, ((count2 & 0xff) << 8) + count4);
		}
	}

	const int meanX = codec ? codec->getMotionMeanX() : 0;
	const int meanY = codec ? codec->getMotionMeanY() : 0;
	std::fill(buffer.begin(), buffer.end(), 0);
	int flagAt = 0;
	int at = 2;
	int flags = 0;
	int codesInWord = 0;
	auto storeFlags = [&](int word) {
		buffer[flagAt] = static_cast<uint8_t>(word & 0xff);
		buffer[flagAt + 1] = static_cast<uint8_t>((word >> 8) & 0xff);
	};
	for (int i = 0; i < numQuadCels; i++) {
		const roqQuadCel_t &cel = cels[i];
		if (cel.size < 1 || cel.size > 15) {
			continue;
		}
		int code = 0;
		switch (cel.type) {
		case SPLIT:
			code = 3;
			break;
		case FCC: {
			code = 1;
			const int dx = (cel.mot >> 8) - meanX - 120;
			const int dy = (cel.mot & 0xff) - meanY - 120;
			if (dx < 0 || dx > 15 || dy < 0 || dy > 15) {
				axLib::common->Error("writeFrame: FCC error %d,%d mean %d,%d at %d,%d,%d rmse %f\n", dx, dy, meanX,
					meanY, cel.xat, cel.yat, cel.size, static_cast<double>(cel.snr[FCC]));
			}
			buffer[at++] = static_cast<uint8_t>(dx * 16 + dy);
			break;
		}
		case CCC:
			code = 3;
			for (int q = 0; q < 4; q++) {
				buffer[at++] = index2[cel.cb2Index[q]];
			}
			break;
		case SLD:
		case PAT:
			code = 2;
			buffer[at++] = index4[cel.cb4Index];
			break;
		case MOT:
			code = 0;
			break;
		}
		flags = (flags << 2) + code;
		if (++codesInWord == 8) {
			storeFlags(flags);
			flagAt = at;
			at += 2;
			flags = 0;
			codesInWord = 0;
		}
	}
	storeFlags(codesInWord ? flags << (2 * (8 - codesInWord)) : 0);

	writeChunkHeader(RoQ_QUAD_VQ, static_cast<uint32_t>(at), ((meanX * 256) + (meanY & 0xff)) & 0xffff);
	axLib::common->Printf("writeFrame: outputting %d bytes to RoQ_QUAD_VQ\n", at);
	writeBytes(buffer.data(), at);
}

void axRoqEncoder::closeFile() {
	if (file) {
		axLib::fileSystem->CloseFile(file);
		file = nullptr;
	}
}

void axRoqEncoder::closeRoQFile() {
	if (file) {
		axLib::common->Printf("closeRoQFile: closing RoQ file\n");
		closeFile();
	}
}
