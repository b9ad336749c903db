// The chat lines every machine shows, the server's routing of a line to
// everyone, the spectators or a team, the voice phrases of the player's
// definition, and the client's limit on how quickly three settings change.
#include "game/MultiplayerGame.h"

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "framework/services/UserInterface.h"
#include "lib/core/BitMsg.h"
#include "lib/core/ControlChars.h"
#include "lib/text/CmdArgs.h"
#include "lib/text/LangDict.h"
#include "network/NetworkSystem.h"
#include "framework/services/SoundSystem.h"

namespace {

// One fade step at most this often.
constexpr int CHAT_FADE_MSEC = 400;
constexpr int VOICE_THROTTLE_MSEC = 1000;

// A setting the player may not change again until its pause has run out. The label is a language
// key, looked up only when the refusal line is built.
struct throttledSetting_t {
	const char *name;
	const char *label;
	int pauseMsec;
};
// The row number is also the index into userInfoThrottle, so rows must keep the order of the
// THROTTLE_ constants. EnterState clears the ready row through THROTTLE_READY.
const throttledSetting_t THROTTLED_SETTINGS[axMultiplayerGame::THROTTLE_COUNT] = {
	{"ui_spectate", "#str_06738", 8000},
	{"ui_ready", "#str_06737", 5000},
	{"ui_team", "#str_01991", 5000},
};

const char *Lang(const char *key) {
	return axLib::common->GetLanguageDict()->GetString(key);
}

// The result can be null; callers test it, or call VoicePhraseKey first, which does.
const axDict *VoiceDefinition() {
	return gameLocal.FindEntityDefDict("player_vornmarine", false);
}

// No size is passed, so the buffer must hold at least GAME_MESSAGE_BYTES.
void InitChatMessage(axBitMsg &msg, unsigned char *buffer, int number) {
	msg.Init(buffer, GAME_MESSAGE_BYTES);
	msg.BeginWriting();
	msg.WriteByte(number);
}

// A text read whole: false when the message ends before its terminator.
bool ReadWholeString(const axBitMsg &msg, char *buffer, int size) {
	const int start = msg.GetReadCount();
	msg.ReadString(buffer, size);
	const int end = msg.GetReadCount();
	// A message with nothing left leaves end equal to start. That must be tested first: the byte
	// before end would then be the previous field's terminator and would pass.
	return end > start && (msg.GetData()[end - 1] == 0 || msg.GetData()[end - 1] == 255);
}

} // namespace

// Ages the lines by at most one step per call, however much time has passed, and rewrites the
// GUI's state only when chatChanged is set. A quiet chat costs just the redraw.
void axMultiplayerGame::UpdateChatGui() {
	if (!chatGui) {
		return;
	}
	// The shown lines are the chatCount newest, oldest first.
	const int first = chatNext - chatCount;
	if (gameLocal.time - lastChatTime > CHAT_FADE_MSEC) {
		int gone = 0;
		for (int j = 0; j < chatCount; j++) {
			// The sum can be negative and % keeps the sign, hence the second addition: with 5
			// slots, -2 % 5 is -2, and adding 5 gives slot 3.
			chatLine_t &line = chatLines[((first + j) % CHAT_LINES + CHAT_LINES) % CHAT_LINES];
			line.fade--;
			if (line.fade < 0) {
				gone++;
			}
		}
		// Lowering the count drops lines from the oldest end, so this relies on older lines
		// running out first. With chatNext 7 and chatCount 3 the lines start at 4; one gone leaves
		// 2, starting at 5.
		chatCount -= gone;
		chatChanged = true;
		lastChatTime = gameLocal.time;
	}
	if (chatChanged) {
		const int start = chatNext - chatCount;
		int j = 0;
		for (; j < chatCount; j++) {
			const chatLine_t &line = chatLines[((start + j) % CHAT_LINES + CHAT_LINES) % CHAT_LINES];
			chatGui->SetStateString(axStr::FormatRotating("chat%i", j), line.text.Text());
			// A line keeps alpha 4 until its fade falls below 4, then dims through 3, 2 and 1 to
			// 0. It leaves the list one step later, at -1.
			chatGui->SetStateInt(axStr::FormatRotating("alpha%i", j), line.fade < 4 ? line.fade : 4);
		}
		// Slots past the last line are blanked, or the GUI would go on showing text that has
		// expired.
		for (; j < CHAT_LINES; j++) {
			chatGui->SetStateString(axStr::FormatRotating("chat%i", j), "");
		}
		chatGui->Activate(true, gameLocal.time);
		chatChanged = false;
	}
	chatGui->Redraw(gameLocal.time);
}

