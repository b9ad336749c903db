// Makes the vorn figure: its mesh, its eight animations, the player's five
// and its textures.
// Usage: figure_data <out folder>.

#include <cstdio>
#include <string>

#include "tests/support/GameTree.h"
#include "tests/support/ImageFileWriter.h"
#include "tests/support/VornFigure.h"

namespace {

// A light hide with darker seams along the faces' edges and a few spots,
// or the eyes' dark gloss.
std::string Texture(bool eyes) {
	axTestPicture picture;
	picture.width = picture.height = 64;
	for (int y = 0; y < 64; y++) {
		for (int x = 0; x < 64; x++) {
			const bool seam = x < 3 || y < 3 || x >= 61 || y >= 61;
			const int dx = (x % 16) - 8, dy = (y % 16) - 8;
			const bool spot = dx * dx + dy * dy < 6;
			uint8_t r = seam ? 110 : spot ? 150 : 214;
			uint8_t g = seam ? 96 : spot ? 128 : 196;
			uint8_t b = seam ? 80 : spot ? 104 : 164;
			if (eyes) {
				r = g = static_cast<uint8_t>(spot ? 90 : 24);
				b = static_cast<uint8_t>(spot ? 70 : 16);
			}
			picture.rgba.insert(picture.rgba.end(), {r, g, b, 255});
		}
	}
	return MakeTGA(picture, 2, 32, true);
}

}  // namespace

int main(int argc, char **argv) {
	if (argc != 2) {
		std::fprintf(stderr, "usage: figure_data <out folder>\n");
		return 1;
	}
	const std::string out = std::string(argv[1]) + "/";
	const std::string folder = "models/md5/monsters/vorn/";
	const axSkeletalFigure figure = VornFigure();
	bool written = WriteTreeFile(out + folder + "vorn.md5mesh", WriteMd5Mesh(figure.ToMd5())) &&
				   WriteTreeFile(out + "models/monsters/vorn/vorn.tga", Texture(false)) &&
				   WriteTreeFile(out + "models/monsters/vorn/vorn_eyes.tga", Texture(true));
	for (const axVornFigure::anim_t &anim : axVornFigure::Anims(figure)) {
		written = written && WriteTreeFile(out + folder + anim.name + ".md5anim", WriteMd5Anim(anim.desc));
	}
	for (const axVornFigure::anim_t &anim : axVornFigure::PlayerAnims(figure)) {
		written = written && WriteTreeFile(out + "models/md5/player/" + anim.name + ".md5anim", WriteMd5Anim(anim.desc));
	}
	if (!written) {
		std::fprintf(stderr, "figure_data: cannot write into %s\n", argv[1]);
		return 1;
	}
	return 0;
}
