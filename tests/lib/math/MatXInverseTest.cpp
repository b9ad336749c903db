// Inverting variable-size matrices and updating the stored inverse.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/lib/math/MatXBuilders.h"

namespace {

// Checks inversion of whole matrices and the updates that carry a stored inverse along when its
// matrix changes. Inverses are judged mostly by multiplying them with the matrix they belong to
// and looking for the identity, so the tests keep that matrix in a separate copy. For an update,
// the plain matrix gets the same change through the matching Update_ method, and the updated
// inverse must fit the result. Refused cases compare with a tolerance of 0, since a failure there
// has to leave the matrix as it was.
TEST(MatXInverse, EverySizeInvertsByBothRoutes) {
	for (int n = 1; n <= 9; n++) {
		SCOPED_TRACE(n);
		const axMatX a = WellConditioned(n, n);
		// Each route works in place, so each gets its own copy and a stays for the products.
		axMatX inverse = a, fast = a, generic = a, gaussJordan = a;
		ASSERT_TRUE(inverse.InverseSelf());
		ASSERT_TRUE(fast.InverseFastSelf());
		ASSERT_TRUE(generic.InverseSelfGeneric());
		ASSERT_TRUE(gaussJordan.Inverse_GaussJordan());
		EXPECT_TRUE(Product(a, inverse).IsIdentity(1e-5f));
		EXPECT_TRUE(Product(a, fast).IsIdentity(1e-5f));
		EXPECT_TRUE(Product(a, generic).IsIdentity(1e-5f));
		EXPECT_TRUE(Product(a, gaussJordan).IsIdentity(1e-5f));
	}
}

TEST(MatXInverse, TinyAndSingularMatricesAreRefusedUnchanged) {
	axMatX tiny = Matrix(1, 1, { 1e-15f });
	EXPECT_FALSE(tiny.InverseSelf());
	EXPECT_FALSE(tiny.InverseFastSelf());
	EXPECT_EQ(tiny[0][0], 1e-15f);
	// Together with 1e-15 above this brackets the limit below which an element counts as zero.
	axMatX small = Matrix(1, 1, { 1e-13f });
	EXPECT_TRUE(small.InverseSelf());
	EXPECT_FLOAT_EQ(small[0][0], 1e13f);

	// The determinant is 1·4 - 2·2 = 0.
	const axMatX singular = Matrix(2, 2, { 1, 2, 2, 4 });
	axMatX m = singular;
	EXPECT_FALSE(m.InverseSelf());
	EXPECT_TRUE(m.Compare(singular, 0.0f));
	axMatX big(7, 7);
	big.Identity();
	// A single zero on the diagonal makes the matrix singular through row 3 alone, the other six
	// being regular.
	big[3][3] = 0.0f;
	const axMatX bigBefore = big;
	EXPECT_FALSE(big.InverseSelf());
	EXPECT_TRUE(big.Compare(bigBefore, 0.0f));
}

TEST(MatXInverse, GaussJordan) {
	// No row offers a pivot for the middle column, so exchanging rows cannot help.
	axMatX zeroColumn = Matrix(3, 3, { 1, 0, 2, 3, 0, 4, 5, 0, 6 });
	EXPECT_FALSE(zeroColumn.Inverse_GaussJordan());

	// The first element is 0, so this needs pivoting. A permutation's inverse is its transpose,
	// and with only zeros and ones the result is exact.
	const axMatX permutation = Matrix(3, 3, { 0, 1, 0, 0, 0, 1, 1, 0, 0 });
	axMatX m = permutation;
	ASSERT_TRUE(m.Inverse_GaussJordan());
	EXPECT_TRUE(m.Compare(permutation.Transpose(), 0.0f));
}

TEST(MatXInverse, TriangularInversesLeaveTheOtherTriangle) {
	axMatX lower = Matrix(3, 3, { 2, 7, 8, 1, 4, 9, 3, 5, 0.5f });
	ASSERT_TRUE(lower.LowerTriangularInverse());
	// The garbage above the diagonal comes back as it was.
	EXPECT_EQ(lower[0][1], 7.0f);
	EXPECT_EQ(lower[0][2], 8.0f);
	EXPECT_EQ(lower[1][2], 9.0f);
	// The same lower triangle with zeros above, which is the matrix that was really inverted.
	const axMatX L = Matrix(3, 3, { 2, 0, 0, 1, 4, 0, 3, 5, 0.5f });
	axMatX inverse = lower;
	inverse.ClearUpperTriangle();
	EXPECT_TRUE(Product(L, inverse).IsIdentity(1e-6f));

	axMatX upper = Matrix(3, 3, { 2, 1, 3, 7, 4, 5, 8, 9, 0.5f });
	ASSERT_TRUE(upper.UpperTriangularInverse());
	EXPECT_EQ(upper[1][0], 7.0f);
	EXPECT_EQ(upper[2][1], 9.0f);
	const axMatX U = Matrix(3, 3, { 2, 1, 3, 0, 4, 5, 0, 0, 0.5f });
	// The kept garbage below the diagonal is replaced by zeros by hand before the product.
	axMatX upperInverse = Matrix(3, 3, { upper[0][0], upper[0][1], upper[0][2], 0, upper[1][1], upper[1][2], 0, 0,
		upper[2][2] });
	EXPECT_TRUE(Product(U, upperInverse).IsIdentity(1e-6f));

	// Both triangles share the diagonal, so its 0 at the end stops both inversions.
	axMatX zeroDiagonal = Matrix(2, 2, { 1, 0, 1, 0 });
	EXPECT_FALSE(zeroDiagonal.LowerTriangularInverse());
	EXPECT_FALSE(zeroDiagonal.UpperTriangularInverse());
}

TEST(MatXInverse, RankOneUpdates) {
	const axMatX a = WellConditioned(4, 2);
	axMatX inverse = a;
	ASSERT_TRUE(inverse.InverseSelf());
	const axMatX before = inverse;
	// A scale of 0 changes nothing and still counts as success.
	EXPECT_TRUE(inverse.Inverse_UpdateRankOne(RandomVector(4, 1), RandomVector(4, 2), 0.0f));
	EXPECT_TRUE(inverse.Compare(before, 0.0f));

	ASSERT_TRUE(inverse.Inverse_UpdateRankOne(RandomVector(4, 1), RandomVector(4, 2), 0.5f));
	// The same seeds give the same vectors again, so this is a + 0.5·v·wᵀ for the v and w used
	// above.
	axMatX changed = a;
	changed.Update_RankOne(RandomVector(4, 1), RandomVector(4, 2), 0.5f);
	EXPECT_TRUE(Product(changed, inverse).IsIdentity(1e-5f));

	// I - e1·e1ᵀ is singular: the denominator is 0 and nothing changes.
	axMatX identity(3, 3);
	identity.Identity();
	const axVecX e1 = Vector({ 0, 1, 0 });
	EXPECT_FALSE(identity.Inverse_UpdateRankOne(e1, e1, -1.0f));
	EXPECT_TRUE(identity.IsIdentity(0.0f));
}

TEST(MatXInverse, GrowingAndShrinkingTheStoredInverse) {
	const axMatX a = WellConditioned(5, 3);
	axMatX inverse = a;
	ASSERT_TRUE(inverse.InverseSelf());
	const axMatX start = inverse;

	// The new column v (its last element the corner) and row w.
	const axVecX v = RandomVector(6, 4);
	axVecX w = RandomVector(6, 5);
	// Zeroed so that the corner comes from v[5] alone.
	w[5] = 0.0f;
	ASSERT_TRUE(inverse.Inverse_UpdateIncrement(v, w));
	axMatX grown = a;
	grown.Update_Increment(v, w);
	EXPECT_TRUE(Product(grown, inverse).IsIdentity(1e-4f));

	axVecX column(6), row(6);
	for (int i = 0; i < 6; i++) {
		// Column and row are taken from the grown matrix, and both contain the corner.
		column[i] = grown[i][5];
		row[i] = grown[5][i];
	}
	ASSERT_TRUE(inverse.Inverse_UpdateDecrement(column, row, 5));
	EXPECT_TRUE(inverse.Compare(start, 1e-4f));

	// A zero corner with no unit to borrow: still invertible as a whole.
	axMatX bordered = start;
	axVecX edge(6);
	edge.Zero();
	edge[0] = 0.5f;
	// The corner is 0, but what decides is the corner less edgeᵀ·inverse·edge, here
	// -0.25·inverse[0][0], which is not zero.
	ASSERT_TRUE(bordered.Inverse_UpdateIncrement(edge, edge));
	axMatX expected = a;
	expected.Update_Increment(edge, edge);
	EXPECT_TRUE(Product(expected, bordered).IsIdentity(1e-4f));

	// A singular grown matrix fails and leaves the inverse alone.
	axMatX refused = start;
	axVecX zero(6);
	zero.Zero();
	// With an all-zero row and column that same quantity is 0. The size is checked as well, since
	// a refused update must not have grown the matrix.
	EXPECT_FALSE(refused.Inverse_UpdateIncrement(zero, zero));
	EXPECT_TRUE(refused.Compare(start, 0.0f));
	EXPECT_EQ(refused.GetNumRows(), 5);
}

TEST(MatXInverse, RowColumnUpdate) {
	const axMatX a = WellConditioned(4, 8);
	for (int r = 0; r < 4; r++) {
		axMatX inverse = a;
		ASSERT_TRUE(inverse.InverseSelf());
		axVecX v = RandomVector(4, r), w = RandomVector(4, r + 10);
		// Element (r, r) takes v[r] + w[r], so it changes by v[r] only.
		w[r] = 0.0f;
		ASSERT_TRUE(inverse.Inverse_UpdateRowColumn(v, w, r));
		axMatX changed = a;
		changed.Update_RowColumn(v, w, r);
		EXPECT_TRUE(Product(changed, inverse).IsIdentity(1e-5f)) << r;
	}
}

}
