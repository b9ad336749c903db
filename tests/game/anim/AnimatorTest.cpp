// The animator's channels: pushing, fading, syncing and servicing blends.
#include <functional>
#include <string>

#include "game/anim/Animator.h"
#include "game/entities/entity/Entity.h"
#include "lib/core/Exception.h"
#include "renderer/models/Model.h"
#include "tests/game/anim/AnimTest.h"

namespace {

// RUN is the last animation of the definition, which makes 6 the first number it does not have.
enum { IDLE = 1, WALK = 2, WALK2 = 3, WALK10 = 4, RUN = 5 };

// The animator is tied to a model and to an entity, so tests can read its effect in two places:
// the blends of each channel, and the think flags it sets on the entity.
class AnimatorTest : public axAnimTest {
protected:
	void SetUp() override {
		axAnimTest::SetUp();
		Figure();
		ASSERT_NE(animator.SetModel("figure"), nullptr);
		animator.SetEntity(&entity);
	}
	// The animator is a member and outlives TearDown(). It lets go of the model and the entity
	// here, before the base class cleans up what they rest on.
	void TearDown() override {
		animator.SetModel(nullptr);
		animator.SetEntity(nullptr);
		axAnimTest::TearDown();
	}
	// A slot is free when its animation number is 0. A blend that is fading out still counts as
	// used.
	int Used(int channel) {
		int used = 0;
		for (int i = 0; i < ANIM_MaxAnimsPerChannel; i++) {
			used += blends(channel)[i].AnimNum() != 0;
		}
		return used;
	}
	const axAnimBlend *blends(int channel) { return animator.CurrentAnim(channel); }

