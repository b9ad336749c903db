// The RoQ writer's chunks: the header, codebooks, cell codes, motion, repeats and refusals.
#include <string>
#include <vector>

#include "lib/core/Exception.h"
#include "tests/tools/roq/RoqTest.h"

namespace {

// The writer over cells the test lays out for a picture of its size, with
// a codebook block whose 4 x 4 entry e names the 2 x 2 entries e, e + 1,
// e + 2 and e + 3 (modulo 256) and whose 2 x 2 entry e holds bytes of e.
class RoqWriterTest : public axRoqTest {
protected:
	void Start(int width, int height, int frames = 3) {
		encoder = std::make_unique<axRoqEncoder>();
		roqEncoder = encoder.get();
		axRoqImage *image = new axRoqImage;
		image->allocate(width, height);
		encoder->setStream(nullptr, nullptr, image, frames);
		encoder->initRoQFile("out.roq");
		uint8_t block[ROQ_CODEBOOK_BLOCK] = {};
		for (int e = 0; e < 256; e++) {
			for (int k = 0; k < 6; k++) {
				block[e * 6 + k] = static_cast<uint8_t>(e + k);
			}
			for (int q = 0; q < 4; q++) {
				block[ROQ_CODEBOOK4_OFFSET + e * 4 + q] = static_cast<uint8_t>(e + q);
			}
		}
		encoder->copyCodebook(block);
		cels.assign(static_cast<size_t>(RoQ_NumQuadCels(width, height)), roqQuadCel_t{});
	}
	// Slot i as a cell of the size and coding.
	roqQuadCel_t &Cel(int i, int size, int type) {
		cels[i].size = static_cast<uint8_t>(size);
		cels[i].type = type;
		return cels[i];
	}
	// The file so far, from the byte after the header chunk.
	std::string Written() {
		encoder->closeRoQFile();
		return File("out.roq");
	}

	std::vector<roqQuadCel_t> cels;
};

std::string Bytes(std::initializer_list<int> values) {
	std::string out;
	for (int v : values) {
		out += static_cast<char>(v);
	}
	return out;
}

// Kind, size and argument of the chunk at the offset.
struct chunk_t {
	int kind;
	uint32_t size;
	int argument;
};

chunk_t ChunkAt(const std::string &file, size_t at) {
	auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(file.at(at + i))); };
	return {static_cast<int>(byte(0) | byte(1) << 8), byte(2) | byte(3) << 8 | byte(4) << 16 | byte(5) << 24,
		static_cast<int>(byte(6) | byte(7) << 8)};
}

TEST_F(RoqWriterTest, TheHeaderAndTheInformationOfTheCodedSize) {
	struct case_t {
		int width, height;
		std::string info;
	};
	const std::vector<case_t> cases = {
		{320, 240, Bytes({0x01, 0x10, 0x08, 0, 0, 0, 0, 0, 0x40, 0x01, 0xF0, 0x00, 0x08, 0x00, 0x04, 0x00})},
		{100, 70, Bytes({0x01, 0x10, 0x08, 0, 0, 0, 0, 0, 0x60, 0x00, 0x40, 0x00, 0x08, 0x00, 0x04, 0x00})},
	};
	for (const case_t &c : cases) {
		Start(c.width, c.height);
		encoder->initRoQPatterns();
		const std::string file = Written();
		ASSERT_EQ(file.size(), 24u);
		EXPECT_EQ(file.substr(0, 8), Bytes({0x84, 0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0x1E, 0x00}));
		EXPECT_EQ(file.substr(8), c.info) << c.width << " x " << c.height;
	}
	EXPECT_NE(common->printed.find("initRoQFile: out.roq\n"), std::string::npos);
	EXPECT_NE(common->printed.find("initRoQPatterns: outputting 8 bytes to RoQ_INFO\n"), std::string::npos);
	EXPECT_EQ(files.openFiles, 0);
}

