// What the server sends its clients through their channels, and what it
// does with theirs.
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/session/Session.h"
#include "framework/services/Game.h"
#include "lib/core/ControlChars.h"
#include "lib/core/Dict.h"
#include "lib/core/Lib.h"
#include "network/AsyncNetwork.h"
#include "network/AsyncServer.h"
#include "network/LimitedLines.h"
#include "platform/NetPort.h"

namespace {
constexpr int PING_RESEND_MSEC = 500;
// What the channel counts beside a message's payload and its reliable part.
constexpr int CHANNEL_HEADER_BYTES = 8;
// The least room a snapshot is written in: the game's fixed part (the
// entities' end, the visible set and the player state) with room to spare.
constexpr int MIN_SNAPSHOT_ROOM = MAX_MESSAGE_SIZE / 4;
// The most one relayed user command takes, coded against the one before:
// a game-time counter and nine fields, each with its change bit.
constexpr int MAX_USERCMD_DELTA_BYTES = 20;
// What one client's chat, votes and user info may make the server queue
// for any other client in a second: a few long chat lines. A flood of them
// in one message then never fills another client's reliable ring.
constexpr int RELAY_BYTES_PER_SECOND = 4096;
// What all the other clients' messages may make the server queue for one
// client in a second, as a share of its channel's rate: each relayed byte
// rides along with a message or two until acknowledged, and the rest of
// the rate is its snapshots'. Never more than a quarter of its ring.
constexpr int RECEIVED_RELAY_RATE_SHARE = 8;
constexpr int MAX_RECEIVED_RELAY_BYTES = MAX_MESSAGE_SIZE / 4;

int Clamp(int value, int low, int high) {
	return value < low ? low : (value > high ? high : value);
}

bool Verbose() {
	return axAsyncNetwork::verbose.GetInteger() != 0;
}

bool VeryVerbose() {
	return axAsyncNetwork::verbose.GetInteger() == 2;
}

}

// ---- reliable messages

bool axAsyncServer::SendReliableMessage(int clientNum, const axBitMsg &msg) {
	if (clientNum == localClientNum || dropHeld[clientNum]) {
		return false;
	}
	if (!clients[clientNum].channel.SendReliableMessage(msg)) {
		// The game may be broadcasting, with this client's player in its
		// code: it goes once the game is out of it.
		clients[clientNum].channel.ClearReliableMessages();
		HoldDrop(clientNum, "#str_07136");
		return false;
	}
	if (relaySource >= 0) {
		relayedBytes[clientNum] += msg.GetSize();
		if (clientNum != relaySource) {
			CurrentBudget(receivedRelays[clientNum]).bytes += msg.GetSize();
		}
	}
	return true;
}

void axAsyncServer::SendPrintBroadcast(const char *text) {
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.WriteByte(SERVER_RELIABLE_PRINT);
	msg.WriteString(text);
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		if (Connected(i)) {
			SendReliableMessage(i, msg);
		}
	}
}

void axAsyncServer::SendPrintToClient(int clientNum, const char *text) {
	if (!Connected(clientNum)) {
		return;
	}
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.WriteByte(SERVER_RELIABLE_PRINT);
	msg.WriteString(text);
	SendReliableMessage(clientNum, msg);
}

void axAsyncServer::SendUserInfoBroadcast(int userInfoNum, const axDict &info, bool sendToAll) {
	const axDict *changed = game->SetUserInfo(userInfoNum, info, false, true);
	const axDict &sent = changed ? *changed : info;
	if (userInfoNum == localClientNum) {
		axLib::common->DevPrintf("local user info modified by server\n");
		cvarSystem->SetCVarsFromDict(sent);
		cvarSystem->ClearModifiedFlags(CVAR_USERINFO);
	}
	// Relayed with the frame's other changes: a client that changes its
	// info many times in one message costs the others one copy.
	session->spawnData.userInfo[userInfoNum] = sent;
	userInfoChanged[userInfoNum] = true;
	userInfoWhole[userInfoNum] |= changed || sendToAll;
}

