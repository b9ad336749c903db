// axMatX's LU factors: factoring, solving, inversion, the determinant and
// the updates.
#include <algorithm>
#include <cmath>
#include <utility>

#include "lib/core/WorkMemory.h"
#include "lib/math/MatX.h"

// LU factors in place: U on and above the diagonal, the unit lower factor L
// below it. With a pivot index, factor row i belongs to row index[i] of the
// factored matrix; the updates take vectors in the matrix's own row order.

bool axMatX::LU_Factor(int *index, float *det) {
	// A determinant needs a square matrix: the diagonal would run out of it.
	if (det && !IsSquare()) {
		return false;
	}
	const int n = numRows;
	// The matrix may be rectangular; elimination ends with the shorter side.
	const int m = std::min(numRows, numColumns);
	if (index) {
		for (int i = 0; i < n; i++) {
			index[i] = i;
		}
	}
	double sign = 1.0;
	for (int i = 0; i < m; i++) {
		if (index) {
			// Partial pivoting takes the largest element of the column on or below the diagonal,
			// which keeps the multipliers at 1 or less in size. It fails only if all of them are
			// zero. Without an index the diagonal element has to serve, so rows (0 1) and (1 0)
			// factor with an index but not without.
			int pivot = i;
			float largest = std::fabs(mat[i * numColumns + i]);
			for (int j = i + 1; j < n; j++) {
				if (std::fabs(mat[j * numColumns + i]) > largest) {
					largest = std::fabs(mat[j * numColumns + i]);
					pivot = j;
				}
			}
			if (largest == 0.0f) {
				return false;
			}
			if (pivot != i) {
				std::swap(index[i], index[pivot]);
				// The whole row moves, multipliers in L included, so that L stays in step with
				// index. Each swap flips the determinant's sign.
				SwapRows(i, pivot);
				sign = -sign;
			}
		} else if (mat[i * numColumns + i] == 0.0f) {
			return false;
		}
		const float *rowI = mat + i * numColumns;
		const float q = 1.0f / rowI[i];
		for (int j = i + 1; j < n; j++) {
			float *rowJ = mat + j * numColumns;
			rowJ[i] *= q;
			const double f = rowJ[i];
			for (int k = i + 1; k < numColumns; k++) {
				rowJ[k] = static_cast<float>(rowJ[k] - f * rowI[k]);
			}
		}
	}
	if (det) {
		// L has a unit diagonal, so the determinant is U's diagonal times the sign of the swaps:
		// rows (0 2) and (4 0) swap once and give -(4 · 2) = -8. After a failure det is not
		// written.
		double product = sign;
		for (int i = 0; i < n; i++) {
			product *= mat[i * numColumns + i];
		}
		*det = static_cast<float>(product);
	}
	return true;
}

// Forward through L, taking b in factor row order, then back through U. With an index, x must not
// be b: x[i] is written before later steps pick their elements of b.
void axMatX::LU_Solve(axVecX &x, const axVecX &b, const int *index) const {
	const int n = numRows;
	for (int i = 0; i < n; i++) {
		const float *row = mat + i * numColumns;
		double sum = b[index ? index[i] : i];
		for (int j = 0; j < i; j++) {
			sum -= row[j] * x[j];
		}
		x[i] = static_cast<float>(sum);
	}
	for (int i = n - 1; i >= 0; i--) {
		const float *row = mat + i * numColumns;
		double sum = x[i];
		for (int j = i + 1; j < n; j++) {
			sum -= row[j] * x[j];
		}
		x[i] = static_cast<float>(sum / row[i]);
	}
}

void axMatX::LU_Inverse(axMatX &inv, const int *index) const {
	InverseByColumns(inv, [&](axVecX &x, const axVecX &b) {
		LU_Solve(x, b, index);
		return true;
	});
}

// The rows come out in factor order, so with pivoting L·U is the matrix with its rows permuted. L
// and U must both differ from this matrix, which is read after they are cleared.
void axMatX::LU_UnpackFactors(axMatX &L, axMatX &U) const {
	L.SetSize(numRows, numColumns);
	L.Zero();
	U.SetSize(numRows, numColumns);
	U.Zero();
	for (int k = 0; k < numRows; k++) {
		const float *row = mat + k * numColumns;
		for (int j = 0; j < numColumns; j++) {
			if (j < k) {
				L[k][j] = row[j];
			} else {
				U[k][j] = row[j];
			}
		}
		if (k < numColumns) {
			L[k][k] = 1.0f;
		}
	}
}

void axMatX::LU_MultiplyFactors(axMatX &m, const int *index) const {
	m.SetSize(numRows, numColumns);
	for (int j = 0; j < numRows; j++) {
		const float *rowJ = mat + j * numColumns;
		// Factor row j goes back to its own row of the matrix. With index (1, 0) the first factor
		// row is written to m[1].
		float *out = m[index ? index[j] : j];
		for (int k = 0; k < numColumns; k++) {
			double sum = k >= j ? rowJ[k] : 0.0f;
			// l stops below j, where L's unstored 1 stands and U's own element was taken above,
			// and at k, below which U is zero.
			for (int l = 0; l < j && l <= k; l++) {
				sum += rowJ[l] * mat[l * numColumns + k];
			}
			out[k] = static_cast<float>(sum);
		}
	}
}

