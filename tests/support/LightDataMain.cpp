// Makes the images of the shipped lights and of the player's screen
// effects.
// Usage: light_data <out folder>.

#include <cstdio>
#include <string>

#include "tests/support/GameTree.h"
#include "tests/support/LightImages.h"
#include "tests/support/SliceImages.h"
#include "tests/support/ViewImages.h"

// Writes seven light and screen-effect images as TGA files under the folder named by the single
// argument. The table builds every image in memory before the first write, and the loop then
// writes them in table order. A wrong argument count or a failed write ends the run with status 1.
int main(int argc, char **argv) {
	if (argc != 2) {
		std::fprintf(stderr, "usage: light_data <out folder>\n");
		return 1;
	}
	const struct {
		const char *path;
		std::string bytes;
	} images[] = {
		{"lights/radial.tga", RadialLightTGA(64)},
		{"lights/vorn_round.tga", RoundLightTGA(64)},
		{"lights/squarelight1.tga", SquareLightTGA(64)},
		{"lights/vorn_falloff.tga", LightFalloffTGA(64)},
		{"textures/decals/hurt_blob.tga", HurtBlobTGA(64)},
		{"textures/decals/tunnel.tga", TunnelTGA(128)},
		{"textures/decals/armor_flash.tga", ArmorFlashTGA(64)},
	};
	for (const auto &image : images) {
		const std::string path = std::string(argv[1]) + "/" + image.path;
		// The first failure stops the loop, so files written before it stay in the folder.
		if (!WriteTreeFile(path, image.bytes)) {
			std::fprintf(stderr, "light_data: cannot write %s\n", path.c_str());
			return 1;
		}
	}
	return 0;
}
