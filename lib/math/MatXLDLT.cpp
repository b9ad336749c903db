// axMatX's LDLT factors: factoring, updates, solving and inversion.
#include "lib/core/WorkMemory.h"
#include "lib/math/MatX.h"

// L·D·Lᵀ factors without pivoting: the unit lower factor L strictly below
// the diagonal, D on it; the strict upper triangle is never read or written.
// Sums, reciprocals and update quantities are double, rounded when stored;
// a pivot fails only when it is exactly zero.

void axMatX::SplitRowColumnChange(const float *s, int r, int n, float *u1, float *u2) {
	// The single-precision float nearest to √½.
	constexpr float SQRT_HALF = 0.70710677f;
	// With h = s[r] / 2 the corner gets ((h + 1)² - (h - 1)²) / 2 = 2h = s[r]; for s[r] = 4 that
	// is 4.5 - 0.5. Off the corner, u1[r] - u2[r] = 2·√½ brings back s[j], and the equal tails
	// cancel in the rest of the block. Elements before r are not written.
	u1[r] = SQRT_HALF * (s[r] * 0.5f + 1.0f);
	u2[r] = SQRT_HALF * (s[r] * 0.5f - 1.0f);
	for (int j = r + 1; j < n; j++) {
		u1[j] = u2[j] = SQRT_HALF * s[j];
	}
}

// v must be the present row r of the factored matrix. The factorization's own update is passed in
// and takes one vector for row and column together, so the corner is changed once. If it fails,
// the matrix keeps its size.
bool axMatX::SymmetricUpdateDecrement(const axVecX &v, int r, bool (axMatX::*rowColumnUpdate)(const axVecX &, int)) {
	axWorkScope scope;
	axVecX w(v.GetSize(), AX_WORK_FLOATS(scope, v.GetSize()));
	w = -v;
	// Row and column r become the unit vector, which decouples r.
	w[r] += 1.0f;
	if (!(this->*rowColumnUpdate)(w, r)) {
		return false;
	}
	RemoveRowColumn(r);
	return true;
}

// Works in place on the lower triangle, one column of L per step. Rows (4 2) and (2 3) give D[0] =
// 4, L[1][0] = 2 / 4 = 0.5 and D[1] = 3 - 2 · 0.5 = 2. On false the columns before the zero pivot
// are already overwritten.
bool axMatX::LDLT_Factor() {
	const int n = numRows;
	if (n <= 0) {
		return true;
	}
	axWorkScope scope;
	// w[k] = L[i][k]·D[k] of the row being finished.
	float *w = AX_WORK_FLOATS(scope, n);
	float d = mat[0];
	for (int i = 0; i < n; i++) {
		if (d == 0.0f) {
			return false;
		}
		mat[i * numColumns + i] = d;
		const double invD = 1.0 / d;
		for (int j = i + 1; j < n; j++) {
			float *rowJ = mat + j * numColumns;
			double sum = rowJ[i];
			for (int k = 0; k < i; k++) {
				sum -= rowJ[k] * w[k];
			}
			rowJ[i] = static_cast<float>(sum * invD);
		}
		if (i + 1 == n) {
			return true;
		}
		// Prepares w and the pivot for row i + 1. This has to follow the loop above, which has
		// just finished L[i + 1][i], the last element of that row.
		const float *next = mat + (i + 1) * numColumns;
		double sum = next[i + 1];
		for (int k = 0; k <= i; k++) {
			w[k] = next[k] * mat[k * numColumns + k];
			sum -= w[k] * next[k];
		}
		d = static_cast<float>(sum);
	}
	return true;
}

// Turns the factors of A into those of A + alpha·v·vᵀ. Columns before offset are skipped, so v
// must be zero there. With D = (4, 2), L[1][0] = 0.5, v = (2, 0) and alpha = 1, the first pivot
// becomes 8, L[1][0] = 0.5 - 1 · 0.25 = 0.25, and the second pivot 2 + 0.5 · 1 = 2.5.
bool axMatX::LDLT_UpdateRankOne(const axVecX &v, float alpha, int offset) {
	const int n = numRows;
	axWorkScope scope;
	axVecX y(v.GetSize(), AX_WORK_FLOATS(scope, v.GetSize()));
	y = v;
	double a = alpha;
	for (int i = offset; i < n; i++) {
		const double x = y[i];
		float &diagonal = mat[i * numColumns + i];
		const double d = diagonal;
		const double newD = d + a * x * x;
		diagonal = static_cast<float>(newD);
		if (newD == 0.0) {
			return false;
		}
		const float q = static_cast<float>(a / newD);
		const double beta = q * x;
		// The weight of the change that is left for the trailing block; it needs the pivot from
		// before this step.
		a = d * q;
		for (int j = i + 1; j < n; j++) {
			float &l = mat[j * numColumns + i];
			// y[j] takes the old l, and l then takes the new y[j], so the two lines cannot be
			// swapped.
			y[j] = static_cast<float>(y[j] - x * l);
			l = static_cast<float>(l + y[j] * beta);
		}
	}
	return true;
}

