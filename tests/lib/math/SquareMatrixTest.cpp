// The inverses and determinants of the fixed square matrices of every size.
#include "lib/math/SquareMatrix.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "lib/math/Mat4.h"
#include "lib/math/Mat5.h"
#include "lib/math/Mat6.h"

namespace {

// A well-conditioned matrix: a dominant diagonal plus small off-diagonal
// terms.
template <typename M, int n> M WellConditioned() {
	M m;
	for (int r = 0; r < n; r++) {
		for (int c = 0; c < n; c++) {
			m[r][c] = r == c ? 4.0f + r : 0.25f * ((r * 7 + c * 3) % 5) - 0.5f;
		}
	}
	return m;
}

template <typename M> void ExpectBothInversesAgree(const M &m) {
	M cofactor = m, block = m;
	ASSERT_TRUE(cofactor.InverseSelf());
	ASSERT_TRUE(block.InverseFastSelf());
	EXPECT_TRUE(cofactor.Compare(block, 1e-6f));
	EXPECT_TRUE((m * cofactor).IsIdentity(1e-5f));
}

TEST(SquareMatrix, InversesAgreeForEverySize) {
	ExpectBothInversesAgree(WellConditioned<axMat4, 4>());
	ExpectBothInversesAgree(WellConditioned<axMat5, 5>());
	ExpectBothInversesAgree(WellConditioned<axMat6, 6>());

	axMat4 identity = axMat4::identity;
	EXPECT_TRUE(identity.InverseSelf());
	EXPECT_EQ(identity, axMat4::identity);
	axMat6 identity6 = axMat6::identity;
	EXPECT_TRUE(identity6.InverseFastSelf());
	EXPECT_EQ(identity6, axMat6::identity);
}

TEST(SquareMatrix, SingularMatricesAreRefusedUnchanged) {
	axMat4 equalRows(1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 0, 1, 0, 1);
	const axMat4 before = equalRows;
	EXPECT_FALSE(equalRows.InverseSelf());
	EXPECT_FALSE(equalRows.InverseFastSelf());
	EXPECT_EQ(equalRows, before);

	// Invertible as a whole, but the upper-left 2x2 block is zero: only the
	// cofactor inverse manages.
	axMat4 swapped(0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0);
	const axMat4 original = swapped;
	EXPECT_FALSE(swapped.InverseFastSelf());
	EXPECT_EQ(swapped, original);
	ASSERT_TRUE(swapped.InverseSelf());
	EXPECT_EQ(swapped, original.Transpose());

	// Singular exactly, not only up to rounding: a zero row.
	axMat6 m = WellConditioned<axMat6, 6>();
	for (int c = 0; c < 6; c++) {
		m[5][c] = 0.0f;
	}
	const axMat6 before6 = m;
	EXPECT_FALSE(m.InverseSelf());
	EXPECT_FALSE(m.InverseFastSelf());
	EXPECT_EQ(m, before6);
}

// The 6 x 6 block inverse step by step in single floats, each product and
// sum as the block formula takes it: the reference the fast form must give
// to the bit.
bool BlockInverse6(float *m) {
	using namespace axSquareMatrix;
	float e[9], f[9], g[9], h[9];
	for (int r = 0; r < 3; r++) {
		for (int c = 0; c < 3; c++) {
			e[r * 3 + c] = m[r * 6 + c];
			f[r * 3 + c] = m[r * 6 + 3 + c];
			g[r * 3 + c] = m[(r + 3) * 6 + c];
			h[r * 3 + c] = m[(r + 3) * 6 + 3 + c];
		}
	}
	float eInv[9], p[9], s[9], sInv[9], gE[9], g2[9], pG[9], f2[9];
	if (!SmallInverse<3>(e, eInv)) {
		return false;
	}
	Multiply<3, 3, 3>(eInv, f, p);
	Multiply<3, 3, 3>(g, p, s);
	for (float &v : s) {
		v -= h[&v - s];
	}
	if (!SmallInverse<3>(s, sInv)) {
		return false;
	}
	Multiply<3, 3, 3>(g, eInv, gE);
	Multiply<3, 3, 3>(sInv, gE, g2);
	Multiply<3, 3, 3>(p, g2, pG);
	Multiply<3, 3, 3>(p, sInv, f2);
	for (int r = 0; r < 3; r++) {
		for (int c = 0; c < 3; c++) {
			m[r * 6 + c] = eInv[r * 3 + c] - pG[r * 3 + c];
			m[r * 6 + 3 + c] = f2[r * 3 + c];
			m[(r + 3) * 6 + c] = g2[r * 3 + c];
			m[(r + 3) * 6 + 3 + c] = -sInv[r * 3 + c];
		}
	}
	return true;
}

TEST(SquareMatrix, SixBySixBlockInverseGivesTheBlockFormulasBits) {
	// Random entries, signed zeros, a singular leading block and a
	// singular complement, all as the step-by-step form answers them.
	std::vector<std::array<float, 36>> cases;
	unsigned seed = 12345;
	for (int k = 0; k < 200; k++) {
		std::array<float, 36> m;
		for (float &v : m) {
			seed = seed * 1664525u + 1013904223u;
			v = static_cast<float>(static_cast<int>(seed >> 8) % 2001 - 1000) / 137.0f;
		}
		cases.push_back(m);
	}
	std::array<float, 36> zeros{};
	for (int i = 0; i < 6; i++) {
		zeros[i * 7] = 2.0f;
	}
	zeros[1] = -0.0f;
	zeros[9] = -0.0f;
	zeros[30] = -0.0f;
	cases.push_back(zeros);
	std::array<float, 36> singularE = cases[0];
	for (int c = 0; c < 3; c++) {
		singularE[6 + c] = singularE[c];
	}
	cases.push_back(singularE);
	// Every block the identity: the complement is zero.
	std::array<float, 36> singularS{};
	for (int i = 0; i < 36; i++) {
		singularS[i] = i / 6 % 3 == i % 6 % 3 ? 1.0f : 0.0f;
	}
	cases.push_back(singularS);
	for (size_t k = 0; k < cases.size(); k++) {
		std::array<float, 36> fast = cases[k], reference = cases[k];
		const bool inverted = axSquareMatrix::InverseFastSelf<6, 3>(fast.data());
		ASSERT_EQ(inverted, BlockInverse6(reference.data())) << k;
		EXPECT_EQ(std::memcmp(fast.data(), reference.data(), sizeof(fast)), 0) << k;
	}
}

TEST(SquareMatrix, Determinants) {
	// Triangular: the product of the diagonal.
	axMat5 upper = axMat5::zero;
	for (int r = 0; r < 5; r++) {
		for (int c = r; c < 5; c++) {
			upper[r][c] = static_cast<float>(r + c + 1);
		}
	}
	EXPECT_FLOAT_EQ(upper.Determinant(), 1.0f * 3 * 5 * 7 * 9);
	EXPECT_FLOAT_EQ(upper.Transpose().Determinant(), 1.0f * 3 * 5 * 7 * 9);
	// Swapping two rows of the identity negates it.
	const axMat4 swap(0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
	EXPECT_EQ(swap.Determinant(), -1.0f);
	EXPECT_EQ(axMat6::identity.Determinant(), 1.0f);
	const axMat4 a(2, 1, 0, 0, 1, 3, 1, 0, 0, 1, 4, 1, 0, 0, 1, 5);
	EXPECT_FLOAT_EQ(a.Determinant(), 85.0f);
}

TEST(SquareMatrix, TransposeSelfTwiceRestores) {
	axMat5 m = WellConditioned<axMat5, 5>();
	m[0][4] = 9.0f;
	const axMat5 original = m;
	m.TransposeSelf();
	EXPECT_EQ(m[4][0], 9.0f);
	EXPECT_EQ(m, original.Transpose());
	m.TransposeSelf();
	EXPECT_EQ(m, original);
	const axVec4 v = axVec4(1, 0, 0, 1) * axMat4(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
	EXPECT_EQ(v, axVec4(14, 16, 18, 20));
}

}
