// An entity's handle, its serial above its number, finds it again for every
// serial a game can give, the highest ones too, and nothing once it is gone.
// In a save it is that one int.
#include <string>

#include "game/EntityPtr.h"
#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "tests/game/SaveStreams.h"
#include "tests/game/entities/entity/EntityTest.h"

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

// A handle saves as the int of its serial and number alone, and a list of
// them as its count and then each, the bytes saves have always held; read
// back, they find the entity again, and none for an empty handle.
TEST_F(EntityHandleTest, ASavedHandleIsItsOneIntAndFindsItsEntityAgain) {
	axTestEntity *ent = SpawnTest("held");
	ASSERT_NE(ent, nullptr);
	const int id = gameLocal.EntityHandle(ent);
	ASSERT_NE(id, 0);
	axEntityPtr<axEntity> handle;
	handle = ent;
	axList<axEntityPtr<axEntity>> list;
	list.Append(handle);
	list.Append(axEntityPtr<axEntity>());
	const std::string saved = ForgedSave([&](axSaveGame &save) {
		handle.Save(&save);
		axEntityHandle::SaveList(&save, list);
	});
	EXPECT_EQ(saved, ForgedSave([&](axSaveGame &save) {
		for (const int word : {id, 2, id, 0}) {
			save.WriteInt(word);
		}
	}));

	axMemoryFile file("test.sav", saved);
	axRestoreGame restore(&file);
	restore.ReadBuildNumber();
	axEntityPtr<axEntity> restored;
	restored.Restore(&restore);
	axList<axEntityPtr<axEntity>> restoredList;
	axEntityHandle::RestoreList(&restore, restoredList, "handles");
	EXPECT_EQ(file.Tell(), file.Length());
	EXPECT_EQ(restored.GetEntity(), ent);
	ASSERT_EQ(restoredList.Num(), 2);
	EXPECT_EQ(restoredList[0].GetEntity(), ent);
	EXPECT_EQ(restoredList[1].GetEntity(), nullptr);
	delete ent;
}

}
