// The network's front: its settings, its console commands, the frame that
// runs the client and the server, and the master servers' addresses.
#include "network/AsyncNetwork.h"

#include <cstdlib>

#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/Console.h"
#include "framework/UsercmdGen.h"
#include "framework/session/Session.h"
#include "framework/services/Game.h"
#include "lib/core/Lib.h"
#include "lib/core/Str.h"
#include "lib/text/CmdArgs.h"
#include "framework/services/RenderSystem.h"
#include "framework/services/SoundSystem.h"

// The server and the client are constructed before the settings.
axAsyncServer axAsyncNetwork::server;
// Objects of one source file are constructed in the order they are defined and destroyed in
// reverse. The constructors of the server and the client must therefore read none of the settings
// below; the server's sets only its own fields, and the rate limit and timeouts are read later, in
// InitClient and CheckClientTimeouts.
axAsyncClient axAsyncNetwork::client;

namespace {
// Shared by the whole-number settings; a setting that is also saved or shown to browsers adds
// CVAR_ARCHIVE or CVAR_SERVERINFO to it.
constexpr int NET_FLAGS = CVAR_SYSTEM | CVAR_INTEGER | CVAR_STATIC | CVAR_NOCHEAT;
constexpr int NET_TEXT_FLAGS = CVAR_SYSTEM | CVAR_STATIC | CVAR_NOCHEAT;
}

// The range is written twice, as the limits 0 and 2 and as the completion's template arguments,
// and both must change together.
axCVar axAsyncNetwork::verbose("net_verbose", "0", NET_FLAGS, "1 = verbose output, 2 = even more verbose output", 0,
	2, axCmdSystem::CompleteIntegerRange<0, 2>);
// Read when a server spawns: while it is off, Spawn resets every variable flagged CVAR_CHEAT, so
// values changed in an earlier local game do not carry over.
axCVar axAsyncNetwork::allowCheats("net_allowCheats", "0",
	CVAR_SYSTEM | CVAR_BOOL | CVAR_NETWORKSYNC | CVAR_STATIC, "Allow cheats in network game",
	axCmdSystem::CompleteBoolean);
// SpawnServer_f switches on this number: 1 closes the window and the sound hardware, while 0 and 2
// keep both.
axCVar axAsyncNetwork::serverDedicated("net_serverDedicated", "0", NET_FLAGS | CVAR_SERVERINFO,
	"1 = text console dedicated server, 2 = graphical dedicated server", 0, 2,
	axCmdSystem::CompleteIntegerRange<0, 2>);
axCVar axAsyncNetwork::serverSnapshotDelay("net_serverSnapshotDelay", "50", NET_FLAGS,
	"delay between snapshots in milliseconds");
// InitClient uses this both as the cap on a client's channel and as the rate of a client that
// names none.
axCVar axAsyncNetwork::serverMaxClientRate("net_serverMaxClientRate", "16000", NET_FLAGS | CVAR_ARCHIVE,
	"maximum rate to a client in bytes/sec");
axCVar axAsyncNetwork::clientMaxRate("net_clientMaxRate", "16000", NET_FLAGS | CVAR_ARCHIVE,
	"maximum rate requested by client from server in bytes/sec");
// The lower limit is 1, so relaying can be cut down but not switched off here.
axCVar axAsyncNetwork::serverMaxUsercmdRelay("net_serverMaxUsercmdRelay", "5", NET_FLAGS,
	"maximum number of usercmds from other clients the server relays to a client", 1, MAX_USERCMD_RELAY,
	axCmdSystem::CompleteIntegerRange<1, MAX_USERCMD_RELAY>);
// Written in seconds, while the server's clock runs in milliseconds: CheckClientTimeouts
// multiplies by 1000, so 5 becomes 5000.
axCVar axAsyncNetwork::serverZombieTimeout("net_serverZombieTimeout", "5", NET_FLAGS,
	"disconnected client timeout in seconds");
axCVar axAsyncNetwork::serverClientTimeout("net_serverClientTimeout", "40", NET_FLAGS, "client time out in seconds");
axCVar axAsyncNetwork::clientServerTimeout("net_clientServerTimeout", "40", NET_FLAGS, "server time out in seconds");
axCVar axAsyncNetwork::serverDrawClient("net_serverDrawClient", "-1", CVAR_SYSTEM | CVAR_INTEGER | CVAR_STATIC,
	"number of client for which to draw view on server");
axCVar axAsyncNetwork::serverRemoteConsolePassword("net_serverRemoteConsolePassword", "", NET_TEXT_FLAGS,
	"remote console password");
axCVar axAsyncNetwork::clientPrediction("net_clientPrediction", "16", NET_FLAGS,
	"additional client side prediction in milliseconds");
