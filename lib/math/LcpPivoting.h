// axLCP_Pivoting, the pivoting method the square and symmetric solvers share.
#ifndef VORN3_LIB_MATH_LCPPIVOTING_H
#define VORN3_LIB_MATH_LCPPIVOTING_H

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "framework/Common.h"
#include "lib/core/Str.h"
#include "lib/core/WorkMemory.h"
#include "lib/math/Lcp.h"
#include "lib/math/MatX.h"
#include "lib/simd/Simd.h"
#include "lib/simd/SimdDot.h"

// The pivoting method both solvers share: unbounded variables are solved
// first as one linear system, then each bounded variable in turn is driven
// towards its complementarity condition while the ones before it keep
// theirs; a variable that reaches a bound or a zero acceleration on the way
// changes state, and the factors of the clamped block follow incrementally.
// Variables are addressed by position: swapping two exchanges their row
// pointers and physically exchanges their columns of the caller's matrix.
// Factors supplies the factorisation of the clamped block: its class NAME
// for the reports, EXTRA_VECTORS work vectors handed over by
// SetUpExtraVectors, BeginBoundedVariable, FactorClampedBlock,
// SolveClampedSystem, ComputeForceDelta, AddClamped and RemoveClamped (the
// last two false, reported, at a pivot that leaves the block singular).
// A variable whose row depends on the clamped ones cannot join them: it is
// held at the force it has. A removal whose update fails refactors the
// block from the removed position on (for a positive definite matrix a
// principal block of a nonsingular one is nonsingular: the failure is
// rounding), holding any variable that still cannot join.

namespace axLCPConstants {
constexpr float INFINITY_BOUND = 1e30f;
constexpr float BOUND_EPSILON = 1e-5f;
constexpr float DELTA_EPSILON = 1e-9f;
}

// Four floats or masks side by side, for the step limit's search; passed
// only by reference, so that no call depends on how a processor passes them.
namespace axLCPLanes {
typedef float lanes4_t __attribute__((vector_size(16)));
typedef int masks4_t __attribute__((vector_size(16)));

template <typename V, typename T> inline void Load(V &v, const T *p) {
	std::memcpy(&v, p, sizeof(v));
}

// a where the mask is set, b elsewhere, bit for bit.
inline void Select(lanes4_t &out, const masks4_t &mask, const lanes4_t &a, const lanes4_t &b) {
	masks4_t ia, ib;
	std::memcpy(&ia, &a, sizeof(ia));
	std::memcpy(&ib, &b, sizeof(ib));
	const masks4_t r = (ia & mask) | (ib & ~mask);
	std::memcpy(&out, &r, sizeof(out));
}

inline bool Any(const masks4_t &mask) {
	return (mask[0] | mask[1] | mask[2] | mask[3]) != 0;
}
}

// Whether the end-of-solve failure reports are printed: lcp_showFailures.
bool LCP_ShowFailures();

// changes[j] = rows[j] · delta over count floats + rows[j][d] · delta[d],
// for j from first to last, the product with delta left out (0) for a
// variable other than d that both bounds hold at zero; the sums as
// axSIMD_Dot takes them.
void LCP_AccelerationChanges(float *changes, const float *const *rows, int first, int last, int d,
	const float *delta, int count, const float *lower, const float *upper);

