/*
 * Places the player at its spawn point and builds the view it sees. The yaw taken at spawn is
 * saved and later turns the view.
 */
#include "game/entities/Player.h"

#include "game/entities/Camera.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "renderer/RenderSystem.h"

CLASS_DECLARATION(axActor, axPlayer)
END_CLASS

void axPlayer::Spawn() {
	// Health comes from the persistent player info, with 100 where none is stored.
	const axEntity *spot = gameLocal.SelectInitialSpawnPoint(this);
	SetOrigin(spot->GetPhysics()->GetOrigin());
	viewYaw = spot->spawnArgs.GetFloat("angle");
	health = gameLocal.GetPersistentPlayerInfo(entityNumber).GetInt("health", "100");
}

void axPlayer::Save(axSaveGame *savefile) const {
	savefile->WriteFloat(viewYaw);
}

void axPlayer::Restore(axRestoreGame *savefile) {
	savefile->ReadFloat(viewYaw);
}

renderView_t *axPlayer::GetRenderView() {
	// An active camera replaces the player's own view, and only the screen rectangle is set on it.
	if (axCamera *camera = gameLocal.GetCamera()) {
		renderView_t *view = camera->GetRenderView();
		view->x = view->y = 0;
		view->width = SCREEN_WIDTH;
		view->height = SCREEN_HEIGHT;
		return view;
	}
	renderView_t *view = axEntity::GetRenderView();
	view->x = view->y = 0;
	view->width = SCREEN_WIDTH;
	view->height = SCREEN_HEIGHT;
	view->viewOrigin = GetPhysics()->GetOrigin() + axVec3(0.0f, 0.0f, pm_normalviewheight.GetFloat());
	view->viewAxis = axAngles(0.0f, viewYaw, 0.0f).ToMat3();
	gameLocal.CalcFov(g_fov.GetFloat(), view->fovX, view->fovY);
	return view;
}

void axPlayer::TeleportDeath(int killer) {
	// A number outside the entity table gives a null attacker, but the damage is still dealt.
	axEntity *attacker = killer >= 0 && killer < MAX_GENTITIES ? gameLocal.entities[killer] : nullptr;
	Damage(attacker, attacker, axVec3(0.0f, 0.0f, 0.0f), "damage_telefrag", 1.0f, -1);
}
