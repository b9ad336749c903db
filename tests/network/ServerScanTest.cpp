// The server browser: Internet and LAN scans, information answers, masters, filters and sorts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lib/text/LangDict.h"
#include "tests/network/NetworkTest.h"

namespace {

// The first text of a datagram, the message left positioned after it.
std::string Command(const axBitMsg &msg) {
	if (msg.ReadShort() != CONNECTIONLESS_MARKER) {
		return "";
	}
	char text[64];
	msg.ReadString(text, sizeof(text));
	return text;
}

// The port's next datagram and its sender; none when nothing waits.
std::unique_ptr<axReceivedMsg> Next(axMemoryPort &port, netadr_t &from) {
	int size;
	unsigned char buffer[MAX_MESSAGE_SIZE];
	if (!port.GetPacket(from, buffer, size, sizeof(buffer))) {
		return nullptr;
	}
	return std::make_unique<axReceivedMsg>(buffer, size);
}

// A server's answer to "getInfo", with players numbered from first.
void WriteInfoResponse(axBitMsg &msg, int challenge, const char *name, int players, int first = 0) {
	msg.WriteShort(CONNECTIONLESS_MARKER);
	msg.WriteString("infoResponse");
	msg.WriteLong(challenge);
	msg.WriteLong(NETWORK_PROTOCOL_VERSION);
	axDict info;
	info.Set("si_name", name);
	info.Set("si_map", "slice");
	info.Set("si_maxPlayers", "8");
	msg.WriteDeltaDict(info, nullptr);
	for (int i = 0; i < players; i++) {
		msg.WriteByte((first + i) % MAX_ASYNC_CLIENTS);
		msg.WriteShort(20 + i);
		msg.WriteLong(16000);
		msg.WriteString(("player" + std::to_string(i)).c_str());
	}
	msg.WriteByte(MAX_ASYNC_CLIENTS);
	msg.WriteLong(-1);
}

// The client's browser over the memory net, with servers and a master
// written by hand.
class axServerScanTest : public axNetworkTest {
protected:
	void SetUp() override {
		axNetworkTest::SetUp();
		cvarSystem->SetCVarBool("net_LANServer", false);
		axAsyncNetwork::client.ClearServerList();
	}
	void TearDown() override {
		cvarSystem->SetCVarString("net_master0", "");
		cvarSystem->SetCVarString("net_clientRemoteConsoleAddress", "localhost");
		cvarSystem->SetCVarBool("net_LANServer", false);
		axAsyncNetwork::client.ClearServerList();
		axAsyncNetwork::client.ClosePort();
		axNetworkTest::TearDown();
	}
	axServerScan &Browser() { return axAsyncNetwork::client.serverList; }
	void ClientFrame() { axAsyncNetwork::client.RunFrame(); }
	// Hands the port's waiting "getInfo" queries to answer.
	template <class Answer> int AnswerQueries(axMemoryPort &port, Answer answer) {
		int queries = 0;
		netadr_t from;
		int size;
		unsigned char buffer[MAX_MESSAGE_SIZE];
		while (port.GetPacket(from, buffer, size, sizeof(buffer))) {
			axReceivedMsg msg(buffer, size);
			if (Command(msg) == "getInfo") {
				queries++;
				answer(from, msg.ReadLong());
			}
		}
		return queries;
	}
	void SendFrom(axMemoryPort &port, const axBitMsg &msg) {
		port.SendPacket(clientPort.GetAdr(), msg.GetData(), msg.GetSize());
	}
};

// 40 servers of the master's list, some twice, are queried with at most 32
// outstanding; the silent ones time out after REPLY_TIMEOUT and make room,
// and the scan ends once the list is complete and nothing is pending.
TEST_F(axServerScanTest, AnInternetScanKeepsAtMost32QueriesOutstanding) {
	axMemoryPort master(net);
	ASSERT_TRUE(master.InitForPort(MASTER_SERVER_PORT));
	cvarSystem->SetCVarString("net_master0", "127.0.0.1");
	std::vector<std::unique_ptr<axMemoryPort>> servers;
	for (int i = 0; i < 40; i++) {
		servers.push_back(std::make_unique<axMemoryPort>(net));
		ASSERT_TRUE(servers.back()->InitForPort(30000 + i));
	}
	axAsyncNetwork::RequestServerList();

	netadr_t from;
	const auto msg = Next(master, from);
	ASSERT_TRUE(msg);
	ASSERT_EQ(Command(*msg), "getServers");
	EXPECT_EQ(msg->ReadLong(), NETWORK_PROTOCOL_VERSION);

	// Two datagrams; the second repeats five of the first.
	for (int part = 0; part < 2; part++) {
		axMsgBuffer<1024> list;
		list.WriteShort(CONNECTIONLESS_MARKER);
		list.WriteString("servers");
		for (int i = part * 20 - part * 5; i < part * 20 + 20; i++) {
			list.WriteByte(127);
			list.WriteByte(0);
			list.WriteByte(0);
			list.WriteByte(1);
			list.WriteShort(static_cast<short>(30000 + i));
		}
		master.SendPacket(clientPort.GetAdr(), list.GetData(), list.GetSize());
	}

	// Every third server never answers.
	int maxPending = 0;
	int queried = 0;
	int answered = 0;
	common->Clear();
	for (int frame = 0; frame < 2000 && Browser().GetState() != SCAN_STOPPED; frame++) {
		TestSys().milliseconds += 40;
		ClientFrame();
		maxPending = std::max(maxPending, Browser().NumPendingReplies());
		for (int i = 0; i < 40; i++) {
			queried += AnswerQueries(*servers[i], [&](const netadr_t to, int challenge) {
				if (i % 3 == 0) {
					return;
				}
				axMsgBuffer<1024> reply;
				WriteInfoResponse(reply, challenge, ("server" + std::to_string(i)).c_str(), i % 4);
				servers[i]->SendPacket(to, reply.GetData(), reply.GetSize());
				answered++;
			});
		}
	}
	EXPECT_EQ(Browser().GetState(), SCAN_STOPPED);
	EXPECT_EQ(Browser().NumQueries(), 40);
	EXPECT_EQ(queried, 40);
	EXPECT_EQ(maxPending, axServerScan::MAX_PENDING_QUERIES);
	EXPECT_EQ(Browser().Num(), answered);
	EXPECT_EQ(answered, 26);
	EXPECT_NE(common->printed.find("Scanned 40 servers.\n"), std::string::npos) << common->printed;
	for (int i = 0; i < Browser().Num(); i++) {
		EXPECT_GE(Browser()[i].ping, 0);
		EXPECT_LE(Browser()[i].ping, axServerScan::REPLY_TIMEOUT);
	}
}

// A LAN scan sends eight broadcasts, one to each of the ports 27666 to
// 27673; a second answer of a server is not listed again, an answer to an
// earlier scan is refused, and the scan ends after a second.
TEST_F(axServerScanTest, ALanScanBroadcastsToEightPortsAndListsEachServerOnce) {
	axMemoryPort lanServer(net);
	ASSERT_TRUE(lanServer.InitForPort(PORT_SERVER + 3));
	Run("LANScan");
	EXPECT_TRUE(cvarSystem->GetCVarBool("net_LANServer"));
	std::vector<int> ports;
	for (const auto &datagram : net.sent) {
		EXPECT_EQ(datagram.to.type, NA_BROADCAST);
		ports.push_back(datagram.to.port);
	}
	EXPECT_EQ(ports, (std::vector<int>{27666, 27667, 27668, 27669, 27670, 27671, 27672, 27673}));

	const int challenge = Browser().GetChallenge();
	for (int i = 0; i < 2; i++) {
		axMsgBuffer<1024> reply;
		WriteInfoResponse(reply, challenge, "lan", 2);
		SendFrom(lanServer, reply);
	}
	axMsgBuffer<1024> stale;
	WriteInfoResponse(stale, challenge - 1, "stale", 0);
	SendFrom(lanServer, stale);
	common->Clear();
	ClientFrame();
	EXPECT_EQ(Browser().Num(), 1);
	EXPECT_NE(common->printed.find("0: server localhost:27669 - protocol 1.42 - lan\n"), std::string::npos);
	EXPECT_NE(common->printed.find("1: server localhost:27669 - protocol 1.42 - lan\n"), std::string::npos);
	EXPECT_EQ(Browser()[0].playerCount, 2);
	EXPECT_STREQ(Browser()[0].playerNames[1], "player1");
	EXPECT_STREQ(Browser()[0].info.GetString("si_mapName"), "slice");

	common->Clear();
	Run("listServers");
	EXPECT_EQ(common->printed, "  0: lan " + std::to_string(Browser()[0].ping) + "ms (localhost:27669)\n");
	TestSys().milliseconds += axServerScan::REPLY_TIMEOUT + 1;
	ClientFrame();
	EXPECT_EQ(Browser().GetState(), SCAN_STOPPED);
	EXPECT_NE(common->printed.find("Scanned for servers on the LAN\n"), std::string::npos);
	axAsyncNetwork::client.ClearServerList();
	common->Clear();
	Run("listServers");
	EXPECT_EQ(common->printed, "");
}

// Answers from the wire within their tables: more than 32 players keep the
// first 32; a first number of 32 means none; a cut answer, one nobody
// asked for and another protocol are refused with their lines.
TEST_F(axServerScanTest, InformationAnswersAreReadWithinTheirTables) {
	axMemoryPort lanServer(net);
	ASSERT_TRUE(lanServer.InitForPort(PORT_SERVER));
	axMemoryPort stranger(net);
	ASSERT_TRUE(stranger.InitForPort(PORT_SERVER + 1));

	axMsgBuffer<1024> forged;
	WriteInfoResponse(forged, 0, "forged", 1);
	axAsyncNetwork::client.InitPort();
	SendFrom(stranger, forged);
	ClientFrame();
	EXPECT_NE(common->printed.find("infoResponse from localhost:27667, which was not asked: dropped\n"),
		std::string::npos);

	struct {
		int players;
		int cut;
		const char *printed;
		int listed;
	} cases[] = {
		{40, 0, "lists more than 32 players, the rest is not read\n", 32},
		{0, 0, "0: server localhost:27666", 0},
		{3, 12, "infoResponse from localhost:27666 is cut short, dropped\n", -1},
		{3, 6, "infoResponse from localhost:27666 is cut short, dropped\n", -1},
	};
	for (const auto &c : cases) {
		axAsyncNetwork::client.ClearServerList();
		Run("LANScan");
		axMsgBuffer<4096> reply;
		WriteInfoResponse(reply, Browser().GetChallenge(), "players", c.players);
		reply.SetSize(reply.GetSize() - c.cut);
		common->Clear();
		SendFrom(lanServer, reply);
		ClientFrame();
		EXPECT_NE(common->printed.find(c.printed), std::string::npos) << c.players << " " << c.cut << common->printed;
		if (c.listed < 0) {
			EXPECT_EQ(Browser().Num(), 0);
		} else {
			ASSERT_EQ(Browser().Num(), 1);
			EXPECT_EQ(Browser()[0].playerCount, c.listed);
		}
		axAsyncNetwork::client.ClearServerList();
		Run("LANScan");
	}
	// Another protocol.
	axMsgBuffer<64> old;
	old.WriteShort(CONNECTIONLESS_MARKER);
	old.WriteString("infoResponse");
	old.WriteLong(Browser().GetChallenge());
	old.WriteLong(0x10029);
	common->Clear();
	SendFrom(lanServer, old);
	ClientFrame();
	EXPECT_NE(common->printed.find("server localhost:27666 ignored - protocol 1.41, expected 1.42\n"), std::string::npos);
	EXPECT_EQ(Browser().Num(), 0);
}

// Master lists only from master server 0 and only when asked for; a list
// without end stops at MAX_LISTED_SERVERS, named once; a cut entry is left.
TEST_F(axServerScanTest, MasterListsAreBoundedAndOnlyTakenFromTheMasterWhenAsked) {
	axMemoryPort master(net);
	ASSERT_TRUE(master.InitForPort(MASTER_SERVER_PORT));
	axMemoryPort other(net);
	ASSERT_TRUE(other.InitForPort(MASTER_SERVER_PORT + 1));
	auto list = [](int first, int count, int cut) {
		auto msg = std::make_unique<axMsgBuffer<MAX_MESSAGE_SIZE>>();
		msg->WriteShort(CONNECTIONLESS_MARKER);
		msg->WriteString("servers");
		for (int i = first; i < first + count; i++) {
			msg->WriteByte(10);
			msg->WriteByte(i >> 16);
			msg->WriteByte(i >> 8);
			msg->WriteByte(i);
			msg->WriteShort(0);
		}
		msg->SetSize(msg->GetSize() - cut);
		return msg;
	};
	cvarSystem->SetCVarString("net_master0", "127.0.0.1");
	axAsyncNetwork::client.InitPort();
	common->Clear();
	master.SendPacket(clientPort.GetAdr(), list(0, 10, 0)->GetData(), list(0, 10, 0)->GetSize());
	ClientFrame();
	EXPECT_NE(common->printed.find("server list from localhost:27650, which was not asked for: dropped\n"),
		std::string::npos);
	EXPECT_EQ(Browser().NumQueries(), 0);

	axAsyncNetwork::RequestServerList();
	common->Clear();
	const auto fromOther = list(0, 10, 0);
	// Another machine's port.
	net.filter = [&other](axMemoryNet::datagram_t &datagram) {
		if (datagram.from.port == other.GetPort()) {
			datagram.from.ip[3] = 7;
			datagram.from.type = NA_IP;
		}
		return true;
	};
	other.SendPacket(clientPort.GetAdr(), fromOther->GetData(), fromOther->GetSize());
	ClientFrame();
	net.filter = nullptr;
	EXPECT_EQ(Browser().NumQueries(), 0);

	for (int i = 0; i < 8; i++) {
		const auto part = list(i * 600, 600, i == 0 ? 3 : 0);
		master.SendPacket(clientPort.GetAdr(), part->GetData(), part->GetSize());
	}
	ClientFrame();
	EXPECT_EQ(Browser().NumQueries(), axServerScan::MAX_LISTED_SERVERS);
	const std::string longer = "server list longer than 4096 servers, the rest is dropped\n";
	EXPECT_NE(common->printed.find(longer), std::string::npos);
	EXPECT_EQ(common->printed.find(longer), common->printed.rfind(longer));
	EXPECT_NE(common->printed.find("server list from localhost:27650 ends in a cut entry, ignored\n"),
		std::string::npos);
}

// Without a master the Internet list sends nothing and says so; a remote
// console address that does not resolve sends nothing either.
TEST_F(axServerScanTest, NothingIsSentWithoutAnAddress) {
	axAsyncNetwork::RequestServerList();
	EXPECT_NE(common->printed.find("no master server is set (net_master0), no Internet list asked for\n"),
		std::string::npos);
	cvarSystem->SetCVarString("net_clientRemoteConsoleAddress", "127.0.0.1:99999");
	common->Clear();
	Run("rcon status");
	// Opening the client's port looks up the network menu, which this tree
	// does not hold: that line is the GUI manager's, not the remote console's.
	std::string printed = common->printed;
	const std::string noMenu = "Couldn't load gui: 'guis/netmenu.gui'\n";
	if (printed.compare(0, noMenu.size(), noMenu) == 0) {
		printed.erase(0, noMenu.size());
	}
	EXPECT_EQ(printed, "can't resolve 127.0.0.1:99999\n");
	for (const auto &datagram : net.sent) {
		axReceivedMsg msg(datagram.bytes.data(), static_cast<int>(datagram.bytes.size()));
		const std::string command = Command(msg);
		EXPECT_TRUE(command != "rcon" && command != "getServers") << command;
	}
	common->Clear();
	Run("serverInfo");
	EXPECT_EQ(common->printed, "no server found\n");
}

// The rcon line goes to the remote console address, its answers are taken
// as the server's for ten seconds and printed as they came.
TEST_F(axServerScanTest, ARemoteCommandGoesToTheConsoleAddressAndItsAnswerIsShown) {
	axMemoryPort server(net);
	ASSERT_TRUE(server.InitForPort(27700));
	// The console's server is another machine.
	net.filter = [&server](axMemoryNet::datagram_t &datagram) {
		if (datagram.from.port == server.GetPort()) {
			datagram.from.ip[3] = 9;
			datagram.from.type = NA_IP;
		}
		return true;
	};
	cvarSystem->SetCVarString("net_clientRemoteConsoleAddress", "127.0.0.9:27700");
	cvarSystem->SetCVarString("net_clientRemoteConsolePassword", "pw");
	Run("rcon si_name  now");
	netadr_t from;
	const auto msg = Next(server, from);
	ASSERT_TRUE(msg);
	ASSERT_EQ(Command(*msg), "rcon");
	char text[256];
	msg->ReadString(text, sizeof(text));
	EXPECT_STREQ(text, "pw");
	msg->ReadString(text, sizeof(text));
	EXPECT_STREQ(text, "si_name now");
	cvarSystem->SetCVarString("net_clientRemoteConsolePassword", "");

	auto print = [&](const char *line) {
		axMsgBuffer<256> answer;
		answer.WriteShort(CONNECTIONLESS_MARKER);
		answer.WriteString("print");
		answer.WriteLong(PRINT_RCON);
		answer.WriteString(line);
		server.SendPacket(from, answer.GetData(), answer.GetSize());
		ClientFrame();
	};
	common->Clear();
	print("part one ");
	print("and two\n");
	EXPECT_EQ(common->printed, "part one and two\n");
	// The answer to a command that printed nothing is a text of the
	// language, which ends its line.
	common->Clear();
	print("#str_04848");
	print("next\n");
	EXPECT_EQ(common->printed, std::string(common->GetLanguageDict()->GetString("#str_04848")) + "\nnext\n");
	TestSys().milliseconds += 10500;
	common->Clear();
	print("late\n");
	EXPECT_EQ(common->printed, "");
	net.filter = nullptr;
}

// The filters, in their order, and the rows they leave.
TEST_F(axServerScanTest, FiltersHideServersAsTheirSettingsSay) {
	struct {
		const char *filter;
		int value;
		const char *key;
		const char *keyValue;
		int players;
		bool hidden;
	} cases[] = {
		{"gui_filter_password", 1, "si_usePass", "0", 1, true},
		{"gui_filter_password", 1, "si_usePass", "1", 1, false},
		{"gui_filter_password", 2, "si_usePass", "1", 1, true},
		{"gui_filter_players", 1, "si_maxPlayers", "4", 4, true},
		{"gui_filter_players", 2, "si_maxPlayers", "4", 0, true},
		{"gui_filter_players", 2, "si_maxPlayers", "4", 2, false},
		{"gui_filter_players", 2, "si_name", "no max", 0, false},
		{"gui_filter_gameType", 2, "si_gameType", "CTF", 1, true},
		{"gui_filter_gameType", 2, "si_gameType", "tourney", 1, false},
		{"gui_filter_gameType", 2, "si_gameType", "braskDM", 1, false},
		{"gui_filter_idle", 0, "si_idleServer", "1", 1, true},
		{"gui_filter_idle", 1, "si_idleServer", "1", 1, false},
		{"gui_filter_game", 1, "fs_game", "mymod", 1, true},
		{"gui_filter_game", 0, "fs_game", "mymod", 1, false},
	};
	for (const auto &c : cases) {
		cvarSystem->SetCVarInteger(c.filter, c.value);
		networkServer_t server = {};
		server.info.Set(c.key, c.keyValue);
		server.playerCount = c.players;
		EXPECT_EQ(Browser().IsFiltered(server), c.hidden) << c.filter << " " << c.keyValue;
		cvarSystem->SetCVarInteger(c.filter, 0);
	}

	networkServer_t unnamed = {};
	unnamed.ping = -1;
	axStr row;
	axServerScan::RowText(unnamed, row);
	EXPECT_STREQ(row.Text(), "Vorn3 1.5.6 Vitreo AmigaOS4 Server\t\tmtr_vorn3Icon\t0/0\tna\t\t\t");
	networkServer_t named = {};
	named.info.Set("si_name", "A");
	named.info.Set("fs_game", "mymod");
	named.info.Set("si_maxPlayers", "8");
	named.info.Set("si_gameType", "CTF");
	named.info.Set("si_mapName", "Slice");
	named.playerCount = 3;
	named.ping = 45;
	axServerScan::RowText(named, row);
	EXPECT_STREQ(row.Text(), "A\t\tmtr_vorn3Mod\t3/8\t45\tCTF\tSlice\t");
}

// Sorting by a field orders the indices; choosing it again only turns the
// walking direction.
TEST_F(axServerScanTest, ChoosingASortFieldTwiceReversesTheListWithoutSorting) {
	axMemoryPort lanServer(net);
	ASSERT_TRUE(lanServer.InitForPort(PORT_SERVER));
	Run("LANScan");
	const int players[] = {3, 1, 2};
	for (int i = 0; i < 3; i++) {
		axMsgBuffer<1024> reply;
		WriteInfoResponse(reply, Browser().GetChallenge(), "s", players[i]);
		// Three servers at three addresses of the same port.
		net.filter = [i](axMemoryNet::datagram_t &datagram) {
			datagram.from.ip[3] = static_cast<unsigned char>(2 + i);
			datagram.from.type = NA_IP;
			return true;
		};
		SendFrom(lanServer, reply);
		ClientFrame();
	}
	net.filter = nullptr;
	ASSERT_EQ(Browser().Num(), 3);
	Browser().SetSorting(SORT_PLAYERS);
	EXPECT_EQ(Browser().SortedIndices()[0], 1);
	EXPECT_EQ(Browser().SortedIndices()[1], 2);
	EXPECT_EQ(Browser().SortedIndices()[2], 0);
	EXPECT_TRUE(Browser().SortAscending());
	Browser().SetSorting(SORT_PLAYERS);
	EXPECT_FALSE(Browser().SortAscending());
	EXPECT_EQ(Browser().SortedIndices()[0], 1);
}

}
