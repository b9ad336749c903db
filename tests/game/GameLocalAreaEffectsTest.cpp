// Effects on a volume: radius damage and its push, the telefrag and decals.
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/entities/af/AFEntity.h"
#include "game/framework/GameCVars.h"
#include "game/physics/ClipModel.h"
#include "game/physics/Physics_Actor.h"
#include "lib/geometry/TraceModel.h"
#include "renderer/material/Material.h"
#include "tests/game/entities/entity/EntityTest.h"
#include "tests/game/script/ScriptValues.h"

namespace {

// Boxes of 32 standing on the room's floor, taking damage, around an
// explosion at the origin.
class GameLocalAreaEffectsTest : public axEntityTest {
protected:
	void SetUp() override {
		decls.AddDeclFile("def/area_test.def",
			"entityDef damage_blast { \"damage\" \"30\" \"radius\" \"50\" }\n"
			"entityDef damage_tiny { \"damage\" \"10\" \"radius\" \"0\" \"push\" \"0\" }\n"
			"entityDef damage_telefrag { \"damage\" \"1000\" }\n"
			"entityDef attachment_test { \"spawnclass\" \"axAFAttachment\" }\n");
		axEntityTest::SetUp();
	}
	void TearDown() override {
		gameLocal.isMultiplayer = false;
		axEntityTest::TearDown();
	}
	axTestEntity *Box(const char *name, const char *origin, int health = 100) {
		axTestEntity *box = SpawnTest(name, {{"origin", origin}, {"size", "32 32 32"}});
		box->flags.takedamage = true;
		box->health = health;
		return box;
	}
};

TEST_F(GameLocalAreaEffectsTest, RadiusDamageFallsWithTheDistanceToTheBounds) {
	axTestEntity *inside = Box("inside", "0 0 0");
	// Its near face 25 units off (its clip bounds are a unit larger than
	// its box): half the damage scale within 50.
	axTestEntity *half = Box("half", "42 0 0");
	axTestEntity *beyond = Box("beyond", "70 0 0");
	axTestEntity *attacker = Box("attacker", "0 -41 0");
	gameLocal.RadiusDamage(axVec3(0.0f, 0.0f, 16.0f), attacker, attacker, nullptr, nullptr, "damage_blast", 1.0f);
	EXPECT_EQ(inside->damageScales, (std::vector<float>{1.0f}));
	EXPECT_EQ(half->damageScales, (std::vector<float>{0.5f}));
	EXPECT_TRUE(beyond->damageScales.empty());
	// The inflictor itself is spared; here it is the attacker too.
	EXPECT_TRUE(attacker->damageScales.empty());
	// The direction points from the blast to the entity, lifted by 24.
	ASSERT_EQ(half->damageDirs.size(), 1u);
	EXPECT_EQ(half->damageDirs[0], axVec3(42.0f, 0.0f, 8.0f));
	EXPECT_EQ(inside->health, 70);
	EXPECT_EQ(half->log, (std::vector<std::string>{"pain 30"}));

	// Caught in its own blast the attacker takes half of the scale.
	axTestEntity *bomb = SpawnTest("bomb", {{"origin", "200 200 0"}});
	gameLocal.RadiusDamage(axVec3(0.0f, -41.0f, 16.0f), bomb, attacker, nullptr, nullptr, "damage_blast", 1.0f);
	EXPECT_EQ(attacker->damageScales, (std::vector<float>{0.5f}));
	// A radius of 0 acts as 1: only what holds the origin.
	inside->damageScales.clear();
	half->damageScales.clear();
	gameLocal.RadiusDamage(axVec3(0.0f, 0.0f, 16.0f), bomb, bomb, nullptr, nullptr, "damage_tiny", 2.0f);
	EXPECT_EQ(inside->damageScales, (std::vector<float>{2.0f}));
	EXPECT_TRUE(half->damageScales.empty());

	gameLocal.RadiusDamage(axVec3(0.0f, 0.0f, 16.0f), bomb, bomb, nullptr, nullptr, "damage_none", 1.0f);
	EXPECT_EQ(common->warnings.back(), "Unknown damageDef 'damage_none'");
}

TEST_F(GameLocalAreaEffectsTest, TheBlastPushesWithAHundredTimesItsDamageButNotItsAttacker) {
	axTestEntity *crate = Box("crate", "40 0 0");
	axTestEntity *attacker = Box("attacker", "0 -40 0");
	axTestEntity *bomb = SpawnTest("bomb", {{"origin", "200 200 0"}});
	// Damage 30 and no "push": 3000 at power 0.5, away from the blast and up.
	gameLocal.RadiusDamage(axVec3(0.0f, 0.0f, 16.0f), bomb, attacker, nullptr, nullptr, "damage_blast", 0.5f);
	ASSERT_EQ(crate->impulses.size(), 1u);
	EXPECT_TRUE(crate->impulses[0].Compare(axVec3(1500.0f, 0.0f, 1500.0f), 0.01f)) << crate->impulses[0].ToString();
	// The attacker's push scale is 0 by default.
	ASSERT_EQ(attacker->impulses.size(), 1u);
	EXPECT_EQ(attacker->impulses[0], axVec3(0.0f, 0.0f, 0.0f));
	// A clip model centred on the blast goes straight up.
	gameLocal.RadiusPushClipModel(crate->GetPhysics()->GetAbsBounds().GetCenter(), 100.0f,
		crate->GetPhysics()->GetClipModel());
	EXPECT_EQ(crate->impulses.back(), axVec3(0.0f, 0.0f, 100.0f));
	// A quake lifts everything straight up by the push.
	gameLocal.RadiusPush(axVec3(0.0f, 0.0f, 16.0f), 100.0f, 70.0f, nullptr, nullptr, 0.0f, true);
	EXPECT_EQ(crate->impulses.back(), axVec3(0.0f, 0.0f, 70.0f));
}

TEST_F(GameLocalAreaEffectsTest, ScriptsCallRadiusDamage) {
	axTestEntity *crate = Box("crate", "0 0 0");
	Compile("void blast() { sys.radiusDamage('0 0 16', $null_entity, $null_entity, $null_entity, \"damage_blast\", 2); }\n");
	EXPECT_EQ(ScriptRunError(gameLocal.program, "blast"), "");
	EXPECT_EQ(crate->damageScales, (std::vector<float>{2.0f}));
}

TEST_F(GameLocalAreaEffectsTest, AVictimsDeathMayRemoveTheNextVictim) {
	axTestEntity *first = Box("first", "0 0 0", 10);
	axTestEntity *second = Box("second", "0 30 0", 10);
	axTestEntity *third = Box("third", "30 0 0", 10);
	// Each death removes the other two: only one of them is ever hurt.
	first->removeOnDeath = second;
	second->removeOnDeath = third;
	third->removeOnDeath = first;
	axTestEntity *bomb = SpawnTest("bomb", {{"origin", "200 200 0"}});
	gameLocal.RadiusDamage(axVec3(10.0f, 10.0f, 16.0f), bomb, bomb, nullptr, nullptr, "damage_blast", 1.0f);
	int alive = 0;
	for (const char *name : {"first", "second", "third"}) {
		alive += gameLocal.FindEntity(name) ? 1 : 0;
	}
	EXPECT_EQ(alive, 1);
}

TEST_F(GameLocalAreaEffectsTest, AnAttachmentCountsAsItsBody) {
	axTestEntity *body = Box("body", "0 0 0");
	axEntity *head = SpawnArgs({{"classname", "attachment_test"}, {"name", "head"}, {"origin", "0 0 40"},
		{"size", "16 16 16"}});
	head->flags.takedamage = true;
	head->health = 100;
	static_cast<axAFAttachment *>(head)->SetBody(body, "", -1);
	axTestEntity *other = Box("other", "30 0 0");
	// The head is the inflictor: the body is spared with it.
	gameLocal.RadiusDamage(axVec3(0.0f, 0.0f, 40.0f), head, head, nullptr, nullptr, "damage_blast", 1.0f);
	EXPECT_TRUE(body->damageScales.empty());
	EXPECT_EQ(head->health, 100);
	EXPECT_EQ(other->damageScales.size(), 1u);
	// The body ignored: its head is spared too. The head as attacker: both
	// take the attacker's half.
	axTestEntity *bomb = SpawnTest("bomb", {{"origin", "200 200 0"}});
	gameLocal.RadiusDamage(axVec3(0.0f, 0.0f, 40.0f), bomb, bomb, body, nullptr, "damage_blast", 1.0f);
	EXPECT_TRUE(body->damageScales.empty());
	EXPECT_EQ(head->health, 100);
	// The head hands its share (23 units off its bounds) on to the body.
	gameLocal.RadiusDamage(axVec3(0.0f, 0.0f, 16.0f), bomb, head, nullptr, nullptr, "damage_blast", 1.0f);
	ASSERT_EQ(body->damageScales.size(), 2u);
	EXPECT_NEAR(body->damageScales[0], (1.0f - 23.0f / 50.0f) * 0.5f, 1e-5f);
	EXPECT_EQ(body->damageScales[1], 0.5f);
}

TEST_F(GameLocalAreaEffectsTest, KillBoxTelefragsWhatOverlapsAndWarnsInSinglePlayer) {
	// What arrives moves as an actor, clipping against bodies.
	axTestEntity *arriving = SpawnTest("arriving", {{"origin", "0 0 0"}});
	axPhysics_Actor *phys = new axPhysics_Actor;
	phys->SetSelf(arriving);
	axTraceModel trm;
	trm.SetupBox(axBounds(axVec3(-16.0f, -16.0f, 0.0f), axVec3(16.0f, 16.0f, 32.0f)));
	phys->SetClipModel(new axClipModel(trm), 0, true, 1.0f);
	phys->SetOrigin(axVec3(0.0f, 0.0f, 0.0f));
	phys->SetClipMask(CONTENTS_SOLID | CONTENTS_BODY);
	arriving->SetPhysics(phys);
	const auto body = [this](const char *name, const char *origin) {
		axTestEntity *ent = Box(name, origin);
		ent->GetPhysics()->SetContents(CONTENTS_BODY);
		return ent;
	};
	axTestEntity *standing = body("standing", "8 0 0");
	axTestEntity *away = body("away", "100 0 0");
	// catch_teleport spares it, yet still warns.
	gameLocal.KillBox(arriving, true);
	EXPECT_EQ(standing->health, 100);
	EXPECT_EQ(common->warnings.back(), "'arriving' telefragged 'standing'");
	gameLocal.KillBox(arriving);
	EXPECT_EQ(standing->log, (std::vector<std::string>{"killed 1000 by arriving"}));
	EXPECT_EQ(away->health, 100);
	// A victim removed by an earlier death is skipped.
	standing->health = 100;
	axTestEntity *second = body("second", "-8 0 0");
	standing->removeOnDeath = second;
	second->removeOnDeath = standing;
	common->warnings.clear();
	gameLocal.KillBox(arriving);
	EXPECT_EQ(common->warnings.size(), 1u);
	gameLocal.isMultiplayer = true;
	common->warnings.clear();
	body("third", "0 8 0");
	gameLocal.KillBox(arriving);
	EXPECT_TRUE(common->warnings.empty());
	arriving->SetPhysics(nullptr);
	delete phys;
}

TEST_F(GameLocalAreaEffectsTest, ProjectDecalLaysItsAxesByTheAngle) {
	const float pi = 3.14159265f;
	// Down the z axis: left is +x, down = left x dir = (0, 1, 0).
	gameLocal.ProjectDecal(axVec3(0.0f, 0.0f, 10.0f), axVec3(0.0f, 0.0f, -2.0f), 8.0f, true, 4.0f, "scorch", pi / 2);
	ASSERT_EQ(renderWorld.decals.size(), 1u);
	const auto &decal = renderWorld.decals[0];
	EXPECT_TRUE(decal.parallel);
	EXPECT_EQ(decal.fadeDepth, 4.0f);
	EXPECT_EQ(decal.material, "scorch");
	EXPECT_EQ(decal.projectionOrigin, axVec3(0.0f, 0.0f, 18.0f));
	// At 90 degrees the first axis is -down, the second -left; the corner
	// (1, 1) lies at the winding origin (0 0 2) + 2 (-down - left).
	ASSERT_EQ(decal.winding.GetNumPoints(), 4);
	const axVec5 &corner = decal.winding[0];
	EXPECT_NEAR(corner.x, -2.0f, 1e-5f);
	EXPECT_NEAR(corner.y, -2.0f, 1e-5f);
	EXPECT_NEAR(corner.z, 2.0f, 1e-5f);
	EXPECT_EQ(corner.s, 1.0f);
	EXPECT_EQ(corner.t, 1.0f);

	// Angle 0 draws a rotation from the game's random numbers, per call.
	gameLocal.random.SetSeed(3);
	gameLocal.ProjectDecal(axVec3(0.0f, 0.0f, 10.0f), axVec3(1.0f, 0.0f, 0.0f), 8.0f, false, 4.0f, "scorch", 0.0f);
	gameLocal.ProjectDecal(axVec3(0.0f, 0.0f, 10.0f), axVec3(1.0f, 0.0f, 0.0f), 8.0f, false, 4.0f, "scorch", 0.0f);
	ASSERT_EQ(renderWorld.decals.size(), 3u);
	EXPECT_FALSE(renderWorld.decals[1].winding[0].ToVec3().Compare(renderWorld.decals[2].winding[0].ToVec3(), 1e-3f));
	EXPECT_EQ(renderWorld.decals[1].projectionOrigin, axVec3(0.0f, 0.0f, 10.0f));
	// A zero direction has no axes: nothing, rather than a decal of NaNs.
	gameLocal.ProjectDecal(axVec3(0.0f, 0.0f, 10.0f), axVec3(0.0f, 0.0f, 0.0f), 8.0f, true, 4.0f, "scorch", 1.0f);
	g_decals.SetBool(false);
	gameLocal.ProjectDecal(axVec3(0.0f, 0.0f, 10.0f), axVec3(0.0f, 0.0f, -1.0f), 8.0f, true, 4.0f, "scorch", 1.0f);
	g_decals.SetBool(true);
	EXPECT_EQ(renderWorld.decals.size(), 3u);
}

TEST_F(GameLocalAreaEffectsTest, ABloodSplatLandsWhereItsSquareMeetsTheWorld) {
	gameLocal.BloodSplat(axVec3(0.0f, 0.0f, 40.0f), axVec3(0.0f, 0.0f, -1.0f), 8.0f, "splat");
	ASSERT_EQ(renderWorld.decals.size(), 1u);
	// The size lies within 4 to 8, the depth twice it; the trace stops on
	// the floor 40 below.
	const auto &decal = renderWorld.decals[0];
	const float size = (decal.winding[0].ToVec3() - decal.winding[2].ToVec3()).Length() / axMath::SQRT_TWO;
	EXPECT_GE(size, 4.0f);
	EXPECT_LE(size, 8.0f);
	EXPECT_NEAR(decal.fadeDepth, size, 1e-3f);
	// The square's lower edge rests on the floor, a little above it.
	EXPECT_NEAR(decal.projectionOrigin.z, 4.0f + 2.0f * size, 0.5f);
	g_bloodEffects.SetBool(false);
	gameLocal.BloodSplat(axVec3(0.0f, 0.0f, 40.0f), axVec3(0.0f, 0.0f, -1.0f), 8.0f, "splat");
	g_bloodEffects.SetBool(true);
	EXPECT_EQ(renderWorld.decals.size(), 1u);
}

} // namespace
