// The arithmetic compressor: its model, chunk markers and shrinking.
#include <gtest/gtest.h>

#include "framework/compressor/CompressorArithmetic.h"
#include "tests/framework/compressor/CompressorTestData.h"

namespace {

TEST(CompressorArithmetic, ModelAfterOneZeroByte) {
	axMemoryFile out("out");
	auto coder = std::make_unique<axCompressor_Arithmetic>();
	coder->Init(&out, true, 8);
	coder->Write("", 1);
	EXPECT_EQ(coder->SymbolRange(0).low, 0);
	EXPECT_EQ(coder->SymbolRange(0).high, 2);
	EXPECT_EQ(coder->SymbolRange(1).low, 2);
	EXPECT_EQ(coder->SymbolRange(1).high, 3);
	EXPECT_EQ(coder->TotalCount(), 257);
}

// The byte after a full chunk closes it with the marker; the reader reads
// across it with a fresh model.
TEST(CompressorArithmetic, ChunksAreSeparatedByTheMarker) {
	const std::string one = std::string(16384, 'q');
	const std::string coded = CompressBytes(axCompressor::AllocArithmetic, one);
	const std::string more = CompressBytes(axCompressor::AllocArithmetic, one + "r");
	ASSERT_GT(more.size(), coded.size());
	EXPECT_NE(more.find('\xff', coded.size() - 2), std::string::npos);
	EXPECT_EQ(DecompressBytes(axCompressor::AllocArithmetic, more, 16385), one + "r");
	EXPECT_EQ(DecompressBytes(axCompressor::AllocArithmetic, coded, 16384), one);
}

TEST(CompressorArithmetic, ShrinksSkewedData) {
	const std::string text = TextBytes(40000);
	const std::string coded = CompressBytes(axCompressor::AllocArithmetic, text);
	EXPECT_LT(coded.size(), text.size() * 3 / 4);
	EXPECT_EQ(DecompressBytes(axCompressor::AllocArithmetic, coded, text.size(), 8, 333), text);
}

}
