// Makes the vorn figure: its mesh, its five animations and its texture.
// Usage: figure_data <out folder>.

#include <cstdio>
#include <string>

#include "tests/support/GameTree.h"
#include "tests/support/VornFigure.h"

int main(int argc, char **argv) {
	if (argc != 2) {
		std::fprintf(stderr, "usage: figure_data <out folder>\n");
		return 1;
	}
	const std::string out = std::string(argv[1]) + "/";
	const std::string folder = "models/md5/monsters/vorn/";
	bool written = WriteTreeFile(out + folder + "vorn.md5mesh", WriteMd5Mesh(axVornFigure::Mesh())) &&
				   WriteTreeFile(out + "models/monsters/vorn/vorn.tga", axVornFigure::Texture());
	for (const axVornFigure::anim_t &anim : axVornFigure::Anims()) {
		written = written && WriteTreeFile(out + folder + anim.name + ".md5anim", WriteMd5Anim(anim.desc));
	}
	if (!written) {
		std::fprintf(stderr, "figure_data: cannot write into %s\n", argv[1]);
		return 1;
	}
	return 0;
}
