// An entity's physics: the current physics object, and the run of a bind
// team's physics each frame.
#include "game/entities/Entity.h"

#include "game/GameLocal.h"

const axEventDef EV_ReachedPos("<reachedpos>", nullptr);
const axEventDef EV_ReachedAng("<reachedang>", nullptr);
const axEventDef EV_TeamBlocked("<teamblocked>", "ee");
const axEventDef EV_PartBlocked("<partblocked>", "e");

void axEntity::SetPhysics(axPhysics *phys) {
	// The contacts belong to the outgoing object, so they are cleared before the pointer moves on.
	physics->ClearContacts();
	if (phys) {
		defaultPhysicsObj.SetClipModel(nullptr, 0, true, 1.0f);
		physics = phys;
		physics->Activate();
	} else {
		physics = &defaultPhysicsObj;
	}
	// Whichever object took over is brought to the current game time and told of the bind master,
	// since both may have changed while it was not in use.
	physics->UpdateTime(gameLocal.time);
	physics->SetMaster(bindMaster, bindOrientated);
}

bool axEntity::GetMasterPosition(axVec3 &masterOrigin, axMat3 &masterAxis) const {
	if (!bindMaster) {
		masterOrigin.Zero();
		masterAxis.Identity();
		return false;
	}
	masterOrigin = bindMaster->GetPhysics()->GetOrigin();
	masterAxis = bindMaster->GetPhysics()->GetAxis();
	return true;
}

void axEntity::ActivatePhysics(axEntity *) {
	physics->Activate();
}

void axEntity::AddContactEntity(axEntity *ent) {
	physics->AddContactEntity(ent);
}

void axEntity::RemoveContactEntity(axEntity *ent) {
	physics->RemoveContactEntity(ent);
}

void axEntity::ApplyImpulse(axEntity *, int id, const axVec3 &point, const axVec3 &impulse) {
	physics->ApplyImpulse(id, point, impulse);
}

void axEntity::AddForce(axEntity *, int id, const axVec3 &point, const axVec3 &force) {
	physics->AddForce(id, point, force);
}

axImpactInfo axEntity::GetImpactInfo(axEntity *, int id, const axVec3 &point) {
	return physics->GetImpactInfo(id, point);
}

void axEntity::BecomeActive(int flags) {
	// The master's own teamMaster is itself, so the call goes no further than one step.
	if ((flags & TH_PHYSICS) && teamMaster && teamMaster != this) {
		teamMaster->BecomeActive(TH_PHYSICS);
	}
	thinkFlags |= flags;
}

void axEntity::BecomeInactive(int flags) {
	if ((flags & TH_PHYSICS) && teamMaster == this) {
		// The master runs the team's physics while any member moves.
		for (const axEntity *part = teamChain; part; part = part->teamChain) {
			// Only the physics bit is taken out of the request. Clearing TH_THINK and TH_PHYSICS
			// together (3) becomes clearing TH_THINK (1) while a member still moves.
			if (part->thinkFlags & TH_PHYSICS) {
				flags &= ~TH_PHYSICS;
				break;
			}
		}
	}
	thinkFlags &= ~flags;
}

void axEntity::UpdateFromPhysics(bool) {
	UpdateVisuals();
}

// Saves the state of the whole team, then evaluates the members in chain order until one is
// blocked. If none is, the reached events go out; otherwise the moves made so far are undone and
// the block is reported.
bool axEntity::RunPhysics() {
	// The team master runs the whole team.
	if (teamMaster && teamMaster != this) {
		return false;
	}
	const int startTime = gameLocal.previousTime;
	const int endTime = gameLocal.time;
	gameLocal.push.InitSavingPushedEntityPositions();

	// Members do not collide with each other unless solid for their team.
	for (axEntity *part = this; part; part = part->teamChain) {
		if (part->physics) {
			if (!part->fl.solidForTeam) {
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
			// Later members are not evaluated, so the way back below needs to go no further than
			// this one.
			break;
		}
		if (moved || part->fl.forcePhysicsUpdate) {
			part->UpdateFromPhysics(false);
		}
	}
	// Clipping comes back before either outcome is handled, so the events and the restored
	// positions find the team solid again.
	for (axEntity *part = this; part; part = part->teamChain) {
		if (part->physics && !part->fl.solidForTeam) {
			part->physics->EnableClip();
		}
	}

	if (!blockedPart) {
		for (int i = 0; i < gameLocal.push.GetNumPushedEntities(); i++) {
			gameLocal.push.GetPushedEntity(i)->GetPhysics()->SetPushed(endTime - startTime);
		}
		// A client only moves the team; the reached events are left out there.
		if (gameLocal.isClient) {
			return true;
		}
		for (axEntity *part = this; part; part = part->teamChain) {
			if (!part->physics) {
				continue;
			}
			const int linearEnd = part->physics->GetLinearEndTime();
			// The start is excluded and the end included, so a move is reported in one frame only.
			// Ending at 116, it counts for the frame from 100 to 116 and not for the one from 116
			// to 132.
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
			part->physics->UpdateTime(endTime);
		}
	}
	// What the team pushed goes back as well, as the move that pushed it no longer counts.
	gameLocal.push.RestorePushedEntityPositions();
	if (gameLocal.isClient) {
		return false;
	}
	// The signal and the team event go to the master, with the blocked member and what blocked it;
	// the member then gets its own event.
	Signal(SIG_BLOCKED);
	ProcessEvent(&EV_TeamBlocked, blockedPart, blockingEntity);
	blockedPart->ProcessEvent(&EV_PartBlocked, blockingEntity);
	return false;
}
