// Entities' sounds, signals, waiting threads and targets.
#include <functional>
#include <string>
#include <vector>

#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/physics/ClipModel.h"
#include "game/script/Script_Thread.h"
#include "lib/geometry/TraceModel.h"
#include "tests/game/entities/entity/EntityTest.h"
#include "tests/game/script/ScriptValues.h"

namespace {

// Each test spawns entities in the fixture's room, makes them play sounds, raise signals, activate
// targets or touch triggers, and then reads what recording emitters, GUIs, entity logs and script
// variables hold. Scripts register waiting functions by running in the fixture's program, and a
// later Signal on the entity resumes them. A script or game error drops the room with all its
// entities, so a test that provokes one has to call StartAgain and spawn anew before it goes on.
class EntitySignalTest : public axEntityTest {
protected:
	float Float(const char *name) const { return ScriptFloat(gameLocal.program, name); }
	// Runs the script function and gives its error text, which is empty when it ran without one.
	std::string Error(const char *function) { return ScriptRunError(gameLocal.program, function); }
};

TEST_F(EntitySignalTest, SoundsStartOnTheEmitterWhereTheEntityIs) {
	// The size box stands on the origin, so its centre is half its height up: z 30 + 16 / 2 = 38,
	// with x and y unchanged.
	axTestEntity *speaker = SpawnTest("speaker", {{"origin", "10 20 30"}, {"size", "16 16 16"}, {"snd_hum", "tone"},
													 {"snd_none", ""}, {"s_music", "1"}});
	// Starts at -1 so that the 0 expected below proves the refused start wrote it.
	int length = -1;
	EXPECT_FALSE(speaker->StartSound("snd_none", 1, 0, false, &length));
	EXPECT_EQ(length, 0);
	EXPECT_FALSE(speaker->StartSound("snd_missing", 1, 0, false, &length));
	EXPECT_TRUE(soundWorld.emitters.empty());
	// A re-predicted frame plays nothing and says so.
	gameLocal.isNewFrame = false;
	EXPECT_TRUE(speaker->StartSound("snd_hum", 1, 0, false, &length));
	gameLocal.isNewFrame = true;
	EXPECT_TRUE(soundWorld.emitters.empty());

	EXPECT_TRUE(speaker->StartSound("snd_hum", 1, SSF_LOOPING, false, &length));
	EXPECT_EQ(length, 1500);
	ASSERT_EQ(soundWorld.emitters.size(), 1u);
	axRecordingEmitter *emitter = soundWorld.Emitter(1);
	EXPECT_EQ(speaker->renderEntity.soundEmitter, emitter);
	// The sound is placed at the centre of the entity's clip model.
	EXPECT_EQ(emitter->origin, axVec3(10, 20, 38));
	EXPECT_EQ(emitter->listenerId, speaker->entityNumber + 1);
	speaker->StopSound(1, false);
	speaker->FadeMusic(2, -10.0f, 1.0f);
	// A start is recorded as shader, channel and flags, so SSF_LOOPING shows up as 32. The earlier
	// calls left no entry, as no emitter existed yet.
	EXPECT_EQ(emitter->calls, (std::vector<std::string>{"start tone 1 32", "stop 1", "fade 2 -10.000000 1.000000"}));
	speaker->FreeSoundEmitter(true);
	// The recording emitter stays in the sound world's list after it is freed, so it can still be
	// read here; the entity has only let go of its pointer.
	EXPECT_EQ(emitter->calls.back(), "free now");
	EXPECT_EQ(speaker->renderEntity.soundEmitter, nullptr);
}

TEST_F(EntitySignalTest, ADiversityOfMinusOneDrawsANewOneForEveryStart) {
	const axSoundShader *tone = declManager->FindSound("tone");
	axTestEntity *random = SpawnTest("random");
	axTestEntity *fixed = SpawnTest("fixed", {{"s_diversity", "0.25"}});
	EXPECT_EQ(random->refSound.diversity, -1.0f);
	// Seeded after both spawns, so that nothing drawn while spawning shifts the sequence compared
	// below.
	gameLocal.random.SetSeed(7);
	for (int i = 0; i < 3; i++) {
		random->StartSoundShader(tone, 0, 0, false, nullptr);
		fixed->StartSoundShader(tone, 0, 0, false, nullptr);
	}
	// A second generator with the same seed foretells the draws. The starts of both entities
	// alternate, so the lists agree only if the fixed diversity takes no number from the game's
	// generator.
	axRandom expected(7);
	// Braces evaluate their elements from left to right, which keeps the three draws in order.
	const std::vector<float> draws = {expected.RandomFloat(), expected.RandomFloat(), expected.RandomFloat()};
	EXPECT_EQ(soundWorld.Emitter(1)->diversities, draws);
	EXPECT_EQ(soundWorld.Emitter(2)->diversities, (std::vector<float>{0.25f, 0.25f, 0.25f}));
	EXPECT_NE(draws[0], draws[1]);
}

TEST_F(EntitySignalTest, WaitingThreadsKeepOneEntryEachAndAtMostSixteen) {
	Compile("float calls, second;\n"
			"void opened() { calls = calls + 1; sys.onSignal(4, $door, \"opened\"); }\n"
			"void reopened() { second = second + 1; }\n"
			"void waitTwice() { sys.onSignal(4, $door, \"opened\"); sys.onSignal(4, $door, \"reopened\"); sys.wait(1); }\n"
			"void waitOnce() { sys.onSignal(4, $door, \"opened\"); sys.wait(100); }\n"
			"void outOfRange() { sys.onSignal(10, $door, \"opened\"); }\n");
	SpawnTest("door");
	axEntity *door = gameLocal.FindEntity("door");
	EXPECT_EQ(Error("waitTwice"), "");
	// The one thread registered twice for signal 4, and its second function replaced the first:
	// only reopened runs.
	door->Signal(4);
	EXPECT_EQ(Float("calls"), 0.0f);
	EXPECT_EQ(Float("second"), 1.0f);

	// A function that waits again is resumed once and waits for the next.
	EXPECT_EQ(Error("waitOnce"), "");
	door->Signal(4);
	EXPECT_EQ(Float("calls"), 1.0f);
	// The opened function registered itself again while it ran, and that new entry must outlive
	// the signal that was being handled.
	EXPECT_TRUE(door->HasSignal(4));
	door->Signal(4);
	EXPECT_EQ(Float("calls"), 2.0f);

	// Drops the entry left by the last opened, so the count starts from zero: sixteen threads fit
	// and the seventeenth is refused.
	door->ClearSignal(4);
	for (int i = 0; i < 16; i++) {
		EXPECT_EQ(Error("waitOnce"), "") << i;
	}
	EXPECT_NE(Error("waitOnce").find("Exceeded maximum number of signals per object"), std::string::npos);
	// The error dropped the room; a door of a new one.
	StartAgain();
	Compile("void opened() {}\nvoid outOfRange() { sys.onSignal(10, $door, \"opened\"); }\n");
	SpawnTest("door");
	EXPECT_EQ(Error("outOfRange").find("Signal out of range") != std::string::npos, true);
}

TEST_F(EntitySignalTest, SignalNumbersAreCheckedOnBothSides) {
	// These four raise an error for a bad number, while HasSignal just answers false. SetSignal
	// gets a null function here, so the range has to be checked before the function is used.
	const std::function<void(axTestEntity *, axThread *, int)> calls[] = {
		[](axTestEntity *door, axThread *thread, int signal) { door->SetSignal(signal, thread, nullptr); },
		[](axTestEntity *door, axThread *thread, int signal) { door->ClearSignalThread(signal, thread); },
		[](axTestEntity *door, axThread *, int signal) { door->ClearSignal(signal); },
		[](axTestEntity *door, axThread *, int signal) { door->SignalEvent(signal); },
	};
	// The nearest numbers outside the valid range of 0 to 9.
	for (int signal : {-1, 10}) {
		EXPECT_FALSE(SpawnTest("door")->HasSignal(signal));
		// Each refusal is a game error, which drops the room with its entity
		// and threads: every call has its own.
		for (const auto &call : calls) {
			StartAgain();
			axTestEntity *door = SpawnTest("door");
			// Stays empty if the call does not throw, which then fails the comparison.
			std::string error;
			try {
				call(door, new axThread(), signal);
			} catch (const axException &e) {
				error = e.GetError();
			}
			EXPECT_EQ(error, "Signal out of range") << signal;
		}
		// The last refusal dropped the room, and the next number spawns its door before the inner
		// loop starts a new one.
		StartAgain();
	}
}

// The first of three waiting functions removes the entity; the others are
// not run on it.
TEST_F(EntitySignalTest, AnEntityRemovedByAWaitingFunctionCallsNoMoreOfThem) {
	Compile("scriptEvent void testVanish();\nfloat after;\n"
			"void remover() { $door.testVanish(); }\n"
			"void later() { after = after + 1; }\n"
			"void waitRemover() { sys.onSignal(4, $door, \"remover\"); sys.wait(1); }\n"
			"void waitLater() { sys.onSignal(4, $door, \"later\"); sys.wait(1); }\n"
			"void waitRemoved() { sys.onSignal(3, $door, \"later\"); sys.wait(1); }\n");
	SpawnTest("door");
	// Registered first, so the removal comes while two more entries still wait.
	EXPECT_EQ(Error("waitRemover"), "");
	EXPECT_EQ(Error("waitLater"), "");
	EXPECT_EQ(Error("waitLater"), "");
	axEntity *door = gameLocal.FindEntity("door");
	door->Signal(4);
	// The pointer is dangling after the signal, so the entity is looked up by name.
	EXPECT_EQ(gameLocal.FindEntity("door"), nullptr);
	EXPECT_EQ(Float("after"), 0.0f);

	// The removal's own signal runs every function waiting for it.
	SpawnTest("door");
	EXPECT_EQ(Error("waitRemoved"), "");
	EXPECT_EQ(Error("waitRemoved"), "");
	delete gameLocal.FindEntity("door");
	// Both threads add one, from 0 to 2, unlike above, where the removal came in the middle of
	// another signal.
	EXPECT_EQ(Float("after"), 2.0f);
}

TEST_F(EntitySignalTest, TargetsAreActivatedWithTheirGuisAndNullOnesDropped) {
	// Spawned before its targets exist; the names are resolved by FindTargets once all three are
	// there.
	axTestEntity *relay = SpawnTest("relay", {{"target1", "a"}, {"target2", "b"}, {"target3", "c"}});
	axTestEntity *a = SpawnTest("a");
	axTestEntity *b = SpawnTest("b");
	axEntity *c = SpawnArgs({{"classname", "target_null"}, {"name", "c"}});
	relay->FindTargets();
	ASSERT_EQ(relay->targets.Num(), 3);
	axStateGui gui;
	// Slots 0 and 1 stay empty, so the trigger has to reach a GUI behind unused slots.
	c->renderEntity.gui[2] = &gui;
	relay->ActivateTargets(a);
	EXPECT_EQ(a->log, (std::vector<std::string>{"activated by a"}));
	EXPECT_EQ(b->log, (std::vector<std::string>{"activated by a"}));
	EXPECT_EQ(gui.events, (std::vector<std::string>{"trigger " + std::to_string(gameLocal.time)}));
	// The GUI is a local of this test, so the entity must not keep its address.
	c->renderEntity.gui[2] = nullptr;
	delete b;
	relay->RemoveNullTargets();
	ASSERT_EQ(relay->targets.Num(), 2);
	// With b gone the list closes up, and c moves from index 2 to 1 with its order kept.
	EXPECT_EQ(relay->targets[1].GetEntity(), c);
}

TEST_F(EntitySignalTest, AnEntityRemovedByItsFirstTriggerStopsTouching) {
	axTestEntity *first = SpawnTest("first", {{"origin", "0 0 16"}});
	axTestEntity *second = SpawnTest("second", {{"origin", "0 0 16"}});
	// Both boxes lie in the same place around the walker, so a single TouchTriggers meets the two
	// of them.
	for (axTestEntity *trigger : {first, second}) {
		trigger->GetPhysics()->SetClipBox(axBounds(axVec3(-32, -32, -16), axVec3(32, 32, 16)), 1.0f);
		trigger->GetPhysics()->SetContents(CONTENTS_TRIGGER);
	}
	axTestEntity *walker = SpawnTest("walker", {{"origin", "0 0 16"}, {"size", "8 8 8"}});
	EXPECT_TRUE(walker->TouchTriggers());
	EXPECT_EQ(first->log.size() + second->log.size(), 2u);
	EXPECT_EQ(first->log.front(), "touched by walker " + std::to_string(first->entityNumber));

	first->log.clear();
	second->log.clear();
	// Either trigger may come first, so both remove the walker and only the sum of their logs is
	// checked: one touch instead of two.
	first->removeToucher = second->removeToucher = true;
	common->Clear();
	EXPECT_TRUE(walker->TouchTriggers());
	EXPECT_EQ(first->log.size() + second->log.size(), 1u);
	EXPECT_EQ(common->printed, "entity was removed while touching triggers\n");
	EXPECT_EQ(gameLocal.FindEntity("walker"), nullptr);
}

} // namespace