axCVar axAsyncNetwork::clientMaxPrediction("net_clientMaxPrediction", "1000", NET_FLAGS,
	"maximum number of milliseconds a client can predict ahead of server.");
axCVar axAsyncNetwork::clientUsercmdBackup("net_clientUsercmdBackup", "5", NET_FLAGS, "number of usercmds to resend");
axCVar axAsyncNetwork::clientRemoteConsoleAddress("net_clientRemoteConsoleAddress", "localhost", NET_TEXT_FLAGS,
	"remote console address");
axCVar axAsyncNetwork::clientRemoteConsolePassword("net_clientRemoteConsolePassword", "", NET_TEXT_FLAGS,
	"remote console password");
// No master is built in: traffic stays on this machine unless a user names one.
axCVar axAsyncNetwork::master0("net_master0", "", CVAR_SYSTEM | CVAR_STATIC | CVAR_ROM, "axnet master server address");
// Masters 1 to 4 carry CVAR_ARCHIVE and so are kept between runs; master 0 is CVAR_ROM instead.
axCVar axAsyncNetwork::master1("net_master1", "", CVAR_SYSTEM | CVAR_STATIC | CVAR_ARCHIVE,
	"1st master server address");
axCVar axAsyncNetwork::master2("net_master2", "", CVAR_SYSTEM | CVAR_STATIC | CVAR_ARCHIVE,
	"2nd master server address");
axCVar axAsyncNetwork::master3("net_master3", "", CVAR_SYSTEM | CVAR_STATIC | CVAR_ARCHIVE,
	"3rd master server address");
axCVar axAsyncNetwork::master4("net_master4", "", CVAR_SYSTEM | CVAR_STATIC | CVAR_ARCHIVE,
	"4th master server address");
axCVar axAsyncNetwork::LANServer("net_LANServer", "0", CVAR_SYSTEM | CVAR_BOOL | CVAR_STATIC | CVAR_NOCHEAT,
	"config LAN games only - affects clients and servers", axCmdSystem::CompleteBoolean);
axCVar axAsyncNetwork::serverReloadEngine("net_serverReloadEngine", "0", NET_FLAGS,
	"perform a full reload on next map restart (including flushing referenced pak files) - decreased if > 0");
axCVar axAsyncNetwork::idleServer("si_idleServer", "0",
	CVAR_SYSTEM | CVAR_BOOL | CVAR_SERVERINFO | CVAR_STATIC | CVAR_INIT, "game clients are idle",
	axCmdSystem::CompleteBoolean);
axCVar axAsyncNetwork::clientDownload("net_clientDownload", "1", NET_FLAGS | CVAR_ARCHIVE,
	"client pk4 downloads policy: 0 - never, 1 - ask, 2 - always (will still prompt for binary code)");

// Static storage starts as zeros, so each var is null until Init. IsMasterSet tests for that, and
// a query made too early finds no master instead of following a null pointer.
masterServer_t axAsyncNetwork::masters[MAX_MASTER_SERVERS];

// Without a generator the command is value-initialised, with no input in it. The frame number and
// time are the caller's to fill in, as the server's LocalClientInput does.
axUsercmd axAsyncNetwork::BuildUsercmd() {
	return usercmdGen ? usercmdGen->BuildDirectUsercmd() : axUsercmd{};
}

// The ports stay the caller's: the server keeps just the pointer, so the object must outlive its
// use. A null server port puts the closed port in its place.
void axAsyncNetwork::SetPorts(axNetPort *clientPort, axNetPort *serverPort) {
	client.SetPort(clientPort);
	server.SetPort(serverPort);
}

// Must run before any master is looked up, since it ties each table entry to its setting. The
// order of the list is the index: master0 is entry 0, which GetMasterAddress without an index
// uses. Were MAX_MASTER_SERVERS raised without longer lists, the extra pointers would be null and
// count as unset.
void axAsyncNetwork::Init() {
	axCVar *const settings[MAX_MASTER_SERVERS] = {&master0, &master1, &master2, &master3, &master4};
	for (int i = 0; i < MAX_MASTER_SERVERS; i++) {
		// Clearing the entry also clears resolved, so the first GetMasterAddress after Init does a
		// fresh lookup.
		masters[i] = {};
		masters[i].var = settings[i];
	}
	axCmdSystem *cmds = cmdSystem;
	// The third argument's completion offers the .map files below maps/; the lambda captures
	// nothing, which lets it pass as a plain function pointer.
	cmds->AddCommand("spawnServer", SpawnServer_f, CMD_FL_SYSTEM, "spawns a server",
		[](const axCmdArgs &args, argCompletionCallback_t callback) {
			cmdSystem->ArgCompletionFolderExtension(args, callback, "maps/", true, ".map", nullptr);
		});
	cmds->AddCommand("nextMap", NextMap_f, CMD_FL_SYSTEM, "loads the next map on the server");
	cmds->AddCommand("connect", Connect_f, CMD_FL_SYSTEM, "connects to a server");
	cmds->AddCommand("reconnect", Reconnect_f, CMD_FL_SYSTEM, "reconnect to the last server we tried to connect to");
	cmds->AddCommand("serverInfo", GetServerInfo_f, CMD_FL_SYSTEM, "shows server info");
	cmds->AddCommand("LANScan", GetLANServers_f, CMD_FL_SYSTEM, "scans LAN for servers");
	cmds->AddCommand("listServers", ListServers_f, CMD_FL_SYSTEM, "lists scanned servers");
	cmds->AddCommand("rcon", RemoteConsole_f, CMD_FL_SYSTEM, "sends remote console command to server");
	cmds->AddCommand("heartbeat", Heartbeat_f, CMD_FL_SYSTEM, "send a heartbeat to the the master servers");
	cmds->AddCommand("kick", Kick_f, CMD_FL_SYSTEM, "kick a client by connection number");
	cmds->AddCommand("updateUI", UpdateUI_f, CMD_FL_SYSTEM, "internal - cause a sync down of game-modified userinfo");
	cmds->AddCommand(
		"checkNewVersion", CheckNewVersion_f, CMD_FL_SYSTEM, "check if a new version of the game is available");
}

