// Writes the argument walk's fuzz seeds: the command lines of the
// converters' usage texts and their awkward cases, one argument a line.
#include <cstdio>
#include <string>

#include "tests/fuzz/engine/FuzzedEngine.h"

int main(int argc, char **argv) {
	if (argc != 3) {
		std::fprintf(stderr, "usage: convert_args_fuzz_seeds ConvertArgs <corpus directory>\n");
		return 1;
	}
	const char *const lines[] = {
		"a.md5mesh\n-\nscale\n2\n-\naddOrigin",
		"-\noffset\n1 2 3\n-\nrotation\n0 90 0\n-\nsavePath\nout\nm.psk\nw.psa",
		"-\nscale\n-\n-\naddOrigin\n-\nfoo\na.md5mesh",
		"-\nanimation\nrun\nwalk\n-\nrenameOrigin\n-\naddOrigin\n-",
	};
	int n = 0;
	for (const char *line : lines) {
		WriteFuzzSeed(argv[2], ("seed" + std::to_string(n++)).c_str(), line);
	}
	return 0;
}