float axMatX::DeterminantGeneric() const {
	if (!IsSquare()) {
		return 0.0f;
	}
	axWorkScope scope;
	axMatX factors(numRows, numColumns, AX_WORK_FLOATS(scope, numRows * numColumns));
	factors = *this;
	int *index = AX_WORK_INTS(scope, numRows);
	float det;
	// A singular matrix leaves det unset, so 0 is returned directly.
	if (!factors.LU_Factor(index, &det)) {
		return 0.0f;
	}
	return det;
}

// Turns the factors of A into those of A + alpha·v·wᵀ. index is only read: the row order stays, so
// false means a zero pivot in this order, not that the new matrix is singular. The factors are
// then partly updated.
bool axMatX::LU_UpdateRankOne(const axVecX &v, const axVecX &w, float alpha, int *index) {
	axWorkScope scope;
	axVecX y(numRows, AX_WORK_FLOATS(scope, numRows));
	axVecX z(w.GetSize(), AX_WORK_FLOATS(scope, w.GetSize()));
	for (int i = 0; i < numRows; i++) {
		y[i] = alpha * v[index ? index[i] : i];
	}
	z = w;
	const int m = std::min(numRows, numColumns);
	for (int i = 0; i < m; i++) {
		float *rowI = mat + i * numColumns;
		const double d = rowI[i] + static_cast<double>(y[i]) * z[i];
		if (d == 0.0) {
			return false;
		}
		rowI[i] = static_cast<float>(d);
		const double beta = z[i] / d;
		for (int j = i + 1; j < numColumns; j++) {
			// t is the new element of U. z[j] is reduced with it, but only after its old value
			// went into t. With U rows (4 2) and (0 2), L[1][0] = 0.5, y = (4, 0) and z = (1, 0),
			// d is 8, z[1] becomes -0.25, y[1] becomes -2, L[1][0] = 0.25, and the next pivot is 2
			// + 0.5 = 2.5.
			const double t = rowI[j] + static_cast<double>(z[j]) * y[i];
			z[j] = static_cast<float>(z[j] - beta * t);
			rowI[j] = static_cast<float>(t);
		}
		for (int j = i + 1; j < numRows; j++) {
			float &l = mat[j * numColumns + i];
			y[j] = static_cast<float>(y[j] - static_cast<double>(y[i]) * l);
			l = static_cast<float>(l + beta * y[j]);
		}
	}
	return true;
}

// Adds v to column r and w to row r, so the corner changes by v[r] + w[r]. Rows are permuted but
// columns are not: the row change sits at factor row c, where index[c] is r, and the column change
// at column r.
bool axMatX::LU_UpdateRowColumn(const axVecX &v, const axVecX &w, int r, int *index) {
	axWorkScope scope;
	axVecX y1(numRows, AX_WORK_FLOATS(scope, numRows));
	axVecX e1(numRows, AX_WORK_FLOATS(scope, numRows));
	axVecX z1(w.GetSize(), AX_WORK_FLOATS(scope, w.GetSize()));
	axVecX z2(w.GetSize(), AX_WORK_FLOATS(scope, w.GetSize()));
	int c = r;
	for (int i = 0; i < numRows; i++) {
		y1[i] = v[index ? index[i] : i];
		if (index && index[i] == r) {
			c = i;
		}
	}
	e1.Zero();
	e1[c] = 1.0f;
	z1.Zero();
	z1[r] = 1.0f;
	z2 = w;
	// Rows before both changes start: no pivot changes there.
	const int b = std::min(c, r);
	// Here z1[g] and e1[g] are both still zero. The column change therefore touches only column r
	// of U, and the row change only row c of L. U's element must change before z2 is reduced with
	// the row, and y1 must be reduced with the old L before h is added.
	for (int g = 0; g < b; g++) {
		float *rowG = mat + g * numColumns;
		const float h = z2[g] / rowG[g];
		rowG[r] += y1[g];
		for (int j = g + 1; j < numColumns; j++) {
			z2[j] -= rowG[j] * h;
		}
		for (int j = g + 1; j < numRows; j++) {
			y1[j] -= mat[j * numColumns + g] * y1[g];
		}
		mat[c * numColumns + g] += h;
	}
	// Both rank-one changes, y1·z1ᵀ and e1·z2ᵀ, one after the other per step.
	const int m = std::min(numRows, numColumns);
	for (int g = b; g < m; g++) {
		float *rowG = mat + g * numColumns;
		const double d1 = rowG[g] + static_cast<double>(y1[g]) * z1[g];
		if (d1 == 0.0) {
			return false;
		}
		const double beta1 = z1[g] / d1;
		const double d2 = d1 + static_cast<double>(e1[g]) * z2[g];
		if (d2 == 0.0) {
			return false;
		}
		const double beta2 = z2[g] / d2;
		rowG[g] = static_cast<float>(d2);
		for (int j = g + 1; j < numColumns; j++) {
			// t passes through both changes, and each z is reduced with the value after its own
			// change. The loop over L below keeps the same order.
			double t = rowG[j] + static_cast<double>(z1[j]) * y1[g];
			z1[j] = static_cast<float>(z1[j] - beta1 * t);
			t += static_cast<double>(z2[j]) * e1[g];
			z2[j] = static_cast<float>(z2[j] - beta2 * t);
			rowG[j] = static_cast<float>(t);
		}
		for (int j = g + 1; j < numRows; j++) {
			float &lj = mat[j * numColumns + g];
			double l = lj;
			y1[j] = static_cast<float>(y1[j] - y1[g] * l);
			l += beta1 * y1[j];
			e1[j] = static_cast<float>(e1[j] - e1[g] * l);
			lj = static_cast<float>(l + beta2 * e1[j]);
		}
	}
	return true;
}

