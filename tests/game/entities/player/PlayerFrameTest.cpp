// The player's frame: spawning, running, legs, crouching and the view.
#include "tests/game/entities/player/PlayerLevelTest.h"

#include "framework/CmdSystem.h"
#include "framework/decl/DeclManager.h"
#include "framework/decl/DeclSkin.h"
#include "framework/services/ModelManager.h"
#include "game/GameWorld.h"
#include "game/aas/AASLocal.h"
#include "game/entities/entity/EntityFx.h"
#include "game/entities/weapon/Weapon.h"
#include "game/entities/projectile/Projectile.h"
#include "game/framework/GameCVars.h"
#include "lib/core/Color.h"
#include "lib/core/Exception.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/game/anim/AnimTest.h"
#include "tests/game/aas/TwoRoomAAS.h"
#include "tests/support/NullRenderWorld.h"

namespace {

using PlayerFrameTest = axPlayerLevelTest;

TEST_F(PlayerFrameTest, TheLastClientSlotSpawnsAndOneBeyondStopsTheGame) {
	StartRoom();
	EXPECT_EQ(player->entityNumber, 0);
	EXPECT_EQ(player->GetEyeHeight(), pm_normalviewheight.GetFloat());
	const renderView_t *view = player->GetRenderView();
	ASSERT_NE(view, nullptr);
	// The eyes above the origin, which is 5 units above the start.
	EXPECT_NEAR(view->viewOrigin.z, 73.0f, 0.5f);
	game->SpawnPlayer(31);
	EXPECT_NE(gameLocal.entities[31], nullptr);

	axPlayer beyond;
	beyond.entityNumber = MAX_CLIENTS;
	EXPECT_THROW(beyond.Spawn(), axException);
	EXPECT_EQ(common->errors.back(),
		"entityNum > MAX_CLIENTS for player.  Player may only be spawned with a client.");
}

TEST_F(PlayerFrameTest, SkillsBelowTwoRaiseALowHealthTo25) {
	const struct {
		int skill;
		const char *health;
		int spawned;
	} cases[] = {{0, "10", 25}, {1, "10", 25}, {1, "40", 40}, {2, "10", 10}};
	for (const auto &c : cases) {
		g_skill.SetInteger(c.skill);
		axDict info;
		info.Set("health", c.health);
		gameLocal.persistentPlayerInfo[0] = info;
		StartRoom();
		EXPECT_EQ(player->health, c.spawned) << c.skill << " " << c.health;
		gameLocal.persistentPlayerInfo[0].Clear();
	}
}

TEST_F(PlayerFrameTest, RunningAtTheDefaultStaminaStartsAtAFractionOfRunSpeed) {
	StartRoom();
	cmd.forwardMove = 127;
	cmd.buttons = BUTTON_RUN;
	Frames(40);
	// 24 s of stamina under a threshold of 45: 0.533 of the way to run speed
	// (183 units a second) at the start, less as it drains by 0.016 a frame.
	const float fraction = (24.0f - 40 * 0.016f) / 45.0f;
	EXPECT_NEAR(player->stamina, 24.0f - 40 * 0.016f, 0.01f);
	EXPECT_NEAR(player->runFraction, fraction, 0.001f);
	EXPECT_NEAR(player->GetPhysics()->GetLinearVelocity().x, 140.0f + 80.0f * fraction, 0.5f);

	// Without stamina the run is full speed.
	pm_stamina.SetFloat(0.0f);
	Frames(40);
	EXPECT_NEAR(player->GetPhysics()->GetLinearVelocity().x, 220.0f, 1.0f);
	EXPECT_TRUE(player->Condition(axPlayer::AI_RUN));

	// Auto-run turns the run key round: held it walks, let go it runs.
	gameLocal.userInfo[0].Set("ui_autoRun", "1");
	Frames(40);
	EXPECT_NEAR(player->GetPhysics()->GetLinearVelocity().x, 140.0f, 1.0f);
	EXPECT_FALSE(player->Condition(axPlayer::AI_RUN));
	cmd.buttons = 0;
	Frames(40);
	EXPECT_NEAR(player->GetPhysics()->GetLinearVelocity().x, 220.0f, 1.0f);
	gameLocal.userInfo[0].Delete("ui_autoRun");
	// Berserk runs faster by its factor.
	cmd.buttons = BUTTON_RUN;
	player->GivePowerUp(0, 60000);
	const float berserk = player->PowerUpModifier(0);
	ASSERT_GT(berserk, 1.0f);
	Frames(40);
	EXPECT_NEAR(player->GetPhysics()->GetLinearVelocity().x, 220.0f * berserk, 2.0f);
}

TEST_F(PlayerFrameTest, StandingLegsKeepTheirPlaceUnderSmallTurnsAndTurnOnLargeOnes) {
	const struct {
		float turn;
		float legsYaw;
		int condition;
	} cases[] = {{30.0f, -30.0f, -1}, {50.0f, -45.0f, axPlayer::AI_TURN_RIGHT}, {-50.0f, 45.0f, axPlayer::AI_TURN_LEFT}};
	for (const auto &c : cases) {
		StartRoom();
		Frames(10);
		ASSERT_EQ(player->legsYaw, 0.0f);
		cmd.angles[1] = Angle(c.turn);
		Frames(1);
		EXPECT_NEAR(player->legsYaw, c.legsYaw, 0.01f) << c.turn;
		EXPECT_EQ(player->Condition(axPlayer::AI_TURN_RIGHT), c.condition == axPlayer::AI_TURN_RIGHT) << c.turn;
		EXPECT_EQ(player->Condition(axPlayer::AI_TURN_LEFT), c.condition == axPlayer::AI_TURN_LEFT) << c.turn;
		cmd.angles[1] = 0;
	}
}

// The player with the test figure's model, whose walk2 is three synced
// poses (looking down, ahead, up).
class PlayerBodyTest : public axPlayerLevelTest {
protected:
	void AddGameFiles() override {
		fs.AddFile(FIGURE_MESH, WriteMd5Mesh(TestMesh()));
		for (const char *name : {"idle", "walk", "walk_b", "walk_c", "walk_slow", "run"}) {
			fs.AddFile(std::string("models/test/") + name + ".md5anim", WriteMd5Anim(TestAnim(13, 12, 63, WavyValue)));
		}
		fs.AddFile("def/figure.def", FIGURE_DEF);
	}
	// The model manager reads the figure's mesh when its definition is first used.
	void SetUp() override {
		axPlayerLevelTest::SetUp();
		R_InitTriSurfData();
		renderModelManager->Init();
	}
	void TearDown() override {
		axPlayerLevelTest::TearDown();
		renderModelManager->Shutdown();
		R_ShutdownTriSurfData();
	}
	enum { WALK2 = 3 };
};

TEST_F(PlayerBodyTest, TheViewPitchBlendsTheSyncedPosesOfTorsoAndLegs) {
	StartRoom();
	axAnimator *animator = player->GetAnimator();
	ASSERT_NE(animator->SetModel("figure"), nullptr);
	ASSERT_EQ(animator->NumSyncedAnims(WALK2), 3);
	const int channels[2] = {ANIMCHANNEL_TORSO, ANIMCHANNEL_LEGS};
	for (int channel : channels) {
		animator->CycleAnim(channel, WALK2, gameLocal.time, 0);
	}
	const struct {
		float pitch;
		float weights[3];
	} cases[] = {{-90.0f, {0.0f, 0.0f, 1.0f}}, {-45.0f, {0.0f, 0.5f, 0.5f}}, {0.0f, {0.0f, 1.0f, 0.0f}},
		{30.0f, {1.0f / 3.0f, 2.0f / 3.0f, 0.0f}}, {90.0f, {1.0f, 0.0f, 0.0f}}};
	for (const auto &c : cases) {
		player->viewAngles.pitch = c.pitch;
		player->AdjustBodyAngles();
		for (int channel : channels) {
			const axAnimBlend *blend = animator->CurrentAnim(channel);
			ASSERT_EQ(blend->AnimNum(), WALK2);
			for (int i = 0; i < 3; i++) {
				EXPECT_NEAR(blend->SyncedAnimWeight(i), c.weights[i], 1e-5f) << c.pitch << " " << channel << " " << i;
			}
		}
	}
}

TEST_F(PlayerFrameTest, TheStairIsClimbedByWalkingWithTheViewSmoothed) {
	StartRoom("0 0 0");
	cmd.forwardMove = 127;
	bool smoothed = false;
	for (int i = 0; i < 150 && Origin().z < 128.0f; i++) {
		Frames(1);
		smoothed = smoothed || player->bobOffset.z < -1.0f;
	}
	EXPECT_NEAR(Origin().z, 128.0f, 0.5f);
	EXPECT_TRUE(smoothed);
}

TEST_F(PlayerFrameTest, CrouchingSinksTheEyeTo32AndDeathTo10ByTheRate) {
	StartRoom();
	cmd.upMove = -127;
	Frames(80);
	EXPECT_NEAR(player->GetEyeHeight(), 32.0f, 0.01f);
	EXPECT_TRUE(player->Condition(axPlayer::AI_CROUCH));
	cmd.upMove = 0;
	Frames(80);
	EXPECT_NEAR(player->GetEyeHeight(), 68.0f, 0.01f);

	player->health = 0;
	Frames(1);
	EXPECT_NEAR(player->GetEyeHeight(), 68.0f * 0.87f + 10.0f * 0.13f, 0.01f);
	// Dead, the view looks up and rolls.
	EXPECT_EQ(player->GetViewAngles().pitch, -15.0f);
	EXPECT_EQ(player->GetViewAngles().roll, 40.0f);
}

TEST_F(PlayerFrameTest, ViewAnglesWrapAndInfluenceSlowsATurn) {
	StartRoom();
	cmd.angles[1] = Angle(190.0f);
	Frames(1);
	EXPECT_NEAR(player->GetViewAngles().yaw, -170.0f, 0.01f);

	cmd.angles[1] = 0;
	Frames(1);
	player->SetInfluenceLevel(3);
	cmd.angles[1] = Angle(90.0f);
	Frames(89);
	EXPECT_NEAR(player->GetViewAngles().yaw, 89.0f, 0.01f);
	Frames(1);
	EXPECT_NEAR(player->GetViewAngles().yaw, 90.0f, 0.01f);
}

// Held by an influence the player's weapon is put away and the shots in
// flight vanish; let go, the weapon comes back.
TEST_F(PlayerFrameTest, AnInfluencePutsTheWeaponAwayAndRemovesTheShotsInFlight) {
	StartRoom();
	Frames(2);
	axWeapon *held = player->GetWeapon();
	ASSERT_NE(held, nullptr);
	axDict shotArgs;
	shotArgs.Set("mass", "1");
	axEntityPtr<axEntity> shot;
	shot = gameLocal.SpawnEntityType(axProjectile::Type, &shotArgs);
	ASSERT_NE(shot.GetEntity(), nullptr);
	player->SetInfluenceLevel(1);
	EXPECT_TRUE(held->IsLowered());
	Frames(1);
	EXPECT_EQ(shot.GetEntity(), nullptr);
	player->SetInfluenceLevel(0);
	EXPECT_FALSE(held->IsLowered());
}

TEST_F(PlayerFrameTest, TheLandingDipIsDeepestAt150MsAndGoneAt450) {
	StartRoom();
	Frames(5);
	player->landDeflection = -8;
	// The dip's shape over time, frame by frame.
	player->landDeflectionTime = gameLocal.time + USERCMD_MSEC;
	float deepest = 0.0f;
	int deepestAfter = 0;
	for (int after = 0; after <= 480; after += USERCMD_MSEC) {
		Frames(1);
		if (-player->bobOffset.z > deepest) {
			deepest = -player->bobOffset.z;
			deepestAfter = after;
		}
		if (after >= 450) {
			EXPECT_NEAR(player->bobOffset.z, 0.0f, 0.01f) << after;
		}
	}
	EXPECT_NEAR(deepest, 8.0f, 0.9f);
	EXPECT_NEAR(deepestAfter, 150, USERCMD_MSEC);
}

TEST_F(PlayerFrameTest, TheFieldOfViewFollowsInfluenceAndLimits) {
	StartRoom();
	const struct {
		float influence;
		bool fx;
		float fov;
	} cases[] = {{0.0f, false, 90.0f}, {60.0f, false, 60.0f}, {300.0f, false, 179.0f}, {-5.0f, false, 1.0f}};
	for (const auto &c : cases) {
		player->SetInfluenceFov(c.influence);
		EXPECT_EQ(player->ComputeFov(true), c.fov) << c.influence;
	}
	player->SetInfluenceFov(0.0f);
	g_fov.SetFloat(130.0f);
	EXPECT_EQ(player->BaseFov(), 130.0f);
	gameLocal.isMultiplayer = true;
	EXPECT_EQ(player->BaseFov(), 110.0f);
	g_fov.SetFloat(60.0f);
	EXPECT_EQ(player->BaseFov(), 90.0f);
	gameLocal.isMultiplayer = false;
	g_fov.SetFloat(90.0f);
}

// The wobbling field of view ends by itself when its time is up.
TEST_F(PlayerFrameTest, TheFieldOfViewEffectEndsAfterItsDuration) {
	StartRoom();
	Frames(1);
	player->StartFovEffect(0.5f);
	const int end = gameLocal.time + 500;
	EXPECT_TRUE(player->fxFovActive);
	RunUntil(end - USERCMD_MSEC);
	EXPECT_TRUE(player->fxFovActive);
	RunUntil(end + USERCMD_MSEC);
	EXPECT_FALSE(player->fxFovActive);
}

TEST_F(PlayerFrameTest, ThirdPersonLooksFromBehindAndAWallPullsTheCameraIn) {
	StartRoom("-440 0 0");
	Frames(2);
	pm_thirdPerson.SetBool(true);
	const struct {
		float range;
		bool clip;
		float behind;
	} cases[] = {{40.0f, true, 40.0f}, {200.0f, false, 200.0f}};
	for (const auto &c : cases) {
		pm_thirdPersonRange.SetFloat(c.range);
		pm_thirdPersonClip.SetBool(c.clip);
		Frames(1);
		const renderView_t *view = player->GetRenderView();
		EXPECT_NEAR(Origin().x - view->viewOrigin.x, c.behind, 1.0f) << c.range;
		EXPECT_EQ(view->viewId, 0);
	}
	// The wall 72 units behind stops a camera 200 away and raises it.
	pm_thirdPersonClip.SetBool(true);
	Frames(1);
	const renderView_t *view = player->GetRenderView();
	EXPECT_GT(view->viewOrigin.x, -512.0f);
	EXPECT_GT(view->viewOrigin.z, Origin().z + 68.0f + 8.0f);
	pm_thirdPerson.SetBool(false);
	pm_thirdPersonRange.SetFloat(80.0f);
}

TEST_F(PlayerFrameTest, ALatchedButtonStaysMaskedUntilReleased) {
	StartRoom();
	player->latchedButtons = BUTTON_ATTACK;
	cmd.buttons = BUTTON_ATTACK;
	Frames(3);
	EXPECT_EQ(player->GetUserCmd().buttons & BUTTON_ATTACK, 0);
	cmd.buttons = 0;
	Frames(1);
	cmd.buttons = BUTTON_ATTACK;
	Frames(1);
	EXPECT_EQ(player->GetUserCmd().buttons & BUTTON_ATTACK, BUTTON_ATTACK);
}

TEST_F(PlayerFrameTest, KillOpensTheRespawnWindowOfTheDelay) {
	StartRoom();
	const struct {
		const char *delay;
		int from, to;
	} cases[] = {{"2.7", 2000, 12000}, {"1e12", INT32_MAX, INT32_MAX}};
	for (const auto &c : cases) {
		StartRoom();
		player->spawnArgs.Set("respawn_delay", c.delay);
		player->godmode = true;
		const int now = gameLocal.time;
		player->Kill(true, false);
		EXPECT_LE(player->health, 0);
		EXPECT_FALSE(player->godmode);
		EXPECT_EQ(player->minRespawnTime, c.from == INT32_MAX ? INT32_MAX : now + c.from) << c.delay;
		EXPECT_EQ(player->maxRespawnTime, c.to == INT32_MAX ? INT32_MAX : now + c.to) << c.delay;
	}
}

// The impulses of the multiplayer rules act for the local client's own
// player; a server ignores them from another client's, whose toggles are
// its own user info.
TEST_F(PlayerFrameTest, TheRulesImpulsesToggleTheLocalPlayersSettings) {
	StartRoom();
	game->SpawnPlayer(1);
	axPlayer *other = static_cast<axPlayer *>(gameLocal.entities[1]);
	ASSERT_NE(other, nullptr);
	gameLocal.isMultiplayer = true;
	gameLocal.serverInfo.Set("si_spectators", "1");
	const struct {
		int impulse;
		const char *setting;
		const char *before;
		const char *after;
	} cases[] = {
		{17, "ui_ready", "Not Ready", "Ready"},
		{17, "ui_ready", "Ready", "Not Ready"},
		{20, "ui_team", "Red", "Blue"},
		{22, "ui_spectate", "Play", "Spectate"},
		{22, "ui_spectate", "Spectate", "Play"},
	};
	for (const auto &c : cases) {
		cvarSystem->SetCVarString(c.setting, c.before);
		other->PerformImpulse(c.impulse);
		EXPECT_STREQ(cvarSystem->GetCVarString(c.setting), c.before) << c.impulse;
		player->PerformImpulse(c.impulse);
		EXPECT_STREQ(cvarSystem->GetCVarString(c.setting), c.after) << c.impulse;
	}
	// A vote with none called is the server's refusal of the local client.
	for (int impulse : {28, 29}) {
		common->Clear();
		other->PerformImpulse(impulse);
		EXPECT_EQ(common->printed, "") << impulse;
		player->PerformImpulse(impulse);
		EXPECT_NE(common->printed.find("client 0: cast vote while no vote in progress"), std::string::npos) << impulse;
	}
	cvarSystem->SetCVarString("ui_team", "Red");
	gameLocal.serverInfo.Delete("si_spectators");
	gameLocal.isMultiplayer = false;
}

// Held down, the zoom button leads the view to the weapon's zoom; let go,
// back to the default.
TEST_F(PlayerFrameTest, ZoomLeadsToTheWeaponsFieldOfViewAndBack) {
	StartRoom();
	Frames(2);
	ASSERT_NE(player->GetWeapon(), nullptr);
	// The bare weapon's zoom is 90: a wider default tells them apart.
	g_fov.SetFloat(110.0f);
	const float zoom = static_cast<float>(player->GetWeapon()->GetZoomFov());
	ASSERT_LT(zoom, player->BaseFov());
	cmd.buttons = BUTTON_ZOOM;
	Frames(1);
	EXPECT_EQ(player->ComputeFov(true), player->BaseFov());
	Frames(200 / USERCMD_MSEC + 1);
	EXPECT_EQ(player->ComputeFov(true), zoom);
	EXPECT_EQ(player->ComputeFov(false), player->BaseFov());
	cmd.buttons = 0;
	Frames(6);
	const float between = player->ComputeFov(true);
	EXPECT_GT(between, zoom);
	EXPECT_LT(between, player->BaseFov());
	Frames(200 / USERCMD_MSEC + 1);
	EXPECT_EQ(player->ComputeFov(true), player->BaseFov());
	g_fov.SetFloat(90.0f);
}

// A shot carries the motion a mover gives the player.
TEST_F(PlayerFrameTest, TheWeaponTakesThePlayersPushedVelocity) {
	StartRoom();
	Frames(2);
	axWeapon *held = player->GetWeapon();
	ASSERT_NE(held, nullptr);
	axPhysics *phys = player->GetPhysics();
	phys->SaveState();
	phys->SetOrigin(phys->GetOrigin() + axVec3(4.0f, 0.0f, 0.0f));
	phys->SetPushed(USERCMD_MSEC);
	Frames(1);
	EXPECT_NEAR(held->GetPushVelocity().x, 4.0f * 1000.0f / USERCMD_MSEC, 0.01f);
	Frames(1);
	EXPECT_EQ(held->GetPushVelocity(), axVec3(0.0f, 0.0f, 0.0f));
}

// A teleport lowers the weapon in hand; alone, the player lands on a floor
// within 16 units, in a network game it keeps the quarter-unit lift.
TEST_F(PlayerFrameTest, ATeleportLowersTheWeaponAndLandsOnTheFloorBelowOnlyAlone) {
	// The player stands on the floor, 5 units above the start.
	StartRoom("-300 0 -5");
	Frames(2);
	axWeapon *held = player->GetWeapon();
	ASSERT_NE(held, nullptr);
	const axVec3 floor = player->GetPhysics()->GetOrigin();
	ASSERT_FALSE(held->IsLowered());
	for (const bool network : {false, true}) {
		gameLocal.isMultiplayer = network;
		player->Teleport(floor + axVec3(8.0f, 0.0f, 10.0f), axAngles(0.0f, 90.0f, 0.0f), nullptr);
		gameLocal.isMultiplayer = false;
		EXPECT_TRUE(held->IsLowered()) << network;
		// The floor's trace stops a clip epsilon above it.
		EXPECT_NEAR(player->GetPhysics()->GetOrigin().z, floor.z + (network ? 10.25f : 0.25f), 0.01f) << network;
		EXPECT_NEAR(player->GetViewAngles().yaw, 90.0f, 0.01f) << network;
	}
}

// Alone, the spawn takes the gun choice of the user info and loads the
// armour's hit sound; a respawn wears the skin its spawn point gave.
TEST_F(PlayerFrameTest, TheSpawnTakesTheGunChoiceAndTheSpawnPointsSkin) {
	for (const char *show : {"0", "1"}) {
		gameLocal.userInfo[0].Set("ui_showGun", show);
		StartRoom();
		EXPECT_EQ(player->showGun, show[0] == '1') << show;
	}
	gameLocal.userInfo[0].Delete("ui_showGun");
	EXPECT_NE(declManager->FindSound("player_sounds_hitArmor", false), nullptr);
	player->spawnArgs.Set("spawn_skin", "skins/test/spawned");
	player->SpawnFromSpawnSpot();
	ASSERT_NE(player->playerSkin, nullptr);
	EXPECT_STREQ(player->playerSkin->GetName(), "skins/test/spawned");
	Frames(2);
	EXPECT_EQ(player->GetSkin(), player->playerSkin);
}

// Killing a spectator places him flying free; killing without damage makes
// the player a spectator above where he stood, to be respawned.
TEST_F(PlayerFrameTest, KillOfASpectatorAndWithoutDamage) {
	StartRoom();
	Frames(2);
	gameLocal.isMultiplayer = true;
	const axVec3 stood = Origin();
	player->Kill(false, true);
	EXPECT_TRUE(player->spectating);
	EXPECT_TRUE(player->respawnForced);
	EXPECT_GT(player->health, 0);
	EXPECT_NEAR(Origin().z, stood.z + 25.0f + player->EyeHeight(), 0.01f);

	player->SetOrigin(axVec3(0.0f, 0.0f, 40.0f));
	player->nextSpectateChange = 0;
	player->Kill(false, false);
	EXPECT_TRUE(player->spectating);
	EXPECT_GT(player->health, 0);
	// At the spawn point, raised by the view height and a little more.
	axVec3 spot;
	axAngles spotAngles;
	player->PickInitialSpawnPoint(spot, spotAngles);
	EXPECT_TRUE(Origin().Compare(spot + axVec3(0.0f, 0.0f, pm_normalviewheight.GetFloat() + 25.0f), 0.01f));
	EXPECT_EQ(player->nextSpectateChange, gameLocal.time + 500);
	gameLocal.isMultiplayer = false;
}

// A new life keeps nothing of the last one: its health pool, gib request,
// focus, notices and aim name all start afresh.
TEST_F(PlayerFrameTest, ARespawnClearsTheStateOfTheLastLife) {
	StartRoom();
	Frames(2);
	player->healthReserve = 40.0f;
	player->nextReservePulseTime = gameLocal.time + 500;
	player->healthPulse = true;
	player->gibDeath = player->gibsLaunched = true;
	player->gibsDirection.Set(1.0f, 0.0f, 0.0f);
	player->weaponChoiceTime = gameLocal.time + 150;
	player->talkCursor = 1;
	player->focusTime = gameLocal.time + 1000;
	player->tipUp = player->objectiveUp = true;
	player->scoreboardForced = player->isLeader = true;
	player->aimClient = player->lastAimClient = 3;
	player->aimFadeTime = player->aimChangeTime = gameLocal.time;
	player->aimHighlight = true;
	player->RestartAtSpawnPoint();
	EXPECT_EQ(player->healthReserve, 0.0f);
	EXPECT_EQ(player->nextReservePulseTime, 0);
	EXPECT_FALSE(player->healthPulse);
	EXPECT_FALSE(player->gibDeath || player->gibsLaunched);
	EXPECT_TRUE(player->gibsDirection.Compare(axVec3(0.0f, 0.0f, 0.0f)));
	EXPECT_EQ(player->weaponChoiceTime, 0);
	EXPECT_EQ(player->talkCursor, 0);
	EXPECT_EQ(player->focusTime, 0);
	EXPECT_FALSE(player->tipUp || player->objectiveUp);
	EXPECT_FALSE(player->scoreboardForced || player->isLeader);
	EXPECT_EQ(player->aimClient, -1);
	EXPECT_EQ(player->lastAimClient, -1);
	EXPECT_EQ(player->aimFadeTime, 0);
	EXPECT_EQ(player->aimChangeTime, 0);
	EXPECT_FALSE(player->aimHighlight);
}

} // namespace

