// An entity's physics: the current physics object, the run of a bind
// team's physics each frame, placement and positions relative to the master.
#include "game/GameWorld.h"
#include "game/anim/Animator.h"
#include "game/entities/actor/Actor.h"
#include "game/entities/entity/Entity.h"
#include "game/physics/Physics_Actor.h"

const axEventDef EV_ReachedPos("<reachedpos>", nullptr);
const axEventDef EV_ReachedAng("<reachedang>", nullptr);
const axEventDef EV_TeamBlocked("<teamblocked>", "ee");
const axEventDef EV_PartBlocked("<partblocked>", "e");

// Swaps the current physics object; null goes back to the entity's own default. The contacts are
// cleared while the old object is still current. The old object is not deleted here, so whoever
// made it keeps it.
void axEntity::SetPhysics(axPhysics *phys) {
	physics->ClearContacts();
	if (phys) {
		// The default object gives up its clip model once another object stands in for it.
		defaultPhysics.SetClipModel(nullptr, 0, true, 1.0f);
		physics = phys;
		physics->Activate();
	} else {
		physics = &defaultPhysics;
	}
	// Time and master are held by the physics object, so the new one has to be given both before
	// it is run.
	physics->UpdateTime(gameLocal.time);
	physics->SetMaster(bindMaster, flags.bindOrientated);
}

// Finds the frame that the entity's local positions are relative to: the master's joint, else its
// body, else its render origin. On false the outputs are still set, to zero and identity, so a
// caller that ignores the result computes with a neutral frame.
bool axEntity::GetMasterPosition(axVec3 &masterOrigin, axMat3 &masterAxis) const {
	if (!bindMaster) {
		masterOrigin.Zero();
		masterAxis.Identity();
		return false;
	}
	if (bindJoint != -1) {
		// The joint where the master's animation puts it now; without an
		// animator the joint has no place.
		axAnimator *animator = bindMaster->GetAnimator();
		axVec3 jointOrigin;
		axMat3 jointAxis;
		if (!animator || !animator->GetJointTransform(bindJoint, gameLocal.time, jointOrigin, jointAxis)) {
			masterOrigin.Zero();
			masterAxis.Identity();
			return false;
		}
		// The joint is given relative to the master's model, so it is turned by the model's axis
		// and then moved by its origin. With an unrotated master at (100, 0, 0), a joint at (10,
		// 0, 0) lands at (110, 0, 0).
		masterAxis = jointAxis * bindMaster->renderEntity.axis;
		masterOrigin = bindMaster->renderEntity.origin + jointOrigin * bindMaster->renderEntity.axis;
		return true;
	}
	if (bindBody >= 0 && bindMaster->GetPhysics()) {
		masterOrigin = bindMaster->GetPhysics()->GetOrigin(bindBody);
		masterAxis = bindMaster->GetPhysics()->GetAxis(bindBody);
		return true;
	}
	masterOrigin = bindMaster->renderEntity.origin;
	masterAxis = bindMaster->renderEntity.axis;
	return true;
}

// Turns a direction into the master's frame. The transpose of a rotation is its inverse; the
// origin plays no part in a direction. Unbound, the vector is returned as it came.
axVec3 axEntity::GetLocalVector(const axVec3 &vec) const {
	axVec3 masterOrigin;
	axMat3 masterAxis;
	if (!GetMasterPosition(masterOrigin, masterAxis)) {
		return vec;
	}
	return vec * masterAxis.Transpose();
}

// Undoes GetWorldCoordinates step by step in reverse: first the origin is taken off, then the
// rotation is undone.
axVec3 axEntity::GetLocalCoordinates(const axVec3 &vec) const {
	axVec3 masterOrigin;
	axMat3 masterAxis;
	if (!GetMasterPosition(masterOrigin, masterAxis)) {
		return vec;
	}
	return (vec - masterOrigin) * masterAxis.Transpose();
}

axVec3 axEntity::GetWorldVector(const axVec3 &vec) const {
	axVec3 masterOrigin;
	axMat3 masterAxis;
	if (!GetMasterPosition(masterOrigin, masterAxis)) {
		return vec;
	}
	return vec * masterAxis;
}

axVec3 axEntity::GetWorldCoordinates(const axVec3 &vec) const {
	axVec3 masterOrigin;
	axMat3 masterAxis;
	if (!GetMasterPosition(masterOrigin, masterAxis)) {
		return vec;
	}
	return vec * masterAxis + masterOrigin;
}

