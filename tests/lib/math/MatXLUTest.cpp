// axMatX's LU factorisation: pivoting, determinants, solves, inverses and row-column updates.
#include <gtest/gtest.h>

#include "tests/lib/math/MatXBuilders.h"

namespace {

// Checks the LU factorisation with and without row exchanges. With pivoting, index[i] names the
// matrix row that stands at place i of the factors, and the same array has to accompany the
// factors through solving, inverting, rebuilding and updating; a null index means the rows kept
// their order. Updated factors are multiplied out by Rebuilt and compared with the changed matrix,
// because different pivot orders give different factors of the same matrix.
axMatX Rebuilt(const axMatX &factors, const int *index) {
	axMatX m;
	factors.LU_MultiplyFactors(m, index);
	return m;
}

TEST(MatXLU, PivotingAndDeterminants) {
	axMatX swap = Matrix(2, 2, { 0, 1, 1, 0 });
	axMatX unpivoted = swap;
	// The first pivot is 0 and without an index no rows may be exchanged.
	EXPECT_FALSE(unpivoted.LU_Factor(nullptr));
	int index[2];
	float det = 0.0f;
	ASSERT_TRUE(swap.LU_Factor(index, &det));
	EXPECT_EQ(index[0], 1);
	EXPECT_EQ(index[1], 0);
	// Exchanging the rows gives the identity, and the one exchange turns the sign.
	EXPECT_EQ(det, -1.0f);

	// Equal candidates keep the upper row.
	axMatX tie = Matrix(2, 2, { 1, 2, -1, 3 });
	ASSERT_TRUE(tie.LU_Factor(index, &det));
	EXPECT_EQ(index[0], 0);
	EXPECT_EQ(index[1], 1);
	// Adding row 0 to row 1 leaves the pivot 3 + 2 = 5, and 1·5 = 5.
	EXPECT_EQ(det, 5.0f);

	axMatX five = Matrix(1, 1, { 5 });
	ASSERT_TRUE(five.LU_Factor(index, &det));
	EXPECT_EQ(five[0][0], 5.0f);
	EXPECT_EQ(det, 5.0f);

	// 2·(3·2 - 2·1) + 1·(1·1 - 3·1) = 8 - 2 = 6.
	EXPECT_FLOAT_EQ(Matrix(3, 3, { 2, 0, 1, 1, 3, 2, 1, 1, 2 }).DeterminantGeneric(), 6.0f);
	// Singular: after the exchange the second pivot is 2 - 0.5·4 = 0, and the determinant is
	// reported as 0.
	EXPECT_EQ(Matrix(2, 2, { 1, 2, 2, 4 }).DeterminantGeneric(), 0.0f);
}

TEST(MatXLU, ADeterminantNeedsASquareMatrix) {
	const axMatX tall = Matrix(3, 1, { 1, 2, 3 });
	EXPECT_EQ(tall.DeterminantGeneric(), 0.0f);
	axMatX m = tall;
	// A marker value: the refused call must not write the determinant.
	float det = 7.0f;
	int index[3];
	EXPECT_FALSE(m.LU_Factor(index, &det));
	EXPECT_EQ(det, 7.0f);
	EXPECT_TRUE(m.Compare(tall, 0.0f));
	// Without a determinant a rectangular matrix factors.
	EXPECT_TRUE(m.LU_Factor(index));
}

TEST(MatXLU, FactorsRebuildSolveAndInvert) {
	const axMatX a = WellConditioned(7, 1);
	int index[7];
	axMatX factors = a;
	ASSERT_TRUE(factors.LU_Factor(index));
	// Rebuilt in the matrix's own row order, not the pivoted one.
	EXPECT_TRUE(Rebuilt(factors, index).Compare(a, 1e-5f));

	axMatX L, U;
	axMatX plain = a;
	// The dominant diagonal keeps the pivots away from zero, so this factors without exchanges and
	// L·U is a in its own row order.
	ASSERT_TRUE(plain.LU_Factor(nullptr));
	plain.LU_UnpackFactors(L, U);
	EXPECT_TRUE(Product(L, U).Compare(a, 1e-5f));
	EXPECT_EQ(L[0][0], 1.0f);
	EXPECT_EQ(U[3][1], 0.0f);

	const axVecX b = RandomVector(7, 3);
	axVecX x(7), check(7);
	// b is given in the matrix's row order; index tells the solver how to rearrange it.
	factors.LU_Solve(x, b, index);
	a.Multiply(check, x);
	for (int i = 0; i < 7; i++) {
		EXPECT_NEAR(check[i], b[i], 1e-5f);
	}
	axMatX inverse;
	factors.LU_Inverse(inverse, index);
	EXPECT_TRUE(Product(a, inverse).IsIdentity(1e-5f));
}

TEST(MatXLU, UpdatesFollowTheChangedMatrix) {
	const axMatX a = WellConditioned(6, 4);
	// The arrays need room for the row added below, whose place is index[6].
	int index[8], fresh[8];
	axMatX factors = a;
	ASSERT_TRUE(factors.LU_Factor(index));
	const axMatX start = factors;
	ASSERT_TRUE(factors.LU_UpdateRankOne(RandomVector(6, 1), RandomVector(6, 2), 0.0f, index));
	EXPECT_TRUE(factors.Compare(start, 0.0f));

	ASSERT_TRUE(factors.LU_UpdateRankOne(RandomVector(6, 1), RandomVector(6, 2), 0.5f, index));
	axMatX changed = a;
	changed.Update_RankOne(RandomVector(6, 1), RandomVector(6, 2), 0.5f);
	EXPECT_TRUE(Rebuilt(factors, index).Compare(changed, 1e-4f));

	// Growth by a row and column, then its removal.
	factors = a;
	ASSERT_TRUE(factors.LU_Factor(index));
	const axVecX v = RandomVector(7, 5), w = RandomVector(7, 6);
	ASSERT_TRUE(factors.LU_UpdateIncrement(v, w, index));
	axMatX grown = a;
	grown.Update_Increment(v, w);
	EXPECT_TRUE(Rebuilt(factors, index).Compare(grown, 1e-4f));
	axVecX column(7), row(7), u(7);
	for (int i = 0; i < 7; i++) {
		column[i] = grown[i][6];
		row[i] = grown[6][i];
		// u is the matrix row that stands at place 6 in the factors, which need not be row 6.
		u[i] = grown[index[6]][i];
	}
	ASSERT_TRUE(factors.LU_UpdateDecrement(column, row, u, 6, index));
	EXPECT_TRUE(Rebuilt(factors, index).Compare(a, 1e-4f));

	axMatX reference = a;
	ASSERT_TRUE(reference.LU_Factor(fresh));
	EXPECT_TRUE(Rebuilt(reference, fresh).Compare(Rebuilt(factors, index), 1e-4f));
}

TEST(MatXLU, RemovingARowThatPivotingMoved) {
	// Row 2 holds the largest first element, so rows 0 and 2 trade places.
	axMatX a = WellConditioned(4, 12);
	a[2][0] = 20.0f;
	for (int r = 0; r < 4; r++) {
		SCOPED_TRACE(r);
		int index[4];
		axMatX factors = a;
		ASSERT_TRUE(factors.LU_Factor(index));
		// Guards the premise: if no exchange took place, the cases below would prove nothing about
		// moved rows.
		ASSERT_EQ(index[0], 2);
		axVecX column(4), row(4), u(4);
		for (int i = 0; i < 4; i++) {
			column[i] = a[i][r];
			row[i] = a[r][i];
			// For r = 0 this is row 2, while row is row 0.
			u[i] = a[index[r]][i];
		}
		ASSERT_TRUE(factors.LU_UpdateDecrement(column, row, u, r, index));
		axMatX reduced = a;
		reduced.RemoveRowColumn(r);
		// Three rows remain, so the update must also have renumbered index to 0 to 2 for the
		// rebuilding to match.
		EXPECT_TRUE(Rebuilt(factors, index).Compare(reduced, 1e-4f));
	}
}

TEST(MatXLU, RowColumnUpdateWithAndWithoutPivoting) {
	const axMatX a = WellConditioned(5, 9);
	for (int r = 0; r < 5; r++) {
		axVecX v = RandomVector(5, r), w = RandomVector(5, r + 20);
		// The diagonal element changes by v[r] + w[r], so v alone decides it.
		w[r] = 0.0f;
		axMatX changed = a;
		changed.Update_RowColumn(v, w, r);
		int index[5];
		axMatX pivoted = a, plain = a;
		ASSERT_TRUE(pivoted.LU_Factor(index));
		ASSERT_TRUE(plain.LU_Factor(nullptr));
		ASSERT_TRUE(pivoted.LU_UpdateRowColumn(v, w, r, index));
		// Factors made with a null index take null in the later calls too.
		ASSERT_TRUE(plain.LU_UpdateRowColumn(v, w, r, nullptr));
		EXPECT_TRUE(Rebuilt(pivoted, index).Compare(changed, 1e-4f)) << r;
		EXPECT_TRUE(Rebuilt(plain, nullptr).Compare(changed, 1e-4f)) << r;
	}
}

}
