// Eigenvalues and eigenvectors of variable-size matrices.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/lib/math/MatXBuilders.h"

namespace {

// A·V = V·diag(λ) column by column.
void ExpectEigenPairs(const axMatX &a, const axMatX &vectors, const axVecX &values, float tolerance) {
	// The solvers overwrite their matrix with the vectors, so a has to be the caller's untouched
	// copy.
	const axMatX av = Product(a, vectors);
	for (int i = 0; i < a.GetNumRows(); i++) {
		for (int j = 0; j < a.GetNumColumns(); j++) {
			EXPECT_NEAR(av[i][j], vectors[i][j] * values[j], tolerance) << i << "," << j;
		}
	}
}

TEST(MatXEigen, SymmetricSolvers) {
	for (int n : { 1, 3, 6, 10 }) {
		SCOPED_TRACE(n);
		const axMatX a = SymmetricPositiveDefinite(n, n + 1);
		axMatX vectors = a;
		axVecX values;
		ASSERT_TRUE(vectors.Eigen_SolveSymmetric(values));
		ExpectEigenPairs(a, vectors, values, 1e-4f);
		// The pair check alone would accept vectors of any length, even zero, so orthonormality is
		// tested on its own.
		EXPECT_TRUE(Product(vectors.Transpose(), vectors).IsIdentity(1e-5f));

		axMatX t = a;
		// Clearing everything outside the three middle diagonals gives a different matrix with its
		// own eigenvalues, so the pairs are checked against t, not a.
		t.TriDiagonal_ClearTriangles();
		axMatX tridiagonalVectors = t;
		ASSERT_TRUE(tridiagonalVectors.Eigen_SolveSymmetricTriDiagonal(values));
		ExpectEigenPairs(t, tridiagonalVectors, values, 1e-4f);
	}
	axMatX one = Matrix(1, 1, { 4 });
	axVecX values;
	ASSERT_TRUE(one.Eigen_SolveSymmetric(values));
	EXPECT_EQ(values[0], 4.0f);
	EXPECT_EQ(one[0][0], 1.0f);
}

TEST(MatXEigen, RepeatedEigenvaluesKeepOrthonormalVectors) {
	// The 2 stands alone and the block 3 1, 1 3 has the eigenvalues 3 - 1 = 2 and 3 + 1 = 4, so 2
	// occurs twice.
	const axMatX a = Matrix(3, 3, { 2, 0, 0, 0, 3, 1, 0, 1, 3 });
	axMatX vectors = a;
	axVecX values;
	ASSERT_TRUE(vectors.Eigen_SolveSymmetric(values));
	// The solver's order is not relied on; sorting moves the columns with the values, so the pairs
	// still match below.
	vectors.Eigen_SortIncreasing(values);
	EXPECT_NEAR(values[0], 2.0f, 1e-5f);
	EXPECT_NEAR(values[1], 2.0f, 1e-5f);
	EXPECT_NEAR(values[2], 4.0f, 1e-5f);
	// For a repeated eigenvalue two skewed vectors of the same plane would also pass the pair
	// check.
	EXPECT_TRUE(Product(vectors.Transpose(), vectors).IsIdentity(1e-5f));
	ExpectEigenPairs(a, vectors, values, 1e-5f);
}

TEST(MatXEigen, SortingMovesTheColumnsAlong) {
	// The column 30, 31 belongs to the value 3 and so on, which makes a column left behind
	// visible.
	axMatX m = Matrix(2, 3, { 30, 10, 20, 31, 11, 21 });
	axVecX values = Vector({ 3, 1, 2 });
	m.Eigen_SortIncreasing(values);
	EXPECT_STREQ(values.ToString(0), "1 2 3");
	EXPECT_TRUE(m.Compare(Matrix(2, 3, { 10, 20, 30, 11, 21, 31 }), 0.0f));
	m.Eigen_SortDecreasing(values);
	EXPECT_STREQ(values.ToString(0), "3 2 1");
	EXPECT_TRUE(m.Compare(Matrix(2, 3, { 30, 20, 10, 31, 21, 11 }), 0.0f));
}

TEST(MatXEigen, GeneralSolverFindsRealAndComplexPairs) {
	// A rotation by 90 degrees: the pair ±i, real and imaginary parts of the
	// vector of +i in two columns.
	const axMatX rotation = Matrix(2, 2, { 0, -1, 1, 0 });
	axMatX vectors = rotation;
	axVecX re, im;
	ASSERT_TRUE(vectors.Eigen_Solve(re, im));
	EXPECT_NEAR(re[0], 0.0f, 1e-6f);
	EXPECT_NEAR(re[1], 0.0f, 1e-6f);
	EXPECT_NEAR(im[0], 1.0f, 1e-6f);
	EXPECT_NEAR(im[1], -1.0f, 1e-6f);
	// A·V = V·[[re, z], [-z, re]].
	const axMatX av = Product(rotation, vectors);
	// With the columns x and y this says A·x = re·x - z·y and A·y = z·x + re·y; here z = 1, so A·x
	// = -y and A·y = x.
	const axMatX block = Matrix(2, 2, { re[0], im[0], -im[0], re[0] });
	EXPECT_TRUE(av.Compare(Product(vectors, block), 1e-5f));

	const axMatX general = WellConditioned(5, 3);
	axMatX v = general;
	ASSERT_TRUE(v.Eigen_Solve(re, im));
	for (int j = 0; j < 5; j++) {
		// Columns of a complex pair hold real and imaginary parts and do not satisfy the real
		// equation, so they are passed over.
		if (im[j] == 0.0f) {
			for (int i = 0; i < 5; i++) {
				float sum = 0.0f;
				for (int k = 0; k < 5; k++) {
					sum += general[i][k] * v[k][j];
				}
				EXPECT_NEAR(sum, v[i][j] * re[j], 1e-3f);
			}
		}
	}
}

TEST(MatXEigen, GeneralSolverStopsOnAZeroMatrix) {
	for (int n : { 0, 1, 2, 3, 6 }) {
		SCOPED_TRACE(n);
		axMatX zero(n, n);
		zero.Zero();
		axVecX re, im;
		// The result is false, yet the eigenvalues are still written, as zeros. For n = 0 there is
		// nothing to read and the answer is false too.
		EXPECT_FALSE(zero.Eigen_Solve(re, im));
		for (int i = 0; i < n; i++) {
			EXPECT_EQ(re[i], 0.0f);
			EXPECT_EQ(im[i], 0.0f);
		}
	}
}

TEST(MatXEigen, GeneralSolverGivesUpOnNonConvergence) {
	// Not a number never deflates.
	axMatX m = WellConditioned(4, 1);
	m[2][1] = std::nanf("");
	axVecX re, im;
	// Comparisons with not a number are false, so a solver that iterates until an element is small
	// enough needs a limit to return here.
	EXPECT_FALSE(m.Eigen_Solve(re, im));
}

}
