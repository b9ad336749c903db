// axPush: finding the entities in a pusher's way, moving or crushing them
// by translation or rotation, and undoing the pushes of a blocked move.
#include "game/physics/Push.h"

#include <cmath>
#include <cstring>

#include "game/GameWorld.h"
#include "game/entities/af/AFEntity.h"
#include "game/entities/actor/Actor.h"
#include "game/entities/moveable/Item.h"
#include "game/entities/moveable/Moveable.h"
#include "game/entities/player/Player.h"
#include "game/entities/projectile/Projectile.h"
#include "game/physics/Clip.h"
#include "game/physics/Physics_Actor.h"

namespace {

// Starts the results as a complete move: fraction 1 at the wanted position, with the contact
// zeroed. Callers read a fraction below 1 as a stop, so an early return after this reports a free
// path.
void ClearResults(axTraceResult &results, const axVec3 &endpos, const axMat3 &endAxis) {
	std::memset(static_cast<void *>(&results), 0, sizeof(results));
	results.fraction = 1.0f;
	results.endpos = endpos;
	results.endAxis = endAxis;
}

// The pusher's shape; none when its physics has no clip model of its own,
// and then nothing is pushed.
axClipModel *PusherClipModel(const axEntity *pusher) {
	const axPhysics *physics = pusher->GetPhysics();
	return physics->GetNumClipModels() > 0 ? physics->GetClipModel() : nullptr;
}

// Orthonormal again, without denormals, and exactly axial where a row is
// nearly so.
void FixAxis(axMat3 &axis) {
	axis[0].Normalize();
	// Row 0 keeps its direction. Row 1 serves just to find the plane of row 2 and is then rebuilt
	// from the other two, so the error of the matrix product ends up in rows 1 and 2.
	axis[2] = axis[0].Cross(axis[1]);
	axis[2].Normalize();
	axis[1] = axis[2].Cross(axis[0]);
	axis[1].Normalize();
	for (int i = 0; i < 3; i++) {
		for (int j = 0; j < 3; j++) {
			if (std::fabs(axis[i][j]) < 1e-30f) {
				axis[i][j] = 0.0f;
			}
		}
		axis[i].FixDegenerateNormal();
	}
}

// A blocking articulated figure with "gib" set gibs; so does a moveable item
// when the caller asks for it.
void GibBlocker(axEntity *check, bool moveableItems) {
	if (check->IsType(axAFEntity_Base::Type)) {
		if (check->spawnArgs.GetBool("gib") && static_cast<axAFEntity_Base *>(check)->IsActiveAF()) {
			check->ProcessEvent(&EV_Gib, "damage_Gib");
		}
	} else if (moveableItems && check->IsType(axMoveableItem::Type) && check->spawnArgs.GetBool("gib")) {
		check->ProcessEvent(&EV_Gib, "damage_Gib");
	}
}

// The location a crush names: the joint of a negative identifier, else none.
int CrushLocation(int id) {
	// The complement maps -1 to joint 0 and -3 to joint 2. An identifier of 5 is no joint and
	// gives -1.
	return id < 0 ? ~id : -1;
}

// A blocked entity: a projectile explodes and a crushed one is damaged, and
// the push goes on; otherwise it may gib, and the results name it.
bool StopsPusher(axTraceResult &results, const axTraceResult &pushResults, axEntity *check,
	const axClipModel *clipModel, int flags, bool moveableItems) {
	// Tested before the crush flag, so a projectile explodes and takes no crush damage even when
	// the pusher crushes.
	if (check->IsType(axProjectile::Type)) {
		check->ProcessEvent(&EV_Explode);
		return false;
	}
	if (flags & PUSH_CRUSH) {
		check->Damage(clipModel->GetEntity(), clipModel->GetEntity(), axVec3::origin, "damage_crush", 1.0f,
			CrushLocation(pushResults.c.clipIdentifier));
		return false;
	}
	GibBlocker(check, moveableItems);
	// The contact found by the push trace is kept, but the fraction becomes 0 and the end position
	// that of the pusher's clip model: one blocker refuses the whole move, however far the trace
	// got. ClipPush sees the fraction below 1 and hands back the old origin and axis.
	results = pushResults;
	results.fraction = 0.0f;
	results.endAxis = clipModel->GetAxis();
	results.endpos = clipModel->GetOrigin();
	results.c.entityNum = check->entityNumber;
	results.c.clipIdentifier = 0;
	return true;
}

}

