// Extrapolated moves and their profiles, and the arc lengths of splines.
#include <gtest/gtest.h>

#include <cmath>

#include "game/physics/Extrapolate.h"
#include "game/physics/Interpolate.h"
#include "game/physics/SplineArcLength.h"
#include "lib/geometry/Curve_CatmullRomSpline.h"
#include "lib/math/Angles.h"
#include "lib/math/Vector.h"

namespace {

TEST(Extrapolate, EachProfileGivesItsValueAndSpeed) {
	struct Case {
		const char *what;
		int kind;
		float duration;
		float baseSpeed;
		float time;
		float value;
		float speed;
	};
	const Case cases[] = {
		{"no-stop linear of no duration", EXTRAP_LINEAR | EXTRAP_NO_STOP, 0, 0, 1000, 10, 0},
		{"linear stops at its end", EXTRAP_LINEAR, 500, 0, 2000, 5, 0},
		{"accelerating at its end", EXTRAP_ACCEL_LINEAR, 1000, 0, 1000, 5, 10},
		{"accelerating at half time", EXTRAP_ACCEL_LINEAR, 1000, 0, 500, 1.25f, 5},
		{"decelerating at half time", EXTRAP_DECEL_LINEAR, 1000, 0, 500, 3.75f, 5},
		{"sine accelerating at its end", EXTRAP_ACCEL_SINE, 1000, 0, 1000, 7.0710677f, 10},
		{"sine decelerating at its end", EXTRAP_DECEL_SINE, 1000, 0, 1000, 7.0710677f, 0},
		{"base speed only", EXTRAP_NONE, 1000, 4, 500, 2, 4},
		{"base speed of no duration", EXTRAP_NONE, 0, 4, 500, 0, 0},
		{"base speed scaled by the fraction", EXTRAP_ACCEL_LINEAR, 1000, 4, 500, 2 + 1.25f, 4 + 5},
		{"an unknown kind keeps its value", 3, 1000, 0, 500, 0, 0},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		axExtrapolate<float> e;
		e.Init(0, c.duration, 0, c.baseSpeed, 10, c.kind);
		EXPECT_NEAR(e.GetCurrentValue(c.time), c.value, 1e-4f);
		EXPECT_NEAR(e.GetCurrentSpeed(c.time), c.speed, 1e-4f);
		// Before the start, the start value, asked twice.
		EXPECT_EQ(e.GetCurrentValue(-5), 0.0f);
		EXPECT_EQ(e.GetCurrentValue(-5), 0.0f);
	}
	// Vectors and angles move component by component.
	axExtrapolate<axVec3> v;
	v.Init(100, 1000, axVec3(1, 2, 3), axVec3::origin, axVec3(10, 20, 0), EXTRAP_LINEAR);
	EXPECT_TRUE(v.GetCurrentValue(600).Compare(axVec3(6, 12, 3), 1e-4f));
	EXPECT_EQ(v.GetEndTime(), 1100.0f);
	axExtrapolate<axAngles> a;
	a.Init(0, 0, axAngles(0, 90, 0), axAngles(0, 0, 0), axAngles(0, 45, 0), EXTRAP_LINEAR | EXTRAP_NO_STOP);
	EXPECT_NEAR(a.GetCurrentValue(2000).yaw, 180.0f, 1e-3f);
	EXPECT_EQ(a.GetEndTime(), 0.0f);
}

TEST(Extrapolate, AThreePhaseMoveMeetsItsValues) {
	axInterpolateAccelDecelLinear<float> move;
	move.Init(0, 1000, 1000, 3000, 0, 20);
	EXPECT_EQ(move.GetDuration(), 3000.0f);
	const float times[][2] = {{-10, 0}, {1000, 5}, {2000, 15}, {3000, 20}, {5000, 20}};
	for (const auto &t : times) {
		EXPECT_NEAR(move.GetCurrentValue(t[0]), t[1], 1e-3f) << t[0];
	}
	// Ramps longer than the move are shortened in proportion.
	move.Init(0, 800, 800, 1000, 0, 10);
	EXPECT_EQ(move.GetAcceleration(), 500.0f);
	EXPECT_EQ(move.GetDeceleration(), 500.0f);
	EXPECT_NEAR(move.GetCurrentValue(500), 5.0f, 1e-3f);
	EXPECT_NEAR(move.GetCurrentValue(1000), 10.0f, 1e-3f);
	// No ramps start at constant speed; a move of no duration keeps the old linear time.
	move.Init(0, 0, 0, 1000, 0, 10);
	EXPECT_NEAR(move.GetCurrentValue(250), 2.5f, 1e-3f);
	move.Init(0, 100, 200, 0, 0, 10);
	EXPECT_EQ(move.GetDuration(), 100.0f + 200.0f + 1000.0f);
	move.Init(0, 0, 400, 400, 0, 10);
	EXPECT_NEAR(move.GetCurrentValue(400), 10.0f, 1e-3f);
	move.SetStartTime(100);
	EXPECT_EQ(move.GetEndTime(), 500.0f);
}

axCurve_CatmullRomSpline<axVec3> Line() {
	axCurve_CatmullRomSpline<axVec3> line;
	for (int i = 0; i <= 4; i++) {
		line.AddValue(1000.0f * i, axVec3(100.0f * i, 50.0f * i, 0));
	}
	return line;
}

// The length of a curve as the sum of many chords.
float ChordSum(const axCurve_Spline<axVec3> &curve, float t0, float t1, int chords) {
	float length = 0.0f;
	axVec3 last = curve.GetCurrentValue(t0);
	for (int i = 1; i <= chords; i++) {
		const axVec3 next = curve.GetCurrentValue(t0 + (t1 - t0) * static_cast<float>(i) / static_cast<float>(chords));
		length += (next - last).Length();
		last = next;
	}
	return length;
}

TEST(SplineArcLength, LengthsOfLinesAndGentleCurves) {
	const axCurve_CatmullRomSpline<axVec3> line = Line();
	const float length = 4 * std::sqrt(100.0f * 100 + 50 * 50);
	EXPECT_NEAR(ArcLength(line, 0, 4000), length, length * 1e-5f);
	axCurve_CatmullRomSpline<axVec3> bend;
	for (int i = 0; i <= 4; i++) {
		bend.AddValue(1000.0f * i, axVec3(100.0f * i, 20.0f * std::sin(0.5f * i), 0));
	}
	const double chords = ChordSum(bend, 1000, 3000, 100000);
	EXPECT_NEAR(ArcLength(bend, 1000, 3000), chords, chords * 1e-3);

	// The time of a length: the first knot for none, the last beyond the curve.
	EXPECT_EQ(TimeAtArcLength(line, 0, 0.01f), 0.0f);
	EXPECT_EQ(TimeAtArcLength(line, -5, 0.01f), 0.0f);
	EXPECT_EQ(TimeAtArcLength(line, length * 2, 0.01f), 4000.0f);
	EXPECT_NEAR(TimeAtArcLength(line, length * 0.625f, 0.001f), 2500.0f, 0.1f);
	const float t = TimeAtArcLength(bend, 250, 0.01f);
	EXPECT_NEAR(ArcLength(bend, 0, t), 250.0f, 0.02f);
}

// Where the curve stands still Newton's step would divide by 0: at the
// turning point of a curve that goes out and back, asked for the length of
// the way out with a tolerance no step meets.
TEST(SplineArcLength, ACuspStopsTheSearch) {
	axCurve_CatmullRomSpline<axVec3> back;
	back.AddValue(0, axVec3(0, 0, 0));
	back.AddValue(1000, axVec3(100, 0, 0));
	back.AddValue(2000, axVec3(0, 0, 0));
	back.AddValue(3000, axVec3(-100, 0, 0));
	ASSERT_EQ(back.GetCurrentFirstDerivative(1000).Length(), 0.0f);
	const float out = ArcLength(back, 0, 1000);
	EXPECT_EQ(TimeAtArcLength(back, out, -1.0f), 1000.0f);
}
}
