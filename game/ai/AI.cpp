// axAI's life at its edges: construction, teardown of its clip model,
// script object and muzzle light, dormancy and its forward vector.
#include "game/ai/AI.h"

#include "game/GameWorld.h"

axAI::axAI() {
	launchOffsets.SetGranularity(16);
	lookJoints.SetGranularity(16);
	lookJointAngles.SetGranularity(16);
	particles.SetGranularity(16);
	muzzleFlash = renderLight_t();
	flags.neverDormant = false;
	allowPain = true;
	allowEyeFocus = true;
}

axAI::~axAI() {
	delete projectileClipModel;
	projectileClipModel = nullptr;
	DeconstructScriptObject();
	scriptObject.Free();
	if (muzzleFlashHandle != -1) {
		if (gameLocal.gameRenderWorld) {
			gameLocal.gameRenderWorld->FreeLightDef(muzzleFlashHandle);
		}
		muzzleFlashHandle = -1;
	}
	// The physics object dies with us; the bases' destructors must not
	// reach it.
	if (GetPhysics() == &physicsObj) {
		SetPhysics(nullptr);
	}
}

void axAI::DormantBegin() {
	for (particleEmitter_t &emitter : particles) {
		emitter.time = 0;
	}
	if (enemyNode.InList()) {
		enemyNode.Remove();
	}
	axActor::DormantBegin();
}

void axAI::DormantEnd() {
	if (axActor *ent = enemy.GetEntity()) {
		if (!enemyNode.InList()) {
			enemyNode.AddToEnd(ent->EnemyList());
		}
	}
	for (particleEmitter_t &emitter : particles) {
		emitter.time = gameLocal.time;
	}
	axActor::DormantEnd();
}

axVec3 axAI::ForwardInPhysicsFrame() const {
	return viewAxis[0] * physicsObj.GetAxis();
}
