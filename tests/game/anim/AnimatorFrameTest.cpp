// The animator's frames: building them, channels, joint modifiers and bounds.
#include <cstring>
#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/anim/Animator.h"
#include "game/entities/entity/Entity.h"
#include "lib/math/Angles.h"
#include "framework/services/ModelManager.h"
#include "renderer/models/Model.h"
#include "tests/game/anim/AnimTest.h"

namespace {

enum { IDLE = 1, WALK = 2, WALK2 = 3, WALK10 = 4, RUN = 5 };

// A joint in model space, in the row-vector convention.
struct frame_t {
	axMat3 axis;
	axVec3 origin;
};

class AnimatorFrameTest : public axAnimTest {
protected:
	void SetUp() override {
		axAnimTest::SetUp();
		def = Figure();
		ASSERT_NE(animator.SetModel("figure"), nullptr);
	}
	void TearDown() override {
		animator.SetModel(nullptr);
		cvarSystem->SetCVarInteger("r_showSkel", 0);
		axAnimTest::TearDown();
	}
	// The parent-relative pose of one blend alone on channel "all".
	std::vector<axJointQuat> LocalPose(int animNum, int time, bool cycle = true) {
		axAnimBlend blend;
		if (cycle) {
			blend.CycleAnim(def, animNum, 0, 0);
		} else {
			blend.PlayAnim(def, animNum, 0, 0);
		}
		std::vector<axJointQuat> pose(TJ_COUNT);
		float weight = 0.0f;
		EXPECT_TRUE(blend.BlendAnim(time, ANIMCHANNEL_ALL, TJ_COUNT, pose.data(), weight, false, false, false));
		return pose;
	}
	// The test's own concatenation of a parent-relative pose, the
	// definition's offset on the root.
	std::vector<frame_t> ModelSpace(const std::vector<axJointQuat> &pose) {
		std::vector<frame_t> out(TJ_COUNT);
		for (int j = 0; j < TJ_COUNT; j++) {
			const axMat3 axis = pose[j].q.ToMat3();
			const int parent = TestMesh().joints[j].parent;
			if (parent < 0) {
				out[j] = {axis, pose[j].t + def->GetOffset()};
			} else {
				out[j] = {axis * out[parent].axis, out[parent].origin + pose[j].t * out[parent].axis};
			}
		}
		return out;
	}
	frame_t Joint(int joint, int time) {
		frame_t f;
		EXPECT_TRUE(animator.GetJointTransform(joint, time, f.origin, f.axis));
		return f;
	}
	static bool Near(const frame_t &a, const frame_t &b, float epsilon = 1e-5f) {
		return a.axis.Compare(b.axis, epsilon) && a.origin.Compare(b.origin, epsilon * 10.0f);
	}

