// What the game shows: the client's view, cinematics through cameras and
// their skipping, escape.
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "game/GameLocal.h"
#include "game/ai/AI.h"
#include "game/entities/Camera.h"
#include "game/entities/player/Player.h"
#include "game/entities/projectile/Projectile.h"
#include "game/framework/GameCVars.h"
#include "framework/services/SoundSystem.h"

namespace {

const int CINEMATIC_SKIP_DELAY = 2 * 1000;

// The camera's "disconnect" ends the game instead of a skip.
void DisconnectFromCinematic(axCamera *camera) {
	camera->spawnArgs.Set("disconnect", "0");
	cvarSystem->SetCVarFloat("r_znear", 3.0f);
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "disconnect\n");
}

}

bool axGameLocal::Draw(int clientNum) {
	// Speakers of music follow the setting from the next view on.
	if (s_music_vol.IsModified()) {
		for (int i = 0; i < musicSpeakers.Num(); i++) {
			const int num = musicSpeakers[i];
			if (num >= 0 && num < MAX_GENTITIES && entities[num]) {
				entities[num]->FadeMusic(SCHANNEL_ANY, s_music_vol.GetFloat(), 0.0f);
			}
		}
		s_music_vol.ClearModified();
	}
	if (isMultiplayer) {
		return gameRenderWorld && mpGame.DrawOverlays(clientNum);
	}
	if (clientNum < 0 || clientNum >= MAX_CLIENTS || !entities[clientNum] || !gameRenderWorld) {
		return false;
	}
	axEntity *ent = entities[clientNum];
	const renderView_t *view = ent->GetRenderView();
	if (!view) {
		return false;
	}
	if (ent->IsType(axPlayer::Type)) {
		axPlayer *player = static_cast<axPlayer *>(ent);
		player->playerView.Draw(player->hud);
	} else {
		gameRenderWorld->RenderScene(view);
	}
	return true;
}

escReply_t axGameLocal::HandleESC(axUserInterface **gui) {
	// In a network game the key opens the game's own menu.
	if (isMultiplayer) {
		*gui = StartMenu();
		return ESC_GUI;
	}
	// A cinematic takes the key to skip itself, an open PDA to close.
	axPlayer *player = GetLocalPlayer();
	return player && player->HandleESC() ? ESC_IGNORE : ESC_MAIN;
}

void axGameLocal::SetPlayersInCinematic(bool entering) {
	for (int i = 0; i < numClients; i++) {
		axEntity *ent = entities[i];
		if (!ent || !ent->IsType(axPlayer::Type)) {
			continue;
		}
		if (entering) {
			static_cast<axPlayer *>(ent)->EnterCinematic();
		} else {
			static_cast<axPlayer *>(ent)->ExitCinematic();
		}
	}
}

void axGameLocal::SetCamera(axCamera *cam) {
	const axPlayer *player = GetLocalPlayer();
	if (!player || player->health <= 0 || player->Condition(axPlayer::AI_DEAD)) {
		return;
	}
	camera = cam;
	if (!cam) {
		inCinematic = false;
		cinematicStopTime = time + USERCMD_MSEC;
		cvarSystem->SetCVarFloat("r_znear", 3.0f);
		SetPlayersInCinematic(false);
		return;
	}
	inCinematic = true;
	if (skipCinematic && cam->spawnArgs.GetBool("disconnect")) {
		DisconnectFromCinematic(cam);
		skipCinematic = false;
		return;
	}
	if (time > cinematicStopTime) {
		cinematicSkipTime = time + CINEMATIC_SKIP_DELAY;
	}
	// A view moving through a player's head is not clipped.
	cvarSystem->SetCVarFloat("r_znear", 1.0f);
	SetPlayersInCinematic(true);
	if (cam->spawnArgs.GetBool("ignore_enemies")) {
		return;
	}
	for (axEntity *ent = spawnedEntities.Next(); ent; ent = ent->spawnedListNode.Next()) {
		if (ent->cinematic || ent->flags.isDormant) {
			continue;
		}
		// Fighting monsters and shots in flight would spoil the scene.
		bool remove;
		if (ent->IsType(axAI::Type)) {
			remove = static_cast<const axAI *>(ent)->GetEnemy() && ent->IsActive();
		} else {
			remove = ent->IsType(axProjectile::Type) || ent->spawnArgs.GetBool("cinematic_remove");
		}
		if (remove) {
			DPrintf("removing '%s' for cinematic\n", ent->GetName());
			ent->PostEventMS(&EV_Remove, 0);
		}
	}
}

bool axGameLocal::SkipCinematic() {
	if (camera) {
		if (camera->spawnArgs.GetBool("disconnect")) {
			DisconnectFromCinematic(camera);
			skipCinematic = false;
			return false;
		}
		if (camera->spawnArgs.GetBool("instantSkip")) {
			camera->Stop();
			return false;
		}
	}
	if (soundSystem) {
		soundSystem->SetMute(true);
	}
	if (!skipCinematic) {
		skipCinematic = true;
		cinematicMaxSkipTime = time + static_cast<int>(g_cinematicMaxSkipTime.GetFloat() * 1000.0f);
	}
	return true;
}
