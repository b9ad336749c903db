// The run-length compressors.
#ifndef VORN3_FRAMEWORK_COMPRESSOR_COMPRESSORRUNLENGTH_H
#define VORN3_FRAMEWORK_COMPRESSOR_COMPRESSORRUNLENGTH_H

#include "framework/compressor/CompressorBitStream.h"

// Runs of any word of wordLength bits, introduced by the all-ones word.
// Every input that ends on a byte boundary is followed by one group read
// past its end (a run of zero words), which a reader never reaches.
class axCompressor_RunLength : public axCompressor_BitStream {
public:
	void Init(axFile *file, bool compress, int wordLength) override;
	int Read(void *buffer, int len) override;
	int Write(const void *buffer, int len) override;

private:
	int escapeWord = 0;
};

// Runs of the zero word only; every other word stands for itself. Every
// channel message goes through it, so its words are taken from and put into
// the buffers directly rather than a bit-stream call at a time; the bytes are
// those the bit stream would give.
class axCompressor_RunLength_ZeroBased : public axCompressor_BitStream {
public:
	void Init(axFile *file, bool compress, int wordLength) override;
	int Read(void *buffer, int len) override;
	int Write(const void *buffer, int len) override;

protected:
	// One group read through the bit stream: where the staging buffer runs
	// out or is refilled.
	void DecodeWordGroup();

private:
	// Output whole bytes from an accumulator of bits: to the staging buffer,
	// written to the file when full, or to the caller's area, past whose end
	// they are counted and not stored.
	struct bitSink_t;
	void PutByte(uint8_t byte);
	// The read position in the staging buffer, in bits.
	int64_t InputBitPos() const { return inBit == 0 ? int64_t(inByte) * 8 : int64_t(inByte - 1) * 8 + inBit; }
	// Moves the read position, counting the bytes it starts.
	void SetInputBitPos(int64_t pos);
};

#endif
