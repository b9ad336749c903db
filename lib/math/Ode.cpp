// The Euler, midpoint, Runge-Kutta and adaptive Runge-Kutta steps.
#include "lib/math/Ode.h"

#include <cmath>

namespace {

// to = from + scale * k, formed in double precision and rounded when stored.
void Step(float *to, const float *from, double scale, const float *k, int n) {
	for (int i = 0; i < n; i++) {
		to[i] = static_cast<float>(from[i] + scale * k[i]);
	}
}

// to = from + scale * (2 * (k2 + k3) + (k1 + k4)), the Runge-Kutta mix with
// k2 + k3 summed in single precision and k1 + k4 in double.
void Combine(float *to, const float *from, double scale, const float *k1, const float *k2, const float *k3,
			 const float *k4, int n) {
	// Element i of from is read before element i of to is written, so both may be one array; the
	// second half step of axODE_RK4Adaptive relies on this.
	for (int i = 0; i < n; i++) {
		const float middle = k2[i] + k3[i];
		const double ends = static_cast<double>(k1[i]) + k4[i];
		to[i] = static_cast<float>(from[i] + scale * (2.0 * middle + ends));
	}
}

float Time(double t) {
	return static_cast<float>(t);
}

}

axODE_Euler::axODE_Euler(int dimension, odeDerivativeFunc_t derive, const void *userData)
	: axODE(dimension, derive, userData), derivatives(NewArray()) {}

float axODE_Euler::Evaluate(const float *state, float *newState, float t0, float t1) {
	const float delta = t1 - t0;
	derive(t0, userData, state, derivatives.get());
	// The derivatives are complete before the first write to newState, which is what lets it share
	// an array with state.
	for (int i = 0; i < dimension; i++) {
		newState[i] = state[i] + delta * derivatives[i];
	}
	return delta;
}

axODE_Midpoint::axODE_Midpoint(int dimension, odeDerivativeFunc_t derive, const void *userData)
	: axODE(dimension, derive, userData), tmpState(NewArray()), derivatives(NewArray()) {}

float axODE_Midpoint::Evaluate(const float *state, float *newState, float t0, float t1) {
	const float delta = t1 - t0;
	const double halfDelta = delta * 0.5;
	derive(t0, userData, state, derivatives.get());
	Step(tmpState.get(), state, halfDelta, derivatives.get(), dimension);
	// The first slope is used up once tmpState is formed, so the same array takes the slope at the
	// midpoint.
	derive(Time(t0 + halfDelta), userData, tmpState.get(), derivatives.get());
	// The step starts again from state, not from tmpState. For y' = y with y = 1 and delta = 0.5
	// the slopes are 1 and then 1.25, which gives 1 + 0.5 * 1.25 = 1.625.
	Step(newState, state, delta, derivatives.get(), dimension);
	return delta;
}

axODE_RK4::axODE_RK4(int dimension, odeDerivativeFunc_t derive, const void *userData)
	: axODE(dimension, derive, userData), tmpState(NewArray()), k1(NewArray()), k2(NewArray()), k3(NewArray()),
	  k4(NewArray()) {}

float axODE_RK4::Evaluate(const float *state, float *newState, float t0, float t1) {
	const float delta = t1 - t0;
	const double halfDelta = delta * 0.5;
	derive(t0, userData, state, k1.get());
	Step(tmpState.get(), state, halfDelta, k1.get(), dimension);
	derive(Time(t0 + halfDelta), userData, tmpState.get(), k2.get());
	Step(tmpState.get(), state, halfDelta, k2.get(), dimension);
	derive(Time(t0 + halfDelta), userData, tmpState.get(), k3.get());
	Step(tmpState.get(), state, delta, k3.get(), dimension);
	derive(t1, userData, tmpState.get(), k4.get());
	// The weights 1, 2, 2 and 1 add up to 6, hence delta / 6. For y' = y with y = 1 and delta = 1
	// the slopes are 1, 1.5, 1.75 and 2.75, and the result is 1 + 10.25 / 6, about 2.708.
	Combine(newState, state, delta / 6.0, k1.get(), k2.get(), k3.get(), k4.get(), dimension);
	return delta;
}

