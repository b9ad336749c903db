/*
 * Checks that a mega texture file can be opened and starts with a plausible header, reporting
 * success without keeping the values it read.
 */
#include "renderer/MegaTexture.h"

#include <cstdint>

#include "framework/Common.h"
#include "framework/File.h"
#include "framework/FileSystem.h"
#include "lib/core/Str.h"

namespace {

// Written as memory, so in the writer's byte order.
struct megaTextureHeader_t {
	int32_t tileSize;
	int32_t tilesWide;
	int32_t tilesHigh;
};
static_assert(sizeof(megaTextureHeader_t) == 12, "the header's bytes are a file format");

} // namespace

bool axMegaTexture::InitFromMegaFile(const char *fileBase) {
	axStr name("megaTextures/");
	name.Append(fileBase);
	name.StripFileExtension();
	name.Append(".mega");

	axFile *file = axLib::fileSystem->OpenFileRead(name.Text());
	if (!file) {
		axLib::common->Printf("axMegaTexture: failed to open %s\n", name.Text());
		return false;
	}
	megaTextureHeader_t header = {};
	const int read = file->Read(&header, sizeof(header));
	axLib::fileSystem->CloseFile(file);
	// A short read counts as bad, so a truncated file fails even if the fields that did arrive
	// look right. Tiles must be at least 64 wide.
	if (read != static_cast<int>(sizeof(header)) || header.tileSize < 64 || header.tilesWide < 1 ||
		header.tilesHigh < 1) {
		axLib::common->Printf("axMegaTexture: bad header on %s\n", name.Text());
		return false;
	}
	return true;
}
