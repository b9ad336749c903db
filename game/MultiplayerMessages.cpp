// What the server tells everyone about the match: message events printed as
// chat lines, announcer sounds, the rules' block of every snapshot, and a
// new client's start state, countdown end and tourney place.
#include "game/MultiplayerGame.h"

#include <cstdarg>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "game/AnnouncerQueue.h"
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "lib/core/BitMsg.h"
#include "lib/core/BitMsgDelta.h"
#include "lib/text/LangDict.h"
#include "network/NetworkSystem.h"
#include "sound/SoundShader.h"
#include "framework/services/SoundSystem.h"

namespace {

// Field widths of the snapshot block: -100..100 signed, 0..100, 0..999.
constexpr int SCORE_BITS = 8;
// Unsigned, so 7 bits hold 0 to 127 and the clamped 0..100 fits.
constexpr int WINS_BITS = 7;
// 10 bits hold 0 to 1023; a ping of 1500 is clamped to 999 before it is written.
constexpr int PING_BITS = 10;
// Passed negated, as a signed field, because an empty seat is -1.
constexpr int SEAT_BITS = 16;
// Power-ups 0 to 6 are the ones the start state carries, one bit each.
constexpr int MAX_POWERUP_BITS = 7;
// The end mark of the start state's player list.
constexpr int START_STATE_END = 32;

int Clamp(int value, int low, int high) {
	return value < low ? low : (value > high ? high : value);
}

// Each call starts the buffer afresh, so one buffer can serve several messages in turn, provided
// each is sent before the next begins.
void BeginMessage(axBitMsg &msg, unsigned char *buffer, int number) {
	msg.Init(buffer, GAME_MESSAGE_BYTES);
	msg.BeginWriting();
	msg.WriteByte(number);
}

const char *LangText(const char *key) {
	return axLib::common->GetLanguageDict()->GetString(key);
}

} // namespace

// Fills the first two "%s" of a language string by hand instead of passing it to a printf call, so
// a string with more "%s" than arguments gets empty text there. "%s hit %s" with "A" and "B" gives
// "A hit B"; "%%" gives one percent sign, and a percent sign before any other character is kept as
// it stands.
void axMultiplayerGame::FormatLangText(axStr &out, const char *key, const char *arg1, const char *arg2) {
	const char *args[2] = {arg1 ? arg1 : "", arg2 ? arg2 : ""};
	int used = 0;
	out.Empty();
	for (const char *c = LangText(key); *c; c++) {
		if (c[0] == '%' && c[1] == 's') {
			out += used < 2 ? args[used] : "";
			used++;
			c++;
		} else if (c[0] == '%' && c[1] == '%') {
			out.Append('%');
			c++;
		} else {
			out.Append(*c);
		}
	}
}

// Adds a line to a ring of CHAT_LINES entries. Text that is not a literal format has to come in
// through "%s", as PrintMessageEvent does, or a percent sign in a player's name would be read as a
// conversion.
void axMultiplayerGame::AddChatLine(const char *fmt, ...) {
	axStr text;
	va_list args;
	va_start(args, fmt);
	axStr::FormatArgs(text, fmt, args);
	va_end(args);
	// Lines made with a newline of their own show as one line.
	if (text.Length() && text[text.Length() - 1] == '\n') {
		text.CapLength(text.Length() - 1);
	}
	gameLocal.Printf("%s\n", text.Text());
	// chatNext keeps growing and its remainder picks the slot, so once the ring is full a new line
	// overwrites the oldest. chatCount stops at CHAT_LINES.
	chatLine_t &line = chatLines[chatNext % CHAT_LINES];
	line.text = text;
	line.fade = 6;
	chatNext++;
	if (chatCount < CHAT_LINES) {
		chatCount++;
	}
	chatChanged = true;
	lastChatTime = gameLocal.time;
}

