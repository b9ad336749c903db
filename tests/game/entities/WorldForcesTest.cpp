// Springs, force fields, shaking and quakes acting on props.
#include <string>

#include "game/GameWorld.h"
#include "game/entities/EarthQuake.h"
#include "game/entities/ForceField.h"
#include "game/entities/Shaking.h"
#include "game/entities/Spring.h"
#include "lib/math/Random.h"
#include "tests/game/entities/moveable/MoveableTest.h"

namespace {

// Springs, force fields, shaking and quakes acting on props of the box model.
class WorldForcesTest : public axMoveableTest {
protected:
	// The definitions are declared before the base set-up runs, so they are already in place while
	// it builds the game. Each one maps a test name to the spawn class under test, and the quake
	// also gets the sound whose starts the quake tests count.
	void SetUp() override {
		decls.AddDeclFile("def/forcestest.def", "entityDef test_spring { \"spawnclass\" \"axSpring\" }\n"
												"entityDef test_forcefield { \"spawnclass\" \"axForceField\" }\n"
												"entityDef test_shaking { \"spawnclass\" \"axShaking\" }\n"
												"entityDef test_earthquake { \"spawnclass\" \"axEarthQuake\" \"snd_quake\" \"tone\" }\n");
		axMoveableTest::SetUp();
		// The quake tests overwrite the global local client number, so it is kept here and put
		// back in TearDown. Without that the change would leak into whatever test runs next in the
		// same process.
		localClientNum = gameLocal.localClientNum;
	}
	void TearDown() override {
		gameLocal.localClientNum = localClientNum;
		axMoveableTest::TearDown();
	}
	// With friction at zero and no drop at spawn, what the tests measure on a crate comes from the
	// force under test.
	axMoveable *Crate(const char *name, const char *origin) {
		return Prop(name, {{"origin", origin}, {"nodrop", "1"}, {"friction", "0"}});
	}
	// A field 128 units wide around the point, with the keys.
	axForceField *Field(std::initializer_list<std::pair<const char *, const char *>> args) {
		axForceField *field = Spawn<axForceField>("test_forcefield", "field", args);
		// A field finishes its set-up in events queued at spawn, so they are run here before a
		// test reads its flags or direction.
		ServiceEvents();
		return field;
	}
	// The handler is run directly instead of being posted, so its effects can be checked on the
	// next line. A null activator stands for an activation by nobody.
	static void Activate(axEntity *ent, axEntity *activator = nullptr) {
		ent->ProcessEvent(&EV_Activate, activator);
	}
	// Moves the clock straight to the time and runs the events due by then, with no frames in
	// between. The tests use it to stand a millisecond or so before an event is due and then
	// exactly on it.
	void At(int time) {
		gameLocal.time = time;
		ServiceEvents();
	}

