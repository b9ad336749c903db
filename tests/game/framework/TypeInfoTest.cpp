// The type tables of the game classes and the level's state files.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "framework/CmdSystem.h"
#include "game/GameWorld.h"
#include "game/anim/Anim.h"
#include "game/entities/mover/Elevator.h"
#include "game/framework/GameCommands.h"
#include "game/framework/SampleGraph.h"
#include "game/framework/TypeInfo.h"
#include "game/physics/ClipModel.h"
#include "tests/game/entities/player/PlayerLevelTest.h"
#include "tests/game/GameTest.h"

namespace {

class TypeInfoTest : public axGameTest {
protected:
	// The pointer carries no type, so the name alone decides how the memory is read; it has to
	// name the object's real class. The output is cleared first so that the result holds this one
	// print.
	std::string Printed(const void *object, const char *type) {
		common->Clear();
		axTypeInfoTools::PrintType(object, type);
		return common->printed;
	}
};

TEST_F(TypeInfoTest, TheTablesHoldTheGameClassesWithTheCompilersSizes) {
	const classTypeInfo_t *player = axTypeInfoTools::FindClassInfo("axPlayer");
	ASSERT_NE(player, nullptr);
	EXPECT_STREQ(player->superType, "axActor");
	EXPECT_EQ(player->size, static_cast<int>(sizeof(axPlayer)));
	const classTypeInfo_t *floor = axTypeInfoTools::FindClassInfo("axFloorInfo");
	ASSERT_NE(floor, nullptr);
	// A class without a base has an empty string as its super type, not a null pointer.
	EXPECT_STREQ(floor->superType, "");
	ASSERT_STREQ(floor->variables[2].name, "floor");
	// Offset and size are compared with what the compiler computes for the same member, since the
	// tools reach members through these numbers. The variables end with an entry whose name is
	// null, here at index 3 after the three members.
	EXPECT_EQ(floor->variables[2].offset, static_cast<int>(offsetof(axFloorInfo, floor)));
	EXPECT_EQ(floor->variables[2].size, static_cast<int>(sizeof(int)));
	EXPECT_EQ(floor->variables[3].name, nullptr);
	// Nested types by their enclosing class; private members are listed.
	EXPECT_NE(axTypeInfoTools::FindClassInfo("axEntity::entityFlags_s"), nullptr);
	// A nested type is found by its qualified name only.
	EXPECT_EQ(axTypeInfoTools::FindClassInfo("entityFlags_s"), nullptr);
	EXPECT_EQ(axTypeInfoTools::FindClassInfo("axNoSuchClass"), nullptr);
	const enumTypeInfo_t *kinds = axTypeInfoTools::FindEnumInfo("axFrameCommandType");
	ASSERT_NE(kinds, nullptr);
	ASSERT_NE(kinds->values[1].name, nullptr);
	EXPECT_EQ(kinds->values[1].value, 1);

	EXPECT_TRUE(axTypeInfoTools::IsSubclassOf("axPlayer", "axEntity"));
	// A class counts as a subclass of itself, provided that it is in the tables. Unknown and empty
	// names give false, even when both names are equal.
	EXPECT_TRUE(axTypeInfoTools::IsSubclassOf("axPlayer", "axPlayer"));
	EXPECT_FALSE(axTypeInfoTools::IsSubclassOf("axEntity", "axPlayer"));
	EXPECT_FALSE(axTypeInfoTools::IsSubclassOf("axNoSuchClass", "axEntity"));
	EXPECT_FALSE(axTypeInfoTools::IsSubclassOf("", ""));
}

TEST_F(TypeInfoTest, EachKindOfVariableHasItsLine) {
	axFloorInfo floor;
	floor.pos.Set(1.5f, 2.0f, -3.0f);
	floor.door = "a\tb\\c\nd";
	floor.floor = 7;
	// Tab, backslash and newline inside a string are escaped, so a value stays on one line of a
	// state file. Floats are printed without trailing zeros: 1.5, 2 and -3.
	EXPECT_EQ(Printed(&floor, "axFloorInfo"), "axFloorInfo::pos = \"1.5 2 -3\"\n"
											  "axFloorInfo::door = \"a\\tb\\\\c\\nd\"\n"
											  "axFloorInfo::floor = \"7\"\n");

	// Enums by value name, null and unlisted pointers.
	axFrameCommand command;
	command.type = static_cast<axFrameCommandType>(1);
	command.index = -4;
	const std::string lines = Printed(&command, "axFrameCommand");
	const enumTypeInfo_t *kinds = axTypeInfoTools::FindEnumInfo("axFrameCommandType");
	// Searching backwards from position 0 can only match at the very start, so this asks whether
	// the text begins with the enum's line.
	EXPECT_EQ(lines.rfind(std::string("axFrameCommand::type = \"") + kinds->values[1].name + "\"\n", 0), 0u) << lines;
	EXPECT_NE(lines.find("axFrameCommand::event = \"<NULL>\"\n"), std::string::npos) << lines;
	EXPECT_NE(lines.find("axFrameCommand::index = \"-4\"\n"), std::string::npos) << lines;
	// A value that the enum does not list is printed as its number.
	command.type = static_cast<axFrameCommandType>(12345);
	EXPECT_EQ(Printed(&command, "axFrameCommand").rfind("axFrameCommand::type = \"12345\"\n", 0), 0u);

	// An unknown name walks nothing.
	EXPECT_EQ(Printed(&floor, "axNoSuchClass"), "");
}

// The state files compare what two runs hold: a clip model not linked yet,
// new or copied, prints the same whatever its memory held before.
TEST_F(TypeInfoTest, AClipModelNotLinkedYetPrintsTheSameWhateverItsMemoryHeld) {
	const axClipModel source;
	std::string printed[2][2];
	for (int fill = 0; fill < 2; fill++) {
		// Raw storage with the class's alignment lets the test choose what lies in memory before
		// the constructors run.
		alignas(axClipModel) unsigned char memory[2][sizeof(axClipModel)];
		// The two rounds use different patterns, 0x5a and then 0xff. A printed member that a
		// constructor leaves unset would show the pattern and differ between the rounds.
		std::memset(memory, fill ? 0xff : 0x5a, sizeof(memory));
		axClipModel *fresh = new (memory[0]) axClipModel();
		axClipModel *copy = new (memory[1]) axClipModel(&source);
		printed[fill][0] = Printed(fresh, "axClipModel");
		printed[fill][1] = Printed(copy, "axClipModel");
		// Objects built by placement new need their destructor called by hand; the storage itself
		// belongs to the stack.
		fresh->~axClipModel();
		copy->~axClipModel();
	}
	// An unknown type prints nothing, and two empty texts would be equal, so the print has to hold
	// something for the comparisons below to count.
	EXPECT_NE(printed[0][0], "");
	EXPECT_EQ(printed[0][0], printed[1][0]);
	EXPECT_EQ(printed[0][1], printed[1][1]);
}

TEST_F(TypeInfoTest, FillingLeavesWhatIsNotAPlainValue) {
	axFloorInfo floor;
	floor.door = "lobby";
	common->Clear();
	// The value fills each byte, so a four byte member reads 0x11111111. Floats are compared by
	// their bits through memcpy. The string is left alone and reported, since overwriting its
	// internals would break the object that still has to be read and destroyed.
	axTypeInfoTools::InitTypeVariables(&floor, "axFloorInfo", 0x11);
	EXPECT_EQ(floor.floor, 0x11111111);
	uint32_t bits = 0;
	std::memcpy(&bits, &floor.pos.z, sizeof(bits));
	EXPECT_EQ(bits, 0x11111111u);
	EXPECT_STREQ(floor.door.Text(), "lobby");
	EXPECT_EQ(common->printed, "InitTypeVariables: left axFloorInfo::door of type 'axStr'\n");

	// A list keeps its count; its elements are values.
	axSampleGraph graph;
	graph.SetSampleCount(3);
	common->Clear();
	axTypeInfoTools::InitTypeVariables(&graph, "axSampleGraph", 0x11);
	// The index now lies far beyond the three samples, so from here on the graph is read only
	// through Sample with an explicit position.
	EXPECT_EQ(graph.Index(), 0x11111111);
	// The count has to survive the fill before element 2 may be read.
	ASSERT_EQ(graph.NumSamples(), 3);
	const float sample = graph.Sample(2);
	std::memcpy(&bits, &sample, sizeof(bits));
	EXPECT_EQ(bits, 0x11111111u);
	EXPECT_EQ(common->printed, "InitTypeVariables: left axSampleGraph::samples.num of type 'axList<float>'\n"
							   "InitTypeVariables: left axSampleGraph::samples.granularity of type 'axList<float>'\n");
}

// The state files of a level of the player's room.
class GameStateTest : public axPlayerLevelTest {
protected:
	std::string File(const char *path) {
		void *buffer = nullptr;
		const int length = fs.ReadFile(path, &buffer);
		if (length < 0) {
			return "<none>";
		}
		std::string text(static_cast<const char *>(buffer), static_cast<size_t>(length));
		fs.FreeFile(buffer);
		return text;
	}
	// The command runs at once rather than being queued, so its output is complete when the call
	// returns.
	std::string Run(const char *line) {
		common->Clear();
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, line);
		return common->printed;
	}
	void SetUp() override {
		axPlayerLevelTest::SetUp();
		InitGameConsoleCommands();
	}
	// The reverse of SetUp: the commands go while the level they work on is still there.
	void TearDown() override {
		ShutdownGameConsoleCommands();
		axPlayerLevelTest::TearDown();
	}
};

