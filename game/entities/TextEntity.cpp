// axTextEntity's think, which draws its text and arrows to its targets.
#include "game/entities/TextEntity.h"

#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "renderer/RenderWorld.h"

// The label draws nothing by itself. It shows only while its think runs, which draws it anew on
// each call.
CLASS_DECLARATION(axEntity, axTextEntity)
END_CLASS

void axTextEntity::Spawn() {
	text = spawnArgs.GetString("text");
	playerOriented = spawnArgs.GetBool("playerOriented", "0");
	// The developer setting is read once, at spawn, so changing it later has no effect through
	// this check.
	if (spawnArgs.GetBool("force", "0") || developer.GetBool()) {
		BecomeActive(THINK_RUN);
	}
}

void axTextEntity::Save(axSaveGame *savefile) const {
	// Restore reads these two back in the same order, so a new field has to be added to both.
	savefile->WriteString(text.Text());
	savefile->WriteBool(playerOriented);
}

void axTextEntity::Restore(axRestoreGame *savefile) {
	savefile->ReadString(text);
	savefile->ReadBool(playerOriented);
}

void axTextEntity::Think() {
	if (!(thinkFlags & THINK_RUN)) {
		// Only THINK_RUN has work here, so any other flags still set are handed back.
		BecomeInactive(thinkFlags);
		return;
	}
	axRenderWorld *world = gameLocal.gameRenderWorld;
	if (!world) {
		return;
	}
	const axVec3 &origin = GetPhysics()->GetOrigin();
	const axPlayer *player = gameLocal.GetLocalPlayer();
	// Without a local player the label falls back to the entity's own axis, even when
	// playerOriented is set.
	const axMat3 axis =
		playerOriented && player ? player->GetViewAngles().ToMat3() : GetPhysics()->GetAxis().Transpose();
	world->DebugText(text.Text(), origin, 0.25f, axVec4(1.0f, 1.0f, 1.0f, 1.0f), axis, 1, 0, false);
	for (const axEntityPtr<axEntity> &target : targets) {
		// A target that no longer resolves to an entity is skipped and gets no arrow.
		if (const axEntity *ent = target.GetEntity()) {
			world->DebugArrow(axVec4(0.0f, 0.0f, 1.0f, 1.0f), origin, ent->GetPhysics()->GetOrigin(), 1, 0);
		}
	}
}
