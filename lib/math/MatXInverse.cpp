// axMatX's inverses: the fixed-size forms, Gauss-Jordan, triangular
// inverses and the updates of an inverse after a change of the matrix.
#include <cmath>
#include <cstring>

#include "lib/core/WorkMemory.h"
#include "lib/math/Mat2.h"
#include "lib/math/Mat3.h"
#include "lib/math/Mat4.h"
#include "lib/math/Mat5.h"
#include "lib/math/Mat6.h"
#include "lib/math/MatX.h"
#include "lib/math/SquareMatrix.h"
#include "lib/simd/Simd.h"

namespace {

// Inverts the storage as the fixed-size matrix M, whose inverse leaves it
// unchanged on failure.
template <typename M> bool InvertAs(float *m, bool fast) {
	M fixed;
	// The storage is copied as one block, so it must hold the matrix's floats row by row without
	// gaps, in the size and layout of M.
	std::memcpy(static_cast<void *>(&fixed), m, sizeof(M));
	const bool ok = fast ? fixed.InverseFastSelf() : fixed.InverseSelf();
	// Written back without testing ok: after a failure fixed still has the input values, so the
	// matrix keeps them.
	std::memcpy(m, static_cast<const void *>(&fixed), sizeof(M));
	return ok;
}

bool InvertScalar(float *m) {
	// The test comes before the write, so a value too close to zero of either sign stays in place.
	if (std::fabs(m[0]) < axSquareMatrix::SINGULAR) {
		return false;
	}
	m[0] = 1.0f / m[0];
	return true;
}

}

// Builds the changes that turn row and column r into the unit vector once a is added to column r
// and b to row r. v and w must be the matrix's present column and row r. The corner lies in both,
// so a alone carries its change: a corner of 5 gives a[r] = -5 + 1 = -4 and b[r] = 0, and 5 - 4 +
// 0 = 1.
void axMatX::DecouplingChange(const axVecX &v, const axVecX &w, int r, axVecX &a, axVecX &b) {
	a = -v;
	b = -w;
	a[r] += 1.0f;
	b[r] = 0.0f;
}

bool axMatX::InverseSelf() {
	axassert(IsSquare());
	switch (numRows) {
	case 1: return InvertScalar(mat);
	case 2: return InvertAs<axMat2>(mat, false);
	case 3: return InvertAs<axMat3>(mat, false);
	case 4: return InvertAs<axMat4>(mat, false);
	case 5: return InvertAs<axMat5>(mat, false);
	case 6: return InvertAs<axMat6>(mat, false);
	default: return InverseSelfGeneric();
	}
}

bool axMatX::InverseFastSelf() {
	axassert(IsSquare());
	switch (numRows) {
	case 1: return InvertScalar(mat);
	case 2: return InvertAs<axMat2>(mat, true);
	case 3: return InvertAs<axMat3>(mat, true);
	case 4: return InvertAs<axMat4>(mat, true);
	case 5: return InvertAs<axMat5>(mat, true);
	case 6: return InvertAs<axMat6>(mat, true);
	default: return InverseSelfGeneric();
	}
}

// Factors a copy in work memory, so a singular matrix is left untouched, and LU_Inverse can write
// into this matrix while it reads the factors from the copy.
bool axMatX::InverseSelfGeneric() {
	const int n = numRows;
	axWorkScope scope;
	axMatX factors(numRows, numColumns, AX_WORK_FLOATS(scope, numRows * numColumns));
	factors = *this;
	int *index = AX_WORK_INTS(scope, n);
	if (!factors.LU_Factor(index, nullptr)) {
		return false;
	}
	factors.LU_Inverse(*this, index);
	return true;
}

