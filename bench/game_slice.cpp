// The slice's whole game frame with sixteen vorns fighting the player: the
// shipped level, definitions and scripts as the build made them, the
// level's compiled render world, collision and navigation, printed in
// milliseconds a frame beside the same frame without them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/entities/player/Player.h"
#include "platform/Sys.h"
#include "renderer/cinematic/Cinematic.h"
#include "renderer/image/ImageCVars.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "framework/services/Game.h"
#include "framework/services/ModelManager.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/world/RenderWorldLocal.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/NullSound.h"
#include "tests/support/ShippedData.h"

namespace {

// Every file below the folder, by its path relative to it.
void AddTree(axMemoryFileSystem &files, const std::filesystem::path &root) {
	for (const auto &entry : std::filesystem::recursive_directory_iterator(root)) {
		if (entry.is_regular_file()) {
			std::ifstream in(entry.path(), std::ios::binary);
			files.AddFile(entry.path().lexically_relative(root).generic_string(),
				std::string(std::istreambuf_iterator<char>(in), {}));
		}
	}
}

// The vorns stand on a grid in room A, clear of the pillar, the hurt plate
// and the pickups, the player at the level's start.
const int VORNS = 16;
axVec3 VornOrigin(int i) {
	const float xs[] = {200.0f, 272.0f, 424.0f, 472.0f};
	const float ys[] = {48.0f, 112.0f, 360.0f, 448.0f};
	return axVec3(xs[i % 4], ys[i / 4], 0.0f);
}

class axSliceFightLevel {
public:
	explicit axSliceFightLevel(int count) {
		AddTree(files, ProjectSourceDirectory() + "/data/base");
		AddTree(files, VORN3_DATA_GENERATED_DIR);
		axMaterial::InstallParser();
		// The images are named, never read: nothing is drawn.
		image_preload.SetBool(false);
		imageManager->Startup();
		// The story's screens play videos, read from the level's materials.
		R_StartCinematicDecoder();
		declManager->Init();
		R_InitTriSurfData();
		renderModelManager->Init();
		game->Init();
		if (!world->InitFromMap("maps/slice.map")) {
			common->FatalError("the slice's render world did not load");
		}
		game->InitFromNewMap("maps/slice.map", world.get(), &soundWorld, false, false, 0);
		game->SpawnPlayer(0);
		player = gameLocal.GetLocalPlayer();
		if (!player) {
			common->FatalError("no player in the slice");
		}
		// A god, so that the fight goes on however long the run.
		player->godmode = true;
		for (int i = 0; i < count; i++) {
			axDict args;
			args.Set("classname", "monster_vorn");
			args.Set("name", ("fighter_" + std::to_string(i)).c_str());
			args.Set("origin", VornOrigin(i).ToString());
			args.Set("angle", "180");
			axEntity *ent = nullptr;
			if (!gameLocal.SpawnEntityDef(args, &ent) || !ent->IsType(axAI::Type)) {
				common->FatalError("no vorn to spawn");
			}
			// Set on the player at once, as if they had seen it.
			axAI *ai = static_cast<axAI *>(ent);
			ai->SetEnemy(player);
			vorns.push_back(ai);
		}
	}
	~axSliceFightLevel() {
		game->MapShutdown();
		game->Shutdown();
		// The world's models go before the model manager does.
		world.reset();
		renderModelManager->Shutdown();
		R_ShutdownTriSurfData();
		declManager->Shutdown();
		R_StopCinematicDecoder();
		imageManager->ReleaseAll();
	}
	void Frame() {
		axUsercmd cmds[MAX_CLIENTS] = {};
		game->RunFrame(cmds);
	}
	int Fighting() const {
		int fighting = 0;
		for (axAI *ai : vorns) {
			fighting += ai->GetEnemy() == player && ai->health > 0;
		}
		return fighting;
	}

	axMemoryFileSystem files;
	std::unique_ptr<axRenderWorldLocal> world = std::make_unique<axRenderWorldLocal>();
	axNullSoundWorld soundWorld;
	axPlayer *player = nullptr;
	std::vector<axAI *> vorns;
};

// Frames timed in each run, a fixed count: the fight goes the same way
// frame for frame, and by some 1,300 frames in the vorns have begun to fall
// out of it, so a run as long as a quick machine's would time another fight
// than a slow one's.
const int FIGHT_FRAMES = 1000;

// Two seconds of fight first, so that the vorns have closed in when
// measured. The peer is the same frame with no vorn spawned: the difference
// is what the fight costs.
void BM_SliceFightFrame(benchmark::State &state) {
	axSliceFightLevel level(static_cast<int>(state.range(0)));
	for (int i = 0; i < 120; i++) {
		level.Frame();
	}
	for (auto _ : state) {
		level.Frame();
	}
	state.counters["fighting"] = level.Fighting();
	state.counters["entities"] = gameLocal.numEntities;
	// Both sides' frames are of a fight under way: every vorn spawned fights
	// the player, who still stands.
	const bool fight = level.Fighting() == static_cast<int>(level.vorns.size()) && level.player && level.player->health > 0;
	axBenchRecord("BM_SliceFightFrame/" + std::to_string(state.range(0)),
		fight ? "every vorn fighting, the player standing" : std::to_string(level.Fighting()) + " fighting");
}
BENCHMARK(BM_SliceFightFrame)->Arg(VORNS)->Arg(0)->Iterations(FIGHT_FRAMES)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
	axLib::common = common;
	axLib::cvarSystem = cvarSystem;
	axLib::sys = sys;
	return axRunBenchmarks(argc, argv, {axRecordedPair("BM_SliceFightFrame/16", "BM_SliceFightFrame/0",
		"a fight frame of the slice with 16 monsters against none, every monster spawned fighting and the player "
		"standing")}, axCVar::RegisterPending, nullptr);
}
