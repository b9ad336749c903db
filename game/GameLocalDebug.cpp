// The game's debug drawing at the end of a frame: what the debug settings
// ask for around the local player, as one-frame lines and texts of the game's
// render world. Each costs nothing unless its setting is on; the distance
// culls keep the drawing near the player.
#include <cstring>

#include "collision/CollisionModelManager.h"
#include "game/GameLocal.h"
#include "game/aas/AAS.h"
#include "game/ai/AI.h"
#include "game/ai/CombatNode.h"
#include "game/entities/entity/EntitySelector.h"
#include "game/entities/mover/PathCorner.h"
#include "game/entities/player/Player.h"
#include "game/entities/trigger/Trigger.h"
#include "game/framework/GameCVars.h"
#include "renderer/material/Material.h"
#include "renderer/RenderWorld.h"

namespace {

// Draws debug shapes and texts for the local player's surroundings. RunDebugInfo is the hub: it
// gives up without a local player or render world, then tests one setting after another and either
// calls a helper here or asks another system to draw itself. The helpers walk the game's spawned
// or active entity lists and only read them. ShowEntityInfo and ShowTargets share two cubes about
// the player, the far one choosing what gets a box and the near one what gets text.
const axVec4 colorWhite(1.0f, 1.0f, 1.0f, 1.0f);
const axVec4 colorGreen(0.0f, 1.0f, 0.0f, 1.0f);
const axVec4 colorYellow(1.0f, 1.0f, 0.0f, 1.0f);
const axVec4 colorCyan(0.0f, 1.0f, 1.0f, 1.0f);
const axVec4 colorOrange(1.0f, 0.5f, 0.0f, 1.0f);
const axVec4 colorLightGrey(0.75f, 0.75f, 0.75f, 1.0f);
const axVec4 colorMediumGrey(0.5f, 0.5f, 0.5f, 1.0f);

// Half the side of the far cube, and in ShowTargets also the distance at which the fade reaches
// zero.
constexpr float FAR_SHOW = 512.0f;

constexpr float NEAR_SHOW = 128.0f;
constexpr float TEXT_SCALE = 0.1f;
constexpr int TEXT_CENTRED = 1;

axBounds CubeAround(const axVec3 &origin, float half) {
	return axBounds(origin - axVec3(half, half, half), origin + axVec3(half, half, half));
}

// True for bounds that enclose nothing, such as a point or a 64 by 64 by 0 sheet; the callers put
// a visible box in their place.
bool Flat(const axBounds &bounds) {
	return bounds.IsCleared() || bounds.GetVolume() <= 0.0f;
}

axVec4 Faded(const axVec4 &color, float fade) {
	return axVec4(color.x * fade, color.y * fade, color.z * fade, color.w * fade);
}

// Cyan for bodies, orange for triggers, green for solids, grey for the rest.
const axVec4 &ContentsColor(int contents) {
	// The order decides for mixed contents: a solid body shows as a body.
	if (contents & CONTENTS_BODY) {
		return colorCyan;
	}
	if (contents & CONTENTS_TRIGGER) {
		return colorOrange;
	}
	return contents & CONTENTS_SOLID ? colorGreen : colorMediumGrey;
}

void ShowEntityInfo(axRenderWorld *world, const axVec3 &origin, const axMat3 &axis) {
	const axBounds farBox = CubeAround(origin, FAR_SHOW);
	const axBounds nearBox = CubeAround(origin, NEAR_SHOW);
	const axVec3 up = axis[2] * 5.0f;
	for (axEntity *ent = gameLocal.spawnedEntities.Next(); ent; ent = ent->spawnedListNode.Next()) {
		if (ent == gameLocal.world) {
			continue;
		}
		axBounds bounds = ent->GetPhysics()->GetAbsBounds();
		if (!bounds.IntersectsBounds(farBox)) {
			continue;
		}
		// A point entity grows into a cube 16 units wide. The far test has already been made on
		// the true bounds, while the near test and the text use the padded ones.
		if (Flat(bounds)) {
			bounds[0] -= axVec3(8.0f, 8.0f, 8.0f);
			bounds[1] += axVec3(8.0f, 8.0f, 8.0f);
		}
		world->DebugBounds(ContentsColor(ent->GetPhysics()->GetContents()), bounds, axVec3::origin, 0);
		if (bounds.IntersectsBounds(nearBox)) {
			const axVec3 center = bounds.GetCenter();
			world->DebugText(ent->GetName(), center, TEXT_SCALE, colorWhite, axis, TEXT_CENTRED, 0, false);
			world->DebugText(axStr::FormatRotating("#%d", ent->entityNumber), center + up, TEXT_SCALE, colorWhite,
				axis, TEXT_CENTRED, 0, false);
		}
	}
}

// Covers the whole active list with no distance test. The bounds here are relative to the entity,
// so its origin is passed along; ShowEntityInfo draws absolute bounds and passes a zero origin.
void ShowActiveEntities(axRenderWorld *world) {
	for (axEntity *ent = gameLocal.activeEntities.Next(); ent; ent = ent->activeListNode.Next()) {
		axBounds bounds = ent->GetPhysics()->GetBounds();
		if (Flat(bounds)) {
			bounds = CubeAround(axVec3::origin, 8.0f);
		}
		world->DebugBounds(ent->flags.isDormant ? colorYellow : colorGreen, bounds, ent->GetPhysics()->GetOrigin(), 0);
	}
}

} // namespace

