// Run-length coding of any word or of the zero word.
#include "framework/compressor/CompressorRunLength.h"

#include <cstring>

void axCompressor_RunLength::Init(axFile *f, bool c, int length) {
	axCompressor_BitStream::Init(f, c, ClampWordLength(length));
	escapeWord = (1 << wordLength) - 1;
}

int axCompressor_RunLength::Write(const void *buffer, int len) {
	const int words = 1 << wordLength;
	return CodeGroups(buffer, len, [this, words] {
		const int symbol = ReadBits(wordLength);
		int count = 1;
		for (;;) {
			if (ReadBits(wordLength) != symbol) {
				UnreadBits(wordLength);
				break;
			}
			count++;
			if (count >= words && (count > words + 2 || symbol == escapeWord)) {
				break;
			}
		}
		if (count > 3 || symbol == escapeWord) {
			WriteBits(escapeWord, wordLength);
			WriteBits(symbol, wordLength);
			WriteBits(symbol == escapeWord ? count - 1 : count - 4, wordLength);
		} else {
			for (int i = 0; i < count; i++) {
				WriteBits(symbol, wordLength);
			}
		}
	});
}

int axCompressor_RunLength::Read(void *buffer, int len) {
	return DecodeGroups(buffer, len, [this] {
		const int word = ReadBits(wordLength);
		if (word != escapeWord) {
			WriteBits(word, wordLength);
			return;
		}
		const int symbol = ReadBits(wordLength);
		const int count = ReadBits(wordLength) + (symbol == escapeWord ? 1 : 4);
		for (int i = 0; i < count; i++) {
			WriteBits(symbol, wordLength);
		}
	});
}

void axCompressor_RunLength_ZeroBased::Init(axFile *f, bool c, int length) {
	axCompressor_BitStream::Init(f, c, ClampWordLength(length));
}

namespace {
// The word of wordLength bits at bit pos of len bytes, least significant bit
// first; bits past the end read as 0.
inline uint32_t WordAt(const uint8_t *data, int len, int64_t pos, int wordLength) {
	const int64_t byte = pos >> 3;
	uint32_t bits = 0;
	if (byte + 2 < len) {
		bits = data[byte] | uint32_t(data[byte + 1]) << 8 | uint32_t(data[byte + 2]) << 16;
	} else {
		for (int k = 0; k < 3 && byte + k < len; k++) {
			bits |= uint32_t(data[byte + k]) << (8 * k);
		}
	}
	return (bits >> (pos & 7)) & ((1u << wordLength) - 1);
}
}

void axCompressor_RunLength_ZeroBased::PutByte(uint8_t byte) {
	if (outByte >= outLength && outData == bitBuffer) {
		if (file) {
			file->Write(bitBuffer, outByte);
		}
		outByte = 0;
	}
	if (outByte < outLength) {
		outData[outByte] = byte;
	}
	outByte++;
	outTotal++;
}

// Words gather in a register and leave a byte at a time; the started byte
// goes back to the output when the coder is done.
struct axCompressor_RunLength_ZeroBased::bitSink_t {
	axCompressor_RunLength_ZeroBased &coder;
	uint64_t bits = 0;
	int count = 0;

	explicit bitSink_t(axCompressor_RunLength_ZeroBased &c) : coder(c) {
		if (coder.outBit != 0) {
			coder.outByte--;
			coder.outTotal--;
			bits = coder.outByte < coder.outLength ? coder.outData[coder.outByte] : 0;
			count = coder.outBit;
			coder.outBit = 0;
		}
	}
	void Put(uint32_t word) {
		bits |= uint64_t(word) << count;
		count += coder.wordLength;
		while (count >= 8) {
			coder.PutByte(static_cast<uint8_t>(bits));
			bits >>= 8;
			count -= 8;
		}
	}
	// The bits put so far since the start of the output area.
	int64_t Position() const { return int64_t(coder.outByte) * 8 + count; }
	void Finish() {
		if (count != 0) {
			coder.PutByte(static_cast<uint8_t>(bits));
			coder.outBit = count;
		}
	}
};

void axCompressor_RunLength_ZeroBased::SetInputBitPos(int64_t pos) {
	const int started = static_cast<int>((pos + 7) >> 3);
	inTotal += started - inByte;
	inByte = started;
	inBit = static_cast<int>(pos & 7);
}

// Past the end of the caller's bytes the input reads as zero words, so a
// run reaching it goes on to its longest; the group after the last word
// runs so too, as the format has it.
int axCompressor_RunLength_ZeroBased::Write(const void *buffer, int len) {
	if (!compress || len < 1) {
		return 0;
	}
	StartCompressing(buffer, len);
	const uint8_t *in = static_cast<const uint8_t *>(buffer);
	const int words = 1 << wordLength;
	bitSink_t out(*this);
	int64_t pos = 0;
	do {
		const uint32_t symbol = WordAt(in, len, pos, wordLength);
		pos += wordLength;
		if (symbol != 0) {
			out.Put(symbol);
			continue;
		}
		int extra = 0;
		while (extra < words - 1 && WordAt(in, len, pos, wordLength) == 0) {
			pos += wordLength;
			extra++;
		}
		out.Put(0);
		out.Put(static_cast<uint32_t>(extra));
	} while (((pos + 7) >> 3) <= len);
	out.Finish();
	SetInputBitPos(pos);
	return len;
}

void axCompressor_RunLength_ZeroBased::DecodeWordGroup() {
	const int word = ReadBits(wordLength);
	if (word != 0) {
		WriteBits(word, wordLength);
		return;
	}
	const int count = ReadBits(wordLength) + 1;
	for (int i = 0; i < count; i++) {
		WriteBits(0, wordLength);
	}
}

int axCompressor_RunLength_ZeroBased::Read(void *buffer, int len) {
	if (compress || len < 1 || !StartDecompressing(buffer, len)) {
		return 0;
	}
	// Groups whose two words lie in the staging buffer go straight from it.
	const int64_t groupBits = 2 * wordLength;
	const int64_t inBits = int64_t(inLength) * 8;
	const int64_t outBits = int64_t(len) * 8;
	int64_t pos = InputBitPos();
	bitSink_t out(*this);
	while (out.Position() < outBits && inLength > 0 && inBits - pos >= groupBits) {
		const uint32_t word = WordAt(inData, inLength, pos, wordLength);
		pos += wordLength;
		if (word != 0) {
			out.Put(word);
			continue;
		}
		const uint32_t count = WordAt(inData, inLength, pos, wordLength) + 1;
		pos += wordLength;
		for (uint32_t i = 0; i < count; i++) {
			out.Put(0);
		}
	}
	out.Finish();
	SetInputBitPos(pos);
	return DecodeRemainingGroups(len, [this] { DecodeWordGroup(); });
}

axCompressor *axCompressor::AllocRunLength() {
	return new axCompressor_RunLength;
}

axCompressor *axCompressor::AllocRunLength_ZeroBased() {
	return new axCompressor_RunLength_ZeroBased;
}
