// The server's slots, snapshots, challenges, connectionless answers and network commands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

#include "network/LimitedLines.h"
#include "network/NetworkSystem.h"
#include "tests/network/NetworkTest.h"

namespace {

using axAsyncServerTest = axNetworkTest;

bool Has(const std::vector<std::string> &got, const std::string &text) {
	return std::find(got.begin(), got.end(), text) != got.end();
}

// 32 peers take the 32 slots and get snapshots paced by the snapshot delay;
// the 33rd finds no slot; the slots drop and free as their peers fall silent.
TEST_F(axAsyncServerTest, ThirtyTwoPeersFillTheSlotsAndTheThirtyThirdIsRefused) {
	SpawnDedicated();
	axAsyncServer &server = axAsyncNetwork::server;
	std::vector<std::unique_ptr<axScriptedPeer>> peers;
	for (int i = 0; i < 33; i++) {
		peers.push_back(std::make_unique<axScriptedPeer>(net, 100 + i));
	}
	for (auto &peer : peers) {
		// Within every sender's budget of answers.
		TestSys().milliseconds += 50;
		peer->Challenge();
		server.RunFrame();
		ASSERT_TRUE(Has(peer->Receive(0), "challengeResponse"));
		peer->Connect();
		server.RunFrame();
	}
	for (int i = 0; i < 32; i++) {
		std::vector<std::string> got = peers[i]->Receive(0);
		ASSERT_TRUE(Has(got, "connectResponse")) << i;
		EXPECT_EQ(peers[i]->slot, i);
		EXPECT_EQ(server.GetClientState(i), SCS_CONNECTED);
	}
	EXPECT_TRUE(Has(peers[32]->Receive(0), "print #str_04845"));

	// The first message under the current game instance puts each in game.
	for (int i = 0; i < 32; i++) {
		peers[i]->SendEmpty(0);
	}
	RunServer(20);
	for (int i = 0; i < 32; i++) {
		EXPECT_EQ(server.GetClientState(i), SCS_INGAME) << i;
	}
	// Snapshots at most every 50 ms of server time, at the first 16 ms frame
	// past it: 1000 ms give about 16 each.
	for (auto &peer : peers) {
		peer->Receive(0);
	}
	int snapshots = 0;
	for (int t = 0; t < 1000; t += 16) {
		for (int i = 0; i < 32; i++) {
			peers[i]->SendEmpty(t);
		}
		RunServer(16);
		for (const std::string &got : peers[0]->Receive(t)) {
			snapshots += got == "unreliable 3";
		}
		for (int i = 1; i < 32; i++) {
			peers[i]->Receive(t);
		}
	}
	EXPECT_GE(snapshots, 14);
	EXPECT_LE(snapshots, 20);

	// Silent for the client timeout: every slot is dropped, and freed as
	// its last datagram is older than the zombie timeout too.
	cvarSystem->SetCVarInteger("net_serverClientTimeout", 2);
	cvarSystem->SetCVarInteger("net_serverZombieTimeout", 1);
	common->Clear();
	RunServer(2100);
	for (int i = 0; i < 32; i++) {
		EXPECT_NE(common->printed.find("client " + std::to_string(i) + " #str_07137\n"), std::string::npos) << i;
		EXPECT_EQ(server.GetClientState(i), SCS_FREE) << i;
	}
	EXPECT_EQ(gameStandIn.events.back(), "disconnect 31");
}

// The challenge once drawn from rand() and the server's clock can be
// guessed by a sender that cannot see it: the server's challenges follow no
// seed of the program.
TEST_F(axAsyncServerTest, ChallengesCannotBeForeseenFromTheProgramsRandomNumbers) {
	SpawnDedicated();
	std::srand(1);
	const unsigned r1 = static_cast<unsigned>(std::rand());
	const unsigned r2 = static_cast<unsigned>(std::rand());
	std::srand(1);
	std::set<int> seen;
	for (int i = 0; i < 64; i++) {
		axScriptedPeer peer(net, 500 + i);
		peer.Challenge();
		axAsyncNetwork::server.RunFrame();
		peer.Receive(0);
		EXPECT_NE(static_cast<unsigned>(peer.challenge), (r1 << 16) ^ r2) << i;
		seen.insert(peer.challenge);
	}
	EXPECT_EQ(seen.size(), 64u);
	// The same requester gets its challenge again (the newest of its
	// address: a flood from one address replaces its own oldest).
	axScriptedPeer again(net, 563);
	again.Challenge();
	axAsyncNetwork::server.RunFrame();
	again.Receive(0);
	EXPECT_TRUE(seen.count(again.challenge));
}

// The identifier the server's datagrams to a client carry is drawn for
// that client's challenge, not once for the server: a "challenge" of anyone
// else's tells nothing of it.
TEST_F(axAsyncServerTest, EachClientsChannelCarriesAnIdentifierDrawnForItsChallenge) {
	SpawnDedicated();
	std::vector<std::unique_ptr<axScriptedPeer>> peers;
	std::set<int> ids;
	for (int i = 0; i < 8; i++) {
		peers.push_back(std::make_unique<axScriptedPeer>(net, 700 + i));
		TestSys().milliseconds += 50;
		peers.back()->Challenge();
		axAsyncNetwork::server.RunFrame();
		peers.back()->Receive(0);
		peers.back()->Connect();
		axAsyncNetwork::server.RunFrame();
		ids.insert(peers.back()->serverChannelId);
	}
	EXPECT_GT(ids.size(), 1u);
	net.sent.clear();
	RunServer(1000);
	for (const auto &peer : peers) {
		int sequenced = 0;
		for (const auto &d : net.sent) {
			if (d.to.port != peer->port.GetPort() || d.bytes.size() < 2 || (d.bytes[0] == 0xff && d.bytes[1] == 0xff)) {
				continue;
			}
			sequenced++;
			EXPECT_EQ(static_cast<int16_t>(d.bytes[0] | d.bytes[1] << 8), peer->serverChannelId);
		}
		EXPECT_GT(sequenced, 0) << peer->clientId;
	}
}

// One address gets a budget of answers a second: a flood of queries draws
// 64 answers, the next second is answered again.
TEST_F(axAsyncServerTest, ConnectionlessAnswersAreCappedPerSourceAndSecond) {
	SpawnDedicated();
	axScriptedPeer peer(net, 9);
	for (int i = 0; i < 300; i++) {
		axMsgBuffer<32> msg;
		msg.WriteShort(CONNECTIONLESS_MARKER);
		msg.WriteString("getInfo");
		msg.WriteLong(i);
		peer.Send(msg);
	}
	// Datagrams to no channel draw "disconnect", counted in the same budget.
	for (int i = 0; i < 100; i++) {
		axMsgBuffer<32> msg;
		msg.WriteShort(1234);
		msg.WriteLong(i + 1);
		peer.Send(msg);
	}
	cvarSystem->SetCVarInteger("net_verbose", 1);
	TestSys().milliseconds = (TestSys().milliseconds / 1000 + 1) * 1000;
	axAsyncNetwork::server.RunFrame();
	const std::vector<std::string> got = peer.Receive(0);
	EXPECT_EQ(got.size(), static_cast<size_t>(axSenderLimit::ANSWERS_PER_SECOND));
	EXPECT_EQ(common->printed.find("too many requests, dropping its datagrams\n"),
		common->printed.rfind("too many requests, dropping its datagrams\n"));
	EXPECT_NE(common->printed.find("localhost:"), std::string::npos);
	TestSys().milliseconds += 1000;
	axMsgBuffer<32> msg;
	msg.WriteShort(CONNECTIONLESS_MARKER);
	msg.WriteString("getInfo");
	msg.WriteLong(1);
	peer.Send(msg);
	axAsyncNetwork::server.RunFrame();
	EXPECT_EQ(peer.Receive(0), std::vector<std::string>{"infoResponse"});
}

// The table holds 1024 records, replaced oldest first; requests make no
// other state.
TEST_F(axAsyncServerTest, TheChallengeTableReplacesItsOldestRecord) {
	SpawnDedicated();
	axScriptedPeer first(net, 1);
	first.Challenge();
	axAsyncNetwork::server.RunFrame();
	first.Receive(0);
	const int firstChallenge = first.challenge;
	for (int i = 0; i < 1024; i++) {
		TestSys().milliseconds += 20;
		axScriptedPeer peer(net, 2 + i);
		peer.Challenge();
		axAsyncNetwork::server.RunFrame();
		peer.Receive(0);
	}
	// The first record is gone: its challenge no longer connects.
	first.challenge = firstChallenge;
	first.Connect();
	axAsyncNetwork::server.RunFrame();
	EXPECT_EQ(first.Receive(0), std::vector<std::string>{"print #str_04840"});
}

// Right after a map change the clock reads 0, as an unused record's does:
// two requesters answered then both keep their challenges.
TEST_F(axAsyncServerTest, ChallengesMadeAtTimeZeroAreNotTakenForUnusedRecords) {
	SpawnDedicated();
	axScriptedPeer a(net, 1);
	axScriptedPeer b(net, 2);
	a.Challenge();
	b.Challenge();
	axAsyncNetwork::server.ProcessConnectionLessMessages();
	a.Receive(0);
	b.Receive(0);
	a.Connect();
	b.Connect();
	axAsyncNetwork::server.RunFrame();
	EXPECT_TRUE(Has(a.Receive(0), "connectResponse"));
	EXPECT_TRUE(Has(b.Receive(0), "connectResponse"));
}

// A user-command group that is no group (more commands than a client
// sends, none, a header or commands cut off) is refused aloud before any
// row is written.
TEST_F(axAsyncServerTest, GarbageUserCommandGroupsAreRefused) {
	SpawnDedicated();
	axScriptedPeer peer(net, 77);
	peer.Challenge();
	axAsyncNetwork::server.RunFrame();
	peer.Receive(0);
	peer.Connect();
	axAsyncNetwork::server.RunFrame();
	peer.Receive(0);
	peer.SendEmpty(0);
	RunServer(20);
	ASSERT_EQ(axAsyncNetwork::server.GetClientState(0), SCS_INGAME);
	const struct {
		const char *name;
		int count;
		int commands;
		bool cutHeader;
	} cases[] = {
		{"beyond the ring", 200, 0, false},
		{"none", 0, 0, false},
		{"header cut", 1, 0, true},
		{"commands cut", 3, 1, false},
	};
	for (const auto &c : cases) {
		axMsgBuffer<256> msg;
		msg.WriteLong(peer.lastSequence);
		msg.WriteLong(peer.gameInitId);
		msg.WriteLong(0);
		msg.WriteByte(CLIENT_UNRELIABLE_USERCMDS);
		msg.WriteShort(16);
		if (!c.cutHeader) {
			msg.WriteLong(1000);
			msg.WriteByte(c.count);
		}
		axUsercmd cmd = {};
		cmd.gameTime = 5000;
		for (int i = 0; i < c.commands; i++) {
			axAsyncNetwork::WriteUserCmdDelta(msg, cmd, i ? &cmd : nullptr);
		}
		common->Clear();
		// Each case's line, not held back as the last one's repeat.
		Net_ClearLimitedLines();
		peer.channel.SendMessage(peer.port, 0, msg);
		axAsyncNetwork::server.RunFrame();
		EXPECT_NE(common->printed.find("localhost:40000: bad message\n"), std::string::npos) << c.name << common->printed;
		EXPECT_EQ(axAsyncNetwork::server.GetClientState(0), SCS_INGAME) << c.name;
	}
}

TEST_F(axAsyncServerTest, TheNetworkCommandsRefuseAsTheySay) {
	struct {
		bool hosting;
		const char *command;
		const char *printed;
	} cases[] = {
		{false, "kick 1", "server is not running\n"},
		{true, "kick", "usage: kick <client number>\n"},
		{true, "kick one", "usage: kick <client number>\n"},
		{true, "kick -1", "kick: -1 is not a client number (0 to 31)\n"},
		{true, "kick 32", "kick: 32 is not a client number (0 to 31)\n"},
		{true, "kick 3", "kick: no client 3\n"},
		{true, "kick \"\"", "usage: kick <client number>\n"},
		{true, "kick 99999999999", "kick: 99999999999 is not a client number (0 to 31)\n"},
		{false, "connect \"\"", "USAGE: connect <serverName>\n"},
		{true, "connect 127.0.0.1", "already running a server\n"},
		{false, "connect a b", "USAGE: connect <serverName>\n"},
		{false, "updateUI 0", "axAsyncNetwork::UpdateUI_f: server is not active\n"},
		{true, "updateUI", "axAsyncNetwork::UpdateUI_f: wrong arguments\n"},
		{true, "updateUI 0 1", "axAsyncNetwork::UpdateUI_f: wrong arguments\n"},
	};
	for (const auto &c : cases) {
		if (c.hosting && !axAsyncNetwork::server.IsActive()) {
			SpawnDedicated();
		} else if (!c.hosting) {
			axAsyncNetwork::server.StopServer();
		}
		common->Clear();
		Run(c.command);
		EXPECT_EQ(common->printed, c.printed) << c.command;
	}
	// A server number past any int is told as it was typed, not as the int
	// it wrapped to.
	axAsyncNetwork::server.StopServer();
	sessionStandIn.boxes.clear();
	Run("connect 99999999999");
	Run("connect 7");
	EXPECT_EQ(sessionStandIn.boxes, (std::vector<std::string>{"#str_06734", "#str_06733"}));
}

// A window that counts how often it was closed.
class axWindowedRenderer : public axRecordingRenderSystem {
public:
	bool IsOpenGLRunning() const override { return running; }
	void ShutdownOpenGL() override {
		running = false;
		closed++;
	}
	bool running = true;
	int closed = 0;
};

// spawnServer starts a single-player game type as the game's deathmatch; a
// text console server started from a program with a window closes it.
TEST_F(axAsyncServerTest, SpawnServerMakesASinglePlayerGameTypeTheGamesDeathmatch) {
	axWindowedRenderer renderer;
	axScopedInstall<axRenderSystem> rendererInstall{renderSystem, &renderer};
	cvarSystem->SetCVarString("si_gameType", "SinglePlayer");
	cvarSystem->SetCVarInteger("net_serverDedicated", 1);
	Run("spawnServer slice");
	EXPECT_TRUE(axAsyncNetwork::server.IsActive());
	EXPECT_STREQ(cvarSystem->GetCVarString("si_gameType"), "braskDM");
	EXPECT_STREQ(cvarSystem->GetCVarString("si_map"), "slice");
	EXPECT_EQ(sessionStandIn.mapChanges, 1) << common->printed;
	EXPECT_EQ(renderer.closed, 1);
	// On a running server the map restarts; the window is gone already.
	Run("spawnServer slice");
	EXPECT_EQ(renderer.closed, 1);
}

TEST_F(axAsyncServerTest, AMasterWithoutAPortIsOnPort27650) {
	netadr_t address;
	EXPECT_FALSE(axAsyncNetwork::GetMasterAddress(0, address));
	cvarSystem->SetCVarString("net_master1", "127.0.0.1");
	ASSERT_TRUE(axAsyncNetwork::GetMasterAddress(1, address));
	EXPECT_EQ(address.port, MASTER_SERVER_PORT);
	cvarSystem->SetCVarString("net_master1", "127.0.0.1:27000");
	ASSERT_TRUE(axAsyncNetwork::GetMasterAddress(1, address));
	EXPECT_EQ(address.port, 27000);
}

TEST_F(axAsyncServerTest, WithNeitherSideRunningEveryFigureIsZero) {
	axMsgBuffer<8> msg;
	msg.WriteByte(1);
	networkSystem->ServerSendReliableMessage(-1, msg);
	networkSystem->ClientSendReliableMessage(msg);
	EXPECT_TRUE(net.sent.empty());
	EXPECT_EQ(networkSystem->ServerGetClientPing(0), 0);
	EXPECT_EQ(networkSystem->ServerGetClientPrediction(0), 0);
	EXPECT_EQ(networkSystem->ServerGetClientTimeSinceLastPacket(0), 0);
	EXPECT_EQ(networkSystem->ServerGetClientTimeSinceLastInput(0), 0);
	EXPECT_EQ(networkSystem->ServerGetClientOutgoingRate(0), 0);
	EXPECT_EQ(networkSystem->ServerGetClientIncomingRate(0), 0);
	EXPECT_EQ(networkSystem->ServerGetClientIncomingPacketLoss(0), 0.0f);
	EXPECT_EQ(networkSystem->ClientGetPrediction(), 0);
	EXPECT_EQ(networkSystem->ClientGetTimeSinceLastPacket(), 0);
	EXPECT_EQ(networkSystem->ClientGetOutgoingRate(), 0);
	EXPECT_EQ(networkSystem->ClientGetIncomingRate(), 0);
	EXPECT_EQ(networkSystem->ClientGetIncomingPacketLoss(), 0.0f);
}

// A listen server's own player is slot 0, its messages handled at once;
// slots that are not connected report 99999 and -1, numbers outside the
// slots too.
TEST_F(axAsyncServerTest, AListenServersOwnMessageReachesItsServer) {
	cvarSystem->SetCVarInteger("net_serverDedicated", 0);
	cvarSystem->SetCVarString("si_map", "slice", CVAR_SERVERINFO);
	axAsyncNetwork::server.Spawn();
	ASSERT_EQ(axAsyncNetwork::server.GetLocalClientNum(), 0);
	EXPECT_EQ(gameStandIn.localClient, 0);
	axMsgBuffer<8> msg;
	msg.WriteByte(7);
	msg.WriteByte(8);
	networkSystem->ClientSendReliableMessage(msg);
	EXPECT_EQ(gameStandIn.events.back(), "message 0 2");
	for (int slot : {1, 31, 32, -5}) {
		EXPECT_EQ(networkSystem->ServerGetClientPing(slot), 99999) << slot;
		EXPECT_EQ(networkSystem->ServerGetClientOutgoingRate(slot), -1) << slot;
	}
}

}