	// Declared before the animator that points to it, so it is destroyed after it.
	axEntity entity;
	axAnimator animator;
};

TEST_F(AnimatorTest, ChannelsPushFadeAndDropOlderBlends) {
	// The same time replaces instead of pushing.
	animator.PlayAnim(ANIMCHANNEL_TORSO, RUN, 100, 200);
	animator.PlayAnim(ANIMCHANNEL_TORSO, IDLE, 100, 200);
	EXPECT_EQ(Used(ANIMCHANNEL_TORSO), 1);
	EXPECT_EQ(blends(ANIMCHANNEL_TORSO)[0].AnimNum(), IDLE);
	// Three quick cycles keep three; the oldest goes.
	animator.CycleAnim(ANIMCHANNEL_LEGS, RUN, 100, 300);
	// Each push moves the older blends down one slot. At 250 the slots hold WALK10, IDLE and RUN,
	// so pushing WALK2 drops RUN, although its fade, begun at 150 and 300 long, would have lasted
	// until 450.
	animator.CycleAnim(ANIMCHANNEL_LEGS, IDLE, 150, 300);
	animator.CycleAnim(ANIMCHANNEL_LEGS, WALK10, 200, 300);
	animator.CycleAnim(ANIMCHANNEL_LEGS, WALK2, 250, 300);
	EXPECT_EQ(Used(ANIMCHANNEL_LEGS), 3);
	EXPECT_EQ(blends(ANIMCHANNEL_LEGS)[0].AnimNum(), WALK2);
	EXPECT_EQ(blends(ANIMCHANNEL_LEGS)[1].AnimNum(), WALK10);
	EXPECT_EQ(blends(ANIMCHANNEL_LEGS)[2].AnimNum(), IDLE);
	// WALK10 was pushed down at 250 with a blend time of 300, so it fades to nothing and ends at
	// 550.
	EXPECT_EQ(blends(ANIMCHANNEL_LEGS)[1].TargetWeight(), 0.0f);
	EXPECT_EQ(blends(ANIMCHANNEL_LEGS)[1].GetEndTime(), 550);
	// Without a blend time the pushed blend empties at once.
	animator.PlayAnim(ANIMCHANNEL_HEAD, RUN, 100, 0);
	animator.PlayAnim(ANIMCHANNEL_HEAD, IDLE, 200, 0);
	EXPECT_EQ(Used(ANIMCHANNEL_HEAD), 1);
	// Numbers the definition does not have change nothing.
	animator.PlayAnim(ANIMCHANNEL_HEAD, 0, 300, 0);
	animator.CycleAnim(ANIMCHANNEL_HEAD, 6, 300, 0);
	animator.SetFrame(ANIMCHANNEL_HEAD, -1, 1, 300, 0);
	EXPECT_EQ(blends(ANIMCHANNEL_HEAD)[0].AnimNum(), IDLE);

	// With no blend time, clearing empties the slots at once. With one, as in the next call, the
	// blends stay and fade towards 0.
	animator.Clear(ANIMCHANNEL_LEGS, 600, 0);
	EXPECT_EQ(Used(ANIMCHANNEL_LEGS), 0);
	animator.ClearAllAnims(600, 100);
	EXPECT_EQ(blends(ANIMCHANNEL_HEAD)[0].TargetWeight(), 0.0f);
	EXPECT_TRUE(animator.IsAnimating(650));
	// The fade begun at 600 takes 100, yet it is already over at 699, because fades run slightly
	// ahead of the given time.
	EXPECT_FALSE(animator.IsAnimating(699));
}

TEST_F(AnimatorTest, SyncingCopiesTheBlendWithoutItsFrameCommands) {
	animator.CycleAnim(ANIMCHANNEL_LEGS, WALK10, 100, 0);
	animator.SyncToChannel(ANIMCHANNEL_TORSO, ANIMCHANNEL_LEGS, 200, 50);
	const axAnimBlend &torso = blends(ANIMCHANNEL_TORSO)[0];
	EXPECT_EQ(torso.AnimNum(), WALK10);
	// The copy keeps the start time of the legs, 100, and not the time of the call, 200. That is
	// why both channels show the same animation time at 700.
	EXPECT_EQ(torso.GetStartTime(), 100);
	EXPECT_EQ(torso.AnimTimeAt(700), blends(ANIMCHANNEL_LEGS)[0].AnimTimeAt(700));
	// The weights fit (time - 198) / 50: 0 at 198, 1/50 = 0.02 at 199, 25/50 = 0.5 at 223, and the
	// full weight at 248.
	EXPECT_FLOAT_EQ(torso.WeightAt(198), 0.0f);
	EXPECT_FLOAT_EQ(torso.WeightAt(199), 0.02f);
	EXPECT_FLOAT_EQ(torso.WeightAt(223), 0.5f);
	EXPECT_FLOAT_EQ(torso.WeightAt(248), 1.0f);
	// A channel already in step only fades.
	animator.SyncToChannel(ANIMCHANNEL_TORSO, ANIMCHANNEL_LEGS, 400, 0);
	// The torso already plays the same animation from the same start, so no second blend is
	// pushed. A blend time of 0 brings the existing one to full weight at once.
	EXPECT_EQ(Used(ANIMCHANNEL_TORSO), 1);
	EXPECT_FLOAT_EQ(blends(ANIMCHANNEL_TORSO)[0].WeightAt(400), 1.0f);
	EXPECT_NE(entity.thinkFlags & THINK_ANIMATE, 0);
}

TEST_F(AnimatorTest, ChannelsOutsideTheFiveAreGameErrors) {
	const struct {
		const char *operation;
		// Takes the bad channel. SyncToChannel is listed twice because it has two channel
		// arguments, and each is checked on its own.
		std::function<void(int)> call;
	} operations[] = {
		{"PlayAnim", [&](int c) { animator.PlayAnim(c, RUN, 0, 0); }},
		{"CycleAnim", [&](int c) { animator.CycleAnim(c, RUN, 0, 0); }},
		{"SetFrame", [&](int c) { animator.SetFrame(c, RUN, 1, 0, 0); }},
		{"SyncToChannel", [&](int c) { animator.SyncToChannel(c, 0, 0, 0); }},
		{"SyncToChannel", [&](int c) { animator.SyncToChannel(0, c, 0, 0); }},
		{"Clear", [&](int c) { animator.Clear(c, 0, 0); }},
		{"CurrentAnim", [&](int c) { animator.CurrentAnim(c); }},
	};
	for (const auto &o : operations) {
		// The nearest numbers on either side of the valid range, 0 to 4.
		for (int channel : {-1, 5}) {
			common->errors.clear();
			EXPECT_THROW(o.call(channel), axException) << o.operation << channel;
			ASSERT_EQ(common->errors.size(), 1u);
			EXPECT_EQ(common->errors[0], std::string("axAnimator::") + o.operation + " : channel out of range");
		}
	}
	// Even without a model the channel is checked first.
	axAnimator bare;
	EXPECT_THROW(bare.PlayAnim(5, 1, 0, 0), axException);
	// Channel 4 is valid, so there is no error, but without a model there is nothing to play and
	// the blend stays empty.
	bare.PlayAnim(4, 1, 0, 0);
	EXPECT_EQ(bare.CurrentAnim(4)->AnimNum(), 0);
}

// RUN lasts 625, so it is still going at 600 and over by 700. The service calls cover the time up
// to each of these points.
TEST_F(AnimatorTest, ServicingSendsAFinishedEntityFromAnimatingToItsLastVisuals) {
	animator.PlayAnim(ANIMCHANNEL_ALL, RUN, 0, 0);
	EXPECT_EQ(entity.thinkFlags & (THINK_ANIMATE | THINK_VISUALS), THINK_ANIMATE);
	animator.ServiceAnims(0, 600);
	EXPECT_EQ(entity.thinkFlags & (THINK_ANIMATE | THINK_VISUALS), THINK_ANIMATE);
	ASSERT_TRUE(animator.CreateFrame(600, false));
	animator.ServiceAnims(600, 700);
	// The animate flag gives way to the visuals flag, which leaves the entity one more update to
	// show the final pose.
	EXPECT_EQ(entity.thinkFlags & (THINK_ANIMATE | THINK_VISUALS), THINK_VISUALS);
	// One last frame after the end, then none.
	EXPECT_TRUE(animator.CreateFrame(700, false));
	// Frame 700 was the first built past the end. At 716 nothing has changed since, so no new
	// frame is made.
	EXPECT_FALSE(animator.CreateFrame(716, false));
	EXPECT_FALSE(animator.IsAnimating(716));

	// A forced update reports a change only while something animates.
	animator.ForceUpdate();
	EXPECT_FALSE(animator.FrameChanged(800));
	// A cycling idle keeps the channel busy, so the forced update now counts. FrameChanged() stays
	// true after the force is cleared, because the animation itself is still moving.
	animator.CycleAnim(ANIMCHANNEL_TORSO, IDLE, 800, 0);
	animator.ForceUpdate();
	EXPECT_TRUE(animator.FrameChanged(900));
	animator.ClearForceUpdate();
	EXPECT_TRUE(animator.FrameChanged(900));
}

TEST_F(AnimatorTest, AnimationsOfTheDefinitionAreAnsweredByNameAndNumber) {
	// The count includes the unused number 0, so five animations give 6.
	EXPECT_EQ(animator.NumAnims(), 6);
	EXPECT_TRUE(animator.HasAnim("walk"));
	EXPECT_FALSE(animator.HasAnim("Walk"));
	// HasAnim() goes by alias and minds case. The alias of "walk2" is "walk", so its full name is
	// not found here, while GetAnimByName() does accept it.
	EXPECT_FALSE(animator.HasAnim("walk2"));
	EXPECT_EQ(animator.GetAnimByName("walk2"), WALK2);
	// 16 frames span 15 intervals, which at 24 frames a second take 625 milliseconds.
	EXPECT_EQ(animator.AnimLength(RUN), 625);
	EXPECT_EQ(animator.NumFrames(RUN), 16);
	EXPECT_EQ(animator.NumSyncedAnims(WALK2), 3);
	EXPECT_STREQ(animator.AnimFullName(WALK10), "walk10");
	EXPECT_STREQ(animator.AnimName(WALK10), "walk");
	EXPECT_TRUE(animator.AnimFlags(WALK).anim_turn);
	// A number outside the definition yields cleared flags and not an error.
	EXPECT_FALSE(animator.AnimFlags(99).anim_turn);
	EXPECT_STREQ(animator.AnimName(0), "");
	EXPECT_EQ(animator.GetJointHandle("knee_left"), TJ_KNEE_LEFT);
	EXPECT_EQ(animator.GetJointHandle("tail"), -1);
	EXPECT_STREQ(animator.GetJointName(TJ_NECK), "neck");
	EXPECT_EQ(animator.GetChannelForJoint(TJ_CHEST), ANIMCHANNEL_TORSO);
	EXPECT_EQ(animator.FirstChildJoint("hips"), TJ_SPINE);
	// The right knee has no child, so the joint itself comes back.
	EXPECT_EQ(animator.FirstChildJoint(TJ_KNEE_RIGHT), TJ_KNEE_RIGHT);
	EXPECT_EQ(animator.NumJoints(), TJ_COUNT);
	// The size has to include the joint array, which is allocated apart from the object.
	EXPECT_GE(animator.Size(), sizeof(axAnimator) + TJ_COUNT * sizeof(axJointMat));
	common->errors.clear();
	EXPECT_THROW(animator.GetChannelForJoint(TJ_COUNT), axException);
	EXPECT_EQ(common->errors.back(), "axAnimator::GetChannelForJoint: invalid joint num (12)");

	axAnimator bare;
	// Without a model the plain queries answer with 0, -1 or false. Asking for a joint's channel
	// is the exception and raises an error.
	EXPECT_EQ(bare.NumAnims(), 0);
	EXPECT_EQ(bare.GetAnimByName("walk"), 0);
	EXPECT_EQ(bare.GetJointHandle("hips"), -1);
	EXPECT_EQ(bare.FirstChildJoint(0), -1);
	EXPECT_FALSE(bare.CreateFrame(0, true));
	EXPECT_THROW(bare.GetChannelForJoint(0), axException);
	EXPECT_EQ(common->errors.back(), "axAnimator::GetChannelForJoint: NULL model");
	EXPECT_EQ(bare.SetModel("none"), nullptr);
	EXPECT_EQ(bare.SetModel(""), nullptr);
	// A definition without a mesh gives no model either.
	files.AddFile("def/empty.def", "model empty { }\n");
	// The new file is not known as a declaration until the declarations are reloaded.
	ReloadDecls();
	EXPECT_EQ(bare.SetModel("empty"), nullptr);
	EXPECT_EQ(bare.ModelDef(), nullptr);
	animator.SetEntity(nullptr);
}

}  // namespace
