// "MakeMegaTexture": a TGA picture cut into 128 x 128 tiles band by band,
// each mip level of the tiles made as the level above it is written, then a
// preview picture.
#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/CmdSystem.h"
#include "lib/text/CmdArgs.h"
#include "framework/Common.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/Session.h"
#include "lib/core/Str.h"
#include "renderer/Alloca16.h"
#include "renderer/image/ImageFiles.h"
#include "renderer/image/MegaTexture.h"
#include "renderer/RenderMemory.h"

namespace {

// Turns a TGA picture into a file of numbered square tiles and then draws a small preview from
// that file. The command checks the picture's header, reads one band of rows at a time through the
// reader, cuts the band into tiles and writes them as level 0. A tile also goes to the mip builder
// as soon as it is written, and the builder averages it into the next level and writes that
// level's rows as they fill. The source is read strictly forwards, so bands and rows must be taken
// in order. The output has to be closed before the preview opens it again by name.
struct tgaHeader_t {
	int idLength;
	int colormapType;
	int imageType;
	int colormapIndex;
	int colormapLength;
	int colormapSize;
	int xOrigin;
	int yOrigin;
	int width;
	int height;
	int pixelSize;
	int attributes;
};

// Reads the source picture's pixels in order, row after row, through its
// run-length packets; a packet's state lives on from band to band.
class axMegaSourceReader {
public:
	axMegaSourceReader(axFile *file, const tgaHeader_t &header, const char *name)
		: file(file), header(header), name(name) {}

	// One row of width pixels as red, green, blue, alpha.
	void ReadRow(uint8_t *out) {
		// Type 10 is the run-length form; the other accepted types store their pixels without
		// packets.
		if (header.imageType != 10) {
			ReadPlainRow(out);
			return;
		}
		for (int x = 0; x < header.width; x++, out += 4) {
			if (packetLeft == 0) {
				const uint8_t packet = Byte();
				// The low seven bits hold the count less one and the top bit marks a repeat: 0x83
				// repeats one pixel 4 times, 0x03 is followed by 4 separate pixels.
				packetLeft = (packet & 0x7f) + 1;
				repeated = (packet & 0x80) != 0;
				if (repeated) {
					ReadPixel(pixel);
					// A repeated pixel reaching the end of a row would spill into
					// the next tile row.
					if (x + packetLeft >= header.width) {
						axLib::common->Error("TGA had RLE across columns, probably breaks block");
					}
				}
			}
			if (repeated) {
				memcpy(out, pixel, 4);
			} else {
				ReadPixel(out);
			}
			// The count survives the return, so a packet of separate pixels may start in one row
			// and go on in the next.
			packetLeft--;
		}
	}

private:
	void ReadPlainRow(uint8_t *out) {
		const int bytesPerPixel = header.pixelSize / 8;
		// The command does not check the pixel size of gray pictures, so it is checked here; 16
		// bits gives 2 bytes and is refused.
		if (bytesPerPixel != 1 && bytesPerPixel != 3 && bytesPerPixel != 4) {
			axLib::common->Error("LoadTGA( %s ): illegal pixel_size '%d'\n", name, header.pixelSize);
		}
		row.resize(static_cast<size_t>(header.width) * bytesPerPixel);
		if (file->Read(row.data(), static_cast<int>(row.size())) != static_cast<int>(row.size())) {
			axLib::common->Error("LoadTGA( %s ): incomplete file\n", name);
		}
		const uint8_t *in = row.data();
		for (int x = 0; x < header.width; x++, in += bytesPerPixel, out += 4) {
			if (bytesPerPixel == 1) {
				out[0] = out[1] = out[2] = in[0];
				out[3] = 255;
			} else {
				// The file stores blue, green, red; swapping the first and third bytes gives the
				// red-first order that the tiles use.
				out[0] = in[2];
				out[1] = in[1];
				out[2] = in[0];
				out[3] = bytesPerPixel == 4 ? in[3] : 255;
			}
		}
	}

	uint8_t Byte() {
		uint8_t value = 0;
		if (file->Read(&value, 1) != 1) {
			axLib::common->Error("LoadTGA( %s ): incomplete file\n", name);
		}
		return value;
	}

