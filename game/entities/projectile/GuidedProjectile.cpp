// Homing missiles and the spirit orb.
#include "game/entities/projectile/GuidedProjectile.h"

#include <cmath>

#include "framework/decl/DeclManager.h"
#include "framework/decl/DeclParticle.h"
#include "game/GameWorld.h"
#include "game/SmokeParticles.h"
#include "game/ai/AI.h"
#include "game/entities/player/Player.h"
#include "game/framework/SaveGame.h"
#include "game/physics/Physics_AF.h"
#include "renderer/material/Material.h"
#include "framework/services/SoundSystem.h"

// Steers missiles in flight. Launch picks an enemy and takes heading and speed from the velocity
// the base class has set; after that Think turns the heading a limited step toward GetSeekPos,
// writes velocity and axis to the physics and leaves the move itself to axProjectile::Think. The
// orb reuses this steering by overriding GetSeekPos and by changing speed before it calls the
// parent's Think. Its flight out ends in KillTarget, its flight home in Vanish, which sets the
// state to FIZZLED.
CLASS_DECLARATION(axProjectile, axGuidedProjectile)
END_CLASS

CLASS_DECLARATION(axGuidedProjectile, axSpiritOrbMissile)
END_CLASS

namespace {
// The wobble changes this often.
constexpr int WOBBLE_TIME = 200;
// How near the seek point counts as there.
constexpr float ARRIVAL_DIST = 32.0f;
// How long the kill particles circle the killed enemy.
constexpr int ORBIT_TIME = 1500;
constexpr int CHANNEL_RETURN = 4;
constexpr int CHANNEL_EXPLODE = 3;

float Clamped(float value, float limit) {
	return value < -limit ? -limit : (value > limit ? limit : value);
}
}

// The values carry no tags, so Restore has to read them in exactly this order; a new field goes
// into both methods at the same place.
void axGuidedProjectile::Save(axSaveGame *savefile) const {
	enemy.Save(savefile);
	savefile->WriteFloat(speed);
	savefile->WriteAngles(rndScale);
	savefile->WriteAngles(rndAng);
	savefile->WriteInt(rndUpdateTime);
	savefile->WriteFloat(turn_max);
	savefile->WriteFloat(clamp_dist);
	savefile->WriteAngles(angles);
	savefile->WriteBool(burstMode);
	savefile->WriteBool(unGuided);
	savefile->WriteFloat(burstDist);
	savefile->WriteFloat(burstVelocity);
}

void axGuidedProjectile::Restore(axRestoreGame *savefile) {
	enemy.Restore(savefile);
	savefile->ReadFloat(speed);
	savefile->ReadAngles(rndScale);
	savefile->ReadAngles(rndAng);
	savefile->ReadInt(rndUpdateTime);
	savefile->ReadFloat(turn_max);
	savefile->ReadFloat(clamp_dist);
	savefile->ReadAngles(angles);
	savefile->ReadBool(burstMode);
	savefile->ReadBool(unGuided);
	savefile->ReadFloat(burstDist);
	savefile->ReadFloat(burstVelocity);
}

// Traces 1000 units along the view and takes the actor hit if it is of another team; otherwise it
// searches the player's enemy list. The result is null when neither yields a target, and the
// missile then flies ahead without one.
axEntity *axGuidedProjectile::PlayerTarget(axPlayer *player) const {
	const axVec3 eye = player->GetEyePosition();
	axTraceResult trace;
	gameLocal.clip.Translation(trace, eye, eye + player->GetViewAngles().ToForward() * 1000.0f, nullptr,
		axMat3::identity, CONTENTS_SOLID | CONTENTS_BODY | CONTENTS_RENDERMODEL, player);
	axEntity *aimed = trace.fraction < 1.0f ? gameLocal.GetTraceEntity(trace) : nullptr;
	if (aimed && aimed->IsType(axActor::Type) && static_cast<axActor *>(aimed)->team != player->team) {
		return aimed;
	}
	axActor *strongest = nullptr;
	// Starts below any ordinary health, so the first visible enemy is taken. The test is strictly
	// greater, so of two with equal health the earlier in the list stays.
	int best = -9999;
	for (axActor *ent = player->EnemyList().Next(); ent; ent = ent->EnemyNode().Next()) {
		if (!ent->IsHidden() && ent->health > best) {
			best = ent->health;
			strongest = ent;
		}
	}
	return strongest;
}

