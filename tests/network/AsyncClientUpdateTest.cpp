// The client's version check against a master: what it sends, the offer and failed downloads.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/network/FixedDatagrams.h"
#include "tests/network/NetworkTest.h"

namespace {

// The version check against a master written by hand, on a port in memory.
class axAsyncClientUpdateTest : public axNetworkTest {
protected:
	void SetUp() override {
		axNetworkTest::SetUp();
		masterPort.InitForPort(27650);
		cvarSystem->SetCVarString("si_version", "Vorn3 1.5.6");
		cvarSystem->SetCVarString("com_guid", "abc");
	}
	void TearDown() override {
		cvarSystem->SetCVarString("net_master0", "");
		axNetworkTest::TearDown();
	}
	void Frame(int msec = 100) {
		TestSys().milliseconds += static_cast<uint32_t>(msec);
		common->Clear();
		axAsyncNetwork::client.RunFrame();
		cmdSystem->ExecuteCommandBuffer();
	}
	int VersionChecks() const {
		int count = 0;
		for (const auto &datagram : net.sent) {
			count += FixedHex(datagram.bytes).find(FixedHex({'v', 'e', 'r', 's', 'i', 'o', 'n', 'C'})) == 4;
		}
		return count;
	}
	static std::vector<unsigned char> NewVersionBytes(const char *url, int direct, const char *fallback, bool cut) {
		axMsgBuffer<4096> msg;
		msg.WriteShort(CONNECTIONLESS_MARKER);
		msg.WriteString("newVersion");
		msg.WriteString("Vorn3 1.6 is out");
		msg.WriteByte(direct);
		msg.WriteString(url);
		if (!cut) {
			msg.WriteByte(0);
			msg.WriteString(fallback);
		}
		return msg.Bytes();
	}
	void SendFromMaster(const std::vector<unsigned char> &bytes) {
		masterPort.SendPacket(clientPort.GetAdr(), bytes.data(), static_cast<int>(bytes.size()));
		Frame();
	}
	void NewVersion(const char *url, int direct = 1, const char *fallback = "", bool cut = false) {
		SendFromMaster(NewVersionBytes(url, direct, fallback, cut));
	}
	bool Printed(const std::string &line) { return common->printed.find(line) != std::string::npos; }

