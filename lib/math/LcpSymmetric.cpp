// axLCP_Symmetric, the LCP solver for a symmetric matrix, on LDLT factors
// of its clamped block.
#include <algorithm>

#include "lib/math/LcpPivoting.h"

// The LCP solver of the articulated-figure physics, for a symmetric matrix:
// the clamped block is kept as L·D·Lᵀ factors (L below the diagonal, D on
// it, 1/D apart), and the forward substitution of the last clamped solve is
// cached, so repeated solves for one driven variable redo only the rows
// that changed and clamping the driven variable reuses its solve. A
// variable's row stands in for its column.
class axLCP_Symmetric : public axLCP_Pivoting<axLCP_Symmetric> {
public:
	static constexpr const char *NAME = "axLCP_Symmetric";
	// The two caches, then the scratch of an addition or removal.
	static constexpr int EXTRA_VECTORS = 6;

private:
	friend class axLCP_Pivoting<axLCP_Symmetric>;

	// y with L·y = b of the last clamped solve, and y·(1/D).
	axVecX forwardCache;
	axVecX scaledCache;
	// Rows of L changed since the last clamped solve start here.
	int firstChangedRow = 0;
	float *scratch[EXTRA_VECTORS - 2];

	void SetUpExtraVectors(float *storage, int stride, int n);
	void BeginBoundedVariable() { firstChangedRow = 0; }
	bool FactorClampedBlock();
	void SolveClampedSystem(float *x, const float *b);
	void ComputeForceDelta(int d, int dir);
	bool AddClamped(int r, bool useCache);
	bool RemoveClamped(int r);
	// Whether a pivot d is usable: a zero one is reported for the update
	// named.
	static bool Usable(float d, const char *update);
	// Sets D[i] = d when it is usable.
	bool SetPivot(int i, float d, const char *update);
};

axLCP *axLCP::AllocSymmetric() {
	return new axLCP_Symmetric;
}

void axLCP_Symmetric::SetUpExtraVectors(float *storage, int stride, int n) {
	forwardCache.SetData(n, storage);
	scaledCache.SetData(n, storage + stride);
	for (int i = 0; i < EXTRA_VECTORS - 2; i++) {
		scratch[i] = storage + (i + 2) * stride;
	}
	firstChangedRow = 0;
}

bool axLCP_Symmetric::FactorClampedBlock() {
	const int c = clampedCount;
	firstChangedRow = 0;
	for (int k = 0; k < c; k++) {
		SIMDProcessor->Copy16(clampedFactors[k], rows[k], c);
	}
	return SIMDProcessor->MatX_LDLTFactor(clampedFactors, invDiagonal, c);
}

void axLCP_Symmetric::SolveClampedSystem(float *x, const float *b) {
	const int c = clampedCount;
	SIMDProcessor->MatX_LowerTriangularSolve(clampedFactors, forwardCache.ToFloatPtr(), b, c, firstChangedRow);
	SIMDProcessor->Mul(scaledCache.ToFloatPtr(), forwardCache.ToFloatPtr(), invDiagonal.ToFloatPtr(), c);
	SIMDProcessor->MatX_LowerTriangularSolveT(clampedFactors, x, scaledCache.ToFloatPtr(), c);
	firstChangedRow = c;
}

void axLCP_Symmetric::ComputeForceDelta(int d, int dir) {
	const int c = clampedCount;
	forceDelta[d] = static_cast<float>(dir);
	if (c <= 0) {
		return;
	}
	SolveClampedSystem(forceDelta.ToFloatPtr(), rows[d]);
	if (dir > 0) {
		SIMDProcessor->Negate16(forceDelta.ToFloatPtr(), c);
	}
}

bool axLCP_Symmetric::Usable(float d, const char *update) {
	// A zero pivot is a row that depends on the rows before it.
	if (d == 0.0f) {
		axLib::common->Printf("axLCP_Symmetric::%s: updating factorization failed\n", update);
		return false;
	}
	return true;
}

bool axLCP_Symmetric::SetPivot(int i, float d, const char *update) {
	if (!Usable(d, update)) {
		return false;
	}
	clampedFactors[i][i] = d;
	invDiagonal[i] = 1.0f / d;
	return true;
}

