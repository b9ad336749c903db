// The Huffman coding of declaration texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/decl/DeclHuffman.h"
#include "tests/framework/decl/DeclTest.h"

namespace {

// Turns text into Huffman codes and back, and checks the sizes as well as the round trip.
// SetupHuffman builds the codes and must run before Code or Decode, which SetUp sees to. The last
// test reads the frequencies through the console command instead.
class DeclHuffman : public axDeclTest {
protected:
	void SetUp() override {
		axDeclTest::SetUp();
		axDeclHuffman::SetupHuffman();
	}

	std::vector<unsigned char> Code(const std::string &text) {
		// Three bytes a character are enough, since the longest code has 22 bits. The extra byte
		// keeps the buffer from being empty for an empty text. The returned length then cuts it to
		// size.
		std::vector<unsigned char> out(text.size() * 3 + 1);
		out.resize(axDeclHuffman::HuffmanCompressText(text.data(), static_cast<int>(text.size()), out.data(),
			static_cast<int>(out.size())));
		return out;
	}
	std::string Decode(const std::vector<unsigned char> &coded, size_t length) {
		// Filled with 'x', so that the closing zero checked below can only come from the decoder.
		std::vector<char> out(length + 1, 'x');
		axDeclHuffman::DecompressText(out.data(), static_cast<int>(length), coded.data(),
			static_cast<int>(coded.size()));
		EXPECT_EQ(out[length], '\0');
		return std::string(out.data(), length);
	}
};

TEST_F(DeclHuffman, TheLettersAbcTakeTwoBytes) {
	EXPECT_EQ(Code("abc"), (std::vector<unsigned char>{0x6C, 0xFE}));
	EXPECT_EQ(Decode(Code("abc"), 3), "abc");
	EXPECT_EQ(axDeclHuffman::MaxBits(), 22);
}

TEST_F(DeclHuffman, EmptyTextCodesToNothing) {
	EXPECT_TRUE(Code("").empty());
	EXPECT_EQ(Decode({}, 0), "");
}

TEST_F(DeclHuffman, EveryByteValueRoundTrips) {
	std::string all;
	// The range includes the zero byte, so the coder must go by the length and not stop at a
	// terminator.
	for (int i = 255; i >= 0; i--) {
		all += static_cast<char>(i);
	}
	const std::vector<unsigned char> coded = Code(all);
	EXPECT_LE(coded.size(), all.size() * 3);
	EXPECT_EQ(Decode(coded, all.size()), all);
	// Bytes of localised text are rare: 22 bits each.
	EXPECT_EQ(Code(std::string(8, '\xe9')).size(), 22u);
}

TEST_F(DeclHuffman, DeclarationTextShrinks) {
	const std::string text = "entityDef monster_imp {\n\t\"inherit\"\t\"monster_base\"\n\t\"health\"\t\"60\"\n}\n"
							 "textures/base/wall\n{\n\tqer_editorimage textures/base/wall.tga\n}\n";
	const std::vector<unsigned char> coded = Code(text);
	EXPECT_LT(coded.size(), text.size() * 3 / 4);
	EXPECT_EQ(Decode(coded, text.size()), text);
}

TEST_F(DeclHuffman, FrequencyListReportsTheRatioSoFar) {
	StartDecls();
	const std::string listed = Printed("listHuffmanFrequencies");
	EXPECT_EQ(listed.find("// compression ratio = "), 0u);
	EXPECT_NE(listed.find("%\nstatic int huffmanFrequencies[] = {\n\t0x00000001, 0x00000001,"), std::string::npos);
	EXPECT_NE(listed.find("\t0x00000001, 0x00078fb6, 0x000352a7, 0x00000002,"), std::string::npos);
	EXPECT_EQ(listed.substr(listed.size() - 4), ",\n}\n");
}

} // namespace