// Adds v to row and column r of the factored matrix, v[r] counting once. Rows of L above r stay as
// they are. Row r is rebuilt and solved again for its part left of the diagonal, and what remains
// goes into the trailing block as two rank-one changes.
bool axMatX::LDLT_UpdateRowColumn(const axVecX &v, int r) {
	const int n = numRows;
	axWorkScope scope;
	float *s = AX_WORK_FLOATS(scope, n);
	float *rowR = mat + r * numColumns;
	if (r == 0) {
		if (n == 1) {
			rowR[0] += v[0];
			return true;
		}
		for (int i = 0; i < n; i++) {
			s[i] = v[i];
		}
	} else {
		float *y = AX_WORK_FLOATS(scope, n);
		float *newRow = AX_WORK_FLOATS(scope, n);
		// Row r of the current L·D·Lᵀ plus the change.
		for (int k = 0; k < r; k++) {
			y[k] = rowR[k] * mat[k * numColumns + k];
		}
		for (int i = 0; i < n; i++) {
			const float *rowI = mat + i * numColumns;
			double sum;
			// L is zero above its diagonal, so the sum ends at the smaller of i and r. The last
			// term is written apart because the 1 on L's diagonal is not stored.
			if (i < r) {
				sum = y[i];
				for (int k = 0; k < i; k++) {
					sum += y[k] * rowI[k];
				}
			} else {
				sum = i == r ? rowR[r] : static_cast<double>(rowR[r]) * rowI[r];
				for (int k = 0; k < r; k++) {
					sum += y[k] * rowI[k];
				}
			}
			newRow[i] = static_cast<float>(v[i] + sum);
		}
		// The new row r of L by forward substitution.
		for (int k = 0; k < r; k++) {
			const float *rowK = mat + k * numColumns;
			double sum = newRow[k];
			for (int m = 0; m < k; m++) {
				sum -= rowK[m] * y[m];
			}
			y[k] = static_cast<float>(sum);
		}
		// y holds L[r][k]·D[k], so dividing by the unchanged pivots gives the row of L.
		for (int k = 0; k < r; k++) {
			rowR[k] = y[k] / mat[k * numColumns + k];
		}
		// With no rows below r there is no trailing block, and only the last pivot is left to
		// compute.
		if (r == n - 1) {
			double d = newRow[r];
			for (int k = 0; k < r; k++) {
				d -= rowR[k] * y[k];
			}
			if (d == 0.0) {
				return false;
			}
			rowR[r] = static_cast<float>(d);
			return true;
		}
		// What is left for row r of the trailing block; D[r] is the old pivot.
		for (int k = 0; k < r; k++) {
			y[k] = rowR[k] * mat[k * numColumns + k];
		}
		for (int i = r; i < n; i++) {
			const float *rowI = mat + i * numColumns;
			double sum = i == r ? rowR[r] : static_cast<double>(rowR[r]) * rowI[r];
			for (int k = 0; k < r; k++) {
				sum += rowI[k] * y[k];
			}
			s[i] = static_cast<float>(newRow[i] - sum);
		}
	}
	// The change of row and column r as u1·u1ᵀ - u2·u2ᵀ, applied together.
	float *u1 = AX_WORK_FLOATS(scope, n);
	float *u2 = AX_WORK_FLOATS(scope, n);
	SplitRowColumnChange(s, r, n, u1, u2);
	double a1 = 1.0, a2 = -1.0;
	// Both changes go through each column in one pass, u1 before u2. With positive pivots the
	// added change keeps d1 above zero, so only the subtraction can bring a pivot to zero. On
	// false the earlier columns have already changed.
	for (int i = r; i < n; i++) {
		const double x1 = u1[i], x2 = u2[i];
		float &diagonal = mat[i * numColumns + i];
		const double d = diagonal;
		const double d1 = d + a1 * x1 * x1;
		if (d1 == 0.0) {
			return false;
		}
		const double q1 = a1 / d1;
		const double beta1 = x1 * q1;
		a1 = d * q1;
		const double d2 = d1 + a2 * x2 * x2;
		if (d2 == 0.0) {
			return false;
		}
		const double q2 = a2 / d2;
		const double beta2 = x2 * q2;
		a2 = d1 * q2;
		diagonal = static_cast<float>(d2);
		for (int j = i + 1; j < n; j++) {
			float &lj = mat[j * numColumns + i];
			const double l = lj;
			u1[j] = static_cast<float>(u1[j] - x1 * l);
			// t is the element after the first change only; u2 has to be reduced with it, not with
			// l.
			const double t = l + u1[j] * beta1;
			u2[j] = static_cast<float>(u2[j] - x2 * t);
			lj = static_cast<float>(t + u2[j] * beta2);
		}
	}
	return true;
}

