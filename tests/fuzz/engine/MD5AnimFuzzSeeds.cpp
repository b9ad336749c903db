// Writes the MD5 animation loader's fuzz seeds: the vorn figure's five
// animations.
#include <cstdio>
#include <string>

#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/support/VornFigure.h"

int main(int argc, char **argv) {
	if (argc != 3) {
		std::fprintf(stderr, "usage: anim_fuzz_seeds MD5Anim <corpus directory>\n");
		return 1;
	}
	const std::string directory = argv[2];
	StartFuzzedEngine(&argc, &argv);
	for (const axVornFigure::anim_t &anim : axVornFigure::Anims(VornFigure())) {
		WriteFuzzSeed(directory, (std::string(anim.name) + ".md5anim").c_str(), WriteMd5Anim(anim.desc));
	}
	return 0;
}