namespace {

// The room drawn into a world that records the debug drawing.
class PlayerEnemiesTest : public axPlayerLevelTest {
protected:
	void SetUp() override {
		axPlayerLevelTest::SetUp();
		roomRenderWorld = &world;
	}
	axTableRenderWorld world;
};

// The enemies that chose the player are printed and boxed in red for a frame.
TEST_F(PlayerEnemiesTest, ShownEnemiesArePrintedAndBoxed) {
	StartRoom();
	game->SpawnPlayer(1);
	axPlayer *enemy = static_cast<axPlayer *>(gameLocal.entities[1]);
	ASSERT_NE(enemy, nullptr);
	enemy->EnemyNode().AddToEnd(player->EnemyList());
	g_showEnemies.SetBool(true);
	common->Clear();
	Frames(1);
	g_showEnemies.SetBool(false);
	EXPECT_NE(common->printed.find("enemy (1)'player2'\n1: enemies\n"), std::string::npos) << common->printed;
	const axBounds &b = enemy->GetPhysics()->GetBounds();
	const axVec3 &at = enemy->GetPhysics()->GetOrigin();
	bool boxed = false;
	for (const auto &box : world.bounds) {
		boxed |= box.color == kColorRed && box.start.Compare(b[0] + at - axVec3(2, 2, 2), 0.01f) &&
			box.end.Compare(b[1] + at + axVec3(2, 2, 2), 0.01f);
	}
	EXPECT_TRUE(boxed);
	enemy->EnemyNode().Remove();
}

// The players of these tests carry a spawn effect of their own.
class PlayerSpawnFxTest : public axPlayerLevelTest {
protected:
	void SetUp() override {
		fs.AddFile("fx/spawn_test.fx", "fx fx/spawn_test { { duration 10 } }\n");
		axPlayerLevelTest::SetUp();
	}
	int SpawnEffects() const {
		int count = 0;
		for (const axEntity *ent : gameLocal.entities) {
			count += ent && ent->IsType(axEntityFx::Type) && axStr::Compare(ent->spawnArgs.GetString("fx"), "fx/spawn_test") == 0;
		}
		return count;
	}
};

// In multiplayer a spawn shows the player's effect, once within a second,
// never for a spectator; single player shows none.
TEST_F(PlayerSpawnFxTest, ASpawnShowsTheEffectOnceASecondInMultiplayer) {
	const struct {
		bool multiplayer;
		bool spectating;
		int laterMsec;
		int effects;
	} cases[] = {
		{true, false, 0, 1}, {true, false, 500, 1}, {true, false, 1100, 2}, {true, true, 1100, 0}, {false, false, 1100, 0},
	};
	for (const auto &c : cases) {
		StartRoom();
		player->spawnArgs.Set("fx_spawn", "fx/spawn_test");
		player->lastSpawnFxTime = -9999;
		gameLocal.isMultiplayer = c.multiplayer;
		player->spectating = c.spectating;
		const axVec3 at = Origin();
		player->SpawnToPoint(at, axAngles(0.0f, 0.0f, 0.0f));
		Frames(c.laterMsec / USERCMD_MSEC);
		player->SpawnToPoint(at, axAngles(0.0f, 0.0f, 0.0f));
		EXPECT_EQ(SpawnEffects(), c.effects) << c.multiplayer << " " << c.spectating << " " << c.laterMsec;
		player->spectating = false;
		gameLocal.isMultiplayer = false;
	}
}

} // namespace

