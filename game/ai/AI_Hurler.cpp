// axAI_Hurler's choice of a prop to throw and the launch velocity that
// carries it to the enemy.
#include "game/ai/AI_Hurler.h"

#include "game/GameWorld.h"
#include "game/entities/moveable/Moveable.h"
#include "game/framework/GameCVars.h"
#include "game/script/Script_Thread.h"

namespace {

const axEventDef AI_Hurler_ChooseObjectToThrow("hurler_ChooseObjectToThrow", "vvfff", 'e');
const axEventDef AI_Hurler_ThrowObjectAtEnemy("hurler_ThrowObjectAtEnemy", "ef");

// No limit to the height of the arc.
const float MAX_THROW_HEIGHT = 262144.0f;
// How long thrown props damage what they hit, in seconds.
const float THROW_DAMAGE_TIME = 2.5f;

int DebugDrawTime() {
	return ai_debugTrajectory.GetBool() ? 4000 : 0;
}

}  // namespace

CLASS_DECLARATION(axAI, axAI_Hurler)
	EVENT(AI_Hurler_ChooseObjectToThrow, axAI_Hurler::Event_ChooseObjectToThrow)
	EVENT(AI_Hurler_ThrowObjectAtEnemy, axAI_Hurler::ThrowObjectAtEnemy)
END_CLASS

axEntity *axAI_Hurler::ChooseObjectToThrow(const axVec3 &mins, const axVec3 &maxs, float speed, float minDist,
	float offset) {
	axActor *enemyEnt = enemy.GetEntity();
	if (!enemyEnt) {
		return nullptr;
	}
	const axVec3 target = enemySeenPos + enemyEyeOffset;
	const axVec3 &org = physicsObj.GetOrigin();
	static axEntity *touched[MAX_GENTITIES];
	const int num = gameLocal.clip.EntitiesTouchingBounds(axBounds(org + mins, org + maxs), -1, touched, MAX_GENTITIES);
	if (num == 0) {
		return nullptr;
	}
	const int start = gameLocal.random.RandomInt() % num;
	for (int i = 0; i < num; i++) {
		axEntity *ent = touched[(start + i) % num];
		if (!ent->IsType(axMoveable::Type) || ent->IsHidden()) {
			continue;
		}
		const axPhysics *phys = ent->GetPhysics();
		const axVec3 &entOrg = phys->GetOrigin();
		if ((entOrg - target).LengthSqr() < minDist * minDist) {
			continue;
		}
		// It would have to fly through us.
		const float r = phys->GetBounds().GetRadius();
		const axBounds &self = physicsObj.GetAbsBounds();
		if (axBounds(self[0] - axVec3(r, r, r), self[1] + axVec3(r, r, r)).LineIntersection(entOrg, target)) {
			continue;
		}
		// The object's flight starts inside its own clip model, which would
		// block it: the object is the one entity the prediction passes.
		axVec3 dir;
		if (PredictTrajectory(entOrg + axVec3(0.0f, 0.0f, offset), target, speed, phys->GetGravity(),
				phys->GetClipModel(), phys->GetClipMask(), MAX_THROW_HEIGHT, ent, enemyEnt, DebugDrawTime(), dir)) {
			return ent;
		}
	}
	return nullptr;
}

void axAI_Hurler::Event_ChooseObjectToThrow(const axVec3 &mins, const axVec3 &maxs, float speed, float minDist,
	float offset) {
	axThread::ReturnEntity(ChooseObjectToThrow(mins, maxs, speed, minDist, offset));
}

void axAI_Hurler::ThrowObjectAtEnemy(axEntity *ent, float speed) {
	if (!ent) {
		return;
	}
	axPhysics *phys = ent->GetPhysics();
	axVec3 vel;
	if (axActor *enemyEnt = enemy.GetEntity()) {
		// The aim is taken whether or not a free flight was found.
		PredictTrajectory(phys->GetOrigin(), enemySeenPos + enemyEyeOffset, speed, phys->GetGravity(),
			phys->GetClipModel(), phys->GetClipMask(), MAX_THROW_HEIGHT, ent, enemyEnt, DebugDrawTime(), vel);
		vel *= speed;
	} else {
		vel = ForwardInPhysicsFrame() * speed;
	}
	phys->SetLinearVelocity(vel);
	if (ent->IsType(axMoveable::Type)) {
		static_cast<axMoveable *>(ent)->EnableDamage(true, THROW_DAMAGE_TIME);
	}
}
