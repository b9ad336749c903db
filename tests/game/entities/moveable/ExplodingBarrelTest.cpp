// Exploding barrels: splashes, burning, respawns, rings and saves.
#include <cmath>

#include "game/GameWorld.h"
#include "game/entities/moveable/ExplodingBarrel.h"
#include "lib/core/BitMsg.h"
#include "lib/core/BitMsgDelta.h"
#include "tests/game/entities/moveable/MoveableTest.h"
#include "tests/support/MsgBuffer.h"

namespace {

// Exploding barrels of the box model, their explosion sound the tone and
// their splash the shipped "damage_explosion".
class ExplodingBarrelTest : public axMoveableTest {
protected:
	// The tests below write to the shared gameLocal: one sets the client count to 1, another the
	// real client time to 10000. Both go back to zero here so that the next test doesn't inherit
	// them.
	void TearDown() override {
		gameLocal.numClients = 0;
		gameLocal.realClientTime = 0;
		axMoveableTest::TearDown();
	}
	// Whatever its keys, the barrel is put at (0, 0, 16) after spawning, so two barrels made with
	// this helper share one place. A test that needs them apart sets the origins itself.
	axExplodingBarrel *Barrel(const char *name, std::initializer_list<std::pair<const char *, const char *>> args = {}) {
		axExplodingBarrel *barrel = Prop<axExplodingBarrel>(name, args, "test_explodingbarrel");
		barrel->GetRigidBody().SetOrigin(axVec3(0.0f, 0.0f, 16.0f));
		return barrel;
	}
	// Takes an absolute time, so callers add their offset to a start they saved earlier. The clock
	// jumps straight there before the events are serviced.
	void At(int time) {
		gameLocal.time = time;
		ServiceEvents();
	}
};

TEST_F(ExplodingBarrelTest, ASplashSetsItOffFourHundredMillisecondsLaterAndOnlyOnce) {
	axExplodingBarrel *barrel = Barrel("barrel");
	const int start = gameLocal.time;
	barrel->Damage(nullptr, nullptr, axVec3(0, 0, 0), "test_splash", 1.0f, -1);
	EXPECT_EQ(barrel->health, 5) << "no direct damage";
	At(start + 200);
	// The second splash, at 200 ms, must neither restart the delay nor queue another explosion.
	// Restarting would leave the barrel intact at 400.
	barrel->Damage(nullptr, nullptr, axVec3(0, 0, 0), "test_splash", 1.0f, -1);
	At(start + 399);
	EXPECT_EQ(barrel->GetBarrelState(), BARREL_INTACT);
	At(start + 400);
	EXPECT_EQ(barrel->GetBarrelState(), BARREL_EXPLODED);
	EXPECT_TRUE(barrel->IsHidden());
	EXPECT_EQ(barrel->GetPhysics()->GetContents(), 0);
	// 200 + 400 = 600 is when an explosion queued by the second splash would be due, so a second
	// tone would show up here.
	At(start + 600);
	EXPECT_EQ(ToneStarts(barrel), 1);
	// Hidden and exploded: neither splash nor activation sets it off again.
	barrel->Damage(nullptr, nullptr, axVec3(0, 0, 0), "test_splash", 1.0f, -1);
	barrel->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	// A splash taken at 600 would be due at 1000, so 1200 lies past it.
	At(start + 1200);
	EXPECT_EQ(ToneStarts(barrel), 1);
	EXPECT_EQ(barrel->GetBarrelState(), BARREL_EXPLODED);
	// The slot number is saved because the barrel is gone by the last check. From then on its
	// pointer may be compared but not followed.
	const int slot = barrel->entityNumber;
	// The five seconds count from the explosion at 400, not from the first splash: the barrel is
	// still in its slot at 5399 and out of it at 5400.
	At(start + 400 + 4999);
	EXPECT_EQ(gameLocal.entities[slot], barrel);
	At(start + 400 + 5000);
	EXPECT_EQ(gameLocal.entities[slot], nullptr) << "removed 5 s after without respawn";
}

TEST_F(ExplodingBarrelTest, ABurningBarrelIgnoresKillsAndExplodesWhenTheBurnIsOver) {
	axExplodingBarrel *barrel = Barrel("barrel", {{"burn", "3"}});
	const int start = gameLocal.time;
	barrel->Damage(nullptr, nullptr, axVec3(0, 0, 0), "test_damage", 1.0f, -1);
	EXPECT_EQ(barrel->GetBarrelState(), BARREL_BURNING);
	At(start + 1000);
	// Damage and activation a second into the burn must not cut it short or start it over. A burn
	// begun again at 1000 would last until 4000 and fail the check at 3000.
	barrel->Damage(nullptr, nullptr, axVec3(0, 0, 0), "test_damage", 1.0f, -1);
	barrel->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	EXPECT_EQ(barrel->GetBarrelState(), BARREL_BURNING);
	EXPECT_EQ(ToneStarts(barrel), 0);
	At(start + 2999);
	EXPECT_EQ(barrel->GetBarrelState(), BARREL_BURNING);
	At(start + 3000);
	EXPECT_EQ(barrel->GetBarrelState(), BARREL_EXPLODED);
	EXPECT_EQ(ToneStarts(barrel), 1);
}

// Activations still pending when a burning barrel explodes are dropped: one
// due after its respawn does not set the new barrel off.
TEST_F(ExplodingBarrelTest, TheExplosionDropsTheActivationsPendingOnTheBurningBarrel) {
	// With these keys the burn ends at 3000 and the barrel is back at 4000, while the activation
	// posted below is due at 4500, in the new barrel's life.
	axExplodingBarrel *barrel = Barrel("barrel", {{"burn", "3"}, {"respawn", "1"}, {"respawn_range", "0"}});
	const int start = gameLocal.time;
	barrel->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	barrel->PostEventMS(&EV_Activate, 4500, static_cast<axEntity *>(nullptr));
	At(start + 3000);
	EXPECT_EQ(barrel->GetBarrelState(), BARREL_EXPLODED);
	At(start + 4000);
	ASSERT_EQ(barrel->GetBarrelState(), BARREL_INTACT) << "respawned";
	// A surviving activation would have set the new barrel burning by now. The state shows that at
	// once, whereas the tone would come only after three more seconds.
	At(start + 4600);
	EXPECT_EQ(barrel->GetBarrelState(), BARREL_INTACT);
	EXPECT_EQ(ToneStarts(barrel), 1);
}

TEST_F(ExplodingBarrelTest, ARespawnWaitsUntilNoPlayerIsWithinTheRange) {
	axPlayer *player = PlayerBody(0);
	gameLocal.numClients = 1;
	player->GetPhysics()->SetOrigin(axVec3(100, 0, 0));
	axExplodingBarrel *barrel = Barrel("barrel", {{"respawn", "10"}, {"respawn_range", "256"}});
	const axVec3 home = barrel->GetPhysics()->GetOrigin();
	const int start = gameLocal.time;
	barrel->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	EXPECT_EQ(barrel->GetBarrelState(), BARREL_EXPLODED);
	// Moving the hidden body away from home makes the final origin check mean something, and shows
	// where the range is measured from. The player is about 72 units from this place, inside the
	// 256.
	barrel->GetRigidBody().SetOrigin(axVec3(50, 50, 16));
	At(start + 10000);
	At(start + 20000);
	EXPECT_EQ(barrel->GetBarrelState(), BARREL_EXPLODED) << "the player is 100 units away";
	// This is about 295 units from the body at (50, 50, 16), but only about 240 from the barrel's
	// home. The respawn goes ahead, so the distance counts from where the body is now.
	player->GetPhysics()->SetOrigin(axVec3(-240, 0, 0));
	// The respawn is tried every 10 s, at 10000, 20000 and 30000. The player's leaving just after
	// the second try brings nothing forward.
	At(start + 29999);
	EXPECT_EQ(barrel->GetBarrelState(), BARREL_EXPLODED);
	At(start + 30000);
	EXPECT_EQ(barrel->GetBarrelState(), BARREL_INTACT);
	EXPECT_FALSE(barrel->IsHidden());
	EXPECT_EQ(barrel->health, 5);
	EXPECT_EQ(barrel->GetPhysics()->GetContents(), CONTENTS_SOLID);
	EXPECT_EQ(barrel->GetPhysics()->GetOrigin().x, home.x);
}

TEST_F(ExplodingBarrelTest, ABarrelOnAMoverTakesSplashAsDamage) {
	axTestEntity *carrier = SpawnTest("carrier", {{"origin", "0 0 64"}});
	// The health of 20 lets the barrel survive the splash, which takes 5 at full scale and leaves
	// 15. The default 5 would be used up.
	axExplodingBarrel *barrel = Barrel("barrel", {{"health", "20"}});
	barrel->Bind(carrier, true);
	const int start = gameLocal.time;
	barrel->Damage(nullptr, nullptr, axVec3(0, 0, 0), "test_splash", 1.0f, -1);
	EXPECT_EQ(barrel->health, 15);
	At(start + 400);
	EXPECT_EQ(barrel->GetBarrelState(), BARREL_INTACT);
}

// A ring of barrels that splash each other: each explodes once, each
// explosion a frame's events after the last, never one inside another.
TEST_F(ExplodingBarrelTest, ARingOfBarrelsExplodesEachOnce) {
	std::vector<axExplodingBarrel *> ring;
	// Five barrels 48 units apart on a circle.
	const float radius = 24.0f / std::sin(axMath::PI / 5.0f);
	// Neighbours on the circle are 2 * radius * sin(pi / 5) apart, so a radius of 24 / 0.588,
	// about 40.8, gives the 48.
	for (int i = 0; i < 5; i++) {
		const float a = 2.0f * axMath::PI * static_cast<float>(i) / 5.0f;
		const std::string name = "barrel" + std::to_string(i);
		ring.push_back(Prop<axExplodingBarrel>(name.c_str(), {}, "test_explodingbarrel"));
		ring.back()->GetRigidBody().SetOrigin(axVec3(radius * std::cos(a), radius * std::sin(a), 16.0f));
	}
	EXPECT_NEAR((ring[0]->GetPhysics()->GetOrigin() - ring[1]->GetPhysics()->GetOrigin()).Length(), 48.0f, 0.01f);
	const int start = gameLocal.time;
	ring[0]->Damage(nullptr, nullptr, axVec3(0, 0, 0), "test_damage", 1.0f, -1);
	EXPECT_EQ(ring[0]->GetBarrelState(), BARREL_EXPLODED);
	// No events have been serviced since the blast, so the neighbours must still be whole: their
	// explosions wait in the queue instead of running inside the first one's call.
	for (int i = 1; i < 5; i++) {
		EXPECT_EQ(ring[i]->GetBarrelState(), BARREL_INTACT) << i;
	}
	// Even if the other four went strictly one after another, 4 * 400 = 1600 ms would do, which
	// leaves time for a repeated explosion to be heard.
	for (int t = start; t <= start + 2000; t += 16) {
		At(t);
	}
	for (int i = 0; i < 5; i++) {
		EXPECT_EQ(ring[i]->GetBarrelState(), BARREL_EXPLODED) << i;
		EXPECT_EQ(ToneStarts(ring[i]), 1) << i;
	}
}

TEST_F(ExplodingBarrelTest, AClientPlaysOnlyAnExplosionYoungerThanTheLapse) {
	axExplodingBarrel *barrel = Barrel("barrel");
	uint8_t buffer[8];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	// The old event has to come first, since the tones add up on one barrel: 1500 ms leaves the
	// count at 0, then 500 ms makes it 1.
	for (const int age : {1500, 500}) {
		msg.BeginWriting();
		gameLocal.realClientTime = 10000;
		msg.WriteLong(gameLocal.realClientTime - age);
		msg.BeginReading();
		// The event counts as handled even when it is too old to be played.
		EXPECT_TRUE(barrel->ClientReceiveEvent(axExplodingBarrel::BARREL_EVENT_EXPLODE, 0, msg));
		EXPECT_EQ(ToneStarts(barrel), age == 500) << age;
	}
}

TEST_F(ExplodingBarrelTest, ABurningBarrelSavesRestoresToTheSameBytesAndExplodesOnTime) {
	axExplodingBarrel *barrel = Barrel("barrel", {{"burn", "3"}});
	const int start = gameLocal.time;
	barrel->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	At(start + 1000);
	// A restore shows the barrel again where its physics stands.
	barrel->UpdateVisuals();
	barrel->Present();
	std::string bytes;
	axExplodingBarrel *again = RoundTrip(barrel, bytes);
	EXPECT_EQ(again->GetBarrelState(), BARREL_BURNING);
	EXPECT_EQ(SaveDifference(SaveObjects({again}), bytes), "same");
	// The restored barrel keeps the original deadline. The 1000 ms burnt before the save still
	// count, so it explodes at 3000 and not a full burn after the load.
	At(start + 2999);
	EXPECT_EQ(again->GetBarrelState(), BARREL_BURNING);
	At(start + 3000);
	EXPECT_EQ(again->GetBarrelState(), BARREL_EXPLODED);
}

// The snapshot carries the body and one bit: hidden. A client's barrel
// follows the server's out of sight and back.
TEST_F(ExplodingBarrelTest, TheSnapshotHidesAndShowsTheClientsBarrel) {
	axExplodingBarrel *server = Barrel("server", {{"respawn", "1"}, {"respawn_range", "0"}});
	// The client's barrel has no respawn keys and is never activated, so only the snapshots can
	// hide it or bring it back.
	axExplodingBarrel *client = Barrel("client");
	const auto copy = [&] {
		axMsgBuffer<1024> out;
		axBitMsgDelta writer;
		writer.Init(nullptr, nullptr, &out);
		server->WriteToSnapshot(writer);
		const std::vector<unsigned char> bytes = out.Bytes();
		axBitMsg in;
		in.Init(bytes.data(), static_cast<int>(bytes.size()));
		in.SetSize(static_cast<int>(bytes.size()));
		in.BeginReading();
		axBitMsgDelta reader;
		reader.Init(nullptr, nullptr, static_cast<const axBitMsg *>(&in));
		client->ReadFromSnapshot(reader);
	};
	server->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	ASSERT_TRUE(server->IsHidden());
	copy();
	EXPECT_TRUE(client->IsHidden());
	EXPECT_EQ(client->GetPhysics()->GetContents(), 0);
	At(gameLocal.time + 1000);
	ASSERT_FALSE(server->IsHidden()) << "respawned";
	copy();
	EXPECT_FALSE(client->IsHidden());
	EXPECT_EQ(client->GetPhysics()->GetContents(), CONTENTS_SOLID);
}

} // namespace