// Adds up the motion along the chain of masters by calling itself on each, ending at the one that
// is unbound.
void axEntity::GetWorldVelocities(axVec3 &linearVelocity, axVec3 &angularVelocity) const {
	linearVelocity = physics->GetLinearVelocity();
	angularVelocity = physics->GetAngularVelocity();
	if (!bindMaster) {
		return;
	}
	axVec3 masterOrigin, masterLinearVelocity, masterAngularVelocity;
	axMat3 masterAxis;
	GetMasterPosition(masterOrigin, masterAxis);
	bindMaster->GetWorldVelocities(masterLinearVelocity, masterAngularVelocity);
	// The cross product is the speed gained from riding on a turning master: an angular velocity
	// of (0, 0, 2) and an offset of (50, 0, 0) add (0, 100, 0).
	linearVelocity = linearVelocity * masterAxis + masterLinearVelocity +
					 masterAngularVelocity.Cross(physics->GetOrigin() - masterOrigin);
}

// Both parameters are read as local values and overwritten with world ones. The model transform is
// brought up to date first, or the result would follow an old pose.
void axEntity::ConvertLocalToWorldTransform(axVec3 &offset, axMat3 &axis) {
	UpdateModelTransform();
	offset = renderEntity.origin + offset * renderEntity.axis;
	axis *= renderEntity.axis;
}

void axEntity::UpdateFromPhysics(bool moveBack) {
	// A bound actor's view turns with the yaw its master gave it.
	if (bindMaster && IsType(axActor::Type) && physics->IsType(axPhysics_Actor::Type)) {
		axActor *actor = static_cast<axActor *>(this);
		const float yaw = static_cast<const axPhysics_Actor *>(physics)->GetMasterDeltaYaw();
		axAngles delta = actor->GetDeltaViewAngles();
		// A move undone by RunPhysics takes the yaw off again: 15 degrees added going forward are
		// subtracted with moveBack.
		delta.yaw += moveBack ? -yaw : yaw;
		actor->SetDeltaViewAngles(delta);
	}
	UpdateVisuals();
}

void axEntity::SetOrigin(const axVec3 &org) {
	physics->SetOrigin(org);
	UpdateVisuals();
}

void axEntity::SetAxis(const axMat3 &axis) {
	// With actor physics the axis goes to the view and the physics is left alone. The cast relies
	// on actor physics being set only on an axActor.
	if (physics->IsType(axPhysics_Actor::Type)) {
		static_cast<axActor *>(this)->viewAxis = axis;
	} else {
		physics->SetAxis(axis);
	}
	UpdateVisuals();
}

void axEntity::SetAngles(const axAngles &ang) {
	SetAxis(ang.ToMat3());
}

void axEntity::Teleport(const axVec3 &origin, const axAngles &angles, axEntity *destination) {
	(void)destination;
	GetPhysics()->SetOrigin(origin);
	GetPhysics()->SetAxis(angles.ToMat3());
	UpdateVisuals();
}

// Writes floorpos in every case; on false it is just the entity's own origin. With ground contact
// no trace is needed. Otherwise the clip model is swept max_dist along gravity, and a fraction
// below 1 means that something stopped it.
bool axEntity::GetFloorPos(float max_dist, axVec3 &floorpos) const {
	if (physics->HasGroundContacts()) {
		floorpos = physics->GetOrigin();
		return true;
	}
	axTraceResult result;
	physics->ClipTranslation(result, physics->GetGravityNormal() * max_dist, nullptr);
	if (result.fraction < 1.0f) {
		floorpos = result.endpos;
		return true;
	}
	floorpos = physics->GetOrigin();
	return false;
}

// Without a clip model there are no bounds to centre on; the outputs are then left untouched.
bool axEntity::GetPhysicsToSoundTransform(axVec3 &origin, axMat3 &axis) {
	if (!physics->GetNumClipModels()) {
		return false;
	}
	origin = physics->GetBounds().GetCenter();
	axis.Identity();
	return true;
}

axImpactInfo axEntity::GetImpactInfo(axEntity *, int id, const axVec3 &point) {
	return physics->GetImpactInfo(id, point);
}

void axEntity::ApplyImpulse(axEntity *, int id, const axVec3 &point, const axVec3 &impulse) {
	physics->ApplyImpulse(id, point, impulse);
}

void axEntity::AddForce(axEntity *, int id, const axVec3 &point, const axVec3 &force) {
	physics->AddForce(id, point, force);
}

void axEntity::ActivatePhysics(axEntity *) {
	physics->Activate();
}

