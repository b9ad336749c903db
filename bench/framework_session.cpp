// The session's frame with the least game running a level, beside the bare
// frame of the common object, and the map change of that level split by
// its stages.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "bench/BenchRatios.h"
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/CommonLocal.h"
#include "framework/ConsoleLocal.h"
#include "framework/KeyInput.h"
#include "framework/decl/DeclManager.h"
#include "framework/session/SessionLocal.h"
#include "game/GameLocal.h"
#include "framework/services/UserInterface.h"
#include "lib/core/Lib.h"
#include "lib/text/MapFile.h"
#include "platform/Sys.h"
#include "platform/Threads.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/LeastScripts.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/QuietSession.h"
#include "tests/support/SessionServices.h"

namespace {

axWorldRenderSystem worlds;
axMutingSoundSystem sounds;

// The box room in memory, for the whole run.
axMemoryFileSystem files;

// The engine's services as start-up leaves them, over the box room, once the
// library has started: no dictionary may be filled before.
void StartSession() {
	SDL_Init(SDL_INIT_TIMER);
	Sys_InitThreads();
	cmdSystem->Init();
	cvarSystem->Init();
	axCVar::RegisterPending();
	fileSystem = &files;
	renderSystem = &worlds;
	soundSystem = &sounds;
	files.AddFile(LEAST_SCRIPT_DEFS_PATH, LEAST_SCRIPT_DEFS);
	files.AddFile(LEAST_SCRIPT_MAIN_PATH, LEAST_SCRIPT_MAIN);
	files.AddFile(LEAST_ENTITY_DEFS_PATH, LEAST_ENTITY_DEFS);
	files.AddFile(COLLISION_MATERIALS_PATH, COLLISION_MATERIALS);
	axMapFile map;
	AddBoxRoomMap(map);
	AddPlayerStart(map, "0 -128 0");
	map.Write("maps/room", "map");
	files.AddFile("maps/room.proc", "mapProcFile003\n");
	declManager->Init();
	axKeyInput::Init();
	consoleLocal.Init();
	consoleLocal.LoadGraphics();
	usercmdGen->InitForNewMap();
	gameLocalObject.Init();
	cvarSystem->SetCVarString("com_wipeSeconds", "0");
	com_ticNumber = 0;
	session = sessionLocal;
	sessLocal.Init();
}

// Everything that holds pooled strings lets go of them before the library stops.
void StopSession() {
	sessLocal.Shutdown();
	gameLocalObject.Shutdown();
	uiManager->Shutdown();
	consoleLocal.Shutdown();
	declManager->Shutdown();
	cvarSystem->MoveCVarsToDict(0);
}

void LoadRoom() {
	com_ticNumber = 0;
	sessLocal.frameTicNumber = 0;
	sessLocal.BeginNewGame("room", true);
}

// How many passes ended without a whole common frame, for the pair's check.
void RecordFrames(const char *benchmark, const benchmark::State &state, int32_t framesBefore) {
	axBenchRecord(benchmark, std::to_string(state.iterations() - (com_frameCounter - framesBefore)) + " short");
}

// One tic's common frame of a running level: the session's game frame, its
// logs and the screen.
void BM_SessionFrame(benchmark::State &state) {
	LoadRoom();
	const int32_t framesBefore = com_frameCounter;
	for (auto _ : state) {
		com_ticNumber = com_ticNumber + 1;
		common->Frame();
	}
	RecordFrames("BM_SessionFrame", state, framesBefore);
	state.counters["tics"] = static_cast<double>(sessLocal.logIndex);
}
BENCHMARK(BM_SessionFrame);

// The common object's frame around a session that does nothing.
void BM_CommonFrameBare(benchmark::State &state) {
	axQuietSession quiet;
	session = &quiet;
	const int32_t framesBefore = com_frameCounter;
	for (auto _ : state) {
		common->Frame();
	}
	RecordFrames("BM_CommonFrameBare", state, framesBefore);
	session = sessionLocal;
}
BENCHMARK(BM_CommonFrameBare);

// The whole change to the level, its fades and loading screen included.
void BM_MapChange(benchmark::State &state) {
	for (auto _ : state) {
		// A fresh load each time, not a reload of the same map.
		sessLocal.loadedMapPath.Empty();
		LoadRoom();
	}
}
BENCHMARK(BM_MapChange)->Unit(benchmark::kMicrosecond);

// Its stages: the render world's level, the game's level (source and
// collision models), and the game's ten first frames.
void BM_MapStageRenderWorld(benchmark::State &state) {
	for (auto _ : state) {
		benchmark::DoNotOptimize(sessLocal.renderWorld->InitFromMap("maps/room"));
	}
}
BENCHMARK(BM_MapStageRenderWorld)->Unit(benchmark::kMicrosecond);

void BM_MapStageGameLevel(benchmark::State &state) {
	sessLocal.UnloadMap();
	for (auto _ : state) {
		gameLocalObject.InitFromNewMap("maps/room.map", sessLocal.renderWorld, sessLocal.soundWorld, false, false, 0);
		state.PauseTiming();
		gameLocalObject.MapShutdown();
		state.ResumeTiming();
	}
}
BENCHMARK(BM_MapStageGameLevel)->Unit(benchmark::kMicrosecond);

void BM_MapStageFirstFrames(benchmark::State &state) {
	gameLocalObject.InitFromNewMap("maps/room.map", sessLocal.renderWorld, sessLocal.soundWorld, false, false, 0);
	for (auto _ : state) {
		for (int i = 0; i < 10; i++) {
			benchmark::DoNotOptimize(gameLocalObject.RunFrame(sessLocal.spawnData.usercmds));
		}
	}
	gameLocalObject.MapShutdown();
}
BENCHMARK(BM_MapStageFirstFrames)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char **argv) {
	axLib::common = common;
	axLib::sys = sys;
	return axRunBenchmarks(argc, argv, {axRecordedPair("BM_SessionFrame", "BM_CommonFrameBare",
		"one common frame, every pass a whole one; ours also runs the session's game tic and screen in it (the "
		"session's cost)")}, StartSession, StopSession);
}
