/*
 * Checks that animated entities pose joints correctly, pick the right kind of model and keep their
 * bounds current. The first test builds an entity directly and compares its joints with a pose
 * made separately through gameEdit. The others spawn entities by class name from a small in-memory
 * definition file, so the model key passes through the normal spawn path. They share the global
 * gameLocal, and the hidden-entity test moves its clock by hand instead of running frames.
 */
#include "game/GameEdit.h"
#include "game/anim/Animator.h"
#include "game/anim/MD5Anim.h"
#include "game/entities/AnimatedEntity.h"
#include "renderer/models/Model.h"
#include "tests/game/anim/AnimTest.h"
#include "tests/game/entities/EntityTest.h"

namespace {

using AnimatedEntityTest = axAnimTest;

// Both sides get the same mesh, anim, time and offset, and the results are compared without a
// tolerance, so the two paths must agree exactly.
TEST_F(AnimatedEntityTest, AJointOfAnAnimsFrameIsTheEditorsBuildOfThatFrame) {
	const axDeclModelDef *def = Figure();
	axAnimatedEntity ent;
	axVec3 offset;
	axMat3 axis;
	// Without a model there is nothing to pose.
	EXPECT_FALSE(ent.GetJointTransformForAnim(TJ_HEAD, 5, 300, offset, axis));
	ASSERT_NE(ent.GetAnimator()->SetModel("figure"), nullptr);
	for (bool removeOrigin : {false, true}) {
		// The animator's setting and the removeOrigin argument below must change together, or the
		// two poses would differ by the origin's movement.
		ent.GetAnimator()->SetRemoveOriginOffset(removeOrigin);
		axJointMat frame[TJ_COUNT];
		gameEdit->ANIM_CreateAnimFrame(
			def->ModelHandle(), def->GetAnim(5)->MD5Anim(0), TJ_COUNT, frame, 300, def->GetOffset(), removeOrigin);
		for (int joint : {TJ_ORIGIN, TJ_HEAD, TJ_KNEE_RIGHT}) {
			ASSERT_TRUE(ent.GetJointTransformForAnim(joint, 5, 300, offset, axis)) << joint;
			EXPECT_EQ(offset, frame[joint].ToVec3()) << joint;
			EXPECT_EQ(axis, frame[joint].ToMat3()) << joint;
		}
	}
	// The animator's own pose is left alone.
	EXPECT_FALSE(ent.GetAnimator()->IsAnimating(300));
	// Each row spoils one argument and keeps the other valid: joints just below and just past the
	// range, then anim numbers that name no anim.
	const struct {
		int joint;
		int anim;
	} refused[] = {{-1, 5}, {TJ_COUNT, 5}, {TJ_HEAD, 6}, {TJ_HEAD, -1}};
	for (const auto &r : refused) {
		EXPECT_FALSE(ent.GetJointTransformForAnim(r.joint, r.anim, 300, offset, axis)) << r.joint << " " << r.anim;
	}
}

}  // namespace

