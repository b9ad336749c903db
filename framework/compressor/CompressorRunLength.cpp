// Run-length coding of any word or of the zero word.
#include "framework/compressor/CompressorRunLength.h"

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

int axCompressor_RunLength_ZeroBased::Write(const void *buffer, int len) {
	const int words = 1 << wordLength;
	return CodeGroups(buffer, len, [this, words] {
		const int symbol = ReadBits(wordLength);
		if (symbol != 0) {
			WriteBits(symbol, wordLength);
			return;
		}
		int extra = 0;
		for (;;) {
			if (extra == words) {
				extra = words - 1;
				UnreadBits(wordLength);
				break;
			}
			if (ReadBits(wordLength) != 0) {
				UnreadBits(wordLength);
				break;
			}
			extra++;
		}
		WriteBits(0, wordLength);
		WriteBits(extra, wordLength);
	});
}

int axCompressor_RunLength_ZeroBased::Read(void *buffer, int len) {
	return DecodeGroups(buffer, len, [this] {
		const int word = ReadBits(wordLength);
		if (word != 0) {
			WriteBits(word, wordLength);
			return;
		}
		const int count = ReadBits(wordLength) + 1;
		for (int i = 0; i < count; i++) {
			WriteBits(0, wordLength);
		}
	});
}

axCompressor *axCompressor::AllocRunLength() {
	return new axCompressor_RunLength;
}

axCompressor *axCompressor::AllocRunLength_ZeroBased() {
	return new axCompressor_RunLength_ZeroBased;
}
