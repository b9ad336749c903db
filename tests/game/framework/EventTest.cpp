// The event queue: time order, limits, cancelling and the arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collision/CollisionModel.h"
#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/GameCVars.h"
#include "game/script/Script_Thread.h"
#include "tests/game/GameTest.h"

namespace {

// What the handlers did, in order. It is kept outside the objects so that a record outlives a
// target deleted during the test; SetUp empties it for each case.
std::vector<std::string> calls;

// Each format letter fixes the type a caller must pass: d an integer, f a float, s a string, e an
// entity, t a trace and v a vector. The definitions are built as static objects, before a test
// starts the event system.
const axEventDef EV_TestMark("testMark", "d");
const axEventDef EV_TestRepost("testRepost", nullptr);
const axEventDef EV_TestChain("testChain", "d");
const axEventDef EV_TestFdf("testFdf", "fdf");
const axEventDef EV_TestString("testString", "s");
const axEventDef EV_TestEntity("testEntity", "e");
const axEventDef EV_TestTrace("testTrace", "t");
const axEventDef EV_TestVector("testVector", "v");
const axEventDef EV_TestFloats("testFloats", "ffffffff");
const axEventDef EV_TestMixed("testMixed", "fdfdfdfd");
// Neither class below has a handler for this one.
const axEventDef EV_TestUnhandled("testUnhandled", nullptr);
// A handler whose parameters do not have the event's shape.
const axEventDef EV_TestMisfit("testMisfit", "f");

// Handlers write their arguments as text into calls, so a test can compare both the order of the
// events and the values that arrived.
class TestTarget : public axClass {
	CLASS_PROTOTYPE(TestTarget);

public:
	void Event_Mark(int mark) { calls.push_back("mark " + std::to_string(mark)); }
	// Puts itself back with no delay, so a service that runs until nothing is due would not end
	// without a limit.
	void Event_Repost() { PostEventMS(&EV_TestRepost, 0); }
	// Starting with left = n gives n + 1 calls, the last one with 0.
	void Event_Chain(int left) {
		calls.push_back("chain " + std::to_string(left));
		if (left > 0) {
			PostEventMS(&EV_TestChain, 0, left - 1);
		}
	}
	void Event_Fdf(float a, int b, float c) {
		calls.push_back(std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
	}
	void Event_String(const char *text) { calls.push_back(text); }
	void Event_Entity(axEntity *ent) { calls.push_back(ent ? ent->GetName() : "null"); }
	// Both the trace and its material may be null, and each case leaves its own text.
	void Event_Trace(axTraceResult *trace) {
		if (!trace) {
			calls.push_back("no trace");
			return;
		}
		calls.push_back(std::to_string(trace->fraction) + " " +
						(trace->c.material ? trace->c.material->GetName() : "no material") + " " +
						std::to_string(trace->c.contents));
	}
	// The weights 1, 10 and 100 expose swapped components: (1, 2, 3) gives 321, while (2, 1, 3)
	// would give 312.
	void Event_Vector(const axVec3 &v) { calls.push_back(std::to_string(v.x + v.y * 10 + v.z * 100)); }
	void Event_Floats(float a, float b, float c, float d, float e, float f, float g, float h) {
		calls.push_back(std::to_string(a + b + c + d + e + f + g + h));
	}
	// Floats and integers are summed apart, so an argument read as the other kind spoils a sum.
	void Event_Mixed(float a, int b, float c, int d, float e, int f, float g, int h) {
		calls.push_back(std::to_string(a + c + e + g) + " " + std::to_string(b + d + f + h));
	}
	void Event_Misfit(int) { calls.push_back("misfit"); }
};


// An entity rather than a plain class, because the trigger trace prints the name of the entity
// activated.
class TestDoor : public axEntity {
	CLASS_PROTOTYPE(TestDoor);

public:
	void Event_Activate(axEntity *) { calls.push_back("opened"); }
};

}

// An EVENT line ties a definition to a handler without comparing the format with the handler's
// parameters at build time. That is how testMisfit can pair "f" with a handler that takes an int.
CLASS_DECLARATION(axEntity, TestDoor)
	EVENT(EV_Activate, TestDoor::Event_Activate)
END_CLASS

CLASS_DECLARATION(axClass, TestTarget)
	EVENT(EV_TestMark, TestTarget::Event_Mark)
	EVENT(EV_TestRepost, TestTarget::Event_Repost)
	EVENT(EV_TestChain, TestTarget::Event_Chain)
	EVENT(EV_TestFdf, TestTarget::Event_Fdf)
	EVENT(EV_TestString, TestTarget::Event_String)
	EVENT(EV_TestEntity, TestTarget::Event_Entity)
	EVENT(EV_TestTrace, TestTarget::Event_Trace)
	EVENT(EV_TestVector, TestTarget::Event_Vector)
	EVENT(EV_TestFloats, TestTarget::Event_Floats)
	EVENT(EV_TestMixed, TestTarget::Event_Mixed)
	EVENT(EV_TestMisfit, TestTarget::Event_Misfit)
END_CLASS

namespace {

class EventTest : public axGameTest {
protected:
	void SetUp() override {
		// The base goes first, since creating an object by name needs the class system running.
		axGameTest::SetUp();
		calls.clear();
		target = static_cast<TestTarget *>(axClass::CreateInstanceByName("TestTarget"));
	}
	void TearDown() override {
		// Deleted while the event system is still up, because deletion also takes the object's
		// queued events out.
		delete target;
		axGameTest::TearDown();
	}
	// Runs the queue at the given game time.
	void ServiceAt(int time) {
		// The clock is set, not advanced, so a test may also move it back. Events due at or before
		// this time run.
		gameLocal.time = time;
		axEvent::ServiceEvents();
	}
	// Fills in by hand the slot and the spawn id by which a queued event finds an entity again.
	// Two entities in one slot differ by serial. The caller deletes the result.
	axEntity *Spawn(int slot, int serial, const char *name, const char *classname = "axItem") {
		axEntity *ent = static_cast<axEntity *>(axClass::CreateInstanceByName(classname));
		ent->entityNumber = slot;
		ent->name = name;
		gameLocal.entities[slot] = ent;
		gameLocal.spawnIds[slot] = serial;
		return ent;
	}

