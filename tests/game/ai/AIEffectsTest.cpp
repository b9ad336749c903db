// Monsters' effects: particles, cinematics, chatter, hiding and launch offsets.
#include "tests/game/ai/AIEntityTest.h"

#include "game/GameWorld.h"
#include "game/SmokeParticles.h"
#include "sound/SoundShader.h"

namespace {

// What the test's warnings hold.
bool Warned(const std::vector<std::string> &warnings, const std::string &text) {
	// Matches any part of a warning, so a test can name just the telling words; an empty list
	// gives false.
	return std::any_of(warnings.begin(), warnings.end(),
		[&text](const std::string &w) { return w.find(text) != std::string::npos; });
}

// Fixture that lends its own smoke system to gameLocal for the length of a test, so that the
// emitters of a spawned monster have somewhere to run.
class AIEffectsTest : public AIEntityTest {
protected:
	void SetUp() override {
		AIEntityTest::SetUp();
		// Set after the base has built the game and before a test spawns its monster, as spawning
		// already reads the particle keys.
		gameLocal.smokeParticles = &smoke;
	}
	void TearDown() override {
		// Dropped while smoke still lives; gameLocal outlasts the fixture and would otherwise
		// point at a destroyed member.
		gameLocal.smokeParticles = nullptr;
		AIEntityTest::TearDown();
	}
	// Adds a model with a launch command at frame 5 of its attack; the launch offset test picks it
	// through the "model" key.
	std::string ExtraDecls() const override {
		return "model vorn_launch { inherit monster_vorn anim range_attack models/md5/monsters/vorn/walk.md5anim {\n"
			   "  frame 5 launch_missile hand_right } }\n";
	}
	axSmokeParticles smoke;
};

}  // namespace

// "smoke-" splits into a particle and an empty joint name. The dash of "-head" is its first
// character, so nothing is split off and the whole value is looked up as a joint.
TEST_F(AIEffectsTest, ParticleKeysSplitAtTheFirstDashPastTheFirstCharacter) {
	axForgedAI *ai = SpawnAI("smoker", {{"smokeParticleSystem", "smoke-"}, {"smokeParticleSystem2", "-head"},
										   {"smokeParticleSystem3", ""}, {"smokeParticleSystem4", "smoke-head"}});
	ASSERT_NE(ai, nullptr);
	EXPECT_TRUE(Warned(common->warnings, "Unknown particleJoint '' on 'smoker'"));
	EXPECT_TRUE(Warned(common->warnings, "Unknown particleJoint '-head' on 'smoker'"));
	// The empty value adds nothing; failed set-ups stay in the list, stopped.
	ASSERT_EQ(ai->NumParticles(), 3);
	EXPECT_EQ(ai->Particle(0).particle, nullptr);
	// A time of 0 marks a stopped emitter.
	EXPECT_EQ(ai->Particle(0).time, 0);
	EXPECT_EQ(ai->Particle(1).particle, nullptr);
	// Entry 2 comes from the fourth key, because the empty third one took no place.
	const particleEmitter_t &smoke = ai->Particle(2);
	EXPECT_NE(smoke.particle, nullptr);
	EXPECT_EQ(smoke.joint, ai->GetAnimator()->GetJointHandle("head"));
	EXPECT_EQ(smoke.time, gameLocal.time);
	EXPECT_TRUE(ai->thinkFlags & THINK_PARTICLES);
	// The particle (a default without stages) ends at once: restarted, then
	// stopped, the last one, which ends the thinking for particles.
	Frames(ai, 1);
	ai->UpdateParticles();
	EXPECT_EQ(ai->Particle(2).time, gameLocal.time);
	EXPECT_TRUE(ai->thinkFlags & THINK_PARTICLES);
	// With restarting off, the same end of the particle now stops the emitter. No emitter runs any
	// more, so the think flag goes as well.
	ai->ForgeRestartParticles(false);
	ai->UpdateParticles();
	EXPECT_EQ(ai->Particle(2).time, 0);
	EXPECT_FALSE(ai->thinkFlags & THINK_PARTICLES);
	// A joint outside the skeleton is skipped.
	ai->ForgeParticleJoint(1000, gameLocal.time);
	ai->UpdateParticles();
	// An unchanged time shows that the emitter was passed over, not stopped: stopping would have
	// made it 0.
	EXPECT_EQ(ai->ParticleTime(3), gameLocal.time);
}