	const axDeclModelDef *def = nullptr;
	axAnimator animator;
};

TEST_F(AnimatorFrameTest, AFrameIsBuiltOncePerTimeUnlessForcedOrTheSkeletonShows) {
	animator.CycleAnim(ANIMCHANNEL_ALL, WALK10, 0, 0);
	EXPECT_TRUE(animator.CreateFrame(100, false));
	EXPECT_FALSE(animator.CreateFrame(100, false));
	EXPECT_TRUE(animator.CreateFrame(100, true));
	cvarSystem->SetCVarInteger("r_showSkel", 2);
	EXPECT_TRUE(animator.CreateFrame(100, false));
	EXPECT_TRUE(animator.CreateFrame(100, false));
	cvarSystem->SetCVarInteger("r_showSkel", 0);
	EXPECT_FALSE(animator.CreateFrame(100, false));
	// While a cinematic is skipped nothing is built, forced or not; a
	// cinematic played or a skip outside one builds as ever.
	const struct {
		bool inCinematic, skip, built;
	} cinematics[] = {{true, true, false}, {true, false, true}, {false, true, true}};
	for (const auto &c : cinematics) {
		gameLocal.inCinematic = c.inCinematic;
		gameLocal.skipCinematic = c.skip;
		EXPECT_EQ(animator.CreateFrame(108, true), c.built) << c.inCinematic << c.skip;
	}
	gameLocal.inCinematic = gameLocal.skipCinematic = false;
	EXPECT_TRUE(animator.CreateFrame(116, false));

	// The frame is the test's own concatenation of the blended pose.
	const std::vector<frame_t> expected = ModelSpace(LocalPose(WALK10, 116));
	for (int j = 0; j < TJ_COUNT; j++) {
		EXPECT_TRUE(Near(Joint(j, 116), expected[j])) << j;
	}
	axVec3 offset;
	axMat3 axis;
	EXPECT_FALSE(animator.GetJointTransform(TJ_COUNT, 116, offset, axis));
	EXPECT_FALSE(animator.GetJointTransform(-1, 116, offset, axis));
	// Relative to the parent.
	ASSERT_TRUE(animator.GetJointLocalTransform(TJ_KNEE_LEFT, 116, offset, axis));
	const std::vector<axJointQuat> local = LocalPose(WALK10, 116);
	EXPECT_TRUE(offset.Compare(local[TJ_KNEE_LEFT].t, 1e-4f));
	EXPECT_TRUE(axis.Compare(local[TJ_KNEE_LEFT].q.ToMat3(), 1e-5f));
}

TEST_F(AnimatorFrameTest, AFullAllHidesTheBodyChannelsAndTheEyelidsLayTheirWeight) {
	animator.CycleAnim(ANIMCHANNEL_ALL, IDLE, 0, 0);
	animator.CycleAnim(ANIMCHANNEL_TORSO, RUN, 0, 0);
	animator.CycleAnim(ANIMCHANNEL_LEGS, RUN, 0, 0);
	animator.CycleAnim(ANIMCHANNEL_HEAD, RUN, 0, 0);
	animator.CycleAnim(ANIMCHANNEL_EYELIDS, RUN, 0, 0);
	animator.CurrentAnim(ANIMCHANNEL_EYELIDS)->FadeTo(0.3f, 0, 0);
	const int time = 250;
	const std::vector<axJointQuat> idle = LocalPose(IDLE, time);
	const std::vector<axJointQuat> run = LocalPose(RUN, time);
	std::vector<axJointQuat> expected = idle;
	for (int j : {TJ_EYELID_LEFT, TJ_EYELID_RIGHT}) {
		expected[j].q.Slerp(idle[j].q, run[j].q, 0.3f);
		expected[j].t.Lerp(idle[j].t, run[j].t, 0.3f);
	}
	const std::vector<frame_t> model = ModelSpace(expected);
	for (int j = 0; j < TJ_COUNT; j++) {
		EXPECT_TRUE(Near(Joint(j, time), model[j])) << j;
	}

	// Under a half-weight "all" the torso takes its share.
	animator.CurrentAnim(ANIMCHANNEL_ALL)->FadeTo(0.5f, time, 0);
	animator.CurrentAnim(ANIMCHANNEL_EYELIDS)->FadeTo(0.0f, time, 0);
	const std::vector<axJointQuat> idleLater = LocalPose(IDLE, time + 1);
	const std::vector<axJointQuat> runLater = LocalPose(RUN, time + 1);
	std::vector<axJointQuat> mixed = idleLater;
	for (int j = 0; j < TJ_COUNT; j++) {
		if (def->GetJoint(j)->channel == ANIMCHANNEL_TORSO || def->GetJoint(j)->channel == ANIMCHANNEL_LEGS ||
			def->GetJoint(j)->channel == ANIMCHANNEL_HEAD) {
			mixed[j].q.Slerp(idleLater[j].q, runLater[j].q, 1.0f / 1.5f);
			mixed[j].t.Lerp(idleLater[j].t, runLater[j].t, 1.0f / 1.5f);
		}
	}
	const std::vector<frame_t> half = ModelSpace(mixed);
	for (int j = 0; j < TJ_COUNT; j++) {
		EXPECT_TRUE(Near(Joint(j, time + 1), half[j], 1e-4f)) << j;
	}
}

TEST_F(AnimatorFrameTest, EachJointModifierEqualsTheProductItNames) {
	const axMat3 m = axAngles(20.0f, -35.0f, 10.0f).ToMat3();
	const axVec3 p(3.0f, -2.0f, 5.0f);
	const int time = 140;
	const std::vector<axJointQuat> local = LocalPose(WALK10, time);
	const std::vector<frame_t> plain = ModelSpace(local);
	for (int joint : {static_cast<int>(TJ_ORIGIN), static_cast<int>(TJ_CHEST)}) {
		for (int kind = JMK_NONE; kind <= JMK_SET_MODEL + 1; kind++) {
			animator.CycleAnim(ANIMCHANNEL_ALL, WALK10, 0, 0);
			animator.ClearAllJoints();
			animator.SetJointAxis(joint, kind, m);
			animator.SetJointPos(joint, kind, p);
			const axMat3 aj = local[joint].q.ToMat3();
			const axVec3 tj = local[joint].t;
			frame_t expected;
			if (joint == TJ_ORIGIN) {
				// The root has no parent; the offset comes after the modifier.
				const axMat3 axes[] = {aj, m * aj, m, aj * m, m, aj};
				const axVec3 origins[] = {tj, tj + p, p, p, p, tj};
				expected = {axes[kind], origins[kind] + def->GetOffset()};
			} else {
				const frame_t &parent = plain[def->GetJoint(joint)->parentNum];
				const axMat3 ap = parent.axis;
				const axVec3 tp = parent.origin;
				const axMat3 axes[] = {aj * ap, m * aj * ap, m * ap, aj * ap * m, m, aj};
				const axVec3 origins[] = {tp + tj * ap, tp + (tj + p) * ap, tp + p * ap, tp + tj * ap + p, p, tj};
				expected = {axes[kind], origins[kind]};
			}
			EXPECT_TRUE(Near(Joint(joint, time), expected, 1e-5f)) << joint << " kind " << kind;
			// A child follows its modified parent.
			const int child = joint == TJ_ORIGIN ? TJ_HIPS : TJ_NECK;
			const frame_t parent = Joint(joint, time);
			const frame_t follows = {local[child].q.ToMat3() * parent.axis,
				parent.origin + local[child].t * parent.axis};
			EXPECT_TRUE(Near(Joint(child, time), follows, 1e-5f)) << joint << " kind " << kind;
		}
	}

	// Clearing a joint without a modifier changes nothing and builds nothing.
	animator.ClearAllJoints();
	animator.SetJointPos(TJ_HEAD, JMK_SET_MODEL, p);
	EXPECT_TRUE(animator.CreateFrame(500, false));
	animator.ClearJoint(TJ_CHEST);
	EXPECT_FALSE(animator.CreateFrame(500, false));
	animator.ClearJoint(TJ_HEAD);
	EXPECT_TRUE(animator.CreateFrame(500, false));
	// Joints outside the skeleton are ignored.
	animator.SetJointPos(TJ_COUNT, JMK_SET_MODEL, p);
	animator.SetJointAxis(-1, JMK_SET_MODEL, m);
	EXPECT_FALSE(animator.CreateFrame(500, false));
}

// A frame built again at its time for changed modifiers, as the walk IK and
// the head make it, takes the blend it made before; a channel changed unseen
// in between, or the origin offset, is blended afresh. Each frame equals, to
// the bit, that of an animator which builds it once.
TEST_F(AnimatorFrameTest, AFrameBuiltAgainAtItsTimeEqualsOneBuiltOnce) {
	axAnimator once;
	ASSERT_NE(once.SetModel("figure"), nullptr);
	const axMat3 turn = axAngles(5.0f, 30.0f, 0.0f).ToMat3();
	const axVec3 eye(3.0f, 1.0f, 60.0f);
	for (axAnimator *a : {&animator, &once}) {
		a->CycleAnim(ANIMCHANNEL_ALL, WALK10, 0, 0);
	}
	auto same = [&](int time) {
		EXPECT_TRUE(once.CreateFrame(time, true)) << time;
		axJointMat *a = nullptr;
		axJointMat *b = nullptr;
		ASSERT_EQ(animator.GetJoints(&a), once.GetJoints(&b));
		EXPECT_EQ(std::memcmp(a, b, sizeof(axJointMat) * TJ_COUNT), 0) << time;
	};
	struct change_t {
		const char *what;
		void (*apply)(axAnimator &a);
	};
	const change_t changes[] = {
		{"modifiers only", [](axAnimator &) {}},
		{"rate", [](axAnimator &a) { a.CurrentAnim(ANIMCHANNEL_ALL)->SetRate(0, 1.5f); }},
		{"start", [](axAnimator &a) { a.CurrentAnim(ANIMCHANNEL_ALL)->SetStartTime(-40); }},
		{"origin offset", [](axAnimator &a) { a.SetRemoveOriginOffset(!a.GetRemoveOriginOffset()); }},
	};
	int time = 100;
	for (const change_t &change : changes) {
		for (int frame = 0; frame < 3; frame++, time += 16) {
			SCOPED_TRACE(change.what);
			EXPECT_TRUE(animator.CreateFrame(time, false));
			change.apply(animator);
			change.apply(once);
			for (axAnimator *a : {&animator, &once}) {
				a->SetJointAxis(TJ_NECK, JMK_ADD_MODEL, turn * static_cast<float>(frame + 1));
				a->SetJointPos(TJ_EYELID_LEFT, JMK_SET_MODEL, eye * static_cast<float>(frame + 1));
			}
			EXPECT_TRUE(animator.CreateFrame(time, false));
			same(time);
		}
	}
}

// Modifiers set each frame in a changing order, with joints cleared and
// added between, each land on their own joint: every frame equals, to the
// bit, that of an animator given the same modifiers afresh.
TEST_F(AnimatorFrameTest, ModifiersSetInAnyOrderLandOnTheirOwnJoints) {
	const std::vector<std::vector<int>> orders = {
		{TJ_NECK, TJ_HEAD, TJ_EYELID_LEFT, TJ_EYELID_RIGHT},
		{TJ_NECK, TJ_HEAD, TJ_EYELID_LEFT, TJ_EYELID_RIGHT},
		{TJ_EYELID_RIGHT, TJ_NECK, TJ_HEAD},
		{TJ_HIPS, TJ_NECK, TJ_KNEE_LEFT, TJ_HEAD, TJ_ORIGIN},
		{TJ_HEAD, TJ_HEAD, TJ_NECK},
		{TJ_NECK, TJ_HEAD, TJ_EYELID_LEFT, TJ_EYELID_RIGHT},
	};
	animator.CycleAnim(ANIMCHANNEL_ALL, WALK10, 0, 0);
	int time = 100;
	for (size_t frame = 0; frame < orders.size(); frame++, time += 16) {
		if (frame == 4) {
			animator.ClearJoint(TJ_EYELID_LEFT);
			animator.ClearJoint(TJ_HIPS);
		}
		axAnimator fresh;
		ASSERT_NE(fresh.SetModel("figure"), nullptr);
		fresh.CycleAnim(ANIMCHANNEL_ALL, WALK10, 0, 0);
		for (int joint : orders[frame]) {
			const float f = static_cast<float>(frame * 16 + joint);
			animator.SetJointAxis(joint, JMK_ADD_MODEL, axAngles(f, -f, 0.0f).ToMat3());
			animator.SetJointPos(joint, JMK_ADD_MODEL, axVec3(f, 0.5f, -f));
		}
		// The fresh animator gets each joint's last values, in joint order,
		// and the modifiers of earlier frames still held.
		axJointMod held[TJ_COUNT];
		bool has[TJ_COUNT] = {};
		for (size_t earlier = 0; earlier <= frame; earlier++) {
			if (earlier == 4) {
				has[TJ_EYELID_LEFT] = has[TJ_HIPS] = false;
			}
			for (int joint : orders[earlier]) {
				const float f = static_cast<float>(earlier * 16 + joint);
				held[joint].axis = axAngles(f, -f, 0.0f).ToMat3();
				held[joint].pos = axVec3(f, 0.5f, -f);
				has[joint] = true;
			}
		}
		for (int joint = 0; joint < TJ_COUNT; joint++) {
			if (has[joint]) {
				fresh.SetJointAxis(joint, JMK_ADD_MODEL, held[joint].axis);
				fresh.SetJointPos(joint, JMK_ADD_MODEL, held[joint].pos);
			}
		}
		ASSERT_TRUE(animator.CreateFrame(time, true));
		ASSERT_TRUE(fresh.CreateFrame(time, true));
		axJointMat *a = nullptr;
		axJointMat *b = nullptr;
		ASSERT_EQ(animator.GetJoints(&a), fresh.GetJoints(&b));
		EXPECT_EQ(std::memcmp(a, b, sizeof(axJointMat) * TJ_COUNT), 0) << frame;
	}
}

TEST_F(AnimatorFrameTest, AFigurePoseOnAKneeCarriesItsAncestors) {
	animator.CycleAnim(ANIMCHANNEL_ALL, WALK10, 0, 0);
	// Joints outside the lists are ignored before and after they are sized.
	animator.SetAFPoseJointMod(TJ_KNEE_LEFT, AFPM_BOTH, axMat3::identity, axVec3(0, 0, 0));
	animator.InitAFPose();
	animator.SetAFPoseJointMod(TJ_COUNT, AFPM_BOTH, axMat3::identity, axVec3(0, 0, 0));
	animator.SetAFPoseJointMod(-3, AFPM_BOTH, axMat3::identity, axVec3(0, 0, 0));
	const axVec3 knee(20.0f, 5.0f, 10.0f);
	const axMat3 kneeAxis = axAngles(0, 90, 0).ToMat3();
	animator.SetAFPoseJointMod(TJ_KNEE_LEFT, AFPM_BOTH, kneeAxis, knee);
	axBounds bounds(axVec3(-5, -5, 0), axVec3(5, 5, 5));
	animator.FinishAFPose(WALK10, bounds, 1000);

	axJointQuat pose[TJ_COUNT];
	for (axJointQuat &joint : pose) {
		joint.q.Set(0.5f, 0.5f, 0.5f, 0.5f);
		joint.t.Set(99.0f, 99.0f, 99.0f);
	}
	ASSERT_TRUE(animator.BlendAFPose(pose));
	for (int j = 0; j < TJ_COUNT; j++) {
		const bool chain = j == TJ_ORIGIN || j == TJ_HIPS || j == TJ_THIGH_LEFT || j == TJ_KNEE_LEFT;
		EXPECT_EQ(pose[j].t == axVec3(99.0f, 99.0f, 99.0f), !chain) << j;
	}
	// The pose replaces the animation on its joints, with its bounds.
	const frame_t placed = Joint(TJ_KNEE_LEFT, 900);
	EXPECT_TRUE(placed.origin.Compare(knee + def->GetOffset(), 1e-4f)) << placed.origin.ToString();
	EXPECT_TRUE(placed.axis.Compare(kneeAxis, 1e-5f));
	axBounds got;
	ASSERT_TRUE(animator.GetBounds(900, got));
	EXPECT_TRUE(animator.IsAnimating(1000));
	animator.ClearAFPose();
	EXPECT_FALSE(animator.BlendAFPose(pose));
}

TEST_F(AnimatorFrameTest, BoundsFallBackToTheLastAndWarnWhenBigOnlyWhenAsked) {
	axBounds bounds;
	// The rest pose's bounds until anything plays.
	EXPECT_TRUE(animator.GetBounds(0, bounds));
	animator.PlayAnim(ANIMCHANNEL_ALL, RUN, 0, 0);
	ASSERT_TRUE(animator.GetBounds(300, bounds));
	axBounds expected;
	expected.Clear();
	animator.CurrentAnim(ANIMCHANNEL_ALL)->AccumulateBounds(300, expected, false);
	EXPECT_TRUE(bounds.Compare(expected + def->GetOffset(), 1e-5f));
	// Past the end: the previous bounds.
	axBounds later;
	ASSERT_TRUE(animator.GetBounds(5000, later));
	EXPECT_TRUE(later.Compare(bounds));

	axAnimator bare;
	files.AddFile("def/wide.def", "model wide { mesh " FIGURE_MESH " anim wide models/test/wide.md5anim }\n");
	axMd5AnimDesc wide = TestAnim(3, 24, 7, WavyValue);
	for (auto &b : wide.bounds) {
		b = {{-1500, -10, 0}, {1500, 10, 10}};
	}
	files.AddFile("models/test/wide.md5anim", WriteMd5Anim(wide));
	ReloadDecls();
	ASSERT_NE(bare.SetModel("wide"), nullptr);
	bare.CycleAnim(ANIMCHANNEL_ALL, 1, 0, 0);
	for (bool debug : {false, true}) {
		cvarSystem->SetCVarBool("g_debugBounds", debug);
		common->warnings.clear();
		ASSERT_TRUE(bare.GetBounds(50, bounds));
		EXPECT_EQ(Warned("big frameBounds on model 'models/test/figure.md5mesh': 3000.000000,20.000000"), debug);
	}
	cvarSystem->SetCVarBool("g_debugBounds", false);
	// Without any bounds ever: zeros and false.
	files.AddFile("def/still.def", "model still { mesh models/test/still.md5mesh }\n");
	axMd5Desc boxless = TestMesh();
	boxless.meshes.clear();
	files.AddFile("models/test/still.md5mesh", WriteMd5Mesh(boxless));
	ReloadDecls();
	axAnimator still;
	ASSERT_NE(still.SetModel("still"), nullptr);
	EXPECT_FALSE(still.GetBounds(0, bounds));
	EXPECT_EQ(bounds, axBounds(axVec3(0, 0, 0), axVec3(0, 0, 0)));
	def = ModelDef("figure");
	ASSERT_NE(animator.SetModel("figure"), nullptr);
}

// A figure no animation moves holds a modifier's pose until the modifier
// goes, then takes its rest pose again, once.
TEST_F(AnimatorFrameTest, AStillFigureTakesItsRestPoseBackWhenTheLastModifierGoes) {
	const frame_t rest = Joint(TJ_HEAD, 0);
	for (bool all : {false, true}) {
		animator.SetJointPos(TJ_HEAD, JMK_SET_MODEL, axVec3(5, 0, 30));
		animator.SetJointPos(TJ_KNEE_RIGHT, JMK_SET_MODEL, axVec3(0, 0, 1));
		EXPECT_TRUE(animator.CreateFrame(100, false));
		EXPECT_EQ(Joint(TJ_HEAD, 100).origin, axVec3(5, 0, 30));
		if (all) {
			animator.ClearAllJoints();
		} else {
			animator.ClearJoint(TJ_HEAD);
			EXPECT_TRUE(animator.CreateFrame(100, false));
			EXPECT_EQ(Joint(TJ_HEAD, 100).origin, rest.origin);
			animator.ClearJoint(TJ_KNEE_RIGHT);
		}
		EXPECT_TRUE(animator.CreateFrame(100, false)) << all;
		EXPECT_TRUE(Near(Joint(TJ_HEAD, 100), rest)) << all;
		animator.ForceUpdate();
		EXPECT_FALSE(animator.CreateFrame(100, false)) << all;
	}
}

TEST_F(AnimatorFrameTest, ASkeletonChangedUnderALiveAnimatorIsFollowedNotOverrun) {
	animator.CycleAnim(ANIMCHANNEL_ALL, WALK10, 0, 0);
	ASSERT_TRUE(animator.CreateFrame(10, false));
	// The mesh grows two joints and is reloaded; the definition still reads
	// the old skeleton, so nothing is built from it.
	axMd5Desc grown = TestMesh();
	grown.joints.push_back({"toe_left", TJ_KNEE_LEFT, {6, 2, 2}, {0, 0, 0}});
	grown.joints.push_back({"toe_right", TJ_KNEE_RIGHT, {-6, 2, 2}, {0, 0, 0}});
	files.AddFile(FIGURE_MESH, WriteMd5Mesh(grown), 5);
	renderModelManager->ReloadModels(true);
	EXPECT_EQ(def->ModelHandle()->NumJoints(), TJ_COUNT + 2);
	EXPECT_FALSE(animator.CreateFrame(20, false));
	// Reparsed, the definition takes the new skeleton and the joints follow
	// its rest pose; the old animations no longer fit and are left out.
	files.AddFile("def/figure.def", "model figure { mesh " FIGURE_MESH " offset ( 1 2 3 ) }\n", 5);
	declManager->Reload(true);
	ASSERT_EQ(def->NumJoints(), TJ_COUNT + 2);
	EXPECT_FALSE(animator.CreateFrame(30, false));
	EXPECT_EQ(animator.NumJoints(), TJ_COUNT + 2);
	animator.SetJointPos(TJ_COUNT + 1, JMK_SET_MODEL, axVec3(1, 1, 1));
	EXPECT_TRUE(animator.CreateFrame(40, false));
	const frame_t toe = Joint(TJ_COUNT, 40);
	EXPECT_TRUE(toe.origin.Compare(axVec3(7, 4, 5), 1e-4f)) << toe.origin.ToString();
	EXPECT_TRUE(Joint(TJ_COUNT + 1, 40).origin.Compare(axVec3(1, 1, 1), 1e-5f));
}

}  // namespace