	int localClientNum = -1;
};

TEST_F(WorldForcesTest, ASpringPullsOnlyWhenStretchedBeyondItsRestLength) {
	// The crates stand 100 units apart. A rest length of 120 leaves the spring slack, so the gap
	// must stay at exactly 100; a rest length of 40 leaves it stretched by 60, so the gap must
	// shrink.
	for (const char *rest : {"120", "40"}) {
		axMoveable *a = Crate("a", "-50 0 16");
		axMoveable *b = Crate("b", "50 0 16");
		Spawn<axSpring>("test_spring", "spring",
			{{"ent1", "a"}, {"ent2", "b"}, {"restlength", rest}, {"damping", "0"}, {"constant", "10000"}});
		ServiceEvents();
		RunUntil(gameLocal.time + 160);
		const float gap = b->GetPhysics()->GetOrigin().x - a->GetPhysics()->GetOrigin().x;
		if (std::string(rest) == "120") {
			EXPECT_FLOAT_EQ(gap, 100.0f) << "slack";
		} else {
			EXPECT_LT(gap, 90.0f) << "pulled together";
		}
		// Both rounds use the same entity names, so the crates and the spring of the first must be
		// gone before the second spawns its own.
		DeleteEntities();
	}
}

TEST_F(WorldForcesTest, ASpringWhoseEntityIsMissingStopsTheGameWhenItLinks) {
	// The spawn itself succeeds with a bad name. The entities are looked up in a queued event,
	// which is why the error is caught around ServiceEvents and not around the spawn.
	Spawn<axSpring>("test_spring", "spring", {{"ent1", "nobody"}, {"origin", "10 20 30"}});
	EXPECT_EQ(GameError([] { axEvent::ServiceEvents(); }),
		"axSpring 'spring' at (10 20 30): cannot find first entity 'nobody'");
}

TEST_F(WorldForcesTest, FieldsPushAlongTheirDirectionAwayFromOrToTheirCentre) {
	const struct {
		const char *key;
		const char *value;
		axVec3 velocity;
	} cases[] = {
		{"uniform", "0 0 300", axVec3(0, 0, 300)},
		// Away from the field's origin and toward it.
		{"explosion", "200", axVec3(40, 0, 16) * (200.0f / axVec3(40, 0, 16).Length())},
		{"implosion", "200", axVec3(40, 0, 16) * (-200.0f / axVec3(40, 0, 16).Length())},
	};
	// The crate is at (40, 0, 16), about 43.08 units from the field's origin. A strength of 200
	// along that line gives 200 / 43.08 = 4.64 times the offset, or roughly (185.7, 0, 74.3); the
	// implosion gives its negative.
	for (const auto &c : cases) {
		axMoveable *crate = Crate("crate", "40 0 16");
		axForceField *field = Field({{c.key, c.value}, {"mins", "-128 -128 0"}, {"maxs", "128 128 128"}, {"start_on", "1"}});
		EXPECT_EQ(field->GetPhysics()->GetNumClipModels(), 0) << "the field itself blocks nothing";
		ASSERT_TRUE(field->thinkFlags & THINK_RUN);
		// The field thinks once by hand and no game frame is run, so the crate's velocity is what
		// this one push gave it, before gravity or a second push can change it.
		field->Think();
		const axVec3 v = crate->GetPhysics()->GetLinearVelocity();
		EXPECT_TRUE(v.Compare(c.velocity, 1.0f)) << c.key << " " << v.ToString();
		DeleteEntities();
	}
}

TEST_F(WorldForcesTest, AFieldWithAWaitSwitchesBackAndAFieldWithATargetPointsAtIt) {
	axForceField *field = Field({{"start_on", "1"}, {"wait", "0.5"}, {"uniform", "0 0 10"}});
	const int start = gameLocal.time;
	// The field starts on, so this activation switches it off, and the wait of 0.5 seconds brings
	// it back at start + 500.
	Activate(field);
	EXPECT_FALSE(field->thinkFlags & THINK_RUN);
	// Four milliseconds before the wait is over the field must still be off.
	At(start + 496);
	EXPECT_FALSE(field->thinkFlags & THINK_RUN);
	At(start + 500);
	EXPECT_TRUE(field->thinkFlags & THINK_RUN) << "switched back on";
	SpawnTest("goal", {{"origin", "0 300 400"}});
	axForceField *aimed = Spawn<axForceField>("test_forcefield", "aimed", {{"target", "goal"}});
	ServiceEvents();
	// The aimed field stands at the origin and the goal at (0, 300, 400), which is 500 units away.
	// The offset divided by 500 is the direction (0, 0.6, 0.8), and with no strength key the
	// distance itself becomes the magnitude.
	EXPECT_EQ(aimed->GetField().GetDirection(), axVec3(0, 0.6f, 0.8f));
	EXPECT_FLOAT_EQ(aimed->GetField().GetMagnitude(), 500.0f);
}

TEST_F(WorldForcesTest, ShakingSwingsOnAQuarterPeriodAndFreezesWhenActivated) {
	axShaking *lamp = Spawn<axShaking>("test_shaking", "lamp", {{"period", "0.05"}, {"shake", "1 2 3"}});
	ASSERT_TRUE(lamp->IsShaking());
	const axExtrapolate<axAngles> &swing = lamp->GetParametric().GetAngularExtrapolation();
	EXPECT_EQ(swing.GetExtrapolationType(), EXTRAP_DECEL_SINE | EXTRAP_NO_STOP);
	// A period of 0.05 seconds is 50 ms and a quarter of it 12.5 ms, which is held as a whole 12.
	EXPECT_EQ(swing.GetDuration(), 12.0f);
	EXPECT_EQ(swing.GetSpeed(), axAngles(1, 2, 3));
	Activate(lamp);
	EXPECT_FALSE(lamp->IsShaking());
	// Freezing replaces the swing with a motionless extrapolation, so the type is read afresh
	// here. The next activation starts the shaking again.
	EXPECT_EQ(lamp->GetParametric().GetAngularExtrapolation().GetExtrapolationType(), EXTRAP_NONE);
	Activate(lamp);
	EXPECT_TRUE(lamp->IsShaking());
	axShaking *still = Spawn<axShaking>("test_shaking", "still", {{"start_off", "1"}});
	EXPECT_FALSE(still->IsShaking());
}

TEST_F(WorldForcesTest, AQuakeWithoutAWaitKeyQuakesAtOnceThenEveryFifteenOrSo) {
	// Client 0 gets a body and is then made the local client; TearDown undoes the number.
	PlayerBody(0);
	gameLocal.localClientNum = 0;
	// A random spread of zero makes the waits exact. With no wait key the pause is 15 seconds, so
	// the second quake is due at start + 15000 to the millisecond.
	axEarthQuake *quake = Spawn<axEarthQuake>("test_earthquake", "quake", {{"random", "0"}});
	const int start = gameLocal.time;
	ServiceEvents();
	EXPECT_EQ(ToneStarts(quake), 1) << "the first comes at once";
	At(start + 14999);
	EXPECT_EQ(ToneStarts(quake), 1);
	At(start + 15000);
	EXPECT_EQ(ToneStarts(quake), 2);
	// Another entity switches the repetition off; the next one on again,
	// quaking at once.
	axTestEntity *other = SpawnTest("other");
	Activate(quake, other);
	EXPECT_TRUE(quake->IsDisabled());
	// This passes the time at which the next repetition would have come, so an unchanged count
	// shows that the activation really stopped it.
	At(start + 30000);
	EXPECT_EQ(ToneStarts(quake), 2);
	Activate(quake, other);
	EXPECT_FALSE(quake->IsDisabled());
	EXPECT_EQ(ToneStarts(quake), 3);
}

TEST_F(WorldForcesTest, ATriggeredQuakeIgnoresActivationsForItsWait) {
	PlayerBody(0);
	gameLocal.localClientNum = 0;
	axEarthQuake *quake =
		Spawn<axEarthQuake>("test_earthquake", "quake", {{"triggered", "1"}, {"wait", "10"}, {"random", "0"}});
	axTestEntity *other = SpawnTest("other");
	const int start = gameLocal.time;
	ServiceEvents();
	EXPECT_EQ(ToneStarts(quake), 0) << "only activations start it";
	Activate(quake, other);
	EXPECT_EQ(ToneStarts(quake), 1);
	// The deaf time is counted from the activation that was accepted: 10 seconds of wait and no
	// spread give start + 10000.
	EXPECT_EQ(quake->GetNextTriggerTime(), start + 10000);
	At(start + 9999);
	// One millisecond early the activation is dropped without a sound. At exactly start + 10000 it
	// is taken, so the end of the deaf time is already open again.
	Activate(quake, other);
	EXPECT_EQ(ToneStarts(quake), 1);
	At(start + 10000);
	Activate(quake, other);
	EXPECT_EQ(ToneStarts(quake), 2);
}

// Each wait after a quake is "wait" spread by "random" times a draw in
// [-1, 1) of the game's generator: the next self-activation of a repeating
// quake, the end of the deaf time of a triggered one.
TEST_F(WorldForcesTest, AQuakeWaitsItsWaitSpreadByARandomDrawAfterEachQuake) {
	PlayerBody(0);
	gameLocal.localClientNum = 0;
	axTestEntity *other = SpawnTest("other");
	for (const char *triggered : {"0", "1"}) {
		for (const int32_t seed : {1, 12345, 777777}) {
			axEarthQuake *quake = Spawn<axEarthQuake>(
				"test_earthquake", "quake", {{"triggered", triggered}, {"wait", "10"}, {"random", "5"}});
			ServiceEvents();
			// A repeating quake first comes by itself after "wait"; a
			// triggered one when another sets it off.
			const int start = gameLocal.time + (triggered[0] == '0' ? 10000 : 16);
			// One millisecond before the first quake nothing may have sounded yet. The generator
			// is seeded at this point so that the quake's own draws are the first ones after the
			// seed.
			At(start - 1);
			EXPECT_EQ(ToneStarts(quake), 0) << triggered << " " << seed;
			gameLocal.random.SetSeed(seed);
			// A second generator with the same seed replays the game's draws, so the expected wait
			// can be worked out here. The draws must be taken in the same order and number as the
			// quake takes them, or the two run apart.
			axRandom draws(seed);
			At(start);
			if (triggered[0] == '1') {
				Activate(quake, other);
			}
			// The quake's sound draws its diversity first.
			draws.RandomInt();
			// A draw of -1 gives 5 seconds, 0 gives 10 and one just below 1 gives nearly 15. The
			// cast cuts the result to whole milliseconds, and it has to round as the quake does
			// because the time is compared exactly.
			const int next = start + static_cast<int>((10.0f + 5.0f * draws.CRandomFloat()) * 1000.0f);
			ASSERT_GE(next, start + 5000);
			ASSERT_LT(next, start + 15000);
			EXPECT_EQ(ToneStarts(quake), 1) << triggered << " " << seed;
			if (triggered[0] == '1') {
				// The end of a triggered quake's deaf time can be read directly. The repeating one
				// is instead watched from a millisecond before its next quake to the moment
				// itself.
				EXPECT_EQ(quake->GetNextTriggerTime(), next) << seed;
			} else {
				At(next - 1);
				EXPECT_EQ(ToneStarts(quake), 1) << seed;
				At(next);
				EXPECT_EQ(ToneStarts(quake), 2) << seed;
			}
			// The quake goes before the next round spawns another under the same name.
			delete quake;
		}
	}
}

TEST_F(WorldForcesTest, AQuakeShakingSavesAndRestoresToTheSameBytesAndThinksOn) {
	PlayerBody(0);
	gameLocal.localClientNum = 0;
	axEarthQuake *quake = Spawn<axEarthQuake>("test_earthquake", "quake", {{"shakeTime", "2"}, {"triggered", "1"}});
	Activate(quake, quake);
	ASSERT_TRUE(quake->thinkFlags & THINK_RUN);
	// The shake time of 2 seconds is added to the moment of activation.
	EXPECT_EQ(quake->GetShakeStopTime(), gameLocal.time + 2000);
	std::string bytes;
	// RoundTrip saves the quake into bytes and restores it as a second object. Saving that one
	// again must give the same bytes, which shows up a value that is read back wrongly; the think
	// flag and the stop time are also compared by themselves.
	axEarthQuake *again = RoundTrip(quake, bytes);
	EXPECT_TRUE(again->thinkFlags & THINK_RUN);
	EXPECT_EQ(again->GetShakeStopTime(), gameLocal.time + 2000);
	EXPECT_EQ(SaveDifference(SaveObjects({again}), bytes), "same");
}

} // namespace
