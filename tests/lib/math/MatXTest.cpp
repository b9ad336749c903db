// axMatX's storage, temporaries and their pool, size checks, edits, updates and products.
#include "lib/math/MatX.h"

#include <gtest/gtest.h>

#include "lib/core/Exception.h"
#include "tests/lib/math/MatXBuilders.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Checks the matrix class underneath the factorisations: who owns its storage, how resizing keeps
// elements, how operators hand out temporaries from a shared pool, and what the edits, updates and
// products compute. The storage tests count heap allocations, and compare data pointers to see
// whether storage moved. The arithmetic tests use small whole numbers, for which floats are exact,
// so many compare with a tolerance of 0.
TEST(MatX, EmptyMatricesAllocateNothingAndAreSquare) {
	axCountingAllocator counting;
	axMatX m;
	m.SetSize(0, 0);
	EXPECT_EQ(m.ToFloatPtr(), nullptr);
	EXPECT_EQ(counting.Allocs(), 0);
	EXPECT_TRUE(m.IsSymmetric(0.0f));
	EXPECT_TRUE(m.IsZMatrix(0.0f));
	EXPECT_TRUE(m.IsPMatrix(0.0f));
	EXPECT_TRUE(m.IsPositiveDefinite(0.0f));
	EXPECT_TRUE(m.IsOrthonormal(0.0f));
	EXPECT_TRUE(m.InverseSelf());
	EXPECT_TRUE(m.InverseFastSelf());
}

TEST(MatX, ChangeSizeKeepsTheCommonElements) {
	// 2 x 3 to 3 x 2 in place: the first two columns of both rows stay.
	axMatX m = Matrix(2, 3, { 1, 2, 3, 4, 5, 6 });
	m.ChangeSize(3, 2, true);
	// Rows are stored one after another, so narrowing them moves the 4 from index 3 to index 2,
	// and the new third row has to overwrite what was left behind.
	EXPECT_TRUE(m.Compare(Matrix(3, 2, { 1, 2, 4, 5, 0, 0 }), 0.0f));
	// The six elements end at index 5; the padding after them must read as zero too.
	EXPECT_EQ(m.ToFloatPtr()[6], 0.0f);

	// Wider in place, then growing storage: new columns and rows are zero.
	axMatX w = Matrix(2, 2, { 1, 2, 3, 4 });
	w.SetSize(2, 2);
	w.ChangeSize(2, 1, false);
	// The dropped 2 and 4 may still lie in the storage; growing back must give zeros instead.
	w.ChangeSize(2, 2, true);
	EXPECT_TRUE(w.Compare(Matrix(2, 2, { 1, 0, 3, 0 }), 0.0f));
	w.ChangeSize(3, 3, true);
	EXPECT_TRUE(w.Compare(Matrix(3, 3, { 1, 0, 0, 3, 0, 0, 0, 0, 0 }), 0.0f));
}

TEST(MatX, SizingNeverFreesStorageItDoesNotOwn) {
	// Sixteen floats are enough for the 4 x 4 and 3 x 5 sizes below, so the wrapped matrix never
	// has to leave this array.
	alignas(16) float data[16] = {};
	axCountingAllocator counting;
	{
		axMatX wrapped(2, 2, data);
		wrapped.SetSize(4, 4);
		wrapped.ChangeSize(3, 5, true);
		EXPECT_EQ(wrapped.ToFloatPtr(), data);

		// A pool temporary grown by the caller moves to the heap and leaves
		// the pool alone.
		axMatX temporary;
		temporary.SetTempSize(2, 2);
		float *pooled = temporary.ToFloatPtr();
		// 1600 floats do not fit into the pool's 1024.
		temporary.ChangeSize(40, 40, true);
		EXPECT_NE(temporary.ToFloatPtr(), pooled);
		temporary.SetSize(50, 50);
		// The 40 x 40 block was freed when the 50 x 50 one replaced it.
		EXPECT_EQ(counting.Live(), 1);
	}
	// Counted after the scope so that the destructors have run. The two allocations are the
	// temporary's; the wrapped array was neither allocated nor freed.
	EXPECT_EQ(counting.Allocs(), 2);
	EXPECT_EQ(counting.Live(), 0);
}

