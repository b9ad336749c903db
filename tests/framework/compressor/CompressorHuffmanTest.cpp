// The adaptive Huffman compressor: first bytes, its tree and its ratio.
#include <gtest/gtest.h>

#include "framework/compressor/CompressorHuffman.h"
#include "tests/framework/compressor/CompressorTestData.h"

namespace {

// A byte's first appearance goes out with its highest bit first. 'A' is 01000001, and packing
// those bits from the bottom of the output byte upwards gives 10000010, or 0x82. The second 'A' is
// already a leaf one step from the root, so it costs a single 1 bit, which opens the next byte as
// 0x01.
TEST(CompressorHuffman, FirstBytesAreSentWhole) {
	EXPECT_EQ(CompressBytes(axCompressor::AllocHuffman, "A"), Bytes({ 0x82 }));
	EXPECT_EQ(CompressBytes(axCompressor::AllocHuffman, "AA"), Bytes({ 0x82, 0x01 }));
	EXPECT_EQ(DecompressBytes(axCompressor::AllocHuffman, Bytes({ 0x82 }), 1), "A");
	EXPECT_EQ(DecompressBytes(axCompressor::AllocHuffman, Bytes({ 0x82, 0x01 }), 2), "AA");
}

// The list runs upwards by weight: the node for unseen bytes at 0, then the leaf at 2, then the
// root at 0 + 2 = 2. Nodes of equal weight share a leader cell, which points at the last of them
// in the list, here the root.
TEST(CompressorHuffman, ListAfterTwoEqualBytes) {
	axMemoryFile out("out");
	auto huffman = std::make_unique<axCompressor_Huffman>();
	huffman->Init(&out, true, 8);
	huffman->Write("AA", 2);
	const axCompressor_Huffman::huffmanNode_t *nyt = huffman->ListHead();
	ASSERT_NE(nyt->next, nullptr);
	const axCompressor_Huffman::huffmanNode_t *leaf = nyt->next;
	ASSERT_NE(leaf->next, nullptr);
	const axCompressor_Huffman::huffmanNode_t *root = leaf->next;
	EXPECT_EQ(nyt->symbol, 256);
	EXPECT_EQ(nyt->weight, 0);
	EXPECT_EQ(leaf->symbol, 'A');
	EXPECT_EQ(leaf->weight, 2);
	EXPECT_EQ(root, huffman->Root());
	EXPECT_EQ(root->weight, 2);
	EXPECT_EQ(root->next, nullptr);
	EXPECT_EQ(root->leaderCell->leader, root);
	EXPECT_EQ(leaf->leaderCell, root->leaderCell);
}

TEST(CompressorHuffman, EveryByteValueUsesTheWholeTree) {
	std::string all;
	for (int i = 0; i < 256; i++) {
		all.push_back(static_cast<char>(i));
	}
	axMemoryFile out("out");
	auto huffman = std::make_unique<axCompressor_Huffman>();
	huffman->Init(&out, true, 8);
	huffman->Write(all.data(), 256);
	// 256 byte leaves and the leaf for unseen bytes make 257, and a binary tree joins them with
	// 256 inner nodes: 513.
	EXPECT_EQ(huffman->NodesUsed(), 513);
	huffman->FinishCompress();
	EXPECT_EQ(DecompressBytes(axCompressor::AllocHuffman, out.bytes, 256), all);
}

TEST(CompressorHuffman, RatioCountsBothSides) {
	const std::string text = TextBytes(50000);
	axMemoryFile out("out");
	auto huffman = std::make_unique<axCompressor_Huffman>();
	huffman->Init(&out, true, 8);
	huffman->Write(text.data(), static_cast<int>(text.size()));
	huffman->FinishCompress();
	// The ratio is the percentage saved, measured against the input. The output size is taken
	// after FinishCompress so that the flushed tail counts too.
	const float expected = (50000.0f - static_cast<float>(out.bytes.size())) * 100.0f / 50000.0f;
	EXPECT_FLOAT_EQ(huffman->GetCompressionRatio(), expected);
	EXPECT_GT(expected, 30.0f);
}

}
