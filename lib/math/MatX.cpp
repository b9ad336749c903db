// axMatX's storage and plain arithmetic: sizes, temporaries, identity and
// random fills, transposes, products and comparisons.
#include "lib/math/MatX.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "lib/core/Str.h"
#include "lib/core/WorkMemory.h"
#include "lib/math/Random.h"
#include "lib/simd/Simd.h"

// Manages the float block behind a matrix of run-time size and does arithmetic and property tests
// on it. The block comes from the heap, from the shared temporary pool, or from the caller;
// alloced is -1 for a caller's block and otherwise the allocated count. The sizing methods choose
// the block and zero the padding up to a multiple of four floats. Transpose and the matrix product
// return results held in the pool, and assignment copies such a result into the target's own
// storage before it resets the pool.
axTempPool axMatX::tempPool;

namespace {

// The allocation unit of rows x columns elements; a negative size of either
// is refused like a negative count.
int MatrixAllocUnit(int rows, int columns, const char *what) {
	// The product is taken in 64 bits because 70000 x 70000 would overflow an int. The signs are
	// tested first, as -2 x -3 would otherwise pass as 6 elements.
	return axVarSize::AllocUnit(rows < 0 || columns < 0 ? -1 : static_cast<int64_t>(rows) * columns, what);
}

}

// Copies the elements into storage of its own, even when a borrows its block or lies in the pool.
axMatX::axMatX(const axMatX &a) {
	SetSize(a.numRows, a.numColumns);
	SIMDProcessor->Copy16(mat, a.mat, a.numRows * a.numColumns);
}

// Takes over the block whatever its kind, so a moved pool matrix still lies in the pool. The
// source is left empty and its destructor has nothing to free.
axMatX::axMatX(axMatX &&a) noexcept : numRows(a.numRows), numColumns(a.numColumns), alloced(a.alloced), mat(a.mat) {
	a.numRows = 0;
	a.numColumns = 0;
	a.alloced = 0;
	a.mat = nullptr;
}

axMatX::~axMatX() {
	FreeStorage();
}

// A pool block also has a positive alloced, so only the address test tells it from a heap block.
bool axMatX::OwnsHeapStorage() const {
	return mat && alloced != -1 && !tempPool.Contains(mat);
}

// Pool and borrowed blocks are just let go. Resetting alloced to 0 also ends the borrowed state,
// so a later SetSize may allocate again.
void axMatX::FreeStorage() {
	if (OwnsHeapStorage()) {
		axVarSize::Free(mat);
	}
	mat = nullptr;
	alloced = 0;
}

// Clears the elements between the matrix and the next multiple of four. A 3x3 matrix has 9
// elements and the bound is (9 + 3) & ~3 = 12, so 9 to 11 are cleared; a 4x4 matrix has none.
void axMatX::ZeroTail() {
	const int count = numRows * numColumns;
	for (int i = count; i < ((count + 3) & ~3); i++) {
		mat[i] = 0.0f;
	}
}

axMatX &axMatX::operator=(const axMatX &a) {
	SetSize(a.numRows, a.numColumns);
	SIMDProcessor->Copy16(mat, a.mat, a.numRows * a.numColumns);
	// The reset has to follow the copy, because a may itself be a temporary in the pool.
	tempPool.Reset();
	return *this;
}

// Does not preserve the layout: growth drops the old elements, and a smaller size reuses the block
// without moving them. A borrowed block is kept at any size, so the caller's buffer must have room
// for the new count rounded up to four.
void axMatX::SetSize(int rows, int columns) {
	const int alloc = MatrixAllocUnit(rows, columns, "axMatX::SetSize");
	if (alloc > alloced && alloced != -1) {
		FreeStorage();
		mat = axVarSize::Allocate(alloc);
		alloced = alloc;
	}
	numRows = rows;
	numColumns = columns;
	ZeroTail();
}