void axAsyncServer::RelayUserInfo() {
	for (int n = 0; n < MAX_SERVER_CLIENTS; n++) {
		if (!userInfoChanged[n]) {
			continue;
		}
		const axDict &info = session->spawnData.userInfo[n];
		unsigned char buffer[MAX_MESSAGE_SIZE];
		axBitMsg msg;
		msg.Init(buffer, sizeof(buffer));
		msg.WriteByte(SERVER_RELIABLE_CLIENTINFO);
		msg.WriteByte(n);
		// A delta against what the others were sent last takes any copy
		// between to this one.
		const bool whole = userInfoWhole[n];
		if (whole) {
			msg.WriteBits(0, 1);
			msg.WriteDeltaDict(info, nullptr);
		} else {
			msg.WriteBits(1, 1);
			msg.WriteDeltaDict(info, &relayedUserInfo[n]);
		}
		// What is relayed, the whole info when the game altered it, counts
		// against the client's budget and the others'; while one would
		// pass, the change waits for a later frame, where later changes
		// join it.
		if (CurrentBudget(relayBudgets[n]).bytes + msg.GetSize() > RELAY_BYTES_PER_SECOND ||
			RelayReceiverFull(n, msg.GetSize()) >= 0) {
			continue;
		}
		userInfoChanged[n] = false;
		userInfoWhole[n] = false;
		relaySource = n;
		for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
			if (Connected(i) && (whole || i != n)) {
				SendReliableMessage(i, msg);
			}
		}
		relaySource = -1;
		ChargeRelay(n, msg.GetSize());
		relayedUserInfo[n] = info;
	}
}

void axAsyncServer::UpdateUI(int clientNum) {
	if (!ValidClient(clientNum)) {
		return;
	}
	const axDict *info = game->GetUserInfo(clientNum);
	if (!info) {
		axLib::common->Warning("axAsyncServer::UpdateUI: no info from game\n");
		return;
	}
	const axDict copy = *info;
	SendUserInfoBroadcast(clientNum, copy, true);
}

void axAsyncServer::SendUserInfoToClient(int clientNum, int userInfoNum, const axDict &info) {
	if (!Connected(clientNum)) {
		return;
	}
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.WriteByte(SERVER_RELIABLE_CLIENTINFO);
	msg.WriteByte(userInfoNum);
	msg.WriteBits(0, 1);
	msg.WriteDeltaDict(info, nullptr);
	SendReliableMessage(clientNum, msg);
}

void axAsyncServer::SendSyncedCvarsBroadcast(const axDict &cvars) {
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.WriteByte(SERVER_RELIABLE_SYNCEDCVARS);
	msg.WriteDeltaDict(cvars, &session->spawnData.syncedVars);
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		if (Connected(i)) {
			SendReliableMessage(i, msg);
		}
	}
	session->spawnData.syncedVars = cvars;
}

void axAsyncServer::SendSyncedCvarsToClient(int clientNum, const axDict &cvars) {
	if (!Connected(clientNum)) {
		return;
	}
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.WriteByte(SERVER_RELIABLE_SYNCEDCVARS);
	msg.WriteDeltaDict(cvars, nullptr);
	SendReliableMessage(clientNum, msg);
}

void axAsyncServer::SendApplySnapshotToClient(int clientNum, int sequence) {
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.WriteByte(SERVER_RELIABLE_APPLYSNAPSHOT);
	msg.WriteLong(sequence);
	SendReliableMessage(clientNum, msg);
}

void axAsyncServer::SendEnterGameToClient(int clientNum) {
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.WriteByte(SERVER_RELIABLE_ENTERGAME);
	SendReliableMessage(clientNum, msg);
}

void axAsyncServer::SendReliableGameMessageTo(const axBitMsg &gameMsg, int only, int except) {
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.WriteByte(SERVER_RELIABLE_GAME);
	msg.WriteData(gameMsg.GetData(), gameMsg.GetSize());
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		if (clients[i].state == SCS_INGAME && (only < 0 || i == only) && i != except) {
			SendReliableMessage(i, msg);
		}
	}
}