// Inverts in place with full pivoting: the inverse's columns grow in the places of the columns
// already eliminated. On false the matrix is left partly reduced.
bool axMatX::Inverse_GaussJordan() {
	axassert(IsSquare());
	const int n = numRows;
	axWorkScope scope;
	int *rowIndex = AX_WORK_INTS(scope, n);
	int *columnIndex = AX_WORK_INTS(scope, n);
	unsigned char *pivoted = static_cast<unsigned char *>(AX_WORK_BYTES(scope, n));
	std::memset(pivoted, 0, static_cast<size_t>(n));
	for (int i = 0; i < n; i++) {
		// The first largest element among the rows and columns not pivoted yet.
		float largest = 0.0f;
		int row = 0, column = 0;
		for (int j = 0; j < n; j++) {
			if (pivoted[j]) {
				continue;
			}
			for (int k = 0; k < n; k++) {
				if (!pivoted[k] && std::fabs(mat[j * n + k]) > largest) {
					largest = std::fabs(mat[j * n + k]);
					row = j;
					column = k;
				}
			}
		}
		if (largest == 0.0f) {
			return false;
		}
		pivoted[column] = 1;
		// Brings the pivot onto the diagonal. Row and column are both unpivoted up to here, so no
		// finished row moves. Swapping rows of the matrix swaps columns of its inverse, which is
		// why both indices are kept for the end.
		if (row != column) {
			SwapRows(row, column);
		}
		rowIndex[i] = row;
		columnIndex[i] = column;
		float *pivotRow = mat + column * n;
		const float q = 1.0f / pivotRow[column];
		// The pivot's place now stands for the identity's column, so scaling leaves 1/pivot there:
		// a pivot of 4 becomes 1 · 0.25. Clearing rowL[column] below serves the same purpose.
		pivotRow[column] = 1.0f;
		for (int c = 0; c < n; c++) {
			pivotRow[c] *= q;
		}
		for (int l = 0; l < n; l++) {
			if (l == column) {
				continue;
			}
			float *rowL = mat + l * n;
			const float f = rowL[column];
			rowL[column] = 0.0f;
			for (int c = 0; c < n; c++) {
				rowL[c] -= pivotRow[c] * f;
			}
		}
	}
	// Undoes the row swaps as column swaps, last one first, since later swaps were made on top of
	// earlier ones. For rows (0 2) and (4 0) the pivot 4 swaps the rows, the reduced matrix is
	// diag(0.25, 0.5), and swapping its columns gives the inverse (0 0.25) and (0.5 0).
	for (int i = n - 1; i >= 0; i--) {
		if (rowIndex[i] != columnIndex[i]) {
			SwapColumns(rowIndex[i], columnIndex[i]);
		}
	}
	return true;
}

bool axMatX::LowerTriangularInverse() {
	const int n = numRows;
	for (int i = 0; i < n; i++) {
		float *rowI = mat + i * numColumns;
		if (rowI[i] == 0.0f) {
			return false;
		}
		const double q = 1.0 / rowI[i];
		rowI[i] = static_cast<float>(q);
		// Rows above i already hold the inverse. j must ascend, because the sum needs the old
		// rowI[k] for k >= j. Rows (2 0) and (3 4) give 0.25 · -(3 · 0.5) = -0.375 at the lower
		// left.
		for (int j = 0; j < i; j++) {
			double sum = 0.0;
			for (int k = j; k < i; k++) {
				sum += rowI[k] * mat[k * numColumns + j];
			}
			rowI[j] = static_cast<float>(q * -sum);
		}
	}
	return true;
}

bool axMatX::UpperTriangularInverse() {
	const int n = numRows;
	for (int i = n - 1; i >= 0; i--) {
		float *rowI = mat + i * numColumns;
		if (rowI[i] == 0.0f) {
			return false;
		}
		const double q = 1.0 / rowI[i];
		rowI[i] = static_cast<float>(q);
		// The mirror of the lower case: rows below i are finished, and j descends because the sum
		// reads the old rowI[k] for k <= j.
		for (int j = n - 1; j > i; j--) {
			double sum = 0.0;
			for (int k = i + 1; k <= j; k++) {
				sum += rowI[k] * mat[k * numColumns + j];
			}
			rowI[j] = static_cast<float>(q * -sum);
		}
	}
	return true;
}

