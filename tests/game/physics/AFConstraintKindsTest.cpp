// The figures' constraints: welds, springs, sliders, planes and suspensions.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/physics/AFConstraint_Fixed.h"
#include "game/physics/AFConstraint_Slider.h"
#include "game/physics/AFConstraint_Spring.h"
#include "game/physics/AFConstraint_Suspension.h"
#include "tests/game/physics/AFTest.h"
#include "tests/support/NullRenderWorld.h"

namespace {

const float invStep = 1.0f / 0.016f;
const float k = 0.5f * invStep;

// body's origin in the space of ref.
axVec3 OffsetIn(const axAFBody *body, const axAFBody *ref) {
	return axAFMath::ToBody(ref->current->axis, body->current->origin - ref->current->origin);
}

axMat3 AxisIn(const axAFBody *body, const axAFBody *ref) {
	return body->current->axis * ref->current->axis.Transpose();
}

float Bias(const axAFConstraint &c, int row) {
	return c.bias1[row];
}

class AFConstraintKindsTest : public axAFTest {
protected:
	void SetUp() override {
		axAFTest::SetUp();
		LoadRoom();
	}
	void TearDown() override {
		af_showConstraints.SetBool(false);
		gameLocal.gameRenderWorld = nullptr;
		axAFTest::TearDown();
	}
	// A box turned about a direction, its next state the same.
	static axAFBody *TurnedBox(const char *name, const axVec3 &half, const axVec3 &origin, const axVec3 &about,
		float degrees) {
		axAFBody *b = Box(name, half, origin);
		axVec3 unit = about;
		unit.Normalize();
		b->current->axis = axRotation(axVec3::origin, unit, degrees).ToMat3();
		*b->next = *b->current;
		return b;
	}
};

// Welded bodies fall, are struck off their centre and turn, and keep the
// pose they were welded in; a weld to the world holds its body where it
// stood. Neither collides with what it is welded to: the two boxes overlap
// and the welded box lies half in the floor, and neither finds a contact.
// The rows hold the velocities exactly; what a step's turn moves beyond
// that (half of w² r dt²) is only corrected in the next steps, so the blow
// turns the pair by a fraction of a radian a second, as a hit on a
// figure does: spun at 100 rad/s (1.5 rad a step), welded bodies stand
// units apart.
TEST_F(AFConstraintKindsTest, WeldsKeepTheirBodiesInTheMeasuredPose) {
	for (const bool toWorld : { false, true }) {
		SCOPED_TRACE(toWorld ? "welded to the world" : "welded to a body");
		axPhysics_AF *af = Figure(toWorld ? 3 : 1);
		const float density = toWorld ? 0.01f : 2.0f;
		axAFBody *a = Box("a", axVec3(8, 3, 3), axVec3(0, 100, toWorld ? 1.0f : 200.0f), density);
		axAFBody *b = Box("b", axVec3(3, 3, 8), axVec3(10, 100, toWorld ? 2.0f : 206.0f), density);
		b->current->axis = axRotation(axVec3::origin, axVec3(0, 1, 1) * axMath::InvSqrt(2.0f), 30.0f).ToMat3();
		*b->next = *b->current;
		af->AddBody(b);
		if (!toWorld) {
			af->AddBody(a);
		} else {
			delete a;
		}
		auto *weld = new axAFConstraint_Fixed("weld", b, toWorld ? nullptr : a);
		af->AddConstraint(weld);
		weld->Evaluate(invStep);
		for (int i = 0; i < 6; i++) {
			EXPECT_NEAR(Bias(*weld, i), 0.0f, 1e-4f) << "measured where they stand, row " << i;
		}
		const axVec3 start = b->current->origin;
		const axMat3 startAxis = b->current->axis;
		const axVec3 offset = toWorld ? axVec3::origin : OffsetIn(b, a);
		const axMat3 relative = toWorld ? axMat3::identity : AxisIn(b, a);
		Wake(af);
		Run(af, 20);
		af->ApplyImpulse(0, af->GetOrigin(0) + axVec3(0, 0, toWorld ? 2.0f : 8.0f), axVec3(0, toWorld ? 600.0f : 4000.0f, 0));
		for (int frame = 0; frame < 12; frame++) {
			Run(af, 1);
			EXPECT_EQ(af->GetNumContactConstraints(), 0) << frame;
		}
		if (toWorld) {
			EXPECT_LT((b->current->origin - start).Length(), 1e-3f) << b->current->origin.ToString();
			EXPECT_TRUE(b->current->axis.Compare(startAxis, 1e-3f));
		} else {
			EXPECT_LT(a->current->origin.z, 160.0f);
			EXPECT_FALSE(a->current->axis.Compare(axMat3::identity, 1e-2f)) << "the blow turned the pair";
			EXPECT_LT((OffsetIn(b, a) - offset).Length(), 1e-3f) << OffsetIn(b, a).ToString();
			EXPECT_TRUE(AxisIn(b, a).Compare(relative, 1e-3f));
		}
	}
}

// A weld's rows as the bodies stand: its correction is clamped, a new body1
// is measured where it stands, and a weld to a body ignores the figure's
// moves while a weld to the world moves with them.
TEST_F(AFConstraintKindsTest, WeldRowsMeasureAndClamp) {
	axPhysics_AF *af = Figure();
	axAFBody *a = Box("a", axVec3(3, 3, 3), axVec3(0, 0, 40));
	axAFBody *b = TurnedBox("b", axVec3(3, 3, 3), axVec3(20, 0, 40), axVec3(0, 0, 1), 40.0f);
	axAFBody *c = Box("c", axVec3(3, 3, 3), axVec3(-20, 5, 40));
	af->AddBody(a);
	af->AddBody(b);
	af->AddBody(c);
	auto *world = new axAFConstraint_Fixed("world", a, nullptr);
	auto *pair = new axAFConstraint_Fixed("pair", b, a);
	af->AddConstraint(world);
	af->AddConstraint(pair);
	a->current->origin.x += 600.0f;
	world->Evaluate(2.0f);
	EXPECT_FLOAT_EQ(Bias(*world, 0), 256.0f);
	a->current->origin.x -= 1200.0f;
	world->Evaluate(2.0f);
	EXPECT_FLOAT_EQ(Bias(*world, 0), -256.0f);
	a->current->origin.x += 600.0f;

	// Moved apart, then given a new body1: the pose is measured anew.
	b->current->origin.y += 7.0f;
	pair->Evaluate(invStep);
	EXPECT_NEAR(Bias(*pair, 1), 7.0f * k, 1e-3f);
	pair->SetBody1(c);
	pair->Evaluate(invStep);
	for (int i = 0; i < 6; i++) {
		EXPECT_NEAR(Bias(*pair, i), 0.0f, 1e-4f) << i;
	}

	const axRotation turn(axVec3(0, 0, 40), axVec3(0, 0, 1), 90.0f);
	const axVec3 pairOffset = pair->offset;
	pair->Translate(axVec3(5, 0, 0));
	pair->Rotate(turn);
	EXPECT_EQ(pair->offset, pairOffset);
	world->Translate(axVec3(5, 0, 0));
	world->Rotate(turn);
	EXPECT_TRUE(world->offset.Compare(axVec3(5, 0, 0) * turn.ToMat3() + axVec3(0, 0, 40), 1e-4f))
		<< world->offset.ToString();
	EXPECT_TRUE(world->relativeAxis.Compare(turn.ToMat3(), 1e-5f));
}

// The spring's force on its two ends as a figure step gives it:
// it grows with the square of the stretch or compression, damping takes
// from it, and only outside minLength ... maxLength is there a row, pushing
// back towards the range.
TEST_F(AFConstraintKindsTest, SpringForcesAndLimitRows) {
	const struct {
		const char *name;
		float length;
		float stretch, compress, damping, rest, minLength, maxLength;
		float opening;  // body2's speed away from body1
		bool toWorld;
		float force;    // on body1, towards body2
		int rows;
		float excess;   // of the limit row, signed: + too long, - too short
		bool toMaster;  // the figure hangs from a master, which takes body2's part
	} cases[] = {
		{ "stretched", 13, 2, 1, 0, 10, 0, 0, 0, false, 18, 0, 0, false },
		{ "compressed", 7, 1, 3, 0, 10, 0, 0, 0, false, -27, 0, 0, false },
		{ "at its rest length only the damping acts", 10, 1, 1, 2, 10, 0, 0, 5, false, 1, 0, 0, false },
		{ "damping takes from the stretch", 13, 2, 1, 2, 10, 0, 0, 13, false, 16, 0, 0, false },
		{ "no constant no force", 13, 0, 1, 0, 10, 0, 0, 0, false, 0, 0, 0, false },
		{ "inside its range", 10, 1, 1, 0, 10, 8, 12, 0, false, 0, 0, 0, false },
		{ "past its maximum", 13, 2, 1, 0, 10, 8, 12, 0, false, 18, 1, 1, false },
		{ "short of its minimum", 7, 1, 3, 0, 10, 8, 12, 0, false, -27, 1, -1, false },
		{ "maxLength 0 is no limit", 1000, 0, 0, 0, 10, 0, 0, 0, false, 0, 0, 0, false },
		{ "to the world", 13, 2, 1, 0, 10, 0, 12, 0, true, 18, 1, 1, false },
		{ "to the master", 13, 2, 1, 0, 10, 0, 0, 0, true, 18, 0, 0, true },
		// No direction to push along: nothing, where normalising gave NaN.
		{ "ends that meet", 0, 1, 1, 1, 10, 8, 0, 0, false, 0, 0, 0, false },
	};
	int slot = 1;
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		axPhysics_AF *af = Figure(slot++);
		const axVec3 dir = axVec3(3, 4, 0) * 0.2f;
		const axVec3 p1(0, 0, 100), p2 = p1 + c.length * dir;
		axAFBody *a = TurnedBox("a", axVec3(2, 2, 2), p1 - axVec3(0, 0, 1), axVec3(1, 0, 0), 25.0f);
		axAFBody *b = Box("b", axVec3(2, 2, 2), p2 + axVec3(1, 0, 0));
		af->AddBody(a);
		af->AddBody(b);
		b->current->spatialVelocity = axVec6(c.opening * dir.x, c.opening * dir.y, 0, 0, 0, 0);
		if (c.toMaster) {
			af->SetMaster(Spawn<axEntity>(slot++, "master"), false);
		}
		auto *spring = new axAFConstraint_Spring("spring", a, c.toWorld ? nullptr : b);
		spring->SetAnchor(p1, p2);
		spring->SetSpring(c.stretch, c.compress, c.damping, c.rest);
		spring->SetLimit(c.minLength, c.maxLength);
		af->AddConstraint(spring);
		spring->Evaluate(invStep);
		const axVec6 &f1 = a->current->externalForce;
		const axVec6 &f2 = b->current->externalForce;
		const axVec3 force1(f1[0], f1[1], f1[2]), torque1(f1[3], f1[4], f1[5]);
		EXPECT_TRUE(force1.Compare(c.force * dir, 1e-3f)) << force1.ToString();
		// At the anchor, one unit over the box's centre.
		EXPECT_TRUE(torque1.Compare(axVec3(0, 0, 1).Cross(c.force * dir), 1e-3f)) << torque1.ToString();
		const float other = c.toWorld ? 0.0f : -c.force;
		EXPECT_TRUE(axVec3(f2[0], f2[1], f2[2]).Compare(other * dir, 1e-3f));
		if (c.toMaster) {
			// The master stands at the world's origin, the anchor at p2.
			const axVec6 &fm = af->GetMasterBody()->current->externalForce;
			EXPECT_TRUE(axVec3(fm[0], fm[1], fm[2]).Compare(-c.force * dir, 1e-3f));
			EXPECT_TRUE(axVec3(fm[3], fm[4], fm[5]).Compare(p2.Cross(-c.force * dir), 1e-2f));
		}
		ASSERT_EQ(spring->Rows(), c.rows);
		if (c.rows == 0) {
			continue;
		}
		const axVec3 push = c.excess > 0 ? dir : -dir;
		const axVec3 arm(0, 0, 1);
		for (int i = 0; i < 3; i++) {
			EXPECT_NEAR(spring->jacobian1[0][i], push[i], 1e-5f) << i;
			EXPECT_NEAR(spring->jacobian1[0][3 + i], arm.Cross(push)[i], 1e-5f) << i;
			const float j2 = c.toWorld ? 0.0f : -push[i];
			const float j2a = c.toWorld ? 0.0f : -(axVec3(-1, 0, 0).Cross(push))[i];
			EXPECT_NEAR(spring->jacobian2[0][i], j2, 1e-5f) << i;
			EXPECT_NEAR(spring->jacobian2[0][3 + i], j2a, 1e-5f) << i;
		}
		EXPECT_NEAR(Bias(*spring, 0), -k * std::fabs(c.excess), 1e-3f);
		EXPECT_EQ(spring->lowerBound[0], 0.0f);
		EXPECT_EQ(spring->upperBound[0], axMath::INFINITY_VALUE);
	}
}

