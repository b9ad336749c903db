// Bit-level reads and writes between the caller's area, the staging
// buffer and the underlying file.
#include "framework/compressor/CompressorBitStream.h"

#include <algorithm>

// Moves bits between two cursors, one for input and one for output, each with a data pointer, a
// length, a byte index and a bit offset. While compressing, the caller's area is the input and the
// staging buffer the output; decompressing swaps these roles, so the same ReadBits and WriteBits
// serve both directions. Init comes first, then the Write or Read calls, and a writer ends with
// FinishCompress, which sends out the bytes still staged.
void axCompressor_BitStream::Init(axFile *f, bool c, int length) {
	axCompressor_None::Init(f, c, length);
	wordLength = length;
	inTotal = inLength = inByte = inBit = 0;
	inData = nullptr;
	outTotal = outLength = outByte = outBit = 0;
	outData = nullptr;
	bytesPastEnd = 0;
}

void axCompressor_BitStream::InitCompressionBuffer(const uint8_t *data, int length) {
	inData = data;
	inLength = length;
	inByte = 0;
	inBit = 0;
	// A later write leaves the output cursor alone, so its bits continue in the byte the previous
	// write left partly filled.
	if (outLength == 0) {
		outData = bitBuffer;
		outLength = BUFFER_SIZE;
		outByte = 0;
		outBit = 0;
	}
}

void axCompressor_BitStream::InitDecompressionBuffer(uint8_t *data, int length) {
	// Staged input left over from the last read is kept, with its bit offset; reloading here would
	// lose it.
	if (inLength == 0) {
		inData = bitBuffer;
		inLength = FillStagingBuffer();
		inByte = 0;
		inBit = 0;
	}
	outData = data;
	outLength = length;
	outByte = 0;
	outBit = 0;
}

void axCompressor_BitStream::StartCompressing(const void *buffer, int len) {
	InitCompressionBuffer(static_cast<const uint8_t *>(buffer), len);
}

bool axCompressor_BitStream::StartDecompressing(void *buffer, int len) {
	InitDecompressionBuffer(static_cast<uint8_t *>(buffer), len);
	// An empty file gives length 0 and still counts as started.
	return inLength >= 0;
}

int axCompressor_BitStream::FillStagingBuffer() {
	return file ? file->Read(bitBuffer, BUFFER_SIZE) : 0;
}

void axCompressor_BitStream::FlushStagingBuffer() {
	if (outByte > 0 && outData == bitBuffer && file) {
		file->Write(bitBuffer, outByte);
	}
	// Length 0 makes the next InitCompressionBuffer attach the staging buffer again.
	outLength = 0;
	outByte = 0;
	outBit = 0;
}

void axCompressor_BitStream::FinishCompress() {
	if (compress) {
		FlushStagingBuffer();
	}
}

float axCompressor_BitStream::GetCompressionRatio() const {
	// The percentage is taken of the uncompressed side, which is the input here and the output
	// below: 200 bytes in and 50 out give 75.
	if (compress) {
		return inTotal ? static_cast<float>(inTotal - outTotal) * 100.0f / static_cast<float>(inTotal) : 0.0f;
	}
	return outTotal ? static_cast<float>(outTotal - inTotal) * 100.0f / static_cast<float>(outTotal) : 0.0f;
}

