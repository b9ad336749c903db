// axMatX, the matrix whose sizes are chosen at run time, and its solvers.
#ifndef VORN3_LIB_MATH_MATX_H
#define VORN3_LIB_MATH_MATX_H

#include "lib/core/WorkMemory.h"
#include "lib/math/VecX.h"

// A row-major float matrix whose sizes are chosen at run time: element
// (r, c) is mat[r * numColumns + c]. It shares the vector's storage rules
// (16-byte aligned whole groups of four floats, zeroed tail floats, a pool
// of operator temporaries of its own reset by every assignment, wrapped
// storage never freed). Besides the products and edits it factors itself in
// place (LU, QR, SVD, Cholesky, LDLT), keeps factors and inverses current
// under small changes, solves eigen problems and tridiagonal systems.
// Numerical failures answer false; sizes and indices are the caller's to
// get right. Main thread only.
class axMatX {
public:
	axMatX() = default;
	axMatX(int rows, int columns) { SetSize(rows, columns); }
	// Wraps data (16-byte aligned, room for the allocation unit).
	axMatX(int rows, int columns, float *data) { SetData(rows, columns, data); }
	axMatX(const axMatX &a);
	axMatX(axMatX &&a) noexcept;
	~axMatX();

	// Copies a's elements and resets the temporary pool.
	axMatX &operator=(const axMatX &a);

	const float *operator[](int row) const {
		axassert(row >= 0 && row < numRows);
		return mat + row * numColumns;
	}
	float *operator[](int row) {
		axassert(row >= 0 && row < numRows);
		return mat + row * numColumns;
	}
	axMatX operator*(const axMatX &a) const;
	axMatX &operator*=(const axMatX &a);
	axMatX &operator-=(const axMatX &a);

	int GetNumRows() const { return numRows; }
	int GetNumColumns() const { return numColumns; }
	const float *ToFloatPtr() const { return mat; }
	float *ToFloatPtr() { return mat; }
	const char *ToString(int precision = 2) const;

	// Sizing. SetSize keeps no contents when it grows; ChangeSize keeps
	// every element that exists in both shapes. Negative sizes are refused
	// with an error; storage never shrinks.
	void SetSize(int rows, int columns);
	void ChangeSize(int rows, int columns, bool makeZero = false);
	void SetTempSize(int rows, int columns);
	void SetData(int rows, int columns, float *data);

	void Zero();
	void Identity();
	void Random(int seed);
	axMatX Transpose() const;
	void NegateSelf();

	// Comparisons and structural tests; the tests that name squareness answer
	// false for other shapes and true for an empty square matrix.
	bool Compare(const axMatX &a, float epsilon) const;
	bool IsIdentity(float epsilon) const;
	bool IsSymmetric(float epsilon) const;
	bool IsOrthogonal(float epsilon) const;
	bool IsOrthonormal(float epsilon) const;
	bool IsZMatrix(float epsilon) const;
	bool IsPMatrix(float epsilon) const;
	bool IsPositiveDefinite(float epsilon) const;
	bool IsSymmetricPositiveDefinite(float epsilon) const;
	bool IsPositiveSemiDefinite(float epsilon) const;
	bool IsSymmetricPositiveSemiDefinite(float epsilon) const;

	// Element edits.
	void SwapRows(int r1, int r2);
	axMatX &RemoveRow(int r);
	axMatX &RemoveColumn(int r);
	axMatX &RemoveRowColumn(int r);
	void ClearUpperTriangle();
	void Update_RankOne(const axVecX &v, const axVecX &w, float alpha);
	void Update_RankOneSymmetric(const axVecX &v, float alpha);
	void Update_RowColumn(const axVecX &v, const axVecX &w, int r);
	void Update_RowColumnSymmetric(const axVecX &v, int r);
	void Update_Increment(const axVecX &v, const axVecX &w);
	void Update_IncrementSymmetric(const axVecX &v);
	void Update_Decrement(int r);

	// Products into a destination the caller has sized.
	void Multiply(axVecX &dst, const axVecX &v) const;
	void MultiplyAdd(axVecX &dst, const axVecX &v) const;
	void TransposeMultiply(axVecX &dst, const axVecX &v) const;
	void TransposeMultiplyAdd(axVecX &dst, const axVecX &v) const;
	void TransposeMultiply(axMatX &dst, const axMatX &a) const;