void axAsyncServer::SendReliableGameMessage(int clientNum, const axBitMsg &gameMsg) {
	// A number outside the slots (the game passes -1) sends to all.
	SendReliableGameMessageTo(gameMsg, ValidClient(clientNum) ? clientNum : -1, -1);
}

void axAsyncServer::SendReliableGameMessageExcluding(int clientNum, const axBitMsg &gameMsg) {
	SendReliableGameMessageTo(gameMsg, -1, clientNum);
}

void axAsyncServer::LocalClientSendReliableMessage(const axBitMsg &msg) {
	if (localClientNum < 0) {
		axLib::common->Printf("LocalClientSendReliableMessage: no local client\n");
		return;
	}
	msg.BeginReading();
	game->ServerProcessReliableMessage(localClientNum, msg);
}

// ---- unreliable messages

int axAsyncServer::SendDatagram(int clientNum, const axBitMsg &msg) {
	axMsgChannel &channel = clients[clientNum].channel;
	int sequence = channel.SendMessage(*serverPort, serverTime, msg);
	if (sequence >= 0 || !channel.LastSendTooLarge()) {
		return sequence;
	}
	// Too large: when not even an empty message fits beside the reliable
	// messages, they would hold the channel for good.
	unsigned char buffer[16];
	axBitMsg empty;
	empty.Init(buffer, sizeof(buffer));
	empty.WriteLong(gameInitId);
	empty.WriteByte(SERVER_UNRELIABLE_EMPTY);
	sequence = channel.SendMessage(*serverPort, serverTime, empty);
	if (sequence < 0 && channel.LastSendTooLarge()) {
		axLib::common->Printf("client %d: its reliable messages no longer fit a message\n", clientNum);
		channel.ClearReliableMessages();
		HoldDrop(clientNum, "#str_07136");
	}
	return sequence;
}

bool axAsyncServer::SendEmptyToClient(int clientNum, bool force) {
	axServerClient &client = clients[clientNum];
	if (client.lastEmptyTime > realTime) {
		client.lastEmptyTime = realTime;
	}
	if (!force && realTime - client.lastEmptyTime < EMPTY_RESEND_MSEC) {
		return false;
	}
	if (Verbose()) {
		axLib::common->Printf("sending empty to client %d: gameInitId = %d, gameFrame = %d, gameTime = %d\n",
			clientNum, gameInitId, gameFrame, gameTime);
	}
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.WriteLong(gameInitId);
	msg.WriteByte(SERVER_UNRELIABLE_EMPTY);
	SendDatagram(clientNum, msg);
	client.lastEmptyTime = realTime;
	return true;
}

bool axAsyncServer::SendPingToClient(int clientNum) {
	axServerClient &client = clients[clientNum];
	if (client.lastPingTime > realTime) {
		client.lastPingTime = realTime;
		return false;
	}
	if (realTime - client.lastPingTime < PING_RESEND_MSEC) {
		return false;
	}
	if (VeryVerbose()) {
		axLib::common->Printf("pinging client %d: gameInitId = %d, gameFrame = %d, gameTime = %d\n", clientNum,
			gameInitId, gameFrame, gameTime);
	}
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.WriteLong(gameInitId);
	msg.WriteByte(SERVER_UNRELIABLE_PING);
	msg.WriteLong(realTime);
	SendDatagram(clientNum, msg);
	client.lastPingTime = realTime;
	return true;
}

void axAsyncServer::SendGameInitToClient(int clientNum) {
	if (Verbose()) {
		axLib::common->Printf("sending gameinit to client %d: gameInitId = %d, gameFrame = %d, gameTime = %d\n",
			clientNum, gameInitId, gameFrame, gameTime);
	}
	axServerClient &client = clients[clientNum];
	while (client.channel.UnsentFragmentsLeft()) {
		client.channel.SendNextFragment(*serverPort, serverTime);
	}
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.WriteLong(gameInitId);
	msg.WriteByte(SERVER_UNRELIABLE_GAMEINIT);
	msg.WriteLong(gameFrame);
	msg.WriteLong(gameTime);
	msg.WriteDeltaDict(session->spawnData.serverInfo, nullptr);
	client.gameInitSequence = SendDatagram(clientNum, msg);
}

