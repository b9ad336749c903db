// A pure server's pak list check before a slot is given, and its answers to download requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/network/FixedDatagrams.h"
#include "tests/network/NetworkTest.h"

namespace {

// A pure server's checks before a slot is given, and its answers to
// download requests, with a peer written by hand.
class axAsyncServerPureTest : public axNetworkTest {
protected:
	void SetUp() override {
		axNetworkTest::SetUp();
		cvarSystem->SetCVarString("si_pure", "1", CVAR_SERVERINFO);
		files.pureList = {0x11, 0x22};
		SpawnDedicated();
		peer.Challenge();
		axAsyncNetwork::server.RunFrame();
		peer.Receive(0);
		peer.Connect();
		axAsyncNetwork::server.RunFrame();
	}
	void TearDown() override {
		cvarSystem->SetCVarString("si_pure", "0", CVAR_SERVERINFO);
		axNetworkTest::TearDown();
	}
	// The peer's request with a checksum list, written as given.
	void Request(const char *name, const std::vector<int> &checksums, bool terminated = true, int cut = 0) {
		axMsgBuffer<MAX_MESSAGE_SIZE> msg;
		msg.WriteShort(CONNECTIONLESS_MARKER);
		msg.WriteString(name);
		msg.WriteLong(peer.challenge);
		msg.WriteShort(peer.clientId);
		if (!std::strcmp(name, "downloadRequest")) {
			msg.WriteLong(4321);
		}
		for (int checksum : checksums) {
			msg.WriteLong(checksum);
		}
		if (terminated) {
			msg.WriteLong(0);
		}
		msg.SetSize(msg.GetSize() - cut);
		TestSys().milliseconds += 200;
		common->Clear();
		peer.Send(msg);
		axAsyncNetwork::server.RunFrame();
	}
	// The last datagram the server sent, whole.
	std::string LastSentHex() const { return net.sent.empty() ? "" : FixedHex(net.sent.back().bytes); }
	// The datagrams that reached the peer, as bytes after their marker and name.
	std::vector<std::pair<std::string, std::vector<unsigned char>>> Answers() {
		std::vector<std::pair<std::string, std::vector<unsigned char>>> got;
		netadr_t from;
		int size;
		unsigned char buffer[MAX_MESSAGE_SIZE];
		while (peer.port.GetPacket(from, buffer, size, sizeof(buffer))) {
			axBitMsg msg;
			msg.Init(buffer, sizeof(buffer));
			msg.SetSize(size);
			msg.BeginReading();
			msg.ReadShort();
			char name[64];
			msg.ReadString(name, sizeof(name));
			const int at = msg.GetReadCount();
			got.emplace_back(name, std::vector<unsigned char>(buffer + at, buffer + size));
		}
		return got;
	}
	static std::vector<int> Checksums(int count, int first = 0x100) {
		std::vector<int> list;
		for (int i = 0; i < count; i++) {
			list.push_back(first + i);
		}
		return list;
	}

