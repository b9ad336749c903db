// Spawning: slots, spawn numbers, skills, restarts and the spawn spots.
#include "tests/game/LevelTest.h"

#include <algorithm>
#include <set>
#include <vector>

#include "collision/CollisionModel.h"
#include "framework/CmdSystem.h"
#include "game/GameLocal.h"
#include "game/entities/StaticEntity.h"
#include "game/entities/entity/Entity.h"
#include "game/entities/player/Player.h"
#include "game/framework/Event.h"
#include "lib/core/Exception.h"

namespace {

const std::string WORLD = MapEntity("\"classname\" \"worldspawn\"");
const std::string START = MapEntity("\"classname\" \"info_player_start\" \"origin\" \"0 0 0\"");

class GameLocalSpawnTest : public axLevelTest {
protected:
	// Spawns an entity of the pairs, given as key and value after each other.
	axEntity *Spawn(std::initializer_list<const char *> pairs) {
		axDict args;
		for (auto it = pairs.begin(); it != pairs.end(); it += 2) {
			args.Set(it[0], it[1]);
		}
		axEntity *ent = nullptr;
		gameLocal.SpawnEntityDef(args, &ent);
		return ent;
	}
};

TEST_F(GameLocalSpawnTest, SlotsAreTheFirstFreeAndSpawnNumbersAreChecked) {
	Start(WORLD);
	axEntity *first[3];
	for (int i = 0; i < 3; i++) {
		first[i] = Spawn({"classname", "func_static"});
		ASSERT_NE(first[i], nullptr);
		EXPECT_EQ(first[i]->entityNumber, MAX_CLIENTS + i);
	}
	delete first[1];
	EXPECT_EQ(Spawn({"classname", "func_static"})->entityNumber, 33);
	EXPECT_EQ(Spawn({"classname", "func_static"})->entityNumber, 35);

	common->Clear();
	EXPECT_EQ(Spawn({"classname", "foo", "name", "door1"}), nullptr);
	EXPECT_EQ(Spawn({}), nullptr);
	// Printed, as every refusal a user must see.
	EXPECT_EQ(common->printed, "Unknown classname 'foo' on 'door1'.\nUnknown classname ''.\n");

	// A number outside the table, or a taken slot, would index past it or
	// overwrite its entity: a game error, which drops the level, the failed
	// entity with it.
	for (const char *slot : {"-1", "4095", "4094", "35", "99999"}) {
		Start(WORLD);
		ASSERT_NE(Spawn({"classname", "func_static", "spawn_entnum", "35"}), nullptr);
		common->Clear();
		EXPECT_THROW(Spawn({"classname", "func_static", "spawn_entnum", slot}), axException) << slot;
		ASSERT_EQ(common->errors.size(), 1u);
		EXPECT_EQ(common->errors[0], axStr::FormatRotating("axGameLocal::RegisterEntity: bad spawn_entnum %d", atoi(slot)));
		EXPECT_EQ(gameLocal.GameState(), GAMESTATE_NOMAP);
		EXPECT_EQ(gameLocal.world, nullptr);
	}
	Start(WORLD);
	EXPECT_EQ(Spawn({"classname", "func_static", "spawn_entnum", "100"})->entityNumber, 100);
}

// Memory refused while an entity is made gives no entity and stops
// nothing: no slot is taken, the pending arguments are emptied.
TEST_F(GameLocalSpawnTest, ARefusedAllocationSpawnsNoEntity) {
	Start(WORLD + START);
	common->Clear();
	axDict args;
	args.Set("name", "refused");
	axTypeInfo &type = axStaticEntity::Type;
	axClass *(*const make)() = type.CreateInstance;
	type.CreateInstance = []() -> axClass * { throw axAllocError("refused"); };
	axEntity *ent = nullptr;
	EXPECT_NO_THROW(ent = gameLocal.SpawnEntityType(type, &args));
	type.CreateInstance = make;
	EXPECT_EQ(ent, nullptr);
	EXPECT_EQ(gameLocal.spawnArgs.GetNumKeyVals(), 0);
	EXPECT_TRUE(common->errors.empty()) << common->errors[0];
	// The next after the start's slot.
	EXPECT_EQ(Spawn({"classname", "func_static"})->entityNumber, MAX_CLIENTS + 1);
}

// The rules keep their record of a single player's player too.
TEST_F(GameLocalSpawnTest, TheRulesAreToldOfASinglePlayersPlayer) {
	Start(WORLD + START);
	gameLocal.time = 4800;
	game->SpawnPlayer(0);
	auto *player = static_cast<axPlayer *>(gameLocal.entities[0]);
	ASSERT_NE(player, nullptr);
	EXPECT_EQ(player->gameEntryTime, 4800);
}

TEST_F(GameLocalSpawnTest, SkillsInhibitTheirEntities) {
	std::string map = WORLD;
	for (const char *keys : {"", "", "", "\"not_easy\" \"1\"", "\"not_easy\" \"1\"", "\"not_hard\" \"1\"",
			 "\"not_medium\" \"1\"", "\"not_easy\" \"1\""}) {
		map += MapEntity(std::string("\"classname\" \"func_static\" ") + keys);
	}
	map += MapEntity("\"classname\" \"item_medkit\"") + MapEntity("\"classname\" \"item_medkit_small\"");
	const struct {
		int skill;
		const char *line;
	} cases[] = {
		{0, "...8 entities spawned, 3 inhibited\n"},
		{1, "...10 entities spawned, 1 inhibited\n"},
		{3, "...8 entities spawned, 3 inhibited\n"},
		{7, "...8 entities spawned, 3 inhibited\n"},
	};
	for (const auto &c : cases) {
		g_skill.SetInteger(c.skill);
		common->Clear();
		Start(map);
		EXPECT_NE(common->printed.find(c.line), std::string::npos) << c.skill << common->printed;
		EXPECT_LE(g_skill.GetInteger(), 3);
	}
	// A network game inhibits what is not for it, whatever the skill.
	game->MapShutdown();
	common->Clear();
	fs.AddFile("maps/test.map", "Version 2\n" + WORLD + MapEntity("\"classname\" \"func_static\" \"not_multiplayer\" \"1\""));
	game->InitFromNewMap("maps/test.map", nullptr, nullptr, true, false, 0);
	EXPECT_NE(common->printed.find("...1 entities spawned, 1 inhibited\n"), std::string::npos) << common->printed;
	game->MapShutdown();
	gameLocal.isMultiplayer = gameLocal.isServer = false;
}

TEST_F(GameLocalSpawnTest, ALevelWithoutItsWorldFirstIsAnError) {
	const struct {
		std::string map;
		const char *error;
	} cases[] = {
		{"", "...no entities"},
		{MapEntity("\"classname\" \"func_static\"") + WORLD, "Problem spawning world entity"},
		{MapEntity("\"classname\" \"nothing\""), "Problem spawning world entity"},
	};
	for (const auto &c : cases) {
		common->Clear();
		EXPECT_THROW(Start(c.map), axException);
		ASSERT_FALSE(common->errors.empty());
		EXPECT_EQ(common->errors.back(), c.error);
		game->MapShutdown();
	}
}

TEST_F(GameLocalSpawnTest, ARestartSpawnsTheLevelAgainUnderItsHandles) {
	Start(WORLD + START + MapEntity("\"classname\" \"func_static\" \"name\" \"crate\""));
	game->SpawnPlayer(0);
	axEntity *player = gameLocal.entities[0];
	const int crate = gameLocal.EntityHandle(gameLocal.FindEntity("crate"));
	const int world = gameLocal.EntityHandle(gameLocal.world);
	const int later = gameLocal.EntityHandle(Spawn({"classname", "func_static", "name", "later"}));
	gameLocalObject.MapRestart();
	EXPECT_EQ(gameLocal.entities[0], player);
	EXPECT_EQ(gameLocal.FindEntity("player1"), player);
	EXPECT_EQ(gameLocal.EntityHandle(gameLocal.FindEntity("crate")), crate);
	EXPECT_EQ(gameLocal.EntityFromHandle(crate), gameLocal.FindEntity("crate"));
	EXPECT_EQ(gameLocal.EntityHandle(gameLocal.world), world);
	EXPECT_EQ(gameLocal.FindEntity("later"), nullptr);
	EXPECT_EQ(gameLocal.EntityFromHandle(later), nullptr);
	// What spawns after the restart takes a handle no entity had.
	const int again = gameLocal.EntityHandle(Spawn({"classname", "func_static"}));
	EXPECT_NE(again, later);
	EXPECT_GT(again >> GENTITYNUM_BITS, later >> GENTITYNUM_BITS);
}

// A deathmatch spot at x, initial or not.
std::string DeathmatchSpot(int x, bool initial) {
	return MapEntity(axStr::FormatRotating("\"classname\" \"info_player_deathmatch\" \"origin\" \"%d 0 0\"%s", x,
		initial ? " \"initial\" \"1\"" : ""));
}

class GameLocalSpawnSpotTest : public GameLocalSpawnTest {
protected:
	void AddGameFiles() override {
		fs.AddFile("def/deathmatch.def", "entityDef info_player_deathmatch { \"spawnclass\" \"axPlayerStart\" }\n"
										 "entityDef player_vornmarine_mp { \"spawnclass\" \"axPlayer\" }\n");
	}
	void TearDown() override {
		game->MapShutdown();
		gameLocal.isMultiplayer = gameLocal.isServer = false;
		GameLocalSpawnTest::TearDown();
	}
	void StartServer(const std::string &entities, int seed) {
		fs.AddFile("maps/test.map", "Version 2\n" + WORLD + START + entities);
		game->InitFromNewMap("maps/test.map", nullptr, nullptr, true, false, seed);
	}
	static float SpotX(const axEntity *spot) { return spot->GetPhysics()->GetOrigin().x; }
};

// Spots none of which is initial all become initial, shuffled.
TEST_F(GameLocalSpawnSpotTest, AServerListsItsDeathmatchSpotsAndShufflesTheInitialOnes) {
	std::set<std::vector<float>> orders;
	for (int seed = 0; seed < 8; seed++) {
		common->Clear();
		StartServer(DeathmatchSpot(0, false) + DeathmatchSpot(1000, false) + DeathmatchSpot(2000, false), seed);
		EXPECT_NE(common->printed.find("3 spawns (0 initials)\n"), std::string::npos) << common->printed;
		EXPECT_NE(common->printed.find("no info_player_deathmatch entities marked initial in map\n"), std::string::npos);
		ASSERT_EQ(gameLocalObject.initialSpots.size(), 3u);
		std::vector<float> order;
		for (const axEntity *spot : gameLocalObject.initialSpots) {
			order.push_back(SpotX(spot));
		}
		orders.insert(order);
		std::sort(order.begin(), order.end());
		EXPECT_EQ(order, (std::vector<float>{0.0f, 1000.0f, 2000.0f}));
	}
	EXPECT_GT(orders.size(), 1u);

	common->Clear();
	StartServer(DeathmatchSpot(0, true) + DeathmatchSpot(1000, false), 1);
	EXPECT_NE(common->printed.find("2 spawns (1 initials)\n"), std::string::npos);
	ASSERT_EQ(gameLocalObject.initialSpots.size(), 1u);
	EXPECT_EQ(SpotX(gameLocalObject.initialSpots[0]), 0.0f);

	// Without deathmatch spots the players start at the single-player start.
	common->Clear();
	StartServer("", 1);
	EXPECT_NE(common->printed.find("no info_player_deathmatch in map\n"), std::string::npos);
	game->SpawnPlayer(0);
	EXPECT_EQ(gameLocal.entities[0]->GetPhysics()->GetOrigin().x, 0.0f);
}

// A client takes its players' places from the snapshots and chooses no
// spot of its own: on a level with only deathmatch spots, which a client
// does not list, it never looks for a start.
TEST_F(GameLocalSpawnSpotTest, AClientsPlayerTakesNoSpotOfItsOwn) {
	fs.AddFile("maps/test.map", "Version 2\n" + WORLD + DeathmatchSpot(100, true) + DeathmatchSpot(1000, true));
	game->InitFromNewMap("maps/test.map", nullptr, nullptr, false, true, 1);
	ASSERT_TRUE(gameLocal.isClient);
	common->Clear();
	EXPECT_NO_THROW(game->SpawnPlayer(0)) << (common->errors.empty() ? "" : common->errors.back());
	gameLocal.isClient = false;
	auto *player = static_cast<axPlayer *>(gameLocal.entities[0]);
	ASSERT_NE(player, nullptr);
	EXPECT_TRUE(player->spectating);
	EXPECT_TRUE(player->IsHidden());
	EXPECT_EQ(player->GetWeapon(), nullptr) << "the server's snapshots bring the weapon";
}

// A player who joins watches from any spot; one alone takes any spot, one
// among others a spot of the farther half from them; after a restart each
// takes the next initial spot that no other player stands on.
TEST_F(GameLocalSpawnSpotTest, PlayersSpawnAwayFromEachOther) {
	std::set<float> watching, alone;
	for (int seed = 0; seed < 8; seed++) {
		StartServer(DeathmatchSpot(100, true) + DeathmatchSpot(1000, true) + DeathmatchSpot(2000, false) +
			DeathmatchSpot(3000, false), seed);
		game->SpawnPlayer(0);
		auto *first = static_cast<axPlayer *>(gameLocal.entities[0]);
		ASSERT_TRUE(first->spectating);
		watching.insert(first->GetPhysics()->GetOrigin().x);
		first->spectating = false;
		alone.insert(SpotX(gameLocal.SelectInitialSpawnPoint(first)));

		game->SpawnPlayer(1);
		auto *second = static_cast<axPlayer *>(gameLocal.entities[1]);
		second->spectating = false;
		first->SetOrigin(axVec3(0.0f, 0.0f, 0.0f));
		// Sorted farthest first from x 0: 3000 and 2000 make the farther half.
		for (int i = 0; i < 4; i++) {
			const float x = SpotX(gameLocal.SelectInitialSpawnPoint(second));
			EXPECT_TRUE(x == 3000.0f || x == 2000.0f) << seed << " " << x;
		}

		// Both wait as spectators, and the rules put them back one after the
		// other: the first at the first initial spot.
		gameLocalObject.MapRestart();
		EXPECT_TRUE(first->useFirstSpawnPoints);
		EXPECT_TRUE(second->useFirstSpawnPoints);
		ASSERT_TRUE(first->spectating && second->spectating);
		first->ServerSpectate(false);
		ASSERT_EQ(gameLocalObject.currentInitialSpot, 1);
		EXPECT_EQ(first->GetPhysics()->GetOrigin().x, SpotX(gameLocalObject.initialSpots[0]));
		// Moved onto the second one, the first has the second pass it over.
		const bool onTheNext = seed % 2 != 0;
		if (onTheNext) {
			first->SetOrigin(gameLocalObject.initialSpots[1]->GetPhysics()->GetOrigin());
		}
		const float standing = first->GetPhysics()->GetOrigin().x;
		second->spectating = false;
		const axEntity *spot = gameLocal.SelectInitialSpawnPoint(second);
		if (!onTheNext) {
			EXPECT_EQ(spot, gameLocalObject.initialSpots[1]);
			EXPECT_EQ(gameLocalObject.currentInitialSpot, 2);
		} else {
			EXPECT_NE(SpotX(spot), standing) << seed;
		}
	}
	EXPECT_GT(watching.size(), 1u);
	EXPECT_GT(alone.size(), 1u);
}

// Among others, a spot another player stands on is never taken while one
// is free, however few spots the farther half leaves: a placement there
// telefrags whoever stands on it.
TEST_F(GameLocalSpawnSpotTest, APlayerIsNeverPlacedOnAnotherWhileASpotIsFree) {
	for (int seed = 0; seed < 8; seed++) {
		StartServer(DeathmatchSpot(0, false) + DeathmatchSpot(100, false) + DeathmatchSpot(200, false) +
			DeathmatchSpot(300, false), seed);
		std::vector<axPlayer *> players;
		for (int i = 0; i < 4; i++) {
			game->SpawnPlayer(i);
			players.push_back(static_cast<axPlayer *>(gameLocal.entities[i]));
			players.back()->spectating = false;
		}
		// Three stand on the spots at 0, 100 and 300: only 200 is free,
		// the spot at 0 the farthest from the others.
		const float standing[3] = {0.0f, 100.0f, 300.0f};
		for (int i = 0; i < 3; i++) {
			players[i]->SetOrigin(axVec3(standing[i], 0.0f, 0.0f));
		}
		for (int draw = 0; draw < 8; draw++) {
			EXPECT_EQ(SpotX(gameLocal.SelectInitialSpawnPoint(players[3])), 200.0f) << seed << " " << draw;
		}
	}
}

TEST_F(GameLocalSpawnTest, LookupsOutsideTheirTablesFindNothing) {
	Start(WORLD + START);
	game->SpawnPlayer(0);
	const struct {
		int client;
		bool found;
	} clients[] = {{0, true}, {1, false}, {-1, false}, {MAX_CLIENTS, false}, {100000, false}};
	for (const auto &c : clients) {
		EXPECT_EQ(gameLocal.GetClientByNum(c.client) != nullptr, c.found) << c.client;
	}
	axEntity *master = Spawn({"classname", "func_static"});
	axEntity *part = Spawn({"classname", "func_static"});
	part->Bind(master, false);
	axTraceResult trace{};
	const struct {
		int num;
		axEntity *hit;
	} traces[] = {{-1, nullptr}, {MAX_GENTITIES, nullptr}, {1 << 20, nullptr}, {ENTITYNUM_NONE, nullptr},
		{master->entityNumber, master}, {part->entityNumber, master}, {ENTITYNUM_WORLD, gameLocal.world}};
	for (const auto &t : traces) {
		trace.c.entityNum = t.num;
		EXPECT_EQ(gameLocal.GetTraceEntity(trace), t.hit) << t.num;
	}
}

TEST_F(GameLocalSpawnTest, TheWorldRunsItsScriptAndCallsAndCannotBeRemoved) {
	fs.AddFile("maps/test.script", "void main() { sys.println(\"main\"); }\n"
								   "void first() { sys.println(\"first\"); }\n"
								   "void second() { sys.println(\"second\"); }\n");
	Start(MapEntity("\"classname\" \"worldspawn\" \"call\" \"first\" \"callAgain\" \"second\"") + START);
	EXPECT_EQ(g_gravity.GetFloat(), 1066.0f);
	game->SpawnPlayer(0);
	common->Clear();
	RunUntil(USERCMD_MSEC);
	EXPECT_EQ(common->printed, "main\nfirst\nsecond\n");

	// The command leaves the world in place; the events are a game error,
	// whose map shutdown deletes the world once.
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, axStr::FormatRotating("remove %s", gameLocal.world->GetName()));
	EXPECT_EQ(common->printed, "main\nfirst\nsecond\nTried to remove world\n");
	ASSERT_NE(gameLocal.world, nullptr);
	for (const axEventDef *ev : {&EV_Remove, &EV_SafeRemove}) {
		if (!gameLocal.world) {
			Start(WORLD);
		}
		common->Clear();
		gameLocal.world->PostEventMS(ev, 0);
		EXPECT_THROW(axEvent::ServiceEvents(), axException);
		EXPECT_EQ(common->errors, std::vector<std::string>{"Tried to remove world"});
		EXPECT_EQ(gameLocal.GameState(), GAMESTATE_NOMAP);
	}

	game->MapShutdown();
	common->Clear();
	EXPECT_THROW(Start(MapEntity("\"classname\" \"worldspawn\" \"gravity\" \"800\" \"call\" \"nothing\"")), axException);
	EXPECT_EQ(common->errors, std::vector<std::string>{"Function 'nothing' not found in script for 'call' key on worldspawn"});
	EXPECT_EQ(g_gravity.GetFloat(), 800.0f);
	game->MapShutdown();
}

} // namespace
