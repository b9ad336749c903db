// The readers of datagrams over the fuzz targets' seeds and their
// mutations: a server or client in game takes each, refuses what it must,
// and neither ends nor stops serving.
#include <gtest/gtest.h>

#include <random>

#include "tests/fuzz/engine/NetworkFuzzHarness.h"
#include "network/AsyncNetwork.h"
#include "network/NetworkMessages.h"
#include "tests/support/MsgBuffer.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Each seed, then copies of it with bytes flipped, cut and grown, by a
// fixed seed.
void Hammer(const char *kind) {
	NetworkFuzzStart(kind);
	std::mt19937 random(17);
	for (const auto &seed : NetworkFuzzSeeds(kind)) {
		const std::string &bytes = seed.second;
		NetworkFuzzOne(kind, reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
		for (int round = 0; round < 300; round++) {
			std::string mutated = bytes;
			switch (round % 3) {
			case 0:
				for (int i = 0; i < 3; i++) {
					mutated[1 + random() % (mutated.size() - 1)] = static_cast<char>(random());
				}
				break;
			case 1:
				mutated.resize(1 + random() % mutated.size());
				break;
			default:
				mutated.append(random() % 64, static_cast<char>(random()));
				break;
			}
			NetworkFuzzOne(kind, reinterpret_cast<const uint8_t *>(mutated.data()), mutated.size());
		}
	}
	EXPECT_TRUE(TestCommon().fatalErrors.empty());
}

// The services the kinds started end with the program's last case.
class axHostileDatagramsEnvironment : public testing::Environment {
public:
	void TearDown() override { NetworkFuzzStop(); }
};
testing::Environment *const environment = testing::AddGlobalTestEnvironment(new axHostileDatagramsEnvironment);

TEST(HostileDatagrams, TheChannelRefusesWhatItCannotRead) {
	Hammer("Channel");
}

TEST(HostileDatagrams, UserCommandsReadFromAnythingStayInTheirFields) {
	Hammer("Usercmd");
}

TEST(HostileDatagrams, AServerKeepsServingThroughForgedDatagrams) {
	Hammer("Server");
	EXPECT_TRUE(axAsyncNetwork::server.IsActive());
}

TEST(HostileDatagrams, AClientKeepsItsGameThroughForgedDatagrams) {
	Hammer("Client");
}

// A snapshot whose relayed commands the client refuses with the error (more
// than a snapshot holds) ends the client's game, as the program's error
// stops the session: the next datagram is not predicted from the frame the
// refused one named, a thousand million frames behind.
TEST(HostileDatagrams, AClientLeavesItsGameOnTheReadersError) {
	NetworkFuzzStart("Client");
	axMsgBuffer<64> snapshot;
	snapshot.WriteByte(1);
	snapshot.WriteLong(77);
	snapshot.WriteByte(SERVER_UNRELIABLE_SNAPSHOT);
	snapshot.WriteLong(2);
	snapshot.WriteLong(-1000000000);
	snapshot.WriteLong(0);
	snapshot.WriteByte(0);
	snapshot.WriteShort(0);
	snapshot.WriteByte(0);
	snapshot.WriteByte(MAX_USERCMD_RELAY + 1);
	NetworkFuzzOne("Client", snapshot.GetData(), snapshot.GetSize());
	EXPECT_NE(axAsyncNetwork::client.GetState(), CS_INGAME);
	// A print from the server's machine, connectionless.
	const std::string print("\0\xff\xffprint\0text\0", 14);
	NetworkFuzzOne("Client", reinterpret_cast<const uint8_t *>(print.data()), print.size());
	EXPECT_LT(axAsyncNetwork::client.GetPredictedFrames(), 100);
}

TEST(HostileDatagrams, APureServerReadsEveryPakListWithinItsTables) {
	Hammer("PureServer");
	EXPECT_TRUE(axAsyncNetwork::server.IsActive());
}

TEST(HostileDatagrams, AConnectingClientReadsEveryPakListAndDownloadAnswer) {
	Hammer("PureClient");
}

}