TEST_F(GameStateTest, AStateFileListsEveryEntityAndIsTheSameTwice) {
	StartRoom();
	Frames(3);
	// Entity slots below numEntities may be empty, so the expected number is counted rather than
	// taken from numEntities.
	int count = 0;
	for (int i = 0; i < gameLocal.numEntities; i++) {
		count += gameLocal.entities[i] != nullptr;
	}
	EXPECT_EQ(Run("writeGameState"), std::to_string(count) + " entities written\n");
	const std::string first = File("GameState.gameState.txt");
	EXPECT_EQ(first.rfind("\nentity 0 axPlayer {\n", 0), 0u) << first.substr(0, 80);
	// The newline in front ties the match to the start of a line, so a longer name that merely
	// ends the same way does not count.
	EXPECT_NE(first.find("\naxEntity::name = \"player1\"\n"), std::string::npos);
	EXPECT_NE(first.find("\naxEntity::flags.hidden = \"false\"\n"), std::string::npos);
	EXPECT_NE(first.find("\naxEntity::spawnArgs[1] = \"'name'  'player1'\"\n"), std::string::npos);
	// Render handles and what a reload may change stay out.
	EXPECT_EQ(first.find("::modelDefHandle = "), std::string::npos);
	EXPECT_EQ(first.find("axEntity::numPVSAreas = "), std::string::npos);
	// The extension given is replaced: again.txt is written as again.gameState.txt.
	Run("writeGameState again.txt");
	EXPECT_EQ(File("again.gameState.txt"), first);

	// Each refused line must print its message and nothing else. The quotes pass a;quit on as one
	// argument with its semicolon, so the check on the map name gets to see it.
	const struct {
		const char *line;
		const char *printed;
	} refused[] = {
		{"writeGameState ../outside", "writeGameState: '../outside' is not a file name below the game folder\n"},
		{"writeGameState /etc/x", "writeGameState: '/etc/x' is not a file name below the game folder\n"},
		{"testSaveGame", "testSaveGame <mapName>\n"},
		{"testSaveGame \"a;quit\"", "testSaveGame: 'a;quit' is not a map name\n"},
	};
	for (const auto &c : refused) {
		EXPECT_EQ(Run(c.line), c.printed) << c.line;
	}
	// The refused path must not be written under its last part either.
	EXPECT_EQ(File("outside.gameState.txt"), "<none>");
	// A write that fails at its close, as on a full disk, is not called written.
	fs.failCloses = true;
	EXPECT_EQ(Run("writeGameState full"), "");
	fs.failCloses = false;
}