	// Inverses in place and updates of a stored inverse A⁻¹ for a change of A.
	bool InverseSelf();
	bool InverseFastSelf();
	bool InverseSelfGeneric();
	bool Inverse_GaussJordan();
	bool LowerTriangularInverse();
	bool UpperTriangularInverse();
	bool Inverse_UpdateRankOne(const axVecX &v, const axVecX &w, float alpha);
	bool Inverse_UpdateRowColumn(const axVecX &v, const axVecX &w, int r);
	bool Inverse_UpdateIncrement(const axVecX &v, const axVecX &w);
	bool Inverse_UpdateDecrement(const axVecX &v, const axVecX &w, int r);

	// LU factors in place, with row pivoting when an index array (numRows
	// ints, owned by the caller) is given.
	bool LU_Factor(int *index, float *det = nullptr);
	bool LU_UpdateRankOne(const axVecX &v, const axVecX &w, float alpha, int *index);
	bool LU_UpdateRowColumn(const axVecX &v, const axVecX &w, int r, int *index);
	bool LU_UpdateIncrement(const axVecX &v, const axVecX &w, int *index);
	bool LU_UpdateDecrement(const axVecX &v, const axVecX &w, const axVecX &u, int r, int *index);
	void LU_Solve(axVecX &x, const axVecX &b, const int *index) const;
	void LU_Inverse(axMatX &inv, const int *index) const;
	void LU_UnpackFactors(axMatX &L, axMatX &U) const;
	void LU_MultiplyFactors(axMatX &m, const int *index) const;
	// 0 when the matrix is not square or does not factor.
	float DeterminantGeneric() const;

	// Householder QR in packed form, and Givens updates of explicit factors
	// (called on Q, R passed along).
	bool QR_Factor(axVecX &c, axVecX &d);
	bool QR_UpdateRankOne(axMatX &R, const axVecX &v, const axVecX &w, float alpha);
	bool QR_UpdateRowColumn(axMatX &R, const axVecX &v, const axVecX &w, int r);
	bool QR_UpdateIncrement(axMatX &R, const axVecX &v, const axVecX &w);
	bool QR_UpdateDecrement(axMatX &R, const axVecX &v, const axVecX &w, int r);
	void QR_Solve(axVecX &x, const axVecX &b, const axVecX &c, const axVecX &d) const;
	void QR_Solve(axVecX &x, const axVecX &b, const axMatX &R) const;
	void QR_Inverse(axMatX &inv, const axVecX &c, const axVecX &d) const;
	void QR_UnpackFactors(axMatX &Q, axMatX &R, const axVecX &c, const axVecX &d) const;
	void QR_MultiplyFactors(axMatX &m, const axVecX &c, const axVecX &d) const;
	void QR_Rotate(axMatX &R, int i, float a, float b);
	static float Pythag(float a, float b);

	// Singular value decomposition A = U·diag(w)·Vᵀ; the matrix becomes U.
	bool SVD_Factor(axVecX &w, axMatX &V);
	void SVD_Solve(axVecX &x, const axVecX &b, const axVecX &w, const axMatX &V) const;
	void SVD_Inverse(axMatX &inv, const axVecX &w, const axMatX &V) const;
	void SVD_MultiplyFactors(axMatX &m, const axVecX &w, const axMatX &V) const;
	void SVD_Bidiagonalize(axVecX &w, axVecX &rv1, float &anorm);
	void SVD_AccumulateTransforms(axVecX &w, axMatX &V, axVecX &rv1);

	// Cholesky L·Lᵀ in the lower triangle.
	bool Cholesky_Factor();
	bool Cholesky_UpdateRankOne(const axVecX &v, float alpha, int offset = 0);
	bool Cholesky_UpdateRowColumn(const axVecX &v, int r);
	bool Cholesky_UpdateIncrement(const axVecX &v);
	bool Cholesky_UpdateDecrement(const axVecX &v, int r);
	void Cholesky_Solve(axVecX &x, const axVecX &b) const;
	void Cholesky_Inverse(axMatX &inv) const;
	void Cholesky_MultiplyFactors(axMatX &m) const;

