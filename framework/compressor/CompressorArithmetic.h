// The binary arithmetic coder.
#ifndef VORN3_FRAMEWORK_COMPRESSOR_COMPRESSORARITHMETIC_H
#define VORN3_FRAMEWORK_COMPRESSOR_COMPRESSORARITHMETIC_H

#include <cstdint>

#include "framework/compressor/CompressorBitStream.h"

// A 16-bit binary arithmetic coder over an adaptive order-0 model of the
// byte values. The model restarts every 16384 bytes; a byte FF after zero
// padding separates the chunks, so each decodes on its own.
class axCompressor_Arithmetic : public axCompressor_BitStream {
public:
	static constexpr int CHUNK_BYTES = 16384;
	static constexpr int MAX_BYTES_PAST_END = 8;

	struct symbolRange_t {
		int low;
		int high;
	};

	void Init(axFile *file, bool compress, int wordLength) override;
	void FinishCompress() override;

	int Read(void *buffer, int len) override;
	int Write(const void *buffer, int len) override;

	const symbolRange_t &SymbolRange(int symbol) const { return symbolRange[symbol]; }
	int TotalCount() const { return totalCount; }

private:
	void ResetModel();
	void UpdateModel(int symbol);
	void Narrow(int symbol);
	void EncodeSymbol(int symbol);
	// Bit 14 of the low end, then the underflow bits owed: closes a chunk.
	void WriteChunkEnd();
	int DecodeSymbol();
	// Skips the padding and the marker byte that end a chunk.
	void SkipChunkEnd();

	symbolRange_t symbolRange[256];
	int symbolBits = 0;
	int symbolBitCount = 0;
	uint16_t rangeLow = 0;
	uint16_t rangeHigh = 0;
	uint16_t codeValue = 0;
	int pendingBits = 0;
	int totalCount = 0;
};

#endif