bool axMatX::LDLT_UpdateIncrement(const axVecX &v) {
	ChangeSize(numRows + 1, numColumns + 1, false);
	const int n = numRows;
	double d = v[0];
	if (n > 1) {
		axWorkScope scope;
		float *y = AX_WORK_FLOATS(scope, n);
		for (int i = 0; i < n - 1; i++) {
			const float *rowI = mat + i * numColumns;
			double sum = v[i];
			for (int k = 0; k < i; k++) {
				sum -= rowI[k] * y[k];
			}
			y[i] = static_cast<float>(sum);
		}
		float *last = mat + (n - 1) * numColumns;
		d = v[n - 1];
		for (int i = 0; i < n - 1; i++) {
			last[i] = y[i] / mat[i * numColumns + i];
			d -= y[i] * last[i];
		}
	}
	if (d == 0.0) {
		return false;
	}
	mat[(n - 1) * numColumns + n - 1] = static_cast<float>(d);
	return true;
}

bool axMatX::LDLT_UpdateDecrement(const axVecX &v, int r) {
	return SymmetricUpdateDecrement(v, r, &axMatX::LDLT_UpdateRowColumn);
}

// Solves with L, D and Lᵀ in turn. b[i] is read before x[i] is written, so x and b may be the same
// vector. The pivots must be nonzero, as after a successful factoring.
void axMatX::LDLT_Solve(axVecX &x, const axVecX &b) const {
	const int n = numRows;
	for (int i = 0; i < n; i++) {
		const float *row = mat + i * numColumns;
		double sum = b[i];
		for (int k = 0; k < i; k++) {
			sum -= row[k] * x[k];
		}
		x[i] = static_cast<float>(sum);
	}
	for (int i = 0; i < n; i++) {
		x[i] = x[i] / mat[i * numColumns + i];
	}
	// Column i below the diagonal serves as row i of Lᵀ. The last element needs no work because
	// the diagonal is 1.
	for (int i = n - 2; i >= 0; i--) {
		double sum = x[i];
		for (int k = i + 1; k < n; k++) {
			sum -= mat[k * numColumns + i] * x[k];
		}
		x[i] = static_cast<float>(sum);
	}
}

void axMatX::LDLT_Inverse(axMatX &inv) const {
	InverseByColumns(inv, [&](axVecX &x, const axVecX &b) {
		// The solve has no failure to report; a zero pivot has to be caught when factoring.
		LDLT_Solve(x, b);
		return true;
	});
}

// Neither L nor D may be this matrix, since both are cleared before the factors are read.
void axMatX::LDLT_UnpackFactors(axMatX &L, axMatX &D) const {
	L.SetSize(numRows, numColumns);
	L.Zero();
	D.SetSize(numRows, numColumns);
	D.Zero();
	for (int i = 0; i < numRows; i++) {
		const float *row = mat + i * numColumns;
		L[i][i] = 1.0f;
		for (int k = 0; k < i; k++) {
			L[i][k] = row[k];
		}
		D[i][i] = row[i];
	}
}

// m must be another matrix, as it is written while the factors are still being read. Each element
// sums up to the smaller of r and c, where one factor is the unstored 1 of L. With D = (4, 2) and
// L[1][0] = 0.5, m[1][1] = 2 + 0.5 · 2 = 3.
void axMatX::LDLT_MultiplyFactors(axMatX &m) const {
	const int n = numRows;
	m.SetSize(numRows, numColumns);
	axWorkScope scope;
	float *w = AX_WORK_FLOATS(scope, n);
	for (int r = 0; r < n; r++) {
		const float *rowR = mat + r * numColumns;
		for (int k = 0; k < r; k++) {
			w[k] = rowR[k] * mat[k * numColumns + k];
		}
		for (int c = 0; c < n; c++) {
			const float *rowC = mat + c * numColumns;
			double sum;
			int terms;
			if (c < r) {
				sum = static_cast<double>(rowC[c]) * rowR[c];
				terms = c;
			} else if (c == r) {
				sum = rowR[r];
				terms = r;
			} else {
				sum = static_cast<double>(rowC[r]) * rowR[r];
				terms = r;
			}
			for (int k = 0; k < terms; k++) {
				sum += rowC[k] * w[k];
			}
			m[r][c] = static_cast<float>(sum);
		}
	}
}
