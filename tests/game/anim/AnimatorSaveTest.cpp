// Saving and restoring an animator, and refused restores.
#include <functional>
#include <string>
#include <vector>

#include "game/anim/Animator.h"
#include "game/framework/SaveGame.h"
#include "lib/core/Exception.h"
#include "lib/math/Angles.h"
#include "tests/game/SaveStreams.h"
#include "tests/game/anim/AnimTest.h"

namespace {

// Animation numbers start at 1 and follow the order of the figure's definition, so reordering the
// definition means renumbering here. 0 is the number of an empty blend.
enum { IDLE = 1, WALK = 2, WALK2 = 3, WALK10 = 4, RUN = 5 };

// Saved() and Restored() run an animator through a real save stream held in memory. Both work on
// plain bytes, so a stream laid out by hand can take the place of a saved one.
class AnimatorSaveTest : public axAnimTest {
protected:
	void SetUp() override {
		axAnimTest::SetUp();
		Figure();
	}
	// The object list goes in ahead of the animator because Restored() calls CreateObjects()
	// before Restore(). The two helpers have to keep the same order.
	static std::string Saved(const axAnimator &animator) {
		return ForgedSave([&](axSaveGame &save) {
			save.WriteObjectList();
			animator.Save(&save);
		});
	}
	// Restores the stream into the animator; false with the error raised.
	bool Restored(const std::string &bytes, axAnimator &animator) {
		axMemoryFile file("test.sav", bytes);
		axRestoreGame restore(&file);
		// The build number and the object list stand before the animator's data. Both must be
		// consumed first, or Restore() would read their bytes as its own.
		restore.ReadBuildNumber();
		restore.CreateObjects();
		// Cleared only now, so that what a test finds in the list was raised by Restore() itself.
		common->errors.clear();
		try {
			animator.Restore(&restore);
		} catch (const axException &) {
			return false;
		}
		// A field that is saved but not restored would leave the position short of the end. This
		// is checked only on success, since a refused restore stops partway through.
		EXPECT_EQ(file.Tell(), file.Length());
		return true;
	}
};

TEST_F(AnimatorSaveTest, ARestoredAnimatorBuildsTheSameJointsModifiersAndBlends) {
	axAnimator animator;
	ASSERT_NE(animator.SetModel("figure"), nullptr);
	// The calls below give the save something of each kind to carry: blends on four channels, a
	// running fade, synced weights, two joint modifiers and a figure pose.
	animator.CycleAnim(ANIMCHANNEL_ALL, WALK10, 0, 0);
	animator.PlayAnim(ANIMCHANNEL_TORSO, RUN, 40, 100);
	animator.CycleAnim(ANIMCHANNEL_LEGS, WALK2, 80, 0);
	// WALK2 is made of three synced animations, so index 2 is its last one.
	animator.CurrentAnim(ANIMCHANNEL_LEGS)->SetSyncedAnimWeight(2, 0.5f);
	animator.CurrentAnim(ANIMCHANNEL_ALL)->FadeTo(0.6f, 90, 50);
	animator.CycleAnim(ANIMCHANNEL_EYELIDS, IDLE, 90, 0);
	animator.SetJointAxis(TJ_NECK, JMK_ADD_LOCAL, axAngles(10, 20, 0).ToMat3());
	animator.SetJointPos(TJ_HEAD, JMK_SET_MODEL, axVec3(1, 2, 60));
	// The figure pose is built in a fixed sequence: start it, set its joint modifiers, then finish
	// it with the animation, bounds and time it blends from.
	animator.InitAFPose();
	animator.SetAFPoseJointMod(TJ_KNEE_RIGHT, AFPM_ORIGIN, axMat3::identity, axVec3(3, -4, 9));
	animator.FinishAFPose(WALK10, axBounds(axVec3(-4, -4, 0), axVec3(4, 4, 70)), 400);
	animator.SetRemoveOriginOffset(true);
	// A frame is built before saving, so the joints compared right after the restore are the saved
	// ones and not freshly computed ones.
	ASSERT_TRUE(animator.CreateFrame(200, false));

	axAnimator restored;
	ASSERT_TRUE(Restored(Saved(animator), restored));
	EXPECT_EQ(restored.ModelDef(), animator.ModelDef());
	EXPECT_TRUE(restored.GetRemoveOriginOffset());
	// The two pointers are fetched once and read again after the later CreateFrame() calls, so the
	// test relies on frames being rebuilt in the same arrays.
	axJointMat *a, *b;
	ASSERT_EQ(restored.GetJoints(&b), animator.GetJoints(&a));
	// Each joint is twelve floats. They are compared exactly, without a tolerance, because a
	// stored float must come back as the same value.
	for (int j = 0; j < TJ_COUNT; j++) {
		EXPECT_EQ(std::vector<float>(a[j].mat, a[j].mat + 12), std::vector<float>(b[j].mat, b[j].mat + 12)) << j;
	}
	// Built again later, both give the same joints.
	for (int time : {250, 380, 900}) {
		ASSERT_TRUE(animator.CreateFrame(time, true));
		ASSERT_TRUE(restored.CreateFrame(time, true));
		for (int j = 0; j < TJ_COUNT; j++) {
			EXPECT_EQ(std::vector<float>(a[j].mat, a[j].mat + 12), std::vector<float>(b[j].mat, b[j].mat + 12))
				<< time << " " << j;
		}
		axBounds boundsA, boundsB;
		EXPECT_EQ(animator.GetBounds(time, boundsA), restored.GetBounds(time, boundsB));
		EXPECT_EQ(boundsA, boundsB);
	}
	// CurrentAnim() gives the first of a channel's blends and the older ones follow it in memory,
	// so indexing reaches them. Empty slots are compared as well.
	for (int channel = 0; channel < ANIM_NumAnimChannels; channel++) {
		for (int i = 0; i < ANIM_MaxAnimsPerChannel; i++) {
			const axAnimBlend &x = animator.CurrentAnim(channel)[i];
			const axAnimBlend &y = restored.CurrentAnim(channel)[i];
			EXPECT_EQ(x.AnimNum(), y.AnimNum());
			EXPECT_EQ(x.GetStartTime(), y.GetStartTime());
			EXPECT_EQ(x.GetEndTime(), y.GetEndTime());
			// Time 123 falls inside the fade set on ANIMCHANNEL_ALL, so a start, duration or end
			// weight lost in the save would show up here.
			EXPECT_EQ(x.WeightAt(123), y.WeightAt(123));
		}
	}
	// An animator without a model saves and restores as one.
	axAnimator bare, bareBack;
	ASSERT_TRUE(Restored(Saved(bare), bareBack));
	EXPECT_EQ(bareBack.ModelDef(), nullptr);
	EXPECT_EQ(bareBack.NumJoints(), 0);
}

TEST_F(AnimatorSaveTest, ARestoreRefusesJointsAndListsTheModelCannotHold) {
	// A stream laid out by hand: the model's name, no owner, the modifiers'
	// joints, the joint count, the figure's joints and its lists' lengths.
	struct stream_t {
		const char *what;
		// Joints must rise strictly and lie in 0 to 11. {2, 5} passes, {5, 5} fails on the repeat
		// and {3, 12} on the first number past the skeleton.
		std::vector<int> modJoints;
		int numJoints;
		std::vector<int> figureJoints;
		int figureMods, figureFrames;
		// Null marks a stream that must be accepted.
		const char *message;
	};
	const stream_t cases[] = {
		{"whole", {2, 5}, TJ_COUNT, {0, 1, 8}, TJ_COUNT, TJ_COUNT, nullptr},
		{"no figure lists", {}, TJ_COUNT, {}, 0, 0, nullptr},
		{"a joint fewer", {}, TJ_COUNT - 1, {}, 0, 0, "axAnimator::Restore: 11 joints for a model of 12"},
		{"modifier past the skeleton", {3, 12}, TJ_COUNT, {}, 0, 0,
			"axAnimator::Restore: modifier joint 12 out of range or order"},
		{"modifier below it", {-1}, TJ_COUNT, {}, 0, 0, "axAnimator::Restore: modifier joint -1 out of range or order"},
		{"modifiers out of order", {5, 2}, TJ_COUNT, {}, 0, 0,
			"axAnimator::Restore: modifier joint 2 out of range or order"},
		{"modifier twice", {5, 5}, TJ_COUNT, {}, 0, 0, "axAnimator::Restore: modifier joint 5 out of range or order"},
		{"figure joint past the skeleton", {}, TJ_COUNT, {1, 40}, TJ_COUNT, TJ_COUNT,
			"axAnimator::Restore: figure joint 40 out of range or order"},
		{"figure joints out of order", {}, TJ_COUNT, {8, 1}, TJ_COUNT, TJ_COUNT,
			"axAnimator::Restore: figure joint 1 out of range or order"},
		{"short figure modifiers", {}, TJ_COUNT, {}, 3, 0,
			"axAnimator::Restore: 3 figure modifiers for a model of 12 joints"},
		{"long figure pose", {}, TJ_COUNT, {}, 0, 13,
			"axAnimator::Restore: a figure pose of 13 joints for a model of 12"},
		{"figure joints without a pose", {}, TJ_COUNT, {2}, TJ_COUNT, 0,
			"axAnimator::Restore: a figure pose of 0 joints for a model of 12"},
	};
	for (const stream_t &c : cases) {
		// The writes follow the order in which Restore() reads. When the save format changes, this
		// layout has to change with it, and the accepted cases fail until it does.
		const std::string bytes = ForgedSave([&](axSaveGame &save) {
			save.WriteObjectList();
			save.WriteString("figure");
			save.WriteObject(nullptr);
			save.WriteInt(static_cast<int>(c.modJoints.size()));
			for (int joint : c.modJoints) {
				save.WriteInt(joint);
				save.WriteMat3(axMat3::identity);
				save.WriteVec3(axVec3(0, 0, 0));
				save.WriteInt(JMK_SET_MODEL);
				save.WriteInt(JMK_NONE);
			}
			save.WriteInt(c.numJoints);
			// Twelve floats for each joint counted, so the case with 11 joints writes 132. The
			// data always agrees with the count before it, and only the count is at odds with the
			// model.
			for (int i = 0; i < c.numJoints * 12; i++) {
				save.WriteFloat(i % 5 == 0 ? 1.0f : 0.0f);
			}
			save.WriteInt(-1);
			save.WriteBool(false);
			save.WriteBool(false);
			save.WriteBounds(axBounds(axVec3(0, 0, 0)));
			save.WriteFloat(1.0f);
			save.WriteInt(static_cast<int>(c.figureJoints.size()));
			for (int joint : c.figureJoints) {
				save.WriteInt(joint);
			}
			save.WriteInt(c.figureMods);
			// As many entries are written as the length claims, so a wrong length is refused for
			// its value and not because the stream runs out.
			for (int i = 0; i < c.figureMods; i++) {
				save.WriteInt(AFPM_AXIS);
				save.WriteMat3(axMat3::identity);
				save.WriteVec3(axVec3(0, 0, 0));
			}
			save.WriteInt(c.figureFrames);
			// An entry is a rotation of four floats, here the identity, followed by a position.
			for (int i = 0; i < c.figureFrames; i++) {
				save.WriteFloat(0.0f);
				save.WriteFloat(0.0f);
				save.WriteFloat(0.0f);
				save.WriteFloat(1.0f);
				save.WriteVec3(axVec3(0, 0, 0));
			}
			save.WriteBounds(axBounds(axVec3(0, 0, 0)));
			save.WriteInt(0);
			save.WriteBool(false);
			// Every slot of every channel is in the stream, used or not, so one empty blend is
			// written for each.
			axAnimBlend empty;
			for (int i = 0; i < ANIM_NumAnimChannels * ANIM_MaxAnimsPerChannel; i++) {
				empty.Save(&save);
			}
		});
		axAnimator animator;
		EXPECT_EQ(Restored(bytes, animator), c.message == nullptr) << c.what;
		if (c.message) {
			// Exactly one error is expected: the first failed check ends the restore.
			ASSERT_EQ(common->errors.size(), 1u) << c.what;
			EXPECT_EQ(common->errors[0], c.message) << c.what;
		} else {
			EXPECT_EQ(animator.NumJoints(), TJ_COUNT) << c.what;
			// With modifiers or a figure there is a frame to build.
			EXPECT_EQ(animator.CreateFrame(0, true), !c.modJoints.empty()) << c.what;
		}
	}
}

}  // namespace