	void ReadPixel(uint8_t *out) {
		switch (header.pixelSize) {
		case 8:
			out[0] = out[1] = out[2] = Byte();
			out[3] = 255;
			break;
		case 24:
			out[2] = Byte();
			out[1] = Byte();
			out[0] = Byte();
			out[3] = 255;
			break;
		case 32:
			out[2] = Byte();
			out[1] = Byte();
			out[0] = Byte();
			out[3] = Byte();
			break;
		default:
			axLib::common->Error("LoadTGA( %s ): illegal pixel_size '%d'\n", name, header.pixelSize);
		}
	}

	axFile *file;
	// Kept by reference, as the name is by pointer, so both must outlive the reader.
	const tgaHeader_t &header;
	const char *name;
	int packetLeft = 0;
	bool repeated = false;
	uint8_t pixel[4] = {};
	std::vector<uint8_t> row;
};

// Fills the header from the 18 bytes at the start of a TGA file; a short read returns false and
// leaves it untouched. Two-byte fields come low byte first and are joined by hand, so neither
// struct padding nor the machine's byte order matters: 0x00, 0x10 gives a width of 4096.
bool ReadHeader(axFile *file, tgaHeader_t &header) {
	uint8_t bytes[18];
	if (file->Read(bytes, 18) != 18) {
		return false;
	}
	header.idLength = bytes[0];
	header.colormapType = bytes[1];
	header.imageType = bytes[2];
	header.colormapIndex = bytes[3] | (bytes[4] << 8);
	header.colormapLength = bytes[5] | (bytes[6] << 8);
	header.colormapSize = bytes[7];
	header.xOrigin = bytes[8] | (bytes[9] << 8);
	header.yOrigin = bytes[10] | (bytes[11] << 8);
	header.width = bytes[12] | (bytes[13] << 8);
	header.height = bytes[14] | (bytes[15] << 8);
	header.pixelSize = bytes[16];
	header.attributes = bytes[17];
	return true;
}

// Doubles until the next step would pass size: 5000 gives 4096, and a size below 1 gives 0.
int LargestPowerOfTwoIn(int size) {
	int power = 1;
	while (power * 2 <= size) {
		power *= 2;
	}
	return size < 1 ? 0 : power;
}

// The 2 x 2 truncated average of a tile into one quadrant of another.
void ReduceIntoQuadrant(const uint8_t *tile, uint8_t *out, int dx, int dy) {
	constexpr int half = MEGA_TILE_SIZE / 2;
	for (int y = 0; y < half; y++) {
		for (int x = 0; x < half; x++) {
			const uint8_t *in = tile + ((y * 2) * MEGA_TILE_SIZE + x * 2) * 4;
			// dx and dy choose the quadrant: with dx 1 and dy 0 the first averaged pixel lands in
			// column 64, row 0 of a 128-wide tile.
			uint8_t *to = out + ((dy * half + y) * MEGA_TILE_SIZE + dx * half + x) * 4;
			for (int c = 0; c < 4; c++) {
				// The sum of four bytes is at most 1020 and is formed as an int, so it cannot
				// overflow; 1, 2, 2 and 2 add up to 7 and give 1.
				to[c] = static_cast<uint8_t>(
					(in[c] + in[4 + c] + in[MEGA_TILE_SIZE * 4 + c] + in[MEGA_TILE_SIZE * 4 + 4 + c]) >> 2);
			}
		}
	}
}

bool ReadTile(axFile *file, int64_t tile, uint8_t *data) {
	const int64_t at = tile * MEGA_TILE_BYTES;
	// The offset is worked out in 64 bits and refused above 0x7fffffff, because long has only 32
	// bits on some platforms. A failed seek or a short read gives false too.
	return at <= 0x7fffffff && file->Seek(static_cast<long>(at), FS_FROM_START) == 0 &&
		file->Read(data, MEGA_TILE_BYTES) == MEGA_TILE_BYTES;
}

// Tile number tile of the file, at its place.
void WriteTile(axFile *file, int64_t tile, const uint8_t *data) {
	// Rows of different levels are written in turns, so the file position left by the last write
	// is not where the next tile belongs.
	file->Seek(static_cast<long>(tile * MEGA_TILE_BYTES), FS_FROM_START);
	file->Write(data, MEGA_TILE_BYTES);
}

// The mip levels of the tiles, made as the level above them is written: the
// output is written aside until it closes and cannot be read back, so each
// level keeps the row of tiles it is filling, writes a finished row at its
// place in the file and hands its tiles down to the next level. Tiles past
// the last column or row of a level count as zero.
class axMegaMipLevels {
public:
	// Lays the levels out one after another from tile 1. For 4 x 2 tiles, level 0 starts at tile
	// 1, the 2 x 1 level at 9 and the 1 x 1 level at 11. Level 0 gets no pending row because its
	// tiles come from the caller.
	axMegaMipLevels(const megaTextureHeader_t &header, axFile *output) : output(output) {
		int64_t firstTile = 1;
		int columns = header.tilesWide;
		int rows = header.tilesHigh;
		levels.push_back({firstTile, columns, rows, {}, 0});
		while (columns > 1 || rows > 1) {
			firstTile += static_cast<int64_t>(columns) * rows;
			// Rounds up so that an odd last column or row still has a tile to go into, and stays
			// at 1 once a side has shrunk to it.
			columns = (columns + 1) / 2 > 0 ? (columns + 1) / 2 : 1;
			rows = (rows + 1) / 2 > 0 ? (rows + 1) / 2 : 1;
			levels.push_back({firstTile, columns, rows,
				std::vector<uint8_t>(static_cast<size_t>(columns) * MEGA_TILE_BYTES, 0), 0});
		}
	}