// Runs on both sides. The server prints the line and sends the bare event with its two parameters;
// a client gets here through ReadMessageEvent, builds the text in its own language and sends
// nothing on.
void axMultiplayerGame::PrintMessageEvent(int to, int event, int parm1, int parm2) {
	axStr line;
	switch (event) {
	case MSG_SUICIDE:
		FormatLangText(line, "#str_04293", PlayerName(parm1));
		break;
	case MSG_KILLED:
		FormatLangText(line, "#str_04292", PlayerName(parm1), PlayerName(parm2));
		break;
	case MSG_KILLEDTEAM:
		FormatLangText(line, "#str_04291", PlayerName(parm1), PlayerName(parm2));
		break;
	case MSG_DIED:
		FormatLangText(line, "#str_04289", PlayerName(parm1));
		break;
	case MSG_NOTICE_4:
		FormatLangText(line, "#str_04288");
		break;
	case MSG_SUDDENDEATH:
		FormatLangText(line, "#str_04287");
		break;
	case MSG_FORCEREADY:
		FormatLangText(line, "#str_04286", PlayerName(parm1));
		// The event does more than print: it sets the flag on this machine's copy of the player,
		// which is how clients learn of a forced ready.
		if (axPlayer *player = PlayerAt(parm1)) {
			player->readyForced = true;
		}
		break;
	case MSG_NOTICE_9:
		FormatLangText(line, "#str_04285", PlayerName(parm1));
		break;
	case MSG_TIMELIMIT:
		FormatLangText(line, "#str_04284");
		break;
	case MSG_FRAGLIMIT:
		if (gameLocal.gameType == GAMETYPE_LAST_MAN) {
			FormatLangText(line, "#str_04283", PlayerName(parm1));
		} else if (gameLocal.gameType == GAMETYPE_TEAM_DM) {
			// In a team game parm1 is still a client number, and the team name comes from that
			// client's user info. The range check keeps a parm1 of -1 out of the array.
			const char *team = parm1 >= 0 && parm1 < MAX_CLIENTS ? gameLocal.userInfo[parm1].GetString("ui_team") : "";
			FormatLangText(line, "#str_04282", team);
		} else {
			FormatLangText(line, "#str_04281", PlayerName(parm1));
		}
		break;
	case MSG_TELEFRAGGED:
		FormatLangText(line, "#str_04290", PlayerName(parm1), PlayerName(parm2));
		break;
	case MSG_JOINTEAM:
		FormatLangText(line, "#str_04280", PlayerName(parm1), LangText(parm2 == 0 ? "#str_02499" : "#str_02500"));
		break;
	case MSG_LEADLOST:
		FormatLangText(line, "#str_06732");
		break;
	default:
		gameLocal.DPrintf("PrintMessageEvent: unknown message type %d\n", event);
		// Leaves before the send below, so an unknown event is neither shown nor passed on.
		return;
	}
	AddChatLine("%s", line.Text());
	if (!gameLocal.isClient) {
		unsigned char buffer[GAME_MESSAGE_BYTES];
		axBitMsg msg;
		BeginMessage(msg, buffer, GM_MESSAGE_EVENT);
		msg.WriteByte(event);
		// The mask turns -1 into 255, which ReadMessageEvent turns back; real parameters therefore
		// have to stay within 0..254.
		msg.WriteByte(parm1 & 0xff);
		msg.WriteByte(parm2 & 0xff);
		networkSystem->ServerSendReliableMessage(to, msg);
	}
}

void axMultiplayerGame::ReadMessageEvent(const axBitMsg &msg) {
	const int event = msg.ReadByte();
	const int parm1 = msg.ReadByte();
	const int parm2 = msg.ReadByte();
	// A byte of 255 stands for -1: no client, so no name.
	PrintMessageEvent(-1, event, parm1 == 255 ? -1 : parm1, parm2 == 255 ? -1 : parm2);
}

// Plays a sound here when it is meant for everyone (-1) or for the local client, and on the server
// also sends it. A given shader name wins over the event's own sound; SND_SHADER has no sound
// without one and is dropped.
void axMultiplayerGame::PlayAnnouncerSound(int to, int event, const char *shader) {
	if (event < 0 || event > SND_SHADER || (event == SND_SHADER && !shader)) {
		return;
	}
	if ((to == -1 || to == gameLocal.localClientNum) && gameLocal.gameSoundWorld) {
		// A client stamps the sound with realClientTime, the server with its game time.
		mpAnnouncer.Play(gameLocal.gameSoundWorld, shader ? shader : announcerSounds[event],
			gameLocal.isClient ? gameLocal.realClientTime : gameLocal.time);
	}
	if (!gameLocal.isClient) {
		SendAnnouncerSound(to, event, shader);
	}
}