TEST_F(RoqWriterTest, TheFirstFrameWritesTheWholeTableThenReducedOnesNumberTheirEntries) {
	Start(16, 16);
	// Frame 1: one SLD cell of entry 7; the whole table whatever is used.
	Cel(1, 8, SLD).cb4Index = 7;
	encoder->writeFrame(cels.data());
	// Frame 2: PAT of 4 x 4 entries 10 and 11 (2 x 2 entries 10 ... 14);
	// the first 8 x 8 cell split, its children PAT 11, PAT 10, MOT, MOT.
	Cel(1, 8, SPLIT);
	Cel(2, 4, PAT).cb4Index = 11;
	Cel(3, 4, PAT).cb4Index = 10;
	Cel(4, 4, MOT);
	Cel(5, 4, MOT);
	encoder->writeFrame(cels.data());
	const std::string file = Written();

	size_t at = 8 + 16;
	const chunk_t whole = ChunkAt(file, at);
	EXPECT_EQ(whole.kind, 0x1002);
	EXPECT_EQ(whole.size, 2560u);
	EXPECT_EQ(whole.argument, 0);
	at += 8 + 2560;
	const chunk_t firstVQ = ChunkAt(file, at);
	EXPECT_EQ(firstVQ.kind, 0x1011);
	// The one code 2 in bits 15-14, then entry 7.
	EXPECT_EQ(file.substr(at + 8, firstVQ.size), Bytes({0x00, 0x80, 7}));
	at += 8 + firstVQ.size;

	const chunk_t reduced = ChunkAt(file, at);
	EXPECT_EQ(reduced.kind, 0x1002);
	EXPECT_EQ(reduced.size, 5u * 6 + 2u * 4);
	EXPECT_EQ(reduced.argument, 0x0502);
	// 2 x 2 entries 10 ... 14 whole, then 4 x 4 entries 10 and 11 as the
	// positions of their quadrants.
	std::string expected;
	for (int e = 10; e <= 14; e++) {
		expected += Bytes({e, e + 1, e + 2, e + 3, e + 4, e + 5});
	}
	expected += Bytes({0, 1, 2, 3, 1, 2, 3, 4});
	EXPECT_EQ(file.substr(at + 8, reduced.size), expected);
	at += 8 + reduced.size;
	const chunk_t vq = ChunkAt(file, at);
	// Codes 3 (split), 2, 2, 0, 0: entries 11 and 10 are 1 and 0.
	EXPECT_EQ(file.substr(at + 8, vq.size), Bytes({0x00, 0xE8, 1, 0}));
	EXPECT_EQ(at + 8 + vq.size, file.size());
	EXPECT_NE(common->printed.find("writeFrame: really used 5 2x2 cels\nwriteFrame: really used 2 4x4 cels\n"),
		std::string::npos);
}

TEST_F(RoqWriterTest, ThreeAndTwoEntriesMakeTheTwentySixByteChunk) {
	Start(16, 16);
	encoder->writeFrame(cels.data());
	// 4 x 4 entries 0 and 1 name 2 x 2 entries 0 ... 4: five, so two CCC
	// cells over entries 0, 1 and 2 and an SLD of an entry naming them.
	uint8_t block[ROQ_CODEBOOK_BLOCK] = {};
	for (int q = 0; q < 4; q++) {
		block[ROQ_CODEBOOK4_OFFSET + 40 * 4 + q] = static_cast<uint8_t>(q % 3);
		block[ROQ_CODEBOOK4_OFFSET + 90 * 4 + q] = static_cast<uint8_t>(2 - q % 3);
	}
	encoder->copyCodebook(block);
	Cel(1, 8, SLD).cb4Index = 90;
	Cel(6, 8, SLD).cb4Index = 40;
	Cel(11, 8, SPLIT);
	roqQuadCel_t &ccc = Cel(12, 4, CCC);
	for (int q = 0; q < 4; q++) {
		ccc.cb2Index[q] = static_cast<uint16_t>(q % 3);
	}
	encoder->writeFrame(cels.data());
	const std::string file = Written();
	const size_t at = 8 + 16 + 8 + 2560 + 8 + ChunkAt(file, 8 + 16 + 8 + 2560).size;
	const chunk_t reduced = ChunkAt(file, at);
	EXPECT_EQ(reduced.size, 26u);
	EXPECT_EQ(reduced.argument, 0x0302);
	// The 4 x 4 entries 40 and 90 become 0 and 1 and hold positions 0 ... 2.
	EXPECT_EQ(file.substr(at + 8 + 18, 8), Bytes({0, 1, 2, 0, 2, 1, 0, 2}));
	const chunk_t vq = ChunkAt(file, at + 8 + 26);
	// Codes 2, 2, 3, 3: SLD 90 is 1, 40 is 0, the CCC entries their positions.
	EXPECT_EQ(file.substr(at + 8 + 26 + 8, vq.size), Bytes({0x00, 0xAF, 1, 0, 0, 1, 2, 0}));
}