// Keeps the elements that lie in both the old and the new shape at their row and column. Without
// makeZero the new elements hold no defined value, and the caller must fill them.
void axMatX::ChangeSize(int rows, int columns, bool makeZero) {
	const int alloc = MatrixAllocUnit(rows, columns, "axMatX::ChangeSize");
	const int keepRows = std::min(numRows, rows);
	const int keepColumns = std::min(numColumns, columns);
	if (alloc > alloced && alloced != -1) {
		float *grown = axVarSize::Allocate(alloc);
		if (makeZero) {
			std::fill(grown, grown + alloc, 0.0f);
		}
		if (mat) {
			for (int i = 0; i < keepRows; i++) {
				for (int j = 0; j < keepColumns; j++) {
					grown[i * columns + j] = mat[i * numColumns + j];
				}
			}
		}
		FreeStorage();
		mat = grown;
		alloced = alloc;
	} else {
		// In place: a destination never lies after its source when rows
		// narrow, never before it when they widen.
		if (columns < numColumns) {
			// Going from 3 columns to 2, element (1, 0) moves from index 3 to 2. Running forwards
			// reads each source before it is overwritten.
			for (int i = 0; i < keepRows; i++) {
				for (int j = 0; j < columns; j++) {
					mat[i * columns + j] = mat[i * numColumns + j];
				}
			}
		} else if (columns > numColumns) {
			// Going from 2 columns to 3, element (1, 0) moves from index 2 to 3, where (1, 1)
			// still lies. Running backwards moves (1, 1) out of the way first.
			for (int i = keepRows - 1; i >= 0; i--) {
				if (makeZero) {
					for (int j = columns - 1; j >= numColumns; j--) {
						mat[i * columns + j] = 0.0f;
					}
				}
				for (int j = numColumns - 1; j >= 0; j--) {
					mat[i * columns + j] = mat[i * numColumns + j];
				}
			}
		}
		// The old rows have the new stride by now, so the added rows start at numRows * columns.
		if (makeZero && rows > numRows) {
			std::fill(mat + numRows * columns, mat + rows * columns, 0.0f);
		}
	}
	numRows = rows;
	numColumns = columns;
	ZeroTail();
}

// Drops the old contents and takes a pool block, even if the present one is large enough.
void axMatX::SetTempSize(int rows, int columns) {
	const int alloc = MatrixAllocUnit(rows, columns, "axMatX::SetTempSize");
	FreeStorage();
	mat = tempPool.Take(alloc);
	alloced = alloc;
	numRows = rows;
	numColumns = columns;
	ZeroTail();
}

// The matrix works directly on data, which stays the caller's to free. The buffer must hold the
// count rounded up to four, since the padding is cleared in it too.
void axMatX::SetData(int rows, int columns, float *data) {
	// Called only for its size check; the returned unit is not needed.
	MatrixAllocUnit(rows, columns, "axMatX::SetData");
	FreeStorage();
	mat = data;
	alloced = -1;
	numRows = rows;
	numColumns = columns;
	ZeroTail();
}

void axMatX::Zero() {
	SIMDProcessor->Zero16(mat, numRows * numColumns);
}

void axMatX::Identity() {
	axassert(IsSquare());
	SIMDProcessor->Zero16(mat, numRows * numColumns);
	for (int i = 0; i < numRows; i++) {
		mat[i * numColumns + i] = 1.0f;
	}
}

void axMatX::Random(int seed) {
	axRandom random(seed);
	for (int i = 0; i < numRows * numColumns; i++) {
		mat[i] = random.RandomFloat();
	}
}

// The result lies in the temporary pool; assign it to a matrix to keep it.
axMatX axMatX::Transpose() const {
	axMatX t;
	t.SetTempSize(numColumns, numRows);
	for (int r = 0; r < numRows; r++) {
		for (int c = 0; c < numColumns; c++) {
			t.mat[c * numRows + r] = mat[r * numColumns + c];
		}
	}
	return t;
}

void axMatX::NegateSelf() {
	SIMDProcessor->Negate16(mat, numRows * numColumns);
}

// Both matrices must have the same shape: the sizes are not compared, and a is read with this
// matrix's element count.
bool axMatX::Compare(const axMatX &a, float epsilon) const {
	for (int i = 0; i < numRows * numColumns; i++) {
		if (std::fabs(mat[i] - a.mat[i]) > epsilon) {
			return false;
		}
	}
	return true;
}

bool axMatX::IsIdentity(float epsilon) const {
	for (int r = 0; r < numRows; r++) {
		for (int c = 0; c < numColumns; c++) {
			if (std::fabs(mat[r * numColumns + c] - (r == c ? 1.0f : 0.0f)) > epsilon) {
				return false;
			}
		}
	}
	return true;
}

