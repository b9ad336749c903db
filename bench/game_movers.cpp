// Door teams beside the plain work they stand for: a frame of a hundred
// two-leaf teams travelling on their parametric physics (pushing, the leaf
// following its master, arrivals and re-activations) beside a loop that
// moves the same clip models to the same heights one by one.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchLevel.h"
#include "bench/BenchRatios.h"
#include "game/GameLocal.h"
#include "game/entities/mover/Door.h"
#include "game/framework/Event.h"

namespace {

const int TEAMS = 100;
const char *const DOOR_DEF = "entityDef func_door { \"spawnclass\" \"axDoor\" }\n";

// Ten rows of ten teams, each two leaves side by side that rise and fall
// without end.
std::vector<axDoor *> SpawnTeams(axBenchLevel &level) {
	std::vector<axDoor *> leaves;
	for (int i = 0; i < TEAMS; i++) {
		const int x = (i % 10) * 48 - 240, y = (i / 10) * 48 - 240;
		for (int leaf = 0; leaf < 2; leaf++) {
			axDict args;
			args.Set("classname", "func_door");
			args.Set("name", axStr::FormatRotating("door_%d_%d", i, leaf));
			args.Set("team", axStr::FormatRotating("team_%d", i));
			args.Set("origin", axStr::FormatRotating("%d %d 8", x + leaf * 20, y));
			args.Set("size", "16 16 64");
			args.Set("angle", "-1");
			args.Set("speed", "200");
			args.Set("wait", "0");
			args.Set("continuous", "1");
			args.Set("no_touch", "1");
			leaves.push_back(static_cast<axDoor *>(level.Spawn(args)));
		}
	}
	axEvent::ServiceEvents();
	return leaves;
}

void NextFrame() {
	gameLocal.previousTime = gameLocal.time;
	gameLocal.time += USERCMD_MSEC;
}

void BM_DoorTeamsFrame(benchmark::State &state) {
	axBenchLevel level(DOOR_DEF);
	const std::vector<axDoor *> leaves = SpawnTeams(level);
	for (auto _ : state) {
		NextFrame();
		for (axDoor *leaf : leaves) {
			if (leaf->GetTeamMaster() == leaf) {
				leaf->RunPhysics();
			}
		}
		axEvent::ServiceEvents();
	}
	state.SetItemsProcessed(state.iterations() * TEAMS);
}
BENCHMARK(BM_DoorTeamsFrame);

void BM_DoorClipModelsMovedPlainly(benchmark::State &state) {
	axBenchLevel level(DOOR_DEF);
	const std::vector<axDoor *> leaves = SpawnTeams(level);
	float z = 0.0f;
	for (auto _ : state) {
		NextFrame();
		z = z >= 56.0f ? 0.0f : z + 3.2f;
		for (axDoor *leaf : leaves) {
			axClipModel *model = leaf->GetPhysics()->GetClipModel();
			model->Link(gameLocal.clip, leaf, 0, leaf->GetPosition1() + axVec3(0, 0, z), axMat3::identity);
		}
	}
	state.SetItemsProcessed(state.iterations() * TEAMS);
}
BENCHMARK(BM_DoorClipModelsMovedPlainly);

}

std::vector<axBenchRatio> MoverRatios() {
	return {{"BM_DoorTeamsFrame", "BM_DoorClipModelsMovedPlainly", "the doors' clip models moved alike", nullptr}};
}
