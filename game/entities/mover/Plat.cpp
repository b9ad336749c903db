// Platforms: lifts that rise while a player stands on them.
#include "game/entities/mover/Plat.h"

#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/framework/SaveGame.h"

// Works out a lift's two positions from its spawn keys, leaves the travel to the base mover and
// starts it from a touch volume on its top. A touch by a living player at position 1 leads to
// UseMover, as does a blocked team, while a blocking entity takes crush damage. The volume is a
// separate clip model, so for a bound lift PostBind records its offset from the master and Think
// links it again at that offset.
CLASS_DECLARATION(axMover_Binary, axPlat)
	EVENT(EV_Touch, axPlat::Event_Touch)
	EVENT(EV_TeamBlocked, axPlat::Event_TeamBlocked)
	EVENT(EV_PartBlocked, axPlat::Event_PartBlocked)
END_CLASS

namespace {

const int PLAT_TRIGGER_ID = 255;
// The step-on volume keeps this far inside the platform's sides.
const float PLAT_TRIGGER_INSET = 33.0f;

}

axPlat::~axPlat() {
	delete trigger;
}

void axPlat::Spawn() {
	const float speed = spawnArgs.GetFloat("speed", "100");
	damage = spawnArgs.GetFloat("damage", "0");
	wait = spawnArgs.GetFloat("wait", "1");
	const float lip = spawnArgs.GetFloat("lip", "8");
	const float accel = spawnArgs.GetFloat("accel_time", "0.25");
	const float decel = spawnArgs.GetFloat("decel_time", "0.25");
	const bool noTouch = spawnArgs.GetBool("no_touch", "0");
	float height = spawnArgs.GetFloat("height", "0");
	const axBounds &bounds = GetPhysics()->GetBounds();
	// The key is looked up because an explicit "0" is not the same as no key. Without one, bounds
	// from 0 to 128 and a lip of 8 give a height of 120.
	if (!spawnArgs.FindKey("height")) {
		height = bounds[1].z - lip - bounds[0].z;
	}
	// The lift is placed in the map at its raised position, so the spawn origin is position 2 and
	// position 1 lies below it.
	pos2 = GetPhysics()->GetOrigin();
	pos1 = pos2;
	pos1.z -= height;
	if (spawnArgs.FindKey("time")) {
		InitByTime(pos1, pos2, spawnArgs.GetFloat("time", "1"), accel, decel);
	} else {
		InitBySpeed(pos1, pos2, speed, accel, decel);
	}
	EnterState(BINARY_POS1, gameLocal.time);
	UpdateVisuals();
	if (!noTouch) {
		SpawnPlatTrigger();
	}
}

void axPlat::SpawnPlatTrigger() {
	const axBounds &bounds = GetPhysics()->GetBounds();
	axBounds tb;
	for (int i = 0; i < 2; i++) {
		// A side from -64 to 64 gives a volume from -31 to 31. A side from -32 to 32 would turn
		// inside out, so it gets a strip one unit wide from its middle.
		if (bounds[0][i] + PLAT_TRIGGER_INSET < bounds[1][i] - PLAT_TRIGGER_INSET) {
			tb[0][i] = bounds[0][i] + PLAT_TRIGGER_INSET;
			tb[1][i] = bounds[1][i] - PLAT_TRIGGER_INSET;
		} else {
			tb[0][i] = (bounds[0][i] + bounds[1][i]) * 0.5f;
			tb[1][i] = tb[0][i] + 1.0f;
		}
	}
	tb[0].z = bounds[0].z;
	tb[1].z = bounds[1].z + 8.0f;
	trigger = NewTriggerBox(this, tb, PLAT_TRIGGER_ID);
}

void axPlat::Save(axSaveGame *savefile) const {
	savefile->WriteClipModel(trigger);
	savefile->WriteVec3(localTriggerOrigin);
	savefile->WriteMat3(localTriggerAxis);
}

void axPlat::Restore(axRestoreGame *savefile) {
	savefile->ReadClipModel(trigger);
	savefile->ReadVec3(localTriggerOrigin);
	savefile->ReadMat3(localTriggerAxis);
}

void axPlat::Think() {
	axMover_Binary::Think();
	axVec3 masterOrigin;
	axMat3 masterAxis;
	if (trigger && (thinkFlags & THINK_PHYSICS) && GetMasterPosition(masterOrigin, masterAxis)) {
		trigger->Link(gameLocal.clip, this, PLAT_TRIGGER_ID, masterOrigin + localTriggerOrigin * masterAxis,
			localTriggerAxis * masterAxis);
	}
}

void axPlat::PostBind() {
	axMover_Binary::PostBind();
	axVec3 masterOrigin;
	axMat3 masterAxis;
	if (trigger && GetMasterPosition(masterOrigin, masterAxis)) {
		// The transposed axis turns the offset into the master's space; Think applies the inverse,
		// rotating by the master's axis and adding its origin.
		localTriggerOrigin = (trigger->GetOrigin() - masterOrigin) * masterAxis.Transpose();
		localTriggerAxis = trigger->GetAxis() * masterAxis.Transpose();
	}
}

void axPlat::Event_Touch(axEntity *other, axTraceResult *trace) {
	// The identifier tells a touch of the step-on volume from one of the lift's body. The state
	// test keeps a player who rides the lift from using it again on the way.
	if (!other || !other->IsType(axPlayer::Type) || moverState != BINARY_POS1 || !trigger || !trace ||
		trace->c.clipIdentifier != trigger->GetId() || other->health <= 0) {
		return;
	}
	UseMover(other);
}

void axPlat::Event_TeamBlocked(axEntity *, axEntity *) {
	UseMover(GetActivator());
}

void axPlat::Event_PartBlocked(axEntity *blockingEntity) {
	MoverCrushDamage(this, blockingEntity, damage);
}
