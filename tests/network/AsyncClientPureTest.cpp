// A connecting client against a pure server: its pak lists, download requests and redirects.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/network/FixedDatagrams.h"
#include "tests/network/NetworkTest.h"

namespace {

// A connecting client and a pure server written by hand: the server's pak
// list, the download request and the answers to it.
class axAsyncClientPureTest : public axConnectingClientTest {
protected:
	void SetUp() override {
		axConnectingClientTest::SetUp();
		SameGame();
		ASSERT_EQ(axAsyncNetwork::client.GetState(), CS_CONNECTING);
	}
	void TearDown() override {
		cvarSystem->SetCVarString("net_clientDownload", "1");
		axConnectingClientTest::TearDown();
	}
	void PureServer(int count, bool terminated = true) {
		axMsgBuffer<MAX_MESSAGE_SIZE> msg;
		msg.WriteShort(CONNECTIONLESS_MARKER);
		msg.WriteString("pureServer");
		for (int i = 0; i < count; i++) {
			msg.WriteLong(0x100 + i);
		}
		if (terminated) {
			msg.WriteLong(0);
		}
		ServerSays(msg);
	}
	// The int32 values after the name of the last such datagram the client sent.
	std::vector<int> Sent(const char *name) {
		for (auto it = net.sent.rbegin(); it != net.sent.rend(); ++it) {
			std::vector<unsigned char> bytes = it->bytes;
			axBitMsg msg;
			msg.Init(bytes.data(), static_cast<int>(bytes.size()));
			msg.SetSize(static_cast<int>(bytes.size()));
			msg.BeginReading();
			char text[64];
			if (msg.ReadShort() != CONNECTIONLESS_MARKER || (msg.ReadString(text, sizeof(text)), std::strcmp(text, name))) {
				continue;
			}
			std::vector<int> values;
			values.push_back(msg.ReadLong());
			values.push_back(msg.ReadShort());
			while (msg.GetRemainingReadBits() >= 32) {
				values.push_back(msg.ReadLong());
			}
			return values;
		}
		return {};
	}
	bool Printed(const std::string &line) { return common->printed.find(line) != std::string::npos; }
};

// A list the file system takes is answered with the client's own.
TEST_F(axAsyncClientPureTest, AnAcceptedListIsAnsweredWithTheClientsPaks) {
	// The identifier the client drew for its challenge.
	const std::vector<int> challenge = Sent("challenge");
	ASSERT_FALSE(challenge.empty());
	const int id = challenge[0];
	files.pureList = {0x100, 0x101};
	PureServer(126);
	EXPECT_EQ(files.serverPureList.size(), 126u);
	EXPECT_EQ(Sent("pureClient"), (std::vector<int>{5, id, 0x100, 0x101, 0}));
	// As bytes: the challenge, the identifier and the list, little-endian.
	char idHex[5];
	std::snprintf(idHex, sizeof(idHex), "%02x%02x", id & 0xff, id >> 8);
	EXPECT_EQ(FixedHex(net.sent.back().bytes),
		std::string("ffff70757265436c69656e740005000000") + idHex + "000100000101000000000000");
	net.sent.clear();
	PureServer(127);
	EXPECT_TRUE(Printed("MAX_PURE_PAKS ( 128 ) exceeded in axAsyncClient::ProcessPureMessage\n")) << common->printed;
	EXPECT_TRUE(Sent("pureClient").empty());
	// Cut short, a list ends with its message.
	PureServer(2, false);
	EXPECT_EQ(files.serverPureList, (std::vector<int>{0x100, 0x101}));
}

TEST_F(axAsyncClientPureTest, MissingPaksAreRefusedOrAskedForByThePolicy) {
	files.pureReply = PURE_SET_MISSING;
	files.missingPaks = {0x100, 0x101};
	cvarSystem->SetCVarString("net_clientDownload", "0");
	PureServer(2);
	EXPECT_TRUE(Printed("#str_07210#str_06751")) << common->printed;
	EXPECT_EQ(sessionStandIn.boxes.back(), "#str_07210#str_06751");
	EXPECT_EQ(axAsyncNetwork::client.GetState(), CS_DISCONNECTED);

	SetUp();
	cvarSystem->SetCVarString("net_clientDownload", "1");
	PureServer(2);
	const std::vector<int> first = Sent("downloadRequest");
	ASSERT_EQ(first.size(), 6u);
	EXPECT_EQ(first[0], 5);
	EXPECT_EQ(std::vector<int>(first.begin() + 3, first.end()), (std::vector<int>{0x100, 0x101, 0}));
	// As bytes: the identifier as int16 and the number as int32, little-endian.
	char middle[13];
	std::snprintf(middle, sizeof(middle), "%02x%02x%02x%02x%02x%02x", first[1] & 0xff, (first[1] >> 8) & 0xff,
		first[2] & 0xff, (first[2] >> 8) & 0xff, (first[2] >> 16) & 0xff, (first[2] >> 24) & 0xff);
	EXPECT_EQ(FixedHex(net.sent.back().bytes),
		std::string(FIXED_DOWNLOAD_REQUEST_HEAD) + middle + FIXED_DOWNLOAD_REQUEST_TAIL);
	// The same list again keeps the request's number.
	TestSys().milliseconds += 77;
	PureServer(2);
	EXPECT_EQ(Sent("downloadRequest"), first);
}

TEST_F(axAsyncClientPureTest, DownloadListsOfferOnlyWebAddressesAndPlainPakNames) {
	files.pureReply = PURE_SET_MISSING;
	files.missingPaks = {0x100, 0x101, 0x102, 0x103, 0x104};
	cvarSystem->SetCVarString("net_clientDownload", "2");
	PureServer(5);
	const int id = Sent("downloadRequest")[2];

	auto Info = [&](int number, const std::vector<std::vector<const char *>> &entries, int size = 1000) {
		axMsgBuffer<MAX_MESSAGE_SIZE> msg;
		msg.WriteShort(CONNECTIONLESS_MARKER);
		msg.WriteString("downloadInfo");
		msg.WriteLong(number);
		msg.WriteByte(2);
		for (const auto &entry : entries) {
			msg.WriteByte(entry.size() == 1 ? 0 : 1);
			msg.WriteString(entry[0]);
			if (entry.size() > 1) {
				msg.WriteString(entry[1]);
				msg.WriteLong(size);
			}
		}
		msg.WriteByte(2);
		ServerSays(msg);
	};
	Info(id + 1, {{""}});
	EXPECT_TRUE(Printed("bad download id from server, ignored\n")) << common->printed;

	Info(id, {{""},
		{"base/good.pk4", "http://127.0.0.1:8000/good.pk4"},
		{"base/other.pk4", "file:///etc/passwd"},
		{"../evil.pk4", "http://127.0.0.1/evil"},
		{"base/sub/deep.pk4", "https://127.0.0.1/deep"},
		{"base/run.sh", "http://127.0.0.1/run.sh"},
		{"base/beyond.pk4", "http://127.0.0.1/beyond"}});
	for (const char *line : {"download base/good.pk4 from http://127.0.0.1:8000/good.pk4 ( 0x100 )\n",
			 "download of base/other.pk4 refused, not an http:// or https:// address: file:///etc/passwd\n",
			 "download of ../evil.pk4 refused, not a .pk4 in a game folder\n",
			 "download of base/sub/deep.pk4 refused, not a .pk4 in a game folder\n",
			 "download of base/run.sh refused, not a .pk4 in a game folder\n",
			 "1 entries of the download list answer no requested pak, not downloaded\n"}) {
		EXPECT_TRUE(Printed(line)) << line << common->printed;
	}
	// Some are not offered: the user is asked, and says no.
	EXPECT_EQ(sessionStandIn.boxes.back(), "#str_07222");
	Frame();
	EXPECT_FALSE(Printed("start download")) << common->printed;

	// Asked again, the answer is yes: the good one is fetched.
	SetUp();
	PureServer(5);
	sessionStandIn.boxAnswer = "yes";
	Info(Sent("downloadRequest")[2], {{""}, {"base/good.pk4", "http://127.0.0.1:8000/good.pk4"}, {"x"}});
	EXPECT_TRUE(Printed("3 files were ignored by the server\n")) << common->printed;
	common->Clear();
	Frame();
	EXPECT_TRUE(Printed("start download for http://127.0.0.1:8000/good.pk4\n")) << common->printed;
	EXPECT_TRUE(Printed("could not create temporary file\n")) << common->printed;
}

// A redirect elsewhere than the web is never opened.
TEST_F(axAsyncClientPureTest, ARedirectToAnythingButTheWebIsRefused) {
	files.pureReply = PURE_SET_MISSING;
	files.missingPaks = {0x100};
	PureServer(1);
	sessionStandIn.boxAnswer = "yes";
	const size_t boxes = sessionStandIn.boxes.size();
	axMsgBuffer<256> bad;
	bad.WriteShort(CONNECTIONLESS_MARKER);
	bad.WriteString("downloadInfo");
	bad.WriteLong(Sent("downloadRequest")[2]);
	bad.WriteByte(1);
	bad.WriteString("file:///etc/passwd");
	ServerSays(bad);
	EXPECT_TRUE(Printed("download address refused, not http:// or https://: file:///etc/passwd\n")) << common->printed;
	EXPECT_EQ(sessionStandIn.boxes.size(), boxes);
}

}