void axPush::ClipEntityTranslation(axTraceResult &trace, const axEntity *ent, const axClipModel *clipModel,
	axClipModel *skip, const axVec3 &translation) const {
	// The skipped model is enabled again without a look at its earlier state, so it must be
	// enabled on entry. The push loops see to that by enabling the pusher before the first entity.
	if (skip) {
		skip->Disable();
	}
	ent->GetPhysics()->ClipTranslation(trace, translation, clipModel);
	if (skip) {
		skip->Enable();
	}
}

void axPush::ClipEntityRotation(axTraceResult &trace, const axEntity *ent, const axClipModel *clipModel,
	axClipModel *skip, const axRotation &rotation) const {
	if (skip) {
		skip->Disable();
	}
	ent->GetPhysics()->ClipRotation(trace, rotation, clipModel);
	if (skip) {
		skip->Enable();
	}
}

void axPush::SaveEntityPosition(axEntity *ent) {
	// An entity is recorded once, with its state before the first push. If a translation and then
	// a rotation move it, a second save would store the place between them and the undo would stop
	// halfway.
	for (int i = 0; i < numSaved; i++) {
		if (savedPositions[i].ent == ent) {
			return;
		}
	}
	if (numSaved >= MAX_PUSHED) {
		gameLocal.Error("more than MAX_GENTITIES pushed entities");
	}
	pushed_t &saved = savedPositions[numSaved];
	saved.ent = ent;
	// Other entities get zero angles as a filler; the restore repeats the type test and does not
	// read them.
	saved.deltaViewAngles = ent->IsType(axActor::Type) ? static_cast<axActor *>(ent)->GetDeltaViewAngles() : axAngles(0.0f, 0.0f, 0.0f);
	ent->GetPhysics()->SaveState();
	numSaved++;
}

// The records stay after the undo, so the pushed entities can still be listed until
// InitSavingPushedEntityPositions resets the count. They are plain pointers: an entity must still
// exist when it is restored.
void axPush::RestorePushedEntityPositions() {
	for (int i = 0; i < numSaved; i++) {
		axEntity *ent = savedPositions[i].ent;
		if (ent->IsType(axActor::Type)) {
			static_cast<axActor *>(ent)->SetDeltaViewAngles(savedPositions[i].deltaViewAngles);
		}
		ent->GetPhysics()->RestoreState();
	}
}

// Turns the entity back to the identity axis in up to four clipped rotations. The pivot is passed
// by value because each try that hits something moves it to the point of contact, so the next one
// turns around the obstacle. On failure the partial turns remain, and the caller relies on the
// state saved before the push.
bool axPush::RotateEntityToAxial(axEntity *ent, axVec3 rotationPoint) {
	axPhysics *physics = ent->GetPhysics();
	if (physics->GetAxis() == axMat3::identity) {
		return true;
	}
	for (int i = 0; i < 4; i++) {
		axRotation rotation = physics->GetAxis().ToRotation();
		rotation.Scale(-1.0f);
		rotation.SetOrigin(rotationPoint);
		// The axis can differ from identity by rounding and still give no angle; it is then set
		// exactly, without a trace.
		if (rotation.angle == 0.0f) {
			physics->SetAxis(axMat3::identity);
			return true;
		}
		axTraceResult trace;
		ent->GetPhysics()->ClipRotation(trace, rotation, nullptr);
		if (trace.fraction >= 1.0f) {
			physics->SetOrigin(trace.endpos);
			physics->SetAxis(axMat3::identity);
			return true;
		}
		if (trace.fraction > 0.0f) {
			physics->SetOrigin(trace.endpos);
			physics->SetAxis(trace.endAxis);
		}
		rotationPoint = trace.c.point;
	}
	return false;
}

