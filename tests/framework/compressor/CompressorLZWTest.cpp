// The LZW compressor: codes, the dictionary's limits and the end of file.
#include <gtest/gtest.h>

#include "framework/compressor/CompressorLZW.h"
#include "tests/framework/compressor/CompressorTestData.h"

namespace {

std::string Codes(std::initializer_list<int> codes) {
	axBitPacker bits;
	for (int code : codes) {
		bits.Put(static_cast<uint32_t>(code), 9);
	}
	return bits.bytes;
}

TEST(CompressorLZW, CodesRepeatedStrings) {
	EXPECT_EQ(CompressBytes(axCompressor::AllocLZW, "ABABAB"), Codes({ 0x41, 0x42, 256, 256 }));
	EXPECT_EQ(DecompressBytes(axCompressor::AllocLZW, Codes({ 0x41, 0x42, 256, 256 }), 6), "ABABAB");
}

// The decoder meets 256 while it is still being defined.
TEST(CompressorLZW, CodeBeingDefined) {
	EXPECT_EQ(CompressBytes(axCompressor::AllocLZW, "AAA"), Codes({ 0x41, 256 }));
	EXPECT_EQ(DecompressBytes(axCompressor::AllocLZW, Codes({ 0x41, 256 }), 3), "AAA");
}

TEST(CompressorLZW, NothingWrittenLeavesTheAllOnesCode) {
	EXPECT_EQ(CompressBytes(axCompressor::AllocLZW, ""), Bytes({ 0xFF, 0x01 }));
	EXPECT_EQ(DecompressBytes(axCompressor::AllocLZW, Bytes({ 0xFF, 0x01 }), 4), "");
}

TEST(CompressorLZW, DictionaryStartsAgainAfterTheLastEntry) {
	const std::string input = RandomBytes(20000, 5);
	axMemoryFile out("out");
	auto lzw = std::make_unique<axCompressor_LZW>();
	lzw->Init(&out, true, 8);
	int highest = 0;
	bool restarted = false;
	for (char c : input) {
		const int before = lzw->NextCode();
		lzw->Write(&c, 1);
		highest = std::max(highest, lzw->NextCode());
		if (before == 4096 && lzw->NextCode() == 256) {
			restarted = true;
			EXPECT_EQ(lzw->CodeBits(), 9);
		}
	}
	EXPECT_EQ(highest, 4096);
	EXPECT_TRUE(restarted);
	lzw->FinishCompress();
	EXPECT_EQ(DecompressBytes(axCompressor::AllocLZW, out.bytes, input.size(), 8, 1000), input);
}

TEST(CompressorLZW, RefusesCodesTheDictionaryCannotHold) {
	// 300 is beyond the next code (257 after one entry would be defined).
	EXPECT_EQ(DecompressBytes(axCompressor::AllocLZW, Codes({ 0x41, 0x42, 300, 0x43 }), 10), "AB");
	// A string code with nothing before it.
	EXPECT_EQ(DecompressBytes(axCompressor::AllocLZW, Codes({ 256, 0x41 }), 10), "");
}

// The last code is read across the end of the file and not used.
TEST(CompressorLZW, StopsAtTheEndOfTheFile) {
	EXPECT_EQ(DecompressBytes(axCompressor::AllocLZW, CompressBytes(axCompressor::AllocLZW, "hello"), 100), "hello");
}

}