void axGameLocal::ShowTargets() {
	axPlayer *player = GetLocalPlayer();
	if (!player || !gameRenderWorld) {
		return;
	}
	const axMat3 axis = player->GetViewAngles().ToMat3();
	const axVec3 up = axis[2] * 5.0f;
	const axVec3 &origin = player->GetPhysics()->GetOrigin();
	const axBounds farBox = CubeAround(origin, FAR_SHOW);
	const axBounds nearBox = CubeAround(origin, NEAR_SHOW);
	for (axEntity *ent = spawnedEntities.Next(); ent; ent = ent->spawnedListNode.Next()) {
		const axBounds &bounds = ent->GetPhysics()->GetAbsBounds();
		// Joined with the bounds of its targets, a distant entity still counts as near when a
		// target, or the space between them, reaches the player's far cube.
		axBounds total = bounds;
		for (int i = 0; i < ent->targets.Num(); i++) {
			if (const axEntity *target = ent->targets[i].GetEntity()) {
				total.AddBounds(target->GetPhysics()->GetAbsBounds());
			}
		}
		if (!total.IntersectsBounds(farBox)) {
			continue;
		}
		// The fade follows the distance to the joined box along the ray to its centre: 128 units
		// gives (512 - 128) / 512 = 0.75. No hit counts as distance 0, full brightness.
		axVec3 toward = total.GetCenter() - origin;
		toward.Normalize();
		float distance = 0.0f;
		if (!total.RayIntersection(origin, toward, distance)) {
			distance = 0.0f;
		}
		const float fade = (FAR_SHOW - distance) / FAR_SHOW;
		// The cube's corners lie farther off than 512, so a box can pass the far test and still
		// have a negative fade.
		if (fade < 0.0f) {
			continue;
		}
		gameRenderWorld->DebugBounds(Faded(ent->IsHidden() ? colorLightGrey : colorOrange, fade), bounds, axVec3::origin,
			0);
		const axVec3 center = bounds.GetCenter();
		if (bounds.IntersectsBounds(nearBox)) {
			const axVec4 white = Faded(colorWhite, fade);
			gameRenderWorld->DebugText(ent->GetName(), center - up, TEXT_SCALE, white, axis, TEXT_CENTRED, 0, false);
			gameRenderWorld->DebugText(ent->GetEntityDefName(), center, TEXT_SCALE, white, axis, TEXT_CENTRED, 0,
				false);
			gameRenderWorld->DebugText(axStr::FormatRotating("#%d", ent->entityNumber), center + up, TEXT_SCALE,
				white, axis, TEXT_CENTRED, 0, false);
		}
		for (int i = 0; i < ent->targets.Num(); i++) {
			const axEntity *target = ent->targets[i].GetEntity();
			if (!target) {
				continue;
			}
			const axVec3 &to = target->GetPhysics()->GetOrigin();
			gameRenderWorld->DebugArrow(Faded(colorYellow, fade), center, to, 10, 0);
			gameRenderWorld->DebugBounds(Faded(colorGreen, fade), CubeAround(axVec3::origin, 4.0f), to, 0);
		}
	}
}

