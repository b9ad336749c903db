// The matrix helpers: products, inverses, axes, light projections, projected bounds, projections, culls and depth ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "lib/core/Exception.h"
#include "renderer/RenderWorld.h"
#include "renderer/view/ClipVolume.h"
#include "renderer/view/MatrixBuilders.h"
#include "renderer/view/MatrixHelpers.h"

namespace {

// Matrices are stored by rows, so element i is row i / 4, column i % 4. The checks are non-fatal,
// which lets one run report each wrong element, and a tolerance of 0 demands equal values.
void ExpectMatrixNear(const float *actual, const float *expected, float tolerance) {
	for (int i = 0; i < 16; i++) {
		EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
	}
}

// Used as a projection too: it leaves clip w at 1, so a point's own coordinates are compared with
// the clip planes directly.
const float identity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

// m times (p, 1), written out.
axVec4 TransformPoint(const float m[16], const axVec3 &p) {
	axVec4 r;
	for (int row = 0; row < 4; row++) {
		// Row 3 gives w, and nothing is divided here: callers that want normalised coordinates
		// divide by r.w themselves.
		r[row] = m[row * 4] * p.x + m[row * 4 + 1] * p.y + m[row * 4 + 2] * p.z + m[row * 4 + 3];
	}
	return r;
}

TEST(MatrixHelpersTest, MultiplyIsRowsTimesColumns) {
	const float a[16] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };
	const float b[16] = { 2, 0, 0, 1, 0, 3, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1 };
	// Worked by hand: row r of a times column c of b.
	const float expected[16] = { 5, 6, 3, 5, 17, 18, 7, 13, 29, 30, 11, 21, 41, 42, 15, 29 };
	float out[16];
	// Element 0 is 1*2 + 2*0 + 3*1 + 4*0 = 5. With the arguments swapped it would be 2*1 + 1*13 =
	// 15, so the test also pins the order of the factors.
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
	// The scales invert to 1/2, 1/4 and 1/8, and the translation becomes -t / scale: -1/2, -2/4
	// and -3/8.
	const float expected[16] = { 0.5f, 0, 0, -0.5f, 0, 0.25f, 0, -0.5f, 0, 0, 0.125f, -0.375f, 0, 0, 0, 1 };
	ASSERT_TRUE(R_MatrixInverse(m, out));
	ExpectMatrixNear(out, expected, 1e-7f);

	// A general matrix times its inverse is the identity.
	const float g[16] = { 2, 1, 0, 3, 1, 3, 2, 0, 0, 1, 4, 1, 1, 0, 1, 2 };
	float product[16];
	ASSERT_TRUE(R_MatrixInverse(g, out));
	R_MatrixMultiply(g, out, product);
	ExpectMatrixNear(product, identity, 1e-5f);
	// The product is checked from both sides, so an error that shows on one side alone is still
	// caught.
	R_MatrixMultiply(out, g, product);
	ExpectMatrixNear(product, identity, 1e-5f);
}

TEST(MatrixHelpersTest, ANearlySingularMatrixLeavesTheOutputUntouched) {
	// Determinant 1e-17: the product of the diagonal.
	const float m[16] = { 1e-5f, 0, 0, 0, 0, 1e-6f, 0, 0, 0, 0, 1e-6f, 0, 0, 0, 0, 1 };
	float out[16];
	// Filling the output with a value the inverse would not produce makes a partial write visible.
	for (float &v : out) {
		v = 7.0f;
	}
	// The matrix is invertible on paper. It is refused because its determinant is too small, and
	// the caller learns of it through the return value alone.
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
	// The axis vectors are the columns and the origin is the last column: row 0 holds the x of
	// forward, left and up (0, -1, 0), then 10.
	const float expected[16] = { 0, -1, 0, 10, 1, 0, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1 };
	ExpectMatrixNear(m, expected, 0.0f);

	// A point ahead of the eye lies down -z, one to its left at -x.
	R_AxisToViewMatrix(origin, axis, m);
	// This is (10, 20, 30) + (0, 5, 0) + (-2, 0, 0) + (0, 0, 3) = (8, 25, 33). In eye space, 2 to
	// the left becomes x = -2, 3 up becomes y = 3 and 5 ahead becomes z = -5.
	const axVec3 ahead = origin + axis[0] * 5.0f + axis[1] * 2.0f + axis[2] * 3.0f;
	float eye[3];
	for (int r = 0; r < 3; r++) {
		eye[r] = m[r * 4] * ahead.x + m[r * 4 + 1] * ahead.y + m[r * 4 + 2] * ahead.z + m[r * 4 + 3];
	}
	EXPECT_FLOAT_EQ(eye[0], -2.0f);
	EXPECT_FLOAT_EQ(eye[1], 3.0f);
	EXPECT_FLOAT_EQ(eye[2], -5.0f);
}

