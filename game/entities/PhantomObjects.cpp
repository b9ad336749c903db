// axPhantomObjects: shaking its targets and throwing them, one by one, at
// an actor until its end time.
#include "game/entities/PhantomObjects.h"

#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/entities/moveable/Moveable.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "lib/math/Math.h"

namespace {

const float MAX_THROW_HEIGHT = 256.0f;
// A thrown prop hurts what it hits for this long.
const float THROW_DAMAGE_TIME = 2.5f;
// Upper limit for the target count that Restore accepts from a saved game.
const int MAX_TARGETS = 4096;

int SecondsToMsec(float seconds) {
	return axMath::TruncateToInt(seconds * axMath::SEC2MS);
}

}

CLASS_DECLARATION(axEntity, axPhantomObjects)
	EVENT(EV_Activate, axPhantomObjects::Event_Activate)
END_CLASS

axPhantomObjects::axPhantomObjects() {
	flags.neverDormant = false;
	targetTimes.SetGranularity(16);
	lastTargetPositions.SetGranularity(16);
}

// "time" covers shaking and throwing together, so the shake is taken off it: with the defaults 5
// and 1, the throws spread over 4 seconds. A shake longer than "time" leaves 0, and then the first
// throws all fall due at once.
void axPhantomObjects::Spawn() {
	throwTime = spawnArgs.GetFloat("time", "5");
	speed = spawnArgs.GetFloat("speed", "1200");
	shakeTime = spawnArgs.GetFloat("shake_time", "1");
	throwTime -= shakeTime;
	if (throwTime < 0.0f) {
		throwTime = 0.0f;
	}
	minWait = SecondsToMsec(spawnArgs.GetFloat("min_wait", "1"));
	maxWait = SecondsToMsec(spawnArgs.GetFloat("max_wait", "3"));
	shakeAngles = spawnArgs.GetVector("shake_ang", "65 65 65");
	// The entity only drives its targets, so it is neither drawn nor touched.
	Hide();
	GetPhysics()->SetContents(0);
}

// Works as a toggle: activation while running stops the throwing, otherwise it builds a new
// schedule. targetTimes and lastTargetPositions run parallel to targets, so dead targets are
// dropped before the lists are sized.
void axPhantomObjects::Event_Activate(axEntity *activator) {
	if (thinkFlags & THINK_RUN) {
		BecomeInactive(THINK_RUN);
		return;
	}
	for (int i = targets.Num() - 1; i >= 0; i--) {
		if (!targets[i].GetEntity()) {
			targets.RemoveIndex(i);
		}
	}
	if (!targets.Num()) {
		return;
	}
	if (activator && activator->IsType(axActor::Type)) {
		target = static_cast<axActor *>(activator);
	} else {
		target = gameLocal.GetLocalPlayer();
	}
	// Without an end time each object flies once: an end of "now" would stop
	// the throwing before the first object has shaken.
	const int endAfter = SecondsToMsec(spawnArgs.GetFloat("end_time", "0"));
	endTime = endAfter > 0 ? gameLocal.time + endAfter : 0;
	const int num = targets.Num();
	targetTimes.SetNum(num);
	lastTargetPositions.SetNum(num);
	const axActor *actor = target.GetEntity();
	const axVec3 eye = actor ? actor->GetEyePosition() : GetPhysics()->GetOrigin();
	// Earlier gaps are longer than later ones; the whole is scaled to the throw time.
	float t = 0.0f;
	// First pass: unscaled offsets in milliseconds, the first being 0. Each gap adds at least 0.1,
	// so t is above zero for the division below.
	for (int i = 0; i < num; i++) {
		targetTimes[i] = axMath::TruncateToInt(t * 1000.0f);
		lastTargetPositions[i] = eye;
		const float frac = 1.0f - static_cast<float>(i) / static_cast<float>(num);
		t += (gameLocal.random.RandomFloat() + 1.0f) * 0.5f * frac + 0.1f;
	}
	// Two objects whose random draws are both 0 give gaps of 0.6 and 0.35, so t is 0.95. With a
	// throw time of 4 the scale is about 4.21, and the offsets 0 and 600 become 0 and about 2526
	// ms, each after the shake time.
	const float scale = throwTime / t;
	for (int i = 0; i < num; i++) {
		targetTimes[i] = gameLocal.time + SecondsToMsec(shakeTime) +
			axMath::TruncateToInt(static_cast<float>(targetTimes[i]) * scale);
	}
	BecomeActive(THINK_RUN);
}

