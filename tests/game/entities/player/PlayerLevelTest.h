// The player tests' fixture: client 0's player in the movement room.
#ifndef VORN3_TESTS_GAME_ENTITIES_PLAYER_PLAYERLEVELTEST_H
#define VORN3_TESTS_GAME_ENTITIES_PLAYER_PLAYERLEVELTEST_H

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapFile.h"
#include "tests/game/LevelTest.h"

// The damage definitions of the player's tests.
inline constexpr const char PLAYER_DAMAGE_DEFS_PATH[] = "def/player_damage.def";
inline constexpr const char PLAYER_DAMAGE_DEFS[] =
	"entityDef damage_softfall { \"damage\" \"10\" \"knockback\" \"0\" \"kick_time\" \"300\" \"blob_time\" \"600\" "
	"\"blob_x\" \"220\" \"blob_y\" \"300\" \"blob_width\" \"200\" \"blob_height\" \"150\" }\n"
	"entityDef damage_hardfall { \"damage\" \"25\" \"knockback\" \"0\" }\n"
	"entityDef damage_fatalfall { \"damage\" \"1000\" \"knockback\" \"0\" }\n"
	"entityDef damage_suicide { \"damage\" \"1000\" \"knockback\" \"0\" \"noGod\" \"1\" \"noArmor\" \"1\" }\n"
	"entityDef damage_triggerhurt_1000 { \"damage\" \"1000\" \"knockback\" \"0\" \"noGod\" \"1\" }\n"
	"entityDef damage_telefrag { \"damage\" \"10000\" }\n"
	"entityDef damage_noair { \"damage\" \"8\" \"knockback\" \"0\" \"no_air\" \"1\" }\n"
	"entityDef damage_one { \"damage\" \"1\" \"knockback\" \"0\" }\n"
	"entityDef damage_five { \"damage\" \"5\" \"knockback\" \"0\" }\n"
	"entityDef damage_ten { \"damage\" \"10\" \"knockback\" \"0\" }\n"
	"entityDef damage_push10 { \"damage\" \"1\" \"knockback\" \"10\" }\n"
	"entityDef damage_push150 { \"damage\" \"1\" \"knockback\" \"150\" }\n"
	"entityDef damage_huge { \"damage\" \"2000000000\" \"knockback\" \"0\" }\n";

// The player of client 0 in the movement room of the collision fixtures
// (stairs along +x from x 64, a ledge, a low ceiling, a ladder, water),
// standing at its start, driven frame by frame with user commands.
class axPlayerLevelTest : public axLevelTest {
protected:
	void SetUp() override {
		fs.AddFile(MOVEMENT_MATERIALS_PATH, MOVEMENT_MATERIALS);
		fs.AddFile(PLAYER_DAMAGE_DEFS_PATH, PLAYER_DAMAGE_DEFS);
		axLevelTest::SetUp();
		std::memset(static_cast<void *>(&cmd), 0, sizeof(cmd));
	}
	void TearDown() override {
		g_testDeath.SetBool(false);
		g_damageScale.SetFloat(1.0f);
		g_armorProtection.SetFloat(0.3f);
		pm_stamina.SetFloat(24.0f);
		axLevelTest::TearDown();
	}
	// The room with its start at the origin facing the yaw, and the
	// player spawned there.
	void StartRoom(const char *origin = "-300 0 0", const char *angle = "0",
		std::initializer_list<std::pair<const char *, const char *>> worldPairs = {}) {
		axMapFile source;
		AddMovementRoomMap(source);
		axMapEntity *start = NewMapEntity("info_player_start");
		start->epairs.Set("origin", origin);
		start->epairs.Set("angle", angle);
		source.AddEntity(start);
		for (const auto &pair : worldPairs) {
			source.GetEntity(0)->epairs.Set(pair.first, pair.second);
		}
		axMapFile parsed;
		ASSERT_TRUE(WriteAndParseMap(source, "maps/test", parsed));
		game->InitFromNewMap("maps/test.map", roomRenderWorld, roomSoundWorld, false, false, 0);
		game->SpawnPlayer(0);
		player = gameLocal.GetLocalPlayer();
		ASSERT_NE(player, nullptr);
	}
	// Game frames with the command.
	void Frames(int count) {
		for (int i = 0; i < count; i++) {
			axUsercmd cmds[MAX_CLIENTS] = {};
			cmds[0] = cmd;
			game->RunFrame(cmds);
		}
	}
	// Frames until the player, placed a little above its start, stands on
	// the floor.
	void Land() {
		for (int i = 0; i < 60 && !player->GetPhysics()->HasGroundContacts(); i++) {
			Frames(1);
		}
		ASSERT_TRUE(player->GetPhysics()->HasGroundContacts());
	}
	// The command's angle in its 16-bit units.
	static int16_t Angle(float degrees) {
		return static_cast<int16_t>(static_cast<int>(std::lround(degrees * 65536.0f / 360.0f)) & 0xffff);
	}
	const axVec3 &Origin() const { return player->GetPhysics()->GetOrigin(); }

	axPlayer *player = nullptr;
	axUsercmd cmd;
	// The worlds the room is started with, none unless the test sets them.
	axRenderWorld *roomRenderWorld = nullptr;
	axSoundWorld *roomSoundWorld = nullptr;
};

#endif