bool axMatX::IsSymmetric(float epsilon) const {
	if (!IsSquare()) {
		return false;
	}
	for (int r = 0; r < numRows; r++) {
		for (int c = 0; c < numColumns; c++) {
			if (std::fabs(mat[r * numColumns + c] - mat[c * numColumns + r]) > epsilon) {
				return false;
			}
		}
	}
	return true;
}

namespace {

// Every row (or, with byColumns, every column) of the n x n matrix m has
// unit length and is orthogonal to the others, within epsilon.
bool HasOrthonormalLines(const float *m, int n, bool byColumns, float epsilon) {
	// Element k of line i is at i * across + k * along. With n = 3 that is 3 * i + k for rows and
	// i + 3 * k for columns.
	const int along = byColumns ? n : 1;
	const int across = byColumns ? 1 : n;
	for (int i = 0; i < n; i++) {
		// The dot product is symmetric, so j starts at i; the case i == j tests the squared length
		// against 1.
		for (int j = i; j < n; j++) {
			float dot = 0.0f;
			for (int k = 0; k < n; k++) {
				dot += m[i * across + k * along] * m[j * across + k * along];
			}
			if (std::fabs(dot - (i == j ? 1.0f : 0.0f)) > epsilon) {
				return false;
			}
		}
	}
	return true;
}

// Every principal minor of the n x n matrix m (row stride `stride`) is
// positive: its first element, then the minors of the trailing block and of
// the Schur complement that eliminates the first row and column.
bool IsPMatrixOf(const float *m, int n, int stride, float epsilon) {
	// An empty matrix has no minors, so it passes.
	if (n <= 0) {
		return true;
	}
	if (m[0] <= epsilon) {
		return false;
	}
	if (n == 1) {
		return true;
	}
	// Minors without the first index lie in the trailing block; those with it equal m[0] times a
	// minor of the Schur complement. Rows (2, 1) and (1, 3) give the block 3 and the complement 3
	// - 0.5 * 1 = 2.5, hence minors 2, 3 and 5. Two calls at each level make the work double with
	// every added row.
	const int k = n - 1;
	axWorkScope scope;
	float *b = AX_WORK_FLOATS(scope, k * k);
	for (int i = 1; i < n; i++) {
		for (int j = 1; j < n; j++) {
			b[(i - 1) * k + j - 1] = m[i * stride + j];
		}
	}
	if (!IsPMatrixOf(b, k, k, epsilon)) {
		return false;
	}
	// The first test is finished with b, so the same scratch block now takes the Schur complement.
	for (int i = 1; i < n; i++) {
		const float f = m[i * stride] / m[0];
		for (int j = 1; j < n; j++) {
			b[(i - 1) * k + j - 1] = m[i * stride + j] - f * m[j];
		}
	}
	return IsPMatrixOf(b, k, k, epsilon);
}

}

// Tests the rows only, and for unit length as well as right angles; IsOrthonormal adds the same
// test of the columns.
bool axMatX::IsOrthogonal(float epsilon) const {
	return IsSquare() && HasOrthonormalLines(mat, numRows, false, epsilon);
}

bool axMatX::IsOrthonormal(float epsilon) const {
	return IsOrthogonal(epsilon) && HasOrthonormalLines(mat, numRows, true, epsilon);
}

// Only elements off the diagonal count, and each must be at most epsilon.
bool axMatX::IsZMatrix(float epsilon) const {
	if (!IsSquare()) {
		return false;
	}
	for (int r = 0; r < numRows; r++) {
		for (int c = 0; c < numColumns; c++) {
			if (r != c && mat[r * numColumns + c] > epsilon) {
				return false;
			}
		}
	}
	return true;
}

bool axMatX::IsPMatrix(float epsilon) const {
	return IsSquare() && IsPMatrixOf(mat, numRows, numColumns, epsilon);
}