bool axLCP_Symmetric::AddClamped(int r, bool useCache) {
	firstChangedRow = std::min(firstChangedRow, clampedCount);
	SwapVariables(clampedCount, r);
	const int c = clampedCount;
	float *rowC = clampedFactors[c];
	float s;
	if (useCache) {
		// The driven variable's own solve gives its row of L and its pivot.
		SIMDProcessor->Copy16(rowC, scaledCache.ToFloatPtr(), c);
		SIMDProcessor->Dot(s, scaledCache.ToFloatPtr(), forwardCache.ToFloatPtr(), c);
	} else {
		float *v = scratch[0];
		SIMDProcessor->MatX_LowerTriangularSolve(clampedFactors, v, rows[c], c, 0);
		SIMDProcessor->Mul(rowC, v, invDiagonal.ToFloatPtr(), c);
		SIMDProcessor->Dot(s, rowC, v, c);
	}
	if (!SetPivot(c, rows[c][c] - s, "AddClamped")) {
		SwapVariables(c, r);
		return false;
	}
	clampedCount++;
	return true;
}

bool axLCP_Symmetric::RemoveClamped(int r) {
	firstChangedRow = std::min(firstChangedRow, r);
	clampedCount--;
	const int c = clampedCount;
	if (r == c) {
		return true;
	}
	// The last clamped variable moves into position r; the removed one now
	// sits at c.
	SwapVariables(r, c);
	float *v = scratch[0];
	float *q = scratch[1];
	float *u1 = scratch[2];
	float *u2 = scratch[3];
	float *rowR = clampedFactors[r];
	constexpr const char *UPDATE = "RemoveClamped";
	// The change q of row and column r.
	if (r == 0) {
		if (c == 1) {
			return SetPivot(0, rows[0][0], UPDATE);
		}
		q[0] = rows[0][0] - rows[c][c];
		for (int k = 1; k < c; k++) {
			q[k] = rows[0][k] - rows[c][k];
		}
	} else {
		SIMDProcessor->MatX_LowerTriangularSolve(clampedFactors, v, rows[r], r, 0);
		SIMDProcessor->Mul(rowR, v, invDiagonal.ToFloatPtr(), r);
		if (r == c - 1) {
			float s;
			SIMDProcessor->Dot(s, rowR, v, r);
			return SetPivot(r, rows[r][r] - s, UPDATE);
		}
		for (int k = 0; k < r; k++) {
			v[k] = rowR[k] * clampedFactors[k][k];
		}
		for (int j = r; j < c; j++) {
			const float *rowJ = clampedFactors[j];
			float sum = 0.0f;
			for (int k = 0; k < r; k++) {
				sum += v[k] * rowJ[k];
			}
			sum += j == r ? rowR[r] : rowR[r] * rowJ[r];
			q[j] = rows[r][j] - sum;
		}
	}
	// Applied as u1·u1ᵀ - u2·u2ᵀ, both in one pass.
	axMatX::SplitRowColumnChange(q, r, c, u1, u2);
	float alpha1 = 1.0f, alpha2 = -1.0f;
	for (int p = r; p < c; p++) {
		const float p1 = u1[p];
		const float d = clampedFactors[p][p];
		const float d1 = d + alpha1 * p1 * p1;
		if (!Usable(d1, UPDATE)) {
			return false;
		}
		const float gamma1 = alpha1 / d1;
		const float beta1 = p1 * gamma1;
		alpha1 = d * gamma1;
		const float p2 = u2[p];
		const float d2 = d1 + alpha2 * p2 * p2;
		if (!SetPivot(p, d2, UPDATE)) {
			return false;
		}
		const float gamma2 = alpha2 * invDiagonal[p];
		const float beta2 = p2 * gamma2;
		alpha2 = d1 * gamma2;
		for (int j = p + 1; j < c; j++) {
			float &lj = clampedFactors[j][p];
			float l = lj;
			u1[j] -= p1 * l;
			l += beta1 * u1[j];
			u2[j] -= p2 * l;
			lj = l + beta2 * u2[j];
		}
	}
	return true;
}
