// axMatX's tridiagonal matrices: clearing to three diagonals, solves, inverses and zero pivots.
#include <gtest/gtest.h>

#include "tests/lib/math/MatXBuilders.h"

namespace {

TEST(MatXTriDiagonal, ClearTrianglesKeepsThreeDiagonals) {
	axMatX m(4, 4);
	m.Random(1);
	const axMatX before = m;
	m.TriDiagonal_ClearTriangles();
	// Entries stay where the row and column differ by at most one. Survivors are compared exactly
	// because clearing must not recompute them.
	for (int i = 0; i < 4; i++) {
		for (int j = 0; j < 4; j++) {
			EXPECT_EQ(m[i][j], i - j <= 1 && j - i <= 1 ? before[i][j] : 0.0f);
		}
	}
	// In a 2x2 matrix no entry is more than one place off the diagonal, so clearing must change
	// nothing.
	axMatX two = Matrix(2, 2, { 1, 2, 3, 4 });
	two.TriDiagonal_ClearTriangles();
	EXPECT_TRUE(two.Compare(Matrix(2, 2, { 1, 2, 3, 4 }), 0.0f));
}

TEST(MatXTriDiagonal, SolveAndInverse) {
	// Each diagonal entry exceeds the sum of its neighbours, such as 5 over 2 + 1, so elimination
	// without row swaps meets no zero pivot.
	const axMatX a = Matrix(4, 4, { 4, 1, 0, 0, 2, 5, 1, 0, 0, 1, 6, 2, 0, 0, 3, 7 });
	const axVecX b = Vector({ 1, 2, 3, 4 });
	axVecX x(4), check(4);
	ASSERT_TRUE(a.TriDiagonal_Solve(x, b));
	a.Multiply(check, x);
	for (int i = 0; i < 4; i++) {
		EXPECT_NEAR(check[i], b[i], 1e-6f);
	}
	axMatX inverse;
	ASSERT_TRUE(a.TriDiagonal_Inverse(inverse));
	EXPECT_TRUE(Product(a, inverse).IsIdentity(1e-6f));

	axVecX one(1);
	ASSERT_TRUE(Matrix(1, 1, { 4 }).TriDiagonal_Solve(one, Vector({ 2 })));
	EXPECT_EQ(one[0], 0.5f);
}

TEST(MatXTriDiagonal, ZeroPivotsFailWithoutPivoting) {
	axVecX x(2);
	EXPECT_FALSE(Matrix(1, 1, { 0 }).TriDiagonal_Solve(x, Vector({ 1 })));
	// Non-singular, but the first pivot is zero.
	const axMatX swapped = Matrix(2, 2, { 0, 1, 1, 0 });
	// The vector (1, 1) solves this system, so false means a failed pivot, not a missing solution.
	EXPECT_FALSE(swapped.TriDiagonal_Solve(x, Vector({ 1, 1 })));
	axMatX inverse;
	EXPECT_FALSE(swapped.TriDiagonal_Inverse(inverse));
}

}
