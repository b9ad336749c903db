// Monsters' attacks: projectiles, melee, flashes, damage events and positions.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "framework/CmdSystem.h"
#include "game/GameLocal.h"
#include "game/entities/player/Player.h"
#include "game/entities/projectile/Projectile.h"
#include "game/framework/GameCVars.h"
#include "game/physics/Physics_RigidBody.h"
#include "tests/game/ai/AIRoutedTest.h"

namespace {

// A projectile box of -4..4, flying straight; a claw; a thing that is no projectile.
const char *const attackDecls =
	"entityDef projectile_box { \"spawnclass\" \"axProjectile\" \"mins\" \"-4 -4 -4\" \"maxs\" \"4 4 4\" "
	"\"mass\" \"1\" \"fuse\" \"4\" \"velocity\" \"400 0 0\" \"gravity\" \"0\" }\n"
	"entityDef projectile_nothing { \"spawnclass\" \"axNoSuchClass\" }\n"
	"entityDef projectile_not { \"spawnclass\" \"axTestEntity\" }\n"
	"entityDef damage_test_claw { \"damage\" \"12\" \"kickDir\" \"1 0 0\" \"snd_hit\" \"tone\" "
	"\"snd_miss\" \"footstep\" \"knockback\" \"0\" }\n"
	"entityDef damage_test_blast { \"damage\" \"64\" \"radius\" \"44\" \"push\" \"0\" \"knockback\" \"0\" }\n"
	"entityDef ai_shooter { \"inherit\" \"ai_test\" \"def_projectile\" \"projectile_box\" "
	"\"attack_accuracy\" \"0\" \"use_aas\" \"aas_none\" }\n";

class AIAttackTest : public AIEntityTest {
protected:
	void SetUp() override {
		AIEntityTest::SetUp();
		AddDecls("def/ai_attack_test.def", attackDecls);
		// The room's materials went with the files read again.
		gameLocal.clip.Shutdown();
		collisionModelManager->FreeMap();
		LoadRoom();
		g_skill.SetInteger(1);
	}
	void TearDown() override {
		g_skill.SetInteger(1);
		AIEntityTest::TearDown();
	}
	axForgedAI *Shooter(const char *name, std::initializer_list<std::pair<const char *, const char *>> args = {}) {
		return static_cast<axForgedAI *>(SpawnActor(name, args, "ai_shooter"));
	}
	// A second monster to aim at and strike.
	// The player as the game spawns one, in the vorn's body, with the keys,
	// at a start spot of its own.
	axPlayer *VornPlayer(std::initializer_list<std::pair<const char *, const char *>> keys = {}) {
		EXPECT_NE(SpawnArgs({{"classname", "info_player_start"}, {"origin", "-100 0 1"}}), nullptr);
		axDict args;
		args.Set("classname", "player_vornmarine");
		args.Set("name", "player1");
		args.Set("model", "monster_vorn");
		args.Set("bone_hips", "hips");
		args.Set("bone_chest", "chest");
		args.Set("bone_head", "head");
		for (const auto &kv : keys) {
			args.Set(kv.first, kv.second);
		}
		args.SetInt("spawn_entnum", gameLocal.localClientNum);
		axEntity *ent = nullptr;
		EXPECT_EQ(SpawnError(args, &ent), "");
		return static_cast<axPlayer *>(ent);
	}
	axForgedAI *Target(const char *origin) {
		return SpawnAI("target", {{"origin", origin}, {"use_aas", "aas_none"}});
	}
	static float YawOf(const axVec3 &v) { return v.ToYaw(); }
	// The flight direction of a launched projectile.
	static axVec3 Flight(axEntity *proj) {
		axVec3 v = proj->GetPhysics()->GetLinearVelocity();
		v.Normalize();
		return v;
	}
	// The projectiles in the entity table.
	static std::vector<axProjectile *> Projectiles() {
		std::vector<axProjectile *> out;
		for (axEntity *ent : gameLocal.entities) {
			if (ent && ent->IsType(axProjectile::Type)) {
				out.push_back(static_cast<axProjectile *>(ent));
			}
		}
		return out;
	}
	std::vector<std::string> &Sounds(axEntity *ent) {
		return soundWorld.Emitter(ent->GetSoundEmitter()->Index())->calls;
	}
	// Frames of the monster's mover alone: without a player in sight it
	// would lie dormant.
	static void Moves(axAI *ai, int count) {
		for (int i = 0; i < count; i++) {
			gameLocal.time += USERCMD_MSEC;
			ai->RunMover();
		}
	}
	// A player body in its slot that melee can reach.
	axPlayer *Player(const axVec3 &origin, int health) {
		axPlayer *player = Spawn<axPlayer>(gameLocal.localClientNum, "player");
		// A serial as the spawn gives one: 0 is no entity.
		gameLocal.spawnIds[player->entityNumber] = gameLocal.spawnCount++;
		player->physicsObject.SetSelf(player);
		player->BuildBodyClipModel();
		player->SetPhysics(&player->physicsObject);
		player->GetPhysics()->SetOrigin(origin);
		player->health = health;
		player->flags.takedamage = true;
		return player;
	}
};

TEST_F(AIAttackTest, SpawnMeasuresTheProjectileAndKeepsNone) {
	axForgedAI *ai = Shooter("shooter");
	ASSERT_NE(ai, nullptr);
	// The corner of the -4..4 box, not its face.
	EXPECT_NEAR(ai->GetProjectileRadius(), 6.93f, 0.01f);
	EXPECT_FLOAT_EQ(ai->GetProjectileSpeed(), 400.0f);
	EXPECT_EQ(ai->GetProjectile(), nullptr);
	EXPECT_TRUE(Projectiles().empty());

	const struct {
		const char *projectile;
		const char *error;
	} cases[] = {
		{"projectile_nothing", "Could not spawn entityDef 'projectile_nothing'"},
		{"projectile_not", "'axTestEntity' is not an axProjectile"},
	};
	for (const auto &c : cases) {
		axDict dict;
		dict.Set("classname", "ai_shooter");
		dict.Set("name", c.projectile);
		dict.Set("def_projectile", c.projectile);
		EXPECT_EQ(SpawnError(dict), c.error) << c.projectile;
	}
}

// Leaves the stack below the caller filled with bytes that read as NaN, as
// a call before may leave it.
[[gnu::noinline]] void SoilTheStack() {
	volatile unsigned char soil[16384];
	for (size_t i = 0; i < sizeof(soil); i++) {
		soil[i] = 0xff;
	}
}

// Without a muzzle joint the projectile is made along the monster's forward,
// whatever the stack held: a count of 0 keeps it made and unfired.
TEST_F(AIAttackTest, AProjectileWithoutAMuzzleJointIsMadeAlongTheForward) {
	axForgedAI *ai = Shooter("shooter");
	ASSERT_NE(ai, nullptr);
	ai->spawnArgs.Set("num_projectiles", "0");
	SoilTheStack();
	EXPECT_EQ(ai->LaunchProjectile("", nullptr, false), nullptr);
	const std::vector<axProjectile *> held = Projectiles();
	ASSERT_EQ(held.size(), 1u);
	const axVec3 forward = axAngles(0.0f, ai->GetCurrentYaw(), 0.0f).ToForward();
	const axMat3 expected = axProjectile::AxisFromDirection(forward);
	EXPECT_TRUE(held[0]->GetPhysics()->GetAxis().Compare(expected, 0.001f))
		<< held[0]->GetPhysics()->GetAxis().ToString();
}

TEST_F(AIAttackTest, LaunchesSpreadWobbleAndConeAsTheKeysSay) {
	axForgedAI *ai = Shooter("shooter");
	ASSERT_NE(ai, nullptr);
	axEntity *target = Target("150 150 1");
	const axVec3 muzzleAhead = ai->GetPhysics()->GetOrigin();
	struct launchCase_t {
		const char *name;
		const char *count;
		const char *spread;
		const char *accuracy;
		float targetYaw;  // relative to the current yaw; 999: the target entity
		bool clamp;
		float expectYaw;  // 999: along the prediction
		float within;
	};
	const launchCase_t cases[] = {
		{"three, no spread", "3", "0", "0", 999.0f, false, 999.0f, 0.005f},
		{"three, spread 10", "3", "10", "0", 999.0f, false, 999.0f, 10.0f},
		{"left 120 clamped", "1", "0", "0", 120.0f, true, 70.0f, 0.0f},
		{"right 120 clamped", "1", "0", "0", -120.0f, true, -70.0f, 0.0f},
	};
	for (const launchCase_t &c : cases) {
		ai->spawnArgs.Set("num_projectiles", c.count);
		ai->spawnArgs.Set("projectile_spread", c.spread);
		ai->spawnArgs.Set("attack_accuracy", c.accuracy);
		axEntity *aimAt = target;
		if (c.targetYaw != 999.0f) {
			const axVec3 dir = axAngles(0.0f, ai->GetCurrentYaw() + c.targetYaw, 0.0f).ToMat3()[0];
			target->GetPhysics()->SetOrigin(muzzleAhead + dir * 200.0f);
		} else {
			target->GetPhysics()->SetOrigin(axVec3(150, 150, 1));
		}
		const size_t before = Projectiles().size();
		axProjectile *last = ai->LaunchProjectile("", aimAt, c.clamp);
		ASSERT_NE(last, nullptr) << c.name;
		axVec3 predicted;
		ai->GetAimDir(last->GetPhysics()->GetOrigin(), aimAt, ai, predicted);
		// The launch goes through angles.
		predicted = predicted.ToAngles().ToMat3()[0];
		std::vector<axProjectile *> all = Projectiles();
		EXPECT_EQ(all.size() - before, static_cast<size_t>(atoi(c.count))) << c.name;
		for (axProjectile *proj : all) {
			if (proj->GetProjectileState() != LAUNCHED) {
				continue;
			}
			const axVec3 flight = Flight(proj);
			if (c.expectYaw == 999.0f) {
				// Through the cross product: an acos near 1 is float noise.
				const float degrees =
					axMath::RAD2DEG * std::atan2(flight.Cross(predicted).Length(), flight * predicted);
				EXPECT_LE(degrees, c.within) << c.name;
			} else {
				EXPECT_NEAR(axMath::AngleNormalize180(flight.ToYaw() - ai->GetCurrentYaw()), c.expectYaw, 0.01f)
					<< c.name;
			}
			proj->PostEventMS(&EV_Remove, 0);
		}
		axEvent::ServiceEvents();
	}

	// None asked for: none fired, one held, the flash time still set.
	ai->spawnArgs.Set("num_projectiles", "0");
	gameLocal.time += 100;
	EXPECT_EQ(ai->LaunchProjectile("", target, false), nullptr);
	EXPECT_NE(ai->GetProjectile(), nullptr);
	EXPECT_EQ(ai->GetLastAttackTime(), gameLocal.time);
}

TEST_F(AIAttackTest, AGunInsideAWallFiresFromWhereTheBoxStops) {
	// The muzzle 14 units ahead lies inside the room's wall at x 256.
	axForgedAI *ai = Shooter("walled", {{"origin", "245 0 1"}, {"mins", "-6 -6 0"}, {"maxs", "6 6 72"}});
	ASSERT_NE(ai, nullptr);
	axVec3 muzzle;
	axMat3 axis;
	ai->GetMuzzle("", muzzle, axis);
	ASSERT_GT(muzzle.x, 256.0f);
	axProjectile *proj = ai->LaunchProjectile("", nullptr, false);
	ASSERT_NE(proj, nullptr);
	// The box of 4 stops at the wall's face; the body's box shrunk by it starts at 247.
	EXPECT_NEAR(proj->GetPhysics()->GetOrigin().x, 252.0f, 0.3f);
}

TEST_F(AIAttackTest, ProjectilesBeyondTheFreeSlotsAreSkippedAndSaidSo) {
	axForgedAI *ai = Shooter("crowded");
	ASSERT_NE(ai, nullptr);
	ai->spawnArgs.Set("num_projectiles", "3");
	// One slot left below the world.
	gameLocal.firstFreeIndex = ENTITYNUM_WORLD - 1;
	common->Clear();
	EXPECT_NE(ai->LaunchProjectile("", nullptr, false), nullptr);
	EXPECT_EQ(Projectiles().size(), 1u);
	EXPECT_NE(common->printed.find("2 of the 3 projectiles of 'crowded' skipped: the entity table is full\n"),
		std::string::npos);
}

TEST_F(AIAttackTest, TheFlashLightsTheJointUntilItsTimeAndSkipsAJointTheSkeletonLacks) {
	axForgedAI *ai = Shooter("flasher", {{"flashRadius", "120"}, {"flashTime", "0.15"}, {"flashColor", "0.4 1 0.3"}});
	ASSERT_NE(ai, nullptr);
	gameLocal.gameRenderWorld = &renderWorld;
	ai->ForgeFlashJoint(ai->GetAnimator()->GetJointHandle("head"));
	ai->TriggerWeaponEffects(axVec3(0, 0, 0));
	ASSERT_NE(ai->GetMuzzleFlashHandle(), -1);
	const int end = gameLocal.time + 150;
	gameLocal.time = end - 1;
	ai->UpdateMuzzleFlash();
	EXPECT_NE(ai->GetMuzzleFlashHandle(), -1);
	gameLocal.time = end;
	ai->UpdateMuzzleFlash();
	EXPECT_EQ(ai->GetMuzzleFlashHandle(), -1);

	// A skeleton changed under the monster: the flash is skipped.
	ai->ForgeFlashJoint(ai->GetAnimator()->NumJoints());
	ai->TriggerWeaponEffects(axVec3(0, 0, 0));
	EXPECT_EQ(ai->GetMuzzleFlashHandle(), -1);
}

TEST_F(AIAttackTest, MeleeReachNeedsRangeAndAClearLineBetweenTheEyes) {
	axForgedAI *ai = SpawnAI("clawer", {{"origin", "-150 150 1"}, {"use_aas", "aas_none"}});
	ASSERT_NE(ai, nullptr);
	axForgedAI *enemyEnt = Target("-90 150 1");
	ai->ProcessEvent(axEventDef::FindEvent("setEnemy"), OrNone(enemyEnt));
	const struct {
		const char *name;
		float range;
		axVec3 self;
		axVec3 enemyPos;
		bool reach;
	} cases[] = {
		{"60 away, range 64", 64.0f, axVec3(-150, 150, 1), axVec3(-90, 150, 1), true},
		{"range 0", 0.0f, axVec3(-150, 150, 1), axVec3(-90, 150, 1), false},
		{"out of reach", 64.0f, axVec3(-150, 150, 1), axVec3(0, 150, 1), false},
		{"a wall between the eyes", 80.0f, axVec3(-230, 0, 1), axVec3(-300, 0, 1), false},
	};
	for (const auto &c : cases) {
		ai->SetMeleeRange(c.range);
		ai->GetPhysics()->SetOrigin(c.self);
		enemyEnt->GetPhysics()->SetOrigin(c.enemyPos);
		EXPECT_EQ(ai->TestMelee(), c.reach) << c.name;
		EXPECT_EQ(Call(ai, "testMeleeAttack"), c.reach ? 1.0f : 0.0f) << c.name;
	}
}

TEST_F(AIAttackTest, AnAttackWindowStrikesOnceAndNotAtAll) {
	axForgedAI *ai = SpawnAI("clawer", {{"origin", "-150 150 1"}, {"use_aas", "aas_none"}});
	ASSERT_NE(ai, nullptr);
	axForgedAI *enemyEnt = Target("-90 150 1");
	ai->ProcessEvent(axEventDef::FindEvent("setEnemy"), OrNone(enemyEnt));
	const int health = enemyEnt->health;

	// Closed before the enemy came in reach: no blow.
	enemyEnt->GetPhysics()->SetOrigin(axVec3(100, 150, 1));
	Call(ai, "attackBegin", "damage_test_claw");
	EXPECT_EQ(ai->GetLastAttackTime(), gameLocal.time);
	Moves(ai, 2);
	Call(ai, "attackEnd");
	enemyEnt->GetPhysics()->SetOrigin(axVec3(-90, 150, 1));
	Moves(ai, 2);
	EXPECT_EQ(enemyEnt->health, health);

	// Open in reach: one blow, and the window shuts.
	Call(ai, "attackBegin", "damage_test_claw");
	Moves(ai, 5);
	EXPECT_LT(enemyEnt->health, health);
	EXPECT_EQ(health - enemyEnt->health, 12);
	EXPECT_EQ(ai->GetAttack(), "");

	// One that takes no damage is missed and the window stays.
	Call(ai, "attackBegin", "damage_test_claw");
	Call(ai, "ignoreDamage");
	enemyEnt->flags.takedamage = false;
	ai->DirectDamage("damage_test_claw", enemyEnt);
	EXPECT_EQ(ai->GetAttack(), "damage_test_claw");
	EXPECT_EQ(Sounds(ai).back(), "start footstep 13 0");
}

// The monsters go with their projectiles, all but those named.
TEST_F(AIAttackTest, KillMonstersRemovesEveryMonsterButThoseNamed) {
	InitGameConsoleCommands();
	ASSERT_NE(SpawnAI("gone", {{"origin", "-150 150 1"}, {"use_aas", "aas_none"}}), nullptr);
	axForgedAI *kept = SpawnAI("kept", {{"origin", "150 150 1"}, {"use_aas", "aas_none"}});
	ASSERT_NE(kept, nullptr);
	Player(axVec3(-100, 150, 1), 10);
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "killMonsters kept");
	axEvent::ServiceEvents();
	EXPECT_EQ(gameLocal.FindEntity("gone"), nullptr);
	EXPECT_EQ(gameLocal.FindEntity("kept"), kept);
}