template <typename Factors> class axLCP_Pivoting : public axLCP {
public:
	bool Solve(axMatX &A, axVecX &x, const axVecX &b, const axVecX &lo, const axVecX &hi,
		const int *callerBoxIndex) override;

protected:
	axMatX mat;
	axVecX rhs;
	axVecX lower;
	axVecX upper;
	axVecX force;
	axVecX accel;
	axVecX forceDelta;
	axVecX accelDelta;
	axMatX clampedFactors;
	axVecX invDiagonal;
	// The caller's x with the solved forces, for scaling box bounds.
	axVecX boxForce;
	int unboundedCount = 0;
	int clampedCount = 0;
	float **rows = nullptr;
	int *boxIndex = nullptr;
	int *boundSide = nullptr;
	int *callerIndex = nullptr;

	void SwapVariables(int i, int j);
	void FindStepLimit(int d, int dir, float &step, int &limit, int &limitSide) const;
	// The columns back in the caller's order, unless the caller reads them
	// no more.
	void RestoreColumns();
	void ReportIgnored(int ignoredCount, int n) const;
	// Clamps the variable at position r, or holds it at its force when its
	// row depends on the clamped ones (then it stays at r).
	void Clamp(int r, bool useCache);
	// Removes the clamped variable at position r; a failed update refactors
	// the block from r on.
	void Unclamp(int r);

private:
	Factors &Self() { return static_cast<Factors &>(*this); }
	// Drives the bounded variables; false at a failure, reported already.
	bool DriveBounded(axVecX &x, int firstBoxed, int n);
};

template <typename Factors>
bool axLCP_Pivoting<Factors>::Solve(axMatX &A, axVecX &x, const axVecX &b, const axVecX &lo, const axVecX &hi,
	const int *callerBoxIndex) {
	using namespace axLCPConstants;
	const int n = A.GetNumRows();
	if (n <= 0) {
		return true;
	}
	axassert(b.GetSize() >= n && lo.GetSize() >= n && hi.GetSize() >= n && x.GetSize() >= n);
	const int columns = A.GetNumColumns();

	// Every work array of the call, from the stack or the work arena.
	axWorkScope scope;
	const int vectorFloats = (n + 3) & ~3;
	constexpr int VECTORS = 9 + Factors::EXTRA_VECTORS;
	float *floats = AX_WORK_FLOATS(scope, VECTORS * vectorFloats + n * columns);
	int *ints = AX_WORK_INTS(scope, 3 * n);
	rows = static_cast<float **>(AX_WORK_BYTES(scope, n * static_cast<int>(sizeof(float *))));
	float *next = floats;
	const auto vector = [&](axVecX &v, int size) {
		v.SetData(size, next);
		next += vectorFloats;
	};

	mat.SetData(n, columns, A.ToFloatPtr());
	vector(force, n);
	vector(accel, n);
	force.Zero();
	accel.Zero();
	vector(rhs, n);
	vector(lower, n);
	vector(upper, n);
	SIMDProcessor->Copy16(rhs.ToFloatPtr(), b.ToFloatPtr(), n);
	SIMDProcessor->Copy16(lower.ToFloatPtr(), lo.ToFloatPtr(), n);
	SIMDProcessor->Copy16(upper.ToFloatPtr(), hi.ToFloatPtr(), n);
	vector(forceDelta, n);
	vector(accelDelta, n);
	vector(invDiagonal, n);
	vector(boxForce, n);
	Self().SetUpExtraVectors(next, vectorFloats, n);
	next += Factors::EXTRA_VECTORS * vectorFloats;
	clampedFactors.SetData(n, columns, next);

	boundSide = ints;
	callerIndex = ints + n;
	boxIndex = nullptr;
	if (callerBoxIndex) {
		boxIndex = ints + 2 * n;
		for (int i = 0; i < n; i++) {
			boxIndex[i] = callerBoxIndex[i];
		}
	}
	for (int i = 0; i < n; i++) {
		rows[i] = mat[i];
		callerIndex[i] = i;
	}

	// Unbounded variables first, box-indexed ones last.
	unboundedCount = 0;
	for (int i = 0; i < n; i++) {
		if (lower[i] == -INFINITY_BOUND && upper[i] == INFINITY_BOUND) {
			SwapVariables(i, unboundedCount);
			unboundedCount++;
		}
	}
	int firstBoxed = n;
	if (boxIndex) {
		for (int i = n - 1; i >= unboundedCount; i--) {
			if (boxIndex[i] >= 0 && (lower[i] != -INFINITY_BOUND || upper[i] != INFINITY_BOUND)) {
				firstBoxed--;
				SwapVariables(firstBoxed, i);
			}
		}
	}

	clampedCount = unboundedCount;
	if (unboundedCount > 0) {
		if (!Self().FactorClampedBlock()) {
			axLib::common->Printf("%s::Solve: unbounded factorization failed\n", Factors::NAME);
			RestoreColumns();
			return false;
		}
		Self().SolveClampedSystem(force.ToFloatPtr(), rhs.ToFloatPtr());
		if (unboundedCount == n) {
			x.SetSize(n);
			SIMDProcessor->Copy16(x.ToFloatPtr(), force.ToFloatPtr(), n);
			return true;
		}
	}

	const bool solved = DriveBounded(x, firstBoxed, n);
	if (solved) {
		for (int k = 0; k < n; k++) {
			x[callerIndex[k]] = force[k];
		}
	}
	RestoreColumns();
	return solved;
}