// With two cinematics the counter goes 0, 1, 2: two activations play "anim1" and "anim2", and the
// third finds the series used up, hides the actor, sets the counter to 0 and fires the targets.
TEST_F(AIEffectsTest, ACinematicSeriesPlaysAnAnimationPerActivationThenHidesAndFiresItsTargets) {
	axForgedAI *watcher = SpawnAI("watcher", {{"origin", "100 0 1"}});
	axForgedAI *ai = SpawnAI("actor", {{"num_cinematics", "2"}, {"anim1", "idle"}, {"anim2", "walk"},
										  {"target", "watcher"}});
	ASSERT_NE(ai, nullptr);
	// Resolves the "target" key, which needs the watcher to exist; hence the watcher is spawned
	// first.
	ai->FindTargets();
	EXPECT_TRUE(ai->IsHidden());
	EXPECT_EQ(ai->MonsterPhysics().GetGravity(), axVec3(0, 0, 0));
	EXPECT_EQ(ai->MonsterPhysics().GetContents(), 0);
	// Kept to show at the end that activations spent on cinematics leave the script variable as it
	// was.
	const int activated = ScriptBool(ai, "AI_ACTIVATED");
	ai->Activate(nullptr);
	EXPECT_FALSE(ai->IsHidden());
	EXPECT_EQ(ai->CurrentCinematic(), 1);
	EXPECT_FALSE(ai->AllowsJointMod());
	EXPECT_FALSE(ai->AllowsEyeFocus());
	EXPECT_TRUE(ai->flags.neverDormant);
	EXPECT_EQ(ai->GetAnimator()->CurrentAnim(ANIMCHANNEL_TORSO)->AnimNum(), ai->GetAnimator()->GetAnimByName("idle"));
	ai->Activate(nullptr);
	EXPECT_EQ(ai->CurrentCinematic(), 2);
	EXPECT_EQ(ai->GetAnimator()->CurrentAnim(ANIMCHANNEL_TORSO)->AnimNum(), ai->GetAnimator()->GetAnimByName("walk"));
	// The targets must wait until the series is over.
	EXPECT_EQ(ScriptBool(watcher, "AI_ACTIVATED"), 0);
	ai->Activate(nullptr);
	EXPECT_TRUE(ai->IsHidden());
	EXPECT_EQ(ai->CurrentCinematic(), 0);
	EXPECT_FALSE(ai->flags.neverDormant);
	EXPECT_EQ(ScriptBool(watcher, "AI_ACTIVATED"), 1);
	EXPECT_EQ(ScriptBool(ai, "AI_ACTIVATED"), activated);
	// A missing key warns and plays nothing.
	axForgedAI *bare = SpawnAI("bare", {{"num_cinematics", "1"}});
	bare->Activate(nullptr);
	EXPECT_TRUE(Warned(common->warnings, "missing 'anim1' key on bare"));
}

TEST_F(AIEffectsTest, ChatterFollowsTheEnemyAndStopsForTheHiddenAndTheDead) {
	axForgedAI *ai = SpawnAI("talker");
	axForgedAI *prey = SpawnAI("prey", {{"origin", "120 0 1"}, {"team", "2"}});
	ASSERT_NE(prey, nullptr);
	ASSERT_NE(ai->ChatSound(), nullptr);
	EXPECT_STREQ(ai->ChatSound()->GetName(), "vorn_chatter");
	// Idle chatter is due 5 to 10 seconds ahead; with an enemy the delay is drawn anew from 2 to 4
	// seconds.
	EXPECT_GE(ai->ChatTime(), gameLocal.time + 5000);
	EXPECT_LE(ai->ChatTime(), gameLocal.time + 10000);
	EXPECT_TRUE(ai->CanPlayChatterSounds());
	ai->ProcessEvent(axEventDef::FindEvent("setEnemy"), OrNone(prey));
	EXPECT_STREQ(ai->ChatSound()->GetName(), "vorn_chatter_combat");
	EXPECT_GE(ai->ChatTime(), gameLocal.time + 2000);
	EXPECT_LE(ai->ChatTime(), gameLocal.time + 4000);
	// Due, it chatters and draws the next delay.
	ai->ForgeChatTime(gameLocal.time);
	ai->PlayChatter();
	EXPECT_GE(ai->ChatTime(), gameLocal.time + 2000);
	// Dead, never.
	int dead = 1;
	// The script boolean is written as a whole int, straight into the variable's memory.
	std::memcpy(ai->scriptObject.GetVariable("AI_DEAD", ev_boolean), &dead, sizeof(dead));
	ai->ForgeChatTime(gameLocal.time);
	ai->PlayChatter();
	// An untouched time proves that nothing was played, since playing draws a new delay.
	EXPECT_EQ(ai->ChatTime(), gameLocal.time);
	EXPECT_FALSE(ai->CanPlayChatterSounds());

	// The key takes away the idle sound only, so getting an enemy brings chatter back.
	axForgedAI *quiet = SpawnAI("quiet", {{"no_idle_chatter", "1"}});
	EXPECT_EQ(quiet->ChatSound(), nullptr);
	EXPECT_FALSE(quiet->CanPlayChatterSounds());
	quiet->ProcessEvent(axEventDef::FindEvent("setEnemy"), OrNone(prey));
	EXPECT_TRUE(quiet->CanPlayChatterSounds());
}