TEST_F(AIAttackTest, ALethalBlowAtSkillOneMissesOnSavingThrows) {
	axForgedAI *ai = SpawnAI("clawer", {{"origin", "-150 150 1"}, {"use_aas", "aas_none"}});
	ASSERT_NE(ai, nullptr);
	axPlayer *player = Player(axVec3(-100, 150, 1), 10);
	ai->ProcessEvent(axEventDef::FindEvent("setEnemy"), OrNone(player));
	ASSERT_EQ(ai->GetEnemy(), player);
	ASSERT_TRUE(ai->TestMelee());
	gameLocal.time = 10000;
	const int start = gameLocal.time;
	const struct {
		int skill;
		int at;
		bool saved;
	} cases[] = {
		{1, 0, true},
		{1, 500, true},
		{1, 2000, false},
	};
	for (const auto &c : cases) {
		g_skill.SetInteger(c.skill);
		gameLocal.time = start + c.at;
		player->health = 10;
		common->Clear();
		EXPECT_EQ(Call(ai, "attackMelee", "damage_test_claw"), c.saved ? 0.0f : 1.0f) << c.at;
		EXPECT_EQ(common->printed.find("Saving throw.\n") != std::string::npos, c.saved) << c.at;
	}
	EXPECT_EQ(player->lastSavingThrowTime, start);
	// At skill 2 no throw is made.
	g_skill.SetInteger(2);
	player->lastSavingThrowTime = 0;
	gameLocal.time = start + 20000;
	player->health = 10;
	common->Clear();
	EXPECT_EQ(Call(ai, "attackMelee", "damage_test_claw"), 1.0f);
	EXPECT_EQ(common->printed.find("Saving throw."), std::string::npos);
}

