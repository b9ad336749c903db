// The network's datagram readers fed on channels, servers and clients.
#include "tests/fuzz/engine/NetworkFuzzHarness.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Console.h"
#include "framework/session/Session.h"
#include "lib/core/Exception.h"
#include "lib/core/Lib.h"
#include "network/AsyncNetwork.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/MemoryPort.h"
#include "tests/support/NetworkStandIns.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/RecordingSys.h"
#include "tests/support/ScopedInstall.h"
#include "tests/support/ScriptedPeer.h"
#include "tests/network/FixedDatagrams.h"

namespace {

// The session the network code meets through the global pointer. It answers that the game is
// multiplayer and leaves the rest to the quiet session.
class axStandInSession : public axQuietSession {
public:
	bool IsMultiplayer() override { return true; }
};

// The game tree, the stand-in services and the ports, for the process.
struct axNetworkFuzzWorld {
	// The order matters: the command and variable systems come up first, the library gets its
	// variable system before the pending variables register, and the network starts after both.
	// The ports are set last of the network's parts, before any server or client runs.
	axNetworkFuzzWorld() {
		cmdSystem->Init();
		cvarSystem->Init();
		axLib::cvarSystem = cvarSystem;
		axCVar::RegisterPending();
		axAsyncNetwork::Init();
		// Copies the server info variables into the session's spawn data, where EnsurePurePeer
		// looks for si_pure.
		cmdSystem->AddCommand("rescanSI", [](const axCmdArgs &) {
			session->spawnData.serverInfo = *cvarSystem->MoveCVarsToDict(CVAR_SERVERINFO);
		}, CMD_FL_SYSTEM, "");
		// The map that si_map names below and that the scripted server gives to the client.
		files.AddFile("maps/slice.map", "Version 2\n");
		session = &sessionStandIn;
		game = &gameStandIn;
		// A wait moves the test clock on and does not sleep, so code that waits for time to pass
		// gets on at once and at the same pace in each run.
		net.wait = [](int msec) { TestSys().milliseconds += static_cast<uint32_t>(msec); };
		axAsyncNetwork::SetPorts(&clientPort, &serverPort);
		cvarSystem->SetCVarString("si_map", "slice", CVAR_SERVERINFO);
	}

	int Time() const { return static_cast<int>(TestSys().milliseconds); }

