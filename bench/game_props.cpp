// Props beside the rigid bodies they stand on: a frame of 64 props'
// thinks (at rest, and moving across the floor) beside the bare evaluation
// of the same bodies; a pane of about 2 000 shards breaking whole (the
// shatter step and the island search) beside as many boxes set up and
// dropped as plain rigid bodies.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/BenchLevel.h"
#include "bench/BenchRatios.h"
#include "game/GameWorld.h"
#include "game/entities/moveable/BrittleFracture.h"
#include "game/entities/moveable/Moveable.h"
#include "game/physics/Physics_RigidBody.h"
#include "lib/geometry/TraceModel.h"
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

// A frame of the props, each stepped by the call. On the tenth frame the
// props' summed places are recorded for the pairs' checks.
template <class Step> void PropFrames(benchmark::State &state, const char *benchmark, Step step) {
	axModelBenchLevel level;
	const std::vector<axMoveable *> props = SpawnProps(level);
	const bool moving = state.range(0) != 0;
	int frame = 0;
	for (auto _ : state) {
		NextFrame();
		Push(props, moving);
		for (axMoveable *prop : props) {
			step(prop);
		}
		if (++frame == 10) {
			state.PauseTiming();
			// Sums of sizes, as the grid's places sum to nothing across the middle.
			axVec3 sum(0, 0, 0);
			for (const axMoveable *prop : props) {
				const axVec3 &origin = prop->GetPhysics()->GetOrigin();
				sum += axVec3(std::fabs(origin.x), std::fabs(origin.y), origin.z);
			}
			axBenchRecordNumbers(std::string(benchmark) + "/" + std::to_string(state.range(0)), {sum.x, sum.y, sum.z});
			state.ResumeTiming();
		}
	}
	state.SetItemsProcessed(state.iterations() * PROPS);
}

void BM_PropsThink(benchmark::State &state) {
	PropFrames(state, "BM_PropsThink", [](axMoveable *prop) { prop->Think(); });
}
BENCHMARK(BM_PropsThink)->Arg(0)->Arg(1);

void BM_PropBodiesEvaluated(benchmark::State &state) {
	PropFrames(state, "BM_PropBodiesEvaluated",
		[](axMoveable *prop) { prop->GetRigidBody().Evaluate(USERCMD_MSEC, gameLocal.time); });
}
BENCHMARK(BM_PropBodiesEvaluated)->Arg(0)->Arg(1);

// An 11 x 11 grid of 32-unit cells, cut into pieces of at most 100.
const char *const GLASS_DEF = "entityDef bench_glass { \"spawnclass\" \"axBrittleFracture\" "
							  "\"model\" \"models/bench/pane.obj\" \"maxShardArea\" \"100\" "
							  "\"maxShatterRadius\" \"400\" \"minShatterRadius\" \"8\" }\n";
const axVec3 PANE_CENTRE(0, 0, 176);

void ReadGlassDecls(axModelBenchLevel &level) {
	level.files.AddFile("def/glass.def", GLASS_DEF);
	level.files.AddFile("models/bench/pane.obj", WriteOBJ(PaneMesh("textures/bench/glass", 11, 32.0f)));
	level.ReadDecls();
}

axBrittleFracture *SpawnPane() {
	// Each pane breaks alike, whatever was drawn before it.
	gameLocal.random.SetSeed(0);
	axDict args;
	args.Set("classname", "bench_glass");
	args.Set("name", "pane");
	args.Set("origin", "0 0 0");
	axEntity *ent = nullptr;
	gameLocal.SpawnEntityDef(args, &ent);
	axEvent::ServiceEvents();
	axBrittleFracture *pane = static_cast<axBrittleFracture *>(ent);
	pane->Killed(nullptr, nullptr, 0, axVec3(1, 0, 0), 0);
	return pane;
}

