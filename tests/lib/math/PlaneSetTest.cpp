// axPlaneSet's numbering of opposite planes and its finding of near planes across buckets.
#include <gtest/gtest.h>

#include "lib/math/PlaneSet.h"

namespace {

constexpr float NORMAL_EPSILON = 0.00001f;
constexpr float DIST_EPSILON = 0.01f;

TEST(PlaneSet, OppositePlanesDifferInTheLowestBit) {
	axPlaneSet set;
	const axPlane plane(0.6f, 0.8f, 0.0f, -100.0f);
	const int n = set.FindOrAddPlane(plane, NORMAL_EPSILON, DIST_EPSILON);
	const int m = set.FindOrAddPlane(-plane, NORMAL_EPSILON, DIST_EPSILON);
	// An XOR of 1 means both numbers belong to one pair, without fixing which of the two is even.
	EXPECT_EQ(n ^ m, 1);
	EXPECT_EQ(set.Num(), 2);
	EXPECT_TRUE(set[n].Compare(plane));
}

TEST(PlaneSet, ANegativeAxialPlaneTakesTheOddNumber) {
	axPlaneSet set;
	EXPECT_EQ(set.FindOrAddPlane(axPlane(0, 0, -1, 5), NORMAL_EPSILON, DIST_EPSILON), 1);
	EXPECT_TRUE(set[0].Compare(axPlane(0, 0, 1, -5)));
	// Planes are stored in pairs, so the first call filled 0 and 1. This pair takes 2 and 3, and
	// the next starts at 4, where the positive x plane gets the even number.
	EXPECT_EQ(set.FindOrAddPlane(axPlane(0, -1, 0, 5), NORMAL_EPSILON, DIST_EPSILON), 3);
	EXPECT_EQ(set.FindOrAddPlane(axPlane(1, 0, 0, 5), NORMAL_EPSILON, DIST_EPSILON), 4);
}

TEST(PlaneSet, NearPlanesAreFoundAlsoInTheNeighbouringBucket) {
	axPlaneSet set;
	// d 7.995 and 8.004 hash to the buckets 0 and 1.
	const int n = set.FindOrAddPlane(axPlane(1, 0, 0, 7.995f), NORMAL_EPSILON, DIST_EPSILON);
	// The distances are 0.009 apart, inside the 0.01 tolerance, so a search of one bucket alone
	// would add a duplicate.
	EXPECT_EQ(set.FindOrAddPlane(axPlane(1, 0, 0, 8.004f), NORMAL_EPSILON, DIST_EPSILON), n);
	EXPECT_EQ(set.FindOrAddPlane(axPlane(1, 0.000005f, 0, 7.995f), NORMAL_EPSILON, DIST_EPSILON), n);
	// 8.02 is 0.025 away from 7.995, too far to share its number.
	EXPECT_NE(set.FindOrAddPlane(axPlane(1, 0, 0, 8.02f), NORMAL_EPSILON, DIST_EPSILON), n);
	set.ClearPlanes();
	EXPECT_EQ(set.Num(), 0);
	EXPECT_EQ(set.FindOrAddPlane(axPlane(1, 0, 0, 8), NORMAL_EPSILON, DIST_EPSILON), 0);
}

} // namespace
