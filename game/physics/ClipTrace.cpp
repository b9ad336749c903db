// Traces through the clip world: translations, rotations and motions of a
// point or a clip model's trace model against the world and the entities,
// and the same questions against one collision model.
#include "game/physics/Clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "collision/CollisionModelManager.h"
#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "renderer/material/Material.h"
#include "renderer/RenderWorld.h"

namespace {

const float MAX_TRANSLATION_SQR = 4096.0f * 4096.0f;
// Room for the rounding of the arcs' bounds inside the cube that holds them.
const float ROTATION_CUBE_SLACK = 1.0f;
// Room round a motion's gathering for the contact query at its end.
const float MOTION_CONTACT_ROOM = 1.0f;

void ExtendByTranslation(axBounds &bounds, const axVec3 &dir) {
	for (int i = 0; i < 3; i++) {
		if (dir[i] < 0.0f) {
			bounds[0][i] += dir[i];
		} else {
			bounds[1][i] += dir[i];
		}
	}
}

// The length of a reach: a bound with room to spare round it, which any
// square root serves, so the processor's, quicker than the engine's.
float ReachLength(const axVec3 &v) {
	return std::sqrt(v.LengthSqr());
}

// How far from the rotation's origin the turning shape reaches.
float TurningReach(const axTraceModel *trm, const axVec3 &start, const axRotation &rotation, const axMat3 &trmAxis) {
	const axVec3 centre = trm->bounds.GetCenter() * trmAxis + start;
	return ReachLength(centre - rotation.origin) + ReachLength(trm->bounds[1] - trm->bounds.GetCenter()) +
		   ROTATION_CUBE_SLACK;
}

// The corners of the cube of the reach round the rotation's origin,
// stretched by the translation. Worked out as single floats: bounds stored
// a float at a time and read back whole at once stall the read.
void TurningCorners(const axRotation &rotation, float reach, const axVec3 &dir, float *low, float *high) {
	for (int i = 0; i < 3; i++) {
		float l = rotation.origin[i] - reach;
		float h = rotation.origin[i] + reach;
		if (dir[i] < 0.0f) {
			l += dir[i];
		} else {
			h += dir[i];
		}
		low[i] = l;
		high[i] = h;
	}
}

// The cube of the reach round the rotation's origin, stretched by the translation.
axBounds TurningCube(const axRotation &rotation, float reach, const axVec3 &dir) {
	float low[3];
	float high[3];
	TurningCorners(rotation, reach, dir, low, high);
	return axBounds(axVec3(low[0], low[1], low[2]), axVec3(high[0], high[1], high[2]));
}

// Bounds holding every query of a motion whatever the world cuts off it,
// and a contact query at its end: the turning cube over the whole move, or
// the shape's translation, with room round them.
axBounds MotionBounds(const axTraceModel *trm, const axVec3 &start, const axVec3 &end, const axRotation &rotation,
	const axMat3 &trmAxis, bool turns, float reach) {
	if (trm && turns) {
		float low[3];
		float high[3];
		TurningCorners(rotation, reach, end - start, low, high);
		const float room = MOTION_CONTACT_ROOM;
		return axBounds(axVec3(low[0] - room, low[1] - room, low[2] - room),
			axVec3(high[0] + room, high[1] + room, high[2] + room));
	}
	axBounds bounds;
	if (!trm) {
		bounds.FromPointTranslation(start, end - start);
	} else {
		bounds.FromBoundsTranslation(trm->bounds, start, trmAxis, end - start);
	}
	const axVec3 room(MOTION_CONTACT_ROOM, MOTION_CONTACT_ROOM, MOTION_CONTACT_ROOM);
	bounds[0] -= room;
	bounds[1] += room;
	return bounds;
}

// Whether every candidate was the pass entity's, taken out of the list.
bool OnlyPassed(axClipModel *const *clipModelList, int num) {
	for (int i = 0; i < num; i++) {
		if (clipModelList[i]) {
			return false;
		}
	}
	return true;
}

// Room round a shape's ball for the margins and the rounding of the world's
// own reach tests.
const float WORLD_REACH_ROOM = 2.0f;

// A trace model the world traces as a shape, not as a point: its reach tests
// stand for its queries.
bool TracedAsShape(const axTraceModel *trm) {
	return trm && trm->numVerts > 0 &&
		   !(trm->bounds[1][0] - trm->bounds[0][0] <= 0.0f && trm->bounds[1][1] - trm->bounds[0][1] <= 0.0f &&
			   trm->bounds[1][2] - trm->bounds[0][2] <= 0.0f);
}

// The ball's radius with room for an axis a little off orthonormal, the
// margins of the world's reach tests and their rounding.
float BallReach(const traceModelBall_t &ball) {
	return ball.radius * 1.001f + WORLD_REACH_ROOM;
}

// A result that went its whole way.
void ClearResult(axTraceResult &results, const axVec3 &endpos, const axMat3 &endAxis) {
	std::memset(static_cast<void *>(&results), 0, sizeof(results));
	results.fraction = 1.0f;
	results.endpos = endpos;
	results.endAxis = endAxis;
}

}