	axScriptedPeer peer{net, 300};
};

std::vector<unsigned char> Longs(const std::vector<int> &values) {
	std::vector<unsigned char> bytes;
	for (int v : values) {
		for (int i = 0; i < 4; i++) {
			bytes.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
		}
	}
	return bytes;
}

// The connect of a pure server's peer gets the list, and only a matching
// answer lets the next connect take a slot.
TEST_F(axAsyncServerPureTest, APeerTakesASlotOnlyWithTheServersPakList) {
	EXPECT_EQ(LastSentHex(), FIXED_PURE_SERVER);
	auto answers = Answers();
	ASSERT_EQ(answers.size(), 1u);
	EXPECT_EQ(answers[0].first, "pureServer");
	EXPECT_EQ(answers[0].second, Longs({0x11, 0x22, 0}));

	struct case_t {
		std::vector<int> list;
		bool terminated;
		int cut;
		const char *reply;
	};
	const case_t refused[] = {
		{{0x11}, true, 0, "pak missing ( 0x22 )\n"},
		{{0x22, 0x11}, true, 0, "pak missing ( 0x11 )\n"},
		{{0x11, 0x22, 0x33}, true, 0, "extra pak file referenced ( 0x33 )\n"},
		{{}, true, 0, "pak missing ( 0x11 )\n"},
		// Cut inside its last value: the list ends where the message does.
		{{0x11, 0x22}, false, 2, "pak missing ( 0x22 )\n"},
		{Checksums(127), true, 0, "#str_07144"},
		{Checksums(127), false, 0, "#str_07144"},
	};
	for (const case_t &c : refused) {
		Request("pureClient", c.list, c.terminated, c.cut);
		answers = Answers();
		ASSERT_EQ(answers.size(), 1u) << c.reply;
		EXPECT_EQ(answers[0].first, "print");
		axBitMsg msg;
		msg.Init(answers[0].second.data(), static_cast<int>(answers[0].second.size()));
		msg.SetSize(static_cast<int>(answers[0].second.size()));
		msg.ReadLong();
		char text[256];
		msg.ReadString(text, sizeof(text));
		EXPECT_STREQ(text, c.reply);
		if (c.list.size() == 127) {
			EXPECT_NE(common->printed.find("MAX_PURE_PAKS ( 128 ) exceeded in axAsyncServer::ProcessPureMessage\n"),
				std::string::npos);
		}
	}
	// Still waiting: a connect gets the list again.
	peer.Connect();
	axAsyncNetwork::server.RunFrame();
	EXPECT_EQ(Answers()[0].first, "pureServer");

	// An unterminated but whole list is the list.
	Request("pureClient", {0x11, 0x22}, false);
	EXPECT_TRUE(Answers().empty());
	peer.Connect();
	axAsyncNetwork::server.RunFrame();
	EXPECT_EQ(Answers()[0].first, "connectResponse");
}

// The longest list a client may send is read whole.
TEST_F(axAsyncServerPureTest, ListsOf126ChecksumsAreComparedWhole) {
	files.pureList = Checksums(126);
	Answers();
	Request("pureClient", Checksums(126));
	EXPECT_TRUE(Answers().empty()) << common->printed;
}

TEST_F(axAsyncServerPureTest, DownloadAnswersFollowTheGamesAddresses) {
	Answers();
	files.downloadablePaks = {{0x44, {"base/a.pk4", 1000}}, {0x55, {"base/b.pk4", 2000}}};
	// The answer's bytes after the request number.
	auto Answer = [&](const std::vector<int> &checksums) {
		Request("downloadRequest", checksums);
		auto answers = Answers();
		if (answers.empty()) {
			return std::vector<unsigned char>();
		}
		EXPECT_EQ(answers[0].first, "downloadInfo");
		EXPECT_EQ(std::vector<unsigned char>(answers[0].second.begin(), answers[0].second.begin() + 4), Longs({4321}));
		return std::vector<unsigned char>(answers[0].second.begin() + 4, answers[0].second.end());
	};
	auto Text = [](std::vector<unsigned char> &bytes, const char *text) {
		bytes.insert(bytes.end(), text, text + std::strlen(text) + 1);
	};
	struct case_t {
		std::string game;
		std::vector<int> request;
		std::vector<unsigned char> expected;
		const char *paks;
	};
	std::vector<case_t> cases;
	// Two known paks, the game pak's place without an address.
	{
		std::vector<unsigned char> e = {2, 0};
		Text(e, "");
		e.push_back(1);
		Text(e, "base/a.pk4");
		Text(e, "http://127.0.0.1/a");
		auto size = Longs({1000});
		e.insert(e.end(), size.begin(), size.end());
		e.push_back(1);
		Text(e, "base/b.pk4");
		Text(e, "http://127.0.0.1/b");
		size = Longs({2000});
		e.insert(e.end(), size.begin(), size.end());
		e.push_back(2);
		cases.push_back({"2;;http://127.0.0.1/a;http://127.0.0.1/b", {0x44, 0x55}, e, ";base/a.pk4;base/b.pk4"});
	}
	// An unknown pak has no name and is not offered, whatever its address;
	// entries past the last address are not listed, extra addresses not read.
	{
		std::vector<unsigned char> e = {2, 0};
		Text(e, "");
		e.push_back(0);
		Text(e, "");
		e.push_back(2);
		cases.push_back({"0;2;;http://127.0.0.1/x", {0x99, 0x55}, e, ";;base/b.pk4"});
	}
	cases.push_back({"2", {0x44}, {2, 2}, ";base/a.pk4"});
	{
		std::vector<unsigned char> e = {1};
		Text(e, "http://127.0.0.1/all");
		cases.push_back({"1;http://127.0.0.1/all;extra", {0x44}, e, ";base/a.pk4"});
	}
	cases.push_back({"", {0x44}, {3}, ";base/a.pk4"});
	cases.push_back({"1;", {0x44}, {}, ";base/a.pk4"});
	cases.push_back({"7;x", {0x44}, {}, ";base/a.pk4"});
	cases.push_back({"0;;", {0x44}, {}, ";base/a.pk4"});
	for (const case_t &c : cases) {
		gameStandIn.downloadAnswer = c.game;
		EXPECT_EQ(Answer(c.request), c.expected) << c.game;
		EXPECT_EQ(gameStandIn.downloadPaks, c.paks) << c.game;
		if (&c == &cases[0]) {
			EXPECT_EQ(LastSentHex(), FIXED_DOWNLOAD_INFO);
		}
	}

	// 127 checksums fill the table; one more is refused with a line.
	gameStandIn.downloadAnswer = "2" + std::string(128, ';');
	std::vector<unsigned char> got = Answer(Checksums(127));
	ASSERT_FALSE(got.empty());
	EXPECT_EQ(got.front(), 2);
	EXPECT_EQ(got.back(), 2);
	EXPECT_EQ(got.size(), 2u + 128u * 2u);
	EXPECT_EQ(Answer(Checksums(128)), std::vector<unsigned char>{3});
	EXPECT_NE(common->printed.find("download request for more than 127 paks refused\n"), std::string::npos);
}

// Only a requester that waits for its pure answer is answered.
TEST_F(axAsyncServerPureTest, DownloadRequestsNeedAPeerWaitingForItsPureAnswer) {
	Answers();
	gameStandIn.downloadAnswer = "1;http://127.0.0.1/all";
	Request("pureClient", {0x11, 0x22});
	Request("downloadRequest", {0x44});
	EXPECT_TRUE(Answers().empty());
	axScriptedPeer stranger{net, 301};
	axMsgBuffer<64> msg;
	msg.WriteShort(CONNECTIONLESS_MARKER);
	msg.WriteString("downloadRequest");
	msg.WriteLong(1234);
	msg.WriteShort(301);
	msg.WriteLong(1);
	msg.WriteLong(0);
	stranger.Send(msg);
	axAsyncNetwork::server.RunFrame();
	EXPECT_EQ(stranger.Receive(0), std::vector<std::string>{"print #str_04840"});
}

}