TEST_F(RoqWriterTest, AllEntriesInUseWriteTheWholeTableUnderTheirOwnNumbers) {
	// 256 PAT cells of a 128 x 128 picture use every 4 x 4 entry; another
	// frame's CCC cells use all 2 x 2 entries and no 4 x 4 one (whose
	// argument 0 players read as the whole table: it is written whole).
	for (const int kind : {PAT, CCC}) {
		SCOPED_TRACE(kind);
		Start(128, 128);
		encoder->writeFrame(cels.data());
		int used = 0;
		for (int i = 0; i < static_cast<int>(cels.size()); i++) {
			if (cels[i].size == 0 && i % 21 != 0 && (i % 21 - 1) % 5 == 0) {
				Cel(i, 8, SPLIT);
				for (int c = i + 1; c <= i + 4; c++) {
					roqQuadCel_t &cel = Cel(c, 4, kind);
					cel.cb4Index = static_cast<uint16_t>(255 - used % 256);
					for (int q = 0; q < 4; q++) {
						cel.cb2Index[q] = static_cast<uint16_t>((255 - used) & 255);
					}
					used++;
				}
			}
		}
		encoder->writeFrame(cels.data());
		const std::string file = Written();
		const size_t at = 8 + 16 + 8 + 2560 + 8 + ChunkAt(file, 8 + 16 + 8 + 2560).size;
		const chunk_t table = ChunkAt(file, at);
		EXPECT_EQ(table.size, 2560u);
		EXPECT_EQ(table.argument, 0);
		const chunk_t vq = ChunkAt(file, at + 8 + 2560);
		// The first cell is a split; then four cells of entry 255 by its own number.
		const std::string data = file.substr(at + 8 + 2560 + 8, vq.size);
		EXPECT_EQ(static_cast<uint8_t>(data[2]), 255);
	}
}

TEST_F(RoqWriterTest, EightAndNineCodesAndTheMotionByte) {
	Start(32, 16);
	encoder->writeFrame(cels.data());
	// Eight 8 x 8 cells: FCC of 0x8080 first, then MOT.
	Cel(1, 8, FCC).mot = 0x8080;
	for (const int i : {6, 11, 16, 22, 27, 32, 37}) {
		Cel(i, 8, MOT);
	}
	encoder->writeFrame(cels.data());
	// Nine: the first cell gone, the last split into PAT 5 and MOT (its
	// other children out of use).
	cels[1].size = 0;
	Cel(37, 8, SPLIT);
	Cel(38, 4, PAT).cb4Index = 5;
	Cel(39, 4, MOT);
	encoder->writeFrame(cels.data());
	const std::string file = Written();
	size_t at = 8 + 16 + 8 + 2560;
	at += 8 + ChunkAt(file, at).size;
	// Eight codes: word, the motion byte, the closing zero word.
	const chunk_t eight = ChunkAt(file, at);
	EXPECT_EQ(file.substr(at + 8, eight.size), Bytes({0x00, 0x40, 0x88, 0x00, 0x00}));
	at += 8 + eight.size;
	at += 8 + ChunkAt(file, at).size;
	// Codes 0 0 0 0 0 0 3 2 | 0: the word 0x000E, the PAT entry (position
	// 0), the ninth code alone in bits 15-14 of the next word.
	const chunk_t nine = ChunkAt(file, at);
	EXPECT_EQ(file.substr(at + 8, nine.size), Bytes({0x0E, 0x00, 0, 0x00, 0x00}));
}

