// The arithmetic coder over an adaptive byte model, chunk by chunk.
#include "framework/compressor/CompressorArithmetic.h"

// Codes bytes into a bit stream by narrowing a 16-bit range in proportion to how often each byte
// value has occurred. Write and Read mirror each other: both narrow, shift and update the counts
// identically, so a change to one side has to be made on the other. The model restarts every
// CHUNK_BYTES bytes. Init comes first, and FinishCompress has to follow the last Write.
void axCompressor_Arithmetic::Init(axFile *f, bool c, int length) {
	axCompressor_BitStream::Init(f, c, length);
	symbolBits = 0;
	symbolBitCount = 0;
}

void axCompressor_Arithmetic::ResetModel() {
	rangeLow = 0;
	rangeHigh = 0xFFFF;
	pendingBits = 0;
	codeValue = 0;
	for (int s = 0; s < 256; s++) {
		// Every value starts with a count of one, so a byte not seen before still has a share of
		// the range.
		symbolRange[s] = { s, s + 1 };
	}
	totalCount = 256;
}

// The shares stay adjacent: after a first byte 65 it holds 65 to 67, value 66 moves to 67 to 68,
// and the total is 257.
void axCompressor_Arithmetic::UpdateModel(int symbol) {
	symbolRange[symbol].high++;
	for (int s = symbol + 1; s < 256; s++) {
		symbolRange[s].low++;
		symbolRange[s].high++;
	}
	totalCount++;
}

void axCompressor_Arithmetic::Narrow(int symbol) {
	const uint32_t range = static_cast<uint32_t>(rangeHigh - rangeLow) + 1;
	const uint32_t total = static_cast<uint32_t>(totalCount);
	const uint16_t low = rangeLow;
	// On a fresh model, symbol 65 narrows 0..65535 to 16640..16895. The end is inclusive, hence
	// the -1.
	rangeHigh = static_cast<uint16_t>(low + range * static_cast<uint32_t>(symbolRange[symbol].high) / total - 1);
	rangeLow = static_cast<uint16_t>(low + range * static_cast<uint32_t>(symbolRange[symbol].low) / total);
}

void axCompressor_Arithmetic::EncodeSymbol(int symbol) {
	Narrow(symbol);
	for (;;) {
		if ((rangeLow & 0x8000) == (rangeHigh & 0x8000)) {
			const int bit = (rangeHigh >> 15) & 1;
			WriteBits(bit, 1);
			// Bits postponed while the range straddled the middle are the opposite of the bit that
			// settles it.
			for (; pendingBits > 0; pendingBits--) {
				WriteBits(bit ^ 1, 1);
			}
		} else if ((rangeLow & 0x4000) && !(rangeHigh & 0x4000)) {
			// The range is 01... to 10..., so its next bit is still open; the second bit is
			// removed and only counted.
			pendingBits++;
			rangeLow &= 0x3FFF;
			rangeHigh |= 0x4000;
		} else {
			break;
		}
		rangeLow = static_cast<uint16_t>(rangeLow << 1);
		rangeHigh = static_cast<uint16_t>((rangeHigh << 1) | 1);
	}
	UpdateModel(symbol);
}

void axCompressor_Arithmetic::WriteChunkEnd() {
	// Two bits, with the owed ones between them, pick a quarter lying wholly inside the range, so
	// whatever follows cannot change the last symbol.
	const int bit = (rangeLow >> 14) & 1;
	WriteBits(bit, 1);
	for (int i = 0; i < pendingBits + 1; i++) {
		WriteBits(bit ^ 1, 1);
	}
}

