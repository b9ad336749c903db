// The ODE solvers: the orders of the fixed-step kinds and the adaptive step doubling.
#include "lib/math/Ode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// y' = k * y, with a count of the calls.
struct Growth {
	float k;
	int calls;
};

void DeriveGrowth(const float, const void *userData, const float *state, float *derivatives) {
	Growth *g = const_cast<Growth *>(static_cast<const Growth *>(userData));
	g->calls++;
	derivatives[0] = g->k * state[0];
	derivatives[1] = -g->k * state[1];
}

// y' = t^3, which fourth-order methods integrate exactly.
void DeriveCubic(const float t, const void *, const float *, float *derivatives) {
	derivatives[0] = t * t * t;
}

void DeriveNothing(const float, const void *userData, const float *, float *) {
	(*const_cast<int *>(static_cast<const int *>(userData)))++;
}

TEST(Ode, FixedStepKindsAndTheirOrders) {
	Growth g = { 1.0f, 0 };
	float state[2] = { 1.0f, 1.0f };
	float out[2];

	axODE_Euler euler(2, DeriveGrowth, &g);
	EXPECT_EQ(euler.Evaluate(state, out, 0.0f, 0.5f), 0.5f);
	EXPECT_EQ(g.calls, 1);
	EXPECT_FLOAT_EQ(out[0], 1.5f);
	EXPECT_FLOAT_EQ(out[1], 0.5f);

	g.calls = 0;
	axODE_Midpoint midpoint(2, DeriveGrowth, &g);
	EXPECT_EQ(midpoint.Evaluate(state, out, 0.0f, 0.5f), 0.5f);
	EXPECT_EQ(g.calls, 2);
	EXPECT_FLOAT_EQ(out[0], 1.625f);

	g.calls = 0;
	axODE_RK4 rk4(2, DeriveGrowth, &g);
	EXPECT_EQ(rk4.Evaluate(state, out, 0.0f, 0.5f), 0.5f);
	EXPECT_EQ(g.calls, 4);
	EXPECT_NEAR(out[0], std::exp(0.5f), 5e-4f);
	EXPECT_NEAR(out[1], std::exp(-0.5f), 5e-4f);

	float t[1] = { 0.0f };
	float tOut[1];
	axODE_RK4 cubic(1, DeriveCubic, nullptr);
	cubic.Evaluate(t, tOut, 1.0f, 3.0f);
	EXPECT_FLOAT_EQ(tOut[0], (81.0f - 1.0f) / 4.0f);
}

TEST(Ode, StateAndNewStateMayBeOneArrayForFixedSteps) {
	Growth g = { 2.0f, 0 };
	float separate[2] = { 1.0f, 3.0f }, result[2];
	float shared[2] = { 1.0f, 3.0f };
	axODE_Euler euler(2, DeriveGrowth, &g);
	euler.Evaluate(separate, result, 0.0f, 0.1f);
	euler.Evaluate(shared, shared, 0.0f, 0.1f);
	EXPECT_EQ(shared[0], result[0]);
	EXPECT_EQ(shared[1], result[1]);
	axODE_Midpoint midpoint(2, DeriveGrowth, &g);
	float shared2[2] = { 1.0f, 3.0f };
	midpoint.Evaluate(separate, result, 0.0f, 0.1f);
	midpoint.Evaluate(shared2, shared2, 0.0f, 0.1f);
	EXPECT_EQ(shared2[0], result[0]);
	axODE_RK4 rk4(2, DeriveGrowth, &g);
	float shared3[2] = { 1.0f, 3.0f };
	rk4.Evaluate(separate, result, 0.0f, 0.1f);
	rk4.Evaluate(shared3, shared3, 0.0f, 0.1f);
	EXPECT_EQ(shared3[0], result[0]);
	EXPECT_EQ(shared3[1], result[1]);
}

TEST(Ode, AdaptiveStepDoubling) {
	Growth g = { 1.0f, 0 };
	float state[2] = { 1.0f, 1.0f }, out[2];
	axODE_RK4Adaptive adaptive(2, DeriveGrowth, &g);

	// A small step passes at once and proposes four times itself.
	EXPECT_FLOAT_EQ(adaptive.Evaluate(state, out, 0.0f, 0.01f), 0.04f);
	EXPECT_EQ(g.calls, 11);
	EXPECT_NEAR(out[0], std::exp(0.01f), 1e-6f);

	// A tight bound that passes only at the second pass: the result is for
	// a quarter of the step, and the step itself comes back.
	g.calls = 0;
	adaptive.SetMaxError(1e-3f);
	const float step = adaptive.Evaluate(state, out, 0.0f, 2.0f);
	EXPECT_EQ(g.calls, 22);
	EXPECT_FLOAT_EQ(step, 2.0f);
	EXPECT_NEAR(out[0], std::exp(0.5f), 1e-4f);

	// Zero and negative bounds are ignored.
	adaptive.SetMaxError(0.0f);
	adaptive.SetMaxError(-1.0f);
	g.calls = 0;
	EXPECT_FLOAT_EQ(adaptive.Evaluate(state, out, 0.0f, 2.0f), 2.0f);

	// A failing negative step is never subdivided.
	g.k = 40.0f;
	g.calls = 0;
	adaptive.SetMaxError(1e-9f);
	EXPECT_EQ(adaptive.Evaluate(state, out, 0.0f, -1.0f), -1.0f);
	EXPECT_EQ(g.calls, 11);

	// Four failing passes return a quarter of the last step.
	g.calls = 0;
	EXPECT_FLOAT_EQ(adaptive.Evaluate(state, out, 0.0f, 1.0f), 1.0f / 256.0f);
	EXPECT_EQ(g.calls, 44);
}

TEST(Ode, EmptyStatesAndZeroSteps) {
	int calls = 0;
	float none[1] = { 7.0f };
	axODE_Euler euler(0, DeriveNothing, &calls);
	axODE_Midpoint midpoint(0, DeriveNothing, &calls);
	axODE_RK4 rk4(0, DeriveNothing, &calls);
	axODE_RK4Adaptive adaptive(0, DeriveNothing, &calls);
	EXPECT_EQ(euler.Evaluate(none, none, 1.0f, 1.5f), 0.5f);
	EXPECT_EQ(midpoint.Evaluate(none, none, 1.0f, 1.5f), 0.5f);
	EXPECT_EQ(rk4.Evaluate(none, none, 1.0f, 1.5f), 0.5f);
	float other[1] = { 7.0f };
	EXPECT_EQ(adaptive.Evaluate(none, other, 1.0f, 1.5f), 2.0f);
	EXPECT_EQ(calls, 1 + 2 + 4 + 11);
	EXPECT_EQ(none[0], 7.0f);

	Growth g = { 3.0f, 0 };
	float state[2] = { 2.0f, 5.0f }, out[2];
	axODE *kinds[] = { new axODE_Euler(2, DeriveGrowth, &g), new axODE_Midpoint(2, DeriveGrowth, &g),
					   new axODE_RK4(2, DeriveGrowth, &g), new axODE_RK4Adaptive(2, DeriveGrowth, &g) };
	for (axODE *kind : kinds) {
		EXPECT_EQ(kind->Evaluate(state, out, 4.0f, 4.0f), 0.0f);
		EXPECT_EQ(out[0], 2.0f);
		EXPECT_EQ(out[1], 5.0f);
		delete kind;
	}
}

}
