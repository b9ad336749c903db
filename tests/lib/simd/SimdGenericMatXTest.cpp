// The generic SIMD processor's matrix products over every shape, summed in double precision.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lib/math/MatX.h"
#include "lib/math/Random.h"
#include "lib/simd/SimdGeneric.h"

namespace {

// Checks the processor's matrix-matrix and matrix-vector products, plain and transposed, against
// sums taken in double. RandomMatrix fills the inputs from a seed, so a failing shape fails again
// with the same numbers, and Product is the reference for the matrix-matrix forms; the vector test
// sums its own. The later tests use hand-picked values to show which elements are read and written
// and how precisely the longer sums are kept.
axMatX RandomMatrix(int rows, int columns, int seed) {
	axMatX m(rows, columns);
	axRandom random(seed);
	for (int i = 0; i < rows * columns; i++) {
		m.ToFloatPtr()[i] = random.CRandomFloat();
	}
	return m;
}

// The plain triple loop in double precision.
std::vector<double> Product(const axMatX &a, const axMatX &b, bool transposeA) {
	// With transposeA the rows of a become the summed dimension: a 3 x 5 a and a 3 x 2 b give a 5
	// x 2 result, each element a sum of three products.
	const int rows = transposeA ? a.GetNumColumns() : a.GetNumRows();
	const int inner = transposeA ? a.GetNumRows() : a.GetNumColumns();
	std::vector<double> p(static_cast<size_t>(rows * b.GetNumColumns()));
	for (int i = 0; i < rows; i++) {
		for (int j = 0; j < b.GetNumColumns(); j++) {
			double sum = 0.0;
			for (int k = 0; k < inner; k++) {
				// The cast comes before the multiplication, so each product of two floats is exact
				// in double and only the additions can round.
				sum += static_cast<double>(transposeA ? a[k][i] : a[i][k]) * b[k][j];
			}
			p[static_cast<size_t>(i * b.GetNumColumns() + j)] = sum;
		}
	}
	return p;
}

TEST(SimdGenericMatX, MatrixProductsOverWrittenOutAndGeneralShapes) {
	// Inner dimensions 1 to 6 take the unrolled sums, 0 and 7 on the loops.
	for (int inner = 0; inner <= 9; inner++) {
		for (int rows : { 1, 4, 5, 6, 7 }) {
			for (int columns : { 1, 5, 6, 8 }) {
				SCOPED_TRACE(testing::Message() << rows << "x" << inner << "*" << inner << "x" << columns);
				const axMatX a = RandomMatrix(rows, inner, inner * 7 + rows);
				const axMatX b = RandomMatrix(inner, columns, columns);
				// Stored as inner x rows, so its transposed product has the same shape as a * b
				// and one loop can check both. With inner 0 every expected element is an empty
				// sum, 0.
				const axMatX at = RandomMatrix(inner, rows, rows + 3);
				axMatX product(rows, columns), transProduct(rows, columns);
				SIMDProcessor->MatX_MultiplyMatX(product, a, b);
				SIMDProcessor->MatX_TransMultiplyMatX(transProduct, at, b);
				const std::vector<double> expected = Product(a, b, false);
				const std::vector<double> expectedTrans = Product(at, b, true);
				for (int i = 0; i < rows * columns; i++) {
					EXPECT_NEAR(product.ToFloatPtr()[i], expected[static_cast<size_t>(i)], 1e-5);
					EXPECT_NEAR(transProduct.ToFloatPtr()[i], expectedTrans[static_cast<size_t>(i)], 1e-5);
				}
			}
		}
	}
}

TEST(SimdGenericMatX, MatrixVectorFormsStoreAddAndSubtract) {
	for (int inner : { 0, 1, 3, 6, 7, 11 }) {
		for (int outputs : { 1, 5, 9 }) {
			const axMatX m = RandomMatrix(outputs, inner, inner + outputs);
			axVecX v(inner), w(outputs);
			v.Random(1);
			w.Random(2);
			axVecX product(outputs), added(outputs), subtracted(outputs), zero(outputs);
			zero.Zero();
			// Starting from zero, adding must give the stored product and subtracting its
			// negative. The comparisons below are exact, so the three forms have to round alike.
			added = zero;
			subtracted = zero;
			SIMDProcessor->MatX_MultiplyVecX(product, m, v);
			SIMDProcessor->MatX_MultiplyAddVecX(added, m, v);
			SIMDProcessor->MatX_MultiplySubVecX(subtracted, m, v);
			axVecX transposed(inner), transAdded(inner), transSubtracted(inner);
			transAdded.Zero();
			transSubtracted.Zero();
			SIMDProcessor->MatX_TransposeMulVecX(transposed, m, w);
			SIMDProcessor->MatX_TransposeMulAddVecX(transAdded, m, w);
			SIMDProcessor->MatX_TransposeMulSubVecX(transSubtracted, m, w);
			for (int i = 0; i < outputs; i++) {
				double sum = 0.0;
				for (int k = 0; k < inner; k++) {
					sum += static_cast<double>(m[i][k]) * v[k];
				}
				EXPECT_NEAR(product[i], sum, 1e-5);
				EXPECT_EQ(added[i], product[i]);
				EXPECT_EQ(subtracted[i], -product[i]);
			}
			// The transposed forms take one element of w for each row and give one result for each
			// column.
			for (int j = 0; j < inner; j++) {
				double sum = 0.0;
				for (int k = 0; k < outputs; k++) {
					sum += static_cast<double>(m[k][j]) * w[k];
				}
				EXPECT_NEAR(transposed[j], sum, 1e-5);
				EXPECT_EQ(transAdded[j], transposed[j]);
				EXPECT_EQ(transSubtracted[j], -transposed[j]);
			}
		}
	}
}

TEST(SimdGenericMatX, ProductsWriteOnlyTheirResult) {
	// A 3 x 5 matrix: the transposed product reads three vector elements and
	// writes five; no rows write nothing at all.
	const axMatX m = RandomMatrix(3, 5, 9);
	axVecX v(8), dst(8);
	for (int i = 0; i < 8; i++) {
		// A read past the third element would bring a NaN into the sums and fail the comparison;
		// the ones reduce each result to a plain column sum.
		v[i] = i < 3 ? 1.0f : std::nanf("");
		dst[i] = 77.0f;
	}
	SIMDProcessor->MatX_TransposeMulVecX(dst, m, v);
	for (int j = 0; j < 5; j++) {
		EXPECT_FLOAT_EQ(dst[j], m[0][j] + m[1][j] + m[2][j]);
	}
	EXPECT_EQ(dst[5], 77.0f);
	const axMatX none(0, 4);
	SIMDProcessor->MatX_MultiplyVecX(dst, none, v);
	EXPECT_EQ(dst[5], 77.0f);

	// A larger destination keeps the elements after the product.
	const axMatX a = RandomMatrix(5, 6, 1), b = RandomMatrix(6, 5, 2);
	axMatX big(6, 6);
	for (int i = 0; i < 36; i++) {
		big.ToFloatPtr()[i] = -3.0f;
	}
	SIMDProcessor->MatX_MultiplyMatX(big, a, b);
	// The 5 x 5 product is packed by its own width, not by the destination's six columns: its last
	// element is 4 * 5 + 4 = 24. Rows spaced six apart would have overwritten element 25.
	EXPECT_EQ(big.ToFloatPtr()[25], -3.0f);
	EXPECT_NE(big.ToFloatPtr()[24], -3.0f);
}

TEST(SimdGenericMatX, GeneralLoopsAccumulateInDouble) {
	// A single-precision running sum would lose the 1 under 2^24.
	axMatX a(1, 7), b(7, 1), dst(1, 1);
	// In float 16777216 + 1 rounds back to 16777216, so the sum would end at 0 instead of 1. The
	// zeros pad the row to seven, past the unrolled sizes.
	const float row[7] = { 16777216.0f, 1.0f, -16777216.0f, 0.0f, 0.0f, 0.0f, 0.0f };
	for (int k = 0; k < 7; k++) {
		a[0][k] = row[k];
		b[k][0] = 1.0f;
	}
	SIMDProcessor->MatX_MultiplyMatX(dst, a, b);
	EXPECT_EQ(dst[0][0], 1.0f);
	axMatX at(7, 1);
	// The same values stand in a column here, so the transposed product forms the same sum.
	for (int k = 0; k < 7; k++) {
		at[k][0] = row[k];
	}
	SIMDProcessor->MatX_TransMultiplyMatX(dst, at, b);
	EXPECT_EQ(dst[0][0], 1.0f);
}

}