// Builds a light at the origin shining along +z, with right and up half as long as the target
// distance. The structure is zeroed first, so each field not set here is 0; start and end are left
// to the caller.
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
	// Each axis scales by 0.5 / radius and then adds 0.5: for x, 0.5 / 100 = 0.005, which takes
	// -100 to 0 and 100 to 1.
	const float expected[16] = { 0.005f, 0, 0, 0.5f, 0, 0.0025f, 0, 0.5f, 0, 0, 0.00125f, 0.5f, 0, 0, 0, 1 };
	ExpectMatrixNear(m, expected, 0.0f);

	// The target lands at the texture's centre; a point on right and up at
	// the target's distance lands on the edge.
	R_LightProjectPlanes(ProjectedLight(axVec3(0, 0, 20), axVec3(0, 0, 200)), m);
	// Divides one row's result by the w of row 3. It captures m by reference, so it reads whatever
	// matrix m holds when it is called.
	auto project = [&](const axVec3 &p, int row) {
		const float w = m[12] * p.x + m[13] * p.y + m[14] * p.z + m[15];
		return (m[row * 4] * p.x + m[row * 4 + 1] * p.y + m[row * 4 + 2] * p.z + m[row * 4 + 3]) / w;
	};
	EXPECT_NEAR(project(axVec3(0, 0, 100), 0), 0.5f, 1e-5f);
	EXPECT_NEAR(project(axVec3(0, 0, 100), 1), 0.5f, 1e-5f);
	EXPECT_NEAR(project(axVec3(50, 0, 100), 0), 1.0f, 1e-5f);
	// The second texture coordinate runs downwards: the tip of up lands on 0, while the tip of
	// right lands on 1.
	EXPECT_NEAR(project(axVec3(0, 50, 100), 1), 0.0f, 1e-5f);
	// Depth 0 at start.
	EXPECT_NEAR(project(axVec3(0, 0, 20), 2), 0.0f, 1e-5f);
}

TEST(MatrixHelpersTest, ProjectedLightsKeepTheirNearAndFarFromCollapsing) {
	struct Case {
		float start, end, expectedNear, expectedFar;
	};
	// In these cases the start is raised to at least 8 and the end to at least 16, each on its
	// own: (2, 200) gives (8, 200), and (0, 0) gives (8, 16).
	const Case cases[] = { { 2, 200, 8, 200 }, { 20, 10, 20, 16 }, { 0, 0, 8, 16 }, { 30, 300, 30, 300 } };
	for (const Case &c : cases) {
		float m[16];
		R_LightProjectPlanes(ProjectedLight(axVec3(0, 0, c.start), axVec3(0, 0, c.end)), m);
		// The depth row is k * (z - near), which is 0 at the near distance. For near 8 and far
		// 200, k = 208 / 200 = 1.04 and m[11] = -8.32.
		const float k = (c.expectedFar + c.expectedNear) / c.expectedFar;
		EXPECT_NEAR(m[10], k, 1e-5f) << c.start << " " << c.end;
		EXPECT_NEAR(m[11], -k * c.expectedNear, 1e-3f) << c.start << " " << c.end;
	}
}

// A perspective projection, rows for column vectors, eye looking down -z,
// near 1 and far 100.
void Perspective(float m[16]) {
	// Row 3 makes w = -z, the distance ahead of the eye. Depth after the division is -1 at
	// distance 1 and 1 at distance 100.
	const float n = 1.0f, f = 100.0f;
	const float p[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, (n + f) / (n - f), 2 * f * n / (n - f), 0, 0, -1, 0 };
	// The size has to come from the local array p: the parameter m is really a pointer, and
	// sizeof(m) would copy too little.
	std::memcpy(m, p, sizeof(p));
}