// Runs Gaussian elimination on the matrix plus its transpose, twice the symmetric part, so epsilon
// is compared with doubled values. Rows (1, 2) and (0, 1) sum to (2, 2) and (2, 2); the second
// pivot becomes 2 - 1 * 2 = 0, which is semi-definite but not definite.
bool axMatX::EliminateSymmetricPart(float epsilon, bool semiDefinite) const {
	if (!IsSquare()) {
		return false;
	}
	const int n = numRows;
	axWorkScope scope;
	axMatX s(n, n, AX_WORK_FLOATS(scope, n * n));
	s = *this;
	for (int i = 0; i < n; i++) {
		for (int j = 0; j < n; j++) {
			// The mirrored element is read from mat, because s already holds finished sums in some
			// places.
			s[i][j] += mat[j * n + i];
		}
	}
	for (int i = 0; i < n; i++) {
		// Every remaining diagonal element is tested at each step, not just the next pivot, so a
		// failure shows up early.
		for (int j = i; j < n; j++) {
			const float d = s[j][j];
			if (!semiDefinite) {
				if (d <= epsilon) {
					return false;
				}
				continue;
			}
			if (d < -epsilon) {
				return false;
			}
			// A zero pivot of a semi-definite matrix has a zero row and column
			// in the block still to eliminate; the rows and columns already
			// eliminated keep their values and say nothing.
			if (d <= epsilon) {
				for (int k = i; k < n; k++) {
					if (std::fabs(s[j][k]) > epsilon || std::fabs(s[k][j]) > epsilon) {
						return false;
					}
				}
			}
		}
		// Reached only in the semi-definite case. The row and column of this pivot were just found
		// to be negligible, so there is nothing to eliminate and no division by a value near zero.
		if (s[i][i] <= epsilon) {
			continue;
		}
		const float d = 1.0f / s[i][i];
		for (int j = i + 1; j < n; j++) {
			const float f = s[j][i] * d;
			s[j][i] = 0.0f;
			for (int k = i + 1; k < n; k++) {
				s[j][k] -= f * s[i][k];
			}
		}
	}
	return true;
}

bool axMatX::IsPositiveDefinite(float epsilon) const {
	return EliminateSymmetricPart(epsilon, false);
}

bool axMatX::IsPositiveSemiDefinite(float epsilon) const {
	return EliminateSymmetricPart(epsilon, true);
}

bool axMatX::IsSymmetricPositiveSemiDefinite(float epsilon) const {
	return IsSymmetric(epsilon) && IsPositiveSemiDefinite(epsilon);
}

void axMatX::SwapRows(int r1, int r2) {
	axassert(r1 >= 0 && r1 < numRows && r2 >= 0 && r2 < numRows);
	std::swap_ranges(mat + r1 * numColumns, mat + (r1 + 1) * numColumns, mat + r2 * numColumns);
}

void axMatX::SwapColumns(int c1, int c2) {
	for (int i = 0; i < numRows; i++) {
		std::swap(mat[i * numColumns + c1], mat[i * numColumns + c2]);
	}
}

void axMatX::SetColumn(int column, const float *values) {
	for (int i = 0; i < numRows; i++) {
		mat[i * numColumns + column] = values[i];
	}
}

void axMatX::ScaleColumn(int column, float scale) {
	for (int i = 0; i < numRows; i++) {
		mat[i * numColumns + column] *= scale;
	}
}

// Moves the rows below r up by one; for the last row nothing moves. The block keeps its allocated
// size.
axMatX &axMatX::RemoveRow(int r) {
	axassert(r >= 0 && r < numRows);
	std::memmove(mat + r * numColumns, mat + (r + 1) * numColumns,
		sizeof(float) * static_cast<size_t>((numRows - r - 1) * numColumns));
	numRows--;
	return *this;
}

// Packs the kept elements forwards in place. The write position never passes the read position,
// and numColumns must keep its old value until the loop ends because it is the read stride.
axMatX &axMatX::RemoveColumn(int r) {
	axassert(r >= 0 && r < numColumns);
	float *out = mat;
	for (int i = 0; i < numRows; i++) {
		for (int j = 0; j < numColumns; j++) {
			if (j != r) {
				*out++ = mat[i * numColumns + j];
			}
		}
	}
	numColumns--;
	return *this;
}

// RemoveRow leaves one row fewer than columns, a shape RemoveColumn accepts.
axMatX &axMatX::RemoveRowColumn(int r) {
	axassert(IsSquare());
	RemoveRow(r);
	return RemoveColumn(r);
}

void axMatX::ClearUpperTriangle() {
	for (int i = 0; i < numRows - 1; i++) {
		for (int j = i + 1; j < numColumns; j++) {
			mat[i * numColumns + j] = 0.0f;
		}
	}
}