namespace {

TEST_F(axPlayerLevelTest, ALevelScriptReadsTheCommandThroughThePlayersEvents) {
	fs.AddFile("maps/test.script",
		"scriptEvent vector getMove();\n"
		"scriptEvent float getButtons();\n"
		"scriptEvent vector getViewAngles();\n"
		"scriptEvent float inPDA();\n"
		"void report() {\n"
		"	vector move = $player1.getMove();\n"
		"	if (move_x < 0 && move_y < 0 && move_z == 0) { sys.println(\"back and left\"); }\n"
		"	if ($player1.getButtons() == 2) { sys.println(\"running\"); }\n"
		"	vector view = $player1.getViewAngles();\n"
		"	if (view_y > 44 && view_y < 46) { sys.println(\"yaw 45\"); }\n"
		"	if (!$player1.inPDA()) { sys.println(\"no pda\"); }\n"
		"}\n"
		"void main() {}\n");
	StartRoom();
	cmd.forwardMove = -100;
	cmd.rightMove = -50;
	cmd.buttons = BUTTON_RUN;
	cmd.angles[1] = Angle(45.0f);
	Frames(2);
	common->Clear();
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "script report()");
	RunUntil(gameLocal.time + 2 * USERCMD_MSEC);
	EXPECT_EQ(common->printed, "back and left\nrunning\nyaw 45\nno pda\n");
}

