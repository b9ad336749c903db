// What a shape touches without moving: its contacts and the contents it is in.
#include "game/physics/Clip.h"

#include "collision/CollisionModelManager.h"
#include "game/EntityPtr.h"
#include "game/entities/entity/Entity.h"

// Answers two queries for a shape that stays in place, and both run the same way: the world's
// model is asked first under handle 0, then the clip models that GetTraceClipModels lists for the
// shape's bounds. A pass entity that is the world itself skips the first step. Listed entries can
// be null, where the pass entity or its owner was filtered out. Contacts fills one caller array up
// to maxContacts, while Contents merges content bits.
int axClip::Contacts(axContactInfo *contacts, int maxContacts, const axVec3 &start, const axVec6 &dir, float depth,
	const axClipModel *mdl, const axMat3 &trmAxis, int contentMask, const axEntity *passEntity,
	const clipGathering_t *near, bool worldNear) {
	const axTraceModel *trm = TraceModelForClipModel(mdl);
	const axVec3 direction(dir[0], dir[1], dir[2]);
	int numFound = 0;
	if (!passEntity || passEntity->entityNumber != ENTITYNUM_WORLD) {
		numContacts++;
		// The world's contacts lie along the short move the query sweeps.
		if (worldNear || !WorldMissesTranslation(start, start + depth * direction, mdl, trmAxis, contentMask, false)) {
			numFound = collisionModelManager->Contacts(
				contacts, maxContacts, start, direction, depth, trm, trmAxis, contentMask, 0, axVec3::origin,
				axMat3::identity);
		}
		for (int i = 0; i < numFound; i++) {
			contacts[i].entityNum = ENTITYNUM_WORLD;
			contacts[i].clipIdentifier = 0;
		}
		// World contacts come first and can use up the array: with maxContacts 4 and four of them,
		// no clip model is asked.
		if (numFound >= maxContacts) {
			return numFound;
		}
	}
	axBounds traceBounds;
	if (!trm) {
		traceBounds[0] = start - axVec3(depth, depth, depth);
		traceBounds[1] = start + axVec3(depth, depth, depth);
	} else {
		// A body asking where it was just linked has them already.
		if (const axBounds *placed = mdl->PlacedBounds(trm->bounds, start, trmAxis)) {
			traceBounds = *placed;
		} else {
			traceBounds.FromTransformedBounds(trm->bounds, start, trmAxis);
		}
		// Grown on every side, whatever the direction, so a clip model within depth of the shape
		// is listed.
		traceBounds[0] -= axVec3(depth, depth, depth);
		traceBounds[1] += axVec3(depth, depth, depth);
	}
	axClipModel *clipModelList[MAX_CANDIDATES];
	const int num = GetTraceClipModels(traceBounds, contentMask, passEntity, clipModelList, near);
	for (int i = 0; i < num; i++) {
		const axClipModel *touch = clipModelList[i];
		if (!touch || touch->IsRenderModel()) {
			continue;
		}
		// Handle 0 would be the world's contacts, not the clip model's.
		const cmHandle_t handle = touch->Handle();
		if (!handle) {
			continue;
		}
		numContacts++;
		// Appends behind what is already there: with 7 of 10 filled, the manager may write 3 from
		// contacts[7], and the loop below labels them as numFound advances.
		const int n = collisionModelManager->Contacts(contacts + numFound, maxContacts - numFound, start, direction,
			depth, trm, trmAxis, contentMask, handle, touch->origin, touch->axis);
		for (int j = 0; j < n; j++) {
			contacts[numFound].entityNum = touch->entity->entityNumber;
			contacts[numFound].clipIdentifier = touch->clipId;
			numFound++;
		}
		if (numFound >= maxContacts) {
			break;
		}
	}
	return numFound;
}

int axClip::Contents(
	const axVec3 &start, const axClipModel *mdl, const axMat3 &trmAxis, int contentMask, const axEntity *passEntity) {
	const axTraceModel *trm = TraceModelForClipModel(mdl);
	int contents = 0;
	if (!passEntity || passEntity->entityNumber != ENTITYNUM_WORLD) {
		numContents++;
		contents = collisionModelManager->Contents(
			start, trm, trmAxis, contentMask, 0, axVec3::origin, axMat3::identity);
	}
	axBounds traceBounds;
	if (!trm) {
		traceBounds[0] = start;
		traceBounds[1] = start;
	} else if (trmAxis == axMat3::identity) {
		traceBounds[0] = trm->bounds[0] + start;
		traceBounds[1] = trm->bounds[1] + start;
	} else {
		traceBounds.FromTransformedBounds(trm->bounds, start, trmAxis);
	}
	axClipModel *clipModelList[MAX_CANDIDATES];
	// The mask -1 lists clip models of any nonzero contents; contentMask is applied in the loop.
	const int num = GetTraceClipModels(traceBounds, -1, passEntity, clipModelList);
	for (int i = 0; i < num; i++) {
		const axClipModel *touch = clipModelList[i];
		// The last test drops a clip model that can add nothing: with contents 5, one of contents
		// 4 leaves 4 & ~5 = 0 and is skipped, while one of 6 leaves 2 and is tested.
		if (!touch || touch->IsRenderModel() || !(touch->contents & contentMask) || !(touch->contents & ~contents)) {
			continue;
		}
		const cmHandle_t handle = touch->Handle();
		if (!handle) {
			continue;
		}
		numContents++;
		// Any contents of the collision model count as a touch here. The bits reported are the
		// clip model's own, which SetContents can change.
		if (collisionModelManager->Contents(start, trm, trmAxis, -1, handle, touch->origin, touch->axis)) {
			contents |= touch->contents & contentMask;
		}
	}
	return contents;
}
