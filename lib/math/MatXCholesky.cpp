// axMatX's Cholesky factors: factoring, updates, solving and inversion.
#include <cmath>

#include "lib/core/WorkMemory.h"
#include "lib/math/Math.h"
#include "lib/math/MatX.h"

// Cholesky factors L·Lᵀ in the lower triangle and diagonal; the strict upper
// triangle is never read. The updates are those of the LDLT factors with D
// folded into L, a positive pivot sum standing in for a non-zero pivot.

namespace {

// The diagonal element of a positive pivot sum.
inline float Root(double s) {
	// Pivot sums are accumulated in double and narrowed only here; the callers have already tested
	// that the sum is above zero.
	return axMath::Sqrt(static_cast<float>(s));
}

}

// Works row by row: the entries left of the diagonal come from forward substitution against the
// finished rows, then the diagonal from what remains. A failure leaves the rows above i factored
// and row i partly overwritten, so the original matrix is lost.
bool axMatX::Cholesky_Factor() {
	const int n = numRows;
	if (n <= 0) {
		return true;
	}
	axWorkScope scope;
	float *invDiagonal = AX_WORK_FLOATS(scope, n);
	for (int i = 0; i < n; i++) {
		float *row = mat + i * numColumns;
		for (int j = 0; j < i; j++) {
			const float *rowJ = mat + j * numColumns;
			double sum = row[j];
			for (int k = 0; k < j; k++) {
				sum -= row[k] * rowJ[k];
			}
			row[j] = static_cast<float>(sum * invDiagonal[j]);
		}
		double s = row[i];
		for (int k = 0; k < i; k++) {
			s -= row[k] * row[k];
		}
		// Written as a negated comparison so that a NaN sum fails as well.
		if (!(s > 0.0)) {
			return false;
		}
		invDiagonal[i] = axMath::InvSqrt(static_cast<float>(s));
		// s times 1/sqrt(s) is sqrt(s): for s = 4 the reciprocal 0.5 is kept for later rows and 2
		// is stored.
		row[i] = invDiagonal[i] * static_cast<float>(s);
	}
	return true;
}

// epsilon judges the symmetry only; definiteness is decided by the pivots. The factoring runs on a
// copy in work memory, so this matrix keeps its elements.
bool axMatX::IsSymmetricPositiveDefinite(float epsilon) const {
	if (!IsSymmetric(epsilon)) {
		return false;
	}
	axWorkScope scope;
	axMatX factors(numRows, numColumns, AX_WORK_FLOATS(scope, numRows * numColumns));
	factors = *this;
	return factors.Cholesky_Factor();
}

// Turns the factor of A into that of A + alpha·v·vᵀ, column by column from offset; earlier columns
// and entries of v are not used. With L = 2, v = 1 and alpha = 5, d is 5 + 4 = 9 and the new
// diagonal is 3. On failure the columns before i are already changed.
bool axMatX::Cholesky_UpdateRankOne(const axVecX &v, float alpha, int offset) {
	const int n = numRows;
	axWorkScope scope;
	axVecX y(v.GetSize(), AX_WORK_FLOATS(scope, v.GetSize()));
	y = v;
	double a = alpha;
	for (int i = offset; i < n; i++) {
		const double x = y[i];
		float *rowI = mat + i * numColumns;
		const double l = rowI[i];
		const double d = a * x * x + l * l;
		if (!(d > 0.0)) {
			return false;
		}
		const float q = static_cast<float>(a / d);
		// The weight that the rest of the vector carries into the next column.
		a = static_cast<float>(q * l * l);
		const double beta = q * x;
		const float newL = Root(d);
		rowI[i] = newL;
		for (int j = i + 1; j < n; j++) {
			float &lj = mat[j * numColumns + i];
			// Dividing by the old diagonal gives the unit-diagonal element of the LDLT form; newL
			// scales it back. y[j] has to be reduced first, because the next line uses its new
			// value.
			const double t = lj / l;
			y[j] = static_cast<float>(y[j] - x * t);
			lj = static_cast<float>(newL * (t + y[j] * beta));
		}
	}
	return true;
}

