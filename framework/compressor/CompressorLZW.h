// The dictionary compressor.
#ifndef VORN3_FRAMEWORK_COMPRESSOR_COMPRESSORLZW_H
#define VORN3_FRAMEWORK_COMPRESSOR_COMPRESSORLZW_H

#include <cstdint>

#include "framework/compressor/CompressorBitStream.h"
#include "lib/core/HashIndex.h"

// Dictionary coding of bytes with codes of 9 to 12 bits; the dictionary
// starts again when the codes would need 13.
class axCompressor_LZW : public axCompressor_BitStream {
public:
	static constexpr int DICTIONARY_SIZE = 4096;
	static constexpr int FIRST_CODE = 256;
	static constexpr int MAX_CODE_BITS = 12;
	static constexpr int BLOCK_BYTES = 32768;

	axCompressor_LZW();

	void Init(axFile *file, bool compress, int wordLength) override;
	void FinishCompress() override;

	int Read(void *buffer, int len) override;
	int Write(const void *buffer, int len) override;

	int NextCode() const { return nextCode; }
	int CodeBits() const { return codeBits; }

private:
	struct dictionaryEntry_t {
		int prefix;
		int last;
	};

	void ResetDictionary();
	int Lookup(int prefix, int last) const;
	void AddEntry(int prefix, int last);
	// Writes the string of a code into the block; returns its first byte.
	int WriteChain(int code);
	void DecodeBlock();

	dictionaryEntry_t dictionary[DICTIONARY_SIZE];
	axHashIndex lookup;
	int nextCode = FIRST_CODE;
	int codeBits = 9;
	uint8_t block[BLOCK_BYTES];
	int blockSize = 0;
	int blockPos = 0;
	int pending = -1;
	int previousCode = -1;
	// Set by a code the dictionary cannot hold: nothing more is decoded.
	bool damaged = false;
};

#endif
