// Items: taking, respawning, triggers and power-ups.
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/entities/moveable/Item.h"
#include "game/entities/player/Player.h"
#include "game/framework/Event.h"
#include "lib/core/Exception.h"
#include "renderer/material/Material.h"
#include "tests/game/SaveStreams.h"
#include "tests/game/entities/FxTest.h"

namespace {

// An item whose giving the test decides, and counts.
class axTestItem : public axItem {
	CLASS_PROTOTYPE(axTestItem);

public:
	bool GiveToPlayer(axPlayer *player) override {
		gifts += player ? 1 : 0;
		return player && give;
	}
	static bool give;
	static int gifts;
};

bool axTestItem::give = true;
int axTestItem::gifts = 0;

}

CLASS_DECLARATION(axItem, axTestItem)
END_CLASS

namespace {

class ItemTest : public axFxTest {
protected:
	void SetUp() override {
		axFxTest::SetUp();
		AddDecls("def/item.def", "entityDef item_test { \"spawnclass\" \"axTestItem\" \"size\" \"16 16 16\" \"snd_acquire\" \"got\" "
								 "\"snd_respawn\" \"back\" }\n"
								 "entityDef powerup_test { \"spawnclass\" \"axItemPowerup\" \"time\" \"12\" "
								 "\"type\" \"3\" }\n");
		axTestItem::give = true;
		axTestItem::gifts = 0;
		// A player outside the entity table: the frame runs no player.
		player = new axPlayer;
	}
	void TearDown() override {
		delete player;
		gameLocal.isMultiplayer = false;
		axFxTest::TearDown();
	}
	axTestItem *Item(std::initializer_list<std::pair<const char *, const char *>> keys) {
		axDict dict;
		dict.Set("classname", "item_test");
		for (const auto &kv : keys) {
			dict.Set(kv.first, kv.second);
		}
		axEntity *ent = nullptr;
		EXPECT_TRUE(gameLocal.SpawnEntityDef(dict, &ent));
		return static_cast<axTestItem *>(ent);
	}
	void Touch(axItem *item) { item->ProcessEvent(&EV_Touch, static_cast<axEntity *>(player), static_cast<axTraceResult *>(nullptr)); }
	void Trigger(axItem *item) { item->ProcessEvent(&EV_Activate, static_cast<axEntity *>(player)); }
	static bool Touchable(const axItem *item) {
		return !item->IsHidden() && item->GetPhysics()->GetContents() == CONTENTS_TRIGGER;
	}
	axPlayer *player = nullptr;
};

TEST_F(ItemTest, ATakenItemRespawnsIsRemovedOrStaysHidden) {
	enum fate_t { RESPAWNS, REMOVED, STAYS };
	const struct {
		bool multiplayer;
		const char *key;
		const char *value;
		fate_t fate;
		int at;
	} cases[] = {
		{false, "respawn", "2", RESPAWNS, 2000},
		{false, "respawn", "0", REMOVED, 5000},
		{false, "inv_carry", "1", STAYS, 0},
		{false, "inv_objective", "1", STAYS, 0},
		{false, "no_respawn", "1", STAYS, 0},
		// A multiplayer item without a delay comes back after 20 s...
		{true, "respawn", "0", RESPAWNS, 20000},
		// ...unless it was dropped: that one goes like a single-player one.
		{true, "dropped", "1", REMOVED, 5000},
	};
	for (const auto &c : cases) {
		gameLocal.isMultiplayer = c.multiplayer;
		axTestItem *item = Item({{c.key, c.value}, {"fxRespawn", "fx/none"}});
		const int number = item->entityNumber;
		ASSERT_TRUE(Touchable(item));
		Touch(item);
		EXPECT_FALSE(Touchable(item)) << c.key;
		const int start = gameLocal.time;
		const int until = c.fate == STAYS ? 21000 : c.at;
		RunUntil(start + until - 20);
		ASSERT_EQ(gameLocal.entities[number], item) << c.key;
		EXPECT_FALSE(Touchable(item)) << c.key;
		RunUntil(start + until + 20);
		switch (c.fate) {
		case RESPAWNS:
			EXPECT_TRUE(Touchable(item)) << c.key;
			// Back where it spawned; a multiplayer item spins and bobs up to 8 above.
			EXPECT_EQ(item->GetPhysics()->GetOrigin().ToVec2(), item->SpawnOrigin().ToVec2());
			EXPECT_GE(item->GetPhysics()->GetOrigin().z, item->SpawnOrigin().z);
			EXPECT_LE(item->GetPhysics()->GetOrigin().z, item->SpawnOrigin().z + 8.0f);
			delete item;
			break;
		case REMOVED:
			EXPECT_NE(gameLocal.entities[number], item) << c.key;
			break;
		case STAYS:
			EXPECT_EQ(gameLocal.entities[number], item) << c.key;
			EXPECT_FALSE(Touchable(item)) << c.key;
			delete item;
			break;
		}
	}
}

TEST_F(ItemTest, TouchAndTriggerTakeItAsItsKeysSay) {
	const struct {
		const char *key;
		// Of a touch, a trigger and a touch, the one that takes the item.
		int takenBy;
	} cases[] = {
		{"none", 0},
		// The first trigger only arms it.
		{"triggerFirst", 2},
		// Never by touch; by a player's trigger.
		{"no_touch", 1},
	};
	for (const auto &c : cases) {
		axTestItem *item = Item({{c.key, "1"}, {"respawn", "1"}});
		int takenBy = -1;
		for (int i = 0; i < 3 && takenBy < 0; i++) {
			if (i == 1) {
				Trigger(item);
			} else {
				Touch(item);
			}
			takenBy = item->IsHidden() ? i : -1;
		}
		EXPECT_EQ(takenBy, c.takenBy) << c.key;
		EXPECT_EQ(axTestItem::gifts, 1) << c.key;
		axTestItem::gifts = 0;
		delete item;
	}
	// Each taking counts as an item found; a refused gift leaves the item
	// where it is, silent and uncounted.
	EXPECT_EQ(player->inventory.itemsPickedUp, 3);
	axTestItem::give = false;
	axTestItem *item = Item({});
	Touch(item);
	EXPECT_TRUE(Touchable(item));
	EXPECT_EQ(player->inventory.itemsPickedUp, 3);
	EXPECT_EQ(item->GetSoundEmitter(), nullptr);
}

TEST_F(ItemTest, AnOwnerThatIsNotThereIsAGameError) {
	axDict dict;
	dict.Set("classname", "item_test");
	dict.Set("owner", "nobody");
	EXPECT_THROW(gameLocal.SpawnEntityDef(dict), axException);
	EXPECT_EQ(common->errors, std::vector<std::string>{"Item couldn't find owner 'nobody'"});
}

TEST_F(ItemTest, TheFirstOfTwoRespawnsCancelsTheOther) {
	axTestItem *item = Item({{"respawn", "1"}});
	Touch(item);
	item->PostEventSec(&EV_RespawnItem, 0.5f);
	RunUntil(gameLocal.time + 600);
	EXPECT_TRUE(Touchable(item));
	Touch(item);
	// The pickup's own respawn of the first was cancelled: this one waits its second.
	RunUntil(gameLocal.time + 900);
	EXPECT_FALSE(Touchable(item));
	RunUntil(gameLocal.time + 200);
	EXPECT_TRUE(Touchable(item));
}

TEST_F(ItemTest, AnItemWaitingToRespawnComesBackTheSameAndRespawns) {
	axTestItem *item = Item({{"respawn", "1"}, {"spin", "1"}});
	RunUntil(gameLocal.time + 100);
	Touch(item);
	const std::string save = SaveObjects({item});
	const int slot = item->entityNumber;
	const int spawnId = gameLocal.spawnIds[slot];
	const axVec3 origin = item->SpawnOrigin();
	delete item;
	gameLocal.spawnIds[slot] = spawnId;
	std::vector<axClass *> restored;
	try {
		restored = LoadObjects(save);
	} catch (const axException &err) {
		FAIL() << err.GetError();
	}
	ASSERT_EQ(restored.size(), 1u);
	item = static_cast<axTestItem *>(restored[0]);
	gameLocal.entities[slot] = item;
	EXPECT_EQ(SaveObjects({item}), save);
	EXPECT_EQ(item->SpawnOrigin(), origin);
	EXPECT_FALSE(Touchable(item));
	RunUntil(gameLocal.time + 1000);
	EXPECT_TRUE(Touchable(item));
}

TEST_F(ItemTest, APowerUpReadsItsNumberAndTime) {
	axDict dict;
	dict.Set("classname", "powerup_test");
	axEntity *ent = nullptr;
	ASSERT_TRUE(gameLocal.SpawnEntityDef(dict, &ent));
	axItemPowerup *powerup = static_cast<axItemPowerup *>(ent);
	EXPECT_EQ(powerup->PowerUpTime(), 12);
	EXPECT_EQ(powerup->PowerUpType(), 3);
	// The item's attributes are its "inv_" keys without the prefix.
	axDict attributes;
	axTestItem *item = Item({{"inv_ammo_cells", "10"}, {"inventory", "x"}, {"INV_upper", "1"}});
	item->GetAttributes(attributes);
	EXPECT_EQ(attributes.GetNumKeyVals(), 1);
	EXPECT_STREQ(attributes.GetString("ammo_cells"), "10");
}

}