	// Level 0's tile (x, y) has been written; its tiles come row by row.
	void AddTile(int x, int y, const uint8_t *tile) { Reduce(0, x, y, tile); }

	// Writes the rows that no tile of the level above reached.
	void Finish() {
		// Finer levels go first, since writing their rows hands tiles down and may complete rows
		// of the coarser ones.
		for (size_t k = 1; k < levels.size(); k++) {
			while (levels[k].rowsWritten < levels[k].rows) {
				WriteRow(k);
			}
		}
	}

private:
	struct level_t {
		int64_t firstTile;
		int columns;
		int rows;
		std::vector<uint8_t> pending;
		int rowsWritten;
	};

	// Averages tile (x, y) of level k into the pending row of level k + 1, and writes that row
	// when its last contribution has arrived. This relies on tiles coming left to right and row by
	// row. In a 4 x 2 level, tile (3, 1) fills the lower right quadrant of pending tile 1 and, as
	// the last column of an odd row, triggers the write.
	void Reduce(size_t k, int x, int y, const uint8_t *tile) {
		if (k + 1 >= levels.size()) {
			return;
		}
		uint8_t *quadrants = levels[k + 1].pending.data() + static_cast<size_t>(x / 2) * MEGA_TILE_BYTES;
		ReduceIntoQuadrant(tile, quadrants, x & 1, y & 1);
		if (x == levels[k].columns - 1 && ((y & 1) || y == levels[k].rows - 1)) {
			WriteRow(k + 1);
		}
	}

	void WriteRow(size_t k) {
		level_t &level = levels[k];
		const int y = level.rowsWritten;
		if (y == 0) {
			axLib::common->Printf("generating %i x %i block mip level\n", level.columns, level.rows);
		}
		axLib::common->Printf("row %i\n", y);
		session->UpdateScreen(true);
		for (int x = 0; x < level.columns; x++) {
			const uint8_t *tile = level.pending.data() + static_cast<size_t>(x) * MEGA_TILE_BYTES;
			WriteTile(output, level.firstTile + static_cast<int64_t>(y) * level.columns + x, tile);
			// May write a row of the next level in turn, down to the last level. Those calls
			// change only the pending rows of coarser levels, so the tile pointer stays good.
			Reduce(k, x, y, tile);
		}
		level.rowsWritten++;
		// Cleared only after the tiles were handed down; quadrants that the next row does not
		// receive must read as zero.
		std::fill(level.pending.begin(), level.pending.end(), 0);
	}

	axFile *output;
	std::vector<level_t> levels;
};

} // namespace