TEST(MatrixHelpersTest, ProjectedBoundsOfABoxInFrontAndPartlyBehind) {
	float m[16];
	Perspective(m);
	axBounds out;
	// Wholly in front: x and y from -1/5 to 1/5 at distance 5 and 10.
	R_ProjectedBounds(out, m, axBounds(axVec3(-1, -1, -10), axVec3(1, 1, -5)), false);
	// The nearer face decides the extent: a half-width of 1 gives 1/5 at distance 5 but 1/10 at
	// distance 10.
	EXPECT_NEAR(out[0].x, -0.2f, 1e-6f);
	EXPECT_NEAR(out[1].x, 0.2f, 1e-6f);
	EXPECT_NEAR(out[1].y, 0.2f, 1e-6f);

	// Reaching behind the eye: x and y unbounded, the depth minimum too, the
	// maximum that of the front corners at distance 10.
	R_ProjectedBounds(out, m, axBounds(axVec3(-1, -1, -10), axVec3(1, 1, 5)), false);
	// At z = -10, w is 10, hence the division. The corners at z = 5 have w = -5, where dividing
	// would flip signs, so they contribute the unbounded values instead.
	const float depthAt10 = (m[10] * -10 + m[11]) / 10.0f;
	EXPECT_EQ(out[0].x, -1e30f);
	EXPECT_EQ(out[1].x, 1e30f);
	EXPECT_EQ(out[0].y, -1e30f);
	EXPECT_EQ(out[1].y, 1e30f);
	EXPECT_EQ(out[0].z, -1e30f);
	EXPECT_NEAR(out[1].z, depthAt10, 1e-6f);

	// In window space the same box is clamped to 0 to 1, so the unbounded sides become exactly 0
	// and 1.
	R_ProjectedBounds(out, m, axBounds(axVec3(-1, -1, -10), axVec3(1, 1, 5)), true);
	EXPECT_EQ(out[0].x, 0.0f);
	EXPECT_EQ(out[1].x, 1.0f);
	EXPECT_EQ(out[0].y, 0.0f);
	EXPECT_EQ(out[1].y, 1.0f);

	axBounds untouched(axVec3(1, 2, 3), axVec3(4, 5, 6));
	// This routine must leave its first argument alone; the last component, 6, stands for the
	// rest.
	R_ProjectedBoundsNone(untouched, m, out, true);
	EXPECT_EQ(untouched[1].z, 6.0f);
}

TEST(MatrixHelpersTest, ClippedProjectedBoundsReachTheNearPlaneAroundTheEye) {
	float m[16];
	Perspective(m);
	axBounds out;
	// The eye inside the box: the depth minimum is the near plane.
	R_ClippedProjectedBounds(out, m, axBounds(axVec3(-2, -2, -10), axVec3(2, 2, 2)), false);
	// The minimum may fall a rounding step below the near plane but not above it, as a minimum
	// that is too large would cut off visible depth.
	EXPECT_LE(out[0].z, -1.0f);
	EXPECT_NEAR(out[0].z, -1.0f, 1e-5f);
	// Unclipped, the box's half-width of 2 at the near distance 1 would give 2. Clipping to the
	// view's sides brings it to 1.
	EXPECT_NEAR(out[0].x, -1.0f, 1e-5f);
	EXPECT_NEAR(out[1].x, 1.0f, 1e-5f);
	R_ClippedProjectedBounds(out, m, axBounds(axVec3(-2, -2, -10), axVec3(2, 2, 2)), true);
	EXPECT_EQ(out[0].z, 0.0f);

	// Wholly in front, the same as without clipping.
	axBounds unclipped;
	// At distance 5 the view reaches 5 to each side, so this box of half-width 1 lies wholly
	// within it and clipping has nothing to cut.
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
	// An empty result is an inverted box, minimum above maximum, which callers can test for before
	// using it.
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
		// The starting value 99 matches no case, so the function has to write the bits even when
		// the point is inside. In the cases, 1 and 2 are the low and high x planes, 4 the low y
		// plane, and 16 and 32 the low and high z planes.
		unsigned int bits = 99;
		EXPECT_EQ(R_CullPointToClip(identity, c.point, bits, c.zeroToOne), c.bits != 0);
		EXPECT_EQ(bits, c.bits) << c.point.x << " " << c.point.y << " " << c.point.z;
	}
}

