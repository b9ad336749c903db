// The props of a level with the player among them: he pushes them by
// walking into them, his shots knock them about, one falling on him hurts
// him, and the hurler throws them at him.

#include "tests/game/PropsLevelTest.h"

#include <cmath>

#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/ai/AI_Hurler.h"
#include "game/entities/Camera.h"
#include "game/entities/moveable/Moveable.h"
#include "game/framework/GameCVars.h"

namespace {

const char PROPS_PLAYER_DEFS[] =
	"entityDef prop_shot { \"spawnclass\" \"axProjectile\" \"mass\" \"1\" \"velocity\" \"800 0 0\" "
	"\"push\" \"300000\" \"def_damage\" \"prop_hit\" }\n";

// The player at his start (-200 -150) facing +x, the props where each test
// puts them.
class PropsPlayerTest : public axPropsLevelTest {
protected:
	void AddGameFiles() override {
		axPropsLevelTest::AddGameFiles();
		fs.AddFile("def/props_player.def", PROPS_PLAYER_DEFS);
	}
	void TearDown() override {
		g_useDynamicProtection.SetBool(true);
		g_damageScale.SetFloat(1.0f);
		axPropsLevelTest::TearDown();
	}
	void Start(const std::vector<vornLevelEntity_t> &ents) {
		WriteLevel(ents);
		StartLevel();
		game->SpawnPlayer(0);
		player = gameLocal.GetLocalPlayer();
		ASSERT_NE(player, nullptr);
		// A hurt takes the damage as it stands.
		player->inventory.armor = 0;
		g_useDynamicProtection.SetBool(false);
		Frames(4);
	}
	static axVec3 Origin(const char *name) { return Find(name)->GetPhysics()->GetOrigin(); }
	// The frames until the player is hurt by the damage, at most the count;
	// how much the hurt took.
	int FramesUntilHurtBy(const char *damage, int count) {
		const int def = declManager->FindType(DECL_ENTITYDEF, damage)->Index();
		for (int i = 0; i < count; i++) {
			const int health = player->health;
			Frames(1);
			if (player->health < health && player->lastDamageDef == def) {
				return health - player->health;
			}
		}
		return 0;
	}

