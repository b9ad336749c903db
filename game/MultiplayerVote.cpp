// Votes: a client calls one on a setting or an action, every player answers
// within 20 seconds, and a majority has the server carry it out 2 seconds
// after it passed. The server checks every call against the kind's range:
// a vote only ever runs one of the fixed commands below.
#include "game/MultiplayerGame.h"

#include <cstdlib>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/CmdSystem.h"
#include "framework/filesystem/FileSystem.h"
#include "game/GameLocal.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "lib/core/BitMsg.h"
#include "lib/core/SafePath.h"
#include "lib/text/LangDict.h"
#include "network/NetworkSystem.h"
#include "framework/services/SoundSystem.h"

namespace {

// A vote's window, and the pause before a passed one is carried out.
constexpr int VOTE_TIME_MSEC = 20000;
// Counted from the moment the majority is found, in milliseconds of game time.
constexpr int VOTE_EXECUTE_DELAY_MSEC = 2000;
// The server keeps this much of a vote's argument.
constexpr int VOTE_ARGUMENT_BYTES = 1024;
// The order matters: a vote may name a type by its index, so 0 is "braskDM" and 3 is "Last Man".
// CallVote's bound of 4 has to follow the length of this list.
const char *const VOTE_GAME_TYPES[] = {"braskDM", "Tourney", "Team DM", "Last Man"};
// The announcements of a vote, played on this machine only.

const char *Lang(const char *key) {
	return axLib::common->GetLanguageDict()->GetString(key);
}

// Sends nothing, since OpenVote and ReportVote run on the server and on each client, and each
// plays its own sound.
void PlayHere(int event) {
	if (gameLocal.gameSoundWorld) {
		gameLocal.gameSoundWorld->PlayShaderDirectly(axMultiplayerGame::announcerSounds[event]);
	}
}

void InitVoteMessage(axBitMsg &msg, unsigned char *buffer, int number) {
	msg.Init(buffer, GAME_MESSAGE_BYTES);
	msg.BeginWriting();
	msg.WriteByte(number);
}

// A whole decimal number and nothing else: votes take no "1e3" or "12abc".
bool ParseVoteNumber(const char *text, int &value) {
	// strtol would read an empty text as 0 with nothing left over, so it is refused first.
	if (!text[0]) {
		return false;
	}
	char *end = nullptr;
	const long parsed = strtol(text, &end, 10);
	// "12abc" stops at the "a" and is refused. The limits also catch overflow, where strtol
	// returns the largest or smallest long, and keep the cast to int exact. On refusal value is
	// left unchanged.
	if (*end || parsed < -1000000 || parsed > 1000000) {
		return false;
	}
	value = static_cast<int>(parsed);
	return true;
}

// The map declaration whose "path" is the text, ignoring case.
const axDict *FindMapByPath(const char *path) {
	const int count = axLib::fileSystem->GetNumMaps();
	for (int i = 0; i < count; i++) {
		const axDict *decl = axLib::fileSystem->GetMapDecl(i);
		if (decl && !axStr::CompareNoCase(decl->GetString("path"), path)) {
			return decl;
		}
	}
	return nullptr;
}

// The declared map a vote names, when its level "maps/<name>.map" is there;
// the name from the wire is only compared, never a path.
const axDict *VotableMap(const char *name) {
	// An empty name or one that is not a relative path is refused before any declaration is
	// compared.
	const axDict *decl = name[0] && IsSafeRelativePath(name) ? FindMapByPath(name) : nullptr;
	if (!decl) {
		return nullptr;
	}
	const char *path = decl->GetString("path");
	const axStr level = axStr::FormatRotating("maps/%s.map", path);
	// The path from the declaration is checked too, and a declared map whose level file is not
	// found counts as no map.
	return IsSafeRelativePath(path) && axLib::fileSystem->FindFile(level.Text()) != FILE_NOT_FOUND ? decl : nullptr;
}

} // namespace

// The server calls CallVote directly; a client sends the kind and argument, which reach the same
// function through HandleVoteCall, so both meet the same checks.
void axMultiplayerGame::RequestVote(int kind, const char *argument) {
	// A listen server's own player calls it here.
	if (!gameLocal.isClient) {
		CallVote(gameLocal.localClientNum, kind, argument);
		return;
	}
	unsigned char buffer[GAME_MESSAGE_BYTES];
	axBitMsg msg;
	InitVoteMessage(msg, buffer, GM_CALL_VOTE);
	msg.WriteByte(kind);
	msg.WriteString(argument);
	networkSystem->ClientSendReliableMessage(msg);
}