void axGameLocal::RunDebugInfo() {
	axPlayer *player = GetLocalPlayer();
	if (!player || !gameRenderWorld) {
		return;
	}
	const axVec3 &origin = player->GetPhysics()->GetOrigin();
	const axMat3 axis = player->GetViewAngles().ToMat3();
	if (g_showEntityInfo.GetBool()) {
		ShowEntityInfo(gameRenderWorld, origin, axis);
	}
	if (g_showActiveEntities.GetBool()) {
		ShowActiveEntities(gameRenderWorld);
	}
	if (g_showTargets.GetBool()) {
		ShowTargets();
	}
	if (g_showTriggers.GetBool()) {
		axTrigger::ShowTriggers();
	}
	if (ai_showCombatNodes.GetBool()) {
		axCombatNode::DrawDebugInfo();
	}
	if (ai_showPaths.GetBool()) {
		axPathCorner::DrawDebugInfo();
	}
	if (g_editEntityMode.GetInteger() && editEntities) {
		editEntities->DisplayEntities();
	}
	if (g_showCollisionWorld.GetBool()) {
		collisionModelManager->DrawModel(0, axVec3::origin, axMat3::identity, origin, NEAR_SHOW);
	}
	if (g_showCollisionModels.GetBool()) {
		clip.DrawClipModels(player->GetEyePosition(), g_maxShowDistance.GetFloat(),
			pm_thirdPerson.GetBool() ? nullptr : player);
	}
	if (g_showCollisionTraces.GetBool()) {
		clip.PrintStatistics();
	}
	if (g_showPVS.GetInteger()) {
		pvs.DrawPVS(origin, g_showPVS.GetInteger() == 2 ? PVS_STATIC_ONLY : PVS_STATIC_CONNECTED);
	}
	// A number outside the list turns the test off. A slot may also be empty or have no settings,
	// so both are checked before use.
	const int aasNum = aas_test.GetInteger();
	if (aasNum >= 0 && aasNum < aasList.Num() && aasList[aasNum] && aasList[aasNum]->GetSettings()) {
		aasList[aasNum]->Test(origin);
		if (ai_testPredictPath.GetBool()) {
			// Only the yaw is used, so the predicted motion stays level at 100 units however far
			// the player looks up or down.
			const axVec3 velocity = axAngles(0.0f, player->GetViewYaw(), 0.0f).ToForward() * 100.0f;
			axPredictedPath path;
			axAI::PredictPath(player, aasList[aasNum], origin, velocity, 1000, 100, 7, path);
		}
	}
	// Only the value 2 runs this, always on the first AAS whatever aas_test says. The goal lies
	// 200 units along the full view direction, pitch included.
	if (ai_showObstacleAvoidance.GetInteger() == 2 && aasList.Num() > 0 && aasList[0] &&
		aasList[0]->GetSettings()) {
		const axVec3 seek = origin + player->GetViewAngles().ToForward() * 200.0f;
		axObstaclePath path;
		axAI::FindPathAroundObstacles(player->GetPhysics(), aasList[0], player, origin, seek, path);
	}
	collisionModelManager->DebugOutput(player->GetEyePosition());
}
