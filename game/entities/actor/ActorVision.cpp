// What an actor sees: eye position, render view, field of view checks and
// line-of-sight tests against other entities.
#include "game/GameWorld.h"
#include "game/aas/AAS.h"
#include "framework/aas/AASFile.h"
#include "game/entities/actor/Actor.h"
#include "game/script/Script_Thread.h"
#include "lib/math/Math.h"

namespace {

// The floor is searched this far below the actor.
const float FLOOR_SEARCH = 64.0f;
// The area search reaches this far above the position.
const float AREA_SEARCH_UP = 32.0f;

}  // namespace

axVec3 axActor::EyeOffset() const {
	// The gravity normal points down, so the negated height leads up: (0, 0, -1) times -68 is (0,
	// 0, 68). The offset's x and y play no part.
	return GetPhysics()->GetGravityNormal() * -eyeOffset.z;
}

axVec3 axActor::GetEyePosition() const {
	return GetPhysics()->GetOrigin() + GetPhysics()->GetGravityNormal() * -eyeOffset.z;
}

void axActor::GetViewPos(axVec3 &origin, axMat3 &axis) const {
	origin = GetEyePosition();
	axis = viewAxis;
}

// Takes the base class's view and overwrites its axis and origin, so the picture is seen from the
// actor's eyes.
renderView_t *axActor::GetRenderView() {
	renderView_t *view = axAFEntity_Gibbable::GetRenderView();
	view->viewAxis = viewAxis;
	view->viewOrigin = GetEyePosition();
	return view;
}

void axActor::SetFOV(float fov) {
	// Half the angle is kept as a cosine, to compare with a dot product: 90 degrees give cos(45),
	// about 0.707. An angle of 0 gives 1, which CheckFOV takes as no limit.
	fovDot = axMath::Cos(fov * axMath::DEG2RAD * 0.5f);
}

bool axActor::CheckFOV(const axVec3 &pos) const {
	if (fovDot == 1.0f) {
		return true;
	}
	const axVec3 &gravityDir = GetPhysics()->GetGravityNormal();
	axVec3 delta = pos - GetEyePosition();
	// Sight has no vertical limit.
	delta -= gravityDir * (gravityDir * delta);
	// Normalizing after the vertical part is gone makes the dot product depend on the horizontal
	// direction. From a level view, a target 100 ahead and 100 up counts as straight ahead, with a
	// dot product of 1.
	delta.Normalize();
	return viewAxis[0] * delta >= fovDot;
}

// Aims at another actor's eyes, but at the origin of any other entity.
bool axActor::CanSee(axEntity *ent, bool useFOV) const {
	if (ent->IsHidden()) {
		return false;
	}
	const axVec3 toPos = ent->IsType(axActor::Type) ? static_cast<axActor *>(ent)->GetEyePosition()
													  : ent->GetPhysics()->GetOrigin();
	if (useFOV && !CheckFOV(toPos)) {
		return false;
	}
	axTraceResult tr;
	gameLocal.clip.Translation(tr, GetEyePosition(), toPos, nullptr, axMat3::identity, CONTENTS_OPAQUE, this);
	// A trace stopped by the target itself still counts as seeing it, since its own surface may
	// lie in front of the aimed point.
	return tr.fraction >= 1.0f || gameLocal.GetTraceEntity(tr) == ent;
}

bool axActor::PointVisible(const axVec3 &point) const {
	axTraceResult tr;
	// The end is raised by one unit so that a point lying on a floor is not hidden by that floor.
	gameLocal.clip.Translation(tr, GetEyePosition(), point + axVec3(0.0f, 0.0f, 1.0f), nullptr, axMat3::identity,
		CONTENTS_OPAQUE, this);
	return tr.fraction >= 1.0f;
}

