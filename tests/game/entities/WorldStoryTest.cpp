// The radio, phantom objects, secrets and the statistics end of a level.
#include "game/GameWorld.h"
#include "game/entities/moveable/Moveable.h"
#include "game/entities/PhantomObjects.h"
#include "game/entities/RadioChatter.h"
#include "game/entities/Secret.h"
#include "tests/game/entities/target/TargetStoryTest.h"
#include "tests/support/MeshFileWriters.h"

namespace {

// Plays out the scripted story entities of a level: a radio message, thrown phantom objects,
// numbered secrets and the statistics screen. The tests set the game clock themselves and activate
// or touch the entity by hand, then read its timing, the HUD events, the player's inventory or the
// log of a target. Most of them first create the local player, since these entities act on or for
// a player. Props are spawned from a box mesh which the set-up writes as a model file.
class WorldStoryTest : public axStoryTargetTest {
protected:
	void SetUp() override {
		decls.AddDeclFile("def/worldstory.def",
			"entityDef test_prop { \"spawnclass\" \"axMoveable\" \"model\" \"models/test/box.obj\" }\n");
		axStoryTargetTest::SetUp();
		// The definition above names this file by path alone; the mesh itself is first needed when
		// a test spawns a prop.
		decls.AddFile("models/test/box.obj", WriteOBJ(CubeMesh()));
	}
};

TEST_F(WorldStoryTest, TheRadioIndicatorGoesUpAndDownAfterItsTimeThenTheTargetsFire) {
	axTestEntity *victim = SpawnTest("victim");
	LocalPlayer();
	auto *radio = Target<axFuncRadioChatter>("func_radiochatter", {{"target", "victim"}, {"snd_radiochatter", ""}});
	EXPECT_FLOAT_EQ(radio->Time(), 5.0f);
	gameLocal.time = 1000;
	Activate(radio, victim);
	EXPECT_EQ(hud.events, std::vector<std::string>{"radioChatterUp"}) << "a non-player activator means the local player";
	// Activated at 1000 with a time of 5 seconds, the radio is due at 6000. The steps at 5990 and
	// 6010 lie on either side of that.
	Step(5990);
	EXPECT_TRUE(victim->log.empty());
	Step(6010);
	EXPECT_EQ(hud.events, (std::vector<std::string>{"radioChatterUp", "radioChatterDown"}));
	EXPECT_EQ(victim->log.size(), 1u);

	// A message's length, and the tail, replace the time for good.
	radio->spawnArgs.Set("snd_radiochatter", "tone");
	Activate(radio, player);
	EXPECT_LT(radio->Time(), 5.0f);
	EXPECT_GE(radio->Time(), 0.15f);
}

TEST_F(WorldStoryTest, PhantomObjectsShakeThenFlyOneAfterAnotherWithinTheirTime) {
	LocalPlayer();
	// The props stand at x = -150, -90 and -30, so a flight towards a player at x = 200 shows as a
	// positive x velocity.
	player->SetOrigin(axVec3(200.0f, 0.0f, 0.0f));
	player->health = 100;
	const char *names[] = {"prop1", "prop2", "prop3"};
	for (int i = 0; i < 3; i++) {
		Spawn<axMoveable>("test_prop", names[i], {{"origin", axStr::FormatRotating("%d 0 16", -150 + 60 * i)}});
	}
	auto *phantom = Target<axPhantomObjects>("func_phantom_objects",
		{{"target", "prop1"}, {"target2", "prop2"}, {"target3", "prop3"}, {"time", "5"}, {"shake_time", "1"}, {"neverDormant", "1"}});
	EXPECT_TRUE(phantom->IsHidden());
	gameLocal.time = 1000;
	Activate(phantom);
	ASSERT_EQ(phantom->TargetTimes().Num(), 3);
	// Activated at 1000, the objects shake for one second, so the first throw is due at 2000. The
	// five seconds in all end at 6000, and the other throws are spread in between in the order of
	// the targets.
	EXPECT_EQ(phantom->TargetTimes()[0], 2000) << "the first after the shaking";
	EXPECT_GT(phantom->TargetTimes()[1], 2000);
	EXPECT_LT(phantom->TargetTimes()[2], 6000);
	EXPECT_LT(phantom->TargetTimes()[1], phantom->TargetTimes()[2]);
	// The clock moves on by one frame of 16 ms at a time and the phantom entity alone is made to
	// think. The loop runs past 6000 so that the last throw has certainly come.
	for (int t = 1016; t <= 6500; t += 16) {
		gameLocal.time = t;
		phantom->Think();
	}
	for (int i = 0; i < 3; i++) {
		// A throw clears its time to zero, which marks the object as done.
		EXPECT_EQ(phantom->TargetTimes()[i], 0) << "thrown once: " << i;
		EXPECT_GT(gameLocal.FindEntity(names[i])->GetPhysics()->GetLinearVelocity().x, 0.0f) << "towards the player";
		EXPECT_TRUE(static_cast<axMoveable *>(gameLocal.FindEntity(names[i]))->DamageEnabled());
	}
	EXPECT_FALSE(phantom->thinkFlags & THINK_RUN) << "every object thrown: it stops";
}

TEST_F(WorldStoryTest, ASecretCountsOnceAndMarksEverySecretOfItsNumber) {
	LocalPlayer();
	auto *first = Spawn<axSecret>("info_secret", "first", {{"SecretNum", "3"}});
	auto *second = Spawn<axSecret>("info_secret", "second", {{"SecretNum", "3"}});
	Spawn<axSecret>("info_secret", "third", {{"SecretNum", "4"}});
	// The list holds distinct numbers: 3, 3 and 4 make two entries out of three entities.
	EXPECT_EQ(gameLocal.secretNumbers.Num(), 2) << "two numbers, two secrets";
	EXPECT_EQ(first->GetPhysics()->GetContents(), CONTENTS_TRIGGER);
	axTestEntity *walker = SpawnTest("walker");
	first->ProcessEvent(&EV_Touch, static_cast<axEntity *>(walker), static_cast<axTraceResult *>(nullptr));
	EXPECT_EQ(player->inventory.secretsFound, 0) << "no player, no secret";
	// Both entities with number 3 are touched twice, four touches in all. The first one counts and
	// marks the pair as found, so the other three must add nothing.
	for (int i = 0; i < 2; i++) {
		first->ProcessEvent(&EV_Touch, static_cast<axEntity *>(player), static_cast<axTraceResult *>(nullptr));
		second->ProcessEvent(&EV_Touch, static_cast<axEntity *>(player), static_cast<axTraceResult *>(nullptr));
	}
	EXPECT_EQ(player->inventory.secretsFound, 1);
	EXPECT_TRUE(first->IsFound());
	EXPECT_TRUE(second->IsFound());
}

TEST_F(WorldStoryTest, TheStatisticsEndLevelOpensOnlyForAPlayer) {
	LocalPlayer();
	// The interface lives on the test's stack and the player merely points at it.
	axStateGui stats("guis/stats.gui");
	player->statsGui = &stats;
	auto *target = Target<axEntity>("target_endLevel_stats", {{"nextMap", "maps/slice_end"}});
	axTestEntity *monster = SpawnTest("monster");
	Activate(target, monster);
	EXPECT_FALSE(player->statsScreenOpen);
	Activate(target, player);
	EXPECT_TRUE(player->statsScreenOpen);
	EXPECT_STREQ(stats.State().GetString("nextMap"), "maps/slice_end");
	EXPECT_EQ(stats.State().GetInt("level_no"), -1);
	// The pointer is cleared before the interface goes out of scope, or the player would keep the
	// address of a destroyed object.
	player->statsGui = nullptr;
	player->statsScreenOpen = false;
}

}
