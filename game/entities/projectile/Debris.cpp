// axDebris: launching a piece, its bounce sound and smoke trail, and the
// explosion or fizzle at the end of its fuse.
#include "game/entities/projectile/Debris.h"

#include "collision/CollisionModelManager.h"
#include "framework/decl/DeclManager.h"
#include "framework/decl/DeclParticle.h"
#include "game/GameWorld.h"
#include "game/SmokeParticles.h"
#include "game/entities/projectile/Projectile.h"
#include "game/entities/moveable/ThrownBody.h"
#include "game/framework/SaveGame.h"
#include "renderer/material/Material.h"
#include "renderer/RenderParms.h"
#include "framework/services/SoundSystem.h"

// Runs a short-lived piece of debris from launch to removal. Create places it and sets its owner,
// and Launch then builds a body for the embedded physicsObj, sets it moving and posts the event
// that ends it when the fuse runs out. Think moves the piece and keeps its smoke going, while
// Explode and Fizzle are the two endings, reached through the fuse or through Killed. The hidden
// state marks a piece that has already ended, and smokeFly with smokeFlyTime holds whichever smoke
// is running at the moment.
CLASS_DECLARATION(axEntity, axDebris)
	EVENT(EV_Explode, axDebris::Event_Explode)
	EVENT(EV_Fizzle, axDebris::Event_Fizzle)
END_CLASS

namespace {

constexpr int CHANNEL_BODY = 3;

}

axDebris::~axDebris() {
	// The embedded physics goes before the entity lets go of it.
	SetPhysics(nullptr);
}

void axDebris::Create(axEntity *newOwner, const axVec3 &start, const axMat3 &axis) {
	Unbind();
	GetPhysics()->SetOrigin(start);
	GetPhysics()->SetAxis(axis);
	GetPhysics()->SetContents(0);
	owner = newOwner;
	smokeFly = nullptr;
	smokeFlyTime = 0;
	sndBounce = nullptr;
	UpdateVisuals();
}

void axDebris::Launch() {
	// The shader adds this to its clock, so its time starts at zero at launch: at 12000 ms the
	// offset is -12 seconds.
	renderEntity.shaderParms[SHADERPARM_TIMEOFFSET] = -static_cast<float>(gameLocal.time) * axMath::MS2SEC;
	const axThrownBodyKeys keys(*this);
	axVec3 velocity = keys.velocity;
	if (spawnArgs.GetBool("random_velocity")) {
		for (int i = 0; i < 3; i++) {
			// Each axis gets its own factor between 0.5 and 1.5, so a speed of 100 becomes 50 to
			// 150 and the direction varies as well.
			velocity[i] *= gameLocal.random.RandomFloat() + 0.5f;
		}
	}
	if (health) {
		flags.takedamage = true;
	}
	// Read from the physics in use so far and handed to physicsObj below, which otherwise would
	// not know where Create put the piece.
	const axVec3 origin = GetPhysics()->GetOrigin();
	const axMat3 axis = GetPhysics()->GetAxis();
	Unbind();
	physicsObj.SetSelf(this);

	const char *clipName = spawnArgs.GetString("clipmodel");
	if (!clipName[0]) {
		clipName = spawnArgs.GetString("model");
	}
	axTraceModel trm;
	if (clipName[0] && collisionModelManager->TrmFromModel(clipName, trm)) {
		physicsObj.SetClipModel(new axClipModel(trm), 0, true, 1.0f);
	} else {
		axBounds bounds = renderEntity.bounds;
		// A piece without a model still needs a body to bounce.
		if (bounds.IsCleared() || bounds.GetVolume() <= 0.0f) {
			bounds = axBounds(axVec3(-1.0f, -1.0f, -1.0f), axVec3(1.0f, 1.0f, 1.0f));
		}
		axTraceModel box;
		box.SetupBox(bounds);
		physicsObj.SetClipModel(new axClipModel(box), 0, true, 1.0f);
	}
	// The owner belongs to the clip model, so it can be set only after the new model is in place.
	physicsObj.GetClipModel()->SetOwner(owner.GetEntity());
	keys.Apply(physicsObj);
	// With no contents the piece doesn't block others, while its clip mask still makes it stop at
	// solid things. Both follow keys.Apply, so these values are the ones that stay.
	physicsObj.SetContents(0);
	physicsObj.SetClipMask(CONTENTS_SOLID | CONTENTS_MOVEABLECLIP);
	// The velocity is given in the piece's own frame and is turned into the world by its axis.
	physicsObj.SetLinearVelocity(velocity * axis);
	physicsObj.SetAngularVelocity(keys.angularVelocity.ToAngularVelocity() * axis);
	physicsObj.SetOrigin(origin);
	physicsObj.SetAxis(axis);
	SetPhysics(&physicsObj);

	if (!gameLocal.isClient) {
		// Without a fuse the piece gets a single physics step and is then removed. Clients post
		// none of these events.
		if (keys.fuse <= 0.0f) {
			RunPhysics();
			PostEventMS(&EV_Remove, 0);
		} else if (spawnArgs.GetBool("detonate_on_fuse")) {
			RunPhysics();
			PostEventSec(&EV_Explode, keys.fuse);
		} else {
			PostEventSec(&EV_Fizzle, keys.fuse);
		}
	}
	StartSound("snd_fly", CHANNEL_BODY, 0, false, nullptr);
	smokeFly = nullptr;
	smokeFlyTime = 0;
	StartSmoke("smoke_fly");
	const char *bounceName = spawnArgs.GetString("snd_bounce");
	if (bounceName[0]) {
		sndBounce = declManager->FindSound(bounceName);
	}
	UpdateVisuals();
}

