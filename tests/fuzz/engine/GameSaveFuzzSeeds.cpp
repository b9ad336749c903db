// Writes the game restore's fuzz seeds (GameSave): saves of the fight's level
// as the spit flies and a moment later; or the state files' (GameState): the
// level's state file at the same two moments, an entity a seed.
#include <cstdio>
#include <string>

#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/fuzz/engine/GameSaveFuzzHarness.h"

int main(int argc, char **argv) {
	const std::string kind = argc == 3 ? argv[1] : "";
	if (kind != "GameSave" && kind != "GameState") {
		std::fprintf(stderr, "usage: game_save_fuzz_seeds GameSave|GameState <corpus directory>\n");
		return 1;
	}
	const std::string directory = argv[2];
	StartFuzzedEngine(&argc, &argv);
	StartGameSaveFuzz();
	if (kind == "GameSave") {
		WriteFuzzSeed(directory, "spit.save", SaveGameNow());
		RunGameFrames(20);
		WriteFuzzSeed(directory, "later.save", SaveGameNow());
		return 0;
	}
	// A state file of the whole level is large and slow to mutate: its
	// entities' blocks each make one, the level's as it stands and a moment
	// later (where members differ); a long block is cut after a line, as a
	// file cut short is read.
	const size_t longest = 16384;
	for (const char *moment : {"spit", "later"}) {
		const std::string state = GameStateNow();
		int n = 0;
		for (size_t at = state.find("\nentity "); at != std::string::npos; n++) {
			const size_t next = state.find("\nentity ", at + 1);
			std::string block = state.substr(at, next == std::string::npos ? std::string::npos : next - at);
			if (block.size() > longest) {
				block.resize(block.rfind('\n', longest) + 1);
			}
			WriteFuzzSeed(directory, (std::string(moment) + "_" + std::to_string(n) + ".txt").c_str(), block);
			at = next;
		}
		RunGameFrames(20);
	}
	return 0;
}