namespace {

// A game that answers every client message with a broadcast of 2000 bytes,
// as a flood of chat lines would make it.
class axBroadcastingGame : public axStandInGame {
public:
	void ServerProcessReliableMessage(int clientNum, const axBitMsg &msg) override {
		axStandInGame::ServerProcessReliableMessage(clientNum, msg);
		events.push_back("broadcast begins");
		axMsgBuffer<2048> relayed;
		for (int i = 0; i < 2000; i++) {
			relayed.WriteByte(i & 0x7f);
		}
		axAsyncNetwork::server.SendReliableGameMessage(-1, relayed);
		events.push_back("broadcast ends");
	}
};

class axHeldDropTest : public axNetworkTest {
protected:
	void SetUp() override {
		axNetworkTest::SetUp();
		game = &broadcasting;
	}
	// A peer in game in the next slot.
	void Join(axScriptedPeer &peer) {
		TestSys().milliseconds += 50;
		peer.Challenge();
		axAsyncNetwork::server.RunFrame();
		peer.Receive(0);
		peer.Connect();
		axAsyncNetwork::server.RunFrame();
		peer.Receive(0);
		peer.SendEmpty(0);
		RunServer(20);
		peer.Receive(0);
	}
	axBroadcastingGame broadcasting;
};

}

