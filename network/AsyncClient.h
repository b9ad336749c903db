#ifndef VORN3_NETWORK_ASYNCCLIENT_H
#define VORN3_NETWORK_ASYNCCLIENT_H

#include <cstdint>

#include "framework/UsercmdGen.h"
#include "network/MsgChannel.h"
#include "network/NetworkMessages.h"
#include "network/ServerScan.h"
#include "platform/NetAdr.h"

class axDict;
class axNetPort;
class axUserInterface;

enum clientState_t : int32_t {
	CS_DISCONNECTED = 0,
	CS_PURERESTART = 1,
	CS_CHALLENGING = 2,
	CS_CONNECTING = 3,
	CS_CONNECTED = 4,
	CS_INGAME = 5,
};

constexpr int CONNECT_RESEND_MSEC = 1000;
constexpr int EMPTY_RESEND_MSEC = 500;

// The network client of a multiplayer game: one connection to one server
// through its channel, the local game run as a predicting client.
class axAsyncClient {
public:
	axAsyncClient();
	axAsyncClient(const axAsyncClient &) = delete;
	axAsyncClient &operator=(const axAsyncClient &) = delete;

	// The socket; a closed stand-in until one is given.
	void SetPort(axNetPort *port);

	void Clear();
	void Shutdown();
	bool InitPort();
	void ClosePort();
	bool IsActive() const { return active; }
	int GetLocalClientNum() const { return clientNum; }
	clientState_t GetState() const { return clientState; }
	int GetPredictedFrames() const { return predictedFrames; }

	void RunFrame();
	void PacifierUpdate();
	static const char *HandleGuiCommand(const char *cmd);

	void Connect(const netadr_t address);
	void ConnectByName(const char *name);
	void Reconnect();
	void DisconnectFromServer();

	// The game's reliable message; only in game.
	void SendReliableGameMessage(const axBitMsg &msg);

	int GetPrediction() const;
	int GetTimeSinceLastPacket() const;
	int GetOutgoingRate() const;
	int GetIncomingRate() const;
	float GetOutgoingCompression() const;
	float GetIncomingCompression() const;
	float GetIncomingPacketLoss() const;

	// One datagram as the frame receives it.
	void ProcessMessage(const netadr_t from, axBitMsg &msg);
	bool IsPortInitialized() const;

	// Server queries and the remote console (AsyncClientQueries.cpp).
	void RequestServerInfo(const netadr_t address);
	void RequestServerInfoByName(const char *text);
	void ScanLAN();
	void RequestMasterList();
	void PrintServerList();
	void ClearServerList();
	void SendRemoteCommand(const char *command);

	// The server browser.
	axServerScan serverList;

private:
	int UpdateTime(int clamp);
	void DiscardPendingPackets();
	bool CheckServerTimeout();
	void ConnectionlessMessage(const netadr_t from, const axBitMsg &msg);
	bool FromServer(const netadr_t from) const;
	void SendConnectionless(const netadr_t to, const axBitMsg &msg);
	void ShowNetMenuStatus(const char *text);

	// Handshake
	void SendConnectionRequest();
	void ProcessChallengeResponseMessage(const netadr_t from, const axBitMsg &msg);
	void ProcessConnectResponseMessage(const netadr_t from, const axBitMsg &msg);
	void ProcessDisconnectMessage(const netadr_t from, const axBitMsg &msg);
	void ProcessPrintMessage(const netadr_t from, const axBitMsg &msg);

	// Server queries
	bool FromMaster(const netadr_t from) const;
	bool FromRemoteConsole(const netadr_t from) const;
	// An information answer to a scan or to the last direct query.
	bool InfoAsked(const netadr_t from) const;
	void ProcessInfoResponseMessage(const netadr_t from, const axBitMsg &msg);
	void ProcessServersListMessage(const netadr_t from, const axBitMsg &msg);
	void InitGameState(int gameInit, int frame, int time, const axDict &serverInfo);
	// A text of the server, translated when it is a language key, cut to the buffer.
	static void ReadServerText(const axBitMsg &msg, char *buffer, int size);
	void SendEmptyToServer(bool force = false, bool mapLoad = false);
	void WriteHeader(axBitMsg &msg, int gameInit, int id) const;
	void SendChannelMessage(const axBitMsg &msg);
	void QueueReliable(const axBitMsg &msg);

	// In game
	void RunInGameFrame();
	void SendUsercmdsToServer();
	void SendPingReplyToServer(int time);
	void SendUserInfoToServer();
	void DuplicateUsercmds(int frame, int time);
	void ProcessUnreliableServerMessage(const axBitMsg &msg);
	void ProcessGameInitMessage(int serverGameInitId, const axBitMsg &msg);
	void ProcessSnapshotMessage(int serverGameInitId, const axBitMsg &msg);
	bool ReadRelayedUsercmds(const axBitMsg &msg);
	void ProcessReliableServerMessages();
	void ProcessClientInfoMessage(const axBitMsg &msg);
	void ProcessDropMessage(const axBitMsg &msg);

	bool active;
	int32_t realTime;
	int32_t clientTime;
	axNetPort *clientPort;
	int32_t clientId;
	int32_t clientDataChecksum;
	int32_t clientNum;
	clientState_t clientState;
	int32_t clientPrediction;
	int32_t clientPredictTime;
	netadr_t serverAddress;
	int32_t serverId;
	int32_t serverChallenge;
	int32_t serverMessageSequence;
	netadr_t lastRconAddress;
	int32_t lastRconTime;
	// The last "serverInfo" query's server and its time.
	netadr_t infoQueryAddress;
	int32_t infoQueryTime;

	axMsgChannel channel;
	int32_t lastConnectTime;
	int32_t lastEmptyTime;
	int32_t lastPacketTime;
	int32_t snapshotSequence;
	int32_t snapshotGameFrame;
	int32_t snapshotGameTime;
	int32_t gameInitId;
	int32_t gameFrame;
	int32_t gameTime;
	int32_t gameTimeResidual;
	axUsercmd userCmds[USERCMD_BACKUP][MAX_ASYNC_CLIENTS];

	axUserInterface *guiNetMenu;
	int32_t predictedFrames;
};

#endif