TEST_F(RoqWriterTest, TheSixteenPixelFrameOfElevenBytes) {
	Start(16, 16);
	encoder->writeFrame(cels.data());
	Cel(1, 8, MOT);
	Cel(6, 8, FCC).mot = 0x8080;
	Cel(11, 8, SLD).cb4Index = 3;
	Cel(16, 8, SPLIT);
	Cel(17, 4, PAT).cb4Index = 3;
	Cel(18, 4, MOT);
	roqQuadCel_t &ccc = Cel(19, 4, CCC);
	for (int q = 0; q < 4; q++) {
		ccc.cb2Index[q] = static_cast<uint16_t>(3 + q);
	}
	Cel(20, 4, MOT);
	encoder->writeFrame(cels.data());
	const std::string file = Written();
	size_t at = 8 + 16 + 8 + 2560;
	at += 8 + ChunkAt(file, at).size;
	at += 8 + ChunkAt(file, at).size;
	const chunk_t vq = ChunkAt(file, at);
	EXPECT_EQ(vq.kind, 0x1011);
	EXPECT_EQ(vq.argument, 0);
	// Entry 3 names 2 x 2 entries 3 ... 6, positions 0 ... 3.
	EXPECT_EQ(file.substr(at + 8), Bytes({0x8C, 0x1B, 0x88, 0, 0, 0, 1, 2, 3, 0x00, 0x00}));
}

TEST_F(RoqWriterTest, RepeatsAndRefusals) {
	Start(16, 16);
	encoder->writeRepeatFrame();
	encoder->writeCodeBook(nullptr, 0, 0);
	EXPECT_EQ(Written().substr(8), Bytes({0x13, 0x10, 0, 0, 0, 0, 0, 0}));
	EXPECT_NE(common->printed.find(std::string(67, '*') + "\n"), std::string::npos);
	EXPECT_NE(common->printed.find("writeCodeBook: false VQ DATA!!!!\n"), std::string::npos);

	struct case_t {
		int type;
		uint16_t mot;
		const char *error;
	};
	const std::vector<case_t> cases = {
		{DEAD, 0, "dead cels in picture\n"},
		{7, 0, "writeFrame: an error occurred writing the frame\n"},
		{FCC, 0x7798, "writeFrame: FCC error -1,32 mean 0,0 at 8,0,8 rmse 9999.000000\n"},
	};
	for (const case_t &c : cases) {
		Start(16, 16);
		encoder->writeFrame(cels.data());
		roqQuadCel_t &cel = Cel(6, 8, c.type);
		cel.xat = 8;
		cel.mot = c.mot;
		cel.snr[FCC] = ROQ_UNTRIED;
		EXPECT_THROW(encoder->writeFrame(cels.data()), axException);
		ASSERT_FALSE(common->errors.empty());
		EXPECT_EQ(common->errors.back(), c.error);
		encoder->closeRoQFile();
	}

	for (const char *name : {"../out.roq", "/tmp/out.roq", ""}) {
		axRoqEncoder other;
		EXPECT_THROW(other.initRoQFile(name), axException);
		EXPECT_EQ(common->errors.back(), std::string("Unable to open output file ") + name + ".\n");
	}
	files.refuseWrites = true;
	EXPECT_THROW(encoder->initRoQFile("out.roq"), axException);
	EXPECT_EQ(common->errors.back(), "Unable to open output file out.roq.\n");
	EXPECT_EQ(files.openFiles, 0);
}

} // namespace