	axMemoryFileSystem files;
	axStandInSession sessionStandIn;
	axStandInGame gameStandIn;
	axQuietUsercmdGen usercmdStandIn;
	// No console is open, and every command is empty.
	axScopedInstall<axConsole> consoleInstall{console, nullptr};
	axScopedInstall<axUsercmdGen> usercmdInstall{usercmdGen, &usercmdStandIn};
	// Declared before the ports and the peer, which are built on it. Members are destroyed in
	// reverse order, so the net outlives them.
	axMemoryNet net;
	axMemoryPort clientPort{net};
	axMemoryPort serverPort{net};
	std::unique_ptr<axScriptedPeer> peer;
	// Grows by one with each new peer; NewPeerConnecting masks it to 15 bits, so 32767 is followed
	// by 0 and the number fits the short it is sent in.
	int nextPeerId = 1000;
	// The scripted server of the client kind.
	axMemoryPort scriptedServer{net};
	// The scripted server's end of the connection, opened anew by EnsureClientInGame each time the
	// client has to be brought back into the game.
	axMsgChannel serverChannel;
};

axNetworkFuzzWorld *world = nullptr;

// Built at first use and kept between inputs, so servers, clients and peers carry their state from
// one input to the next. The Channel and Usercmd kinds do without it.
axNetworkFuzzWorld &World() {
	if (!world) {
		world = new axNetworkFuzzWorld;
		// Before the systems' own static objects go.
		std::atexit(NetworkFuzzStop);
	}
	return *world;
}

// ---- the server's kind

// A new peer through the challenge, its connect just taken by the server.
void NewPeerConnecting() {
	axNetworkFuzzWorld &w = World();
	w.peer = std::make_unique<axScriptedPeer>(w.net, w.nextPeerId++ & 0x7fff);
	w.peer->Challenge();
	axAsyncNetwork::server.RunFrame();
	// The peer has to read the challenge before it connects, because its connect sends that number
	// back. The server's answer to the connect is left in the peer's queue for the caller to read
	// or drop.
	w.peer->Receive(w.Time());
	w.peer->Connect();
	axAsyncNetwork::server.RunFrame();
}

// A peer in game on the running server, taken anew when the last one left.
void EnsureServerPeer() {
	axNetworkFuzzWorld &w = World();
	axAsyncServer &server = axAsyncNetwork::server;
	if (!server.IsActive()) {
		// The variables are set before Spawn, so the server starts with them.
		cvarSystem->SetCVarInteger("net_serverDedicated", 1);
		// The remote console reads and refuses; no guessed line runs.
		cvarSystem->SetCVarString("net_serverRemoteConsolePassword", "vG4q-unguessable-by-mutation-9xT2");
		server.Spawn();
		w.peer.reset();
	}
	// The slot is tested before it is used as an index; it is negative while the peer has none. A
	// peer the last input got dropped fails this test and is replaced.
	if (w.peer && w.peer->slot >= 0 && server.GetClientState(w.peer->slot) == SCS_INGAME) {
		return;
	}
	NewPeerConnecting();
	// The rest of the handshake: the peer reads the answer to its connect, sends an empty message
	// over its channel, and the server's next frame takes it.
	w.peer->Receive(w.Time());
	w.peer->SendEmpty(w.Time());
	server.RunFrame();
	w.peer->Receive(w.Time());
}

// Byte 0 picks the way in: even sends the rest as a raw datagram from an unknown address, odd
// sends it through the connected peer's channel. The seeds follow this with prefixes 0 and 1.
void ServerOne(const uint8_t *data, size_t size) {
	axNetworkFuzzWorld &w = World();
	EnsureServerPeer();
	if (size < 1) {
		return;
	}
	// Input beyond MAX_MESSAGE_SIZE is cut off. The comparison is made in size_t, before the cast
	// to int.
	const int length = static_cast<int>(size - 1 < MAX_MESSAGE_SIZE ? size - 1 : MAX_MESSAGE_SIZE);
	if (data[0] % 2 == 0) {
		// Lives only for this block, so whatever the server answers to it is read by no one.
		axMemoryPort stranger(w.net);
		stranger.InitForPort(-1);
		stranger.SendPacket(axMemoryNet::Address(PORT_SERVER), data + 1, length);
	} else if (w.peer->slot >= 0) {
		axBitMsg msg;
		msg.Init(data + 1, length);
		msg.SetSize(length);
		// The same bytes go as a reliable message and as the unreliable part of the packet, so one
		// input reaches both of the server's readers.
		w.peer->channel.SendReliableMessage(msg);
		w.peer->channel.SendMessage(w.peer->port, w.Time(), msg);
	}
	axAsyncNetwork::server.RunFrame();
	// The peer keeps up its side after each input: an empty message goes out and the server's
	// packets are read, so that they don't gather in its queue.
	w.peer->SendEmpty(w.Time());
	w.peer->Receive(w.Time());
}

// ---- the pure server's kind

// The server pure, with a stranger waiting for its pure answer.
void EnsurePurePeer() {
	axNetworkFuzzWorld &w = World();
	axAsyncServer &server = axAsyncNetwork::server;
	// The spawn data tells how the running server was started, which the variable alone would not.
	// A server that runs without si_pure is stopped and spawned again.
	if (!server.IsActive() || !session->spawnData.serverInfo.GetInt("si_pure")) {
		server.StopServer();
		cvarSystem->SetCVarInteger("net_serverDedicated", 1);
		cvarSystem->SetCVarString("si_pure", "1", CVAR_SERVERINFO);
		// The PureServer seeds name these numbers: 0x11 and 0x22 are the server's own paks, 0x44
		// is one it offers for download, and 0x99 is in neither list.
		w.files.pureList = {0x11, 0x22};
		w.files.downloadablePaks = {{0x44, {"base/a.pk4", 1000}}};
		w.gameStandIn.downloadAnswer = "2;;http://127.0.0.1/a.pk4";
		server.Spawn();
		w.peer.reset();
	}
	if (w.peer) {
		return;
	}
	NewPeerConnecting();
	// The server's answers are dropped unread, so the peer goes no further than its connect and
	// the server goes on waiting for its pure answer.
	w.peer->port.queue.clear();
}

// Byte 0 even: "pureClient", odd: "downloadRequest" (with its number), each
// after the peer's own challenge; the rest is the list.
void PureServerOne(const uint8_t *data, size_t size) {
	axNetworkFuzzWorld &w = World();
	EnsurePurePeer();
	if (size < 1) {
		return;
	}
	axMsgBuffer<MAX_MESSAGE_SIZE> msg;
	msg.WriteShort(CONNECTIONLESS_MARKER);
	msg.WriteString(data[0] % 2 ? "downloadRequest" : "pureClient");
	// The peer's real challenge and client number are written for the input, so that mutations are
	// spent on the list and not on guessing the header.
	msg.WriteLong(w.peer->challenge);
	msg.WriteShort(w.peer->clientId);
	if (data[0] % 2) {
		msg.WriteLong(77);
	}
	// What the header left free. A longer input is cut to it, so the write can't overflow the
	// message.
	const int room = msg.GetMaxSize() - msg.GetSize();
	msg.WriteData(data + 1, static_cast<int>(size - 1 < static_cast<size_t>(room) ? size - 1 : room));
	// Every answer within the sender's budget.
	TestSys().milliseconds += 100;
	w.peer->Send(msg);
	axAsyncNetwork::server.RunFrame();
	w.peer->Receive(w.Time());
	// A passed check gave the peer its slot's way: the next input waits anew.
	if (TestCommon().printed.find("passed pure checks") != std::string::npos) {
		// The search sees this input's output only, as NetworkFuzzOne clears the recorded text
		// first.
		w.peer.reset();
	}
}

// ---- the client's kind

void ServerSays(const axBitMsg &msg) {
	// Only queues the datagram for the client, which reads it in its next RunFrame; callers run
	// that frame themselves.
	axNetworkFuzzWorld &w = World();
	w.scriptedServer.SendPacket(w.clientPort.GetAdr(), msg.GetData(), msg.GetSize());
}

// The scripted server's challenge answer, with this game's directories.
void ScriptedChallengeResponse() {
	axMsgBuffer<256> answer;
	answer.WriteShort(CONNECTIONLESS_MARKER);
	answer.WriteString("challengeResponse");
	answer.WriteLong(5);
	// EnsureClientInGame opens serverChannel with the same 9, so the two have to stay equal.
	answer.WriteShort(9);
	// Read from this process's own variables, so the directories the server claims match the
	// client's.
	answer.WriteString(cvarSystem->GetCVarString("fs_game_base"));
	answer.WriteString(cvarSystem->GetCVarString("fs_game"));
	ServerSays(answer);
}

// The client through the handshake with the scripted server and in game.
void EnsureClientInGame() {
	axNetworkFuzzWorld &w = World();
	axAsyncClient &client = axAsyncNetwork::client;
	if (client.GetState() == CS_INGAME) {
		return;
	}
	// A port number of zero means the scripted server's port was not opened yet; it is opened once
	// and kept.
	if (!w.scriptedServer.GetPort()) {
		w.scriptedServer.InitForPort(PORT_SERVER + 1);
	}
	cvarSystem->SetCVarString("net_master0", "127.0.0.1");
	w.scriptedServer.queue.clear();
	client.Connect(axMemoryNet::Address(PORT_SERVER + 1));
	// Moves the clock on so that the client's next frame is due to send its request. The same is
	// done again before its connect.
	TestSys().milliseconds += 2000;
	client.RunFrame();
	ScriptedChallengeResponse();
	client.RunFrame();
	TestSys().milliseconds += 2000;
	client.RunFrame();
	axMsgBuffer<256> answer;
	answer.WriteShort(CONNECTIONLESS_MARKER);
	answer.WriteString("connectResponse");
	answer.WriteLong(0);
	// The snapshot below and the "snapshot" seed start with the same 77; with another number they
	// would not belong to the game the client joined.
	answer.WriteLong(77);
	answer.WriteLong(0);
	answer.WriteLong(0);
	axDict serverInfo;
	serverInfo.Set("si_map", "slice");
	answer.WriteDeltaDict(serverInfo, nullptr);
	ServerSays(answer);
	client.RunFrame();
	// Opened anew with each connection, so its sequence numbers start over together with the
	// client's.
	w.serverChannel.Init(w.clientPort.GetAdr(), 9);
	axMsgBuffer<64> snapshot;
	snapshot.WriteLong(77);
	snapshot.WriteByte(SERVER_UNRELIABLE_SNAPSHOT);
	snapshot.WriteLong(1);
	snapshot.WriteLong(0);
	snapshot.WriteLong(0);
	snapshot.WriteByte(0);
	snapshot.WriteShort(0);
	// Ends the list of clients, here an empty one. The "snapshot" seed has one client's commands
	// before the same byte.
	snapshot.WriteByte(MAX_ASYNC_CLIENTS);
	w.serverChannel.SendMessage(w.scriptedServer, w.Time(), snapshot);
	client.RunFrame();
	w.scriptedServer.queue.clear();
}

// Bit 0 of byte 0 picks the way in and bit 1 the browser's state: 0 is a raw datagram during a LAN
// scan, 2 one while the master's list is awaited, and 1 or 3 a message through the server's
// channel.
void ClientOne(const uint8_t *data, size_t size) {
	axNetworkFuzzWorld &w = World();
	EnsureClientInGame();
	if (size < 1) {
		return;
	}
	const int length = static_cast<int>(size - 1 < MAX_MESSAGE_SIZE ? size - 1 : MAX_MESSAGE_SIZE);
	if (data[0] % 2 == 0) {
		// The browser awaits a LAN scan's answers, or the master's list
		// (the scripted server's machine being master server 0 too).
		if (data[0] & 2) {
			axAsyncNetwork::RequestServerList();
		} else {
			axAsyncNetwork::client.serverList.SetupLANScan();
		}
		w.scriptedServer.SendPacket(w.clientPort.GetAdr(), data + 1, length);
	} else {
		axBitMsg msg;
		msg.Init(data + 1, length);
		msg.SetSize(length);
		// Sent both as reliable and as unreliable data, as ServerOne does, to reach both of the
		// client's readers.
		w.serverChannel.SendReliableMessage(msg);
		w.serverChannel.SendMessage(w.scriptedServer, w.Time(), msg);
	}
	axAsyncNetwork::client.RunFrame();
	// Nothing reads what the client sends here, so the queue is emptied before it grows over many
	// inputs.
	w.scriptedServer.queue.clear();
}

// ---- the connecting client's kind

// The client connecting to the scripted server, with paks missing from
// its list, and the number of its download request.
int EnsureClientAsking() {
	axNetworkFuzzWorld &w = World();
	axAsyncClient &client = axAsyncNetwork::client;
	w.files.pureReply = PURE_SET_MISSING;
	w.files.missingPaks = {0x100, 0x101};
	cvarSystem->SetCVarInteger("net_clientDownload", 2);
	if (!w.scriptedServer.GetPort()) {
		w.scriptedServer.InitForPort(PORT_SERVER + 1);
	}
	if (client.GetState() != CS_CONNECTING) {
		client.Connect(axMemoryNet::Address(PORT_SERVER + 1));
		TestSys().milliseconds += 2000;
		client.RunFrame();
		ScriptedChallengeResponse();
		client.RunFrame();
	}
	// Emptied before the pure list goes out, so that the loop below finds only requests made in
	// answer to it.
	w.scriptedServer.queue.clear();
	axMsgBuffer<64> pure;
	pure.WriteShort(CONNECTIONLESS_MARKER);
	pure.WriteString("pureServer");
	pure.WriteLong(0x100);
	pure.WriteLong(0x101);
	pure.WriteLong(0);
	ServerSays(pure);
	client.RunFrame();
	// Stays -1 when the client sends no request. If it sends several, the last one counts.
	int id = -1;
	for (const auto &datagram : w.scriptedServer.queue) {
		axBitMsg msg;
		msg.Init(datagram.bytes.data(), static_cast<int>(datagram.bytes.size()));
		msg.SetSize(static_cast<int>(datagram.bytes.size()));
		char name[64];
		// The comma operator reads the name before it is compared, and the && keeps it from being
		// read unless the datagram starts with the marker.
		if (msg.ReadShort() == CONNECTIONLESS_MARKER && (msg.ReadString(name, sizeof(name)), !std::strcmp(name, "downloadRequest"))) {
			// Skips the challenge and the client number, which stand before the request's number
			// just as PureServerOne writes them.
			msg.ReadLong();
			msg.ReadShort();
			id = msg.ReadLong();
		}
	}
	w.scriptedServer.queue.clear();
	return id;
}

// Byte 0 modulo 3: 0 a "pureServer" of the rest; 1 a "downloadInfo"
// answering the client's request, the rest after its number; 2 a
// "newVersion" answering a version check.
void PureClientOne(const uint8_t *data, size_t size) {
	const int id = EnsureClientAsking();
	if (size < 1) {
		return;
	}
	const int choice = data[0] % 3;
	if (choice == 2) {
		// The scripted server's address is the master's too.
		cvarSystem->SetCVarString("net_master0", "127.0.0.1:27650");
		// The client must have asked for a version before the answer arrives, so the check is sent
		// before the message is built. Byte 0 of 5 comes here, since 5 % 3 is 2.
		axAsyncNetwork::client.SendVersionCheck(true);
	}
	axMsgBuffer<MAX_MESSAGE_SIZE> msg;
	msg.WriteShort(CONNECTIONLESS_MARKER);
	msg.WriteString(choice == 2 ? "newVersion" : choice ? "downloadInfo" : "pureServer");
	if (choice == 1) {
		// The number of the client's latest request, so that the input is read as the answer to
		// it.
		msg.WriteLong(id);
	}
	const int room = msg.GetMaxSize() - msg.GetSize();
	msg.WriteData(data + 1, static_cast<int>(size - 1 < static_cast<size_t>(room) ? size - 1 : room));
	ServerSays(msg);
	axAsyncNetwork::client.RunFrame();
	// A kept list is downloaded on the next frame; no temporary file ends it.
	axAsyncNetwork::client.RunFrame();
	World().scriptedServer.queue.clear();
}

// ---- the channel's and the codec's kinds

void ChannelOne(const uint8_t *data, size_t size) {
	// Kept between inputs, so fragments and sequence numbers of earlier inputs count for later
	// ones. Time is zero only on the first call, which opens the channel.
	static axMsgChannel channel;
	static int time = 0;
	if (time == 0) {
		channel.Init(axMemoryNet::Address(27000), 7);
	}
	time += 16;
	unsigned char buffer[MAX_MESSAGE_SIZE];
	const int length = static_cast<int>(size < sizeof(buffer) ? size : sizeof(buffer));
	// The fuzzer's bytes are const, while Process is given a message over a writable buffer of
	// full size. Longer input is cut to that buffer.
	std::memcpy(buffer, data, static_cast<size_t>(length));
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.SetSize(length);
	msg.BeginReading();
	// Takes the leading short off, as Process goes on with what follows it.
	msg.ReadShort();
	int sequence;
	if (channel.Process(axMemoryNet::Address(27000), time, msg, sequence)) {
		unsigned char reliable[MAX_MESSAGE_SIZE];
		axBitMsg out;
		out.Init(reliable, sizeof(reliable));
		// Takes out all waiting reliable messages, so that the channel's queue does not fill up
		// over many inputs.
		while (channel.GetReliableMessage(out)) {
		}
	}
}

void UsercmdOne(const uint8_t *data, size_t size) {
	axBitMsg msg;
	msg.Init(data, static_cast<int>(size));
	msg.SetSize(static_cast<int>(size));
	msg.BeginReading();
	axUsercmd cmds[2] = {};
	for (int i = 0; msg.GetRemainingReadBits() > 0 && i < 64; i++) {
		// The two commands take turns, each read as a change from the one before: i = 3 reads into
		// cmds[1] against cmds[0]. The first has no base and gets null. The limit of 64 bounds the
		// work for long inputs.
		axAsyncNetwork::ReadUserCmdDelta(msg, cmds[i & 1], i ? &cmds[(i - 1) & 1] : nullptr);
	}
}

}

