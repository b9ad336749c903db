// The LZSS compressor: matches, their limits, word items and blocks.
#include <gtest/gtest.h>

#include "framework/compressor/Compressor.h"
#include "tests/framework/compressor/CompressorTestData.h"

namespace {

// Items of the plain kind with 8-bit words: a literal, or a match of
// length words starting distance words back.
void Literal(axBitPacker &bits, int word) {
	bits.Put(0, 1).Put(static_cast<uint32_t>(word), 8);
}
void Match(axBitPacker &bits, int distance, int length) {
	bits.Put(1, 1).Put(static_cast<uint32_t>(distance), 11).Put(static_cast<uint32_t>(length - 3), 5);
}

TEST(CompressorLZSS, MatchesNeverPassTheWordBeingCoded) {
	axBitPacker bits;
	Literal(bits, 'a');
	Literal(bits, 'b');
	Literal(bits, 'c');
	Match(bits, 3, 3);
	Match(bits, 3, 3);
	EXPECT_EQ(CompressBytes(axCompressor::AllocLZSS, "abcabcabc"), bits.bytes);
}

TEST(CompressorLZSS, RunsDoubleTheirMatches) {
	axBitPacker bits;
	for (int i = 0; i < 3; i++) {
		Literal(bits, 'x');
	}
	Match(bits, 3, 3);
	Match(bits, 6, 6);
	Match(bits, 12, 12);
	Match(bits, 11, 11);
	EXPECT_EQ(CompressBytes(axCompressor::AllocLZSS, std::string(35, 'x')), bits.bytes);
}

// The first match to reach the limit of 34 is cut to 33 and keeps its distance.
TEST(CompressorLZSS, LongMatchesAreCutAtTheLimit) {
	axBitPacker bits;
	for (int i = 0; i < 3; i++) {
		Literal(bits, 'z');
	}
	Match(bits, 3, 3);
	Match(bits, 6, 6);
	Match(bits, 12, 12);
	Match(bits, 24, 24);
	Match(bits, 34, 33);
	Match(bits, 19, 19);
	EXPECT_EQ(CompressBytes(axCompressor::AllocLZSS, std::string(100, 'z')), bits.bytes);
}

TEST(CompressorLZSS, WordAlignedItems) {
	axBitPacker bits;
	for (char c : std::string("abcd")) {
		bits.Put(0, 8).Put(static_cast<uint32_t>(c), 8);
	}
	bits.Put(1, 8).Put(4, 16);
	bits.Put(1, 8).Put(4, 16);
	EXPECT_EQ(CompressBytes(axCompressor::AllocLZSS_WordAligned, "abcdabcdabcd"), bits.bytes);
	// 1000 equal bytes: matches up to 258 bytes.
	const std::string run(1000, 'r');
	const std::string coded = CompressBytes(axCompressor::AllocLZSS_WordAligned, run);
	EXPECT_LT(coded.size(), 40u);
	EXPECT_EQ(DecompressBytes(axCompressor::AllocLZSS_WordAligned, coded, run.size()), run);
}

// Each block of 65535 bytes is coded on its own.
TEST(CompressorLZSS, BlocksNeverReferToEarlierOnes) {
	const std::string block = RandomBytes(65535);
	const std::string one = CompressBytes(axCompressor::AllocLZSS, block);
	const std::string two = CompressBytes(axCompressor::AllocLZSS, block + block);
	EXPECT_LE(two.size(), 2 * one.size());
	EXPECT_GE(two.size() + 1, 2 * one.size());
	EXPECT_EQ(DecompressBytes(axCompressor::AllocLZSS, two, two.size() * 0 + 2 * block.size()), block + block);
}

TEST(CompressorLZSS, RefusesMatchesOutsideTheBlock) {
	struct refusal_t {
		const char *name;
		int distance;
	};
	for (const refusal_t &c : { refusal_t{ "distance 0", 0 }, refusal_t{ "before the start", 2 } }) {
		SCOPED_TRACE(c.name);
		axBitPacker bits;
		Literal(bits, 'a');
		Match(bits, c.distance, 5);
		Literal(bits, 'b');
		EXPECT_EQ(DecompressBytes(axCompressor::AllocLZSS, bits.bytes, 10), "a");
	}
}

TEST(CompressorLZSS, OneRepeatedByteFillsWholeBlocks) {
	const std::string run(200000, '\0');
	const std::string coded = CompressBytes(axCompressor::AllocLZSS, run);
	EXPECT_LT(coded.size(), 20000u);
	EXPECT_EQ(DecompressBytes(axCompressor::AllocLZSS, coded, run.size(), 8, 10), run);
}

}