const axTraceModel *TraceModelForClipModel(const axClipModel *mdl) {
	if (!mdl) {
		return nullptr;
	}
	if (!mdl->IsTraceModel()) {
		if (mdl->GetEntity()) {
			gameLocal.Error("TraceModelForClipModel: clip model %d on '%s' is not a trace model\n", mdl->GetId(),
				mdl->GetEntity()->GetName());
		}
		gameLocal.Error("TraceModelForClipModel: clip model %d is not a trace model\n", mdl->GetId());
	}
	return mdl->GetTraceModel();
}

bool axClip::TestHugeTranslation(axTraceResult &results, const axClipModel *mdl, const axVec3 &start,
	const axVec3 &end, const axMat3 &trmAxis) const {
	if (!mdl || (end - start).LengthSqr() <= MAX_TRANSLATION_SQR) {
		return false;
	}
	std::memset(static_cast<void *>(&results), 0, sizeof(results));
	results.fraction = 0.0f;
	results.endpos = start;
	results.endAxis = trmAxis;
	results.c.point = start;
	results.c.entityNum = ENTITYNUM_WORLD;
	if (const axEntity *ent = mdl->GetEntity()) {
		gameLocal.Printf("huge translation for clip model %d on entity %d '%s'\n", mdl->GetId(), ent->entityNumber,
			ent->GetName());
	} else {
		gameLocal.Printf("huge translation for clip model %d\n", mdl->GetId());
	}
	return true;
}

bool axClip::WorldMissesTranslation(const axVec3 &start, const axVec3 &end, const axClipModel *mdl,
	const axMat3 &trmAxis, int contentMask, bool startTest) const {
	// A move of no length is a position test, one near the length the world
	// refuses is left to it, and the start test takes a concave shape as it
	// is.
	const axTraceModel *trm = mdl ? mdl->GetTraceModel() : nullptr;
	if (!TracedAsShape(trm) || (startTest && !trm->isConvex) || start == end ||
		(end - start).LengthSqr() > 0.25f * MAX_TRANSLATION_SQR) {
		return false;
	}
	const traceModelBall_t &ball = *mdl->GetTraceModelBall();
	const axVec3 centre = ball.centre * trmAxis + start;
	const float reach = BallReach(ball);
	axBounds bounds(centre - axVec3(reach, reach, reach), centre + axVec3(reach, reach, reach));
	ExtendByTranslation(bounds, end - start);
	return collisionModelManager->BoundsMeetNothing(bounds, contentMask, 0, startTest);
}