void axMultiplayerGame::HandleVoteCall(int clientNum, const axBitMsg &msg) {
	const int kind = msg.ReadByte();
	char argument[VOTE_ARGUMENT_BYTES];
	msg.ReadString(argument, sizeof(argument));
	CallVote(clientNum, kind, argument);
}

// Returns true only when a vote was opened. The checks go from the caller to the running vote, the
// kind and its argument, and no vote state is written until all have passed, so a refusal leaves
// everything as it was.
bool axMultiplayerGame::CallVote(int clientNum, int kind, const char *argument) {
	if (clientNum < 0 || clientNum >= MAX_CLIENTS || !PlayerAt(clientNum)) {
		gameLocal.Printf("client %d: called a vote from a slot without a player - ignored\n", clientNum);
		return false;
	}
	// Each refusal answers the caller alone and is printed here.
	auto refuse = [clientNum](const char *text, const char *line, const char *value) {
		// Always returns false, so a refusal can be a single return. A line with only the client
		// number in its format ignores the extra value, which is why some callers pass an empty
		// one.
		gameLocalObject.SendChatMessage(clientNum, "server", text);
		gameLocal.Printf(line, clientNum, value);
		return false;
	};
	if (voteKind != VOTE_NONE) {
		return refuse(Lang("#str_04273"), "client %d: called vote while voting already in progress - ignored\n", "");
	}
	// Checked before the shift below, which needs a kind that is not negative.
	if (kind < 0 || kind >= VOTE_COUNT) {
		gameLocalObject.SendChatMessage(clientNum, "server", axStr::FormatRotating(Lang("#str_04297"), kind));
		gameLocal.Printf("client %d: unknown vote index %d\n", clientNum, kind);
		return false;
	}
	// A set bit forbids the kind of that number: a value of 5 (1 + 4) forbids kinds 0 and 2.
	if (g_voteFlags.GetInteger() & (1 << kind)) {
		gameLocal.Printf("client %d: called a vote of kind %d, which this server does not allow\n", clientNum, kind);
		return false;
	}
	const axDict &info = gameLocal.serverInfo;
	int number = 0;
	axStr text;
	axStr chosen;
	switch (kind) {
	case VOTE_RESTART:
		text = Lang("#str_04271");
		break;
	case VOTE_TIMELIMIT:
		// The limits are the setting's own, so what CarryOutVote later sets is within its range.
		if (!ParseVoteNumber(argument, number) || number < si_timeLimit.GetMinValue() ||
			number > si_timeLimit.GetMaxValue()) {
			return refuse(Lang("#str_04269"), "client %d: timelimit value out of range for vote: %s\n", argument);
		}
		if (number == info.GetInt("si_timeLimit")) {
			return refuse(Lang("#str_04270"), "client %d: already at the voted Time Limit\n", "");
		}
		// The parsed number is stored, not the caller's text, so " 15" and "15" both become "15".
		chosen = axStr::FormatRotating("%d", number);
		text = axStr::FormatRotating(Lang("#str_04268"), number);
		break;
	case VOTE_FRAGLIMIT:
		if (!ParseVoteNumber(argument, number) || number < si_fragLimit.GetMinValue() ||
			number > si_fragLimit.GetMaxValue()) {
			return refuse(Lang("#str_04266"), "client %d: fraglimit value out of range for vote: %s\n", argument);
		}
		if (number == info.GetInt("si_fragLimit")) {
			return refuse(Lang("#str_04267"), "client %d: already at the voted Frag Limit\n", "");
		}
		chosen = axStr::FormatRotating("%d", number);
		text = axStr::FormatRotating(Lang("#str_04303"),
			Lang(gameLocal.gameType == GAMETYPE_LAST_MAN ? "#str_04264" : "#str_04265"), number);
		break;
	case VOTE_GAMETYPE: {
		// A number names one of the four types; any other text must be one.
		const char *type = nullptr;
		// "2" picks "Team DM". Text that is no number from 0 to 3 is compared with the names,
		// ignoring case.
		if (ParseVoteNumber(argument, number) && number >= 0 && number < 4) {
			type = VOTE_GAME_TYPES[number];
		} else {
			for (const char *name : VOTE_GAME_TYPES) {
				if (!axStr::CompareNoCase(name, argument)) {
					type = name;
				}
			}
		}
		if (!type) {
			gameLocalObject.SendChatMessage(clientNum, "server", axStr::FormatRotating(Lang("#str_04297"), kind));
			gameLocal.Printf("client %d: no game type named '%s' - vote refused\n", clientNum, argument);
			return false;
		}
		if (!axStr::CompareNoCase(type, info.GetString("si_gameType"))) {
			return refuse(Lang("#str_04259"), "client %d: already at the voted Game Type\n", "");
		}
		// Kept in the list's spelling, whatever case the caller used.
		chosen = type;
		text = axStr::FormatRotating(Lang("#str_04258"), type);
		break;
	}
	case VOTE_KICK: {
		if (!ParseVoteNumber(argument, number) || number < 0 || number >= MAX_CLIENTS ||
			!PlayerAt(number)) {
			gameLocalObject.SendChatMessage(clientNum, "server", axStr::FormatRotating(Lang("#str_04297"), kind));
			gameLocal.Printf("client %d: kick vote for client '%s', which holds no player - refused\n", clientNum, argument);
			return false;
		}
		// The player on the server's own machine cannot be voted out.
		if (number == gameLocal.localClientNum) {
			return refuse(Lang("#str_04257"), "client %d: called kick for the server host\n", "");
		}
		chosen = axStr::FormatRotating("%d", number);
		text = axStr::FormatRotating(Lang("#str_04302"), number, gameLocal.userInfo[number].GetString("ui_name"));
		break;
	}
	case VOTE_MAP: {
		if (strstr(info.GetString("si_map"), argument)) {
			return refuse(axStr::FormatRotating(Lang("#str_04295"), argument),
				"client %d: already running the voted map: %s\n", argument);
		}
		const axDict *map = VotableMap(argument);
		if (!map) {
			return refuse(axStr::FormatRotating(Lang("#str_04296"), argument), "client %d: map not found: %s\n", argument);
		}
		// The stored value is the declaration's path and not the text that was sent.
		chosen = map->GetString("path");
		text = axStr::FormatRotating(Lang("#str_04256"), Lang(map->GetString("name")));
		break;
	}
	case VOTE_SPECTATORS:
		// The text depends on the current setting, since carrying out this vote flips it.
		text = Lang(si_spectators.GetBool() ? "#str_04255" : "#str_04254");
		break;
	case VOTE_NEXTMAP:
		text = Lang("#str_04272");
		break;
	}

	// From here the vote is on. The caller counts as one yes, so the tally starts at 1 to 0.
	voteKind = kind;
	yesVotes = 1.0f;
	noVotes = 0.0f;
	voteArgument = chosen;
	voteDeadline = gameLocal.time + VOTE_TIME_MSEC;
	// Zero means not yet passed; TallyVotes sets a time here when the majority is reached.
	voteExecuteTime = 0;
	// Fixes who takes part: the caller has answered, other players are waited for, and empty slots
	// are marked NONE so that they do not count as voters.
	for (int i = 0; i < MAX_CLIENTS; i++) {
		if (i >= gameLocal.numClients || !PlayerAt(i)) {
			clients[i].voteState = PLAYER_VOTE_NONE;
		} else {
			clients[i].voteState = i == clientNum ? PLAYER_VOTE_YES : PLAYER_VOTE_WAIT;
		}
	}
	OpenVote(clientNum, text.Text());
	return true;
}