TEST_F(AIAttackTest, ThePlayersFramesLinkTheCombatModelThatShotsAndClawsFind) {
	// The player as the game spawns one, in the vorn's body. A projectile's
	// clip mask leaves out the body's box: shots find a player only by the
	// render model's clip model, as they find a monster.
	axPlayer *player = VornPlayer();
	ASSERT_NE(player, nullptr);
	ASSERT_NE(player->GetCombatModel(), nullptr);
	EXPECT_EQ(player->GetCombatModel()->GetContents(), CONTENTS_RENDERMODEL);
	const auto touching = [](const axVec3 &at) {
		axEntity *list[8];
		const int n = gameLocal.clip.EntitiesTouchingBounds(
			axBounds(at - axVec3(4, 4, 4), at + axVec3(4, 4, 4)), CONTENTS_RENDERMODEL, list, 8);
		return std::vector<axEntity *>(list, list + n);
	};
	gameLocalObject.RunFrame(nullptr);
	EXPECT_EQ(touching(axVec3(-100, 0, 40)), std::vector<axEntity *>{player});
	// It goes where the player goes.
	player->SetOrigin(axVec3(-100, 120, 1));
	gameLocalObject.RunFrame(nullptr);
	EXPECT_EQ(touching(axVec3(-100, 0, 40)), std::vector<axEntity *>{});
	EXPECT_EQ(touching(axVec3(-100, 120, 40)), std::vector<axEntity *>{player});
}

