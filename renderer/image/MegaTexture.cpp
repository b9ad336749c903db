// Mega textures: the tile file's levels, the tiles streamed into each level
// texture as the view moves, and their binding.
#include "renderer/image/MegaTexture.h"

#include <climits>
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Str.h"
#include "renderer/Alloca16.h"
#include "renderer/image/Image.h"
#include "renderer/image/ImageManager.h"
#include "renderer/image/TextureUpload.h"
#include "renderer/backend/BackEnd.h"

// Streams a picture too large for one texture from a file of 128 x 128 tiles. InitFromMegaFile
// reads the header and lays out levels, each half the size of the one before, until both sides fit
// a window of 4 tiles; it must succeed before the view calls have levels to work on.
// BindForViewOrigin goes through SetViewOrigin, which hands the view's place in the picture to
// UpdateForCenter on each level, and UpdateTile then loads the slots whose tile has changed. The
// levels share the mega texture's open file.
axCVar r_megaTextureLevel("r_megaTextureLevel", "0", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC,
	"draw only a specific level");
axCVar r_showMegaTexture("r_showMegaTexture", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"display all the level images");
axCVar r_showMegaTextureLabels("r_showMegaTextureLabels", "0", CVAR_RENDERER | CVAR_BOOL | CVAR_STATIC,
	"draw colored blocks in each tile");
axCVar r_skipMegaTexture("r_skipMegaTexture", "0", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC,
	"only use the lowest level image");
axCVar r_terrainScale("r_terrainScale", "3", CVAR_RENDERER | CVAR_INTEGER | CVAR_STATIC,
	"vertically scale USGS data");

namespace {

constexpr int NO_TILE = -99999;

// Level i is filled with entry (i + 1) while its tiles are not there yet.
const uint8_t levelFillColors[8][4] = {
	{0, 0, 0, 255},
	{255, 0, 0, 255},
	{0, 255, 0, 255},
	{255, 255, 0, 255},
	{0, 0, 255, 255},
	{255, 0, 255, 255},
	{0, 255, 255, 255},
	{255, 255, 255, 255},
};

// A generator receives only the image, so the colour reaches R_MegaLevelFillImage through this
// variable, which must be set before the level's image is requested.
uint8_t levelFillColor[4];

} // namespace

// The upper bound keeps the level loop inside its 12 records: 8192 tiles halve to 4 at level 11,
// while 8193, rounded up each time, would need a thirteenth level.
bool R_MegaHeaderIsSound(const megaTextureHeader_t &header) {
	return header.tileSize >= 64 && header.tilesWide >= 1 && header.tilesWide <= MAX_MEGA_TILES_A_SIDE &&
		header.tilesHigh >= 1 && header.tilesHigh <= MAX_MEGA_TILES_A_SIDE;
}

void R_MegaLevelFillImage(axImage *image) {
	axAlloca16Holder holder;
	const int bytes = MEGA_LEVEL_SIZE * MEGA_LEVEL_SIZE * 4;
	uint8_t *data = static_cast<uint8_t *>(AOS4_Alloca16(bytes, holder));
	for (int i = 0; i < bytes; i += 4) {
		memcpy(data + i, levelFillColor, 4);
	}
	// Repeat is needed because the window wraps around the texture: one starting at tile column 5
	// lies in slots 1, 2, 3, 0.
	image->R_CreateImage(data, MEGA_LEVEL_SIZE, MEGA_LEVEL_SIZE, TF_DEFAULT, false, TR_REPEAT, TD_HIGH_QUALITY);
}

