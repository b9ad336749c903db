// Writes the game restore's fuzz seeds: saves of the fight's level as the
// spit flies and a moment later.
#include <cstdio>
#include <string>

#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/fuzz/engine/GameSaveFuzzHarness.h"

int main(int argc, char **argv) {
	if (argc != 3) {
		std::fprintf(stderr, "usage: game_save_fuzz_seeds GameSave <corpus directory>\n");
		return 1;
	}
	const std::string directory = argv[2];
	StartFuzzedEngine(&argc, &argv);
	StartGameSaveFuzz();
	WriteFuzzSeed(directory, "spit.save", SaveGameNow());
	RunGameFrames(20);
	WriteFuzzSeed(directory, "later.save", SaveGameNow());
	return 0;
}
