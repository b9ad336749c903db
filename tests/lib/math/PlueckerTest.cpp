// axPluecker lines: squared distances, the permuted inner product's sides and lines of two planes.
#include "lib/math/Pluecker.h"

#include <gtest/gtest.h>

#include "lib/math/Plane.h"

namespace {

axPluecker Line(const axVec3 &start, const axVec3 &end) {
	axPluecker p;
	p.FromLine(start, end);
	return p;
}

TEST(Pluecker, Distance3DSqr) {
	const axPluecker xAxis = Line(axVec3(0, 0, 0), axVec3(1, 0, 0));
	struct Case {
		axPluecker other;
		float distanceSqr;
	} cases[] = {
		{ Line(axVec3(0, 0, 3), axVec3(0, 1, 3)), 9.0f },
		{ Line(axVec3(5, 0, -2), axVec3(5, 0, 4)), 0.0f },
		{ Line(axVec3(0, 2, 0), axVec3(0, 2, 1)), 4.0f },
		// Parallel lines.
		{ Line(axVec3(0, 1, 1), axVec3(3, 1, 1)), -1.0f },
		{ Line(axVec3(0, 0, 0), axVec3(-1, 0, 0)), -1.0f },
	};
	// The expected values are squares: a line passing 3 above the axis gives 9. Parallel lines
	// return -1, even when both are the same line, so callers must test for a negative result
	// before taking a root.
	for (const Case &c : cases) {
		EXPECT_NEAR(xAxis.Distance3DSqr(c.other), c.distanceSqr, 1e-5f);
	}
}

TEST(Pluecker, PermutedInnerProductSides) {
	const axPluecker xAxis = Line(axVec3(0, 0, 0), axVec3(1, 0, 0));
	const float above = xAxis.PermutedInnerProduct(Line(axVec3(0, -1, 1), axVec3(0, 1, 1)));
	const float below = xAxis.PermutedInnerProduct(Line(axVec3(0, -1, -1), axVec3(0, 1, -1)));
	EXPECT_NE(above, 0.0f);
	// Both lines run along +y, one above the axis and one below. The product only requires
	// opposite signs, leaving open which side is positive.
	EXPECT_LT(above * below, 0.0f);
	// Lines that meet give exactly zero, so zero cannot be read as a side.
	EXPECT_EQ(xAxis.PermutedInnerProduct(Line(axVec3(0, -1, 0), axVec3(0, 1, 0))), 0.0f);
	EXPECT_TRUE(xAxis.IsValid());
	EXPECT_FALSE(axPluecker::zero.IsValid());
}

TEST(Pluecker, FromPlanes) {
	axPluecker p;
	EXPECT_FALSE(p.FromPlanes(axPlane(0, 0, 1, 0), axPlane(0, 0, 1, -4)));
	ASSERT_TRUE(p.FromPlanes(axPlane(0, 0, 1, 0), axPlane(1, 0, 0, -2)));
	// The line x = 2, z = 0 along y: coplanar with the y axis moved to x = 2.
	EXPECT_NEAR(p.PermutedInnerProduct(Line(axVec3(2, 0, -1), axVec3(2, 0, 1))), 0.0f, 1e-6f);
	// The upright line at x = 3 misses the intersection line by 1, which shows that the zero above
	// is not returned for just any line.
	EXPECT_NE(p.PermutedInnerProduct(Line(axVec3(3, 0, -1), axVec3(3, 0, 1))), 0.0f);
}

}
