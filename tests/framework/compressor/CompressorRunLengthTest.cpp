// The run-length compressors: their codes, reads and sparse messages.
#include <gtest/gtest.h>

#include "framework/compressor/Compressor.h"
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

}
