// Door teams beside the plain work they stand for: a frame of a hundred
// two-leaf teams travelling on their parametric physics (pushing, the leaf
// following its master, arrivals and re-activations) beside a loop that
// moves the same clip models to the same heights one by one.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchLevel.h"
#include "bench/BenchRatios.h"
#include "game/GameWorld.h"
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

// The check's frame: both sides' leaves are still on their first rise.
const int CHECKED_FRAME = 10;

// How far the leaves' clip models stand above their closed places, for the
// pair's check.
void RecordLift(const char *benchmark, const std::vector<axDoor *> &leaves) {
	double lift = 0.0;
	for (axDoor *leaf : leaves) {
		lift += leaf->GetPhysics()->GetClipModel()->GetOrigin().z - leaf->GetPosition1().z;
	}
	axBenchRecordNumbers(benchmark, {lift / leaves.size()});
}

void NextFrame() {
	gameLocal.previousTime = gameLocal.time;
	gameLocal.time += USERCMD_MSEC;
}

void BM_DoorTeamsFrame(benchmark::State &state) {
	axBenchLevel level(DOOR_DEF);
	const std::vector<axDoor *> leaves = SpawnTeams(level);
	int frame = 0;
	for (auto _ : state) {
		NextFrame();
		for (axDoor *leaf : leaves) {
			if (leaf->GetTeamMaster() == leaf) {
				leaf->RunPhysics();
			}
		}
		axEvent::ServiceEvents();
		if (++frame == CHECKED_FRAME) {
			state.PauseTiming();
			RecordLift("BM_DoorTeamsFrame", leaves);
			state.ResumeTiming();
		}
	}
	state.SetItemsProcessed(state.iterations() * TEAMS);
}
BENCHMARK(BM_DoorTeamsFrame);

void BM_DoorClipModelsMovedPlainly(benchmark::State &state) {
	axBenchLevel level(DOOR_DEF);
	const std::vector<axDoor *> leaves = SpawnTeams(level);
	int frame = 0;
	for (auto _ : state) {
		NextFrame();
		// The leaves' travel: 56 units up in 18 frames (200 a second, in
		// whole frames), at once back down in as many, and up again, from
		// the frame after the spawn.
		const int phase = frame % 36;
		const float z = (56.0f / 18.0f) * static_cast<float>(phase <= 18 ? phase : 36 - phase);
		for (axDoor *leaf : leaves) {
			axClipModel *model = leaf->GetPhysics()->GetClipModel();
			model->Link(gameLocal.clip, leaf, 0, leaf->GetPosition1() + axVec3(0, 0, z), axMat3::identity);
		}
		if (++frame == CHECKED_FRAME) {
			state.PauseTiming();
			RecordLift("BM_DoorClipModelsMovedPlainly", leaves);
			state.ResumeTiming();
		}
	}
	state.SetItemsProcessed(state.iterations() * TEAMS);
}
BENCHMARK(BM_DoorClipModelsMovedPlainly);

}

std::vector<axBenchRatio> MoverRatios() {
	return {axNearPair("BM_DoorTeamsFrame", "BM_DoorClipModelsMovedPlainly",
		"the doors' clip models moved alike, as high on the tenth frame's rise (1e-4)", 1e-4)};
}
