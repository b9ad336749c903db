// The player's side of the weapon in hand: the view pose it is drawn at and
// what the weapon reports back.

#include "framework/decl/DeclEntityDef.h"
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/entities/weapon/Weapon.h"
#include "game/framework/GameCVars.h"

namespace {

// Entries of the view-angle log, one per frame.
const int VIEW_ANGLE_LOG = 64;

}  // namespace

// Passes the weapon's reports on to the player's script and works out where the weapon in hand is
// drawn. ComputeWeaponViewPose starts from the stored first-person pose and adds lag from
// accelLog, turning sway from viewAngleLog, bob, landing dip and idle drift. The stored pose and
// both logs must therefore be up to date for the frame before it is called.
void axPlayer::OnWeaponRising() {
	SwitchScriptState("RaiseWeapon");
}

void axPlayer::OnWeaponLowering() {
	SwitchScriptState("LowerWeapon");
}

void axPlayer::OnWeaponFired(const axDict &weaponArgs) {
	blinkTime = 0;
	// Stays set until CombatWeaponThink or StopFiring clears it.
	SetCondition(AI_WEAPON_FIRED, true);
	playerView.ApplyRecoil(weaponArgs);
}

axAngles axPlayer::WeaponTurnOffset() const {
	axAngles result(0.0f, 0.0f, 0.0f);
	const axWeapon *held = GetWeapon();
	// Before frame 64 the log still has entries that were not written.
	if (!held || gameLocal.framenum < VIEW_ANGLE_LOG) {
		return result;
	}
	int averages;
	float scale, max;
	held->GetWeaponAngleOffsets(&averages, &scale, &max);
	// The log holds 64 frames: more would count its entries twice.
	if (averages > VIEW_ANGLE_LOG) {
		averages = VIEW_ANGLE_LOG;
	}
	if (averages < 2) {
		return result;
	}
	const axAngles &current = viewAngleLog[gameLocal.framenum & (VIEW_ANGLE_LOG - 1)];
	axAngles av = current;
	for (int j = 1; j < averages; j++) {
		axAngles delta = viewAngleLog[(gameLocal.framenum - j) & (VIEW_ANGLE_LOG - 1)] - current;
		// Takes the short way round: from a current yaw of -179 to an older 179 the difference is
		// 358, which becomes -2.
		if (delta.yaw > 180.0f) {
			delta.yaw -= 360.0f;
		} else if (delta.yaw < -180.0f) {
			delta.yaw += 360.0f;
		}
		// Dividing by averages is right although one entry fewer is added: the current frame
		// counts with a difference of zero.
		av += delta * (1.0f / static_cast<float>(averages));
	}
	result = (av - current) * scale;
	for (int i = 0; i < 3; i++) {
		if (result[i] < -max) {
			result[i] = -max;
		} else if (result[i] > max) {
			result[i] = max;
		}
	}
	return result;
}

axVec3 axPlayer::WeaponLagOffset() const {
	axVec3 offset(0.0f, 0.0f, 0.0f);
	const axWeapon *held = GetWeapon();
	if (!held) {
		return offset;
	}
	float lagTime, lagScale;
	held->GetWeaponTimeOffsets(&lagTime, &lagScale);
	const int oldest = accelLogCount - 16 > 0 ? accelLogCount - 16 : 0;
	// The ring holds 16 entries, and masking with 15 finds their place. With a count of 20 the
	// loop reads 19 down to 5, newest first.
	for (int k = accelLogCount - 1; k > oldest; k--) {
		const float t = static_cast<float>(gameLocal.time - accelLog[k & 15].time);
		// Older entries have no more effect. Leaving here also keeps a lagTime of 0 from reaching
		// the division below.
		if (t >= lagTime) {
			break;
		}
		// Runs from 0 to -2 at half of lagTime and back to 0, so each push moves the weapon
		// against its direction, by lagScale at most, and lets it return.
		const float f = axMath::Cos(2.0f * axMath::PI * t / lagTime) - 1.0f;
		offset += f * lagScale * 0.5f * accelLog[k & 15].dir;
	}
	return offset;
}

void axPlayer::ComputeWeaponViewPose(axVec3 &origin, axMat3 &axis) const {
	const axVec3 gunOffset(g_gunX.GetFloat(), g_gunY.GetFloat(), g_gunZ.GetFloat());
	origin = firstPersonOrigin + (gunOffset + WeaponLagOffset()) * firstPersonAxis;

	// Bit 128 of the phase changes with each half of the stride, so roll and yaw swap sides while
	// pitch keeps its sign.
	const float scale = (bobPhase & 128) ? -bobSpeed : bobSpeed;
	axAngles angles;
	angles.roll = scale * bobAmount * 0.005f;
	angles.yaw = scale * bobAmount * 0.01f;
	angles.pitch = bobSpeed * bobAmount * 0.005f;
	axAngles turn = WeaponTurnOffset();
	if (gameLocal.isMultiplayer) {
		turn = turn * g_mpWeaponAngleScale.GetFloat();
	}
	angles += turn;

	const axVec3 &gravityNormal = physicsObject.GetGravityNormal();
	const int delta = gameLocal.time - landDeflectionTime;
	// The landing offset grows for 150 ms to a quarter of landDeflection and fades over the next
	// 300. A landDeflection of -8 lowers the weapon by 2 units at its peak.
	if (delta < 150) {
		origin -= gravityNormal * (landDeflection * 0.25f * delta / 150.0f);
	} else if (delta < 450) {
		origin -= gravityNormal * (landDeflection * 0.25f * (450 - delta) / 300.0f);
	}

	// Standing still, this sways by 0.4 degrees at most, once in about 6.3 seconds, and more with
	// bobSpeed.
	const float drift = (bobSpeed + 40.0f) * axMath::Sin(gameLocal.time * 0.001f) * 0.01f;
	angles.roll += drift;
	angles.yaw += drift;
	angles.pitch += drift;
	axis = angles.ToMat3() * firstPersonAxis;
}
