// The server object: its port, the client slots and their states, and the
// figures the console and the game read of them.
#include "network/AsyncServer.h"

#include <cstring>
#include <thread>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/Session.h"
#include "framework/services/Game.h"
#include "lib/core/Lib.h"
#include "lib/core/Str.h"
#include "lib/text/LangDict.h"
#include "network/AsyncNetwork.h"
#include "network/ClosedPort.h"
#include "network/NetworkText.h"
#include "platform/NetPort.h"

namespace {
// Input unchanged for longer makes a client idle.
constexpr int IDLE_INPUT_MSEC = 30000;
// Disconnect messages are pushed out in this many rounds this far apart.
constexpr int STOP_FLUSH_ROUNDS = 4;
// Four rounds of 10 ms make stopping a server take at least 40 ms.
constexpr int STOP_FLUSH_MSEC = 10;
}

// The closed port stands in until SetPort is called, so the port's methods can be called from the
// start. A localClientNum of -1 means that no player sits at the server itself.
axAsyncServer::axAsyncServer()
	: active(false), realTime(0), serverTime(0), serverPort(&axClosedPort::Instance()),
	  serverDataChecksum(0), localClientNum(-1), gameInitId(0), serverReloadingEngine(false), gameFrame(0), gameTime(0), gameTimeResidual(0),
	  nextAsyncStatsTime(0),
	  statsOutRate(), statsCurrent(0), statsAverageSum(0), statsMax(0), statsMaxIndex(0), rconAddress(),
	  noRconOutput(false), nextHeartbeatTime(0), dropHeld(), heldDropReason(), userInfoChanged(), userInfoWhole(),
	  relayBudgets(), receivedRelays(), relaySource(-1), relayedBytes() {
	std::memset(static_cast<void *>(challenges), 0, sizeof(challenges));
	std::memset(static_cast<void *>(userCmds), 0, sizeof(userCmds));
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		// ClearClient leaves the guid alone, so it is made an empty string here; InitClient hands
		// it to the game as text.
		clients[i].guid[0] = '\0';
		ClearClient(i);
	}
}

// Keeps serverPort from ever being null, which is why no other method tests it. The port held
// before is not closed here.
void axAsyncServer::SetPort(axNetPort *port) {
	serverPort = port ? port : &axClosedPort::Instance();
}

// A port number other than 0 means the port is already open, and repeated calls keep it. A
// net_port that is set is the only one tried; with 0 the ports from PORT_SERVER upwards are tried
// in turn, so several servers can share a machine.
bool axAsyncServer::InitPort() {
	if (serverPort->GetPort()) {
		return true;
	}
	const int port = cvarSystem->GetCVarInteger("net_port");
	if (port) {
		if (!serverPort->InitForPort(port)) {
			axLib::common->Printf("Unable to open server on port %d (net_port)\n", port);
			return false;
		}
		return true;
	}
	for (int i = 0; i < NUM_SERVER_PORTS; i++) {
		if (serverPort->InitForPort(PORT_SERVER + i)) {
			return true;
		}
	}
	axLib::common->Printf("Unable to open server network port.\n");
	return false;
}

void axAsyncServer::ClosePort() {
	serverPort->Close();
}

int axAsyncServer::GetPort() const {
	return serverPort->GetPort();
}

netadr_t axAsyncServer::GetBoundAdr() const {
	return serverPort->GetAdr();
}

// Reads and throws away whatever waits on the port, so that packets meant for an earlier server do
// not reach the new one. The loop ends when GetPacket has nothing more to give.
void axAsyncServer::FlushPendingDatagrams() {
	unsigned char buffer[MAX_MESSAGE_SIZE];
	netadr_t from;
	int size;
	while (serverPort->GetPacket(from, buffer, size, sizeof(buffer))) {
	}
}

// The session stops first, even if the port then fails to open. Old challenges, commands and slots
// are wiped before active is set, and the map change comes last, on a server that is ready.
void axAsyncServer::Spawn() {
	session->Stop();
	if (active || !InitPort()) {
		return;
	}
	FlushPendingDatagrams();
	if (!axAsyncNetwork::allowCheats.GetBool()) {
		cvarSystem->ResetFlaggedVariables(CVAR_CHEAT);
	}
	std::memset(static_cast<void *>(challenges), 0, sizeof(challenges));
	std::memset(static_cast<void *>(userCmds), 0, sizeof(userCmds));
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		ClearClient(i);
	}
	answerLimit.Clear();
	connectLimit.Clear();
	rconGuard.Clear();
	axLib::common->Printf("Server spawned on port %i.\n", serverPort->GetPort());
	serverDataChecksum = static_cast<int32_t>(declManager->GetChecksum());
	active = true;
	nextAsyncStatsTime = 0;
	ExecuteMapChange();
}

