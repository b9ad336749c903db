// Hostile saves of a level refused, leaving no entity or thread behind.
#include "tests/game/entities/player/PlayerLevelTest.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/GameWorld.h"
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

// The bytes a save gives a value, and a dictionary, as the writer puts them.
std::string Int(int32_t value) {
	const int32_t little = SwapLittleLong(value);
	return std::string(reinterpret_cast<const char *>(&little), 4);
}
std::string Float(float value) {
	int32_t bits;
	std::memcpy(&bits, &value, 4);
	return Int(bits);
}
std::string Vec(const axVec3 &v) { return Float(v.x) + Float(v.y) + Float(v.z); }
std::string Str(const char *text) { return Int(static_cast<int32_t>(std::strlen(text))) + text; }
std::string Dict(const axDict &dict) {
	std::string out = Int(dict.GetNumKeyVals());
	for (int i = 0; i < dict.GetNumKeyVals(); i++) {
		out += Str(dict.GetKeyVal(i)->GetKey().Text()) + Str(dict.GetKeyVal(i)->GetValue().Text());
	}
	return out;
}

// Each count the save gives, and each handle of the players' PVS, at -1,
// at the largest int and one past what its reader allows, refused with
// that reader's words; a PVS handle of -1 is none, so -2 there.
TEST_F(GameLocalSaveRefusedTest, EachCountedRowIsRefusedPastItsBound) {
	const std::string &bytes = saved.bytes;
	// Where the pattern lies in the save, or in its bytes before the end
	// given: once, or the case is lost.
	const auto at = [&bytes](const std::string &pattern, const char *what, size_t end = std::string::npos) {
		const size_t found = bytes.find(pattern);
		EXPECT_LT(found, end) << what;
		const size_t again = bytes.find(pattern, found + 1);
		EXPECT_TRUE(again == std::string::npos || again >= end) << what << " twice";
		return found;
	};
	// What a count at the offset may take at most of the bytes after it.
	const auto pastTheEnd = [&bytes](size_t offset, int itemBytes) {
		return static_cast<int32_t>((bytes.size() - offset - 4) / itemBytes + 1);
	};
	// The table's last two slots, the world's and the empty one, then the
	// first free slot, the number of entities and the world.
	const size_t spawned = at(Int(gameLocal.spawnIds[ENTITYNUM_WORLD]) + Int(0) + Int(-1) + Int(gameLocal.firstFreeIndex) +
								  Int(gameLocal.numEntities),
							   "entity table") +
						   24;
	// The clients come before the table, an object and a spawn number a slot.
	const size_t clients = at(Dict(gameLocal.serverInfo) + Int(gameLocal.numClients) + Dict(gameLocal.userInfo[0]), "clients",
							   spawned - 24 - 8 * MAX_GENTITIES) +
						   Dict(gameLocal.serverInfo).size();
	const size_t active = spawned + 4 + 4 * static_cast<size_t>(gameLocal.spawnedEntities.Num());
	ASSERT_EQ(bytes.substr(active, 4), Int(gameLocal.activeEntities.Num()));
	const size_t secrets =
		at(Int(gameLocal.framenum) + Int(gameLocal.previousTime) + Int(gameLocal.time), "clock") + 20;
	ASSERT_EQ(bytes.substr(secrets, 8), Int(1) + Int(3));
	// Past the secret, ten members up to the spawn count.
	const size_t locations = secrets + 8 + 28;
	ASSERT_EQ(bytes.substr(locations - 4, 8), Int(gameLocal.spawnCount) + Int(0));
	const size_t pvs = at(Int(gameLocal.playerPVS.i) + Int(static_cast<int32_t>(gameLocal.playerPVS.h)) +
							  Int(gameLocal.playerConnectedAreas.i) +
							  Int(static_cast<int32_t>(gameLocal.playerConnectedAreas.h)) + Vec(gameLocal.GetGravity()),
		"the PVS handles");
	std::string navigation = Int(player->aasAreas.Num());
	for (int i = 0; i < player->aasAreas.Num(); i++) {
		navigation += Int(player->aasAreas[i]) + Vec(player->aasPositions[i]);
	}
	const size_t aas = at(navigation + Int(player->bobFootSide) + Float(player->runFraction) + Float(player->bobAmount) +
							  Int(player->bobPhase) + Float(player->bobSpeed),
		"navigation locations");
	std::string accel;
	for (const auto &entry : player->accelLog) {
		accel += Int(entry.time) + Vec(entry.dir);
	}
	ASSERT_GT(player->accelLogCount, 0);
	const size_t accelCount = at(accel + Int(player->accelLogCount), "acceleration log") + accel.size();
	const int32_t mostChanges = 3 * (gameLocal.framenum + 1);

	const std::string game = "axGameLocal::InitFromSaveGame: ";
	const std::string areas = game + "number of areas in map differs from save game.";
	const struct {
		size_t at;
		int32_t value;
		std::string error;
	} cases[] = {
		{clients, -1, game + "invalid number of clients -1"},
		{clients, INT32_MAX, game + "invalid number of clients 2147483647"},
		{clients, MAX_CLIENTS + 1, game + "invalid number of clients 33"},
		{spawned, -1, game + "entity list: invalid count -1"},
		{spawned, INT32_MAX, game + "entity list: invalid count 2147483647"},
		{spawned, MAX_GENTITIES + 1, game + "entity list: invalid count 4097"},
		{active, -1, game + "entity list: invalid count -1"},
		{active, INT32_MAX, game + "entity list: invalid count 2147483647"},
		{active, MAX_GENTITIES + 1, game + "entity list: invalid count 4097"},
		{secrets, -1, game + "secret numbers: invalid count -1"},
		{secrets, INT32_MAX, game + "secret numbers: invalid count 2147483647"},
		{secrets, pastTheEnd(secrets, 4), game + "secret numbers: invalid count " + std::to_string(pastTheEnd(secrets, 4))},
		// A level without a render world has no areas to locate.
		{locations, -1, areas},
		{locations, INT32_MAX, areas},
		{locations, 1, areas},
		{aas, -1, "axPlayer::Restore: navigation locations: invalid count -1"},
		{aas, INT32_MAX, "axPlayer::Restore: navigation locations: invalid count 2147483647"},
		{aas, pastTheEnd(aas, 16),
			"axPlayer::Restore: navigation locations: invalid count " + std::to_string(pastTheEnd(aas, 16))},
		{accelCount, -1, "axPlayer::Restore: acceleration log count -1"},
		{accelCount, INT32_MAX, "axPlayer::Restore: acceleration log count 2147483647"},
		{accelCount, mostChanges + 1, "axPlayer::Restore: acceleration log count " + std::to_string(mostChanges + 1)},
		{pvs, -2, game + "the players' PVS handle -2"},
		{pvs, INT32_MAX, game + "the players' PVS handle 2147483647"},
		{pvs, axPVS::MAX_CURRENT_PVS, game + "the players' PVS handle 8"},
		{pvs + 8, -2, game + "the players' connected areas handle -2"},
		{pvs + 8, INT32_MAX, game + "the players' connected areas handle 2147483647"},
		{pvs + 8, axPVS::MAX_CURRENT_PVS, game + "the players' connected areas handle 8"},
	};
	for (const auto &c : cases) {
		const std::string what = std::to_string(c.value) + " at " + std::to_string(c.at);
		std::string hostile = bytes;
		hostile.replace(c.at, 4, Int(c.value));
		common->Clear();
		EXPECT_FALSE(Load(hostile)) << what;
		ASSERT_EQ(common->errors.size(), 1u) << what;
		EXPECT_EQ(common->errors[0], c.error) << what;
		EXPECT_EQ(Leftovers(), "") << what;
	}
	// At its bound the count loads.
	std::string most = bytes;
	most.replace(accelCount, 4, Int(mostChanges));
	EXPECT_TRUE(Load(most));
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
