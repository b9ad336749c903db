// axAFEntity_Generic: a figure that stays still until activated, then
// drops as a ragdoll.
#include "game/GameWorld.h"
#include "game/entities/af/AFEntity.h"
#include "game/framework/SaveGame.h"

// Loads the figure at spawn, reporting an error if that fails, and launches it when EV_Activate
// arrives. Activate is static and works on the entity it is handed, so another gibbable class can
// share it. Save and Restore carry just keepRunningPhysics.
CLASS_DECLARATION(axAFEntity_Gibbable, axAFEntity_Generic)
	EVENT(EV_Activate, axAFEntity_Generic::Event_Activate)
END_CLASS

void axAFEntity_Generic::Spawn() {
	if (!LoadAF()) {
		gameLocal.Error("Couldn't load af file on entity '%s'", GetName());
	}
	TakeFigurePhysics();
}

void axAFEntity_Generic::Think() {
	axAFEntity_Base::Think();
	// Tested after the base has thought, so a figure that went inactive during that call still
	// runs physics next frame.
	if (keepRunningPhysics) {
		BecomeActive(THINK_PHYSICS);
	}
}

void axAFEntity_Generic::Activate(axAFEntity_Gibbable *ent) {
	ent->Show();
	axPhysics_AF *phys = ent->GetAFPhysics();
	phys->EnablePushing();
	phys->Activate();
	const axDict &args = ent->spawnArgs;
	const axVec3 velocity = args.GetVector("init_velocity", "0 0 0");
	const axVec3 avelocity = args.GetVector("init_avelocity", "0 0 0");
	// The two delays are independent and in seconds: with 0.5 here and init_avelocityDelay 0, the
	// spin starts at once and the linear velocity half a second later.
	const float delay = args.GetFloat("init_velocityDelay");
	if (delay == 0.0f) {
		phys->SetLinearVelocity(velocity);
	} else {
		ent->PostEventSec(&EV_SetLinearVelocity, delay, velocity);
	}
	const float adelay = args.GetFloat("init_avelocityDelay");
	if (adelay == 0.0f) {
		phys->SetAngularVelocity(avelocity);
	} else {
		ent->PostEventSec(&EV_SetAngularVelocity, adelay, avelocity);
	}
}

void axAFEntity_Generic::Event_Activate(axEntity *activator) {
	(void)activator;
	Activate(this);
}

void axAFEntity_Generic::Save(axSaveGame *savefile) const {
	savefile->WriteBool(keepRunningPhysics);
}

void axAFEntity_Generic::Restore(axRestoreGame *savefile) {
	savefile->ReadBool(keepRunningPhysics);
}
