// Moveable items: falling bodies, pickups, drops and saves.
#include "framework/decl/DeclSkin.h"
#include "game/GameWorld.h"
#include "game/entities/moveable/Item.h"
#include "game/entities/StoryItems.h"
#include "game/framework/GameCVars.h"
#include "tests/game/entities/moveable/MoveableTest.h"

namespace {

// A moveable item that counts its gifts and always gives.
class axTestMoveableItem : public axMoveableItem {
	// Goes with the CLASS_DECLARATION below, which stands outside the unnamed namespace; together
	// they give the class the name that the "spawnclass" of test_cells asks for.
	CLASS_PROTOTYPE(axTestMoveableItem);

public:
	// A null player counts nothing and is refused. With a real one the gift succeeds, and that
	// success is what lets the pickup go on to hide the item.
	bool GiveToPlayer(axPlayer *player) override {
		gifts += player ? 1 : 0;
		return player != nullptr;
	}
	// Shared by all instances, so the count can still be read once an item is hidden or deleted.
	// It also outlives a test, which is why SetUp zeroes it.
	static int gifts;
};

int axTestMoveableItem::gifts = 0;

}

CLASS_DECLARATION(axMoveableItem, axTestMoveableItem)
END_CLASS

namespace {

class MoveableItemTest : public axMoveableTest {
protected:
	// The definitions go in before the base SetUp, in the same order the base uses for its own.
	// The box model they name is added by that base.
	void SetUp() override {
		decls.AddDeclFile("def/moveableitemtest.def",
			"entityDef test_cells { \"spawnclass\" \"axTestMoveableItem\" \"model\" \"models/test/box.obj\" }\n"
			"entityDef test_pda { \"spawnclass\" \"axMoveablePDAItem\" \"model\" \"models/test/box.obj\" "
			"\"inv_name\" \"Guard PDA\" }\n");
		axMoveableTest::SetUp();
		decls.AddFile("skins/test.skin", "skin skin_dropped { }\n");
		axTestMoveableItem::gifts = 0;
	}
	void TearDown() override {
		// The setting is global and one test changes it. Resetting it here rather than at the end
		// of that test works even when an ASSERT leaves the test early.
		g_dropItemRotation.SetString("");
		axMoveableTest::TearDown();
	}
	axTestMoveableItem *Cells(const char *name, std::initializer_list<std::pair<const char *, const char *>> args = {}) {
		return Spawn<axTestMoveableItem>("test_cells", name, args);
	}
	// The player of slot 0 standing at the point, touching what is there.
	void TouchAt(const axVec3 &point) {
		// The body is made at the first touch and kept, so gifts and PDAs from several calls add
		// up on one player.
		if (!player) {
			player = PlayerBody(0);
		}
		// The origin comes first: TouchTriggers works from where the player stands at that moment.
		player->SetOrigin(point);
		player->TouchTriggers();
	}
	// Null until the first TouchAt, so a test that reads the inventory has to call that before.
	axPlayer *player = nullptr;
};

TEST_F(MoveableItemTest, TheBodysKeysAreClampedToTheirRanges) {
	// Each row sets one key out of range and expects the other two at their defaults: density 0.5,
	// friction 0.05 and bouncyness 0.6.
	const struct {
		const char *key, *value;
		float density, friction, bouncyness;
	} cases[] = {
		{"density", "0", 0.001f, 0.05f, 0.6f},
		{"density", "5000", 1000.0f, 0.05f, 0.6f},
		{"friction", "-1", 0.5f, 0.0f, 0.6f},
		{"bouncyness", "3", 0.5f, 0.05f, 1.0f},
	};
	// The box is 32 units a side, so its volume is 32768. Density "0" is raised to 0.001 and gives
	// a mass of 32.768; "5000" is cut to 1000 and gives 32768000.
	const float volume = 32.0f * 32.0f * 32.0f;
	for (const auto &c : cases) {
		axTestMoveableItem *item = Cells("cells", {{c.key, c.value}, {"origin", "0 0 100"}});
		ASSERT_NE(item, nullptr);
		axPhysics_RigidBody &body = item->GetRigidBody();
		EXPECT_EQ(item->GetPhysics(), &body);
		// The tolerance is a thousandth of the expected mass, because the masses in the table lie
		// a factor of a million apart and no fixed margin would suit them all.
		EXPECT_NEAR(body.GetMass(), c.density * volume, c.density * volume * 1e-3f) << c.key << " " << c.value;
		EXPECT_FLOAT_EQ(body.GetBouncyness(), c.bouncyness) << c.key << " " << c.value;
		EXPECT_FLOAT_EQ(body.GetContactFriction(), c.friction) << c.key << " " << c.value;
		EXPECT_EQ(body.GetContents(), CONTENTS_RENDERMODEL);
		EXPECT_EQ(body.GetClipMask(), CONTENTS_SOLID | CONTENTS_MOVEABLECLIP);
		EXPECT_EQ(item->GetTrigger()->GetContents(), CONTENTS_TRIGGER);
		// Every row spawns under the same name at the same place, so the item has to go before the
		// next one. The body reference is dead from here on.
		DeleteEntities();
	}
	EXPECT_EQ(SpawnError({{"classname", "test_cells"}, {"name", "bad"}, {"clipmodel", "models/test/none.obj"}}),
		"axMoveableItem 'bad': cannot load collision model models/test/none.obj");
}

TEST_F(MoveableItemTest, TheTriggerBoxFollowsTheFallingBodyUprightAndIsEmptiedByThePickup) {
	axTestMoveableItem *item = Cells("cells", {{"origin", "0 0 200"}, {"triggersize", "20"}});
	// The spin is what gives the upright check below its meaning: a body that fell without turning
	// would leave the trigger's axis at identity anyway.
	item->GetRigidBody().SetAngularVelocity(axVec3(3.0f, 2.0f, 1.0f));
	RunUntil(2000);
	const axVec3 rest = item->GetPhysics()->GetOrigin();
	EXPECT_LT(rest.z, 40.0f) << "it fell";
	const axClipModel *trigger = item->GetTrigger();
	// A squared length under 0.01 means the trigger lies within 0.1 units of the body.
	EXPECT_TRUE((trigger->GetOrigin() - rest).LengthSqr() < 0.01f);
	EXPECT_TRUE(trigger->GetAxis() == axMat3::identity);
	// "triggersize" is the reach to each side of the centre, so 20 gives a box 40 across.
	EXPECT_FLOAT_EQ(trigger->GetBounds()[1].x - trigger->GetBounds()[0].x, 40.0f);

	// Where it started nothing is touched; where it lies it is taken.
	TouchAt(axVec3(0.0f, 0.0f, 200.0f));
	EXPECT_EQ(axTestMoveableItem::gifts, 0);
	// The body may have drifted while it fell, so the player stands on the floor below its resting
	// place, where his body meets the trigger box.
	TouchAt(axVec3(rest.x, rest.y, 0.0f));
	EXPECT_EQ(axTestMoveableItem::gifts, 1);
	EXPECT_TRUE(item->IsHidden());
	// The pickup keeps the trigger's clip model and only empties its contents, so the pointer
	// taken before is still good. With both contents at zero the hidden item can't be touched a
	// second time.
	EXPECT_EQ(trigger->GetContents(), 0);
	EXPECT_EQ(item->GetPhysics()->GetContents(), 0);
}

TEST_F(MoveableItemTest, ADropWithADelayIsArmedByItsOwnActivationAndGoesAfterItsTime) {
	// A start other than zero shows that both delays count from the drop: arming falls at 1000 +
	// 500 and removal at 1000 + 300000.
	gameLocal.time = 1000;
	axEntity *late = axMoveableItem::DropItem("test_cells", axVec3(100.0f, 0.0f, 16.0f), axMat3::identity,
		axVec3(0.0f, 0.0f, 0.0f), 500, 0);
	axEntity *now = axMoveableItem::DropItem("test_cells", axVec3(-100.0f, 0.0f, 16.0f), axMat3::identity,
		axVec3(0.0f, 0.0f, 0.0f), 0, 0);
	ASSERT_NE(late, nullptr);
	ASSERT_NE(now, nullptr);
	EXPECT_TRUE(late->spawnArgs.GetBool("dropped"));
	EXPECT_TRUE(late->spawnArgs.GetBool("nodrop"));
	// Only the drop with a delay gets "triggerFirst". It holds the item back until its own
	// activation arrives; the one dropped with delay 0 can be taken at once.
	EXPECT_TRUE(late->spawnArgs.GetBool("triggerFirst"));
	EXPECT_FALSE(now->spawnArgs.GetBool("triggerFirst"));
	// The event is sent straight to the item, so a refusal comes from the arming and not from a
	// player standing too far off.
	late->ProcessEvent(&EV_Touch, static_cast<axEntity *>(PlayerBody(0)), static_cast<axTraceResult *>(nullptr));
	EXPECT_EQ(axTestMoveableItem::gifts, 0) << "not yet armed";
	RunUntil(1500);
	// Slot 0 holds the player body made for the first touch.
	late->ProcessEvent(&EV_Touch, static_cast<axEntity *>(gameLocal.entities[0]), static_cast<axTraceResult *>(nullptr));
	EXPECT_EQ(axTestMoveableItem::gifts, 1);

	// The slot number is kept because the pointer is stale once the item removes itself. The table
	// is then asked 16 ms before and 16 ms after the due time.
	const int num = now->entityNumber;
	RunUntil(1000 + 300000 - 16);
	EXPECT_EQ(gameLocal.entities[num], now);
	RunUntil(1000 + 300000 + 16);
	EXPECT_EQ(gameLocal.entities[num], nullptr) << "an untouched drop goes after five minutes";
	// An unknown definition gives null, not an error, so a caller has to check the result.
	EXPECT_EQ(axMoveableItem::DropItem("no_such_item", axVec3(0.0f, 0.0f, 0.0f), axMat3::identity,
				  axVec3(0.0f, 0.0f, 0.0f), 0, 0),
		nullptr);
}

TEST_F(MoveableItemTest, DropItemsTakesTheOccasionsKeysTheirPlacesAndTheSkin) {
	axTestEntity *monster = SpawnTest("monster",
		{{"origin", "10 20 30"}, {"def_dropdeathItem1", "test_cells"}, {"def_dropdeathItemJoint", "test_cells"},
			{"dropdeathItem1Joint", "hand"}, {"dropdeathItem1Offset", "0 0 40"}, {"dropdeathItem1Rotation", "0 45 0"},
			{"def_DropDeathItem2", "test_cells"}, {"def_dropgibItem1", "test_cells"},
			{"skin_dropdeath", "skin_dropped"}});
	axList<axEntity *> list;
	axMoveableItem::DropItems(monster, "death", &list);
	// Of the five def_drop keys, Item1 and DropDeathItem2 count. ItemJoint names no item, and the
	// gib key belongs to another occasion.
	ASSERT_EQ(list.Num(), 2) << "the Joint key is no item; the prefix matches in any case";
	// The Offset is added to the monster's origin: 30 + 40 gives a height of 70. The second item
	// has no Offset and lands on the origin itself.
	EXPECT_TRUE(list[0]->GetPhysics()->GetOrigin().Compare(axVec3(10.0f, 20.0f, 70.0f), 0.01f));
	EXPECT_TRUE(list[0]->GetPhysics()->GetAxis().Compare(axAngles(0.0f, 45.0f, 0.0f).ToMat3(), 0.001f));
	EXPECT_TRUE(list[1]->GetPhysics()->GetOrigin().Compare(axVec3(10.0f, 20.0f, 30.0f), 0.01f));
	ASSERT_NE(monster->GetSkin(), nullptr);
	EXPECT_STREQ(monster->GetSkin()->GetName(), "skin_dropped");
	bool warned = false;
	for (const std::string &w : common->warnings) {
		warned |= w.find("dropdeathItem1Joint refers to invalid joint 'hand' on entity 'monster'") != std::string::npos;
	}
	EXPECT_TRUE(warned) << "a monster without the joint drops at its own place";

	// The setting's angles replace every Rotation key.
	g_dropItemRotation.SetString("0 90");
	list.Clear();
	axMoveableItem::DropItems(monster, "death", &list);
	ASSERT_EQ(list.Num(), 2);
	for (int i = 0; i < list.Num(); i++) {
		// Two numbers are enough for the setting; the third angle comes out as zero. The second
		// item has no Rotation key and is turned as well.
		EXPECT_TRUE(list[i]->GetPhysics()->GetAxis().Compare(axAngles(0.0f, 90.0f, 0.0f).ToMat3(), 0.001f)) << i;
	}
	list.Clear();
	axMoveableItem::DropItems(monster, "gib", &list);
	// The same monster drops one item here, since only def_dropgibItem1 carries this occasion's
	// prefix.
	EXPECT_EQ(list.Num(), 1);
}

TEST_F(MoveableItemTest, AFullEntityTableSkipsTheDropWithALineInsteadOfEndingTheLevel) {
	axTestEntity *monster = SpawnTest("monster", {{"def_dropdeathItem1", "test_cells"}});
	std::vector<int> filled;
	// Every free slot between the clients' and the world's is filled with the monster's pointer.
	// Only the slots filled here are remembered, so real entities keep theirs.
	for (int i = MAX_CLIENTS; i < ENTITYNUM_WORLD; i++) {
		if (!gameLocal.entities[i]) {
			gameLocal.entities[i] = monster;
			filled.push_back(i);
		}
	}
	common->printed.clear();
	axList<axEntity *> list;
	std::string error;
	// An error is caught rather than let through, so that the borrowed slots are emptied in any
	// case. Left filled, they would have the clean-up meet one monster many times.
	try {
		axMoveableItem::DropItems(monster, "death", &list);
	} catch (const axException &e) {
		error = e.GetError();
	}
	for (int i : filled) {
		gameLocal.entities[i] = nullptr;
	}
	EXPECT_EQ(error, "");
	EXPECT_EQ(list.Num(), 0);
	EXPECT_NE(common->printed.find("no free entity slot for 'test_cells', not dropped"), std::string::npos)
		<< common->printed;
	// With a slot free again the same drop lands.
	axMoveableItem::DropItems(monster, "death", &list);
	EXPECT_EQ(list.Num(), 1);
}

TEST_F(MoveableItemTest, AFallingPdaIsTakenWhereItLiesAndGivesItsPdaOrThePersonalOne) {
	axEntity *named = axMoveableItem::DropItem("test_pda", axVec3(0.0f, 0.0f, 120.0f), axMat3::identity,
		axVec3(80.0f, 0.0f, 0.0f), 0, 0);
	ASSERT_NE(named, nullptr);
	// The name is set after the spawn and still reaches the inventory, so the item reads it when
	// it is taken.
	named->spawnArgs.Set("pda_name", "pda_guard");
	RunUntil(2000);
	const axVec3 rest = named->GetPhysics()->GetOrigin();
	EXPECT_LT(rest.z, 40.0f) << "it fell";
	EXPECT_GT(rest.x, 20.0f) << "it flew on";

	TouchAt(axVec3(0.0f, 0.0f, 120.0f));
	EXPECT_EQ(player->inventory.pdas.Num(), 0) << "nothing where it was dropped";
	TouchAt(axVec3(rest.x, rest.y, 0.0f));
	EXPECT_TRUE(named->IsHidden());
	ASSERT_EQ(player->inventory.pdas.Num(), 1);
	EXPECT_EQ(player->inventory.pdas[0], "pda_guard");
	ASSERT_EQ(player->inventory.pdaSecurity.Num(), 1);
	// The clearance is the item's "inv_name" from its definition, not the name of the PDA.
	EXPECT_EQ(player->inventory.pdaSecurity[0], "Guard PDA");

	// Without a name it is the player's own PDA, and its gift never refuses.
	axMoveablePDAItem *plain = Spawn<axMoveablePDAItem>("test_pda", "plain", {{"origin", "-100 0 16"}});
	// Even a null player gets true, unlike with the test item above.
	EXPECT_TRUE(plain->GiveToPlayer(nullptr));
	EXPECT_TRUE(plain->Pickup(player));
	ASSERT_EQ(player->inventory.pdas.Num(), 2);
	EXPECT_EQ(player->inventory.pdas[1], "personal");
	// Both items come from test_pda and share its "inv_name", so the second pickup adds a PDA but
	// no second clearance.
	EXPECT_EQ(player->inventory.pdaSecurity.Num(), 1) << "the same clearance once";
}

TEST_F(MoveableItemTest, AFallingItemSavesAndRestoresToTheSameBytes) {
	axTestMoveableItem *item = Cells("cells", {{"origin", "0 0 200"}});
	// The save is made in mid-fall, so that the body's motion is part of the state and not just a
	// resting place.
	RunUntil(160);
	std::string bytes;
	axTestMoveableItem *again = RoundTrip(item, bytes);
	// The restored item's physics has to be its own body; a pointer carried over from the saved
	// item would fail here.
	EXPECT_EQ(again->GetPhysics(), &again->GetRigidBody());
	ASSERT_NE(again->GetTrigger(), nullptr);
	EXPECT_EQ(again->GetTrigger()->GetContents(), CONTENTS_TRIGGER);
	// Saving the restored item again catches a value that was written but not read back, which
	// separate checks could miss.
	EXPECT_EQ(SaveObjects({again}), bytes);
}

}
