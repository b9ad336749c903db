// A snapshot of a fixed scene is the same bytes on every host, the
// big-endian one too, and reads back into the same entity states: the bytes
// are checked in as a small hex fixture and against their digest.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameLocal.h"
#include "game/entities/player/Player.h"
#include "game/entities/projectile/Projectile.h"
#include "lib/core/BitMsg.h"
#include "tests/game/entities/FxTest.h"
#include "tests/support/HexBytes.h"
#include "tests/support/ShippedData.h"

namespace {

const char SCENE_DEFS[] = "entityDef projectile_scene { \"spawnclass\" \"axProjectile\" \"mass\" \"1\" "
						  "\"velocity\" \"300 0 40\" \"angular_velocity\" \"0 90 0\" \"fuse\" \"5\" }\n";
// What each build reads the fixture back into: the places as they stand,
// velocities and the shot's axis through the wire's narrower floats.
const std::map<int, std::string> READ_BACK = {
	{0, "axPlayer -0x1.8p+6 0x1p+5 0x0p+0 0x1p+0 0x0p+0 0x0p+0 0x0p+0 0x1p+0 0x0p+0 0x0p+0 0x0p+0 0x1p+0 0x1.004p-14 0x1.004p-14 0x1.174p-6 health 100"},
	{33, "axWeapon 0x0p+0 0x0p+0 0x0p+0 0x1p+0 0x0p+0 0x0p+0 0x0p+0 0x1p+0 0x0p+0 0x0p+0 0x0p+0 0x1p+0 0x0p+0 0x0p+0 0x0p+0"},
	{34, "axAnimatedEntity 0x0p+0 0x0p+0 0x0p+0 0x1p+0 0x0p+0 0x0p+0 0x0p+0 0x1p+0 0x0p+0 0x0p+0 0x0p+0 0x1p+0 0x0p+0 0x0p+0 0x0p+0"},
	{35, "axStaticEntity 0x1.8p+5 -0x1.4p+6 0x1p+4 0x1p+0 0x0p+0 0x0p+0 0x0p+0 0x1p+0 0x0p+0 0x0p+0 0x0p+0 0x1p+0 0x0p+0 0x0p+0 0x0p+0"},
	{36, "axLight 0x0p+0 0x0p+0 0x1.9p+7 0x1p+0 0x0p+0 0x0p+0 0x0p+0 0x1p+0 0x0p+0 0x0p+0 0x0p+0 0x1p+0 0x0p+0 0x0p+0 0x0p+0"},
	{37, "axProjectile -0x1p+6 0x0p+0 0x1.8p+5 0x1.b1b81p-23 0x1.6f6816p-45 -0x1p+0 -0x1.b1b81p-23 0x1p+0 0x0p+0 0x1p+0 0x1.b1b81p-23 0x1.b1b81p-23 0x1.2e8p+8 0x1.004p-14 0x1.004p-14 state 2"},
};
// The MD5 digest of the scene's snapshot.
const char SCENE_DIGEST[] = "cc00f3852ccb06a3ffa72e295fd9a819";

// The fixture's bytes: hex digits, lines and spaces between them ignored.
std::string FixtureBytes() {
	std::ifstream file(VORN3_SNAPSHOT_FIXTURE);
	std::string bytes;
	int high = -1;
	for (char c; file.get(c);) {
		const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
		if (digit < 0) {
			continue;
		}
		if (high < 0) {
			high = digit;
		} else {
			bytes += static_cast<char>(high << 4 | digit);
			high = -1;
		}
	}
	return bytes;
}

// Exact: floats in hexadecimal.
std::string F(float f) {
	char text[32];
	std::snprintf(text, sizeof(text), "%a", static_cast<double>(f));
	return text;
}

class GameSnapshotBytesTest : public axFxTest {
protected:
	void SetUp() override {
		axFxTest::SetUp();
		AddDecls("def/projectile_scene.def", SCENE_DEFS);
		collisionModelManager->FreeMap();
		gameLocal.clip.Shutdown();
		LoadRoom();
		// One area holds the room: everything is in view.
		renderWorld.areas = {{axBounds(axVec3(-256, -256, 0), axVec3(256, 256, 256))}};
		gameLocal.pvs.Init();
		// As a level's load leaves them: no bases, the entityDef numbers'
		// width from their count.
		gameLocalObject.ResetNetworkState();
	}
	void TearDown() override {
		gameLocalObject.ShutdownNetworkState();
		gameLocal.isServer = false;
		gameLocal.isClient = false;
		gameLocal.isMultiplayer = false;
		axFxTest::TearDown();
	}

