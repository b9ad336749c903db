// The matrix helpers: products, inverses, axes, light projections and projected bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "renderer/RenderWorld.h"
#include "renderer/view/MatrixHelpers.h"

namespace {

void ExpectMatrixNear(const float *actual, const float *expected, float tolerance) {
	for (int i = 0; i < 16; i++) {
		EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
	}
}

const float identity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

TEST(MatrixHelpersTest, MultiplyIsRowsTimesColumns) {
	const float a[16] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };
	const float b[16] = { 2, 0, 0, 1, 0, 3, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1 };
	// Worked by hand: row r of a times column c of b.
	const float expected[16] = { 5, 6, 3, 5, 17, 18, 7, 13, 29, 30, 11, 21, 41, 42, 15, 29 };
	float out[16];
	R_MatrixMultiply(a, b, out);
	ExpectMatrixNear(out, expected, 0.0f);

	float transposed[16];
	R_MatrixTranspose(a, transposed);
	EXPECT_EQ(transposed[1], 5.0f);
	EXPECT_EQ(transposed[4], 2.0f);
	EXPECT_EQ(transposed[15], 16.0f);
}

TEST(MatrixHelpersTest, InverseOfKnownMatricesAndOfTheIdentity) {
	float out[16];
	ASSERT_TRUE(R_MatrixInverse(identity, out));
	ExpectMatrixNear(out, identity, 0.0f);

	// A scale by 2, 4, 8 with a translation (1, 2, 3): worked by hand.
	const float m[16] = { 2, 0, 0, 1, 0, 4, 0, 2, 0, 0, 8, 3, 0, 0, 0, 1 };
	const float expected[16] = { 0.5f, 0, 0, -0.5f, 0, 0.25f, 0, -0.5f, 0, 0, 0.125f, -0.375f, 0, 0, 0, 1 };
	ASSERT_TRUE(R_MatrixInverse(m, out));
	ExpectMatrixNear(out, expected, 1e-7f);

	// A general matrix times its inverse is the identity.
	const float g[16] = { 2, 1, 0, 3, 1, 3, 2, 0, 0, 1, 4, 1, 1, 0, 1, 2 };
	float product[16];
	ASSERT_TRUE(R_MatrixInverse(g, out));
	R_MatrixMultiply(g, out, product);
	ExpectMatrixNear(product, identity, 1e-5f);
	R_MatrixMultiply(out, g, product);
	ExpectMatrixNear(product, identity, 1e-5f);
}

TEST(MatrixHelpersTest, ANearlySingularMatrixLeavesTheOutputUntouched) {
	// Determinant 1e-17: the product of the diagonal.
	const float m[16] = { 1e-5f, 0, 0, 0, 0, 1e-6f, 0, 0, 0, 0, 1e-6f, 0, 0, 0, 0, 1 };
	float out[16];
	for (float &v : out) {
		v = 7.0f;
	}
	EXPECT_FALSE(R_MatrixInverse(m, out));
	for (float v : out) {
		EXPECT_EQ(v, 7.0f);
	}
}

TEST(MatrixHelpersTest, AxisMatricesMapLocalSpaceAndTheView) {
	// Axis turned 90 degrees about z: forward +y, left -x, up +z.
	axMat3 axis(axVec3(0, 1, 0), axVec3(-1, 0, 0), axVec3(0, 0, 1));
	const axVec3 origin(10, 20, 30);
	float m[16];
	R_AxisOriginToMatrix(origin, axis, m);
	const float expected[16] = { 0, -1, 0, 10, 1, 0, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1 };
	ExpectMatrixNear(m, expected, 0.0f);

	// A point ahead of the eye lies down -z, one to its left at -x.
	R_AxisToViewMatrix(origin, axis, m);
	const axVec3 ahead = origin + axis[0] * 5.0f + axis[1] * 2.0f + axis[2] * 3.0f;
	float eye[3];
	for (int r = 0; r < 3; r++) {
		eye[r] = m[r * 4] * ahead.x + m[r * 4 + 1] * ahead.y + m[r * 4 + 2] * ahead.z + m[r * 4 + 3];
	}
	EXPECT_FLOAT_EQ(eye[0], -2.0f);
	EXPECT_FLOAT_EQ(eye[1], 3.0f);
	EXPECT_FLOAT_EQ(eye[2], -5.0f);
}

