// The game's readers of a peer's snapshots and reliable messages over the
// fuzz targets' seeds and their mutations: the client refuses what it must
// by the game error, which leaves no level behind, and the server never
// ends its game for a client's message.
#include <gtest/gtest.h>

#include <random>

#include "tests/fuzz/engine/GameNetworkFuzzHarness.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Each seed, then copies of it with bytes flipped, cut and grown, by a
// fixed seed; the harness aborts on any fault.
void Hammer(const char *kind, int rounds) {
	GameNetworkFuzzStart();
	std::mt19937 random(29);
	for (const auto &seed : GameNetworkFuzzSeeds(kind)) {
		const std::string &bytes = seed.second;
		GameNetworkFuzzOne(kind, reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
		for (int round = 0; round < rounds; round++) {
			std::string mutated = bytes;
			switch (round % 3) {
			case 0:
				// Past the first record's length.
				for (int i = 0; i < 3 && mutated.size() > 2; i++) {
					mutated[2 + random() % (mutated.size() - 2)] = static_cast<char>(random());
				}
				break;
			case 1:
				mutated.resize(random() % mutated.size());
				break;
			default:
				mutated.append(random() % 64, static_cast<char>(random()));
				break;
			}
			GameNetworkFuzzOne(kind, reinterpret_cast<const uint8_t *>(mutated.data()), mutated.size());
		}
	}
}

class axGameNetworkHostileEnvironment : public testing::Environment {
public:
	void TearDown() override { GameNetworkFuzzStop(); }
};
testing::Environment *const environment = testing::AddGlobalTestEnvironment(new axGameNetworkHostileEnvironment);

TEST(GameNetworkHostile, TheClientRefusesABadSnapshotWithoutLeavingTheLevel) {
	Hammer("ClientReadSnapshot", 30);
}

TEST(GameNetworkHostile, TheClientTakesOrRefusesEveryServerMessage) {
	Hammer("ClientProcessReliableMessage", 10);
}

TEST(GameNetworkHostile, TheServerKeepsItsGameThroughEveryClientMessage) {
	Hammer("ServerProcessReliableMessage", 60);
	EXPECT_TRUE(TestCommon().fatalErrors.empty());
}

}
