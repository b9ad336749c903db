// Writes the collision inputs' fuzz seeds: the "cm" file of a crate with a
// patch, and a level source with a flat and a curved patch.
#include <cstdio>
#include <string>

#include "tests/fuzz/engine/CollisionFuzzHarness.h"
#include "tests/fuzz/engine/FuzzedEngine.h"

int main(int argc, char **argv) {
	if (argc != 3) {
		std::fprintf(stderr, "usage: collision_fuzz_seeds CollisionFile|MapPatch <corpus directory>\n");
		return 1;
	}
	const std::string kind = argv[1], directory = argv[2];
	StartFuzzedEngine(&argc, &argv);
	axCollisionFuzzHarness harness;
	harness.Start();
	if (kind == "CollisionFile") {
		WriteFuzzSeed(directory, "crate.cm", harness.CrateFile());
	} else if (kind == "MapPatch") {
		WriteFuzzSeed(directory, "patches.map", harness.PatchMap());
	} else {
		return 1;
	}
	return 0;
}
