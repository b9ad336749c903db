// What the compressor tests share: runs over bytes, inputs and a bit packer.
#ifndef VORN3_TESTS_FRAMEWORK_COMPRESSOR_COMPRESSORTESTDATA_H
#define VORN3_TESTS_FRAMEWORK_COMPRESSOR_COMPRESSORTESTDATA_H

#include <cstdint>
#include <memory>
#include <string>

#include "framework/compressor/Compressor.h"
#include "tests/support/MemoryFileSystem.h"

// What the compressor tests share: running a kind over bytes in memory,
// the inputs of the round trips and a packer for expected bit streams.

typedef axCompressor *(*compressorFactory_t)();

// Compresses the input, written in pieces of at most chunk bytes.
inline std::string CompressBytes(compressorFactory_t alloc, const std::string &input, int wordLength = 8,
	size_t chunk = 0) {
	axMemoryFile out("out");
	std::unique_ptr<axCompressor> compressor(alloc());
	compressor->Init(&out, true, wordLength);
	const size_t step = chunk ? chunk : (input.empty() ? 1 : input.size());
	for (size_t at = 0; at < input.size(); at += step) {
		const int n = static_cast<int>(std::min(step, input.size() - at));
		compressor->Write(input.data() + at, n);
	}
	compressor->FinishCompress();
	return out.bytes;
}

// Reads length bytes back, in pieces of at most chunk bytes; stops at the
// first short read.
inline std::string DecompressBytes(compressorFactory_t alloc, const std::string &stream, size_t length,
	int wordLength = 8, size_t chunk = 0) {
	axMemoryFile in("in", stream);
	std::unique_ptr<axCompressor> compressor(alloc());
	compressor->Init(&in, false, wordLength);
	std::string result(length, '\0');
	const size_t step = chunk ? chunk : length;
	size_t at = 0;
	while (at < length) {
		const int want = static_cast<int>(std::min(step, length - at));
		const int got = compressor->Read(&result[at], want);
		if (got < 0 || got > want) {
			ADD_FAILURE() << "Read returned " << got << " for " << want;
			break;
		}
		at += static_cast<size_t>(got);
		if (got < want) {
			break;
		}
	}
	result.resize(at);
	return result;
}

// Deterministic bytes: a linear congruential generator.
inline std::string RandomBytes(size_t length, uint32_t seed = 1) {
	std::string bytes(length, '\0');
	for (char &c : bytes) {
		seed = seed * 1664525u + 1013904223u;
		c = static_cast<char>(seed >> 24);
	}
	return bytes;
}

inline std::string TextBytes(size_t length) {
	static const char *const words[] = { "the ", "engine ", "reads ", "a ", "map ", "and ", "writes ", "demo ",
		"files, ", "compressed\n", "textures ", "of ", "stone " };
	std::string text;
	uint32_t seed = 7;
	while (text.size() < length) {
		seed = seed * 1664525u + 1013904223u;
		text += words[(seed >> 16) % (sizeof(words) / sizeof(words[0]))];
	}
	text.resize(length);
	return text;
}

// Runs of a few byte values with random lengths, and a long run of zeros.
inline std::string RunBytes(size_t length) {
	std::string bytes;
	uint32_t seed = 3;
	while (bytes.size() < length) {
		seed = seed * 1664525u + 1013904223u;
		const size_t run = 1 + (seed >> 20) % 700;
		const char values[] = { 0, 0, 7, '\xff', 'a' };
		bytes.append(run, values[(seed >> 8) % 5]);
	}
	bytes.resize(length);
	return bytes;
}

// Packs fields least significant bit first, as the compressors do.
class axBitPacker {
public:
	axBitPacker &Put(uint32_t value, int bits) {
		for (int i = 0; i < bits; i++, count++) {
			if ((count & 7) == 0) {
				bytes.push_back('\0');
			}
			if ((value >> i) & 1) {
				bytes.back() = static_cast<char>(bytes.back() | (1 << (count & 7)));
			}
		}
		return *this;
	}
	std::string bytes;

private:
	int count = 0;
};

inline std::string Bytes(std::initializer_list<int> values) {
	std::string bytes;
	for (int v : values) {
		bytes.push_back(static_cast<char>(v));
	}
	return bytes;
}

#endif