bool axAsyncServer::SendSnapshotToClient(int clientNum) {
	axServerClient &client = clients[clientNum];
	if (serverTime - client.lastSnapshotTime < axAsyncNetwork::serverSnapshotDelay.GetInteger()) {
		return false;
	}
	if (VeryVerbose()) {
		axLib::common->Printf("sending snapshot to client %d: gameInitId = %d, gameFrame = %d, gameTime = %d\n",
			clientNum, gameInitId, gameFrame, gameTime);
	}
	// The snapshot takes what the channel's message leaves beside its header
	// and the reliable messages riding along; while those fill most of it the
	// snapshot waits, as the game needs room for the fixed part of its own.
	const int room = MAX_MESSAGE_SIZE - CHANNEL_HEADER_BYTES - client.channel.GetReliableSendSize();
	if (room < MIN_SNAPSHOT_ROOM) {
		return false;
	}
	client.aheadTime = Net_Sub(client.lastCmdGameTime, gameTime + gameTimeResidual);

	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg msg;
	msg.Init(buffer, room);
	msg.WriteLong(gameInitId);
	msg.WriteByte(SERVER_UNRELIABLE_SNAPSHOT);
	msg.WriteLong(client.snapshotSequence);
	msg.WriteLong(gameFrame);
	msg.WriteLong(gameTime);
	msg.WriteByte(Clamp(client.numDuplicatedUsercmds, -128, 127));
	msg.WriteShort(Clamp(client.aheadTime, -32768, 32767));

	unsigned char inView[MAX_SERVER_CLIENTS / 8] = {};
	game->ServerWriteSnapshot(clientNum, client.snapshotSequence, msg, inView, MAX_SERVER_CLIENTS);

	const int relay = Clamp(axAsyncNetwork::serverMaxUsercmdRelay.GetInteger(), 1, MAX_USERCMD_RELAY);
	const axUsercmd *last = nullptr;
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		if (i == clientNum || clients[i].state == SCS_FREE || !(inView[i >> 3] & (1 << (i & 7)))) {
			continue;
		}
		// A client's newest frame is its own word: only how far it lies
		// ahead counts, from 1 to the relay.
		const int ahead = Net_Sub(clients[i].lastCmdGameFrame, gameFrame);
		const int count = Clamp(ahead, 1, relay);
		// A full snapshot leaves out the commands that do not fit, and room
		// for the end mark: the client then predicts that player without.
		if (msg.GetRemainingWriteBits() < 8 * (2 + count * MAX_USERCMD_DELTA_BYTES + 1)) {
			continue;
		}
		msg.WriteByte(i);
		msg.WriteByte(count);
		for (int j = 0; j < count; j++) {
			const axUsercmd &cmd = userCmds[(gameFrame + j) & (USERCMD_BACKUP - 1)][i];
			axAsyncNetwork::WriteUserCmdDelta(msg, cmd, last);
			last = &cmd;
		}
	}
	msg.WriteByte(MAX_SERVER_CLIENTS);
	SendDatagram(clientNum, msg);

	client.numDuplicatedUsercmds = 0;
	client.lastSnapshotTime = serverTime;
	client.snapshotSequence++;
	return true;
}

// ---- the clients' messages