void axGuidedProjectile::Launch(const axVec3 &start, const axVec3 &dir, const axVec3 &pushVelocity,
	float timeSinceFire, float launchPower, float dmgPower) {
	// Must come first: heading and speed below are read from the velocity this call gives the
	// physics.
	axProjectile::Launch(start, dir, pushVelocity, timeSinceFire, launchPower, dmgPower);
	if (axEntity *ownerEnt = owner.GetEntity()) {
		if (ownerEnt->IsType(axAI::Type)) {
			enemy = static_cast<axAI *>(ownerEnt)->GetEnemy();
		} else if (ownerEnt->IsType(axPlayer::Type)) {
			enemy = PlayerTarget(static_cast<axPlayer *>(ownerEnt));
		}
	}
	const axVec3 &velocity = GetPhysics()->GetLinearVelocity();
	// The velocity includes pushVelocity, so the push a shooter adds becomes part of the speed
	// held for the guided flight.
	angles = velocity.ToAngles();
	speed = velocity.Length();
	rndScale = spawnArgs.GetAngles("random", "15 15 0");
	// Degrees a second become degrees a think, counted at 60 thinks a second: the default 180
	// allows 3 degrees on each angle per think.
	turn_max = spawnArgs.GetFloat("turn_max", "180") / 60.0f;
	clamp_dist = spawnArgs.GetFloat("clamp_dist", "256");
	burstMode = spawnArgs.GetBool("burstMode", "0");
	unGuided = false;
	burstDist = spawnArgs.GetFloat("burstDist", "64");
	burstVelocity = spawnArgs.GetFloat("burstVelocity", "1.25");
	UpdateVisuals();
}

// Health is tested for actors alone; another kind of entity stays a target at zero health until it
// is gone.
axEntity *axGuidedProjectile::LivingEnemy() const {
	axEntity *ent = enemy.GetEntity();
	if (ent && ent->IsType(axActor::Type) && ent->health <= 0) {
		return nullptr;
	}
	return ent;
}

axVec3 axGuidedProjectile::GetSeekPos() const {
	if (const axEntity *ent = LivingEnemy()) {
		if (ent->IsType(axActor::Type)) {
			return static_cast<const axActor *>(ent)->GetEyePosition() - axVec3(0.0f, 0.0f, 12.0f);
		}
		return ent->GetPhysics()->GetOrigin();
	}
	// A point on the present course: the seek direction then agrees with the flight, and little
	// but the wobble turns the missile.
	return GetPhysics()->GetOrigin() + GetPhysics()->GetLinearVelocity() * 2.0f;
}

void axGuidedProjectile::Think() {
	// Before launch, after the end and once the burst has begun, nothing steers and the base class
	// just moves it.
	if (state != LAUNCHED || unGuided) {
		axProjectile::Think();
		return;
	}
	const axVec3 seek = GetSeekPos();
	if (rndUpdateTime < gameLocal.time) {
		rndAng.pitch = rndScale.pitch * gameLocal.random.CRandomFloat();
		rndAng.yaw = rndScale.yaw * gameLocal.random.CRandomFloat();
		rndAng.roll = rndScale.roll * gameLocal.random.CRandomFloat();
		rndUpdateTime = gameLocal.time + WOBBLE_TIME;
	}
	const axVec3 &org = GetPhysics()->GetOrigin();
	axVec3 d = seek - (org + GetPhysics()->GetAxis()[0] * 10.0f);
	const float dist = d.Normalize();
	// Scales the wobble down inside clamp_dist. With 256, a missile 128 units away gets 0.5, so a
	// yaw wobble of 10 degrees counts as 5; beyond 256 it counts in full.
	const float frac = dist / clamp_dist < 1.0f ? dist / clamp_dist : 1.0f;
	axAngles diff = d.ToAngles() - angles + rndAng * frac;
	// Brings the difference into the half turn either way, so the missile takes the short way
	// round: from 10 to 350 degrees is a turn of -20, not 340. Without it the clamp below would
	// turn it the long way.
	diff.Normalize180();
	angles.pitch += Clamped(diff.pitch, turn_max);
	angles.yaw += Clamped(diff.yaw, turn_max);
	angles.roll += Clamped(diff.roll, turn_max);
	const axVec3 forward = angles.ToForward();
	axVec3 velocity = forward * speed;
	// From here Think skips the steering, so the raised velocity is not overwritten with plain
	// speed on the next think. The heading of this moment is the one it keeps.
	if (burstMode && burstDist > dist) {
		unGuided = true;
		velocity *= burstVelocity;
	}
	// Set before the base Think, whose physics step then already moves along the new heading.
	GetPhysics()->SetLinearVelocity(velocity);
	GetPhysics()->SetAxis(AxisFromDirection(forward));
	axProjectile::Think();
}