axODE_RK4Adaptive::axODE_RK4Adaptive(int dimension, odeDerivativeFunc_t derive, const void *userData)
	: axODE(dimension, derive, userData), maxError(0.01f), tmpState(NewArray()), k1(NewArray()), k1Half(NewArray()),
	  k2(NewArray()), k3(NewArray()), k4(NewArray()) {}

void axODE_RK4Adaptive::SetMaxError(float err) {
	// A NaN fails this test as well, so maxError stays above 0 and can divide the error in
	// Evaluate.
	if (err > 0.0f) {
		maxError = err;
	}
}

float axODE_RK4Adaptive::Evaluate(const float *state, float *newState, float t0, float t1) {
	static const int MAX_PASSES = 4;
	float delta = t1 - t0;
	// Each pass starts over from state with a smaller delta, so writing newState must not disturb
	// state.
	for (int pass = 0;; pass++) {
		const double halfDelta = delta * 0.5;
		const double quarterDelta = delta * 0.25;
		const double twelfthDelta = delta / 12.0;

		// The first half step, into newState.
		derive(t0, userData, state, k1.get());
		Step(tmpState.get(), state, quarterDelta, k1.get(), dimension);
		derive(Time(t0 + quarterDelta), userData, tmpState.get(), k2.get());
		Step(tmpState.get(), state, quarterDelta, k2.get(), dimension);
		derive(Time(t0 + quarterDelta), userData, tmpState.get(), k3.get());
		Step(tmpState.get(), state, halfDelta, k3.get(), dimension);
		const float halfTime = Time(t0 + halfDelta);
		derive(halfTime, userData, tmpState.get(), k4.get());
		Combine(newState, state, twelfthDelta, k1.get(), k2.get(), k3.get(), k4.get(), dimension);

		// The second half step from there.
		derive(halfTime, userData, newState, k1Half.get());
		// k1Half is kept apart from k1, which the full step and the error measure below still
		// need.
		Step(tmpState.get(), newState, quarterDelta, k1Half.get(), dimension);
		derive(Time(halfTime + quarterDelta), userData, tmpState.get(), k2.get());
		Step(tmpState.get(), newState, quarterDelta, k2.get(), dimension);
		derive(Time(halfTime + quarterDelta), userData, tmpState.get(), k3.get());
		Step(tmpState.get(), newState, halfDelta, k3.get(), dimension);
		derive(t0 + delta, userData, tmpState.get(), k4.get());
		Combine(newState, newState, twelfthDelta, k1Half.get(), k2.get(), k3.get(), k4.get(), dimension);

		// One full step, into tmpState, reusing the first derivative.
		Step(tmpState.get(), state, halfDelta, k1.get(), dimension);
		derive(halfTime, userData, tmpState.get(), k2.get());
		Step(tmpState.get(), state, halfDelta, k2.get(), dimension);
		derive(halfTime, userData, tmpState.get(), k3.get());
		Step(tmpState.get(), state, delta, k3.get(), dimension);
		derive(t0 + delta, userData, tmpState.get(), k4.get());
		// tmpState may be overwritten now that k4 has been taken from it; newState and tmpState
		// then hold two estimates for the same time.
		Combine(tmpState.get(), state, delta / 6.0, k1.get(), k2.get(), k3.get(), k4.get(), dimension);

		float error = 0.0f;
		for (int i = 0; i < dimension; i++) {
			const float difference = newState[i] - tmpState[i];
			// The difference is measured against delta * k1, the change the first slope alone
			// predicts. The 1e-10 keeps the divisor from being 0 where that slope is 0.
			const float relative = static_cast<float>(difference / (static_cast<double>(delta) * k1[i] + 1e-10));
			error = std::fmax(error, std::fabs(relative));
		}
		// From here 1 is the limit: with maxError 0.01 a worst relative error of 0.004 becomes 0.4
		// and passes, while 0.02 becomes 2 and fails.
		error /= maxError;
		if (error <= 1.0f) {
			// newState covers delta only; the larger value is a proposal for the next call.
			return delta * 4.0f;
		}
		if (delta <= 1e-7) {
			return delta;
		}
		// Starting from 1, failing passes try 1, 0.25, 0.0625 and 0.015625, and the last returns
		// 0.00390625.
		delta *= 0.25f;
		if (pass == MAX_PASSES - 1) {
			return delta;
		}
	}
}