// Adds alpha * v[i] * w[j] to each element, so v needs numRows elements and w needs numColumns.
void axMatX::Update_RankOne(const axVecX &v, const axVecX &w, float alpha) {
	for (int i = 0; i < numRows; i++) {
		const float s = alpha * v[i];
		for (int j = 0; j < numColumns; j++) {
			mat[i * numColumns + j] += s * w[j];
		}
	}
}

void axMatX::Update_RankOneSymmetric(const axVecX &v, float alpha) {
	Update_RankOne(v, v, alpha);
}

// Element (r, r) lies in both the column and the row, so it receives v[r] + w[r].
void axMatX::Update_RowColumn(const axVecX &v, const axVecX &w, int r) {
	for (int i = 0; i < numRows; i++) {
		mat[i * numColumns + r] += v[i];
	}
	for (int j = 0; j < numColumns; j++) {
		mat[r * numColumns + j] += w[j];
	}
}

void axMatX::Update_RowColumnSymmetric(const axVecX &v, int r) {
	for (int i = 0; i < numRows; i++) {
		if (i != r) {
			mat[i * numColumns + r] += v[i];
			mat[r * numColumns + i] += v[i];
		}
	}
	// The loop leaves out the diagonal element so that it gets v[r] once, not twice.
	mat[r * numColumns + r] += v[r];
}

// v supplies the whole new column including the corner, so it needs n + 1 elements; w supplies the
// first n elements of the new row. Together they set every added element, so ChangeSize need not
// clear them.
void axMatX::Update_Increment(const axVecX &v, const axVecX &w) {
	const int n = numRows;
	ChangeSize(n + 1, n + 1, false);
	for (int i = 0; i <= n; i++) {
		mat[i * numColumns + n] = v[i];
	}
	for (int j = 0; j < n; j++) {
		mat[n * numColumns + j] = w[j];
	}
}

void axMatX::Update_IncrementSymmetric(const axVecX &v) {
	const int n = numRows;
	ChangeSize(n + 1, n + 1, false);
	for (int i = 0; i < n; i++) {
		mat[i * numColumns + n] = v[i];
	}
	// This loop runs to n and so also sets the corner, from v[n].
	for (int j = 0; j <= n; j++) {
		mat[n * numColumns + j] = v[j];
	}
}

void axMatX::Update_Decrement(int r) {
	RemoveRowColumn(r);
}

// The product lies in the temporary pool, apart from both operands.
axMatX axMatX::operator*(const axMatX &a) const {
	axassert(numColumns == a.numRows);
	axMatX dst;
	dst.SetTempSize(numRows, a.numColumns);
	SIMDProcessor->MatX_MultiplyMatX(dst, *this, a);
	return dst;
}

// The product is complete in the pool before the assignment resizes this matrix, so a may be this
// matrix itself.
axMatX &axMatX::operator*=(const axMatX &a) {
	*this = *this * a;
	return *this;
}

axMatX &axMatX::operator-=(const axMatX &a) {
	axassert(numRows == a.numRows && numColumns == a.numColumns);
	SIMDProcessor->SubAssign16(mat, a.mat, numRows * numColumns);
	return *this;
}

void axMatX::Multiply(axVecX &dst, const axVecX &v) const {
	SIMDProcessor->MatX_MultiplyVecX(dst, *this, v);
}

void axMatX::MultiplyAdd(axVecX &dst, const axVecX &v) const {
	SIMDProcessor->MatX_MultiplyAddVecX(dst, *this, v);
}

void axMatX::TransposeMultiply(axVecX &dst, const axVecX &v) const {
	SIMDProcessor->MatX_TransposeMulVecX(dst, *this, v);
}

void axMatX::TransposeMultiplyAdd(axVecX &dst, const axVecX &v) const {
	SIMDProcessor->MatX_TransposeMulAddVecX(dst, *this, v);
}

void axMatX::TransposeMultiply(axMatX &dst, const axMatX &a) const {
	SIMDProcessor->MatX_TransMultiplyMatX(dst, *this, a);
}

// Passes the elements row after row as one run, without the padding.
const char *axMatX::ToString(int precision) const {
	return axStr::FloatsToText(mat, numRows * numColumns, precision);
}
