// Mega textures: a tile file and the level textures that window it.
#ifndef VORN3_RENDERER_IMAGE_MEGATEXTURE_H
#define VORN3_RENDERER_IMAGE_MEGATEXTURE_H

#include <cstdint>

#include "lib/math/Vector.h"

class axCVar;
class axCmdArgs;
class axFile;
class axImage;
class axMegaTexture;

constexpr int MAX_MEGA_LEVELS = 12;
// Tiles are 128 x 128 RGBA pixels; the tile file keeps tile t at t x 64 KB.
constexpr int MEGA_TILE_SIZE = 128;
constexpr int MEGA_TILE_BYTES = MEGA_TILE_SIZE * MEGA_TILE_SIZE * 4;
// A level texture holds a 4 x 4 window of tiles.
constexpr int MEGA_LEVEL_SIZE = 512;

// The 12 header bytes of a tile file, written and read as memory (so in the
// byte order of the machine that wrote it).
struct megaTextureHeader_t {
	int32_t tileSize;
	int32_t tilesWide;
	int32_t tilesHigh;
};
static_assert(sizeof(megaTextureHeader_t) == 12, "the header's bytes are a file format");

// The most tiles a side of level 0 may have: the level records end where its
// halvings reach 4 tiles.
constexpr int MAX_MEGA_TILES_A_SIDE = 4 << (MAX_MEGA_LEVELS - 1);

// Whether a header read from a tile file can be used: tiles of 64 pixels or
// more, and 1 to MAX_MEGA_TILES_A_SIDE tiles a side, checked before any
// arithmetic on them.
bool R_MegaHeaderIsSound(const megaTextureHeader_t &header);

// One mip level of a mega texture: a 512 x 512 texture holding the 4 x 4
// tiles around the view, each slot the global tile congruent to it modulo 4.
class axTextureLevel {
public:
	void UpdateForCenter(const float center[2]);
	// Reads and uploads the global tile into the slot unless it is there.
	void UpdateTile(int slotX, int slotY, int globalX, int globalY);

	axMegaTexture *megaTexture;
	int firstTile;
	int tileColumns;
	int tileRows;
	axImage *image;
	// Per slot the global tile column and row it holds; -99999 for none.
	int residentTiles[4][4][2];
	// Window offset u, v, 0 and scale, for the level's vertex program.
	float params[4];
};

// A giant picture in a tile file ("megaTextures/<name>.mega"), shown through
// a stack of level textures that follow the viewer.
class axMegaTexture {
public:
	axMegaTexture() = default;
	~axMegaTexture();
	axMegaTexture(const axMegaTexture &) = delete;
	axMegaTexture &operator=(const axMegaTexture &) = delete;

	// False, with a printed line, for a missing file or a bad header (also
	// one that needs more than 12 levels).
	bool InitFromMegaFile(const char *fileBase);
	// Brings the tiles around the origin into every level.
	void SetViewOrigin(const axVec3 &origin);
	// Binds the levels on units 1 to 7 (the least detailed first) with their
	// program parameters.
	void BindForViewOrigin(const axVec3 &origin);
	void Unbind();

	// "MakeMegaTexture <filebase>": builds the tile file of a TGA picture
	// with all its mip levels, and its preview.
	static void MakeMegaTexture_f(const axCmdArgs &args);

	axFile *file = nullptr;
	axVec3 lastViewOrigin;
	// A view position to its place in the whole texture (0 to 1 across):
	// coordinate i = x m[i][0] + y m[i][1] + z m[i][2] + m[i][3].
	float viewToTexture[2][4] = {};
	int numLevels = 0;
	axTextureLevel levels[MAX_MEGA_LEVELS];
	megaTextureHeader_t header = {};

private:
	static void WriteMegaPreview(const char *fileName);
};

// The mega texture's settings.
extern axCVar r_megaTextureLevel;
extern axCVar r_showMegaTexture;
extern axCVar r_showMegaTextureLabels;
extern axCVar r_skipMegaTexture;
extern axCVar r_terrainScale;

// The generator of the level textures: 512 x 512 of levelFillColor.
void R_MegaLevelFillImage(axImage *image);

#endif
