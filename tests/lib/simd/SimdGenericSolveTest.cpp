// The generic SIMD processor's triangular solves and its LDLT factorisation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lib/math/MatX.h"
#include "lib/math/Random.h"
#include "lib/simd/SimdGeneric.h"

namespace {

// A unit lower-triangular system whose diagonal and upper triangle hold
// garbage the solves must not read.
axMatX Triangle(int n, int seed) {
	axMatX L(n, n + 3);
	axRandom random(seed);
	for (int i = 0; i < n; i++) {
		for (int j = 0; j < n + 3; j++) {
			L[i][j] = j < i ? 0.5f * random.CRandomFloat() : std::nanf("");
		}
	}
	return L;
}

TEST(SimdGenericSolve, ForwardSolveMatchesSubstitutionFromAnyRow) {
	for (int n : { 1, 2, 5, 7, 8, 9, 16, 33 }) {
		const axMatX L = Triangle(n, n);
		std::vector<float> b(static_cast<size_t>(n));
		for (int i = 0; i < n; i++) {
			b[static_cast<size_t>(i)] = static_cast<float>(i % 5) - 1.5f;
		}
		for (int skip : { 0, 1, 3, 4, 6, n - 1 }) {
			if (skip < 0 || skip >= n) {
				continue;
			}
			SCOPED_TRACE(testing::Message() << "n " << n << " skip " << skip);
			// The rows before skip come from somewhere else.
			std::vector<float> x(static_cast<size_t>(n), 0.25f);
			std::vector<double> expected(x.begin(), x.end());
			for (int i = skip; i < n; i++) {
				double s = b[static_cast<size_t>(i)];
				for (int j = 0; j < i; j++) {
					s -= L[i][j] * expected[static_cast<size_t>(j)];
				}
				expected[static_cast<size_t>(i)] = s;
			}
			SIMDProcessor->MatX_LowerTriangularSolve(L, x.data(), b.data(), n, skip);
			for (int i = 0; i < n; i++) {
				EXPECT_NEAR(x[static_cast<size_t>(i)], expected[static_cast<size_t>(i)], 1e-5) << i;
			}
		}
	}
}

TEST(SimdGenericSolve, SkippingEveryRowChangesNothing) {
	const axMatX L = Triangle(4, 1);
	float x[4] = { 1, 2, 3, 4 };
	const float b[4] = { 9, 9, 9, 9 };
	SIMDProcessor->MatX_LowerTriangularSolve(L, x, b, 4, 4);
	SIMDProcessor->MatX_LowerTriangularSolve(L, x, b, 4, 9);
	EXPECT_EQ(x[0], 1.0f);
	EXPECT_EQ(x[3], 4.0f);
}

TEST(SimdGenericSolve, TransposedSolveMatchesBackSubstitution) {
	for (int n : { 1, 3, 7, 8, 10, 13, 31 }) {
		SCOPED_TRACE(n);
		const axMatX L = Triangle(n, n + 100);
		std::vector<float> b(static_cast<size_t>(n)), x(static_cast<size_t>(n));
		for (int i = 0; i < n; i++) {
			b[static_cast<size_t>(i)] = 1.0f - 0.125f * static_cast<float>(i);
		}
		std::vector<double> expected(static_cast<size_t>(n));
		for (int i = n - 1; i >= 0; i--) {
			double s = b[static_cast<size_t>(i)];
			for (int j = i + 1; j < n; j++) {
				s -= L[j][i] * expected[static_cast<size_t>(j)];
			}
			expected[static_cast<size_t>(i)] = s;
		}
		SIMDProcessor->MatX_LowerTriangularSolveT(L, x.data(), b.data(), n);
		for (int i = 0; i < n; i++) {
			EXPECT_NEAR(x[static_cast<size_t>(i)], expected[static_cast<size_t>(i)], 1e-5) << i;
		}
	}
}

TEST(SimdGenericSolve, LDLTFactorRebuildsTheBlockAndKeepsTheUpperTriangle) {
	for (int n : { 1, 3, 4, 5, 12, 20 }) {
		SCOPED_TRACE(n);
		axMatX R(n, n);
		R.Random(n);
		axMatX A(n + 2, n + 2);
		A.Zero();
		for (int i = 0; i < n; i++) {
			for (int j = 0; j < n; j++) {
				double s = i == j ? 1.0 : 0.0;
				for (int k = 0; k < n; k++) {
					s += static_cast<double>(R[i][k]) * R[j][k];
				}
				A[i][j] = static_cast<float>(s);
			}
		}
		// Above the diagonal: a marker that must survive.
		for (int i = 0; i < n; i++) {
			for (int j = i + 1; j < n + 2; j++) {
				A[i][j] = -5.0f;
			}
		}
		axMatX F = A;
		axVecX invDiagonal(n + 2);
		invDiagonal.Zero();
		ASSERT_TRUE(SIMDProcessor->MatX_LDLTFactor(F, invDiagonal, n));
		for (int i = 0; i < n; i++) {
			EXPECT_FLOAT_EQ(invDiagonal[i], 1.0f / F[i][i]);
			for (int j = 0; j <= i; j++) {
				double s = 0.0;
				for (int k = 0; k <= j; k++) {
					const double lik = k == i ? 1.0 : F[i][k];
					const double ljk = k == j ? 1.0 : F[j][k];
					s += lik * F[k][k] * ljk;
				}
				EXPECT_NEAR(s, A[i][j], 1e-4 * std::fabs(A[i][j]) + 1e-5) << i << "," << j;
			}
			for (int j = i + 1; j < n + 2; j++) {
				EXPECT_EQ(F[i][j], -5.0f);
			}
		}
		EXPECT_EQ(invDiagonal[n], 0.0f);
	}
}

TEST(SimdGenericSolve, LDLTFactorStopsAtAZeroPivot) {
	axMatX A(3, 3);
	A.Identity();
	A[0][0] = 0.0f;
	A[1][0] = A[0][1] = 2.0f;
	const axMatX before = A;
	axVecX invDiagonal(3);
	invDiagonal.Zero();
	EXPECT_FALSE(SIMDProcessor->MatX_LDLTFactor(A, invDiagonal, 3));
	EXPECT_TRUE(A.Compare(before, 0.0f));
	EXPECT_EQ(invDiagonal[0], 0.0f);

	axMatX one(1, 1);
	one[0][0] = 4.0f;
	EXPECT_TRUE(SIMDProcessor->MatX_LDLTFactor(one, invDiagonal, 1));
	EXPECT_EQ(one[0][0], 4.0f);
	EXPECT_EQ(invDiagonal[0], 0.25f);
	EXPECT_TRUE(SIMDProcessor->MatX_LDLTFactor(one, invDiagonal, 0));
}

}
