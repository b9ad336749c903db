// The readers of datagrams over the fuzz targets' seeds and their
// mutations: a server or client in game takes each, refuses what it must,
// and neither ends nor stops serving.
#include <gtest/gtest.h>

#include <random>

#include "tests/fuzz/engine/NetworkFuzzHarness.h"
#include "network/AsyncNetwork.h"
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

TEST(HostileDatagrams, APureServerReadsEveryPakListWithinItsTables) {
	Hammer("PureServer");
	EXPECT_TRUE(axAsyncNetwork::server.IsActive());
}

TEST(HostileDatagrams, AConnectingClientReadsEveryPakListAndDownloadAnswer) {
	Hammer("PureClient");
}

}
