// The player taking damage: skill, armour, knock-back, falls and the heart.
#include <algorithm>
#include <cmath>

#include "framework/decl/DeclEntityDef.h"
#include "game/GameWorld.h"
#include "game/entities/player/PlayerStart.h"
#include "tests/game/entities/entity/EntityTest.h"
#include "tests/game/entities/player/PlayerLevelTest.h"
#include "tests/support/NullRenderWorld.h"

namespace {

using PlayerDamageTest = axPlayerLevelTest;

// Looks up a damage definition and hands back its dictionary by reference. The result is
// dereferenced unchecked, so the name must belong to a definition that exists.
const axDict &DamageDef(const char *name) {
	return gameLocal.FindEntityDef(name, false)->dict;
}

TEST_F(PlayerDamageTest, DamageIsScaledBySkillAndSavedByArmour) {
	StartRoom();
	const struct {
		int skill;
		const char *def;
		int armor;
		float protection;
		// Damage left and damage saved add up to the scaled hit. Of 10 points at protection 0.3, 3
		// are saved and 7 hurt; with only 2 armour the saving stops at 2 and 8 hurt. Full
		// protection still lets 1 of 5 through. Skill 3 makes 35 of 10, and a huge hit stops at
		// INT32_MAX.
		int damage, saved;
	} cases[] = {
		{0, "damage_one", 0, 0.3f, 1, 0},
		{1, "damage_ten", 100, 0.3f, 7, 3},
		{1, "damage_ten", 2, 0.3f, 8, 2},
		{1, "damage_five", 100, 1.0f, 1, 4},
		{3, "damage_ten", 0, 0.3f, 35, 0},
		{3, "damage_huge", 0, 0.3f, INT32_MAX, 0},
	};
	for (const auto &c : cases) {
		g_skill.SetInteger(c.skill);
		g_armorProtection.SetFloat(c.protection);
		player->inventory.armor = c.armor;
		int damage = 0, saved = 0;
		// The inflictor is the player because the world would bypass the skill scale that the
		// table checks.
		player->ComputeDamage(player, nullptr, DamageDef(c.def), 1.0f, -1, damage, saved);
		EXPECT_EQ(damage, c.damage) << c.def << " " << c.armor;
		EXPECT_EQ(saved, c.saved) << c.def << " " << c.armor;
	}
	// The world as inflictor is not scaled by skill; god mode takes all.
	int damage = 0, saved = 0;
	player->inventory.armor = 0;
	// Skill is still 3 from the table's last row, where another inflictor's 10 becomes 35, so an
	// unchanged 10 shows that no scale was applied.
	player->ComputeDamage(gameLocal.world, nullptr, DamageDef("damage_ten"), 1.0f, -1, damage, saved);
	EXPECT_EQ(damage, 10);
	player->godmode = true;
	player->ComputeDamage(player, nullptr, DamageDef("damage_ten"), 1.0f, -1, damage, saved);
	EXPECT_EQ(damage, 0);
	// A scale of the request past the int32 range saturates.
	player->ComputeDamage(player, nullptr, DamageDef("damage_huge"), 1e6f, -1, damage, saved);
	// God mode still wins when the scaled amount is beyond the integer range.
	EXPECT_EQ(damage, 0);
	player->godmode = false;
	player->ComputeDamage(player, nullptr, DamageDef("damage_huge"), 1e6f, -1, damage, saved);
	EXPECT_EQ(damage, INT32_MAX);
}

TEST_F(PlayerDamageTest, KnockBackLastsTwiceItsStrengthWithinItsLimits) {
	const struct {
		const char *def;
		// Twice 10 is 20, which is raised to the lower limit of 50; twice 150 is 300, which is cut
		// to 200.
		int time;
	} cases[] = {{"damage_push10", 50}, {"damage_push150", 200}};
	for (const auto &c : cases) {
		// A fresh room for each row keeps the movement time and velocity of one push out of the
		// next.
		StartRoom();
		// The spawn's own 100 ms immunity runs out first.
		Frames(10);
		player->Damage(nullptr, nullptr, axVec3(1.0f, 0.0f, 0.0f), c.def, 1.0f, -1);
		EXPECT_EQ(player->GetPlayerPhysics()->GetMovementTime(), c.time) << c.def;
		EXPECT_GT(player->GetPhysics()->GetLinearVelocity().x, 0.0f) << c.def;
	}
}

TEST_F(PlayerDamageTest, AZeroDirectionPushesNothingAndKicksNothing) {
	StartRoom();
	// The spawn's immunity has to be over, or the blow would be ignored and the checks below would
	// pass without testing anything.
	Frames(10);
	player->Damage(nullptr, nullptr, axVec3(0.0f, 0.0f, 0.0f), "damage_push150", 1.0f, -1);
	const axVec3 &velocity = player->GetPhysics()->GetLinearVelocity();
	// Normalising a zero vector by dividing by its length gives NaN, which isfinite catches in
	// whichever component it lands.
	EXPECT_TRUE(std::isfinite(velocity.x) && std::isfinite(velocity.y) && std::isfinite(velocity.z));
	EXPECT_EQ(player->lastDamageDir, axVec3(0.0f, 0.0f, 0.0f));
	// The view is rebuilt in the next frame, where a bad kick angle would reach the axis and the
	// origin.
	Frames(1);
	const renderView_t *view = player->GetRenderView();
	EXPECT_TRUE(std::isfinite(view->viewAxis[0].x) && std::isfinite(view->viewOrigin.z));
}

TEST_F(PlayerDamageTest, ADeadPlayerHitAgainOnlyFeelsPain) {
	StartRoom();
	// At skill 1 the definition's 10 points stay 10, as the table of the first test shows (7 + 3).
	g_skill.SetInteger(1);
	player->Damage(nullptr, nullptr, axVec3(0.0f, 0.0f, -1.0f), "damage_suicide", 1.0f, -1);
	EXPECT_TRUE(player->Condition(axPlayer::AI_DEAD));
	// Kept from the first death. The two frames that follow move the clock on, so a second hit
	// that reopened the respawn window would give a different time.
	const int window = player->minRespawnTime;
	const int health = player->health;
	Frames(2);
	player->Damage(nullptr, nullptr, axVec3(0.0f, 0.0f, -1.0f), "damage_ten", 1.0f, -1);
	EXPECT_LT(player->health, health);
	// However many hits a corpse takes, its health has a floor of -999.
	EXPECT_GE(player->health, -999);
	EXPECT_TRUE(player->Condition(axPlayer::AI_PAIN));
	EXPECT_EQ(player->minRespawnTime, window);
}

// A blow that hurts makes the player blink at once.
TEST_F(PlayerDamageTest, AHurtPlayerBlinksAtOnce) {
	StartRoom();
	Frames(10);
	player->ProcessEvent(axEventDef::FindEvent("enableEyeFocus"));
	// The next blink must lie in the future first, or the 0 expected after the blow would prove
	// nothing.
	ASSERT_GT(player->GetBlinkTime(), gameLocal.time);
	const int health = player->health;
	player->Damage(nullptr, nullptr, axVec3(1.0f, 0.0f, 0.0f), "damage_ten", 1.0f, -1);
	// The blink depends on health being lost, so the blow must get past armour and immunity.
	ASSERT_LT(player->health, health);
	EXPECT_EQ(player->GetBlinkTime(), 0);
}

TEST_F(PlayerDamageTest, GivenStatsKeepTheirLimits) {
	StartRoom();
	player->airLeft = 0;
	EXPECT_TRUE(player->GiveStat("air", "50"));
	// One point of air is 18 units here: 50 points make 900. The next gift, whose name differs
	// only in case, ends at the ceiling of 1800, and at the ceiling a gift is refused.
	EXPECT_EQ(player->airLeft, 900);
	EXPECT_TRUE(player->GiveStat("AIR", "100"));
	EXPECT_EQ(player->airLeft, 1800);
	EXPECT_FALSE(player->GiveStat("air", "10"));
	// Health that comes pulses on the HUD; none that comes does not.
	axStateGui hud("guis/hud.gui");
	player->hud = &hud;
	player->health = 50;
	// The return value says that the player could take health, not that he gained some: 0 points
	// at health 50 still give true, but no pulse.
	EXPECT_TRUE(player->GiveStat("health", "0"));
	EXPECT_TRUE(hud.events.empty());
	EXPECT_TRUE(player->GiveStat("health", "80"));
	// 50 + 80 would be 130; the sum stops at 100, and from there even 1 point is refused.
	EXPECT_EQ(player->health, 100);
	EXPECT_EQ(hud.events, std::vector<std::string>{"healthPulse"});
	EXPECT_FALSE(player->GiveStat("health", "1"));
	// The HUD is a local of this test, while the player lives on until teardown, so the pointer
	// must not outlast it.
	player->hud = nullptr;
	EXPECT_TRUE(player->GiveStat("heartRate", "500"));
	// 130 is the limit for a given heart rate only; adrenaline drives the heart to 135 in a later
	// test.
	EXPECT_EQ(player->heartRate, 130);
	// Names the player does not know go to the inventory, which takes nothing yet.
	EXPECT_FALSE(player->GiveStat("item_medkit", "1"));
}

TEST_F(PlayerDamageTest, LandingsByHowHardTheyHit) {
	g_skill.SetInteger(1);
	g_useDynamicProtection.SetBool(false);
	// Standing still, a landing of downward speed v hits with v x v / 10000.
	const struct {
		// The rows sit 0.01 beside the limits 7, 30, 45 and 65, so a limit moved slightly changes
		// a result.
		float delta;
		int deflection;
		// -1 matches neither landing flag, so both are expected to be false.
		int condition;
		int damage;
	} cases[] = {
		{6.99f, 0, -1, 0},
		{7.01f, -8, axPlayer::AI_SOFTLANDING, 0},
		{29.99f, -8, axPlayer::AI_SOFTLANDING, 0},
		{30.01f, -16, axPlayer::AI_HARDLANDING, 10},
		{45.01f, -24, axPlayer::AI_HARDLANDING, 25},
		{65.01f, -32, axPlayer::AI_HARDLANDING, 1000},
	};
	for (const auto &c : cases) {
		StartRoom();
		// Gives the player time to drop the few units to the floor and outlast the spawn's
		// immunity before the landing is made up.
		Frames(40);
		g_damageScale.SetFloat(1.0f);
		// A fresh player's armour would take part of the fall.
		player->inventory.armor = 0;
		const int health = player->health;
		// The inverse of delta = v x v x 0.0001: a delta of 30.01 needs a speed of about 547.8.
		const float speed = static_cast<float>(std::sqrt(c.delta / 0.0001));
		player->CheckLanding(Origin(), axVec3(0.0f, 0.0f, -speed));
		EXPECT_EQ(player->landDeflection, c.deflection) << c.delta;
		EXPECT_EQ(player->Condition(axPlayer::AI_SOFTLANDING), c.condition == axPlayer::AI_SOFTLANDING) << c.delta;
		EXPECT_EQ(player->Condition(axPlayer::AI_HARDLANDING), c.condition == axPlayer::AI_HARDLANDING) << c.delta;
		// The row of 1000 stands for a fatal fall, where only death is checked and not the exact
		// loss.
		if (c.damage < 100) {
			EXPECT_EQ(health - player->health, c.damage) << c.delta;
		} else {
			EXPECT_LE(player->health, 0) << c.delta;
		}
	}
	// Without gravity there is no fall to measure.
	StartRoom();
	Frames(40);
	player->GetPlayerPhysics()->SetGravity(axVec3(0.0f, 0.0f, 0.0f));
	// With gravity this speed would give a delta of 400, far past the fatal 65.
	player->CheckLanding(Origin(), axVec3(0.0f, 0.0f, -2000.0f));
	EXPECT_EQ(player->landDeflection, 0);
	EXPECT_EQ(player->health, 100);
	g_useDynamicProtection.SetBool(true);
}

TEST_F(PlayerDamageTest, TheHeartBeatsEvery444MsUnderAdrenalineAndStopsAtZero) {
	StartRoom();
	Frames(2);
	player->GivePowerUp(POWERUP_ADRENALINE, 100000);
	std::vector<int> beats;
	int last = player->lastBeatTime;
	for (int i = 0; i < 200; i++) {
		Frames(1);
		if (player->lastBeatTime != last) {
			beats.push_back(player->lastBeatTime - last);
			last = player->lastBeatTime;
		}
	}
	EXPECT_EQ(player->heartRate, 135);
	ASSERT_GE(beats.size(), 3u);
	// The first interval is skipped since it began before the heart had settled at its new rate.
	for (size_t i = 1; i < beats.size(); i++) {
		// 60000 / 135 is 444 ms, but beats are noticed only once a frame of 16 ms: 28 frames make
		// 448, the first multiple past 444.
		EXPECT_EQ(beats[i], 448) << i;
	}
	// Adrenaline must end here, or it would go on setting the rate and override the stops below.
	player->inventory.powerUpBits = 0;

	// A heart rate of 0 or below beats no more.
	const struct {
		const char *name;
		int rate;
	} stops[] = {{"zero", 0}, {"negative", -60}};
	for (const auto &c : stops) {
		// Start and end value are the same, so the rate holds whatever the time. The adjust time
		// far ahead keeps the player from choosing a new target meanwhile.
		player->heartRateTransition.Init(0.0f, 0.0f, static_cast<float>(c.rate), static_cast<float>(c.rate));
		player->heartAdjustTime = gameLocal.time + 100000;
		const int before = player->lastBeatTime;
		// 960 ms, longer than the 857 ms between beats at the resting rate of 70.
		Frames(60);
		EXPECT_EQ(player->heartRate, c.rate) << c.name;
		EXPECT_EQ(player->lastBeatTime, before) << c.name;
	}
}

TEST_F(PlayerDamageTest, TheBaseHeartRateWithoutStaminaCountsNoStaminaTerm) {
	StartRoom("-300 0 0", "0", {{"no_stamina", "1"}});
	EXPECT_EQ(pm_stamina.GetFloat(), 0.0f);
	player->health = 100;
	// Health alone moves the rate here: nothing is added at 100 health, and 20 at 0, which makes
	// 90.
	EXPECT_EQ(player->BaseHeartRate(), 70);
	player->health = 0;
	EXPECT_EQ(player->BaseHeartRate(), 90);
}

TEST_F(PlayerDamageTest, PlayerStartsTeleportAtOnceThroughACameraOrInStages) {
	StartRoom();
	Frames(2);
	axDict args;
	args.Set("classname", "info_player_start");
	args.Set("name", "direct");
	args.Set("origin", "200 100 0");
	args.Set("angle", "90");
	axEntity *direct = nullptr;
	ASSERT_TRUE(gameLocal.SpawnEntityDef(args, &direct));
	direct->ProcessEvent(&EV_Activate, static_cast<axEntity *>(player));
	EXPECT_NEAR(Origin().x, 200.0f, 0.01f);
	EXPECT_NEAR(Origin().y, 100.0f, 0.01f);
	EXPECT_NEAR(player->GetViewAngles().yaw, 90.0f, 0.01f);

	// The dictionary is reused, so the class name and the angle of the first start carry over.
	args.Set("name", "staged");
	args.Set("origin", "-200 -100 0");
	args.Set("visualFx", "1");
	args.Set("teleportDelay", "-3");
	axEntity *staged = nullptr;
	ASSERT_TRUE(gameLocal.SpawnEntityDef(args, &staged));
	staged->ProcessEvent(&EV_Activate, static_cast<axEntity *>(player));
	EXPECT_EQ(player->GetInfluenceLevel(), 3);
	EXPECT_EQ(static_cast<axPlayerStart *>(staged)->GetTeleportStage(), 1);
	// A negative delay posts the next stage at once; the jump follows 0.25 s later.
	const int activated = gameLocal.time;
	Frames(1);
	EXPECT_EQ(static_cast<axPlayerStart *>(staged)->GetTeleportStage(), 2);
	// Counted from the frame that reached stage 2, at 16 ms, the 0.25 s end at 266: frame 240 is
	// still before the jump and frame 272 is the first after it.
	RunUntil(activated + 240);
	EXPECT_NEAR(Origin().x, 200.0f, 0.01f);
	RunUntil(activated + 272);
	EXPECT_NEAR(Origin().x, -200.0f, 0.01f);
	EXPECT_EQ(player->GetInfluenceLevel(), 0);
	EXPECT_EQ(static_cast<axPlayerStart *>(staged)->GetTeleportStage(), 0);

	// A stage given something else than a player.
	common->Clear();
	const axEventDef *stage = axEventDef::FindEvent("<TeleportStage>");
	ASSERT_NE(stage, nullptr);
	// The first start serves as the wrong kind of entity; the stage must warn once and go no
	// further with it.
	staged->ProcessEvent(stage, direct);
	ASSERT_EQ(common->warnings.size(), 1u);
	EXPECT_EQ(common->warnings[0], "axPlayerStart::Event_TeleportStage: entity is not an axPlayer\n");
}

} // namespace