// Monsters aim at the player's chest, then its head, as the joints stand
// moved to where the player was last seen; a player body without those
// joints answers as any actor.
TEST_F(AIAttackTest, ThePlayerGivesItsChestThenItsHeadToAimAt) {
	axPlayer *player = VornPlayer();
	ASSERT_NE(player, nullptr);
	const auto joint = [player](const char *name) {
		axVec3 origin;
		axMat3 axis;
		EXPECT_TRUE(player->GetJointWorldTransform(player->GetAnimator()->GetJointHandle(name), gameLocal.time,
			origin, axis));
		return origin;
	};
	const axVec3 seen = player->GetPhysics()->GetOrigin() + axVec3(40, -30, 8);
	axVec3 first, second;
	player->GetAIAimTargets(seen, first, second);
	EXPECT_TRUE(first.Compare(joint("chest") + axVec3(40, -30, 8), 1e-3f)) << first.ToString();
	EXPECT_TRUE(second.Compare(joint("head") + axVec3(40, -30, 8), 1e-3f)) << second.ToString();
	EXPECT_GT(second.z, first.z);
	// The local client's slot goes to a player body without a skeleton.
	delete player;

	axPlayer *body = Player(axVec3(-100, 150, 1), 10);
	axVec3 actorFirst, actorSecond;
	body->axActor::GetAIAimTargets(seen, actorFirst, actorSecond);
	body->GetAIAimTargets(seen, first, second);
	EXPECT_EQ(first, actorFirst);
	EXPECT_EQ(second, actorSecond);
}

// With "af_push_moveables" the figure, posed as the animation stands,
// pushes what its bodies touch away at 100 units a second; while a melee
// attack runs it strikes a touched actor instead, once however many of its
// bodies touch it.
TEST_F(AIAttackTest, TheFigurePushesWhatItTouchesAndStrikesAnActorOnce) {
	axForgedAI *ai = SpawnAI("pusher", {{"origin", "0 0 1"}, {"use_aas", "aas_none"}, {"af_push_moveables", "1"}});
	ASSERT_NE(ai, nullptr);
	ASSERT_TRUE(ai->GetAF().IsLoaded());
	// Spawn poses the pushing figure and makes its bodies solid; a figure
	// that does not push stays out of the clip world until it falls.
	EXPECT_TRUE(ai->GetAF().GetPhysics()->GetBody(0)->GetClipModel()->IsEnabled());
	axForgedAI *still = SpawnAI("still", {{"origin", "0 200 1"}, {"use_aas", "aas_none"}});
	ASSERT_NE(still, nullptr);
	ASSERT_TRUE(still->GetAF().IsLoaded());
	EXPECT_FALSE(still->GetAF().GetPhysics()->GetBody(0)->GetClipModel()->IsEnabled());
	ai->GetAF().ChangePose(ai, gameLocal.time);
	const axVec3 chest = ai->GetAF().GetPhysics()->GetBody(0)->GetClipModel()->GetOrigin();
	axEntity *crate = Spawn(400, "crate");
	axPhysics_RigidBody body;
	body.SetSelf(crate);
	body.SetClipBox(axBounds(axVec3(-4, -4, -4), axVec3(4, 4, 4)), 1.0f);
	body.SetContents(CONTENTS_SOLID);
	body.SetOrigin(chest + axVec3(3, 0, 0));
	crate->SetPhysics(&body);
	axForgedAI *target = Target("20 0 1");
	const int health = target->health;

	ai->PushWithAF();
	EXPECT_NEAR(body.GetLinearVelocity().Length(), 100.0f, 0.01f);
	EXPECT_NEAR(target->GetPhysics()->GetLinearVelocity().Length(), 100.0f, 0.01f);
	EXPECT_EQ(target->health, health);

	body.SetLinearVelocity(axVec3::origin);
	Call(ai, "attackBegin", "damage_test_claw");
	ai->PushWithAF();
	EXPECT_EQ(target->health, health - 12);
	EXPECT_NEAR(body.GetLinearVelocity().Length(), 100.0f, 0.01f) << "a crate is pushed during an attack too";
	crate->SetPhysics(nullptr);

	// Loaded from a save, the pushing figure is solid again; the other not.
	const std::vector<axEntity *> restored = SaveAndRestoreEntities({ai, still});
	EXPECT_TRUE(static_cast<axForgedAI *>(restored[0])->GetAF().GetPhysics()->GetBody(0)->GetClipModel()->IsEnabled());
	EXPECT_FALSE(static_cast<axForgedAI *>(restored[1])->GetAF().GetPhysics()->GetBody(0)->GetClipModel()->IsEnabled());
}