// Stepped: a box on a spring to the world, placed where the spring carries
// its weight, stays there; dropped on a weak spring, it falls no further
// than the spring's maximum length.
TEST_F(AFConstraintKindsTest, SpringsCarryAndCatchTheirBodies) {
	const axVec3 top(0, 0, 150);
	for (const bool caught : { false, true }) {
		SCOPED_TRACE(caught ? "caught at its maximum length" : "carried at its stretch");
		axPhysics_AF *af = Figure(caught ? 3 : 1);
		axAFBody *probe = Box("probe", axVec3(8, 3, 3), axVec3::origin);
		const float weight = probe->mass * -gameLocal.gravity.z;
		delete probe;
		const float stiffness = 60.0f, rest = 10.0f;
		const float stretch = caught ? 0.0f : std::sqrt(weight / stiffness);
		axAFBody *body = Box("body", axVec3(8, 3, 3), top - axVec3(0, 0, rest + stretch + 3.0f));
		af->AddBody(body);
		auto *spring = new axAFConstraint_Spring("spring", body, nullptr);
		spring->SetAnchor(body->current->origin + axVec3(0, 0, 3), top);
		spring->SetSpring(caught ? 0.5f : stiffness, 1.0f, 0.0f, rest);
		spring->SetLimit(0.0f, caught ? 30.0f : 0.0f);
		af->AddConstraint(spring);
		af->SetComeToRest(false);
		Wake(af);
		float longest = 0.0f;
		for (int frame = 0; frame < 60; frame++) {
			Run(af, 1);
			longest = std::max(longest, (top - body->current->origin).Length() - 3.0f);
		}
		if (caught) {
			// Caught within the step it passes the length, then held there.
			EXPECT_LT(longest, 31.0f);
			EXPECT_NEAR((top - body->current->origin).Length() - 3.0f, 30.0f, 0.1f);
		} else {
			EXPECT_NEAR(longest, rest + stretch, 0.5f);
		}
	}
}