bool axClip::WorldMissesTurn(const axVec3 &start, const axRotation &rotation, const axClipModel *mdl,
	const axMat3 &trmAxis, int contentMask) const {
	const axTraceModel *trm = mdl ? mdl->GetTraceModel() : nullptr;
	if (!TracedAsShape(trm) || rotation.angle == 0.0f || !(rotation.angle > -180.0f && rotation.angle < 180.0f)) {
		return false;
	}
	// The turn's reach test takes the cube round the axis point in the
	// start's plane, as far as the shape's bounds and centre lie from it.
	const axVec3 &v = rotation.vec;
	const axVec3 origin = rotation.origin - ((v * rotation.origin) - (v * start)) * v;
	const traceModelBall_t &ball = *mdl->GetTraceModelBall();
	const axVec3 centre = ball.centre * trmAxis + start;
	const axVec3 mass = trm->offset * trmAxis + start;
	const float radius = BallReach(ball);
	axVec3 far;
	for (int i = 0; i < 3; i++) {
		far[i] = std::max(std::fabs(centre[i] - origin[i]) + radius, std::fabs(mass[i] - origin[i]));
	}
	const float reach = ReachLength(far) * 1.001f + WORLD_REACH_ROOM;
	const axVec3 r(reach, reach, reach);
	return collisionModelManager->BoundsMeetNothing(axBounds(origin - r, origin + r), contentMask, 0, false);
}

bool axClip::TranslateWorld(axTraceResult &results, const axVec3 &start, const axVec3 &end, const axTraceModel *trm,
	const axMat3 &trmAxis, int contentMask, const axClipModel *missModel) {
	numTranslations++;
	if (missModel && WorldMissesTranslation(start, end, missModel, trmAxis, contentMask, true)) {
		// The world's whole way, to the bit: its end taken at fraction 1.
		ClearResult(results, start + 1.0f * (end - start), trmAxis);
	} else {
		collisionModelManager->Translation(
			&results, start, end, trm, trmAxis, contentMask, 0, axVec3::origin, axMat3::identity);
	}
	results.c.entityNum = results.fraction != 1.0f ? ENTITYNUM_WORLD : ENTITYNUM_NONE;
	return results.fraction == 0.0f;
}

bool axClip::RotateWorld(axTraceResult &results, const axVec3 &start, const axRotation &rotation,
	const axTraceModel *trm, const axMat3 &trmAxis, int contentMask, const axClipModel *missModel, bool missEnd) {
	numRotations++;
	if (missModel && WorldMissesTurn(start, rotation, missModel, trmAxis, contentMask)) {
		if (missEnd) {
			// The world's whole turn, to the bit: its end from a rotation
			// made afresh of the same origin, axis and angle.
			const axRotation turned(rotation.origin, rotation.vec, rotation.angle);
			ClearResult(results, (start - turned.origin) * turned.ToMat3() + turned.origin, trmAxis * turned.ToMat3());
		} else {
			ClearResult(results, start, trmAxis);
		}
	} else {
		collisionModelManager->Rotation(
			&results, start, rotation, trm, trmAxis, contentMask, 0, axVec3::origin, axMat3::identity);
	}
	results.c.entityNum = results.fraction != 1.0f ? ENTITYNUM_WORLD : ENTITYNUM_NONE;
	return results.fraction == 0.0f;
}

void axClip::TraceCandidates(axTraceResult &results, axClipModel **clipModelList, int num, const axVec3 &start,
	const axVec3 &end, const axTraceModel *trm, const axMat3 &trmAxis, int contentMask) {
	for (int i = 0; i < num; i++) {
		axClipModel *touch = clipModelList[i];
		if (!touch) {
			continue;
		}
		axTraceResult trace;
		if (touch->IsRenderModel()) {
			numRenderModelTraces++;
			// The shape's ball, worked out only for the render models met.
			TraceRenderModel(trace, start, end, trm ? trm->bounds.GetRadius() : 0.0f, trmAxis, touch);
		} else {
			// Handle 0 is the world: a clip model with neither a collision
			// model nor a trace model must not take the world's hits.
			const cmHandle_t handle = touch->Handle();
			if (!handle) {
				continue;
			}
			numTranslations++;
			collisionModelManager->Translation(
				&trace, start, end, trm, trmAxis, contentMask, handle, touch->origin, touch->axis);
		}
		if (trace.fraction < results.fraction) {
			results = trace;
			results.c.entityNum = touch->entity->entityNumber;
			results.c.clipIdentifier = touch->clipId;
			if (results.fraction == 0.0f) {
				break;
			}
		}
	}
}