void axSpiritOrbMissile::Spawn() {
	startingVelocity.Zero();
	endingVelocity.Zero();
	accelTime = 0.0f;
	launchTime = 0;
	killPhase = false;
	returnPhase = false;
	smokeKillTime = 0;
	smokeKill = nullptr;
}

void axSpiritOrbMissile::Save(axSaveGame *savefile) const {
	savefile->WriteVec3(startingVelocity);
	savefile->WriteVec3(endingVelocity);
	savefile->WriteFloat(accelTime);
	savefile->WriteInt(launchTime);
	savefile->WriteBool(killPhase);
	savefile->WriteBool(returnPhase);
	savefile->WriteVec3(destOrg);
	savefile->WriteInt(orbitTime);
	savefile->WriteVec3(orbitOrg);
	savefile->WriteInt(smokeKillTime);
	savefile->WriteParticle(smokeKill);
}

void axSpiritOrbMissile::Restore(axRestoreGame *savefile) {
	savefile->ReadVec3(startingVelocity);
	savefile->ReadVec3(endingVelocity);
	savefile->ReadFloat(accelTime);
	savefile->ReadInt(launchTime);
	savefile->ReadBool(killPhase);
	savefile->ReadBool(returnPhase);
	savefile->ReadVec3(destOrg);
	savefile->ReadInt(orbitTime);
	savefile->ReadVec3(orbitOrg);
	savefile->ReadInt(smokeKillTime);
	savefile->ReadParticle(smokeKill);
}

void axSpiritOrbMissile::Launch(const axVec3 &start, const axVec3 &dir, const axVec3 &pushVelocity,
	float timeSinceFire, float launchPower, float dmgPower) {
	const axVec3 launchPoint =
		start + dir * spawnArgs.GetFloat("launchDist", "0") + spawnArgs.GetVector("launchOffset", "0 0 -4");
	axGuidedProjectile::Launch(launchPoint, dir, pushVelocity, timeSinceFire, launchPower, dmgPower);
	const axEntity *target = enemy.GetEntity();
	if (target && target->IsType(axActor::Type)) {
		// A zero destOrg is the mark for "follow the enemy" that GetSeekPos tests. Without an
		// actor to chase, the orb gets a fixed point 256 units ahead of the muzzle, turns there
		// and comes home.
		destOrg.Zero();
	} else {
		destOrg = start + dir * 256.0f;
	}
	// Has to follow the parent's Launch, which sets a clip mask of its own; with the mask at zero
	// the orb passes through walls and bodies, and arrival is found by distance instead.
	GetPhysics()->SetClipMask(0);
	startingVelocity = spawnArgs.GetVector("startingVelocity", "15 0 0");
	endingVelocity = spawnArgs.GetVector("endingVelocity", "1500 0 0");
	accelTime = spawnArgs.GetFloat("accelTime", "5");
	// Row 2 of the axis is the flight direction, as AxisFromDirection builds it.
	GetPhysics()->SetLinearVelocity(GetPhysics()->GetAxis()[2] * startingVelocity.Length());
	killPhase = false;
	launchTime = gameLocal.time;
	UpdateVisuals();
	if (axEntity *ownerEnt = owner.GetEntity(); ownerEnt && ownerEnt->IsType(axPlayer::Type)) {
		static_cast<axPlayer *>(ownerEnt)->SetSpiritOrbMissile(this);
	}
}

// The way home goes before the fixed point, and that before the enemy. The order matters: destOrg
// is not cleared on return, so tested first it would hold the orb at its turning point.
axVec3 axSpiritOrbMissile::GetSeekPos() const {
	const axEntity *ownerEnt = owner.GetEntity();
	if (returnPhase && ownerEnt && ownerEnt->IsType(axActor::Type)) {
		return static_cast<const axActor *>(ownerEnt)->GetEyePosition();
	}
	if (destOrg != axVec3(0.0f, 0.0f, 0.0f)) {
		return destOrg;
	}
	return axGuidedProjectile::GetSeekPos();
}

