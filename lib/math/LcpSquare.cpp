// axLCP_Square, the LCP solver for any square matrix, on LU factors of its
// clamped block.
#include "lib/math/LcpPivoting.h"

// The LCP solver for any square matrix: the clamped block is kept as LU
// factors without pivoting (U with its diagonal on and above the diagonal,
// the unit lower factor below it, the reciprocals of U's diagonal apart),
// grown by a row and column and shrunk by two rank-one updates.
class axLCP_Square : public axLCP_Pivoting<axLCP_Square> {
public:
	static constexpr const char *NAME = "axLCP_Square";
	// The four vectors of a removal and the gathered column of a solve.
	static constexpr int EXTRA_VECTORS = 5;

private:
	friend class axLCP_Pivoting<axLCP_Square>;

	float *scratch[EXTRA_VECTORS];

	void SetUpExtraVectors(float *storage, int stride, int n);
	void BeginBoundedVariable() {}
	bool FactorClampedBlock();
	void SolveClampedSystem(float *x, const float *b) const;
	void ComputeForceDelta(int d, int dir);
	bool AddClamped(int r, bool useCache);
	bool RemoveClamped(int r);
};

axLCP *axLCP::AllocSquare() {
	return new axLCP_Square;
}

void axLCP_Square::SetUpExtraVectors(float *storage, int stride, int n) {
	for (int i = 0; i < EXTRA_VECTORS; i++) {
		scratch[i] = storage + i * stride;
		for (int k = n; k < stride; k++) {
			scratch[i][k] = 0.0f;
		}
	}
}

bool axLCP_Square::FactorClampedBlock() {
	const int c = clampedCount;
	for (int k = 0; k < c; k++) {
		SIMDProcessor->Copy16(clampedFactors[k], rows[k], c);
	}
	for (int i = 0; i < c; i++) {
		float *rowI = clampedFactors[i];
		if (rowI[i] == 0.0f) {
			return false;
		}
		invDiagonal[i] = 1.0f / rowI[i];
		for (int j = i + 1; j < c; j++) {
			clampedFactors[j][i] *= invDiagonal[i];
		}
		for (int j = i + 1; j < c; j++) {
			float *rowJ = clampedFactors[j];
			for (int k = i + 1; k < c; k++) {
				rowJ[k] -= rowJ[i] * rowI[k];
			}
		}
	}
	return true;
}

void axLCP_Square::SolveClampedSystem(float *x, const float *b) const {
	const int c = clampedCount;
	for (int i = 0; i < c; i++) {
		const float *row = clampedFactors[i];
		float sum = b[i];
		for (int j = 0; j < i; j++) {
			sum -= row[j] * x[j];
		}
		x[i] = sum;
	}
	for (int i = c - 1; i >= 0; i--) {
		const float *row = clampedFactors[i];
		float sum = x[i];
		for (int j = i + 1; j < c; j++) {
			sum -= row[j] * x[j];
		}
		x[i] = sum * invDiagonal[i];
	}
}

void axLCP_Square::ComputeForceDelta(int d, int dir) {
	const int c = clampedCount;
	forceDelta[d] = static_cast<float>(dir);
	if (c <= 0) {
		return;
	}
	// -dir times the clamped block's inverse applied to column d.
	float *column = scratch[4];
	for (int k = 0; k < c; k++) {
		column[k] = rows[k][d];
	}
	SolveClampedSystem(forceDelta.ToFloatPtr(), column);
	if (dir > 0) {
		SIMDProcessor->Negate16(forceDelta.ToFloatPtr(), c);
	}
}

bool axLCP_Square::AddClamped(int r, bool) {
	SwapVariables(clampedCount, r);
	const int c = clampedCount;
	float *rowC = clampedFactors[c];
	// The new row of L, then the new column of U.
	for (int i = 0; i < c; i++) {
		float sum = rows[c][i];
		for (int j = 0; j < i; j++) {
			sum -= rowC[j] * clampedFactors[j][i];
		}
		rowC[i] = sum * invDiagonal[i];
	}
	for (int i = 0; i <= c; i++) {
		const float *rowI = clampedFactors[i];
		float sum = rows[i][c];
		for (int j = 0; j < i; j++) {
			sum -= rowI[j] * clampedFactors[j][c];
		}
		clampedFactors[i][c] = sum;
	}
	if (rowC[c] == 0.0f) {
		axLib::common->Printf("axLCP_Square::AddClamped: updating factorization failed\n");
		SwapVariables(c, r);
		return false;
	}
	invDiagonal[c] = 1.0f / rowC[c];
	clampedCount++;
	return true;
}

bool axLCP_Square::RemoveClamped(int r) {
	clampedCount--;
	const int c = clampedCount;
	if (r == c) {
		return true;
	}
	float *p = scratch[0];
	float *u = scratch[1];
	float *w = scratch[2];
	float *q = scratch[3];
	for (int k = 0; k < c; k++) {
		p[k] = -rows[k][r];
		q[k] = -rows[r][k];
		u[k] = w[k] = 0.0f;
	}
	u[r] = w[r] = 1.0f;
	// The last clamped variable moves into position r: the factored block
	// changes by p·uᵀ (column r) plus w·qᵀ (row r without its diagonal).
	SwapVariables(r, c);
	for (int k = 0; k < c; k++) {
		p[k] += rows[k][r];
		q[k] += rows[r][k];
	}
	q[r] = 0.0f;
	// Before r, u and w vanish: only U's column r and L's row r change.
	for (int i = 0; i < r; i++) {
		clampedFactors[i][r] += p[i];
		const float f2 = q[i] * invDiagonal[i];
		for (int j = i + 1; j < c; j++) {
			q[j] -= clampedFactors[i][j] * f2;
			p[j] -= clampedFactors[j][i] * p[i];
		}
		clampedFactors[r][i] += f2;
	}
	for (int i = r; i < c; i++) {
		float *rowI = clampedFactors[i];
		const float d1 = rowI[i] + p[i] * u[i];
		const float d2 = d1 + w[i] * q[i];
		if (d1 == 0.0f || d2 == 0.0f) {
			axLib::common->Printf("axLCP_Square::RemoveClamped: updating factorization failed\n");
			return false;
		}
		rowI[i] = d2;
		invDiagonal[i] = 1.0f / d2;
		const float beta1 = u[i] / d1;
		const float beta2 = q[i] / d2;
		for (int j = i + 1; j < c; j++) {
			const float t = rowI[j] + p[i] * u[j];
			u[j] -= beta1 * t;
			const float t2 = t + w[i] * q[j];
			q[j] -= beta2 * t2;
			rowI[j] = t2;
		}
		for (int j = i + 1; j < c; j++) {
			float &lj = clampedFactors[j][i];
			p[j] -= p[i] * lj;
			const float l2 = lj + p[j] * beta1;
			w[j] -= w[i] * l2;
			lj = l2 + w[j] * beta2;
		}
	}
	return true;
}