// Shows a new vote on every machine. The server comes from CallVote and passes the caller and text
// on; a client comes from ReadStartVote.
void axMultiplayerGame::OpenVote(int clientNum, const char *text) {
	if (!gameLocal.isClient) {
		unsigned char buffer[GAME_MESSAGE_BYTES];
		axBitMsg msg;
		InitVoteMessage(msg, buffer, GM_START_VOTE);
		msg.WriteByte(clientNum);
		msg.WriteString(text);
		networkSystem->ServerSendReliableMessage(-1, msg);
	}
	voteText = text;
	const char *caller = clientNum >= 0 && clientNum < MAX_CLIENTS ? gameLocal.userInfo[clientNum].GetString("ui_name") : "";
	AddChatLine("%s", axStr::FormatRotating(Lang("#str_04279"), caller));
	PlayHere(SND_VOTE);
	// The caller has already answered yes and is not asked again.
	localVoted = clientNum == gameLocal.localClientNum;
	if (gameLocal.isClient) {
		// The message does not carry the kind, so any value but VOTE_NONE will do on a client: it
		// only marks a vote as running, which ReportVote needs to show updates.
		voteKind = VOTE_RESTART;
		yesVotes = 1.0f;
		noVotes = 0.0f;
	}
}

void axMultiplayerGame::ReadStartVote(const axBitMsg &msg) {
	const int caller = msg.ReadByte();
	char text[VOTE_ARGUMENT_BYTES];
	msg.ReadString(text, sizeof(text));
	OpenVote(caller, text);
}

