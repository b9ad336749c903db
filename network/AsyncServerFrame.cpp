// The server's frame: datagrams until a game frame is due, the slots' time
// outs, the settings that changed, the game's frames and what each client
// is sent next.
#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/session/Session.h"
#include "framework/services/Game.h"
#include "lib/core/Dict.h"
#include "lib/core/Lib.h"
#include "lib/core/Str.h"
#include "network/AsyncNetwork.h"
#include "network/AsyncServer.h"
#include "network/FrameWait.h"
#include "platform/NetPort.h"

namespace {
// The clock restarts with the map before it could wrap.
constexpr int MAX_SERVER_TIME = 0x70000000;
}

// Takes in datagrams until at least one game frame is due, runs the frames that are due, then
// gives each remote client its next datagram. Time that was not used stays in gameTimeResidual,
// also when the frame ends early.
void axAsyncServer::RunFrame() {
	const int elapsed = UpdateTime(100);
	if (!serverPort->GetPort()) {
		return;
	}
	if (!active) {
		ProcessConnectionLessMessages();
		return;
	}
	gameTimeResidual += elapsed;

	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg msg;
	bool newPacket;
	do {
		netadr_t from;
		int size;
		// The last argument shrinks as the residual grows: with 5 msec gathered it is 10, and past
		// 15 it is negative.
		newPacket = Net_GetPacketBeforeFrame(*serverPort, from, buffer, size, sizeof(buffer), 15 - gameTimeResidual);
		if (newPacket) {
			msg.Init(buffer, sizeof(buffer));
			msg.SetSize(size);
			msg.BeginReading();
			if (ProcessMessage(from, msg)) {
				return;
			}
			// No game code is running here, so a drop held while the datagram was handled takes
			// effect before the next one is read.
			DropHeldClients();
		}
		gameTimeResidual += UpdateTime(100);
	} while (newPacket || gameTimeResidual < GAME_TIC_MSEC);

	MasterHeartbeat(false);
	CheckClientTimeouts();

	// An empty server counts as busy and so is never marked idle. With three clients, two idle
	// ones leave it busy and three make it idle.
	const bool busy = GetNumClients() == 0 || GetNumIdleClients() != GetNumClients();
	// The setting should be the opposite of busy; being equal means it is out of date. The game is
	// told only on such a change.
	if (axAsyncNetwork::idleServer.GetBool() == busy) {
		axAsyncNetwork::idleServer.SetBool(!busy);
		session->spawnData.serverInfo.Set("si_idleServer", axAsyncNetwork::idleServer.GetString());
		game->SetServerInfo(session->spawnData.serverInfo);
	}

	// The limit is reached after about 21.7 days and leaves some 3.1 days before a signed 32-bit
	// count of milliseconds would overflow.
	if (serverTime > MAX_SERVER_TIME) {
		ExecuteMapChange();
		return;
	}

	if (cvarSystem->GetModifiedFlags() & CVAR_NETWORKSYNC) {
		const axDict synced = *cvarSystem->MoveCVarsToDict(CVAR_NETWORKSYNC);
		SendSyncedCvarsBroadcast(synced);
		cvarSystem->ClearModifiedFlags(CVAR_NETWORKSYNC);
	}
	if (cvarSystem->GetModifiedFlags() & CVAR_USERINFO) {
		if (localClientNum >= 0) {
			game->ThrottleUserInfo();
			const axDict info = *cvarSystem->MoveCVarsToDict(CVAR_USERINFO);
			SendUserInfoBroadcast(localClientNum, info);
		}
		// Cleared on a dedicated server too, which has no player of its own to send; otherwise the
		// flag would stay set in every frame.
		cvarSystem->ClearModifiedFlags(CVAR_USERINFO);
	}

	// Catches up one tic at a time: a residual of two and a half tics runs two frames and keeps
	// the half for later.
	while (gameTimeResidual >= GAME_TIC_MSEC) {
		LocalClientInput();
		DuplicateUsercmds(gameFrame, gameTime);
		// The mask turns the frame number into a place in the ring of commands, which works only
		// while USERCMD_BACKUP is a power of two.
		const axGameFrameResult result = game->RunFrame(userCmds[gameFrame & (USERCMD_BACKUP - 1)]);
		axAsyncNetwork::ExecuteSessionCommand(result.sessionCommand);
		gameTimeResidual -= GAME_TIC_MSEC;
		gameFrame++;
		gameTime += GAME_TIC_MSEC;
	}
	DuplicateUsercmds(gameFrame, gameTime);
	DropHeldClients();
	RelayUserInfo();
	// Needed a second time because the relay is itself a broadcast, during which drops are held.
	DropHeldClients();

	const bool rateChanged = axAsyncNetwork::serverMaxClientRate.IsModified();
	const int maxRate = axAsyncNetwork::serverMaxClientRate.GetInteger();
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		axServerClient &client = clients[i];
		if (client.state == SCS_FREE || i == localClientNum) {
			continue;
		}
		if (rateChanged) {
			// The lower of the two limits holds: a client that asked for 25000 gets 16000 under a
			// maximum of 16000, and one that asked for 8000 keeps it.
			client.channel.SetMaxOutgoingRate(client.rate < maxRate ? client.rate : maxRate);
		}
		if (!client.channel.ReadyToSend(serverTime)) {
			continue;
		}
		// The rest of a message already begun goes first, one fragment a frame; a new snapshot
		// waits until none is left.
		if (client.channel.UnsentFragmentsLeft()) {
			client.channel.SendNextFragment(*serverPort, serverTime);
			continue;
		}
		if (client.state == SCS_INGAME) {
			if (!SendSnapshotToClient(i)) {
				SendPingToClient(i);
			}
		} else {
			SendEmptyToClient(i);
		}
	}
	DropHeldClients();

	if (cvarSystem->GetCVarBool("com_showAsyncStats")) {
		UpdateAsyncStatsAvg();
		if (axAsyncNetwork::serverDedicated.GetInteger() && serverTime >= nextAsyncStatsTime) {
			PrintAsyncStats();
			nextAsyncStatsTime = serverTime + 1000;
		}
	}
	// Cleared only after the loop, so every slot has seen the change. A frame that returned early
	// leaves it set for the next one.
	axAsyncNetwork::serverMaxClientRate.ClearModified();
}

