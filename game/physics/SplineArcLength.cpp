// A spline's speed, its arc length by Romberg integration, and the curve
// time at a length found by Newton steps.
#include "game/physics/SplineArcLength.h"

#include <cmath>

namespace {

float Speed(const axCurve_Spline<axVec3> &curve, float t) {
	return curve.GetCurrentFirstDerivative(t).Length();
}

}

float ArcLength(const axCurve_Spline<axVec3> &curve, float t0, float t1) {
	// These are 1 / (4^k - 1) for k from 1 to 4: 1/3, 1/15, 1/63 and 1/255.
	static const float factors[4] = {0.33333334f, 0.06666667f, 0.015873017f, 0.003921569f};
	float delta = t1 - t0;
	float romberg[5];
	float next[5];
	romberg[0] = 0.5f * delta * (Speed(curve, t0) + Speed(curve, t1));
	int points = 1;
	for (int level = 2; level <= 5; level++) {
		float sum = 0.0f;
		for (int j = 1; j <= points; j++) {
			sum += Speed(curve, t0 + (static_cast<float>(j) - 0.5f) * delta);
		}
		// Halves the step by adding just the midpoints to the previous trapezoid sum, so no speed
		// is computed twice: 2 ends, then 1, 2, 4 and 8 midpoints.
		next[0] = 0.5f * (romberg[0] + delta * sum);
		float power = 4.0f;
		for (int k = 1; k < level; k++) {
			// Combines two step sizes so that their leading error term cancels.
			next[k] = (power * next[k - 1] - romberg[k - 1]) * factors[k - 1];
			power *= 4.0f;
		}
		for (int k = 0; k < level; k++) {
			romberg[k] = next[k];
		}
		delta *= 0.5f;
		points *= 2;
	}
	return romberg[4];
}

float TimeAtArcLength(const axCurve_Spline<axVec3> &curve, float length, float tolerance) {
	const int numKnots = curve.GetNumValues();
	if (numKnots == 0) {
		return 0.0f;
	}
	if (length <= 0.0f) {
		return curve.GetTime(0);
	}
	float before = 0.0f;
	for (int i = 0; i < numKnots - 1; i++) {
		const float t0 = curve.GetTime(i);
		const float t1 = curve.GetTime(i + 1);
		const float after = before + ArcLength(curve, t0, t1);
		if (length < after) {
			const float remaining = length - before;
			// The first guess assumes an even speed: 5 of 10 units in an interval 2 long gives 1.
			// The divisor is above 0, since length is at least before and less than after.
			float u = (t1 - t0) * remaining / (after - before);
			for (int step = 0; step < 32; step++) {
				const float error = ArcLength(curve, t0, t0 + u) - remaining;
				if (std::fabs(error) <= tolerance) {
					break;
				}
				const float speed = Speed(curve, t0 + u);
				// A cusp gives no direction to step in.
				if (speed == 0.0f) {
					break;
				}
				// The derivative of arc length is the speed, hence the Newton step. After 32 steps
				// the last value is used, within tolerance or not.
				u -= error / speed;
			}
			return t0 + u;
		}
		before = after;
	}
	return curve.GetTime(numKnots - 1);
}
