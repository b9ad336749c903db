// axMatX's tridiagonal solve and inverse.
#include "lib/core/WorkMemory.h"
#include "lib/math/MatX.h"

// Tridiagonal systems, without pivoting: only the main diagonal and the two
// next to it are read, in single precision.

void axMatX::TriDiagonal_ClearTriangles() {
	for (int i = 0; i < numRows - 2; i++) {
		for (int j = i + 2; j < numColumns; j++) {
			mat[i * numColumns + j] = 0.0f;
			mat[j * numColumns + i] = 0.0f;
		}
	}
}

bool axMatX::TriDiagonal_Solve(axVecX &x, const axVecX &b) const {
	const int n = numRows;
	if (n <= 0) {
		return true;
	}
	axWorkScope scope;
	// The modified superdiagonal.
	float *t = AX_WORK_FLOATS(scope, n);
	float d = mat[0];
	if (d == 0.0f) {
		return false;
	}
	float q = 1.0f / d;
	x[0] = b[0] * q;
	for (int i = 1; i < n; i++) {
		const float sub = mat[i * numColumns + i - 1];
		t[i] = q * mat[(i - 1) * numColumns + i];
		d = mat[i * numColumns + i] - t[i] * sub;
		if (d == 0.0f) {
			return false;
		}
		q = 1.0f / d;
		x[i] = (b[i] - sub * x[i - 1]) * q;
	}
	for (int i = n - 2; i >= 0; i--) {
		x[i] -= t[i + 1] * x[i + 1];
	}
	return true;
}

bool axMatX::TriDiagonal_Inverse(axMatX &inv) const {
	return InverseByColumns(inv, [&](axVecX &x, const axVecX &b) { return TriDiagonal_Solve(x, b); });
}