	axMemoryPort masterPort{net};
};

// Nothing leaves the machine while no master is set.
TEST_F(axAsyncClientUpdateTest, WithoutAMasterNothingIsSent) {
	Run("checkNewVersion");
	EXPECT_TRUE(Printed("no master server is set (net_master0): no version check sent\n")) << common->printed;
	EXPECT_TRUE(net.sent.empty());
	EXPECT_EQ(axAsyncNetwork::client.GetUpdateState(), UPDATE_NONE);
}

TEST_F(axAsyncClientUpdateTest, OneCheckARunAndOnlyWebAddressesAreTaken) {
	cvarSystem->SetCVarString("net_master0", "127.0.0.1:27650");
	Run("checkNewVersion");
	Run("checkNewVersion");
	EXPECT_EQ(VersionChecks(), 1);
	// protocol 0x1002a, then si_version and com_guid.
	EXPECT_EQ(FixedHex(net.sent.back().bytes),
		"ffff76657273696f6e436865636b002a000100566f726e3320312e352e3600616263" "00");
	EXPECT_EQ(axAsyncNetwork::client.GetUpdateState(), UPDATE_SENT);

	struct case_t {
		const char *url;
		bool cut;
		const char *line;
	};
	const case_t refused[] = {
		{"file:///etc/passwd", false, "newVersion: address refused, not http:// or https://: file:///etc/passwd\n"},
		{"http://127.0.0.1/x.sh", true, "newVersion: message cut short, ignored\n"},
	};
	for (const case_t &c : refused) {
		axAsyncNetwork::client.SendVersionCheck(true);
		NewVersion(c.url, 1, "", c.cut);
		EXPECT_TRUE(Printed(c.line)) << c.url << common->printed;
		EXPECT_EQ(axAsyncNetwork::client.GetUpdateState(), UPDATE_DONE);
	}
	NewVersion("http://127.0.0.1/x.sh");
	EXPECT_TRUE(Printed("ProcessVersionMessage: version reply, != UPDATE_SENT\n")) << common->printed;
}

// The offer as both byte orders write and read it.
TEST_F(axAsyncClientUpdateTest, TheOfferHasFixedBytes) {
	EXPECT_EQ(FixedHex(NewVersionBytes("http://127.0.0.1/x.sh", 1, "", false)), FIXED_NEW_VERSION);
	cvarSystem->SetCVarString("net_master0", "127.0.0.1:27650");
	axAsyncNetwork::client.SendVersionCheck(true);
	SendFromMaster(FixedBytes(FIXED_NEW_VERSION));
	EXPECT_EQ(axAsyncNetwork::client.GetUpdateState(), UPDATE_READY) << common->printed;
	// Declined: nothing is fetched or opened.
	sessionStandIn.boxAnswer = "no";
	Frame();
	EXPECT_EQ(sessionStandIn.boxes.back(), "Vorn3 1.6 is out");
	EXPECT_EQ(axAsyncNetwork::client.GetUpdateState(), UPDATE_DONE);
}

// The client's shutdown lets the offer's texts go: a box shown after it has none.
TEST_F(axAsyncClientUpdateTest, TheShutdownEmptiesTheOffer) {
	cvarSystem->SetCVarString("net_master0", "127.0.0.1:27650");
	axAsyncNetwork::client.SendVersionCheck(true);
	SendFromMaster(FixedBytes(FIXED_NEW_VERSION));
	ASSERT_EQ(axAsyncNetwork::client.GetUpdateState(), UPDATE_READY) << common->printed;
	axAsyncNetwork::client.Shutdown();
	sessionStandIn.boxAnswer = "no";
	Frame();
	ASSERT_FALSE(sessionStandIn.boxes.empty());
	EXPECT_EQ(sessionStandIn.boxes.back(), "");
}

// A download that fails is removed; a fallback elsewhere than the web is dropped.
TEST_F(axAsyncClientUpdateTest, AFailedUpdateDownloadIsRemovedAndNothingRuns) {
	cvarSystem->SetCVarString("net_master0", "127.0.0.1:27650");
	axAsyncNetwork::client.SendVersionCheck(true);
	NewVersion("http://127.0.0.1/dir/update.sh", 1, "file:///bin/sh");
	EXPECT_TRUE(Printed("newVersion: fallback address refused, not http:// or https://: file:///bin/sh\n"))
		<< common->printed;
	ASSERT_EQ(axAsyncNetwork::client.GetUpdateState(), UPDATE_READY);
	sessionStandIn.boxAnswer = "yes";
	Frame();
	EXPECT_EQ(axAsyncNetwork::client.GetUpdateState(), UPDATE_DONE);
	EXPECT_EQ(sessionStandIn.boxes.back(), "#str_04335");
	EXPECT_TRUE(Printed("no fallback URL\n")) << common->printed;
	EXPECT_EQ(files.FindFile("update.sh"), FILE_NOT_FOUND);
}

// From a menu, a silent master is reported once its time is up.
TEST_F(axAsyncClientUpdateTest, ASilentMasterMeansNoUpdate) {
	cvarSystem->SetCVarString("net_master0", "127.0.0.1:27650");
	axAsyncNetwork::client.SendVersionCheck(true);
	// The client's clock moves at most 100 ms a step.
	for (int i = 0; i < 10; i++) {
		Frame();
	}
	EXPECT_EQ(axAsyncNetwork::client.GetUpdateState(), UPDATE_SENT);
	for (int i = 0; i < 20; i++) {
		Frame();
	}
	EXPECT_EQ(axAsyncNetwork::client.GetUpdateState(), UPDATE_DONE);
	ASSERT_FALSE(sessionStandIn.boxes.empty());
	EXPECT_EQ(sessionStandIn.boxes.back(), "#str_04839");
}

}
