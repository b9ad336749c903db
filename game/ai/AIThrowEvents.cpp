/*
 * Answers the events by which a monster kicks props away or lets go of what is bound to it.
 */
#include "game/GameLocal.h"
#include "game/ai/AI.h"
#include "game/ai/AIThrowEvents.h"
#include "game/entities/Moveable.h"

const axEventDef AI_KickObstacles("kickObstacles", "Ef");
const axEventDef AI_ThrowMoveable("throwMoveable");
const axEventDef AI_ThrowAF("throwAF");

void axAI::Event_KickObstacles(axEntity *kickEnt, float force) {
	if (!kickEnt) {
		// Without a given entity, the obstacle found by CheckObstacleAvoidance is kicked; failing
		// that, whatever lies straight ahead.
		kickEnt = move.obstacle.GetEntity();
	}
	if (!kickEnt) {
		KickObstacles(viewAxis[0], force, nullptr);
		return;
	}
	axVec3 dir = kickEnt->GetPhysics()->GetOrigin() - physicsObj.GetOrigin();
	dir.Normalize();
	KickObstacles(dir, force, kickEnt);
}

void axAI::ThrowBound(const axTypeInfo &type) {
	for (axEntity *ent = GetTeamChain(); ent; ent = ent->GetTeamChain()) {
		// Only what we hold ourselves, not what another member holds.
		if (ent->GetBindMaster() == this && ent->IsType(type)) {
			ent->Unbind();
			// The owner is cleared 200 ms after the release, and the return limits each call to
			// one entity.
			ent->PostEventMS(&EV_SetOwner, 200, static_cast<axEntity *>(nullptr));
			return;
		}
	}
}

void axAI::Event_ThrowMoveable() {
	ThrowBound(axMoveable::Type);
}

void axAI::Event_ThrowAF() {
	ThrowBound(axAFEntity_Base::Type);
}
