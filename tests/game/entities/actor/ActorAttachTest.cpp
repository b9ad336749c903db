// Actors' attachments, hiding, blood, teleporting and footsteps.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/entities/Light.h"
#include "tests/game/entities/actor/ActorTest.h"

namespace {

class ActorAttachTest : public axActorTest {
protected:
	void SetUp() override {
		axActorTest::SetUp();
		AddDecls("def/actor_attach.def",
			"entityDef vorn_prop { \"spawnclass\" \"axTestEntity\" \"joint\" \"hand_left\" \"origin\" \"10 0 0\" }\n"
			"entityDef vorn_badprop { \"spawnclass\" \"axTestEntity\" \"joint\" \"tail\" }\n"
			"entityDef vorn_headed { \"inherit\" \"vorn_actor\" \"def_head\" \"monster_vorn\" "
			"\"head_joint\" \"neck\" }\n");
		// The scripts are compiled last, once the extra definitions have been added.
		CompileActorScripts();
	}
	axEntity *Prop(const char *classname) {
		axDict args;
		args.Set("classname", classname);
		axEntity *ent = nullptr;
		// The spawned entity comes back through the pointer. If the spawn fails the test is marked
		// as failed, and the caller gets null.
		EXPECT_TRUE(gameLocal.SpawnEntityDef(args, &ent));
		return ent;
	}
	std::vector<std::string> Calls(axEntity *ent) {
		// An actor that has made no sound may have no emitter, which counts as an empty list. The
		// cast relies on the test sound system handing out recording emitters.
		axSoundEmitter *emitter = ent->GetSoundEmitter();
		return emitter ? static_cast<axRecordingEmitter *>(emitter)->calls : std::vector<std::string>();
	}
};

// On the ground on the room's floor, whose material the test sets.
class axStandingPhysics : public axPhysics_Static {
public:
	bool HasGroundContacts() const override { return grounded; }
	int GetNumContacts() const override { return grounded ? 1 : 0; }
	// The index is ignored because there is at most one contact.
	const axContactInfo &GetContact(int) const override { return contact; }
	bool grounded = true;
	// Zeroed, so by default there is no material under foot and the plain footstep is chosen.
	axContactInfo contact{};
};

TEST_F(ActorAttachTest, AnAttachmentsOffsetTurnsWithTheActorNotTheJoint) {
	axActor *actor = SpawnActor("carrier");
	ASSERT_NE(actor, nullptr);
	actor->viewAxis = axAngles(0, 90, 0).ToMat3();
	actor->UpdateVisuals();
	axEntity *prop = Prop("vorn_prop");
	actor->Attach(prop);
	const int hand = actor->GetAnimator()->GetJointHandle("hand_left");
	axVec3 joint;
	axMat3 axis;
	ASSERT_TRUE(actor->GetJointWorldTransform(hand, gameLocal.time, joint, axis));
	// The prop's offset of (10, 0, 0) is turned by the actor's 90 degrees of yaw into (0, 10, 0)
	// and added to the joint's position. The joint's own axis is fetched but takes no part.
	EXPECT_TRUE(prop->GetPhysics()->GetOrigin().Compare(joint + axVec3(0, 10, 0), 0.01f))
		<< prop->GetPhysics()->GetOrigin().ToString() << " " << joint.ToString();
	EXPECT_EQ(prop->GetBindMaster(), actor);
	EXPECT_EQ(actor->GetAttachments()[0].channel, ANIMCHANNEL_TORSO);
	// Not removable: it stays.
	actor->RemoveAttachments();
	// The pending events are run before the check, so a removal that was merely queued would show
	// as well.
	axEvent::ServiceEvents();
	EXPECT_EQ(actor->GetAttachments()[0].ent.GetEntity(), prop);
	std::string error;
	// The error names the joint, then the class of the prop and last the name of the actor.
	try {
		actor->Attach(Prop("vorn_badprop"));
	} catch (const axException &e) {
		error = e.GetError();
	}
	EXPECT_EQ(error, "Joint 'tail' not found for attaching 'axTestEntity' on 'carrier'");
}

TEST_F(ActorAttachTest, HidingTakesTheHeadBoundLightsAndCombatModelsAlong) {
	axActor *actor = SpawnActor("shy", {}, "vorn_headed");
	ASSERT_NE(actor, nullptr);
	axAFAttachment *head = actor->GetHead();
	ASSERT_NE(head, nullptr);
	axLight *light = static_cast<axLight *>(SpawnArgs({{"classname", "light"}, {"name", "lamp"}}));
	ASSERT_NE(light, nullptr);
	// The light follows the actor because it is bound to it; the head is part of the actor from
	// its spawn.
	light->Bind(actor, true);
	actor->SetCombatModel();
	ASSERT_NE(actor->GetCombatModel(), nullptr);
	ASSERT_NE(head->GetCombatModel(), nullptr);
	actor->UpdateVisuals();
	actor->Present();
	actor->LinkCombat();
	EXPECT_TRUE(actor->GetCombatModel()->IsLinked());
	actor->Hide();
	EXPECT_TRUE(head->IsHidden());
	EXPECT_TRUE(light->IsHidden());
	EXPECT_EQ(light->GetLightLevel(), 0);
	EXPECT_FALSE(actor->GetCombatModel()->IsLinked());
	EXPECT_FALSE(head->GetCombatModel()->IsLinked());
	// Linking a hidden actor must do nothing, or an unseen actor could be hit.
	actor->LinkCombat();
	EXPECT_FALSE(actor->GetCombatModel()->IsLinked());
	actor->Show();
	EXPECT_FALSE(head->IsHidden());
	EXPECT_FALSE(light->IsHidden());
	// Showing gives the light back the level that hiding took to zero.
	EXPECT_GT(light->GetLightLevel(), 0);
	EXPECT_TRUE(actor->GetCombatModel()->IsLinked());
	EXPECT_TRUE(head->GetCombatModel()->IsLinked());
	// "stopSound" on the voice channel stops the head's too.
	head->StartSound("snd_pain_small", SND_CHANNEL_VOICE, 0, false, nullptr);
	actor->ProcessEvent(&EV_StopSound, SND_CHANNEL_VOICE, 0);
	EXPECT_EQ(Calls(head).back(), "stop 1");
	actor->ProcessEvent(&EV_StopSound, SND_CHANNEL_BODY, 0);
	// The last call on the head is still the stop from the voice channel, so the stop on the body
	// channel was not handed on.
	EXPECT_EQ(Calls(head).back(), "stop 1");
}

TEST_F(ActorAttachTest, BloodReachesTheBoundEntitiesThatBleed) {
	axActor *actor = SpawnActor("bleeder");
	ASSERT_NE(actor, nullptr);
	axTestEntity *bleeding = SpawnTest("bleeding", {{"bleed", "1"}});
	axTestEntity *dry = SpawnTest("dry", {{"bleed", "0"}});
	axTestEntity *armour = SpawnTest("armour", {{"bleed", "1"}});
	axTestEntity *beyond = SpawnTest("beyond", {{"bleed", "1"}});
	// Each of the others misses one condition: dry has no bleeding, armour takes no damage, and
	// beyond would bleed but is not bound directly to the actor.
	for (axTestEntity *ent : {bleeding, dry, armour, beyond}) {
		ent->flags.takedamage = ent != armour;
	}
	bleeding->Bind(actor, true);
	dry->Bind(actor, true);
	armour->Bind(actor, true);
	// Bound to a bound entity, not to the actor.
	beyond->Bind(bleeding, true);
	// The overlay is put on the actor alone; whatever the props log was passed on by it.
	actor->ProjectOverlay(axVec3(0, 0, 40), axVec3(1, 0, 0), 8.0f, "textures/blood");
	const auto overlays = [](axTestEntity *ent) {
		return static_cast<int>(std::count_if(ent->log.begin(), ent->log.end(),
			[](const std::string &line) { return line.rfind("overlay", 0) == 0; }));
	};
	EXPECT_EQ(overlays(bleeding), 1);
	EXPECT_EQ(overlays(dry), 0);
	EXPECT_EQ(overlays(armour), 0);
	EXPECT_EQ(overlays(beyond), 0);
}

TEST_F(ActorAttachTest, WithTheBoundingBoxForCombatNoModelIsMade) {
	// An actor with a head is used so that the setting can be checked on both.
	axActor *actor = SpawnActor("boxed", {{"use_combat_bbox", "1"}}, "vorn_headed");
	ASSERT_NE(actor, nullptr);
	actor->SetCombatModel();
	EXPECT_EQ(actor->GetCombatModel(), nullptr);
	EXPECT_EQ(actor->GetHead()->GetCombatModel(), nullptr);
}

TEST_F(ActorAttachTest, TeleportingRaisesAQuarterAndFacesTheAngles) {
	axActor *actor = SpawnActor("jumper");
	ASSERT_NE(actor, nullptr);
	actor->Teleport(axVec3(100, 0, 0), axAngles(0, 90, 0), nullptr);
	// The actor is sent to height 0 and ends at 0.25, which keeps it just clear of the floor.
	EXPECT_TRUE(actor->GetPhysics()->GetOrigin().Compare(axVec3(100, 0, 0.25f)));
	EXPECT_TRUE(actor->viewAxis.Compare(axAngles(0, 90, 0).ToMat3()));
}

TEST_F(ActorAttachTest, FootstepsSoundOnlyOnTheGround) {
	const struct {
		const char *key;
		const char *value;
		bool grounded;
		const char *sound;
	} cases[] = {
		// Without a material under foot the plain footstep plays.
		{"snd_footstep_none", "tone", true, "footstep"},
		{"snd_footstep", "tone", true, "tone"},
		{"snd_footstep", "", true, nullptr},
		{"snd_footstep", "tone", false, nullptr},
	};
	int n = 0;
	// Each round sets a single sound key on a new actor. An empty sound on the ground and a real
	// one in the air must both stay silent.
	for (const auto &c : cases) {
		const std::string name = "walker" + std::to_string(n++);
		axActor *actor = SpawnActor(name.c_str(), {{c.key, c.value}});
		ASSERT_NE(actor, nullptr);
		auto standing = std::make_unique<axStandingPhysics>();
		standing->SetSelf(actor);
		standing->grounded = c.grounded;
		// The actor is handed a plain pointer while the test keeps ownership of the physics
		// object.
		actor->SetPhysics(standing.get());
		// Counting from here leaves out sounds that the actor made while spawning.
		const size_t before = Calls(actor).size();
		// The three events play the same step.
		for (const char *event : {"footstep", "leftFoot", "rightFoot"}) {
			actor->ProcessEvent(axEventDef::FindEvent(event));
		}
		const std::vector<std::string> calls = Calls(actor);
		if (c.sound) {
			ASSERT_EQ(calls.size(), before + 3) << name;
			EXPECT_EQ(calls.back(), std::string("start ") + c.sound + " 3 0") << name;
		} else {
			EXPECT_EQ(calls.size(), before) << name;
		}
		// The actor has to let go of the physics object before the round ends and destroys it.
		actor->SetPhysics(nullptr);
	}
}

TEST_F(ActorAttachTest, TheAnimationsFrameCommandsReachTheActor) {
	AddDecls("def/actor_frames.def",
		"model vorn_steps { inherit monster_vorn anim walk models/md5/monsters/vorn/walk.md5anim {\n"
		"  frame 2 disableEyeFocus\n  frame 3 leftfoot\n  frame 4 enableEyeFocus\n} }\n");
	axActor *actor = SpawnActor("stepper", {{"model", "vorn_steps"}});
	ASSERT_NE(actor, nullptr);
	auto standing = std::make_unique<axStandingPhysics>();
	standing->SetSelf(actor);
	actor->SetPhysics(standing.get());
	// The actor's states get two frames to start before the test puts its own animation on the
	// legs.
	Frames(actor, 2);
	axAnimator *animator = actor->GetAnimator();
	animator->PlayAnim(ANIMCHANNEL_LEGS, animator->GetAnimByName("walk"), gameLocal.time, 0);
	// Frame 2 comes at 42 ms, frame 4 at 125.
	while (actor->AllowsEyeFocus() && gameLocal.time < 100) {
		Frame(actor);
	}
	EXPECT_FALSE(actor->AllowsEyeFocus());
	// An animation frame lasts 1000 / 24 = 41.7 ms. Focus went off no sooner than 42 ms into the
	// walk, so another 100 ms leads past 142 and thus past frame 4 at 125.
	RunUntil(gameLocal.time + 100);
	EXPECT_TRUE(actor->AllowsEyeFocus());
	const std::vector<std::string> calls = Calls(actor);
	// Frame 3 lies between the two focus commands, so its step has sounded by now. It is the plain
	// one, as the contact has no material.
	EXPECT_NE(std::find(calls.begin(), calls.end(), "start footstep 3 0"), calls.end());
	actor->SetPhysics(nullptr);
}

}  // namespace