	// The player at its start, a static crate and a light kept in step, and a
	// projectile launched across the room, at 1000 ms.
	void BuildScene() {
		gameLocal.time = 1000;
		gameLocal.previousTime = 1000 - USERCMD_MSEC;
		gameLocal.framenum = 62;
		// The player stands 5 units above its start, at -96 32 0.
		SpawnArgs({{"classname", "info_player_start"}, {"name", "start"}, {"origin", "-96 32 -5"}, {"angle", "45"}});
		game->SpawnPlayer(0);
		SpawnArgs({{"classname", "func_static"}, {"name", "crate"}, {"origin", "48 -80 16"}, {"networkSync", "1"},
			{"mins", "-16 -16 -16"}, {"maxs", "16 16 16"}});
		SpawnArgs({{"classname", "light"}, {"name", "lamp"}, {"origin", "0 0 200"}, {"networkSync", "1"},
			{"_color", "1 0.5 0.25"}, {"light_radius", "300 300 300"}});
		axProjectile *shot = static_cast<axProjectile *>(SpawnArgs({{"classname", "projectile_scene"}}));
		shot->Create(nullptr, axVec3(-64, 0, 48), axVec3(1, 0, 0));
		shot->Launch(axVec3(-64, 0, 48), axVec3(1, 0, 0), axVec3(0, 0, 0));
	}
	// Client 0's first snapshot of the scene, without bases.
	std::string WriteSnapshot() {
		gameLocal.isServer = true;
		gameLocal.isMultiplayer = true;
		unsigned char buffer[4096];
		axBitMsg msg;
		msg.Init(buffer, sizeof(buffer));
		msg.BeginWriting();
		unsigned char inView[MAX_CLIENTS / 8];
		gameLocalObject.ServerWriteSnapshot(0, 1, msg, inView, MAX_CLIENTS);
		gameLocal.isServer = false;
		return std::string(reinterpret_cast<const char *>(buffer), static_cast<size_t>(msg.GetSize()));
	}
	// The bytes read on client 0 after the scene's networked entities are
	// gone; the player's start stays, as the client's level holds it.
	void ReadSnapshot(const std::string &bytes) {
		gameLocal.gamestate = GAMESTATE_SHUTDOWN;
		for (axEntity *&ent : gameLocal.entities) {
			if (ent && ent->flags.networkSync) {
				delete ent;
				ent = nullptr;
			}
		}
		gameLocal.gamestate = GAMESTATE_ACTIVE;
		gameLocal.isClient = true;
		gameLocal.isMultiplayer = true;
		axBitMsg msg;
		msg.Init(reinterpret_cast<const unsigned char *>(bytes.data()), static_cast<int>(bytes.size()));
		msg.SetSize(static_cast<int>(bytes.size()));
		msg.BeginReading();
		gameLocalObject.ClientReadSnapshot(0, 1, 62, 1000, 0, 0, msg);
	}
	// The networked entities' numbers.
	static std::vector<int> Networked() {
		std::vector<int> numbers;
		for (const axEntity *ent : gameLocal.entities) {
			if (ent && ent->flags.networkSync) {
				numbers.push_back(ent->entityNumber);
			}
		}
		return numbers;
	}
	// Each entity's class, place, motion and what its kind adds.
	static std::map<int, std::string> States(const std::vector<int> &numbers) {
		std::map<int, std::string> states;
		for (int number : numbers) {
			axEntity *ent = gameLocal.entities[number];
			std::string &s = states[number];
			if (!ent) {
				s = "none";
				continue;
			}
			s = ent->GetType()->classname;
			const axPhysics *phys = ent->GetPhysics();
			for (int i = 0; i < 3; i++) {
				s += " " + F(phys->GetOrigin()[i]);
			}
			for (int i = 0; i < 9; i++) {
				s += " " + F(phys->GetAxis()[i / 3][i % 3]);
			}
			for (int i = 0; i < 3; i++) {
				s += " " + F(phys->GetLinearVelocity()[i]);
			}
			if (ent->IsType(axPlayer::Type)) {
				s += " health " + std::to_string(static_cast<axPlayer *>(ent)->health);
			}
			if (ent->IsType(axProjectile::Type)) {
				s += " state " + std::to_string(static_cast<axProjectile *>(ent)->GetProjectileState());
			}
		}
		return states;
	}
};

TEST_F(GameSnapshotBytesTest, AFixedSceneIsTheSameBytesOnEveryHostAndReadsBackAlike) {
	BuildScene();
	const std::vector<int> numbers = Networked();
	// The player, its weapon and the weapon's world model, the crate, the
	// lamp, the shot.
	ASSERT_EQ(numbers.size(), READ_BACK.size());
	const std::string bytes = WriteSnapshot();
	EXPECT_EQ(Md5HexDigest(bytes), SCENE_DIGEST) << HexBytes(bytes);
	const std::string fixture = FixtureBytes();
	EXPECT_EQ(HexBytes(fixture), HexBytes(bytes));

	try {
		ReadSnapshot(fixture);
	} catch (const axException &err) {
		FAIL() << err.GetError();
	}
	EXPECT_EQ(States(numbers), READ_BACK);
}

}
