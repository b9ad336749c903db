// The func_animate entity: sequences, ends, volleys, ragdolls and sounds.
#include <algorithm>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/entities/actor/Actor.h"
#include "game/entities/entity/Animated.h"
#include "game/entities/projectile/Projectile.h"
#include "game/framework/GameCVars.h"
#include "lib/core/Exception.h"
#include "tests/game/entities/af/AFEntityTest.h"

namespace {

// The vorn's model as func_animate in the entity room, beside a projectile
// and an entity that is none.
class AnimatedTest : public axAFEntityTest {
protected:
	void SetUp() override {
		axAFEntityTest::SetUp();
		decls.AddFile("def/crate.def", ShippedSourceFile("def/crate.def"));
		AddDecls("def/animated_test.def",
			"entityDef projectile_test { \"spawnclass\" \"axProjectile\" \"mass\" \"1\" \"velocity\" \"100 0 0\" "
			"\"fuse\" \"5\" }\n");
		// The clip world and the collision map are torn down before LoadRoom, so that the room is
		// built on empty ones, with the declarations above already in.
		gameLocal.clip.Shutdown();
		collisionModelManager->FreeMap();
		LoadRoom();
	}
	// A spawn error fails the test but does not stop it, and the pointer may then be null. Cases
	// that expect an error call SpawnError themselves. The cast is unchecked, so the arguments
	// must keep func_animate as their class.
	axAnimated *Spawn(const char *name, std::initializer_list<std::pair<const char *, const char *>> args = {}) {
		axEntity *ent = nullptr;
		const std::string error = SpawnError(Args(name, args), &ent);
		EXPECT_EQ(error, "") << name;
		return static_cast<axAnimated *>(ent);
	}
	// The caller's pairs are set last, so they replace a default with the same key. The default
	// origin is the "(0 0 1)" that the expected messages quote.
	static axDict Args(const char *name, std::initializer_list<std::pair<const char *, const char *>> args) {
		axDict dict;
		dict.Set("classname", "func_animate");
		dict.Set("name", name);
		dict.Set("model", "monster_vorn");
		dict.Set("origin", "0 0 1");
		for (const auto &kv : args) {
			dict.Set(kv.first, kv.second);
		}
		return dict;
	}
	// Free slots in the entity list are null, hence the first test. The result is a copy of the
	// pointers, so callers can delete the projectiles while walking it.
	static std::vector<axProjectile *> Projectiles() {
		std::vector<axProjectile *> found;
		for (axEntity *ent : gameLocal.entities) {
			if (ent && ent->IsType(axProjectile::Type)) {
				found.push_back(static_cast<axProjectile *>(ent));
			}
		}
		return found;
	}
	// The length is in milliseconds, so it can be added straight to gameLocal.time.
	int AnimLength(axAnimated *ent, const char *name) {
		return ent->GetAnimator()->AnimLength(ent->GetAnimator()->GetAnimByName(name));
	}
	// Animation number 0 means that none is playing, and gives an empty name.
	std::string CurrentAnimName(axAnimated *ent) {
		const int anim = ent->CurrentAnim();
		return anim ? ent->GetAnimator()->AnimName(anim) : "";
	}
};

TEST_F(AnimatedTest, ANumberedSequencePlaysOneAnimPerActivationThenHidesOrRemoves) {
	// What each of four activations leaves: the index, the animation, hidden.
	struct step_t {
		int index;
		const char *anim;
		bool hidden;
	};
	// With two anims, activations one and two play idle and walk, and the third meets the end of
	// the sequence. Without "remove" the entity hides and its index goes back to 0, so the fourth
	// activation shows it again with idle at index 1. With "remove" it is deleted instead.
	const struct {
		bool remove;
		step_t steps[4];
	} cases[] = {
		{false, {{1, "idle", false}, {2, "walk", false}, {0, "walk", true}, {1, "idle", false}}},
		{true, {{1, "idle", false}, {2, "walk", false}, {2, "walk", true}, {0, "", true}}},
	};
	for (const auto &c : cases) {
		axAnimated *ent = Spawn(c.remove ? "removed" : "rewound",
			{{"num_anims", "2"}, {"anim1", "idle"}, {"anim2", "walk"}, {"remove", c.remove ? "1" : "0"}});
		// The slot number is kept because ent dangles once the entity is removed. The loop asks
		// the slot whether it still exists before touching the pointer.
		const int number = ent->entityNumber;
		// Before any activation the index is 0, yet the first anim is already the current one. The
		// first activation therefore moves the index to 1 and the name stays "idle".
		EXPECT_EQ(ent->CurrentAnimIndex(), 0);
		EXPECT_EQ(CurrentAnimName(ent), "idle");
		for (int i = 0; i < 4; i++) {
			if (!gameLocal.entities[number]) {
				// Removed after the sequence's end: nothing more to activate.
				EXPECT_EQ(c.steps[i].index, 0) << i;
				continue;
			}
			ent->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
			// One frame is run so that a removal asked for by the activation can take place before
			// the slot is looked at again.
			RunUntil(gameLocal.time + 16);
			if (!gameLocal.entities[number]) {
				EXPECT_TRUE(c.remove) << i;
				continue;
			}
			EXPECT_EQ(ent->CurrentAnimIndex(), c.steps[i].index) << c.remove << " " << i;
			EXPECT_EQ(CurrentAnimName(ent), c.steps[i].anim) << c.remove << " " << i;
			EXPECT_EQ(ent->IsHidden(), c.steps[i].hidden) << c.remove << " " << i;
		}
		EXPECT_EQ(gameLocal.entities[number] == nullptr, c.remove);
	}
}

TEST_F(AnimatedTest, TheAnimsEndAfterTheirCyclesAndTriggerTheTargets) {
	axTestEntity *activator = SpawnTest("activator");
	const struct {
		const char *cycle;
		const char *numAnims;
		const char *autoAdvance;
		// Lengths of the walk until the targets hear of the end; 0 never.
		int ends;
		// Animation index playing after the first end.
		int indexAfter;
	} cases[] = {
		{"1", "0", "0", 1, 0},
		{"2", "0", "0", 2, 0},
		{"-1", "0", "0", 0, 0},
		{"1", "2", "1", 1, 2},
		{"1", "2", "0", 1, 1},
	};
	int n = 0;
	for (const auto &c : cases) {
		const std::string targetName = "target" + std::to_string(n);
		// Walkers and targets of earlier cases stay in the room, the endless one still playing, so
		// the counter gives each case names of its own.
		const std::string name = "walker" + std::to_string(n++);
		axTestEntity *target = SpawnTest(targetName.c_str());
		axAnimated *ent = Spawn(name.c_str(), {{"anim", "walk"}, {"anim1", "walk"}, {"anim2", "idle"},
												  {"num_anims", c.numAnims}, {"cycle", c.cycle},
												  {"auto_advance", c.autoAdvance}, {"target", targetName.c_str()}});
		// The target was spawned first, so its name can be resolved here, before the activation
		// that depends on it.
		ent->FindTargets();
		const int length = AnimLength(ent, "walk");
		// The checks sit 50 ms either side of the expected end. A walk longer than 100 ms keeps
		// the early check clear of the start and the late one clear of the next cycle's end.
		ASSERT_GT(length, 100);
		const int start = gameLocal.time;
		ent->ProcessEvent(&EV_Activate, static_cast<axEntity *>(activator));
		// A cycle of 2 must stay quiet until two lengths less 50 ms and be heard by two lengths
		// plus 50 ms. The endless cycle of -1 has no end to wait for, so three lengths are watched
		// instead.
		const int quiet = c.ends ? c.ends * length : 3 * length;
		RunUntil(start + quiet - 50);
		EXPECT_TRUE(target->log.empty()) << name;
		// Only a lone anim is expected to raise this flag. A numbered sequence leaves it clear
		// even after an activation, as the save test below also finds.
		if (c.numAnims[0] == '0') {
			EXPECT_TRUE(ent->IsActivated()) << name;
		}
		RunUntil(start + quiet + 50);
		if (!c.ends) {
			EXPECT_TRUE(target->log.empty()) << name;
			continue;
		}
		// Exactly one entry is wanted, since a second would mean the targets were triggered twice.
		// The target is told of the entity that activated the walker, not of the walker.
		ASSERT_EQ(target->log.size(), 1u) << name;
		EXPECT_EQ(target->log[0], "activated by activator") << name;
		EXPECT_FALSE(ent->IsActivated()) << name;
		EXPECT_EQ(ent->CurrentAnimIndex(), c.indexAfter) << name;
	}
}

TEST_F(AnimatedTest, WithDebugCinematicTheStartAndEndOfEachAnimArePrinted) {
	axAnimated *ent = Spawn("told", {{"anim", "walk"}});
	g_debugCinematic.SetBool(true);
	// Output from the spawn is thrown away, so that what is found below comes from this
	// activation.
	common->Clear();
	const int start = gameLocal.time;
	ent->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	RunUntil(start + AnimLength(ent, "walk") + 50);
	// The variable is global and would otherwise stay on for the tests that follow.
	g_debugCinematic.SetBool(false);
	// The search text begins at the colon, so whatever the line prints before it is left
	// unchecked.
	EXPECT_NE(common->printed.find(": 'told' start anim 'walk'\n"), std::string::npos) << common->printed;
	EXPECT_NE(common->printed.find(": 'told' end anim 'walk'\n"), std::string::npos) << common->printed;
}

TEST_F(AnimatedTest, AWaitOfZeroActivatesOnTheFirstFrameAndNoneNever) {
	axAnimated *waiting = Spawn("waiting", {{"anim", "walk"}, {"wait", "0"}});
	axAnimated *idle = Spawn("idle", {{"anim", "walk"}});
	RunUntil(gameLocal.time + 16);
	EXPECT_TRUE(waiting->IsActivated());
	// With a wait of 0 nobody else triggers the entity, so it counts as its own activator.
	EXPECT_EQ(waiting->GetActivator(), waiting);
	RunUntil(gameLocal.time + 2000);
	EXPECT_FALSE(idle->IsActivated());
}

TEST_F(AnimatedTest, MissingAnimsJointsAndProjectilesAreRefusedOrWarnedAbout) {
	const struct {
		// An empty list leaves these pointers null, and a null first name means that the case ends
		// with the spawn. A bad target joint only warns and the shot still leaves, while a bad
		// launch joint both warns and raises an error.
		std::initializer_list<std::pair<const char *, const char *>> keys;
		// A volley fired after the spawn: projectile, launch and target joint.
		const char *volley[3];
		const char *error;
		const char *warning;
		size_t projectiles;
	} cases[] = {
		{{{"anim", "nope"}}, {}, "axAnimated 'bad' at (0 0 1): cannot find anim 'nope'", nullptr, 0},
		{{{"num_anims", "1"}, {"anim1", "nope"}}, {}, "axAnimated 'bad' at (0 0 1): cannot find anim 'nope'",
			nullptr, 0},
		{{{"start_anim", "nope"}}, {}, "axAnimated 'bad' at (0 0 1): cannot find anim 'nope'", nullptr, 0},
		{{{"sound_bone", "nope"}}, {}, "",
			"axAnimated 'bad' at (0 0 1): cannot find joint 'nope' for sound playback", 0},
		{{}, {"nope", "hand_right", "head"}, "", "axAnimated 'bad' at (0 0 1): unknown projectile 'nope'", 0},
		{{}, {"projectile_test", "nope", "head"}, "Unknown joint 'nope'",
			"axAnimated 'bad' at (0 0 1): unknown launch joint 'nope'", 0},
		{{}, {"projectile_test", "hand_right", "nope"}, "",
			"axAnimated 'bad' at (0 0 1): unknown target joint 'nope'", 1},
		{{}, {"vorn_animated", "hand_right", "head"},
			"axAnimated 'bad' at (0 0 1): in 'launchMissiles' call 'vorn_animated' is not an axProjectile", nullptr,
			0},
	};
	for (const auto &c : cases) {
		axDict args = Args("bad", c.keys);
		axEntity *ent = nullptr;
		std::string error = SpawnError(args, &ent);
		if (c.volley[0]) {
			// The event needs a live entity, so a failed spawn has to stop the test here.
			ASSERT_EQ(error, "");
			try {
				// A single shot is asked for, so a launch that goes through leaves exactly one
				// projectile to count.
				ent->ProcessEvent(&EV_LaunchMissiles, c.volley[0], "", c.volley[1], c.volley[2], 1, 4.0f);
			} catch (const axException &e) {
				error = e.GetError();
			}
		}
		EXPECT_EQ(error, c.error);
		if (c.warning) {
			EXPECT_NE(std::find(common->warnings.begin(), common->warnings.end(), c.warning), common->warnings.end())
				<< c.warning;
		}
		// The model's own warnings may come on its first use.
		const auto ours = std::count_if(common->warnings.begin(), common->warnings.end(),
			[](const std::string &w) { return w.rfind("axAnimated", 0) == 0; });
		// The search above proves that the wanted text is there. This count also catches a second
		// warning of the entity's own, or any such warning where none is expected.
		EXPECT_EQ(ours, c.warning ? 1 : 0) << c.error;
		const std::vector<axProjectile *> fired = Projectiles();
		EXPECT_EQ(fired.size(), c.projectiles) << c.error;
		// An error dropped the room with what it held.
		if (!error.empty()) {
			StartAgain();
			continue;
		}
		// The projectiles and the entity are deleted so that the next case counts from zero and
		// can use the name 'bad' again.
		for (axProjectile *p : fired) {
			delete p;
		}
		delete ent;
	}
}

TEST_F(AnimatedTest, AVolleyFiresItsShotsOneFrameDelayApartFromJointToJoint) {
	axAnimated *ent = Spawn("launcher", {{"anim", "idle"}});
	const struct {
		int shots;
		// A count below one still fires a single shot: both 0 and -2 give one projectile.
		size_t fired;
	} cases[] = {{3, 3}, {1, 1}, {0, 1}, {-2, 1}};
	for (const auto &c : cases) {
		const int start = gameLocal.time;
		// Six frames of 24 a second: 250 ms apart.
		ent->ProcessEvent(&EV_LaunchMissiles, "projectile_test", "", "hand_right", "head", c.shots, 6.0f);
		// The first shot leaves within the event itself, before any frame is run.
		EXPECT_EQ(Projectiles().size(), 1u) << c.shots;
		EXPECT_EQ(ent->spawnArgs.GetString("projectilename"), std::string("projectile_test"));
		// At 200 ms the second shot, due at 250, must not have been fired yet.
		RunUntil(start + 200);
		EXPECT_EQ(Projectiles().size(), std::min<size_t>(c.fired, 1)) << c.shots;
		// Three shots leave at 0, 250 and 500 ms, and the check at 780 ms lies past 750, where a
		// fourth would show. For a single shot, 260 ms likewise lies past the time of a second.
		RunUntil(start + 260 * static_cast<int>(c.fired));
		std::vector<axProjectile *> fired = Projectiles();
		ASSERT_EQ(fired.size(), c.fired) << c.shots;
		axVec3 hand, head;
		axMat3 axis;
		ent->GetJointWorldTransform(ent->GetAnimator()->GetJointHandle("hand_right"), gameLocal.time, hand, axis);
		ent->GetJointWorldTransform(ent->GetAnimator()->GetJointHandle("head"), gameLocal.time, head, axis);
		axVec3 dir = head - hand;
		dir.Normalize();
		for (axProjectile *p : fired) {
			EXPECT_EQ(p->GetOwner(), ent);
			EXPECT_EQ(p->GetProjectileState(), LAUNCHED);
			axVec3 flight = p->GetPhysics()->GetLinearVelocity();
			flight.Normalize();
			// The joints are read now, but the shots left earlier in the idle anim, so the
			// directions agree only within a tolerance.
			EXPECT_TRUE(flight.Compare(dir, 0.05f)) << flight.ToString() << " " << dir.ToString();
			delete p;
		}
	}
}

TEST_F(AnimatedTest, StartRagdollNeedsAFigureAndThenFalls) {
	const struct {
		const char *ragdoll;
		bool falls;
	} cases[] = {{nullptr, false}, {"vorn", true}};
	for (const auto &c : cases) {
		axAnimated *ent = c.ragdoll ? Spawn("ragdoll", {{"anim", "walk"}, {"ragdoll", c.ragdoll}})
									: Spawn("plain", {{"anim", "walk"}});
		// The physics object from before the event is kept to show that a refused ragdoll leaves
		// it in place.
		axPhysics *standing = ent->GetPhysics();
		EXPECT_FALSE(ent->IsActiveAF());
		ent->ProcessEvent(&EV_StartRagdoll);
		EXPECT_EQ(ent->IsActiveAF(), c.falls);
		// Asking again gives the same answer: true while the ragdoll is already active, false when
		// the entity has no figure.
		EXPECT_EQ(ent->StartRagdoll(), c.falls);
		if (c.falls) {
			EXPECT_EQ(ent->GetPhysics(), ent->GetAFPhysics());
			axPhysics_AF *phys = ent->GetAFPhysics();
			// A sideways push on the head topples the body, and three seconds later the head must
			// lie below 30 units.
			phys->SetLinearVelocity(axVec3(150, 0, 0), phys->GetBodyId("head"));
			RunUntil(gameLocal.time + 3000);
			axVec3 head;
			axMat3 axis;
			ASSERT_TRUE(ent->GetJointWorldTransform(ent->GetAnimator()->GetJointHandle("head"), gameLocal.time,
				head, axis));
			EXPECT_LT(head.z, 30.0f);
		} else {
			EXPECT_EQ(ent->GetPhysics(), standing);
		}
	}
}

TEST_F(AnimatedTest, ItSoundsFromItsJointAndStepsWithItsFootstep) {
	axAnimated *ent = Spawn("sounding", {{"anim", "walk"}, {"sound_bone", "head"}, {"snd_footstep", "footstep"}});
	axVec3 origin;
	axMat3 axis;
	EXPECT_TRUE(ent->GetPhysicsToSoundTransform(origin, axis));
	EXPECT_TRUE(origin.Compare(axVec3(0, 0, 64), 0.5f)) << origin.ToString();
	ent->ProcessEvent(&EV_LeftFoot);
	const axRecordingEmitter *emitter = static_cast<const axRecordingEmitter *>(ent->GetSoundEmitter());
	ASSERT_NE(emitter, nullptr);
	ASSERT_FALSE(emitter->calls.empty());
	// Searching backwards from position 0 makes this a prefix test: the sound's name and the 3
	// must match, and the rest of the call is not checked.
	EXPECT_EQ(emitter->calls.back().rfind("start footstep 3", 0), 0u) << emitter->calls.back();
}

TEST_F(AnimatedTest, ASaveRestoresTheSequenceAndTheActivator) {
	axTestEntity *activator = SpawnTest("activator");
	axAnimated *ent = Spawn("saved", {{"num_anims", "2"}, {"anim1", "idle"}, {"anim2", "walk"}, {"blend_in", "6"},
										 {"sound_bone", "head"}});
	// Two activations with no frame between them bring the sequence to its second anim, so an
	// index of 2 is what the save has to carry.
	ent->ProcessEvent(&EV_Activate, static_cast<axEntity *>(activator));
	ent->ProcessEvent(&EV_Activate, static_cast<axEntity *>(activator));
	const int anim = ent->CurrentAnim();
	const int joint = ent->SoundJoint();
	const std::vector<axEntity *> restored = SaveAndRestore({ent});
	ASSERT_EQ(restored.size(), 1u);
	axAnimated *back = static_cast<axAnimated *>(restored[0]);
	EXPECT_EQ(back->NumAnims(), 2);
	EXPECT_EQ(back->CurrentAnimIndex(), 2);
	EXPECT_EQ(back->CurrentAnim(), anim);
	EXPECT_EQ(back->BlendFrames(), 6);
	EXPECT_EQ(back->SoundJoint(), joint);
	// The activator was not among the saved objects, so the restored reference must lead back to
	// the entity still living in the room.
	EXPECT_EQ(back->GetActivator(), activator);
	EXPECT_FALSE(back->IsActivated());
	delete back;

	// A lone anim covers the other state: the activated flag is set when it is saved, and the
	// number of anims is 0.
	axAnimated *single = Spawn("single", {{"anim", "walk"}});
	single->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	const std::vector<axEntity *> again = SaveAndRestore({single});
	ASSERT_EQ(again.size(), 1u);
	EXPECT_TRUE(static_cast<axAnimated *>(again[0])->IsActivated());
	EXPECT_EQ(static_cast<axAnimated *>(again[0])->NumAnims(), 0);
}

TEST_F(AnimatedTest, ARestoreRefusesAnAnimOrJointTheModelLacks) {
	// A blend of 0x12345 frames marks the record in the save.
	const struct {
		// Offsets are in bytes from the mark: the sequence index lies 12 before it, the current
		// animation 4 before it, and the sound joint right after the mark's own 4 bytes. An index
		// of 3 is one past the last of two anims.
		int offset;
		int value;
		const char *error;
	} cases[] = {
		{-12, 3, "axAnimated 'marked': animation 3 of 2"},
		{-4, 99, "axAnimated 'marked': no animation 99"},
		{4, 99, "axAnimated 'marked': no joint 99"},
	};
	for (const auto &c : cases) {
		axAnimated *ent = Spawn("marked", {{"num_anims", "2"}, {"anim1", "idle"}, {"anim2", "walk"},
											  {"blend_in", "74565"}});
		ent->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
		std::string bytes = SaveObjects({ent});
		const int number = ent->entityNumber, spawnId = gameLocal.spawnIds[number];
		delete ent;
		// The slot gets back the spawn id it had when the record was written, so that deleting the
		// entity does not leave the two at odds.
		gameLocal.spawnIds[number] = spawnId;
		// 74565 is 0x12345, stored low byte first as 45 23 01 00. The explicit length of 4 keeps
		// the zero byte, which would otherwise end the string.
		const size_t mark = bytes.find(std::string("\x45\x23\x01\x00", 4));
		ASSERT_NE(mark, std::string::npos);
		for (int i = 0; i < 4; i++) {
			// The value is written low byte first like the mark, so 99 becomes 63 00 00 00.
			bytes[mark + c.offset + i] = static_cast<char>((c.value >> (8 * i)) & 0xff);
		}
		std::string error;
		try {
			// Reached only if the load wrongly succeeds: the objects are freed, and the empty
			// error then fails the comparison below.
			for (axClass *obj : LoadObjects(bytes)) {
				delete obj;
			}
		} catch (const axException &e) {
			error = e.GetError();
		}
		EXPECT_EQ(error, c.error);
		// Events still queued by the abandoned load are dropped so that they do not reach the next
		// case.
		axEvent::ClearEventList();
	}
}

}  // namespace
