// Monsters taking damage: pain, pushes, death and the corpse.
#include <climits>

#include "game/GameLocal.h"
#include "game/entities/player/Player.h"
#include "game/entities/projectile/Projectile.h"
#include "game/entities/target/Target.h"
#include "renderer/material/Material.h"
#include "tests/game/ai/AIEntityTest.h"

namespace {

// Hurts, pushes and kills monsters, then checks what each blow leaves in their script flags,
// physics and enemy, and in the player's tallies. Damage is the main way in: a hit that leaves
// some health sets the pain flags and may choose an enemy, while a fatal one runs the death steps,
// whose traces are counted among the world's entities and sound calls. The damage decls of 14 and
// 1000 choose between the two against 50 health.
class AIDamageTest : public AIEntityTest {
protected:
	std::string ExtraDecls() const override {
		return "entityDef ai_drop_a { \"spawnclass\" \"axTestEntity\" }\n"
			   "entityDef ai_drop_b { \"spawnclass\" \"axTestEntity\" }\n"
			   "entityDef damage_ai_test { \"damage\" \"14\" }\n"
			   "entityDef damage_ai_kill { \"damage\" \"1000\" }\n";
	}
	// Goes by the classname spawn key, since both drops are the same C++ class; empty entity slots
	// are null and skipped.
	static int Count(const char *classname) {
		int n = 0;
		for (const axEntity *ent : gameLocal.entities) {
			n += ent && ent->spawnArgs.GetString("classname") == axStr(classname);
		}
		return n;
	}
	int Chest(axAI *ai) { return ai->GetAnimator()->GetJointHandle("chest"); }
};

TEST_F(AIDamageTest, OwnProjectilesHurtHalfRoundedUpWithoutOverflow) {
	axForgedAI *ai = SpawnAI("shooter");
	axProjectile *rocket = Spawn<axProjectile>(40, "rocket");
	axEntity *rock = Spawn<axEntity>(41, "rock");
	const struct {
		int in;
		int out;
	} cases[] = {{25, 13}, {1, 1}, {0, 0}, {INT_MAX, 1073741824}};
	for (const auto &c : cases) {
		int damage = c.in;
		// DamageFeedback rewrites damage through its reference, so each call starts from a fresh
		// c.in. Halving rounds up: 25 gives 13 and 1 stays 1. INT_MAX gives 2^30, which adding 1
		// before dividing couldn't reach in an int without overflow.
		ai->DamageFeedback(ai, rocket, damage);
		EXPECT_EQ(damage, c.out) << c.in;
		// Anything else hurts in full.
		damage = c.in;
		ai->DamageFeedback(ai, rock, damage);
		EXPECT_EQ(damage, c.in);
	}
	// Hitting itself must not count as hitting its enemy; the flag comes with the hit on the enemy
	// below.
	EXPECT_EQ(ScriptBool(ai, "AI_HIT_ENEMY"), 0);
	axForgedAI *enemy = SpawnAI("target", {{"origin", "100 0 1"}, {"team", "0"}});
	ai->SetEnemy(enemy);
	int damage = 10;
	ai->DamageFeedback(enemy, rocket, damage);
	EXPECT_EQ(damage, 10);
	EXPECT_EQ(ScriptBool(ai, "AI_HIT_ENEMY"), 1);
}

TEST_F(AIDamageTest, PainSetsTheFlagsAndAHostileAttackerBecomesTheEnemy) {
	const struct {
		const char *team;
		bool becomesEnemy;
	} cases[] = {{"0", true}, {"1", false}};
	int slot = 0;
	for (const auto &c : cases) {
		const std::string name = std::string("hurt") + c.team;
		axForgedAI *ai = SpawnAI(name.c_str(), {{"origin", "0 0 1"}});
		axForgedAI *attacker = SpawnAI((name + "_by").c_str(), {{"origin", "100 0 1"}, {"team", c.team}});
		axEntity *shot = Spawn<axEntity>(50 + slot++, "shot");
		// The inflictor's spawn key, not the damage decl, supplies AI_SPECIAL_DAMAGE.
		shot->spawnArgs.Set("special_damage", "3");
		ai->Damage(shot, attacker, axVec3(1, 0, 0), "damage_ai_test", 1.0f, Chest(ai));
		EXPECT_EQ(ai->health, 50 - 14) << c.team;
		EXPECT_EQ(ScriptBool(ai, "AI_PAIN"), 1) << c.team;
		EXPECT_EQ(ScriptBool(ai, "AI_DAMAGE"), 1) << c.team;
		EXPECT_EQ(ScriptFloat(ai, "AI_SPECIAL_DAMAGE"), 3.0f) << c.team;
		EXPECT_EQ(ai->GetEnemy() == attacker, c.becomesEnemy) << c.team;
		EXPECT_EQ(gameLocal.GetAlertEntity() == attacker, c.becomesEnemy) << c.team;
		EXPECT_EQ(ai->GetBlinkTime(), 0);
	}
}

TEST_F(AIDamageTest, SlidingAndStaticMonstersAreNotPushed) {
	const struct {
		int moveType;
		bool pushed;
	} cases[] = {{MOVETYPE_ANIM, true}, {MOVETYPE_FLY, true}, {MOVETYPE_SLIDE, false}, {MOVETYPE_STATIC, false}};
	for (const auto &c : cases) {
		axForgedAI *ai = SpawnAI(("pushed" + std::to_string(c.moveType)).c_str(), {{"origin", "0 0 1"}});
		ai->SetMoveType(c.moveType);
		// Speed is zeroed first so that any x velocity afterwards comes from the impulse.
		ai->MonsterPhysics().SetLinearVelocity(axVec3(0, 0, 0));
		ai->ApplyImpulse(nullptr, 0, ai->GetPhysics()->GetOrigin(), axVec3(1000, 0, 0));
		EXPECT_EQ(ai->GetPhysics()->GetLinearVelocity().x > 0.0f, c.pushed) << c.moveType;
		// The removal is only queued; running a frame carries it out, so the next monster doesn't
		// spawn inside this one at the same origin.
		ai->PostEventMS(&EV_Remove, 0);
		gameLocalObject.RunFrame(nullptr);
	}
}

// Its death sets off a target_damage aimed back at it: the second damage
// reaches a corpse, and the drops, the kill count and the death state come
// once.
TEST_F(AIDamageTest, DeathRunsOnceEvenWhenItsTargetsDamageTheCorpse) {
	axPlayer *player = Spawn<axPlayer>(0, "player");
	// The player owns the spirit orb: the kill is counted as the player's,
	// which gives the orb a soul.
	player->spawnArgs.Set("max_ammo_souls", "3");
	// The slot and the weapon bit must name the same weapon, 5. The cap of 3 leaves room for a
	// second soul, so a double count would show as 2 instead of being clipped.
	player->spiritOrbSlot = 5;
	player->inventory.weaponBits |= 1 << 5;
	const int souls = axInventory::AmmoTypeForName("ammo_souls");
	const int monsters = gameLocal.killTotal;
	axForgedAI *ai = SpawnAI("victim", {{"origin", "10 20 1.25"}, {"target", "hurter"}, {"def_drops", "ai_drop_a"},
		{"def_drops2", "ai_drop_b"}, {"snd_death", "vorn_death"}});
	// The statistics' total of the level's monsters counts it.
	EXPECT_EQ(gameLocal.killTotal, monsters + 1);
	ai->SetEnemy(player);
	axDict args;
	args.Set("name", "hurter");
	args.Set("target", "victim");
	args.Set("def_damage", "damage_ai_kill");
	ASSERT_NE(gameLocal.SpawnEntityType(axTarget_Damage::Type, &args), nullptr);
	// The victim was spawned before its target existed, so its targets are looked up again now
	// that hurter can be found; without this the death would set off nothing.
	ai->ProcessEvent(axEventDef::FindEvent("<findTargets>"));

	ai->Damage(nullptr, nullptr, axVec3(1, 0, 0), "damage_ai_kill", 1.0f, Chest(ai));
	EXPECT_EQ(ScriptBool(ai, "AI_DEAD"), 1);
	// The target's damage reached the corpse.
	EXPECT_EQ(ScriptBool(ai, "AI_PAIN"), 1);
	// No attacker was passed, yet the kill still goes to the player.
	EXPECT_EQ(player->inventory.monstersKilled, 1);
	EXPECT_EQ(player->inventory.ammo[souls], 1);
	EXPECT_EQ(Count("ai_drop_a"), 1);
	EXPECT_EQ(Count("ai_drop_b"), 1);
	for (const axEntity *ent : gameLocal.entities) {
		if (ent && ent->spawnArgs.GetString("classname") == axStr("ai_drop_a")) {
			// The drop's origin key is text with two decimals, so strings are compared.
			EXPECT_STREQ(ent->spawnArgs.GetString("origin"), ai->MonsterPhysics().GetOrigin().ToString(2));
		}
	}
	EXPECT_STREQ(ai->GetState()->Name(), "ai_vorn::state_Killed");
	EXPECT_EQ(ai->GetMove().moveType, MOVETYPE_DEAD);
	EXPECT_EQ(ai->MonsterPhysics().GetContents(), 0);
	EXPECT_EQ(ai->GetEnemy(), nullptr);
	EXPECT_EQ(ScriptBool(ai, "AI_ENEMY_DEAD"), 1);
	EXPECT_TRUE(ai->IsActiveAF());

	// Killed again by hand: still once.
	ai->Damage(nullptr, nullptr, axVec3(1, 0, 0), "damage_ai_kill", 1.0f, Chest(ai));
	EXPECT_EQ(player->inventory.monstersKilled, 1);
	EXPECT_EQ(player->inventory.ammo[souls], 1);
	EXPECT_EQ(Count("ai_drop_a"), 1);
	int deathCries = 0;
	for (const auto &emitter : soundWorld.emitters) {
		for (const std::string &call : emitter->calls) {
			deathCries += call == "start vorn_death 1 0";
		}
	}
	// The ragdoll's start cries out; nothing after.
	EXPECT_EQ(deathCries, 1);
}

// A death model after the ragdoll's start: the death cry starts again with
// it, and the body stops where it fell.
TEST_F(AIDamageTest, ADeathModelCriesOutAgainAndPutsTheBodyToRest) {
	axForgedAI *ai = SpawnAI("remodelled", {{"snd_death", "vorn_death"}, {"model_death", "monster_vorn"}});
	ASSERT_NE(ai, nullptr);
	Frames(ai, 2);
	ai->Damage(nullptr, nullptr, axVec3(1, 0, 0), "damage_ai_kill", 1.0f, Chest(ai));
	EXPECT_TRUE(ai->IsDead());
	int deathCries = 0;
	for (const auto &emitter : soundWorld.emitters) {
		for (const std::string &call : emitter->calls) {
			deathCries += call == "start vorn_death 1 0";
		}
	}
	EXPECT_EQ(deathCries, 2);
	EXPECT_EQ(ai->MonsterPhysics().GetLinearVelocity(), axVec3(0, 0, 0));
	// Zero speed alone isn't enough: a body not at rest could be moved again by the next physics
	// step.
	EXPECT_TRUE(ai->MonsterPhysics().IsAtRest());
	// Minus the current time in seconds: at 1600 ms, say, -1.6. Added to the game's clock it gives
	// 0, so effects timed by it begin at the model change.
	EXPECT_EQ(ai->GetRenderEntity()->shaderParms[SHADERPARM_TIMEOFFSET], -static_cast<float>(gameLocal.time) * 0.001f);
}

TEST_F(AIDamageTest, ACorpseRestoresDeadAsARagdoll) {
	axForgedAI *ai = SpawnAI("corpse");
	Frames(ai, 2);
	ai->Damage(nullptr, nullptr, axVec3(1, 0, 0), "damage_ai_kill", 1.0f, Chest(ai));
	// Asserted before the save, so that a failure after it points at the restore and not at the
	// death.
	ASSERT_TRUE(ai->IsActiveAF());
	Frames(ai, 2);
	axForgedAI *copy = static_cast<axForgedAI *>(SaveAndRestoreActor(ai));
	EXPECT_TRUE(copy->IsDead());
	EXPECT_TRUE(copy->IsActiveAF());
	EXPECT_EQ(copy->GetMove().moveType, MOVETYPE_DEAD);
	EXPECT_STREQ(copy->GetState()->Name(), "ai_vorn::state_Killed");
	EXPECT_EQ(copy->MonsterPhysics().GetContents(), 0);
}

}  // namespace
