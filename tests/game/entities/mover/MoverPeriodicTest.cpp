// Rotaters, bobbers, pendulums and risers, on servers and clients.
#include <cmath>
#include <string>

#include "game/GameWorld.h"
#include "game/entities/mover/MoverPeriodic.h"
#include "game/framework/GameCVars.h"
#include "tests/game/SaveStreams.h"
#include "tests/game/entities/mover/MoverTest.h"
#include "tests/game/entities/SnapshotRecord.h"

namespace {

// Spawns rotaters, bobbers, pendulums and risers from definitions of its own, then checks the
// extrapolation each one sets up and where it has moved after some frames. Periodic spawns a mover
// under a fresh name and keeps it awake, Activate toggles or starts it, and Angular reads the
// rotation from its parametric physics. Snapshot and save tests copy that motion into a second
// mover and compare the two.
class MoverPeriodicTest : public axMoverTest {
protected:
	void SetUp() override {
		decls.AddDeclFile("def/periodictest.def", "entityDef test_rotater { \"spawnclass\" \"axRotater\" }\n"
												  "entityDef test_bobber { \"spawnclass\" \"axBobber\" }\n"
												  "entityDef test_pendulum { \"spawnclass\" \"axPendulum\" }\n"
												  "entityDef test_riser { \"spawnclass\" \"axRiser\" }\n");
		// The definitions go in ahead of the base set-up, so they are already there when it runs.
		axMoverTest::SetUp();
	}
	template <class T> T *Periodic(const char *classname, std::initializer_list<std::pair<const char *, const char *>> args) {
		// The counter is shared by all classes, so no two movers of one test get the same name,
		// even when they live side by side.
		const std::string name = classname + std::to_string(++spawned);
		T *ent = Spawn<T>(classname, name.c_str(), args);
		// No player is in these rooms: the movers keep moving all the same.
		ent->flags.neverDormant = true;
		ServiceEvents();
		return ent;
	}
	static const axExtrapolate<axAngles> &Angular(axMover_Periodic *ent) {
		return ent->GetParametric().GetAngularExtrapolation();
	}
	// The cast gives the null argument the entity pointer type that the event takes.
	static void Activate(axEntity *ent) { ent->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr)); }

	int spawned = 0;
};

TEST_F(MoverPeriodicTest, ARotaterTogglesItsSpinAboutTheAxisItsKeysChoose) {
	// Without keys the spin is yaw, y_axis makes it pitch and x_axis makes it roll. With both set,
	// x_axis wins.
	const struct {
		const char *x;
		const char *y;
		axAngles speed;
	} cases[] = {
		{"0", "0", axAngles(0, 60, 0)},
		{"0", "1", axAngles(60, 0, 0)},
		{"1", "0", axAngles(0, 0, 60)},
		{"1", "1", axAngles(0, 0, 60)},
	};
	for (const auto &c : cases) {
		axRotater *rotater = Periodic<axRotater>("test_rotater", {{"speed", "60"}, {"x_axis", c.x}, {"y_axis", c.y}});
		EXPECT_EQ(Angular(rotater).GetSpeed(), axAngles(0, 0, 0));
		Activate(rotater);
		EXPECT_EQ(Angular(rotater).GetSpeed(), c.speed) << c.x << c.y;
		// The no-stop flag keeps the spin going past any duration; only the next activation ends
		// it.
		EXPECT_EQ(Angular(rotater).GetExtrapolationType(), EXTRAP_LINEAR | EXTRAP_NO_STOP);
		Activate(rotater);
		EXPECT_EQ(Angular(rotater).GetSpeed(), axAngles(0, 0, 0));
		delete rotater;
	}
	// With start_on no activation is needed, and without a speed key the rate is 100 degrees a
	// second: 512 ms give 51.2 degrees.
	axRotater *on = Periodic<axRotater>("test_rotater", {{"start_on", "1"}});
	EXPECT_EQ(Angular(on).GetSpeed(), axAngles(0, 100, 0));
	RunUntil(gameLocal.time + 512);
	axAngles angles;
	on->GetParametric().GetAngles(angles);
	EXPECT_NEAR(angles.yaw, 51.2f, 0.5f);
}