	axPlayer *player = nullptr;
};

TEST_F(PropsPlayerTest, WalkingIntoACratePushesItAlongTheWalk) {
	Start({{"moveable_crate", "crate", "-150 -150 16", "0"}});
	const axVec3 start = Origin("crate");
	axUsercmd forward = {};
	forward.forwardMove = 127;
	Frames(90, forward);
	const axVec3 pushed = Origin("crate");
	EXPECT_GT(pushed.x - start.x, 32.0f) << "pushed ahead";
	EXPECT_NEAR(pushed.y, start.y, 4.0f) << "along the walk";
	EXPECT_LT(player->GetPhysics()->GetOrigin().x, pushed.x - 16.0f) << "the player behind it";
	EXPECT_EQ(player->health, 100) << "walking into it hurts nothing";
}

TEST_F(PropsPlayerTest, AShotKnocksACrateAlongItsFlight) {
	Start({{"moveable_crate", "crate", "0 150 16", "0"}});
	const axVec3 start = Origin("crate");
	axDict dict;
	dict.Set("classname", "prop_shot");
	axEntity *ent = nullptr;
	ASSERT_TRUE(gameLocal.SpawnEntityDef(dict, &ent));
	axProjectile *shot = static_cast<axProjectile *>(ent);
	shot->Create(player, axVec3(-150, 150, 16), axVec3(1, 0, 0));
	shot->Launch(axVec3(-150, 150, 16), axVec3(1, 0, 0), axVec3(0, 0, 0));
	Frames(30);
	const axVec3 knocked = Origin("crate");
	EXPECT_GT(knocked.x - start.x, 8.0f);
	EXPECT_LT(std::fabs(knocked.y - start.y), (knocked.x - start.x) / 2.0f) << "along the flight";
	EXPECT_EQ(Find("crate")->health, 0) << "a crate of no health takes no harm";
}

// A crate's impact above the damage speed deals its whole "def_damage",
// once; one that lands on him slower deals none.
TEST_F(PropsPlayerTest, ACrateFallingOnThePlayerHurtsHimOnce) {
	Start({{"moveable_crate", "high", "-200 -150 160", "0", {{"nodrop", "1"}}},
		{"moveable_crate", "low", "-200 -150 96", "0", {{"nodrop", "1"}}}});
	const auto drop = [](const char *name) {
		Find(name)->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	};
	drop("low");
	EXPECT_EQ(FramesUntilHurtBy("damage_moveable", 60), 0) << "landing at under 100 units a second";
	EXPECT_EQ(player->health, 100);
	Find("low")->PostEventMS(&EV_Remove, 0);
	Frames(1);
	drop("high");
	EXPECT_EQ(FramesUntilHurtBy("damage_moveable", 60), 10);
	EXPECT_EQ(FramesUntilHurtBy("damage_moveable", 120), 0) << "once";
}

// The hurler throws a crate of the level that deals damage only while
// thrown: it flies at the player and hurts him by its "def_damage", and
// stops dealing damage two and a half seconds after the throw.
TEST_F(PropsPlayerTest, TheHurlerThrowsALevelCrateThatHurtsThePlayer) {
	Start({{"monster_vorn_hurler", "hurler", "100 -150 0", "180"},
		{"moveable_crate", "crate", "60 -80 16", "0", {{"damageWhenActive", "1"}}}});
	axMoveable *crate = static_cast<axMoveable *>(Find("crate"));
	ASSERT_FALSE(crate->DamageEnabled());
	axAI_Hurler *hurler = static_cast<axAI_Hurler *>(Find("hurler"));
	ASSERT_TRUE(hurler->IsType(axAI_Hurler::Type));
	hurler->ProcessEvent(&EV_Activate, static_cast<axEntity *>(player));
	const axVec3 start = crate->GetPhysics()->GetOrigin();
	int thrownAt = 0;
	for (int i = 0; i < 240 && !thrownAt; i++) {
		Frames(1);
		if (crate->DamageEnabled()) {
			thrownAt = gameLocal.time;
		}
	}
	ASSERT_NE(thrownAt, 0) << "thrown";
	EXPECT_EQ(FramesUntilHurtBy("damage_moveable", 120), 10);
	const axVec3 travelled = crate->GetPhysics()->GetOrigin() - start;
	EXPECT_LT(travelled.x, -150.0f) << "toward the player";
	while (gameLocal.time < thrownAt + 2500 - 16) {
		Frames(1);
	}
	EXPECT_TRUE(crate->DamageEnabled());
	Frames(2);
	EXPECT_FALSE(crate->DamageEnabled());
}

// A cinematic clears the scene of monsters that fight and of shots in
// flight; a monster at rest stays, whatever its keys say.
TEST_F(PropsPlayerTest, ACinematicRemovesFightingMonstersAndShotsInFlight) {
	Start({{"monster_vorn_hurler", "fighter", "100 -150 0", "180"},
		{"monster_vorn_hurler", "idle", "100 150 0", "180", {{"cinematic_remove", "1"}}},
		{"func_cameraview", "cam", "0 0 40", "0"}});
	axAI *fighter = static_cast<axAI *>(Find("fighter"));
	fighter->ProcessEvent(&EV_Activate, static_cast<axEntity *>(player));
	Frames(2);
	ASSERT_NE(fighter->GetEnemy(), nullptr);
	ASSERT_TRUE(fighter->IsActive());
	axDict args;
	args.Set("classname", "prop_shot");
	args.Set("name", "shot");
	args.Set("cinematic_remove", "0");
	ASSERT_TRUE(gameLocal.SpawnEntityDef(args));
	gameLocal.SetCamera(static_cast<axCamera *>(Find("cam")));
	Frames(1);
	EXPECT_EQ(gameLocal.FindEntity("fighter"), nullptr);
	EXPECT_EQ(gameLocal.FindEntity("shot"), nullptr);
	EXPECT_NE(gameLocal.FindEntity("idle"), nullptr);
}

} // namespace