// Safe to call twice: the second call finds active false and returns. Dropping a client only
// queues its message and makes it a zombie, so the rounds below are needed to get the messages out
// before the port closes.
void axAsyncServer::StopServer() {
	if (!active) {
		return;
	}
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		DropClient(i, "#str_07135");
	}
	for (int round = 0; round < STOP_FLUSH_ROUNDS; round++) {
		for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
			axServerClient &client = clients[i];
			if (client.state != SCS_ZOMBIE) {
				continue;
			}
			// A channel in the middle of a long message sends one fragment a round, so at most
			// four leave here; the others get an empty message.
			if (client.channel.UnsentFragmentsLeft()) {
				client.channel.SendNextFragment(*serverPort, serverTime);
			} else {
				SendEmptyToClient(i, true);
			}
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(STOP_FLUSH_MSEC));
	}
	axLib::fileSystem->ClearPureChecksums();
	// The dictionaries' texts live in pools that end with the program.
	for (axDict &info : relayedUserInfo) {
		info.Clear();
	}
	// Inactive first: the session's stop stops the server again.
	active = false;
	session->Stop();
}

// Returns a slot to SCS_FREE without telling the client or the game; DropClient is the way to end
// a live connection. The guid and the user info stay, and InitClient clears the latter.
void axAsyncServer::ClearClient(int clientNum) {
	axServerClient &client = clients[clientNum];
	client.clientId = 0;
	client.state = SCS_FREE;
	client.prediction = 0;
	client.aheadTime = 0;
	client.rate = 0;
	client.ping = 0;
	client.gameInitSequence = 0;
	client.lastCmdGameFrame = 0;
	client.lastCmdGameTime = 0;
	client.channel.Shutdown();
	client.lastConnectTime = 0;
	client.lastEmptyTime = 0;
	client.lastPingTime = 0;
	client.lastSnapshotTime = 0;
	client.lastPacketTime = 0;
	client.lastInputTime = 0;
	client.snapshotSequence = 0;
	client.ackSnapshotSequence = 0;
	client.numDuplicatedUsercmds = 0;
	dropHeld[clientNum] = false;
	userInfoChanged[clientNum] = false;
}

// Makes a slot live for a new player and wipes what the last one left, user info and relay state
// included. The guid is not set here: the caller must have filled it in, since the game receives
// it at the end.
void axAsyncServer::InitClient(int clientNum, int clientId, int clientRate) {
	session->spawnData.userInfo[clientNum].Clear();
	relayedUserInfo[clientNum].Clear();
	userInfoChanged[clientNum] = false;
	userInfoWhole[clientNum] = false;
	relayBudgets[clientNum] = {};
	receivedRelays[clientNum] = {};
	dropHeld[clientNum] = false;
	axServerClient &client = clients[clientNum];
	client.clientId = clientId;
	client.state = SCS_CONNECTED;
	client.prediction = 0;
	client.aheadTime = 0;
	client.gameInitSequence = -1;
	client.lastCmdGameFrame = 0;
	client.lastCmdGameTime = 0;
	client.channel.ResetRate();
	const int maxRate = axAsyncNetwork::serverMaxClientRate.GetInteger();
	// A rate of 0 means that the client named none. With a limit of 16000, a request for 8000
	// gives a channel of 8000, and one for 25000 gives 16000, though client.rate still holds
	// 25000.
	client.rate = clientRate ? clientRate : maxRate;
	client.channel.SetMaxOutgoingRate(client.rate < maxRate ? client.rate : maxRate);
	client.ping = 0;
	client.ackSnapshotSequence = 0;
	client.numDuplicatedUsercmds = 0;
	client.lastConnectTime = serverTime;
	client.lastEmptyTime = serverTime;
	client.lastPingTime = serverTime;
	client.lastSnapshotTime = serverTime;
	client.lastPacketTime = serverTime;
	client.lastInputTime = serverTime;
	// Clears this client's column in every row of the ring, so that no command of the slot's last
	// owner is taken for the new one's.
	for (int i = 0; i < USERCMD_BACKUP; i++) {
		userCmds[i][clientNum] = {};
	}
	game->ServerClientConnect(clientNum, client.guid);
}

// The host skips the connection's stages and is in the game at once. The order counts: InitClient
// sets SCS_CONNECTED and clears the user info, so the state and the info are written after it.
void axAsyncServer::InitLocalClient(int clientNum) {
	localClientNum = clientNum;
	InitClient(clientNum, 0, 0);
	netadr_t none = {};
	none.type = NA_BAD;
	// No peer: nothing ever goes through it.
	clients[clientNum].channel.Init(none, 0);
	clients[clientNum].state = SCS_INGAME;
	session->spawnData.userInfo[clientNum] = *cvarSystem->MoveCVarsToDict(CVAR_USERINFO);
}

