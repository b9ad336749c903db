// DDS files: their names, precompressed uploads, refusals, writing and debugging pictures.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "framework/CVarSystem.h"
#include "renderer/GLConfig.h"
#include "renderer/image/ImageCVars.h"
#include "renderer/image/ImageDDS.h"
#include "tests/renderer/image/ImageManagerTest.h"

namespace {

using ImageDDSTest = ImageManagerTest;

// Writes the value little-endian, lowest byte first, whatever the host's own byte order:
// 0x20534444 becomes 44 44 53 20, the text "DDS ". It overwrites in place, so the string must
// already reach at least four bytes past the offset.
void Put32(std::string &bytes, size_t at, uint32_t value) {
	for (int i = 0; i < 4; i++) {
		bytes[at + i] = static_cast<char>(value >> (8 * i));
	}
}

// Reads back what Put32 stores, shifting in the highest byte first. The cast to uint8_t matters
// where char is signed: a byte such as 0xff would otherwise widen to a negative number and set all
// the higher bits.
uint32_t Get32(const std::string &bytes, size_t at) {
	uint32_t value = 0;
	for (int i = 3; i >= 0; i--) {
		value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
	}
	return value;
}

// Rounds both sides up to whole 4 x 4 blocks, because a compressed level can't hold part of a
// block. A 16 x 8 level with 16-byte blocks takes 4 * 2 * 16 = 128 bytes, and a 1 x 1 level still
// takes one whole block.
int LevelBytes(int width, int height, int blockBytes) {
	return ((width + 3) / 4) * ((height + 3) / 4) * blockBytes;
}

// A compressed DDS file: its header and every level filled with the level's
// number, with as many bytes as the levels need (less with cut).
std::string MakeDDS(const char *code, int width, int height, int levels, bool alphaFlag = false, size_t cut = 0) {
	// Any code but DXT1 gets 16-byte blocks, made-up codes included, so a file with an unknown
	// code is still of a plausible length and is refused for its code alone.
	const int blockBytes = std::string(code) == "DXT1" ? 8 : 16;
	std::string bytes(128, '\0');
	Put32(bytes, 0, 0x20534444);
	Put32(bytes, 4, 124);
	// The two values differ only in 0x20000, the bit that marks the mipmap count as valid, so a
	// file with one level doesn't claim to have a mip chain.
	Put32(bytes, DDS_FLAGS, levels > 1 ? 0xa1007 : 0x81007);
	Put32(bytes, DDS_HEIGHT, height);
	Put32(bytes, DDS_WIDTH, width);
	Put32(bytes, DDS_MIPMAP_COUNT, levels);
	Put32(bytes, DDS_PF_SIZE, 32);
	Put32(bytes, DDS_PF_FLAGS, DDPF_FOURCC | (alphaFlag ? DDPF_ALPHAPIXELS : 0));
	// Replaces four bytes with four, so the string keeps its length and the other header offsets
	// stay right.
	bytes.replace(DDS_PF_FOURCC, 4, code, 4);
	for (int level = 0; level < levels; level++) {
		// The fill is the level's index plus one: file level 0 holds ones, level 2 holds threes.
		// One byte of an uploaded level is then enough to tell which file level it came from.
		bytes.append(LevelBytes(width, height, blockBytes), static_cast<char>(level + 1));
		// Sides halve rounding down and stop at 1, so 16 x 8 goes on as 8 x 4, 4 x 2, 2 x 1 and 1
		// x 1.
		width = width > 1 ? width / 2 : 1;
		height = height > 1 ? height / 2 : 1;
	}
	// The cut comes off the end, which leaves the header whole and the last level short. It must
	// not exceed the file's size, as the unsigned subtraction would wrap and nothing would be cut.
	return bytes.substr(0, bytes.size() - cut);
}

// Switches texture compression on before each test, since without it a DDS file is refused
// whatever it holds. Tests of that refusal switch it off again themselves.
class PrecompressedTest : public ImageDDSTest {
protected:
	void SetUp() override {
		ImageDDSTest::SetUp();
		glConfig.hasTextureCompression = true;
	}
	// An image of the name that tries its DDS file.
	axImage *Try(const char *name, textureDepth_t depth = TD_DEFAULT) {
		axImage *image = imageManager->AllocImage(name);
		// Type and depth have to be set before the try, because the depth helps to decide whether
		// the file may be used, as the bump map test shows.
		image->type = TT_2D;
		image->depth = depth;
		// The result goes into a member because the image is the return value. The next call
		// overwrites it, so it has to be checked between two tries.
		tried = image->TryPrecompressedImage(true);
		return image;
	}
	bool tried = false;
};

// The cases pin the mapping down: slashes, backslashes and opening brackets become directory
// separators, a space right after one is dropped, and closing brackets and commas vanish. Only the
// first four separators make directories; the fifth turns into a space, as in "e f". Dots and the
// characters < > : | and the double quote become underscores.
TEST(DDSNameTest, SeparatorsAndForbiddenCharactersAreMapped) {
	const struct {
		const char *name;
		const char *file;
	} cases[] = {
		{"textures/base/wall", "dds/textures/base/wall.dds"},
		{"addnormals( a/b.tga, c )", "dds/addnormals/a/b_tga c .dds"},
		{"a\\b/c/d/e/f", "dds/a/b/c/d/e f.dds"},
		{"x<y>z:w|v\"u.t", "dds/x_y_z_w_v_u_t.dds"},
		{"heightmap( ( a ), 4 )", "dds/heightmap//a  4 .dds"},
	};
	for (const auto &c : cases) {
		axStr file;
		ImageProgramToDDSName(c.name, file);
		EXPECT_STREQ(file.Text(), c.file) << c.name;
	}
	axStr tga;
	// The third argument takes the place of the default .dds ending.
	ImageProgramToDDSName("textures/a", tga, ".tga");
	EXPECT_STREQ(tga.Text(), "dds/textures/a.tga");
}

TEST_F(PrecompressedTest, ACompressedFileUploadsEveryLevelFromItsBytes) {
	files.AddFile("dds/textures/wall.dds", MakeDDS("DXT5", 16, 8, 5), 10);
	axImage *image = Try("textures/wall");
	ASSERT_TRUE(tried);
	EXPECT_TRUE(image->precompressedFile);
	EXPECT_EQ(image->internalFormat, FMT_DXT5);
	EXPECT_EQ(image->uploadWidth, 16);
	EXPECT_EQ(image->uploadHeight, 8);
	EXPECT_EQ(image->timestamp, 10);
	const auto &levels = Texture(image).levels;
	ASSERT_EQ(levels.size(), 5u);
	const int sizes[][2] = {{16, 8}, {8, 4}, {4, 2}, {2, 1}, {1, 1}};
	for (int i = 0; i < 5; i++) {
		EXPECT_EQ(levels[i].level, i);
		EXPECT_EQ(levels[i].width, sizes[i][0]);
		EXPECT_EQ(levels[i].height, sizes[i][1]);
		// Builds the expected level from its size and fill: 128 bytes of 1 for 16 x 8, 32 bytes of
		// 2 for 8 x 4, then single 16-byte blocks of 3, 4 and 5.
		EXPECT_EQ(levels[i].pixels, std::vector<uint8_t>(LevelBytes(sizes[i][0], sizes[i][1], 16), i + 1));
	}
	EXPECT_EQ(files.openFiles, 0);

	const struct {
		const char *code;
		bool alpha;
		int format;
	} codes[] = {{"DXT1", false, FMT_DXT1}, {"DXT1", true, FMT_DXT1_ALPHA},
		{"DXT3", false, FMT_DXT3}, {"RXGB", false, FMT_DXT5}};
	// The alpha flag tells the two DXT1 formats apart, while RXGB is uploaded as plain DXT5. The
	// file is replaced under the same name in each round.
	for (const auto &c : codes) {
		files.AddFile("dds/textures/code.dds", MakeDDS(c.code, 8, 8, 1, c.alpha));
		axImage *coded = Try("textures/code");
		EXPECT_TRUE(tried) << c.code;
		EXPECT_EQ(coded->internalFormat, c.format) << c.code;
	}
}

TEST_F(PrecompressedTest, DownsizingSkipsTheLargerLevels) {
	cvarSystem->SetCVarInteger("image_downSize", 1);
	cvarSystem->SetCVarInteger("image_downSizeLimit", 256);
	files.AddFile("dds/big.dds", MakeDDS("DXT5", 1024, 1024, 11));
	axImage *image = imageManager->AllocImage("big");
	// Try isn't used here, because this flag has to be set between the allocation and the try.
	image->allowDownSize = true;
	ASSERT_TRUE(image->TryPrecompressedImage(true));
	const auto &levels = Texture(image).levels;
	// 1024 halves to 512 and then to the limit of 256, so two of the eleven levels are skipped and
	// nine remain. Those left are numbered from 0 again, or the texture would have no base level.
	ASSERT_EQ(levels.size(), 9u);
	EXPECT_EQ(levels[0].level, 0);
	EXPECT_EQ(levels[0].width, 256);
	// The file's third level.
	EXPECT_EQ(levels[0].pixels[0], 3);
}

TEST_F(PrecompressedTest, RefusalsLeaveTheSourceToLoad) {
	// Normal maps only use their files with rxgb compression.
	files.AddFile("dds/bump.dds", MakeDDS("DXT5", 8, 8, 1));
	cvarSystem->SetCVarInteger("image_useNormalCompression", 1);
	Try("bump", TD_BUMP);
	EXPECT_FALSE(tried);
	cvarSystem->SetCVarInteger("image_useNormalCompression", 2);
	Try("bump", TD_BUMP);
	EXPECT_TRUE(tried);

	// Low machine specs keep the lights' sources, whatever the case.
	files.AddFile("dds/lights/round.dds", MakeDDS("DXT1", 8, 8, 1));
	cvarSystem->SetCVarInteger("com_machineSpec", 2);
	Try("lights/round");
	EXPECT_FALSE(tried);
	Try("Lights/round");
	EXPECT_FALSE(tried);
	cvarSystem->SetCVarInteger("com_machineSpec", 0);
	Try("lights/round");
	EXPECT_TRUE(tried);

	// A source newer than its file.
	files.AddFile("dds/newer.dds", MakeDDS("DXT1", 8, 8, 1), 100);
	axImage *newer = imageManager->AllocImage("newer");
	// Set by hand to stand for the time of the source: 200 is newer than the file's 100 and
	// refuses it, while 50 is older and lets it be used.
	newer->timestamp = 200;
	EXPECT_FALSE(newer->TryPrecompressedImage(true));
	newer->timestamp = 50;
	EXPECT_TRUE(newer->TryPrecompressedImage(true));

	// Without compression or GL nothing is read.
	glConfig.hasTextureCompression = false;
	// The same file was accepted a few steps earlier, so only the missing compression can explain
	// this refusal.
	Try("lights/round");
	EXPECT_FALSE(tried);
	EXPECT_EQ(files.openFiles, 0);
}

TEST_F(PrecompressedTest, BadFilesAreRefusedBeforeAnythingIsUploaded) {
	const struct {
		const char *what;
		std::string bytes;
		const char *printed;
		const char *warning;
	} cases[] = {
		{"100 bytes", MakeDDS("DXT1", 8, 8, 1).substr(0, 100), "", ""},
		// Magic and header make 128 bytes.
		{"127 bytes", MakeDDS("DXT1", 8, 8, 1).substr(0, 127), "", ""},
		{"no magic", "XXXX" + MakeDDS("DXT1", 8, 8, 1).substr(4), "CheckPrecompressedImage( bad ): magic != 'DDS '\n",
			""},
		{"unknown code", MakeDDS("ABCD", 8, 8, 1), "", "Invalid compressed internal format\n"},
		{"last level cut", MakeDDS("DXT5", 16, 16, 5, false, 1), "", "Compressed levels run past the end of the file\n"},
		{"huge mip count", [] {
			 // A file with a single level claims 0x7fffffff of them, with the flag set that makes
			 // the count valid. The walk over the levels has to stop at the end of the data and
			 // not trust the header.
			 std::string bytes = MakeDDS("DXT5", 4, 4, 1);
			 Put32(bytes, DDS_FLAGS, 0xa1007);
			 Put32(bytes, DDS_MIPMAP_COUNT, 0x7fffffff);
			 return bytes;
		 }(),
			"", "Compressed levels run past the end of the file\n"},
		{"huge size", [] {
			 // A width of 2^30 makes 2^28 blocks, and times 16 bytes that is 2^32, which wraps to
			 // 0 in 32 bits. A check of the byte count alone could therefore pass, so the size
			 // itself has to be refused.
			 std::string bytes = MakeDDS("DXT5", 4, 4, 1);
			 Put32(bytes, DDS_WIDTH, 0x40000000);
			 return bytes;
		 }(),
			"", "Invalid compressed image size 1073741824 x 4\n"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.what);
		files.AddFile("dds/bad.dds", c.bytes);
		// Clearing in each round keeps the messages of one case from being taken for those of the
		// next.
		recording->Clear();
		// Taken just before the try, so that an equal count afterwards proves that no recorded
		// texture call was made for the bad file.
		const int calls = textureRecorder.calls;
		axImage *image = Try("bad");
		EXPECT_FALSE(tried);
		EXPECT_EQ(image->textureId, -1);
		EXPECT_EQ(textureRecorder.calls, calls);
		EXPECT_EQ(recording->printed, c.printed);
		// Compares the last warning, or an empty string if there was none, so cases that expect
		// silence also fail on an unexpected warning.
		EXPECT_EQ(recording->warnings.empty() ? "" : recording->warnings.back(), std::string(c.warning));
		EXPECT_EQ(files.openFiles, 0);
	}
	// Uncompressed files are not used.
	std::string plain = MakeDDS("DXT1", 8, 8, 1);
	// The rest of the file stays valid; only the pixel format flags change from a four-character
	// code to RGB.
	Put32(plain, DDS_PF_FLAGS, DDPF_RGB);
	files.AddFile("dds/bad.dds", plain);
	Try("bad");
	EXPECT_FALSE(tried);
}

TEST_F(PrecompressedTest, AnImageWrittenWhileMakingABuildReloadsToTheSameBlocks) {
	// Has to be set before the image is loaded, because the DDS file is written in the course of
	// ImageFromFile.
	cvarSystem->SetCVarBool("com_makingBuild", true);
	axTestPicture picture = MakeTestPicture(32, 16);
	files.AddFile("textures/wall.tga", MakeTGA(picture, 2, 24, false));
	axImage *source = imageManager->ImageFromFile("textures/wall", TF_DEFAULT, true, TR_REPEAT, TD_DEFAULT);
	ASSERT_NE(source->textureId, -1);
	ASSERT_EQ(source->internalFormat, FMT_DXT1);
	ASSERT_EQ(recording->printed.find("Writing precompressed image: dds/textures/wall.dds\n") != std::string::npos,
		true);
	ASSERT_EQ(files.files.count("dds/textures/wall.dds"), 1u);
	const std::string dds = files.files["dds/textures/wall.dds"].bytes;
	EXPECT_EQ(Get32(dds, DDS_FLAGS), 0xa1007u);
	// 32 x 16 has the levels 32, 16, 8, 4, 2 and 1 wide, which makes six.
	EXPECT_EQ(Get32(dds, DDS_MIPMAP_COUNT), 6u);
	// For a compressed file this field holds the bytes of the whole top level, here 8 * 4 * 8 =
	// 256, and not those of a row.
	EXPECT_EQ(Get32(dds, DDS_PITCH), static_cast<uint32_t>(LevelBytes(32, 16, 8)));
	EXPECT_EQ(Get32(dds, DDS_CAPS1), 0x401008u);
	EXPECT_EQ(dds.substr(DDS_PF_FOURCC, 4), "DXT1");

	axImage *reloaded = Try("textures/wall");
	ASSERT_TRUE(tried);
	const auto &written = Texture(source).levels;
	const auto &read = Texture(reloaded).levels;
	ASSERT_EQ(read.size(), written.size());
	for (size_t i = 0; i < read.size(); i++) {
		// The recorder's blocks are the first bytes of the level's pixels.
		const size_t size = LevelBytes(read[i].width, read[i].height, 8);
		ASSERT_EQ(read[i].pixels.size(), size);
		// The recorded pixels of a small level can be fewer than its 8-byte block, so only the
		// part that both sides have is compared and neither iterator runs past its end.
		const size_t compared = std::min(size, written[i].pixels.size());
		EXPECT_EQ(std::vector<uint8_t>(read[i].pixels.begin(), read[i].pixels.begin() + compared),
			std::vector<uint8_t>(written[i].pixels.begin(), written[i].pixels.begin() + compared));
	}
}

TEST_F(PrecompressedTest, UncompressedTexturesAreWrittenAsTheirReadBack) {
	cvarSystem->SetCVarBool("image_writePrecompressedTextures", true);
	// With compression off the texture stays RGBA8, which takes the writer down its uncompressed
	// path.
	cvarSystem->SetCVarBool("image_useCompression", false);
	axTestPicture picture = MakeTestPicture(4, 4, 0, false, true);
	files.AddFile("alpha.tga", MakeTGA(picture, 2, 32, false));
	axImage *image = imageManager->ImageFromFile("alpha", TF_DEFAULT, true, TR_REPEAT, TD_DEFAULT);
	ASSERT_EQ(image->internalFormat, FMT_RGBA8);
	const std::string dds = files.files["dds/alpha.dds"].bytes;
	// Three levels of 16, 4 and 1 texels at 4 bytes each make 84 bytes, after 128 bytes of magic
	// and header.
	ASSERT_EQ(dds.size(), 128u + (16 + 4 + 1) * 4);
	EXPECT_EQ(Get32(dds, DDS_FLAGS), 0x2100fu);
	// Here the pitch is one row of the top level, 4 texels of 4 bytes, unlike in a compressed
	// file.
	EXPECT_EQ(Get32(dds, DDS_PITCH), 16u);
	EXPECT_EQ(Get32(dds, DDS_PF_FLAGS), 0x41u);
	EXPECT_EQ(Get32(dds, DDS_PF_BITS), 32u);
	EXPECT_EQ(Get32(dds, DDS_PF_RED_MASK), 0xff0000u);
	// The red, green, blue and alpha masks lie one after another, 4 bytes each, so alpha is 12
	// bytes past red.
	EXPECT_EQ(Get32(dds, DDS_PF_RED_MASK + 12), 0xff000000u);
	// Level 0 in BGRA order.
	const std::vector<uint8_t> &level0 = Pixels(image);
	EXPECT_EQ(static_cast<uint8_t>(dds[128]), level0[2]);
	EXPECT_EQ(static_cast<uint8_t>(dds[129]), level0[1]);
	EXPECT_EQ(static_cast<uint8_t>(dds[130]), level0[0]);
	EXPECT_EQ(static_cast<uint8_t>(dds[131]), level0[3]);
}

TEST_F(PrecompressedTest, TheLevelCountLimitsWhatIsWritten) {
	cvarSystem->SetCVarBool("com_makingBuild", true);
	const struct {
		int width, height;
		// A full chain for 4096 has 13 levels, for 8192 it has 14 and for 16384 it has 15, so the
		// limit lies between the last two. A height of 1 keeps the big pictures small in memory,
		// as the longer side alone sets the count.
		bool written;
	} cases[] = {{4096, 4096, true}, {8192, 1, true}, {16384, 1, false}};
	for (const auto &c : cases) {
		axImage *image = LoadedImage("huge", c.width, c.height, FMT_DXT1);
		// Without this the file from the 8192 round would still be there and the last round would
		// seem to have written one.
		files.files.erase("dds/huge.dds");
		recording->Clear();
		image->R_WritePrecompressedImage();
		EXPECT_EQ(files.files.count("dds/huge.dds"), c.written ? 1u : 0u) << c.width;
		if (!c.written) {
			EXPECT_EQ(recording->warnings.back(), "R_WritePrecompressedImage: level > MAX_TEXTURE_LEVELS for image huge");
		}
	}
}

TEST_F(PrecompressedTest, OfflineCompressionWritesTheCompressorsLineInstead) {
	cvarSystem->SetCVarBool("com_makingBuild", true);
	cvarSystem->SetCVarBool("image_useOfflineCompression", true);
	imageManager->StartBuild();
	axImage *image = LoadedImage("textures/wall", 8, 8, FMT_DXT3);
	image->R_WritePrecompressedImage();
	axImage *bump = LoadedImage("textures/wall_local", 8, 8, FMT_DXT5);
	// Set after loading and before writing: depth is what the writer needs to pick the RXGB line
	// for a normal map, though the texture's format is DXT5.
	bump->depth = TD_BUMP;
	bump->R_WritePrecompressedImage();
	EXPECT_EQ(files.files.count("dds/textures/wall.dds"), 0u);
	ASSERT_EQ(imageManager->ddsList.Num(), 2);
	const std::string out = files.RelativePathToOSPath("dds/textures/wall.dds", "fs_basepath");
	// Takes off the three letters "dds" but keeps the dot, so the compressor's input is the TGA of
	// the same name beside its output.
	std::string in = out.substr(0, out.size() - 3) + "tga";
	EXPECT_STREQ(imageManager->ddsList[0].Text(),
		("z:/gorb/compressonator/thecompressonator -convert \"" + in + "\" \"" + out + "\" DXT3 -mipmaps\n").c_str());
	EXPECT_NE(std::string(imageManager->ddsList[1].Text()).find(" RXGB +red 0.0 +green 0.5 +blue 0.5 -mipmaps\n"),
		std::string::npos);
}

} // namespace