// A slider's rows as its bodies move: nothing to correct where it was
// built, nothing along its axis, a sideways move and a turn corrected in
// their own rows, and every correction clamped.
TEST_F(AFConstraintKindsTest, SliderRowsCorrectWhatLeavesItsAxis) {
	axPhysics_AF *af = Figure();
	axAFBody *a = TurnedBox("a", axVec3(3, 3, 3), axVec3(0, 0, 40), axVec3(1, 1, 0), 35.0f);
	axAFBody *b = TurnedBox("b", axVec3(3, 3, 3), axVec3(20, 0, 40), axVec3(0, 0, 1), 60.0f);
	af->AddBody(a);
	af->AddBody(b);
	auto *pair = new axAFConstraint_Slider("pair", b, a);
	auto *world = new axAFConstraint_Slider("world", a, nullptr);
	const axVec3 axis = axVec3(1, 2, 2) * (1.0f / 3.0f);
	pair->SetAxis(axis * 5.0f);
	world->SetAxis(axis);
	af->AddConstraint(pair);
	af->AddConstraint(world);
	ASSERT_EQ(pair->Rows(), 5);
	axVec3 e1, e2;
	axAFMath::Perpendiculars(axis, e1, e2);
	const auto expectBias = [&](axAFConstraint_Slider *s, const float (&want)[5], const char *what) {
		s->Evaluate(invStep);
		for (int i = 0; i < 5; i++) {
			EXPECT_NEAR(Bias(*s, i), want[i], 1e-3f) << what << " row " << i;
		}
	};
	expectBias(pair, { 0, 0, 0, 0, 0 }, "where it was built");
	b->current->origin += 12.0f * axis;
	expectBias(pair, { 0, 0, 0, 0, 0 }, "moved along its axis");
	const axVec3 sideways = 0.5f * e1 - 0.25f * e2;
	a->current->origin += sideways;
	expectBias(world, { 0, 0, 0, k * 0.5f, -k * 0.25f }, "moved across its axis");
	a->current->origin -= sideways;
	const axMat3 built = a->current->axis;
	a->current->axis = built * axRotation(axVec3::origin, axVec3(0, 0, 1), 10.0f).ToMat3();
	world->Evaluate(invStep);
	const axVec3 angular(Bias(*world, 0), Bias(*world, 1), Bias(*world, 2));
	EXPECT_NEAR(angular.Length(), k * 10.0f * axMath::DEG2RAD, 1e-3f);
	EXPECT_NEAR(std::fabs(angular.z), angular.Length(), 1e-3f) << angular.ToString();
	a->current->axis = built;
	a->current->origin += 1000.0f * e1;
	world->Evaluate(invStep);
	EXPECT_FLOAT_EQ(Bias(*world, 3), 256.0f);
	a->current->origin -= 1000.0f * e1;
	// A slider on a body ignores the figure's moves.
	const axVec3 offset = pair->offset;
	pair->Translate(axVec3(4, 0, 0));
	pair->Rotate(axRotation(axVec3::origin, axVec3(0, 0, 1), 30.0f));
	EXPECT_EQ(pair->offset, offset);
}

