// Writes the game's network fuzz targets' seeds into the folder named: the
// server's snapshots of the fight for the client's snapshot reader, each
// message number's well-formed form for the message readers.
#include <cstdio>

#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/fuzz/engine/GameNetworkFuzzHarness.h"

int main(int argc, char **argv) {
	if (argc != 3) {
		std::fprintf(stderr,
			"usage: %s ClientReadSnapshot|ClientProcessReliableMessage|ServerProcessReliableMessage folder\n",
			argv[0]);
		return 2;
	}
	const char *kind = argv[1];
	const std::string directory = argv[2];
	StartFuzzedEngine(&argc, &argv);
	for (const auto &seed : GameNetworkFuzzSeeds(kind)) {
		WriteFuzzSeed(directory, seed.first.c_str(), seed.second);
	}
	return 0;
}
