// An entity's handle, its serial above its number, finds it again for every
// serial a game can give, the highest ones too, and nothing once it is gone.
#include "tests/game/entities/EntityTest.h"

namespace {

using EntityHandleTest = axEntityTest;

TEST_F(EntityHandleTest, EveryHandleFindsItsEntityAndNoneAfterIt) {
	for (int serial : {INITIAL_SPAWN_COUNT, (1 << 19) - 1, 1 << 19, MAX_SPAWN_COUNT - 1}) {
		gameLocal.spawnCount = serial;
		axTestEntity *ent = SpawnTest("held");
		ASSERT_NE(ent, nullptr);
		const int handle = gameLocal.EntityHandle(ent);
		EXPECT_EQ(gameLocal.EntityFromHandle(handle), ent) << serial;
		axEntityPtr<axTestEntity> ptr;
		ptr = ent;
		EXPECT_EQ(ptr.GetEntity(), ent) << serial;
		delete ent;
		EXPECT_EQ(gameLocal.EntityFromHandle(handle), nullptr) << serial;
	}
}

}
