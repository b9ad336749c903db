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

// Runs of the zero word only; every other word stands for itself.
class axCompressor_RunLength_ZeroBased : public axCompressor_BitStream {
public:
	void Init(axFile *file, bool compress, int wordLength) override;
	int Read(void *buffer, int len) override;
	int Write(const void *buffer, int len) override;
};

#endif
