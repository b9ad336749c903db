// The player of a network game as a client sees it.
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/framework/Event.h"
#include "lib/core/BitMsg.h"
#include "lib/core/BitMsgDelta.h"
#include "renderer/RenderWorld.h"
#include "tests/game/entities/entity/EntityTest.h"
#include "tests/game/entities/player/PlayerLevelTest.h"
#include "tests/game/entities/SnapshotRecord.h"

namespace {

// The player of a network game as a client sees it: the server's record
// read into the same player, the client's own frame, the events and the
// block only the own client gets.
class PlayerNetworkTest : public axPlayerLevelTest {
protected:
	void SetUp() override {
		axPlayerLevelTest::SetUp();
		roomSoundWorld = &sounds;
		StartRoom();
		gameLocal.isMultiplayer = true;
	}
	void TearDown() override {
		gameLocal.isMultiplayer = false;
		gameLocal.isClient = false;
		gameLocal.isServer = false;
		gameLocal.localClientNum = 0;
		axPlayerLevelTest::TearDown();
	}
	void ActAsClient(int localClient) {
		gameLocal.isServer = false;
		gameLocal.isClient = true;
		gameLocal.localClientNum = localClient;
	}
	// Whether any emitter started the shader since the calls were cleared.
	bool SoundStarted(const std::string &shader) const {
		for (const auto &emitter : sounds.emitters) {
			for (const std::string &call : emitter->calls) {
				if (call.rfind("start " + shader, 0) == 0) {
					return true;
				}
			}
		}
		return false;
	}
	void ClearSounds() {
		for (const auto &emitter : sounds.emitters) {
			emitter->calls.clear();
		}
	}
	std::vector<unsigned char> PrivateRecord() const {
		return DeltaRecord([this](axBitMsgDelta &delta) { player->WritePrivateState(delta); });
	}
	void ReadPrivate(const std::vector<unsigned char> &bytes) {
		EXPECT_LT(ReadDeltaRecord(bytes, [this](const axBitMsgDelta &delta) { player->ReadPrivateState(delta); }), 8);
	}

