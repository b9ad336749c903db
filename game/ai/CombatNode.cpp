// axCombatNode's spawn, save and restore, the view-volume test for an
// actor, its debug drawing and being marked used.
#include "game/ai/CombatNode.h"

#include <cmath>

#include "game/GameWorld.h"
#include "game/entities/actor/Actor.h"
#include "game/entities/player/Player.h"
#include "game/framework/SaveGame.h"
#include "lib/core/Color.h"
#include "renderer/RenderWorld.h"

const axEventDef EV_CombatNode_MarkUsed("markUsed");

CLASS_DECLARATION(axEntity, axCombatNode)
	EVENT(EV_CombatNode_MarkUsed, axCombatNode::Event_MarkUsed)
	EVENT(EV_Activate, axCombatNode::Event_Activate)
END_CLASS

void axCombatNode::Spawn() {
	// Reads the view volume from the spawn arguments and works out its height range and side
	// planes once. EntityInView relies on these, so a later change of the node's height or yaw
	// would not be followed.
	minDist = spawnArgs.GetFloat("min", "0");
	maxDist = spawnArgs.GetFloat("max", "0");
	const float height = spawnArgs.GetFloat("height", "0");
	const float fov = spawnArgs.GetFloat("fov", "60");
	offset = spawnArgs.GetVector("offset", "0 0 0");

	const axVec3 &org = GetPhysics()->GetOrigin() + offset;
	// The height is centred on the offset origin: 80 at z 100 covers 60 to 140.
	minHeight = org.z - height * 0.5f;
	maxHeight = minHeight + height;

	const float yaw = GetPhysics()->GetAxis()[0].ToYaw();
	// These are the inward normals of the side planes, not the edges. At yaw 0 and a fov of 60
	// they point to -60 and 60 degrees, while the edges lie at 30 and -30.
	coneLeft = axAngles(0.0f, yaw + fov * 0.5f - 90.0f, 0.0f).ToForward();
	coneRight = axAngles(0.0f, yaw + 90.0f - fov * 0.5f, 0.0f).ToForward();
	disabled = spawnArgs.GetInt("start_off", "0") != 0;
}

// Restore must read the same fields in this very order.
void axCombatNode::Save(axSaveGame *savefile) const {
	savefile->WriteFloat(minDist);
	savefile->WriteFloat(maxDist);
	savefile->WriteFloat(coneDist);
	savefile->WriteFloat(minHeight);
	savefile->WriteFloat(maxHeight);
	savefile->WriteVec3(coneLeft);
	savefile->WriteVec3(coneRight);
	savefile->WriteVec3(offset);
	savefile->WriteBool(disabled);
}

void axCombatNode::Restore(axRestoreGame *savefile) {
	savefile->ReadFloat(minDist);
	savefile->ReadFloat(maxDist);
	savefile->ReadFloat(coneDist);
	savefile->ReadFloat(minHeight);
	savefile->ReadFloat(maxHeight);
	savefile->ReadVec3(coneLeft);
	savefile->ReadVec3(coneRight);
	savefile->ReadVec3(offset);
	savefile->ReadBool(disabled);
}

// Tests an actor as if it stood at pos, which need not be its origin. It does not look at
// disabled, so the caller has to.
bool axCombatNode::EntityInView(const axActor *actor, const axVec3 &pos) const {
	if (!actor || actor->health <= 0) {
		return false;
	}
	const axBounds &bounds = actor->GetPhysics()->GetBounds();
	// The actor's height range has to overlap the node's; part of the body is enough.
	if (minHeight > pos.z + bounds[1].z || maxHeight <= pos.z + bounds[0].z) {
		return false;
	}
	const axVec3 local = pos - (GetPhysics()->GetOrigin() + offset);
	// Distance is measured along the facing, so the near and far limits are flat planes, not arcs.
	const float dist = local * GetPhysics()->GetAxis()[0];
	if (dist < minDist || dist > maxDist) {
		return false;
	}
	// Inside means in front of both side planes. At a fov of 60, a point 100 ahead may be about 57
	// to the side: 50 is in, 60 is out.
	return local * coneLeft >= 0.0f && local * coneRight >= 0.0f;
}

// Draws every combat node in the game, not just this one: grey when disabled, yellow when the
// local player is in view, otherwise green.
void axCombatNode::DrawDebugInfo() {
	axRenderWorld *rw = gameLocal.gameRenderWorld;
	if (!rw) {
		return;
	}
	const axPlayer *player = gameLocal.GetLocalPlayer();
	for (axEntity *ent = gameLocal.spawnedEntities.Next(); ent; ent = ent->spawnedListNode.Next()) {
		if (!ent->IsType(axCombatNode::Type)) {
			continue;
		}
		const axCombatNode *node = static_cast<const axCombatNode *>(ent);
		axVec4 color = kColorGreen;
		if (node->disabled) {
			color = kColorMediumGrey;
		} else if (player && node->EntityInView(player, player->GetPhysics()->GetOrigin())) {
			color = kColorYellow;
		}
		const axVec3 pos = node->GetPhysics()->GetOrigin() + node->offset;
		const axMat3 &axis = node->GetPhysics()->GetAxis();
		// This is the cosine of half the fov, 0.87 for 60 degrees. Dividing a distance along the
		// facing by it gives the length along the slanted edge, so 100 becomes about 115.
		const float cone = node->coneRight * axis[1];
		// Near 180 degrees the division would blow up, so only the node's box is drawn.
		if (std::fabs(cone) > 0.1f) {
			// The cone's edges run along its side planes, turned by 90 degrees.
			const axVec3 leftDir(-node->coneLeft.y, node->coneLeft.x, 0.0f);
			const axVec3 rightDir(node->coneRight.y, -node->coneRight.x, 0.0f);
			const float nearScale = node->minDist / std::fabs(cone);
			const float farScale = node->maxDist / std::fabs(cone);
			const axVec3 nearLeft = pos + leftDir * nearScale;
			const axVec3 nearRight = pos + rightDir * nearScale;
			const axVec3 farLeft = pos + leftDir * farScale;
			const axVec3 farRight = pos + rightDir * farScale;
			rw->DebugLine(color, nearLeft, nearRight, 0, false);
			rw->DebugLine(color, nearRight, farRight, 0, false);
			rw->DebugLine(color, farRight, farLeft, 0, false);
			rw->DebugLine(color, farLeft, nearLeft, 0, false);
			rw->DebugLine(color, pos, (nearLeft + nearRight) * 0.5f, 0, false);
		}
		rw->DebugBounds(color, axBounds(axVec3(-16.0f, -16.0f, 0.0f), axVec3(16.0f, 16.0f, 0.0f)), pos, 0);
	}
}

// Each activation flips the state, so a node that starts off is turned on by the first.
void axCombatNode::Event_Activate(axEntity *) {
	disabled = !disabled;
}

void axCombatNode::Event_MarkUsed() {
	// Without use_once the node stays available after use.
	if (spawnArgs.GetInt("use_once", "0") != 0) {
		disabled = true;
	}
}
