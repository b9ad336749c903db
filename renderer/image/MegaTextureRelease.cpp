// Freeing a mega texture.
#include "framework/filesystem/FileSystem.h"
#include "renderer/image/MegaTexture.h"

// Apart from the rest of the mega texture, so that freeing a material links
// without the image manager in programs that have no renderer.
axMegaTexture::~axMegaTexture() {
	if (file) {
		axLib::fileSystem->CloseFile(file);
	}
}