	axRecordingSoundWorld sounds;
	axRecordingNetworkSystem net;
};

// A death read after a missed snapshot shows the body already burning and
// stays quiet; read in turn it plays the death sound and the skin starts
// with the next frame.
TEST_F(PlayerNetworkTest, ADeathAfterAMissedSnapshotForcesTheSkinAndPlaysNoSound) {
	gameLocal.time = 5000;
	player->spawnArgs.Set("snd_death", "player_death");
	player->health = 0;
	const std::vector<unsigned char> dead = SnapshotRecord(player);
	player->health = 50;
	const std::vector<unsigned char> alive = SnapshotRecord(player);
	ActAsClient(5);
	const struct {
		int sequence;
		bool sound;
		float deathTime;
	} cases[] = {{11, true, 0.0f}, {12, false, 5.0f - 2.0f}};
	for (const auto &c : cases) {
		player->lastSnapshotSequence = 9;
		player->snapshotSequence = 10;
		ReadSnapshotRecord(player, alive);
		ASSERT_EQ(player->health, 50);
		ClearSounds();
		player->snapshotSequence = c.sequence;
		EXPECT_LT(ReadSnapshotRecord(player, dead), 8);
		EXPECT_EQ(player->health, 0);
		EXPECT_TRUE(player->Condition(axPlayer::AI_DEAD)) << c.sequence;
		EXPECT_EQ(SoundStarted("player_death"), c.sound) << c.sequence;
		EXPECT_FLOAT_EQ(player->GetRenderEntity()->shaderParms[SHADERPARM_TIME_OF_DEATH], c.deathTime)
			<< c.sequence;
	}
}

// Another client's shot is the server's to fire: the client's own frame
// never presses that player's attack.
TEST_F(PlayerNetworkTest, ARemotePlayersAttackButtonNeverReachesItsFrame) {
	for (int local : {0, 1}) {
		ActAsClient(local);
		gameLocal.usercmds[0] = {};
		gameLocal.usercmds[0].buttons = BUTTON_ATTACK;
		player->ClientPredictionThink();
		EXPECT_EQ((player->userCommand.buttons & BUTTON_ATTACK) != 0, local == 0) << local;
		gameLocal.usercmds[0] = {};
		player->ClientPredictionThink();
	}
}

// The scoreboard opens by the scores button or when the rules force it, in
// the predicted frame as in the server's.
TEST_F(PlayerNetworkTest, TheScoreboardOpensByTheButtonOrWhenForced) {
	ActAsClient(0);
	const struct {
		bool button, forced, open;
	} cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
	for (const auto &c : cases) {
		gameLocal.usercmds[0] = {};
		gameLocal.usercmds[0].buttons = c.button ? BUTTON_SCORES : 0;
		player->scoreboardForced = c.forced;
		player->ClientPredictionThink();
		EXPECT_EQ(player->scoreboardOpen, c.open) << c.button << c.forced;
	}
}

// The predicted frame keeps the player's shadows as the server's frame
// does: in multiplayer they show in every view, never in his own muzzle
// flash's light.
TEST_F(PlayerNetworkTest, ThePredictedFrameSetsTheShadowNumbers) {
	ActAsClient(0);
	player->renderEntity.suppressShadowInView = 7;
	player->renderEntity.suppressShadowForLight = 0;
	gameLocal.usercmds[0] = {};
	player->ClientPredictionThink();
	EXPECT_EQ(player->renderEntity.suppressShadowInView, 0);
	EXPECT_EQ(player->renderEntity.suppressShadowForLight, player->entityNumber + 100);
}

// The player leaves the exit raised by a quarter unit, pushed along its
// facing by the exit's "push"; without a teleport in progress nothing moves.
TEST_F(PlayerNetworkTest, TheTeleportExitPlacesAndPushesByTheExitsPush) {
	const struct {
		const char *push;
		float speed;
	} cases[] = {{"0", 0.0f}, {nullptr, 300.0f}, {"120", 120.0f}};
	for (const auto &c : cases) {
		axDict args;
		args.Set("classname", "func_static");
		args.Set("origin", "-200 40 8");
		args.Set("angle", "90");
		if (c.push) {
			args.Set("push", c.push);
		}
		axEntity *exit = nullptr;
		ASSERT_TRUE(gameLocal.SpawnEntityDef(args, &exit));
		player->teleportEntity = exit;
		player->ProcessEvent(axEventDef::FindEvent("exitTeleporter"));
		EXPECT_EQ(Origin(), axVec3(-200.0f, 40.0f, 8.25f)) << c.speed;
		const axVec3 velocity = player->GetPhysics()->GetLinearVelocity();
		EXPECT_NEAR(velocity.x, 0.0f, 0.01f) << c.speed;
		EXPECT_NEAR(velocity.y, c.speed, 0.01f) << c.speed;
		EXPECT_NEAR(player->GetViewAngles().yaw, 90.0f, 0.01f) << c.speed;
		EXPECT_FALSE(player->IsTeleporting());
		delete exit;
	}
	player->SetOrigin(axVec3(-300.0f, 0.0f, 0.0f));
	player->ProcessEvent(axEventDef::FindEvent("exitTeleporter"));
	EXPECT_EQ(Origin(), axVec3(-300.0f, 0.0f, 0.0f));
	ASSERT_FALSE(common->warnings.empty());
	EXPECT_NE(common->warnings.back().find("Event_ExitTeleporter player 0 while not being teleported"),
		std::string::npos);
}

// A player telefragged while it passes through a teleporter dies of it as it
// comes out, once, by the entity that arrived where it stood.
TEST_F(PlayerNetworkTest, ATelefragInATeleportKillsThePlayerAsItComesOut) {
	axDict args;
	args.Set("classname", "func_static");
	args.Set("origin", "-200 40 8");
	axEntity *exit = nullptr;
	ASSERT_TRUE(gameLocal.SpawnEntityDef(args, &exit));
	player->teleportEntity = exit;
	// Bob spawns on the start, where the player stands.
	gameLocal.isMultiplayer = false;
	game->SpawnPlayer(1);
	gameLocal.isMultiplayer = true;
	ASSERT_NE(gameLocal.entities[1], nullptr);
	EXPECT_EQ(player->health, 100);
	player->ProcessEvent(axEventDef::FindEvent("exitTeleporter"));
	EXPECT_LE(player->health, 0);
	delete exit;
}

// A client sees another player's eyes where it draws him, its own where
// its physics is.
TEST_F(PlayerNetworkTest, AClientTakesARemotePlayersEyesFromWhereItDrawsHim) {
	player->smoothedOrigin = player->GetPhysics()->GetOrigin() + axVec3(30.0f, 0.0f, 0.0f);
	const axVec3 own = player->GetEyePosition();
	ActAsClient(1);
	EXPECT_EQ(player->GetEyePosition(), own + axVec3(30.0f, 0.0f, 0.0f));
	ActAsClient(0);
	EXPECT_EQ(player->GetEyePosition(), own);
}

// The local player's aim finds the client under the cross-hair and
// remembers the one it found before.
TEST_F(PlayerNetworkTest, TheAimFindsTheClientUnderTheCrossHair) {
	// The room's player class stands in for the other client's.
	gameLocal.isMultiplayer = false;
	game->SpawnPlayer(1);
	gameLocal.isMultiplayer = true;
	axEntity *bob = gameLocal.entities[1];
	ASSERT_NE(bob, nullptr);
	bob->GetPhysics()->SetContents(CONTENTS_BODY);
	player->SetViewAngles(axAngles(0.0f, 0.0f, 0.0f));
	const axVec3 eye = player->GetEyePosition();
	const struct {
		float side;
		int aim, lastAim;
	} cases[] = {{0.0f, 1, -1}, {100.0f, -1, 1}};
	for (const auto &c : cases) {
		bob->SetOrigin(eye + axVec3(100.0f, c.side, -40.0f));
		player->UpdateGuiFocus();
		EXPECT_EQ(player->aimClient, c.aim) << c.side;
		EXPECT_EQ(player->lastAimClient, c.lastAim) << c.side;
	}
	delete bob;
}

// A player the server has not heard from for longer than a client may
// predict is lagged; exactly that long is not.
TEST_F(PlayerNetworkTest, APlayerLagsOneMillisecondPastTheLongestPrediction) {
	gameLocal.isServer = true;
	for (int since : {0, 1000, 1001}) {
		net.sinceLastPacket = since;
		player->CheckLagged();
		EXPECT_EQ(player->lagged, since > 1000) << since;
	}
}

// Right after its own shot the client keeps its count; the clips always
// follow the server. Counts beyond a field arrive as its limit.
TEST_F(PlayerNetworkTest, ThePrivateBlockKeepsTheClientsShotAndClampsToItsFields) {
	const int slot15 = static_cast<int>(0x8001);
	player->inventory.weaponBits = slot15;
	player->inventory.armor = 300;
	player->inventory.ammo[1] = 10;
	player->inventory.ammo[2] = 5000;
	player->inventory.ammo[3] = -3;
	player->inventory.clipAmmo[1] = 4;
	player->inventory.clipAmmo[2] = 100;
	player->inventory.clipAmmo[3] = -100;
	const std::vector<unsigned char> record = PrivateRecord();
	ActAsClient(0);
	gameLocal.time = 2000;
	const struct {
		int ammoUseTime;
		int ammo;
	} cases[] = {{2500, 9}, {2000, 10}, {1500, 10}};
	for (const auto &c : cases) {
		player->inventory.weaponBits = 0;
		player->inventory.ammo[1] = 9;
		player->inventory.clipAmmo[1] = 3;
		player->inventory.ammoUseTime = c.ammoUseTime;
		ReadPrivate(record);
		EXPECT_EQ(player->inventory.ammo[1], c.ammo) << c.ammoUseTime;
		EXPECT_EQ(player->inventory.clipAmmo[1], 4) << c.ammoUseTime;
	}
	EXPECT_EQ(player->inventory.ammo[2], 1023);
	EXPECT_EQ(player->inventory.ammo[3], 0);
	EXPECT_EQ(player->inventory.clipAmmo[2], 63);
	EXPECT_EQ(player->inventory.clipAmmo[3], -64);
	EXPECT_EQ(player->inventory.armor, 255);
	// Slot 15 is the sign bit of the mask: it reads back negative and
	// owns the same slots.
	EXPECT_LT(player->inventory.weaponBits, 0);
	EXPECT_EQ(player->inventory.weaponBits & 0xffff, slot15);
	EXPECT_NE(player->inventory.weaponBits & (1 << 15), 0);
	EXPECT_NE(player->inventory.weaponBits & (1 << 0), 0);
}

} // namespace
