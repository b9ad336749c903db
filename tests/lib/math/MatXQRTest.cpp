// axMatX's QR factorisation: orthogonal factors, solves, inverses, rotations and updates.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/lib/math/MatXBuilders.h"

namespace {

// Checks the QR factorisation in its two forms. QR_Factor packs the factors into the matrix with c
// and d beside it, and solving, inverting and multiplying out can use that form directly. The
// update methods work on the unpacked form instead: they are called on Q, take R as an argument
// and change both together. Factor goes through both steps for the tests that need Q and R.
struct axQR {
	axMatX Q, R;
	// Needed together with the packed matrix; d holds R's diagonal.
	axVecX c, d;
};

axQR Factor(const axMatX &a) {
	axQR f;
	const int n = a.GetNumRows();
	f.c.SetSize(n + 1);
	f.d.SetSize(n + 1);
	axMatX packed = a;
	EXPECT_TRUE(packed.QR_Factor(f.c, f.d));
	packed.QR_UnpackFactors(f.Q, f.R, f.c, f.d);
	return f;
}

TEST(MatXQR, UnpackedFactorsAreOrthogonalAndRebuildTheMatrix) {
	for (int n : { 1, 2, 5, 8 }) {
		SCOPED_TRACE(n);
		const axMatX a = WellConditioned(n, n);
		axQR f = Factor(a);
		EXPECT_TRUE(Product(f.Q, f.Q.Transpose()).IsIdentity(1e-5f));
		EXPECT_TRUE(Product(f.Q, f.R).Compare(a, 1e-5f));
		for (int i = 0; i < n; i++) {
			for (int j = 0; j < i; j++) {
				// Exactly zero, since the unpacking writes these elements and does not compute
				// them.
				EXPECT_EQ(f.R[i][j], 0.0f);
			}
		}
		axMatX packed = a, rebuilt;
		ASSERT_TRUE(packed.QR_Factor(f.c, f.d));
		packed.QR_MultiplyFactors(rebuilt, f.c, f.d);
		EXPECT_TRUE(rebuilt.Compare(a, 1e-5f));
	}
}

TEST(MatXQR, SolvesAndInverse) {
	const axMatX a = WellConditioned(6, 2);
	const axVecX b = RandomVector(6, 7);
	axVecX c(6), d(6), x(6), y(6), check(6);
	axMatX packed = a;
	ASSERT_TRUE(packed.QR_Factor(c, d));
	packed.QR_Solve(x, b, c, d);
	a.Multiply(check, x);
	for (int i = 0; i < 6; i++) {
		EXPECT_NEAR(check[i], b[i], 1e-5f);
	}
	axQR f = Factor(a);
	// The unpacked form of the solver, called on Q with R passed in, must find the same solution.
	f.Q.QR_Solve(y, b, f.R);
	for (int i = 0; i < 6; i++) {
		EXPECT_NEAR(y[i], x[i], 1e-5f);
	}
	axMatX inverse;
	packed.QR_Inverse(inverse, c, d);
	EXPECT_TRUE(Product(a, inverse).IsIdentity(1e-5f));
}

TEST(MatXQR, SingularAndOneByOne) {
	axVecX c(3), d(3);
	axMatX one = Matrix(1, 1, { -4 });
	EXPECT_TRUE(one.QR_Factor(c, d));
	// One element needs no reflection, so it keeps its sign.
	EXPECT_EQ(d[0], -4.0f);
	axMatX zero = Matrix(1, 1, { 0 });
	EXPECT_FALSE(zero.QR_Factor(c, d));

	// A zero first column: reported, and the later columns still factored.
	axMatX m = Matrix(3, 3, { 0, 1, 2, 0, 3, 4, 0, 5, 7 });
	EXPECT_FALSE(m.QR_Factor(c, d));
	EXPECT_EQ(c[0], 0.0f);
	EXPECT_EQ(d[0], 0.0f);
	EXPECT_NE(d[1], 0.0f);
}

TEST(MatXQR, RotationAndEmptyRankOneUpdate) {
	// a = 0 and b < 0: cos 0, sin -1, so row i takes row i+1 and row i+1
	// the negated row i.
	axMatX Q(2, 2), R = Matrix(2, 2, { 1, 2, 3, 4 });
	Q.Identity();
	Q.QR_Rotate(R, 0, 0.0f, -2.0f);
	EXPECT_TRUE(R.Compare(Matrix(2, 2, { 3, 4, -1, -2 }), 0.0f));
	// Q turns the opposite way so that the product is kept: its first row gives -1·(-1, -2) = (1,
	// 2), the old first row of R.
	EXPECT_TRUE(Q.Compare(Matrix(2, 2, { 0, -1, 1, 0 }), 0.0f));

	axQR f = Factor(WellConditioned(4, 3));
	const axMatX Q0 = f.Q, R0 = f.R;
	axVecX zero(4);
	zero.Zero();
	// A zero vector leaves nothing to rotate, so both factors must stay exactly as they were.
	EXPECT_TRUE(f.Q.QR_UpdateRankOne(f.R, zero, RandomVector(4, 1), 1.0f));
	EXPECT_TRUE(f.Q.Compare(Q0, 0.0f));
	EXPECT_TRUE(f.R.Compare(R0, 0.0f));
}

TEST(MatXQR, UpdatesFollowTheChangedMatrix) {
	const axMatX a = WellConditioned(5, 6);
	axQR f = Factor(a);
	const axVecX v = RandomVector(5, 1), w = RandomVector(5, 2);
	ASSERT_TRUE(f.Q.QR_UpdateRankOne(f.R, v, w, 0.25f));
	axMatX changed = a;
	changed.Update_RankOne(v, w, 0.25f);
	EXPECT_TRUE(Product(f.Q, f.R).Compare(changed, 1e-5f));
	// A right product alone would not show that Q had stopped being orthogonal.
	EXPECT_TRUE(Product(f.Q, f.Q.Transpose()).IsIdentity(1e-5f));

	f = Factor(a);
	const axVecX grownColumn = RandomVector(6, 3);
	axVecX grownRow = RandomVector(6, 4);
	// The corner comes from grownColumn[5].
	grownRow[5] = 0.0f;
	ASSERT_TRUE(f.Q.QR_UpdateIncrement(f.R, grownColumn, grownRow));
	axMatX grown = a;
	grown.Update_Increment(grownColumn, grownRow);
	EXPECT_TRUE(Product(f.Q, f.R).Compare(grown, 1e-5f));
	axVecX column(6), row(6);
	for (int i = 0; i < 6; i++) {
		column[i] = grown[i][5];
		row[i] = grown[5][i];
	}
	ASSERT_TRUE(f.Q.QR_UpdateDecrement(f.R, column, row, 5));
	// The product is compared, not Q and R themselves, as their signs may differ from those of a
	// fresh factorisation.
	EXPECT_TRUE(Product(f.Q, f.R).Compare(a, 1e-5f));
}

}