void axPhantomObjects::Think() {
	if (CheckDormant()) {
		return;
	}
	// Run for some other reason, it clears those think flags so that it isn't called again for
	// them.
	if (!(thinkFlags & THINK_RUN)) {
		BecomeInactive(thinkFlags & ~THINK_RUN);
		return;
	}
	axActor *actor = target.GetEntity();
	// An endTime of 0 sets no limit; such a run ends once no object is live.
	if (!actor || actor->health <= 0 || (endTime && gameLocal.time > endTime) || gameLocal.inCinematic) {
		BecomeInactive(THINK_RUN);
	}
	if (!actor) {
		return;
	}
	const axVec3 eye = actor->GetEyePosition();
	int live = 0;
	for (int i = 0; i < targets.Num() && i < targetTimes.Num(); i++) {
		axEntity *ent = targets[i].GetEntity();
		// A time of 0 marks an object that has had its single throw.
		if (!ent || ent->IsHidden() || !targetTimes[i]) {
			continue;
		}
		live++;
		const float t = static_cast<float>(targetTimes[i] - gameLocal.time) / 1000.0f;
		// Still too early to shake; the object counts as live, which keeps the entity thinking.
		if (t > shakeTime) {
			continue;
		}
		axPhysics *phys = ent->GetPhysics();
		const axVec3 &origin = phys->GetOrigin();
		axTraceResult tr;
		gameLocal.clip.Translation(tr, origin, eye, nullptr, axMat3::identity, CONTENTS_OPAQUE, ent);
		// The aim follows the actor's eye only while nothing opaque blocks the line from the
		// object. Behind cover, the object flies at the last place where the eye was visible.
		if (tr.fraction >= 1.0f || gameLocal.GetTraceEntity(tr) == actor) {
			lastTargetPositions[i] = eye;
		}
		// The due time has passed: throw. Until then t runs from shakeTime down to 0 and the
		// object shakes.
		if (t < 0.0f) {
			axVec3 dir;
			axAI::PredictTrajectory(origin, lastTargetPositions[i], speed, phys->GetGravity(), phys->GetClipModel(),
				phys->GetClipMask(), MAX_THROW_HEIGHT, ent, actor, ai_debugTrajectory.GetBool() ? 4000 : 0, dir);
			phys->SetLinearVelocity(dir * speed);
			// Without an end time the object is finished; otherwise it gets a new due time and
			// shakes again before it.
			if (!endTime) {
				targetTimes[i] = 0;
			} else {
				const int spread = maxWait - minWait;
				// RandomInt is only given a positive range, so a max_wait at or below min_wait
				// makes the pause exactly min_wait.
				targetTimes[i] = gameLocal.time + minWait + (spread > 0 ? gameLocal.random.RandomInt(spread) : 0);
			}
			if (ent->IsType(axMoveable::Type)) {
				static_cast<axMoveable *>(ent)->EnableDamage(true, THROW_DAMAGE_TIME);
			}
		} else {
			const float r1 = gameLocal.random.CRandomFloat();
			const float r2 = gameLocal.random.CRandomFloat();
			const float r3 = gameLocal.random.CRandomFloat();
			const axVec3 shake(r1 * shakeAngles.x, r2 * shakeAngles.y, r3 * shakeAngles.z);
			// The spin grows as the throw nears: with a shake time of 1 second, 0.25 seconds
			// before the throw it has 0.75 of its random strength.
			phys->SetAngularVelocity(shake * (1.0f - t / shakeTime));
		}
	}
	if (!live) {
		BecomeInactive(THINK_RUN);
	}
}

void axPhantomObjects::Save(axSaveGame *savefile) const {
	savefile->WriteInt(endTime);
	savefile->WriteFloat(throwTime);
	savefile->WriteFloat(shakeTime);
	savefile->WriteVec3(shakeAngles);
	savefile->WriteFloat(speed);
	savefile->WriteInt(minWait);
	savefile->WriteInt(maxWait);
	target.Save(savefile);
	// One count serves both lists, since they are always sized together. Restore must read in this
	// same order.
	savefile->WriteInt(targetTimes.Num());
	for (int i = 0; i < targetTimes.Num(); i++) {
		savefile->WriteInt(targetTimes[i]);
	}
	for (int i = 0; i < lastTargetPositions.Num(); i++) {
		savefile->WriteVec3(lastTargetPositions[i]);
	}
}

void axPhantomObjects::Restore(axRestoreGame *savefile) {
	savefile->ReadInt(endTime);
	savefile->ReadFloat(throwTime);
	savefile->ReadFloat(shakeTime);
	savefile->ReadVec3(shakeAngles);
	savefile->ReadFloat(speed);
	savefile->ReadInt(minWait);
	savefile->ReadInt(maxWait);
	target.Restore(savefile);
	int num;
	savefile->ReadInt(num);
	// Checked before the lists are sized from the number read.
	if (num < 0 || num > MAX_TARGETS) {
		savefile->Error("axPhantomObjects::Restore: bad target count %d", num);
	}
	targetTimes.SetNum(num);
	lastTargetPositions.SetNum(num);
	for (int i = 0; i < num; i++) {
		savefile->ReadInt(targetTimes[i]);
	}
	for (int i = 0; i < num; i++) {
		savefile->ReadVec3(lastTargetPositions[i]);
	}
}