template <typename Factors> bool axLCP_Pivoting<Factors>::DriveBounded(axVecX &x, int firstBoxed, int n) {
	using namespace axLCPConstants;
	int ignoredCount = 0;
	for (int i = unboundedCount; i < n; i++) {
		Self().BeginBoundedVariable();
		if (i == firstBoxed) {
			// Box bounds scale with the forces solved so far, looked up in the
			// caller's numbering; x keeps its values until the solve succeeds.
			SIMDProcessor->Copy16(boxForce.ToFloatPtr(), x.ToFloatPtr(), n);
			for (int k = 0; k < i; k++) {
				boxForce[callerIndex[k]] = force[k];
			}
			for (int j = i; j < n; j++) {
				axassert(boxIndex[j] >= 0 && boxIndex[j] < n);
				const float s = boxForce[boxIndex[j]];
				if (lower[j] != -INFINITY_BOUND) {
					lower[j] = -std::fabs(lower[j] * s);
				}
				if (upper[j] != INFINITY_BOUND) {
					upper[j] = std::fabs(upper[j] * s);
				}
			}
		}
		accel[i] = axSIMD_Dot(rows[i], force.ToFloatPtr(), i) - rhs[i];

		if (lower[i] >= -BOUND_EPSILON && accel[i] >= -BOUND_EPSILON) {
			boundSide[i] = -1;
			continue;
		}
		if (upper[i] <= BOUND_EPSILON && accel[i] <= BOUND_EPSILON) {
			boundSide[i] = 1;
			continue;
		}
		if (std::fabs(accel[i]) <= BOUND_EPSILON) {
			boundSide[i] = 0;
			Clamp(i, false);
			continue;
		}

		int steps = 0;
		bool done = maxIterations <= 0;
		for (int dir = accel[i] <= 0.0f ? 1 : -1; !done; dir = accel[i] > 0.0f ? -1 : 1) {
			Self().ComputeForceDelta(i, dir);
			// A variable held at zero by both bounds never moves or limits a
			// step again: its change of acceleration is not needed.
			LCP_AccelerationChanges(accelDelta.ToFloatPtr(), rows, clampedCount, i, i, forceDelta.ToFloatPtr(),
				clampedCount, lower.ToFloatPtr(), upper.ToFloatPtr());
			float step;
			int limit, limitSide;
			FindStepLimit(i, dir, step, limit, limitSide);
			if (step <= 0.0f) {
				// The variable cannot move: it takes no force.
				upper[i] = lower[i] = force[i] = 0.0f;
				boundSide[i] = -1;
				ignoredCount++;
				break;
			}
			SIMDProcessor->MulAdd(force.ToFloatPtr(), step, forceDelta.ToFloatPtr(), clampedCount);
			force[i] += step * forceDelta[i];
			SIMDProcessor->MulAdd(accel.ToFloatPtr() + clampedCount, step, accelDelta.ToFloatPtr() + clampedCount,
				i - clampedCount + 1);

			boundSide[limit] = limitSide;
			if (limitSide == 0) {
				accel[limit] = 0.0f;
				Clamp(limit, limit == i);
			} else {
				force[limit] = limitSide < 0 ? lower[limit] : upper[limit];
				if (limit != i) {
					Unclamp(limit);
				}
			}
			if (limit == i) {
				break;
			}
			if (++steps >= maxIterations) {
				done = true;
			}
		}
		if (done) {
			if (LCP_ShowFailures()) {
				ReportIgnored(ignoredCount, n);
				axLib::common->Printf("%s::Solve: %s (%d of %d bounded variables ignored)\n", Factors::NAME,
					axStr::FormatRotating("max iterations %d", maxIterations), n - i, n - unboundedCount);
			}
			return false;
		}
	}
	if (ignoredCount > 0 && LCP_ShowFailures()) {
		ReportIgnored(ignoredCount, n);
	}
	return true;
}