TEST_F(AIEffectsTest, AHiddenMonsterIsNotSolidAndShowingRestoresItsKeys) {
	// Each row sets one key and gives the contents and the damage flag expected after Show; while
	// hidden, both are off whatever the key.
	const struct {
		const char *key;
		const char *value;
		int shownContents;
		bool shownDamage;
	} cases[] = {
		{"noDamage", "0", CONTENTS_BODY, true},
		{"noDamage", "1", CONTENTS_BODY, false},
		{"big_monster", "1", 0, true},
		{"use_combat_bbox", "1", CONTENTS_SOLID | CONTENTS_BODY, true},
	};
	int n = 0;
	for (const auto &c : cases) {
		axForgedAI *ai = SpawnAI(("shy" + std::to_string(n++)).c_str(), {{c.key, c.value}});
		ASSERT_NE(ai, nullptr);
		// Gives Hide a running move to stop.
		ai->ProcessEvent(axEventDef::FindEvent("moveToPosition"), axVec3(100, 0, 1));
		ai->Hide();
		EXPECT_EQ(ai->MonsterPhysics().GetContents(), 0);
		EXPECT_FALSE(ai->flags.takedamage);
		EXPECT_EQ(ai->ChatSound(), nullptr);
		EXPECT_EQ(ai->GetMove().moveCommand, MOVE_NONE);
		EXPECT_FALSE(ai->CanPlayChatterSounds());
		ai->Show();
		EXPECT_EQ(ai->MonsterPhysics().GetContents(), c.shownContents) << c.key;
		EXPECT_EQ(ai->flags.takedamage, c.shownDamage) << c.key;
		EXPECT_NE(ai->ChatSound(), nullptr);
		// Takes the monster out of the room before the next one spawns in the same place.
		delete ai;
	}
}

TEST_F(AIEffectsTest, LaunchOffsetsStandWhereTheLaunchJointIsAtItsFrame) {
	axForgedAI *ai = SpawnAI("gunner", {{"model", "vorn_launch"}});
	ASSERT_NE(ai, nullptr);
	const axAnimator *animator = ai->GetAnimator();
	// One offset per animation, so an animation number can index the list directly.
	ASSERT_EQ(ai->LaunchOffsets().Num(), animator->NumAnims());
	const int attack = animator->GetAnimByName("range_attack");
	// Number 0 means no such animation; its offset stays zero, like that of animations without a
	// launch command.
	ASSERT_GT(attack, 0);
	EXPECT_EQ(ai->LaunchOffsets()[0], axVec3(0, 0, 0));
	EXPECT_EQ(ai->LaunchOffsets()[animator->GetAnimByName("idle")], axVec3(0, 0, 0));
	axVec3 offset;
	axMat3 axis;
	// Frame 5 counts from 1, so it lies 4 frames in: 4 * 1000 / 24 = 166 ms in whole numbers.
	ASSERT_TRUE(ai->GetJointTransformForAnim(animator->GetJointHandle("hand_right"), attack, 4 * 1000 / 24, offset, axis));
	// Measured with the animation's origin motion kept: only x, along the
	// walk, differs from the pose the live animator gives.
	const axVec3 &launch = ai->LaunchOffsets()[attack];
	EXPECT_NEAR(launch.y, offset.y, 1e-3f);
	EXPECT_NEAR(launch.z, offset.z, 1e-3f);
	// A height over 20 units rules out an offset taken at the monster's feet.
	EXPECT_GT(launch.z, 20.0f);
	EXPECT_NE(launch, axVec3(0, 0, 0));
}