void axActor::GetAIAimTargets(const axVec3 &lastSightPos, axVec3 &headPos, axVec3 &chestPos) {
	headPos = lastSightPos + EyeOffset();
	// Half of head plus sight position is the middle between feet and eyes, and half the bounds'
	// centre is added. Sight at the origin, eyes at 68 and a centre of 37 give (68 + 0 + 37) / 2 =
	// 52.5.
	chestPos = (headPos + lastSightPos + GetPhysics()->GetBounds().GetCenter()) * 0.5f;
}

// pos is put on the floor even without an AAS. When an area is found, pos is then pushed into it;
// area 0 means none, and pos stays as it was.
void axActor::GetAASLocation(const axAAS *aas, axVec3 &pos, int &areaNum) const {
	GetFloorPos(FLOOR_SEARCH, pos);
	if (!aas) {
		areaNum = 0;
		return;
	}
	const axVec3 size = aas->GetSettings()->boundingBoxes[0][1];
	// The box takes the AAS size downwards and sideways, but its top is fixed: a size of (24, 24,
	// 72) gives (-24, -24, -72) to (24, 24, 32).
	const axBounds bounds(-size, axVec3(size.x, size.y, AREA_SEARCH_UP));
	areaNum = aas->PointReachableAreaNum(pos, bounds, AREA_REACHABLE_WALK);
	if (areaNum) {
		aas->PushPointIntoAreaNum(areaNum, pos);
	}
}

bool axActor::HasEnemies() const {
	for (const axActor *ent = enemyList.Next(); ent; ent = ent->enemyNode.Next()) {
		if (!ent->IsHidden()) {
			return true;
		}
	}
	return false;
}

// Squared distances order the same way as distances and save the root. On a tie the earlier entry
// in the list wins; with no visible enemy the result is null.
axActor *axActor::ClosestEnemyToPoint(const axVec3 &pos) {
	axActor *bestEnt = nullptr;
	float bestDistSquared = 1e30f;
	for (axActor *ent = enemyList.Next(); ent; ent = ent->enemyNode.Next()) {
		if (ent->IsHidden()) {
			continue;
		}
		const float distSquared = (ent->GetPhysics()->GetOrigin() - pos).LengthSqr();
		if (distSquared < bestDistSquared) {
			bestEnt = ent;
			bestDistSquared = distSquared;
		}
	}
	return bestEnt;
}

axActor *axActor::EnemyWithMostHealth() {
	axActor *bestEnt = nullptr;
	// The start lies far below zero so that an enemy whose health has dropped to zero or less can
	// still be chosen.
	int most = -9999;
	for (axActor *ent = enemyList.Next(); ent; ent = ent->enemyNode.Next()) {
		if (!ent->IsHidden() && ent->health > most) {
			bestEnt = ent;
			most = ent->health;
		}
	}
	return bestEnt;
}

void axActor::Event_HasEnemies() {
	axThread::ReturnInt(HasEnemies() ? 1 : 0);
}

void axActor::Event_NextEnemy(axEntity *ent) {
	// A null ent, or the actor itself, starts at the head of the list.
	axActor *actor = enemyList.Next();
	if (ent && ent != this) {
		if (!ent->IsType(axActor::Type)) {
			gameLocal.Error("'%s' cannot be an enemy", ent->GetName());
		}
		actor = static_cast<axActor *>(ent);
		// The walk follows enemyNode, so an actor on some other list would lead it through that
		// list's entries.
		if (actor->enemyNode.ListHead() != &enemyList) {
			gameLocal.Error("'%s' is not in '%s' enemy list", actor->GetName(), GetName());
		}
	}
	for (; actor; actor = actor->enemyNode.Next()) {
		if (!actor->IsHidden()) {
			axThread::ReturnEntity(actor);
			return;
		}
	}
	axThread::ReturnEntity(nullptr);
}

void axActor::Event_ClosestEnemyToPoint(const axVec3 &pos) {
	axThread::ReturnEntity(ClosestEnemyToPoint(pos));
}