axPushResult axPush::TryTranslatePushEntity(axTraceResult &results, axEntity *check, axClipModel *clipModel,
	int flags, const axVec3 &newOrigin, const axVec3 &move) {
	(void)flags;
	ClearResults(results, newOrigin, clipModel->GetAxis());
	axTraceResult trace;
	axVec3 checkMove;
	axPhysics *physics = check->GetPhysics();
	if (physics->IsGroundClipModel(clipModel->GetEntity()->entityNumber, clipModel->GetId())) {
		// Riding on the pusher: the whole move, unless something above stops it.
		ClipEntityTranslation(trace, check, nullptr, clipModel, move);
		// With a move of 10 and a wall that stops the rider at 0.6, the rider can go 6. The pusher
		// still has 4 to go, so the rider is swept by -4 against the pusher alone. A hit means it
		// would be squeezed; without one the pusher slides on beneath it and the rider moves 6.
		if (trace.fraction < 1.0f) {
			checkMove = move * trace.fraction;
			ClipEntityTranslation(results, check, clipModel, nullptr, checkMove - move);
			if (results.fraction < 1.0f) {
				// The trace ran the entity against the pusher, so its plane faces the wrong way
				// for the pusher's report. Normal and distance change sign together, which keeps
				// the plane in place and turns its side.
				results.c.normal = -results.c.normal;
				results.c.dist = -results.c.dist;
				return PUSHRESULT_BLOCKED;
			}
		} else {
			checkMove = move;
		}
	} else {
		// In the way: the part of the move that reaches it.
		ClipEntityTranslation(results, check, clipModel, nullptr, -move);
		if (results.fraction >= 1.0f) {
			return PUSHRESULT_NONE;
		}
		// The backward sweep tells how far the pusher travels before it touches. With a move of 10
		// and a fraction of 0.3 it travels 3 freely, and the entity has to make way for the other
		// 7.
		checkMove = move * (1.0f - results.fraction);
		// The pusher is left out since it is what drives the entity. Anything else on this path
		// blocks the push, as an entity that is in the way cannot stop short like a rider.
		ClipEntityTranslation(trace, check, nullptr, clipModel, checkMove);
		if (trace.fraction < 1.0f) {
			results.c.normal = -results.c.normal;
			results.c.dist = -results.c.dist;
			return PUSHRESULT_BLOCKED;
		}
	}
	// Must come before the translation, or the undo would bring back the moved place.
	SaveEntityPosition(check);
	physics->Translate(checkMove);
	return PUSHRESULT_MOVED;
}

axPushResult axPush::TryRotatePushEntity(axTraceResult &results, axEntity *check, axClipModel *clipModel, int flags,
	const axMat3 &newAxis, const axRotation &rotation) {
	(void)flags;
	ClearResults(results, clipModel->GetOrigin(), newAxis);
	axTraceResult trace;
	float checkAngle;
	axVec3 rotationPoint;
	axPhysics *physics = check->GetPhysics();
	const bool onPusher = physics->IsGroundClipModel(clipModel->GetEntity()->entityNumber, clipModel->GetId());
	if (onPusher) {
		ClipEntityRotation(trace, check, nullptr, clipModel, rotation);
		if (trace.fraction < 1.0f) {
			// A turn of 90 degrees stopped at 0.5 leaves the rider 45. The other 45 are tested as
			// a backward turn against the pusher, as in the translation.
			checkAngle = rotation.angle * trace.fraction;
			const axRotation back(rotation.origin, rotation.vec, -(rotation.angle - checkAngle));
			ClipEntityRotation(results, check, clipModel, nullptr, back);
			if (results.fraction < 1.0f) {
				results.c.normal = -results.c.normal;
				results.c.dist = -results.c.dist;
				return PUSHRESULT_BLOCKED;
			}
		} else {
			checkAngle = rotation.angle;
		}
		// A rider is later set upright around its own origin, an entity hit from the side around
		// the point where the pusher touched it.
		rotationPoint = physics->GetOrigin();
	} else {
		const axRotation back(rotation.origin, rotation.vec, -rotation.angle);
		ClipEntityRotation(results, check, clipModel, nullptr, back);
		if (results.fraction >= 1.0f) {
			return PUSHRESULT_NONE;
		}
		rotationPoint = results.c.point;
		// As with a translation, the free part is taken off: a turn of 90 degrees that touches at
		// 0.25 carries the entity through 67.5.
		checkAngle = rotation.angle * (1.0f - results.fraction);
		ClipEntityRotation(trace, check, nullptr, clipModel, axRotation(rotation.origin, rotation.vec, checkAngle));
		if (trace.fraction < 1.0f) {
			results.c.normal = -results.c.normal;
			results.c.dist = -results.c.dist;
			return PUSHRESULT_BLOCKED;
		}
	}
	SaveEntityPosition(check);
	const axRotation newRotation(rotation.origin, rotation.vec, checkAngle);
	physics->Rotate(newRotation);
	// The pusher is linked at its final axis before the actor is turned upright, so that turn is
	// clipped against the pusher where it will end, not where it began.
	clipModel->Link(gameLocal.clip, clipModel->GetEntity(), clipModel->GetId(), clipModel->GetOrigin(), newAxis);

	if (physics->IsType(axPhysics_Actor::Type)) {
		// Actors stay upright: their box is turned back to the axes.
		rotationPoint = (rotationPoint - newRotation.origin) * newRotation.ToMat3() + newRotation.origin;
		// A block here comes after the entity has been rotated, unlike the blocks above. Its state
		// was saved before that, so RestorePushedEntityPositions can still put it back.
		if (!RotateEntityToAxial(check, rotationPoint)) {
			return PUSHRESULT_BLOCKED;
		}
		if (onPusher && check->IsType(axActor::Type)) {
			axActor *actor = static_cast<axActor *>(check);
			axAngles delta = actor->GetDeltaViewAngles();
			// The box went back to the axes and lost the turn, so the yaw of the rotation goes
			// into the view instead: an actor riding a quarter turn about the vertical has its
			// view yaw changed by 90 degrees.
			delta.yaw += newRotation.ToMat3()[0].ToYaw();
			actor->SetDeltaViewAngles(delta);
		}
	}
	return PUSHRESULT_MOVED;
}

