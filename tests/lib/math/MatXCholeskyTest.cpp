// Cholesky factors of variable-size matrices: solving, inverting and updates.
#include <gtest/gtest.h>

#include "tests/lib/math/MatXBuilders.h"

namespace {

// The factor of a copy, its strict upper triangle cleared.
axMatX Factored(const axMatX &a) {
	// Two factors are compared element by element below, and factoring leaves the input's own
	// values above the diagonal, so without the clearing the comparison would see those as well.
	axMatX m = a;
	EXPECT_TRUE(m.Cholesky_Factor());
	m.ClearUpperTriangle();
	return m;
}

TEST(MatXCholesky, FactorRebuildsSolvesAndInverts) {
	axMatX empty;
	EXPECT_TRUE(empty.Cholesky_Factor());
	for (int n : { 1, 2, 7 }) {
		SCOPED_TRACE(n);
		// n also serves as the seed, so a failing size can be reproduced by itself.
		const axMatX a = SymmetricPositiveDefinite(n, n);
		axMatX L = a, rebuilt, inverse;
		ASSERT_TRUE(L.Cholesky_Factor());
		// The strict upper triangle keeps the caller's values.
		for (int i = 0; i + 1 < n; i++) {
			// Only the last column is looked at, and for n = 1 the loop has nothing to check.
			EXPECT_EQ(L[i][n - 1], a[i][n - 1]);
		}
		L.Cholesky_MultiplyFactors(rebuilt);
		EXPECT_TRUE(rebuilt.Compare(a, 1e-5f));
		const axVecX b = RandomVector(n, 2);
		axVecX x(n), check(n);
		L.Cholesky_Solve(x, b);
		// The check multiplies by a itself, not by the rebuilt matrix, so an error in the factor
		// cannot cancel out.
		a.Multiply(check, x);
		for (int i = 0; i < n; i++) {
			EXPECT_NEAR(check[i], b[i], 1e-5f);
		}
		L.Cholesky_Inverse(inverse);
		EXPECT_TRUE(Product(a, inverse).IsIdentity(1e-5f));
	}
}

TEST(MatXCholesky, IndefiniteMatricesFail) {
	axMatX negative = Matrix(2, 2, { -1, 0, 0, 1 });
	EXPECT_FALSE(negative.Cholesky_Factor());
	// The first pivot is 1, the second 1 - 2·2 = -3, so this fails one step later than the matrix
	// above.
	axMatX indefinite = Matrix(2, 2, { 1, 2, 2, 1 });
	EXPECT_FALSE(indefinite.Cholesky_Factor());

	const axMatX spd = SymmetricPositiveDefinite(3, 1);
	EXPECT_TRUE(spd.IsSymmetricPositiveDefinite(0.0f));
	axMatX skewed = spd;
	skewed[0][1] += 0.5f;
	EXPECT_FALSE(skewed.IsSymmetricPositiveDefinite(0.1f));
	// Taken after the failed factoring, so it records whatever that left; the predicate must not
	// alter its matrix.
	const axMatX before = indefinite;
	EXPECT_FALSE(indefinite.IsSymmetricPositiveDefinite(0.0f));
	EXPECT_TRUE(indefinite.Compare(before, 0.0f));
	EXPECT_FALSE(Matrix(1, 2, { 1, 1 }).IsSymmetricPositiveDefinite(1.0f));
}

TEST(MatXCholesky, UpdatesFollowTheChangedMatrix) {
	const axMatX a = SymmetricPositiveDefinite(6, 3);
	const axVecX v = RandomVector(6, 4);

	axMatX m = Factored(a);
	ASSERT_TRUE(m.Cholesky_UpdateRankOne(v, 0.5f, 0));
	axMatX changed = a;
	// The reference changes the matrix and factors it afresh. A positive definite matrix has just
	// one Cholesky factor with a positive diagonal, so both routes must agree element by element.
	changed.Update_RankOneSymmetric(v, 0.5f);
	EXPECT_TRUE(m.Compare(Factored(changed), 1e-4f));

	for (int r = 0; r < 6; r++) {
		SCOPED_TRACE(r);
		axVecX change = v;
		// Scaled down because a large row and column change can make the matrix indefinite, and
		// then there is no factor to follow.
		change *= 0.1f;
		// Garbage above the diagonal does not matter.
		axMatX f = a;
		ASSERT_TRUE(f.Cholesky_Factor());
		ASSERT_TRUE(f.Cholesky_UpdateRowColumn(change, r));
		f.ClearUpperTriangle();
		axMatX reference = a;
		reference.Update_RowColumnSymmetric(change, r);
		EXPECT_TRUE(f.Compare(Factored(reference), 1e-4f));

		axMatX shrunk = a;
		ASSERT_TRUE(shrunk.Cholesky_Factor());
		axVecX row(6);
		for (int i = 0; i < 6; i++) {
			// The decrement needs the row being removed as it stood in the matrix, since the
			// factor holds it only in combined form.
			row[i] = a[r][i];
		}
		ASSERT_TRUE(shrunk.Cholesky_UpdateDecrement(row, r));
		axMatX reduced = a;
		reduced.RemoveRowColumn(r);
		shrunk.ClearUpperTriangle();
		EXPECT_TRUE(shrunk.Compare(Factored(reduced), 1e-4f));
	}

	const axMatX b = SymmetricPositiveDefinite(7, 5);
	axMatX top = b;
	top.ChangeSize(6, 6);
	axMatX grown = Factored(top);
	axVecX last(7);
	for (int i = 0; i < 7; i++) {
		// last[6] is the new corner.
		last[i] = b[6][i];
	}
	ASSERT_TRUE(grown.Cholesky_UpdateIncrement(last));
	grown.ClearUpperTriangle();
	EXPECT_TRUE(grown.Compare(Factored(b), 1e-4f));
}

TEST(MatXCholesky, OneByOneRowColumnUpdate) {
	axMatX m = Matrix(1, 1, { 2 });
	// The factor 2 stands for the matrix 4; 4 + 5 = 9 has the root 3.
	ASSERT_TRUE(m.Cholesky_UpdateRowColumn(Vector({ 5 }), 0));
	EXPECT_FLOAT_EQ(m[0][0], 3.0f);
	// 9 - 9 = 0 is not positive, so the update is refused and the 3 stays.
	EXPECT_FALSE(m.Cholesky_UpdateRowColumn(Vector({ -9 }), 0));
	EXPECT_FLOAT_EQ(m[0][0], 3.0f);
}

}