// A named shader travels as a declaration index, a plain event as a single byte. The two use
// different message numbers, matched by ReadSoundIndex and ReadSoundEvent.
void axMultiplayerGame::SendAnnouncerSound(int to, int event, const char *shader) {
	unsigned char buffer[GAME_MESSAGE_BYTES];
	axBitMsg msg;
	if (shader) {
		const axSoundShader *sound = declManager->FindSound(shader);
		// A name with no sound declaration is not sent at all.
		if (!sound) {
			return;
		}
		BeginMessage(msg, buffer, GM_SOUND_INDEX);
		// The index is remapped for the receiver, and ReadSoundIndex maps it back to a local one
		// before looking up the name.
		msg.WriteLong(gameLocal.ServerRemapDecl(to, DECL_SOUND, sound->Index()));
	} else {
		BeginMessage(msg, buffer, GM_SOUND_EVENT);
		msg.WriteByte(event);
	}
	networkSystem->ServerSendReliableMessage(to, msg);
}

void axMultiplayerGame::ReadSoundEvent(const axBitMsg &msg) {
	const int event = msg.ReadByte();
	if (event >= SND_COUNT) {
		gameLocal.DPrintf("server sent announcer sound %d\n", event);
		return;
	}
	// No shader is passed, so the event alone has to name the sound.
	PlayAnnouncerSound(-1, event, nullptr);
}

void axMultiplayerGame::ReadSoundIndex(const axBitMsg &msg) {
	const int sent = msg.ReadLong();
	// A negative index, or one with no local counterpart, ends as -1 and nothing is played.
	const int index = sent >= 0 ? gameLocal.ClientRemapDecl(DECL_SOUND, sent) : -1;
	const axDecl *decl = index >= 0 ? declManager->DeclByIndex(DECL_SOUND, index, false) : nullptr;
	if (decl) {
		PlayAnnouncerSound(-1, SND_SHADER, decl->GetName());
	}
}

// Order, widths and signs have to match ReadSnapshotState field for field, since nothing in the
// stream marks where a field starts. Every record is written, used or not, so the block's layout
// does not depend on who is playing.
void axMultiplayerGame::WriteSnapshotState(axBitMsgDelta &msg) const {
	msg.WriteBits(matchState, 8);
	msg.WriteBits(tourneySeats[0], -SEAT_BITS);
	msg.WriteBits(tourneySeats[1], -SEAT_BITS);
	for (const mpPlayerRecord_t &record : clients) {
		// 8 signed bits hold -128 to 127, so 150 frags go out as 100 and clients show at most
		// that.
		msg.WriteBits(Clamp(record.frags, -100, 100), -SCORE_BITS);
		msg.WriteBits(Clamp(record.teamFrags, -100, 100), -SCORE_BITS);
		msg.WriteBits(Clamp(record.wins, 0, 100), WINS_BITS);
		msg.WriteBits(Clamp(record.ping, 0, 999), PING_BITS);
		msg.WriteBits(record.inGame ? 1 : 0, 1);
	}
}

// The fields after the state are read even when the state is refused, which keeps the rest of the
// stream aligned.
void axMultiplayerGame::ReadSnapshotState(const axBitMsgDelta &msg) {
	const int state = msg.ReadBits(8);
	// A value no state has keeps the one the client holds.
	if (state < STATE_COUNT && state != matchState) {
		gameLocal.DPrintf("%s -> %s\n", StateName(matchState), StateName(state));
		matchState = state;
		// Entering GAMEON is done once, on the change, not on each snapshot: the start time and
		// frag limit are taken and the player's ready setting goes back to "Not Ready".
		if (state == GAMEON) {
			matchStartTime = gameLocal.time;
			cvarSystem->SetCVarString("ui_ready", "Not Ready");
			userInfoThrottle[THROTTLE_READY] = 0;
			matchFragLimit = gameLocal.serverInfo.GetInt("si_fragLimit");
		}
	}
	tourneySeats[0] = msg.ReadBits(-SEAT_BITS);
	tourneySeats[1] = msg.ReadBits(-SEAT_BITS);
	for (mpPlayerRecord_t &record : clients) {
		record.frags = msg.ReadBits(-SCORE_BITS);
		record.teamFrags = msg.ReadBits(-SCORE_BITS);
		record.wins = msg.ReadBits(WINS_BITS);
		record.ping = msg.ReadBits(PING_BITS);
		record.inGame = msg.ReadBits(1) != 0;
	}
}