// Filters the list in place and keeps its order. The write index never passes the read index, so
// no entry is lost before it is looked at.
int axPush::DiscardEntities(axEntity *entityList[], int numEntities, int flags, axEntity *pusher) {
	const axPhysics *pusherPhysics = pusher->GetPhysics();
	int num = 0;
	for (int i = 0; i < numEntities; i++) {
		axEntity *check = entityList[i];
		const axPhysics *physics = check->GetPhysics();
		// The entity's clip mask must share a bit with the pusher's contents; an entity that would
		// not collide with the pusher is not pushed by it.
		if (!physics->IsPushable() || !(physics->GetClipMask() & pusherPhysics->GetContents())) {
			continue;
		}
		if (check->IsType(axPlayer::Type) && static_cast<axPlayer *>(check)->noclip) {
			continue;
		}
		if ((flags & PUSH_ONLY_MOVEABLES) && !check->IsType(axMoveable::Type)) {
			continue;
		}
		if ((flags & PUSH_SKIP_GROUND_ENTITIES) && pusherPhysics->IsGroundEntity(check->entityNumber)) {
			continue;
		}
		entityList[num++] = check;
	}
	return num;
}

int axPush::EntitiesInTheWay(axEntity *entityList[], const axBounds &pushBounds, int flags, axEntity *pusher) {
	// The caller's array must have room for axClip::MAX_CANDIDATES entries, the limit passed here.
	const int num = gameLocal.clip.EntitiesTouchingBounds(pushBounds, -1, entityList, axClip::MAX_CANDIDATES);
	return DiscardEntities(entityList, num, flags, pusher);
}

void axPush::SetEntitiesClip(axEntity *entityList[], int num, bool enable) {
	for (int i = 0; i < num; i++) {
		if (enable) {
			entityList[i]->GetPhysics()->EnableClip();
		} else {
			entityList[i]->GetPhysics()->DisableClip();
		}
	}
}

