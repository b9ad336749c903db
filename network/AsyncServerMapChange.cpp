// The server's map change, directly or through an engine reload, and the
// pure checks that keep a pure server's clients on the server's paks: the
// connectionless "pureServer"/"pureClient" exchange before a slot is given,
// and the reliable pair after every map change.
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/Session.h"
#include "framework/services/Game.h"
#include "lib/core/Lib.h"
#include "lib/core/Str.h"
#include "network/AsyncNetwork.h"
#include "network/AsyncServer.h"
#include "network/NetworkText.h"
#include "network/PakChecksums.h"

// Moves the server to a new map and holds a pure server's clients back until their pak lists
// match. ExecuteMapChange either hands over to ReloadForMapChange and returns, or resets the
// clocks, sends game-inits, loads the map and then sends the pak lists. A slot left in
// SCS_PUREWAIT gets out through ProcessReliablePure, while a challenge record goes from
// CDK_PUREWAIT to CDK_PUREOK in ProcessPureMessage. Both leave the comparison to
// VerifyPureChecksums. serverReloadingEngine carries the state across a reload, and gameInitId
// ties a reliable answer to its map.
void axAsyncServer::ExecuteMapChange() {
	axLib::fileSystem->ClearPureChecksums();
	char bestGameType[1024];
	game->GetBestGameType(cvarSystem->GetCVarString("si_map"), cvarSystem->GetCVarString("si_gameType"),
		bestGameType);
	cvarSystem->SetCVarString("si_gameType", bestGameType);
	// Run at once, not queued: the map name below is read from spawnData.serverInfo, not from the
	// cvars.
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "rescanSI");

	axStr mapName;
	axStr::Format(mapName, "maps/%s", session->spawnData.serverInfo.GetString("si_map"));
	mapName.SetFileExtension(".map");
	const fsFindResult_t found = axLib::fileSystem->FindFile(mapName.Text(), !serverReloadingEngine);
	if (found == FILE_NOT_FOUND) {
		axLib::common->Printf("Can't find map %s\n", mapName.Text());
		cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "disconnect\n");
		return;
	}
	bool reload = false;
	if (found == FILE_IN_ADDON_ONLY) {
		axLib::common->Printf("map %s is in an addon pak - reloading\n", mapName.Text());
		// On the pass after a reload the flag is set, so an addon map loads here instead of
		// reloading forever.
		reload = !serverReloadingEngine;
	}
	if (!serverReloadingEngine && axAsyncNetwork::serverReloadEngine.GetInteger()) {
		axLib::common->Printf("net_serverReloadEngine enabled - doing a full reload\n");
		reload = true;
	}
	if (reload) {
		ReloadForMapChange();
		return;
	}

	// Used up here, so that a later map change may reload again.
	serverReloadingEngine = false;
	serverTime = 0;
	// Must change before the game-inits below, which carry it: answers to the previous map are
	// told apart by it.
	gameInitId ^= Net_Milliseconds();
	gameFrame = 0;
	gameTime = 0;
	gameTimeResidual = 0;
	// Rows are picked by frame number, which restarts at 0, so old commands would otherwise pass
	// for the new map's.
	std::memset(static_cast<void *>(userCmds), 0, sizeof(userCmds));
	if (axAsyncNetwork::serverDedicated.GetInteger()) {
		localClientNum = -1;
	} else {
		InitLocalClient(0);
	}
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		if (i == localClientNum || clients[i].state <= SCS_ZOMBIE) {
			continue;
		}
		InitClient(i, clients[i].clientId, clients[i].rate);
		SendGameInitToClient(i);
		if (IsPure()) {
			clients[i].state = SCS_PUREWAIT;
		}
	}
	session->ExecuteMapChange(false);
	if (localClientNum >= 0) {
		BeginLocalClient();
	} else {
		game->SetLocalClient(-1);
	}
	if (IsPure()) {
		// Only after the map load, so that the paks it referenced can count; the list was cleared
		// at the top.
		axLib::fileSystem->UpdatePureServerChecksums();
		for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
			// With no list to send no answer would come, so the slot stops waiting.
			if (clients[i].state == SCS_PUREWAIT && !SendReliablePureToClient(i)) {
				clients[i].state = SCS_CONNECTED;
			}
		}
	}
	MasterHeartbeat(true);
}

void axAsyncServer::ReloadForMapChange() {
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg reload;
	reload.Init(buffer, sizeof(buffer));
	reload.WriteByte(SERVER_RELIABLE_RELOAD);
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		if (i == localClientNum || clients[i].state <= SCS_ZOMBIE) {
			continue;
		}
		// An overflow has dropped the slot already.
		if (SendReliableMessage(i, reload)) {
			clients[i].state = SCS_ZOMBIE;
		}
	}
	// The reload stops this server; the flag survives it, so that the map
	// change of the new spawn no longer schedules addons.
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "reloadEngine");
	serverReloadingEngine = true;
	// Appended, so it runs after this function has returned, with the flag set.
	cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "spawnServer\n");
	const int remaining = axAsyncNetwork::serverReloadEngine.GetInteger();
	// A positive value counts reloads down: 2 becomes 1, then 0 turns them off. A negative one
	// stays and reloads at every map change. A reload for an addon uses up a count too.
	if (remaining > 0) {
		axAsyncNetwork::serverReloadEngine.SetInteger(remaining - 1);
	}
}

bool axAsyncServer::GetServerPakList(int32_t list[MAX_PURE_PAKS]) {
	axLib::fileSystem->GetPureServerChecksums(list);
	// The list ends at its first zero, so a zero in front means it is empty.
	if (!list[0]) {
		axLib::common->Warning("pure server has no pak files referenced");
		return false;
	}
	return true;
}