TEST_F(PlayerFrameTest, TheNavigationFindsThePlayerInItsLastAreaOnTheGround) {
	// The two rooms' navigation lies over x 0-144 of the room's floor: room
	// 1 is x 0-64.
	StartRoom("32 32 0");
	fs.AddFile(TWO_ROOM_NAME, TWO_ROOM_AAS);
	axAASLocal aas;
	ASSERT_TRUE(aas.Init(TWO_ROOM_NAME, TWO_ROOM_CRC));
	gameLocal.aasList.Append(&aas);
	player->SetupAASLocations();
	axVec3 pos;
	int area = -1;
	player->GetAASLocation(&aas, pos, area);
	EXPECT_EQ(area, 1);
	EXPECT_NEAR(pos.x, 32.0f, 0.01f);
	EXPECT_NEAR(pos.z, 0.0f, 0.5f);
	// High in the air the last area on the ground stays.
	player->SetOrigin(axVec3(40, 32, 150));
	Frames(1);
	player->GetAASLocation(&aas, pos, area);
	EXPECT_EQ(area, 1);
	EXPECT_NEAR(pos.x, 32.0f, 0.01f);
	// A navigation the level does not hold, or none, finds no area.
	axAASLocal other;
	for (const axAAS *query : {static_cast<const axAAS *>(&other), static_cast<const axAAS *>(nullptr)}) {
		player->GetAASLocation(query, pos, area);
		EXPECT_EQ(area, 0);
		EXPECT_EQ(pos, Origin());
	}
	gameLocal.aasList.RemoveIndex(gameLocal.aasList.Num() - 1);
}