// Needs InitLocalClient first, because localClientNum is an index here and starts as -1.
void axAsyncServer::BeginLocalClient() {
	game->SetLocalClient(localClientNum);
	game->SetUserInfo(localClientNum, session->spawnData.userInfo[localClientNum], false, false);
	game->ServerClientBegin(localClientNum);
}

void axAsyncServer::LocalClientInput() {
	if (localClientNum < 0) {
		return;
	}
	// The mask wraps the frame number into the ring, which needs USERCMD_BACKUP to be a power of
	// two. With 256 rows, frame 257 would use row 1, and the frame before frame 0 would be row
	// 255.
	const int index = gameFrame & (USERCMD_BACKUP - 1);
	axUsercmd &cmd = userCmds[index][localClientNum];
	cmd = axAsyncNetwork::BuildUsercmd();
	cmd.gameFrame = gameFrame;
	cmd.gameTime = gameTime;
	axServerClient &client = clients[localClientNum];
	// The input time moves only when the command differs from the last frame's, while the packet
	// time below moves every time: a host who touches nothing turns idle.
	if (axAsyncNetwork::UsercmdInputChanged(userCmds[(gameFrame - 1) & (USERCMD_BACKUP - 1)][localClientNum], cmd)) {
		client.lastInputTime = serverTime;
	}
	client.lastCmdGameFrame = gameFrame;
	client.lastCmdGameTime = gameTime;
	client.lastPacketTime = serverTime;
}

// Gives each occupied slot a command for the frame: where no newer one has come, the last frame's
// is repeated and counted.
void axAsyncServer::DuplicateUsercmds(int frame, int time) {
	const int previous = (frame - 1) & (USERCMD_BACKUP - 1);
	const int current = frame & (USERCMD_BACKUP - 1);
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		if (clients[i].state == SCS_FREE) {
			continue;
		}
		if (axAsyncNetwork::DuplicateUsercmd(userCmds[previous][i], userCmds[current][i], frame, time)) {
			clients[i].numDuplicatedUsercmds++;
		}
	}
}

// Marks a client to be dropped later by DropHeldClients. The first reason wins, since a slot
// already held is refused, and a long one is cut to MAX_DROP_REASON.
void axAsyncServer::HoldDrop(int clientNum, const char *reason) {
	if (!ValidClient(clientNum) || dropHeld[clientNum] || clients[clientNum].state <= SCS_ZOMBIE) {
		return;
	}
	dropHeld[clientNum] = true;
	axStr::Copynz(heldDropReason[clientNum], reason, MAX_DROP_REASON);
}

void axAsyncServer::DropHeldClients() {
	// A drop tells the others and the game, which may hold more.
	for (bool any = true; any;) {
		any = false;
		for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
			if (dropHeld[i]) {
				// The reason is copied because DropClient clears the mark first: a new hold on the
				// same slot during the drop could then overwrite the text being read. Such a hold
				// costs one more pass, in which DropClient finds a zombie and only clears the
				// mark.
				char reason[MAX_DROP_REASON];
				axStr::Copynz(reason, heldDropReason[i], sizeof(reason));
				DropClient(i, reason);
				any = true;
			}
		}
	}
}

// Sends the reason, tells the console, chat and game, and leaves the slot a zombie so that its
// channel can still deliver the message. CheckClientTimeouts frees it later.
void axAsyncServer::DropClient(int clientNum, const char *reason) {
	if (!ValidClient(clientNum)) {
		return;
	}
	dropHeld[clientNum] = false;
	axServerClient &client = clients[clientNum];
	if (client.state <= SCS_ZOMBIE) {
		return;
	}
	if (clientNum != localClientNum) {
		unsigned char buffer[MAX_MESSAGE_SIZE];
		axBitMsg msg;
		msg.Init(buffer, sizeof(buffer));
		msg.WriteByte(SERVER_RELIABLE_DISCONNECT);
		msg.WriteLong(clientNum);
		msg.WriteString(reason);
		for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
			// The dropped client hears of it in any live state; the others only once they are past
			// SCS_PUREWAIT. The number in the message tells each receiver who left.
			if (i == clientNum || clients[i].state > SCS_PUREWAIT) {
				SendReliableMessage(i, msg);
			}
		}
	}
	const char *translated = axLib::common->GetLanguageDict()->GetString(reason);
	axLib::common->Printf("client %d %s\n", clientNum, translated);
	Net_AddChatLine(Net_PlayerName(session->spawnData.userInfo[clientNum]), translated);
	game->ServerClientDisconnect(clientNum);
	// Comes last, so the slot still counts as connected while the messages are queued and the game
	// takes its leave.
	client.state = SCS_ZOMBIE;
}