bool axMegaTexture::InitFromMegaFile(const char *fileBase) {
	axStr base(fileBase);
	base.StripFileExtension();
	axStr name;
	axStr::Format(name, "megaTextures/%s.mega", base.Text());

	if (file) {
		axLib::fileSystem->CloseFile(file);
	}
	file = axLib::fileSystem->OpenFileRead(name.Text());
	if (!file) {
		axLib::common->Printf("axMegaTexture: failed to open %s\n", name.Text());
		return false;
	}
	header = megaTextureHeader_t();
	const bool whole = file->Read(&header, sizeof(header)) == static_cast<int>(sizeof(header));
	if (!whole || !R_MegaHeaderIsSound(header)) {
		axLib::common->Printf("axMegaTexture: bad header on %s\n", name.Text());
		return false;
	}

	numLevels = 0;
	memset(levels, 0, sizeof(levels));
	// At most 8192 tiles a side: the levels end within their records, and
	// the tile numbers stay below 90 million.
	int firstTile = 1;
	int columns = header.tilesWide;
	int rows = header.tilesHigh;
	for (int i = 0;; i++) {
		axTextureLevel &level = levels[i];
		level.megaTexture = this;
		// Numbers run on from level to level and start at 1, as the header occupies the start of
		// block 0. With 10 x 6 tiles, level 0 has tiles 1 to 60, level 1 (5 x 3) has 61 to 75 and
		// level 2 starts at 76.
		level.firstTile = firstTile;
		level.tileColumns = columns;
		level.tileRows = rows;
		level.params[0] = -1.0f;
		level.params[1] = 0.0f;
		level.params[2] = 0.0f;
		level.params[3] = columns * 0.25f;
		for (auto &slotColumn : level.residentTiles) {
			for (auto &slot : slotColumn) {
				slot[0] = NO_TILE;
				slot[1] = NO_TILE;
			}
		}
		// The mask wraps the eight colours over up to 12 levels, so level 7 takes entry 0.
		memcpy(levelFillColor, levelFillColors[(i + 1) & 7], 4);
		axStr imageName;
		axStr::Format(imageName, "MEGA_%s_%i", fileBase, i);
		level.image = imageManager->ImageFromGenerator(imageName.Text(), R_MegaLevelFillImage);
		numLevels++;
		if (columns <= 4 && rows <= 4) {
			break;
		}
		firstTile += columns * rows;
		// Rounding up keeps an odd last column (5 becomes 3) and holds a side at 1 while the
		// longer one still shrinks.
		columns = (columns + 1) / 2;
		rows = (rows + 1) / 2;
	}
	// A far-off origin makes the first SetViewOrigin see a move and load the tiles.
	lastViewOrigin.Set(-1.0e8f, -1.0e8f, -1.0e8f);
	return true;
}

void axMegaTexture::SetViewOrigin(const axVec3 &origin) {
	if (r_showMegaTextureLabels.IsModified()) {
		r_showMegaTextureLabels.ClearModified();
		// Shifts the remembered origin so that the comparison below fails and the emptied slots
		// reload, with or without labels, even when the view stands still.
		lastViewOrigin.x = origin.x + 0.1f;
		for (int i = 0; i < numLevels; i++) {
			for (auto &slotColumn : levels[i].residentTiles) {
				for (auto &slot : slotColumn) {
					slot[0] = NO_TILE;
					slot[1] = NO_TILE;
				}
			}
		}
	}
	if (origin.Compare(lastViewOrigin)) {
		return;
	}
	// Returns before the origin is stored, so a move made meanwhile is caught up once the setting
	// is off.
	if (r_skipMegaTexture.GetInteger()) {
		return;
	}
	lastViewOrigin = origin;
	float center[2];
	for (int i = 0; i < 2; i++) {
		center[i] = origin.x * viewToTexture[i][0] + origin.y * viewToTexture[i][1] + origin.z * viewToTexture[i][2] +
			viewToTexture[i][3];
	}
	for (int i = 0; i < numLevels; i++) {
		levels[i].UpdateForCenter(center);
	}
}

void axMegaTexture::BindForViewOrigin(const axVec3 &origin) {
	// Comes before the units are set up, because updating a level binds its image on whichever
	// unit is current.
	SetViewOrigin(origin);
	GL_SelectTexture(0);
	imageManager->borderClampImage->Bind();
	for (int i = 0; i < 7; i++) {
		GL_SelectTexture(i + 1);
		if (i < numLevels) {
			// Counts back from the coarsest level: with 3 levels, i = 0 takes level 2 and i = 2
			// takes level 0.
			const axTextureLevel &level = levels[numLevels - 1 - i];
			if (r_showMegaTexture.GetBool()) {
				(i & 1 ? imageManager->blackImage : imageManager->whiteImage)->Bind();
			} else {
				level.image->Bind();
			}
			textureUpload->VertexProgramLocal(i, level.params);
		} else {
			imageManager->whiteImage->Bind();
			const float outside[4] = {-2.0f, -2.0f, 0.0f, 1.0f};
			textureUpload->VertexProgramLocal(i, outside);
		}
	}
	const float parm7[4] = {0.0f, 0.0f, 0.0f, 1.0f};
	textureUpload->VertexProgramLocal(7, parm7);
	const float parm8[4] = {1.0f, 1.0f, r_terrainScale.GetFloat(), 1.0f};
	textureUpload->VertexProgramLocal(8, parm8);
}

void axMegaTexture::Unbind() {
	for (int i = 0; i < numLevels; i++) {
		GL_SelectTexture(i + 1);
		GL_UnbindCurrentTexture();
	}
}