renderLight_t ProjectedLight(const axVec3 &start, const axVec3 &end) {
	renderLight_t light;
	std::memset(static_cast<void *>(&light), 0, sizeof(light));
	light.target.Set(0, 0, 100);
	light.right.Set(50, 0, 0);
	light.up.Set(0, 50, 0);
	light.start = start;
	light.end = end;
	return light;
}

TEST(MatrixHelpersTest, LightProjectionsMapTheLightVolumeOntoZeroToOne) {
	renderLight_t light;
	std::memset(static_cast<void *>(&light), 0, sizeof(light));
	light.lightRadius.Set(100, 200, 400);
	float m[16];
	R_LightProjectTexture(light, m);
	const float expected[16] = { 0.005f, 0, 0, 0.5f, 0, 0.0025f, 0, 0.5f, 0, 0, 0.00125f, 0.5f, 0, 0, 0, 1 };
	ExpectMatrixNear(m, expected, 0.0f);

	// The target lands at the texture's centre; a point on right and up at
	// the target's distance lands on the edge.
	R_LightProjectPlanes(ProjectedLight(axVec3(0, 0, 20), axVec3(0, 0, 200)), m);
	auto project = [&](const axVec3 &p, int row) {
		const float w = m[12] * p.x + m[13] * p.y + m[14] * p.z + m[15];
		return (m[row * 4] * p.x + m[row * 4 + 1] * p.y + m[row * 4 + 2] * p.z + m[row * 4 + 3]) / w;
	};
	EXPECT_NEAR(project(axVec3(0, 0, 100), 0), 0.5f, 1e-5f);
	EXPECT_NEAR(project(axVec3(0, 0, 100), 1), 0.5f, 1e-5f);
	EXPECT_NEAR(project(axVec3(50, 0, 100), 0), 1.0f, 1e-5f);
	EXPECT_NEAR(project(axVec3(0, 50, 100), 1), 0.0f, 1e-5f);
	// Depth 0 at start.
	EXPECT_NEAR(project(axVec3(0, 0, 20), 2), 0.0f, 1e-5f);
}

TEST(MatrixHelpersTest, ProjectedLightsKeepTheirNearAndFarFromCollapsing) {
	struct Case {
		float start, end, expectedNear, expectedFar;
	};
	const Case cases[] = { { 2, 200, 8, 200 }, { 20, 10, 20, 16 }, { 0, 0, 8, 16 }, { 30, 300, 30, 300 } };
	for (const Case &c : cases) {
		float m[16];
		R_LightProjectPlanes(ProjectedLight(axVec3(0, 0, c.start), axVec3(0, 0, c.end)), m);
		const float k = (c.expectedFar + c.expectedNear) / c.expectedFar;
		EXPECT_NEAR(m[10], k, 1e-5f) << c.start << " " << c.end;
		EXPECT_NEAR(m[11], -k * c.expectedNear, 1e-3f) << c.start << " " << c.end;
	}
}

// A perspective projection, rows for column vectors, eye looking down -z,
// near 1 and far 100.
void Perspective(float m[16]) {
	const float n = 1.0f, f = 100.0f;
	const float p[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, (n + f) / (n - f), 2 * f * n / (n - f), 0, 0, -1, 0 };
	std::memcpy(m, p, sizeof(p));
}

