// axODE and its integrators of ordinary differential equations.
#ifndef VORN3_LIB_MATH_ODE_H
#define VORN3_LIB_MATH_ODE_H

#include <memory>

// Integrators of first-order ordinary differential equations over a state
// of dimension floats. The derivative function fills derivatives with the
// time derivative of state at time t; userData is handed back to it.
typedef void (*odeDerivativeFunc_t)(const float t, const void *userData, const float *state, float *derivatives);

class axODE {
public:
	virtual ~axODE() = default;
	// Integrates from t0 to t1 starting at state into newState and returns
	// the step taken (the adaptive kind: a step for the next call).
	virtual float Evaluate(const float *state, float *newState, float t0, float t1) = 0;

protected:
	axODE(int dimension, odeDerivativeFunc_t derive, const void *userData)
		: dimension(dimension), derive(derive), userData(userData) {}
	axODE(const axODE &) = delete;
	axODE &operator=(const axODE &) = delete;

	// A work array of dimension floats, owned by the integrator.
	typedef std::unique_ptr<float[]> axWorkArray;
	axWorkArray NewArray() const { return axWorkArray(new float[dimension > 0 ? dimension : 0]); }

	int dimension;
	odeDerivativeFunc_t derive;
	const void *userData;
};

// Explicit Euler in single precision. state and newState may be one array.
class axODE_Euler : public axODE {
public:
	axODE_Euler(int dimension, odeDerivativeFunc_t derive, const void *userData);
	float Evaluate(const float *state, float *newState, float t0, float t1) override;

private:
	axWorkArray derivatives;
};

// The midpoint rule. state and newState may be one array.
class axODE_Midpoint : public axODE {
public:
	axODE_Midpoint(int dimension, odeDerivativeFunc_t derive, const void *userData);
	float Evaluate(const float *state, float *newState, float t0, float t1) override;

private:
	axWorkArray tmpState;
	axWorkArray derivatives;
};

// Classic fourth-order Runge-Kutta. state and newState may be one array.
class axODE_RK4 : public axODE {
public:
	axODE_RK4(int dimension, odeDerivativeFunc_t derive, const void *userData);
	float Evaluate(const float *state, float *newState, float t0, float t1) override;

private:
	axWorkArray tmpState;
	axWorkArray k1;
	axWorkArray k2;
	axWorkArray k3;
	axWorkArray k4;
};

// Fourth-order Runge-Kutta with step doubling: two half steps are checked
// against one full step, and the step is quartered (at most four passes)
// until the relative error is within maxError. state and newState must be
// distinct arrays.
class axODE_RK4Adaptive : public axODE {
public:
	axODE_RK4Adaptive(int dimension, odeDerivativeFunc_t derive, const void *userData);
	float Evaluate(const float *state, float *newState, float t0, float t1) override;
	// Ignores values that are not above 0.
	void SetMaxError(float err);

private:
	float maxError;
	axWorkArray tmpState;
	axWorkArray k1;
	axWorkArray k1Half;
	axWorkArray k2;
	axWorkArray k3;
	axWorkArray k4;
};

#endif