// The corners of the box through m divided by w, and each one's window depth,
// computed here one by one.
std::vector<float> CornerDepths(const float m[16], const std::vector<axVec3> &points) {
	// The points must all lie in front of the eye: there is no clipping here, and a w of 0 or
	// below would give meaningless depths.
	float lo = 1e30f, hi = -1e30f;
	for (const axVec3 &p : points) {
		const float w = m[12] * p.x + m[13] * p.y + m[14] * p.z + m[15];
		const float z = (m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]) / w;
		lo = std::fmin(lo, z);
		hi = std::fmax(hi, z);
	}
	// Maps -1..1 to 0..1 and returns the minimum first, then the maximum, cutting the former at 0
	// and the latter at 1.
	return { std::fmax(0.0f, (lo + 1) * 0.5f), std::fmin(1.0f, (hi + 1) * 0.5f) };
}

std::vector<axVec3> Corners(const axBounds &b) {
	std::vector<axVec3> corners;
	for (int i = 0; i < 8; i++) {
		// Bit 0 of i picks x, bit 1 y and bit 2 z: i = 5 is maximum x, minimum y, maximum z.
		corners.emplace_back(b[i & 1].x, b[(i >> 1) & 1].y, b[(i >> 2) & 1].z);
	}
	return corners;
}

std::vector<float> Floats(const float *m, int count = 16) {
	// Copying lets a case return the contents of a local array that is gone once its lambda ends.
	return std::vector<float>(m, m + count);
}

std::vector<float> Product(const float a[16], const float b[16]) {
	float out[16];
	R_MatrixMultiply(a, b, out);
	return Floats(out);
}

