// axAsyncServer, the server of a network game, with its client slots and
// the challenges that prove a requester's address.
#ifndef VORN3_NETWORK_ASYNCSERVER_H
#define VORN3_NETWORK_ASYNCSERVER_H

#include <cstdint>

#include "framework/UsercmdGen.h"
#include "lib/core/Dict.h"
#include "network/ConnectLimit.h"
#include "network/MsgChannel.h"
#include "network/NetworkMessages.h"
#include "network/RconGuard.h"
#include "network/SenderLimit.h"
#include "platform/NetAdr.h"

class axNetPort;
class axStr;

constexpr int MAX_SERVER_CLIENTS = MAX_ASYNC_CLIENTS;
constexpr int MAX_SERVER_CHALLENGES = 1024;
// serverTime between heartbeats to the master servers.
constexpr int HEARTBEAT_MSEC = 300000;

enum serverClientState_t : int32_t {
	SCS_FREE = 0,
	SCS_ZOMBIE = 1,
	SCS_PUREWAIT = 2,
	SCS_CONNECTED = 3,
	SCS_INGAME = 4,
};

enum challengeState_t : int32_t {
	CDK_OK = 0,
	CDK_PUREWAIT = 1,
	CDK_PUREOK = 2,
};

// A requester's proof that it owns its address.
struct axServerChallenge {
	netadr_t address;
	int32_t clientId;
	int32_t challenge;
	// The identifier of the server's datagrams to this requester once it
	// connects, drawn with the challenge and sent only to it.
	int32_t channelId;
	// serverTime when the record was made; 0 in an unused record.
	int32_t time;
	// serverTime of the last challenge response.
	int32_t pingTime;
	bool connected;
	challengeState_t state;
};

// One client slot.
struct axServerClient {
	// The signed 16-bit value that leads every datagram of the client.
	int32_t clientId;
	serverClientState_t state;
	int32_t prediction;
	int32_t aheadTime;
	int32_t rate;
	int32_t ping;
	int32_t gameInitSequence;
	int32_t lastCmdGameFrame;
	int32_t lastCmdGameTime;
	axMsgChannel channel;
	int32_t lastConnectTime;
	int32_t lastEmptyTime;
	int32_t lastPingTime;
	int32_t lastSnapshotTime;
	int32_t lastPacketTime;
	int32_t lastInputTime;
	int32_t snapshotSequence;
	int32_t ackSnapshotSequence;
	int32_t numDuplicatedUsercmds;
	char guid[12];
};

// The multiplayer server: its port, 32 client slots with a channel each,
// the challenge table, the clients' user commands and the clock that runs
// the game's frames. A listen server's slot localClientNum is the host's own
// player; a dedicated server has none.
class axAsyncServer {
public:
	axAsyncServer();
	axAsyncServer(const axAsyncServer &) = delete;
	axAsyncServer &operator=(const axAsyncServer &) = delete;

	// The socket; a closed stand-in until one is given.
	void SetPort(axNetPort *port);

	bool IsActive() const { return active; }
	void Spawn();
	void StopServer();
	bool InitPort();
	void ClosePort();
	int GetPort() const;
	netadr_t GetBoundAdr() const;
	int GetLocalClientNum() const { return localClientNum; }

	void RunFrame();
	// Answers waiting connectionless requests and drops everything else.
	void ProcessConnectionLessMessages();
	// During long loads: the clock, the connectionless requests and the
	// clients' pending fragments.
	void PacifierUpdate();
	void ExecuteMapChange();

	void DropClient(int clientNum, const char *reason);
	// A drop the server decides on while the game may be running that
	// client's code, or a broadcast is under way: the slot takes nothing
	// more and is dropped by DropHeldClients, never inside the game.
	void HoldDrop(int clientNum, const char *reason);
	void DropHeldClients();
	bool IsClientInGame(int clientNum) const;
	int GetNumClients() const;
	int GetNumIdleClients() const;
	int GetOutgoingRate() const;
	int GetIncomingRate() const;
	int GetDelay() const { return gameTimeResidual; }

	int GetClientPing(int clientNum) const;
	int GetClientPrediction(int clientNum) const;
	int GetClientTimeSinceLastPacket(int clientNum) const;
	int GetClientTimeSinceLastInput(int clientNum) const;
	int GetClientOutgoingRate(int clientNum) const;
	int GetClientIncomingRate(int clientNum) const;
	float GetClientOutgoingCompression(int clientNum) const;
	float GetClientIncomingCompression(int clientNum) const;
	float GetClientIncomingPacketLoss(int clientNum) const;
	// The slot's state, for the console and the tests.
	serverClientState_t GetClientState(int clientNum) const;

