// axPush and its flags, the movers' pushing of what stands in their way.
#ifndef VORN3_GAME_PHYSICS_PUSH_H
#define VORN3_GAME_PHYSICS_PUSH_H

#include "collision/CollisionModel.h"
#include "lib/geometry/Bounds.h"
#include "lib/math/Angles.h"
#include "lib/math/Mat3.h"
#include "lib/math/Rotation.h"
#include "lib/math/Vector.h"

class axClipModel;
class axEntity;

// Only moveables are pushed.
const int PUSH_ONLY_MOVEABLES = 1;
// The entities the pusher stands on are not pushed.
const int PUSH_SKIP_GROUND_ENTITIES = 2;
// The pusher's own move is first clipped against the world and the entities.
const int PUSH_CLIP_PUSHER = 4;
// A blocking entity is crushed and the push goes on.
const int PUSH_CRUSH = 8;
// Each entity pushed by a translation gets an impulse along the push.
const int PUSH_APPLY_IMPULSE = 16;

enum axPushResult {
	PUSHRESULT_NONE,
	PUSHRESULT_MOVED,
	PUSHRESULT_BLOCKED,
};

// Moves the entities in a pusher's way (the pusher's clip model 0) along with
// it, crushes them or reports the first that stops it. Every entity it moves
// is recorded with its physics state first, so that the caller can undo the
// pushes of a frame when the pusher ends up blocked.
class axPush {
public:
	axPush() : numSaved(0) {}

	// Returns the total mass pushed; on a block the new origin and axis are
	// set back to the old ones and results name the blocker.
	float ClipPush(axTraceResult &results, axEntity *pusher, int flags, const axVec3 &oldOrigin,
		const axMat3 &oldAxis, axVec3 &newOrigin, axMat3 &newAxis);
	float ClipTranslationalPush(
		axTraceResult &results, axEntity *pusher, int flags, const axVec3 &newOrigin, const axVec3 &translation);
	float ClipRotationalPush(
		axTraceResult &results, axEntity *pusher, int flags, const axMat3 &newAxis, const axRotation &rotation);

	void InitSavingPushedEntityPositions() { numSaved = 0; }
	void SaveEntityPosition(axEntity *ent);
	void RestorePushedEntityPositions();
	int GetNumPushedEntities() const { return numSaved; }
	axEntity *GetPushedEntity(int i) const { return savedPositions[i].ent; }

private:
	struct pushed_t {
		axEntity *ent;
		axAngles deltaViewAngles;
	};
	static const int MAX_PUSHED = 4096;
	pushed_t savedPositions[MAX_PUSHED];
	int numSaved;

	axPushResult TryTranslatePushEntity(axTraceResult &results, axEntity *check, axClipModel *clipModel, int flags,
		const axVec3 &newOrigin, const axVec3 &move);
	axPushResult TryRotatePushEntity(axTraceResult &results, axEntity *check, axClipModel *clipModel, int flags,
		const axMat3 &newAxis, const axRotation &rotation);
	int DiscardEntities(axEntity *entityList[], int numEntities, int flags, axEntity *pusher);
	// The entities the swept bounds touch that the flags let be pushed.
	int EntitiesInTheWay(axEntity *entityList[], const axBounds &pushBounds, int flags, axEntity *pusher);
	bool RotateEntityToAxial(axEntity *ent, axVec3 rotationPoint);
	void ClipEntityTranslation(axTraceResult &trace, const axEntity *ent, const axClipModel *clipModel,
		axClipModel *skip, const axVec3 &translation) const;
	void ClipEntityRotation(axTraceResult &trace, const axEntity *ent, const axClipModel *clipModel,
		axClipModel *skip, const axRotation &rotation) const;
	// The physics of the entities and the pusher's clip model enabled or not.
	static void SetEntitiesClip(axEntity *entityList[], int num, bool enable);
};

#endif
