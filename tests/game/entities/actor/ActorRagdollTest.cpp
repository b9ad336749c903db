// Dead actors falling as their figure, and feet set on steps by walk IK.
#include <memory>
#include <string>

#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "tests/game/entities/actor/ActorTest.h"

namespace {

// Declares an actor that names no figure to fall as, since it inherits nothing, and that carries
// one attachment on its left hand. The prop's "remove" key is what lets RemoveAttachments take it
// away.
class ActorRagdollTest : public axActorTest {
protected:
	void SetUp() override {
		axActorTest::SetUp();
		AddDecls("def/actor_ragdoll.def",
			"entityDef vorn_plain { \"spawnclass\" \"axActor\" \"model\" \"monster_vorn\" \"scriptobject\" \"ai_vorn\"\n"
			"  \"health\" \"100\" \"def_attach\" \"vorn_prop\" }\n"
			"entityDef vorn_prop { \"spawnclass\" \"axTestEntity\" \"joint\" \"hand_left\" \"remove\" \"1\" }\n");
		CompileActorScripts();
	}
};

TEST_F(ActorRagdollTest, ADeadActorFallsAsItsFigureOnce) {
	axActor *actor = SpawnActor("falling");
	ASSERT_NE(actor, nullptr);
	EXPECT_FALSE(actor->IsActiveAF());
	Frames(actor, 2);
	actor->health = 0;
	ASSERT_TRUE(actor->StartRagdoll());
	EXPECT_TRUE(actor->IsActiveAF());
	axPhysics_AF *phys = actor->GetAFPhysics();
	// While the ragdoll is active the figure's physics stands in as the actor's own.
	EXPECT_EQ(actor->GetPhysics(), phys);
	// Noted before the second start, which must report success without putting the bodies back
	// into the pose.
	const axVec3 head = phys->GetOrigin(phys->GetBodyId("head"));
	// A second start changes nothing.
	EXPECT_TRUE(actor->StartRagdoll());
	EXPECT_TRUE(phys->GetOrigin(phys->GetBodyId("head")).Compare(head));
	// Kicked over at the head.
	phys->SetLinearVelocity(axVec3(150, 0, 0), phys->GetBodyId("head"));
	// Six seconds are given for the fall; by then the bodies must have come to rest.
	RunUntil(gameLocal.time + 6000);
	EXPECT_TRUE(phys->IsAtRest());
	// The skeleton lies with the bodies on the floor.
	axVec3 joint;
	axMat3 axis;
	ASSERT_TRUE(actor->GetJointWorldTransform(actor->GetAnimator()->GetJointHandle("head"), gameLocal.time, joint, axis));
	EXPECT_LT(joint.z, 20.0f);
	// The joint and the origin of its body need not be the same point of the head, hence the wide
	// tolerance of 12 units.
	EXPECT_TRUE(joint.Compare(phys->GetOrigin(phys->GetBodyId("head")), 12.0f))
		<< joint.ToString() << " " << phys->GetOrigin(phys->GetBodyId("head")).ToString();
	actor->StopRagdoll();
	EXPECT_FALSE(actor->IsActiveAF());
}

TEST_F(ActorRagdollTest, WithoutAFigureThereIsNoRagdollAndTheAttachmentsStay) {
	axActor *actor = SpawnActor("stiff", {}, "vorn_plain");
	ASSERT_NE(actor, nullptr);
	ASSERT_EQ(actor->GetAttachments().Num(), 1);
	axEntity *prop = actor->GetAttachments()[0].ent.GetEntity();
	ASSERT_NE(prop, nullptr);
	EXPECT_EQ(prop->GetBindMaster(), actor);
	EXPECT_FALSE(actor->LoadAF());
	// A start without a figure fails. The events are run afterwards because a removal posted by
	// the failed start would take effect there.
	EXPECT_FALSE(actor->StartRagdoll());
	axEvent::ServiceEvents();
	EXPECT_NE(actor->GetAttachments()[0].ent.GetEntity(), nullptr);
	// Gibs take the removable attachments.
	actor->RemoveAttachments();
	// The removal is complete once the events have run. The entry stays in the list and its entity
	// reads as null, so the second call below has to pass over an empty entry.
	axEvent::ServiceEvents();
	EXPECT_EQ(actor->GetAttachments()[0].ent.GetEntity(), nullptr);
	actor->RemoveAttachments();
}

TEST_F(ActorRagdollTest, WalkIKPutsEachFootOnTheStepUnderIt) {
	axActor *actor = SpawnActor("walker", {{"origin", "0 0 0"}});
	ASSERT_NE(actor, nullptr);
	// The test owns this physics object and the actor gets a plain pointer to it, so it must
	// outlive its use by the actor.
	auto grounded = std::make_unique<axGroundedPhysics>();
	grounded->SetSelf(actor);
	grounded->SetOrigin(axVec3(0, 0, 0));
	actor->SetPhysics(grounded.get());
	// A step 8 high under the left foot, one 4 high under the right.
	std::unique_ptr<axClipModel> left(
		LinkedBox(SpawnTest("left"), axBounds(axVec3(-8, 1, 0), axVec3(8, 10, 8)), axVec3(0, 0, 0)));
	// The boxes cover y 1 to 10 and y -10 to -1. The gap between them keeps each foot over its own
	// step.
	std::unique_ptr<axClipModel> right(
		LinkedBox(SpawnTest("right"), axBounds(axVec3(-8, -10, 0), axVec3(8, -1, 4)), axVec3(0, 0, 0)));
	axAnimator *animator = actor->GetAnimator();
	const int leftFoot = animator->GetJointHandle("foot_left");
	const int rightFoot = animator->GetJointHandle("foot_right");
	axVec3 leftBefore, rightBefore, after;
	axMat3 axis;
	// The foot heights on flat ground are read before the controllers bend the legs; the step
	// heights are added to them below.
	animator->GetJointTransform(leftFoot, gameLocal.time, leftBefore, axis);
	animator->GetJointTransform(rightFoot, gameLocal.time, rightBefore, axis);
	EXPECT_TRUE(actor->UpdateAnimationControllers());
	EXPECT_TRUE(actor->UpdateAnimationControllers());
	ASSERT_TRUE(actor->GetWalkIK().IsActive());
	const float waist = actor->GetWalkIK().GetWaistOffset().z;
	// The time is the same as before, so the frame is forced to make the new joint changes show in
	// the pose.
	ASSERT_TRUE(animator->CreateFrame(gameLocal.time, true));
	animator->GetJointTransform(leftFoot, gameLocal.time, after, axis);
	EXPECT_NEAR(after.z, leftBefore.z + 8.0f, 0.5f) << after.ToString() << " waist " << waist;
	animator->GetJointTransform(rightFoot, gameLocal.time, after, axis);
	EXPECT_NEAR(after.z, rightBefore.z + 4.0f, 0.5f) << after.ToString() << " waist " << waist;
	// The legs' switches; numbers outside the legs change nothing.
	actor->ProcessEvent(axEventDef::FindEvent("DisableLegIK"), 1);
	// The legs are bits: both on is 3, and switching off leg 1 clears the bit of value 2, which
	// leaves 1.
	EXPECT_EQ(actor->GetWalkIK().GetEnabledLegs(), 1);
	actor->ProcessEvent(axEventDef::FindEvent("DisableLegIK"), 40);
	actor->ProcessEvent(axEventDef::FindEvent("EnableLegIK"), -3);
	EXPECT_EQ(actor->GetWalkIK().GetEnabledLegs(), 1);
	actor->ProcessEvent(axEventDef::FindEvent("DisableWalkIK"));
	EXPECT_EQ(actor->GetWalkIK().GetEnabledLegs(), 0);
	actor->ProcessEvent(axEventDef::FindEvent("EnableWalkIK"));
	// Enabling the whole walk IK turns both legs on again, including leg 1 that was switched off
	// by itself.
	EXPECT_EQ(actor->GetWalkIK().GetEnabledLegs(), 3);
	ik_enable.SetBool(false);
	EXPECT_FALSE(actor->UpdateAnimationControllers());
	// The cvar is shared by the whole program, so it is put back for the tests that follow.
	ik_enable.SetBool(true);
	actor->GetWalkIK().ClearJointMods();
	// The actor lets go of the physics before it is freed; the other order would leave it with a
	// dangling pointer.
	actor->SetPhysics(nullptr);
	grounded.reset();
}

}  // namespace
