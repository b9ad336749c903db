// The AI's area tests of the nearest-goal search: cover, out of range and
// attack position.

#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "renderer/material/Material.h"

namespace {

// The PVS areas of a box around a point, at most four.
int PVSAreasAround(const axVec3 &point, const axVec3 &mins, const axVec3 &maxs, int areas[4]) {
	return gameLocal.pvs.GetPVSAreas(axBounds(point + mins, point + maxs), areas, 4);
}

const axVec3 STAND_MINS(-16.0f, -16.0f, 0.0f);
const axVec3 STAND_MAXS(16.0f, 16.0f, 64.0f);

} // namespace

// The PVS set up here serves each later TestArea call and is held until the destructor frees it,
// so one object answers for one hiding position.
axAASFindCover::axAASFindCover(const axVec3 &hidePos) {
	int areas[4];
	const int numAreas = PVSAreasAround(hidePos, STAND_MINS, STAND_MAXS, areas);
	hidePVS = gameLocal.pvs.SetupCurrentPVS(areas, numAreas, PVS_STATIC_CONNECTED);
}

axAASFindCover::~axAASFindCover() {
	gameLocal.pvs.FreeCurrentPVS(hidePVS);
}

bool axAASFindCover::TestArea(const axAAS *aas, int areaNum) {
	int areas[4];
	const int numAreas =
		PVSAreasAround(aas->AreaCenter(areaNum), axVec3(-16.0f, -16.0f, -15.0f), axVec3(16.0f, 16.0f, 17.0f), areas);
	// Cover is judged by PVS areas alone, without a trace: the area passes when its box is not in
	// the set built around the hiding position.
	return !gameLocal.pvs.InCurrentPVS(hidePVS, areas, numAreas);
}

axAASFindAreaOutOfRange::axAASFindAreaOutOfRange(const axVec3 &targetPos, float maxDist)
	: targetPos(targetPos), maxDistSqr(maxDist * maxDist) {}

bool axAASFindAreaOutOfRange::TestArea(const axAAS *aas, int areaNum) {
	const axVec3 center = aas->AreaCenter(areaNum);
	const axVec2 flat = center.ToVec2() - targetPos.ToVec2();
	// Height is left out of the distance. With maxDist 100 the limit is 10000, so an area 60 by 80
	// units away (3600 + 6400) is just far enough and goes on to the trace. A maxDist of zero
	// turns this test off.
	if (maxDistSqr > 0.0f && flat.LengthSqr() < maxDistSqr) {
		return false;
	}
	axTraceResult trace;
	gameLocal.clip.Translation(trace, targetPos, center + axVec3(0.0f, 0.0f, 1.0f), nullptr, axMat3::identity,
		CONTENTS_OPAQUE, nullptr);
	// Distance is not enough: anything opaque between the target and the point one unit above the
	// area's centre rejects the area.
	return trace.fraction >= 1.0f;
}

axAASFindAttackPosition::axAASFindAttackPosition(axAI *self, const axMat3 &gravityAxis, axEntity *target,
	const axVec3 &targetPos, const axVec3 &fireOffset)
	: self(self), target(target), targetPos(targetPos), fireOffset(fireOffset), gravityAxis(gravityAxis) {
	excludeBounds = axBounds(axVec3(-64.0f, -64.0f, -8.0f), axVec3(64.0f, 64.0f, 64.0f));
	// The box is moved to where the AI stands now, so areas centred right beside it are refused
	// and it has to change position.
	excludeBounds += self->GetPhysics()->GetOrigin();
	numPVSAreas = PVSAreasAround(targetPos, STAND_MINS, STAND_MAXS, targetPVSAreas);
	targetPVS = gameLocal.pvs.SetupCurrentPVS(targetPVSAreas, numPVSAreas, PVS_STATIC_CONNECTED);
}

axAASFindAttackPosition::~axAASFindAttackPosition() {
	gameLocal.pvs.FreeCurrentPVS(targetPVS);
}

bool axAASFindAttackPosition::TestArea(const axAAS *aas, int areaNum) {
	axVec3 fromPos = aas->AreaCenter(areaNum) + axVec3(0.0f, 0.0f, 1.0f);
	if (excludeBounds.ContainsPoint(fromPos)) {
		return false;
	}
	int areas[4];
	const int numAreas =
		PVSAreasAround(fromPos, axVec3(-16.0f, -16.0f, -16.0f), axVec3(16.0f, 16.0f, 16.0f), areas);
	if (!gameLocal.pvs.InCurrentPVS(targetPVS, areas, numAreas)) {
		return false;
	}
	// The fire offset turns with the way the AI would face the target.
	const axVec3 dir = targetPos - fromPos;
	// The direction is taken in the gravity frame with its third component zero, so the offset
	// turns sideways only and does not tilt when the target is higher or lower.
	axVec3 local(dir * gravityAxis[0], dir * gravityAxis[1], 0.0f);
	local.Normalize();
	fromPos += fireOffset * local.ToMat3();
	axVec3 aimDir;
	// Only the yes or no counts here; the aim direction itself is dropped.
	return self->GetAimDir(fromPos, target, self, aimDir);
}
