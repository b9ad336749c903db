// The connecting client's handshake, the server's messages it takes or ignores, and its commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "tests/network/NetworkTest.h"

namespace {

testing::Environment *const environment = testing::AddGlobalTestEnvironment(new axNetworkEnvironment);

// The handshake's answers and the server's reliable messages.
class axAsyncClientTest : public axConnectingClientTest {
protected:
	// The answer to the connect request, the given milliseconds after it.
	void ConnectResponse(int slot, int roundTrip = 1100, const char *map = nullptr) {
		axMsgBuffer<256> msg;
		msg.WriteShort(CONNECTIONLESS_MARKER);
		msg.WriteString("connectResponse");
		msg.WriteLong(slot);
		msg.WriteLong(77);
		msg.WriteLong(0);
		msg.WriteLong(0);
		axDict info;
		if (map) {
			info.Set("si_map", map);
		}
		msg.WriteDeltaDict(info, nullptr);
		ServerSays(msg, roundTrip);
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

// The identifier of a connection is drawn at random: neither the clock (two
// programs started alike on one machine reach their connect at the same
// millisecond) nor the port (which anyone who sees a datagram reads) gives
// it. Eight connects from one port at one millisecond draw more than one.
TEST_F(axAsyncClientTest, ConnectsAtTheSameMillisecondFromOnePortDrawIdentifiersAtRandom) {
	std::vector<int> ids;
	for (int i = 0; i < 8; i++) {
		axAsyncNetwork::client.DisconnectFromServer();
		TestSys().milliseconds = 455;
		axAsyncNetwork::client.Connect(axMemoryNet::Address(PORT_SERVER));
		Frame();
		ids.push_back(SentClientId(net));
		EXPECT_GE(ids.back(), 0);
		EXPECT_LE(ids.back(), 0x7fff);
	}
	std::sort(ids.begin(), ids.end());
	EXPECT_GT(std::unique(ids.begin(), ids.end()) - ids.begin(), 1);
	axAsyncNetwork::client.DisconnectFromServer();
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

// The server's map is loaded only when it names a path inside the game.
TEST_F(axAsyncClientTest, AMapNameOutsideTheGameIsNotLoaded) {
	for (const char *map : {"../../../../../../etc/passwd", "/etc/passwd", "PROGDIR:maps/slice", "maps//x"}) {
		axAsyncNetwork::client.Connect(axMemoryNet::Address(PORT_SERVER));
		Frame();
		SameGame();
		ASSERT_EQ(axAsyncNetwork::client.GetState(), CS_CONNECTING) << map;
		ConnectResponse(2, 1100, map);
		EXPECT_EQ(common->printed,
			std::string("localhost:27666: the server's map '") + map + "' is not a path inside the game: not loaded\n")
			<< map;
		EXPECT_EQ(axAsyncNetwork::client.GetState(), CS_DISCONNECTED) << map;
		EXPECT_EQ(sessionStandIn.mapChanges, 0) << map;
	}
	axAsyncNetwork::client.Connect(axMemoryNet::Address(PORT_SERVER));
	Frame();
	SameGame();
	ConnectResponse(2, 1100, "slice");
	EXPECT_EQ(axAsyncNetwork::client.GetState(), CS_CONNECTED);
	EXPECT_EQ(sessionStandIn.mapChanges, 1);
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
		// Each refusal apart: repeats within a period are only counted.
		Net_ClearLimitedLines();
		common->Clear();
		Reliable(info);
		EXPECT_EQ(common->printed, "localhost:27666: bad message\n") << n;
	}
	axMsgBuffer<64> drop;
	drop.WriteByte(SERVER_RELIABLE_DISCONNECT);
	drop.WriteLong(-3);
	drop.WriteString("#str_07137");
	Net_ClearLimitedLines();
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

// The server names the frames: snapshots of the last frames before its
// counter wraps and of the first after are predicted from, and the
// commands of the frames on either side sent, the frames counted around the
// wrap.
TEST_F(axAsyncClientTest, FramesAboutTheCounterWrapArePredictedFrom) {
	SameGame();
	ConnectResponse(2);
	ASSERT_EQ(axAsyncNetwork::client.GetState(), CS_CONNECTED);
	serverChannel.Init(clientPort.GetAdr(), 9);
	int sequence = 1;
	for (int frame : {INT32_MAX - 1, INT32_MAX, INT32_MIN, INT32_MIN + 1}) {
		axMsgBuffer<64> msg;
		msg.WriteLong(77);
		msg.WriteByte(SERVER_UNRELIABLE_SNAPSHOT);
		msg.WriteLong(sequence);
		msg.WriteLong(frame);
		msg.WriteLong(sequence * 1000);
		msg.WriteByte(0);
		msg.WriteShort(16);
		msg.WriteByte(MAX_ASYNC_CLIENTS);
		serverChannel.SendMessage(serverPort, 0, msg);
		const size_t sent = net.sent.size();
		Frame();
		EXPECT_EQ(axAsyncNetwork::client.GetState(), CS_INGAME) << frame;
		EXPECT_GT(net.sent.size(), sent) << frame;
		sequence++;
	}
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

// The client's game as the server sees it: when each command left (the
// clock of the frame that predicted it first) and its game time.
class axSentCommandsGame : public axStandInGame {
public:
	// How far the newest command sent lies ahead of each snapshot as it
	// arrives: below zero, the client has fallen behind the server.
	void ClientReadSnapshot(int, int, int, int time, int, int, const axBitMsg &) override {
		lead.push_back(sent.empty() ? -1 : sent.back().second - time);
	}
	axGameFrameResult ClientPrediction(int clientNum, const axUsercmd *cmds, bool) override {
		const int time = cmds[clientNum].gameTime;
		if (sent.empty() || time > sent.back().second) {
			sent.emplace_back(TestSys().milliseconds, time);
		}
		return {};
	}
	// The newest game time of the commands that reached the server by the
	// clock given, 60 ms after they left.
	int NewestArrived(uint32_t clock) const {
		int newest = -1;
		for (const auto &cmd : sent) {
			if (cmd.first + 60 <= clock) {
				newest = std::max(newest, cmd.second);
			}
		}
		return newest;
	}
	std::vector<std::pair<uint32_t, int>> sent;
	std::vector<int> lead;
};

// A client drawn at three frames a second, stalled once for 2 s, still
// keeps its game clock with the server's and its commands ahead of the
// server's frames. A frame of 300 ms counted as 100 left it behind by the
// rest each frame, which the pacing made up in a prediction time that grew
// against a falling residual until the re-synchronisation after the stall
// clamped the two apart; the several snapshots a frame took each corrected
// the pacing again against the same game time; and the prediction crept a
// millisecond a snapshot while the server repeated commands. The client
// fell behind every snapshot, predicted nothing, and each of its commands
// reached the server after the frame it was for.
TEST_F(axAsyncClientTest, AClientDrawnSlowlyKeepsItsCommandsAheadOfTheServer) {
	axSentCommandsGame timed;
	game = &timed;
	SameGame();
	ConnectResponse(2, 120);
	ASSERT_EQ(axAsyncNetwork::client.GetState(), CS_CONNECTED);
	serverChannel.Init(clientPort.GetAdr(), 9);
	// The server's frames run at the clock, each 16 ms; a snapshot leaves
	// every third one and reaches the client 60 ms later.
	const uint32_t start = TestSys().milliseconds;
	auto serverTime = [start](uint32_t clock) { return 16000 + static_cast<int>((clock - start) / 16) * 16; };
	uint32_t nextSnapshot = start + 32;
	int sequence = 1, late = 0, frames = 0;
	while (TestSys().milliseconds - start < 40000) {
		for (; nextSnapshot + 60 <= TestSys().milliseconds; nextSnapshot += 48) {
			// The server's frames since the last snapshot that found no
			// command of the client's for them, and repeated the one before.
			int repeated = 0;
			for (uint32_t clock = nextSnapshot - 32; clock <= nextSnapshot; clock += 16) {
				repeated += timed.NewestArrived(clock) < serverTime(clock);
			}
			const int time = serverTime(nextSnapshot);
			axMsgBuffer<64> msg;
			msg.WriteLong(77);
			msg.WriteByte(SERVER_UNRELIABLE_SNAPSHOT);
			msg.WriteLong(sequence++);
			msg.WriteLong(time / GAME_TIC_MSEC);
			msg.WriteLong(time);
			msg.WriteByte(repeated);
			msg.WriteShort(std::clamp(timed.NewestArrived(nextSnapshot) - time, -32768, 32767));
			msg.WriteByte(MAX_ASYNC_CLIENTS);
			serverChannel.SendMessage(serverPort, 0, msg);
			// The last 10 s count.
			if (nextSnapshot - start >= 30000) {
				frames += 3;
				late += repeated;
			}
		}
		// Frames of 300 ms, and once a stall of 2 s.
		const uint32_t now = TestSys().milliseconds - start;
		TestSys().milliseconds += now >= 15000 && now < 15300 ? 2000 : 300;
		axAsyncNetwork::client.RunFrame();
	}
	ASSERT_EQ(axAsyncNetwork::client.GetState(), CS_INGAME);
	EXPECT_LT(late, frames / 30) << late << " of " << frames;
	const std::vector<int> last(timed.lead.end() - 200, timed.lead.end());
	EXPECT_GT(*std::min_element(last.begin(), last.end()), 0);
	EXPECT_LT(axAsyncNetwork::client.GetPrediction(), 1000);
}

}

namespace {

// What only the server says, each from another port of the server's
// machine: anyone there can send from it. None reaches the client, which
// stays connected; the server's own "disconnect" still does.
TEST_F(axAsyncClientTest, TheServersMessagesComeFromItsOwnPortOnly) {
	SameGame();
	ConnectResponse(2);
	ASSERT_EQ(axAsyncNetwork::client.GetState(), CS_CONNECTED);
	axMemoryPort forger{net};
	forger.InitForPort(PORT_SERVER + 1);
	const auto forged = [](const char *name, int opcode) {
		auto msg = std::make_unique<axMsgBuffer<256>>();
		msg->WriteShort(CONNECTIONLESS_MARKER);
		msg->WriteString(name);
		if (opcode >= 0) {
			msg->WriteLong(opcode);
			msg->WriteString("forged words");
		}
		return msg;
	};
	for (const auto &[name, opcode] : std::vector<std::pair<const char *, int>>{
			 {"disconnect", -1}, {"print", PRINT_MISC}, {"print", PRINT_BADCHALLENGE}, {"challengeResponse", -1}}) {
		const auto msg = forged(name, opcode);
		forger.SendPacket(clientPort.GetAdr(), msg->GetData(), msg->GetSize());
		common->Clear();
		Frame();
		EXPECT_EQ(common->printed.find("forged words"), std::string::npos) << name << common->printed;
		EXPECT_EQ(axAsyncNetwork::client.GetState(), CS_CONNECTED) << name;
		EXPECT_TRUE(sessionStandIn.boxes.empty()) << name;
	}
	ServerSays(*forged("disconnect", -1));
	EXPECT_EQ(sessionStandIn.boxes.size(), 1u);
}

}