// The broadcasts of one client's messages overfill a silent client's ring:
// that client is dropped once the game is out of the message it handles,
// never inside it, and the sender stays.
TEST_F(axHeldDropTest, AClientWhoseRingOverflowsInTheGamesBroadcastIsDroppedAfterIt) {
	// Rates at which each client may be sent its most of the others'
	// messages, a quarter of its ring a second.
	cvarSystem->SetCVarInteger("net_serverMaxClientRate", 40000);
	SpawnDedicated();
	axScriptedPeer sender(net, 11);
	axScriptedPeer silent(net, 12);
	Join(sender);
	Join(silent);
	ASSERT_EQ(axAsyncNetwork::server.GetClientState(silent.slot), SCS_INGAME);
	// Two lines a second, each broadcast as 2000 bytes, as many as the
	// budgets let through: the silent client's ring fills in a few seconds.
	for (int round = 0; round < 12 && axAsyncNetwork::server.GetClientState(silent.slot) == SCS_INGAME; round++) {
		for (int i = 0; i < 2; i++) {
			axMsgBuffer<16> line;
			line.WriteByte(CLIENT_RELIABLE_GAME);
			line.WriteByte(i);
			sender.channel.SendReliableMessage(line);
		}
		sender.SendEmpty(0);
		RunServer(500);
		sender.Receive(0);
	}
	const std::vector<std::string> &events = broadcasting.events;
	bool inside = false;
	bool dropped = false;
	for (const std::string &event : events) {
		inside = event == "broadcast begins" ? true : (event == "broadcast ends" ? false : inside);
		EXPECT_FALSE(inside && event.rfind("disconnect", 0) == 0) << event;
		dropped |= event == "disconnect " + std::to_string(silent.slot);
	}
	EXPECT_TRUE(dropped);
	EXPECT_EQ(axAsyncNetwork::server.GetClientState(silent.slot), SCS_ZOMBIE);
	EXPECT_EQ(axAsyncNetwork::server.GetClientState(sender.slot), SCS_INGAME);
}