// While the local player's statistics screen is open no monster thinks:
// an outside turn waits, and is taken once the screen closes.
TEST_F(AIAttackTest, NoMonsterThinksBehindTheStatisticsScreen) {
	axForgedAI *ai = SpawnAI("paused", {{"turn_rate", "0"}});
	ASSERT_NE(ai, nullptr);
	ai->flags.neverDormant = true;
	axPlayer *player = Player(axVec3(-100, 0, 1), 100);
	ai->SetYaws(10.0f, 10.0f);
	ai->SetDeltaViewAngles(axAngles(0.0f, 30.0f, 0.0f));
	player->statsScreenOpen = true;
	ai->Think();
	EXPECT_EQ(ai->GetDeltaViewAngles().yaw, 30.0f);
	EXPECT_EQ(ai->GetCurrentYaw(), 10.0f);
	player->statsScreenOpen = false;
	ai->Think();
	EXPECT_EQ(ai->GetDeltaViewAngles().yaw, 0.0f);
	EXPECT_EQ(ai->GetCurrentYaw(), 40.0f);
}

// A player whose body has a figure falls as a ragdoll when it dies: its
// model is drawn where the figure lies, the view leaves the body and the
// respawn waits 3 to 13 seconds; respawned it stands in its own physics.
TEST_F(AIAttackTest, APlayerWithAFigureDiesAsARagdollAndRespawnsStanding) {
	axPlayer *player = VornPlayer({{"ragdoll", "vorn"}});
	ASSERT_NE(player, nullptr);
	ASSERT_TRUE(player->GetAF().IsLoaded());
	pm_modelView.SetInteger(2);
	player->health = 0;
	player->Killed(nullptr, nullptr, 10, axVec3(1, 0, 0), -1);
	EXPECT_TRUE(player->GetAF().IsActive());
	EXPECT_EQ(player->GetPhysics(), player->GetAF().GetPhysics());
	EXPECT_EQ(pm_modelView.GetInteger(), 0);
	EXPECT_EQ(player->minRespawnTime, gameLocal.time + 3000);
	EXPECT_EQ(player->maxRespawnTime, gameLocal.time + 13000);
	axVec3 origin, figureOrigin;
	axMat3 axis, figureAxis;
	EXPECT_TRUE(player->GetPhysicsToVisualTransform(origin, axis));
	player->GetAF().GetPhysicsToVisualTransform(figureOrigin, figureAxis);
	EXPECT_EQ(origin, figureOrigin);
	EXPECT_EQ(axis, figureAxis);
	// The dead player's frames run the figure, not the player's physics.
	for (int i = 0; i < 10; i++) {
		gameLocalObject.RunFrame(nullptr);
	}
	EXPECT_EQ(player->GetPhysics(), player->GetAF().GetPhysics());
	EXPECT_TRUE(player->GetAF().IsActive());

	player->health = 100;
	player->SpawnFromSpawnSpot();
	EXPECT_FALSE(player->GetAF().IsActive());
	EXPECT_EQ(player->GetPhysics(), player->GetPlayerPhysics());
}

// A blow god mode takes whole still settles the living player's figure.
TEST_F(AIAttackTest, AHarmlessBlowSettlesThePlayersFigure) {
	axPlayer *player = VornPlayer({{"ragdoll", "vorn"}});
	ASSERT_NE(player, nullptr);
	ASSERT_TRUE(player->GetAF().IsLoaded());
	// The spawn's immunity runs out first.
	for (int i = 0; i < 10; i++) {
		gameLocalObject.RunFrame(nullptr);
	}
	ASSERT_FALSE(player->GetAF().GetPhysics()->IsAtRest());
	const int health = player->health;
	player->godmode = true;
	player->Damage(player, player, axVec3(1, 0, 0), "damage_test_claw", 1.0f, -1);
	player->godmode = false;
	EXPECT_EQ(player->health, health);
	EXPECT_TRUE(player->GetAF().GetPhysics()->IsAtRest());
}

// A player's head is hidden from its own view like its body, and an
// influence's skin starts the head's skin animation when it comes.
TEST_F(AIAttackTest, APlayersHeadIsHiddenInItsViewAndAnInfluenceSkinStartsItsTimeNow) {
	axPlayer *player = VornPlayer({{"def_head", "monster_vorn"}, {"head_joint", "neck"}});
	ASSERT_NE(player, nullptr);
	ASSERT_NE(player->GetHead(), nullptr);
	for (int i = 0; i < 10; i++) {
		gameLocalObject.RunFrame(nullptr);
	}
	ASSERT_GT(gameLocal.time, 0);
	// The player's own view shows neither its body nor its head, and the
	// body stands where its physics is.
	EXPECT_EQ(player->GetHead()->GetRenderEntity()->suppressSurfaceInView, player->entityNumber + 1);
	EXPECT_TRUE(player->GetHead()->GetRenderEntity()->noSelfShadow);
	EXPECT_TRUE(player->GetAnimator()->GetRemoveOriginOffset());
	player->SetInfluenceView(nullptr, "skins/influence_test", 0.0f, nullptr);
	EXPECT_FLOAT_EQ(player->GetHead()->GetRenderEntity()->shaderParms[SHADERPARM_TIMEOFFSET],
		-static_cast<float>(gameLocal.time) * 0.001f);
	player->SetInfluenceView(nullptr, nullptr, 0.0f, nullptr);
}

// The skin the level gives a player's body stays on it from frame to frame.
TEST_F(AIAttackTest, APlayerKeepsTheSkinItsLevelGaveIt) {
	axPlayer *player = VornPlayer({{"skin", "skins/test/level_given"}});
	ASSERT_NE(player, nullptr);
	const axDeclSkin *given = player->GetSkin();
	ASSERT_NE(given, nullptr);
	for (int i = 0; i < 3; i++) {
		gameLocalObject.RunFrame(nullptr);
	}
	EXPECT_EQ(player->GetSkin(), given);
}

TEST_F(AIAttackTest, DirectDamageHandedNoneStrikesTheEnemy) {
	axForgedAI *ai = SpawnAI("clawer", {{"origin", "-150 150 1"}, {"use_aas", "aas_none"}});
	ASSERT_NE(ai, nullptr);
	axForgedAI *enemyEnt = Target("-90 150 1");
	const int health = enemyEnt->health;
	// No enemy: nothing.
	axEntity *none = nullptr;
	ai->ProcessEvent(axEventDef::FindEvent("directDamage"), none, "damage_test_claw");
	EXPECT_EQ(enemyEnt->health, health);
	ai->ProcessEvent(axEventDef::FindEvent("setEnemy"), OrNone(enemyEnt));
	ai->ProcessEvent(axEventDef::FindEvent("directDamage"), none, "damage_test_claw");
	EXPECT_EQ(enemyEnt->health, health - 12);
}