// Each side says goodbye before its port closes: StopServer still sends its disconnect messages
// through the server's port, and with ClosePort first they would go nowhere.
void axAsyncNetwork::Shutdown() {
	client.serverList.Shutdown();
	client.DisconnectFromServer();
	client.ClearServerList();
	client.ClosePort();
	server.StopServer();
	server.ClosePort();
}

void axAsyncNetwork::RunFrame() {
	// Set ahead of both frames, so that a command built during them already knows whether the open
	// console has the keyboard. Passing false when it is closed lifts the block again.
	if (usercmdGen) {
		usercmdGen->InhibitUsercmd(INHIBIT_ASYNC, console && console->Active());
	}
	client.RunFrame();
	server.RunFrame();
}

// Looks the name up once and then answers from the table. When it returns false, the caller's
// address is left as it was.
bool axAsyncNetwork::GetMasterAddress(int index, netadr_t &address) {
	if (!IsMasterSet(index)) {
		return false;
	}
	masterServer_t &master = masters[index];
	// A lookup happens on first use and again once the setting has changed. The modified mark is
	// cleared before the lookup, so a later change is noticed by the next call.
	if (!master.resolved || master.var->IsModified()) {
		master.var->ClearModified();
		if (!Sys_StringToNetAdr(master.var->GetString(), &master.address, true)) {
			axLib::common->Printf("Failed to resolve master%d: %s\n", index, master.var->GetString());
			master.address = {};
			master.resolved = true;
			return false;
		}
		// Port 0 means the setting named none: a bare host name gets 27650, while one written with
		// port 27700 keeps 27700.
		if (master.address.port == 0) {
			master.address.port = MASTER_SERVER_PORT;
		}
		master.resolved = true;
	}
	address = master.address;
	return true;
}

// The order of the tests matters: the range guards the table access, and the null test guards the
// read of the setting. An index of -1 or 5 gives false.
bool axAsyncNetwork::IsMasterSet(int index) {
	return index >= 0 && index < MAX_MASTER_SERVERS && masters[index].var && masters[index].var->GetString()[0];
}

bool axAsyncNetwork::IsAnyMasterSet() {
	for (int i = 0; i < MAX_MASTER_SERVERS; i++) {
		if (IsMasterSet(i)) {
			return true;
		}
	}
	return false;
}

// Has no way to report failure: without an answer it returns entry 0 of the table, which is all
// zeros until a lookup has succeeded.
netadr_t axAsyncNetwork::GetMasterAddress() {
	netadr_t address = {};
	if (!GetMasterAddress(0, address)) {
		return masters[0].address;
	}
	return address;
}

// Acts on one command, whatever its case, and ignores all others. The text may be empty but not
// null, as its first character is read at once.
void axAsyncNetwork::ExecuteSessionCommand(const char *sessCmd) {
	if (sessCmd[0] && !axStr::CompareNoCase(sessCmd, "game_startmenu")) {
		session->SetGUI(game->StartMenu(), nullptr);
	}
}