namespace {

// Animated entities spawned in the game's room, over a figure of the test
// skeleton whose one anim runs 625 ms.
class AnimatedEntityGameTest : public axEntityTest {
protected:
	void SetUp() override {
		axEntityTest::SetUp();
		decls.AddFile(FIGURE_MESH, WriteMd5Mesh(TestMesh()));
		// 16 frames at 24 per second leave 15 gaps, and 15 / 24 s is the 625 ms the tests count
		// on.
		decls.AddFile("models/test/run.md5anim", WriteMd5Anim(TestAnim(16, 24, 63, WavyValue)));
		decls.AddDeclFile("def/figure.def", "model figure { mesh " FIGURE_MESH " anim run models/test/run.md5anim }\n"
											"entityDef animated_test { \"spawnclass\" \"axAnimatedEntity\" }\n");
		// The model type is registered ahead of the folder because figure.def holds a model beside
		// the folder's default entityDef type.
		declManager->RegisterDeclType("model", DECL_MODELDEF, axDeclAllocatorOf<axDeclModelDef>);
		declManager->RegisterDeclFolder("def", ".def", DECL_ENTITYDEF);
	}
	axAnimatedEntity *Spawn(const char *name, const char *model) {
		axDict args;
		args.Set("classname", "animated_test");
		args.Set("name", name);
		args.Set("model", model);
		axEntity *ent = nullptr;
		EXPECT_TRUE(gameLocal.SpawnEntityDef(args, &ent)) << name;
		// The cast is unchecked; it relies on animated_test naming axAnimatedEntity as its
		// spawnclass. A failed spawn is reported above but does not stop the test.
		return static_cast<axAnimatedEntity *>(ent);
	}
};

// The same "model" key serves both cases. With a definition, the render entity takes the
// animator's model, joints and callback; with a plain model file, the animator stays empty and
// there are no joints.
TEST_F(AnimatedEntityGameTest, AModelDefinitionIsPosedAndAnyOtherNameIsAPlainModel) {
	axAnimatedEntity *figure = Spawn("figure1", "figure");
	ASSERT_NE(figure->GetAnimator()->ModelHandle(), nullptr);
	EXPECT_EQ(figure->renderEntity.hModel, figure->GetAnimator()->ModelHandle());
	EXPECT_EQ(figure->renderEntity.callback, &axEntity::ModelCallback);
	EXPECT_EQ(figure->renderEntity.numJoints, TJ_COUNT);
	axAnimatedEntity *plain = Spawn("plain1", "models/box.lwo");
	EXPECT_EQ(plain->GetAnimator()->ModelHandle(), nullptr);
	EXPECT_NE(plain->renderEntity.hModel, nullptr);
	EXPECT_EQ(plain->renderEntity.callback, nullptr);
	EXPECT_EQ(plain->renderEntity.numJoints, 0);
}

TEST_F(AnimatedEntityGameTest, AHiddenEntityRunsNoServiceButTakesItsNewBounds) {
	axAnimatedEntity *figure = Spawn("figure1", "figure");
	figure->GetAnimator()->PlayAnim(ANIMCHANNEL_ALL, 1, gameLocal.time, 0);
	ASSERT_TRUE(figure->thinkFlags & THINK_ANIMATE);
	figure->Hide();
	const int start = gameLocal.time;
	// Both times lie past the 625 ms anim, so it had already ended by the previous frame and is
	// due for service.
	gameLocal.previousTime = start + 900;
	gameLocal.time = start + 1000;
	figure->GetAnimator()->ForceUpdate();
	figure->UpdateAnimation();
	// The finished anim was not serviced, so the entity still animates.
	EXPECT_TRUE(figure->thinkFlags & THINK_ANIMATE);
	axBounds bounds;
	figure->GetAnimator()->GetBounds(gameLocal.time, bounds);
	EXPECT_EQ(figure->renderEntity.bounds, bounds);
	// Showing the entity at the same clock time lets the next update service the ended anim and
	// clear THINK_ANIMATE.
	figure->Show();
	figure->UpdateAnimation();
	EXPECT_FALSE(figure->thinkFlags & THINK_ANIMATE);
}

TEST_F(AnimatedEntityGameTest, GetJointPosAnswersTheWorldPlaceOrWarnsOfABadJoint) {
	axAnimatedEntity *figure = Spawn("figure1", "figure");
	figure->SetOrigin(axVec3(10, 20, 0));
	axVec3 offset;
	axMat3 axis;
	ASSERT_TRUE(figure->GetJointWorldTransform(TJ_HEAD, gameLocal.time, offset, axis));
	// The head sits 64 above the figure's origin, so moving the entity to (10, 20, 0) puts it at
	// (10, 20, 64).
	EXPECT_TRUE(offset.Compare(axVec3(10, 20, 64), 1e-4f)) << offset.ToString();
	// Earlier warnings are dropped so that the count below covers just the two bad joints.
	common->warnings.clear();
	for (int joint : {-1, static_cast<int>(TJ_COUNT)}) {
		figure->ProcessEvent(&EV_GetJointPos, joint);
	}
	ASSERT_EQ(common->warnings.size(), 2u);
	EXPECT_EQ(common->warnings[0], "Joint # -1 out of range on entity 'figure1'");
	// TJ_COUNT is 12, so 11 is the last valid joint and 12 the first refused.
	EXPECT_EQ(common->warnings[1], "Joint # 12 out of range on entity 'figure1'");
}

}  // namespace