void axClip::RotateCandidates(axTraceResult &results, axClipModel **clipModelList, int num, const axVec3 &start,
	const axRotation &rotation, const axTraceModel *trm, const axMat3 &trmAxis, int contentMask) {
	for (int i = 0; i < num; i++) {
		axClipModel *touch = clipModelList[i];
		// No rotational traces against render models.
		if (!touch || touch->IsRenderModel()) {
			continue;
		}
		const cmHandle_t handle = touch->Handle();
		if (!handle) {
			continue;
		}
		numRotations++;
		axTraceResult trace;
		collisionModelManager->Rotation(
			&trace, start, rotation, trm, trmAxis, contentMask, handle, touch->origin, touch->axis);
		if (trace.fraction < results.fraction) {
			results = trace;
			results.c.entityNum = touch->entity->entityNumber;
			results.c.clipIdentifier = touch->clipId;
			if (results.fraction == 0.0f) {
				break;
			}
		}
	}
}

void axClip::TranslationEntities(axTraceResult &results, const axVec3 &start, const axVec3 &end,
	const axClipModel *mdl, const axMat3 &trmAxis, int contentMask, const axEntity *passEntity) {
	if (TestHugeTranslation(results, mdl, start, end, trmAxis)) {
		return;
	}
	const axTraceModel *trm = TraceModelForClipModel(mdl);
	results.fraction = 1.0f;
	results.endpos = end;
	results.endAxis = trmAxis;
	axBounds traceBounds;
	if (!trm) {
		traceBounds.FromPointTranslation(start, end - start);
	} else {
		traceBounds.FromBoundsTranslation(trm->bounds, start, trmAxis, end - start);
	}
	axClipModel *clipModelList[MAX_CANDIDATES];
	const int num = GetTraceClipModels(traceBounds, contentMask, passEntity, clipModelList);
	TraceCandidates(results, clipModelList, num, start, end, trm, trmAxis, contentMask);
}

bool axClip::Translation(axTraceResult &results, const axVec3 &start, const axVec3 &end, const axClipModel *mdl,
	const axMat3 &trmAxis, int contentMask, const axEntity *passEntity, const clipGathering_t *near) {
	if (TestHugeTranslation(results, mdl, start, end, trmAxis)) {
		return true;
	}
	const axTraceModel *trm = TraceModelForClipModel(mdl);
	if (!passEntity || passEntity->entityNumber != ENTITYNUM_WORLD) {
		if (TranslateWorld(results, start, end, trm, trmAxis, contentMask, mdl)) {
			return true;
		}
	} else {
		ClearResult(results, end, trmAxis);
	}
	// Only the part of the move the world allows is searched.
	axBounds traceBounds;
	if (!trm) {
		traceBounds.FromPointTranslation(start, results.endpos - start);
	} else {
		traceBounds.FromBoundsTranslation(trm->bounds, start, trmAxis, results.endpos - start);
	}
	axClipModel *clipModelList[MAX_CANDIDATES];
	const int num = GetTraceClipModels(traceBounds, contentMask, passEntity, clipModelList, near);
	TraceCandidates(results, clipModelList, num, start, end, trm, trmAxis, contentMask);
	return results.fraction < 1.0f;
}

bool axClip::Rotation(axTraceResult &results, const axVec3 &start, const axRotation &rotation,
	const axClipModel *mdl, const axMat3 &trmAxis, int contentMask, const axEntity *passEntity,
	const clipGathering_t *near) {
	const axTraceModel *trm = TraceModelForClipModel(mdl);
	if (!passEntity || passEntity->entityNumber != ENTITYNUM_WORLD) {
		if (RotateWorld(results, start, rotation, trm, trmAxis, contentMask)) {
			return true;
		}
	} else {
		ClearResult(results, start, trmAxis * rotation.ToMat3());
	}
	axBounds traceBounds;
	if (!trm) {
		traceBounds.FromPointRotation(start, rotation);
	} else {
		traceBounds.FromBoundsRotation(trm->bounds, start, trmAxis, rotation);
	}
	axClipModel *clipModelList[MAX_CANDIDATES];
	const int num = GetTraceClipModels(traceBounds, contentMask, passEntity, clipModelList, near);
	RotateCandidates(results, clipModelList, num, start, rotation, trm, trmAxis, contentMask);
	return results.fraction < 1.0f;
}