TEST_F(AIAttackTest, EventsReportTheirFaultsWordForWord) {
	axForgedAI *shooter = nullptr;
	axForgedAI *plain = nullptr;
	// Each error drops the room with its monsters: the next case has new ones.
	const auto spawn = [&] {
		shooter = Shooter("shooter");
		plain = SpawnAI("plain", {{"use_aas", "aas_none"}, {"def_projectile", ""}});
		ASSERT_NE(shooter, nullptr);
		ASSERT_NE(plain, nullptr);
	};
	const struct {
		bool byShooter;
		std::function<std::string(axForgedAI *, axForgedAI *)> call;
		const char *error;
	} errors[] = {
		{true, [](axForgedAI *ai, axForgedAI *) { return CallError(ai, "attackMissile", "no_joint"); },
			"Unknown joint 'no_joint' on ai_shooter"},
		{true, [](axForgedAI *ai, axForgedAI *) { return CallError(ai, "canHitEnemyFromJoint", "no_joint"); }, ""},
		{false, [](axForgedAI *ai, axForgedAI *) { return CallError(ai, "attackMelee", "no_melee"); },
			"Unknown melee 'no_melee'"},
		{false, [](axForgedAI *ai, axForgedAI *) { return CallError(ai, "attackBegin", "no_melee"); }, ""},
		{false,
			[](axForgedAI *ai, axForgedAI *other) {
				return CallError(ai, "directDamage", static_cast<axEntity *>(other), "no_damage");
			},
			"Unknown damage def 'no_damage' on 'plain'"},
		{true,
			[](axForgedAI *ai, axForgedAI *) { return CallError(ai, "meleeAttackToJoint", "no_joint", "damage_test_claw"); },
			"Unknown joint 'no_joint' on ai_shooter"},
	};
	for (const auto &c : errors) {
		if (!plain) {
			spawn();
		}
		EXPECT_EQ(c.byShooter ? c.call(shooter, plain) : c.call(plain, shooter), c.error);
		if (*c.error) {
			StartAgain();
			shooter = plain = nullptr;
		}
	}
	spawn();

	common->Clear();
	EXPECT_EQ(CallEntity(plain, "createMissile", ""), -1);
	EXPECT_EQ(CallEntity(plain, "launchMissile", axVec3(0, 0, 0), axVec3(0, 0, 0)), -1);
	EXPECT_EQ(CallEntity(plain, "attackMissile", ""), -1);
	const std::vector<std::string> noProjectile(3, "plain (ai_test) doesn't have a projectile specified");
	EXPECT_EQ(common->warnings, noProjectile);

	common->Clear();
	shooter->ProcessEvent(axEventDef::FindEvent("fireMissileAtTarget"), "", "nobody");
	EXPECT_EQ(common->warnings, std::vector<std::string>{"Entity 'nobody' not found for 'fireMissileAtTarget'"});

	common->Clear();
	developer.SetBool(true);
	EXPECT_EQ(Call(plain, "testAnimMove", "no_anim"), 0.0f);
	developer.SetBool(false);
	EXPECT_EQ(common->devWarnings, std::vector<std::string>{"missing 'no_anim' animation on 'plain' (ai_test)"});
}

TEST_F(AIAttackTest, AJointStrikeHitsOnlyAnActorBetweenTheEyesAndTheJoint) {
	axForgedAI *ai = SpawnAI("striker", {{"use_aas", "aas_none"}});
	ASSERT_NE(ai, nullptr);
	axVec3 hand;
	axMat3 axis;
	ASSERT_TRUE(ai->GetJointWorldTransform(ai->GetAnimator()->GetJointHandle("hand_right"), gameLocal.time, hand, axis));
	const axVec3 eye = ai->GetEyePosition();
	// A body beside the monster reaching over the hand but not the eyes, or
	// the same on the other side.
	axVec3 side = hand - eye;
	side.z = 0.0f;
	side.Normalize();
	const axBounds box(axVec3(-16, -16, 0), axVec3(16, 16, 72));
	const axVec3 over = axVec3(hand.x, hand.y, 1.0f) + side * 12.0f;
	const axVec3 across = axVec3(eye.x, eye.y, 1.0f) * 2.0f - over;
	ASSERT_TRUE((box + over).ContainsPoint(hand));
	ASSERT_FALSE((box + over).ContainsPoint(eye));
	const struct {
		const char *name;
		bool actor;
		axVec3 origin;
		int hits;
	} cases[] = {
		{"an actor over the hand", true, over, 1},
		{"a solid thing over the hand", false, over, 0},
		{"an actor on the other side", true, across, 0},
	};
	int slot = 90;
	for (const auto &c : cases) {
		axEntity *victim = nullptr;
		if (c.actor) {
			victim = SpawnAI(c.name, {{"use_aas", "aas_none"}});
			victim->GetPhysics()->SetOrigin(c.origin);
		} else {
			victim = Spawn<axEntity>(slot++, c.name);
			GiveBox(victim, box, c.origin);
			victim->health = 100;
			victim->flags.takedamage = true;
		}
		const int health = victim->health;
		EXPECT_EQ(Call(ai, "meleeAttackToJoint", "hand_right", "damage_test_claw"), static_cast<float>(c.hits))
			<< c.name;
		EXPECT_EQ(victim->health, health - 12 * c.hits) << c.name;
		// Out of the way of the next case.
		victim->GetPhysics()->SetOrigin(axVec3(200, 200, 1));
	}
}

TEST_F(AIAttackTest, ABlastFromAJointCentresOnItAndSparesTheMonster) {
	axForgedAI *ai = SpawnAI("blaster", {{"use_aas", "aas_none"}});
	axForgedAI *victim = SpawnAI("victim", {{"origin", "0 64 1"}, {"use_aas", "aas_none"}});
	ASSERT_NE(ai, nullptr);
	ASSERT_NE(victim, nullptr);
	axVec3 left, right;
	axMat3 axis;
	ai->GetJointWorldTransform(ai->GetAnimator()->GetJointHandle("hand_left"), gameLocal.time, left, axis);
	ai->GetJointWorldTransform(ai->GetAnimator()->GetJointHandle("hand_right"), gameLocal.time, right, axis);
	// The victim's side begins at y 48; the blast reaches 44.
	ASSERT_GT(left.y, 4.0f);
	ASSERT_LT(right.y, 0.0f);
	const struct {
		const char *joint;
		bool reaches;
	} cases[] = {{"hand_left", true}, {"", false}, {"hand_right", false}};
	for (const auto &c : cases) {
		const int health = victim->health;
		const int own = ai->health;
		ai->ProcessEvent(axEventDef::FindEvent("radiusDamageFromJoint"), c.joint, "damage_test_blast");
		EXPECT_EQ(victim->health < health, c.reaches) << c.joint;
		EXPECT_EQ(ai->health, own) << c.joint;
	}
}