// Runs the whole build for one picture named on the command line. With "terrain.tga" or "terrain"
// it reads megaTextures/terrain.tga and writes terrain.mega beside it.
void axMegaTexture::MakeMegaTexture_f(const axCmdArgs &args) {
	axCommon *common = axLib::common;
	if (args.Argc() != 2) {
		common->Printf("USAGE: makeMegaTexture <filebase>\n");
		return;
	}
	axStr base(args.Argv(1));
	base.StripFileExtension();
	axStr name;
	axStr::Format(name, "megaTextures/%s.tga", base.Text());
	common->Printf("Opening %s.\n", name.Text());
	// No buffer is passed because just the length is wanted, for the test below and for the size
	// check on plain pictures.
	const int length = axLib::fileSystem->ReadFile(name.Text(), nullptr);
	axFile *source = axLib::fileSystem->OpenFileRead(name.Text());
	if (length < 0 || !source) {
		// The cleanup object does not exist yet, so this exit closes the source itself.
		axLib::fileSystem->CloseFile(source);
		common->Printf("Couldn't open %s\n", name.Text());
		return;
	}
	// Every file and buffer is released when an Error leaves the command.
	struct cleanup_t {
		axFile *source = nullptr;
		axFile *output = nullptr;
		uint8_t *band = nullptr;
		// The normal path sets a member to null once it has released it, so that nothing is
		// released a second time here.
		~cleanup_t() {
			axLib::fileSystem->CloseFile(output);
			axLib::fileSystem->CloseFile(source);
			R_StaticFree(band);
		}
	} held;
	held.source = source;

	tgaHeader_t tga = {};
	if (!ReadHeader(source, tga)) {
		common->Error("LoadTGA( %s ): incomplete file\n", name.Text());
	}
	if (tga.imageType != 2 && tga.imageType != 3 && tga.imageType != 10) {
		common->Error("LoadTGA( %s ): Only type 2 (RGB), 3 (gray), and 10 (RGB) TGA images supported\n", name.Text());
	}
	if (tga.colormapType != 0) {
		common->Error("LoadTGA( %s ): colormaps not supported\n", name.Text());
	}
	if (tga.imageType != 3 && tga.pixelSize != 32 && tga.pixelSize != 24) {
		common->Error("LoadTGA( %s ): Only 32 or 24 bit images supported (no colormaps)\n", name.Text());
	}
	// Plain pictures have a known size, so a short file is refused before any output is opened. A
	// run-length picture shows that it is short only while it is read. The product needs 64 bits:
	// 65535 x 65535 pixels of 4 bytes is over 17 billion.
	if (tga.imageType == 2 || tga.imageType == 3) {
		const int64_t needed = static_cast<int64_t>(tga.width) * tga.height * (tga.pixelSize / 8);
		if (length - 18 - tga.idLength < needed) {
			common->Error("LoadTGA( %s ): incomplete file\n", name.Text());
		}
	}
	if (tga.idLength != 0) {
		source->Seek(tga.idLength, FS_FROM_CURRENT);
	}

	megaTextureHeader_t header;
	header.tileSize = MEGA_TILE_SIZE;
	// A 5000 x 3000 picture is cut to 4096 x 2048, which makes 32 x 16 tiles; the columns and rows
	// beyond that are dropped.
	header.tilesWide = LargestPowerOfTwoIn(tga.width) / MEGA_TILE_SIZE;
	header.tilesHigh = LargestPowerOfTwoIn(tga.height) / MEGA_TILE_SIZE;
	axStr outName = name;
	outName.SetFileExtension(".mega");
	common->Printf("Writing %i x %i size %i tiles to %s.\n", header.tilesWide, header.tilesHigh, MEGA_TILE_SIZE,
		outName.Text());
	// The band spans the full picture width, dropped columns included, because the reader delivers
	// whole rows.
	held.band = static_cast<uint8_t *>(R_StaticAlloc(tga.width * MEGA_TILE_SIZE * 4));
	// A picture refused partway leaves the tile file made before as it was:
	// the output closed while the refusal unwinds is abandoned.
	axFile *output = axLib::fileSystem->OpenFileWrite(outName.Text());
	if (!output) {
		common->Printf("Couldn't open %s\n", outName.Text());
		return;
	}
	held.output = output;
	// The header takes the place of tile 0, which is why tile numbers start at 1.
	output->Write(&header, sizeof(header));

	axMegaSourceReader reader(source, tga, name.Text());
	axMegaMipLevels mipLevels(header, output);
	std::vector<uint8_t> tile(MEGA_TILE_BYTES);
	const int rowBytes = tga.width * 4;
	for (int row = 0; row < header.tilesHigh; row++) {
		common->Printf("%i blockRowsRemaining\n", header.tilesHigh - 1 - row);
		session->UpdateScreen(true);
		for (int y = 0; y < MEGA_TILE_SIZE; y++) {
			reader.ReadRow(held.band + y * rowBytes);
		}
		for (int x = 0; x < header.tilesWide; x++) {
			for (int y = 0; y < MEGA_TILE_SIZE; y++) {
				// With a width of 5000 a band row is 20000 bytes, so row 1 of tile 2 starts at
				// 20000 + 2 * 512 = 21024.
				memcpy(&tile[y * MEGA_TILE_SIZE * 4], held.band + y * rowBytes + x * MEGA_TILE_SIZE * 4,
					MEGA_TILE_SIZE * 4);
			}
			WriteTile(output, 1 + static_cast<int64_t>(row) * header.tilesWide + x, tile.data());
			// The tile is averaged before the call returns, so the buffer can be filled again for
			// the next one.
			mipLevels.AddTile(x, row, tile.data());
		}
	}
	R_StaticFree(held.band);
	held.band = nullptr;
	// Has to come before the close, as it may still write rows to the output.
	mipLevels.Finish();
	axLib::fileSystem->CloseFile(output);
	held.output = nullptr;
	axLib::fileSystem->CloseFile(source);
	held.source = nullptr;
	WriteMegaPreview(outName.Text());
}

