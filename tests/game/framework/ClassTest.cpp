// The class system: type ranges, registration order, lookups and event maps.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lib/text/CmdArgs.h"
#include "tests/game/GameTest.h"

namespace {

// Builds a small class tree under axClass and checks the class system against it: type numbers,
// name lookups, event maps, spawn order, object counts and printed listings. The Spawn and event
// methods of the tree only append to the two vectors here, so a test clears a vector, triggers
// calls and compares the order of the entries. The type data is static and outlives a test, so a
// test that shuts the classes down starts them again before it ends.
std::vector<std::string> spawned;
std::vector<std::string> spoken;

// The "d" stands for the single int that Event_Speak and Event_Bark take; testSit carries no
// arguments, so its format is null.
const axEventDef EV_TestSpeak("testSpeak", "d");
const axEventDef EV_TestSit("testSit", nullptr);

class TestAnimal : public axClass {
	CLASS_PROTOTYPE(TestAnimal);

public:
	// TestDog::Spawn does not call this one, yet the spawn test expects both entries for one
	// puppy: running the chain is the work of CallSpawn.
	void Spawn() { spawned.push_back("Animal"); }
	void Event_Speak(int times) { spoken.push_back("animal " + std::to_string(times)); }
	void Event_Sit() { spoken.push_back("sit"); }
};

class TestDog : public TestAnimal {
	CLASS_PROTOTYPE(TestDog);

public:
	void Spawn() { spawned.push_back("Dog"); }
	void Event_Bark(int times) { spoken.push_back("woof " + std::to_string(times)); }
};

// Registered before its superclass: it finds it once the superclass registers.
class TestPuppy : public TestDog {
	// Has no Spawn and no event rows of its own, so whatever a puppy records was inherited: "woof"
	// from TestDog, "sit" from TestAnimal.
	CLASS_PROTOTYPE(TestPuppy);
};

// A leaf beside TestDog with an empty event table, which lets the tests compare a class that
// overrides events with one that does not.
class TestCat : public TestAnimal {
	CLASS_PROTOTYPE(TestCat);
};

}

// Keep this above TestDog's declaration: static objects in one source file are initialised from
// top to bottom, and that order makes the subclass register first.
CLASS_DECLARATION(TestDog, TestPuppy)
END_CLASS

CLASS_DECLARATION(axClass, TestAnimal)
	EVENT(EV_TestSpeak, TestAnimal::Event_Speak)
	EVENT(EV_TestSit, TestAnimal::Event_Sit)
END_CLASS

CLASS_DECLARATION(TestAnimal, TestDog)
	EVENT(EV_TestSpeak, TestDog::Event_Bark)
	// Only the first row of a table counts for an event.
	EVENT(EV_TestSpeak, TestAnimal::Event_Speak)
END_CLASS

CLASS_DECLARATION(TestAnimal, TestCat)
END_CLASS

