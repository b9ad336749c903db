// vorn3_skeletal_fixtures <folder>: writes the skeletal fixture set of the
// figure "vorn" into the folder, for the end-to-end cases.
#include <cstdio>
#include <fstream>

#include "tests/support/SkeletalWriters.h"

int main(int argc, char **argv) {
	if (argc != 2) {
		std::fprintf(stderr, "usage: vorn3_skeletal_fixtures <folder>\n");
		return 2;
	}
	for (const auto &file : SkeletalFixtures(VornFigure())) {
		const std::string path = std::string(argv[1]) + "/" + file.first;
		std::ofstream out(path, std::ios::binary);
		out << file.second;
		if (!out) {
			std::fprintf(stderr, "vorn3_skeletal_fixtures: couldn't write %s\n", path.c_str());
			return 1;
		}
	}
	return 0;
}