void axDebris::StartSmoke(const char *key) {
	const char *smokeName = spawnArgs.GetString(key);
	if (!smokeName[0]) {
		return;
	}
	smokeFly = static_cast<const axDeclParticle *>(declManager->FindType(DECL_PARTICLE, smokeName));
	// Marks the start of this smoke; a zero here means none is running.
	smokeFlyTime = gameLocal.time;
	if (gameLocal.smokeParticles) {
		gameLocal.smokeParticles->EmitSmoke(smokeFly, smokeFlyTime, gameLocal.random.CRandomFloat(),
			GetPhysics()->GetOrigin(), GetPhysics()->GetAxis());
	}
}

void axDebris::Think() {
	RunPhysics();
	Present();
	if (smokeFly && smokeFlyTime && gameLocal.smokeParticles) {
		// False means the smoke has run out, and clearing the time stops further calls.
		if (!gameLocal.smokeParticles->EmitSmoke(smokeFly, smokeFlyTime, gameLocal.random.CRandomFloat(),
				GetPhysics()->GetOrigin(), GetPhysics()->GetAxis())) {
			smokeFlyTime = 0;
		}
	}
}

bool axDebris::Collide(const axTraceResult &, const axVec3 &) {
	if (sndBounce) {
		StartSoundShader(sndBounce, CHANNEL_BODY, 0, false, nullptr);
		// Cleared after the first impact, so a piece that keeps bouncing makes the sound once.
		sndBounce = nullptr;
	}
	return false;
}

void axDebris::Killed(axEntity *, axEntity *, int, const axVec3 &, int) {
	if (spawnArgs.GetBool("detonate_on_death")) {
		Explode();
	} else {
		Fizzle();
	}
}

void axDebris::Explode() {
	// A second ending, such as damage after the fuse, finds the piece hidden and does nothing.
	if (IsHidden()) {
		return;
	}
	// Has to come before the next line, or it would cut off the explosion's own sound.
	StopSound(SCHANNEL_ANY, false);
	StartSound("snd_explode", CHANNEL_BODY, 0, false, nullptr);
	Hide();
	// StartSmoke leaves these alone when its key is empty, so without the reset the flying trail
	// would go on.
	smokeFly = nullptr;
	smokeFlyTime = 0;
	StartSmoke("smoke_detonate");
	flags.takedamage = false;
	physicsObj.SetContents(0);
	physicsObj.PutToRest();
	// A piece destroyed early still has its fuse event waiting.
	CancelEvents(&EV_Explode);
	// Posted rather than deleted on the spot, since callers are still at work on this object.
	PostEventMS(&EV_Remove, 0);
}

void axDebris::Fizzle() {
	if (IsHidden()) {
		return;
	}
	StopSound(SCHANNEL_ANY, false);
	StartSound("snd_fizzle", CHANNEL_BODY, 0, false, nullptr);
	StartSmoke("smoke_fuse");
	flags.takedamage = false;
	physicsObj.SetContents(0);
	physicsObj.PutToRest();
	Hide();
	// On a client the piece is only hidden here; its removal is not posted.
	if (!gameLocal.isClient) {
		CancelEvents(&EV_Fizzle);
		PostEventMS(&EV_Remove, 0);
	}
}

void axDebris::Save(axSaveGame *savefile) const {
	owner.Save(savefile);
	// The physics is a member, so its state is stored in place. Restore must read the fields in
	// this same order.
	savefile->WriteStaticObject(physicsObj);
	savefile->WriteParticle(smokeFly);
	savefile->WriteInt(smokeFlyTime);
	savefile->WriteSoundShader(sndBounce);
}

void axDebris::Restore(axRestoreGame *savefile) {
	owner.Restore(savefile);
	savefile->ReadStaticObject(physicsObj);
	// Points the entity back at its embedded physics, after that object's state has been read.
	SetPhysicsPointer(&physicsObj);
	savefile->ReadParticle(smokeFly);
	savefile->ReadInt(smokeFlyTime);
	savefile->ReadSoundShader(sndBounce);
}