template <typename Factors> void axLCP_Pivoting<Factors>::Clamp(int r, bool useCache) {
	if (!Self().AddClamped(r, useCache)) {
		// Both bounds at its force: it neither moves nor limits a step.
		lower[r] = upper[r] = force[r];
		boundSide[r] = -1;
	}
}

template <typename Factors> void axLCP_Pivoting<Factors>::Unclamp(int r) {
	if (Self().RemoveClamped(r)) {
		return;
	}
	// Rows before r are untouched by the update; the rest are added again.
	const int count = clampedCount;
	clampedCount = r;
	for (int k = r; k < count; k++) {
		Clamp(k, false);
	}
}

template <typename Factors> void axLCP_Pivoting<Factors>::ReportIgnored(int ignoredCount, int n) const {
	if (ignoredCount > 0) {
		axLib::common->Printf("%s::Solve: %d of %d bounded variables ignored\n", Factors::NAME, ignoredCount,
			n - unboundedCount);
	}
}

template <typename Factors> void axLCP_Pivoting<Factors>::SwapVariables(int i, int j) {
	if (i == j) {
		return;
	}
	std::swap(rows[i], rows[j]);
	const int n = mat.GetNumRows();
	const int stride = mat.GetNumColumns();
	float *m = mat.ToFloatPtr();
	for (int r = 0; r < n; r++) {
		std::swap(m[r * stride + i], m[r * stride + j]);
	}
	std::swap(rhs[i], rhs[j]);
	std::swap(lower[i], lower[j]);
	std::swap(upper[i], upper[j]);
	std::swap(accel[i], accel[j]);
	std::swap(force[i], force[j]);
	if (boxIndex) {
		std::swap(boxIndex[i], boxIndex[j]);
	}
	std::swap(boundSide[i], boundSide[j]);
	std::swap(callerIndex[i], callerIndex[j]);
}

template <typename Factors> void axLCP_Pivoting<Factors>::RestoreColumns() {
	if (!restoreColumns) {
		return;
	}
	const int n = mat.GetNumRows();
	const int stride = mat.GetNumColumns();
	float *m = mat.ToFloatPtr();
	for (int c = 0; c < n; c++) {
		int p = c;
		while (callerIndex[p] != c) {
			p++;
		}
		if (p == c) {
			continue;
		}
		for (int r = 0; r < n; r++) {
			std::swap(m[r * stride + p], m[r * stride + c]);
		}
		std::swap(callerIndex[p], callerIndex[c]);
	}
}

