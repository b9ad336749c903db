// The compressors' bit stream: packing, unreading and the end of the file.
#include <gtest/gtest.h>

#include "framework/compressor/CompressorBitStream.h"
#include "tests/framework/compressor/CompressorTestData.h"

namespace {

// The bit operations, reached from a test.
class axBitStreamProbe : public axCompressor_BitStream {
public:
	using axCompressor_BitStream::InitCompressionBuffer;
	using axCompressor_BitStream::ReadBits;
	using axCompressor_BitStream::UnreadBits;
	using axCompressor_BitStream::WriteBits;
};

// The returned bytes are what reached the file, so FinishCompress has to run before they are read:
// it pushes out the last, partly filled byte. The writer starts with a null, empty input area
// because these cases feed it fields directly.
std::string WrittenBits(std::initializer_list<std::pair<uint32_t, int>> fields) {
	axMemoryFile out("out");
	auto probe = std::make_unique<axBitStreamProbe>();
	probe->Init(&out, true, 8);
	probe->InitCompressionBuffer(nullptr, 0);
	for (const auto &field : fields) {
		probe->WriteBits(field.first, field.second);
	}
	probe->FinishCompress();
	return out.bytes;
}

TEST(CompressorBitStream, WriteBitsPacksLeastSignificantFirst) {
	// 5 is 101 and fills bits 0-2, then the 1 lands on bit 3, giving 1101, or 0x0D.
	EXPECT_EQ(WrittenBits({ { 5, 3 }, { 1, 1 } }), Bytes({ 0x0D }));
	// Nine set bits fill one byte and spill bit 8 into the lowest bit of the next.
	EXPECT_EQ(WrittenBits({ { 0x1FF, 9 } }), Bytes({ 0xFF, 0x01 }));
	// A width of 0 emits nothing, whatever the value holds.
	EXPECT_EQ(WrittenBits({ { 0xFFFFFFFF, 0 } }), "");
	EXPECT_EQ(WrittenBits({ { 0x12345678, 32 } }), Bytes({ 0x78, 0x56, 0x34, 0x12 }));
}

TEST(CompressorBitStream, UnreadBitsGivesTheSameBitsAgain) {
	const std::string input = Bytes({ 0xB5, 0x3C, 0x0F });
	auto probe = std::make_unique<axBitStreamProbe>();
	probe->Init(nullptr, true, 8);
	probe->InitCompressionBuffer(reinterpret_cast<const uint8_t *>(input.data()), 3);
	// B5 is 10110101: its low three bits are 101, or 5, and the five above them are 10110, or
	// 0x16.
	EXPECT_EQ(probe->ReadBits(3), 5);
	probe->UnreadBits(3);
	EXPECT_EQ(probe->ReadBits(3), 5);
	EXPECT_EQ(probe->ReadBits(5), 0x16);
	probe->UnreadBits(8);
	EXPECT_EQ(probe->ReadBits(8), 0xB5);
	EXPECT_EQ(probe->ReadBits(6), 0x3C);
	// Back across a byte boundary: bit 7 of B5, then bits 0-5 of 3C.
	probe->UnreadBits(7);
	EXPECT_EQ(probe->ReadBits(7), 0x79);
	// Bits 6-7 of 3C, the byte 0F and two bits past the end.
	EXPECT_EQ(probe->ReadBits(12), 0x3C);
	// Past the end of a caller's area the missing bits are 0.
	EXPECT_EQ(probe->ReadBits(8), 0);
	EXPECT_EQ(probe->ReadBits(0), 0);
}

TEST(CompressorBitStream, PassesBytesThroughInStagingBufferPieces) {
	const std::string input = RandomBytes(70000);
	axMemoryFile out("out");
	std::unique_ptr<axCompressor> compressor(axCompressor::AllocBitStream());
	compressor->Init(&out, true, 8);
	EXPECT_EQ(compressor->Write(input.data(), 70000), 70000);
	// One full staging buffer of 65536 bytes has gone out; the other 4464 wait for FinishCompress.
	EXPECT_EQ(out.bytes.size(), 65536u);
	compressor->FinishCompress();
	EXPECT_EQ(out.bytes, input);
	EXPECT_FLOAT_EQ(compressor->GetCompressionRatio(), 0.0f);
}

TEST(CompressorBitStream, ReadStopsAtTheEndOfTheFile) {
	axMemoryFile in("in", "abc");
	std::unique_ptr<axCompressor> compressor(axCompressor::AllocBitStream());
	compressor->Init(&in, false, 8);
	char buffer[8] = {};
	EXPECT_EQ(compressor->Read(buffer, 2), 2);
	// One byte is left for a request of six, so the count is short, and the zeroed buffer supplies
	// the terminator for the comparison below.
	EXPECT_EQ(compressor->Read(buffer + 2, 6), 1);
	EXPECT_EQ(std::string(buffer), "abc");
	EXPECT_EQ(compressor->Read(buffer, 6), 0);
}

TEST(CompressorNone, PassesBytesAndHasNoRatio) {
	axMemoryFile out("out");
	std::unique_ptr<axCompressor> compressor(axCompressor::AllocNone());
	compressor->Init(&out, true, 8);
	EXPECT_EQ(compressor->Write("hello", 5), 5);
	compressor->FinishCompress();
	EXPECT_EQ(out.bytes, "hello");
	EXPECT_FLOAT_EQ(compressor->GetCompressionRatio(), 0.0f);
}

}
