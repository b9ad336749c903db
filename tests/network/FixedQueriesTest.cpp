// The browser's and the masters' datagrams as bytes: what both byte orders
// write, and read back.
#include <gtest/gtest.h>

#include <string>

#include "tests/network/FixedDatagrams.h"
#include "tests/network/NetworkTest.h"

namespace {

using axFixedQueriesTest = axNetworkTest;

// The server's heartbeat and its answer to "getInfo" with one player.
TEST_F(axFixedQueriesTest, TheServersHeartbeatAndInformationAnswer) {
	axMemoryPort master(net);
	ASSERT_TRUE(master.InitForPort(MASTER_SERVER_PORT));
	SpawnDedicated();
	cvarSystem->SetCVarString("net_master1", "127.0.0.1");
	// Anything sent while the server started is dropped, so that the record holds only what the
	// command sends.
	net.sent.clear();
	Run("heartbeat");
	ASSERT_EQ(net.sent.size(), 1u);
	EXPECT_EQ(FixedHex(net.sent[0].bytes), FIXED_HEARTBEAT);
	cvarSystem->SetCVarString("net_master1", "");

	axDict info;
	info.Set("si_name", "Fixed");
	info.Set("si_map", "slice");
	sessionStandIn.spawnData.serverInfo = info;
	axMemoryPort browser(net);
	browser.InitForPort(-1);
	axMsgBuffer<64> query;
	query.WriteShort(CONNECTIONLESS_MARKER);
	query.WriteString("getInfo");
	query.WriteLong(0x12345678);
	browser.SendPacket(axMemoryNet::Address(PORT_SERVER), query.GetData(), query.GetSize());
	// The record holds the query too. Clearing it leaves the query waiting at the server's port
	// and makes the answer sent[0], with the challenge low byte first: 78 56 34 12.
	net.sent.clear();
	axAsyncNetwork::server.RunFrame();
	ASSERT_EQ(net.sent.size(), 1u);
	EXPECT_EQ(FixedHex(net.sent[0].bytes), FIXED_INFO_RESPONSE);
}

// The client reads both byte orders' "infoResponse" and "servers" alike.
TEST_F(axFixedQueriesTest, TheClientReadsTheFixedAnswers) {
	axMemoryPort server(net);
	ASSERT_TRUE(server.InitForPort(PORT_SERVER));
	Run("LANScan");
	// The fixed answer echoes challenge 0x12345678.
	std::vector<unsigned char> answer = FixedBytes(FIXED_INFO_RESPONSE);
	// Reading past the marker (2 bytes) and the name with its zero (13) finds the challenge at
	// offset 15.
	axBitMsg msg;
	msg.Init(answer.data(), static_cast<int>(answer.size()));
	msg.SetSize(static_cast<int>(answer.size()));
	msg.BeginReading();
	msg.ReadShort();
	char text[32];
	msg.ReadString(text, sizeof(text));
	const int challengeAt = msg.GetReadCount();
	const int challenge = axAsyncNetwork::client.serverList.GetChallenge();
	for (int i = 0; i < 4; i++) {
		// The scan has a challenge of its own, so the fixed one is overwritten in place, low byte
		// first; the other bytes stay as they are.
		answer[challengeAt + i] = static_cast<unsigned char>(challenge >> (8 * i));
	}
	server.SendPacket(clientPort.GetAdr(), answer.data(), static_cast<int>(answer.size()));
	axAsyncNetwork::client.RunFrame();
	ASSERT_EQ(axAsyncNetwork::client.serverList.Num(), 1);
	EXPECT_STREQ(axAsyncNetwork::client.serverList[0].info.GetString("si_name"), "Fixed");
	// The first scan's server goes, so that the count of queries below belongs to the master's
	// list alone.
	axAsyncNetwork::client.ClearServerList();

	axMemoryPort master(net);
	ASSERT_TRUE(master.InitForPort(MASTER_SERVER_PORT));
	cvarSystem->SetCVarString("net_master0", "127.0.0.1");
	axAsyncNetwork::RequestServerList();
	axMsgBuffer<64> list;
	list.WriteShort(CONNECTIONLESS_MARKER);
	list.WriteString("servers");
	// The port's low byte comes first: 0x92 | 0x6c << 8 is 0x6c92, which is 27794, and WriteShort
	// writes it in that order again.
	const unsigned char entries[][6] = {{10, 1, 2, 3, 0x92, 0x6c}, {192, 168, 0, 9, 0, 0}};
	for (const auto &entry : entries) {
		for (int i = 0; i < 4; i++) {
			list.WriteByte(entry[i]);
		}
		list.WriteShort(static_cast<short>(entry[4] | entry[5] << 8));
	}
	// Compared before it is sent, so what the client reads next is the fixed list itself.
	EXPECT_EQ(FixedHex(list.Bytes()), FIXED_SERVERS);
	master.SendPacket(clientPort.GetAdr(), list.GetData(), list.GetSize());
	axAsyncNetwork::client.RunFrame();
	// Both entries are queried, the one with port 0 included.
	EXPECT_EQ(axAsyncNetwork::client.serverList.NumQueries(), 2);
	cvarSystem->SetCVarString("net_master0", "");
	axAsyncNetwork::client.ClearServerList();
	axAsyncNetwork::client.ClosePort();
}

}
