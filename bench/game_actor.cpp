// The frame of thirty-two vorn characters (the script pass, the three
// animation states, walk IK, the blink and the frame build) beside the same
// animators driven by a plain loop of CycleAnim and CreateFrame, which shows
// what the actor layer costs; and walk IK for two legs beside the bare
// traces it makes under the feet.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/VornBenchLevel.h"
#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "game/GameWorld.h"
#include "platform/Sys.h"
#include "game/entities/actor/Actor.h"
#include "game/framework/GameCVars.h"
#include "game/physics/ClipModel.h"

namespace {

const int ACTORS = 32;
// What the walk IK's feet stand on.
const int IK_CLIP_MASK = CONTENTS_SOLID | CONTENTS_IKCLIP;

// The shipped vorn as a character.
class axActorBenchLevel : public axVornBenchLevel {
public:
	axActorBenchLevel()
		: axVornBenchLevel({"def/monster_vorn.def", "def/damage.def", "af/vorn.af", "script/vorn_defs.script",
			  "script/ai_vorn.script"}) {}
	// The characters in a row across the room, walking as plain actors.
	std::vector<axActor *> Walkers(int count) {
		std::vector<axActor *> actors;
		for (int i = 0; i < count; i++) {
			axDict args;
			args.Set("classname", "monster_vorn");
			args.Set("spawnclass", "axActor");
			args.Set("name", ("vorn_" + std::to_string(i)).c_str());
			args.Set("origin", axStr::FormatRotating("%d %d 0", (i % 8) * 48 - 168, (i / 8) * 48 - 72));
			axActor *actor = static_cast<axActor *>(Spawn(args));
			if (!actor) {
				common->FatalError("no vorn to walk");
			}
			actor->UpdateScript();
			actor->SetState("state_walk");
			actor->UpdateScript();
			actors.push_back(actor);
		}
		return actors;
	}
};

// What every actor's legs play and the joints posed, for the frames' pair.
void RecordLegs(const char *benchmark, const std::vector<axActor *> &actors) {
	std::string legs;
	for (axActor *actor : actors) {
		const axAnimBlend *anim = actor->GetAnimator()->CurrentAnim(ANIMCHANNEL_LEGS);
		legs += std::string(anim ? anim->AnimName() : "nothing") + " " +
			std::to_string(actor->GetAnimator()->NumJoints()) + ";";
	}
	axBenchRecord(benchmark, axBenchDigest(legs.data(), legs.size()));
}

// The foot model a side traces with, for the walk IK's pair.
void RecordFootModel(const char *benchmark, const axClipModel *foot) {
	const axBounds &b = foot->GetBounds();
	axBenchRecordNumbers(benchmark, {b[0].x, b[0].y, b[0].z, b[1].x, b[1].y, b[1].z});
}

void BM_ActorFrames(benchmark::State &state) {
	axActorBenchLevel level;
	const std::vector<axActor *> actors = level.Walkers(ACTORS);
	for (auto _ : state) {
		gameLocal.time += USERCMD_MSEC;
		for (axActor *actor : actors) {
			actor->UpdateScript();
			actor->UpdateAnimState();
			actor->UpdateAnimationControllers();
			actor->CheckBlink();
			actor->GetAnimator()->CreateFrame(gameLocal.time, false);
		}
	}
	RecordLegs("BM_ActorFrames", actors);
	state.SetItemsProcessed(state.iterations() * ACTORS);
}
BENCHMARK(BM_ActorFrames)->Unit(benchmark::kMicrosecond);

// The alternative: the same animators, the walk cycled once a second by a
// plain loop and each frame built.
void BM_PlainAnimatorFrames(benchmark::State &state) {
	axActorBenchLevel level;
	const std::vector<axActor *> actors = level.Walkers(ACTORS);
	int frame = 0;
	for (auto _ : state) {
		gameLocal.time += USERCMD_MSEC;
		const bool cycle = frame++ % 60 == 0;
		for (axActor *actor : actors) {
			axAnimator *animator = actor->GetAnimator();
			if (cycle) {
				animator->CycleAnim(ANIMCHANNEL_LEGS, animator->GetAnimByName("walk"), gameLocal.time, 0);
			}
			animator->CreateFrame(gameLocal.time, false);
		}
	}
	RecordLegs("BM_PlainAnimatorFrames", actors);
	state.SetItemsProcessed(state.iterations() * ACTORS);
}
BENCHMARK(BM_PlainAnimatorFrames)->Unit(benchmark::kMicrosecond);

void BM_WalkIK(benchmark::State &state) {
	axActorBenchLevel level;
	axIK_Walk &ik = level.Walkers(1)[0]->GetWalkIK();
	for (auto _ : state) {
		gameLocal.time += USERCMD_MSEC;
		ik.Evaluate();
	}
	RecordFootModel("BM_WalkIK", ik.GetFootModel());
}
BENCHMARK(BM_WalkIK)->Unit(benchmark::kMicrosecond);

// The alternative: the two traces of the figure's foot model onto the floor
// that the walk IK makes, and nothing else.
void BM_WalkIKTraces(benchmark::State &state) {
	axActorBenchLevel level;
	axActor *actor = level.Walkers(1)[0];
	const axClipModel *foot = actor->GetWalkIK().GetFootModel();
	axVec3 feet[2];
	axMat3 axis;
	axAnimator *animator = actor->GetAnimator();
	animator->CreateFrame(gameLocal.time, true);
	animator->GetJointTransform(animator->GetJointHandle("foot_left"), gameLocal.time, feet[0], axis);
	animator->GetJointTransform(animator->GetJointHandle("foot_right"), gameLocal.time, feet[1], axis);
	const axVec3 up(0.0f, 0.0f, 32.0f);
	for (auto _ : state) {
		for (const axVec3 &pos : feet) {
			axTraceResult results;
			gameLocal.clip.Translation(results, pos + up, pos - up, foot, axMat3::identity, IK_CLIP_MASK, actor);
			benchmark::DoNotOptimize(results.endpos);
		}
	}
	RecordFootModel("BM_WalkIKTraces", foot);
}
BENCHMARK(BM_WalkIKTraces)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
	axLib::common = common;
	axLib::cvarSystem = cvarSystem;
	axLib::sys = sys;
	const std::vector<axBenchRatio> ratios = {
		axRecordedPair("BM_ActorFrames", "BM_PlainAnimatorFrames",
			"the same actors' animation frames, every actor's legs walking over as many joints; ours also runs the "
			"actor around them"),
		axNearPair("BM_WalkIK", "BM_WalkIKTraces",
			"the walk IK's foot traces under two feet with the same foot model (where they end is not compared); "
			"ours also solves the legs",
			0.0),
	};
	return axRunBenchmarks(argc, argv, ratios, axCVar::RegisterPending, nullptr);
}