bool axEntity::IsAtRest() const {
	return physics->IsAtRest();
}

int axEntity::GetRestStartTime() const {
	return physics->GetRestStartTime();
}

void axEntity::AddContactEntity(axEntity *ent) {
	physics->AddContactEntity(ent);
}

void axEntity::RemoveContactEntity(axEntity *ent) {
	physics->RemoveContactEntity(ent);
}

// Moves a bind team as one: all members move or none do. State is saved, members are evaluated in
// chain order, and the first one blocked sends the team back. Returns true only when the team
// master completed the move.
bool axEntity::RunPhysics() {
	if (!(thinkFlags & THINK_PHYSICS)) {
		// Animation controllers are updated even when physics does not run.
		if (UpdateAnimationControllers()) {
			BecomeActive(THINK_ANIMATE);
		}
		return false;
	}
	// The team master runs the whole team.
	if (teamMaster && teamMaster != this) {
		return false;
	}
	const int startTime = gameLocal.previousTime;
	const int endTime = gameLocal.time;
	// Has to come before the first Evaluate, since RestorePushedEntityPositions below puts back
	// what was recorded from here on.
	gameLocal.push.InitSavingPushedEntityPositions();

	// Members do not collide with each other unless solid for their team.
	for (axEntity *part = this; part; part = part->teamChain) {
		if (part->physics) {
			// Clipping goes off for the whole team before anyone moves; done member by member in
			// the loop below, the first would run into those still solid.
			if (!part->flags.solidForTeam) {
				part->physics->DisableClip();
			}
			part->physics->SaveState();
		}
	}
	axEntity *blockedPart = nullptr;
	axEntity *blockingEntity = nullptr;
	for (axEntity *part = this; part; part = part->teamChain) {
		if (!part->physics) {
			continue;
		}
		const bool moved = part->physics->Evaluate(endTime - startTime, endTime);
		blockingEntity = part->physics->GetBlockingEntity();
		if (blockingEntity) {
			blockedPart = part;
			// Members after the blocked one are not evaluated, so they have nothing to undo.
			break;
		}
		if (moved || part->flags.forcePhysicsUpdate) {
			part->UpdateFromPhysics(false);
		}
		if (part->UpdateAnimationControllers()) {
			part->BecomeActive(THINK_ANIMATE);
		}
	}
	// Runs over the whole team, blocked or not, and before any event, so that script and game code
	// see the members solid again.
	for (axEntity *part = this; part; part = part->teamChain) {
		if (part->physics && !part->flags.solidForTeam) {
			part->physics->EnableClip();
		}
	}

	if (!blockedPart) {
		for (int i = 0; i < gameLocal.push.GetNumPushedEntities(); i++) {
			gameLocal.push.GetPushedEntity(i)->GetPhysics()->SetPushed(endTime - startTime);
		}
		if (gameLocal.isClient) {
			return true;
		}
		for (axEntity *part = this; part; part = part->teamChain) {
			if (!part->physics) {
				continue;
			}
			const int linearEnd = part->physics->GetLinearEndTime();
			// The window leaves out its start and includes its end. For a frame from 1000 to 1016,
			// a move ending at 1016 reports now, and not again in the next frame, which starts at
			// 1016.
			if (linearEnd > startTime && linearEnd <= endTime) {
				part->ProcessEvent(&EV_ReachedPos);
			}
			const int angularEnd = part->physics->GetAngularEndTime();
			if (angularEnd > startTime && angularEnd <= endTime) {
				part->ProcessEvent(&EV_ReachedAng);
			}
		}
		return true;
	}

	// The members before the blocked one go back; every member keeps the time.
	for (axEntity *part = this; part != blockedPart; part = part->teamChain) {
		if (part->physics) {
			part->physics->RestoreState();
			part->UpdateFromPhysics(true);
		}
	}
	for (axEntity *part = this; part; part = part->teamChain) {
		if (part->physics) {
			// Positions went back but time does not: the next frame must not evaluate this span
			// again.
			part->physics->UpdateTime(endTime);
		}
	}
	gameLocal.push.RestorePushedEntityPositions();
	if (gameLocal.isClient) {
		return false;
	}
	// Only the server side gets here. The team master hears of the block first, then the member
	// that was stopped.
	Signal(SIG_BLOCKED);
	ProcessEvent(&EV_TeamBlocked, blockedPart, blockingEntity);
	blockedPart->ProcessEvent(&EV_PartBlocked, blockingEntity);
	return false;
}
