// The multiplayer rules in their least form: the match state of the
// snapshots, admission once the server runs, the entering player's spawn
// and the chat lines, and what a network game precaches.
#include "game/MultiplayerGame.h"

#include "framework/CVarSystem.h"
#include "framework/DeclManager.h"
#include "sound/SoundShader.h"
#include "game/GameLocal.h"
#include "game/entities/Player.h"
#include "lib/core/BitMsg.h"
#include "lib/core/BitMsgDelta.h"
#include "network/NetworkSystem.h"
#include "lib/core/Str.h"

namespace {

const char *const PLAYER_SKIN_COLORS[] = {"green", "red", "blue", "yellow", "indigo", "black", "tan", "white"};

}

const char *const axMultiplayerGame::matchStateNames[STATE_COUNT] = {
	"INACTIVE", "WARMUP", "COUNTDOWN", "GAMEON", "SUDDENDEATH", "GAMEREVIEW", "NEXTGAME"};

const char *const axMultiplayerGame::announcerSounds[SND_COUNT] = {"sound/feedback/voc_youwin.wav",
	"sound/feedback/voc_youlose.wav", "sound/feedback/fight.wav", "sound/feedback/vote_now.wav",
	"sound/feedback/vote_passed.wav", "sound/feedback/vote_failed.wav", "sound/feedback/three.wav",
	"sound/feedback/two.wav", "sound/feedback/one.wav", "sound/feedback/sudden_death.wav"};

axMultiplayerGame::axMultiplayerGame() {
	Clear();
}

void axMultiplayerGame::Clear() {
	matchState = INACTIVE;
	for (mpPlayerRecord_t &record : clients) {
		record = mpPlayerRecord_t();
	}
	voteKind = VOTE_NONE;
	voteDeadline = 0;
	voteExecuteTime = 0;
	yesVotes = 0.0f;
	noVotes = 0.0f;
	voteArgument.Empty();
	voteText.Empty();
	localVoted = false;
	for (chatLine_t &line : chatLines) {
		line.text.Empty();
		line.fade = 0;
	}
	for (int &throttle : userInfoThrottle) {
		throttle = 0;
	}
	voiceThrottle = 0;
	openMenu = 0;
	requestedMenu = 0;
}

void axMultiplayerGame::Reset() {
	Clear();
	chatNext = 0;
	chatCount = 0;
	chatChanged = true;
}

void axMultiplayerGame::Run() {
	if (matchState == INACTIVE) {
		matchState = WARMUP;
	}
	pureReady = true;
	TallyVotes();
}

axPlayer *axMultiplayerGame::PlayerAt(int clientNum) {
	if (clientNum < 0 || clientNum >= MAX_CLIENTS) {
		return nullptr;
	}
	axEntity *ent = gameLocal.entities[clientNum];
	return ent && ent->IsType(axPlayer::Type) ? static_cast<axPlayer *>(ent) : nullptr;
}

const char *axMultiplayerGame::PlayerName(int clientNum) {
	return clientNum >= 0 && clientNum < MAX_CLIENTS ? gameLocal.userInfo[clientNum].GetString("ui_name") : "";
}

void axMultiplayerGame::SendAnnouncerSound(int to, int event, const char *shader) {
	unsigned char buffer[GAME_MESSAGE_BYTES];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.BeginWriting();
	if (shader) {
		const axSoundShader *sound = declManager->FindSound(shader);
		if (!sound) {
			return;
		}
		msg.WriteByte(GM_SOUND_INDEX);
		msg.WriteLong(gameLocal.ServerRemapDecl(to, DECL_SOUND, sound->Index()));
	} else {
		msg.WriteByte(GM_SOUND_EVENT);
		msg.WriteByte(event);
	}
	networkSystem->ServerSendReliableMessage(to, msg);
}

void axMultiplayerGame::ClientConnected(int) {}

// The server spawns the entering client's player itself; a client's user
// info may come before that and spawns nothing.
void axMultiplayerGame::JoinGame(int) {}

void axMultiplayerGame::ClientLeft(int) {}

void axMultiplayerGame::ChangeTeam(int, int, int) {}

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