// A client's mover takes the server's motion from a snapshot, not only where
// it stands: the two turn alike from then on, and a stop reaches it too.
TEST_F(MoverPeriodicTest, AClientsRotaterTurnsWithTheServersFromItsSnapshot) {
	axRotater *server = Periodic<axRotater>("test_rotater", {{"speed", "45"}});
	// The client's mover starts out different, 64 units away, with no speed key and never
	// activated, so any match with the server must have come through the snapshot.
	axRotater *client = Periodic<axRotater>("test_rotater", {{"origin", "64 0 0"}});
	Activate(server);
	RunUntil(gameLocal.time + 400);
	EXPECT_LT(ReadSnapshotRecord(client, SnapshotRecord(server)), 8);
	EXPECT_EQ(client->GetPhysics()->GetOrigin(), server->GetPhysics()->GetOrigin());
	EXPECT_EQ(Angular(client).GetSpeed(), axAngles(0, 45, 0));
	// The angle is worked out from start time and speed. Equal start times therefore keep the two
	// in step without further snapshots.
	EXPECT_EQ(Angular(client).GetStartTime(), Angular(server).GetStartTime());
	RunUntil(gameLocal.time + 1000);
	axAngles turned, copied;
	server->GetParametric().GetAngles(turned);
	client->GetParametric().GetAngles(copied);
	// About 1400 ms at 45 degrees a second make some 63 degrees; this rules out two movers that
	// agree only because neither turned.
	EXPECT_GT(turned.yaw, 50.0f);
	EXPECT_FLOAT_EQ(copied.yaw, turned.yaw);
	EXPECT_EQ(client->renderEntity.axis, client->GetPhysics()->GetAxis());
	Activate(server);
	// Only the server's mover was activated again, so the client learns of the stop from this
	// second snapshot.
	ReadSnapshotRecord(client, SnapshotRecord(server));
	RunUntil(gameLocal.time + 500);
	server->GetParametric().GetAngles(turned);
	client->GetParametric().GetAngles(copied);
	EXPECT_EQ(Angular(client).GetSpeed(), axAngles(0, 0, 0));
	EXPECT_FLOAT_EQ(copied.yaw, turned.yaw);
}

TEST_F(MoverPeriodicTest, ABobberFollowsItsSinePeriodAboveItsOrigin) {
	axBobber *bobber = Periodic<axBobber>("test_bobber", {{"speed", "2"}, {"height", "32"}});
	const axExtrapolate<axVec3> &linear = bobber->GetParametric().GetLinearExtrapolation();
	EXPECT_EQ(linear.GetExtrapolationType(), EXTRAP_DECEL_SINE | EXTRAP_NO_STOP);
	// A full cycle is four times this duration, 4000 ms. The samples below are a quarter cycle
	// apart, and the fifth must repeat the first.
	EXPECT_EQ(linear.GetDuration(), 1000.0f);
	EXPECT_EQ(linear.GetSpeed(), axVec3(0, 0, 64));
	std::vector<float> z;
	for (int t : {1000, 2000, 3000, 4000, 5000}) {
		RunUntil(t);
		z.push_back(Z(bobber));
	}
	// Up at one quarter, back at half, down at three quarters, round at four.
	EXPECT_GT(z[0], 10.0f);
	EXPECT_NEAR(z[1], 0.0f, 0.5f);
	EXPECT_LT(z[2], -10.0f);
	EXPECT_NEAR(z[3], 0.0f, 0.5f);
	EXPECT_NEAR(z[4], z[0], 0.5f);
}

