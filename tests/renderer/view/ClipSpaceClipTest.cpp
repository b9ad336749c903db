// Clipping quads in clip space to the view volume and to planes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "renderer/view/ClipSpaceClip.h"

namespace {

struct QuadCase {
	const char *name;
	std::vector<axVec4> quad;
	int expectedCount;
};

// A square at z = 0, w = 1, with corners at +-h in x and y.
std::vector<axVec4> Square(float h, float z = 0.0f, float w = 1.0f) {
	return { axVec4(-h, -h, z, w), axVec4(h, -h, z, w), axVec4(h, h, z, w), axVec4(-h, h, z, w) };
}

TEST(ClipSpaceClipTest, QuadsKeepWhatLiesInTheViewVolume) {
	const QuadCase cases[] = {
		{ "inside", Square(0.5f), 4 },
		{ "behind the near plane", Square(0.5f, -2.0f, 1.0f), 0 },
		{ "beyond the far plane", Square(0.5f, 2.0f, 1.0f), 0 },
		{ "left of the view", { axVec4(-3, 0, 0, 1), axVec4(-2, 0, 0, 1), axVec4(-2, 0.5f, 0, 1), axVec4(-3, 0.5f, 0, 1) }, 0 },
		{ "covering the screen", Square(2.0f), 4 },
		{ "on the right plane", { axVec4(1, 0, 0, 1), axVec4(1, 0.5f, 0, 1), axVec4(1, 0.5f, 0.5f, 1), axVec4(1, 0, 0.5f, 1) }, 0 },
	};
	for (const QuadCase &c : cases) {
		axVec4 points[MAX_CLIPPED_QUAD_POINTS];
		for (int i = 0; i < 4; i++) {
			points[i] = c.quad[i];
		}
		EXPECT_EQ(R_ClipQuadToView(points), c.expectedCount) << c.name;
	}
}

TEST(ClipSpaceClipTest, AnInsideQuadKeepsItsPointsInOrder) {
	const std::vector<axVec4> quad = Square(0.25f, 0.1f, 1.0f);
	axVec4 points[MAX_CLIPPED_QUAD_POINTS];
	for (int i = 0; i < 4; i++) {
		points[i] = quad[i];
	}
	ASSERT_EQ(R_ClipQuadToView(points), 4);
	for (int i = 0; i < 4; i++) {
		EXPECT_EQ(points[i].x, quad[i].x);
		EXPECT_EQ(points[i].y, quad[i].y);
		EXPECT_EQ(points[i].z, quad[i].z);
		EXPECT_EQ(points[i].w, quad[i].w);
	}
}

TEST(ClipSpaceClipTest, AScreenCoveringQuadEndsOnTheScreenEdges) {
	axVec4 points[MAX_CLIPPED_QUAD_POINTS];
	const std::vector<axVec4> quad = Square(2.0f);
	for (int i = 0; i < 4; i++) {
		points[i] = quad[i];
	}
	ASSERT_EQ(R_ClipQuadToView(points), 4);
	for (int i = 0; i < 4; i++) {
		EXPECT_FLOAT_EQ(std::fabs(points[i].x), 1.0f);
		EXPECT_FLOAT_EQ(std::fabs(points[i].y), 1.0f);
	}
}

TEST(ClipSpaceClipTest, AQuadCrossingAllSixPlanesKeepsAtMostTenPoints) {
	// Tilted through the near and far planes and wider than the screen.
	axVec4 points[MAX_CLIPPED_QUAD_POINTS] = {
		axVec4(-3, -2.5f, -3, 1), axVec4(2.5f, -3, -1, 1), axVec4(3, 2.5f, 3, 1), axVec4(-2.5f, 3, 1, 1),
	};
	const int count = R_ClipQuadToView(points);
	EXPECT_GT(count, 4);
	EXPECT_LE(count, MAX_CLIPPED_QUAD_POINTS);
	for (int i = 0; i < count; i++) {
		for (int axis = 0; axis < 3; axis++) {
			EXPECT_LE(std::fabs(points[i][axis]), points[i].w * 1.0001f) << i << " " << axis;
		}
	}
}

TEST(ClipSpaceClipTest, ACrossingOfNoMeasurableDistanceTakesTheFarPoint) {
	// g falls from a denormal to zero: the difference is below the guard,
	// so the crossing is the second point itself.
	const axVec4 src[2] = { axVec4(0, 0, 0, 1e-39f), axVec4(0, 0, 0, 0) };
	axVec4 dest[4];
	ASSERT_EQ(R_ClipPolygonToPlane(dest, src, 2, 0, 1.0f), 3);
	EXPECT_EQ(dest[1].w, 0.0f);
	EXPECT_EQ(dest[2].w, 1e-39f);
}

TEST(ClipSpaceClipTest, APlaneClipKeepsTheInsideHalfAndNothingForNoPoints) {
	const axVec4 src[3] = { axVec4(0, 0, 0, 1), axVec4(3, 0, 0, 1), axVec4(0, 1, 0, 1) };
	axVec4 dest[6];
	// x < w keeps the first and last points and adds two crossings.
	ASSERT_EQ(R_ClipPolygonToPlane(dest, src, 3, 0, 1.0f), 4);
	EXPECT_FLOAT_EQ(dest[1].x, 1.0f);
	EXPECT_FLOAT_EQ(dest[1].y, 0.0f);
	EXPECT_FLOAT_EQ(dest[2].x, 1.0f);
	EXPECT_FLOAT_EQ(dest[2].y, 2.0f / 3.0f);
	EXPECT_EQ(R_ClipPolygonToPlane(dest, src, 0, 0, 1.0f), 0);
	EXPECT_EQ(R_ClipPolygonToPlane(dest, src, -1, 0, 1.0f), 0);
}

}  // namespace