// A clientNum of -1 is a line without a sender: it gets no prefix and goes to everyone. Any other
// number must belong to a player, or the line is dropped.
void axMultiplayerGame::RouteChat(int clientNum, bool team, const char *name, const char *text, const char *sound) {
	enum { TO_ALL, TO_SPECTATORS, TO_TEAM } mode = TO_ALL;
	const char *prefix = nullptr;
	const axPlayer *sender = nullptr;
	if (clientNum != -1) {
		sender = PlayerAt(clientNum);
		if (!sender) {
			return;
		}
		if (sender->spectating) {
			prefix = "spectating";
			if (team) {
				mode = TO_SPECTATORS;
			} else if (!g_spectatorChat.GetBool() && (matchState == GAMEON || matchState == SUDDENDEATH)) {
				// While a match is being played, spectators reach only each other unless
				// g_spectatorChat allows more.
				mode = TO_SPECTATORS;
			}
		} else if (team) {
			prefix = "team";
			mode = TO_TEAM;
		}
	}
	const axStr shown = prefix ? axStr(axStr::FormatRotating("(%s) %s", prefix, name)) : axStr(name);

	unsigned char buffer[GAME_MESSAGE_BYTES];
	axBitMsg msg;
	InitChatMessage(msg, buffer, GM_CHAT);
	msg.WriteString(shown.Text(), CHAT_FIELD_BYTES);
	msg.WriteString(text, CHAT_FIELD_BYTES, false);

	// The machine running this code gets the line and the sound directly, both here and in the
	// loop below; the others get them by message.
	if (mode == TO_ALL) {
		AddChatLine("%s^0: %s", shown.Text(), text);
		networkSystem->ServerSendReliableMessage(-1, msg);
		if (sound) {
			if (gameLocal.gameSoundWorld) {
				gameLocal.gameSoundWorld->PlayShaderDirectly(sound);
			}
			SendAnnouncerSound(-1, SND_SHADER, sound);
		}
		return;
	}
	for (int i = 0; i < gameLocal.numClients; i++) {
		const axPlayer *to = PlayerAt(i);
		// sender cannot be null here: without one the mode stays TO_ALL, which has already
		// returned.
		if (!to || (mode == TO_SPECTATORS ? !to->spectating : to->team != sender->team)) {
			continue;
		}
		if (sound) {
			if (i == gameLocal.localClientNum) {
				if (gameLocal.gameSoundWorld) {
					gameLocal.gameSoundWorld->PlayShaderDirectly(sound);
				}
			} else {
				SendAnnouncerSound(i, SND_SHADER, sound);
			}
		}
		if (i == gameLocal.localClientNum) {
			AddChatLine("%s^0: %s", shown.Text(), text);
		} else {
			networkSystem->ServerSendReliableMessage(i, msg);
		}
	}
}

void axMultiplayerGame::ReceiveClientChat(int clientNum, bool team, const axBitMsg &msg) {
	char claimed[CHAT_FIELD_BYTES];
	char text[CHAT_FIELD_BYTES];
	if (!ReadWholeString(msg, claimed, sizeof(claimed)) || !ReadWholeString(msg, text, sizeof(text))) {
		gameLocal.Printf("client %d: bad message: chat cut short\n", clientNum);
		return;
	}
	// A line break or a terminal's escape would forge lines on every console.
	axControlChars::Remove(claimed);
	axControlChars::Remove(text);
	// PlayerAt also checks the range of clientNum, so it has to come before userInfo is indexed.
	const axPlayer *sender = PlayerAt(clientNum);
	if (!sender) {
		gameLocal.Printf("client %d: chat from a slot without a player - ignored\n", clientNum);
		return;
	}
	// The name field is the sender's word: the line goes under its own name.
	const char *own = gameLocal.userInfo[clientNum].GetString("ui_name");
	if (axStr::Compare(claimed, own)) {
		gameLocal.Printf("client %d: chat under the name '%s' - sent as '%s'\n", clientNum, claimed, own);
	}
	RouteChat(clientNum, team, own, text, nullptr);
}

