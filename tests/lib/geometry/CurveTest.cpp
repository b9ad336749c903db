// Curves: segments, keys, Catmull-Rom and B-splines and their derivatives.
#include "lib/geometry/Curve.h"

#include <gtest/gtest.h>

#include <memory>

#include "lib/geometry/Curve_BSpline.h"
#include "lib/geometry/Curve_CatmullRomSpline.h"
#include "lib/geometry/Curve_NURBS.h"
#include "lib/geometry/Curve_NonUniformBSpline.h"

namespace {

// Keys at 0, 100, 200, 300 with values along a bent line.
template <class C> void FillKeys(C &curve) {
	curve.AddValue(0, axVec3(0, 0, 0));
	curve.AddValue(100, axVec3(10, 0, 0));
	curve.AddValue(200, axVec3(10, 10, 0));
	curve.AddValue(300, axVec3(0, 10, 5));
}

// A curve that counts the cache's misses: each binary search stores its result.
class axCountingCurve : public axCurve<axVec3> {
public:
	int Cached() const { return cachedIndex; }
	void Forget() { cachedIndex = -1; }
};

TEST(Curve, SegmentForTime) {
	axCountingCurve curve;
	EXPECT_EQ(curve.SegmentForTime(5), 0);
	FillKeys(curve);
	struct Case {
		float time;
		int segment;
	} cases[] = { { -5, 0 }, { 0, 0 }, { 50, 1 }, { 100, 1 }, { 150, 2 }, { 300, 3 }, { 301, 4 }, { 400, 4 } };
	for (const Case &c : cases) {
		curve.Forget();
		EXPECT_EQ(curve.SegmentForTime(c.time), c.segment) << c.time;
	}
	// Consecutive times reuse the cache, stepping on to the next segment.
	curve.Forget();
	EXPECT_EQ(curve.SegmentForTime(150), 2);
	EXPECT_EQ(curve.Cached(), 2);
	EXPECT_EQ(curve.SegmentForTime(160), 2);
	EXPECT_EQ(curve.SegmentForTime(250), 3);
	EXPECT_EQ(curve.Cached(), 3);
	// An exact key time is found without storing it.
	curve.Forget();
	EXPECT_EQ(curve.SegmentForTime(200), 2);
	EXPECT_EQ(curve.Cached(), -1);
}

TEST(Curve, KeysAndSteps) {
	axCurve<axVec3> curve;
	EXPECT_EQ(curve.GetCurrentValue(5), axVec3::origin);
	EXPECT_TRUE(curve.IsDone(0));
	curve.AddValue(0, axVec3(1, 0, 0));
	curve.AddValue(100, axVec3(3, 0, 0));
	EXPECT_EQ(curve.AddValue(50, axVec3(2, 0, 0)), 1);
	EXPECT_EQ(curve.GetTime(1), 50.0f);
	EXPECT_EQ(curve.GetTime(2), 100.0f);
	EXPECT_EQ(curve.AddValue(50, axVec3(7, 0, 0)), 1) << "an equal time goes before";
	EXPECT_EQ(curve.GetValue(2), axVec3(2, 0, 0));
	curve.RemoveIndex(1);
	curve.RemoveIndex(9);
	EXPECT_EQ(curve.GetNumValues(), 3);
	EXPECT_EQ(curve.GetCurrentValue(-5), axVec3(1, 0, 0));
	EXPECT_EQ(curve.GetCurrentValue(20), axVec3(2, 0, 0));
	EXPECT_EQ(curve.GetCurrentValue(500), axVec3(3, 0, 0));
	EXPECT_EQ(curve.GetCurrentFirstDerivative(20), axVec3::origin);
	EXPECT_FALSE(curve.IsDone(99));
	EXPECT_TRUE(curve.IsDone(100));
	curve.Clear();
	EXPECT_EQ(curve.GetNumValues(), 0);
}

TEST(Curve, KnotTimes) {
	axCurve_CatmullRomSpline<axVec3> curve;
	FillKeys(curve);
	curve.SetCloseTime(100);
	EXPECT_EQ(curve.GetCloseTime(), 0.0f) << "open";
	EXPECT_EQ(curve.KnotTime(-1), -100.0f);
	EXPECT_EQ(curve.KnotTime(5), 500.0f);
	EXPECT_EQ(curve.ControlValue(-1), axVec3(-10, 0, 0));
	EXPECT_EQ(curve.ControlValue(4), axVec3(-10, 10, 10));
	EXPECT_FALSE(curve.IsDone(299));
	EXPECT_TRUE(curve.IsDone(300));

	curve.SetBoundaryType(BOUNDARY_CLOSED);
	EXPECT_EQ(curve.GetCloseTime(), 100.0f);
	EXPECT_EQ(curve.KnotTime(-1), -100.0f);
	EXPECT_EQ(curve.KnotTime(5), 500.0f);
	EXPECT_EQ(curve.KnotTime(-4), -400.0f);
	EXPECT_EQ(curve.KnotTime(-5), -500.0f);
	EXPECT_EQ(curve.ControlValue(-1), axVec3(0, 10, 5));
	EXPECT_EQ(curve.ControlValue(5), axVec3(10, 0, 0));
	EXPECT_FALSE(curve.IsDone(1e6f));

	axCurve_CatmullRomSpline<axVec3> uneven;
	uneven.AddValue(0, axVec3::origin);
	uneven.AddValue(50, axVec3::origin);
	uneven.AddValue(200, axVec3::origin);
	EXPECT_EQ(uneven.KnotTime(-1), -50.0f);

	axCurve_CatmullRomSpline<axVec3> two;
	two.AddValue(10, axVec3::origin);
	two.AddValue(30, axVec3::origin);
	two.SetBoundaryType(BOUNDARY_CLOSED);
	two.SetCloseTime(40);
	EXPECT_EQ(two.KnotTime(-2), -(30.0f + 40.0f) + 10.0f);
}

TEST(Curve, CatmullRom) {
	axCurve_CatmullRomSpline<axVec3> curve;
	FillKeys(curve);
	for (int i = 0; i < 4; i++) {
		EXPECT_TRUE(curve.GetCurrentValue(curve.GetTime(i)).Compare(curve.GetValue(i), 1e-5f)) << i;
	}
	// The derivative matches the slope of the values.
	for (float t = 10; t < 300; t += 37) {
		const axVec3 slope = (curve.GetCurrentValue(t + 0.01f) - curve.GetCurrentValue(t - 0.01f)) * 50.0f;
		EXPECT_TRUE(curve.GetCurrentFirstDerivative(t).Compare(slope, 2e-3f)) << t;
		const axVec3 bend = (curve.GetCurrentFirstDerivative(t + 0.01f) - curve.GetCurrentFirstDerivative(t - 0.01f)) * 50.0f;
		EXPECT_TRUE(curve.GetCurrentSecondDerivative(t).Compare(bend, 1e-4f)) << t;
	}
	// Clamped: before the first key it holds the first key time.
	curve.SetBoundaryType(BOUNDARY_CLAMPED);
	EXPECT_TRUE(curve.GetCurrentValue(-50).Compare(curve.GetCurrentValue(0), 1e-6f));
	EXPECT_TRUE(curve.GetCurrentValue(350).Compare(axVec3(0, 10, 5), 1e-5f));
}

// The Catmull-Rom curve at chosen times: exact keys, held ends, the wrap of
// a closed curve, and a span of no length.
TEST(Curve, CatmullRomValuesAtTheirTimes) {
	const axVec3 keys[4] = { axVec3(0, 0, 0), axVec3(10, 0, 0), axVec3(10, 10, 0), axVec3(0, 10, 5) };
	struct Case {
		axCurveBoundary boundary;
		float time;
		axVec3 value;
	} cases[] = {
		{ BOUNDARY_FREE, 100, keys[1] },
		{ BOUNDARY_FREE, 200, keys[2] },
		{ BOUNDARY_CLAMPED, -1, keys[0] },
		{ BOUNDARY_CLAMPED, -1e6f, keys[0] },
		{ BOUNDARY_CLAMPED, 301, keys[3] },
		{ BOUNDARY_CLAMPED, 1e6f, keys[3] },
		{ BOUNDARY_CLOSED, 300, keys[3] },
		{ BOUNDARY_CLOSED, 400, keys[0] },
	};
	for (const Case &c : cases) {
		axCurve_CatmullRomSpline<axVec3> curve;
		FillKeys(curve);
		curve.SetBoundaryType(c.boundary);
		curve.SetCloseTime(100);
		EXPECT_EQ(curve.GetCurrentValue(c.time), c.value) << c.boundary << " at " << c.time;
	}

	// Two keys at one time end the curve in a span of no length: it holds
	// the span's first key and does not change.
	axCurve_CatmullRomSpline<axVec3> repeated;
	repeated.AddValue(0, axVec3(0, 0, 0));
	repeated.AddValue(100, axVec3(1, 0, 0));
	repeated.AddValue(100, axVec3(2, 0, 0));
	EXPECT_EQ(repeated.GetCurrentValue(150), repeated.GetValue(2));
	EXPECT_EQ(repeated.GetCurrentFirstDerivative(150), axVec3::origin);
	EXPECT_EQ(repeated.GetCurrentSecondDerivative(150), axVec3::origin);
}

TEST(Curve, CatmullRomSlopes) {
	// Two free keys: the straight line between them, at one speed.
	axCurve_CatmullRomSpline<axVec3> line;
	line.AddValue(0, axVec3(0, 0, 0));
	line.AddValue(100, axVec3(10, 20, 30));
	for (float t = -50; t <= 150; t += 25) {
		EXPECT_TRUE(line.GetCurrentValue(t).Compare(axVec3(10, 20, 30) * (t / 100.0f), 1e-4f)) << t;
		EXPECT_TRUE(line.GetCurrentFirstDerivative(t).Compare(axVec3(0.1f, 0.2f, 0.3f), 1e-6f)) << t;
		EXPECT_TRUE(line.GetCurrentSecondDerivative(t).Compare(axVec3::origin, 1e-6f)) << t;
	}
	// At a key the slope is half the difference of its neighbours over the
	// span, from either side.
	axCurve_CatmullRomSpline<axVec3> curve;
	FillKeys(curve);
	const axVec3 slope = (curve.GetValue(2) - curve.GetValue(0)) * (0.5f / 100.0f);
	EXPECT_TRUE(curve.GetCurrentFirstDerivative(100).Compare(slope, 1e-6f));
	EXPECT_TRUE(curve.GetCurrentFirstDerivative(100.001f).Compare(slope, 1e-4f));
}

// The recursive B-spline's derivatives are those of its values.
TEST(Curve, BSplineDerivativesFollowTheValues) {
	axCurve_BSpline<axVec3> curve;
	FillKeys(curve);
	curve.SetBoundaryType(BOUNDARY_CLAMPED);
	for (float t = 10; t < 300; t += 37) {
		const axVec3 slope = (curve.GetCurrentValue(t + 0.01f) - curve.GetCurrentValue(t - 0.01f)) * 50.0f;
		EXPECT_TRUE(curve.GetCurrentFirstDerivative(t).Compare(slope, 2e-3f)) << t;
		const axVec3 bend =
			(curve.GetCurrentFirstDerivative(t + 0.01f) - curve.GetCurrentFirstDerivative(t - 0.01f)) * 50.0f;
		EXPECT_TRUE(curve.GetCurrentSecondDerivative(t).Compare(bend, 1e-4f)) << t;
	}
}

TEST(Curve, SingleKeyAndRepeatedTimes) {
	axCurve_CatmullRomSpline<axVec3> catmull;
	axCurve_BSpline<axVec3> bspline;
	axCurve_NonUniformBSpline<axVec3> nonUniform;
	axCurve_NURBS<axVec3> nurbs;
	axCurve_Spline<axVec3> *curves[] = { &catmull, &bspline, &nonUniform, &nurbs };
	for (axCurve_Spline<axVec3> *c : curves) {
		EXPECT_EQ(c->GetCurrentValue(3), axVec3::origin);
		c->AddValue(10, axVec3(1, 2, 3));
		EXPECT_EQ(c->GetCurrentValue(3), axVec3(1, 2, 3));
		EXPECT_EQ(c->GetCurrentValue(30), axVec3(1, 2, 3));
		EXPECT_EQ(c->GetCurrentFirstDerivative(3), axVec3::origin);
		EXPECT_EQ(c->GetCurrentSecondDerivative(3), axVec3::origin);

		// Keys at one time: finite values everywhere.
		c->AddValue(10, axVec3(4, 5, 6));
		c->AddValue(20, axVec3(0, 0, 0));
		c->AddValue(20, axVec3(1, 1, 1));
		for (float t = 0; t <= 30; t += 2.5f) {
			const axVec3 v[3] = { c->GetCurrentValue(t), c->GetCurrentFirstDerivative(t),
								  c->GetCurrentSecondDerivative(t) };
			for (const axVec3 &x : v) {
				EXPECT_TRUE(std::isfinite(x.x) && std::isfinite(x.y) && std::isfinite(x.z)) << t;
			}
		}
		c->SetBoundaryType(BOUNDARY_CLOSED);
		for (float t = 0; t <= 30; t += 2.5f) {
			const axVec3 v = c->GetCurrentFirstDerivative(t);
			EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << t;
		}
	}
	bspline.SetOrder(0);
	EXPECT_EQ(bspline.GetOrder(), 1);
}

TEST(Curve, BSplines) {
	axCurve_BSpline<axVec3> recursive;
	axCurve_NonUniformBSpline<axVec3> iterative;
	axCurve_NURBS<axVec3> nurbs;
	FillKeys(recursive);
	FillKeys(iterative);
	FillKeys(nurbs);
	// Over uniform keys the two bases agree, and weights of 1 change nothing.
	for (float t = 0; t <= 300; t += 12.5f) {
		const axVec3 v = iterative.GetCurrentValue(t);
		EXPECT_TRUE(recursive.GetCurrentValue(t).Compare(v, 1e-4f)) << t;
		EXPECT_TRUE(nurbs.GetCurrentValue(t).Compare(v, 1e-4f)) << t;
		EXPECT_TRUE(nurbs.GetCurrentFirstDerivative(t).Compare(iterative.GetCurrentFirstDerivative(t), 1e-5f)) << t;
		EXPECT_TRUE(nurbs.GetCurrentSecondDerivative(t).Compare(iterative.GetCurrentSecondDerivative(t), 1e-6f)) << t;
		EXPECT_TRUE(recursive.GetCurrentFirstDerivative(t).Compare(iterative.GetCurrentFirstDerivative(t), 1e-5f)) << t;
	}
	// The cubic B-spline at a key: 1/6, 2/3, 1/6 of its neighbours.
	const axVec3 expected = axVec3(0, 0, 0) * (1.0f / 6) + axVec3(10, 0, 0) * (2.0f / 3) + axVec3(10, 10, 0) * (1.0f / 6);
	EXPECT_TRUE(iterative.GetCurrentValue(100).Compare(expected, 1e-4f)) << iterative.GetCurrentValue(100).ToString();

	// A heavier key pulls the curve toward it.
	nurbs.RemoveIndex(1);
	nurbs.AddValueWeighted(100, axVec3(10, 0, 0), 10);
	EXPECT_EQ(nurbs.GetWeight(1), 10.0f);
	EXPECT_LT((nurbs.GetCurrentValue(100) - axVec3(10, 0, 0)).Length(),
			  (iterative.GetCurrentValue(100) - axVec3(10, 0, 0)).Length());
	// All weights zero: no curve, the zero value.
	axCurve_NURBS<axVec3> weightless;
	weightless.AddValueWeighted(0, axVec3(1, 1, 1), 0);
	weightless.AddValueWeighted(100, axVec3(2, 2, 2), 0);
	EXPECT_EQ(weightless.GetCurrentValue(50), axVec3::origin);
	weightless.Clear();
	EXPECT_EQ(weightless.GetNumValues(), 0);
}

// Every member through its base pointer, deleted through the base.
TEST(Curve, ThroughTheBase) {
	std::unique_ptr<axCurve<axVec4>> curve(new axCurve_NURBS<axVec4>);
	curve->AddValue(0, axVec4(1, 0, 0, 0));
	curve->AddValue(100, axVec4(2, 0, 0, 1));
	curve->AddValue(200, axVec4(3, 0, 0, 2));
	EXPECT_TRUE(std::isfinite(curve->GetCurrentValue(50).x));
	EXPECT_TRUE(curve->IsDone(200));
}

}