void axCompressor_BitStream::WriteBits(uint32_t value, int numBits) {
	if (outBit == 0 && numBits == 8 && outByte < outLength) {
		outData[outByte++] = static_cast<uint8_t>(value);
		outTotal++;
		return;
	}
	// Each pass fills what is left of one byte. Writing the value 5 in 3 bits at outBit 6 puts 01
	// into bits 6 and 7, then 1 into bit 0 of a new byte, and leaves outBit at 1.
	while (numBits > 0) {
		if (outBit == 0) {
			if (outByte >= outLength) {
				if (outData != bitBuffer) {
					// A caller's area is full: the rest is counted, not stored.
					const int bytes = (numBits + 7) >> 3;
					outBit = numBits & 7;
					outByte += bytes;
					outTotal += bytes;
					return;
				}
				if (file) {
					file->Write(bitBuffer, outByte);
				}
				outByte = 0;
			}
			// The byte must start at zero because the bits are ORed in.
			outData[outByte++] = 0;
			outTotal++;
		}
		const int put = std::min(8 - outBit, numBits);
		// A byte started past a full caller area is only counted.
		if (outByte <= outLength) {
			outData[outByte - 1] |= static_cast<uint8_t>((value & ((1u << put) - 1)) << outBit);
		}
		value >>= put;
		numBits -= put;
		outBit = (outBit + put) & 7;
	}
}

int axCompressor_BitStream::ReadBits(int numBits) {
	if (numBits <= 0) {
		return 0;
	}
	if (inBit == 0 && numBits == 8 && inByte < inLength) {
		inTotal++;
		return inData[inByte++];
	}
	uint32_t value = 0;
	int got = 0;
	while (got < numBits) {
		if (inBit == 0) {
			if (inByte < inLength) {
				inByte++;
			} else if (inData == bitBuffer) {
				inLength = FillStagingBuffer();
				// Byte 0 counts as taken already, since inByte stands one past the byte in
				// progress.
				inByte = 1;
				// Nothing more to read: zero bits, never stale ones.
				if (inLength <= 0) {
					bitBuffer[0] = 0;
					bytesPastEnd++;
				}
			} else {
				// A caller's area is used up: the missing bits read as 0.
				const int missing = numBits - got;
				const int bytes = (missing + 7) >> 3;
				inBit = missing & 7;
				inByte += bytes;
				inTotal += bytes;
				return static_cast<int>(value);
			}
			inTotal++;
		}
		const int get = std::min(8 - inBit, numBits - got);
		const int index = inByte - 1;
		// The extra case for index 0 lets the zero byte stored at the end of the file be read
		// although inLength is not positive.
		const uint32_t byte = index >= 0 && (index < inLength || (index == 0 && inData == bitBuffer)) ? inData[index] : 0;
		value |= ((byte >> inBit) & ((1u << get) - 1)) << got;
		got += get;
		inBit = (inBit + get) & 7;
	}
	return static_cast<int>(value);
}

void axCompressor_BitStream::UnreadBits(int numBits) {
	inByte -= numBits >> 3;
	inTotal -= numBits >> 3;
	const int rest = numBits & 7;
	// Undoing 3 bits at inBit 1 gives -2, so the position moves back one byte to bit 6. At inBit 0
	// the last byte is used up but still the current one, so only the bit offset changes. The bits
	// must still be in the current input buffer.
	if (inBit != 0) {
		inBit -= rest;
		if (inBit <= 0) {
			inByte--;
			inTotal--;
			inBit = (inBit + 8) & 7;
		}
	} else if (rest != 0) {
		inBit = 8 - rest;
	}
	if (inByte < 0) {
		inByte = 0;
		inBit = 0;
	}
}

int axCompressor_BitStream::Write(const void *buffer, int len) {
	if (!compress || len < 1) {
		return 0;
	}
	StartCompressing(buffer, len);
	for (int i = 0; i < len; i++) {
		WriteBits(ReadBits(8), 8);
	}
	return len;
}

int axCompressor_BitStream::Read(void *buffer, int len) {
	if (compress || len < 1) {
		return 0;
	}
	if (!StartDecompressing(buffer, len)) {
		return 0;
	}
	while (outByte < len) {
		// Stops at the end of the underlying file instead of repeating old bytes.
		if (inBit == 0 && inByte >= inLength) {
			inLength = FillStagingBuffer();
			inByte = 0;
			if (inLength <= 0) {
				break;
			}
		}
		WriteBits(ReadBits(8), 8);
	}
	return outByte;
}

axCompressor *axCompressor::AllocBitStream() {
	return new axCompressor_BitStream;
}