namespace {

TEST_F(PlayerDamageTest, TheViewsEffectsAndAStartsStageComeBackFromASave) {
	g_useDynamicProtection.SetBool(false);
	StartRoom();
	Frames(10);
	player->Damage(nullptr, nullptr, axVec3(0.0f, 0.0f, -1.0f), "damage_softfall", 1.0f, -1);
	player->playerView.Fade(axVec4(0.0f, 0.0f, 0.0f, 1.0f), 2000);
	axDict args;
	args.Set("classname", "info_player_start");
	args.Set("name", "staged");
	args.Set("visualFx", "1");
	// Five seconds keep the start in stage 1 while the game is saved and loaded.
	args.Set("teleportDelay", "5");
	axEntity *staged = nullptr;
	ASSERT_TRUE(gameLocal.SpawnEntityDef(args, &staged));
	staged->ProcessEvent(&EV_Activate, static_cast<axEntity *>(player));
	// Copied by value, since loading replaces the player whose view holds the blob.
	const axScreenBlob blob = player->playerView.Blob(0);
	ASSERT_GT(blob.endTime, gameLocal.time);
	const int kickEnd = player->playerView.KickEnd();
	const axVec3 origin = Origin();
	const int health = player->health;

	ASSERT_TRUE(Load(Save()));
	// The old pointers do not survive the load: the player is fetched again here and the start is
	// found by name below.
	player = gameLocal.GetLocalPlayer();
	ASSERT_NE(player, nullptr);
	const axScreenBlob &restored = player->playerView.Blob(0);
	EXPECT_EQ(restored.endTime, blob.endTime);
	EXPECT_EQ(restored.x, blob.x);
	EXPECT_EQ(restored.width, blob.width);
	EXPECT_EQ(restored.material, blob.material);
	EXPECT_EQ(player->playerView.KickEnd(), kickEnd);
	EXPECT_EQ(Origin(), origin);
	EXPECT_EQ(player->health, health);
	const axEntity *start = gameLocal.FindEntity("staged");
	ASSERT_NE(start, nullptr);
	EXPECT_EQ(static_cast<const axPlayerStart *>(start)->GetTeleportStage(), 1);
	// The stage holds the restored player as it held the saved one; once it
	// lets go he walks on: his client's commands reach him again.
	EXPECT_EQ(player->GetInfluenceLevel(), 3);
	cmd.forwardMove = 127;
	Frames(30);
	// 480 ms of forward command move him nowhere while the influence holds.
	EXPECT_EQ(Origin(), origin);
	// The time limit ends the loop if the influence is never released; the distance check below
	// then fails.
	while (player->GetInfluenceLevel() != 0 && gameLocal.time < 10000) {
		Frames(1);
	}
	Frames(30);
	// At a walk of 140 units a second, 480 ms cover about 67 units, so 40 leaves room for speeding
	// up.
	EXPECT_GT(Origin().x, origin.x + 40.0f);
	g_useDynamicProtection.SetBool(true);
}

TEST_F(PlayerDamageTest, TheDeathSkinMarksTheTimeOfDeathAndLaterClearsTheCorpsesContents) {
	StartRoom();
	// In single player without the test setting nothing changes.
	player->health = 0;
	player->UpdateDeathSkin(false);
	EXPECT_FALSE(player->deathSkinActive);
	player->health = 100;
	g_testDeath.SetBool(true);
	Frames(1);
	const int clearAt = gameLocal.time + 100;
	// The value is read as a level time, not a delay, so the clear time below must equal it
	// exactly.
	player->spawnArgs.SetInt("deathSkinTime", clearAt);
	player->Damage(nullptr, nullptr, axVec3(0.0f, 0.0f, -1.0f), "damage_suicide", 1.0f, -1);
	const float death = static_cast<float>(gameLocal.time) * 0.001f;
	player->UpdateDeathSkin(true);
	EXPECT_TRUE(player->deathSkinActive);
	EXPECT_TRUE(player->GetRenderEntity()->noShadow);
	// The shader gets a time 2 s before the real one: a death at 3.2 s is stored as 1.2.
	EXPECT_FLOAT_EQ(player->GetRenderEntity()->shaderParms[SHADERPARM_TIME_OF_DEATH], death - 2.0f);
	EXPECT_EQ(player->deathSkinClearTime, clearAt);
	// The first time only; once the time passes, the corpse stops taking hits.
	Frames(2);
	EXPECT_FLOAT_EQ(player->GetRenderEntity()->shaderParms[SHADERPARM_TIME_OF_DEATH], death - 2.0f);
	while (gameLocal.time <= clearAt) {
		Frames(1);
	}
	EXPECT_EQ(player->deathSkinClearTime, 0);
	// The player may have no combat model, in which case there are no contents to check.
	if (const axClipModel *combat = player->GetCombatModel()) {
		EXPECT_EQ(combat->GetContents(), 0);
	}
	// Alive again, the skin and its time are gone.
	player->health = 100;
	player->UpdateDeathSkin(false);
	EXPECT_FALSE(player->deathSkinActive);
	EXPECT_FALSE(player->GetRenderEntity()->noShadow);
	EXPECT_EQ(player->GetRenderEntity()->shaderParms[SHADERPARM_TIME_OF_DEATH], 0.0f);
}

TEST_F(PlayerDamageTest, EachMonsterKillCountsForTheLevel) {
	StartRoom();
	player->CountMonsterKill();
	player->CountMonsterKill();
	EXPECT_EQ(player->inventory.monstersKilled, 2);
}

TEST_F(PlayerDamageTest, TheDamageABerserkPlayerDealsIsScaledBy17Tenths) {
	StartRoom();
	int damage = 10;
	player->DamageFeedback(nullptr, nullptr, damage);
	EXPECT_EQ(damage, 10);
	// Bit 0 is berserk. The damage is passed by reference and scaled in place: 10 x 1.7 = 17.
	player->inventory.powerUpBits |= 1;
	player->DamageFeedback(nullptr, nullptr, damage);
	EXPECT_EQ(damage, 17);
	player->inventory.powerUpBits = 0;
}

TEST_F(PlayerDamageTest, OnlyAHitOnAnotherCreatureRegistersOnTheCrossHair) {
	StartRoom();
	// Moves the clock off 0, because a hit is recognised below by a last hit time other than 0.
	Frames(2);
	axDict args;
	args.Set("classname", "info_player_start");
	args.Set("origin", "200 100 0");
	axEntity *start = nullptr;
	ASSERT_TRUE(gameLocal.SpawnEntityDef(args, &start));
	// The class name stays that of a player start; the spawn class overrides it and makes the
	// entity an actor.
	args.Set("spawnclass", "axActor");
	args.Set("origin", "200 -100 0");
	axEntity *creature = nullptr;
	ASSERT_TRUE(gameLocal.SpawnEntityDef(args, &creature));
	ASSERT_TRUE(creature->IsType(axActor::Type));
	const struct {
		axEntity *victim;
		int damage;
		bool hit;
	} cases[] = {{creature, 10, true}, {creature, 0, false}, {nullptr, 10, false}, {start, 10, false},
		{player, 10, false}, {gameLocal.world, 10, false}};
	for (const auto &c : cases) {
		player->lastHitTime = 0;
		int damage = c.damage;
		player->DamageFeedback(c.victim, nullptr, damage);
		EXPECT_EQ(player->lastHitTime != 0, c.hit);
	}
}

TEST_F(PlayerDamageTest, AModelWithoutACameraJointIsSeenFromTheEyes) {
	StartRoom();
	Frames(1);
	const axVec3 eyes = player->firstPersonOrigin;
	for (const int modelView : {1, 2}) {
		pm_modelView.SetInteger(modelView);
		// Mode 2 is tried on a dead player and mode 1 on a living one; both must fall back to the
		// plain view position.
		player->health = modelView == 1 ? 100 : 0;
		player->ComputeFirstPersonView();
		axVec3 origin;
		axMat3 axis;
		player->GetViewPos(origin, axis);
		EXPECT_EQ(player->firstPersonOrigin, origin) << modelView;
		EXPECT_EQ(player->firstPersonAxis, axis) << modelView;
	}
	pm_modelView.SetInteger(0);
	player->health = 100;
	player->ComputeFirstPersonView();
	EXPECT_EQ(player->firstPersonOrigin, eyes);
}

// One area, joined to the vacuum while the test says the air is out.
class axAirlessRenderWorld : public axOneAreaRenderWorld {
public:
	// Ignores the areas and the kind of connection: the flag alone answers, so a test can switch
	// the air off and on between frames.
	bool AreasAreConnected(int, int, portalConnection_t) override { return airless; }
	bool airless = false;
};

class PlayerAirTest : public axPlayerLevelTest {
protected:
	void SetUp() override {
		axPlayerLevelTest::SetUp();
		roomRenderWorld = &world;
	}
	void TearDown() override {
		if (player) {
			// The HUD belongs to this fixture, so the player lets go of it before the game is torn
			// down. The player is null if no room was started.
			player->hud = nullptr;
		}
		axPlayerLevelTest::TearDown();
	}
	axAirlessRenderWorld world;
	axStateGui hud{"guis/hud.gui"};
};

// The HUD hears the air go and come back, and shows what is left of it.
TEST_F(PlayerAirTest, TheHudHearsTheAirGoAndComeBackAndShowsWhatIsLeft) {
	StartRoom();
	player->hud = &hud;
	// Names the room's only area as the vacuum; the flag then decides whether the player's area is
	// joined to it.
	gameLocal.vacuumAreaNum = 0;
	world.airless = true;
	Frames(1);
	ASSERT_TRUE(player->inVacuum);
	EXPECT_EQ(std::count(hud.events.begin(), hud.events.end(), "noAir"), 1);
	// Integer division rounds down: with 1799 of 1800 left the HUD shows 99, so a single airless
	// frame is enough to fall below 100.
	EXPECT_EQ(hud.GetStateInt("player_air", "0"), 100 * player->airLeft / pm_air.GetInteger());
	EXPECT_LT(hud.GetStateInt("player_air", "0"), 100);
	Frames(1);
	// Still one event after a second airless frame: the HUD hears the change, not the state.
	EXPECT_EQ(std::count(hud.events.begin(), hud.events.end(), "noAir"), 1);
	world.airless = false;
	Frames(1);
	EXPECT_FALSE(player->inVacuum);
	EXPECT_EQ(std::count(hud.events.begin(), hud.events.end(), "Air"), 1);
	EXPECT_EQ(hud.GetStateInt("player_air", "0"), 100 * player->airLeft / pm_air.GetInteger());
}

} // namespace
