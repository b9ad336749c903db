// The server's remote console: output in whole lines, passwords, and heartbeats to masters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/network/NetworkTest.h"

namespace {

// A remote console user at 127.0.0.<host> (the memory net's sender rewritten).
struct axRconPeer {
	axRconPeer(axMemoryNet &net, int host) : port(net), host(host) { port.InitForPort(-1); }

	void Send(const char *password, const char *command) {
		axMsgBuffer<2048> msg;
		msg.WriteShort(CONNECTIONLESS_MARKER);
		msg.WriteString("rcon");
		msg.WriteString(password);
		msg.WriteString(command);
		port.SendPacket(axMemoryNet::Address(PORT_SERVER), msg.GetData(), msg.GetSize());
	}
	// The "print" answers as opcode and text.
	std::vector<std::pair<int, std::string>> Receive() {
		std::vector<std::pair<int, std::string>> got;
		netadr_t from;
		int size;
		unsigned char buffer[MAX_MESSAGE_SIZE];
		while (port.GetPacket(from, buffer, size, sizeof(buffer))) {
			axReceivedMsg msg(buffer, size);
			char text[2048];
			if (msg.ReadShort() != CONNECTIONLESS_MARKER || (msg.ReadString(text, sizeof(text)), std::string(text)) != "print") {
				continue;
			}
			const int opcode = msg.ReadLong();
			msg.ReadString(text, sizeof(text));
			got.emplace_back(opcode, text);
		}
		return got;
	}