int axCompressor_Arithmetic::Write(const void *buffer, int len) {
	if (!compress || len < 1) {
		return 0;
	}
	StartCompressing(buffer, len);
	for (int i = 0; i < len; i++) {
		if (inTotal % CHUNK_BYTES == 0) {
			if (inTotal != 0) {
				WriteChunkEnd();
				// The decoder has read 16 bits ahead. These zeros make sure it stops before the
				// 0xFF that SkipChunkEnd looks for.
				WriteBits(0, 15);
				if (outBit != 0) {
					WriteBits(0, 8 - outBit);
				}
				WriteBits(0xFF, 8);
			}
			ResetModel();
		}
		for (int bit = 0; bit < 8; bit++) {
			symbolBits |= ReadBits(1) << symbolBitCount;
			symbolBitCount++;
		}
		EncodeSymbol(symbolBits);
		symbolBits = 0;
		symbolBitCount = 0;
	}
	return len;
}

void axCompressor_Arithmetic::FinishCompress() {
	if (!compress) {
		return;
	}
	// With no output buffer set yet, the closing bits still need one.
	if (outLength == 0) {
		outData = bitBuffer;
		outLength = BUFFER_SIZE;
	}
	WriteChunkEnd();
	FlushStagingBuffer();
}

int axCompressor_Arithmetic::DecodeSymbol() {
	const uint32_t range = static_cast<uint32_t>(rangeHigh - rangeLow) + 1;
	// Inverts Narrow: on a fresh model, code 16700 gives 65.
	const uint32_t count =
		((static_cast<uint32_t>(codeValue - rangeLow) + 1) * static_cast<uint32_t>(totalCount) - 1) / range;
	int lo = 0;
	int hi = 255;
	int symbol = 0;
	while (lo <= hi) {
		symbol = (lo + hi) / 2;
		if (count < static_cast<uint32_t>(symbolRange[symbol].low)) {
			hi = symbol - 1;
		} else if (count >= static_cast<uint32_t>(symbolRange[symbol].high)) {
			lo = symbol + 1;
		} else {
			break;
		}
	}
	Narrow(symbol);
	for (;;) {
		if ((rangeLow & 0x8000) == (rangeHigh & 0x8000)) {
		} else if ((rangeLow & 0x4000) && !(rangeHigh & 0x4000)) {
			// Removes the same second bit from the code that is removed from the range.
			codeValue ^= 0x4000;
			rangeLow &= 0x3FFF;
			rangeHigh |= 0x4000;
		} else {
			break;
		}
		rangeLow = static_cast<uint16_t>(rangeLow << 1);
		rangeHigh = static_cast<uint16_t>((rangeHigh << 1) | 1);
		codeValue = static_cast<uint16_t>((codeValue << 1) | ReadBits(1));
	}
	UpdateModel(symbol);
	return symbol;
}

void axCompressor_Arithmetic::SkipChunkEnd() {
	if (inBit != 0) {
		ReadBits(8 - inBit);
	}
	while (!InputExhausted() && ReadBits(8) == 0) {
	}
}

int axCompressor_Arithmetic::Read(void *buffer, int len) {
	if (compress || len < 1) {
		return 0;
	}
	if (!StartDecompressing(buffer, len)) {
		return 0;
	}
	// The coder reads 16 bits and the owed underflow bits ahead: the last
	// bytes decode from zero bits past the end of the input, and a few bytes
	// of them are all a stream can need.
	while (outByte < len && inLength >= 0 && bytesPastEnd <= MAX_BYTES_PAST_END) {
		if (outTotal % CHUNK_BYTES == 0) {
			if (outTotal != 0) {
				SkipChunkEnd();
			}
			ResetModel();
			for (int i = 0; i < 16; i++) {
				codeValue = static_cast<uint16_t>((codeValue << 1) | ReadBits(1));
			}
		}
		for (int bit = 0; bit < 8; bit++) {
			if (symbolBitCount > 0) {
				// Bits leave lowest first, the order in which Write gathered them.
				WriteBits((symbolBits >> (8 - symbolBitCount)) & 1, 1);
				symbolBitCount--;
			} else {
				symbolBits = DecodeSymbol();
				WriteBits(symbolBits & 1, 1);
				symbolBitCount = 7;
			}
		}
	}
	return outByte;
}

axCompressor *axCompressor::AllocArithmetic() {
	return new axCompressor_Arithmetic;
}