// A shot at the pane's middle whose radius reaches every shard: each breaks
// out, and the island search runs over what is left after each.
void BM_GlassShatter(benchmark::State &state) {
	axModelBenchLevel level;
	ReadGlassDecls(level);
	int shards = 0;
	int fallen = 0;
	for (auto _ : state) {
		state.PauseTiming();
		axBrittleFracture *pane = SpawnPane();
		shards = pane->NumShards();
		state.ResumeTiming();
		pane->ShatterAt(PANE_CENTRE, axVec3(0, 0, -100), gameLocal.time);
		state.PauseTiming();
		fallen = 0;
		for (int i = 0; i < pane->NumShards(); i++) {
			fallen += pane->Shard(i).HasFallen();
		}
		delete pane;
		state.ResumeTiming();
	}
	axBenchRecord("BM_GlassShatter", std::to_string(fallen) + " falling");
	state.counters["shards"] = shards;
	state.counters["fallen"] = fallen;
	state.SetItemsProcessed(state.iterations() * shards);
}
BENCHMARK(BM_GlassShatter)->Iterations(20);

// As many boxes as the shot makes shards fall set up as the pane sets up a falling
// shard's body: its shape, mass, pose, material, gravity, contents and
// push, then left to fall.
void BM_BoxesDropped(benchmark::State &state) {
	axModelBenchLevel level;
	ReadGlassDecls(level);
	// As many as the shot makes fall: it splits some shards as it breaks them.
	axBrittleFracture *pane = SpawnPane();
	pane->ShatterAt(PANE_CENTRE, axVec3(0, 0, -100), gameLocal.time);
	int count = 0;
	for (int i = 0; i < pane->NumShards(); i++) {
		count += pane->Shard(i).HasFallen();
	}
	delete pane;
	axEntity owner;
	axTraceModel box;
	box.SetupBox(axBounds(axVec3(-4, -4, -1), axVec3(4, 4, 1)));
	for (auto _ : state) {
		state.PauseTiming();
		std::vector<axClipModel *> models;
		for (int i = 0; i < count; i++) {
			models.push_back(new axClipModel(box));
		}
		std::vector<axPhysics_RigidBody> bodies(count);
		state.ResumeTiming();
		for (int i = 0; i < count; i++) {
			axPhysics_RigidBody &body = bodies[i];
			const axVec3 origin(0, static_cast<float>(i % 44) * 8 - 176, static_cast<float>(i / 44) * 8);
			body.SetSelf(&owner);
			body.SetClipModel(models[i], 0, true, 1.0f);
			body.SetMass(1.0f);
			body.SetOrigin(origin);
			body.SetAxis(axMat3::identity);
			body.SetBouncyness(0.1f);
			body.SetFriction(0.6f, 0.6f, 0.3f);
			body.SetGravity(gameLocal.GetGravity());
			body.SetContents(CONTENTS_RENDERMODEL);
			body.SetClipMask(CONTENTS_SOLID | CONTENTS_MOVEABLECLIP);
			body.ApplyImpulse(0, origin, axVec3(0, 0, -100));
			body.SetAngularVelocity(axVec3(0, 0, 1));
		}
		state.PauseTiming();
		bodies.clear();
		state.ResumeTiming();
	}
	axBenchRecord("BM_BoxesDropped", std::to_string(count) + " falling");
	state.counters["shards"] = count;
	state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BoxesDropped)->Iterations(20);

}

std::vector<axBenchRatio> PropRatios() {
	return {axNearPair("BM_PropsThink/0", "BM_PropBodiesEvaluated/0",
				"the props' bodies evaluated at rest, in the same places on the tenth frame (1e-5); ours also runs "
				"their thinks",
				1e-5),
		axNearPair("BM_PropsThink/1", "BM_PropBodiesEvaluated/1",
			"the props' bodies evaluated moving, in the same places on the tenth frame (1e-5); ours also runs their "
			"thinks",
			1e-5),
		axRecordedPair("BM_GlassShatter", "BM_BoxesDropped",
			"shards dropped as boxes, as many falling; ours also shatters the pane")};
}