	axMemoryPort port;
	int host;
};

class axAsyncServerRconTest : public axNetworkTest {
protected:
	void SetUp() override {
		axNetworkTest::SetUp();
		cvarSystem->SetCVarString("net_serverRemoteConsolePassword", "Secret");
		// Each peer's datagrams come from its own address.
		net.filter = [this](axMemoryNet::datagram_t &datagram) {
			for (const axRconPeer *peer : peers) {
				if (datagram.from.port == peer->port.GetPort()) {
					datagram.from.ip[3] = static_cast<unsigned char>(peer->host);
					datagram.from.type = peer->host == 1 ? NA_LOOPBACK : NA_IP;
				}
			}
			return true;
		};
	}
	void TearDown() override {
		cvarSystem->SetCVarString("net_serverRemoteConsolePassword", "");
		cvarSystem->SetCVarString("net_master1", "");
		cvarSystem->SetCVarBool("net_LANServer", false);
		net.filter = nullptr;
		axNetworkTest::TearDown();
	}
	std::vector<const axRconPeer *> peers;
};

// The console's output reaches the requester in pieces of whole lines that
// fill the 952-byte buffer, in order; a command printing nothing says so.
TEST_F(axAsyncServerRconTest, OutputComesInPiecesOfWholeLinesInOrder) {
	cmdSystem->AddCommand("thirtyLines", [](const axCmdArgs &) {
		for (int i = 0; i < 30; i++) {
			axLib::common->Printf("%s\n", std::string(99, static_cast<char>('a' + i % 26)).c_str());
		}
	}, CMD_FL_SYSTEM, "");
	cmdSystem->AddCommand("silent", [](const axCmdArgs &) {}, CMD_FL_SYSTEM, "");
	SpawnDedicated();
	axRconPeer peer(net, 1);
	peer.Send("sECRET", "thirtyLines");
	axAsyncNetwork::server.RunFrame();
	const auto got = peer.Receive();
	ASSERT_EQ(got.size(), 4u);
	const size_t lines[] = {9, 9, 9, 3};
	std::string whole;
	for (size_t i = 0; i < got.size(); i++) {
		EXPECT_EQ(got[i].first, PRINT_RCON);
		EXPECT_EQ(got[i].second.size(), lines[i] * 100) << i;
		whole += got[i].second;
	}
	for (int i = 0; i < 30; i++) {
		EXPECT_EQ(whole.substr(i * 100, 100), std::string(99, static_cast<char>('a' + i % 26)) + "\n");
	}
	EXPECT_NE(common->printed.find("rcon from localhost:"), std::string::npos);
	EXPECT_NE(common->printed.find(": thirtyLines\n"), std::string::npos);
	EXPECT_EQ(common->printed.find("aaaa"), std::string::npos);

	peer.Send("Secret", "silent");
	axAsyncNetwork::server.RunFrame();
	const auto nothing = peer.Receive();
	ASSERT_EQ(nothing.size(), 1u);
	EXPECT_EQ(nothing[0], std::make_pair(static_cast<int>(PRINT_RCON), std::string("#str_04848")));
}

// One text longer than the buffer goes in 951-character pieces, none cut
// off; while no map runs the console still answers.
TEST_F(axAsyncServerRconTest, ALongPrintArrivesWholeInPiecesAlsoWithoutAMap) {
	cmdSystem->AddCommand("longLine", [](const axCmdArgs &) {
		std::string text;
		for (int i = 0; i < 3000; i++) {
			text += static_cast<char>('0' + i % 10);
		}
		axLib::common->Printf("%s\n", text.c_str());
	}, CMD_FL_SYSTEM, "");
	ASSERT_TRUE(axAsyncNetwork::server.InitPort());
	axRconPeer peer(net, 1);
	peer.Send("Secret", "longLine");
	axAsyncNetwork::server.RunFrame();
	const auto got = peer.Receive();
	ASSERT_EQ(got.size(), 4u);
	std::string whole;
	for (const auto &print : got) {
		EXPECT_EQ(print.first, PRINT_RCON);
		EXPECT_LE(print.second.size(), 951u);
		whole += print.second;
	}
	EXPECT_EQ(got[0].second.size(), 951u);
	ASSERT_EQ(whole.size(), 3001u);
	for (int i = 0; i < 3000; i++) {
		ASSERT_EQ(whole[i], '0' + i % 10) << i;
	}
	axAsyncNetwork::server.ClosePort();
}

// Without a server password remote control is off, the command is not run
// and the server prints nothing of it.
TEST_F(axAsyncServerRconTest, AnEmptyPasswordKeepsRemoteControlOff) {
	cvarSystem->SetCVarString("net_serverRemoteConsolePassword", "");
	cvarSystem->SetCVarString("net_master1", "");
	SpawnDedicated();
	axRconPeer peer(net, 1);
	peer.Send("", "set net_master1 127.0.0.9");
	axAsyncNetwork::server.RunFrame();
	EXPECT_EQ(peer.Receive(), (std::vector<std::pair<int, std::string>>{{PRINT_MISC, "#str_04846"}}));
	EXPECT_STREQ(cvarSystem->GetCVarString("net_master1"), "");
	EXPECT_EQ(common->printed.find("rcon from"), std::string::npos);
}

// Five wrong passwords in a minute silence their address for a minute,
// printed once; another address keeps its console, and the first is heard
// again after the minute.
TEST_F(axAsyncServerRconTest, WrongPasswordsSilenceTheirAddressForAMinute) {
	cmdSystem->AddCommand("hello", [](const axCmdArgs &) { axLib::common->Printf("hello\n"); }, CMD_FL_SYSTEM, "");
	SpawnDedicated();
	axRconPeer guesser(net, 5);
	axRconPeer admin(net, 6);
	peers = {&guesser, &admin};
	for (int i = 0; i < 6; i++) {
		// Far inside the connectionless budget of answers.
		TestSys().milliseconds += 100;
		guesser.Send(i == 5 ? "Secret" : "guess", "hello");
		axAsyncNetwork::server.RunFrame();
		const auto got = guesser.Receive();
		if (i < 5) {
			EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{{PRINT_MISC, "#str_04847"}})) << i;
		} else {
			EXPECT_TRUE(got.empty()) << "the sixth, even right, goes unanswered";
		}
	}
	const std::string line = "rcon: 5 wrong passwords from 127.0.0.5:";
	EXPECT_NE(common->printed.find(line), std::string::npos) << common->printed;
	EXPECT_EQ(common->printed.find(line), common->printed.rfind(line));

	admin.Send("secret", "hello");
	axAsyncNetwork::server.RunFrame();
	EXPECT_EQ(admin.Receive(), (std::vector<std::pair<int, std::string>>{{PRINT_RCON, "hello\n"}}));

	TestSys().milliseconds += axRconGuard::SILENCE_MSEC;
	guesser.Send("Secret", "hello");
	axAsyncNetwork::server.RunFrame();
	EXPECT_EQ(guesser.Receive(), (std::vector<std::pair<int, std::string>>{{PRINT_RCON, "hello\n"}}));
}

// Wrong passwords spread over more than a minute never silence anyone.
TEST_F(axAsyncServerRconTest, WrongPasswordsOlderThanAMinuteAreForgotten) {
	axRconGuard guard;
	netadr_t address = axMemoryNet::Address(1000);
	int time = 5000;
	for (int i = 0; i < 20; i++) {
		EXPECT_TRUE(guard.Allowed(address, time));
		EXPECT_FALSE(guard.Wrong(address, time)) << i;
		time += axRconGuard::WRONG_WINDOW_MSEC / 4 + 1;
	}
	// A full table gives way to new guessers without losing the newest.
	for (int i = 0; i < 4 * axRconGuard::MAX_SOURCES; i++) {
		netadr_t other = address;
		other.ip[1] = static_cast<unsigned char>(i);
		other.ip[2] = static_cast<unsigned char>(i >> 8);
		for (int wrong = 0; wrong < axRconGuard::WRONG_LIMIT; wrong++) {
			guard.Wrong(other, time);
		}
		EXPECT_FALSE(guard.Allowed(other, time)) << i;
		time++;
	}
}

