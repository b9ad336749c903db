// The game over files in memory with the vorn's fight, saved and restored.
#include "tests/fuzz/engine/GameSaveFuzzHarness.h"

#include <cstdio>
#include <cstdlib>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/decl/DeclManager.h"
#include "game/framework/GameCVars.h"
#include "game/framework/TypeInfo.h"
#include "framework/services/ModelManager.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/game/LevelSession.h"
#include "tests/game/LevelTest.h"
#include "tests/game/VornLevel.h"
#include "tests/support/RecordingCommon.h"

namespace {

axMemoryFileSystem *files = nullptr;
axLevelSession *levelSession = nullptr;

// In the engine's order, before the recording common object goes at the
// exit: the level, the declarations, the game, the models.
void StopGameSaveFuzz() {
	game->MapShutdown();
	declManager->Shutdown();
	game->Shutdown();
	renderModelManager->Shutdown();
	R_ShutdownTriSurfData();
}

}  // namespace

void StartGameSaveFuzz() {
	axLib::cvarSystem = cvarSystem;
	cmdSystem->Init();
	cvarSystem->Init();
	axCVar::RegisterPending();
	files = new axMemoryFileSystem;
	AddLevelFiles(*files);
	AddVornFiles(*files);
	declManager->Init();
	game->Init();
	R_InitTriSurfData();
	renderModelManager->Init();
	developer.SetBool(true);
	levelSession = new axLevelSession;
	TestCommon().errorSession = levelSession;
	if (!StartVornFight(*files)) {
		std::fprintf(stderr, "the fight did not start\n");
		std::abort();
	}
	std::atexit(StopGameSaveFuzz);
}

std::string SaveGameNow() {
	axMemoryFile save("fuzz.save");
	game->SaveGame(&save);
	return save.bytes;
}

void RunGameFrames(int count) {
	for (int i = 0; i < count; i++) {
		game->RunFrame(nullptr);
	}
}

std::string GameStateNow() {
	axTypeInfoTools::WriteGameState("fuzz/gameState.txt");
	return files->files["fuzz/gameState.txt"].bytes;
}

void PutGameFile(const char *name, const std::string &bytes) {
	files->AddFile(name, bytes);
}