bool axClip::Motion(axTraceResult &results, const axVec3 &start, const axVec3 &end, const axRotation &rotation,
	const axClipModel *mdl, const axMat3 &trmAxis, int contentMask, const axEntity *passEntity,
	clipGathering_t *gathering, bool missEnd, bool worldNear) {
	// Counted once whatever its parts count.
	numMotions++;
	if (TestHugeTranslation(results, mdl, start, end, trmAxis)) {
		return true;
	}
	const bool turns = mdl && rotation.angle != 0.0f && rotation.vec != axVec3::origin;
	const float reach = turns ? TurningReach(TraceModelForClipModel(mdl), start, rotation, trmAxis) : 0.0f;
	if (gathering && mdl) {
		// A moving body linked where it starts is passed by its own queries.
		Gather(*gathering, MotionBounds(TraceModelForClipModel(mdl), start, end, rotation, trmAxis, turns, reach),
			passEntity && mdl->GetEntity() == passEntity ? mdl : nullptr);
	}
	const clipGathering_t *near = gathering;
	if (turns) {
		// A rotation alone.
		if (start == end) {
			return Rotation(results, start, rotation, mdl, trmAxis, contentMask, passEntity, near);
		}
	} else if (start != end) {
		// A translation alone.
		return Translation(results, start, end, mdl, trmAxis, contentMask, passEntity, near);
	} else {
		ClearResult(results, start, trmAxis);
		return false;
	}

	const axTraceModel *trm = TraceModelForClipModel(mdl);
	const bool againstWorld = !passEntity || passEntity->entityNumber != ENTITYNUM_WORLD;
	axClipModel *clipModelList[MAX_CANDIDATES];
	int num = -1;

	const axClipModel *missModel = worldNear ? nullptr : mdl;
	axTraceResult translationalTrace;
	if (againstWorld) {
		TranslateWorld(translationalTrace, start, end, trm, trmAxis, contentMask, missModel);
	} else {
		ClearResult(translationalTrace, end, trmAxis);
	}
	if (translationalTrace.fraction != 0.0f) {
		// The arcs' bounds are dear; the cube round the turning shape holds
		// them, and where it meets no clip model but the pass entity's they
		// would meet none either.
		const axVec3 dir = translationalTrace.endpos - start;
		num = GetTraceClipModels(TurningCube(rotation, reach, dir), contentMask, passEntity, clipModelList, near);
		if (num == MAX_CANDIDATES || !OnlyPassed(clipModelList, num)) {
			axBounds traceBounds;
			traceBounds.FromBoundsRotation(trm->bounds, start, trmAxis, rotation);
			ExtendByTranslation(traceBounds, dir);
			num = GetTraceClipModels(traceBounds, contentMask, passEntity, clipModelList, near);
		}
		TraceCandidates(translationalTrace, clipModelList, num, start, end, trm, trmAxis, contentMask);
	}

	axTraceResult rotationalTrace;
	const axVec3 endPosition = translationalTrace.endpos;
	axRotation endRotation = rotation;
	endRotation.origin = rotation.origin + endPosition - start;
	if (againstWorld) {
		// A translation's hit takes the turn's end axis whatever the turn
		// meets.
		RotateWorld(rotationalTrace, endPosition, endRotation, trm, trmAxis, contentMask, missModel,
			missEnd || translationalTrace.fraction < 1.0f);
	} else {
		ClearResult(rotationalTrace, endPosition, trmAxis * endRotation.ToMat3());
	}
	if (rotationalTrace.fraction != 0.0f) {
		if (num == -1) {
			axBounds traceBounds;
			traceBounds.FromBoundsRotation(trm->bounds, endPosition, trmAxis, endRotation);
			num = GetTraceClipModels(traceBounds, contentMask, passEntity, clipModelList, near);
		}
		RotateCandidates(rotationalTrace, clipModelList, num, endPosition, endRotation, trm, trmAxis, contentMask);
	}

	if (rotationalTrace.fraction < 1.0f) {
		results = rotationalTrace;
	} else {
		results = translationalTrace;
		results.endAxis = rotationalTrace.endAxis;
	}
	results.fraction = translationalTrace.fraction > rotationalTrace.fraction ? translationalTrace.fraction
																				: rotationalTrace.fraction;
	return translationalTrace.fraction < 1.0f || rotationalTrace.fraction < 1.0f;
}

