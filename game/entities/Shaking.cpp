// axShaking: the physics that rocks the model about its orientation, and
// activation stopping and restarting it.
#include "game/entities/Shaking.h"

#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "game/physics/ClipModel.h"
#include "renderer/material/Material.h"

// Rocks a model through an embedded parametric physics object that takes over from the default one
// at spawn. BeginShaking sets an endless sine motion about the current angles, and activation
// swaps it for a still pose or starts it anew.
CLASS_DECLARATION(axEntity, axShaking)
	EVENT(EV_Activate, axShaking::Event_Activate)
END_CLASS

axShaking::~axShaking() {
	// The embedded physics goes before the entity lets go of it.
	SetPhysics(nullptr);
}

void axShaking::Spawn() {
	const axPhysics *current = GetPhysics();
	physicsObj.SetSelf(this);
	const axClipModel *model = current->GetClipModel();
	// The new physics gets its own copy of the clip model, or none if the entity has none.
	physicsObj.SetClipModel(model ? new axClipModel(model) : nullptr, 0, true, 1.0f);
	physicsObj.SetOrigin(current->GetOrigin());
	physicsObj.SetAxis(current->GetAxis());
	physicsObj.SetClipMask(CONTENTS_SOLID);
	SetPhysics(&physicsObj);
	active = false;
	if (!spawnArgs.GetBool("start_off", "0")) {
		BeginShaking();
	}
}

void axShaking::Save(axSaveGame *savefile) const {
	savefile->WriteBool(active);
	savefile->WriteStaticObject(physicsObj);
}

void axShaking::Restore(axRestoreGame *savefile) {
	savefile->ReadBool(active);
	savefile->ReadStaticObject(physicsObj);
	SetPhysicsPointer(&physicsObj);
}

void axShaking::BeginShaking() {
	active = true;
	// A random start below 1000 ms keeps several shakers out of step.
	const int phase = gameLocal.random.RandomInt() % 1000;
	const axAngles shake = spawnArgs.GetAngles("shake", "0.5 0.5 0.5");
	const int period = static_cast<int>(spawnArgs.GetFloat("period", "0.05") * 1000.0f);
	// The sine covers a quarter wave in its duration, hence a quarter of the period: 0.05 gives 50
	// ms, then 12.
	physicsObj.SetAngularExtrapolation(EXTRAP_DECEL_SINE | EXTRAP_NO_STOP, phase, static_cast<int>(period * 0.25f),
		physicsObj.GetAxis().ToAngles(), shake, axAngles(0.0f, 0.0f, 0.0f));
}

void axShaking::Event_Activate(axEntity *) {
	if (!active) {
		BeginShaking();
		return;
	}
	active = false;
	const axAngles zero(0.0f, 0.0f, 0.0f);
	// Holds the angles reached, about which the next start rocks.
	physicsObj.SetAngularExtrapolation(EXTRAP_NONE, 0, 0, physicsObj.GetAxis().ToAngles(), zero, zero);
}
