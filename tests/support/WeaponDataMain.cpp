// Makes the pulse rifle's models: the view model with its joints "barrel",
// "flash" and "eject" and its five animations, the world model held in a
// hand (with "muzzle" beside them), the static one lying as an item, and
// their texture's diffuse, height, specular and glow maps.
// Usage: weapon_data <out folder>.

#include <cstdio>
#include <string>

#include "tests/support/GameTree.h"
#include "tests/support/PulseRifle.h"
#include "tests/support/PulseRifleSkin.h"

int main(int argc, char **argv) {
	if (argc != 2) {
		std::fprintf(stderr, "usage: weapon_data <out folder>\n");
		return 1;
	}
	const std::string out = std::string(argv[1]) + "/models/md5/weapons/pulse/";
	const axMd5Desc rifle = PulseRifle(true);
	const std::string skin = std::string(argv[1]) + "/models/weapons/pulse/pulse";
	const axSurfaceImages images = PulseRifleSkin();
	bool written = WriteTreeFile(skin + ".tga", images.diffuse) && WriteTreeFile(skin + "_h.tga", images.height) &&
				   WriteTreeFile(skin + "_s.tga", images.specular) && WriteTreeFile(skin + "_g.tga", images.glow) &&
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
