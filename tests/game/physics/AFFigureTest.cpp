// Articulated figures falling, swinging, resting, saved and drawn.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/physics/AFConstraint_Contact.h"
#include "tests/game/SaveStreams.h"
#include "tests/game/physics/AFTest.h"
#include "tests/support/NullRenderWorld.h"

namespace {

class AFFigureTest : public axAFTest {
protected:
	void SetUp() override {
		axAFTest::SetUp();
		LoadRoom();
	}
};

TEST_F(AFFigureTest, ChainFallsWithinItsLimitsAndComesToRest) {
	axPhysics_AF *af = Chain(24.0f);
	// A gentle twist on the way down: hard impacts stretch the joints for a
	// few steps, as every body is stopped at the floor on its own.
	af->GetBody(0)->current->spatialVelocity = axVec6(0, 0, 0, 0, 0, 1);
	af->GetBody(4)->current->spatialVelocity = axVec6(0, 0, 0, 1, 0, 0);
	std::vector<const axAFConstraint_Joint *> joints;
	for (const char *name : { "bs1", "bs2", "universal", "hinge" }) {
		joints.push_back(static_cast<const axAFConstraint_Joint *>(af->GetConstraint(name)));
	}
	float worst = 0.0f;
	int frames = 0;
	// Settled within a window and a half of the rest rule after landing (about 0.5 s).
	const int maxFrames = static_cast<int>((0.5f + 10.0f * 1.5f) / 0.016f);
	while (!af->IsAtRest() && frames < maxFrames) {
		Run(af, 1);
		frames++;
		for (const axAFConstraint_Joint *j : joints) {
			worst = std::max(worst, LimitExcess(j));
		}
		for (int i = 0; i < af->GetNumBodies(); i++) {
			ASSERT_GT(af->GetOrigin(i).z, 0.0f) << "frame " << frames;
		}
	}
	EXPECT_LT(worst, 3.0f);
	ASSERT_TRUE(af->IsAtRest()) << frames;
	EXPECT_GE(af->GetRestStartTime(), 0);
	for (int i = 0; i < af->GetNumBodies(); i++) {
		// On the floor, held within the contact depth of 2 above it.
		EXPECT_GE(af->GetOrigin(i).z, 2.9f) << i;
		EXPECT_LE(af->GetOrigin(i).z, 5.5f) << i;
	}
	// Impulses below the threshold leave it resting; one at it wakes it.
	af->ApplyImpulse(2, af->GetOrigin(2), axVec3(0, 0, 499));
	EXPECT_TRUE(af->IsAtRest());
	af->ApplyImpulse(2, af->GetOrigin(2), axVec3(0, 0, 500));
	EXPECT_FALSE(af->IsAtRest());
	EXPECT_EQ(af->GetRestStartTime(), -1);
}

// A push turns body 0's move since the saved state into the push velocity;
// a push of no time divides by nothing and adds no speed.
TEST_F(AFFigureTest, APushGivesBodyZerosMoveAsVelocityAndOneOfNoTimeNone) {
	axPhysics_AF *af = Chain();
	af->SaveState();
	af->Translate(axVec3(1.6f, 0.0f, 0.0f));
	af->Rotate(axRotation(af->GetOrigin(0), axVec3(0, 0, 1), 0.9f));
	af->SetPushed(0);
	af->SetPushed(-16);
	EXPECT_EQ(af->GetPushedLinearVelocity(), axVec3::origin);
	EXPECT_EQ(af->GetPushedAngularVelocity(), axVec3::origin);
	af->SetPushed(16);
	EXPECT_NEAR(af->GetPushedLinearVelocity().x, 100.0f, 1e-2f);
	EXPECT_NEAR(af->GetPushedLinearVelocity().y, 0.0f, 1e-2f);
	// 0.9 degrees in 16 ms about z, in the push's sense of the turn.
	EXPECT_NEAR(std::fabs(af->GetPushedAngularVelocity().z), 0.9f * axMath::DEG2RAD / 0.016f, 1e-3f);
	EXPECT_NEAR(af->GetPushedAngularVelocity().x, 0.0f, 1e-3f);
}

// A figure's clip queries trace each body with the body's own clip mask:
// with the figure's mask cleared, its bodies still meet the floor.
TEST_F(AFFigureTest, ClipQueriesTraceEachBodyWithItsOwnClipMask) {
	axPhysics_AF *af = Chain();
	af->LinkClip();
	af->SetClipMask(0);
	axTraceResult down;
	af->ClipTranslation(down, axVec3(0, 0, -200), nullptr);
	// The lowest body face, 97 above the floor, meets it.
	EXPECT_NEAR(down.fraction * 200.0f, 97.0f, 0.5f);
	EXPECT_NEAR(down.c.normal.z, 1.0f, 1e-3f);
	axTraceResult swung;
	af->ClipRotation(swung, axRotation(axVec3(-80, 128, 0), axVec3(0, 1, 0), 90.0f), nullptr);
	EXPECT_LT(swung.fraction, 1.0f);
}

// A figure colliding with itself, some of its bodies left out of that: a
// body left out meets no body of its figure, also after a body taking part
// let the others taking part back into the clip world.
TEST_F(AFFigureTest, ABodyLeftOutOfSelfCollisionMeetsNoBodyOfItsFigure) {
	axPhysics_AF *af = Figure();
	af->SetSelfCollision(true);
	const axVec3 half(4, 4, 4);
	// In order: out, in, out (resting just above the last), in.
	const struct {
		const char *name;
		axVec3 origin;
		bool in;
	} bodies[] = {
		{ "out0", { -100, 0, 100 }, false },
		{ "in1", { 100, 0, 100 }, true },
		{ "out2", { 0, 0, 108.5f }, false },
		{ "in3", { 0, 0, 100 }, true },
	};
	for (const auto &b : bodies) {
		axAFBody *body = Box(b.name, half, b.origin);
		body->GetClipModel()->SetContents(CONTENTS_SOLID);
		body->SetSelfCollision(b.in);
		af->AddBody(body);
	}
	Wake(af);
	af->LinkClip();
	const int out = af->GetBodyId("out2");
	const axAFBody *under = af->GetBody(af->GetBodyId("in3"));
	for (int frame = 0; frame < 4; frame++) {
		SCOPED_TRACE(frame);
		Run(af, 1);
		axAFConstraint_Contact *contacts[16];
		const int n = af->GetBodyContactConstraints(out, contacts, 16);
		for (int i = 0; i < n; i++) {
			EXPECT_NE(under, contacts[i]->body2);
		}
		// Falling alike, the two stay a half unit apart.
		EXPECT_NEAR(8.5f, af->GetBody(out)->current->origin.z - under->current->origin.z, 0.01f);
	}
}

// Contacts are found a little ahead of a body. One found short of the
// surface must let the body close the gap: held where it was found, the
// body would hang above the floor, and over an edge it would find the
// contact only every other step.
TEST_F(AFFigureTest, ABodyThatFindsTheSurfaceAheadComesDownOntoIt) {
	const struct {
		const char *name;
		axVec3 half;
		float turnAboutX;
		// Where its lowest feature starts, 1.5 over the surface under it.
		axVec3 lowest;
		float surface;
		axContactType feature;
	} cases[] = {
		{ "flat on the floor", axVec3(8, 3, 3), 0.0f, axVec3(100, 100, 1.5f), 0.0f, CONTACT_TRMVERTEX },
		{ "an edge on the floor", axVec3(8, 3, 3), 45.0f, axVec3(-100, 100, 1.5f), 0.0f, CONTACT_TRMVERTEX },
		// A block's top at 64 with its edge at x 32: the box's lowest edge
		// crosses it.
		{ "an edge across a block's edge", axVec3(12, 3, 3), 45.0f, axVec3(24, 0, 65.5f), 64.0f, CONTACT_EDGE },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		const int slot = 1 + 2 * static_cast<int>(&c - cases);
		axPhysics_AF *af = Figure(slot);
		if (c.surface > 0.0f) {
			GiveBox(Spawn<axEntity>(slot + 1, "block"), axBounds(axVec3(-32, -32, 0), axVec3(32, 32, c.surface)), axVec3::origin);
		}
		const axMat3 axis = axRotation(axVec3::origin, axVec3(1, 0, 0), c.turnAboutX).ToMat3();
		// The lowest vertex of the box lies at -(half.y sin + half.z cos) or -half.z.
		const float drop = c.turnAboutX != 0.0f ? c.half.y * std::sqrt(2.0f) : c.half.z;
		axAFBody *body = Box("box", c.half, c.lowest + axVec3(0, 0, drop));
		body->current->axis = axis;
		*body->next = *body->current;
		af->AddBody(body);
		Wake(af);
		bool sawFeature = false;
		float lowest = 0.0f;
		for (int frame = 0; frame < 20; frame++) {
			Run(af, 1);
			for (int i = 0; i < af->GetNumContactConstraints(); i++) {
				sawFeature |= af->GetContactConstraint(i)->GetContact().type == c.feature;
			}
			lowest = LowestPoint(*body);
		}
		EXPECT_TRUE(sawFeature);
		// The clip world keeps it a quarter unit off the surface.
		EXPECT_LT(lowest - c.surface, 0.5f) << lowest;
		EXPECT_GT(lowest - c.surface, 0.0f) << lowest;
	}
}

TEST_F(AFFigureTest, HingePendulumSwingsWithItsPeriod) {
	axPhysics_AF *af = Figure();
	const float length = 50.0f;
	const float start = 5.0f * axMath::DEG2RAD;
	const axVec3 pivot(0, 128, 200);
	axAFBody *bob = Box("bob", axVec3(1, 1, 1), pivot + axVec3(length * std::sin(start), 0, -length * std::cos(start)));
	bob->SetFriction(0.0f, 0.0f, 0.0f);
	af->AddBody(bob);
	auto *hinge = new axAFConstraint_Hinge("pivot", bob, nullptr);
	hinge->SetAnchor(pivot);
	hinge->SetAxis(axVec3(0, 1, 0));
	af->AddConstraint(hinge);
	af->SetComeToRest(false);
	Wake(af);
	std::vector<float> crossings;
	float lastX = bob->current->origin.x - pivot.x;
	float time = 0.0f;
	while (crossings.size() < 9 && time < 20.0f) {
		Run(af, 1);
		time += 0.016f;
		const float x = bob->current->origin.x - pivot.x;
		if ((lastX > 0.0f) != (x > 0.0f)) {
			crossings.push_back(time - 0.016f * x / (x - lastX));
		}
		lastX = x;
	}
	ASSERT_EQ(crossings.size(), 9u);
	const float period = (crossings[8] - crossings[0]) / 4.0f;
	const float g = -gameLocal.gravity.z;
	const float inertia = length * length + 2.0f / 3.0f;  // about the pivot, per unit mass
	const float expected = 2.0f * axMath::PI * std::sqrt(inertia / (g * length));
	EXPECT_NEAR(period, expected, 0.01f * expected);
}

TEST_F(AFFigureTest, SteeringReachesItsAngle) {
	axPhysics_AF *af = Figure();
	af->SetGravity(axVec3(0, 0, 0));
	axAFBody *wheel = Box("wheel", axVec3(4, 4, 1), axVec3(0, 128, 100));
	axAFBody *frame = Box("frame", axVec3(8, 8, 2), axVec3(0, 128, 110), 0.1f);
	af->AddBody(wheel);
	af->AddBody(frame);
	auto *hinge = new axAFConstraint_Hinge("steer", wheel, frame);
	hinge->SetAnchor(axVec3(0, 128, 105));
	hinge->SetAxis(axVec3(0, 0, 1));
	hinge->SetLimit(axVec3(1, 0, 0), 10.0f, axVec3(1, 0, 0));
	hinge->SetSteerAngle(30.0f);
	EXPECT_EQ(hinge->GetConeLimit(), nullptr);
	af->AddConstraint(hinge);
	af->SetComeToRest(false);
	EXPECT_EQ(hinge->GetAngle(), 0.0f);
	Run(af, 60);
	EXPECT_NEAR(hinge->GetAngle(), 30.0f, 0.5f);
	// A bounded speed drives at most that many degrees a step.
	hinge->SetSteerSpeed(2.0f);
	hinge->SetSteerAngle(-30.0f);
	Run(af, 1);
	EXPECT_NEAR(hinge->GetAngle(), 28.0f, 0.5f);
	Run(af, 60);
	EXPECT_NEAR(hinge->GetAngle(), -30.0f, 0.5f);
}

TEST_F(AFFigureTest, JointRecordsRoundTrip) {
	std::unique_ptr<axAFBody> a(Box("a", axVec3(4, 4, 4), axVec3(0, 0, 10)));
	std::unique_ptr<axAFBody> b(Box("b", axVec3(4, 4, 4), axVec3(10, 3, 10)));
	b->current->axis = axRotation(axVec3::origin, axVec3(0, 0, 1), 20.0f).ToMat3();
	axAFConstraint_BallAndSocketJoint bs("bs", a.get(), b.get()), bs2("bs", a.get(), b.get());
	bs.SetAnchor(axVec3(5, 1, 10));
	bs.SetFriction(0.3f);
	bs.SetPyramidLimit(axVec3(1, 0, 0), axVec3(0, 0, 1), 40.0f, 20.0f, axVec3(1, 0, 0));
	bs2.SetPyramidLimit(axVec3(0, 1, 0), axVec3(0, 0, 1), 10.0f, 10.0f, axVec3(0, 1, 0));
	RestoreFrom(bs2, SaveOf(bs));
	EXPECT_EQ(SaveOf(bs2), SaveOf(bs));
	EXPECT_EQ(bs2.GetPyramidLimit()->epsilon, 0.0f);

	axAFConstraint_UniversalJoint u("u", a.get(), b.get()), u2("u", a.get(), b.get());
	u.SetAnchor(axVec3(5, 1, 10));
	u.SetShafts(axVec3(1, 0, 0), axVec3(-1, 0.2f, 0));
	u.SetConeLimit(axVec3(1, 0, 0), 50.0f);
	u2.SetConeLimit(axVec3(0, 1, 0), 10.0f);
	RestoreFrom(u2, SaveOf(u));
	EXPECT_EQ(SaveOf(u2), SaveOf(u));

	axAFConstraint_Hinge h("h", a.get(), b.get()), h2("h", a.get(), b.get());
	h.SetAnchor(axVec3(5, 1, 10));
	h.SetAxis(axVec3(0, 1, 0));
	h.SetSteerAngle(12.0f);
	h.SetSteerSpeed(3.0f);
	RestoreFrom(h2, SaveOf(h));
	EXPECT_EQ(SaveOf(h2), SaveOf(h));
	ASSERT_NE(h2.GetSteering(), nullptr);
	EXPECT_EQ(h2.GetSteering()->steerSpeed, 3.0f);
	// A record of another kind reads into any constraint: the kind is skipped.
	axAFConstraint plain;
	RestoreFrom(plain, ForgedSave([](axSaveGame &save) { save.WriteInt(CONSTRAINT_HINGE); }));
	EXPECT_EQ(plain.GetType(), CONSTRAINT_INVALID);
}

constexpr float MASS_TOTAL = 137.3f;

TEST_F(AFFigureTest, FigureSavedMidFallFallsOnEqual) {
	axPhysics_AF *af = Chain();
	// Masses scaled to a total that their sum then misses by an ulp: a
	// restore keeps them as saved rather than scaling them again.
	af->SetMass(MASS_TOTAL, -1);
	Run(af, 10);
	float sum = 0.0f;
	for (int i = 0; i < af->GetNumBodies(); i++) {
		sum += af->GetMass(i);
	}
	ASSERT_NE(sum, MASS_TOTAL);
	const std::string bytes = ForgedSave([&](axSaveGame &save) { af->Save(&save); });
	axPhysics_AF *copy = Chain(100.0f, 2);
	{
		axMemoryFile file("test.sav", bytes);
		axRestoreGame restore(&file);
		restore.ReadBuildNumber();
		copy->Restore(&restore);
		EXPECT_EQ(file.Tell(), file.Length());
	}
	for (int i = 0; i < af->GetNumBodies(); i++) {
		EXPECT_EQ(af->GetMass(i), copy->GetMass(i)) << i;
	}
	const int time = gameLocal.time;
	Run(af, 20);
	gameLocal.time = time;
	Run(copy, 20);
	for (int i = 0; i < af->GetNumBodies(); i++) {
		EXPECT_EQ(af->GetOrigin(i), copy->GetOrigin(i)) << i;
		EXPECT_EQ(af->GetAxis(i), copy->GetAxis(i)) << i;
	}
	// A figure of another shape refuses the stream.
	axPhysics_AF *other = Figure(3, "other");
	axMemoryFile file("test.sav", bytes);
	axRestoreGame restore(&file);
	restore.ReadBuildNumber();
	EXPECT_THROW(other->Restore(&restore), axException);
}

TEST_F(AFFigureTest, SnapshotRoundTrips) {
	axPhysics_AF *af = Chain();
	Run(af, 5);
	axPhysics_AF *copy = Chain(100.0f, 2);
	Snapshot snap;
	snap.Write(*af);
	snap.Read(*copy);
	EXPECT_EQ(copy->GetState().restStartTime, af->GetState().restStartTime);
	EXPECT_EQ(copy->GetState().activeElapsed, af->GetState().activeElapsed);
	for (int i = 0; i < af->GetNumBodies(); i++) {
		EXPECT_EQ(copy->GetOrigin(i), af->GetOrigin(i));
		EXPECT_TRUE(copy->GetAxis(i).Compare(af->GetAxis(i), 1e-5f)) << i;
		const axVec3 v = af->GetLinearVelocity(i);
		EXPECT_TRUE(copy->GetLinearVelocity(i).Compare(v, 1e-3f * std::max(1.0f, v.Length()))) << i;
	}
}

TEST_F(AFFigureTest, TimingsPrintTheirLines) {
	axPhysics_AF *af = Chain();
	Run(af, 1);
	af_showTimings.SetInteger(1);
	common->Clear();
	Run(af, 1);
	EXPECT_EQ(common->printed, "     ragdoll: t 0 pc 15, 0 ac  0 0 lcp 0 cd 0\n");
	af_showTimings.SetInteger(2);
	common->Clear();
	Run(af, 1);
	// A second figure of the same frame prints nothing.
	af->Evaluate(16, gameLocal.time);
	EXPECT_EQ(common->printed, "af 1: t 0 pc 15, 0 ac  0 0 lcp 0 cd 0\n");
}

TEST_F(AFFigureTest, BrokenStepsRestTheFigure) {
	axPhysics_AF *af = Chain();
	Run(af, 2);
	const axVec3 origin = af->GetOrigin(0);
	common->Clear();
	af->GetBody(0)->current->externalForce[2] = std::numeric_limits<float>::quiet_NaN();
	Run(af, 1);
	EXPECT_EQ(common->warnings,
		std::vector<std::string>{ "articulated figure has an invalid state for entity 'ragdoll' type 'axEntity'" });
	EXPECT_TRUE(af->IsAtRest());
	EXPECT_EQ(af->GetOrigin(0), origin);
	// Leaving the world.
	axPhysics_AF *lost = Figure(2, "lost");
	lost->AddBody(Box("far", axVec3(4, 4, 4), axVec3(0, 128, 100)));
	lost->Translate(axVec3(0, 0, 4000));
	Wake(lost);
	common->Clear();
	Run(lost, 1);
	ASSERT_EQ(common->warnings.size(), 1u);
	EXPECT_EQ(common->warnings[0].rfind(
				  "articulated figure moved outside world bounds for entity 'lost' type 'axEntity' at (0 128 ", 0),
		0u)
		<< common->warnings[0];
	EXPECT_TRUE(lost->IsAtRest());
}

}

