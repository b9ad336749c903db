// The compressor kinds the fuzz targets decompress and the file they read.
#ifndef VORN3_TESTS_FUZZ_FUZZKINDS_H
#define VORN3_TESTS_FUZZ_FUZZKINDS_H

#include <cstdint>
#include <cstring>
#include <string>

#include "framework/compressor/Compressor.h"

// The compressor kinds the fuzz targets decompress, by the name each target
// is built for, and the file they read from.

struct fuzzKind_t {
	const char *name;
	axCompressor *(*alloc)();
	// Kinds that code words of any length take it from the first input byte.
	bool anyWordLength;
};

inline const fuzzKind_t *FindFuzzKind(const char *name) {
	static const fuzzKind_t kinds[] = {
		{ "None", axCompressor::AllocNone, false },
		{ "BitStream", axCompressor::AllocBitStream, false },
		{ "RunLength", axCompressor::AllocRunLength, true },
		{ "RunLength_ZeroBased", axCompressor::AllocRunLength_ZeroBased, true },
		{ "Huffman", axCompressor::AllocHuffman, false },
		{ "Arithmetic", axCompressor::AllocArithmetic, false },
		{ "LZSS", axCompressor::AllocLZSS, true },
		{ "LZSS_WordAligned", axCompressor::AllocLZSS_WordAligned, true },
		{ "LZW", axCompressor::AllocLZW, false },
	};
	for (const fuzzKind_t &kind : kinds) {
		if (std::strcmp(kind.name, name) == 0) {
			return &kind;
		}
	}
	return nullptr;
}

// The word length the first byte of a fuzz input selects: 8 for most, else 1 to 15.
inline int FuzzWordLength(const fuzzKind_t &kind, uint8_t first) {
	return kind.anyWordLength && (first & 1) ? 1 + (first >> 1) % 15 : 8;
}

// Bytes in memory, read from the front or appended to.
class axFuzzFile : public axFile {
public:
	axFuzzFile(const uint8_t *data, size_t size) : bytes(reinterpret_cast<const char *>(data), size) {}
	const char *GetFullPath() const override { return "fuzz"; }
	int Read(void *buffer, int len) override {
		const size_t n = std::min(static_cast<size_t>(len), bytes.size() - position);
		std::memcpy(buffer, bytes.data() + position, n);
		position += n;
		return static_cast<int>(n);
	}
	int Write(const void *buffer, int len) override {
		bytes.append(static_cast<const char *>(buffer), static_cast<size_t>(len));
		return len;
	}
	int Length() const override { return static_cast<int>(bytes.size()); }
	int32_t Timestamp() const override { return 0; }
	int Tell() const override { return static_cast<int>(position); }
	int Seek(long offset, fsSeekOrigin_t origin) override {
		const long size = static_cast<long>(bytes.size());
		const long target = origin == FS_FROM_START ? offset : origin == FS_FROM_END ? size - offset
																		 : static_cast<long>(position) + offset;
		if (target < 0 || target > size) {
			return -1;
		}
		position = static_cast<size_t>(target);
		return 0;
	}
	void Flush() override {}

	std::string bytes;
	size_t position = 0;
};

#endif
