// axAsyncClient, the client of a network game, with its connection and
// update states and the paks a server offers for download.
#ifndef VORN3_NETWORK_ASYNCCLIENT_H
#define VORN3_NETWORK_ASYNCCLIENT_H

#include <cstdint>

#include "framework/UsercmdGen.h"
#include "framework/filesystem/DownloadJob.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "network/MsgChannel.h"
#include "network/NetworkMessages.h"
#include "network/ServerScan.h"
#include "platform/NetAdr.h"

class axDict;
class axFile;
class axNetPort;
class axUserInterface;

// One pak of a server's download list.
struct pakDownload_t {
	// Empty when the server offers none.
	axStr url;
	// Relative to the game directories, as the server names it.
	axStr fileName;
	int32_t size = 0;
	// What the downloaded pak must have; 0 for none.
	int32_t checksum = 0;
};

// The checksums of the outstanding download request, zero-terminated.
constexpr int MAX_DOWNLOAD_CHECKSUMS = 128;

// A pak name from a peer: a plain ".pk4" in a game folder of this client.
bool Net_IsDownloadPakName(const char *name);

enum clientState_t : int32_t {
	CS_DISCONNECTED = 0,
	CS_PURERESTART = 1,
	CS_CHALLENGING = 2,
	CS_CONNECTING = 3,
	CS_CONNECTED = 4,
	CS_INGAME = 5,
};

enum updateState_t : int32_t {
	UPDATE_NONE = 0,
	UPDATE_SENT = 1,
	UPDATE_READY = 2,
	UPDATE_DOWNLOADING = 3,
	UPDATE_DONE = 4,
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

	// Asks master server 0 for a newer version; once a run unless from a menu.
	void SendVersionCheck(bool fromMenu);
	updateState_t GetUpdateState() const { return updateState; }

private:
	int UpdateTime(int clamp);
	int FrameTimeClamp() const;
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
	bool FromRemoteConsole(const netadr_t from) const;
	// An information answer to a scan or to the last direct query.
	bool InfoAsked(const netadr_t from) const;
	void ProcessInfoResponseMessage(const netadr_t from, const axBitMsg &msg);
	void ProcessServersListMessage(const netadr_t from, const axBitMsg &msg);
	// Whether the server info's map is a path inside the game; a line when not.
	static bool MapInGame(const netadr_t from, const axDict &serverInfo);
	void InitGameState(int gameInit, int frame, int time, const axDict &serverInfo);
	// A text of the server, translated when it is a language key, cut to the
	// buffer; whether it was a key.
	static bool ReadServerText(const axBitMsg &msg, char *buffer, int size);
	void SendEmptyToServer(bool force = false, bool mapLoad = false);
	void WriteHeader(axBitMsg &msg, int gameInit, int id) const;
	void SendChannelMessage(const axBitMsg &msg);
	void QueueReliable(const axBitMsg &msg);

	// Pure lists and pak downloads
	// True when the file system took the server's list as it is.
	bool ProcessPureMessage(const netadr_t from, const axBitMsg &msg);
	void ProcessPureServerMessage(const netadr_t from, const axBitMsg &msg);
	void ProcessReliablePure(const axBitMsg &msg);
	int NewDownloadRequestId(const int32_t missing[], int count);
	void ProcessDownloadInfoMessage(const netadr_t from, const axBitMsg &msg);
	void RunDownloads();
	void RunPakDownloads();
	// Moves a finished download below fs_savepath and adds it; false when
	// it is refused (and then removed). Closes the temporary file.
	bool SavePak(axFile *temporary, const pakDownload_t &entry);
	// Copies the temporary file to the OS path; false unless every byte is there.
	static bool WriteAside(axFile *temporary, const char *OSPath);
	// Whether a pak other than the one with the checksum is at the OS path.
	static bool HoldsOtherPak(const char *OSPath, int checksum);
	// Prints the refusal and shows it in a box; false.
	static bool RefuseDownload(const char *message);
	// Version check and update download
	bool FromMaster(const netadr_t from) const;
	void ProcessVersionMessage(const axBitMsg &msg);
	void SendUpdateProgress(int progress);
	// The step of the version check; true when it took this frame.
	bool RunUpdate();

	// The progress box until the job has completed.
	void WaitForDownload(const char *title, int start, int end);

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

	// -1 while no download request waits for its answer.
	int32_t downloadRequestId;
	int32_t downloadChecksums[MAX_DOWNLOAD_CHECKSUMS];
	int32_t downloadCount;
	axList<pakDownload_t> downloadList;
	int32_t downloadedSize;
	int32_t downloadTotalSize;
	downloadJob_t backgroundDownload;

	updateState_t updateState;
	int32_t updateSentTime;
	axStr updateMessage;
	axStr updateURL;
	bool updateDirectDownload;
	axStr updateFile;
	int32_t updateMime;
	axStr updateFallback;
	// The check came from a menu: a missing answer is shown too.
	bool showUpdateMessage;
};

#endif