TEST_F(axPlayerLevelTest, StandingOnTheWorldSignalsItsTouchExceptOnAClient) {
	fs.AddFile("maps/test.script",
		"scriptEvent void onSignal(float signalNum, entity ent, string functionName);\n"
		"void touched() { sys.println(\"touched\"); }\n"
		"void watch() { sys.onSignal(0, $world, \"touched\"); }\n"
		"void main() {}\n");
	StartRoom("-300 0 0", "0", {{"name", "world"}});
	Land();
	const char *const watch = "script watch()";
	common->Clear();
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, watch);
	Frames(2);
	EXPECT_EQ(common->printed, "touched\n");
	// A client's prediction touches nothing.
	axTraceResult ground;
	std::memset(static_cast<void *>(&ground), 0, sizeof(ground));
	ground.c.entityNum = ENTITYNUM_WORLD;
	common->Clear();
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, watch);
	gameLocal.isClient = true;
	EXPECT_FALSE(player->Collide(ground, axVec3::origin));
	gameLocal.isClient = false;
	EXPECT_EQ(common->printed, "");
	EXPECT_FALSE(player->Collide(ground, axVec3::origin));
	RunUntil(gameLocal.time + USERCMD_MSEC);
	EXPECT_EQ(common->printed, "touched\n");
}

} // namespace