// Sherman-Morrison: with this matrix as A⁻¹, it becomes the inverse of A + alpha·v·wᵀ. y and z
// must both be complete before the first element changes. For A = 2, v = w = 1 and alpha = 2, s is
// 0.5, beta is 2 / 2 = 1, and 0.5 - 0.25 = 0.25 is the inverse of 4.
bool axMatX::Inverse_UpdateRankOne(const axVecX &v, const axVecX &w, float alpha) {
	axWorkScope scope;
	axVecX y(numRows, AX_WORK_FLOATS(scope, numRows));
	axVecX z(numColumns, AX_WORK_FLOATS(scope, numColumns));
	SIMDProcessor->MatX_MultiplyVecX(y, *this, v);
	SIMDProcessor->MatX_TransposeMulVecX(z, *this, w);
	float s = 0.0f;
	for (int i = 0; i < numRows; i++) {
		s += w[i] * y[i];
	}
	if (alpha * s == -1.0f) {
		return false;
	}
	const float beta = alpha / (1.0f + alpha * s);
	for (int i = 0; i < numRows; i++) {
		const float by = beta * y[i];
		for (int j = 0; j < numColumns; j++) {
			mat[i * numColumns + j] -= by * z[j];
		}
	}
	return true;
}

// Adds v to column r and then w to row r of the inverted matrix, so the corner changes by v[r] +
// w[r]. The second update builds on the first; if it fails, the column change remains.
bool axMatX::Inverse_UpdateRowColumn(const axVecX &v, const axVecX &w, int r) {
	const int n = numRows > numColumns ? numRows : numColumns;
	axWorkScope scope;
	axVecX e(n, AX_WORK_FLOATS(scope, n));
	e.Zero();
	e[r] = 1.0f;
	if (!Inverse_UpdateRankOne(v, e, 1.0f)) {
		return false;
	}
	return Inverse_UpdateRankOne(e, w, 1.0f);
}

bool axMatX::Inverse_UpdateIncrement(const axVecX &v, const axVecX &w) {
	// The bordered inverse in one step, through the Schur complement of A.
	// Adding the column first and the row after would pass through a
	// singular matrix whenever v's last element is 0, however invertible the
	// grown matrix is.
	const int n = numRows;
	axWorkScope scope;
	axVecX y(n, AX_WORK_FLOATS(scope, n));
	axVecX z(n, AX_WORK_FLOATS(scope, n));
	SIMDProcessor->MatX_MultiplyVecX(y, *this, v);
	SIMDProcessor->MatX_TransposeMulVecX(z, *this, w);
	// v is the new column and w the new row, each with n + 1 elements; the new corner is the sum
	// of their last ones.
	double schur = static_cast<double>(v[n]) + w[n];
	for (int i = 0; i < n; i++) {
		schur -= w[i] * y[i];
	}
	if (schur == 0.0) {
		return false;
	}
	const double q = 1.0 / schur;
	// Growing comes after the zero test, so a failure keeps the old size. The old elements are
	// still needed in their places, while the new row and column are written in full below.
	ChangeSize(n + 1, n + 1, false);
	for (int i = 0; i < n; i++) {
		float *row = mat + i * numColumns;
		const double yq = y[i] * q;
		for (int j = 0; j < n; j++) {
			row[j] = static_cast<float>(row[j] + yq * z[j]);
		}
		row[n] = static_cast<float>(-yq);
	}
	float *last = mat + n * numColumns;
	for (int j = 0; j < n; j++) {
		last[j] = static_cast<float>(-z[j] * q);
	}
	last[n] = static_cast<float>(q);
	return true;
}

// This matrix holds only the inverse, so the caller supplies column v and row w of the matrix
// itself. With r decoupled, the inverse has the unit vector in row and column r too, and dropping
// them leaves the inverse of the smaller matrix.
bool axMatX::Inverse_UpdateDecrement(const axVecX &v, const axVecX &w, int r) {
	axWorkScope scope;
	axVecX a(v.GetSize(), AX_WORK_FLOATS(scope, v.GetSize()));
	axVecX b(w.GetSize(), AX_WORK_FLOATS(scope, w.GetSize()));
	DecouplingChange(v, w, r, a, b);
	if (!Inverse_UpdateRowColumn(a, b, r)) {
		return false;
	}
	RemoveRowColumn(r);
	return true;
}
