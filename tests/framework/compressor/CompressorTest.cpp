// Every compressor kind's round trips and the calls it refuses.
#include <gtest/gtest.h>

#include "framework/compressor/Compressor.h"
#include "lib/core/Exception.h"
#include "tests/framework/compressor/CompressorTestData.h"
#include "tests/support/RecordingCommon.h"

namespace {

// One row of the tables below: a factory, the word length handed to Init, and whether the round
// trip may cut the data into pieces.
struct kind_t {
	const char *name;
	compressorFactory_t alloc;
	int wordLength;
	// Run-length streams are written and read in one piece, as messages
	// are: every write ends with a group read past its end, and a group
	// that straddles the end of a read is not kept for the next.
	bool whole;
};

// GoogleTest finds this by argument lookup and prints the name in failure messages instead of the
// struct's raw bytes.
void PrintTo(const kind_t &kind, std::ostream *os) {
	*os << kind.name;
}

// The names become test name suffixes, so they have to stay unique and be made of letters, digits
// and underscores.
const kind_t kinds[] = {
	{ "None", axCompressor::AllocNone, 8, false },
	{ "BitStream", axCompressor::AllocBitStream, 8, false },
	{ "RunLength", axCompressor::AllocRunLength, 8, true },
	{ "RunLength3", axCompressor::AllocRunLength, 3, true },
	{ "RunLength_ZeroBased", axCompressor::AllocRunLength_ZeroBased, 8, true },
	{ "RunLength_ZeroBased3", axCompressor::AllocRunLength_ZeroBased, 3, true },
	{ "Huffman", axCompressor::AllocHuffman, 8, false },
	{ "Arithmetic", axCompressor::AllocArithmetic, 8, false },
	{ "LZSS", axCompressor::AllocLZSS, 8, false },
	{ "LZSS_WordAligned", axCompressor::AllocLZSS_WordAligned, 8, false },
	{ "LZW", axCompressor::AllocLZW, 8, false },
};

class CompressorRoundTrip : public testing::TestWithParam<kind_t> {
protected:
	// A chunk of 0 means one piece, which is forced for the kinds marked whole. The size check
	// must come first and leave the function on failure, since std::mismatch walks the input for
	// as long as back lasts. The comparison sits in EXPECT_TRUE so that a failure reports an
	// offset and not the whole strings.
	void RoundTrip(const std::string &input, size_t writeChunk, size_t readChunk) {
		const kind_t &kind = GetParam();
		const std::string stream = CompressBytes(kind.alloc, input, kind.wordLength, kind.whole ? 0 : writeChunk);
		const std::string back =
			DecompressBytes(kind.alloc, stream, input.size(), kind.wordLength, kind.whole ? 0 : readChunk);
		ASSERT_EQ(back.size(), input.size());
		EXPECT_TRUE(back == input) << "first difference at "
								   << std::mismatch(back.begin(), back.end(), input.begin()).first - back.begin();
	}
};

// With no input the helpers call neither Write nor Read, so this covers Init and FinishCompress on
// their own.
TEST_P(CompressorRoundTrip, Empty) {
	RoundTrip(std::string(), 0, 0);
}

TEST_P(CompressorRoundTrip, SmallInputs) {
	for (const std::string &input : { std::string("a"), std::string(1, '\0'), std::string(1, '\xff'),
			 std::string("abcabcabc"), std::string(35, 'x'), std::string(300, '\7'), std::string(257, '\xff') }) {
		SCOPED_TRACE(input.size());
		RoundTrip(input, 0, 0);
	}
}

TEST_P(CompressorRoundTrip, Runs) {
	// The write and read pieces differ in size, so a boundary on one side usually falls inside a
	// piece on the other.
	RoundTrip(RunBytes(200000), 7000, 5000);
}

TEST_P(CompressorRoundTrip, Random) {
	RoundTrip(RandomBytes(150000), 65536, 9999);
}

TEST_P(CompressorRoundTrip, Text) {
	// One byte to a Write call makes the state kept between calls carry the whole stream.
	RoundTrip(TextBytes(100000), 1, 4096);
}

// Large inputs cross every block, chunk and dictionary limit; the
// big-endian build under emulation takes the smaller size.
TEST_P(CompressorRoundTrip, Large) {
	const size_t size = VORN3_ROUND_TRIP_BYTES;
	// Text, noise and runs share one stream, so an adaptive model has to cope with data that
	// changes its character midway.
	RoundTrip(TextBytes(size / 2) + RandomBytes(size / 4, 9) + RunBytes(size / 4), 100000, 70000);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CompressorRoundTrip, testing::ValuesIn(kinds),
	[](const testing::TestParamInfo<kind_t> &info) { return std::string(info.param.name); });

TEST(Compressor, SeekIsAnErrorOnEveryKind) {
	axCommonRecording recording;
	axMemoryFile file("file");
	for (const kind_t &kind : kinds) {
		std::unique_ptr<axCompressor> compressor(kind.alloc());
		compressor->Init(&file, true, kind.wordLength);
		for (fsSeekOrigin_t origin : { FS_FROM_CURRENT, FS_FROM_END, FS_FROM_START }) {
			EXPECT_THROW(compressor->Seek(10, origin), axException) << kind.name;
		}
	}
	// Three origins for each kind, one recorded error per call. The count is asserted before the
	// first entry is read.
	ASSERT_EQ(recording->errors.size(), 3 * std::size(kinds));
	EXPECT_EQ(recording->errors[0], "cannot seek on axCompressor");
}

// The compressors share one file and are destroyed inside the loop, so the position check at the
// end also shows that neither these calls nor the destructors moved it.
TEST(Compressor, WrongDirectionAndEmptyCallsDoNothing) {
	axMemoryFile file("file", "abcdef");
	for (const kind_t &kind : kinds) {
		char buffer[4] = {};
		std::unique_ptr<axCompressor> reader(kind.alloc());
		reader->Init(&file, false, kind.wordLength);
		EXPECT_EQ(reader->Read(buffer, 0), 0) << kind.name;
		std::unique_ptr<axCompressor> writer(kind.alloc());
		writer->Init(&file, true, kind.wordLength);
		EXPECT_EQ(writer->Read(buffer, 4), 0) << kind.name;
		EXPECT_EQ(writer->Write(buffer, 0), 0) << kind.name;
	}
	EXPECT_EQ(file.position, 0u);
}

TEST(Compressor, FileQueriesGoToTheUnderlyingFile) {
	axMemoryFile file("dir/file", "abcdef", 1234);
	file.position = 2;
	std::unique_ptr<axCompressor> compressor(axCompressor::AllocLZW());
	EXPECT_STREQ(compressor->GetFullPath(), "");
	EXPECT_EQ(compressor->Length(), 0);
	compressor->Init(&file, false, 8);
	EXPECT_STREQ(compressor->GetFullPath(), "dir/file");
	// Length is that of the entire file, not the four bytes after the position, and Tell gives the
	// file's own position, set before Init.
	EXPECT_EQ(compressor->Length(), 6);
	EXPECT_EQ(compressor->Timestamp(), 1234);
	EXPECT_EQ(compressor->Tell(), 2);
}

}
