// Props: bounces, impacts, damage, explosions, curves and spawning.
#include "tests/game/entities/moveable/MoveableTest.h"

#include "game/GameWorld.h"
#include "renderer/models/Model.h"
#include "tests/game/entities/SnapshotRecord.h"

namespace {

// Adds nothing to the shared fixture and gives these tests a suite name of their own. Tests of a
// single impact set gameLocal.time and call Collide themselves, so that speed and moment are
// exact; tests of motion run the clock on instead.
class MoveableTest : public axMoveableTest {};

TEST_F(MoveableTest, TheBounceSoundFollowsTheImpactSpeedAndRestsHalfASecond) {
	axMoveable *box = Prop("box");
	// The rows share one box and run in order, so "starts" is a running total. The bounce at 1499
	// comes 499 ms after the sound at 1000 and is silent; the one at 1501 sounds again.
	const struct {
		int time;
		float speed;
		int starts;
		float volume;
	} cases[] = {
		{1000, 80.0f, 0, 1.0f},
		{1000, 140.0f, 1, std::sqrt(0.5f)},
		{1499, 250.0f, 1, std::sqrt(0.5f)},
		{1501, 250.0f, 2, 1.0f},
	};
	for (const auto &c : cases) {
		gameLocal.time = c.time;
		// The speed is negated because the floor's normal points up and the prop has to move
		// against it. A false result means that the hit doesn't stop the prop, and ENTITYNUM_NONE
		// leaves nothing to damage.
		EXPECT_FALSE(box->Collide(FloorHit(ENTITYNUM_NONE), axVec3(0.0f, 0.0f, -c.speed)));
		EXPECT_EQ(ToneStarts(box), c.starts) << c.time << " " << c.speed;
		// Before the first start there is no volume to judge, so the value in the first row is not
		// looked at. In the third row the volume is still that of the earlier, slower bounce.
		if (c.starts) {
			EXPECT_FLOAT_EQ(box->refSound.parms.volume, c.volume) << c.time << " " << c.speed;
		}
	}
}

TEST_F(MoveableTest, ImpactsDamageWhatTheyHitOnceASecondFasterThanTheLeast) {
	axTestEntity *target = SpawnTest("target", {{"origin", "0 100 16"}});
	// Set by hand, along with the health, so that the target can be hurt at all.
	target->flags.takedamage = true;
	target->health = 100;
	axMoveable *box = Prop("box", {{"def_damage", "test_damage"}});
	const axTraceResult hit = FloorHit(target->entityNumber);
	gameLocal.time = 1000;
	box->Collide(hit, axVec3(0.0f, 0.0f, -99.0f));
	EXPECT_TRUE(target->damageScales.empty()) << "at most the least speed";
	// Same time as the hit before: one that was too slow doesn't start the second's pause. A speed
	// of 150 scales the damage by the root of one half, 300 by the full 1.
	box->Collide(hit, axVec3(0.0f, 0.0f, -150.0f));
	ASSERT_EQ(target->damageScales.size(), 1u);
	EXPECT_FLOAT_EQ(target->damageScales[0], std::sqrt(0.5f));
	EXPECT_EQ(target->health, 95);
	// Exactly 1000 ms after the last damage is still too soon; 1001 ms is enough.
	gameLocal.time = 2000;
	box->Collide(hit, axVec3(0.0f, 0.0f, -300.0f));
	EXPECT_EQ(target->damageScales.size(), 1u) << "within a second of the last";
	gameLocal.time = 2001;
	box->Collide(hit, axVec3(0.0f, 0.0f, -300.0f));
	ASSERT_EQ(target->damageScales.size(), 2u);
	EXPECT_FLOAT_EQ(target->damageScales[1], 1.0f);
}

TEST_F(MoveableTest, APropThatDamagesWhenActiveDoesSoOnlyWhileEnabled) {
	axTestEntity *target = SpawnTest("target", {{"origin", "0 100 16"}});
	target->flags.takedamage = true;
	target->health = 100;
	axMoveable *box = Prop("box", {{"def_damage", "test_damage"}, {"damageWhenActive", "1"}});
	const axTraceResult hit = FloorHit(target->entityNumber);
	gameLocal.time = 1000;
	// Fast enough to hurt, so only the disabled state holds the damage back.
	box->Collide(hit, axVec3(0.0f, 0.0f, -300.0f));
	EXPECT_TRUE(target->damageScales.empty());
	box->EnableDamage(true, 2.5f);
	// The enabling took place at 1000 and lasts 2.5 seconds, so 2000 falls inside it.
	gameLocal.time = 2000;
	box->Collide(hit, axVec3(0.0f, 0.0f, -300.0f));
	EXPECT_EQ(target->damageScales.size(), 1u);
	gameLocal.time = 1000 + 2500;
	// The end comes as an event due at 3500. Moving the clock alone would leave the damage
	// enabled.
	ServiceEvents();
	EXPECT_FALSE(box->DamageEnabled());
	// Two seconds after the last damage, so the pause between hits is over and only the disabling
	// can explain that nothing happens.
	gameLocal.time = 4000;
	box->Collide(hit, axVec3(0.0f, 0.0f, -300.0f));
	EXPECT_EQ(target->damageScales.size(), 1u) << "the 2.5 s are over";
	// The event does the same as the method and takes its time in seconds too.
	box->ProcessEvent(&EV_EnableDamage, 1.0f);
	EXPECT_TRUE(box->DamageEnabled());
}

TEST_F(MoveableTest, AnExplodingPropGoesASecondAfterDeathUnlessItBreaks) {
	// The health equals the 5 points of test_damage, so a single hit at scale 1 brings it to zero
	// and kills.
	axMoveable *whole = Prop("whole", {{"explode", "1"}, {"health", "5"}});
	axMoveable *breaks =
		Prop("breaks", {{"explode", "1"}, {"health", "5"}, {"broken", "models/test/broken.obj"}, {"origin", "64 0 0"}});
	// Kept because the pointer can't be followed once the prop is removed; afterwards only the
	// slot is asked.
	const int wholeSlot = whole->entityNumber;
	const int start = gameLocal.time;
	for (axMoveable *prop : {whole, breaks}) {
		prop->Damage(nullptr, nullptr, axVec3(0, 0, 0), "test_damage", 1.0f, -1);
		EXPECT_FALSE(prop->flags.takedamage);
	}
	// The broken model is shown at once, before any event is served.
	EXPECT_EQ(breaks->renderEntity.hModel->Name(), std::string("models/test/broken.obj"));
	gameLocal.time = start + 999;
	ServiceEvents();
	EXPECT_EQ(gameLocal.entities[wholeSlot], whole);
	gameLocal.time = start + 1000;
	ServiceEvents();
	EXPECT_EQ(gameLocal.entities[wholeSlot], nullptr);
	// A prop with a broken model stays in the level as its wreck, even though "explode" is set.
	EXPECT_EQ(gameLocal.FindEntity("breaks"), breaks);
}

TEST_F(MoveableTest, SpawnRefusesAModelWithoutCollisionDataAndAMissingBrokenModel) {
	// Three corners fewer take one triangle from the cube. It no longer closes, so it can be drawn
	// but gives no collision model.
	meshDescription_t open = CubeMesh();
	open.objects[0].corners.resize(open.objects[0].corners.size() - 3);
	decls.AddFile("models/test/open.obj", WriteOBJ(open));
	// Each refusal is a game error, which drops the room: each has its own.
	EXPECT_EQ(SpawnError({{"classname", "test_moveable"}, {"name", "bad"}, {"model", "models/test/open.obj"}}),
		"axMoveable 'bad': cannot load collision model models/test/open.obj");
	StartAgain();
	// With a "clipmodel" key the error names that model and not the box the definition would show.
	EXPECT_EQ(SpawnError({{"classname", "test_moveable"}, {"name", "bad2"}, {"clipmodel", "models/test/gone.obj"}}),
		"axMoveable 'bad2': cannot load collision model models/test/gone.obj");
	StartAgain();
	// The health makes the prop breakable, which is why its broken model is loaded at spawn. This
	// message also gives the place of the prop.
	EXPECT_EQ(SpawnError({{"classname", "test_moveable"}, {"name", "bad3"}, {"origin", "0 0 40"}, {"health", "5"},
				  {"broken", "models/test/gone.obj"}}),
		"axMoveable 'bad3' at (0 0 40): cannot load broken model 'models/test/gone.obj'");
	StartAgain();
	// Without health it never breaks, so the model is not asked for.
	EXPECT_EQ(SpawnError({{"classname", "test_moveable"}, {"name", "fine"}, {"broken", "models/test/gone.obj"}}), "");
}

TEST_F(MoveableTest, ActivationSteersThePropAlongItsCurveForTheInitialSplineTime) {
	// The curve begins at the prop's own origin, and "nodrop" keeps the prop there until it is
	// activated.
	axMoveable *box = Prop("box", {{"origin", "0 0 16"}, {"nodrop", "1"},
									  {"curve_CatmullRomSpline", "4 ( 0 0 16 20 0 20 40 0 24 60 0 28 )"}});
	// Moves the clock off zero, so the knot checks can tell game time from time since the
	// activation.
	RunUntil(gameLocal.time + 32);
	const int start = gameLocal.time;
	box->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	ASSERT_NE(box->GetStartSpline(), nullptr);
	// This refers to a spline that the prop gives up at the end of the curve, so it must not be
	// used after the last RunUntil.
	const axCurve_Spline<axVec3> &spline = *box->GetStartSpline();
	EXPECT_FLOAT_EQ(spline.GetTime(0), static_cast<float>(start));
	// The initial spline time of 300 ms is shared among the three gaps between four points, 100 ms
	// each.
	EXPECT_FLOAT_EQ(spline.GetTime(1), static_cast<float>(start + 100));
	EXPECT_FLOAT_EQ(spline.GetTime(3), static_cast<float>(start + 300));
	// Along the first step of the curve, in the body's frame.
	axVec3 heading(20, 0, 4);
	heading.Normalize();
	// (20 0 4) has a length of about 20.4, which gives a heading of roughly (0.98 0 0.20). The
	// prop is not turned, so world and body frame agree.
	EXPECT_TRUE(box->GetStartSplineDir().Compare(heading, 0.01f)) << box->GetStartSplineDir().ToString();
	EXPECT_TRUE(box->thinkFlags & THINK_RUN);
	// In steps of 16 ms, 288 is the last frame before the curve's end at 300 and 304 the first one
	// past it.
	RunUntil(start + 288);
	EXPECT_TRUE(box->thinkFlags & THINK_RUN);
	EXPECT_GT(box->GetPhysics()->GetOrigin().x, 30.0f) << "it follows the curve";
	RunUntil(start + 304);
	EXPECT_FALSE(box->thinkFlags & THINK_RUN);
	EXPECT_EQ(box->GetStartSpline(), nullptr);
}

TEST_F(MoveableTest, NoImpactHoldsUntilActivationUnlessItIsNotPushable) {
	// Activation lifts "noimpact" but not "notPushable", so in the two rows with the latter the
	// prop can't be pushed before or after.
	const struct {
		const char *noimpact;
		const char *notPushable;
		bool pushableAtSpawn;
		bool pushableActivated;
	} cases[] = {
		{"0", "0", true, true},
		{"1", "0", false, true},
		{"0", "1", false, false},
		{"1", "1", false, false},
	};
	int n = 0;
	for (const auto &c : cases) {
		const std::string name = "box" + std::to_string(n);
		// The increment belongs here, after the name has used the number: box0 stands at -150,
		// box1 at -75 and so on. The spacing of 75 keeps the 32-unit boxes apart.
		const std::string origin = std::to_string(-150 + 75 * n++) + " 0 0";
		axMoveable *box =
			Prop(name.c_str(), {{"noimpact", c.noimpact}, {"notPushable", c.notPushable}, {"origin", origin.c_str()}});
		EXPECT_EQ(box->GetPhysics()->IsPushable(), c.pushableAtSpawn) << name;
		box->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
		EXPECT_EQ(box->GetPhysics()->IsPushable(), c.pushableActivated) << name;
	}
}

TEST_F(MoveableTest, TheOwnerKeyOwnsTheClipModelAndNonSolidPropsAreCorpses) {
	// Spawned first, so the "owner" name has an entity to refer to.
	axTestEntity *thrower = SpawnTest("thrower", {{"origin", "0 100 16"}});
	axMoveable *box = Prop("box", {{"owner", "thrower"}, {"nonsolid", "1"}});
	EXPECT_EQ(box->GetPhysics()->GetClipModel()->GetOwner(), thrower);
	EXPECT_EQ(box->GetPhysics()->GetContents(), CONTENTS_CORPSE | CONTENTS_RENDERMODEL);
	box->Hide();
	EXPECT_EQ(box->GetPhysics()->GetContents(), 0);
	box->Show();
	// Hiding empties the contents and showing doesn't bring back the corpse bits that a non-solid
	// prop had at its spawn.
	EXPECT_EQ(box->GetPhysics()->GetContents(), 0) << "still non-solid";
	box->ProcessEvent(&EV_IsAtRest);
}

// Two props whose impacts kill each other in one frame each break once, and
// the one removed later is never reached through the other.
TEST_F(MoveableTest, PropsThatKillEachOtherBreakOnceEach) {
	// The keys both props share: with a health of 1, one hit of 5 kills and leaves -4.
	const char *args[][2] = {{"explode", "1"}, {"health", "1"}};
	axMoveable *a = Prop("a", {{args[0][0], args[0][1]}, {args[1][0], args[1][1]}, {"def_damage", "test_damage"}});
	// Naming "a" as its target makes this prop refer to the other one, which is what the removal
	// at the end puts to the test.
	axMoveable *b = Prop("b", {{args[0][0], args[0][1]}, {args[1][0], args[1][1]}, {"def_damage", "test_damage"},
								  {"origin", "40 0 0"}, {"target", "a"}});
	ServiceEvents();
	gameLocal.time = 1000;
	// Head on: each meets the other's face against its motion.
	axTraceResult aHitsB = FloorHit(b->entityNumber);
	// The first prop moves along +x and so meets a face that looks along -x; the second hit is its
	// mirror image.
	aHitsB.c.normal.Set(-1, 0, 0);
	axTraceResult bHitsA = FloorHit(a->entityNumber);
	bHitsA.c.normal.Set(1, 0, 0);
	a->Collide(aHitsB, axVec3(300, 0, 0));
	// The second prop was killed by the hit above but stays in the level for another second, so it
	// can still deal damage.
	b->Collide(bHitsA, axVec3(-300, 0, 0));
	// A third hit in the same frame must change nothing. Health of -9 instead of -4 would mean
	// that a dead prop was hurt again.
	a->Collide(aHitsB, axVec3(300, 0, 0));
	EXPECT_EQ(a->health, -4);
	EXPECT_EQ(b->health, -4);
	EXPECT_FALSE(a->flags.takedamage);
	EXPECT_FALSE(b->flags.takedamage);
	// A second after both deaths the two removals are due in the same call.
	gameLocal.time = 2000;
	ServiceEvents();
	EXPECT_EQ(gameLocal.FindEntity("a"), nullptr);
	EXPECT_EQ(gameLocal.FindEntity("b"), nullptr);
}

TEST_F(MoveableTest, APropFollowingItsCurveSavesAndRestoresToTheSameBytes) {
	axMoveable *box = Prop("box", {{"origin", "0 0 16"}, {"nodrop", "1"}, {"def_damage", "test_damage"},
									  {"curve_CatmullRomSpline", "3 ( 0 0 16 20 0 20 40 0 24 )"}});
	box->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	// Only 64 ms into the curve, so the spline still exists and is part of what gets saved.
	RunUntil(gameLocal.time + 64);
	const axVec3 dir = box->GetStartSplineDir();
	const float firstKnot = box->GetStartSpline()->GetTime(0);
	std::string bytes;
	axMoveable *again = RoundTrip(box, bytes);
	ASSERT_NE(again->GetStartSpline(), nullptr);
	// Knots are absolute game times. If they were shifted by the restore, the prop would jump
	// along its curve.
	EXPECT_FLOAT_EQ(again->GetStartSpline()->GetTime(0), firstKnot);
	EXPECT_EQ(again->GetStartSplineDir(), dir);
	EXPECT_EQ(again->GetPhysics(), &again->GetRigidBody());
	EXPECT_TRUE(again->thinkFlags & THINK_RUN);
	// Saves the copy once more and compares it with the first save.
	EXPECT_EQ(SaveDifference(SaveObjects({again}), bytes), "same");
}

// A client's prop takes the server's body from each snapshot: where it is,
// how it turns and moves, and that it rests once the server's has come to
// rest; its model is placed where the body now stands.
TEST_F(MoveableTest, AClientsPropFollowsTheServersThroughItsSnapshot) {
	axMoveable *server = Prop("server", {{"origin", "0 0 16"}});
	// Starts somewhere else, so that a match below can only come from the snapshot.
	axMoveable *client = Prop("client", {{"origin", "-100 60 16"}});
	RunUntil(gameLocal.time + 500);
	ASSERT_TRUE(server->GetPhysics()->IsAtRest());
	// Struck above its middle: it slides and tips.
	server->GetRigidBody().ApplyImpulse(0, axVec3(-16, 0, 28), axVec3(60000, 0, 0));
	RunUntil(gameLocal.time + 100);
	axPhysics_RigidBody &body = server->GetRigidBody();
	// These two conditions have to hold first: a body at rest, or one that only slides, would
	// leave the velocity checks with nothing to show.
	ASSERT_FALSE(body.IsAtRest());
	ASSERT_GT(body.GetAngularVelocity().Length(), 0.1f);
	EXPECT_LT(ReadSnapshotRecord(client, SnapshotRecord(server)), 8);
	// References to the live bodies, so the checks after the second snapshot see the new state
	// without fetching them again.
	const axPhysics_RigidBody &copy = client->GetRigidBody();
	EXPECT_EQ(copy.GetOrigin(), body.GetOrigin());
	// The origin has to arrive exactly, while the axis is given a small margin for rounding.
	EXPECT_TRUE(copy.GetAxis().Compare(body.GetAxis(), 1e-5f));
	EXPECT_FALSE(copy.IsAtRest());
	// Momenta go in 7 bits of mantissa: within 1/128 of each.
	for (int i = 0; i < 3; i++) {
		// The margin comes from the length of the whole vector and not from the component, so a
		// component near zero is not held to a margin near zero.
		EXPECT_NEAR(copy.GetLinearVelocity()[i], body.GetLinearVelocity()[i], body.GetLinearVelocity().Length() / 128) << i;
		// Twice the linear margin: the turning speed follows from the momentum through the body's
		// inertia and axis, which mixes the errors of the components.
		EXPECT_NEAR(copy.GetAngularVelocity()[i], body.GetAngularVelocity()[i], body.GetAngularVelocity().Length() / 64) << i;
	}
	// Checked without running a frame in between, so reading the snapshot itself has to place the
	// model.
	EXPECT_EQ(client->renderEntity.origin, body.GetOrigin());
	EXPECT_EQ(client->renderEntity.axis, copy.GetAxis());
	RunUntil(gameLocal.time + 3000);
	ASSERT_TRUE(body.IsAtRest());
	// The rest has to be carried by a second snapshot; the first one described a body in motion.
	ReadSnapshotRecord(client, SnapshotRecord(server));
	EXPECT_TRUE(copy.IsAtRest());
	EXPECT_EQ(copy.GetOrigin(), body.GetOrigin());
	EXPECT_EQ(client->renderEntity.origin, body.GetOrigin());
}

} // namespace

