#include "game/GameEdit.h"
#include "game/anim/Animator.h"
#include "game/anim/MD5Anim.h"
#include "game/entities/AnimatedEntity.h"
#include "renderer/models/Model.h"
#include "tests/game/anim/AnimTest.h"

namespace {

using AnimatedEntityTest = axAnimTest;

TEST_F(AnimatedEntityTest, AJointOfAnAnimsFrameIsTheEditorsBuildOfThatFrame) {
	const axDeclModelDef *def = Figure();
	axAnimatedEntity ent;
	axVec3 offset;
	axMat3 axis;
	// Without a model there is nothing to pose.
	EXPECT_FALSE(ent.GetJointTransformForAnim(TJ_HEAD, 5, 300, offset, axis));
	ASSERT_NE(ent.GetAnimator()->SetModel("figure"), nullptr);
	for (bool removeOrigin : {false, true}) {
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
	const struct {
		int joint;
		int anim;
	} refused[] = {{-1, 5}, {TJ_COUNT, 5}, {TJ_HEAD, 6}, {TJ_HEAD, -1}};
	for (const auto &r : refused) {
		EXPECT_FALSE(ent.GetJointTransformForAnim(r.joint, r.anim, 300, offset, axis)) << r.joint << " " << r.anim;
	}
}

}  // namespace
