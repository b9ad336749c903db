// The generic SIMD processor's triangular solves and its LDLT factorisation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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

// The solves' sums one product at a time, in the order they promise: below
// eight rows in float from the first column (back substitution from the
// last row); from eight on, the forward rows past the fourth in four double
// sums, products j and j + 4 of each block of eight to sum j and the rest to
// the first; the backward rows in blocks of four from the bottom, the rows
// below a block summed in double, one sum a column, then the block's own
// triangle; the rows left above in two double sums, alternating.
std::vector<float> ForwardInOrder(const axMatX &L, const std::vector<float> &b, int n, std::vector<float> x, int skip) {
	for (int i = skip; i < n; i++) {
		if (n < 8 || i < 4) {
			float s = b[i];
			for (int j = 0; j < i; j++) {
				s -= L[i][j] * x[j];
			}
			x[i] = s;
			continue;
		}
		double s[4] = { 0.0, 0.0, 0.0, 0.0 };
		int j = 0;
		for (; j + 8 <= i; j += 8) {
			for (int k = 0; k < 8; k++) {
				s[k & 3] += L[i][j + k] * x[j + k];
			}
		}
		for (; j < i; j++) {
			s[0] += L[i][j] * x[j];
		}
		x[i] = static_cast<float>(b[i] - ((s[0] + s[1]) + (s[2] + s[3])));
	}
	return x;
}

std::vector<float> BackwardInOrder(const axMatX &L, const std::vector<float> &b, int n) {
	std::vector<float> x(static_cast<size_t>(n));
	if (n < 8) {
		for (int i = n - 1; i >= 0; i--) {
			float s = b[i];
			for (int j = i + 1; j < n; j++) {
				s -= L[j][i] * x[j];
			}
			x[i] = s;
		}
		return x;
	}
	int top = n - 4;
	for (; top >= 0; top -= 4) {
		double s[4] = { 0.0, 0.0, 0.0, 0.0 };
		for (int j = top + 4; j < n; j++) {
			for (int k = 0; k < 4; k++) {
				s[k] += L[j][top + k] * x[j];
			}
		}
		x[top + 3] = static_cast<float>(b[top + 3] - s[3]);
		x[top + 2] = static_cast<float>(b[top + 2] - s[2] - L[top + 3][top + 2] * x[top + 3]);
		x[top + 1] = static_cast<float>(
			b[top + 1] - s[1] - L[top + 2][top + 1] * x[top + 2] - L[top + 3][top + 1] * x[top + 3]);
		x[top] = static_cast<float>(b[top] - s[0] - L[top + 1][top] * x[top + 1] - L[top + 2][top] * x[top + 2] -
			L[top + 3][top] * x[top + 3]);
	}
	for (int i = top + 3; i >= 0; i--) {
		double s[2] = { 0.0, 0.0 };
		for (int j = i + 1; j < n; j++) {
			s[(j - i - 1) & 1] += L[j][i] * x[j];
		}
		x[i] = static_cast<float>(b[i] - (s[0] + s[1]));
	}
	return x;
}

// Huge right-hand sides among small ones, so that another order of the sums
// gives other bits.
TEST(SimdGenericSolve, SolvesSumInTheirOrderToTheBit) {
	for (int n = 1; n <= 40; n++) {
		SCOPED_TRACE(n);
		const axMatX L = Triangle(n, 7 * n);
		std::vector<float> b(static_cast<size_t>(n));
		for (int i = 0; i < n; i++) {
			b[i] = i % 3 == 0 ? std::ldexp(i % 2 ? -1.0f : 1.0f, 30) : 1.0f + 0.3f * static_cast<float>(i % 5);
		}
		std::vector<float> x(static_cast<size_t>(n));
		SIMDProcessor->MatX_LowerTriangularSolve(L, x.data(), b.data(), n, 0);
		const std::vector<float> forward = ForwardInOrder(L, b, n, x, 0);
		EXPECT_EQ(std::memcmp(x.data(), forward.data(), x.size() * sizeof(float)), 0) << "forward";
		// The last row alone, over given values whose huge products cancel.
		axMatX M = L;
		for (int j = 0; j < n - 1; j++) {
			const bool huge = j % 3 == 0;
			x[j] = huge ? std::ldexp(j % 2 ? -1.0f : 1.0f, 40) : 1.0f + 0.37f * static_cast<float>(j % 7);
			M[n - 1][j] = huge ? 1.0f : 1.0f / static_cast<float>(j + 3);
		}
		const std::vector<float> last = ForwardInOrder(M, b, n, x, n - 1);
		SIMDProcessor->MatX_LowerTriangularSolve(M, x.data(), b.data(), n, n - 1);
		EXPECT_EQ(std::memcmp(x.data(), last.data(), x.size() * sizeof(float)), 0) << "last row";
		SIMDProcessor->MatX_LowerTriangularSolveT(L, x.data(), b.data(), n);
		const std::vector<float> backward = BackwardInOrder(L, b, n);
		EXPECT_EQ(std::memcmp(x.data(), backward.data(), x.size() * sizeof(float)), 0) << "backward";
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
