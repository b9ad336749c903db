// The four-fingered claw: finds its finger hinges and turns them, a step at
// a time, to the angle scripts ask for.
#include "game/entities/af/AFClaw.h"

#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "game/physics/AFConstraint_Hinge.h"

const axEventDef EV_SetFingerAngle("setFingerAngle", "f");
const axEventDef EV_StopFingers("stopFingers", nullptr);

namespace {

// Degrees a finger turns a step towards the angle it is given.
const float FINGER_SPEED = 0.5f;

const char *const fingerNames[axAFEntity_ClawFourFingers::NUM_FINGERS] = {"claw1", "claw2", "claw3", "claw4"};

}  // namespace

CLASS_DECLARATION(axAFEntity_Base, axAFEntity_ClawFourFingers)
	EVENT(EV_SetFingerAngle, axAFEntity_ClawFourFingers::Event_SetFingerAngle)
	EVENT(EV_StopFingers, axAFEntity_ClawFourFingers::Event_StopFingers)
END_CLASS

axAFConstraint_Hinge *axAFEntity_ClawFourFingers::FindFinger(int i) const {
	axAFConstraint *c = af.GetPhysics()->GetConstraint(fingerNames[i]);
	return c && c->GetType() == CONSTRAINT_HINGE ? static_cast<axAFConstraint_Hinge *>(c) : nullptr;
}

void axAFEntity_ClawFourFingers::Spawn() {
	// Without a figure (a client's entity known only by its class) the claw
	// keeps its own physics and has no fingers to move.
	if (!LoadAF()) {
		gameLocal.Printf("axClaw_FourFingers '%s': no articulatedFigure, so no fingers\n", GetName());
		return;
	}
	SetCombatModel();
	// The mount stays where the mapper put it when the claw is moved, and
	// the claw may be pushed while it hangs from a master.
	af.GetPhysics()->SetWorldConstraintsLocked(true);
	af.GetPhysics()->SetForcePushable(true);
	SetPhysics(af.GetPhysics());
	flags.takedamage = true;
	for (int i = 0; i < NUM_FINGERS; i++) {
		fingers[i] = FindFinger(i);
		if (!fingers[i]) {
			gameLocal.Error("axClaw_FourFingers '%s': can't find claw constraint '%s'", GetName(), fingerNames[i]);
		}
	}
}

void axAFEntity_ClawFourFingers::Save(axSaveGame *savefile) const {
	if (!af.IsLoaded()) {
		return;
	}
	for (const axAFConstraint_Hinge *finger : fingers) {
		finger->Save(savefile);
	}
}

void axAFEntity_ClawFourFingers::Restore(axRestoreGame *savefile) {
	if (!af.IsLoaded()) {
		return;
	}
	for (int i = 0; i < NUM_FINGERS; i++) {
		fingers[i] = FindFinger(i);
		// A figure changed since the save has no finger to read back into.
		if (!fingers[i]) {
			savefile->Error("axClaw_FourFingers::Restore: '%s' has no claw constraint '%s'", GetName(),
				fingerNames[i]);
		}
		fingers[i]->Restore(savefile);
	}
	SetCombatModel();
	LinkCombat();
}

void axAFEntity_ClawFourFingers::Event_SetFingerAngle(float angle) {
	if (!af.IsLoaded()) {
		return;
	}
	for (axAFConstraint_Hinge *finger : fingers) {
		finger->SetSteerAngle(angle);
		finger->SetSteerSpeed(FINGER_SPEED);
	}
	af.GetPhysics()->Activate();
}

void axAFEntity_ClawFourFingers::Event_StopFingers() {
	if (!af.IsLoaded()) {
		return;
	}
	for (axAFConstraint_Hinge *finger : fingers) {
		finger->SetSteerAngle(finger->GetAngle());
	}
}
