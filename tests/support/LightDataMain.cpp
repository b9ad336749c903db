// Makes the images of the shipped default lights ("lights/radial.tga").
// Usage: light_data <out folder>.

#include <cstdio>
#include <string>

#include "tests/support/GameTree.h"
#include "tests/support/LightImages.h"

int main(int argc, char **argv) {
	if (argc != 2) {
		std::fprintf(stderr, "usage: light_data <out folder>\n");
		return 1;
	}
	const std::string path = std::string(argv[1]) + "/lights/radial.tga";
	if (!WriteTreeFile(path, RadialLightTGA(64))) {
		std::fprintf(stderr, "light_data: cannot write %s\n", path.c_str());
		return 1;
	}
	return 0;
}