void axAsyncServer::ProcessReliableClientMessages(int clientNum) {
	axServerClient &client = clients[clientNum];
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	while (client.channel.GetReliableMessage(msg)) {
		// A client being dropped is heard no more.
		if (dropHeld[clientNum]) {
			continue;
		}
		const int id = msg.ReadByte();
		const bool relays = id == CLIENT_RELIABLE_USERINFO || id > CLIENT_RELIABLE_DISCONNECT;
		if (relays && !RelayAllowed(clientNum)) {
			continue;
		}
		switch (id) {
		case CLIENT_RELIABLE_PURE:
			ProcessReliablePure(clientNum, msg);
			break;
		case CLIENT_RELIABLE_USERINFO: {
			axDict info;
			msg.ReadDeltaDict(info, &session->spawnData.userInfo[clientNum]);
			// One copy of it for each of the others, at the frame's relay.
			SendUserInfoBroadcast(clientNum, info);
			break;
		}
		case CLIENT_RELIABLE_PRINT: {
			char text[1024];
			msg.ReadString(text, sizeof(text));
			// One line of the client's, forging none of the server's.
			axControlChars::Remove(text);
			axLib::common->Printf("%s\n", text);
			break;
		}
		case CLIENT_RELIABLE_DISCONNECT:
			DropClient(clientNum, "#str_07138");
			break;
		default: {
			relaySource = clientNum;
			std::memset(relayedBytes, 0, sizeof(relayedBytes));
			game->ServerProcessReliableMessage(clientNum, msg);
			relaySource = -1;
			int most = 0;
			for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
				most = i != clientNum && relayedBytes[i] > most ? relayedBytes[i] : most;
			}
			ChargeRelay(clientNum, most);
			break;
		}
		}
	}
}

axAsyncServer::relayBudget_t &axAsyncServer::CurrentBudget(relayBudget_t &budget) {
	const int second = realTime / 1000;
	if (budget.second != second) {
		budget.second = second;
		budget.bytes = 0;
	}
	return budget;
}

int axAsyncServer::ReceivedRelayLimit(int clientNum) const {
	const int rate = clients[clientNum].channel.GetMaxOutgoingRate();
	const int share = rate / RECEIVED_RELAY_RATE_SHARE;
	return rate <= 0 || share > MAX_RECEIVED_RELAY_BYTES ? MAX_RECEIVED_RELAY_BYTES : share;
}

int axAsyncServer::RelayReceiverFull(int clientNum, int bytes) {
	const int own = CurrentBudget(relayBudgets[clientNum]).bytes;
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		if (i == clientNum || i == localClientNum || !Connected(i)) {
			continue;
		}
		// No one client takes more than half of what another may be sent:
		// the rest stays for everyone else's.
		const int limit = ReceivedRelayLimit(i);
		if (CurrentBudget(receivedRelays[i]).bytes + bytes > limit || own + bytes > limit / 2) {
			return i;
		}
	}
	return -1;
}

bool axAsyncServer::RelayAllowed(int clientNum) {
	// What the game relays of a message is known only once it has, and may
	// be far less than the message (a chat line is cut) or more: a message
	// goes while the budgets are not yet spent, and passes them by its own
	// relay at most.
	const int bytes = 1;
	const netadr_t &from = clients[clientNum].channel.GetRemoteAddress();
	if (CurrentBudget(relayBudgets[clientNum]).bytes + bytes > RELAY_BYTES_PER_SECOND) {
		Net_PrintLimited(from, "client %d: its messages would make the server relay more than %d bytes a second: refused\n",
			clientNum, RELAY_BYTES_PER_SECOND);
		return false;
	}
	const int full = RelayReceiverFull(clientNum, bytes);
	if (full < 0) {
		return true;
	}
	Net_PrintLimited(from, "client %d: client %d may be sent no more of the others' messages this second: refused\n",
		clientNum, full);
	return false;
}

void axAsyncServer::ChargeRelay(int clientNum, int bytes) {
	CurrentBudget(relayBudgets[clientNum]).bytes += bytes;
}

