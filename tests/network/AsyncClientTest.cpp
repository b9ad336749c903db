#include <gtest/gtest.h>

#include <cstring>

#include "tests/network/NetworkTest.h"

namespace {

testing::Environment *const environment = testing::AddGlobalTestEnvironment(new axNetworkEnvironment);

// The handshake's answers and the server's reliable messages.
class axAsyncClientTest : public axConnectingClientTest {
protected:
	void ConnectResponse(int slot) {
		axMsgBuffer<256> msg;
		msg.WriteShort(CONNECTIONLESS_MARKER);
		msg.WriteString("connectResponse");
		msg.WriteLong(slot);
		msg.WriteLong(77);
		msg.WriteLong(0);
		msg.WriteLong(0);
		axDict info;
		msg.WriteDeltaDict(info, nullptr);
		ServerSays(msg);
	}
	// A reliable message of the server through a channel of its own.
	void Reliable(const axBitMsg &reliable) {
		serverChannel.SendReliableMessage(reliable);
		axMsgBuffer<64> msg;
		msg.WriteLong(77);
		msg.WriteByte(SERVER_UNRELIABLE_EMPTY);
		serverChannel.SendMessage(serverPort, 0, msg);
		Frame();
	}
	axMsgChannel serverChannel;
};

// The identifier in the last challenge the client sent.
int SentClientId(const axMemoryNet &net) {
	for (auto it = net.sent.rbegin(); it != net.sent.rend(); ++it) {
		std::vector<unsigned char> bytes = it->bytes;
		axBitMsg msg;
		msg.Init(bytes.data(), static_cast<int>(bytes.size()));
		msg.SetSize(static_cast<int>(bytes.size()));
		msg.BeginReading();
		char text[64];
		if (msg.ReadShort() == CONNECTIONLESS_MARKER && (msg.ReadString(text, sizeof(text)), !strcmp(text, "challenge"))) {
			return msg.ReadLong();
		}
	}
	return -1;
}

// Two programs started alike on one machine reach their connect at the same
// millisecond of their clocks: the server must still tell them apart.
TEST_F(axAsyncClientTest, TwoClientsOfOneMachineConnectingAtTheSameMillisecondDrawDifferentIdentifiers) {
	axMemoryPort secondPort{net};
	std::vector<int> ids;
	for (axMemoryPort *port : {&clientPort, &secondPort}) {
		axAsyncNetwork::client.DisconnectFromServer();
		axAsyncNetwork::SetPorts(port, &serverPort);
		TestSys().milliseconds = 455;
		axAsyncNetwork::client.Connect(axMemoryNet::Address(PORT_SERVER));
		Frame();
		ids.push_back(SentClientId(net));
		EXPECT_EQ(ids.back(), port->GetPort() & 0x7fff);
	}
	EXPECT_NE(ids[0], ids[1]);
	axAsyncNetwork::client.DisconnectFromServer();
	axAsyncNetwork::SetPorts(&clientPort, &serverPort);
}

// A slot outside the 32 would index past the commands and user infos.
TEST_F(axAsyncClientTest, AConnectResponseWithASlotOutsideTheServersIsRefused) {
	SameGame();
	ASSERT_EQ(axAsyncNetwork::client.GetState(), CS_CONNECTING);
	common->Clear();
	ConnectResponse(40);
	EXPECT_NE(common->printed.find("localhost:27666: bad client number 40 in the connect response\n"),
		std::string::npos) << common->printed;
	EXPECT_EQ(axAsyncNetwork::client.GetState(), CS_DISCONNECTED);
	EXPECT_EQ(sessionStandIn.mapChanges, 0);
}

// Game directories from the network are folder names, nothing more.
TEST_F(axAsyncClientTest, AGameDirectoryThatIsNoFolderNameEndsTheHandshake) {
	const std::string game = cvarSystem->GetCVarString("fs_game");
	for (const char *dir : {"../base", "a/b", "..", "c:evil"}) {
		axAsyncNetwork::client.Connect(axMemoryNet::Address(PORT_SERVER));
		common->Clear();
		ChallengeResponse("", dir);
		EXPECT_NE(common->printed.find(std::string("The server is running an unusable game directory (-") + dir + ").\n"),
			std::string::npos) << dir << common->printed;
		EXPECT_EQ(axAsyncNetwork::client.GetState(), CS_DISCONNECTED) << dir;
		EXPECT_EQ(cvarSystem->GetCVarString("fs_game"), game) << dir;
	}
}

// The session holds 32 user infos: a CLIENTINFO or DISCONNECT naming
// another client is printed and ignored.
TEST_F(axAsyncClientTest, ServerMessagesNamingAClientOutsideTheSlotsAreIgnored) {
	SameGame();
	ConnectResponse(2);
	ASSERT_EQ(axAsyncNetwork::client.GetState(), CS_CONNECTED);
	serverChannel.Init(clientPort.GetAdr(), 9);
	for (int n : {40, 255}) {
		axMsgBuffer<64> info;
		info.WriteByte(SERVER_RELIABLE_CLIENTINFO);
		info.WriteByte(n);
		info.WriteBits(0, 1);
		info.WriteString("ui_name");
		info.WriteString("x");
		info.WriteString("");
		info.WriteString("");
		common->Clear();
		Reliable(info);
		EXPECT_EQ(common->printed, "localhost:27666: bad message\n") << n;
	}
	axMsgBuffer<64> drop;
	drop.WriteByte(SERVER_RELIABLE_DISCONNECT);
	drop.WriteLong(-3);
	drop.WriteString("#str_07137");
	common->Clear();
	Reliable(drop);
	EXPECT_EQ(common->printed, "localhost:27666: bad message\n");
	EXPECT_EQ(axAsyncNetwork::client.GetState(), CS_CONNECTED);
}

// A snapshot refused for its relayed commands leaves the prediction where
// it was: its frame, far behind the client's and never checked, is not
// predicted from.
TEST_F(axAsyncClientTest, ARefusedSnapshotLeavesThePredictionWhereItWas) {
	SameGame();
	ConnectResponse(2);
	ASSERT_EQ(axAsyncNetwork::client.GetState(), CS_CONNECTED);
	serverChannel.Init(clientPort.GetAdr(), 9);
	auto snapshot = [this](int sequence, int frame, bool cut) {
		axMsgBuffer<64> msg;
		msg.WriteLong(77);
		msg.WriteByte(SERVER_UNRELIABLE_SNAPSHOT);
		msg.WriteLong(sequence);
		msg.WriteLong(frame);
		msg.WriteLong(frame * GAME_TIC_MSEC);
		msg.WriteByte(0);
		msg.WriteShort(16);
		// A cut one names a client and ends before its command count.
		msg.WriteByte(cut ? 1 : MAX_ASYNC_CLIENTS);
		serverChannel.SendMessage(serverPort, 0, msg);
		Frame();
	};
	snapshot(1, 200000, false);
	ASSERT_EQ(axAsyncNetwork::client.GetState(), CS_INGAME);
	common->Clear();
	snapshot(2, 100000, true);
	EXPECT_EQ(common->printed, "localhost:27666: bad message\n");
	EXPECT_LT(axAsyncNetwork::client.GetPredictedFrames(), 100);
}

// A frame that comes late, a game frame already due, still takes every
// datagram waiting: a client slower than the server's sending would
// otherwise fall behind by more each frame, its commands arriving after
// the server ran their frames.
TEST_F(axAsyncClientTest, ALateFrameTakesEveryWaitingDatagram) {
	SameGame();
	ConnectResponse(2);
	ASSERT_EQ(axAsyncNetwork::client.GetState(), CS_CONNECTED);
	serverChannel.Init(clientPort.GetAdr(), 9);
	for (int i = 0; i < 3; i++) {
		axMsgBuffer<64> msg;
		msg.WriteLong(77);
		msg.WriteByte(SERVER_UNRELIABLE_EMPTY);
		serverChannel.SendMessage(serverPort, 0, msg);
	}
	ASSERT_EQ(clientPort.queue.size(), 3u);
	Frame();
	EXPECT_TRUE(clientPort.queue.empty()) << clientPort.queue.size();
}

}