// Reliable messages that compress so badly that not even an empty message
// fits beside them would hold the channel for good: the client is dropped
// with a line instead.
TEST_F(axHeldDropTest, ReliableMessagesThatFitNoMessageDropTheClient) {
	SpawnDedicated();
	axScriptedPeer peer(net, 21);
	Join(peer);
	ASSERT_EQ(axAsyncNetwork::server.GetClientState(peer.slot), SCS_INGAME);
	axMsgBuffer<MAX_MESSAGE_SIZE> message;
	// Zero words of 3 bits alone among others double in size.
	for (int i = 0; i < 15000; i++) {
		message.WriteByte(0x38);
	}
	axAsyncNetwork::server.SendReliableGameMessage(peer.slot, message);
	common->Clear();
	RunServer(1000);
	EXPECT_NE(common->printed.find("client " + std::to_string(peer.slot) + ": its reliable messages no longer fit a message\n"),
		std::string::npos)
		<< common->printed;
	EXPECT_EQ(axAsyncNetwork::server.GetClientState(peer.slot), SCS_ZOMBIE);
}

// Many user info changes of a client in one message reach every other
// client as one copy with the last of them.
TEST_F(axAsyncServerTest, TheUserInfoChangesOfAFrameAreRelayedAsOneCopy) {
	SpawnDedicated();
	axScriptedPeer changer(net, 31);
	axScriptedPeer other(net, 32);
	for (axScriptedPeer *peer : {&changer, &other}) {
		TestSys().milliseconds += 50;
		peer->Challenge();
		axAsyncNetwork::server.RunFrame();
		peer->Receive(0);
		peer->Connect();
		axAsyncNetwork::server.RunFrame();
		peer->Receive(0);
		peer->SendEmpty(0);
		RunServer(20);
	}
	RunServer(100);
	other.Receive(0);
	axMsgBuffer<MAX_MESSAGE_SIZE> taken;
	while (other.channel.GetReliableMessage(taken)) {
	}
	for (int i = 0; i < 10; i++) {
		axMsgBuffer<64> change;
		change.WriteByte(CLIENT_RELIABLE_USERINFO);
		axDict info;
		info.SetInt("ui_note", i);
		change.WriteDeltaDict(info, nullptr);
		changer.channel.SendReliableMessage(change);
	}
	changer.SendEmpty(0);
	RunServer(100);
	other.Receive(0);
	int copies = 0;
	axDict last;
	while (other.channel.GetReliableMessage(taken)) {
		if (taken.ReadByte() == SERVER_RELIABLE_CLIENTINFO && taken.ReadByte() == changer.slot) {
			copies++;
			taken.ReadBits(1);
			taken.ReadDeltaDict(last, nullptr);
		}
	}
	EXPECT_EQ(copies, 1);
	EXPECT_STREQ(last.GetString("ui_note"), "9");
}