void axTextureLevel::UpdateForCenter(const float center[2]) {
	int corner[2] = {0, 0};
	int offset[2] = {0, 0};
	if (tileColumns > 4 || tileRows > 4) {
		for (int axis = 0; axis < 2; axis++) {
			const float global = params[3] * center[axis];
			// Places the corner half a window before the view, to the nearest tile. With 10
			// columns the scale is 2.5; center 0.5 gives global 1.25, then 3.5, cut to corner 3.
			// The window covers columns 3 to 6 and the offset -0.75 puts the view at 0.5, its
			// middle.
			corner[axis] = static_cast<int>((global - 0.5f) * 4.0f + 0.5f);
			params[axis] = -corner[axis] * 0.25f;
			offset[axis] = corner[axis] & 3;
		}
	} else {
		params[0] = 0.25f;
		params[1] = 0.25f;
		params[3] = 0.25f;
	}
	image->Bind();
	for (int sx = 0; sx < 4; sx++) {
		for (int sy = 0; sy < 4; sy++) {
			// Gives each slot the one window tile congruent to it: with corner 3, slots 0 to 3
			// hold columns 4, 5, 6, 3. Moving on to corner 4 changes only slot 3, which gets
			// column 7.
			UpdateTile(sx, sy, corner[0] + ((sx - offset[0]) & 3), corner[1] + ((sy - offset[1]) & 3));
		}
	}
}

void axTextureLevel::UpdateTile(int slotX, int slotY, int globalX, int globalY) {
	int *slot = residentTiles[slotX][slotY];
	if (slot[0] == globalX && slot[1] == globalY) {
		return;
	}
	if ((globalX & 3) != slotX || (globalY & 3) != slotY) {
		axLib::common->Error("axTextureLevel::UpdateTile: bad coordinate mod");
		return;
	}
	// Recorded before the read, so a tile that cannot be read is not tried again on every update
	// while it stays in the window.
	slot[0] = globalX;
	slot[1] = globalY;

	static uint8_t data[MEGA_TILE_BYTES];
	if (globalX < 0 || globalX >= tileColumns || globalY < 0 || globalY >= tileRows) {
		// Outside the level: black and transparent.
		memset(data, 0, sizeof(data));
	} else {
		// Mid grey remains wherever the read fails or falls short.
		memset(data, 128, sizeof(data));
		// Tiles are stored row by row. Column 5, row 2 of a 10-column level starting at tile 1 is
		// tile 26, at byte 1703936. The 64-bit type matters from tile 32768 on, where the byte
		// position no longer fits 32 bits.
		const int64_t tile = static_cast<int64_t>(globalY) * tileColumns + firstTile + globalX;
		const int64_t at = tile * MEGA_TILE_BYTES;
		// Past what a file position holds the tile is simply missing.
		if (at <= LONG_MAX && at <= INT_MAX && megaTexture->file &&
			megaTexture->file->Seek(static_cast<long>(at), FS_FROM_START) == 0) {
			megaTexture->file->Read(data, MEGA_TILE_BYTES);
		}
	}
	if (r_showMegaTextureLabels.GetBool()) {
		// Marks the tile's middle 8 x 8 pixels with its slot, red for the column and green for the
		// row (slot 3 gives 191). Done before the upload, so the mip levels carry it too.
		for (int y = 60; y < 68; y++) {
			for (int x = 60; x < 68; x++) {
				uint8_t *p = data + (y * MEGA_TILE_SIZE + x) * 4;
				p[0] = static_cast<uint8_t>(255 * slotX / 4);
				p[1] = static_cast<uint8_t>(255 * slotY / 4);
				p[2] = 0;
				p[3] = 0;
			}
		}
	}
	textureUpload->TexSubImage2D(TGT_2D, 0, slotX * MEGA_TILE_SIZE, slotY * MEGA_TILE_SIZE, MEGA_TILE_SIZE,
		MEGA_TILE_SIZE, FMT_RGBA, PIX_UNSIGNED_BYTE, data);
	// The tile's own mip levels, averaged in place down to 1 x 1.
	for (int size = MEGA_TILE_SIZE / 2, level = 1; size >= 1; size /= 2, level++) {
		for (int y = 0; y < size; y++) {
			for (int x = 0; x < size; x++) {
				// Averaging in place works because output pixel y * size + x never lies beyond its
				// first input, 4 * y * size + 2 * x, so no pixel still to be read is overwritten.
				const uint8_t *in = data + (y * 2 * size * 2 + x * 2) * 4;
				uint8_t *out = data + (y * size + x) * 4;
				for (int c = 0; c < 4; c++) {
					out[c] = static_cast<uint8_t>(
						(in[c] + in[4 + c] + in[size * 2 * 4 + c] + in[size * 2 * 4 + 4 + c]) >> 2);
				}
			}
		}
		// The slot's position shrinks with the tile: slot 3 starts at pixel 192 in level 1 and at
		// pixel 3 in level 7, where each tile is one pixel.
		textureUpload->TexSubImage2D(TGT_2D, level, slotX * size, slotY * size, size, size, FMT_RGBA,
			PIX_UNSIGNED_BYTE, data);
	}
}