// Adds v to row and column r of A, with v[r] counted once. Columns left of r stay valid for the
// other rows, so only row r is solved again there, and the remaining change goes into the block
// from r down. A failure leaves the factor partly updated.
bool axMatX::Cholesky_UpdateRowColumn(const axVecX &v, int r) {
	const int n = numRows;
	axWorkScope scope;
	float *s = AX_WORK_FLOATS(scope, n);
	float *rowR = mat + r * numColumns;
	if (r == 0) {
		if (n == 1) {
			const double t = static_cast<double>(rowR[0]) * rowR[0] + v[0];
			if (!(t > 0.0)) {
				return false;
			}
			rowR[0] = Root(t);
			return true;
		}
		for (int i = 0; i < n; i++) {
			s[i] = v[i];
		}
	} else {
		// Row r of the changed matrix, from the current factor.
		float *newRow = AX_WORK_FLOATS(scope, n);
		// This must read the old row r before the substitution below overwrites it. Columns beyond
		// the smaller of i and r add nothing to the product.
		for (int i = 0; i < n; i++) {
			const float *rowI = mat + i * numColumns;
			double sum = 0.0;
			for (int k = 0; k <= (i < r ? i : r); k++) {
				sum += rowR[k] * rowI[k];
			}
			newRow[i] = static_cast<float>(v[i] + sum);
		}
		// Its factor row by forward substitution.
		for (int k = 0; k < r; k++) {
			const float *rowK = mat + k * numColumns;
			double sum = newRow[k];
			for (int m = 0; m < k; m++) {
				sum -= rowR[m] * rowK[m];
			}
			rowR[k] = static_cast<float>(sum / rowK[k]);
		}
		if (r == n - 1) {
			double t = newRow[r];
			for (int k = 0; k < r; k++) {
				t -= rowR[k] * rowR[k];
			}
			if (!(t > 0.0)) {
				return false;
			}
			rowR[r] = Root(t);
			return true;
		}
		// What is left for row r of the trailing block.
		for (int i = r; i < n; i++) {
			const float *rowI = mat + i * numColumns;
			double sum = 0.0;
			for (int k = 0; k <= r; k++) {
				sum += rowR[k] * rowI[k];
			}
			// The sum takes the new entries left of r but the old diagonal at r, because the sweep
			// below starts from the old column r.
			s[i] = static_cast<float>(newRow[i] - sum);
		}
	}
	// The change of row and column r as u1·u1ᵀ - u2·u2ᵀ, applied together.
	float *u1 = AX_WORK_FLOATS(scope, n);
	float *u2 = AX_WORK_FLOATS(scope, n);
	SplitRowColumnChange(s, r, n, u1, u2);
	// One sweep handles both terms, adding the first and then subtracting the second at each
	// pivot, so the second works on elements the first has already changed.
	double a1 = 1.0, a2 = -1.0;
	for (int i = r; i < n; i++) {
		const double x1 = u1[i], x2 = u2[i];
		float *rowI = mat + i * numColumns;
		const double l = rowI[i];
		const double d1 = a1 * x1 * x1 + l * l;
		if (!(d1 > 0.0)) {
			return false;
		}
		const double q1 = a1 / d1;
		a1 = l * l * q1;
		const double beta1 = x1 * q1;
		const double d2 = a2 * x2 * x2 + d1;
		if (!(d2 > 0.0)) {
			return false;
		}
		const double q2 = a2 / d2;
		a2 = d1 * q2;
		const double beta2 = x2 * q2;
		const float newL = Root(d2);
		rowI[i] = newL;
		for (int j = i + 1; j < n; j++) {
			float &lj = mat[j * numColumns + i];
			const double t = lj / l;
			u1[j] = static_cast<float>(u1[j] - x1 * t);
			const double t2 = t + u1[j] * beta1;
			u2[j] = static_cast<float>(u2[j] - x2 * t2);
			lj = static_cast<float>(newL * (t2 + u2[j] * beta2));
		}
	}
	return true;
}

// The last entry of v is the new diagonal element of A. Solving L·y = v gives the new row: L = 2
// with v = (2, 5) gives y = 1, t = 5 - 1 = 4 and a diagonal of 2. The matrix has already grown
// when this fails.
bool axMatX::Cholesky_UpdateIncrement(const axVecX &v) {
	ChangeSize(numRows + 1, numColumns + 1, false);
	const int n = numRows;
	double t = v[0];
	if (n > 1) {
		axWorkScope scope;
		float *y = AX_WORK_FLOATS(scope, n);
		for (int i = 0; i < n - 1; i++) {
			const float *rowI = mat + i * numColumns;
			double sum = v[i];
			for (int k = 0; k < i; k++) {
				sum -= rowI[k] * y[k];
			}
			y[i] = static_cast<float>(sum / rowI[i]);
		}
		float *last = mat + (n - 1) * numColumns;
		t = v[n - 1];
		for (int i = 0; i < n - 1; i++) {
			last[i] = y[i];
			t -= y[i] * y[i];
		}
	}
	if (!(t > 0.0)) {
		return false;
	}
	mat[(n - 1) * numColumns + n - 1] = Root(t);
	return true;
}

bool axMatX::Cholesky_UpdateDecrement(const axVecX &v, int r) {
	return SymmetricUpdateDecrement(v, r, &axMatX::Cholesky_UpdateRowColumn);
}

// Solves L·y = b downwards, then Lᵀ·x = y upwards. x must already have n entries and may be b
// itself, since b[i] is read before x[i] is written. The diagonal is not tested for zero.
void axMatX::Cholesky_Solve(axVecX &x, const axVecX &b) const {
	const int n = numRows;
	for (int i = 0; i < n; i++) {
		const float *row = mat + i * numColumns;
		double sum = b[i];
		for (int k = 0; k < i; k++) {
			sum -= row[k] * x[k];
		}
		x[i] = static_cast<float>(sum / row[i]);
	}
	for (int i = n - 1; i >= 0; i--) {
		double sum = x[i];
		for (int k = i + 1; k < n; k++) {
			sum -= mat[k * numColumns + i] * x[k];
		}
		x[i] = static_cast<float>(sum / mat[i * numColumns + i]);
	}
}

// inv must be a different matrix, as its columns are written while the factors are still being
// read.
void axMatX::Cholesky_Inverse(axMatX &inv) const {
	InverseByColumns(inv, [&](axVecX &x, const axVecX &b) {
		Cholesky_Solve(x, b);
		return true;
	});
}

void axMatX::Cholesky_MultiplyFactors(axMatX &m) const {
	m.SetSize(numRows, numColumns);
	for (int i = 0; i < numRows; i++) {
		const float *rowI = mat + i * numColumns;
		for (int j = 0; j < numRows; j++) {
			const float *rowJ = mat + j * numColumns;
			double sum = 0.0;
			// Stopping at the smaller index keeps the strict upper triangle unread, though both
			// halves of m are filled.
			for (int k = 0; k <= (i < j ? i : j); k++) {
				sum += rowI[k] * rowJ[k];
			}
			m[i][j] = static_cast<float>(sum);
		}
	}
}
