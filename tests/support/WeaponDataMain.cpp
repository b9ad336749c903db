// Makes the pulse rifle's models: the view model with its joints "barrel",
// "flash" and "eject" and its five animations, the world model held in a
// hand, the static one lying as an item, and their texture.
// Usage: weapon_data <out folder>.

#include <cstdio>
#include <string>

#include "tests/support/GameTree.h"
#include "tests/support/ImageFileWriter.h"
#include "tests/support/PulseRifle.h"

namespace {

// Dark gun metal with a glowing blue band round the middle.
std::string Texture() {
	axTestPicture picture;
	picture.width = picture.height = 32;
	for (int y = 0; y < 32; y++) {
		for (int x = 0; x < 32; x++) {
			const bool band = x >= 14 && x < 18;
			const uint8_t shade = static_cast<uint8_t>(60 + ((x + y) % 8) * 2);
			picture.rgba.insert(picture.rgba.end(), {band ? uint8_t(90) : shade, band ? uint8_t(170) : shade,
														band ? uint8_t(255) : static_cast<uint8_t>(shade + 10), 255});
		}
	}
	return MakeTGA(picture, 2, 32, true);
}

}  // namespace

int main(int argc, char **argv) {
	if (argc != 2) {
		std::fprintf(stderr, "usage: weapon_data <out folder>\n");
		return 1;
	}
	const std::string out = std::string(argv[1]) + "/models/md5/weapons/pulse/";
	const axMd5Desc rifle = PulseRifle(true);
	bool written = WriteTreeFile(std::string(argv[1]) + "/models/weapons/pulse/pulse.tga", Texture()) &&
				   WriteTreeFile(std::string(argv[1]) + "/models/weapons/pulse/world.obj", WriteOBJ(PulseRifleLying())) &&
				   WriteTreeFile(out + "view.md5mesh", WriteMd5Mesh(rifle)) &&
				   WriteTreeFile(out + "world.md5mesh", WriteMd5Mesh(PulseRifle(false)));
	for (const axPulseRifleAnim &anim : PulseRifleAnims(rifle)) {
		written = written && WriteTreeFile(out + anim.name + ".md5anim", WriteMd5Anim(anim.desc));
	}
	if (!written) {
		std::fprintf(stderr, "weapon_data: cannot write into %s\n", argv[1]);
		return 1;
	}
	return 0;
}
