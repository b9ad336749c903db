// Actors taking damage: zones, pain sounds and animations, gibs and states.
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/entities/projectile/GuidedProjectile.h"
#include "tests/game/entities/actor/ActorTest.h"

namespace {

// Follows a hit on an actor from the scaling of the damage by body zone, through the health left,
// to the sound, animation, gibs and states that answer it. Most tests call Damage with a damage
// definition made in the set-up, while some call Pain directly to look at the reaction without
// changing health. A new actor is used where an earlier hit would disturb the result, and
// ClearPain ends the pause between reactions where one actor is hit repeatedly. The last test
// drives the pain and death states of the script and watches the animation channels.
class ActorDamageTest : public axActorTest {
protected:
	void SetUp() override {
		axActorTest::SetUp();
		AddDecls("def/actor_damage.def", "entityDef damage_7 { \"damage\" \"7\" }\n"
										 "entityDef damage_3 { \"damage\" \"3\" }\n"
										 "entityDef damage_gib { \"damage\" \"1\" \"gib\" \"1\" }\n"
										 "model vorn_hurt { inherit monster_vorn anim pain_chest "
										 "models/md5/monsters/vorn/pain.md5anim anim pain_legs "
										 "models/md5/monsters/vorn/pain.md5anim }\n");
		CompileActorScripts();
	}
	// A character that takes damage, as the player's and the monsters'
	// spawns will make it.
	axActor *SpawnHurtable(const char *name, std::initializer_list<std::pair<const char *, const char *>> args = {}) {
		axActor *actor = SpawnActor(name, args);
		if (actor) {
			// The flag is set by hand after the spawn. A failed spawn is handed on as null for the
			// test to assert.
			actor->flags.takedamage = true;
		}
		return actor;
	}
	// The sound starts on the actor's emitter.
	std::vector<std::string> Sounds(axActor *actor) {
		std::vector<std::string> starts;
		if (axSoundEmitter *emitter = actor->GetSoundEmitter()) {
			for (const std::string &call : static_cast<axRecordingEmitter *>(emitter)->calls) {
				// Stops and other calls are left out, so the tests can compare the list of started
				// sounds as a whole.
				if (call.rfind("start ", 0) == 0) {
					starts.push_back(call);
				}
			}
		}
		return starts;
	}
};

TEST_F(ActorDamageTest, HitsAreScaledByTheZoneOfTheJoint) {
	const struct {
		const char *scale;
		const char *damageDef;
		float damageScale;
		int taken;
	} cases[] = {
		{"2", "damage_7", 1.0f, 14},
		{"0.5", "damage_7", 1.0f, 4},
		// (int)(3 x 0.5) = 1 before the zone's scale.
		{"1", "damage_3", 0.5f, 1},
	};
	int n = 0;
	// 7 x 2 is 14. 7 x 0.5 is 3.5, which is rounded up to 4. In the last row the 1.5 is cut to 1
	// first, so the two steps treat fractions differently and their order matters.
	for (const auto &c : cases) {
		const std::string name = "zoned" + std::to_string(n++);
		axActor *actor = SpawnHurtable(name.c_str(), {{"damage_scale head", c.scale}, {"health", "1000"}});
		ASSERT_NE(actor, nullptr);
		const int head = actor->GetAnimator()->GetJointHandle("head");
		EXPECT_STREQ(actor->GetDamageGroup(head), "head");
		actor->Damage(nullptr, nullptr, axVec3(1, 0, 0), c.damageDef, c.damageScale, head);
		EXPECT_EQ(actor->health, 1000 - c.taken) << c.scale << " " << c.damageDef;
	}
	axActor *actor = SpawnHurtable("outside");
	// Without a joint, or with a joint in no zone, the damage passes through unscaled.
	EXPECT_EQ(actor->GetDamageForLocation(7, -1), 7);
	EXPECT_EQ(actor->GetDamageForLocation(7, 22), 7);
	EXPECT_STREQ(actor->GetDamageGroup(22), "");
	EXPECT_STREQ(actor->GetDamageGroup(actor->GetAnimator()->GetJointHandle("knee_left")), "legs");
	EXPECT_STREQ(actor->GetDamageGroup(actor->GetAnimator()->GetJointHandle("chest")), "chest");
	EXPECT_EQ(actor->GetDamageForLocation(7, actor->GetAnimator()->GetJointHandle("knee_left")), 4);
}

TEST_F(ActorDamageTest, TheHealthLeftPicksThePainSoundOncePerDelay) {
	// The rows come in pairs around 75, 50 and 25. The health after the hit decides: 76 left is a
	// small pain and 75 a medium one. It is taken as an absolute number and not as a share of the
	// starting health, since each actor here starts with a different amount and loses just 7.
	const struct {
		int health;
		const char *sound;
	} cases[] = {
		{83, "vorn_pain_small"},
		{82, "vorn_pain_medium"},
		{58, "vorn_pain_medium"},
		{57, "vorn_pain_large"},
		{33, "vorn_pain_large"},
		{32, "vorn_pain_huge"},
	};
	int n = 0;
	for (const auto &c : cases) {
		const std::string name = "cry" + std::to_string(n++);
		axActor *actor = SpawnHurtable(name.c_str(), {{"health", std::to_string(c.health).c_str()}});
		ASSERT_NE(actor, nullptr);
		// 7 off: 76, 75, 51, 50, 26 and 25 left.
		actor->Damage(nullptr, nullptr, axVec3(1, 0, 0), "damage_7", 1.0f, -1);
		EXPECT_EQ(Sounds(actor), std::vector<std::string>{std::string("start ") + c.sound + " 1 0"}) << c.health;
	}
	// A second hit within the half second plays nothing and shows no pain;
	// one after it does both.
	axActor *actor = SpawnHurtable("twice", {{"health", "100"}});
	// Pain is refused until a torso or legs state runs, so the actor gets two frames first.
	Frames(actor, 2);
	EXPECT_TRUE(actor->Pain(nullptr, nullptr, 7, axVec3(1, 0, 0), -1));
	EXPECT_FALSE(actor->Pain(nullptr, nullptr, 7, axVec3(1, 0, 0), -1));
	EXPECT_EQ(Sounds(actor).size(), 1u);
	// After 500 ms the pause is over, and both the reaction and the sound come again.
	RunUntil(gameLocal.time + 500);
	EXPECT_TRUE(actor->Pain(nullptr, nullptr, 7, axVec3(1, 0, 0), -1));
	EXPECT_EQ(Sounds(actor).size(), 2u);
	// Clearing ends the pause at once, so the same hit counts again though no time has passed.
	actor->ClearPain();
	EXPECT_TRUE(actor->Pain(nullptr, nullptr, 7, axVec3(1, 0, 0), -1));
}

TEST_F(ActorDamageTest, ThePainAnimationFollowsTheZoneButNeverTheLegs) {
	axActor *actor = SpawnHurtable("flinch", {{"model", "vorn_hurt"}, {"health", "100"}});
	ASSERT_NE(actor, nullptr);
	axAnimator *animator = actor->GetAnimator();
	// Pain is not allowed before a torso or legs state.
	actor->ClearPain();
	// The reaction is refused and no animation is chosen, yet the sound below has played: the
	// voice does not wait for the states.
	EXPECT_FALSE(actor->Pain(nullptr, nullptr, 7, axVec3(1, 0, 0), animator->GetJointHandle("chest")));
	EXPECT_STREQ(actor->GetPainAnim(), "");
	EXPECT_EQ(Sounds(actor).size(), 1u);
	Frames(actor, 2);
	// The model has an animation for the legs, but a hit on the knee still takes the general one.
	// The chest gets its own, and the head and the origin joint fall back to the general one.
	const struct {
		const char *joint;
		const char *anim;
	} cases[] = {
		{"chest", "pain_chest"},
		{"knee_left", "pain"},
		{"head", "pain"},
		{"origin", "pain"},
	};
	for (const auto &c : cases) {
		// Without this the second joint would be hit within the half second after the first, and
		// Pain would refuse it.
		actor->ClearPain();
		EXPECT_TRUE(actor->Pain(nullptr, nullptr, 7, axVec3(1, 0, 0), animator->GetJointHandle(c.joint))) << c.joint;
		EXPECT_STREQ(actor->GetPainAnim(), c.anim) << c.joint;
	}
	// Below the threshold of 1 no reaction: the sound alone.
	actor->ClearPain();
	EXPECT_FALSE(actor->Pain(nullptr, nullptr, 0, axVec3(1, 0, 0), -1));
	// "preventPain" holds reactions off for its time.
	actor->ClearPain();
	actor->ProcessEvent(axEventDef::FindEvent("preventPain"), 1.0f);
	// The pause was cleared just before, so the refusal can come only from the event.
	EXPECT_FALSE(actor->Pain(nullptr, nullptr, 7, axVec3(1, 0, 0), -1));
	RunUntil(gameLocal.time + 1000);
	// The pause is cleared again so that this checks the end of the event's one second and nothing
	// else.
	actor->ClearPain();
	EXPECT_TRUE(actor->Pain(nullptr, nullptr, 7, axVec3(1, 0, 0), -1));
}

TEST_F(ActorDamageTest, DeepHitsGibWithBothKeysAndTheFinalBossFearsOnlyTheOrb) {
	// damage_gib takes one point, so the first row ends at -30 and gibs, while the second ends at
	// -15, which is not deep enough. The last two rows are deep enough but lack the key on the
	// actor or on the damage.
	const struct {
		int health;
		bool actorGib;
		const char *damageDef;
		bool gibbed;
	} cases[] = {
		{-29, true, "damage_gib", true},
		{-14, true, "damage_gib", false},
		{-29, false, "damage_gib", false},
		{-29, true, "damage_7", false},
	};
	int n = 0;
	for (const auto &c : cases) {
		const std::string name = "gib" + std::to_string(n++);
		axActor *actor = SpawnHurtable(name.c_str(), {{"gib", c.actorGib ? "1" : "0"}});
		ASSERT_NE(actor, nullptr);
		actor->health = c.health;
		// This time is shared by the whole game, so it is reset to keep the gibs of one round from
		// holding off those of the next.
		gameLocal.nextGibTime = 0;
		actor->Damage(nullptr, nullptr, axVec3(1, 0, 0), c.damageDef, 1.0f, -1);
		EXPECT_EQ(actor->IsGibbed(), c.gibbed) << c.health << " " << c.damageDef;
	}
	axActor *boss = SpawnHurtable("boss", {{"finalBoss", "1"}, {"health", "100"}});
	boss->Damage(nullptr, nullptr, axVec3(1, 0, 0), "damage_7", 1.0f, -1);
	// The hit has no inflictor, so the boss loses nothing. The same damage with the orb as
	// inflictor takes its 7.
	EXPECT_EQ(boss->health, 100);
	axEntity *orb = gameLocal.SpawnEntityType(axSpiritOrbMissile::Type);
	boss->Damage(orb, nullptr, axVec3(1, 0, 0), "damage_7", 1.0f, -1);
	EXPECT_EQ(boss->health, 93);
	// Health never falls below -999.
	boss->health = -990;
	// 7 x 100 is 700, which would lead from -990 to -1690 and is held at -999.
	boss->Damage(orb, nullptr, axVec3(1, 0, 0), "damage_7", 100.0f, -1);
	EXPECT_EQ(boss->health, -999);
	std::string error;
	try {
		boss->Damage(orb, nullptr, axVec3(1, 0, 0), "nosuch", 1.0f, -1);
	} catch (const axException &e) {
		error = e.GetError();
	}
	EXPECT_EQ(error, "Unknown damageDef 'nosuch'");
}

TEST_F(ActorDamageTest, TheVornsPainAndDeathStatesPlayOnTheTorsoAndReturn) {
	axActor *actor = SpawnHurtable("hurt", {{"health", "100"}});
	ASSERT_NE(actor, nullptr);
	Frames(actor, 2);
	axAnimator *animator = actor->GetAnimator();
	actor->Damage(nullptr, nullptr, axVec3(1, 0, 0), "damage_7", 1.0f, animator->GetJointHandle("chest"));
	EXPECT_STREQ(actor->GetPainAnim(), "pain");
	// The state is set by the test, after Damage has chosen the animation that the state plays.
	actor->SetState("state_pain");
	Frames(actor, 2);
	EXPECT_STREQ(actor->GetAnimState(ANIMCHANNEL_TORSO), "Torso_Pain");
	EXPECT_EQ(animator->CurrentAnim(ANIMCHANNEL_TORSO)->AnimNum(), animator->GetAnimByName("pain"));
	// Half a second of pain, then idle again.
	for (int i = 0; i < 60 && actor->InAnimState(ANIMCHANNEL_TORSO, "Torso_Pain"); i++) {
		Frame(actor);
	}
	Frames(actor, 2);
	EXPECT_STREQ(actor->GetAnimState(ANIMCHANNEL_TORSO), "Torso_Idle");
	// The script's own state must be back at idle as well as the torso's animation state.
	EXPECT_STREQ(actor->GetState()->Name(), "ai_vorn::state_idle");
	actor->SetState("state_Killed");
	Frames(actor, 3);
	EXPECT_EQ(animator->CurrentAnim(ANIMCHANNEL_TORSO)->AnimNum(), animator->GetAnimByName("death"));
	// The legs give their channel over to the torso's fall.
	EXPECT_TRUE(actor->AnimStateFor(ANIMCHANNEL_LEGS).Disabled());
	// With their own states disabled the legs play the same animation as the torso, so the body
	// falls as one.
	EXPECT_EQ(animator->CurrentAnim(ANIMCHANNEL_LEGS)->AnimNum(), animator->GetAnimByName("death"));
}

}  // namespace
