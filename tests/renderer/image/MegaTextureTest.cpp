// Mega textures: levels, bad headers, windows following the centre and making tile files.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/session/Session.h"
#include "lib/text/CmdArgs.h"
#include "renderer/image/MegaTexture.h"
#include "renderer/TriSurfCVars.h"
#include "tests/renderer/image/ImageManagerTest.h"
#include "tests/support/QuietSession.h"

namespace {

// A tile file of the header and tiles whose bytes tell tile and pixel apart.
std::string MegaFile(int tileSize, int columns, int rows, int tiles) {
	// The initialiser order sets the header's three fields: tile size in pixels, then columns,
	// then rows.
	const megaTextureHeader_t header = {tileSize, columns, rows};
	// The header takes the room of a whole tile, so tile t starts at byte t * MEGA_TILE_BYTES and
	// the first real tile has number 1.
	std::string bytes(MEGA_TILE_BYTES, '\0');
	memcpy(&bytes[0], &header, sizeof(header));
	for (int t = 1; t <= tiles; t++) {
		// Tile t is filled with the byte t, so one byte read back from a texture names its tile.
		// The cast would wrap past 255; the largest file made here has 20 tiles.
		bytes.append(MEGA_TILE_BYTES, static_cast<char>(t));
	}
	return bytes;
}

class MegaTextureTest : public ImageManagerTest {
protected:
	void SetUp() override {
		ImageManagerTest::SetUp();
		saved = session;
		// The global session points at a member of this fixture for the length of a test.
		session = &quiet;
		for (axCVar *cvar : {&r_megaTextureLevel, &r_showMegaTexture, &r_showMegaTextureLabels, &r_skipMegaTexture,
				 &r_terrainScale, &AOS4_maxAllocStackMemory}) {
			cvarSystem->Register(cvar);
		}
	}
	void TearDown() override {
		// The old session goes back before the base class tears down, since quiet is destroyed
		// with the fixture and the global must not outlive it.
		session = saved;
		ImageManagerTest::TearDown();
	}
	// Writes the file under one fixed name, so a second call in the same test replaces the first
	// file. The name passed on carries .tga, and the messages checked below show that the folder
	// is added and the extension becomes .mega. A wrong result is reported but doesn't stop the
	// test, and the object comes back even when loading failed.
	std::unique_ptr<axMegaTexture> Init(const std::string &file, bool expected = true) {
		files.AddFile("megaTextures/terrain.mega", file);
		std::unique_ptr<axMegaTexture> mega(new axMegaTexture);
		EXPECT_EQ(mega->InitFromMegaFile("terrain.tga"), expected);
		return mega;
	}
	// Calls the command's function directly with a whole command line, whose first word is the
	// command's own name; the file base is the second.
	static void Run(const char *line) {
		axCmdArgs args(line, false);
		axMegaTexture::MakeMegaTexture_f(args);
	}