TEST_F(GameStateTest, ASaveAndReloadKeepsTheStateAndALostMemberIsNamed) {
	Start("{\n\"classname\" \"worldspawn\"\n}\n"
		  "{\n\"classname\" \"light\"\n\"name\" \"lamp\"\n\"origin\" \"0 0 64\"\n\"light\" \"200\"\n}\n"
		  "{\n\"classname\" \"func_static\"\n\"name\" \"crate\"\n\"origin\" \"16 0 0\"\n}\n");
	RunUntil(100);
	Run("writeGameState before");
	// The game against its own state: what the file leaves out is not read
	// in its place.
	common->Clear();
	// Comparing before the save gives a baseline: a difference found after the load then comes
	// from saving and restoring, not from writing or reading the state file.
	axTypeInfoTools::CompareGameState("before.gameState.txt");
	EXPECT_EQ(common->printed, "");
	const std::string bytes = Save();
	ASSERT_TRUE(Load(bytes));
	common->Clear();
	axTypeInfoTools::CompareGameState("before.gameState.txt");
	EXPECT_EQ(common->printed, "");
	EXPECT_EQ(axTypeInfoTools::NumStateDifferences(), 0);

	// A member the restore did not bring back: its line, and only the
	// first of that entity.
	axEntity *crate = gameLocal.FindEntity("crate");
	ASSERT_NE(crate, nullptr);
	const int thinkFlags = crate->thinkFlags;
	// Flipping a bit changes the value whatever it was before, so the test does not depend on the
	// crate's flags. The report gives the file's value first and the live one second: flags of 0
	// would print 0 and then 1.
	crate->thinkFlags ^= 1;
	// This second change must not be reported, as it belongs to the same entity.
	crate->health += 5;
	common->Clear();
	axTypeInfoTools::CompareGameState("before.gameState.txt");
	EXPECT_EQ(axTypeInfoTools::NumStateDifferences(), 1);
	EXPECT_NE(common->printed.find(": state diff for axEntity::thinkFlags\n" + std::to_string(thinkFlags) + "\n" +
								   std::to_string(thinkFlags ^ 1) + "\n"),
		std::string::npos)
		<< common->printed;
	// The second search starts one character past the first hit, so finding nothing means a single
	// report.
	EXPECT_EQ(common->printed.find("state diff", common->printed.find("state diff") + 1), std::string::npos);
}