// Stepped: body1 falls down a slanted slider to the world, or slides on a
// body that falls and is struck off its centre; struck itself, it keeps to
// the axis without turning.
TEST_F(AFConstraintKindsTest, SlidersKeepBody1OnTheAxisWithoutTurning) {
	for (const bool toWorld : { true, false }) {
		SCOPED_TRACE(toWorld ? "on the world" : "on a body");
		axPhysics_AF *af = Figure(toWorld ? 1 : 3);
		axAFBody *base = TurnedBox("base", axVec3(8, 3, 3), axVec3(0, 100, 160), axVec3(1, 0, 0), 20.0f);
		axAFBody *slide = Box("slide", axVec3(3, 3, 3), axVec3(0, 100, 150));
		// Heavy, so that the blow turns the pair gently (see the welds).
		for (axAFBody *body : { base, slide }) {
			body->SetDensity(toWorld ? 0.01f : 2.0f);
		}
		af->AddBody(slide);
		if (toWorld) {
			delete base;
		} else {
			af->AddBody(base);
		}
		const axVec3 axis = axVec3(1, 0, -1) * axMath::InvSqrt(2.0f);
		auto *slider = new axAFConstraint_Slider("slider", slide, toWorld ? nullptr : base);
		slider->SetAxis(axis);
		af->AddConstraint(slider);
		const axVec3 start = slide->current->origin;
		const axVec3 offset = toWorld ? axVec3::origin : OffsetIn(slide, base);
		const axVec3 localAxis = toWorld ? axis : axAFMath::ToBody(base->current->axis, axis);
		const axMat3 relative = toWorld ? slide->current->axis : AxisIn(slide, base);
		Wake(af);
		Run(af, 10);
		af->ApplyImpulse(0, af->GetOrigin(0) + axVec3(0, 3, 3), axVec3(300, 600, 0));
		if (!toWorld) {
			af->ApplyImpulse(1, af->GetOrigin(1) + axVec3(8, 0, 3), axVec3(0, 3000, 0));
		}
		Run(af, 20);
		if (toWorld) {
			const axVec3 moved = slide->current->origin - start;
			EXPECT_GT(moved * axis, 5.0f) << "it slid down";
			EXPECT_LT((moved - (moved * axis) * axis).Length(), 1e-2f) << moved.ToString();
			EXPECT_TRUE(slide->current->axis.Compare(relative, 1e-3f));
		} else {
			const axVec3 moved = OffsetIn(slide, base) - offset;
			EXPECT_LT((moved - (moved * localAxis) * localAxis).Length(), 1e-2f) << moved.ToString();
			EXPECT_TRUE(AxisIn(slide, base).Compare(relative, 1e-3f));
			EXPECT_FALSE(base->current->axis.Compare(axRotation(axVec3::origin, axVec3(1, 0, 0), 20.0f).ToMat3(), 1e-2f))
				<< "the blow turned the base";
		}
	}
}