float axPush::ClipTranslationalPush(
	axTraceResult &results, axEntity *pusher, int flags, const axVec3 &newOrigin, const axVec3 &translation) {
	axClipModel *clipModel = PusherClipModel(pusher);
	ClearResults(results, newOrigin, clipModel ? clipModel->GetAxis() : axMat3::identity);
	if (!clipModel || translation == axVec3::origin) {
		return 0.0f;
	}
	// The unit direction gets 1 added upwards before scaling, so pushed things hop: a push along x
	// gives (10, 0, 10), one straight up (0, 0, 20) and one straight down nothing. The mass of
	// each entity is multiplied in where it is applied.
	axVec3 impulse = translation;
	impulse.Normalize();
	impulse.z += 1.0f;
	impulse *= 10.0f;

	if (clipModel->GetBounds()[0].x >= clipModel->GetBounds()[1].x) {
		return 0.0f;
	}
	axBounds pushBounds;
	pushBounds.FromBoundsTranslation(clipModel->GetBounds(), clipModel->GetOrigin(), clipModel->GetAxis(), translation);
	// The pusher must be disabled so that the search does not list it as being in its own way.
	// Each later return has to bring back the state noted here.
	const bool wasEnabled = clipModel->IsEnabled();
	clipModel->Disable();

	axEntity *entityList[axClip::MAX_CANDIDATES];
	const int listedEntities = EntitiesInTheWay(entityList, pushBounds, flags, pusher);

	axVec3 targetOrigin = newOrigin;
	axVec3 move = translation;
	if (flags & PUSH_CLIP_PUSHER) {
		// The listed entities are about to be pushed, so they must not stop the pusher's own
		// trace. Entities that DiscardEntities dropped stay solid and can shorten the move.
		SetEntitiesClip(entityList, listedEntities, false);
		gameLocal.clip.Translation(results, clipModel->GetOrigin(), clipModel->GetOrigin() + translation, clipModel,
			clipModel->GetAxis(), pusher->GetPhysics()->GetClipMask(), nullptr);
		SetEntitiesClip(entityList, listedEntities, true);
		if (results.fraction == 0.0f) {
			if (wasEnabled) {
				clipModel->Enable();
			}
			return 0.0f;
		}
		// From here the entities are pushed by the part of the move the pusher can make, not by
		// the one asked for.
		move = results.endpos - clipModel->GetOrigin();
		targetOrigin = results.endpos;
	}

	// Enabled for the whole loop even if it was not before, because each entity is traced against
	// it.
	clipModel->Enable();
	const axVec3 oldOrigin = clipModel->GetOrigin();
	float totalMass = 0.0f;
	for (int i = 0; i < listedEntities; i++) {
		axEntity *check = entityList[i];
		axTraceResult pushResults;
		// An entity's own clip models must not stop its trace, so they are out of the way while it
		// is tried.
		check->GetPhysics()->DisableClip();
		const axPushResult result = TryTranslatePushEntity(pushResults, check, clipModel, flags, targetOrigin, move);
		check->GetPhysics()->EnableClip();
		if (result == PUSHRESULT_MOVED) {
			// The moved entity finds its contacts with the pusher where it went.
			clipModel->Link(gameLocal.clip, clipModel->GetEntity(), clipModel->GetId(), targetOrigin, clipModel->GetAxis());
			check->GetPhysics()->EvaluateContacts();
			// Back to the start, since the next entity is tested against the pusher before its
			// move and the sweeps count from there.
			clipModel->Link(gameLocal.clip, clipModel->GetEntity(), clipModel->GetId(), oldOrigin, clipModel->GetAxis());
			const float mass = check->GetPhysics()->GetMass();
			// Without the flag the call is still made with a zero impulse, so the entity's
			// ApplyImpulse runs on every push.
			check->ApplyImpulse(clipModel->GetEntity(), clipModel->GetId(), clipModel->GetOrigin(),
				(flags & PUSH_APPLY_IMPULSE) ? mass * impulse : axVec3::origin);
			totalMass += mass;
		} else if (result == PUSHRESULT_BLOCKED && StopsPusher(results, pushResults, check, clipModel, flags, true)) {
			if (!wasEnabled) {
				clipModel->Disable();
			}
			// The mass returned is that of the entities moved before the blocker. They stay where
			// they were pushed until the caller restores them.
			return totalMass;
		}
	}
	if (!wasEnabled) {
		clipModel->Disable();
	}
	return totalMass;
}