TEST_F(GameStateTest, AComparisonStopsOrSkipsAtWhatTheLevelDoesNotHold) {
	StartRoom();
	const struct {
		const char *file;
		const char *printed;
	} cases[] = {
		// An entity the level lacks is skipped, the next one compared.
		{"\nentity 5 axPlayer {\naxEntity::name = \"x\"\n}\nentity 0 axPlayer {\naxEntity::entityNumber = \"7\"\n}\n",
			"file s.gameState.txt, line 2: entity 5 is not spawned\nfile s.gameState.txt, line 6: state diff for "
			"axEntity::entityNumber\n7\n0\n"},
		{"\nentity 0 axMoveable {\n}\n", "file s.gameState.txt, line 2: entity 0 has wrong type\n"},
		{"\nentity 5000 axPlayer {\n}\n", "file s.gameState.txt, line 2: entity number 5000 out of range\n"},
		{"\nentity 0 axPlayer\n}\n", "file s.gameState.txt, line 3: entity 0 missing leading {\n"},
		{"\nfinished 0 axPlayer {\n}\n", ""},
		// Cut short anywhere: what was read is compared, then it stops.
		{"\nentity", ""},
		{"\nentity 0 axPlayer {\naxEntity::entityNumber = ", ""},
		{"\nentity 0 axPlayer {\naxEntity::entityNumber = \"0", ""},
		{"\nentity -3 axPlayer {\n}\n", ""},
	};
	for (const auto &c : cases) {
		fs.AddFile("s.gameState.txt", c.file);
		common->Clear();
		axTypeInfoTools::CompareGameState("s.gameState.txt");
		const std::string &out = common->printed;
		// Only the start of the output is compared, so reports on further members may follow. For
		// the files with an empty expectation the point is that the comparison returns at all.
		EXPECT_EQ(out.substr(0, std::strlen(c.printed)), c.printed) << c.file;
	}
	EXPECT_NE(common->printed.find("couldn't load"), 0u);
	common->Clear();
	axTypeInfoTools::CompareGameState("none.gameState.txt");
	EXPECT_EQ(common->printed, "couldn't load none.gameState.txt\n");
}

TEST_F(GameStateTest, ListTypeInfoSortsByNameOrSize) {
	const std::string byName = Run("listTypeInfo");
	EXPECT_EQ(byName.rfind("type name                        : super type name                  size (B)\n", 0), 0u);
	// The helper's name speaks of rotating buffers, so the text is copied into a string of its own
	// at once.
	const std::string playerLine = axStr::FormatRotating("%-32s : %-32s %d\n", "axPlayer", "axActor",
		static_cast<int>(sizeof(axPlayer)));
	EXPECT_NE(byName.find(playerLine), std::string::npos);
	// The newline before and the space after each name make it match as a whole word at the start
	// of a line.
	EXPECT_LT(byName.find("\naxActor "), byName.find("\naxPlayer "));
	// Sorting by size puts the smaller class first. The argument is accepted in capitals.
	const std::string bySize = Run("listTypeInfo SIZE");
	EXPECT_GT(bySize.find("\naxPlayer "), bySize.find("\naxFloorInfo "));
}

}