// One row holds a point of body1 on a plane: a point a unit off it is
// brought onto it, and the body slides along it freely. A line has no rows.
TEST_F(AFConstraintKindsTest, PlaneHoldsAPointOnItAndALineHasNoRows) {
	axPhysics_AF *af = Figure();
	axAFBody *body = Box("body", axVec3(4, 4, 4), axVec3(0, 100, 100));
	af->AddBody(body);
	auto *plane = new axAFConstraint_Plane("plane", body, nullptr);
	const axVec3 normal = axVec3(0, 1, 2) * axMath::InvSqrt(5.0f);
	const axVec3 corner(4, 104, 104);
	plane->SetPlane(normal * 3.0f, corner);
	af->AddConstraint(plane);
	ASSERT_EQ(plane->Rows(), 1);
	plane->Evaluate(invStep);
	EXPECT_EQ(Bias(*plane, 0), 0.0f) << "its point on the plane";
	body->current->origin += normal;
	*body->next = *body->current;
	plane->Evaluate(invStep);
	EXPECT_NEAR(Bias(*plane, 0), k, 1e-3f);
	for (int i = 0; i < 3; i++) {
		EXPECT_NEAR(plane->jacobian1[0][i], normal[i], 1e-6f);
		EXPECT_NEAR(plane->jacobian1[0][3 + i], axVec3(4, 4, 4).Cross(normal)[i], 1e-5f);
	}
	// Held at its centre, which the weight does not turn about, a unit off
	// the plane.
	plane->SetPlane(normal, body->current->origin);
	body->current->origin += normal;
	*body->next = *body->current;
	const auto height = [&] { return normal * (body->current->origin - plane->anchor2); };
	af->SetComeToRest(false);
	Wake(af);
	Run(af, 30);
	EXPECT_LT(std::fabs(height()), 1e-2f) << height();
	const float x = body->current->origin.x;
	af->ApplyImpulse(0, body->current->origin, axVec3(500, 0, 0));
	Run(af, 10);
	EXPECT_GT(body->current->origin.x - x, 1.0f) << "it slides along the plane";
	EXPECT_LT(std::fabs(height()), 1e-2f) << height();

	axAFConstraint_Line line;
	EXPECT_EQ(line.Rows(), 0);
	EXPECT_EQ(line.GetType(), CONSTRAINT_INVALID);
}

class AFSuspensionTest : public AFConstraintKindsTest {
protected:
	// A wheel 2 units round under the chassis: attached 10 below its centre
	// and swept from 2 above that to 12 below it.
	axAFConstraint_Suspension *Wheel(axPhysics_AF *af, axAFBody *chassis, const axVec3 &at, float kCompress,
		float damping) {
		axTraceModel trm;
		trm.SetupBox(axBounds(axVec3(-2, -2, -2), axVec3(2, 2, 2)));
		wheels.push_back(std::make_unique<axClipModel>(trm));
		auto *s = new axAFConstraint_Suspension;
		s->Setup(axStr::FormatRotating("wheel%d", af->GetNumConstraints()), chassis,
			chassis->current->origin + at * chassis->current->axis, chassis->current->axis, wheels.back().get());
		s->SetSuspension(2.0f, 12.0f, kCompress, damping, 0.5f);
		af->AddConstraint(s);
		return s;
	}
	void TearDown() override {
		figures.clear();
		wheels.clear();
		AFConstraintKindsTest::TearDown();
	}
	std::vector<std::unique_ptr<axClipModel>> wheels;
};