// v is the new column, corner included, and w the new row, whose last element is not read. index
// needs room for n + 1 entries. With U = (4), v = (2, 3) and w[0] = 2, the new row of L is 0.5,
// the new column of U starts with 2, and the pivot is 3 - 0.5 · 2 = 2.
bool axMatX::LU_UpdateIncrement(const axVecX &v, const axVecX &w, int *index) {
	const int n = numRows;
	ChangeSize(n + 1, n + 1, true);
	float *rowN = mat + n * numColumns;
	for (int i = 0; i < n; i++) {
		float s = w[i];
		for (int k = 0; k < i; k++) {
			s -= rowN[k] * mat[k * numColumns + i];
		}
		rowN[i] = s / mat[i * numColumns + i];
	}
	if (index) {
		index[n] = n;
	}
	// Needs the new row of L and index[n] in place, since its last pass computes the new pivot
	// from them.
	for (int i = 0; i <= n; i++) {
		const float *rowI = mat + i * numColumns;
		float s = v[index ? index[i] : i];
		for (int k = 0; k < i; k++) {
			s -= rowI[k] * mat[k * numColumns + n];
		}
		mat[i * numColumns + n] = s;
	}
	return true;
}

// v is column r, w row r and u row index[r] of the factored matrix. Without an index u is not
// used. With one, factor position r is made to stand for row r, decoupled and removed. On false
// index may already have its two entries swapped.
bool axMatX::LU_UpdateDecrement(const axVecX &v, const axVecX &w, const axVecX &u, int r, int *index) {
	axWorkScope scope;
	axVecX a(v.GetSize(), AX_WORK_FLOATS(scope, v.GetSize()));
	axVecX b(w.GetSize(), AX_WORK_FLOATS(scope, w.GetSize()));
	if (!index) {
		DecouplingChange(v, w, r, a, b);
		if (!LU_UpdateRowColumn(a, b, r, nullptr)) {
			return false;
		}
		RemoveRowColumn(r);
		return true;
	}
	int p = 0;
	for (int i = 0; i < numRows; i++) {
		if (index[i] == r) {
			p = i;
			break;
		}
	}
	// The factors hold row index[r] of A at position r; when row r was
	// pivoted elsewhere, position r takes its place first.
	a = -v;
	b = -u;
	if (p != r) {
		// The swap relabels the two rows, so the column change has to follow: a is in matrix row
		// order, and each value must still meet the factor row it belongs to.
		std::swap(a[index[r]], a[index[p]]);
		std::swap(index[r], index[p]);
	}
	a[r] += 1.0f;
	b[r] = 0.0f;
	if (!LU_UpdateRowColumn(a, b, r, index)) {
		return false;
	}
	if (p != r) {
		// Position p still holds row r's values; give it the row now indexed there.
		axVecX e(numRows, AX_WORK_FLOATS(scope, numRows));
		e.Zero();
		e[index[p]] = 1.0f;
		axVecX t(u.GetSize(), AX_WORK_FLOATS(scope, u.GetSize()));
		// u - w may put a value back into column r of that row. This does no harm: row r is
		// already the unit vector, so nothing of column r reaches the others when it is dropped.
		t = u - w;
		if (!LU_UpdateRankOne(e, t, 1.0f, index)) {
			return false;
		}
	}
	// index[r] is r by now, so its entry goes out, and rows after r are renumbered. For r = 1, (2,
	// 1, 0) becomes (2, 0) and then (1, 0). Both loops need the old numRows, so the removal comes
	// last.
	for (int i = r; i < numRows - 1; i++) {
		index[i] = index[i + 1];
	}
	for (int i = 0; i < numRows - 1; i++) {
		if (index[i] > r) {
			index[i]--;
		}
	}
	RemoveRowColumn(r);
	return true;
}