TEST(MatrixHelpersTest, ProjectedBoundsOfABoxInFrontAndPartlyBehind) {
	float m[16];
	Perspective(m);
	axBounds out;
	// Wholly in front: x and y from -1/5 to 1/5 at distance 5 and 10.
	R_ProjectedBounds(out, m, axBounds(axVec3(-1, -1, -10), axVec3(1, 1, -5)), false);
	EXPECT_NEAR(out[0].x, -0.2f, 1e-6f);
	EXPECT_NEAR(out[1].x, 0.2f, 1e-6f);
	EXPECT_NEAR(out[1].y, 0.2f, 1e-6f);

	// Reaching behind the eye: x and y unbounded, the depth minimum too, the
	// maximum that of the front corners at distance 10.
	R_ProjectedBounds(out, m, axBounds(axVec3(-1, -1, -10), axVec3(1, 1, 5)), false);
	const float depthAt10 = (m[10] * -10 + m[11]) / 10.0f;
	EXPECT_EQ(out[0].x, -1e30f);
	EXPECT_EQ(out[1].x, 1e30f);
	EXPECT_EQ(out[0].y, -1e30f);
	EXPECT_EQ(out[1].y, 1e30f);
	EXPECT_EQ(out[0].z, -1e30f);
	EXPECT_NEAR(out[1].z, depthAt10, 1e-6f);

	R_ProjectedBounds(out, m, axBounds(axVec3(-1, -1, -10), axVec3(1, 1, 5)), true);
	EXPECT_EQ(out[0].x, 0.0f);
	EXPECT_EQ(out[1].x, 1.0f);
	EXPECT_EQ(out[0].y, 0.0f);
	EXPECT_EQ(out[1].y, 1.0f);

	axBounds untouched(axVec3(1, 2, 3), axVec3(4, 5, 6));
	R_ProjectedBoundsNone(untouched, m, out, true);
	EXPECT_EQ(untouched[1].z, 6.0f);
}

TEST(MatrixHelpersTest, ClippedProjectedBoundsReachTheNearPlaneAroundTheEye) {
	float m[16];
	Perspective(m);
	axBounds out;
	// The eye inside the box: the depth minimum is the near plane.
	R_ClippedProjectedBounds(out, m, axBounds(axVec3(-2, -2, -10), axVec3(2, 2, 2)), false);
	EXPECT_LE(out[0].z, -1.0f);
	EXPECT_NEAR(out[0].z, -1.0f, 1e-5f);
	EXPECT_NEAR(out[0].x, -1.0f, 1e-5f);
	EXPECT_NEAR(out[1].x, 1.0f, 1e-5f);
	R_ClippedProjectedBounds(out, m, axBounds(axVec3(-2, -2, -10), axVec3(2, 2, 2)), true);
	EXPECT_EQ(out[0].z, 0.0f);

	// Wholly in front, the same as without clipping.
	axBounds unclipped;
	const axBounds front(axVec3(-1, -1, -10), axVec3(1, 1, -5));
	R_ClippedProjectedBounds(out, m, front, false);
	R_ProjectedBounds(unclipped, m, front, false);
	for (int i = 0; i < 2; i++) {
		for (int j = 0; j < 3; j++) {
			EXPECT_NEAR(out[i][j], unclipped[i][j], 1e-6f) << i << " " << j;
		}
	}

	// Wholly behind the eye: nothing is left.
	R_ClippedProjectedBounds(out, m, axBounds(axVec3(-1, -1, 5), axVec3(1, 1, 10)), false);
	EXPECT_EQ(out[0].x, 1e30f);
	EXPECT_EQ(out[1].x, -1e30f);
}

TEST(MatrixHelpersTest, APointOnAClipPlaneIsOutsideIt) {
	struct Case {
		axVec3 point;
		bool zeroToOne;
		unsigned int bits;
	};
	// The identity puts clip w at 1: planes at -1 (or 0) and 1.
	const Case cases[] = {
		{ axVec3(0.5f, 0.5f, 0.5f), false, 0 },
		{ axVec3(1, 0, 0), false, 2 },
		{ axVec3(-1, 0, 0), false, 1 },
		{ axVec3(0, -1, 1), false, 4 | 32 },
		{ axVec3(0.5f, 0.5f, 0), true, 16 },
		{ axVec3(0.5f, 0.5f, -0.5f), false, 0 },
	};
	for (const Case &c : cases) {
		unsigned int bits = 99;
		EXPECT_EQ(R_CullPointToClip(identity, c.point, bits, c.zeroToOne), c.bits != 0);
		EXPECT_EQ(bits, c.bits) << c.point.x << " " << c.point.y << " " << c.point.z;
	}
}

}  // namespace