void axAsyncServer::ProcessUnreliableClientMessage(int clientNum, const axBitMsg &msg) {
	axServerClient &client = clients[clientNum];
	const int lastSequence = msg.ReadLong();
	const int init = msg.ReadLong();
	if (init == AX_MAP_LOAD) {
		if (Verbose()) {
			axLib::common->Printf("ignore unreliable msg from client %d, gameInitId == AX_MAP_LOAD\n", clientNum);
		}
		return;
	}
	if (init != gameInitId) {
		// A slot in game has sent this game's identifier, so it had the
		// game-init: another identifier now is stale, cut or forged, and
		// beginning the slot again would meet its player still there.
		if (client.state != SCS_INGAME && lastSequence > client.gameInitSequence) {
			client.state = SCS_CONNECTED;
			SendGameInitToClient(clientNum);
			if (IsPure()) {
				client.state = SCS_PUREWAIT;
				if (!SendReliablePureToClient(clientNum)) {
					client.state = SCS_CONNECTED;
				}
			}
		} else if (Verbose()) {
			axLib::common->Printf("ignore unreliable msg from client %d, wrong gameInit, old sequence\n", clientNum);
		}
		return;
	}
	client.ackSnapshotSequence = msg.ReadLong();
	if (client.state == SCS_CONNECTED) {
		// The others' user infos go whole as they are now: the relay of the
		// changes before goes first, so that no later delta meets a copy
		// it was not made against.
		RelayUserInfo();
		client.state = SCS_INGAME;
		for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
			if (i != clientNum && Connected(i)) {
				SendUserInfoToClient(clientNum, i, session->spawnData.userInfo[i]);
			}
		}
		SendSyncedCvarsToClient(clientNum, session->spawnData.syncedVars);
		SendEnterGameToClient(clientNum);
		game->ServerClientBegin(clientNum);
		game->ServerWriteInitialReliableMessages(clientNum);
	} else if (client.state == SCS_INGAME) {
		if (game->ServerApplySnapshot(clientNum, client.ackSnapshotSequence)) {
			SendApplySnapshotToClient(clientNum, client.ackSnapshotSequence);
		}
	}
	// The initial reliable burst may have dropped the client.
	if (client.state == SCS_ZOMBIE || dropHeld[clientNum]) {
		return;
	}
	const int id = msg.ReadByte();
	switch (id) {
	case CLIENT_UNRELIABLE_EMPTY:
		if (Verbose()) {
			axLib::common->Printf("received empty message for client %d\n", clientNum);
		}
		break;
	case CLIENT_UNRELIABLE_PINGREPLY:
		client.ping = Net_Sub(realTime, msg.ReadLong());
		break;
	case CLIENT_UNRELIABLE_USERCMDS:
		ReadUsercmds(clientNum, msg);
		break;
	default:
		axLib::common->Printf("unknown unreliable message %d from client %d\n", id, clientNum);
		break;
	}
}

void axAsyncServer::ReadUsercmds(int clientNum, const axBitMsg &msg) {
	axServerClient &client = clients[clientNum];
	const int prediction = msg.ReadShort();
	const int last = msg.ReadLong();
	const int count = msg.ReadByte();
	// A client sends its newest command and at most MAX_USERCMD_RELAY
	// before it: none is no group, more would write over rows of frames
	// still to run. The group is read whole before any row changes.
	axUsercmd group[MAX_USERCMD_RELAY + 1];
	bool whole = count >= 1 && count <= MAX_USERCMD_RELAY + 1;
	for (int i = 0; whole && i < count; i++) {
		axAsyncNetwork::ReadUserCmdDelta(msg, group[i], i ? &group[i - 1] : nullptr);
		whole = !msg.ReadPastEnd();
	}
	if (!whole || msg.ReadPastEnd()) {
		Net_PrintBadMessage(client.channel.GetRemoteAddress());
		return;
	}
	client.prediction = prediction;
	const axUsercmd *newest = nullptr;
	for (int i = 0; i < count; i++) {
		const int frame = Net_Add(last, i - count + 1);
		axUsercmd &cmd = userCmds[frame & (USERCMD_BACKUP - 1)][clientNum];
		cmd = group[i];
		cmd.gameFrame = frame;
		cmd.duplicateCount = 0;
		if (axAsyncNetwork::UsercmdInputChanged(userCmds[Net_Sub(frame, 1) & (USERCMD_BACKUP - 1)][clientNum], cmd)) {
			client.lastInputTime = serverTime;
		}
		newest = &cmd;
	}
	if (newest) {
		client.lastCmdGameFrame = newest->gameFrame;
		client.lastCmdGameTime = newest->gameTime;
	}
	if (VeryVerbose()) {
		axLib::common->Printf("received user command for client %d, gameInitId = %d, gameFrame, %d gameTime %d\n",
			clientNum, gameInitId, client.lastCmdGameFrame, client.lastCmdGameTime);
	}
}