// Sends up to three messages to one client: the state with the other players' power-ups and
// spectating flags, the full server info, and the countdown's end if one is running.
void axMultiplayerGame::WriteInitialMessages(int clientNum) {
	unsigned char buffer[GAME_MESSAGE_BYTES];
	axBitMsg msg;
	BeginMessage(msg, buffer, GM_START_STATE);
	msg.WriteByte(matchState);
	msg.WriteLong(matchStartTime);
	msg.WriteShort(matchFragLimit);
	for (int i = 0; i < gameLocal.numClients; i++) {
		const axPlayer *player = PlayerAt(i);
		// The new client's own slot and slots without a player are left out, so each entry has to
		// carry its client number.
		if (i == clientNum || !player) {
			continue;
		}
		int powerUps = 0;
		for (int k = 0; k < MAX_POWERUP_BITS; k++) {
			if (player->PowerUpActive(k)) {
				// One bit per active power-up: numbers 0 and 2 give 1 + 4 = 5.
				powerUps |= 1 << k;
			}
		}
		msg.WriteShort(i);
		msg.WriteShort(powerUps);
		msg.WriteBits(player->spectating ? 1 : 0, 1);
	}
	msg.WriteShort(START_STATE_END);
	networkSystem->ServerSendReliableMessage(clientNum, msg);

	BeginMessage(msg, buffer, GM_SERVER_INFO);
	// With no base dictionary to compare against, the whole server info is written.
	msg.WriteDeltaDict(gameLocal.serverInfo, nullptr);
	networkSystem->ServerSendReliableMessage(clientNum, msg);

	if (matchState == COUNTDOWN) {
		BeginMessage(msg, buffer, GM_WARMUP_TIME);
		msg.WriteLong(countdownEndTime);
		networkSystem->ServerSendReliableMessage(clientNum, msg);
	}
}

// Reads what WriteInitialMessages wrote under GM_START_STATE, in the same order. A state out of
// range is ignored and the current one stays.
void axMultiplayerGame::ReadStartState(const axBitMsg &msg) {
	const int state = msg.ReadByte();
	if (state >= 0 && state < STATE_COUNT) {
		matchState = state;
	}
	matchStartTime = msg.ReadLong();
	matchFragLimit = msg.ReadShort();
	// A stream that ran out reads -1 and ends the list as the mark does.
	for (int client = msg.ReadShort(); client >= 0 && client < START_STATE_END; client = msg.ReadShort()) {
		// Both fields are read before the player is looked up; skipping them for a missing player
		// would make the next entry start in the wrong place.
		const int powerUps = msg.ReadShort();
		const bool spectating = msg.ReadBits(1) != 0;
		axPlayer *player = PlayerAt(client);
		if (!player) {
			continue;
		}
		for (int k = 0; k < MAX_POWERUP_BITS; k++) {
			if (powerUps & (1 << k)) {
				player->GivePowerUp(k, 0);
			}
		}
		player->Spectate(spectating);
	}
}

void axMultiplayerGame::ReadCountdownEnd(const axBitMsg &msg) {
	countdownEndTime = msg.ReadLong();
}

// The place counts from 1 for the front of the line, as SendTourneyLines numbers it.
void axMultiplayerGame::ReadTourneyLine(const axBitMsg &msg) {
	const int place = msg.ReadByte();
	if (axPlayer *player = gameLocal.GetLocalPlayer()) {
		player->tournamentLine = place;
	}
}
