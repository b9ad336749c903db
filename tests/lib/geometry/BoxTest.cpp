// Oriented boxes: growing, planes, intersections, lines, corners and silhouettes.
#include "lib/geometry/Box.h"

#include <gtest/gtest.h>

#include "lib/math/Angles.h"
#include "lib/math/Random.h"

namespace {

// Checks oriented boxes, each a centre, half sizes along three axes, and the axes themselves. The
// growing and fitting tests build a box, then ask two shared helpers whether its axes are still
// proper and whether it still holds what went in. The plane, box, line and ray tests compare
// against distances worked out by hand for turned boxes. The silhouette tests name corners by
// index, so they rest on the corner order that is compared with axBounds just before them.
const axBox unitBox(axVec3::origin, axVec3(1, 1, 1), axMat3::identity);

// Inside or within epsilon of the box.
bool Holds(const axBox &box, const axVec3 &p, float epsilon) {
	// Measures the offset from the centre along each box axis; one axis beyond its half size is
	// enough to put the point outside.
	for (int i = 0; i < 3; i++) {
		if (std::fabs((p - box.center) * box.axis[i]) > box.extents[i] + epsilon) {
			return false;
		}
	}
	return true;
}

void ExpectOrthonormal(const axMat3 &m) {
	for (int i = 0; i < 3; i++) {
		EXPECT_NEAR(m[i].Length(), 1.0f, 1e-4f) << i;
		// The wrap by % 3 covers the pairs 0-1, 1-2 and 2-0. Handedness is not tested, so a
		// mirrored set of axes passes too.
		EXPECT_NEAR(m[i] * m[(i + 1) % 3], 0.0f, 1e-4f) << i;
	}
}

TEST(Box, AddPoint) {
	axBox box;
	box.Clear();
	EXPECT_TRUE(box.IsCleared());
	EXPECT_TRUE(box.AddPoint(axVec3(1, 2, 3)));
	EXPECT_EQ(box.center, axVec3(1, 2, 3));
	EXPECT_EQ(box.extents, axVec3::origin);
	EXPECT_EQ(box.axis, axMat3::identity);
	// The box has no size yet, but the same point again adds nothing, so no growth is reported.
	EXPECT_FALSE(box.AddPoint(axVec3(1, 2, 3)));

	box = unitBox;
	EXPECT_FALSE(box.AddPoint(axVec3(1, 0.5f, -0.25f))) << "a point on a face changes nothing";
	EXPECT_EQ(box.center, unitBox.center);
	EXPECT_EQ(box.extents, unitBox.extents);

	// A point straight behind the first axis: the box turns toward it and
	// keeps proper axes.
	ASSERT_TRUE(box.AddPoint(axVec3(-9, 0, 0)));
	ExpectOrthonormal(box.axis);
	EXPECT_TRUE(Holds(box, axVec3(-9, 0, 0), 1e-4f));
	axVec3 corners[8];
	unitBox.ToPoints(corners);
	// Turning the axes must not lose the old volume, so the corners of the box before growth are
	// checked as well.
	for (const axVec3 &c : corners) {
		EXPECT_TRUE(Holds(box, c, 1e-4f)) << c.ToString();
	}
}

// Every point added stays inside the box as it grows.
TEST(Box, GrowingHoldsEverythingAdded) {
	axRandom random(99);
	for (int trial = 0; trial < 20; trial++) {
		axBox box;
		box.Clear();
		axVec3 points[40];
		for (int i = 0; i < 40; i++) {
			// Unequal factors give a long, flat cloud, so the axes matter to the fit.
			points[i].Set(random.CRandomFloat() * 100, random.CRandomFloat() * 30, random.CRandomFloat() * 10);
			box.AddPoint(points[i]);
			ExpectOrthonormal(box.axis);
			// A later point may turn the box away from an earlier one, so all points so far are
			// checked again after each step.
			for (int j = 0; j <= i; j++) {
				ASSERT_TRUE(Holds(box, points[j], 1e-2f)) << trial << " " << i << " " << j;
			}
		}
	}
}

TEST(Box, AddBox) {
	axBox box = unitBox;
	axBox empty;
	empty.Clear();
	EXPECT_FALSE(box.AddBox(empty));
	// This box spans 0 to 1 in x and touches the face at x = 1, which still counts as contained.
	EXPECT_FALSE(box.AddBox(axBox(axVec3(0.5f, 0, 0), axVec3(0.5f, 0.5f, 0.5f), axMat3::identity)));

	// The unit box lies wholly inside this one: its corners are at most 1.42 from the z axis and 2
	// from the centre in z, against half sizes of 3. The result must then be the big box exactly,
	// hence the comparisons without tolerance.
	const axBox big(axVec3(0, 0, 1), axVec3(3, 3, 3), axAngles(0, 30, 0).ToMat3());
	EXPECT_TRUE(box.AddBox(big));
	EXPECT_EQ(box.center, big.center);
	EXPECT_EQ(box.extents, big.extents);
	EXPECT_EQ(box.axis, big.axis);

	empty.AddBox(unitBox);
	EXPECT_EQ(empty.extents, unitBox.extents);

	// Crossed boxes about one centre: no direction between them, so one of
	// their own axis sets is taken.
	box = axBox(axVec3::origin, axVec3(4, 1, 1), axMat3::identity);
	const axBox crossed(axVec3::origin, axVec3(4, 1, 1), axAngles(0, 90, 0).ToMat3());
	ASSERT_TRUE(box.AddBox(crossed));
	ExpectOrthonormal(box.axis);
	// Either axis set gives these sizes: the long sides of 4 lie along x and y, and both boxes are
	// 1 high.
	EXPECT_TRUE(box.extents.Compare(axVec3(4, 4, 1), 1e-4f)) << box.extents.ToString();

	// Two boxes apart: the result holds both.
	axRandom random(5);
	for (int trial = 0; trial < 50; trial++) {
		axBox a(axVec3(random.CRandomFloat() * 10, random.CRandomFloat() * 10, 0),
				axVec3(1 + random.RandomFloat(), 1, 2),
				axAngles(random.CRandomFloat() * 90, random.CRandomFloat() * 90, 0).ToMat3());
		const axBox b(axVec3(random.CRandomFloat() * 10, 0, random.CRandomFloat() * 10), axVec3(2, 0.5f, 1),
					  axAngles(0, random.CRandomFloat() * 180, random.CRandomFloat() * 90).ToMat3());
		axVec3 ca[8], cb[8];
		// Both corner sets are taken before AddBox, which changes a in place.
		a.ToPoints(ca);
		b.ToPoints(cb);
		a.AddBox(b);
		ExpectOrthonormal(a.axis);
		for (int i = 0; i < 8; i++) {
			EXPECT_TRUE(Holds(a, ca[i], 1e-3f)) << trial;
			EXPECT_TRUE(Holds(a, cb[i], 1e-3f)) << trial;
		}
	}
}

TEST(Box, FromPoints) {
	// Starts from a real box, so that any value left over after fitting zero points would show.
	axBox box(axVec3(1, 2, 3), axVec3(1, 1, 1), axMat3::identity);
	box.FromPoints(nullptr, 0);
	EXPECT_TRUE(box.IsCleared());
	EXPECT_EQ(box.center, axVec3::origin);
	EXPECT_EQ(box.extents.x, -axMath::INFINITY_VALUE);

	// Points on one line: the line is the last axis, the others have no extent.
	axVec3 dir(1, 2, 2);
	dir.Normalize();
	axVec3 line[5];
	// The ends, -3 and 7, are neither first nor last. They give the middle (-3 + 7) / 2 = 2 and
	// the half length 5 expected below.
	const float at[5] = { -3, 7, 1, 0.5f, 2 };
	for (int i = 0; i < 5; i++) {
		line[i] = axVec3(10, 0, 0) + dir * at[i];
	}
	box.FromPoints(line, 5);
	// An axis may point either way along the line, so the sign is dropped.
	EXPECT_NEAR(std::fabs(box.axis[2] * dir), 1.0f, 1e-5f);
	EXPECT_NEAR(box.extents[0], 0.0f, 1e-4f);
	EXPECT_NEAR(box.extents[1], 0.0f, 1e-4f);
	EXPECT_NEAR(box.extents[2], 5.0f, 1e-4f);
	EXPECT_TRUE(box.center.Compare(axVec3(10, 0, 0) + dir * 2.0f, 1e-4f)) << box.center.ToString();
	ExpectOrthonormal(box.axis);

	// A turned slab of points: the box holds them all along the slab's axes.
	axRandom random(17);
	const axMat3 turn = axAngles(20, 40, 60).ToMat3();
	axVec3 cloud[200];
	for (axVec3 &p : cloud) {
		// The vector times the matrix lays x along turn[0], y along turn[1] and z along turn[2],
		// so turn[0] is the longest direction and turn[2] the thinnest.
		p = axVec3(random.CRandomFloat() * 50, random.CRandomFloat() * 10, random.CRandomFloat() * 2) * turn + axVec3(5, 6, 7);
	}
	box.FromPoints(cloud, 200);
	ExpectOrthonormal(box.axis);
	// Axes fitted to random points only come near the slab's own; a cosine of 0.99 allows about 8
	// degrees.
	EXPECT_NEAR(std::fabs(box.axis[2] * turn[0]), 1.0f, 1e-2f) << "the longest spread last";
	EXPECT_NEAR(std::fabs(box.axis[0] * turn[2]), 1.0f, 1e-2f);
	for (const axVec3 &p : cloud) {
		EXPECT_TRUE(Holds(box, p, 1e-3f));
	}
}

TEST(Box, PlaneTests) {
	// The quarter turn about z swaps the first two half sizes: the box reaches 2 along x, 1 along
	// y and 3 along z. For the plane x = 3 the centre lies at -3, and -3 + 2 leaves the distance
	// -1.
	const axBox box(axVec3(0, 0, 0), axVec3(1, 2, 3), axAngles(0, 90, 0).ToMat3());
	struct Case {
		axPlane plane;
		float distance;
		int side;
	} cases[] = {
		{ { 1, 0, 0, -2 }, 0, axPlane::SIDE_CROSS },	// the rotated box reaches x = 2
		{ { 1, 0, 0, -3 }, -1, axPlane::SIDE_BACK },
		{ { 0, 1, 0, 2 }, 1, axPlane::SIDE_FRONT },
		{ { 0, 0, 1, 0 }, 0, axPlane::SIDE_CROSS },
	};
	for (const Case &c : cases) {
		EXPECT_NEAR(box.PlaneDistance(c.plane), c.distance, 1e-6f) << c.plane.ToString();
		// The epsilon keeps the touching plane at x = 2 a crossing despite rounding in the turned
		// axes.
		EXPECT_EQ(box.PlaneSide(c.plane, 0.01f), c.side) << c.plane.ToString();
	}
}

TEST(Box, IntersectsBox) {
	// Turned by 45 degrees, a unit box reaches 1.414 along x. At 2.3 its corner comes back to
	// 0.886, inside the face at 1; at 2.5 it stops at 1.086. At (2.1, 2.1) the boxes overlap along
	// x and y, but along the diagonal the centres are 2.97 apart, more than 1 + 1.414.
	const axMat3 turned = axAngles(0, 45, 0).ToMat3();
	struct Case {
		axBox other;
		bool hit;
	} cases[] = {
		{ { { 2, 0, 0 }, { 1, 1, 1 }, axMat3::identity }, true },	  // sharing a face
		{ { { 2.01f, 0, 0 }, { 1, 1, 1 }, axMat3::identity }, false },
		{ { { 2.3f, 0, 0 }, { 1, 1, 1 }, turned }, true },			  // the turned corner reaches back
		{ { { 2.5f, 0, 0 }, { 1, 1, 1 }, turned }, false },
		{ { { 2.1f, 2.1f, 0 }, { 1, 1, 1 }, turned }, false },		  // only the turned box's axis separates
		{ { { 0, 0, 0 }, { 0.1f, 0.1f, 0.1f }, turned }, true },	  // inside
	};
	for (const Case &c : cases) {
		EXPECT_EQ(unitBox.IntersectsBox(c.other), c.hit) << c.other.center.ToString();
		// The answer must not depend on which box is asked, so each case also runs with the roles
		// swapped.
		EXPECT_EQ(c.other.IntersectsBox(unitBox), c.hit) << c.other.center.ToString();
	}
}

TEST(Box, LineAndRay) {
	const axBox box(axVec3(10, 0, 0), axVec3(1, 1, 1), axAngles(0, 45, 0).ToMat3());
	// The turned box shows an edge to the x axis, so it spans 10 - 1.414 to 10 + 1.414 there. The
	// misses below stay 0.01 outside that.
	const float reach = std::sqrt(2.0f);
	EXPECT_TRUE(box.LineIntersection(axVec3(0, 0, 0), axVec3(20, 0, 0)));
	// This segment lies wholly inside and crosses no face, yet counts as a hit.
	EXPECT_TRUE(box.LineIntersection(axVec3(10, 0, 0), axVec3(10, 0, 0.5f)));
	EXPECT_FALSE(box.LineIntersection(axVec3(0, 0, 0), axVec3(10 - reach - 0.01f, 0, 0)));
	EXPECT_FALSE(box.LineIntersection(axVec3(10, reach + 0.01f, -5), axVec3(10, reach + 0.01f, 5)));

	float scale1, scale2;
	// The direction has length 1, so the scales are plain distances to the entry and the exit.
	ASSERT_TRUE(box.RayIntersection(axVec3(0, 0, 0), axVec3(1, 0, 0), scale1, scale2));
	EXPECT_NEAR(scale1, 10 - reach, 1e-4f);
	EXPECT_NEAR(scale2, 10 + reach, 1e-4f);
	// From the centre the entry lies behind the start, which gives a negative first scale rather
	// than a miss.
	ASSERT_TRUE(box.RayIntersection(axVec3(10, 0, 0), axVec3(0, 0, 1), scale1, scale2));
	EXPECT_LT(scale1, 0.0f);
	EXPECT_GT(scale2, 0.0f);
	// Parallel to the z slab and outside it.
	EXPECT_FALSE(unitBox.RayIntersection(axVec3(0, 0, 2), axVec3(1, 0, 0), scale1, scale2));
}

TEST(Box, CornersAndSilhouettes) {
	const axBox box(axVec3(0.5f, 10.5f, 20.5f), axVec3(0.5f, 0.5f, 0.5f), axMat3::identity);
	axVec3 corners[8], expected[8];
	box.ToPoints(corners);
	axBounds(axVec3(0, 10, 20), axVec3(1, 11, 21)).ToPoints(expected);
	for (int i = 0; i < 8; i++) {
		EXPECT_EQ(corners[i], expected[i]) << i;
	}

	// Corners 0 to 3 are the bottom, 4 to 7 the top. One visible face gives its 4 corners. Two
	// faces give 6, since both ends of their shared edge are on the outline. Three also give 6:
	// the nearest corner, 6, falls inside the outline and the hidden corner 0 is left out.
	struct Case {
		axVec3 eye;
		int count;
		int corners[6];
	} cases[] = {
		{ { 10, 10.5f, 20.5f }, 4, { 5, 6, 2, 1 } },			// straight out along +x
		{ { -10, 10.5f, 20.5f }, 4, { 7, 4, 0, 3 } },			// along -x
		{ { 0.5f, 10.5f, 30 }, 4, { 7, 6, 5, 4 } },				// above
		{ { 10, 20, 20.5f }, 6, { 5, 6, 7, 3, 2, 1 } },			// +x and +y faces
		{ { 10, 20, 30 }, 6, { 5, 4, 7, 3, 2, 1 } },			// three faces
		{ { 0.5f, 10.5f, 20.5f }, 0, {} },						// inside
	};
	for (const Case &c : cases) {
		axVec3 sil[6];
		ASSERT_EQ(box.SilhouetteCorners(c.eye, sil), c.count) << c.eye.ToString();
		for (int i = 0; i < c.count; i++) {
			// Compares position by position, so the starting corner and the winding count as well
			// as the set.
			EXPECT_EQ(sil[i], corners[c.corners[i]]) << c.eye.ToString() << " " << i;
		}
	}
	axVec3 sil[6];
	EXPECT_EQ(box.ParallelSilhouetteCorners(axVec3::origin, sil), 0);
	// The direction is the way of looking, so straight down gives the outline seen from above,
	// starting at corner 7. The negative zero must count as zero; taken as negative, it would add
	// an x face and make 6 corners.
	EXPECT_EQ(box.ParallelSilhouetteCorners(axVec3(-0.0f, 0, -1), sil), 4);
	EXPECT_EQ(sil[0], corners[7]);
	// Looking along (1, 1, 1) shows the three faces on the low sides.
	EXPECT_EQ(box.ParallelSilhouetteCorners(axVec3(1, 1, 1), sil), 6);
	EXPECT_EQ(sil[0], corners[1]);
}

}