void axAsyncServer::PrintAsyncStats() {
	axLib::common->Printf("delay = %d msec, total outgoing rate = %d KB/s, total incoming rate = %d KB/s\n",
		gameTimeResidual, GetOutgoingRate() >> 10, GetIncomingRate() >> 10);
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		if (Connected(i)) {
			const axMsgChannel &channel = clients[i].channel;
			axLib::common->Printf("client %d: out rate = %d B/s (% -2.1f%%), in rate = %d B/s (% -2.1f%%)\n", i,
				channel.GetOutgoingRate(), channel.GetOutgoingCompression(), channel.GetIncomingRate(),
				channel.GetIncomingCompression());
		}
	}
	axStr line;
	GetAsyncStatsAvgMsg(line);
	axLib::common->Printf("%s\n", line.Text());
}

bool axAsyncServer::ProcessMessage(const netadr_t from, axBitMsg &msg) {
	const int id = msg.ReadShort();
	if (id == CONNECTIONLESS_MARKER) {
		return ConnectionlessMessage(from, msg);
	}
	if (msg.GetRemainingReadBits() < 32) {
		axLib::common->DevPrintf("%s: tiny packet\n", Sys_NetAdrToString(from));
		return false;
	}
	// Two clients of one address may share an identifier: the slot of the
	// sender's own port first, then one whose client may have moved.
	int clientNum = MAX_SERVER_CLIENTS;
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		const axServerClient &client = clients[i];
		const netadr_t &peer = client.channel.GetRemoteAddress();
		if (client.state == SCS_FREE || id != client.clientId || !Sys_CompareNetAdrBase(from, peer)) {
			continue;
		}
		if (from.port == peer.port) {
			clientNum = i;
			break;
		}
		// Keeps the first slot that matches apart from the port; the search goes on, as a later
		// slot with the exact port still takes precedence.
		clientNum = clientNum == MAX_SERVER_CLIENTS ? i : clientNum;
	}
	if (clientNum == MAX_SERVER_CLIENTS) {
		// A client the server has forgotten is told to stop. A sender on a
		// client's address is not answered, whatever channel it names: were
		// only the wrong ones answered, a stranger there would learn the
		// right one by its silence.
		if (!ClientOnAddress(from) && AllowAnswer(from)) {
			unsigned char buffer[MAX_MESSAGE_SIZE];
			axBitMsg reply;
			reply.Init(buffer, sizeof(buffer));
			reply.WriteShort(CONNECTIONLESS_MARKER);
			reply.WriteString("disconnect");
			serverPort->SendPacket(from, reply.GetData(), reply.GetSize());
		}
		return false;
	}
	axServerClient &client = clients[clientNum];
	int sequence;
	// A datagram the channel turns down ends here, before lastPacketTime is set, so it does not
	// count as a sign of life from the client.
	if (!client.channel.Process(from, serverTime, msg, sequence)) {
		return false;
	}
	if (client.state == SCS_ZOMBIE || dropHeld[clientNum]) {
		return false;
	}
	client.lastPacketTime = serverTime;
	ProcessReliableClientMessages(clientNum);
	// Tested again because the reliable messages just handled may have dropped the client or held
	// its drop; the rest of the datagram must then not reach the slot.
	if (client.state == SCS_ZOMBIE || dropHeld[clientNum]) {
		return false;
	}
	ProcessUnreliableClientMessage(clientNum, msg);
	return false;
}

