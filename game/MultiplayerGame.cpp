#include "game/MultiplayerGame.h"

#include "framework/CVarSystem.h"
#include "framework/DeclManager.h"
#include "game/GameLocal.h"

namespace {

const char *const PLAYER_SKIN_COLORS[] = {"green", "red", "blue", "yellow", "indigo", "black", "tan", "white"};

}

void axMultiplayerGame::Precache() {
	if (!gameLocal.isMultiplayer) {
		return;
	}
	gameLocal.FindEntityDefDict("player_vornmarine", false);
	axStr skin;
	for (const char *c = cvarSystem->GetCVarString("mod_validSkins");; c++) {
		if (*c == ';' || !*c) {
			if (skin.Length()) {
				declManager->FindSkin(skin.Text(), false);
			}
			skin.Empty();
			if (!*c) {
				break;
			}
		} else {
			skin.Append(*c);
		}
	}
	for (const char *color : PLAYER_SKIN_COLORS) {
		declManager->FindSkin(axStr::FormatRotating("skins/characters/player/vornguy_%s", color), false);
	}
}
