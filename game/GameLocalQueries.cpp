// Questions entities, scripts and the AI ask about the entity population:
// which entity a line passes nearest its start, which lie near a point.
#include "game/GameLocal.h"
#include "game/entities/entity/Entity.h"
#include "game/physics/Physics.h"

axEntity *axGameLocal::FindTraceEntity(const axVec3 &start, const axVec3 &end, const axTypeInfo &c,
	const axEntity *skip) const {
	const axVec3 dir = end - start;
	const axVec3 grow(16.0f, 16.0f, 16.0f);
	axEntity *nearest = nullptr;
	// Only a crossing before the end counts; a tie keeps the earlier entity.
	float nearestFraction = 1.0f;
	for (axEntity *ent = spawnedEntities.Next(); ent; ent = ent->spawnedListNode.Next()) {
		if (ent == skip || !ent->IsType(c)) {
			continue;
		}
		const axBounds &abs = ent->GetPhysics()->GetAbsBounds();
		const axBounds grown(abs[0] - grow, abs[1] + grow);
		float f;
		if (grown.RayIntersection(start, dir, f) && f >= 0.0f && f < nearestFraction) {
			nearest = ent;
			nearestFraction = f;
		}
	}
	return nearest;
}

int axGameWorld::EntitiesWithinRadius(const axVec3 &org, float radius, axEntity **entityList, int maxCount) const {
	const axVec3 half(radius, radius, radius);
	const axBounds cube(org - half, org + half);
	int count = 0;
	for (axEntity *ent = spawnedEntities.Next(); ent && count < maxCount; ent = ent->spawnedListNode.Next()) {
		if (ent->GetPhysics()->GetAbsBounds().IntersectsBounds(cube)) {
			entityList[count++] = ent;
		}
	}
	return count;
}