namespace {

class ClassTest : public axGameTest {};

TEST_F(ClassTest, TypeRangesNestAndTheBitCountFitsTheClasses) {
	const int num = axClass::GetNumTypes();
	ASSERT_GE(num, 7);
	int bits = 0;
	// Finds the smallest width whose range exceeds the count itself, not just the highest type
	// number: 7 types give 3 bits, 8 types already give 4.
	while ((1 << bits) <= num) {
		bits++;
	}
	EXPECT_EQ(axClass::GetTypeNumBits(), bits);
	EXPECT_EQ(axClass::Type.typeNum, 0);
	EXPECT_EQ(axClass::Type.lastChild, num - 1);

	for (int i = 0; i < num; i++) {
		const axTypeInfo *type = axClass::FindTypeByNumber(i);
		ASSERT_NE(type, nullptr);
		EXPECT_EQ(type->typeNum, i);
		// Climbs to the root, so a type is checked against all its ancestors: each must have a
		// lower number and a lastChild that still covers the type.
		for (const axTypeInfo *up = type->super; up; up = up->super) {
			EXPECT_LT(up->typeNum, type->typeNum) << type->classname << " under " << up->classname;
			EXPECT_LE(type->typeNum, up->lastChild) << type->classname << " under " << up->classname;
			EXPECT_TRUE(type->IsType(*up));
		}
	}
	EXPECT_EQ(TestCat::Type.lastChild, TestCat::Type.typeNum);
	// Valid numbers run from 0 to num - 1; one step outside either end gives null.
	EXPECT_EQ(axClass::FindTypeByNumber(-1), nullptr);
	EXPECT_EQ(axClass::FindTypeByNumber(num), nullptr);
}

TEST_F(ClassTest, SubclassRegisteredFirstSitsInsideItsSuperclass) {
	EXPECT_EQ(TestPuppy::Type.super, &TestDog::Type);
	EXPECT_TRUE(TestPuppy::Type.IsType(TestAnimal::Type));
	EXPECT_FALSE(TestCat::Type.IsType(TestDog::Type));
	EXPECT_FALSE(TestAnimal::Type.IsType(TestDog::Type));
}

TEST_F(ClassTest, LookupsAreByExactName) {
	EXPECT_EQ(axClass::FindType("TestDog"), &TestDog::Type);
	EXPECT_EQ(axClass::FindType("testdog"), nullptr);
	// An unknown name gives null without an error, unlike the abstract root, which throws.
	EXPECT_EQ(axClass::CreateInstanceByName("NoSuchClass"), nullptr);
	axClass::ShutdownClasses();
	// Before InitClasses the list walk answers the same.
	EXPECT_EQ(axClass::FindType("TestDog"), &TestDog::Type);
	EXPECT_EQ(axClass::FindType("testdog"), nullptr);
	axClass::InitClasses();
}

TEST_F(ClassTest, OverridingClassesGetTheirOwnMapOthersShareTheSuperclasses) {
	// Compares the pointers, not the contents: TestCat must use the very same map, and
	// ownsEventMap stays false so that the map has one owner.
	EXPECT_EQ(TestCat::Type.eventMap, TestAnimal::Type.eventMap);
	EXPECT_FALSE(TestCat::Type.ownsEventMap);
	EXPECT_NE(TestDog::Type.eventMap, TestAnimal::Type.eventMap);
	for (int i = 0; i < axEventDef::NumEventCommands(); i++) {
		const axEventFunc &dog = TestDog::Type.eventMap[i];
		const axEventFunc &animal = TestAnimal::Type.eventMap[i];
		// TestDog's table lists testSpeak twice, and the second row names TestAnimal's handler. If
		// the last row won, the two maps would agree here and this check would fail.
		if (i == EV_TestSpeak.GetEventNum()) {
			EXPECT_NE(dog.function, animal.function);
		} else {
			EXPECT_EQ(dog.function, animal.function) << axEventDef::GetEventCommand(i)->GetName();
		}
	}
	EXPECT_TRUE(TestCat::Type.RespondsTo(EV_TestSit));
	// TestAnimal's table has no row for this event, so the answer comes from axClass, two levels
	// above TestCat.
	EXPECT_TRUE(TestCat::Type.RespondsTo(EV_SafeRemove));

	TestPuppy *puppy = static_cast<TestPuppy *>(axClass::CreateInstanceByName("TestPuppy"));
	ASSERT_NE(puppy, nullptr);
	spoken.clear();
	EXPECT_TRUE(puppy->ProcessEvent(&EV_TestSpeak, 2));
	EXPECT_TRUE(puppy->ProcessEvent(&EV_TestSit));
	EXPECT_EQ(spoken, (std::vector<std::string>{"woof 2", "sit"}));
	delete puppy;
}

TEST_F(ClassTest, InheritedSpawnStepRunsOnceRootFirst) {
	axClass *puppy = axClass::CreateInstanceByName("TestPuppy");
	// Cleared after the creation, so only what CallSpawn itself does is compared. TestPuppy's
	// inherited Spawn must not add a second "Dog".
	spawned.clear();
	puppy->CallSpawn();
	EXPECT_EQ(spawned, (std::vector<std::string>{"Animal", "Dog"}));
	delete puppy;
}

TEST_F(ClassTest, SecondInitChangesNothingAndRestartNumbersAlike) {
	std::vector<std::pair<int, int>> numbers;
	for (int i = 0; i < axClass::GetNumTypes(); i++) {
		const axTypeInfo *type = axClass::FindTypeByNumber(i);
		numbers.push_back({type->typeNum, type->lastChild});
	}
	common->Clear();
	axClass::InitClasses();
	EXPECT_EQ(common->printed, "Initializing class hierarchy\n...already initialized\n");
	axClass::ShutdownClasses();
	// Shutdown resets the numbers and drops the maps, so the comparison further down sees numbers
	// that were assigned anew.
	EXPECT_EQ(TestDog::Type.typeNum, 0);
	EXPECT_EQ(TestDog::Type.eventMap, nullptr);
	// Each start counts the event callbacks of its own classes, however
	// many starts came before.
	const auto started = [this] {
		common->Clear();
		axClass::InitClasses();
		// The lambda returns a copy, so the text kept in first survives the Clear of the next
		// call.
		return common->printed;
	};
	const std::string first = started();
	for (int i = 0; i < axClass::GetNumTypes(); i++) {
		const axTypeInfo *type = axClass::FindTypeByNumber(i);
		EXPECT_EQ(std::make_pair(type->typeNum, type->lastChild), numbers[i]) << type->classname;
	}
	// Without this shutdown the second start would only report that the classes are already
	// initialized.
	axClass::ShutdownClasses();
	EXPECT_EQ(started(), first);
}

TEST_F(ClassTest, ObjectsAreCountedWithTheirPrefixAndStayAligned) {
	const int used = axClass::GetClassMemoryUsed();
	const int count = axClass::GetClassObjectCount();
	axClass *dog = axClass::CreateInstanceByName("TestDog");
	EXPECT_EQ(reinterpret_cast<uintptr_t>(dog) % 16, 0u);
	// An object is counted with 16 bytes beyond its own size, a prefix that keeps the 16-byte
	// alignment checked above.
	EXPECT_EQ(axClass::GetClassMemoryUsed(), used + static_cast<int>(sizeof(TestDog)) + 16);
	EXPECT_EQ(axClass::GetClassObjectCount(), count + 1);
	delete dog;
	// Deleting null must leave both counters alone; the two checks below cover it together with
	// the real delete.
	axClass::operator delete(nullptr);
	EXPECT_EQ(axClass::GetClassMemoryUsed(), used);
	EXPECT_EQ(axClass::GetClassObjectCount(), count);

	common->Clear();
	axClass::DisplayInfo_f(axCmdArgs());
	EXPECT_EQ(common->printed,
		"Class memory status: " + std::to_string(used) + " bytes allocated in " + std::to_string(count) + " objects\n");
}

TEST_F(ClassTest, TheRootCannotBeCreated) {
	EXPECT_THROW(axClass::CreateInstanceByName("axClass"), axException);
	ASSERT_EQ(common->errors.size(), 1u);
	EXPECT_EQ(common->errors[0], "Cannot instanciate abstract class axClass.");
}

TEST_F(ClassTest, ListClassesPrintsTheTableInNameOrder) {
	common->Clear();
	axClass::ListClasses_f(axCmdArgs());
	const std::string &out = common->printed;
	// rfind with position 0 can match only at the very start, so this tests that the output begins
	// with the header.
	EXPECT_EQ(out.rfind("Classname                Superclass               Type   Subclasses\n"
						"----------------------------------------------------------------------\n",
				  0),
		0u);
	char row[128];
	// The 3 counts all descendants, not only direct subclasses: TestDog, TestPuppy below it, and
	// TestCat.
	snprintf(row, sizeof(row), "%-24s %-24s %6d %6d\n", "TestAnimal", "axClass", TestAnimal::Type.typeNum, 3);
	EXPECT_NE(out.find(row), std::string::npos) << out;
	EXPECT_LT(out.find("TestAnimal "), out.find("TestCat "));
	// The closing line ends, so that what the console prints next starts a line of its own.
	const std::string last = "..." + std::to_string(axClass::GetNumTypes()) + " classes\n";
	EXPECT_EQ(out.substr(out.size() - last.size()), last);

	axClass::ShutdownClasses();
	common->Clear();
	axClass::ListClasses_f(axCmdArgs());
	// "...0 classes" and its newline are 13 characters, so this compares the closing line alone.
	EXPECT_EQ(common->printed.substr(common->printed.size() - 13), "...0 classes\n");
	axClass::InitClasses();
}

}
