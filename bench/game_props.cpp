// Props beside the rigid bodies they stand on: a frame of 64 props'
// thinks (at rest, and moving across the floor) beside the bare evaluation
// of the same bodies.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchLevel.h"
#include "bench/BenchRatios.h"
#include "game/entities/Moveable.h"
#include "game/framework/Event.h"
#include "tests/support/MeshFileWriters.h"

namespace {

const int PROPS = 64;
const char *const PROP_DEF = "entityDef bench_prop { \"spawnclass\" \"axMoveable\" \"model\" \"models/bench/box.obj\" }\n";

// Eight rows of eight 32-unit boxes resting on the floor.
std::vector<axMoveable *> SpawnProps(axModelBenchLevel &level) {
	level.files.AddFile("def/props.def", PROP_DEF);
	level.files.AddFile("models/bench/box.obj", WriteOBJ(CubeMesh()));
	level.ReadDecls();
	std::vector<axMoveable *> props;
	for (int i = 0; i < PROPS; i++) {
		axDict args;
		args.Set("classname", "bench_prop");
		args.Set("name", axStr::FormatRotating("prop_%d", i));
		args.Set("origin", axStr::FormatRotating("%d %d 16", (i % 8) * 56 - 196, (i / 8) * 56 - 196));
		args.Set("nodrop", "1");
		props.push_back(static_cast<axMoveable *>(level.Spawn(args)));
	}
	axEvent::ServiceEvents();
	return props;
}

void NextFrame() {
	gameLocal.previousTime = gameLocal.time;
	gameLocal.time += USERCMD_MSEC;
}

// Moving props slide along x, turned back before they reach a wall.
void Push(const std::vector<axMoveable *> &props, bool moving) {
	if (!moving) {
		return;
	}
	for (axMoveable *prop : props) {
		const float x = prop->GetPhysics()->GetOrigin().x;
		prop->GetRigidBody().SetLinearVelocity(axVec3(x > 150.0f ? -200.0f : 200.0f, 0.0f, 0.0f));
	}
}

// A frame of the props, each stepped by the call.
template <class Step> void PropFrames(benchmark::State &state, Step step) {
	axModelBenchLevel level;
	const std::vector<axMoveable *> props = SpawnProps(level);
	const bool moving = state.range(0) != 0;
	for (auto _ : state) {
		NextFrame();
		Push(props, moving);
		for (axMoveable *prop : props) {
			step(prop);
		}
	}
	state.SetItemsProcessed(state.iterations() * PROPS);
}

void BM_PropsThink(benchmark::State &state) {
	PropFrames(state, [](axMoveable *prop) { prop->Think(); });
}
BENCHMARK(BM_PropsThink)->Arg(0)->Arg(1);

void BM_PropBodiesEvaluated(benchmark::State &state) {
	PropFrames(state, [](axMoveable *prop) { prop->GetRigidBody().Evaluate(USERCMD_MSEC, gameLocal.time); });
}
BENCHMARK(BM_PropBodiesEvaluated)->Arg(0)->Arg(1);

}

std::vector<axBenchRatio> PropRatios() {
	return {{"BM_PropsThink/0", "BM_PropBodiesEvaluated/0"}, {"BM_PropsThink/1", "BM_PropBodiesEvaluated/1"}};
}