// On a client this only notes the answer locally and sends it; counting and refusing happen on the
// server.
void axMultiplayerGame::CastVote(int clientNum, bool yes) {
	if (clientNum == gameLocal.localClientNum) {
		localVoted = true;
	}
	if (gameLocal.isClient) {
		unsigned char buffer[GAME_MESSAGE_BYTES];
		axBitMsg msg;
		InitVoteMessage(msg, buffer, GM_CAST_VOTE);
		msg.WriteByte(yes ? 1 : 0);
		networkSystem->ClientSendReliableMessage(msg);
		return;
	}
	if (clientNum < 0 || clientNum >= MAX_CLIENTS) {
		return;
	}
	if (voteKind == VOTE_NONE) {
		gameLocalObject.SendChatMessage(clientNum, "server", Lang("#str_04275"));
		gameLocal.Printf("client %d: cast vote while no vote in progress\n", clientNum);
		return;
	}
	// Only WAIT may answer, so each voter counts once. It also turns away the caller, who starts
	// as YES, and slots marked NONE.
	if (clients[clientNum].voteState != PLAYER_VOTE_WAIT) {
		gameLocalObject.SendChatMessage(clientNum, "server", Lang("#str_04274"));
		gameLocal.Printf("client %d: cast vote - vote %d != PLAYER_VOTE_WAIT\n", clientNum, clients[clientNum].voteState);
		return;
	}
	if (yes) {
		yesVotes += 1.0f;
		clients[clientNum].voteState = PLAYER_VOTE_YES;
	} else {
		noVotes += 1.0f;
		clients[clientNum].voteState = PLAYER_VOTE_NO;
	}
	// VOTE_UPDATE only brings the totals up to date on clients; it prints no line.
	ReportVote(VOTE_UPDATE, static_cast<int>(yesVotes), static_cast<int>(noVotes));
}

// The voter is the client number given by the caller, not something read from the message.
void axMultiplayerGame::ReadCastVote(int clientNum, const axBitMsg &msg) {
	CastVote(clientNum, msg.ReadByte() != 0);
}

// Shared by both sides: the server sends the status and totals, then each machine shows the
// result. Only clients take the totals over; on the server the counts belong to CastVote and
// CallVote.
void axMultiplayerGame::ReportVote(int status, int yes, int no) {
	if (!gameLocal.isClient) {
		unsigned char buffer[GAME_MESSAGE_BYTES];
		axBitMsg msg;
		InitVoteMessage(msg, buffer, GM_UPDATE_VOTE);
		msg.WriteByte(status);
		msg.WriteByte(yes);
		msg.WriteByte(no);
		networkSystem->ServerSendReliableMessage(-1, msg);
	}
	// No line or sound without a running vote, so a caller that wants the result shown has to
	// clear voteKind after this call.
	if (voteKind == VOTE_NONE) {
		return;
	}
	switch (status) {
	case VOTE_FAILED:
		AddChatLine("%s", Lang("#str_04278"));
		PlayHere(SND_VOTE_FAILED);
		break;
	case VOTE_PASSED:
		AddChatLine("%s", Lang("#str_04277"));
		PlayHere(SND_VOTE_PASSED);
		break;
	case VOTE_ABORTED:
		AddChatLine("%s", Lang("#str_04276"));
		break;
	default:
		break;
	}
	if (gameLocal.isClient) {
		// PASSED is not in this list: a client keeps the vote open through the delay until RESET
		// arrives.
		if (status == VOTE_FAILED || status == VOTE_ABORTED || status == VOTE_RESET) {
			voteKind = VOTE_NONE;
		}
		yesVotes = static_cast<float>(yes);
		noVotes = static_cast<float>(no);
	}
}

