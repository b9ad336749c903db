// Entities taking damage: reaching the bounds, health and hit sounds.
#include <string>
#include <vector>

#include "framework/decl/DeclManager.h"
#include "game/framework/GameCVars.h"
#include "game/physics/ClipModel.h"
#include "lib/core/Exception.h"
#include "renderer/material/Material.h"
#include "tests/game/entities/entity/EntityTest.h"

namespace {

// Spawns entities into the test world, passes them to CanDamage, Damage and AddDamageEffect, and
// checks what each call leaves behind. SetUp registers the damage definitions that the tests then
// name in their calls. Results are read from the entity's health, its call log and the emitters of
// the test sound world. Log and emitter calls add up during a test, so the loop over hits clears
// the one and counts the other from a mark.
class EntityDamageTest : public axEntityTest {
protected:
	void SetUp() override {
		decls.AddDeclFile("def/damage_test.def",
			"entityDef damage_30 { \"damage\" \"30\" }\n"
			"entityDef damage_0 { \"damage\" \"0\" }\n"
			"entityDef damage_1600 { \"damage\" \"1600\" }\n"
			"entityDef damage_hit { \"snd_none\" \"tone\" \"mtr_wound_none\" \"wound_a\" }\n");
		axEntityTest::SetUp();
	}
	// A box of contents solid, to block traces.
	axTestEntity *Wall(const char *name, const char *mins, const char *maxs) {
		axTestEntity *wall = SpawnTest(name, {{"mins", mins}, {"maxs", maxs}});
		wall->GetPhysics()->SetContents(CONTENTS_SOLID);
		return wall;
	}
};

TEST_F(EntityDamageTest, APointReachesTheBoundsCentreOrTheFirstOfTheOffsetsInOrder) {
	// The box stands on its origin: x 84 to 116, y -16 to 16, z 0 to 32, which puts its centre at
	// z 16.
	axTestEntity *target = SpawnTest("target", {{"origin", "100 0 0"}, {"size", "32 32 32"}});
	const axVec3 origin(0.0f, 0.0f, 60.0f);
	axVec3 point;
	ASSERT_TRUE(target->CanDamage(origin, point));
	EXPECT_EQ(point, axVec3(100.0f, 0.0f, 16.0f));

	// A slab hides the centre, the four side offsets and the one below; the
	// line to the point 15 above passes over it.
	axTestEntity *slab = Wall("slab", "48 -60 0", "52 60 43");
	// Between x 48 and 52 the line to the centre is at most 38.9 high, under the slab's top of 43.
	// The line to z 31 is still 44.9 high at x 52 and clears it.
	ASSERT_TRUE(target->CanDamage(origin, point));
	EXPECT_EQ(point, axVec3(100.0f, 0.0f, 31.0f));
	// Seen past the slab's side: the first side offset the trace reaches.
	delete slab;
	axTestEntity *side = Wall("side", "48 -4 0", "52 60 200");
	ASSERT_TRUE(target->CanDamage(origin, point));
	// At x 48 this line is at y -6.3, outside the wall's edge at -4. The point at x 85, y -15
	// would be open too, so the result also pins the order of the offsets.
	EXPECT_EQ(point, axVec3(115.0f, -15.0f, 16.0f));
	delete side;
	Wall("high", "40 -60 0", "44 60 200");
	EXPECT_FALSE(target->CanDamage(origin, point));
}

TEST_F(EntityDamageTest, DamageTakesHealthToPainOrToDeathClampedAtMinus999) {
	axTestEntity *attacker = SpawnTest("attacker");
	// 100 less 30 leaves 70 and pain; 30 less 30 leaves 0, which already counts as death. 100 less
	// 1600 would be -1500 and stops at -999, while the log keeps the full 1600.
	const struct {
		int health;
		const char *def;
		bool takedamage;
		int left;
		std::vector<std::string> log;
	} cases[] = {
		{100, "damage_30", true, 70, {"pain 30"}},
		{30, "damage_30", true, 0, {"killed 30 by attacker"}},
		{100, "damage_1600", true, -999, {"killed 1600 by attacker"}},
		{100, "damage_0", true, 100, {}},
		{100, "damage_30", false, 100, {}},
	};
	for (const auto &c : cases) {
		axTestEntity *victim = SpawnTest("victim");
		victim->health = c.health;
		victim->flags.takedamage = c.takedamage;
		victim->Damage(attacker, attacker, axVec3(1.0f, 0.0f, 0.0f), c.def, 1.0f, -1);
		EXPECT_EQ(victim->health, c.left) << c.def << " " << c.health;
		EXPECT_EQ(victim->log, c.log) << c.def << " " << c.health;
		delete victim;
	}
	axTestEntity *victim = SpawnTest("victim");
	victim->flags.takedamage = true;
	try {
		victim->Damage(attacker, attacker, axVec3(0.0f, 0.0f, 0.0f), "damage_missing", 1.0f, -1);
		ADD_FAILURE() << "no game error";
	} catch (const axException &err) {
		EXPECT_NE(std::string(err.GetError()).find("Unknown damageDef 'damage_missing'"), std::string::npos)
			<< err.GetError();
	}
}

TEST_F(EntityDamageTest, AHitSoundsByItsSurfaceTypeAndWoundsOnlyWithDecalsOn) {
	axTestEntity *crate = SpawnTest("crate", {{"size", "32 32 32"}});
	axTraceResult hit = {};
	hit.c.point.Set(0.0f, 16.0f, 16.0f);
	const struct {
		const axMaterial *material;
		bool decals;
		std::vector<std::string> log;
		size_t sounds;
	} cases[] = {
		// No surface type: "none"; its wound decal of size 20.
		{nullptr, true, {"overlay wound_a 20"}, 1},
		// g_decals 0 still sounds.
		{nullptr, false, {}, 1},
	};
	for (const auto &c : cases) {
		g_decals.SetBool(c.decals);
		crate->log.clear();
		// No emitter exists before the first sound, so the lookup is skipped then and the count
		// starts at 0.
		const size_t before = soundWorld.emitters.empty() ? 0 : soundWorld.Emitter(1)->calls.size();
		hit.c.material = c.material;
		crate->AddDamageEffect(hit, axVec3(0.0f, 0.0f, -10.0f), "damage_hit");
		EXPECT_EQ(crate->log, c.log) << c.decals;
		ASSERT_EQ(soundWorld.emitters.size(), 1u);
		EXPECT_EQ(soundWorld.Emitter(1)->calls.size() - before, c.sounds) << c.decals;
		EXPECT_EQ(soundWorld.Emitter(1)->calls.back(), "start tone 3 0");
	}
	// Decals are on again, so the empty logs below come from the hit itself and not from the
	// switch.
	g_decals.SetBool(true);
	// A hit without a velocity has no direction to decal along.
	crate->log.clear();
	hit.c.material = nullptr;
	crate->AddDamageEffect(hit, axVec3(0.0f, 0.0f, 0.0f), "damage_hit");
	EXPECT_TRUE(crate->log.empty());
	// An unknown damage definition wounds nothing.
	crate->log.clear();
	crate->AddDamageEffect(hit, axVec3(0.0f, 0.0f, -10.0f), "damage_missing");
	EXPECT_TRUE(crate->log.empty());
}

} // namespace