// The map name is optional: without it si_map keeps its value. Map, game type and input mode are
// set before the server starts or restarts, because that is when the new game takes them up.
void axAsyncNetwork::SpawnServer_f(const axCmdArgs &args) {
	if (args.Argc() > 1) {
		cvarSystem->SetCVarString("si_map", args.Argv(1));
	}
	// The game names its deathmatch "braskDM": a game type it does not know
	// would leave the server a single-player game.
	if (!axStr::CompareNoCase(cvarSystem->GetCVarString("si_gameType"), "singleplayer")) {
		cvarSystem->SetCVarString("si_gameType", "braskDM");
	}
	cvarSystem->SetCVarBool("com_asyncInput", false);
	// The graphical modes only warn when OpenGL is missing and go on to spawn the server all the
	// same.
	switch (serverDedicated.GetInteger()) {
	case 0:
	case 2:
		if (!renderSystem->IsOpenGLRunning()) {
			axLib::common->Warning("OpenGL is not running, net_serverDedicated == %d", serverDedicated.GetInteger());
		}
		break;
	case 1:
		// A text console server: the window goes. Its console is the
		// terminal the program prints to already.
		if (renderSystem->IsOpenGLRunning()) {
			renderSystem->ShutdownOpenGL();
		}
		soundSystem->SetMute(true);
		soundSystem->ShutdownHW();
		break;
	}
	// A running server restarts its map and keeps its port and slots. Spawn would not do here: it
	// stops the session before it looks at anything else.
	if (server.IsActive()) {
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "serverMapRestart");
	} else {
		server.Spawn();
	}
}

void axAsyncNetwork::NextMap_f(const axCmdArgs &) {
	server.ExecuteMapChange();
}

void axAsyncNetwork::Connect_f(const axCmdArgs &args) {
	// One program is either host or guest; the server has to be stopped before it can join
	// another.
	if (server.IsActive()) {
		axLib::common->Printf("already running a server\n");
		return;
	}
	// An empty name reads as the number 0, the first server scanned.
	if (args.Argc() != 2 || !args.Argv(1)[0]) {
		axLib::common->Printf("USAGE: connect <serverName>\n");
		return;
	}
	cvarSystem->SetCVarBool("com_asyncInput", false);
	client.ConnectByName(args.Argv(1));
}

void axAsyncNetwork::Reconnect_f(const axCmdArgs &) {
	client.Reconnect();
}

void axAsyncNetwork::GetServerInfo_f(const axCmdArgs &args) {
	client.RequestServerInfoByName(args.Argv(1));
}

void axAsyncNetwork::GetLANServers_f(const axCmdArgs &) {
	client.ScanLAN();
}

void axAsyncNetwork::ListServers_f(const axCmdArgs &) {
	client.PrintServerList();
}

void axAsyncNetwork::RemoteConsole_f(const axCmdArgs &args) {
	client.SendRemoteCommand(args.Args());
}

void axAsyncNetwork::Heartbeat_f(const axCmdArgs &) {
	if (!server.IsActive()) {
		axLib::common->Printf("server is not running\n");
		return;
	}
	server.MasterHeartbeat(true);
}

void axAsyncNetwork::Kick_f(const axCmdArgs &args) {
	if (!server.IsActive()) {
		axLib::common->Printf("server is not running\n");
		return;
	}
	// An empty word passes the numeric test and would read as client 0.
	const char *number = args.Argv(1);
	if (args.Argc() < 2 || !number[0] || !axStr::IsNumeric(number)) {
		axLib::common->Printf("usage: kick <client number>\n");
		return;
	}
	// The range is tested on the long, before it is narrowed to int. strtol answers a number too
	// large with the largest long, so a long row of digits fails the test instead of wrapping
	// round to some valid slot.
	const long parsed = std::strtol(number, nullptr, 10);
	if (parsed < 0 || parsed >= MAX_ASYNC_CLIENTS) {
		axLib::common->Printf("kick: %s is not a client number (0 to %d)\n", number, MAX_ASYNC_CLIENTS - 1);
		return;
	}
	const int clientNum = static_cast<int>(parsed);
	// On a server without a local client the host's number is -1, which no parsed number equals
	// here, so every slot can be kicked.
	if (clientNum == server.GetLocalClientNum()) {
		axLib::common->Printf("can't kick the host\n");
		return;
	}
	// Free and zombie slots hold nobody. DropClient would pass over them silently; the test is
	// here so that the user gets an answer.
	if (server.GetClientState(clientNum) <= SCS_ZOMBIE) {
		axLib::common->Printf("kick: no client %d\n", clientNum);
		return;
	}
	// The reason is a key into the language dictionary, not a text: DropClient sends the key as it
	// is and translates it for its own console.
	server.DropClient(clientNum, "#str_07134");
}

void axAsyncNetwork::UpdateUI_f(const axCmdArgs &args) {
	if (args.Argc() != 2) {
		axLib::common->Printf("axAsyncNetwork::UpdateUI_f: wrong arguments\n");
		return;
	}
	if (!server.IsActive()) {
		axLib::common->Printf("axAsyncNetwork::UpdateUI_f: server is not active\n");
		return;
	}
	server.UpdateUI(atoi(args.Argv(1)));
}

void axAsyncNetwork::CheckNewVersion_f(const axCmdArgs &) {
	client.SendVersionCheck(false);
}
