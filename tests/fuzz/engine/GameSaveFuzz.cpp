// Feeds arbitrary bytes to the game's restore as the game part of a save of
// the fight's level, through the whole load path. A save it refuses raises
// the game error, whose map shutdown leaves no entity and no script thread;
// a save it takes runs on for a few frames. Any overrun, use of freed
// memory, exhausted memory or time, or another escape is a failure.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/services/Game.h"
#include "game/GameWorld.h"
#include "game/script/Script_Thread.h"
#include "lib/core/Exception.h"
#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/fuzz/engine/GameSaveFuzzHarness.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
	StartFuzzedEngine(argc, argv);
	StartGameSaveFuzz();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	axMemoryFile file("fuzz.save", std::string(reinterpret_cast<const char *>(data), size));
	TestCommon().Clear();
	bool loaded = false;
	try {
		loaded = game->InitFromSaveGame("maps/test.map", nullptr, nullptr, &file);
	} catch (const axException &) {
		// Refused: the error dropped the level with all it held.
		for (const axEntity *ent : gameLocal.entities) {
			if (ent) {
				std::abort();
			}
		}
		if (gameLocal.GameState() != GAMESTATE_NOMAP || axThread::GetThreads().Num() != 0) {
			std::abort();
		}
		return 0;
	}
	if (loaded) {
		try {
			RunGameFrames(3);
		} catch (const axException &) {
		}
	}
	return 0;
}