// Writes the first mip level that fits in 2048 x 2048 pixels as a picture next to the tile file,
// so "terrain.mega" gives "terrain_preview.tga".
void axMegaTexture::WriteMegaPreview(const char *fileName) {
	axCommon *common = axLib::common;
	axFile *file = axLib::fileSystem->OpenFileRead(fileName);
	if (!file) {
		common->Printf("axMegaTexture: failed to open %s\n", fileName);
		return;
	}
	axStr previewName = fileName;
	previewName.StripFileExtension();
	previewName += "_preview.tga";
	common->Printf("Creating %s.\n", previewName.Text());

	megaTextureHeader_t header = {};
	// The tile counts steer the level search and the size of the picture buffer, so a header that
	// fails the check ends the preview here.
	if (file->Read(&header, sizeof(header)) != static_cast<int>(sizeof(header)) || !R_MegaHeaderIsSound(header)) {
		common->Printf("axMegaTexture: bad header on %s\n", fileName);
		axLib::fileSystem->CloseFile(file);
		return;
	}
	int64_t firstTile = 1;
	int columns = header.tilesWide;
	int rows = header.tilesHigh;
	// Walks the levels in the order they were written. From 32 x 16 tiles, 4096 pixels wide, it
	// skips 512 tiles and stops at 16 x 8, whose first tile is 513. Power-of-two counts halve to
	// the same sizes here as in the builder, which rounds up.
	while (MEGA_TILE_SIZE * columns > 2048 || MEGA_TILE_SIZE * rows > 2048) {
		firstTile += static_cast<int64_t>(columns) * rows;
		columns = columns / 2 > 1 ? columns / 2 : 1;
		rows = rows / 2 > 1 ? rows / 2 : 1;
	}
	const int pictureWidth = columns * MEGA_TILE_SIZE;
	uint8_t *picture = static_cast<uint8_t *>(R_StaticAlloc(columns * rows * MEGA_TILE_BYTES));
	axAlloca16Holder holder;
	uint8_t *tile = static_cast<uint8_t *>(AOS4_Alloca16(MEGA_TILE_BYTES, holder));
	for (int y = 0; y < rows; y++) {
		for (int x = 0; x < columns; x++) {
			if (!ReadTile(file, firstTile + static_cast<int64_t>(y) * columns + x, tile)) {
				// An unreadable tile becomes zero bytes, so the rest of the preview is still made
				// and no pixels of the previous tile show through.
				memset(tile, 0, MEGA_TILE_BYTES);
			}
			for (int row = 0; row < MEGA_TILE_SIZE; row++) {
				memcpy(picture + ((y * MEGA_TILE_SIZE + row) * pictureWidth + x * MEGA_TILE_SIZE) * 4,
					tile + row * MEGA_TILE_SIZE * 4, MEGA_TILE_SIZE * 4);
			}
		}
	}
	R_WriteTGA(previewName.Text(), picture, pictureWidth, rows * MEGA_TILE_SIZE);
	R_StaticFree(picture);
	axLib::fileSystem->CloseFile(file);
}