bool axAsyncServer::SendPureServerMessage(const netadr_t to) {
	int32_t list[MAX_PURE_PAKS];
	if (!GetServerPakList(list)) {
		return false;
	}
	axLib::common->DevPrintf("client %s: sending pure pak list\n", Sys_NetAdrToString(to));
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.WriteShort(CONNECTIONLESS_MARKER);
	msg.WriteString("pureServer");
	Net_WritePakChecksums(msg, list);
	SendConnectionless(to, msg);
	return true;
}

bool axAsyncServer::SendReliablePureToClient(int clientNum) {
	int32_t list[MAX_PURE_PAKS];
	if (!GetServerPakList(list)) {
		return false;
	}
	axLib::common->DevPrintf("client %d: sending pure pak list (reliable channel) @ gameInitId %d\n", clientNum,
		gameInitId);
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.WriteByte(SERVER_RELIABLE_PURE);
	msg.WriteLong(gameInitId);
	Net_WritePakChecksums(msg, list);
	// The local client is sent nothing, yet the result is true: it says that a list exists, not
	// that it was delivered.
	if (clientNum != localClientNum) {
		SendReliableMessage(clientNum, msg);
	}
	return true;
}

// With a null from, clientNum names the client in the log. On failure reply holds the text for the
// client.
bool axAsyncServer::VerifyPureChecksums(int clientNum, const netadr_t *from, const axBitMsg &msg,
	axStr &reply) {
	int32_t theirs[MAX_PURE_PAKS];
	int count;
	if (Net_ReadPakChecksums(msg, theirs, MAX_PURE_PAKS, count) == PAK_LIST_TOO_LONG) {
		axLib::common->Printf("MAX_PURE_PAKS ( %d ) exceeded in axAsyncServer::ProcessPureMessage\n", MAX_PURE_PAKS);
		reply = "#str_07144";
		return false;
	}
	int32_t ours[MAX_PURE_PAKS];
	axLib::fileSystem->GetPureServerChecksums(ours);
	const char *who = from ? Sys_NetAdrToString(*from) : axStr::FormatRotating("%d", clientNum);
	int i = 0;
	// Order matters. Against ours {A, B, 0}, theirs {B, A, 0} fails at once with A reported
	// missing, and {A, 0} fails at B.
	for (; ours[i]; i++) {
		if (theirs[i] != ours[i]) {
			axLib::common->DevPrintf("client %s: pak missing ( 0x%x )\n", who, static_cast<unsigned>(ours[i]));
			axStr::Format(reply, "pak missing ( 0x%x )\n", static_cast<unsigned>(ours[i]));
			return false;
		}
	}
	// i now stands at our end mark: against {A, B, 0}, theirs {A, B, C, 0} has C here and is
	// refused as extra.
	if (theirs[i]) {
		axLib::common->DevPrintf("client %s: extra pak file referenced ( 0x%x )\n", who,
			static_cast<unsigned>(theirs[i]));
		axStr::Format(reply, "extra pak file referenced ( 0x%x )\n", static_cast<unsigned>(theirs[i]));
		return false;
	}
	return true;
}

void axAsyncServer::ProcessPureMessage(const netadr_t from, const axBitMsg &msg) {
	const int challenge = msg.ReadLong();
	const int clientId = msg.ReadShort();
	const int index = ValidateChallenge(from, challenge, clientId);
	if (index < 0) {
		return;
	}
	axServerChallenge &record = challenges[index];
	if (record.state != CDK_PUREWAIT) {
		axLib::common->DevPrintf("client %s: got pure message, not in CDK_PUREWAIT\n", Sys_NetAdrToString(from));
		return;
	}
	axStr reply;
	// A failed check leaves the record in CDK_PUREWAIT, so the client may answer again.
	if (!VerifyPureChecksums(index, &from, msg, reply)) {
		PrintOOB(from, PRINT_MISC, reply.Text());
		return;
	}
	axLib::common->DevPrintf("client %s: passed pure checks\n", Sys_NetAdrToString(from));
	record.state = CDK_PUREOK;
}

void axAsyncServer::ProcessReliablePure(int clientNum, const axBitMsg &msg) {
	const int init = msg.ReadLong();
	if (init != gameInitId) {
		axLib::common->DevPrintf("client %d: ignoring reliable pure from an old gameInit (%d)\n", clientNum, init);
		return;
	}
	if (clients[clientNum].state != SCS_PUREWAIT) {
		axLib::common->DevPrintf("client %d: got reliable pure while != SCS_PUREWAIT, sending a reload\n", clientNum);
		unsigned char buffer[MAX_MESSAGE_SIZE];
		axBitMsg reload;
		reload.Init(buffer, sizeof(buffer));
		reload.WriteByte(SERVER_RELIABLE_RELOAD);
		// SendReliableMessage returns false for the local client, hence the test before it. For
		// the others, a failed send leaves the state alone.
		if (clientNum == localClientNum || SendReliableMessage(clientNum, reload)) {
			clients[clientNum].state = SCS_CONNECTED;
		}
		return;
	}
	axStr reply;
	if (!VerifyPureChecksums(clientNum, nullptr, msg, reply)) {
		// Unlike the connectionless check, a mismatch here costs the client its slot.
		DropClient(clientNum, reply.Text());
		return;
	}
	axLib::common->DevPrintf("client %d: passed pure checks (reliable channel)\n", clientNum);
	// From SCS_CONNECTED, the next unreliable message with the current gameInitId brings the
	// client into the game.
	clients[clientNum].state = SCS_CONNECTED;
}