	// The statistics line of the outgoing rates.
	void GetAsyncStatsAvgMsg(axStr &msg) const;

	// The game's reliable messages: to one slot in game, to all with -1.
	void SendReliableGameMessage(int clientNum, const axBitMsg &msg);
	void SendReliableGameMessageExcluding(int clientNum, const axBitMsg &msg);
	// The host's own player's message, handled at once.
	void LocalClientSendReliableMessage(const axBitMsg &msg);
	// Sends the game-modified user info of a client to everyone.
	void UpdateUI(int clientNum);
	void PrintLocalServerInfo();

	// Heartbeats to the master servers: when due, or at once when forced.
	void MasterHeartbeat(bool force);
	void SendHeartbeat();
	// A remote console command's output, back to its sender.
	void RemoteConsoleOutput(const char *text);

	// One datagram as the frame receives it; true when it ran a remote
	// console command (which ends the frame).
	bool ProcessMessage(const netadr_t from, axBitMsg &msg);

private:
	// Slots
	void ClearClient(int clientNum);
	void InitClient(int clientNum, int clientId, int clientRate);
	void InitLocalClient(int clientNum);
	void BeginLocalClient();
	void LocalClientInput();
	void CheckClientTimeouts();
	void DuplicateUsercmds(int frame, int time);
	int UpdateTime(int clamp);
	bool ValidClient(int clientNum) const { return clientNum >= 0 && clientNum < MAX_SERVER_CLIENTS; }
	bool Connected(int clientNum) const { return ValidClient(clientNum) && clients[clientNum].state > SCS_PUREWAIT; }
	void FlushPendingDatagrams();

	// Frame
	void UpdateAsyncStatsAvg();
	void PrintAsyncStats();

	// Bytes counted within one second of the real clock.
	struct relayBudget_t {
		int32_t second;
		int32_t bytes;
	};

	// Connectionless requests
	bool ConnectionlessMessage(const netadr_t from, const axBitMsg &msg);
	void ProcessGetInfoMessage(const netadr_t from, const axBitMsg &msg);
	void ProcessChallengeMessage(const netadr_t from, const axBitMsg &msg);
	int ValidateChallenge(const netadr_t from, int challenge, int clientId);
	// The record a new challenge of the sender takes; -1 when every record
	// it may take is in a pure exchange.
	int ReplacedChallenge(const netadr_t from) const;
	bool InPureExchange(const axServerChallenge &record) const;
	// Whether the slot is the sender's own again: the same port, or the same
	// identifier while the slot's client no longer sends from its own port
	// (a client still heard there is someone else, and the sender is
	// answered as any other).
	bool SameClient(int slot, const netadr_t from, int clientId) const;
	void ProcessConnectMessage(const netadr_t from, const axBitMsg &msg);
	void PrintOOB(const netadr_t to, int opcode, const char *text);
	void SendConnectionless(const netadr_t to, const axBitMsg &msg);
	// The answer of a connectionless request, or the disconnect of an unknown
	// channel, counted against its sender's budget.
	bool AllowAnswer(const netadr_t to);
	// Whether a slot in use has a peer on the address (its port aside).
	bool ClientOnAddress(const netadr_t from) const;
	int DrawChallenge();

	// Remote console
	void ProcessRemoteConsoleMessage(const netadr_t from, const axBitMsg &msg);
	static void RConRedirect(const char *text);

	// Map change and pure lists
	// Tells the clients to reconnect and reloads the engine, which spawns
	// the server anew.
	void ReloadForMapChange();
	// The file system's pure list into MAX_PURE_PAKS entries; false when empty.
	bool GetServerPakList(int32_t list[]);
	bool SendPureServerMessage(const netadr_t to);
	bool SendReliablePureToClient(int clientNum);
	// Compares the client's list from the message with the server's; the
	// reason of a refusal in reply. from is null for a slot's reliable answer.
	bool VerifyPureChecksums(int clientNum, const netadr_t *from, const axBitMsg &msg, axStr &reply);
	void ProcessPureMessage(const netadr_t from, const axBitMsg &msg);
	void ProcessReliablePure(int clientNum, const axBitMsg &msg);

	// Pak downloads: where the paks a client lacks can be fetched.
	void ProcessDownloadRequestMessage(const netadr_t from, const axBitMsg &msg);