float axPush::ClipRotationalPush(
	axTraceResult &results, axEntity *pusher, int flags, const axMat3 &newAxis, const axRotation &rotation) {
	axClipModel *clipModel = PusherClipModel(pusher);
	ClearResults(results, clipModel ? clipModel->GetOrigin() : axVec3::origin, newAxis);
	if (!clipModel || rotation.angle == 0.0f) {
		return 0.0f;
	}
	// Bounds without extent along x, such as cleared ones, hold no shape to sweep.
	if (!(clipModel->GetBounds()[0].x < clipModel->GetBounds()[1].x)) {
		return 0.0f;
	}
	axBounds pushBounds;
	pushBounds.FromBoundsRotation(clipModel->GetBounds(), clipModel->GetOrigin(), clipModel->GetAxis(), rotation);
	const bool wasEnabled = clipModel->IsEnabled();
	clipModel->Disable();

	axEntity *entityList[axClip::MAX_CANDIDATES];
	const int listedEntities = EntitiesInTheWay(entityList, pushBounds, flags, pusher);

	axRotation clipRotation = rotation;
	axMat3 targetAxis = newAxis;
	if (flags & PUSH_CLIP_PUSHER) {
		SetEntitiesClip(entityList, listedEntities, false);
		gameLocal.clip.Rotation(results, clipModel->GetOrigin(), rotation, clipModel, clipModel->GetAxis(),
			pusher->GetPhysics()->GetClipMask(), nullptr);
		SetEntitiesClip(entityList, listedEntities, true);
		if (results.fraction == 0.0f) {
			if (wasEnabled) {
				clipModel->Enable();
			}
			return 0.0f;
		}
		// A turn of 90 degrees clipped at a fraction of 0.5 becomes 45, and the target axis is
		// taken from the same trace so that the two agree.
		clipRotation.Scale(results.fraction);
		targetAxis = results.endAxis;
	}

	clipModel->Enable();
	const axMat3 oldAxis = clipModel->GetAxis();
	float totalMass = 0.0f;
	for (int i = 0; i < listedEntities; i++) {
		axEntity *check = entityList[i];
		axTraceResult pushResults;
		check->GetPhysics()->DisableClip();
		const axPushResult result = TryRotatePushEntity(pushResults, check, clipModel, flags, targetAxis, clipRotation);
		check->GetPhysics()->EnableClip();
		if (result == PUSHRESULT_MOVED) {
			clipModel->Link(gameLocal.clip, clipModel->GetEntity(), clipModel->GetId(), clipModel->GetOrigin(), targetAxis);
			check->GetPhysics()->EvaluateContacts();
			clipModel->Link(gameLocal.clip, clipModel->GetEntity(), clipModel->GetId(), clipModel->GetOrigin(), oldAxis);
			// A rotation gives no impulse, whatever PUSH_APPLY_IMPULSE says.
			check->ApplyImpulse(clipModel->GetEntity(), clipModel->GetId(), clipModel->GetOrigin(), axVec3::origin);
			totalMass += check->GetPhysics()->GetMass();
		} else if (result == PUSHRESULT_BLOCKED && StopsPusher(results, pushResults, check, clipModel, flags, false)) {
			if (!wasEnabled) {
				clipModel->Disable();
			}
			return totalMass;
		}
	}
	if (!wasEnabled) {
		clipModel->Disable();
	}
	return totalMass;
}

// Splits the move in two: the translation at the old axis, then the rotation around the new
// origin. A stop in the first part skips the second.
float axPush::ClipPush(axTraceResult &results, axEntity *pusher, int flags, const axVec3 &oldOrigin,
	const axMat3 &oldAxis, axVec3 &newOrigin, axMat3 &newAxis) {
	ClearResults(results, newOrigin, newAxis);
	axClipModel *clipModel = PusherClipModel(pusher);
	if (!clipModel) {
		return 0.0f;
	}
	float totalMass = 0.0f;
	const axVec3 translation = newOrigin - oldOrigin;
	if (translation == axVec3::origin) {
		newOrigin = oldOrigin;
	} else {
		totalMass += ClipTranslationalPush(results, pusher, flags, newOrigin, translation);
		if (results.fraction < 1.0f) {
			newOrigin = oldOrigin;
			newAxis = oldAxis;
			return totalMass;
		}
	}

	// Axes here are multiplied on the right, new = old * turn, so the turn is the transpose of the
	// old axis, its inverse when orthonormal, times the new one.
	axRotation rotation = (oldAxis.Transpose() * newAxis).ToRotation();
	rotation.SetOrigin(newOrigin);
	// Takes the short way round: 270 degrees become -90, and the entities are swept through the
	// smaller arc.
	rotation.Normalize180();
	// The matrix again from the wrapped angle.
	rotation.SetAngle(rotation.angle);
	if (rotation.angle == 0.0f) {
		newAxis = oldAxis;
		return totalMass;
	}
	newAxis = oldAxis * rotation.ToMat3();
	FixAxis(newAxis);
	// The rotational push reads its start from the clip model, which therefore has to stand at the
	// translated origin with the axis not yet turned.
	clipModel->SetPosition(newOrigin, oldAxis);

	totalMass += ClipRotationalPush(results, pusher, flags, newAxis, rotation);
	if (results.fraction < 1.0f) {
		// A blocked rotation gives up the translation as well, even though that part succeeded.
		// Entities it pushed are still in the saved list for the undo.
		newOrigin = oldOrigin;
		newAxis = oldAxis;
	}
	return totalMass;
}
