// The bit stream every coding compressor builds on.
#ifndef VORN3_FRAMEWORK_COMPRESSOR_COMPRESSORBITSTREAM_H
#define VORN3_FRAMEWORK_COMPRESSOR_COMPRESSORBITSTREAM_H

#include <cstdint>
#include <cstring>

#include "framework/compressor/CompressorNone.h"

// Bit-level reading and writing between a caller's area and a staging
// buffer that is emptied into, or filled from, the underlying file. Values
// are packed least significant bit first from bit 0 of each byte. On its
// own it passes bytes through.
class axCompressor_BitStream : public axCompressor_None {
public:
	static constexpr int BUFFER_SIZE = 65536;

	void Init(axFile *file, bool compress, int wordLength) override;
	void FinishCompress() override;
	float GetCompressionRatio() const override;

	int Read(void *buffer, int len) override;
	int Write(const void *buffer, int len) override;

protected:
	// The caller's buffer becomes the input; the staging buffer becomes the
	// output on the first write since Init or FinishCompress.
	void StartCompressing(const void *buffer, int len);
	// Fills the staging buffer when it is empty; false when the underlying
	// file reported a failure.
	bool StartDecompressing(void *buffer, int len);
	void InitCompressionBuffer(const uint8_t *data, int length);
	void InitDecompressionBuffer(uint8_t *data, int length);
	// Refills the staging buffer from the underlying file.
	int FillStagingBuffer();
	// Writes out the started bytes of the staging buffer and starts afresh.
	void FlushStagingBuffer();

	// 0 to 32 bits.
	void WriteBits(uint32_t value, int numBits);
	int ReadBits(int numBits);
	// The next ReadBits of numBits bits returns the same bits again.
	void UnreadBits(int numBits);

	// Hands out len bytes from decoded blocks, decoding the next one with
	// decode whenever the current is used up; fewer when a decoded block is
	// empty. blockSize and blockPos are the block's decoded and handed-out bytes.
	template <class Decode>
	static int ReadFromBlocks(void *buffer, int len, const uint8_t *block, const int &blockSize, int &blockPos,
		Decode decode);
	// The run-length kinds code groups of words until the input is passed,
	// one more group when the words ended on a byte boundary; and decode
	// groups until len bytes are complete, returning at most len.
	template <class Group> int CodeGroups(const void *buffer, int len, Group group) {
		if (!compress || len < 1) {
			return 0;
		}
		StartCompressing(buffer, len);
		do {
			group();
		} while (inByte <= len);
		return len;
	}
	template <class Group> int DecodeGroups(void *buffer, int len, Group group) {
		if (compress || len < 1 || !StartDecompressing(buffer, len)) {
			return 0;
		}
		return DecodeRemainingGroups(len, group);
	}
	// The rest of a started read of len bytes.
	template <class Group> int DecodeRemainingGroups(int len, Group group) {
		// A partly filled last byte still takes words.
		while ((outByte < len || (outByte == len && outBit != 0)) && inLength >= 0 && !InputExhausted()) {
			group();
		}
		return outByte < len ? outByte : len;
	}

	// Word lengths the word-oriented kinds can code: 1 to 15 bits.
	static int ClampWordLength(int length) { return length < 1 ? 1 : (length > 15 ? 15 : length); }

	// Whether the last refill of the staging buffer delivered nothing.
	bool InputExhausted() const { return inData == bitBuffer && inLength <= 0; }
	// Zero bytes read since the underlying file ran out.
	int bytesPastEnd = 0;

	uint8_t bitBuffer[BUFFER_SIZE];
	int wordLength = 0;

	int inTotal = 0;
	int inLength = 0;
	int inByte = 0;
	// Bits already taken from the byte before inByte; 0: that byte is used up.
	int inBit = 0;
	const uint8_t *inData = nullptr;

	int outTotal = 0;
	int outLength = 0;
	int outByte = 0;
	// Bits already used in the byte at outByte - 1; 0: a new byte is due.
	int outBit = 0;
	uint8_t *outData = nullptr;
};

template <class Decode>
int axCompressor_BitStream::ReadFromBlocks(void *buffer, int len, const uint8_t *block, const int &blockSize,
	int &blockPos, Decode decode) {
	uint8_t *bytes = static_cast<uint8_t *>(buffer);
	if (blockSize == 0) {
		decode();
	}
	int copied = 0;
	while (blockSize != 0) {
		const int available = blockSize - blockPos;
		if (len - copied < available) {
			std::memcpy(bytes + copied, block + blockPos, static_cast<size_t>(len - copied));
			blockPos += len - copied;
			return len;
		}
		std::memcpy(bytes + copied, block + blockPos, static_cast<size_t>(available));
		copied += available;
		decode();
		if (copied == len) {
			return len;
		}
	}
	return copied;
}

#endif
