// Every spawn of the player takes its spot's targets, skin and lift: the
// single player's, the map restart's and the network respawn's.
#include <string>

#include "game/GameLocal.h"
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/framework/Event.h"
#include "game/framework/GameCVars.h"
#include "tests/game/LevelTest.h"

namespace {

// A start 100 up and a deathmatch spot 200 up, each naming the setter that
// marks the marker, each with a skin of its own.
const std::string LEVEL =
	MapEntity("\"classname\" \"worldspawn\"") +
	MapEntity("\"classname\" \"info_player_start\" \"origin\" \"0 0 100\" \"target\" \"setter\" "
			  "\"skin\" \"skins/test/start\"") +
	MapEntity("\"classname\" \"info_player_deathmatch\" \"origin\" \"512 0 200\" \"target\" \"setter\" "
			  "\"skin\" \"skins/test/deathmatch\"") +
	MapEntity("\"classname\" \"target_setkeyval\" \"name\" \"setter\" \"target\" \"marker\" \"keyval\" \"seen;1\"") +
	MapEntity("\"classname\" \"func_static\" \"name\" \"marker\"");

class PlayerSpawnTest : public axLevelTest {
protected:
	void AddGameFiles() override {
		fs.AddFile("def/spawn.def", "entityDef target_setkeyval { \"spawnclass\" \"axTarget_SetKeyVal\" }\n"
									"entityDef info_player_deathmatch { \"spawnclass\" \"axPlayerStart\" }\n"
									"entityDef player_vornmarine_mp { \"inherit\" \"player_vornmarine\" }\n");
	}
	void TearDown() override {
		gameLocal.mpGame.Clear();
		gameLocal.isMultiplayer = false;
		gameLocal.isServer = false;
		axLevelTest::TearDown();
	}
	axPlayer *Player() const { return static_cast<axPlayer *>(gameLocal.entities[0]); }
	// Whether the marker is marked once the events of the spawn have run.
	static bool Marked() {
		axEvent::ServiceEvents();
		const axEntity *marker = gameLocal.FindEntity("marker");
		return marker && marker->spawnArgs.GetBool("seen");
	}
	// Checks the spawn just made: the player 5 up from the spot (and a
	// spectator as far above that as spectators go), its skin passed on, the
	// spot's targets activated.
	void ExpectSpawnedAt(float spotHeight, const char *skin, const char *how) {
		ASSERT_NE(Player(), nullptr) << how;
		const float spectator = Player()->spectating ? pm_normalheight.GetFloat() + 25.0f : 0.0f;
		EXPECT_FLOAT_EQ(Player()->GetPhysics()->GetOrigin().z, spotHeight + 5.0f + spectator) << how;
		EXPECT_STREQ(Player()->spawnArgs.GetString("spawn_skin"), skin) << how;
		EXPECT_TRUE(Marked()) << how;
	}
};

TEST_F(PlayerSpawnTest, TheSinglePlayersSpawnAndTheRestartTakeTheStart) {
	Start(LEVEL);
	game->SpawnPlayer(0);
	ExpectSpawnedAt(100.0f, "skins/test/start", "spawn");
	// The restart spawns the level again, the marker unmarked, and puts the
	// player back on the start, waiting as a spectator.
	Player()->spawnArgs.Delete("spawn_skin");
	Player()->SetOrigin(axVec3(0.0f, 0.0f, 0.0f));
	gameLocalObject.MapRestart();
	EXPECT_TRUE(Player()->spectating);
	ExpectSpawnedAt(100.0f, "skins/test/start", "restart");
}

TEST_F(PlayerSpawnTest, ANetworkRespawnTakesItsDeathmatchSpot) {
	fs.AddFile("maps/test.map", "Version 2\n" + LEVEL);
	game->InitFromNewMap("maps/test.map", nullptr, nullptr, true, false, 0);
	game->SpawnPlayer(0);
	axPlayer *player = Player();
	ASSERT_NE(player, nullptr);
	player->ServerSpectate(true);
	Marked();
	player->spawnArgs.Delete("spawn_skin");
	gameLocal.FindEntity("marker")->spawnArgs.Delete("seen");
	player->ServerSpectate(false);
	ExpectSpawnedAt(200.0f, "skins/test/deathmatch", "respawn");
}

} // namespace
