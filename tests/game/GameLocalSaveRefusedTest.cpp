#include "tests/game/entities/PlayerLevelTest.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/script/Script_Thread.h"
#include "lib/core/Exception.h"
#include "lib/core/Swap.h"
#include "tests/support/ShippedData.h"

namespace {

// A memory file that remembers where each value written to it starts.
class axValueFile : public axMemoryFile {
public:
	axValueFile() : axMemoryFile("test.save") {}
	int Write(const void *buffer, int len) override {
		if (len > 0) {
			values.push_back({position, len});
		}
		return axMemoryFile::Write(buffer, len);
	}
	struct value_t {
		size_t start;
		int length;
	};
	std::vector<value_t> values;
};

// Whole saves of a level made hostile: the player walking in the movement
// room, a door on its way, a trigger waiting, a location, secrets and the
// level's threads. Each refused load must leave no entity and no thread of
// the save behind, and the good save must load after it.
class GameLocalSaveRefusedTest : public axPlayerLevelTest {
protected:
	void SetUp() override {
		fs.AddFile("def/world.def", ShippedSourceFile("def/world.def"));
		axPlayerLevelTest::SetUp();
		axMapFile source;
		AddMovementRoomMap(source);
		axMapEntity *start = NewMapEntity("info_player_start");
		start->epairs.Set("origin", "-300 0 0");
		source.AddEntity(start);
		axMapEntity *door = NewMapEntity("func_door", "gate");
		door->epairs.Set("size", "16 64 128");
		door->epairs.Set("origin", "200 -200 0");
		door->epairs.Set("angle", "-1");
		door->epairs.Set("speed", "50");
		door->epairs.Set("no_touch", "1");
		source.AddEntity(door);
		axMapEntity *trigger = NewMapEntity("trigger_multiple", "plate");
		trigger->epairs.Set("size", "32 32 32");
		trigger->epairs.Set("origin", "200 200 0");
		trigger->epairs.Set("target", "gate");
		source.AddEntity(trigger);
		axMapEntity *location = NewMapEntity("info_location", "hall");
		location->epairs.Set("origin", "0 0 64");
		source.AddEntity(location);
		axMapFile parsed;
		ASSERT_TRUE(WriteAndParseMap(source, "maps/test", parsed));
		game->InitFromNewMap("maps/test.map", nullptr, nullptr, false, false, 0);
		game->SpawnPlayer(0);
		player = gameLocal.GetLocalPlayer();
		ASSERT_NE(player, nullptr);
		gameLocal.secretNumbers.Append(3);
		gameLocal.persistentLevelInfo.Set("visited", "1");
		cmd.forwardMove = 127;
		Frames(10);
		gameLocal.FindEntity("gate")->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
		Frames(10);
		game->SaveGame(&saved);
		ASSERT_GT(saved.values.size(), 100u);
	}
	// The starts of the values to make hostile: of a long run of four-byte
	// values (the entity table, a block of numbers) every 64th, of the rest
	// every 11th (a load takes milliseconds, the save has thousands of
	// values); only those of the length when one is given.
	std::vector<size_t> Starts(int length = 0) const {
		std::vector<size_t> starts;
		size_t run = 0;
		size_t n = 0;
		for (const axValueFile::value_t &v : saved.values) {
			run = v.length == 4 ? run + 1 : 0;
			if (length && v.length != length) {
				continue;
			}
			if (run < 64 ? n++ % 11 == 0 : run % 64 == 0) {
				starts.push_back(v.start);
			}
		}
		return starts;
	}
	// A refused save is the reader's game error, which shuts the level
	// down before it is thrown.
	bool Load(const std::string &bytes) {
		axMemoryFile load("test.save", bytes);
		try {
			return game->InitFromSaveGame("maps/test.map", nullptr, nullptr, &load);
		} catch (const axException &) {
			return false;
		}
	}
	// What a refused load may leave: nothing of the level.
	static std::string Leftovers() {
		std::string left;
		for (int i = 0; i < MAX_GENTITIES; i++) {
			if (gameLocal.entities[i]) {
				left += " entity " + std::to_string(i);
			}
		}
		if (axThread::GetThreads().Num()) {
			left += " " + std::to_string(axThread::GetThreads().Num()) + " threads";
		}
		if (gameLocal.GameState() == GAMESTATE_ACTIVE) {
			left += " an active game";
		}
		return left;
	}
	void ExpectTheGoodSaveLoads() {
		ASSERT_TRUE(Load(saved.bytes));
		ASSERT_NE(gameLocal.GetLocalPlayer(), nullptr);
		EXPECT_NE(gameLocal.FindEntity("gate"), nullptr);
	}

	axValueFile saved;
};

TEST_F(GameLocalSaveRefusedTest, ASaveCutAfterAnyValueIsRefusedAndLeavesNothing) {
	for (const size_t cut : Starts()) {
		EXPECT_FALSE(Load(saved.bytes.substr(0, cut))) << "cut at " << cut;
		const std::string left = Leftovers();
		EXPECT_EQ(left, "") << "cut at " << cut;
		if (!left.empty()) {
			break;
		}
	}
	ExpectTheGoodSaveLoads();
}

// Every four-byte value as a count of -1 and of 2^31-1: the reader checks
// each before it makes room for it; a value no count reads may load.
TEST_F(GameLocalSaveRefusedTest, ACountOfMinusOneOrTheLargestIntIsNeverTakenAsItStands) {
	for (const int32_t forged : {-1, 0x7fffffff}) {
		const int32_t bytes = SwapLittleLong(forged);
		for (const size_t start : Starts(4)) {
			std::string hostile = saved.bytes;
			hostile.replace(start, 4, reinterpret_cast<const char *>(&bytes), 4);
			if (Load(hostile)) {
				continue;
			}
			const std::string left = Leftovers();
			EXPECT_EQ(left, "") << forged << " at " << start;
			if (!left.empty()) {
				return;
			}
		}
	}
	ExpectTheGoodSaveLoads();
}

// A weapon slot past the player's 16 never reaches the inventory.
TEST_F(GameLocalSaveRefusedTest, APlayerHoldingSlotSixteenIsRefused) {
	for (const int slot : {16, -2}) {
		player->idealWeapon = slot;
		axMemoryFile forged("test.save");
		game->SaveGame(&forged);
		common->Clear();
		EXPECT_FALSE(Load(forged.bytes));
		ASSERT_EQ(common->errors.size(), 1u);
		EXPECT_EQ(common->errors[0], "axPlayer::Restore: ideal weapon " + std::to_string(slot));
		EXPECT_EQ(Leftovers(), "");
		ExpectTheGoodSaveLoads();
		player = gameLocal.GetLocalPlayer();
	}
}

} // namespace
