// What a client sees of the match over its view.
#include "game/MultiplayerGame.h"

#include "game/GameLocal.h"
#include "game/entities/Player.h"

// So far the view of the client's player, or of the player it follows as a
// spectator, with its own HUD; false when either is missing.
bool axMultiplayerGame::DrawOverlays(int clientNum) {
	axEntity *const ent = clientNum >= 0 && clientNum < MAX_CLIENTS ? gameLocal.entities[clientNum] : nullptr;
	if (!ent || !ent->IsType(axPlayer::Type)) {
		return false;
	}
	axPlayer *const player = static_cast<axPlayer *>(ent);
	axPlayer *viewPlayer = player;
	if (player->spectating) {
		const int followed = player->followedClient;
		axEntity *const seen = followed >= 0 && followed < MAX_CLIENTS ? gameLocal.entities[followed] : nullptr;
		if (!seen || !seen->IsType(axPlayer::Type)) {
			return false;
		}
		viewPlayer = static_cast<axPlayer *>(seen);
	}
	if (!viewPlayer->GetRenderView()) {
		return false;
	}
	viewPlayer->playerView.Draw(player->hud);
	DrawMenu();
	return true;
}
