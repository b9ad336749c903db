// The weapon frame (the pulse rifle presented in its owner's view: the view
// pose, the hide and kick offsets, the script pass, the animation and the
// render entity) beside a plain loop of the same animator calls on a rifle
// of the same model, which shows what the weapon layer costs.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchLevel.h"
#include "bench/BenchRatios.h"
#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "game/GameWorld.h"
#include "platform/Sys.h"
#include "game/entities/player/Player.h"
#include "game/entities/weapon/Weapon.h"
#include "tests/support/Md5AnimWriter.h"
#include "tests/support/Md5MeshWriter.h"
#include "tests/support/PulseRifle.h"
#include "tests/support/ShippedData.h"

namespace {

// The box room with the shipped pulse rifle: its generated model and
// animations, its definitions and script, and an owner in client slot 1.
class axWeaponBenchLevel : public axModelBenchLevel {
public:
	axWeaponBenchLevel() {
		const axMd5Desc rifle = PulseRifle(true);
		const std::string folder = "models/md5/weapons/pulse/";
		files.AddFile(folder + "view.md5mesh", WriteMd5Mesh(rifle));
		files.AddFile(folder + "world.md5mesh", WriteMd5Mesh(PulseRifle(false)));
		for (const axPulseRifleAnim &anim : PulseRifleAnims(rifle)) {
			files.AddFile(folder + anim.name + ".md5anim", WriteMd5Anim(anim.desc));
		}
		for (const char *path : {"def/weapon_pulse.def", "def/ammo.def", "def/projectile.def", "def/damage.def",
				 "script/vorn_defs.script", "script/weapon_pulse.script"}) {
			files.AddFile(path, ShippedSourceFile(path));
		}
		ReadDecls();
		gameLocal.program.CompileText("bench.script", "#include \"script/weapon_pulse.script\"\n", false);
		gameLocal.program.FinishCompile();
		gameLocal.isNewFrame = true;

		owner = new axPlayer;
		owner->entityNumber = 1;
		owner->name = "player1";
		gameLocal.entities[1] = owner;
		gameLocal.spawnIds[1] = 1;
		owner->BuildBodyClipModel();
		owner->SetOrigin(axVec3(0.0f, 0.0f, 40.0f));
		owner->firstPersonOrigin = axVec3(0.0f, 0.0f, 64.0f);
		owner->inventory.ammo[1] = 100;
		weapon = static_cast<axWeapon *>(gameLocal.SpawnEntityType(axWeapon::Type));
		owner->weapon = weapon;
		weapon->SetOwner(owner);
		weapon->GetWeaponDef("weapon_pulse", -1);
		weapon->Raise();
		// Raised and idling: the frames measured are the steady ones.
		for (int i = 0; i < 120 && weapon->GetStatus() != WP_READY; i++) {
			Frame();
		}
		if (weapon->GetStatus() != WP_READY) {
			common->FatalError("the rifle never came up");
		}
	}
	void Frame() {
		gameLocal.previousTime = gameLocal.time;
		gameLocal.time += USERCMD_MSEC;
		gameLocal.framenum++;
		weapon->PresentWeapon(true);
	}

	axPlayer *owner = nullptr;
	axWeapon *weapon = nullptr;
};

// What the rifle's animator plays and poses, for the pair's check.
void RecordAnimator(const char *benchmark, axAnimator &animator) {
	const axAnimBlend *anim = animator.CurrentAnim(ANIMCHANNEL_ALL);
	axBenchRecord(benchmark, std::string(anim ? anim->AnimName() : "nothing") + " playing, " +
			std::to_string(animator.NumJoints()) + " joints");
}

void BM_WeaponFrame(benchmark::State &state) {
	axWeaponBenchLevel level;
	for (auto _ : state) {
		level.Frame();
	}
	RecordAnimator("BM_WeaponFrame", *level.weapon->GetAnimator());
}
BENCHMARK(BM_WeaponFrame)->Unit(benchmark::kMicrosecond);

// The alternative: the rifle's own animator idling, serviced and posed each
// frame, with the flash joint placed in a fixed view.
void BM_WeaponAnimatorLoop(benchmark::State &state) {
	axWeaponBenchLevel level;
	axAnimator *animator = level.weapon->GetAnimator();
	animator->CycleAnim(0, animator->GetAnimByName("idle"), gameLocal.time, 0);
	const int flash = animator->GetJointHandle("flash");
	const axVec3 viewOrigin(0.0f, 0.0f, 64.0f);
	axVec3 sum(0.0f, 0.0f, 0.0f);
	for (auto _ : state) {
		gameLocal.previousTime = gameLocal.time;
		gameLocal.time += USERCMD_MSEC;
		animator->ServiceAnims(gameLocal.previousTime, gameLocal.time);
		animator->CreateFrame(gameLocal.time, false);
		axVec3 offset;
		axMat3 axis;
		animator->GetJointTransform(flash, gameLocal.time, offset, axis);
		sum += viewOrigin + offset * axMat3::identity;
	}
	benchmark::DoNotOptimize(sum);
	RecordAnimator("BM_WeaponAnimatorLoop", *animator);
}
BENCHMARK(BM_WeaponAnimatorLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
	axLib::common = common;
	axLib::cvarSystem = cvarSystem;
	axLib::sys = sys;
	return axRunBenchmarks(argc, argv, {axRecordedPair("BM_WeaponFrame", "BM_WeaponAnimatorLoop",
		"the weapon's animation frame, the same animation playing over as many joints; ours also runs the weapon")}, axCVar::RegisterPending,
		nullptr);
}