	// L·D·Lᵀ without pivoting: L below the diagonal, D on it.
	bool LDLT_Factor();
	bool LDLT_UpdateRankOne(const axVecX &v, float alpha, int offset = 0);
	bool LDLT_UpdateRowColumn(const axVecX &v, int r);
	bool LDLT_UpdateIncrement(const axVecX &v);
	bool LDLT_UpdateDecrement(const axVecX &v, int r);
	void LDLT_Solve(axVecX &x, const axVecX &b) const;
	void LDLT_Inverse(axMatX &inv) const;
	void LDLT_UnpackFactors(axMatX &L, axMatX &D) const;
	void LDLT_MultiplyFactors(axMatX &m) const;

	// Tridiagonal systems: only the three central diagonals are read.
	void TriDiagonal_ClearTriangles();
	bool TriDiagonal_Solve(axVecX &x, const axVecX &b) const;
	// False when a column does not solve; inv is then not defined.
	bool TriDiagonal_Inverse(axMatX &inv) const;

	// Eigen solvers: the matrix becomes the eigenvectors, in columns.
	bool Eigen_SolveSymmetricTriDiagonal(axVecX &eigenValues);
	bool Eigen_SolveSymmetric(axVecX &eigenValues);
	bool Eigen_Solve(axVecX &realEigenValues, axVecX &imaginaryEigenValues);
	void Eigen_SortIncreasing(axVecX &eigenValues);
	void Eigen_SortDecreasing(axVecX &eigenValues);
	void HouseholderReduction(axVecX &d, axVecX &e);
	bool QL(axVecX &d, axVecX &e);
	void HessenbergReduction(axMatX &H);
	bool HessenbergToRealSchur(axMatX &H, axVecX &realEigenValues, axVecX &imaginaryEigenValues);
	static void ComplexDivision(float xr, float xi, float yr, float yi, float &cdivr, float &cdivi);

	// Checks every inverse, factorisation, update and eigen solver on fixed
	// pseudo-random data; each mismatch is a warning naming the operation.
	static void Test();

	// A symmetric change s of row and column r (s[r] added once) as
	// u1·u1ᵀ - u2·u2ᵀ, entries r ... n-1; the symmetric factor updates and
	// the symmetric LCP solver share it.
	static void SplitRowColumnChange(const float *s, int r, int n, float *u1, float *u2);

private:
	int numRows = 0;
	int numColumns = 0;
	// Floats of storage; -1 when the storage belongs to someone else.
	int alloced = 0;
	float *mat = nullptr;

	static axTempPool tempPool;

	bool OwnsHeapStorage() const;
	void FreeStorage();
	void ZeroTail();
	bool IsSquare() const { return numRows == numColumns; }
	// The symmetric part's elimination shared by the definiteness tests.
	bool EliminateSymmetricPart(float epsilon, bool semiDefinite) const;
	void SwapColumns(int c1, int c2);
	void SetColumn(int column, const float *values);
	void ScaleColumn(int column, float scale);
	void SortEigen(axVecX &eigenValues, bool increasing);
	// inv column by column: solve(x, b) for each unit vector b in turn;
	// false as soon as a solve fails.
	template <typename Solve> bool InverseByColumns(axMatX &inv, Solve solve) const;
	// The change that turns row and column r of A into those of the
	// identity, given v = column r and w = row r: a = -v with a[r] + 1 and
	// b = -w with b[r] = 0, into vectors the caller sized.
	static void DecouplingChange(const axVecX &v, const axVecX &w, int r, axVecX &a, axVecX &b);
	// Removal of row and column r from symmetric factors through their
	// row-and-column update; v = row r of the factored matrix.
	bool SymmetricUpdateDecrement(const axVecX &v, int r, bool (axMatX::*rowColumnUpdate)(const axVecX &, int));
};

template <typename Solve> bool axMatX::InverseByColumns(axMatX &inv, Solve solve) const {
	const int n = numRows;
	inv.SetSize(numRows, numColumns);
	axWorkScope scope;
	axVecX x(n, AX_WORK_FLOATS(scope, n));
	axVecX b(n, AX_WORK_FLOATS(scope, n));
	b.Zero();
	for (int i = 0; i < n; i++) {
		b[i] = 1.0f;
		if (!solve(x, b)) {
			return false;
		}
		inv.SetColumn(i, x.ToFloatPtr());
		b[i] = 0.0f;
	}
	return true;
}

#endif