bool axAsyncServer::ClientOnAddress(const netadr_t from) const {
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		// Zombies count as well: only a free slot gives up its address.
		if (clients[i].state != SCS_FREE && Sys_CompareNetAdrBase(from, clients[i].channel.GetRemoteAddress())) {
			return true;
		}
	}
	return false;
}

void axAsyncServer::ProcessConnectionLessMessages() {
	if (!serverPort->GetPort()) {
		return;
	}
	unsigned char buffer[MAX_MESSAGE_SIZE];
	netadr_t from;
	int size;
	while (serverPort->GetPacket(from, buffer, size, sizeof(buffer))) {
		axBitMsg msg;
		msg.Init(buffer, sizeof(buffer));
		msg.SetSize(size);
		msg.BeginReading();
		// A remote console command may have started or stopped the server.
		if (msg.ReadShort() == CONNECTIONLESS_MARKER && ConnectionlessMessage(from, msg)) {
			return;
		}
	}
}

void axAsyncServer::PacifierUpdate() {
	if (!active) {
		return;
	}
	// The elapsed time is not added to gameTimeResidual, so a long load leaves no backlog of game
	// frames to catch up on.
	UpdateTime(100);
	ProcessConnectionLessMessages();
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		if (clients[i].state > SCS_FREE && clients[i].channel.UnsentFragmentsLeft()) {
			clients[i].channel.SendNextFragment(*serverPort, serverTime);
		}
	}
}

void axAsyncServer::UpdateAsyncStatsAvg() {
	// The sum is kept up to date by taking out the sample about to be overwritten and adding the
	// new one, without a pass over the ring.
	statsAverageSum -= statsOutRate[statsCurrent];
	const int total = GetOutgoingRate();
	statsOutRate[statsCurrent] = total;
	if (total > statsMax) {
		statsMax = total;
		statsMaxIndex = statsCurrent;
	} else if (statsCurrent == statsMaxIndex) {
		statsMax = 0;
		for (int i = 0; i < STATS_SAMPLES; i++) {
			if (statsOutRate[i] > statsMax) {
				statsMax = statsOutRate[i];
				statsMaxIndex = i;
			}
		}
	}
	statsAverageSum += total;
	statsCurrent = (statsCurrent + 1) % STATS_SAMPLES;
}

void axAsyncServer::GetAsyncStatsAvgMsg(axStr &msg) const {
	// The span is worked out from the snapshot delay: a setting of 50 gives 3000 ms for the 60
	// samples.
	axStr::Format(msg, "avrg out: %d B/s - max %d B/s ( over %d ms )", statsAverageSum / STATS_SAMPLES, statsMax,
		axAsyncNetwork::serverSnapshotDelay.GetInteger() * STATS_SAMPLES);
}