// The wheel's rows as its sweep finds the ground: none in the air; on the
// ground a one-sided spring capped by kCompress c² less the damping, grip
// boxed by the spring's row, and with the motor a drive to its velocity
// within its force.
TEST_F(AFSuspensionTest, RowsFollowTheSweep) {
	const struct {
		const char *name;
		float height;   // of the chassis centre
		float falling;  // its downward speed
		bool motor;
		float steer;
		int rows;
	} cases[] = {
		{ "in the air", 200.0f, 0.0f, false, 0.0f, 0 },
		{ "on the ground", 16.0f, 0.0f, false, 0.0f, 2 },
		{ "landing", 16.0f, 80.0f, false, 0.0f, 2 },
		// Damping beyond the spring's force: no push, never a bound below 0.
		{ "landing hard", 16.0f, 8000.0f, false, 0.0f, 2 },
		{ "driven and steered", 16.0f, 0.0f, true, 30.0f, 3 },
	};
	int slot = 1;
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		axPhysics_AF *af = Figure(slot++);
		axAFBody *chassis = TurnedBox("chassis", axVec3(16, 8, 4), axVec3(0, 0, c.height), axVec3(0, 0, 1), 90.0f);
		chassis->current->spatialVelocity = axVec6(0, 0, -c.falling, 0, 0, 0);
		af->AddBody(chassis);
		axAFConstraint_Suspension *s = Wheel(af, chassis, axVec3(0, 0, -10), 50.0f, 3.0f);
		s->EnableMotor(c.motor);
		s->SetMotorVelocity(40.0f);
		s->SetMotorForce(900.0f);
		s->SetSteerAngle(c.steer);
		s->Evaluate(invStep);
		ASSERT_EQ(s->Rows(), c.rows);
		const axTraceResult &trace = s->GetTrace();
		const axVec3 origin = chassis->current->origin;
		EXPECT_TRUE(s->GetWheelOrigin().Compare(trace.endpos, 1e-3f)) << s->GetWheelOrigin().ToString();
		if (c.rows == 0) {
			EXPECT_EQ(trace.fraction, 1.0f);
			continue;
		}
		const axVec3 start = origin + axVec3(0, 0, -8);
		const float travel = 14.0f * trace.fraction, compression = 14.0f - travel;
		EXPECT_NEAR(travel, start.z - trace.endpos.z, 1e-3f);
		EXPECT_GT(compression, 1.0f);
		const float speed = c.falling * (start.z - trace.endpos.z);
		const float force = 50.0f * compression * compression - 3.0f * speed / (travel * travel + 1.0f);
		const axVec3 n = trace.c.normal;
		const axVec3 r = trace.c.point - origin;
		const axMat3 wheel = axRotation(axVec3::origin, axVec3(0, 0, 1), 90.0f + c.steer).ToMat3();
		const axVec3 rows[3][2] = { { n, r.Cross(n) }, { wheel[1], r.Cross(wheel[1]) },
			{ -wheel[0], -r.Cross(wheel[0]) } };
		for (int row = 0; row < c.rows; row++) {
			for (int i = 0; i < 3; i++) {
				EXPECT_NEAR(s->jacobian1[row][i], rows[row][0][i], 1e-4f) << row << " " << i;
				EXPECT_NEAR(s->jacobian1[row][3 + i], rows[row][1][i], 1e-3f) << row << " " << i;
			}
		}
		EXPECT_NEAR(Bias(*s, 0), -compression, 1e-4f);
		EXPECT_EQ(s->lowerBound[0], 0.0f);
		EXPECT_NEAR(s->upperBound[0], std::max(0.0f, force), 1e-2f);
		if (c.falling > 1000.0f) {
			EXPECT_LT(force, 0.0f);
		}
		EXPECT_EQ(s->boxIndex[0], -1);
		EXPECT_EQ(Bias(*s, 1), 0.0f);
		EXPECT_EQ(s->boxConstraint, s);
		EXPECT_EQ(s->boxIndex[1], 0);
		EXPECT_FLOAT_EQ(s->upperBound[1], 0.5f);
		EXPECT_FLOAT_EQ(s->lowerBound[1], -0.5f);
		if (c.motor) {
			EXPECT_EQ(Bias(*s, 2), 40.0f);
			EXPECT_EQ(s->lowerBound[2], -900.0f);
			EXPECT_EQ(s->upperBound[2], 900.0f);
			EXPECT_EQ(s->boxIndex[2], -1);
			s->EnableMotor(false);
			s->Evaluate(invStep);
			EXPECT_EQ(s->Rows(), 2) << "the motor turned off";
		}
	}
	// A wheel never set up sweeps nothing.
	axAFConstraint_Suspension bare;
	bare.body1 = figures[0]->GetBody(0);
	bare.Evaluate(invStep);
	EXPECT_EQ(bare.Rows(), 0);
}