namespace {

TEST_F(ImageDDSTest, DebuggingPicturesGoBesideTheDDSFile) {
	files.AddFile("textures/a.tga", MakeTGA(MakeTestPicture(4, 4), 2, 24, false));
	files.AddFile("textures/a_local.tga", MakeTGA(MakeTestPicture(4, 4), 2, 24, false));
	cvarSystem->SetCVarBool("image_writeTGA", true);
	cvarSystem->SetCVarBool("image_writeNormalTGAPalletized", true);
	cvarSystem->SetCVarInteger("image_useNormalCompression", 1);
	glConfig.hasSharedPalette = true;
	// Built once the shared palette is switched on and before the images load, so that it is ready
	// when the palette picture is written.
	imageManager->BuildNormalPalette();
	imageManager->ImageFromFile("textures/a", TF_DEFAULT, true, TR_REPEAT, TD_DEFAULT);
	imageManager->ImageFromFile("textures/a_local", TF_DEFAULT, true, TR_REPEAT, TD_BUMP);
	ASSERT_EQ(files.files.count("dds/textures/a.tga"), 1u);
	// 18 bytes of header and 16 texels of 4 bytes: the picture is written with 32 bits though its
	// source has 24.
	EXPECT_EQ(files.files["dds/textures/a.tga"].bytes.size(), 18u + 4 * 4 * 4);
	// Normal maps only with image_writeNormalTGA; their palette form always.
	EXPECT_EQ(files.files.count("dds/textures/a_local.tga"), 0u);
	ASSERT_EQ(files.files.count("dds/textures/a_local_pal.tga"), 1u);
	// The header, a palette of 256 colours with 3 bytes each, then one index byte for each of the
	// 16 texels.
	EXPECT_EQ(files.files["dds/textures/a_local_pal.tga"].bytes.size(), 18u + 768 + 4 * 4);
	// glConfig is global, so the setting is undone for the tests that run later.
	glConfig.hasSharedPalette = false;
}

} // namespace
