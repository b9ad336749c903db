// axMatX's singular value decomposition: rebuilding, inverting and rank-deficient solves.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/lib/math/MatXBuilders.h"

namespace {

// Checks the decomposition of matrices with at least as many rows as columns. SVD_Factor replaces
// the matrix by U and sizes w and V itself; those three then go together into rebuilding,
// inverting and solving. The singular values are not negative and come in no sorted order.
TEST(MatXSVD, FactorsRebuildAndInvert) {
	struct Shape {
		int rows, columns;
	} shapes[] = { { 1, 1 }, { 3, 2 }, { 6, 6 }, { 9, 4 } };
	for (const Shape &s : shapes) {
		SCOPED_TRACE(testing::Message() << s.rows << "x" << s.columns);
		axMatX a(s.rows, s.columns);
		a.Random(s.rows * 10 + s.columns);
		for (int i = 0; i < s.columns; i++) {
			// Strengthens the diagonal to keep the columns well apart, which the inverse of the
			// square shapes relies on.
			a[i][i] += 2.0f;
		}
		axMatX U = a, V, rebuilt;
		axVecX w;
		ASSERT_TRUE(U.SVD_Factor(w, V));
		for (int i = 0; i < s.columns; i++) {
			EXPECT_GE(w[i], 0.0f);
		}
		U.SVD_MultiplyFactors(rebuilt, w, V);
		EXPECT_TRUE(rebuilt.Compare(a, 1e-5f));
		EXPECT_TRUE(Product(V.Transpose(), V).IsIdentity(1e-5f));
		// U keeps the shape of a, so for 9 x 4 only UᵀU can be the identity, not U·Uᵀ.
		axMatX UtU(s.columns, s.columns);
		U.TransposeMultiply(UtU, U);
		EXPECT_TRUE(UtU.IsIdentity(1e-5f));
		if (s.rows == s.columns) {
			axMatX inverse;
			U.SVD_Inverse(inverse, w, V);
			EXPECT_TRUE(Product(inverse, a).IsIdentity(1e-4f));
		}
	}
}

TEST(MatXSVD, WideMatricesAreRefusedUnchanged) {
	const axMatX wide = Matrix(2, 3, { 1, 2, 3, 4, 5, 6 });
	axMatX m = wide, V;
	axVecX w;
	EXPECT_FALSE(m.SVD_Factor(w, V));
	EXPECT_TRUE(m.Compare(wide, 0.0f));
	// The refusal comes before the outputs are sized.
	EXPECT_EQ(w.GetSize(), 0);
	EXPECT_EQ(V.GetNumRows(), 0);
}

TEST(MatXSVD, DiagonalValuesStayWhereTheyAreUnsorted) {
	axMatX m = Matrix(3, 3, { 1, 0, 0, 0, -3, 0, 0, 0, 2 });
	axMatX V;
	axVecX w;
	ASSERT_TRUE(m.SVD_Factor(w, V));
	EXPECT_FLOAT_EQ(w[0], 1.0f);
	// The sign of -3 moves into the vectors.
	EXPECT_FLOAT_EQ(w[1], 3.0f);
	EXPECT_FLOAT_EQ(w[2], 2.0f);
}

TEST(MatXSVD, RankDeficientSolvesIgnoreTheZeroSingularValues) {
	// Rank one: the least-squares solution of smallest norm.
	const axMatX a = Matrix(3, 2, { 1, 1, 1, 1, 0, 0 });
	axMatX U = a, V;
	axVecX w;
	ASSERT_TRUE(U.SVD_Factor(w, V));
	axVecX x(2);
	// The rows ask x0 + x1 to be 2 and 4, so 3 fits best; the shortest such x is 1.5, 1.5. The 5
	// meets a zero row and has no effect.
	U.SVD_Solve(x, Vector({ 2, 4, 5 }), w, V);
	EXPECT_NEAR(x[0], 1.5f, 1e-5f);
	EXPECT_NEAR(x[1], 1.5f, 1e-5f);
	for (int i = 0; i < 2; i++) {
		EXPECT_TRUE(std::isfinite(x[i]));
	}
}

}
