// The wrapper library's matrices: products, transforms, rotations, projections and view matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "lib/math/Mat3.h"
#include "lib/math/Mat4.h"
#include "port/vitreo/Matrix.h"

using namespace vitreo;

namespace {

// Expects exactly sixteen values, row by row: more would write past the array and fewer would
// leave elements unset by it.
LibMatrix FromRows(std::initializer_list<float> values) {
	LibMatrix m;
	std::copy(values.begin(), values.end(), &m.m[0][0]);
	return m;
}

axMat4 ToMat4(const LibMatrix &m) {
	axMat4 a;
	// Works because both types hold sixteen floats in the same row order; padding or a transposed
	// layout would make the comparisons below meaningless.
	std::memcpy(&a, m.m, sizeof(m.m));
	return a;
}

void ExpectNear(const LibMatrix &a, const LibMatrix &b, float epsilon = 1e-6f) {
	for (int i = 0; i < 16; i++) {
		EXPECT_NEAR(a.m[i / 4][i % 4], b.m[i / 4][i % 4], epsilon) << "element " << i;
	}
}

bool Same(const LibMatrix &a, const LibMatrix &b) {
	return std::memcmp(a.m, b.m, sizeof(a.m)) == 0;
}

// The last column is 4, 8, -1, 2 rather than that of an affine matrix, so a function that took 0,
// 0, 0, 1 for granted would give other results.
const LibMatrix sample = FromRows({1, 2, 3, 4, 5, 6, 7, 8, 2, 1, 0, -1, 0.5f, -3, 4, 2});

TEST(MatrixTest, ProductsAreTheMathematicsLibrarysAndMayTakeOneMatrixThrice) {
	LibMatrix identity;
	matrixLoadIdentity(&identity);
	EXPECT_TRUE(ToMat4(identity).IsIdentity(0.0f));
	const LibMatrix other = FromRows({0, 1, 0, 2, -1, 0, 3, 0, 0, 0, 1, 0, 4, 5, 6, 1});
	LibMatrix product;
	matrixMultiply(&product, &sample, &other);
	EXPECT_TRUE(ToMat4(product).Compare(ToMat4(sample) * ToMat4(other), 1e-5f));
	LibMatrix square = sample;
	// Destination and both factors are one matrix, so the product must be finished before any
	// element of the source is overwritten.
	matrixMultiply(&square, &square, &square);
	EXPECT_TRUE(ToMat4(square).Compare(ToMat4(sample) * ToMat4(sample), 1e-5f));
	// A point is a row vector from the left.
	const axVec4 point(1, 2, 3, 1);
	EXPECT_TRUE((point * ToMat4(product)).Compare((point * ToMat4(sample)) * ToMat4(other), 1e-4f));
}

TEST(MatrixTest, TransformsArePremultiplied) {
	LibMatrix m = sample;
	matrixScale(&m, 2, 3, 4);
	LibMatrix scale = FromRows({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1});
	LibMatrix expected;
	matrixMultiply(&expected, &scale, &sample);
	ExpectNear(m, expected);
	m = sample;
	matrixTranslate(&m, 1, -2, 3);
	// The offsets stand in the fourth row because points are row vectors, and the new transform is
	// the left factor, so it acts on a point before sample does.
	const LibMatrix translation = FromRows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, -2, 3, 1});
	matrixMultiply(&expected, &translation, &sample);
	ExpectNear(m, expected, 1e-5f);
}

