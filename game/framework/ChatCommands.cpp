// The game's console commands of multiplayer play: chat to all or to the
// team, a line for the chat display, kicking and killing a client by name
// or number, and the client's voice chat.
#include "game/framework/ChatCommands.h"

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "lib/core/BitMsg.h"
#include "lib/text/CmdArgs.h"
#include "network/NetworkSystem.h"

namespace {

// A client's chat message fits this buffer: a name and a text cut to
// these lengths, with their terminators and the number byte.
constexpr int CHAT_MESSAGE_BYTES = 256;
constexpr int CHAT_NAME_BYTES = 120;
constexpr int CHAT_TEXT_BYTES = 128;

// The name this machine speaks under: its client's "ui_name", else "player".
const char *LocalSpeakerName() {
	const int local = gameLocal.localClientNum;
	if (local >= 0 && local < MAX_CLIENTS && gameLocal.entities[local]) {
		if (const axKeyValue *kv = gameLocal.userInfo[local].FindKey("ui_name")) {
			return kv->GetValue().Text();
		}
	}
	return "player";
}

void Say(const axCmdArgs &args, bool team) {
	const char *command = team ? "sayTeam" : "say";
	if (!gameLocal.isMultiplayer) {
		gameLocal.Printf("%s can only be used in a multiplayer game\n", command);
		return;
	}
	if (args.Argc() < 2) {
		gameLocal.Printf("usage: %s <text>\n", command);
		return;
	}
	axStr text = args.Args();
	if (text.Length() && text[text.Length() - 1] == '\n') {
		text.CapLength(text.Length() - 1);
	}
	if (gameLocal.isClient) {
		unsigned char buffer[CHAT_MESSAGE_BYTES];
		axBitMsg msg;
		msg.Init(buffer, sizeof(buffer));
		msg.BeginWriting();
		msg.WriteByte(team ? GM_TEAM_CHAT : GM_CHAT);
		msg.WriteString(LocalSpeakerName(), CHAT_NAME_BYTES);
		msg.WriteString(text.Text(), CHAT_TEXT_BYTES, false);
		networkSystem->ClientSendReliableMessage(msg);
		return;
	}
	const char *name = cvarSystem->GetCVarInteger("net_serverDedicated") ? "server" : LocalSpeakerName();
	gameLocal.mpGame.RouteChat(gameLocal.localClientNum, team, name, text.Text(), nullptr);
}

// Says the text at once as the "say" command would, the text one argument
// as it stands: a name in it can neither end the command nor start one,
// nor name a setting to expand.
void SayNow(const axStr &text) {
	axCmdArgs args;
	args.AppendArg("say");
	args.AppendArg(text.Text());
	Say(args, false);
}

} // namespace

void Cmd_Say_f(const axCmdArgs &args) {
	Say(args, false);
}

void Cmd_SayTeam_f(const axCmdArgs &args) {
	Say(args, true);
}

void Cmd_AddChatLine_f(const axCmdArgs &args) {
	gameLocal.mpGame.AddChatLine("%s", args.Argv(1));
}

void Cmd_GameKick_f(const axCmdArgs &args) {
	if (!gameLocal.isMultiplayer) {
		gameLocal.Printf("kick can only be used in a multiplayer game\n");
		return;
	}
	if (gameLocal.isClient) {
		gameLocal.Printf("You have no such power. This is a server command\n");
		return;
	}
	const axPlayer *target = gameLocal.GetClientByCmdArgs(args);
	if (!target) {
		gameLocal.Printf("usage: kick <client nickname> or kick <client index>\n");
		return;
	}
	const int client = target->entityNumber;
	SayNow(axStr::FormatRotating("kicking out client %d '%s^0'", client, gameLocal.userInfo[client].GetString("ui_name")));
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, axStr::FormatRotating("kick %d\n", client));
}

void Cmd_Kill_f(const axCmdArgs &args) {
	if (!gameLocal.isMultiplayer) {
		if (axPlayer *player = gameLocal.GetLocalPlayer()) {
			player->Kill(false, false);
		}
		return;
	}
	if (gameLocal.isClient) {
		unsigned char buffer[GAME_MESSAGE_BYTES];
		axBitMsg msg;
		msg.Init(buffer, sizeof(buffer));
		msg.BeginWriting();
		msg.WriteBits(GM_KILL, 8);
		networkSystem->ClientSendReliableMessage(msg);
		return;
	}
	axPlayer *target = gameLocal.GetClientByCmdArgs(args);
	if (!target) {
		axLib::common->Printf("kill <client nickname> or kill <client index>\n");
		return;
	}
	target->Kill(false, false);
	SayNow(axStr::FormatRotating("killed client %d '%s^0'", target->entityNumber,
		gameLocal.userInfo[target->entityNumber].GetString("ui_name")));
}

void Cmd_VoiceChat_f(const axCmdArgs &args) {
	gameLocal.mpGame.VoiceChatCommand(args, false);
}

void Cmd_VoiceChatTeam_f(const axCmdArgs &args) {
	gameLocal.mpGame.VoiceChatCommand(args, true);
}
