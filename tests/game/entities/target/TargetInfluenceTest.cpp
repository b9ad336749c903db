// The influence target's spell: applied, lifted and put back.
#include "game/GameWorld.h"
#include "game/entities/Light.h"
#include "game/entities/StaticEntity.h"
#include "tests/game/entities/target/TargetStoryTest.h"

namespace {

// A lamp and a model under the spell's keys beside the target, and the local player.
class TargetInfluenceTest : public axStoryTargetTest {
protected:
	// The lamp names these materials when it spawns, so they are declared before the base set-up.
	void SetUp() override {
		decls.AddDeclFile("materials/influence.mtr", "lights/plain { }\nlights/demonic { }\n");
		axStoryTargetTest::SetUp();
	}
	// The lamp and the model must stand in the world before the target is spawned, because its
	// lists are already filled when Target() returns. They lie about 90 and 66 units from the
	// origin, well inside the radius of 256 the tests use. The player is made first as well, and
	// moved off the origin.
	axTarget_SetInfluence *Influence(std::initializer_list<std::pair<const char *, const char *>> args) {
		lamp = Spawn<axLight>("light", "lamp", {{"origin", "64 0 64"}, {"_color", "0.2 0.4 0.6"}, {"color_demonic", "1 0 0"},
			{"mat_demonic", "lights/demonic"}, {"texture", "lights/plain"}});
		model = Spawn<axStaticEntity>("func_static", "model", {{"origin", "-64 0 16"}, {"color_demonic", "0 1 0"}});
		LocalPlayer();
		player->SetOrigin(axVec3(0.0f, 200.0f, 0.0f));
		auto *target = Target<axTarget_SetInfluence>("target_setinfluence", args);
		return target;
	}
	// What the spell gives the player and the game, as the restore must take back.
	void ExpectPlayerFree() {
		EXPECT_EQ(player->GetInfluenceLevel(), 0);
		EXPECT_EQ(player->influenceMaterial, nullptr);
		EXPECT_EQ(player->influenceEntity, nullptr);
		// Zero stands for no override, so the player's normal field of view applies.
		EXPECT_FLOAT_EQ(player->influenceFov, 0.0f);
		EXPECT_EQ(gameLocal.GetGlobalMaterial(), nullptr);
	}
	axLight *lamp = nullptr;
	axStaticEntity *model = nullptr;
};

// The spell lasts two seconds and its field of view fade one, so the fade is over while the spell
// still holds. The list and the array behind it both have static storage, so tests can pass it on
// freely.
const std::initializer_list<std::pair<const char *, const char *>> SPELL = {{"effect_lights", "1"}, {"radius", "256"},
	{"time", "2"}, {"influenceLevel", "1"}, {"fov", "60"}, {"fovTime", "1"}, {"effect_vision", "1"},
	{"mtrVision", "textures/vorn/cube"}, {"visionRadius", "50"}, {"mtrWorld", "textures/vorn/cube"}};

TEST_F(TargetInfluenceTest, TheSpellGathersAppliesAndIsLiftedAfterItsTime) {
	axTarget_SetInfluence *target = Influence(SPELL);
	ASSERT_EQ(target->LightList().Num(), 1);
	EXPECT_EQ(target->LightList()[0].GetEntity(), lamp);
	ASSERT_EQ(target->GenericList().Num(), 1) << "models are gathered without a flag";
	EXPECT_EQ(target->GenericList()[0].GetEntity(), model);
	EXPECT_EQ(target->SoundList().Num(), 0);

	// With "time" at 2, a spell begun at 1000 is lifted at 3000, between the last two steps below.
	gameLocal.time = 1000;
	Activate(target, player);
	EXPECT_EQ(player->GetInfluenceLevel(), 1);
	EXPECT_NE(player->influenceMaterial, nullptr);
	EXPECT_EQ(player->influenceEntity, target);
	EXPECT_NE(gameLocal.GetGlobalMaterial(), nullptr);
	EXPECT_STREQ(lamp->GetRenderLight().shader->GetName(), "lights/demonic");
	Step(1500);
	// Step services events but lets no entity think, and the field of view moves only in Think, so
	// it is called by hand.
	target->Think();
	// Steps of 16 ms overshoot 1500 and stop at 1512, so the expected value is worked out from the
	// real time: 90 - 30 * 0.512 = 74.64. The fraction is kept here, unlike the whole degrees of
	// target_setfov.
	EXPECT_NEAR(player->influenceFov, 90.0f - 30.0f * static_cast<float>(gameLocal.time - 1000) / 1000.0f, 0.01f);
	Step(2980);
	EXPECT_EQ(player->GetInfluenceLevel(), 1);
	Step(3020);
	ExpectPlayerFree();
	EXPECT_STREQ(lamp->GetRenderLight().shader->GetName(), "lights/plain");
}

// With both keys the first activation applies nothing; it marks a restore as pending and schedules
// a second activation two seconds on. That one falls due at 3000, takes the restoring path and
// clears the mark.
TEST_F(TargetInfluenceTest, WithTriggerActivateAndADelayTheScheduledActivationRestores) {
	axTarget_SetInfluence *target = Influence({{"effect_lights", "1"}, {"radius", "256"}, {"influenceLevel", "1"},
		{"mtrWorld", "textures/vorn/cube"}, {"triggerActivate", "1"}, {"delay", "2"}});
	gameLocal.time = 1000;
	Activate(target, player);
	EXPECT_TRUE(target->RestorePending());
	EXPECT_EQ(player->GetInfluenceLevel(), 0) << "only scheduled";
	Step(3100);
	EXPECT_FALSE(target->RestorePending());
	ExpectPlayerFree();
}

TEST_F(TargetInfluenceTest, ATargetRemovedMidSpellPutsBackWhatItChangedAndIsHeldByNothing) {
	axTarget_SetInfluence *target = Influence(SPELL);
	gameLocal.time = 1000;
	Activate(target, player);
	ASSERT_EQ(player->influenceEntity, target);
	Step(1200);
	// The removal is only posted, so the target still exists until the next Step services the
	// queue. Going away in the middle of the spell, it must undo its changes itself, and the
	// player's influenceEntity must not go on pointing at it.
	target->PostEventMS(&EV_Remove, 0);
	Step(1240);
	ASSERT_EQ(gameLocal.FindEntity("tgt"), nullptr);
	ExpectPlayerFree();
	EXPECT_STREQ(lamp->GetRenderLight().shader->GetName(), "lights/plain");
	// Nothing of it is left to fire.
	Step(3100);
	// The clock has now passed 3000, when the spell would have ended; an event left over from the
	// deleted target would have fired by then.
	ExpectPlayerFree();
}

}