TEST_F(AIAttackTest, CreateMissileHoldsItBoundAndLaunchMissileFiresTheHeldOne) {
	axForgedAI *ai = Shooter("holder");
	ASSERT_NE(ai, nullptr);
	const struct {
		const char *joint;
		bool onJoint;
	} cases[] = {{"", false}, {"head", true}};
	for (const auto &c : cases) {
		const int num = CallEntity(ai, "createMissile", c.joint);
		ASSERT_GT(num, 0) << c.joint;
		axEntity *held = gameLocal.entities[num];
		EXPECT_EQ(held, ai->GetProjectile());
		EXPECT_EQ(held->GetBindMaster(), ai) << c.joint;
		EXPECT_EQ(held->GetBindJoint() != -1, c.onJoint) << c.joint;
		EXPECT_EQ(static_cast<axProjectile *>(held)->GetProjectileState(), CREATED);
		EXPECT_EQ(CallEntity(ai, "launchMissile", axVec3(-150, 150, 40), axVec3(0, 90, 0)), num);
		EXPECT_EQ(static_cast<axProjectile *>(held)->GetProjectileState(), LAUNCHED);
		EXPECT_FALSE(held->IsBound());
		EXPECT_EQ(ai->GetProjectile(), nullptr);
		EXPECT_NEAR(Flight(held).ToYaw(), 90.0f, 0.01f);
	}
}

TEST_F(AIAttackTest, HealthEventsTruncateAndKillIsPosted) {
	axForgedAI *ai = SpawnAI("mortal", {{"use_aas", "aas_none"}});
	ASSERT_NE(ai, nullptr);
	const struct {
		float value;
		int health;
		int dead;
	} cases[] = {
		{0.9f, 0, 1},
		{-0.5f, 0, 1},
		{7.7f, 7, 0},
		{1e30f, 2147483647, 0},
	};
	for (const auto &c : cases) {
		Call(ai, "ignoreDamage");
		Call(ai, "setHealth", c.value);
		EXPECT_EQ(ai->health, c.health) << c.value;
		EXPECT_EQ(ScriptBool(ai, "AI_DEAD"), c.dead) << c.value;
		EXPECT_TRUE(ai->flags.takedamage) << c.value;
		EXPECT_EQ(Call(ai, "getHealth"), static_cast<float>(c.health)) << c.value;
	}
	Call(ai, "setHealth", 50.0f);
	Call(ai, "kill");
	EXPECT_EQ(ai->health, 50);
	axEvent::ServiceEvents();
	EXPECT_EQ(ai->health, 0);
}

TEST_F(AIAttackTest, HitTestsAskOnceAFrameAndTellTeamsApart) {
	axForgedAI *ai = SpawnAI("gunner", {{"origin", "-150 150 1"}, {"use_aas", "aas_none"}});
	ASSERT_NE(ai, nullptr);
	axForgedAI *enemyEnt = Target("150 150 1");
	ai->ProcessEvent(axEventDef::FindEvent("setEnemy"), OrNone(enemyEnt));
	ai->SetEnemyVisible(true);
	gameLocal.time += USERCMD_MSEC;
	EXPECT_EQ(Call(ai, "canHitEnemy"), 1.0f);
	// Beyond the room's wall now, but the frame's answer stands, for the joint too.
	enemyEnt->GetPhysics()->SetOrigin(axVec3(-400, 150, 1));
	EXPECT_EQ(Call(ai, "canHitEnemy"), 1.0f);
	EXPECT_EQ(Call(ai, "canHitEnemyFromJoint", "head"), 1.0f);
	gameLocal.time += USERCMD_MSEC;
	EXPECT_EQ(Call(ai, "canHitEnemyFromJoint", "head"), 0.0f);
	gameLocal.time += USERCMD_MSEC;
	EXPECT_EQ(Call(ai, "canHitEnemy"), 0.0f);

	// A monster in the line of fire: of another team it may be shot through.
	enemyEnt->GetPhysics()->SetOrigin(axVec3(150, 150, 1));
	ai->GetPhysics()->SetOrigin(axVec3(-150, 150, 1));
	axForgedAI *between = SpawnAI("between", {{"origin", "0 150 1"}, {"use_aas", "aas_none"}});
	ASSERT_NE(between, nullptr);
	for (int team : {1, 2}) {
		between->team = team;
		gameLocal.time += USERCMD_MSEC;
		EXPECT_EQ(Call(ai, "canHitEnemy"), team == ai->team ? 0.0f : 1.0f) << team;
	}
	// From an animation: with no launch offset for it (a skeleton changed
	// under the monster) the spit starts from the origin and still reaches.
	between->GetPhysics()->SetOrigin(axVec3(0, -150, 1));
	ai->ForgeLaunchOffsets(0);
	EXPECT_EQ(Call(ai, "canHitEnemyFromAnim", "no_anim"), 0.0f);
	EXPECT_EQ(Call(ai, "canHitEnemyFromAnim", "walk"), 1.0f);
	// Unseen: no answer and no cache.
	ai->SetEnemyVisible(false);
	EXPECT_EQ(Call(ai, "canHitEnemy"), 0.0f);
}

TEST_F(AIAttackTest, AnOpenWindowAndAHeldBoundProjectileSurviveASave) {
	axForgedAI *ai = Shooter("saved");
	ASSERT_NE(ai, nullptr);
	Call(ai, "attackBegin", "damage_test_claw");
	const int num = CallEntity(ai, "createMissile", "");
	ASSERT_GT(num, 0);
	axEntity *held = gameLocal.entities[num];
	const std::vector<axEntity *> restored = SaveAndRestoreEntities({ai, held});
	axForgedAI *back = static_cast<axForgedAI *>(restored[0]);
	EXPECT_EQ(back->GetAttack(), "damage_test_claw");
	EXPECT_EQ(back->GetProjectile(), restored[1]);
	EXPECT_EQ(restored[1]->GetBindMaster(), back);
}

TEST_F(AIAttackTest, ARestoreRefusesAHeldProjectileOfAnotherClass) {
	axForgedAI *ai = Shooter("forged");
	ASSERT_NE(ai, nullptr);
	axEntity *other = SpawnTest("not_a_projectile");
	ai->ForgeProjectile(other);
	EXPECT_EQ(RestoreError(ai), "axAI::Restore: the held projectile is a 'axTestEntity'");
}

}  // namespace