// A heartbeat goes to each named master at the map start and every five
// minutes of server time; with net_LANServer set none goes, and the forced
// one says why; without a master, the forced one says that none is set.
TEST_F(axAsyncServerRconTest, HeartbeatsGoToTheNamedMastersOnlyAsTheyAreDue) {
	axMemoryPort master(net);
	ASSERT_TRUE(master.InitForPort(MASTER_SERVER_PORT));
	auto heartbeats = [&master] {
		int count = 0;
		netadr_t from;
		int size;
		unsigned char buffer[MAX_MESSAGE_SIZE];
		while (master.GetPacket(from, buffer, size, sizeof(buffer))) {
			axReceivedMsg msg(buffer, size);
			char text[32];
			EXPECT_EQ(msg.ReadShort(), CONNECTIONLESS_MARKER);
			msg.ReadString(text, sizeof(text));
			EXPECT_STREQ(text, "heartbeat");
			EXPECT_EQ(msg.GetRemainingReadBits(), 0);
			count++;
		}
		return count;
	};
	SpawnDedicated();
	EXPECT_NE(common->printed.find("no master server is set"), std::string::npos);
	EXPECT_EQ(heartbeats(), 0);
	for (const auto &datagram : net.sent) {
		EXPECT_NE(datagram.to.port, MASTER_SERVER_PORT);
	}

	cvarSystem->SetCVarString("net_master1", "127.0.0.1");
	common->Clear();
	Run("heartbeat");
	EXPECT_EQ(common->printed, "Sending heartbeat to localhost:27650\n");
	EXPECT_EQ(heartbeats(), 1);
	RunServer(HEARTBEAT_MSEC - 1000);
	EXPECT_EQ(heartbeats(), 0);
	RunServer(2000);
	EXPECT_EQ(heartbeats(), 1);
	// A map change announces the new map at once, though the last heartbeat
	// is only seconds old, and starts the five minutes again.
	RunServer(10000);
	common->Clear();
	axAsyncNetwork::server.ExecuteMapChange();
	EXPECT_NE(common->printed.find("Sending heartbeat to localhost:27650\n"), std::string::npos) << common->printed;
	EXPECT_EQ(heartbeats(), 1);
	RunServer(HEARTBEAT_MSEC - 1000);
	EXPECT_EQ(heartbeats(), 0);
	RunServer(2000);
	EXPECT_EQ(heartbeats(), 1);

	cvarSystem->SetCVarBool("net_LANServer", true);
	common->Clear();
	Run("heartbeat");
	RunServer(HEARTBEAT_MSEC + 1000);
	EXPECT_EQ(heartbeats(), 0);
	EXPECT_EQ(common->printed, "net_LANServer is enabled. Not sending heartbeats\n");
	common->Clear();
	axAsyncNetwork::server.ExecuteMapChange();
	EXPECT_NE(common->printed.find("net_LANServer is enabled. Not sending heartbeats\n"), std::string::npos);
	EXPECT_EQ(heartbeats(), 0);
}


// A due heartbeat goes out before the frame times its clients out: a frame
// that does both announces the server first.
TEST_F(axAsyncServerRconTest, ADueHeartbeatGoesBeforeTheFramesTimeouts) {
	SpawnDedicated();
	axAsyncServer &server = axAsyncNetwork::server;
	axScriptedPeer peer(net, 77);
	peer.Challenge();
	server.RunFrame();
	peer.Receive(0);
	peer.Connect();
	server.RunFrame();
	peer.Receive(0);
	ASSERT_EQ(server.GetClientState(0), SCS_CONNECTED);
	cvarSystem->SetCVarString("net_master1", "127.0.0.1");
	Run("heartbeat");
	// The next heartbeat is due this long after the client's last datagram.
	const int heartbeatAfter = HEARTBEAT_MSEC + server.GetClientTimeSinceLastPacket(0);
	ASSERT_LE(heartbeatAfter, HEARTBEAT_MSEC + 40);
	// Silent for as long, the client times out in the same frame.
	cvarSystem->SetCVarInteger("net_serverClientTimeout", HEARTBEAT_MSEC / 1000);
	while (server.GetClientTimeSinceLastPacket(0) < HEARTBEAT_MSEC - 60) {
		server.RunFrame();
		peer.Receive(0);
	}
	common->Clear();
	TestSys().milliseconds += 100;
	server.RunFrame();
	const size_t heartbeat = common->printed.find("Sending heartbeat to localhost:27650\n");
	const size_t timeout = common->printed.find("client 0 #str_07137\n");
	ASSERT_NE(heartbeat, std::string::npos) << common->printed;
	ASSERT_NE(timeout, std::string::npos) << common->printed;
	EXPECT_LT(heartbeat, timeout) << common->printed;
}

}