TEST(MatrixTest, RotationsTurnAboutTheirAxisAndNoneAboutNothing) {
	LibMatrix m;
	matrixLoadIdentity(&m);
	// The axis has length 2, and the expected matrix is that of a unit axis: its length must not
	// scale the result.
	matrixRotate(&m, 90, 0, 0, 2);
	ExpectNear(m, FromRows({0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
	// The x axis as a row vector goes to -y.
	const axVec4 turned = axVec4(1, 0, 0, 1) * ToMat4(m);
	EXPECT_NEAR(turned.y, -1.0f, 1e-6f);
	LibMatrix unchanged = sample;
	matrixRotate(&unchanged, 45, 0, 0, 0);
	EXPECT_TRUE(Same(unchanged, sample));
}

TEST(MatrixTest, ProjectionsRefuseImpossibleVolumes) {
	const struct {
		// In turn: near at 0, no width, no height, near beyond far, and a negative far. Each must
		// leave the bits of m alone.
		float left, right, bottom, top, nearZ, farZ;
	} refused[] = {{-1, 1, -1, 1, 0, 10}, {1, 1, -1, 1, 1, 10}, {-1, 1, 1, 1, 1, 10}, {-1, 1, -1, 1, 10, 1},
		{-1, 1, -1, 1, 1, -10}};
	for (const auto &c : refused) {
		LibMatrix m = sample;
		matrixFrustum(&m, c.left, c.right, c.bottom, c.top, c.nearZ, c.farZ);
		EXPECT_TRUE(Same(m, sample));
	}
	LibMatrix m;
	matrixLoadIdentity(&m);
	matrixFrustum(&m, -1, 1, -1, 1, 1, 3);
	// With near 1 and far 3, -(3 + 1) / (3 - 1) is -2 and -2 * 3 * 1 / (3 - 1) is -3. A 90 degree
	// view at near 1 reaches tan 45 = 1 to each side, hence the same volume below.
	ExpectNear(m, FromRows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0}));
	LibMatrix perspective;
	matrixLoadIdentity(&perspective);
	matrixPerspective(&perspective, 90, 1, 1, 3);
	ExpectNear(perspective, m, 1e-6f);
	LibMatrix flat = sample;
	matrixPerspective(&flat, 0, 1, 1, 3);
	EXPECT_TRUE(Same(flat, sample));
	matrixPerspective(&flat, 60, 1, 0, 3);
	EXPECT_TRUE(Same(flat, sample));
	// An orthographic projection with right below left is still built.
	matrixLoadIdentity(&m);
	matrixOrtho(&m, 1, -1, -2, 2, -1, 1);
	// 2 / (-1 - 1) is -1, so x is mirrored, and 2 / (2 - -2) is 0.5 for y.
	ExpectNear(m, FromRows({-1, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}));
	LibMatrix none = sample;
	matrixOrtho(&none, 0, 1, 0, 1, 2, 2);
	EXPECT_TRUE(Same(none, sample));
}

bool Finite(const LibMatrix &m) {
	for (int i = 0; i < 16; i++) {
		if (!std::isfinite(m.m[i / 4][i % 4])) {
			return false;
		}
	}
	return true;
}

TEST(MatrixTest, ViewMatricesLookAlongTheirDirectionAndNeverDivideByZero) {
	LibMatrix view;
	matrixLookAt(&view, 0, 0, 5, 0, 0, 0, 0, 1, 0);
	const axVec4 origin = axVec4(0, 0, 0, 1) * ToMat4(view);
	EXPECT_NEAR(std::fabs(origin.z), 5.0f, 1e-5f);
	LibMatrix glu;
	gluLookAtMatrix(&glu, 0, 0, 5, 0, 0, 0, 0, 1, 0);
	const axVec4 seen = axVec4(0, 0, 0, 1) * ToMat4(glu);
	EXPECT_NEAR(seen.z, -5.0f, 1e-5f);
	EXPECT_NEAR(seen.x, 0.0f, 1e-6f);
	for (auto look : {matrixLookAt, gluLookAtMatrix}) {
		LibMatrix m;
		// The eye is at its target, so the direction has length 0.
		look(&m, 1, 2, 3, 1, 2, 3, 0, 1, 0);
		EXPECT_TRUE(Finite(m));
		// The direction runs along the up vector, so their cross product is 0.
		look(&m, 0, 0, 0, 0, 5, 0, 0, 1, 0);
		EXPECT_TRUE(Finite(m));
	}
}

TEST(MatrixTest, TransposeAndInverseTakeOneMatrixAsBoth) {
	LibMatrix t = sample;
	EXPECT_EQ(matrixTranspose(&t, &t), &t);
	EXPECT_TRUE(ToMat4(t).Compare(ToMat4(sample).Transpose(), 0.0f));
	// The nines lie outside the upper 3x3 and must not reach the result, whose last row and column
	// are those of the identity.
	const LibMatrix rotation = FromRows({0, -2, 0, 9, 2, 0, 0, 9, 0, 0, 4, 9, 9, 9, 9, 9});
	LibMatrix inverse = rotation;
	matrixInvert3x3(&inverse, &inverse);
	ExpectNear(inverse, FromRows({0, 0.5f, 0, 0, -0.5f, 0, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 1}));
	axMat3 upper(rotation.m[0][0], rotation.m[0][1], rotation.m[0][2], rotation.m[1][0], rotation.m[1][1],
		rotation.m[1][2], rotation.m[2][0], rotation.m[2][1], rotation.m[2][2]);
	axMat3 expected = upper;
	ASSERT_TRUE(expected.InverseSelf());
	for (int r = 0; r < 3; r++) {
		for (int c = 0; c < 3; c++) {
			EXPECT_NEAR(inverse.m[r][c], expected[r][c], 1e-6f);
		}
	}
	// A singular matrix gives its adjugate.
	LibMatrix singular = FromRows({1, 2, 3, 0, 2, 4, 6, 0, 1, 1, 1, 0, 0, 0, 0, 1});
	// The second row is twice the first, so the determinant is 0 and the division is left out: the
	// first element is 4 * 1 - 6 * 1 = -2.
	matrixInvert3x3(&singular, &singular);
	ExpectNear(singular, FromRows({-2, 1, 0, 0, 4, -2, 0, 0, -2, 1, 0, 0, 0, 0, 0, 1}));
}

// The bits of a chain of every function, the same on both byte orders.
TEST(MatrixTest, EveryFunctionGivesTheHostsBits) {
	LibMatrix m;
	matrixLoadIdentity(&m);
	matrixPerspective(&m, 60, 4.0f / 3.0f, 0.5f, 100);
	matrixRotate(&m, 33.5f, 1, 2, 3);
	matrixTranslate(&m, 1.5f, -2, 7);
	matrixScale(&m, 0.5f, 2, 3);
	matrixFrustum(&m, -1, 2, -1.5f, 1, 0.25f, 50);
	matrixOrtho(&m, -3, 5, -2, 7, -1, 9);
	LibMatrix view;
	matrixLookAt(&view, 1, 2, 3, -4, 5, 6, 0, 1, 0.25f);
	matrixMultiply(&m, &m, &view);
	gluLookAtMatrix(&view, -1, 0.5f, 8, 2, 2, 2, 0.1f, 1, 0);
	matrixMultiply(&m, &view, &m);
	matrixTranspose(&view, &m);
	matrixInvert3x3(&m, &view);
	uint64_t digest = 1469598103934665603ull;
	for (const LibMatrix *matrix : {&m, &view}) {
		for (int i = 0; i < 16; i++) {
			uint32_t bits;
			std::memcpy(&bits, &matrix->m[i / 4][i % 4], sizeof(bits));
			for (int b = 0; b < 4; b++) {
				// Shifting takes the lowest byte first whatever the host's byte order, and the
				// unsigned product wraps by definition. Each byte affects the steps that follow,
				// so the order of elements and matrices counts too.
				digest = (digest ^ ((bits >> (8 * b)) & 0xFF)) * 1099511628211ull;
			}
		}
	}
	EXPECT_EQ(digest, 0x8ebd66f767e86b60ull) << std::hex << digest;
}

}