void axSpiritOrbMissile::Think() {
	if (state != LAUNCHED) {
		return;
	}
	// Nobody to return to: the orb has nowhere to go.
	if (returnPhase && !owner.GetEntity()) {
		Vanish(nullptr);
		return;
	}
	// KillTarget leaves both phases on: the particles play at the place of the kill while the orb
	// is already flying home. Being in this branch also keeps the ramp below from overwriting the
	// slower return speed.
	if (killPhase) {
		if (gameLocal.time < orbitTime + ORBIT_TIME && smokeKill && gameLocal.smokeParticles &&
			!gameLocal.smokeParticles->EmitSmoke(smokeKill, smokeKillTime, gameLocal.random.CRandomFloat(), orbitOrg,
				axMat3::identity)) {
			// EmitSmoke returning false starts the effect again from now, which repeats it until
			// ORBIT_TIME has passed.
			smokeKillTime = gameLocal.time;
		}
	} else if (accelTime != 0.0f && static_cast<float>(gameLocal.time) < static_cast<float>(launchTime) + accelTime * 1000.0f) {
		// Share of the ramp done, from 0 to 1: 2.5 s after launch with an accelTime of 5 gives
		// 0.5. When the ramp ends, speed stays at the last value computed.
		const float pct = static_cast<float>(gameLocal.time - launchTime) / 1000.0f / accelTime;
		speed = (startingVelocity + (startingVelocity + endingVelocity) * pct).Length();
	}
	axGuidedProjectile::Think();
	// Measured after the move. The seek point is the owner on the way back, so the same test
	// serves for both arrivals.
	if ((GetSeekPos() - GetPhysics()->GetOrigin()).Length() < ARRIVAL_DIST) {
		if (returnPhase) {
			Vanish("snd_return");
		} else if (!killPhase) {
			KillTarget(GetPhysics()->GetAxis()[0]);
		}
	}
}

void axSpiritOrbMissile::Vanish(const char *sound) {
	// Silences everything before the return sound starts, or that would be cut off too.
	StopSound(SCHANNEL_ANY, false);
	if (sound) {
		StartSound(sound, CHANNEL_RETURN, 0, false, nullptr);
	}
	Hide();
	PostEventSec(&EV_Remove, 2.0f);
	if (axEntity *ownerEnt = owner.GetEntity(); ownerEnt && ownerEnt->IsType(axPlayer::Type)) {
		static_cast<axPlayer *>(ownerEnt)->SetSpiritOrbMissile(nullptr);
	}
	// Think stops at this state, and the base class's Explode and Fizzle return on it, so a fuse
	// event still pending has no effect on the hidden orb.
	state = FIZZLED;
}

void axSpiritOrbMissile::ReturnToOwner() {
	speed *= 0.65f;
	killPhase = false;
	returnPhase = true;
	// Zero is the base class's mark for no trail, so the flight smoke ends here.
	smokeFlyTime = 0;
}

void axSpiritOrbMissile::KillTarget(const axVec3 &dir) {
	// Done before the target is checked, so the orb turns back even when its target is gone. It
	// clears killPhase, which is therefore set again below.
	ReturnToOwner();
	axEntity *target = enemy.GetEntity();
	if (!target || !target->IsType(axActor::Type)) {
		return;
	}
	axActor *actor = static_cast<axActor *>(target);
	killPhase = true;
	// A fixed point taken now; the particles stay there even if the body moves.
	orbitOrg = actor->GetPhysics()->GetAbsBounds().GetCenter();
	orbitTime = gameLocal.time;
	smokeKillTime = 0;
	const char *smokeName = spawnArgs.GetString("smoke_kill");
	if (smokeName[0]) {
		smokeKill = static_cast<const axDeclParticle *>(declManager->FindType(DECL_PARTICLE, smokeName));
		smokeKillTime = gameLocal.time;
	}
	axEntity *ownerEnt = owner.GetEntity();
	if (ownerEnt && ownerEnt->IsType(axPlayer::Type) && ownerEnt->health > 0 && actor->health > 0 &&
		!actor->spawnArgs.GetBool("boss")) {
		// The health has to be read before the Damage call below takes it. A target already dead,
		// a boss or a dead owner gives nothing.
		static_cast<axPlayer *>(ownerEnt)->GiveHealthPool(static_cast<float>(actor->health));
	}
	actor->Damage(this, ownerEnt, dir, spawnArgs.GetString("def_damage"), 1.0f, -1);
	if (actor->GetAFPhysics()) {
		// The body's physics runs at a quarter of normal speed, so it falls slowly.
		actor->GetAFPhysics()->SetTimeScale(0.25f);
	}
	StartSound("snd_explode", CHANNEL_EXPLODE, 0, false, nullptr);
}
