// The arena as the build wrote it, on a deathmatch server: two spots at its
// ends facing each other, and the second player to enter takes the spot the
// first did not, at the level's start and at the match's.
#include <cmath>

#include "game/GameLocal.h"
#include "tests/game/MultiplayerGameTest.h"
#include "tests/support/ShippedData.h"

namespace {

class ArenaSpawnTest : public axMultiplayerTest {
protected:
	static float SpotX(const axEntity *spot) { return spot->GetPhysics()->GetOrigin().x; }
};

TEST_F(ArenaSpawnTest, TheTwoPlayersEnterAtOppositeEndsFacingEachOther) {
	const std::string arena = ShippedGeneratedFile("maps/arena.map");
	ASSERT_FALSE(arena.empty());
	fs.AddFile("maps/arena.map", arena);
	// Whichever spot the first takes, the second gets the other.
	for (int start = 0; start < 8; start++) {
		SCOPED_TRACE(start);
		axDict info;
		info.Set("si_gameType", "braskDM");
		game->SetServerInfo(info);
		TestCommon().printed.clear();
		game->InitFromNewMap("maps/arena.map", nullptr, nullptr, true, false, start);
		ASSERT_NE(TestCommon().printed.find("2 spawns (2 initials)\n"), std::string::npos);
		// The first, alone, enters at a spot of the game's draw: each round
		// another draw.
		gameLocal.random.SetSeed(start);
		const axPlayer *first = Join(0, "Ann");
		const axPlayer *second = Join(1, "Bob");
		ASSERT_TRUE(first && second);
		const axVec3 a = first->GetPhysics()->GetOrigin();
		const axVec3 b = second->GetPhysics()->GetOrigin();
		EXPECT_FLOAT_EQ(a.y, b.y) << "both on the room's middle line";
		EXPECT_NEAR(std::fabs(a.x - b.x), 576.0f, 0.5f) << a.x << " " << b.x;
		// Each looks down the room at the other.
		for (const axPlayer *player : {first, second}) {
			const axPlayer *other = player == first ? second : first;
			const float yaw = player->GetViewAngles().yaw;
			const float toward = other->GetPhysics()->GetOrigin().x > player->GetPhysics()->GetOrigin().x ? 0.0f : 180.0f;
			EXPECT_NEAR(std::fabs(axMath::AngleNormalize180(yaw - toward)), 0.0f, 0.5f) << player->entityNumber;
		}

		// The match's start deals the initial spots again, in turn, while
		// everyone still stands where the restart put them: the one whose
		// turn would put it onto the other, which would telefrag that one,
		// is passed over to the next spot.
		for (int i = 0; i < 2; i++) {
			Player(i)->ServerSpectate(false);
		}
		const float firstSpot = SpotX(gameLocalObject.initialSpots[0]);
		axPlayer *onFirst = Player(0)->GetPhysics()->GetOrigin().x == firstSpot ? Player(0) : Player(1);
		axPlayer *dealt = onFirst == Player(0) ? Player(1) : Player(0);
		ASSERT_EQ(onFirst->GetPhysics()->GetOrigin().x, firstSpot);
		ASSERT_NE(dealt->GetPhysics()->GetOrigin().x, firstSpot);
		dealt->useFirstSpawnPoints = true;
		gameLocalObject.currentInitialSpot = 0;
		EXPECT_EQ(gameLocal.SelectInitialSpawnPoint(dealt), gameLocalObject.initialSpots[1]) << "not onto the other";
		EXPECT_EQ(gameLocalObject.currentInitialSpot, 2);
		game->MapShutdown();
	}
}

} // namespace