	// In-game messages
	bool SendEmptyToClient(int clientNum, bool force = false);
	bool SendPingToClient(int clientNum);
	void SendGameInitToClient(int clientNum);
	bool SendSnapshotToClient(int clientNum);
	// The sequence sent, -1 for none; a client whose reliable messages no
	// longer fit any message is dropped.
	int SendDatagram(int clientNum, const axBitMsg &msg);
	bool SendReliableMessage(int clientNum, const axBitMsg &msg);
	// To the slots in game: only that one (all with -1), never the excepted one.
	void SendReliableGameMessageTo(const axBitMsg &gameMsg, int only, int except);
	void SendPrintBroadcast(const char *text);
	void SendPrintToClient(int clientNum, const char *text);
	void SendUserInfoBroadcast(int userInfoNum, const axDict &info, bool sendToAll = false);
	void SendUserInfoToClient(int clientNum, int userInfoNum, const axDict &info);
	// Every user info changed since the last relay goes to the other clients
	// in one copy.
	void RelayUserInfo();
	// Whether a message of the client may still make the server relay this
	// second: its own budget, and each other client's of what all the
	// others' messages make the server queue for it, are not yet spent.
	// What was relayed is counted by ChargeRelay.
	bool RelayAllowed(int clientNum);
	// The other client whose budget the bytes relayed from the client would
	// pass, -1 when they fit every one.
	int RelayReceiverFull(int clientNum, int bytes);
	void ChargeRelay(int clientNum, int bytes);
	// What the others' messages may make the server queue for the client
	// in a second.
	int ReceivedRelayLimit(int clientNum) const;
	// This second's count of a budget.
	relayBudget_t &CurrentBudget(relayBudget_t &budget);
	void SendSyncedCvarsBroadcast(const axDict &cvars);
	void SendSyncedCvarsToClient(int clientNum, const axDict &cvars);
	void SendApplySnapshotToClient(int clientNum, int sequence);
	void SendEnterGameToClient(int clientNum);
	void ProcessReliableClientMessages(int clientNum);
	void ProcessUnreliableClientMessage(int clientNum, const axBitMsg &msg);
	void ReadUsercmds(int clientNum, const axBitMsg &msg);
	bool IsPure() const;

	bool active;
	int32_t realTime;
	int32_t serverTime;
	axNetPort *serverPort;
	int32_t serverDataChecksum;
	int32_t localClientNum;

	axServerChallenge challenges[MAX_SERVER_CHALLENGES];
	axServerClient clients[MAX_SERVER_CLIENTS];
	axUsercmd userCmds[USERCMD_BACKUP][MAX_SERVER_CLIENTS];

	int32_t gameInitId;
	// From a map change's engine reload until the next map change's normal path.
	bool serverReloadingEngine;
	int32_t gameFrame;
	int32_t gameTime;
	int32_t gameTimeResidual;

	int32_t nextAsyncStatsTime;

	static constexpr int STATS_SAMPLES = 60;
	int32_t statsOutRate[STATS_SAMPLES];
	int32_t statsCurrent;
	int32_t statsAverageSum;
	int32_t statsMax;
	int32_t statsMaxIndex;

	// Recent senders of connectionless requests.
	axSenderLimit answerLimit;

	// The sender of the remote console command being run, and whether it
	// has printed anything yet.
	netadr_t rconAddress;
	bool noRconOutput;
	axRconGuard rconGuard;
	int32_t nextHeartbeatTime;

	// Clients that connect again and again from one address.
	axConnectLimit connectLimit;

	// Drops held until the game is out of the frame or broadcast (HoldDrop).
	static constexpr int MAX_DROP_REASON = 256;
	bool dropHeld[MAX_SERVER_CLIENTS];
	char heldDropReason[MAX_SERVER_CLIENTS][MAX_DROP_REASON];

	// The user infos changed since the last relay, whether each goes whole,
	// and the copy the other clients hold of each.
	bool userInfoChanged[MAX_SERVER_CLIENTS];
	bool userInfoWhole[MAX_SERVER_CLIENTS];
	axDict relayedUserInfo[MAX_SERVER_CLIENTS];

	// What each client's messages made the server relay in this second:
	// the most queued for any one other client; and what the others'
	// messages made it queue for each client.
	relayBudget_t relayBudgets[MAX_SERVER_CLIENTS];
	relayBudget_t receivedRelays[MAX_SERVER_CLIENTS];
	// The client whose message is being handled, -1 for none, and the bytes
	// queued for each client meanwhile.
	int32_t relaySource;
	int32_t relayedBytes[MAX_SERVER_CLIENTS];
};

#endif
