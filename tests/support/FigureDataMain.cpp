// Makes the vorn figure: its mesh, its eight animations, the player's five
// and its hide's and eyes' diffuse, height and specular maps; and the steam
// pipe's, the claw's, the buggy's, the rover's and the hauler's meshes and
// poses.
// Usage: figure_data <out folder>.

#include <cstdio>
#include <string>

#include "tests/support/GameTree.h"
#include "tests/support/VornFigure.h"
#include "tests/support/VornSkin.h"

int main(int argc, char **argv) {
	if (argc != 2) {
		std::fprintf(stderr, "usage: figure_data <out folder>\n");
		return 1;
	}
	const std::string out = std::string(argv[1]) + "/";
	const std::string folder = "models/md5/monsters/vorn/";
	const axSkeletalFigure figure = VornFigure();
	bool written = WriteTreeFile(out + folder + "vorn.md5mesh", WriteMd5Mesh(figure.ToMd5()));
	const struct {
		const char *name;
		axSurfaceImages images;
	} skins[] = {{"vorn", VornSkin()}, {"vorn_eyes", VornEyes()}};
	for (const auto &skin : skins) {
		const std::string base = out + "models/monsters/vorn/" + skin.name;
		written = written && WriteTreeFile(base + ".tga", skin.images.diffuse) &&
				  WriteTreeFile(base + "_h.tga", skin.images.height) && WriteTreeFile(base + "_s.tga", skin.images.specular);
	}
	for (const axVornFigure::anim_t &anim : axVornFigure::Anims(figure)) {
		written = written && WriteTreeFile(out + folder + anim.name + ".md5anim", WriteMd5Anim(anim.desc));
	}
	for (const axVornFigure::anim_t &anim : axVornFigure::PlayerAnims(figure)) {
		written = written && WriteTreeFile(out + "models/md5/player/" + anim.name + ".md5anim", WriteMd5Anim(anim.desc));
	}
	const struct {
		const char *name;
		axSkeletalFigure figure;
	} props[] = {{"pipe", PipeFigure()}, {"claw", ClawFigure()}, {"buggy", BuggyFigure()},
		{"rover", WheeledFigure(4)}, {"hauler", WheeledFigure(6)}};
	for (const auto &prop : props) {
		const std::string base = out + "models/md5/props/" + prop.name;
		written = written && WriteTreeFile(base + ".md5mesh", WriteMd5Mesh(prop.figure.ToMd5())) &&
				  WriteTreeFile(base + "_pose.md5anim", WriteMd5Anim(prop.figure.ToMd5Anim()));
	}
	if (!written) {
		std::fprintf(stderr, "figure_data: cannot write into %s\n", argv[1]);
		return 1;
	}
	return 0;
}
