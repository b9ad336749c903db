// Projecting bounds, spheres, edges and windings into a frustum's space.
#include <gtest/gtest.h>

#include "lib/geometry/Frustum.h"
#include "lib/geometry/Winding.h"
#include "tests/lib/geometry/FrustumFixtures.h"

namespace {

// A local point in projection space.
axVec3 Project(const axFrustum &f, const axVec3 &point) {
	const axVec3 p = f.ToLocal(point);
	return axVec3(p.x, f.dFar * p.y / (f.dLeft * p.x), f.dFar * p.z / (f.dUp * p.x));
}

bool HoldsProjection(const axBounds &b, const axVec3 &q, float tolerance) {
	for (int i = 0; i < 3; i++) {
		const float slack = i == 0 ? tolerance * (1 + std::fabs(q.x)) : tolerance;
		if (q[i] < b[0][i] - slack || q[i] > b[1][i] + slack) {
			return false;
		}
	}
	return true;
}

bool InBox(const axBox &box, const axVec3 &p, float epsilon) {
	for (int i = 0; i < 3; i++) {
		if (std::fabs((p - box.center) * box.axis[i]) > box.extents[i] + epsilon) {
			return false;
		}
	}
	return true;
}

TEST(FrustumProjection, Bounds) {
	const axFrustum f = ExampleFrustum();
	axBounds pb;
	ASSERT_TRUE(f.ProjectionBounds(axBounds(axVec3(40, -5, -5), axVec3(60, 5, 5)), pb));
	EXPECT_FLOAT_EQ(pb[0].x, 40.0f);
	EXPECT_FLOAT_EQ(pb[1].x, 60.0f);
	EXPECT_FLOAT_EQ(pb[0].y, -0.125f);
	EXPECT_FLOAT_EQ(pb[1].y, 0.125f);
	EXPECT_FLOAT_EQ(pb[0].z, -0.25f);
	EXPECT_FLOAT_EQ(pb[1].z, 0.25f);

	EXPECT_FALSE(f.ProjectionBounds(axBounds(axVec3(-20, -5, -5), axVec3(-10, 5, 5)), pb));

	// From inside the box: everything, the box's depth range relative to the origin.
	ASSERT_TRUE(f.ProjectionBounds(axBox(axVec3(2, 0, 0), axVec3(5, 5, 5), axMat3::identity), pb));
	EXPECT_EQ(pb, axBounds(axVec3(-3, -1, -1), axVec3(7, 1, 1)));

	// Across the +y side only: y reaches exactly 1 and z stays small.
	ASSERT_TRUE(f.ProjectionBounds(axBounds(axVec3(40, 30, -5), axVec3(60, 70, 5)), pb));
	EXPECT_EQ(pb[1].y, 1.0f);
	EXPECT_LT(pb[1].z, 0.3f);
	EXPECT_GT(pb[0].z, -0.3f);
	EXPECT_FLOAT_EQ(pb[0].y, 0.5f);

	// Around the (+left, +up) corner edge: the edge enters at x = 40 and
	// leaves at x = 60 (where the box's y and z end).
	ASSERT_TRUE(f.ProjectionBounds(axBounds(axVec3(30, 30, 15), axVec3(60, 60, 30)), pb));
	EXPECT_EQ(pb[1].y, 1.0f);
	EXPECT_EQ(pb[1].z, 1.0f);
	EXPECT_FLOAT_EQ(pb[0].x, 30.0f);
	EXPECT_FLOAT_EQ(pb[1].x, 60.0f);
}

TEST(FrustumProjection, Spheres) {
	const axFrustum f = ExampleFrustum();
	axBounds pb;
	ASSERT_TRUE(f.ProjectionBounds(axSphere(axVec3(50, 0, 0), 1), pb));
	EXPECT_EQ(pb, axBounds(axVec3(0, -1, -1), axVec3(100, 1, 1)));
	EXPECT_FALSE(f.ProjectionBounds(axSphere(axVec3(50, 53, 0), 1), pb));
}

TEST(FrustumProjection, ClipEdgesToBox) {
	const axFrustum f = ExampleFrustum();
	float fractions[4];
	int faces[4];
	f.ClipEdgesToBox(axBox(axVec3::origin, axVec3(1000, 1000, 1000), axMat3::identity), fractions, faces);
	for (int i = 0; i < 4; i++) {
		EXPECT_GT(fractions[i], 1.0f);
	}
	EXPECT_FLOAT_EQ(fractions[0], 10.0f);	 // through the +x face at 1000
	EXPECT_EQ(faces[0], 2);
	f.ClipEdgesToBox(axBox(axVec3::origin, axVec3(0.1f, 0.1f, 0.1f), axMat3::identity), fractions, faces);
	for (int i = 0; i < 4; i++) {
		EXPECT_EQ(fractions[i], 2.0f * f.invFar);
	}
	// A box narrow across y: the edges leave through its y faces.
	f.ClipEdgesToBox(axBox(axVec3::origin, axVec3(1000, 10, 1000), axMat3::identity), fractions, faces);
	EXPECT_FLOAT_EQ(fractions[0], 0.1f);
	EXPECT_EQ(faces[0], 8);
	EXPECT_EQ(faces[1], 4);
	// An edge along a box face pair never leaves through it.
	axFrustum straight = f;
	straight.SetSize(1, 100, 0, 0);
	straight.ClipEdgesToBox(axBox(axVec3::origin, axVec3(50, 0, 0), axMat3::identity), fractions, faces);
	EXPECT_FLOAT_EQ(fractions[0], 0.5f);
	EXPECT_EQ(faces[0], 2);
}

TEST(FrustumProjection, ClippedProjectionOutside) {
	const axFrustum view = ExampleFrustum();
	// A light frustum far to the left of the view, clipped by a box there.
	axFrustum light = ExampleFrustum();
	light.origin.Set(0, 500, 0);
	light.axis = axMat3(0, 1, 0, -1, 0, 0, 0, 0, 1);
	light.SetSize(1, 50, 10, 10);
	const axBox clipBox(axVec3(0, 520, 0), axVec3(30, 30, 30), axMat3::identity);
	axBounds pb;
	ASSERT_TRUE(view.ClippedProjectionBounds(light, clipBox, pb));
	EXPECT_EQ(pb[0].y, axMath::INFINITY_VALUE);
	EXPECT_EQ(pb[1].y, -axMath::INFINITY_VALUE);
	EXPECT_EQ(pb[0].z, axMath::INFINITY_VALUE);
	EXPECT_EQ(pb[1].z, -axMath::INFINITY_VALUE);

	// The view inside the light: the clip box's depth range, all of y and z.
	light.origin.Set(-10, 0, 0);
	light.axis = axMat3::identity;
	light.SetSize(1, 300, 300, 300);
	ASSERT_TRUE(view.ClippedProjectionBounds(light, axBox(axVec3(50, 0, 0), axVec3(20, 20, 20), axMat3::identity), pb));
	EXPECT_EQ(pb, axBounds(axVec3(30, -1, -1), axVec3(70, 1, 1)));
}

// Every point of a volume that lies inside the view projects into the
// volume's projection bounds.
TEST(FrustumProjection, BoundsHoldWhatIsInside) {
	axRandom random(31);
	int nonEmpty = 0;
	for (int trial = 0; trial < 200; trial++) {
		const axFrustum view = RandomFrustum(random);
		const axVec3 near = FrustumPoint(view, random.RandomFloat() * 1.2f - 0.1f, random.RandomFloat() * 1.6f - 0.3f,
										 random.RandomFloat() * 1.6f - 0.3f);
		const axBox box(near,
						axVec3(1 + random.RandomFloat() * 30, 1 + random.RandomFloat() * 30, 1 + random.RandomFloat() * 30),
						axAngles(random.CRandomFloat() * 90, random.CRandomFloat() * 180, random.CRandomFloat() * 90).ToMat3());
		axBounds pb;
		const bool any = view.ProjectionBounds(box, pb);
		const int steps = 8;
		for (int i = 0; i <= steps; i++) {
			for (int j = 0; j <= steps; j++) {
				for (int k = 0; k <= steps; k++) {
					const axVec3 p = box.center + box.axis[0] * (box.extents[0] * (2.0f * i / steps - 1)) +
									 box.axis[1] * (box.extents[1] * (2.0f * j / steps - 1)) +
									 box.axis[2] * (box.extents[2] * (2.0f * k / steps - 1));
					if (!view.ContainsPoint(p)) {
						continue;
					}
					ASSERT_TRUE(any) << trial;
					nonEmpty++;
					EXPECT_TRUE(HoldsProjection(pb, Project(view, p), 1e-3f))
						<< trial << " " << Project(view, p).ToString() << " in " << pb[0].ToString() << " "
						<< pb[1].ToString();
				}
			}
		}

		// The same for a frustum and for a winding across the box.
		const axFrustum other = RandomFrustum(random);
		if (view.ProjectionBounds(other, pb)) {
			for (int i = 0; i <= steps; i++) {
				for (int j = 0; j <= steps; j++) {
					for (int k = 0; k <= steps; k++) {
						const axVec3 p = FrustumPoint(other, i / float(steps), j / float(steps), k / float(steps));
						if (view.ContainsPoint(p)) {
							EXPECT_TRUE(HoldsProjection(pb, Project(view, p), 1e-3f)) << trial;
						}
					}
				}
			}
		}
		axWinding w;
		w.AddPoint(box.center - box.axis[0] * box.extents[0] - box.axis[1] * box.extents[1]);
		w.AddPoint(box.center - box.axis[0] * box.extents[0] + box.axis[1] * box.extents[1]);
		w.AddPoint(box.center + box.axis[0] * box.extents[0] + box.axis[1] * box.extents[1]);
		w.AddPoint(box.center + box.axis[0] * box.extents[0] - box.axis[1] * box.extents[1]);
		if (view.ProjectionBounds(w, pb)) {
			for (int i = 0; i <= steps; i++) {
				for (int j = 0; j <= steps; j++) {
					const axVec3 p = box.center + box.axis[0] * (box.extents[0] * (2.0f * i / steps - 1)) +
									 box.axis[1] * (box.extents[1] * (2.0f * j / steps - 1));
					if (view.ContainsPoint(p)) {
						EXPECT_TRUE(HoldsProjection(pb, Project(view, p), 1e-3f)) << trial;
					}
				}
			}
		}

		// A light inside a box, clipped where its edges leave the box: every
		// point of the clipped frustum's edges that lies in the view.
		axFrustum light = RandomFrustum(random);
		light.origin = box.center;
		if (view.ClippedProjectionBounds(light, box, pb)) {
			float fractions[4];
			int faces[4];
			light.ClipEdgesToBox(box, fractions, faces);
			axVec3 c[8];
			light.ToClippedPoints(fractions, c);
			const int edges[12][2] = { { 0, 4 }, { 1, 5 }, { 2, 6 }, { 3, 7 }, { 0, 1 }, { 1, 2 },
									   { 2, 3 }, { 3, 0 }, { 4, 5 }, { 5, 6 }, { 6, 7 }, { 7, 4 } };
			for (int e = 0; e < 12; e++) {
				const axVec3 &a = c[edges[e][0]];
				const axVec3 &b = c[edges[e][1]];
				for (int i = 0; i <= 32; i++) {
					// Edges clipped beyond the light's far plane reach past the
					// light, and its near corners can lie outside the box.
					const axVec3 p = a + (b - a) * (i / 32.0f);
					if (view.ContainsPoint(p) && light.ToLocal(p).x <= light.dFar && InBox(box, p, 1e-3f)) {
						EXPECT_TRUE(HoldsProjection(pb, Project(view, p), 1e-3f)) << trial << " " << e;
					}
				}
			}
		}
	}
	EXPECT_GT(nonEmpty, 1000);
}

TEST(FrustumProjection, Windings) {
	const axFrustum f = ExampleFrustum();
	axBounds pb;
	EXPECT_FALSE(f.ProjectionBounds(axWinding(), pb));
	axWinding across;
	across.BaseForPlane(axVec3(-1, 0, 0), -50);
	ASSERT_TRUE(f.ProjectionBounds(across, pb));
	EXPECT_EQ(pb, axBounds(axVec3(50, -1, -1), axVec3(50, 1, 1)));
	axWinding small;
	small.AddPoint(axVec3(50, 0, 0));
	small.AddPoint(axVec3(50, 5, 0));
	small.AddPoint(axVec3(50, 5, 5));
	ASSERT_TRUE(f.ProjectionBounds(small, pb));
	EXPECT_EQ(pb, axBounds(axVec3(50, 0, 0), axVec3(50, 0.1f, 0.2f)));
}

}