namespace {

// The debug outline of a clip model seen from a point: the edges of its
// trace model that bound it, drawn in the world.
TEST_F(AFFigureTest, ATraceModelsSilhouetteIsDrawnAsArrowsRoundItsOutline) {
	axTableRenderWorld world;
	gameLocal.gameRenderWorld = &world;
	axTraceModel trm;
	// 16 long along its own x, turned to lie along the world's y.
	trm.SetupBox(axBounds(axVec3(-8, -4, -2), axVec3(8, 4, 2)));
	axClipModel box(trm);
	box.Link(gameLocal.clip, gameLocal.entities[ENTITYNUM_WORLD], 0, axVec3(100, 0, 0),
		axAngles(0, 90, 0).ToMat3());
	const struct {
		const char *what;
		axVec3 from;
		size_t edges;
	} cases[] = {
		{ "facing one side", axVec3(1000, 0, 0), 4 },
		{ "across a corner", axVec3(1000, 1000, 1000), 6 },
	};
	for (const auto &c : cases) {
		world.arrows.clear();
		axPhysics_AF::DrawTraceModelSilhouette(c.from, &box);
		ASSERT_EQ(world.arrows.size(), c.edges) << c.what;
		// Each corner of the outline ends two of its edges.
		std::vector<axVec3> ends;
		for (const auto &a : world.arrows) {
			ends.push_back(a.start);
			ends.push_back(a.end);
		}
		for (const axVec3 &p : ends) {
			const auto same = std::count_if(ends.begin(), ends.end(), [&p](const axVec3 &q) { return p.Compare(q, 1e-3f); });
			EXPECT_EQ(same, 2) << c.what << " " << p.ToString();
			EXPECT_NEAR((p - axVec3(100, 0, 0)).Length(), std::sqrt(84.0f), 1e-3f) << c.what;
			if (c.edges == 4) {
				EXPECT_NEAR(p.x, 104.0f, 1e-3f) << c.what;
				EXPECT_NEAR(std::fabs(p.y), 8.0f, 1e-3f) << c.what;
			}
		}
	}
	// A clip model without a trace model has no outline to draw.
	world.arrows.clear();
	axClipModel none;
	axPhysics_AF::DrawTraceModelSilhouette(axVec3(1000, 0, 0), &none);
	EXPECT_TRUE(world.arrows.empty());
	box.Unlink();
	gameLocal.gameRenderWorld = nullptr;
}

}