// Stepped: a chassis on four wheels settles where the springs carry its
// weight; without a spring force its tyres grip nothing; driven, it reaches
// the motors' velocity, or gains speed no faster than their force allows.
TEST_F(AFSuspensionTest, AChassisOnFourWheelsRestsAndIsDriven) {
	const struct {
		const char *name;
		float kCompress;
		float sliding;
		float motorForce;
	} cases[] = {
		{ "sprung", 400.0f, 0.0f, 0.0f },
		{ "without spring force", 0.0f, 30.0f, 0.0f },
		{ "driven", 400.0f, 0.0f, 1e6f },
		{ "driven within its force", 400.0f, 0.0f, 200.0f },
	};
	int slot = 1;
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		axPhysics_AF *af = Figure(slot++);
		axAFBody *chassis = Box("chassis", axVec3(16, 8, 4), axVec3(0, 0, 20));
		af->AddBody(chassis);
		const float weight = chassis->mass * -gameLocal.gravity.z;
		std::vector<axAFConstraint_Suspension *> four;
		for (const axVec3 &at : { axVec3(12, 6, -10), axVec3(12, -6, -10), axVec3(-12, 6, -10), axVec3(-12, -6, -10) }) {
			four.push_back(Wheel(af, chassis, at, c.kCompress, 500.0f));
		}
		af->SetComeToRest(false);
		Wake(af);
		chassis->current->spatialVelocity = axVec6(0, c.sliding, 0, 0, 0, 0);
		float compression = 0.0f;
		for (int frame = 0; frame < 90; frame++) {
			Run(af, 1);
			for (const axAFConstraint_Suspension *s : four) {
				if (c.kCompress == 0.0f && s->Rows() >= 2) {
					ASSERT_EQ(s->multipliers[1], 0.0f) << frame;
				}
				if (frame >= 60) {
					compression += 14.0f * (1.0f - s->GetTrace().fraction) / (30.0f * 4.0f);
				}
			}
		}
		if (c.kCompress == 0.0f) {
			continue;
		}
		// Each wheel carries a quarter: kCompress c² = weight / 4.
		EXPECT_NEAR(compression, std::sqrt(weight / 4.0f / c.kCompress), 0.5f);
		if (c.motorForce == 0.0f) {
			continue;
		}
		for (axAFConstraint_Suspension *s : four) {
			s->EnableMotor(true);
			s->SetMotorVelocity(100.0f);
			s->SetMotorForce(c.motorForce);
		}
		Run(af, 30);
		const float speed = chassis->current->spatialVelocity[0];
		if (c.motorForce > 1e5f) {
			EXPECT_NEAR(speed, 100.0f, 5.0f);
		} else {
			EXPECT_NEAR(speed, 4.0f * c.motorForce * 30.0f * 0.016f / chassis->mass, 3.0f);
		}
	}
}

// What each kind draws with af_showConstraints, where it stands.
TEST_F(AFConstraintKindsTest, ConstraintsDrawWhereTheyStand) {
	axTableRenderWorld world;
	gameLocal.gameRenderWorld = &world;
	af_showConstraints.SetBool(true);
	axPhysics_AF *af = Figure();
	axAFBody *a = Box("a", axVec3(3, 3, 3), axVec3(0, 0, 40));
	axAFBody *b = Box("b", axVec3(3, 3, 3), axVec3(20, 0, 40));
	axAFBody *c = Box("c", axVec3(3, 3, 3), axVec3(-20, 0, 40));
	af->AddBody(a);
	af->AddBody(b);
	af->AddBody(c);
	af->AddConstraint(new axAFConstraint_Fixed("fixed", b, a));
	auto *slider = new axAFConstraint_Slider("slider", c, a);
	slider->SetAxis(axVec3(0, 0, 1));
	af->AddConstraint(slider);
	auto *spring = new axAFConstraint_Spring("spring", b, c);
	spring->SetAnchor(axVec3(20, 0, 43), axVec3(-20, 0, 43));
	af->AddConstraint(spring);
	auto *plane = new axAFConstraint_Plane("plane", a, nullptr);
	plane->SetPlane(axVec3(0, 0, 1), axVec3(0, 0, 37));
	af->AddConstraint(plane);
	af->BuildTrees();
	af->DebugDraw();
	const auto drew = [&](const axVec4 &color, const axVec3 &from, const axVec3 &to) {
		for (const auto &l : world.lines) {
			if (l.color == color && l.start.Compare(from, 1e-3f) && l.end.Compare(to, 1e-3f)) {
				return true;
			}
		}
		return false;
	};
	const axVec4 red(1, 0, 0, 1), green(0, 1, 0, 1), cyan(0, 1, 1, 1);
	EXPECT_TRUE(drew(red, b->current->origin, a->current->origin)) << "the weld";
	EXPECT_TRUE(drew(green, c->current->origin, c->current->origin + axVec3(0, 0, 1))) << "the slider";
	axVec3 center;
	slider->GetCenter(center);
	EXPECT_EQ(center, c->current->origin) << "a point of the world, where body1 slides";
	EXPECT_TRUE(drew(green, axVec3(20, 0, 43), axVec3(-20, 0, 43))) << "the spring";
	EXPECT_TRUE(drew(cyan, axVec3(-4, 0, 37), axVec3(4, 0, 37))) << "the plane";
	ASSERT_EQ(world.arrows.size(), 1u);
	EXPECT_TRUE(world.arrows[0].end.Compare(axVec3(0, 0, 41), 1e-3f));
}

