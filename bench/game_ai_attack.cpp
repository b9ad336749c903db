// A monster's spit launched at an actor, aimed by the ballistic flight,
// beside the bare clip-model traces of the same lines; and 64 monsters
// asking twice a frame whether they can hit their enemy (the frame's cache
// answers the second) beside one plain trace per monster; and 64 monsters
// turning head, look joints and eyes toward their enemy as each frame of
// their animation is built, with and without the walk IK's feet, beside the
// frames alone.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/VornBenchLevel.h"
#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "game/GameWorld.h"
#include "platform/Sys.h"
#include "game/ai/AI.h"
#include "game/entities/projectile/Projectile.h"
#include "game/framework/GameCVars.h"
#include "game/physics/ClipModel.h"

namespace {

const int MONSTERS = 64;
const int MASK_SHOT = CONTENTS_SOLID | CONTENTS_BODY;
const int MASK_FLIGHT = CONTENTS_SOLID | CONTENTS_RENDERMODEL;

// The shipped vorn as a monster, with its spit.
class axAttackBenchLevel : public axVornBenchLevel {
public:
	axAttackBenchLevel()
		: axVornBenchLevel({"def/monster_vorn.def", "def/damage.def", "def/projectile.def", "def/vorn_ragdoll.def",
			  "af/vorn.af", "script/vorn_defs.script", "script/ai_vorn.script"}) {}
	// Monsters in rows across the room, each after the enemy at the far end,
	// which they see.
	std::vector<axAI *> Hunters(int count) {
		axActor *prey = static_cast<axActor *>(Vorn("axActor", "prey", axVec3(220, 0, 1), 0));
		std::vector<axAI *> hunters;
		for (int i = 0; i < count; i++) {
			const axVec3 origin(static_cast<float>((i % 8) * 36 - 220), static_cast<float>((i / 8) * 36 - 126), 1.0f);
			axAI *ai = static_cast<axAI *>(Vorn("axAI", ("vorn_" + std::to_string(i)).c_str(), origin, 1));
			ai->SetEnemy(prey);
			const int visible = 1;
			std::memcpy(ai->scriptObject.GetVariable("AI_ENEMY_VISIBLE", ev_boolean), &visible, sizeof(visible));
			hunters.push_back(ai);
		}
		return hunters;
	}
};

void BM_LaunchProjectile(benchmark::State &state) {
	axAttackBenchLevel level;
	axAI *ai = level.Hunters(1)[0];
	axEntity *prey = ai->GetEnemy();
	for (auto _ : state) {
		gameLocal.time += USERCMD_MSEC;
		axProjectile *proj = ai->LaunchProjectile("hand_right", prey, true);
		benchmark::DoNotOptimize(proj);
		delete proj;
	}
	// Where the last launch started its shot.
	axProjectile *proj = ai->LaunchProjectile("hand_right", prey, true);
	const axVec3 start = proj ? proj->GetPhysics()->GetOrigin() : axVec3(0, 0, 0);
	delete proj;
	axBenchRecordNumbers("BM_LaunchProjectile", {start.x, start.y, start.z});
}
BENCHMARK(BM_LaunchProjectile)->Unit(benchmark::kMicrosecond);

// The alternative: the projectile's box moved from the body to the hand,
// then along the straight line to each of the two aim points.
void BM_LaunchProjectileTraces(benchmark::State &state) {
	axAttackBenchLevel level;
	axAI *ai = level.Hunters(1)[0];
	axEntity *prey = ai->GetEnemy();
	ai->CreateProjectileClipModel();
	axTraceModel trm;
	const float r = ai->GetProjectileRadius();
	trm.SetupBox(axBounds(axVec3(-r, -r, -r), axVec3(r, r, r)));
	const axClipModel box(trm);
	axVec3 hand;
	axMat3 axis;
	ai->GetMuzzle("hand_right", hand, axis);
	const axVec3 body = ai->GetPhysics()->GetAbsBounds().GetCenter();
	axVec3 head;
	axVec3 chest;
	static_cast<axActor *>(prey)->GetAIAimTargets(prey->GetPhysics()->GetOrigin(), head, chest);
	for (auto _ : state) {
		axTraceResult tr;
		gameLocal.clip.Translation(tr, body, hand, &box, axMat3::identity, MASK_FLIGHT, ai);
		for (const axVec3 &aim : {head, chest}) {
			gameLocal.clip.Translation(tr, tr.endpos, aim, &box, axMat3::identity, MASK_FLIGHT, ai);
		}
		benchmark::DoNotOptimize(tr.endpos);
	}
	// Where the box stopped on its way from the body to the hand: the
	// launch's start.
	axTraceResult tr;
	gameLocal.clip.Translation(tr, body, hand, &box, axMat3::identity, MASK_FLIGHT, ai);
	axBenchRecordNumbers("BM_LaunchProjectileTraces", {tr.endpos.x, tr.endpos.y, tr.endpos.z});
}
BENCHMARK(BM_LaunchProjectileTraces)->Unit(benchmark::kMicrosecond);

void BM_CanHitEnemyTwice(benchmark::State &state) {
	axAttackBenchLevel level;
	const std::vector<axAI *> hunters = level.Hunters(MONSTERS);
	const axEventDef *fromEyes = axEventDef::FindEvent("canHitEnemy");
	const axEventDef *fromJoint = axEventDef::FindEvent("canHitEnemyFromJoint");
	for (auto _ : state) {
		gameLocal.time += USERCMD_MSEC;
		for (axAI *ai : hunters) {
			ai->ProcessEvent(fromEyes);
			ai->ProcessEvent(fromJoint, "hand_right");
		}
	}
	// The answers from the eyes, as the script would read them.
	double canHit = 0.0;
	for (axAI *ai : hunters) {
		ai->ProcessEvent(fromEyes);
		float answer = 0.0f;
		std::memcpy(&answer, gameLocal.program.returnDef->value.floatPtr, sizeof(answer));
		canHit += answer != 0.0f;
	}
	axBenchRecordNumbers("BM_CanHitEnemyTwice", {canHit});
	state.SetItemsProcessed(state.iterations() * MONSTERS);
}
BENCHMARK(BM_CanHitEnemyTwice)->Unit(benchmark::kMicrosecond);

// A point trace from a monster's eyes past its enemy's.
axTraceResult EyeTrace(axAI *ai) {
	const axVec3 from = ai->GetEyePosition();
	axVec3 dir = static_cast<axActor *>(ai->GetEnemy())->GetEyePosition() - from;
	dir.Normalize();
	axTraceResult tr;
	gameLocal.clip.Translation(tr, from, from + dir * 262144.0f, nullptr, axMat3::identity, MASK_SHOT, ai);
	return tr;
}

// The alternative: one point trace from each monster's eyes past its enemy's.
void BM_OneTracePerMonster(benchmark::State &state) {
	axAttackBenchLevel level;
	const std::vector<axAI *> hunters = level.Hunters(MONSTERS);
	for (auto _ : state) {
		for (axAI *ai : hunters) {
			benchmark::DoNotOptimize(EyeTrace(ai).fraction);
		}
	}
	// The last pass's traces read as the hit test reads them: clear, the
	// enemy, or a monster of another team.
	double canHit = 0.0;
	for (axAI *ai : hunters) {
		const axTraceResult tr = EyeTrace(ai);
		const axEntity *hit = gameLocal.GetTraceEntity(tr);
		canHit += tr.fraction >= 1.0f || hit == ai->GetEnemy() ||
			(hit && hit->IsType(axAI::Type) && static_cast<const axAI *>(hit)->team != ai->team);
	}
	axBenchRecordNumbers("BM_OneTracePerMonster", {canHit});
	state.SetItemsProcessed(state.iterations() * MONSTERS);
}
BENCHMARK(BM_OneTracePerMonster)->Unit(benchmark::kMicrosecond);

// A frame of the 64 monsters' joints, built afresh after their controllers
// ran, with the walk IK's foot traces or without them; what every monster's
// animator played and posed is recorded for the pairs' checks.
void HeadFrames(benchmark::State &state, bool controllers, bool walkIK, const char *benchmark) {
	axAttackBenchLevel level;
	const std::vector<axAI *> hunters = level.Hunters(MONSTERS);
	for (axAI *ai : hunters) {
		ai->LookAt(ai->GetEnemy(), 1e6f);
		if (!walkIK) {
			ai->GetWalkIK().DisableAll();
		}
		axAnimator *animator = ai->GetAnimator();
		animator->CycleAnim(ANIMCHANNEL_ALL, animator->GetAnimByName("walk"), gameLocal.time, 0);
	}
	for (auto _ : state) {
		gameLocal.time += USERCMD_MSEC;
		for (axAI *ai : hunters) {
			if (controllers) {
				ai->UpdateAnimationControllers();
			}
			ai->GetAnimator()->ForceUpdate();
			benchmark::DoNotOptimize(ai->GetAnimator()->CreateFrame(gameLocal.time, true));
		}
	}
	std::string played;
	for (axAI *ai : hunters) {
		const axAnimBlend *anim = ai->GetAnimator()->CurrentAnim(ANIMCHANNEL_ALL);
		played += std::string(anim ? anim->AnimName() : "nothing") + " " + std::to_string(ai->GetAnimator()->NumJoints()) + ";";
	}
	axBenchRecord(benchmark, axBenchDigest(played.data(), played.size()));
	state.SetItemsProcessed(state.iterations() * MONSTERS);
}

void BM_UpdateAnimationControllers(benchmark::State &state) {
	HeadFrames(state, true, false, "BM_UpdateAnimationControllers");
}
BENCHMARK(BM_UpdateAnimationControllers)->Unit(benchmark::kMicrosecond);

// The head, look joints and eyes with the feet placed on the floor.
void BM_UpdateAnimationControllersWalkIK(benchmark::State &state) {
	HeadFrames(state, true, true, "BM_UpdateAnimationControllersWalkIK");
}
BENCHMARK(BM_UpdateAnimationControllersWalkIK)->Unit(benchmark::kMicrosecond);

// The alternative: the same frames without head, look joints, eyes or feet.
void BM_CreateFrameAlone(benchmark::State &state) {
	HeadFrames(state, false, false, "BM_CreateFrameAlone");
}
BENCHMARK(BM_CreateFrameAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
	axLib::common = common;
	axLib::cvarSystem = cvarSystem;
	axLib::sys = sys;
	const std::vector<axBenchRatio> ratios = {
		axNearPair("BM_LaunchProjectile", "BM_LaunchProjectileTraces",
			"the launch's traces, the shot starting at the same place (1e-4); ours also spawns and launches the "
			"projectile",
			1e-4),
		axNearPair("BM_CanHitEnemyTwice", "BM_OneTracePerMonster",
			"the sight traces to the enemy, as many monsters able to hit it; ours asks twice a frame, cached", 0.0),
		axRecordedPair("BM_UpdateAnimationControllers", "BM_CreateFrameAlone",
			"the same animation frame made, every monster walking over as many joints; ours also runs the "
			"controllers"),
		axRecordedPair("BM_UpdateAnimationControllersWalkIK", "BM_CreateFrameAlone",
			"the same animation frame made, every monster walking over as many joints; ours also runs the "
			"controllers and walk IK"),
	};
	return axRunBenchmarks(argc, argv, ratios, axCVar::RegisterPending, nullptr);
}
