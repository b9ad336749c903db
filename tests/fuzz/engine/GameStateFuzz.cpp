// Feeds arbitrary bytes to the reader of game state files, which compares
// each line with the member of the fight's level it names. It only reads
// the level: any overrun, crash, hang or exhausted memory, or a level shut
// down or emptied by what the file holds, is a failure.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/GameWorld.h"
#include "game/framework/TypeInfo.h"
#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/fuzz/engine/GameSaveFuzzHarness.h"
#include "tests/support/RecordingCommon.h"

namespace {

int SpawnedEntities() {
	int n = 0;
	for (const axEntity *ent : gameLocal.entities) {
		n += ent != nullptr;
	}
	return n;
}

int spawnedBefore = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
	StartFuzzedEngine(argc, argv);
	StartGameSaveFuzz();
	spawnedBefore = SpawnedEntities();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	PutGameFile("fuzz/input.txt", std::string(reinterpret_cast<const char *>(data), size));
	TestCommon().Clear();
	axTypeInfoTools::CompareGameState("fuzz/input.txt");
	if (gameLocal.GameState() != GAMESTATE_ACTIVE || SpawnedEntities() != spawnedBefore) {
		std::abort();
	}
	return 0;
}
