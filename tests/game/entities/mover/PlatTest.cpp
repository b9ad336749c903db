// Platforms: their lowered spawn and who starts them.
#include "game/GameWorld.h"
#include "game/entities/mover/Plat.h"
#include "game/entities/player/Player.h"
#include "tests/game/entities/mover/MoverTest.h"

namespace {

class PlatTest : public axMoverTest {
protected:
	// Builds the least a touch needs: an empty trace whose clip id is the trigger's, so that the
	// platform takes it as a step on its strip and not as contact with its body.
	void Touch(axPlat *plat, axEntity *toucher) {
		axTraceResult trace = {};
		trace.c.clipIdentifier = plat->GetTrigger()->GetId();
		plat->ProcessEvent(&EV_Touch, toucher, &trace);
	}
};

TEST_F(PlatTest, APlatformSpawnsLoweredByItsHeightWithItsStepOnStrip) {
	// Without a height the platform sinks by its own height less 8: 128 gives 120 and 64 gives 56.
	// The strip is set in by 33 on each side, so -64 to 64 becomes -31 to 31. A platform 64 wide
	// would end up with crossed sides, so it gets one unit from its centre instead.
	const struct {
		const char *size, *height;
		float lowered;
		// The volume's x extent.
		float minX, maxX;
	} cases[] = {
		{"128 128 128", nullptr, 120.0f, -31.0f, 31.0f},
		{"64 64 64", nullptr, 56.0f, 0.0f, 1.0f},
		{"64 200 64", "20", 20.0f, 0.0f, 1.0f},
	};
	for (const auto &c : cases) {
		axDict args;
		args.Set("classname", "func_plat");
		args.Set("name", "lift");
		args.Set("size", c.size);
		args.Set("origin", "0 0 100");
		// A null height leaves the key out, which is not the same as giving 0.
		if (c.height) {
			args.Set("height", c.height);
		}
		axEntity *ent = nullptr;
		ASSERT_TRUE(gameLocal.SpawnEntityDef(args, &ent));
		axPlat *plat = static_cast<axPlat *>(ent);
		EXPECT_FLOAT_EQ(Z(plat), 100.0f - c.lowered) << c.size;
		EXPECT_EQ(plat->GetMoverState(), BINARY_POS1);
		const axBounds &volume = plat->GetTrigger()->GetBounds();
		EXPECT_FLOAT_EQ(volume[0].x, c.minX) << c.size;
		EXPECT_FLOAT_EQ(volume[1].x, c.maxX) << c.size;
		EXPECT_FLOAT_EQ(volume[1].z - volume[0].z, plat->GetPhysics()->GetBounds()[1].z + 8.0f);
		// A quarter second to speed up and to slow down, in whole frames.
		EXPECT_EQ(plat->GetAccelTime(), 256);
		EXPECT_EQ(plat->GetDecelTime(), 256);
		delete plat;
	}
}

TEST_F(PlatTest, OnlyALivingPlayerAtTheBottomStartsIt) {
	axPlat *plat = Spawn<axPlat>("func_plat", "lift", {{"size", "64 64 64"}, {"origin", "0 0 64"}});
	axTestEntity *monster = SpawnTest("monster");
	Touch(plat, monster);
	EXPECT_EQ(plat->GetMoverState(), BINARY_POS1);
	axPlayer *player = PlayerBody(1);
	player->health = 0;
	Touch(plat, player);
	EXPECT_EQ(plat->GetMoverState(), BINARY_POS1);
	// The same player touches again with only the health changed, so health alone decides.
	player->health = 100;
	Touch(plat, player);
	EXPECT_EQ(plat->GetMoverState(), BINARY_1TO2);
	RunUntil(1500);
	// The lift starts at 64 - 56 = 8 and is back at its map height of 64 when it reaches the upper
	// position.
	EXPECT_EQ(plat->GetMoverState(), BINARY_POS2);
	EXPECT_FLOAT_EQ(Z(plat), 64.0f);
	// At the top a touch does nothing: the wait brings it down.
	Touch(plat, player);
	EXPECT_EQ(plat->GetMoverState(), BINARY_POS2);
	RunUntil(1700);
	EXPECT_EQ(plat->GetMoverState(), BINARY_2TO1);
	// Blocked on the way down, it goes up again.
	plat->ProcessEvent(&EV_TeamBlocked, static_cast<axEntity *>(plat), static_cast<axEntity *>(monster));
	EXPECT_EQ(plat->GetMoverState(), BINARY_1TO2);
	delete plat;
}

}
