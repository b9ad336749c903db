// axAsyncNetwork, the network's front, and the framework's objects it drives.
#ifndef VORN3_NETWORK_ASYNCNETWORK_H
#define VORN3_NETWORK_ASYNCNETWORK_H

#include "framework/CVarSystem.h"
#include "network/AsyncClient.h"
#include "network/AsyncServer.h"

class axCmdArgs;
class axNetPort;

constexpr int MAX_MASTER_SERVERS = 5;
// The port of a master server's address written without one.
constexpr int MASTER_SERVER_PORT = 27650;
// After this many repeats in a row a repeated command is weakened.
constexpr int MAX_USERCMD_DUPLICATION = 25;

struct masterServer_t {
	axCVar *var;
	netadr_t address;
	bool resolved;
};

// The front of the asynchronous network: the one client and the one server,
// the master servers, the network's settings and commands, and the user
// command codec both sides share.
class axAsyncNetwork {
public:
	static void Init();
	static void Shutdown();
	// Once per main-loop frame, on the main thread: the client's frame, then the server's.
	static void RunFrame();
	// Either side active: a network game is running.
	static bool IsActive() { return server.IsActive() || client.IsActive(); }
	// The sockets of the client and the server, which the program opens
	// over the platform and the tests over their own ports.
	static void SetPorts(axNetPort *clientPort, axNetPort *serverPort);
	// A command from the current input; empty without a generator.
	static axUsercmd BuildUsercmd();

	static bool GetMasterAddress(int index, netadr_t &address);
	// Whether the master's setting names one; none does by default.
	static bool IsMasterSet(int index);
	static bool IsAnyMasterSet();
	// The Internet list of master server 0, for the multiplayer menu.
	static void RequestServerList() { client.RequestMasterList(); }
	static netadr_t GetMasterAddress();
	static void ExecuteSessionCommand(const char *sessCmd);

	// The user command whole (no base) or as a delta against the base.
	static void WriteUserCmdDelta(axBitMsg &msg, const axUsercmd &cmd, const axUsercmd *base);
	static void ReadUserCmdDelta(const axBitMsg &msg, axUsercmd &cmd, const axUsercmd *base);
	// Makes a command not newer than the previous one a repeat of it for the
	// frame and time; true when it did.
	static bool DuplicateUsercmd(const axUsercmd &previousUserCmd, axUsercmd &currentUserCmd, int frame, int time);
	static bool UsercmdInputChanged(const axUsercmd &previousUserCmd, const axUsercmd &currentUserCmd);

	static axAsyncServer server;
	static axAsyncClient client;

	static axCVar verbose;
	static axCVar allowCheats;
	static axCVar serverDedicated;
	static axCVar serverSnapshotDelay;
	static axCVar serverMaxClientRate;
	static axCVar clientMaxRate;
	static axCVar serverMaxUsercmdRelay;
	static axCVar serverZombieTimeout;
	static axCVar serverClientTimeout;
	static axCVar clientServerTimeout;
	static axCVar serverDrawClient;
	static axCVar serverRemoteConsolePassword;
	static axCVar clientPrediction;
	static axCVar clientMaxPrediction;
	static axCVar clientUsercmdBackup;
	static axCVar clientRemoteConsoleAddress;
	static axCVar clientRemoteConsolePassword;
	static axCVar master0;
	static axCVar master1;
	static axCVar master2;
	static axCVar master3;
	static axCVar master4;
	static axCVar LANServer;
	static axCVar serverReloadEngine;
	static axCVar idleServer;
	static axCVar clientDownload;

private:
	static void SpawnServer_f(const axCmdArgs &args);
	static void NextMap_f(const axCmdArgs &args);
	static void Connect_f(const axCmdArgs &args);
	static void Reconnect_f(const axCmdArgs &args);
	static void GetServerInfo_f(const axCmdArgs &args);
	static void GetLANServers_f(const axCmdArgs &args);
	static void ListServers_f(const axCmdArgs &args);
	static void RemoteConsole_f(const axCmdArgs &args);
	static void Heartbeat_f(const axCmdArgs &args);
	static void Kick_f(const axCmdArgs &args);
	static void UpdateUI_f(const axCmdArgs &args);
	static void CheckNewVersion_f(const axCmdArgs &args);

	static masterServer_t masters[MAX_MASTER_SERVERS];
};

#endif