// Walks the snd_voc_ keys in the definition's order, so index 2 is the third match. A negative
// index or one past the last key gives null.
const char *axMultiplayerGame::VoicePhraseKey(int index) {
	const axDict *def = VoiceDefinition();
	if (!def || index < 0) {
		return nullptr;
	}
	const axKeyValue *kv = def->MatchPrefix("snd_voc_");
	for (int i = 0; kv && i < index; i++) {
		kv = def->MatchPrefix("snd_voc_", kv);
	}
	return kv ? kv->GetKey().Text() : nullptr;
}

// Sends the phrase's position among the snd_voc_ keys, not its text. ProcessVoiceChat counts the
// same way, so both machines need these keys in the same order.
void axMultiplayerGame::VoiceChatCommand(const axCmdArgs &args, bool team) {
	if (!gameLocal.isMultiplayer) {
		gameLocal.Printf("clientVoiceChat: only valid in multiplayer\n");
		return;
	}
	if (args.Argc() != 2) {
		gameLocal.Printf("clientVoiceChat: bad args\n");
		return;
	}
	if (gameLocal.realClientTime < voiceThrottle) {
		return;
	}
	const axDict *def = VoiceDefinition();
	int index = 0;
	const axKeyValue *kv = def ? def->MatchPrefix("snd_voc_") : nullptr;
	for (; kv; kv = def->MatchPrefix("snd_voc_", kv), index++) {
		if (!kv->GetValue().CompareNoCase(args.Argv(1))) {
			break;
		}
	}
	if (!kv) {
		gameLocal.Printf("Voice command not found: %s\n", args.Argv(1));
		return;
	}
	// The pause starts only once a phrase is found, so a mistyped one costs nothing.
	voiceThrottle = gameLocal.realClientTime + VOICE_THROTTLE_MSEC;
	unsigned char buffer[GAME_MESSAGE_BYTES];
	axBitMsg msg;
	InitChatMessage(msg, buffer, GM_VOICE_CHAT);
	msg.WriteLong(index);
	msg.WriteBits(team ? 1 : 0, 1);
	networkSystem->ClientSendReliableMessage(msg);
}

void axMultiplayerGame::ProcessVoiceChat(int clientNum, bool team, int index) {
	axPlayer *sender = PlayerAt(clientNum);
	if (!sender || sender->spectating) {
		return;
	}
	const char *key = VoicePhraseKey(index);
	if (!key) {
		gameLocal.Printf("ProcessVoiceChat: unknown chat index %d\n", index);
		return;
	}
	const axDict *def = VoiceDefinition();
	// Skipping the four characters of "snd_" pairs sound and text: "snd_voc_x" leads to
	// "txt_voc_x".
	const char *text = def->GetString(axStr::FormatRotating("txt_%s", key + 4));
	const char *name = gameLocal.userInfo[clientNum].GetString("ui_name");
	if (!team && matchState != COUNTDOWN && matchState != GAMEREVIEW) {
		// The phrase is played from the player's entity, so RouteChat is given no sound; otherwise
		// it would be heard twice.
		sender->StartSound(key, SCHANNEL_ANY, 0, true, nullptr);
		RouteChat(clientNum, false, name, text, nullptr);
	} else {
		RouteChat(clientNum, team, name, text, def->GetString(key));
	}
}

// Compares each setting's value in the user info with its console variable. A difference is either
// let through, which starts a new pause, or undone.
void axMultiplayerGame::ThrottleUserInfo() {
	const int local = gameLocal.localClientNum;
	if (local < 0 || local >= MAX_CLIENTS) {
		return;
	}
	const axDict &info = gameLocal.userInfo[local];
	for (int i = 0; i < THROTTLE_COUNT; i++) {
		const throttledSetting_t &setting = THROTTLED_SETTINGS[i];
		const char *sent = info.GetString(setting.name);
		if (!axStr::CompareNoCase(sent, cvarSystem->GetCVarString(setting.name))) {
			continue;
		}
		if (gameLocal.realClientTime >= userInfoThrottle[i]) {
			userInfoThrottle[i] = gameLocal.time + setting.pauseMsec;
			continue;
		}
		// The added 1 keeps a remainder below a second from showing as 0: 3500 ms left reads as 4,
		// 200 ms as 1.
		const int seconds = (userInfoThrottle[i] - gameLocal.time) / 1000 + 1;
		AddChatLine(Lang("#str_04299"), Lang(setting.label), seconds);
		// Putting the old value back makes the two equal again, so the refusal is not repeated on
		// the next call.
		cvarSystem->SetCVarString(setting.name, sent);
	}
}