void axMultiplayerGame::ReadUpdateVote(const axBitMsg &msg) {
	const int status = msg.ReadByte();
	const int yes = msg.ReadByte();
	const int no = msg.ReadByte();
	ReportVote(status, yes, no);
}

// Moves the running vote on by one step: carries out a passed one when its pause is over, or else
// checks for a majority, a defeat or the deadline.
void axMultiplayerGame::TallyVotes() {
	if (voteKind == VOTE_NONE) {
		return;
	}
	// Once passed, the vote is no longer counted, so answers during the pause change the totals
	// but not the result.
	if (voteExecuteTime) {
		if (gameLocal.time > voteExecuteTime) {
			voteExecuteTime = 0;
			// Clients are told before the action runs, since it may restart the map. voteKind has
			// to survive until CarryOutVote has used it and is cleared only then.
			ReportVote(VOTE_RESET, 0, 0);
			CarryOutVote();
			voteKind = VOTE_NONE;
		}
		return;
	}
	float voters = 0.0f;
	for (int i = 0; i < gameLocal.numClients && i < MAX_CLIENTS; i++) {
		// Counts everyone taking part, answered or not, so silence weighs against a majority.
		if (PlayerAt(i) && clients[i].voteState != PLAYER_VOTE_NONE) {
			voters += 1.0f;
		}
	}
	// Also keeps the divisions below away from zero.
	if (voters == 0.0f) {
		voteKind = VOTE_NONE;
		ReportVote(VOTE_ABORTED, static_cast<int>(yesVotes), static_cast<int>(noVotes));
		return;
	}
	// More than half is needed. With 4 voters, 2 yes give 0.5 and the vote goes on; 3 yes give
	// 0.75 and it passes. A lone caller has 1 of 1 and passes at the first tally.
	if (yesVotes / voters > 0.5f) {
		ReportVote(VOTE_PASSED, static_cast<int>(yesVotes), static_cast<int>(noVotes));
		voteExecuteTime = gameLocal.time + VOTE_EXECUTE_DELAY_MSEC;
		return;
	}
	// Half against is enough to fail, since yes can then no longer exceed half: with 4 voters, 2
	// no end it early. The majority was tested first, so a vote that has one passes even after the
	// deadline.
	if (gameLocal.time > voteDeadline || noVotes / voters >= 0.5f) {
		ReportVote(VOTE_FAILED, static_cast<int>(yesVotes), static_cast<int>(noVotes));
		voteKind = VOTE_NONE;
	}
}

// Turns the kind and the stored argument into a fixed action. CallVote has already checked and
// normalised the argument, so atoi here reads digits that it printed itself.
void axMultiplayerGame::CarryOutVote() {
	// The settings refresh: "nextMap" when the new settings need another map.
	auto refreshSettings = []() {
		// Asked before rescanSI, which runs at once, so the answer reflects the state before the
		// rescan. nextMap is only appended and runs after it.
		const bool needMap = gameLocalObject.NeedMapChange();
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "rescanSI");
		if (needMap) {
			cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "nextMap\n");
		}
	};
	switch (voteKind) {
	case VOTE_RESTART:
		gameLocalObject.ServerMapRestart();
		break;
	case VOTE_TIMELIMIT:
		si_timeLimit.SetInteger(atoi(voteArgument.Text()));
		refreshSettings();
		break;
	case VOTE_FRAGLIMIT:
		si_fragLimit.SetInteger(atoi(voteArgument.Text()));
		refreshSettings();
		break;
	case VOTE_GAMETYPE:
		si_gameType.SetString(voteArgument.Text());
		gameLocalObject.ServerMapRestart();
		break;
	case VOTE_KICK:
		// Just a decimal number goes into the command, never text from the caller.
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, axStr::FormatRotating("kick %d", atoi(voteArgument.Text())));
		break;
	case VOTE_MAP:
		si_map.SetString(voteArgument.Text());
		gameLocalObject.ServerMapRestart();
		break;
	case VOTE_SPECTATORS:
		// Flips whatever the setting is now, so no argument is stored for this kind.
		si_spectators.SetBool(!si_spectators.GetBool());
		refreshSettings();
		break;
	case VOTE_NEXTMAP:
		// Appended to the command buffer instead of run at once, so TallyVotes can finish and
		// clear voteKind first.
		cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "serverNextMap\n");
		break;
	default:
		break;
	}
}