TEST(MatX, TemporariesAndTheirPool) {
	axMatX a = Matrix(2, 2, { 1, 2, 3, 4 });
	axMatX b = Matrix(2, 2, { 0, 1, 1, 0 });
	axMatX c;
	c = a * b;
	EXPECT_TRUE(c.Compare(Matrix(2, 2, { 2, 1, 4, 3 }), 0.0f));
	const axMatX first = a.Transpose();
	const axMatX second = a * b;
	EXPECT_NE(first.ToFloatPtr(), second.ToFloatPtr());
	c = second;
	const axMatX third = b.Transpose();
	// Assigning a temporary to c gives the pool back, so the next one lands on first's storage. A
	// temporary kept by name must not be read after that.
	EXPECT_EQ(third.ToFloatPtr(), first.ToFloatPtr());

	c = a;
	c *= b;
	EXPECT_TRUE(c.Compare(Matrix(2, 2, { 2, 1, 4, 3 }), 0.0f));

	// A product above the pool's 1024 floats comes from the heap and goes back.
	axCountingAllocator counting;
	axMatX big(40, 40), result;
	big.Identity();
	result = big * big;
	EXPECT_TRUE(result.IsIdentity(0.0f));
	// One each for big, the product and result; only the product's has been released.
	EXPECT_EQ(counting.Allocs(), 3);
	EXPECT_EQ(counting.Live(), 2);
}

TEST(MatX, NegativeAndOverflowingSizesAreRefused) {
	axCommonRecording common;
	axMatX m;
	EXPECT_THROW(m.SetSize(-1, 4), axException);
	EXPECT_THROW(m.SetSize(4, -1), axException);
	// 65536·65536 is 2 to the 32nd, which would wrap to 0 in 32 bits and pass for an empty matrix.
	EXPECT_THROW(m.ChangeSize(65536, 65536), axException);
	EXPECT_THROW(m.SetTempSize(-2, -2), axException);
	EXPECT_EQ(common->errors.size(), 4u);
	EXPECT_EQ(m.GetNumRows(), 0);
}

TEST(MatX, StructuralTests) {
	// Off the diagonal a Z-matrix has no positive element; size does not matter.
	EXPECT_TRUE(Matrix(2, 2, { 1, -50, -70, 1 }).IsZMatrix(0.0f));
	EXPECT_FALSE(Matrix(2, 2, { 1, 0.5f, 0, 1 }).IsZMatrix(0.0f));
	EXPECT_FALSE(Matrix(2, 3, { 1, 0, 0, 0, 1, 0 }).IsSymmetric(1.0f));

	// Principal minors 2, 2, 2·2 - 3·(-1): a P-matrix that is not symmetric.
	const axMatX p = Matrix(2, 2, { 2, 3, -1, 2 });
	EXPECT_TRUE(p.IsPMatrix(0.0f));
	// The diagonal is positive, but the determinant is 1 - 4 = -3.
	EXPECT_FALSE(Matrix(2, 2, { 1, 2, 2, 1 }).IsPMatrix(0.0f));
	// The symmetric part is 2 1, 1 2 with the eigenvalues 1 and 3, so this holds without symmetry.
	EXPECT_TRUE(p.IsPositiveDefinite(0.0f));
	EXPECT_FALSE(p.IsSymmetricPositiveSemiDefinite(0.0f));

	// The eigenvalues are 0 and 2: semidefinite, but not definite.
	const axMatX semi = Matrix(2, 2, { 1, 1, 1, 1 });
	EXPECT_TRUE(semi.IsSymmetricPositiveSemiDefinite(1e-6f));
	EXPECT_FALSE(semi.IsPositiveDefinite(1e-6f));
	// The eigenvalues are 3 and -1.
	EXPECT_FALSE(Matrix(2, 2, { 1, 2, 2, 1 }).IsPositiveSemiDefinite(1e-6f));

	EXPECT_TRUE(Matrix(2, 2, { 0, 1, -1, 0 }).IsOrthonormal(0.0f));
	// The determinant is 1, but the rows are not of unit length.
	EXPECT_FALSE(Matrix(2, 2, { 2, 0, 0, 0.5f }).IsOrthogonal(0.0f));
	EXPECT_TRUE(Matrix(1, 1, { -1 }).IsOrthogonal(0.0f));
	// The squared length counts: 1.1·1.1 = 1.21 is off by more than 0.2, though 1.1 itself is not.
	EXPECT_FALSE(Matrix(1, 1, { 1.1f }).IsOrthonormal(0.2f));
}