TEST_F(MoverPeriodicTest, APendulumSwingsAtTheRateOfItsLengthAtLeastEightUnits) {
	// The length is the depth of the box below the origin: mins of -4 count as 8, while -32 gives
	// 32.
	const struct {
		const char *mins;
		float length;
	} cases[] = {{"-8 -8 -4", 8.0f}, {"-8 -8 -32", 32.0f}};
	for (const auto &c : cases) {
		axPendulum *pendulum = Periodic<axPendulum>("test_pendulum", {{"mins", c.mins}, {"maxs", "8 8 0"}});
		// This is the swing rate of a rod, the root of gravity over three lengths, divided by two
		// pi to get cycles a second.
		const float freq = std::sqrt(g_gravity.GetFloat() / (3.0f * c.length)) / 6.2831855f;
		// The duration is 500 divided by the frequency, cut to whole milliseconds; the set
		// frequency of 0.5 below gives 1000.
		EXPECT_EQ(Angular(pendulum).GetDuration(), static_cast<float>(static_cast<int>(500.0f / freq))) << c.mins;
		EXPECT_EQ(Angular(pendulum).GetSpeed(), axAngles(0, 0, 60));
		delete pendulum;
	}
	axPendulum *tuned = Periodic<axPendulum>("test_pendulum", {{"freq", "0.5"}});
	EXPECT_EQ(Angular(tuned).GetDuration(), 1000.0f);
	// A frequency of 0 would divide by zero in the duration, so it is refused at spawn, as are
	// negative ones, with the entity's name in the message.
	for (const char *freq : {"0", "-1"}) {
		EXPECT_EQ(SpawnError({{"classname", "test_pendulum"}, {"name", "swing"}, {"freq", freq}}),
			"Invalid frequency on entity 'swing'");
	}
}

TEST_F(MoverPeriodicTest, AHiddenRiserShowsAndRisesThenGoes) {
	axRiser *riser = Periodic<axRiser>("test_riser", {{"hide", "1"}, {"time", "1"}, {"height", "40"}});
	EXPECT_TRUE(riser->IsHidden());
	const int start = gameLocal.time;
	Activate(riser);
	EXPECT_FALSE(riser->IsHidden());
	// The rise takes 1000 ms; the other 200 leave room for the frames around its start and end.
	RunUntil(start + 1200);
	EXPECT_NEAR(Z(riser), 40.0f, 0.01f);
	Activate(riser);
	EXPECT_TRUE(riser->IsHidden());
}

TEST_F(MoverPeriodicTest, ABlockedPeriodicMoverCrushesByItsDamage) {
	axTestEntity *victim = SpawnTest("victim", {{"origin", "100 0 0"}});
	victim->flags.takedamage = true;
	// Health is well above the 999 of a single crush, so the exact loss can be read: 1001 remain.
	victim->health = 2000;
	axRotater *harmless = Periodic<axRotater>("test_rotater", {});
	// The event is sent by hand, so the victim need not stand in the mover's way. Without a damage
	// key it is not hurt.
	harmless->ProcessEvent(&EV_PartBlocked, static_cast<axEntity *>(victim));
	EXPECT_EQ(victim->health, 2000);
	axRotater *crusher = Periodic<axRotater>("test_rotater", {{"damage", "1"}});
	crusher->ProcessEvent(&EV_PartBlocked, static_cast<axEntity *>(victim));
	EXPECT_EQ(victim->health, 2000 - 999);
}

TEST_F(MoverPeriodicTest, ADormantMoverStandsStill) {
	// Spawned directly, since Periodic would set the flag that keeps a mover awake.
	axBobber *bobber = Spawn<axBobber>("test_bobber", "alone", {{"speed", "1"}});
	EXPECT_FALSE(bobber->flags.neverDormant);
	// No player is near: once the dormancy delay is over it stops.
	RunUntil(gameLocal.time + 3000);
	ASSERT_TRUE(bobber->flags.isDormant);
	const float z = Z(bobber);
	RunUntil(gameLocal.time + 200);
	// The heights are compared exactly, as a dormant mover must not drift at all.
	EXPECT_EQ(Z(bobber), z);
}

TEST_F(MoverPeriodicTest, ASpinningRotaterSavesAndRestoresToTheSameBytes) {
	axRotater *rotater = Periodic<axRotater>("test_rotater", {{"start_on", "1"}, {"damage", "2"}});
	RunUntil(gameLocal.time + 100);
	std::string bytes;
	axRotater *again = RoundTrip(rotater, bytes);
	// The restored mover must use its own parametric physics, not the one of the mover that was
	// saved.
	EXPECT_EQ(again->GetPhysics(), &again->GetParametric());
	EXPECT_EQ(Angular(again).GetSpeed(), axAngles(0, 100, 0));
	// Saving the restored mover again must give the first save's bytes, which also covers state
	// that the checks above do not read.
	EXPECT_EQ(SaveDifference(SaveObjects({again}), bytes), "same");
}

} // namespace
