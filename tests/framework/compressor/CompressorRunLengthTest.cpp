// The run-length compressors: their codes, reads and sparse messages.
#include <gtest/gtest.h>

#include "framework/compressor/Compressor.h"
#include "framework/compressor/CompressorRunLength.h"
#include "tests/framework/compressor/CompressorTestData.h"

namespace {

struct runLengthCase_t {
	const char *name;
	compressorFactory_t alloc;
	int wordLength;
	std::string input;
	std::string coded;
};

class RunLengthVectors : public testing::TestWithParam<runLengthCase_t> {};

// Every input that ends on a byte boundary gets one more group, read past its end.
const runLengthCase_t runLengthCases[] = {
	{ "FiveEqual", axCompressor::AllocRunLength, 8, std::string(5, 'A'), Bytes({ 0xFF, 0x41, 0x01, 0xFF, 0x00, 0xFF }) },
	{ "ThreeEqual", axCompressor::AllocRunLength, 8, std::string(3, 'A'),
		Bytes({ 0x41, 0x41, 0x41, 0xFF, 0x00, 0xFF }) },
	{ "Escape", axCompressor::AllocRunLength, 8, std::string(1, '\xff'),
		Bytes({ 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0xFF }) },
	{ "LongRun", axCompressor::AllocRunLength, 8, std::string(300, '\7'),
		Bytes({ 0xFF, 0x07, 0xFF, 0xFF, 0x07, 0x25, 0xFF, 0x00, 0xFF }) },
	{ "ZeroRun", axCompressor::AllocRunLength_ZeroBased, 8, Bytes({ 0, 0, 0, 5 }), Bytes({ 0x00, 0x02, 0x05, 0x00, 0xFF }) },
	{ "ZeroWordsOfThreeBits", axCompressor::AllocRunLength_ZeroBased, 3, Bytes({ 0 }), Bytes({ 0x38 }) },
};

TEST_P(RunLengthVectors, Codes) {
	const runLengthCase_t &c = GetParam();
	EXPECT_EQ(CompressBytes(c.alloc, c.input, c.wordLength), c.coded);
	EXPECT_EQ(DecompressBytes(c.alloc, c.coded, c.input.size(), c.wordLength), c.input);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunLengthVectors, testing::ValuesIn(runLengthCases),
	[](const testing::TestParamInfo<runLengthCase_t> &info) { return std::string(info.param.name); });

// The zero run of 38 stands for three bytes; a reader asking for one gets
// one, and nothing past it changes.
TEST(CompressorRunLength, ReadNeverReturnsMoreThanAsked) {
	axMemoryFile in("in", Bytes({ 0x38 }));
	std::unique_ptr<axCompressor> compressor(axCompressor::AllocRunLength_ZeroBased());
	compressor->Init(&in, false, 3);
	char buffer[4] = { 'x', 'y', 'z', 'w' };
	EXPECT_EQ(compressor->Read(buffer, 1), 1);
	EXPECT_EQ(std::string(buffer, 4), std::string("\0yzw", 4));
}

// A network message: 3-bit words of mostly zero bytes, at most eight zero
// words to a run.
TEST(CompressorRunLength, ZeroBasedShrinksSparseMessages) {
	std::string message(1400, '\0');
	message[10] = 1;
	message[700] = 'x';
	const std::string coded = CompressBytes(axCompressor::AllocRunLength_ZeroBased, message, 3);
	EXPECT_LT(coded.size(), message.size() / 3);
	EXPECT_EQ(DecompressBytes(axCompressor::AllocRunLength_ZeroBased, coded, message.size(), 3), message);
}

// The zero-based coder word by word through the bit stream: the reference
// the coder's own loops over the buffers must give the bytes of.
class WordByWordZeroBased : public axCompressor_RunLength_ZeroBased {
public:
	int Write(const void *buffer, int len) override {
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
	int Read(void *buffer, int len) override {
		return DecodeGroups(buffer, len, [this] { DecodeWordGroup(); });
	}
};

axCompressor *AllocWordByWordZeroBased() {
	return new WordByWordZeroBased;
}

std::string ZerosAround(size_t before, size_t zeros, size_t after) {
	return std::string(before, '\x11') + std::string(zeros, '\0') + std::string(after, '\x22');
}

// Runs at each boundary of each word length, written whole or in pieces and
// read back whole or in pieces: the same bytes as word by word. (Each piece
// written ends in its own group read past its end, so only a whole write
// reads back as it was.)
TEST(CompressorRunLength, ZeroBasedCodesAsWordByWord) {
	std::string sparse = RandomBytes(1401, 3);
	for (char &c : sparse) {
		c = (c & 3) ? 0 : c;
	}
	const struct {
		const char *name;
		std::string payload;
	} payloads[] = {
		{ "one zero", std::string(1, '\0') },
		{ "all zero", std::string(1000, '\0') },
		{ "no zero", std::string(777, '\x5a') },
		{ "1 zero", ZerosAround(3, 1, 3) },
		{ "2 zeros", ZerosAround(3, 2, 3) },
		{ "3 zeros", ZerosAround(3, 3, 3) },
		{ "4 zeros", ZerosAround(3, 4, 3) },
		{ "255 zeros", ZerosAround(3, 255, 3) },
		{ "256 zeros", ZerosAround(3, 256, 3) },
		{ "257 zeros", ZerosAround(3, 257, 3) },
		{ "512 zeros", ZerosAround(1, 512, 1) },
		{ "zeros to the end", ZerosAround(5, 40, 0) },
		{ "256 zeros to the end", ZerosAround(5, 256, 0) },
		{ "zeros first", ZerosAround(0, 300, 7) },
		{ "odd sparse", sparse },
		{ "random", RandomBytes(4099, 9) },
		{ "past the staging buffer", RandomBytes(70001, 5) },
	};
	for (const int wordLength : { 1, 3, 5, 8, 12, 15 }) {
		for (const auto &p : payloads) {
			for (const size_t chunk : { size_t(0), size_t(1), size_t(7), size_t(1000) }) {
				// Small pieces of a long payload find nothing more, and with
				// long words each piece's last group reads up to 2^15 words.
				if (chunk != 0 && ((chunk < 1000 && p.payload.size() > 5000) || wordLength > 8)) {
					continue;
				}
				SCOPED_TRACE(std::string(p.name) + ", words of " + std::to_string(wordLength) + ", pieces of " +
					std::to_string(chunk));
				const std::string words = CompressBytes(AllocWordByWordZeroBased, p.payload, wordLength, chunk);
				ASSERT_EQ(CompressBytes(axCompressor::AllocRunLength_ZeroBased, p.payload, wordLength, chunk), words);
				const std::string read =
					DecompressBytes(axCompressor::AllocRunLength_ZeroBased, words, p.payload.size(), wordLength, chunk);
				ASSERT_EQ(read, DecompressBytes(AllocWordByWordZeroBased, words, p.payload.size(), wordLength, chunk));
				if (chunk == 0) {
					ASSERT_EQ(read, p.payload);
				}
			}
		}
	}
}

}