	axQuietSession quiet;
	axSession *saved = nullptr;
};

TEST_F(MegaTextureTest, LevelsFollowTheHeader) {
	std::unique_ptr<axMegaTexture> mega = Init(MegaFile(64, 8, 2, 0));
	// An assertion that stops the test, because levels[1] is read below.
	ASSERT_EQ(mega->numLevels, 2);
	EXPECT_EQ(mega->levels[0].firstTile, 1);
	EXPECT_EQ(mega->levels[0].tileColumns, 8);
	EXPECT_EQ(mega->levels[0].tileRows, 2);
	// The next level's tiles follow the 8 x 2 = 16 of level 0, which start at 1, hence 17. Its 4 x
	// 1 tiles fit the window of 4 x 4 slots, so no third level is made.
	EXPECT_EQ(mega->levels[1].firstTile, 17);
	EXPECT_EQ(mega->levels[1].tileColumns, 4);
	EXPECT_EQ(mega->levels[1].tileRows, 1);
	EXPECT_STREQ(mega->levels[1].image->imgName.Text(), "MEGA_terrain_1");
	EXPECT_EQ(mega->levels[0].params[0], -1.0f);
	// The scale is the level's columns over the window's four: 8 / 4 = 2.
	EXPECT_EQ(mega->levels[0].params[3], 2.0f);
	// A column no tile has marks a slot as unfilled until the first SetViewOrigin.
	EXPECT_EQ(mega->levels[0].residentTiles[3][2][0], -99999);

	// 8192 tiles across make 12 levels; 16384 would need a thirteenth.
	EXPECT_EQ(Init(MegaFile(128, 8192, 1, 0))->numLevels, 12);
	// Printed text piles up in the recorder, so it is cleared before a step whose whole output is
	// compared.
	recording->Clear();
	Init(MegaFile(128, 16384, 1, 0), false);
	EXPECT_EQ(recording->printed, "axMegaTexture: bad header on megaTextures/terrain.mega\n");
}

// Covers a tile size of 32 where 64 and 128 are accepted, zero and negative sides, sides past the
// limit, and a file of 8 bytes, shorter than the header's three ints.
TEST_F(MegaTextureTest, BadHeadersAndMissingFilesAreRefused) {
	// Sides past 8192 tiles are refused before any arithmetic on them.
	for (const std::string &file : {MegaFile(32, 4, 4, 0), MegaFile(128, 0, 4, 0), MegaFile(128, 4, -1, 0),
			 MegaFile(128, 0x7fffffff, 1, 0), MegaFile(128, 1, 0x7fffffff, 0), MegaFile(128, 8193, 8192, 0),
			 std::string(8, '\0')}) {
		recording->Clear();
		Init(file, false);
		EXPECT_EQ(recording->printed, "axMegaTexture: bad header on megaTextures/terrain.mega\n");
	}
	recording->Clear();
	// Made directly instead of through Init, which would add a file first.
	axMegaTexture mega;
	EXPECT_FALSE(mega.InitFromMegaFile("absent"));
	EXPECT_EQ(recording->printed, "axMegaTexture: failed to open megaTextures/absent.mega\n");
}

TEST_F(MegaTextureTest, ASmallLevelShowsItsWholeWindow) {
	std::unique_ptr<axMegaTexture> mega = Init(MegaFile(128, 4, 4, 16));
	ASSERT_EQ(mega->numLevels, 1);
	// Four by four tiles fit the window exactly, so the centre has no effect here: slot (x, y)
	// holds tile (x, y), and the three parameters take the fixed value 0.25.
	mega->SetViewOrigin(axVec3(1, 2, 3));
	const axTextureLevel &level = mega->levels[0];
	EXPECT_EQ(level.params[0], 0.25f);
	EXPECT_EQ(level.params[1], 0.25f);
	EXPECT_EQ(level.params[3], 0.25f);
	for (int sx = 0; sx < 4; sx++) {
		for (int sy = 0; sy < 4; sy++) {
			EXPECT_EQ(level.residentTiles[sx][sy][0], sx);
			EXPECT_EQ(level.residentTiles[sx][sy][1], sy);
		}
	}
	// Slot (2, 1) holds tile 1 + 1 x 4 + 2 = 7; its last mip level is 1 x 1.
	const std::vector<uint8_t> &pixels = Pixels(level.image);
	// The level's texture is 512 pixels wide, four slots of 128. This is pixel (9, 5) inside slot
	// (2, 1): row 1 x 128 + 5, column 2 x 128 + 9, times four bytes, and its red byte is the tile
	// number.
	EXPECT_EQ(pixels[((1 * 128 + 5) * 512 + 2 * 128 + 9) * 4], 7);
	// At mip level 7 the texture is 512 >> 7 = 4 pixels wide, one pixel for each slot.
	EXPECT_EQ(Pixels(level.image, 7)[(1 * 4 + 2) * 4], 7);
	// Only changed slots are read again.
	const int uploads = Texture(level.image).subImageUploads;
	// The origin does move, but the same tiles stay in the slots, so the upload count must not
	// change.
	mega->SetViewOrigin(axVec3(1, 2, 4));
	EXPECT_EQ(Texture(level.image).subImageUploads, uploads);
}

TEST_F(MegaTextureTest, TheWindowFollowsTheCenterAndTilesOutsideAreZero) {
	std::unique_ptr<axMegaTexture> mega = Init(MegaFile(128, 16, 16, 20));
	// The fourth entry of each row is an offset, so an origin of zero puts the centre at (0.5,
	// 0.5), the middle of the texture.
	mega->viewToTexture[0][3] = 0.5f;
	mega->viewToTexture[1][3] = 0.5f;
	mega->SetViewOrigin(axVec3(0, 0, 0));
	const axTextureLevel &level = mega->levels[0];
	// With 16 columns the scale is 16 / 4 = 4. The window then begins at (0.5 x 4 - 0.5) x 4 = 6
	// tiles, and the parameter is -6 / 4 = -1.5.
	EXPECT_EQ(level.params[0], -1.5f);
	// The window covers columns 6 to 9, and a column sits in the slot given by its number modulo
	// 4: 8 in slot 0, 9 in slot 1, 6 in slot 2. A moving window thus leaves the tiles it keeps in
	// their slots.
	EXPECT_EQ(level.residentTiles[0][0][0], 8);
	EXPECT_EQ(level.residentTiles[2][0][0], 6);
	EXPECT_EQ(level.residentTiles[1][0][0], 9);

	// A center at the texture's left edge leaves a slot left of column 0:
	// corner -1, offset 3.
	mega->viewToTexture[0][3] = 0.0f;
	mega->SetViewOrigin(axVec3(1, 0, 0));
	EXPECT_EQ(level.residentTiles[0][0][0], 0);
	// Column -1 modulo 4 is slot 3. The slot is recorded as resident though no such tile exists.
	EXPECT_EQ(level.residentTiles[3][0][0], -1);
	const std::vector<uint8_t> &pixels = Pixels(level.image);
	// Outside the level: black and transparent.
	EXPECT_EQ(pixels[((0 * 128 + 7) * 512 + 3 * 128 + 7) * 4 + 3], 0);
	// Slot (0, 0) holds tile 1 + 8 x 16, past the file's 20 tiles: 128.
	EXPECT_EQ(pixels[((0 * 128 + 7) * 512 + 0 * 128 + 7) * 4], 128);
}

TEST_F(MegaTextureTest, MakeMegaTextureWithoutAnArgumentPrintsTheUsage) {
	recording->Clear();
	Run("MakeMegaTexture");
	EXPECT_EQ(recording->printed, "USAGE: makeMegaTexture <filebase>\n");
	recording->Clear();
	// A base without an extension gets .tga, and a picture that can't be opened ends the command
	// with a message, not an exception.
	Run("MakeMegaTexture missing");
	EXPECT_EQ(recording->printed, "Opening megaTextures/missing.tga.\nCouldn't open megaTextures/missing.tga\n");
}

// The RGBA ImageMagick reads from a file, after its options.
std::vector<uint8_t> Convert(const std::string &bytes, const std::string &options) {
	// mkstemp writes the unique name into this array, so it can't be a string literal, and tests
	// running side by side get files of their own.
	char path[] = "/tmp/vorn3-mega-XXXXXX";
	const int fd = mkstemp(path);
	EXPECT_GE(fd, 0);
	EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
	close(fd);
	// The tga: prefix names the format, as the temporary path has no extension. The output is bare
	// RGBA, four bytes a pixel with no header.
	const std::string command = std::string("/usr/bin/convert tga:") + path + " " + options + " rgba:-";
	FILE *pipe = popen(command.c_str(), "r");
	std::vector<uint8_t> rgba;
	uint8_t buffer[65536];
	// A pipe that failed to open ends the loop at once and is reported by the check on pclose
	// below, which also catches a failing exit status.
	for (size_t n; pipe && (n = fread(buffer, 1, sizeof(buffer), pipe)) > 0;) {
		rgba.insert(rgba.end(), buffer, buffer + n);
	}
	EXPECT_EQ(pipe ? pclose(pipe) : -1, 0) << command;
	unlink(path);
	return rgba;
}

TEST_F(MegaTextureTest, AThousandBySevenHundredPictureGivesFourByFourTilesTwoLevelsAndItsPreview) {
	// Without the converter the test fails; it isn't skipped.
	ASSERT_EQ(access("/usr/bin/convert", X_OK), 0) << "ImageMagick is needed";
	const axTestPicture picture = MakeTestPicture(1000, 700);
	const std::string tga = MakeTGA(picture, 2, 24, false);
	files.AddFile("megaTextures/big.tga", tga);
	recording->Clear();
	Run("MakeMegaTexture big");
	const std::string &printed = recording->printed;
	// Seven by five whole tiles would fit in 1000 x 700, yet the result is 4 x 4, so the picture
	// beyond 512 x 512 is dropped.
	EXPECT_NE(printed.find("Writing 4 x 4 size 128 tiles to megaTextures/big.mega.\n"), std::string::npos);
	EXPECT_NE(printed.find("3 blockRowsRemaining\n"), std::string::npos);
	EXPECT_NE(printed.find("generating 2 x 2 block mip level\n"), std::string::npos);
	EXPECT_NE(printed.find("generating 1 x 1 block mip level\n"), std::string::npos);
	EXPECT_NE(printed.find("Creating megaTextures/big_preview.tga.\n"), std::string::npos);
	EXPECT_EQ(files.openFiles, 0);

	const std::string mega = files.files["megaTextures/big.mega"].bytes;
	// One block for the header, then 16 + 4 + 1 = 21 tiles of the three levels.
	ASSERT_EQ(mega.size(), 22u * MEGA_TILE_BYTES);
	megaTextureHeader_t header;
	memcpy(&header, mega.data(), sizeof(header));
	EXPECT_EQ(header.tileSize, 128);
	EXPECT_EQ(header.tilesWide, 4);
	EXPECT_EQ(header.tilesHigh, 4);
	// Tile row 0 is the picture's bottom band (the file stores it first).
	auto source = [&](int x, int row) { return &picture.rgba[((699 - row) * 1000 + x) * 4]; };
	auto tilePixel = [&](int tile, int x, int y) {
		return reinterpret_cast<const uint8_t *>(mega.data()) + tile * MEGA_TILE_BYTES + (y * 128 + x) * 4;
	};
	// These four tiles lie on the diagonal, (0, 0) to (3, 3), so each row and each column of the
	// level is met once.
	for (int check : {0, 5, 10, 15}) {
		const int tx = check % 4;
		const int ty = check / 4;
		// Three bytes are compared because a 24-bit picture has no alpha; the fourth is filled
		// with 255.
		EXPECT_EQ(memcmp(tilePixel(1 + check, 17, 33), source(tx * 128 + 17, ty * 128 + 33), 3), 0) << check;
		EXPECT_EQ(tilePixel(1 + check, 17, 33)[3], 255);
	}
	// The 2 x 2 level averages the 4 x 4 one; its tile (1, 0) quadrant (0, 1)
	// comes from level-0 tile (2, 1).
	const uint8_t *a = tilePixel(1 + 1 * 4 + 2, 20, 40);
	// Level 1 starts at tile 17, so tile (1, 0) is 18. Level-0 tile (2, 1) shrinks into its
	// lower-numbered columns and the rows from 64 on, so pixel (20, 40) lands on (10, 64 + 20).
	const uint8_t *mip = tilePixel(17 + 1, 10, 64 + 20);
	// The green bytes of a 2 x 2 block are added and shifted, which rounds down. A row of a tile
	// is 128 x 4 bytes long.
	EXPECT_EQ(mip[1], (a[1] + a[5] + a[128 * 4 + 1] + a[128 * 4 + 5]) >> 2);

	// The preview is the 4 x 4 level: the bottom-left 512 x 512, upside down.
	const std::string preview = files.files["megaTextures/big_preview.tga"].bytes;
	const std::vector<uint8_t> shown = Convert(preview, "");
	// The picture is set upright first, so that SouthWest means its real bottom-left corner;
	// +repage then forgets the crop's offset before the flip.
	const std::vector<uint8_t> crop = Convert(tga, "-auto-orient -gravity SouthWest -crop 512x512+0+0 +repage -flip");
	ASSERT_EQ(shown.size(), 512u * 512 * 4);
	EXPECT_TRUE(shown == crop);
}

TEST_F(MegaTextureTest, RunLengthPacketsThatRepeatToARowsEndAreRefused) {
	const axTestPicture flat = MakeTestPicture(256, 128, 1);
	// Type 10 is run-length coded true colour, and in a picture of one colour the runs reach the
	// end of a row.
	files.AddFile("megaTextures/flat.tga", MakeTGA(flat, 10, 24, false));
	EXPECT_THROW(Run("MakeMegaTexture flat"), axException);
	EXPECT_EQ(recording->errors.back(), "TGA had RLE across columns, probably breaks block");
	// The error leaves by an exception, and the files opened before it must have been closed all
	// the same.
	EXPECT_EQ(files.openFiles, 0);
	// A colour-mapped picture.
	std::string mapped = MakeTGA(flat, 2, 24, false);
	// Byte 1 of a TGA header is the colour map type; any value but zero says that a map is
	// present.
	mapped[1] = 1;
	files.AddFile("megaTextures/mapped.tga", mapped);
	EXPECT_THROW(Run("MakeMegaTexture mapped"), axException);
	EXPECT_EQ(recording->errors.back(), "LoadTGA( megaTextures/mapped.tga ): colormaps not supported\n");
	EXPECT_EQ(files.openFiles, 0);
}

} // namespace
