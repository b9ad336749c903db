// An actor's fall into a ragdoll and back, and its walk and leg IK events.
#include "game/GameWorld.h"
#include "game/entities/actor/Actor.h"
#include "game/entities/moveable/Item.h"
#include "game/framework/GameCVars.h"

bool axActor::LoadAF() {
	return LoadRagdollFigure();
}

bool axActor::StartRagdoll() {
	// The monster's box no longer collides; a figure already falling is left as it is.
	bool started;
	if (!StartRagdollFigure(&started) || !started) {
		return af.IsLoaded();
	}

	// A slow start of the fall, and friction that settles the body.
	const float now = static_cast<float>(gameLocal.time) * 0.001f;
	axPhysics_AF *phys = af.GetPhysics();
	phys->SetTimeScaleRamp(now + spawnArgs.GetFloat("ragdoll_slomoStart", "-1.6"),
		now + spawnArgs.GetFloat("ragdoll_slomoEnd", "0.8"));
	phys->SetJointFrictionDent(spawnArgs.GetFloat("ragdoll_jointFrictionDent", "0.1"),
		now + spawnArgs.GetFloat("ragdoll_jointFrictionStart", "0.2"),
		now + spawnArgs.GetFloat("ragdoll_jointFrictionEnd", "1.2"));
	phys->SetContactFrictionDent(spawnArgs.GetFloat("ragdoll_contactFrictionDent", "0.1"),
		now + spawnArgs.GetFloat("ragdoll_contactFrictionStart", "1.0"),
		now + spawnArgs.GetFloat("ragdoll_contactFrictionEnd", "2.0"));

	axMoveableItem::DropItems(this, "death", nullptr);
	axAFEntity_Base::DropAFs(this, "death", nullptr);
	RemoveAttachments();
	return true;
}

void axActor::StopRagdoll() {
	if (af.IsActive()) {
		af.Stop();
	}
}

bool axActor::UpdateAnimationControllers() {
	if (af.IsActive()) {
		return axAFEntity_Gibbable::UpdateAnimationControllers();
	}
	animator.ClearAFPose();
	if (walkIK.IsInitialized()) {
		walkIK.Evaluate();
		return true;
	}
	return false;
}

void axActor::Event_EnableWalkIK() {
	walkIK.EnableAll();
}

void axActor::Event_DisableWalkIK() {
	walkIK.DisableAll();
}

void axActor::Event_EnableLegIK(int num) {
	walkIK.EnableLeg(num);
}

void axActor::Event_DisableLegIK(int num) {
	walkIK.DisableLeg(num);
}