// Each routine without a caller in the renderer against the same result
// computed directly: by hand, by a longer road or point by point.
TEST(MatrixHelpersTest, TheRoutinesWithoutACallerMatchADirectComputation) {
	const float g[16] = { 2, 1, 0, 3, 1, 3, 2, 0, 0, 1, 4, 1, 1, 0, 1, 2 };
	// Row 1 is twice row 0, so the determinant is exactly 0.
	const float singular[16] = { 1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1 };
	// A turn of 30 degrees about z with a translation (5, -2, 7).
	const float c30 = std::cos(axMath::PI / 6), s30 = std::sin(axMath::PI / 6);
	const float turn[16] = { c30, -s30, 0, 5, s30, c30, 0, -2, 0, 0, 1, 7, 0, 0, 0, 1 };
	const float n = 2.0f, f = 50.0f;
	// Half of each field of view in radians: 100 * PI / 360 is 50 degrees, so tx is about 1.19.
	const float tx = std::tan(100.0f * axMath::PI / 360.0f), ty = std::tan(70.0f * axMath::PI / 360.0f);
	float projection[16];
	ASSERT_TRUE(R_FovProjection(projection, 100.0f, 70.0f, n, f, 0.0f, 0.0f));
	const axBounds unit(axVec3(-1, -1, -1), axVec3(1, 1, 1));
	// The box lies at distances 8 to 20, between the near plane at 2 and the far plane at 50, and
	// within the sides of the view.
	const axBounds box(axVec3(-3, -2, -20), axVec3(4, 1, -8));

	struct Case {
		const char *name;
		// The lambdas capture the matrices and boxes above by reference, so the cases must run
		// while this function's locals are alive, as the loop at the end does.
		std::function<std::vector<float>()> actual;
		std::function<std::vector<float>()> expected;
		float tolerance;
	};
	const Case cases[] = {
		{ "a full inverse times its matrix is the identity",
			[&] { float inv[16]; R_MatrixFullInverse(g, inv); return Product(inv, g); },
			[&] { return Floats(identity); }, 1e-5f },
		{ "a singular matrix has no full inverse and keeps the output",
			[&] { float out[16] = { 7 }; const bool ok = R_MatrixFullInverse(singular, out); return std::vector<float>{ float(ok), out[0] }; },
			[] { return std::vector<float>{ 0, 7 }; }, 0 },
		{ "the affine inverse is the inverse of a turn and a move",
			[&] { float out[16]; R_MatrixAffineInverse(turn, out); return Floats(out); },
			[&] { float out[16]; R_MatrixInverse(turn, out); return Floats(out); }, 1e-5f },
		{ "a scaled axis scales each local axis",
			[&] {
				float m[16];
				const axMat3 axis(axVec3(0, 1, 0), axVec3(-1, 0, 0), axVec3(0, 0, 1));
				R_ScaledAxisToMatrix(axVec3(1, 2, 3), axis, axVec3(2, 3, 4), m);
				// Adding up a row multiplies it by (1, 1, 1, 1), which transforms the local point
				// (1, 1, 1).
				const axVec4 p = axVec4(m[0] + m[1] + m[2] + m[3], m[4] + m[5] + m[6] + m[7], m[8] + m[9] + m[10] + m[11], 1);
				return std::vector<float>{ p.x, p.y, p.z };
			},
			// (1, 1, 1) locally: origin + 2 * (0 1 0) + 3 * (-1 0 0) + 4 * (0 0 1).
			[] { return std::vector<float>{ 1 - 3, 2 + 2, 3 + 4 }; }, 1e-6f },
		{ "an off-centre frustum about the axis is the field-of-view projection",
			[&] { float m[16]; R_OffCenterProjection(m, -n * tx, n * tx, -n * ty, n * ty, n, f); return Floats(m); },
			[&] { return Floats(projection); }, 1e-5f },
		{ "the near plane's corner and the far centre project to the volume's edges",
			[&] {
				const axVec4 near = TransformPoint(projection, axVec3(n * tx, -n * ty, -n));
				const axVec4 far = TransformPoint(projection, axVec3(0, 0, -f));
				return std::vector<float>{ near.x / near.w, near.y / near.w, near.z / near.w, far.z / far.w };
			},
			[] { return std::vector<float>{ 1, -1, -1, 1 }; }, 1e-5f },
		{ "an offset moves the centre by offset over near",
			[&] {
				float m[16];
				// At 90 degrees and near 4 the window reaches 4 to each side. Moving it by (2, -1)
				// leaves the point on the axis at -2/4 and 1/4.
				R_FovProjection(m, 90, 90, 4, 100, 2, -1);
				const axVec4 p = TransformPoint(m, axVec3(0, 0, -4));
				return std::vector<float>{ p.x / p.w, p.y / p.w };
			},
			[] { return std::vector<float>{ -0.5f, 0.25f }; }, 1e-6f },
		{ "without a far plane the depth approaches 1 from -1 at the near plane",
			[&] {
				float m[16];
				// Passing the same distance for near and far asks for a projection without a far
				// plane. At 1000 times the near distance the depth is (1000 - 2) / 1000 = 0.998.
				R_OffCenterProjection(m, -1, 1, -1, 1, n, n);
				const axVec4 a = TransformPoint(m, axVec3(0, 0, -n));
				const axVec4 b = TransformPoint(m, axVec3(0, 0, -1000 * n));
				return std::vector<float>{ a.z / a.w, b.z / b.w };
			},
			[] { return std::vector<float>{ -1, 1 - 2.0f / 1000 }; }, 1e-5f },
		{ "an empty rectangle, field of view or near plane builds nothing",
			[&] {
				float m[16] = { 7 };
				// Values in braces are evaluated from left to right, so m[0] is read after the
				// four refused calls and shows whether one of them wrote to it.
				return std::vector<float>{ float(R_OffCenterProjection(m, 1, 1, -1, 1, n, f)),
					float(R_FovProjection(m, 0, 90, n, f, 0, 0)), float(R_FovProjection(m, 90, 180, n, f, 0, 0)),
					float(R_OffCenterProjection(m, -1, 1, -1, 1, 0, f)), m[0] };
			},
			[] { return std::vector<float>{ 0, 0, 0, 0, 7 }; }, 0 },
		{ "the bounds' scaling takes -1..1 onto the box, its inverse takes it back",
			[&] {
				float scaled[16], back[16];
				R_BoundsScaleMatrix(identity, box, scaled);
				// Applied to the scaled matrix rather than to the identity, so the two scalings
				// must cancel.
				R_BoundsInverseScaleMatrix(scaled, box, back);
				const axVec4 lo = TransformPoint(scaled, axVec3(-1, -1, -1));
				const axVec4 hi = TransformPoint(scaled, axVec3(1, 1, 1));
				std::vector<float> out = Floats(back);
				out.insert(out.end(), { lo.x, lo.y, lo.z, hi.x, hi.y, hi.z });
				return out;
			},
			[&] {
				std::vector<float> out = Floats(identity);
				out.insert(out.end(), { box[0].x, box[0].y, box[0].z, box[1].x, box[1].y, box[1].z });
				return out;
			}, 1e-5f },
		{ "a flat box's axis goes to 0",
			[&] {
				float back[16];
				// The z extent is 0, so dividing by it must be avoided. The x and y extents of 0
				// to 2 still map to -1..1, taking x = 2 to 1 and y = 0 to -1.
				R_BoundsInverseScaleMatrix(identity, axBounds(axVec3(0, 0, 5), axVec3(2, 2, 5)), back);
				const axVec4 p = TransformPoint(back, axVec3(2, 0, 5));
				return std::vector<float>{ p.x, p.y, p.z };
			},
			[] { return std::vector<float>{ 1, -1, 0 }; }, 1e-6f },
		{ "rows and the sign of a mirror, of a product and of the box's scaling",
			[&] {
				const float mirror[16] = { -1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1 };
				axVec4 rows[4];
				bool mirrored, product, scaled, plain;
				// The flag is true for a negative determinant, here -1 * 2 * 3 = -6.
				R_MatrixToRowsDeterminantSign(mirror, rows, mirrored);
				std::vector<float> out = { rows[0].x, rows[1].y, rows[2].z, rows[3].w, float(mirrored) };
				// Two mirrors cancel: the diagonal becomes 1, 4, 9 and the flag turns false.
				R_ProductToRows(mirror, mirror, rows, product);
				out.insert(out.end(), { rows[0].x, rows[1].y, float(product) });
				// The x bounds are reversed, 4 to 2, so the half extent is -1 around the centre 3,
				// and the negative scale counts as a mirror.
				R_BoundsMatrixToRows(identity, axBounds(axVec3(4, 0, 0), axVec3(2, 1, 1)), rows, scaled);
				out.insert(out.end(), { rows[0].x, rows[0].w, float(scaled) });
				R_MatrixToRows(g, rows);
				R_RowsDeterminantSign(plain, rows);
				out.push_back(float(plain));
				return out;
			},
			// det(g) = -8 by its cofactors.
			[] { return std::vector<float>{ -1, 2, 3, 1, 1, 1, 4, 0, -1, 3, 1, 1 }; }, 1e-6f },
		{ "a box culls by the planes all its corners are outside",
			[&] {
				std::vector<float> out;
				for (const axBounds &b : { box, axBounds(axVec3(100, -1, -20), axVec3(110, 1, -10)),
						 axBounds(axVec3(-1, -1, 5), axVec3(1, 1, 9)) }) {
					unsigned int bits;
					const bool culled = R_CullBoundsToClip(projection, b, bits, false);
					out.insert(out.end(), { float(culled), float(bits) });
				}
				return out;
			},
			[&] {
				std::vector<float> out;
				for (const axBounds &b : { box, axBounds(axVec3(100, -1, -20), axVec3(110, 1, -10)),
						 axBounds(axVec3(-1, -1, 5), axVec3(1, 1, 9)) }) {
					// Starts with all six plane bits and keeps those that each corner sets. A box
					// whose corners are outside different planes ends with 0 and is not culled.
					unsigned int all = 0x3f;
					for (const axVec3 &p : Corners(b)) {
						unsigned int bits;
						R_CullPointToClip(projection, p, bits, false);
						all &= bits;
					}
					out.insert(out.end(), { float(all != 0), float(all) });
				}
				return out;
			}, 0 },
		{ "extruded across the view a box outside is not culled; along its plane nothing is",
			[&] {
				const axBounds right(axVec3(100, -1, -20), axVec3(110, 1, -10));
				unsigned int across, along, away;
				// The plane is x = -100, so the box is swept from the right across the whole view.
				// In the next call the direction runs along the plane and never meets it, so
				// nothing may be culled.
				const bool a = R_CullExtrudedBoundsToClip(projection, right, axVec3(-1, 0, 0), axPlane(1, 0, 0, 100), across, false);
				const bool b = R_CullExtrudedBoundsToClip(projection, right, axVec3(0, 1, 0), axPlane(1, 0, 0, 100), along, false);
				// The plane is now x = 200: the sweep moves further right, stays outside the high
				// x plane and is culled with bit 2.
				const bool c = R_CullExtrudedBoundsToClip(projection, right, axVec3(1, 0, 0), axPlane(1, 0, 0, -200), away, false);
				return std::vector<float>{ float(a), float(across), float(b), float(along), float(c), float(away) };
			},
			[] { return std::vector<float>{ 0, 0, 0, 0, 1, 2 }; }, 0 },
		{ "depth bounds of a box are those of its eight projected corners",
			[&] { float lo = 7, hi = 7; R_DepthBoundsOfBox(lo, hi, projection, box, true); return std::vector<float>{ lo, hi }; },
			[&] { return CornerDepths(projection, Corners(box)); }, 1e-6f },
		{ "out of window space the depth bounds are not written",
			[&] { float lo = 7, hi = 8; R_DepthBoundsOfBox(lo, hi, projection, box, false); return std::vector<float>{ lo, hi }; },
			[] { return std::vector<float>{ 7, 8 }; }, 0 },
		{ "a box behind the eye has its maximum below its minimum",
			[&] {
				float lo, hi;
				// An empty range is reported as maximum below minimum, not by a return value, so
				// callers must compare the two.
				R_DepthBoundsOfBox(lo, hi, projection, axBounds(axVec3(-1, -1, 5), axVec3(1, 1, 9)), true);
				return std::vector<float>{ lo, float(hi < lo) };
			},
			[] { return std::vector<float>{ 0, 1 }; }, 0 },
		{ "depth bounds of an extruded box are those of its sixteen points",
			[&] {
				float lo, hi;
				R_DepthBoundsOfExtrudedBox(lo, hi, projection, box, axVec3(0, 0, -1), axPlane(0, 0, 1, 40), true);
				return std::vector<float>{ lo, hi };
			},
			[&] {
				std::vector<axVec3> points = Corners(box);
				// Loops over a fresh set of corners, because appending to points while iterating
				// over it would invalidate the iterators.
				for (const axVec3 &p : Corners(box)) {
					// The plane z + 40 = 0 is met straight along z, so x and y stay as they are.
					points.emplace_back(p.x, p.y, -40.0f);
				}
				return CornerDepths(projection, points);
			}, 1e-6f },
		{ "an extrusion that never meets its plane spans every depth",
			[&] {
				float lo, hi;
				R_DepthBoundsOfExtrudedBox(lo, hi, projection, box, axVec3(1, 0, 0), axPlane(0, 0, 1, 40), true);
				return std::vector<float>{ lo, hi };
			},
			[] { return std::vector<float>{ 0, 1 }; }, 0 },
		{ "a shadow cast away from the eye runs from the lit faces to the far plane",
			[&] {
				float lo, hi;
				// The face at distance 8 has depth (1.0833 * 8 - 4.1667) / 8 = 0.5625, which is
				// 0.78125 in window space.
				R_ShadowVolumeDepthBounds(lo, hi, projection, box, axVec3(0, 0, 0), true);
				return std::vector<float>{ lo, hi };
			},
			// Only the face towards the light at the eye sees it: the shadow
			// starts there and is cut by the far plane.
			[&] { return std::vector<float>{ CornerDepths(projection, { axVec3(0, 0, -8) })[0], 1 }; }, 1e-5f },
		{ "an eye in the shadow reaches the near plane",
			[&] {
				float lo, hi;
				// The light is beyond the box, so the shadow falls towards the eye. The minimum
				// alone is compared.
				R_ShadowVolumeDepthBounds(lo, hi, projection, box, axVec3(0, 0, -40), true);
				return std::vector<float>{ lo };
			},
			[] { return std::vector<float>{ 0 }; }, 0 },
		{ "the frustum's corners from the inverse projection lie on its planes",
			[&] {
				float inverse[16];
				R_MatrixFullInverse(projection, inverse);
				frustumCorners_t corners;
				// The inverse projection takes the corners of the -1..1 cube back to the view's
				// corners in eye space.
				R_FrustumCornersFromMatrix(corners, inverse, unit);
				axPlane planes[6];
				R_FrustumPlanesFromMatrix(planes, projection, false, true);
				std::vector<float> out;
				for (int i = 0; i < 8; i++) {
					const axVec3 p(corners.x[i], corners.y[i], corners.z[i]);
					out.insert(out.end(), { p.x, p.y, p.z });
					// Each corner is on the three planes of its sides.
					for (int axis = 0; axis < 3; axis++) {
						// Planes come in pairs, low then high, for x, y and z. Corner 5 (binary
						// 101) has to lie on planes 1, 2 and 5.
						out.push_back(planes[axis * 2 + ((i >> axis) & 1)].Distance(p));
					}
				}
				return out;
			},
			[&] {
				std::vector<float> out;
				for (int i = 0; i < 8; i++) {
					// Bit 2 selects the far plane. Far corners reach about 50 * 1.19 = 59.6, which
					// is why this case needs a wider tolerance.
					const float d = (i & 4) ? f : n;
					out.insert(out.end(), { (i & 1 ? 1 : -1) * d * tx, (i & 2 ? 1 : -1) * d * ty, -d, 0, 0, 0 });
				}
				return out;
			}, 2e-3f },
		{ "normalised frustum planes have unit normals facing in",
			[&] {
				axPlane planes[6];
				R_FrustumPlanesFromMatrix(planes, projection, false, true);
				std::vector<float> out;
				for (const axPlane &p : planes) {
					// (0, 0, -10) is inside the view, so a positive distance to a plane means that
					// its normal points inwards.
					out.insert(out.end(), { p.Normal().Length(), float(p.Distance(axVec3(0, 0, -10)) > 0) });
				}
				return out;
			},
			[] { return std::vector<float>(12, 1.0f); }, 1e-5f },
		{ "zero-to-one planes are the rows themselves",
			[&] {
				axPlane planes[6];
				// With depth from 0 to w, a low plane is its row unchanged and a high plane is row
				// 3 minus that row, so planes[5].a is g[12] - g[8].
				R_FrustumPlanesFromMatrix(planes, g, true, false);
				return std::vector<float>{ planes[0].a, planes[2].d, planes[4].c, planes[5].a };
			},
			[&] { return std::vector<float>{ g[0], g[7], g[10], g[12] - g[8] }; }, 0 },
		{ "the corners lie before, behind and across planes",
			[&] {
				float inverse[16];
				R_MatrixFullInverse(projection, inverse);
				frustumCorners_t corners;
				R_FrustumCornersFromMatrix(corners, inverse, unit);
				// The side is 1 in front, 2 behind and 3 across. The last plane's distance is -z -
				// 10: -8 at the near corners and 40 at the far ones.
				return std::vector<float>{ float(R_FrustumCornersPlaneSide(corners, axPlane(0, 0, -1, -1))),
					float(R_FrustumCornersPlaneSide(corners, axPlane(0, 0, 1, 1))),
					float(R_FrustumCornersPlaneSide(corners, axPlane(0, 0, -1, -10))) };
			},
			[] { return std::vector<float>{ 1, 2, 3 }; }, 0 },
		{ "a point at infinity is its direction at 1e30, no point the origin",
			[&] {
				axVec3 a, b;
				// With w = 0 the direction (3, 4, 0) is normalised to (0.6, 0.8, 0) before
				// scaling. Floats of this size are nearly 1e23 apart, hence the large tolerance.
				R_HomogeneousToPoint(axVec4(3, 4, 0, 0), a);
				R_HomogeneousToPoint(axVec4(0, 0, 0, 0), b);
				return std::vector<float>{ a.x, a.y, a.z, b.x, b.y, b.z };
			},
			[] { return std::vector<float>{ 0.6e30f, 0.8e30f, 0, 0, 0, 0 }; }, 1e25f },
		{ "the inverse of a matrix stored the other way",
			[&] {
				float transposed[16], out[16], back[16];
				R_MatrixTranspose(g, transposed);
				// The inverse of a transpose is the transpose of the inverse, so transposing the
				// result gives the inverse of g.
				R_InvertMatrixOrError(transposed, out);
				R_MatrixTranspose(out, back);
				return Product(back, g);
			},
			[&] { return Floats(identity); }, 1e-5f },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		const std::vector<float> actual = c.actual(), expected = c.expected();
		// Fatal, because the loop below indexes both vectors by the size of the first. A mismatch
		// ends the whole test, including the cases still to come.
		ASSERT_EQ(actual.size(), expected.size());
		for (size_t i = 0; i < actual.size(); i++) {
			EXPECT_NEAR(actual[i], expected[i], c.tolerance) << "value " << i;
		}
	}
	// A singular matrix stored the other way is an error.
	float out[16];
	// Unlike R_MatrixFullInverse, which returns false for this same matrix, this routine reports
	// it by throwing.
	EXPECT_THROW(R_InvertMatrixOrError(singular, out), axException);
}

}  // namespace