template <typename Factors>
void axLCP_Pivoting<Factors>::FindStepLimit(int d, int dir, float &step, int &limit, int &limitSide) const {
	using namespace axLCPConstants;
	// Candidates replace the best only when strictly smaller: ties keep the
	// one found first.
	limit = d;
	limitSide = 0;
	step = std::fabs(accelDelta[d]) > DELTA_EPSILON ? -accel[d] / accelDelta[d] : 0.0f;
	if (dir < 0) {
		if (lower[d] != -INFINITY_BOUND) {
			const float s = (lower[d] - force[d]) / dir;
			if (s < step) {
				step = s;
				limitSide = -1;
			}
		}
	} else if (upper[d] != INFINITY_BOUND) {
		const float s = (upper[d] - force[d]) / dir;
		if (s < step) {
			step = s;
			limitSide = 1;
		}
	}
	// Four candidates at a time, each with the quotient it has one by one;
	// only a block holding one smaller than the best is walked in order, so
	// the signs that mispredict as branches are taken as masks.
	const float *fd = forceDelta.ToFloatPtr(), *lo = lower.ToFloatPtr(), *hi = upper.ToFloatPtr();
	const float *f = force.ToFloatPtr(), *a = accel.ToFloatPtr(), *ad = accelDelta.ToFloatPtr();
	using namespace axLCPLanes;
	const float q = std::numeric_limits<float>::quiet_NaN();
	const lanes4_t nan = { q, q, q, q };
	const auto walk = [&](int j, const lanes4_t &candidates, const masks4_t &sides) {
		for (int k = 0; k < 4; k++) {
			if (candidates[k] < step) {
				step = candidates[k];
				limit = j + k;
				limitSide = sides[k];
			}
		}
	};
	lanes4_t l, h, s, candidates, bounds;
	int j = unboundedCount;
	for (; j + 4 <= clampedCount; j += 4) {
		lanes4_t delta, forces;
		Load(delta, fd + j);
		Load(l, lo + j);
		Load(h, hi + j);
		Load(forces, f + j);
		const masks4_t down = (delta < -DELTA_EPSILON) & (l != -INFINITY_BOUND);
		const masks4_t up = (delta > DELTA_EPSILON) & (h != INFINITY_BOUND);
		Select(bounds, delta < 0.0f, l, h);
		s = (bounds - forces) / delta;
		Select(candidates, down | up, s, nan);
		if (Any(candidates < step)) {
			walk(j, candidates, down | (~down & 1));
		}
	}
	for (; j < clampedCount; j++) {
		if (forceDelta[j] < -DELTA_EPSILON && lower[j] != -INFINITY_BOUND) {
			const float s = (lower[j] - force[j]) / forceDelta[j];
			if (s < step) {
				step = s;
				limit = j;
				limitSide = -1;
			}
		} else if (forceDelta[j] > DELTA_EPSILON && upper[j] != INFINITY_BOUND) {
			const float s = (upper[j] - force[j]) / forceDelta[j];
			if (s < step) {
				step = s;
				limit = j;
				limitSide = 1;
			}
		}
	}
	const masks4_t atZero = {};
	for (j = clampedCount; j + 4 <= d; j += 4) {
		lanes4_t change, accels;
		masks4_t side;
		Load(change, ad + j);
		Load(accels, a + j);
		Load(l, lo + j);
		Load(h, hi + j);
		Load(side, boundSide + j);
		const masks4_t approaching =
			((side == -1) & (change < -DELTA_EPSILON)) | ((side == 1) & (change > DELTA_EPSILON));
		const masks4_t held = (l == h) | ((l >= -BOUND_EPSILON) & (h <= BOUND_EPSILON));
		s = -accels / change;
		Select(candidates, approaching & ~held, s, nan);
		if (Any(candidates < step)) {
			walk(j, candidates, atZero);
		}
	}
	for (; j < d; j++) {
		const bool approaching = (boundSide[j] == -1 && accelDelta[j] < -DELTA_EPSILON) ||
			(boundSide[j] == 1 && accelDelta[j] > DELTA_EPSILON);
		if (!approaching || lower[j] == upper[j] || (lower[j] >= -BOUND_EPSILON && upper[j] <= BOUND_EPSILON)) {
			continue;
		}
		const float s = -accel[j] / accelDelta[j];
		if (s < step) {
			step = s;
			limit = j;
			limitSide = 0;
		}
	}
}

#endif