	TestTarget *target = nullptr;
};

TEST_F(EventTest, RunInTimeOrderWithTiesInPostingOrder) {
	target->PostEventMS(&EV_TestMark, 100, 1);
	target->PostEventMS(&EV_TestMark, 100, 2);
	target->PostEventMS(&EV_TestMark, 50, 3);
	target->PostEventMS(&EV_TestMark, 100, 4);
	// One millisecond before the three that are due at 100: just the one due at 50 may run.
	ServiceAt(99);
	EXPECT_EQ(calls, (std::vector<std::string>{"mark 3"}));
	ServiceAt(100);
	EXPECT_EQ(calls, (std::vector<std::string>{"mark 3", "mark 1", "mark 2", "mark 4"}));
	EXPECT_EQ(axEvent::NumQueuedEvents(), 0);
}

TEST_F(EventTest, SecondsTruncateTowardZero) {
	gameLocal.time = 1000;
	// 1.5 ms is cut to 1 and falls due at 1001; -1.5 ms is cut to -1 and falls due at 999, already
	// past when it is posted.
	target->PostEventSec(&EV_TestMark, 0.0015f, 1);
	target->PostEventSec(&EV_TestMark, -0.0015f, 2);
	ServiceAt(999);
	EXPECT_EQ(calls, (std::vector<std::string>{"mark 2"}));
	ServiceAt(1000);
	EXPECT_EQ(calls.size(), 1u);
	ServiceAt(1001);
	EXPECT_EQ(calls, (std::vector<std::string>{"mark 2", "mark 1"}));
}

TEST_F(EventTest, PostedFromAHandlerWithNoDelayRunsInTheSameService) {
	target->PostEventMS(&EV_TestChain, 0, 3);
	ServiceAt(0);
	// Each link is posted while the queue is being serviced and is due at once, so a single
	// service runs all four.
	EXPECT_EQ(calls, (std::vector<std::string>{"chain 3", "chain 2", "chain 1", "chain 0"}));
}

TEST_F(EventTest, ARunawayChainStopsAfter4096Events) {
	// Counting down from the limit less one to 0 makes exactly as many events as one service
	// allows, so this chain must still pass without an error.
	target->PostEventMS(&EV_TestChain, 0, MAX_EVENTSPERFRAME - 1);
	ServiceAt(0);
	EXPECT_EQ(calls.size(), static_cast<size_t>(MAX_EVENTSPERFRAME));
	EXPECT_TRUE(common->errors.empty());

	target->PostEventMS(&EV_TestRepost, 0);
	EXPECT_THROW(ServiceAt(0), axException);
	ASSERT_EQ(common->errors.size(), 1u);
	EXPECT_EQ(common->errors[0], "Event overflow.  Possible infinite loop in script.");
}

TEST_F(EventTest, The4097thQueuedEventFindsNoFreeRecord) {
	for (int i = 0; i < MAX_EVENTS; i++) {
		// Nothing is serviced here, so each post keeps its record until the pool is empty.
		ASSERT_TRUE(target->PostEventMS(&EV_TestString, 10, "x"));
	}
	// An empty pool raises an error, unlike an event without a handler, for which posting just
	// returns false.
	EXPECT_THROW(target->PostEventMS(&EV_TestMark, 10, 1), axException);
	ASSERT_EQ(common->errors.size(), 1u);
	EXPECT_EQ(common->errors[0], "axEvent::Alloc : No more free events");
}

TEST_F(EventTest, DeletingAnObjectCancelsItsEvents) {
	TestTarget *other = static_cast<TestTarget *>(axClass::CreateInstanceByName("TestTarget"));
	other->PostEventMS(&EV_TestMark, 10, 1);
	target->PostEventMS(&EV_TestMark, 10, 2);
	// The other object's events stand on both sides of the target's in the queue, so deleting it
	// has to unlink from the front and from the end.
	other->PostEventMS(&EV_TestMark, 20, 3);
	delete other;
	EXPECT_EQ(axEvent::NumQueuedEvents(), 1);
	target->PostEventMS(&EV_TestMark, 30, 4);
	// Cancels by definition whatever the time: the events due at 10 and at 30 both go.
	target->CancelEvents(&EV_TestMark);
	EXPECT_EQ(axEvent::NumQueuedEvents(), 0);
}

TEST_F(EventTest, SafeRemoveDeletesTheObjectOnTheNextService) {
	// Counted before the doomed object exists, so an equal count afterwards proves that it was
	// deleted.
	const int objects = axClass::GetClassObjectCount();
	TestTarget *doomed = static_cast<TestTarget *>(axClass::CreateInstanceByName("TestTarget"));
	doomed->PostEventMS(&EV_TestMark, 0, 1);
	// Due at the same time as the mark but posted later, so the mark still runs. The event due at
	// 5 goes with its object.
	doomed->PostEventMS(&EV_SafeRemove, 0);
	doomed->PostEventMS(&EV_TestMark, 5, 2);
	ServiceAt(0);
	EXPECT_EQ(calls, (std::vector<std::string>{"mark 1"}));
	EXPECT_EQ(axClass::GetClassObjectCount(), objects);
	EXPECT_EQ(axEvent::NumQueuedEvents(), 0);
	// Every record went back: the whole pool can be queued again.
	for (int i = 0; i < MAX_EVENTS; i++) {
		ASSERT_TRUE(target->PostEventMS(&EV_TestMark, 1, i));
	}
}

TEST_F(EventTest, FloatsAndIntegersArriveUnchanged) {
	// ProcessEvent calls the handler at once, PostEventMS goes through the queue's stored copy.
	// Both paths must deliver the same values.
	EXPECT_TRUE(target->ProcessEvent(&EV_TestFdf, 1.5f, 7, 2.5f));
	target->PostEventMS(&EV_TestFdf, 0, 1.5f, 7, 2.5f);
	ServiceAt(0);
	ASSERT_EQ(calls.size(), 2u);
	EXPECT_EQ(calls[0], "1.500000 7 2.500000");
	EXPECT_EQ(calls[1], calls[0]);

	// Eight arguments, the most a definition takes: 1 to 7 add up to 28, and 8.5 makes 36.5.
	target->ProcessEvent(&EV_TestFloats, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.5f);
	target->PostEventMS(&EV_TestMixed, 0, 0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f, 4);
	target->PostEventMS(&EV_TestVector, 0, axVec3(1, 2, 3));
	ServiceAt(0);
	EXPECT_EQ(calls[2], "36.500000");
	// The floats give 0.5 + 1.5 + 2.5 + 3.5 = 8, the integers 1 + 2 + 3 + 4 = 10.
	EXPECT_EQ(calls[3], "8.000000 10");
	EXPECT_EQ(calls[4], "321.000000");
}

TEST_F(EventTest, LongStringsAreCutTo127Characters) {
	const std::string text(200, 'a');
	target->PostEventMS(&EV_TestString, 0, text.c_str());
	ServiceAt(0);
	ASSERT_EQ(calls.size(), 1u);
	// A string argument has 128 bytes in the event's storage, one of them for the terminating
	// zero.
	EXPECT_EQ(calls[0], std::string(127, 'a'));
}

TEST_F(EventTest, AnEntityWhoseSlotWasReusedArrivesAsNull) {
	axEntity *first = Spawn(5, 1, "first");
	target->PostEventMS(&EV_TestEntity, 0, first);
	target->PostEventMS(&EV_TestEntity, 0, 0);
	// The event for this entity is still queued. When it runs, slot 5 holds serial 2 instead of 1,
	// so the handler gets null and not the newcomer.
	delete first;
	axEntity *second = Spawn(5, 2, "second");
	target->PostEventMS(&EV_TestEntity, 0, second);
	ServiceAt(0);
	EXPECT_EQ(calls, (std::vector<std::string>{"null", "null", "second"}));
	delete second;
}

TEST_F(EventTest, TracesKeepTheirValuesAndFindTheirMaterialByName) {
	axTraceResult trace = {};
	trace.fraction = 0.25f;
	trace.c.contents = 9;
	trace.c.material = decls.FindMaterial("textures/rock", true);
	target->PostEventMS(&EV_TestTrace, 0, &trace);
	// Changed after the first post, which must still report the rock: the trace was copied when it
	// was posted.
	trace.c.material = nullptr;
	target->PostEventMS(&EV_TestTrace, 0, &trace);
	target->PostEventMS(&EV_TestTrace, 0, 0);
	// The material travels by its name and is found again by it.
	ServiceAt(0);
	EXPECT_EQ(calls, (std::vector<std::string>{"0.250000 textures/rock 9", "0.250000 no material 9", "no trace"}));
	EXPECT_NE(declManager->FindMaterial("textures/rock", false), nullptr);
}

TEST_F(EventTest, ZeroStandsForNoEntityAnyOtherIntegerIsTheWrongType) {
	EXPECT_TRUE(target->ProcessEvent(&EV_TestEntity, 0));
	EXPECT_EQ(calls, (std::vector<std::string>{"null"}));
	EXPECT_THROW(target->ProcessEvent(&EV_TestEntity, 1), axException);
	ASSERT_EQ(common->errors.size(), 1u);
	EXPECT_EQ(common->errors[0], "axEvent::CopyArgs : Wrong type passed in for arg # 0 on 'testEntity' event.");
	// The same check on the posting path names Alloc, where the direct call names CopyArgs. Errors
	// pile up in the recording, hence the rising index.
	EXPECT_THROW(target->PostEventMS(&EV_TestMark, 0, 1.0f), axException);
	EXPECT_EQ(common->errors[1], "axEvent::Alloc : Wrong type passed in for arg # 0 on 'testMark' event.");
	EXPECT_THROW(target->ProcessEvent(&EV_TestMark), axException);
	EXPECT_EQ(common->errors[2], "axEvent::CopyArgs : Wrong number of args for 'testMark' event.");
}

TEST_F(EventTest, UnhandledEventsAreRefusedQuietly) {
	EXPECT_FALSE(target->PostEventMS(&EV_TestUnhandled, 0));
	// False tells the caller that the class has no handler. No record is taken and no warning
	// printed.
	EXPECT_FALSE(target->ProcessEvent(&EV_TestUnhandled));
	EXPECT_EQ(axEvent::NumQueuedEvents(), 0);
	EXPECT_TRUE(common->printed.empty());
}

TEST_F(EventTest, AHandlerOfAnotherShapeIsNotCalled) {
	// True although the handler did not run: the class does have an entry for the event, and the
	// mismatch is reported as a warning.
	EXPECT_TRUE(target->ProcessEvent(&EV_TestMisfit, 1.0f));
	EXPECT_TRUE(calls.empty());
	ASSERT_EQ(common->warnings.size(), 1u);
	EXPECT_EQ(common->warnings[0], "Invalid formatspec on event 'testMisfit'");
}

TEST_F(EventTest, AClientQueuesOnlyWhileLoadingOrForScripts) {
	gameLocal.isClient = true;
	gameLocal.gamestate = GAMESTATE_ACTIVE;
	// During play a client's post reports success but queues nothing, so callers cannot tell from
	// the result.
	EXPECT_TRUE(target->PostEventMS(&EV_TestMark, 0, 1));
	EXPECT_EQ(axEvent::NumQueuedEvents(), 0);
	axClass *thread = axClass::CreateInstanceByName("axThread");
	// A script thread's event is queued even then. It removes the thread when serviced, so the
	// test does not delete it.
	EXPECT_TRUE(thread->PostEventMS(&EV_SafeRemove, 0));
	EXPECT_EQ(axEvent::NumQueuedEvents(), 1);
	gameLocal.gamestate = GAMESTATE_STARTUP;
	EXPECT_TRUE(target->PostEventMS(&EV_TestMark, 0, 1));
	EXPECT_EQ(axEvent::NumQueuedEvents(), 2);
	ServiceAt(0);
	EXPECT_EQ(axEvent::NumQueuedEvents(), 0);
}

TEST_F(EventTest, PostingNeedsTheEventSystemProcessingDoesNot) {
	axEvent::Shutdown();
	EXPECT_FALSE(target->PostEventMS(&EV_TestMark, 0, 1));
	// A direct call needs no record from the queue and works with the event system down.
	EXPECT_TRUE(target->ProcessEvent(&EV_TestMark, 1));
	EXPECT_EQ(calls, (std::vector<std::string>{"mark 1"}));
	// Started again so that the fixture's teardown finds the system as SetUp left it.
	axEvent::Init();
}

TEST_F(EventTest, TriggerTracePrintsTheActivator) {
	axEntity *door = Spawn(3, 1, "door", "TestDoor");
	gameLocal.framenum = 12;
	// A global setting, put back right after the call so that later cases do not print.
	g_debugTriggers.SetBool(true);
	// Zero stands for no activator, which the trace prints as 'NULL'.
	door->ProcessEvent(&EV_Activate, 0);
	g_debugTriggers.SetBool(false);
	EXPECT_EQ(common->printed, "12: 'door' activated by 'NULL'\n");
	EXPECT_EQ(calls, (std::vector<std::string>{"opened"}));
	delete door;
}

TEST_F(EventTest, StartAndStopReportTheirState) {
	common->Clear();
	axEvent::Init();
	// The fixture has already started the system, so a second start just says so.
	EXPECT_EQ(common->printed, "Initializing event system\n...already initialized\n");
	axEvent::Shutdown();
	axEvent::Shutdown();
	const std::string stops = "Shutdown event system\nShutdown event system\n...not started\n";
	// The tail alone is compared, which leaves room for other text printed before it.
	EXPECT_EQ(common->printed.substr(common->printed.size() - stops.size()), stops);
	common->Clear();
	axEvent::Init();
	EXPECT_EQ(common->printed,
		"Initializing event system\n..." + std::to_string(axEventDef::NumEventCommands()) + " event definitions\n");
}

}