namespace {

// With a prefix of zero or more, one byte is put before the message, the one the readers take as
// byte 0; the default of -1 adds none.
std::string Bytes(const axBitMsg &msg, int prefix = -1) {
	std::string bytes;
	if (prefix >= 0) {
		bytes += static_cast<char>(prefix);
	}
	bytes.append(reinterpret_cast<const char *>(msg.GetData()), static_cast<size_t>(msg.GetSize()));
	return bytes;
}

// Reads two digits a byte, so "0a1" gives the single byte 0x0a and the odd last digit is dropped.
// Other characters make std::stoi throw; the callers pass fixed test strings.
std::string FromHex(const char *hex) {
	std::string bytes;
	for (size_t i = 0; hex[i] && hex[i + 1]; i += 2) {
		bytes += static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16));
	}
	return bytes;
}

}

std::vector<std::pair<std::string, std::string>> NetworkFuzzSeeds(const char *kind) {
	std::vector<std::pair<std::string, std::string>> seeds;
	// One buffer serves for the seeds written here; BeginWriting starts it over, so Bytes must
	// copy a seed out before the next begins. The longest list, 130 longs or 520 bytes, fits.
	axMsgBuffer<1024> msg;
	if (!std::strcmp(kind, "Channel")) {
		seeds.push_back({"sequenced", FromHex(FIXED_SEQUENCED)});
		seeds.push_back({"fragment", FromHex(FIXED_FRAGMENT)});
	} else if (!std::strcmp(kind, "Usercmd")) {
		seeds.push_back({"usercmds", FromHex(FIXED_USERCMD_RUN)});
	} else if (!std::strcmp(kind, "PureServer")) {
		// Byte 0, then the list: the server's own, one it lacks, too long.
		msg.BeginWriting();
		msg.WriteByte(0);
		msg.WriteLong(0x11);
		msg.WriteLong(0x22);
		msg.WriteLong(0);
		seeds.push_back({"pureClient", Bytes(msg, 0)});
		msg.BeginWriting();
		msg.WriteByte(1);
		msg.WriteLong(0x44);
		msg.WriteLong(0x99);
		msg.WriteLong(0);
		seeds.push_back({"downloadRequest", Bytes(msg, 0)});
		msg.BeginWriting();
		msg.WriteByte(1);
		for (int i = 0; i < 130; i++) {
			msg.WriteLong(0x1000 + i);
		}
		seeds.push_back({"downloadRequestLong", Bytes(msg, 0)});
	} else if (!std::strcmp(kind, "PureClient")) {
		msg.BeginWriting();
		msg.WriteByte(0);
		msg.WriteLong(0x100);
		msg.WriteLong(0);
		seeds.push_back({"pureServer", Bytes(msg, 0)});
		msg.BeginWriting();
		msg.WriteByte(1);
		msg.WriteByte(2);
		msg.WriteByte(0);
		msg.WriteString("");
		msg.WriteByte(1);
		msg.WriteString("base/a.pk4");
		msg.WriteString("http://127.0.0.1/a.pk4");
		msg.WriteLong(1000);
		msg.WriteByte(0);
		msg.WriteString("base/b.pk4");
		msg.WriteByte(2);
		seeds.push_back({"downloadList", Bytes(msg, 0)});
		msg.BeginWriting();
		msg.WriteByte(1);
		msg.WriteByte(1);
		msg.WriteString("http://127.0.0.1/all");
		seeds.push_back({"downloadRedirect", Bytes(msg, 0)});
		msg.BeginWriting();
		msg.WriteByte(2);
		msg.WriteString("Vorn3 1.6 is out");
		msg.WriteByte(1);
		msg.WriteString("http://127.0.0.1/update.sh");
		msg.WriteByte(0);
		msg.WriteString("http://127.0.0.1/");
		seeds.push_back({"newVersion", Bytes(msg, 0)});
	} else if (!std::strcmp(kind, "Server")) {
		// Raw datagrams carry the connectionless marker themselves and get prefix 0. The
		// "usercmds" seed below goes through the channel, so it has prefix 1 and no marker.
		for (const char *command : {"getInfo", "challenge"}) {
			msg.BeginWriting();
			msg.WriteShort(CONNECTIONLESS_MARKER);
			msg.WriteString(command);
			msg.WriteLong(5);
			seeds.push_back({command, Bytes(msg, 0)});
		}
		msg.BeginWriting();
		msg.WriteShort(CONNECTIONLESS_MARKER);
		msg.WriteString("connect");
		for (int field : {NETWORK_PROTOCOL_VERSION, 0, 5}) {
			msg.WriteLong(field);
		}
		msg.WriteShort(9);
		msg.WriteLong(0);
		msg.WriteString("");
		msg.WriteString("");
		seeds.push_back({"connect", Bytes(msg, 0)});
		msg.BeginWriting();
		msg.WriteShort(CONNECTIONLESS_MARKER);
		msg.WriteString("rcon");
		msg.WriteString("guess");
		msg.WriteString("si_name");
		seeds.push_back({"rcon", Bytes(msg, 0)});
		msg.BeginWriting();
		msg.WriteLong(0);
		msg.WriteLong(0);
		msg.WriteLong(0);
		msg.WriteByte(CLIENT_UNRELIABLE_USERCMDS);
		msg.WriteShort(16);
		msg.WriteLong(10);
		msg.WriteByte(1);
		axAsyncNetwork::WriteUserCmdDelta(msg, axUsercmd{}, nullptr);
		seeds.push_back({"usercmds", Bytes(msg, 1)});
	} else {
		// Reached for "Client" and for any kind not named above.
		msg.BeginWriting();
		msg.WriteShort(CONNECTIONLESS_MARKER);
		msg.WriteString("print");
		msg.WriteLong(PRINT_GAMEDENY);
		msg.WriteLong(3);
		msg.WriteString("#str_04845");
		seeds.push_back({"print", Bytes(msg, 0)});
		msg.BeginWriting();
		msg.WriteShort(CONNECTIONLESS_MARKER);
		msg.WriteString("print");
		msg.WriteLong(PRINT_RCON);
		msg.WriteString("output of a remote command\n");
		seeds.push_back({"rconPrint", Bytes(msg, 0)});
		// Built by count, as a literal holding only a zero byte would be taken for an empty
		// string.
		seeds.push_back({"infoResponse", std::string(1, '\0') + FromHex(FIXED_INFO_RESPONSE)});
		// Prefix 2 is even with bit 1 set, so ClientOne requests the server list before this
		// answer arrives.
		seeds.push_back({"servers", std::string(1, '\2') + FromHex(FIXED_SERVERS)});
		msg.BeginWriting();
		msg.WriteLong(77);
		msg.WriteByte(SERVER_UNRELIABLE_SNAPSHOT);
		for (int field : {2, 10, 160}) {
			msg.WriteLong(field);
		}
		msg.WriteByte(0);
		msg.WriteShort(16);
		msg.WriteByte(1);
		msg.WriteByte(2);
		axAsyncNetwork::WriteUserCmdDelta(msg, axUsercmd{}, nullptr);
		axAsyncNetwork::WriteUserCmdDelta(msg, axUsercmd{}, nullptr);
		msg.WriteByte(MAX_ASYNC_CLIENTS);
		seeds.push_back({"snapshot", Bytes(msg, 1)});
		msg.BeginWriting();
		msg.WriteByte(SERVER_RELIABLE_CLIENTINFO);
		msg.WriteByte(1);
		msg.WriteBits(0, 1);
		axDict info;
		info.Set("ui_name", "bob");
		msg.WriteDeltaDict(info, nullptr);
		seeds.push_back({"clientinfo", Bytes(msg, 1)});
	}
	return seeds;
}

