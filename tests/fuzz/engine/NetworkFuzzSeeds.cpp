// Writes the network fuzz targets' seeds into the folder named: the fixed
// datagrams of the network's tests, as each kind takes them.
#include <cstdio>

#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/fuzz/engine/NetworkFuzzHarness.h"

int main(int argc, char **argv) {
	if (argc != 3) {
		std::fprintf(stderr, "usage: %s Channel|Server|Client|PureServer|PureClient|Usercmd folder\n", argv[0]);
		return 2;
	}
	const char *kind = argv[1];
	const std::string directory = argv[2];
	StartFuzzedEngine(&argc, &argv);
	for (const auto &seed : NetworkFuzzSeeds(kind)) {
		WriteFuzzSeed(directory, seed.first.c_str(), seed.second);
	}
	return 0;
}
