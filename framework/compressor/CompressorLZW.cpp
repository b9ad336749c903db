// Dictionary coding with 9 to 12-bit codes, restarted when full.
#include "framework/compressor/CompressorLZW.h"

#include <algorithm>
#include <cstring>

namespace {

// The longest string a code stands for is 4096 - 256 + 1 bytes; a block
// stops taking codes while less than this room is left.
constexpr int LONGEST_STRING = 4096;

}

axCompressor_LZW::axCompressor_LZW() : lookup(1024, 1024) {}

void axCompressor_LZW::Init(axFile *f, bool c, int length) {
	axCompressor_BitStream::Init(f, c, length);
	for (int i = 0; i < FIRST_CODE; i++) {
		dictionary[i] = { -1, i };
	}
	ResetDictionary();
	blockSize = 0;
	blockPos = 0;
	pending = -1;
	previousCode = -1;
	damaged = false;
}

void axCompressor_LZW::ResetDictionary() {
	nextCode = FIRST_CODE;
	codeBits = 9;
	if (lookup.IsAllocated()) {
		lookup.Clear(1024, 1024);
	}
}

int axCompressor_LZW::Lookup(int prefix, int last) const {
	for (int i = lookup.First(prefix ^ last); i != -1; i = lookup.Next(i)) {
		if (dictionary[i].prefix == prefix && dictionary[i].last == last) {
			return i;
		}
	}
	return -1;
}

void axCompressor_LZW::AddEntry(int prefix, int last) {
	dictionary[nextCode] = { prefix, last };
	lookup.Add(prefix ^ last, nextCode);
	nextCode++;
}

int axCompressor_LZW::Write(const void *buffer, int len) {
	if (len <= 0) {
		return len;
	}
	StartCompressing(buffer, len);
	for (int i = 0; i < len; i++) {
		const int byte = ReadBits(8);
		if (pending == -1) {
			pending = byte;
			continue;
		}
		const int found = Lookup(pending, byte);
		if (found != -1) {
			pending = found;
			continue;
		}
		WriteBits(static_cast<uint32_t>(pending), codeBits);
		if (nextCode == (1 << codeBits) && ++codeBits > MAX_CODE_BITS) {
			ResetDictionary();
		} else {
			AddEntry(pending, byte);
		}
		pending = byte;
	}
	return len;
}

void axCompressor_LZW::FinishCompress() {
	if (!compress) {
		return;
	}
	if (outLength == 0) {
		StartCompressing(nullptr, 0);
	}
	// With nothing pending this is the all-ones code, which no reader reaches.
	WriteBits(static_cast<uint32_t>(pending), codeBits);
	FlushStagingBuffer();
}

int axCompressor_LZW::WriteChain(int code) {
	uint8_t chain[LONGEST_STRING];
	int length = 0;
	// Every entry's prefix is an older entry, so the walk ends at a byte.
	for (int c = code; c >= 0 && length < LONGEST_STRING; c = dictionary[c].prefix) {
		chain[length++] = static_cast<uint8_t>(dictionary[c].last);
	}
	for (int i = length - 1; i >= 0; i--) {
		WriteBits(chain[i], 8);
	}
	return chain[length - 1];
}

void axCompressor_LZW::DecodeBlock() {
	blockSize = 0;
	blockPos = 0;
	if (damaged) {
		return;
	}
	if (inLength == 0) {
		inData = bitBuffer;
		inLength = FillStagingBuffer();
		inByte = 0;
		inBit = 0;
		if (inLength <= 0) {
			return;
		}
	}
	outData = block;
	outLength = BLOCK_BYTES - 1;
	outByte = 0;
	outBit = 0;
	do {
		int code = ReadBits(codeBits);
		if (InputExhausted()) {
			break;
		}
		if (previousCode == -1) {
			// Only a single byte can follow a (re)start.
			if (code >= FIRST_CODE) {
				damaged = true;
				break;
			}
			WriteBits(static_cast<uint32_t>(code), 8);
		} else {
			// Only the code being defined may equal nextCode.
			if (code > nextCode) {
				damaged = true;
				break;
			}
			int first;
			if (code < nextCode) {
				first = WriteChain(code);
			} else {
				first = WriteChain(previousCode);
				WriteBits(static_cast<uint32_t>(first), 8);
			}
			// The decoder never looks entries up.
			dictionary[nextCode++] = { previousCode, first };
			if (nextCode == (1 << codeBits) && ++codeBits > MAX_CODE_BITS) {
				ResetDictionary();
				code = -1;
			}
		}
		previousCode = code;
	} while (outByte < BLOCK_BYTES - 1 - LONGEST_STRING);
	blockSize = std::min(outByte, BLOCK_BYTES - 1);
}

int axCompressor_LZW::Read(void *buffer, int len) {
	if (compress || len < 1) {
		return 0;
	}
	return ReadFromBlocks(buffer, len, block, blockSize, blockPos, [this] { DecodeBlock(); });
}

axCompressor *axCompressor::AllocLZW() {
	return new axCompressor_LZW;
}