void NetworkFuzzStop() {
	// Allows a call before the world exists or after it is gone.
	if (!world) {
		return;
	}
	// Client and server are stopped while their ports still exist; only then are the ports taken
	// away and the world that owns them deleted.
	axAsyncNetwork::client.DisconnectFromServer();
	// Its records' texts live in the library's pool, which ends first.
	axAsyncNetwork::client.ClearServerList();
	axAsyncNetwork::server.StopServer();
	axAsyncNetwork::SetPorts(nullptr, nullptr);
	delete world;
	world = nullptr;
	session = nullptr;
	cvarSystem->Shutdown();
	cmdSystem->Shutdown();
}

void NetworkFuzzStart(const char *kind) {
	// strcmp gives zero for equal texts, so the world is built for a kind that is neither of the
	// two.
	if (std::strcmp(kind, "Channel") && std::strcmp(kind, "Usercmd")) {
		World();
	}
}

void NetworkFuzzOne(const char *kind, const uint8_t *data, size_t size) {
	// Clears the recorded output first, because the checks for printed text and for fatal errors
	// must see this input alone.
	TestCommon().Clear();
	try {
		if (!std::strcmp(kind, "Channel")) {
			ChannelOne(data, size);
		} else if (!std::strcmp(kind, "Server")) {
			ServerOne(data, size);
		} else if (!std::strcmp(kind, "PureServer")) {
			PureServerOne(data, size);
		} else if (!std::strcmp(kind, "PureClient")) {
			PureClientOne(data, size);
		} else if (!std::strcmp(kind, "Client")) {
			ClientOne(data, size);
		} else {
			UsercmdOne(data, size);
		}
	} catch (axRecordedFatalError &) {
		// Caught ahead of axException, so that a fatal error leaves the target as a failure and is
		// not taken for a refusal.
		throw;
	} catch (axException &) {
		// The reader's own Error: the game it ran is abandoned. The
		// program's error stops the session, which takes the client off its
		// server; a client kept in game would predict from what the
		// refused message left half read.
		if (!std::strcmp(kind, "Client") || !std::strcmp(kind, "PureClient")) {
			axAsyncNetwork::client.DisconnectFromServer();
		}
	}
	// Also catches a fatal error that was recorded but whose exception was swallowed on the way
	// up.
	if (!TestCommon().fatalErrors.empty()) {
		std::abort();
	}
}