namespace {

// Loads the definitions that ship with the game in place of made-up ones, so that a renamed class
// or a broken key shows up here.
class ShippedPropsTest : public axMoveableTest {
protected:
	void SetUp() override {
		decls.AddDeclFile("def/moveable.def", ShippedSourceFile("def/moveable.def"));
		decls.AddDeclFile("def/world2.def", ShippedSourceFile("def/world2.def"));
		// There from the start, as the pak's models are: the level's spawns
		// precache what the definitions name.
		decls.AddFile("models/props/crate.obj", WriteOBJ(CubeMesh()));
		axMoveableTest::SetUp();
	}
};

// Every class the shipped props and world definitions name is one the game
// registers, and a shipped crate spawns with its collision model.
TEST_F(ShippedPropsTest, TheShippedDefinitionsNameRegisteredClasses) {
	for (const char *defName : {"moveable_crate", "moveable_barrel", "moveable_explodingbarrel", "func_splinepath",
			 "func_rotating", "func_bobbing", "func_pendulum", "func_riser", "func_spring", "func_forcefield",
			 "func_shaking", "func_earthquake", "func_beam", "text", "func_activator", "func_liquid",
			 "func_securitycamera"}) {
		// The false asks for null when the definition is missing, so a wrong name fails at the
		// next line instead of ending in an error from the lookup.
		const axDict *def = gameLocal.FindEntityDefDict(defName, false);
		ASSERT_NE(def, nullptr) << defName;
		EXPECT_NE(axClass::FindType(def->GetString("spawnclass")), nullptr) << defName;
	}
	axMoveable *crate = Prop("crate", {}, "moveable_crate");
	// The crate's model is the 32-unit cube, which reaches 16 from its centre.
	EXPECT_EQ(crate->GetPhysics()->GetBounds()[1].x, 16.0f);
}

} // namespace