// Each new kind's record read into a constraint of the kind gives the same
// record; the suspension keeps only its kind.
TEST_F(AFConstraintKindsTest, ConstraintRecordsRoundTrip) {
	std::unique_ptr<axAFBody> a(Box("a", axVec3(4, 4, 4), axVec3(0, 0, 10)));
	std::unique_ptr<axAFBody> b(TurnedBox("b", axVec3(4, 4, 4), axVec3(10, 3, 10), axVec3(0, 0, 1), 20.0f));
	axAFConstraint_Fixed fixed("fixed", a.get(), b.get());
	b->current->origin.x += 5.0f;
	axAFConstraint_Fixed fixed2("fixed", a.get(), b.get());
	RestoreFrom(fixed2, SaveOf(fixed));
	EXPECT_EQ(SaveOf(fixed2), SaveOf(fixed));
	EXPECT_EQ(fixed2.offset, fixed.offset);

	axAFConstraint_Spring spring("spring", a.get(), b.get()), spring2("spring", a.get(), b.get());
	spring.SetAnchor(axVec3(1, 2, 3), axVec3(4, 5, 6));
	spring.SetSpring(2.0f, 3.0f, 0.5f, 12.0f);
	spring.SetLimit(4.0f, 20.0f);
	RestoreFrom(spring2, SaveOf(spring));
	EXPECT_EQ(SaveOf(spring2), SaveOf(spring));
	EXPECT_EQ(spring2.maxLength, 20.0f);

	axAFConstraint_Slider slider("slider", a.get(), b.get());
	slider.SetAxis(axVec3(0, 1, 1));
	b->current->origin.y += 5.0f;
	axAFConstraint_Slider slider2("slider", a.get(), b.get());
	RestoreFrom(slider2, SaveOf(slider));
	EXPECT_EQ(SaveOf(slider2), SaveOf(slider));

	axAFConstraint_Plane plane("plane", a.get(), b.get()), plane2("plane", a.get(), nullptr);
	plane.SetPlane(axVec3(0, 0, 1), axVec3(3, 3, 3));
	RestoreFrom(plane2, SaveOf(plane));
	EXPECT_EQ(SaveOf(plane2), SaveOf(plane));

	// A wheel keeps only where its last sweep left it: the vehicle sets up
	// the rest again.
	axAFConstraint_Suspension suspension;
	suspension.SetSuspension(2.0f, 12.0f, 50.0f, 3.0f, 0.5f);
	suspension.wheelOffset = axVec3(40, 32, -15);
	EXPECT_EQ(SaveOf(suspension), ForgedSave([](axSaveGame &save) {
		save.WriteInt(CONSTRAINT_SUSPENSION);
		save.WriteVec3(axVec3(40, 32, -15));
	}));
	axAFConstraint_Suspension suspension2;
	RestoreFrom(suspension2, SaveOf(suspension));
	EXPECT_EQ(suspension2.wheelOffset, axVec3(40, 32, -15));
}

// The row counts a figure's save may hold for each kind: a spring or a
// wheel any it sets in a step, the others only their own.
TEST_F(AFConstraintKindsTest, ASaveHoldsOnlyRowCountsTheKindCanHave) {
	std::unique_ptr<axAFBody> a(Box("a", axVec3(4, 4, 4), axVec3(0, 0, 10)));
	std::unique_ptr<axAFBody> b(Box("b", axVec3(4, 4, 4), axVec3(10, 0, 10)));
	axAFConstraint_Fixed fixed("fixed", a.get(), b.get());
	axAFConstraint_Spring spring("spring", a.get(), b.get());
	axAFConstraint_Slider slider("slider", a.get(), b.get());
	axAFConstraint_Suspension suspension;
	const struct {
		const axAFConstraint *c;
		std::vector<int> can;
	} cases[] = {{&fixed, {6}}, {&spring, {0, 1}}, {&slider, {5}}, {&suspension, {0, 2, 3}}};
	for (const auto &c : cases) {
		for (int rows = -1; rows <= 7; rows++) {
			const bool can = std::find(c.can.begin(), c.can.end(), rows) != c.can.end();
			EXPECT_EQ(c.c->CanHaveRows(rows), can) << c.c->GetName().Text() << " " << rows;
		}
	}
}

// What makes no wheel is refused with what is wrong with it.
TEST_F(AFConstraintKindsTest, SuspensionNumbersThatMakeNoWheelAreRefused) {
	const float nan = std::nanf("");
	const struct {
		float up, down, radius;
		const char *why;
	} cases[] = {
		{ 2, 12, 4, nullptr },
		{ 0, 0, 4, "its travel 0 (up 0, down 0) is not above 0" },
		{ 4, -6, 4, "its travel -2 (up 4, down -6) is not above 0" },
		{ 2, 12, 0, "its wheel radius 0 is not above 0" },
		{ 2, 12, -1, "its wheel radius -1 is not above 0" },
		{ nan, 12, 4, "its suspension up nan is no finite number" },
	};
	for (const auto &c : cases) {
		const char *why = axAFConstraint_Suspension::Refusal(c.up, c.down, 50.0f, 3.0f, 0.5f, c.radius);
		if (!c.why) {
			EXPECT_EQ(why, nullptr) << why;
		} else {
			ASSERT_NE(why, nullptr) << c.why;
			EXPECT_STREQ(why, c.why);
		}
	}
}

}
