// The inverses and determinants of the fixed square matrices of every size.
#include "lib/math/SquareMatrix.h"

#include <gtest/gtest.h>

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
