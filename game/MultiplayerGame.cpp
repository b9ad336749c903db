// The multiplayer rules in their least form: the match state of the
// snapshots, admission once the server runs, the entering player's spawn
// and the chat lines, and what a network game precaches.
#include "game/MultiplayerGame.h"

#include "framework/CVarSystem.h"
#include "framework/DeclManager.h"
#include "game/GameLocal.h"
#include "game/entities/Player.h"
#include "lib/core/BitMsgDelta.h"
#include "lib/core/Str.h"

namespace {

const char *const PLAYER_SKIN_COLORS[] = {"green", "red", "blue", "yellow", "indigo", "black", "tan", "white"};

}

const char *const axMultiplayerGame::matchStateNames[STATE_COUNT] = {
	"INACTIVE", "WARMUP", "COUNTDOWN", "GAMEON", "SUDDENDEATH", "GAMEREVIEW", "NEXTGAME"};

void axMultiplayerGame::Reset() {
	matchState = INACTIVE;
	ClearChat();
	ClearVote();
}

void axMultiplayerGame::Run() {
	if (matchState == INACTIVE) {
		matchState = WARMUP;
	}
}

void axMultiplayerGame::ServerClientConnect(int) {}

void axMultiplayerGame::EnterGame(int clientNum) {
	if (clientNum >= 0 && clientNum < MAX_CLIENTS && !gameLocal.entities[clientNum]) {
		gameLocal.SpawnPlayer(clientNum);
	}
}

void axMultiplayerGame::DisconnectClient(int) {}

void axMultiplayerGame::WriteSnapshotState(axBitMsgDelta &msg) const {
	msg.WriteBits(matchState, 8);
}

void axMultiplayerGame::ReadSnapshotState(const axBitMsgDelta &msg) {
	const int state = msg.ReadBits(8);
	// A state no table names keeps the one the client has.
	if (state < 0 || state >= STATE_COUNT || state == matchState) {
		return;
	}
	gameLocal.DPrintf("%s -> %s\n", matchStateNames[matchState], matchStateNames[state]);
	matchState = state;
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