namespace {

int reloads = 0;

// net_serverReloadEngine counts the map changes that reload the engine;
// the map change of the spawn after a reload goes the normal way. A peer
// in game is told to reconnect and left a zombie.
TEST_F(axAsyncServerPureTest, ReloadingMapChangesFollowTheirCount) {
	static const bool registered = [] {
		cmdSystem->AddCommand("reloadEngine", [](const axCmdArgs &) { reloads++; }, CMD_FL_SYSTEM, "");
		return true;
	}();
	(void)registered;
	Request("pureClient", {0x11, 0x22});
	peer.Connect();
	axAsyncNetwork::server.RunFrame();
	peer.Receive(0);
	ASSERT_GE(peer.slot, 0);
	peer.SendEmpty(0);
	RunServer(20);
	ASSERT_EQ(axAsyncNetwork::server.GetClientState(peer.slot), SCS_INGAME);

	struct step_t {
		int before;
		bool reload;
		int after;
	};
	const step_t steps[] = {{2, true, 1}, {1, false, 1}, {1, true, 0}, {0, false, 0}, {0, false, 0},
		{-1, true, -1}, {-1, false, -1}, {-1, true, -1}};
	for (const step_t &step : steps) {
		cvarSystem->SetCVarInteger("net_serverReloadEngine", step.before);
		const int reloadsBefore = reloads;
		const int mapsBefore = sessionStandIn.mapChanges;
		common->Clear();
		axAsyncNetwork::server.ExecuteMapChange();
		EXPECT_EQ(reloads - reloadsBefore, step.reload ? 1 : 0) << step.before;
		EXPECT_EQ(sessionStandIn.mapChanges - mapsBefore, step.reload ? 0 : 1) << step.before;
		EXPECT_EQ(common->printed.find("net_serverReloadEngine enabled - doing a full reload\n") != std::string::npos,
			step.reload) << step.before;
		EXPECT_EQ(cvarSystem->GetCVarInteger("net_serverReloadEngine"), step.after);
		if (&step == &steps[0]) {
			EXPECT_EQ(axAsyncNetwork::server.GetClientState(peer.slot), SCS_ZOMBIE);
		}
	}
	cvarSystem->SetCVarInteger("net_serverReloadEngine", 0);
	cmdSystem->ExecuteCommandBuffer();
}

}
