// axMatX's LDLT factorisation: factoring, solving, inverting, zero pivots and updates.
#include <gtest/gtest.h>

#include "tests/lib/math/MatXBuilders.h"

namespace {

// Checks the LDLT factorisation, which works without pivoting and accepts indefinite matrices as
// long as no pivot is zero. The factor is tested by rebuilding the matrix, solving and inverting
// against the original. Updates are tested by changing the plain matrix in the same way, factoring
// it afresh and comparing the two factors. Factored clears the strict upper triangle for that,
// because factoring leaves the input's values there.
axMatX Factored(const axMatX &a) {
	axMatX m = a;
	EXPECT_TRUE(m.LDLT_Factor());
	m.ClearUpperTriangle();
	return m;
}

// A symmetric matrix that is not positive definite but factors without
// pivoting.
axMatX Indefinite(int n) {
	axMatX m = SymmetricPositiveDefinite(n, 11);
	// The diagonal was at least 1, so it becomes -6 or less. Only the last pivot depends on this
	// element: the earlier ones stay positive and the last is negative, never zero.
	m[n - 1][n - 1] = -m[n - 1][n - 1] - 5.0f;
	return m;
}

TEST(MatXLDLT, FactorRebuildsSolvesAndInverts) {
	axMatX empty;
	EXPECT_TRUE(empty.LDLT_Factor());
	for (const axMatX &a : { SymmetricPositiveDefinite(1, 1), SymmetricPositiveDefinite(6, 2), Indefinite(5) }) {
		const int n = a.GetNumRows();
		SCOPED_TRACE(n);
		axMatX f = a, rebuilt, L, D, inverse;
		ASSERT_TRUE(f.LDLT_Factor());
		for (int i = 0; i + 1 < n; i++) {
			EXPECT_EQ(f[i][n - 1], a[i][n - 1]);
		}
		f.LDLT_MultiplyFactors(rebuilt);
		EXPECT_TRUE(rebuilt.Compare(a, 1e-4f));
		// The packed form keeps D on the diagonal; unpacking gives both as full matrices, so their
		// plain product can be compared.
		f.LDLT_UnpackFactors(L, D);
		axMatX ldlt;
		ldlt = L * D;
		ldlt *= L.Transpose();
		EXPECT_TRUE(ldlt.Compare(a, 1e-4f));
		const axVecX b = RandomVector(n, 9);
		axVecX x(n), check(n);
		f.LDLT_Solve(x, b);
		a.Multiply(check, x);
		for (int i = 0; i < n; i++) {
			EXPECT_NEAR(check[i], b[i], 1e-4f);
		}
		f.LDLT_Inverse(inverse);
		EXPECT_TRUE(Product(a, inverse).IsIdentity(1e-4f));
	}
}

TEST(MatXLDLT, AZeroPivotFailsWithoutPivoting) {
	// The matrix is invertible, but its first pivot is 0 and no rows are exchanged.
	axMatX m = Matrix(2, 2, { 0, 1, 1, 0 });
	EXPECT_FALSE(m.LDLT_Factor());

	axMatX f = Factored(SymmetricPositiveDefinite(3, 4));
	// A rank-one downdate that cancels the first pivot exactly.
	const float d0 = f[0][0];
	// The first pivot becomes d0 - d0·1·1 = 0.
	axVecX v = Vector({ 1, 0, 0 });
	EXPECT_FALSE(f.LDLT_UpdateRankOne(v, -d0, 0));
}

TEST(MatXLDLT, UpdatesFollowTheChangedMatrix) {
	const axMatX a = SymmetricPositiveDefinite(6, 5);
	const axVecX v = RandomVector(6, 6);

	axMatX m = Factored(a);
	ASSERT_TRUE(m.LDLT_UpdateRankOne(v, 1.0f, 0));
	axMatX changed = a;
	changed.Update_RankOneSymmetric(v, 1.0f);
	EXPECT_TRUE(m.Compare(Factored(changed), 1e-4f));

	for (int r = 0; r < 6; r++) {
		SCOPED_TRACE(r);
		axMatX f = a;
		ASSERT_TRUE(f.LDLT_Factor());
		// Unlike in the Cholesky test v is not scaled down: the changed matrix need not be
		// positive definite, only free of zero pivots.
		ASSERT_TRUE(f.LDLT_UpdateRowColumn(v, r));
		f.ClearUpperTriangle();
		axMatX reference = a;
		reference.Update_RowColumnSymmetric(v, r);
		EXPECT_TRUE(f.Compare(Factored(reference), 1e-3f));

		axMatX shrunk = a;
		ASSERT_TRUE(shrunk.LDLT_Factor());
		axVecX row(6);
		for (int i = 0; i < 6; i++) {
			// The row to remove comes from the matrix, as the factor no longer shows it.
			row[i] = a[r][i];
		}
		ASSERT_TRUE(shrunk.LDLT_UpdateDecrement(row, r));
		axMatX reduced = a;
		reduced.RemoveRowColumn(r);
		shrunk.ClearUpperTriangle();
		EXPECT_TRUE(shrunk.Compare(Factored(reduced), 1e-4f));
	}

	const axMatX b = SymmetricPositiveDefinite(7, 7);
	axMatX top = b;
	top.ChangeSize(6, 6);
	axMatX grown = Factored(top);
	axVecX last(7);
	for (int i = 0; i < 7; i++) {
		// last[6] is the new corner.
		last[i] = b[6][i];
	}
	ASSERT_TRUE(grown.LDLT_UpdateIncrement(last));
	grown.ClearUpperTriangle();
	EXPECT_TRUE(grown.Compare(Factored(b), 1e-4f));
}

TEST(MatXLDLT, SmallestCases) {
	// 1 x 1 row and column change: added without a zero test.
	axMatX one = Matrix(1, 1, { 2 });
	EXPECT_TRUE(one.LDLT_UpdateRowColumn(Vector({ -2 }), 0));
	EXPECT_EQ(one[0][0], 0.0f);

	axMatX empty;
	// Growing from nothing, the corner itself becomes the only pivot.
	ASSERT_TRUE(empty.LDLT_UpdateIncrement(Vector({ 3 })));
	EXPECT_EQ(empty.GetNumRows(), 1);
	EXPECT_EQ(empty[0][0], 3.0f);
	axMatX zero;
	// Here the new pivot would be 0, so the increment is refused, unlike the 1 x 1 row and column
	// change above.
	EXPECT_FALSE(zero.LDLT_UpdateIncrement(Vector({ 0 })));
}

}