TEST(MatX, RowAndColumnEdits) {
	axMatX m = Matrix(3, 3, { 1, 2, 3, 4, 5, 6, 7, 8, 9 });
	m.SwapRows(0, 2);
	EXPECT_TRUE(m.Compare(Matrix(3, 3, { 7, 8, 9, 4, 5, 6, 1, 2, 3 }), 0.0f));
	m.RemoveRowColumn(1);
	EXPECT_TRUE(m.Compare(Matrix(2, 2, { 7, 9, 1, 3 }), 0.0f));
	axMatX r = Matrix(2, 3, { 1, 2, 3, 4, 5, 6 });
	// The calls chain: without column 0 the rows are 2 3 and 5 6, and then row 0 goes.
	r.RemoveColumn(0).RemoveRow(0);
	EXPECT_TRUE(r.Compare(Matrix(1, 2, { 5, 6 }), 0.0f));

	axMatX u = Matrix(3, 3, { 1, 2, 3, 4, 5, 6, 7, 8, 9 });
	u.ClearUpperTriangle();
	EXPECT_TRUE(u.Compare(Matrix(3, 3, { 1, 0, 0, 4, 5, 0, 7, 8, 9 }), 0.0f));
}

TEST(MatX, Updates) {
	axMatX m(2, 2);
	m.Zero();
	// v is added down column 1 and w along row 1, so the corner gets 2 + 20 = 22.
	m.Update_RowColumn(Vector({ 1, 2 }), Vector({ 10, 20 }), 1);
	// Element (r, r) takes v[r] + w[r].
	EXPECT_TRUE(m.Compare(Matrix(2, 2, { 0, 1, 10, 22 }), 0.0f));
	m.Zero();
	m.Update_RowColumnSymmetric(Vector({ 1, 2 }), 1);
	// The symmetric form adds v[r] to the corner once, not twice.
	EXPECT_TRUE(m.Compare(Matrix(2, 2, { 0, 1, 1, 2 }), 0.0f));
	m.Update_RankOne(Vector({ 1, 2 }), Vector({ 3, 4 }), 0.5f);
	// 0.5·v·wᵀ is 1.5 2, 3 4, added to 0 1, 1 2.
	EXPECT_TRUE(m.Compare(Matrix(2, 2, { 1.5f, 3, 4, 6 }), 0.0f));

	// The grown corner is v's last element; w's is not read.
	m.Update_Increment(Vector({ 7, 8, 9 }), Vector({ 5, 6, 100 }));
	EXPECT_TRUE(m.Compare(Matrix(3, 3, { 1.5f, 3, 7, 4, 6, 8, 5, 6, 9 }), 0.0f));
	// Removing row and column 0 leaves 6 8, 6 9, which the next call borders.
	m.Update_Decrement(0);
	m.Update_IncrementSymmetric(Vector({ 1, 2, 3 }));
	EXPECT_TRUE(m.Compare(Matrix(3, 3, { 6, 8, 1, 6, 9, 2, 1, 2, 3 }), 0.0f));
}

TEST(MatX, ProductsThroughTheProcessor) {
	const axMatX m = Matrix(2, 3, { 1, 2, 3, 4, 5, 6 });
	axVecX x(2), y(3);
	m.Multiply(x, Vector({ 1, 0, -1 }));
	EXPECT_TRUE(x[0] == -2.0f && x[1] == -2.0f);
	m.MultiplyAdd(x, Vector({ 1, 1, 1 }));
	// The products 6 and 15 are added to the -2 already there.
	EXPECT_TRUE(x[0] == 4.0f && x[1] == 13.0f);
	m.TransposeMultiply(y, Vector({ 1, -1 }));
	// Row 0 less row 1 is -3 in every column.
	EXPECT_TRUE(y[0] == -3.0f && y[1] == -3.0f && y[2] == -3.0f);
	m.TransposeMultiplyAdd(y, Vector({ 1, 0 }));
	EXPECT_TRUE(y[0] == -2.0f && y[2] == 0.0f);
	axMatX mtm(3, 3);
	m.TransposeMultiply(mtm, m);
	EXPECT_TRUE(mtm.Compare(Matrix(3, 3, { 17, 22, 27, 22, 29, 36, 27, 36, 45 }), 0.0f));
	axMatX n = m;
	n.NegateSelf();
	n -= m;
	EXPECT_TRUE(n.Compare(Matrix(2, 3, { -2, -4, -6, -8, -10, -12 }), 0.0f));
}

TEST(MatX, RandomAndText) {
	axMatX m(1, 2);
	m.Random(0);
	// A fixed seed gives a fixed sequence, and dividing by a power of two is exact, so equality
	// can be asked for.
	EXPECT_EQ(m[0][0], 1.0f / 32768.0f);
	EXPECT_EQ(m[0][1], 3534.0f / 32768.0f);
	// Two digits are the most that is printed; trailing zeros are dropped.
	EXPECT_STREQ(Matrix(2, 2, { 1, 0.5f, -2, 0 }).ToString(2), "1 0.5 -2 0");
}

}