// Handle 0 is the world's: as the handle of a clip model it means the clip
// model has no shape, and nothing is hit.
void axClip::TranslationModel(axTraceResult &results, const axVec3 &start, const axVec3 &end, const axClipModel *mdl,
	const axMat3 &trmAxis, int contentMask, cmHandle_t model, const axVec3 &modelOrigin, const axMat3 &modelAxis) {
	const axTraceModel *trm = TraceModelForClipModel(mdl);
	if (!model) {
		ClearResult(results, end, trmAxis);
		return;
	}
	numTranslations++;
	collisionModelManager->Translation(&results, start, end, trm, trmAxis, contentMask, model, modelOrigin, modelAxis);
}

void axClip::RotationModel(axTraceResult &results, const axVec3 &start, const axRotation &rotation,
	const axClipModel *mdl, const axMat3 &trmAxis, int contentMask, cmHandle_t model, const axVec3 &modelOrigin,
	const axMat3 &modelAxis) {
	const axTraceModel *trm = TraceModelForClipModel(mdl);
	if (!model) {
		ClearResult(results, start, trmAxis * rotation.ToMat3());
		return;
	}
	numRotations++;
	collisionModelManager->Rotation(&results, start, rotation, trm, trmAxis, contentMask, model, modelOrigin, modelAxis);
}

int axClip::ContactsModel(axContactInfo *contacts, int maxContacts, const axVec3 &start, const axVec6 &dir,
	float depth, const axClipModel *mdl, const axMat3 &trmAxis, int contentMask, cmHandle_t model,
	const axVec3 &modelOrigin, const axMat3 &modelAxis) {
	const axTraceModel *trm = TraceModelForClipModel(mdl);
	if (!model) {
		return 0;
	}
	numContacts++;
	return collisionModelManager->Contacts(contacts, maxContacts, start, axVec3(dir[0], dir[1], dir[2]), depth, trm,
		trmAxis, contentMask, model, modelOrigin, modelAxis);
}

int axClip::ContentsModel(const axVec3 &start, const axClipModel *mdl, const axMat3 &trmAxis, int contentMask,
	cmHandle_t model, const axVec3 &modelOrigin, const axMat3 &modelAxis) {
	const axTraceModel *trm = TraceModelForClipModel(mdl);
	if (!model) {
		return 0;
	}
	numContents++;
	return collisionModelManager->Contents(start, trm, trmAxis, contentMask, model, modelOrigin, modelAxis);
}

bool axClip::TraceRenderModel(axTraceResult &trace, const axVec3 &start, const axVec3 &end, float radius,
	const axMat3 &axis, axClipModel *touch) const {
	trace.fraction = 1.0f;
	axBounds bounds = touch->absoluteBounds;
	bounds[0] -= axVec3(radius, radius, radius);
	bounds[1] += axVec3(radius, radius, radius);
	if (!bounds.LineIntersection(start, end) || !gameLocal.gameRenderWorld) {
		return false;
	}
	renderTraceResult_t modelTrace;
	if (!gameLocal.gameRenderWorld->ModelTrace(modelTrace, touch->renderModelHandle, start, end, radius)) {
		return false;
	}
	std::memset(static_cast<void *>(&trace.c), 0, sizeof(trace.c));
	trace.fraction = modelTrace.fraction;
	trace.endpos = modelTrace.point;
	trace.endAxis = axis;
	trace.c.normal = modelTrace.normal;
	trace.c.dist = modelTrace.point * modelTrace.normal;
	trace.c.point = modelTrace.point;
	trace.c.type = CONTACT_TRMVERTEX;
	trace.c.modelFeature = 0;
	trace.c.trmFeature = 0;
	trace.c.material = modelTrace.material;
	trace.c.contents = modelTrace.material ? modelTrace.material->GetContentFlags() : 0;
	touch->clipId = ~modelTrace.jointNumber;
	return true;
}