void axAsyncServer::CheckClientTimeouts() {
	// At a server time of 60000 with the default settings, zombies last heard before 55000 are
	// freed and clients last heard before 20000 are dropped. Both count from the last packet, not
	// from the drop.
	const int zombieLimit = serverTime - axAsyncNetwork::serverZombieTimeout.GetInteger() * 1000;
	const int clientLimit = serverTime - axAsyncNetwork::serverClientTimeout.GetInteger() * 1000;
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		axServerClient &client = clients[i];
		if (i == localClientNum) {
			continue;
		}
		// A packet time ahead of the clock would keep a silent client alive too long, so it is
		// pulled back to now and judged from there.
		if (client.lastPacketTime > serverTime) {
			client.lastPacketTime = serverTime;
			continue;
		}
		if (client.state == SCS_ZOMBIE && client.lastPacketTime < zombieLimit) {
			client.channel.Shutdown();
			client.state = SCS_FREE;
			continue;
		}
		if (client.state > SCS_ZOMBIE && client.lastPacketTime < clientLimit) {
			DropClient(i, "#str_07137");
		}
	}
}

int axAsyncServer::UpdateTime(int clamp) {
	return Net_AdvanceClock(realTime, serverTime, clamp);
}

bool axAsyncServer::IsClientInGame(int clientNum) const {
	return ValidClient(clientNum) && clients[clientNum].state == SCS_INGAME;
}

// A number outside the slots reads as SCS_FREE, so callers such as Kick_f need no range test of
// their own for it.
serverClientState_t axAsyncServer::GetClientState(int clientNum) const {
	return ValidClient(clientNum) ? clients[clientNum].state : SCS_FREE;
}

int axAsyncServer::GetNumClients() const {
	int count = 0;
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		count += Connected(i);
	}
	return count;
}

int axAsyncServer::GetNumIdleClients() const {
	int count = 0;
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		// Exactly 30000 ms without a change is not yet idle; 30001 is.
		count += Connected(i) && serverTime - clients[i].lastInputTime > IDLE_INPUT_MSEC;
	}
	return count;
}

int axAsyncServer::GetOutgoingRate() const {
	int rate = 0;
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		// Empty slots add 0. Summing GetClientOutgoingRate instead would take 1 off the total for
		// each of them, as it answers -1.
		rate += Connected(i) ? clients[i].channel.GetOutgoingRate() : 0;
	}
	return rate;
}

int axAsyncServer::GetIncomingRate() const {
	int rate = 0;
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		rate += Connected(i) ? clients[i].channel.GetIncomingRate() : 0;
	}
	return rate;
}

// The figures of one slot; numbers outside the slots count as not connected.
int axAsyncServer::GetClientPing(int clientNum) const {
	return Connected(clientNum) ? clients[clientNum].ping : 99999;
}

int axAsyncServer::GetClientPrediction(int clientNum) const {
	return Connected(clientNum) ? clients[clientNum].prediction : 99999;
}

int axAsyncServer::GetClientTimeSinceLastPacket(int clientNum) const {
	// A connected client silent for that long gives the same number, so 99999 alone does not prove
	// that a slot is empty.
	return Connected(clientNum) ? serverTime - clients[clientNum].lastPacketTime : 99999;
}

int axAsyncServer::GetClientTimeSinceLastInput(int clientNum) const {
	return Connected(clientNum) ? serverTime - clients[clientNum].lastInputTime : 99999;
}

int axAsyncServer::GetClientOutgoingRate(int clientNum) const {
	// Here -1 marks an empty slot, which keeps it apart from a connected client that is sent
	// nothing and has a rate of 0.
	return Connected(clientNum) ? clients[clientNum].channel.GetOutgoingRate() : -1;
}

int axAsyncServer::GetClientIncomingRate(int clientNum) const {
	return Connected(clientNum) ? clients[clientNum].channel.GetIncomingRate() : -1;
}

float axAsyncServer::GetClientOutgoingCompression(int clientNum) const {
	// For compression and packet loss an empty slot reads 0, the same as a connected client with
	// none; IsClientInGame or GetClientState can tell them apart.
	return Connected(clientNum) ? clients[clientNum].channel.GetOutgoingCompression() : 0.0f;
}

float axAsyncServer::GetClientIncomingCompression(int clientNum) const {
	return Connected(clientNum) ? clients[clientNum].channel.GetIncomingCompression() : 0.0f;
}

float axAsyncServer::GetClientIncomingPacketLoss(int clientNum) const {
	return Connected(clientNum) ? clients[clientNum].channel.GetIncomingPacketLoss() : 0.0f;
}
