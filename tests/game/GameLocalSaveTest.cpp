// The game's saves: the header, the layout, versions and what comes back.
#include "tests/game/entities/player/PlayerLevelTest.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "framework/Version.h"
#include "game/GameLocal.h"
#include "game/entities/entity/EntityFx.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "lib/core/Swap.h"

namespace {

// The first rows of a game's save, read as the writer put them.
struct axSaveHead {
	// The members are filled strictly in the order the bytes lie, since each read moves the one
	// cursor on; swapping two reads would misread all that follows. The struct keeps a reference
	// to the string, not a copy, so the string has to live as long as anything is still read
	// through it.
	explicit axSaveHead(const std::string &bytes) : bytes(bytes) {
		build = Int();
		version = Int();
		os = String();
		cpu = String();
		engine = String();
		markers[0] = Short();
		markers[1] = Short();
		// The offset of the object count, just past the second marker. The old layout test cuts
		// the save from byte 4 up to here.
		headerEnd = at;
		// The class list is a count followed by that many strings, in the order the objects were
		// listed by the save.
		const int count = Int();
		for (int i = 0; i < count; i++) {
			classes.push_back(String());
		}
	}
	int Int() {
		int32_t v;
		// Copied rather than cast, because the strings before it can leave the cursor at an offset
		// not aligned for an int. The save is little-endian, so the value is swapped on a
		// big-endian host.
		std::memcpy(&v, bytes.data() + at, 4);
		at += 4;
		return SwapLittleLong(v);
	}
	short Short() {
		int16_t v;
		std::memcpy(&v, bytes.data() + at, 2);
		at += 2;
		return SwapLittleShort(v);
	}
	// A string is a four-byte length and then its characters with no terminator: "ppc" takes 4 + 3
	// = 7 bytes.
	std::string String() {
		const int length = Int();
		std::string s = bytes.substr(at, static_cast<size_t>(length));
		at += static_cast<size_t>(length);
		return s;
	}
	const std::string &bytes;
	// The read cursor. Its initializer runs before the constructor's body, so the first Int()
	// reads at offset 0.
	size_t at = 0;
	size_t headerEnd = 0;
	int build, version;
	std::string os, cpu, engine;
	short markers[2];
	std::vector<std::string> classes;
};

// Where two saves part, or npos when they are the same bytes.
size_t FirstDifference(const std::string &a, const std::string &b) {
	const size_t n = std::min(a.size(), b.size());
	for (size_t i = 0; i < n; i++) {
		if (a[i] != b[i]) {
			return i;
		}
	}
	// With no difference in the shared length, the saves part where the shorter one ends: "ab"
	// against "abc" gives 2.
	return a.size() == b.size() ? std::string::npos : n;
}

// Saves of levels of the test's own, with the player of client 0 where the
// test wants one.
class GameLocalSaveTest : public axPlayerLevelTest {
protected:
	// The player start takes the first place in the save's class list, which is why tests that add
	// entities look for their own from classes[1] on.
	void StartWith(const std::string &entities) {
		Start(MapEntity("\"classname\" \"worldspawn\"") +
			  MapEntity("\"classname\" \"info_player_start\" \"origin\" \"0 0 0\"") + entities);
	}
	int Count(const std::vector<std::string> &classes, const char *name) {
		int n = 0;
		for (const std::string &c : classes) {
			n += c == name;
		}
		return n;
	}
};

TEST_F(GameLocalSaveTest, TheHeaderNamesTheBuildAndThePlatformOnEveryHost) {
	StartWith("");
	const std::string bytes = Save();
	axSaveHead head(bytes);
	EXPECT_EQ(head.build, 1305);
	EXPECT_EQ(head.version, 2);
	EXPECT_EQ(head.os, "amigaos4");
	EXPECT_EQ(head.cpu, "ppc");
	// The engine's name, the same on every build; the session's header names the game.
	EXPECT_EQ(head.engine, "Palvex 1.5.6 Vitreo AmigaOS4");
	EXPECT_EQ(head.markers[0], 4);
	EXPECT_EQ(head.markers[1], 1234);
	// The world, then the level's frame command thread and its main thread.
	EXPECT_EQ(head.classes, (std::vector<std::string>{"axPlayerStart", "axWorldspawn", "axThread"}));
}

// Slots 35 and 40 put the member before its master, so a plain walk over the slots lists the light
// first. Binding has to turn that order round, which the unbound save taken beforehand makes
// visible.
TEST_F(GameLocalSaveTest, ABoundMemberInALowerSlotIsListedRightAfterItsMaster) {
	StartWith(MapEntity("\"classname\" \"light\" \"name\" \"member\" \"spawn_entnum\" \"35\"") +
			  MapEntity("\"classname\" \"func_static\" \"name\" \"master\" \"spawn_entnum\" \"40\""));
	ASSERT_EQ(gameLocal.FindEntity("member")->entityNumber, 35);
	ASSERT_EQ(gameLocal.FindEntity("master")->entityNumber, 40);
	std::string unbound = Save();
	EXPECT_EQ(axSaveHead(unbound).classes[1], "axLight");
	EXPECT_EQ(axSaveHead(unbound).classes[2], "axStaticEntity");
	gameLocal.FindEntity("member")->Bind(gameLocal.FindEntity("master"), false);
	const std::string bound = Save();
	const axSaveHead head(bound);
	EXPECT_EQ(head.classes[1], "axStaticEntity");
	EXPECT_EQ(head.classes[2], "axLight");
	// Moving the member up behind its master must not leave a second entry for it at its own slot.
	EXPECT_EQ(Count(head.classes, "axLight"), 1);
	// And the bound pair comes back bound.
	ASSERT_TRUE(Load(bound));
	// Both are looked up by name again, as the load has replaced the entities of the level that
	// was saved.
	EXPECT_EQ(gameLocal.FindEntity("member")->GetBindMaster(), gameLocal.FindEntity("master"));
}

// The effect under test is not saved: the save forgets it and leaves it in
// the level, and the restored level has none under test.
TEST_F(GameLocalSaveTest, ASaveForgetsTheEffectUnderTest) {
	StartWith("");
	axDict args;
	args.Set("name", "tried");
	gameLocal.testFx = static_cast<axEntityFx *>(gameLocal.SpawnEntityType(axEntityFx::Type, &args));
	ASSERT_NE(gameLocal.testFx, nullptr);
	const std::string bytes = Save();
	// Saving itself clears the pointer in the running game, while the entity can still be found by
	// its name.
	EXPECT_EQ(gameLocal.testFx, nullptr);
	EXPECT_NE(gameLocal.FindEntity("tried"), nullptr);
	ASSERT_TRUE(Load(bytes));
	EXPECT_EQ(gameLocal.testFx, nullptr);
	EXPECT_NE(gameLocal.FindEntity("tried"), nullptr);
}

TEST_F(GameLocalSaveTest, AFlushedSaveIsTheBufferedOnesBytes) {
	StartWith(MapEntity("\"classname\" \"light\" \"name\" \"lamp\""));
	game->SpawnPlayer(0);
	RunUntil(500);
	// No frame runs between the two saves, so the variable is the only thing that differs. It is
	// off again before the second save, which also leaves it off for later tests.
	g_flushSave.SetBool(true);
	const std::string flushed = Save();
	g_flushSave.SetBool(false);
	EXPECT_EQ(FirstDifference(Save(), flushed), std::string::npos);
}

TEST_F(GameLocalSaveTest, TheRestoreReadsTheOldLayoutWithoutItsHeader) {
	StartWith("");
	RunUntil(300);
	const int savedTime = gameLocal.time;
	const std::string bytes = Save();
	const axSaveHead head(bytes);
	// Build 1304 wrote its object list right after the build number.
	std::string old = bytes;
	// The four bytes of the build number stay; the version, the three strings and both markers go,
	// so that the object count follows the build number directly.
	old.erase(4, head.headerEnd - 4);
	const int32_t build = SwapLittleLong(1304);
	old.replace(0, 4, reinterpret_cast<const char *>(&build), 4);
	// Printed text piles up, so it is cleared before each load to make the search speak of that
	// load alone.
	common->Clear();
	ASSERT_TRUE(Load(old));
	EXPECT_EQ(common->printed.find("Savegame was created by"), std::string::npos);
	EXPECT_EQ(gameLocal.time, savedTime);
	common->Clear();
	ASSERT_TRUE(Load(bytes));
	EXPECT_NE(common->printed.find("Savegame was created by " ENGINE_VERSION " on amigaos4 ppc. BuildNumber was 1305, "
								   "savegameversion 2\n"),
		std::string::npos)
		<< common->printed;
}

TEST_F(GameLocalSaveTest, ANewerLayoutIsRefusedWithItsVersionBeforeAnythingElseIsRead) {
	StartWith("");
	std::string bytes = Save();
	const int32_t version = SwapLittleLong(3);
	// The version is the second int of the save, at offset 4 behind the build number.
	bytes.replace(4, 4, reinterpret_cast<const char *>(&version), 4);
	common->Clear();
	// The file is made here and not by Load(), so that its position can be asked after the
	// refusal.
	axMemoryFile load("test.save", bytes);
	EXPECT_FALSE(game->InitFromSaveGame("maps/test.map", nullptr, nullptr, &load));
	// Four bytes of build number and four of version: the reader stopped right there.
	EXPECT_EQ(load.Tell(), 8);
	EXPECT_NE(common->printed.find("Savegame from newer palvex version, don't know how to load! (its version is 3, "
								   "only up to 2 supported)\n"),
		std::string::npos)
		<< common->printed;
	// The level begun by StartWith is gone as well: the refusal leaves the game in its startup
	// state with every entity slot empty.
	EXPECT_EQ(gameLocal.GameState(), GAMESTATE_STARTUP);
	for (const axEntity *ent : gameLocal.entities) {
		EXPECT_EQ(ent, nullptr);
	}
}

TEST_F(GameLocalSaveTest, TheSkillComesBackUnclampedAndEverySlotKnowsItsNumber) {
	StartWith(MapEntity("\"classname\" \"light\" \"name\" \"far\" \"spawn_entnum\" \"120\""));
	g_skill.SetInteger(5);
	const std::string bytes = Save();
	// Changed after the save, so that a 5 seen after the load can only have come from the save.
	g_skill.SetInteger(1);
	ASSERT_TRUE(Load(bytes));
	EXPECT_EQ(g_skill.GetInteger(), 5);
	ASSERT_NE(gameLocal.entities[120], nullptr);
	EXPECT_EQ(gameLocal.entities[120]->entityNumber, 120);
	EXPECT_EQ(gameLocal.FindEntity("far"), gameLocal.entities[120]);
	// A new map clamps it.
	Start(MapEntity("\"classname\" \"worldspawn\""));
	// The restored 5 is brought down to 3 by the map start, the step a load leaves out.
	EXPECT_EQ(g_skill.GetInteger(), 3);
}

TEST_F(GameLocalSaveTest, TheGameObjectsMembersComeBackAsTheyWere) {
	StartWith("");
	game->SpawnPlayer(0);
	RunUntil(200);
	gameLocal.secretNumbers.Append(3);
	gameLocal.secretNumbers.Append(7);
	gameLocal.persistentLevelInfo.Set("visited", "1");
	gameLocal.globalShaderParms[11] = 0.5f;
	gameLocal.sessionCommand = "map next";
	gameLocal.killTotal = 4;
	gameLocalObject.influenceActive = true;
	gameLocal.gravity.Set(0.0f, 0.0f, -800.0f);
	// Seeded after the last frame has run, so nothing draws from the generator between here and
	// the save.
	gameLocal.random.SetSeed(4321);
	const std::string bytes = Save();
	ASSERT_TRUE(Load(bytes));
	EXPECT_EQ(gameLocal.secretNumbers.Num(), 2);
	EXPECT_EQ(gameLocal.secretNumbers[1], 7);
	EXPECT_STREQ(gameLocal.persistentLevelInfo.GetString("visited"), "1");
	EXPECT_EQ(gameLocal.globalShaderParms[11], 0.5f);
	EXPECT_STREQ(gameLocal.sessionCommand.Text(), "map next");
	EXPECT_EQ(gameLocal.killTotal, 4);
	EXPECT_TRUE(gameLocalObject.influenceActive);
	EXPECT_EQ(gameLocal.gravity, axVec3(0.0f, 0.0f, -800.0f));
	EXPECT_EQ(gameLocal.random.GetSeed(), 4321);
	EXPECT_EQ(gameLocal.numClients, 1);
	// RunUntil(200) ended at 208, and the clock comes back at that value, not at the one asked
	// for.
	EXPECT_EQ(gameLocal.time, 208);
	// Read back in the order it was written: a save of the restored game,
	// restored and saved again, is the same save. (The clip models' query
	// stamps and render handles start afresh in a restored game.)
	const std::string again = Save();
	ASSERT_TRUE(Load(again));
	EXPECT_EQ(FirstDifference(Save(), again), std::string::npos);
}

TEST_F(GameLocalSaveTest, ASpectatorStaysOneAndTheFirstThinkTurnsNothingAgain) {
	StartRoom("-300 0 0", "90");
	Frames(5);
	player->spectating = true;
	player->minRespawnTime = 1234;
	player->maxRespawnTime = 5678;
	player->spectateTeleportTime = 99;
	player->teamColor.Set(0.1f, 0.2f, 0.3f);
	// The view turned away from the start's angles; an impulse is pending.
	player->SetViewAngles(axAngles(10.0f, 30.0f, 0.0f));
	// The flags differ from the previous ones in the lowest bit (0x5 against 0x4). Both come back
	// as 0, so the first command after a load is not compared with flags from before it.
	player->userCommand.flags = 0x5;
	player->previousCommandFlags = 0x4;
	const std::string bytes = Save();
	ASSERT_TRUE(Load(bytes));
	// The old pointer belongs to the level before the load and must be fetched anew.
	player = gameLocal.GetLocalPlayer();
	ASSERT_NE(player, nullptr);
	EXPECT_TRUE(player->spectating);
	EXPECT_EQ(player->minRespawnTime, 1234);
	EXPECT_EQ(player->maxRespawnTime, 5678);
	EXPECT_EQ(player->spectateTeleportTime, 99);
	EXPECT_EQ(player->teamColor, axVec3(0.1f, 0.2f, 0.3f));
	// With this lost, the first think could turn the view back to the start's yaw of 90; the frame
	// run below checks that it stays at 30.
	EXPECT_TRUE(player->spawnAnglesApplied);
	EXPECT_EQ(player->userCommand.flags, 0);
	EXPECT_EQ(player->previousCommandFlags, 0);
	player->spectating = false;
	Frames(1);
	EXPECT_NEAR(player->GetViewAngles().yaw, 30.0f, 0.01f);
	EXPECT_NEAR(player->GetViewAngles().pitch, 10.0f, 0.01f);
}

TEST_F(GameLocalSaveTest, EmailsWithoutAPdaStayInTheInventory) {
	StartRoom();
	// Makes sure of the case under test: the e-mail is put straight into the inventory of a player
	// who has no PDA.
	ASSERT_EQ(player->GetPda(), nullptr);
	player->inventory.emails.Append(axStr("welcome"));
	ASSERT_TRUE(Load(Save()));
	player = gameLocal.GetLocalPlayer();
	ASSERT_EQ(player->inventory.emails.Num(), 1);
	EXPECT_STREQ(player->inventory.emails[0].Text(), "welcome");
}

TEST_F(GameLocalSaveTest, APlayerWithoutAScriptObjectKeepsItsConditions) {
	StartRoom();
	ASSERT_FALSE(player->scriptObject.HasObject());
	const int set[] = {axPlayer::AI_DEAD, axPlayer::AI_RELOAD, axPlayer::AI_TELEPORT, axPlayer::AI_TURN_RIGHT};
	for (const int which : set) {
		player->SetCondition(which, true);
	}
	ASSERT_TRUE(Load(Save()));
	player = gameLocal.GetLocalPlayer();
	ASSERT_NE(player, nullptr);
	// Each condition is checked, not just the four that were set, so one that comes back true by
	// mistake or under another's index fails too.
	for (int i = 0; i < axPlayer::NUM_SCRIPT_CONDITIONS; i++) {
		EXPECT_EQ(player->Condition(i), std::find(std::begin(set), std::end(set), i) != std::end(set))
			<< axPlayer::scriptConditionNames[i];
	}
}

} // namespace