namespace {

TEST_F(AIAttackTest, ChargesAndMoveTestsAnswerWhatStopsThem) {
	axForgedAI *ai = SpawnAI("charger", {{"origin", "-150 150 1"}, {"use_aas", "aas_none"}});
	ASSERT_NE(ai, nullptr);
	// No enemy: stopped, no attack.
	EXPECT_EQ(Call(ai, "testChargeAttack"), 0.0f);
	Call(ai, "chargeAttack", "damage_test_claw");
	EXPECT_EQ(ai->GetMove().moveStatus, MOVE_STATUS_DEST_NOT_FOUND);
	EXPECT_EQ(ai->GetAttack(), "");

	axForgedAI *enemyEnt = Target("-50 150 1");
	ai->ProcessEvent(axEventDef::FindEvent("setEnemy"), OrNone(enemyEnt));
	// A clear charge answers its length, not 1.
	EXPECT_FLOAT_EQ(Call(ai, "testChargeAttack"), 100.0f);
	Call(ai, "chargeAttack", "damage_test_claw");
	EXPECT_EQ(ai->GetAttack(), "damage_test_claw");
	EXPECT_EQ(ai->GetMove().moveCommand, MOVE_TO_POSITION_DIRECT);
	EXPECT_FLOAT_EQ(ai->GetIdealYaw(), 0.0f);

	// The walk's 64 units ahead, unturned whatever it faces: into the enemy
	// standing 40 ahead along +x.
	enemyEnt->GetPhysics()->SetOrigin(axVec3(-110, 150, 1));
	ai->SetYaws(180.0f, 180.0f);
	EXPECT_EQ(Call(ai, "testAnimAttack", "walk"), 1.0f);
	// Turned to the ideal yaw it walks away, clear.
	EXPECT_EQ(Call(ai, "testAnimMove", "walk"), 1.0f);
	// Toward the enemy the enemy stops it.
	EXPECT_EQ(Call(ai, "testAnimMoveTowardEnemy", "walk"), 0.0f);
	EXPECT_EQ(Call(ai, "testMoveToPosition", axVec3(-150, 230, 1)), 1.0f);
	EXPECT_EQ(Call(ai, "testMoveToPosition", axVec3(-150, 400, 1)), 0.0f);
}

}  // namespace

namespace {

// Every attack event the script declarations give monsters reaches a
// handler of the AI with the declared number of arguments.
// The shooter over the two rooms' navigation; a render split at x 90 puts
// the first room's areas out of sight of the second.
class AIAttackPositionTest : public AIRoutedTest {
protected:
	void SetUp() override {
		AIRoutedTest::SetUp();
		AddDecls("def/ai_attack_test.def", attackDecls);
		renderWorld.areas = {{axBounds(axVec3(-4096, -4096, -64), axVec3(89.999f, 4096, 256))},
			{axBounds(axVec3(90, -4096, -64), axVec3(4096, 4096, 256))}};
		gameLocal.pvs.Init();
	}
};

TEST_F(AIAttackPositionTest, AnAreaIsAPositionWhenAwayFromTheMonsterInSightAndWithAClearShot) {
	axForgedAI *ai = static_cast<axForgedAI *>(SpawnActor("shooter", {{"origin", "-150 32 1"}}, "ai_shooter"));
	// Straight along +y from the second room: its left is -x.
	axForgedAI *target = SpawnAI("target", {{"origin", "112 200 1"}, {"use_aas", "aas_none"}});
	ASSERT_NE(ai, nullptr);
	ASSERT_NE(target, nullptr);
	const int first = aas.PointAreaNum(axVec3(32, 32, 1));
	const int second = aas.PointAreaNum(axVec3(112, 32, 1));
	ASSERT_NE(first, 0);
	ASSERT_NE(second, 0);
	// A post left of the second room's centre, as the monster faces the
	// target; the centre lies on the floor, the muzzle at the gun's height.
	const axVec3 centre = aas.AreaCenter(second);
	GiveBox(Spawn<axEntity>(99, "post"), axBounds(axVec3(-6, -6, 0), axVec3(6, 6, 128)),
		axVec3(centre.x - 30, centre.y + 16, 0));
	const struct {
		const char *name;
		axVec3 origin;
		int area;
		axVec3 fireOffset;
		bool accepted;
	} cases[] = {
		{"in sight with a clear shot", axVec3(-150, 32, 1), second, axVec3(0, 0, 48), true},
		{"within the monster's own box", axVec3(130, 40, 1), second, axVec3(0, 0, 48), false},
		{"out of the target's sight", axVec3(-150, 32, 1), first, axVec3(0, 0, 48), false},
		{"the muzzle on the left behind the post", axVec3(-150, 32, 1), second, axVec3(0, 30, 48), false},
		{"the muzzle on the right", axVec3(-150, 32, 1), second, axVec3(0, -30, 48), true},
		{"the muzzle ahead", axVec3(-150, 32, 1), second, axVec3(30, 0, 48), true},
	};
	for (const auto &c : cases) {
		ai->GetPhysics()->SetOrigin(c.origin);
		axAASFindAttackPosition find(ai, ai->GetPhysics()->GetAxis(), target, target->GetPhysics()->GetOrigin(),
			c.fireOffset);
		EXPECT_EQ(find.TestArea(&aas, c.area), c.accepted) << c.name;

	}
}

TEST_F(AIAttackTest, EveryDeclaredMonsterEventHasItsHandler) {
	std::ifstream in(GAME_SCRIPT_DEFS);
	ASSERT_TRUE(in.good()) << GAME_SCRIPT_DEFS;
	std::string line;
	bool monsters = false;
	int checked = 0;
	while (std::getline(in, line)) {
		if (line.rfind("// Functions of ", 0) == 0) {
			monsters = line.rfind("// Functions of monsters: attack", 0) == 0;
			continue;
		}
		// scriptEvent <type> <name>(<args>);
		const size_t open = line.find('(');
		const size_t close = line.rfind(')');
		if (!monsters || line.rfind("scriptEvent ", 0) != 0 || open == std::string::npos || close < open) {
			continue;
		}
		const std::string head = line.substr(0, open);
		const std::string name = head.substr(head.rfind(' ') + 1);
		const std::string args = line.substr(open + 1, close - open - 1);
		const axEventDef *ev = axEventDef::FindEvent(name.c_str());
		ASSERT_NE(ev, nullptr) << name;
		EXPECT_TRUE(axAI::Type.RespondsTo(*ev)) << name;
		const int count = args.empty() ? 0 : static_cast<int>(std::count(args.begin(), args.end(), ',')) + 1;
		EXPECT_EQ(ev->GetNumArgs(), count) << name;
		checked++;
	}
	EXPECT_EQ(checked, 29);
}

}  // namespace
