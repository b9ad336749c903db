// Actors' heads: the neck, clients, the eye height and blinking.
#include <algorithm>
#include <string>
#include <vector>

#include "game/GameLocal.h"
#include "tests/game/entities/actor/ActorTest.h"

namespace {

// Adds two definitions on top of the base set. "vorn_headed" inherits the common actor and gets a
// head entity; "vorn_plain" inherits nothing, so the eye height test can set a single eye key and
// know that no other one interferes.
class ActorHeadTest : public axActorTest {
protected:
	void SetUp() override {
		axActorTest::SetUp();
		// Five copy_joint keys: a world copy, a plain copy, one with an empty value, one naming an
		// unknown body joint and one an unknown head joint. The first two become copies, the empty
		// one is dropped silently, and the last two are dropped with a warning each.
		AddDecls("def/actor_head.def",
			"entityDef vorn_headed { \"inherit\" \"vorn_actor\" \"def_head\" \"monster_vorn\" \"head_joint\" \"neck\"\n"
			"  \"copy_joint_world neck\" \"neck\" \"copy_joint chest\" \"head\" \"copy_joint knee_left\" \"\"\n"
			"  \"copy_joint nosuch\" \"head\" \"copy_joint spine\" \"nosuch\" \"snd_hello\" \"tone\" }\n"
			"entityDef vorn_plain { \"spawnclass\" \"axActor\" \"model\" \"monster_vorn\" \"scriptobject\" \"ai_vorn\"\n"
			"  \"health\" \"100\" \"mins\" \"-16 -16 0\" \"maxs\" \"16 16 70\" }\n");
		CompileActorScripts();
	}
};

TEST_F(ActorHeadTest, TheHeadIsAnEntityOnTheNeckThatTheBodyJointsFollow) {
	axActor *actor = SpawnActor("headed", {}, "vorn_headed");
	ASSERT_NE(actor, nullptr);
	axAFAttachment *head = actor->GetHead();
	ASSERT_NE(head, nullptr);
	// The head is named after its body with "_head" added, and the body's "snd_hello" key is
	// handed on to it.
	EXPECT_STREQ(head->GetName(), "headed_head");
	EXPECT_EQ(head->GetBody(), actor);
	EXPECT_STREQ(head->spawnArgs.GetString("snd_hello"), "tone");
	// The head's damage goes to the first joint of the head zone.
	EXPECT_EQ(head->GetAttachJoint(), actor->GetAnimator()->GetJointHandle("neck"));
	ASSERT_EQ(actor->GetAttachments().Num(), 1);
	EXPECT_EQ(actor->GetAttachments()[0].ent.GetEntity(), head);
	EXPECT_EQ(actor->GetAttachments()[0].channel, ANIMCHANNEL_HEAD);
	EXPECT_EQ(head->GetBindMaster(), actor);

	axAnimator *body = actor->GetAnimator();
	axAnimator *headAnimator = head->GetAnimator();
	// The eye handles index the head's skeleton, so they must be used with the head's animator and
	// not with the body's.
	EXPECT_EQ(actor->GetLeftEyeJoint(), headAnimator->GetJointHandle("eye_left"));
	EXPECT_EQ(actor->GetRightEyeJoint(), headAnimator->GetJointHandle("eye_right"));
	const axList<axCopyJoint> &copies = actor->GetCopyJoints();
	ASSERT_EQ(copies.Num(), 2);
	// Each copy becomes "modifier from to", where 2 is the plain copy and 4 the world copy.
	// Sorting keeps the test independent of the order in which the keys are read.
	std::vector<std::string> kinds;
	for (const axCopyJoint &copy : copies) {
		kinds.push_back(std::to_string(copy.mod) + " " + body->GetJointName(copy.from) + " " +
						headAnimator->GetJointName(copy.to));
	}
	std::sort(kinds.begin(), kinds.end());
	EXPECT_EQ(kinds, (std::vector<std::string>{"2 chest head", "4 neck neck"}));
	std::vector<std::string> warnings = common->warnings;
	std::sort(warnings.begin(), warnings.end());
	EXPECT_EQ(warnings, (std::vector<std::string>{"Unknown copy_joint 'nosuch' on entity headed",
							"Unknown copy_joint 'nosuch' on head of entity headed"}));

	// The head's animation events use the head's animator.
	EXPECT_EQ(actor->GetAnim(ANIMCHANNEL_HEAD, "idle"), headAnimator->GetAnimByName("idle"));
	Frames(actor, 3);
	// The actor's head channel is played by the head entity's animator, and there on the channel
	// for the whole model.
	EXPECT_EQ(actor->AnimStateFor(ANIMCHANNEL_HEAD).GetAnimator(), headAnimator);
	EXPECT_EQ(actor->AnimStateFor(ANIMCHANNEL_HEAD).Channel(), ANIMCHANNEL_ALL);

	// A world copy puts the head's neck where the body's is.
	actor->CopyJointsFromBodyToHead();
	// The clock has not moved since the last frame, so the head must be told to work out its pose
	// again before its neck is read.
	headAnimator->ForceUpdate();
	axVec3 bodyNeck, headNeck;
	axMat3 bodyAxis, headAxis;
	ASSERT_TRUE(actor->GetJointWorldTransform(body->GetJointHandle("neck"), gameLocal.time, bodyNeck, bodyAxis));
	ASSERT_TRUE(head->GetJointWorldTransform(headAnimator->GetJointHandle("neck"), gameLocal.time, headNeck, headAxis));
	EXPECT_TRUE(headNeck.Compare(bodyNeck, 0.01f)) << headNeck.ToString() << " " << bodyNeck.ToString();

	// Gone with the body.
	const int headNumber = head->entityNumber;
	delete actor;
	// The head's number was taken while the head still existed, as its pointer is of no use once
	// the body is deleted. Waiting events run before the slot is checked, so a removal posted by
	// the body has been carried out.
	axEvent::ServiceEvents();
	EXPECT_EQ(gameLocal.entities[headNumber], nullptr);
}

TEST_F(ActorHeadTest, ANetworkClientSpawnsNoHead) {
	// The client flag is up just for the spawn and is lowered before an assertion can leave the
	// test.
	gameLocal.isClient = true;
	axActor *actor = SpawnActor("clientside", {}, "vorn_headed");
	gameLocal.isClient = false;
	ASSERT_NE(actor, nullptr);
	EXPECT_EQ(actor->GetHead(), nullptr);
	// Without a head entity the head channel answers 0, no animation, instead of looking on the
	// body.
	EXPECT_EQ(actor->GetAnim(ANIMCHANNEL_HEAD, "idle"), 0);
}

TEST_F(ActorHeadTest, TheEyeHeightComesFromTheKeyTheEyeOrTheBounds) {
	const struct {
		const char *name;
		const char *key;
		const char *value;
		float height;
	} cases[] = {
		{"keyed", "eye_height", "64", 64.0f},
		// The left eye in the first frame of "idle".
		{"eyed", "bone_leftEye", "eye_left", 67.0f},
		// Six below the top of the bounds, 70 up.
		{"bounded", "bone_leftEye", "", 64.0f},
		{"missing", "bone_leftEye", "nosuch", 64.0f},
	};
	for (const auto &c : cases) {
		axActor *actor = SpawnActor(c.name, {{c.key, c.value}}, "vorn_plain");
		ASSERT_NE(actor, nullptr);
		// The tolerance is for the height read from the posed eye joint; it is still narrow enough
		// to tell 67 from the 64 of the bounds.
		EXPECT_NEAR(actor->EyeHeight(), c.height, 0.6f) << c.name;
		// Without "sound_bone" sounds come from the eyes, against gravity.
		axVec3 origin;
		axMat3 axis;
		// This origin is relative to the actor, so it holds just the eye height; GetEyePosition
		// adds the physics origin.
		EXPECT_TRUE(actor->GetPhysicsToSoundTransform(origin, axis));
		EXPECT_TRUE(origin.Compare(axVec3(0, 0, actor->EyeHeight()), 1e-4f)) << origin.ToString();
		EXPECT_TRUE(axis.Compare(axMat3::identity));
		EXPECT_TRUE(actor->GetEyePosition().Compare(actor->GetPhysics()->GetOrigin() + axVec3(0, 0, actor->EyeHeight())));
	}
}

TEST_F(ActorHeadTest, BlinksComeAtRandomBetweenTheirBoundsWhileTheEyesFocus) {
	axActor *actor = SpawnActor("blinker");
	ASSERT_NE(actor, nullptr);
	Frames(actor, 1);
	actor->ProcessEvent(axEventDef::FindEvent("disableEyeFocus"));
	EXPECT_FALSE(actor->AllowsEyeFocus());
	gameLocalObject.RunFrame(nullptr);
	// A copy of the generator gives the number that the event will draw next, without using it up.
	// With bounds of 500 and 8000 ms a draw of 0.5 gives time + 500 + 3750, so time + 4250.
	axRandom random = gameLocal.random;
	const int expected = static_cast<int>(
		static_cast<float>(8000 - 500) * random.RandomFloat() + static_cast<float>(gameLocal.time + 500));
	actor->ProcessEvent(axEventDef::FindEvent("enableEyeFocus"));
	EXPECT_TRUE(actor->AllowsEyeFocus());
	EXPECT_EQ(actor->GetBlinkTime(), expected);
	// Focus off: no blink, and the eyelids open over 83 ms.
	actor->ProcessEvent(axEventDef::FindEvent("disableEyeFocus"));
	axAnimator *animator = actor->GetAnimator();
	// A blink is started at full weight by hand, so that switching the focus off has something to
	// fade.
	animator->PlayAnim(ANIMCHANNEL_EYELIDS, animator->GetAnimByName("blink"), gameLocal.time, 0);
	actor->ProcessEvent(axEventDef::FindEvent("disableEyeFocus"));
	// After 41 of the 83 ms about 1 - 41/83 = 0.506 of the weight is left.
	EXPECT_NEAR(animator->CurrentAnim(ANIMCHANNEL_EYELIDS)->WeightAt(gameLocal.time + 41), 0.5f, 0.02f);
	EXPECT_EQ(animator->CurrentAnim(ANIMCHANNEL_EYELIDS)->WeightAt(gameLocal.time + 83), 0.0f);
	const int held = actor->GetBlinkTime();
	// The clock goes 100 ms past the due time. A blink would have picked a new time, so an
	// unchanged one shows that none started.
	RunUntil(held + 100);
	actor->CheckBlink();
	EXPECT_EQ(actor->GetBlinkTime(), held);
}

}  // namespace
