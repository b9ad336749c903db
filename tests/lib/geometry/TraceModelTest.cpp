// Trace models: boxes, shapes, polygons, editing and mass properties.
#include "lib/geometry/TraceModel.h"

#include <gtest/gtest.h>

#include "lib/geometry/Winding.h"
#include "lib/math/Angles.h"
#include "tests/support/RecordingCommon.h"

namespace {

const axBounds unitBox(axVec3(0, 0, 0), axVec3(1, 1, 1));

// Every face of a closed convex shape: its vertices on its plane, the rest
// of the shape behind it, and every edge used once in each direction.
void ExpectClosedConvex(const axTraceModel &trm) {
	// Edges are numbered from 1 because a polygon stores an edge negated when it runs it
	// backwards, and 0 has no sign. Hence the extra element.
	int uses[MAX_TRM_EDGES + 1] = {};
	for (int i = 0; i < trm.numPolys; i++) {
		const axTraceModelPoly &poly = trm.polys[i];
		EXPECT_NEAR(poly.normal.Length(), 1.0f, 1e-4f) << i;
		for (int j = 0; j < poly.numEdges; j++) {
			const int e = poly.edges[j];
			// Forward uses add 1 and backward uses add 16, so one of each gives 17. Two forward
			// uses would give 2, and an edge with a face on one side only would give 1 or 16.
			uses[std::abs(e)] += e > 0 ? 1 : 16;
			const axTraceModelEdge &edge = trm.edges[std::abs(e)];
			// A negative number swaps the two ends, so the edge runs from v[1] to v[0].
			const int start = edge.v[e < 0 ? 1 : 0];
			const int end = edge.v[e < 0 ? 0 : 1];
			const int next = poly.edges[(j + 1) % poly.numEdges];
			// Each edge must end where the next begins; the modulo ties the last edge back to the
			// first.
			EXPECT_EQ(end, trm.edges[std::abs(next)].v[next < 0 ? 1 : 0]) << "loop of polygon " << i;
			EXPECT_NEAR(poly.normal * trm.verts[start], poly.dist, 1e-4f) << i;
			EXPECT_TRUE(poly.bounds.Compare(poly.bounds, 0));
		}
		for (int v = 0; v < trm.numVerts; v++) {
			// Planes satisfy normal * point = dist with the normal pointing outwards, so a vertex
			// in front of any face would break convexity.
			EXPECT_LE(poly.normal * trm.verts[v] - poly.dist, 1e-4f) << i << " " << v;
		}
	}
	for (int e = 1; e <= trm.numEdges; e++) {
		EXPECT_EQ(uses[e], 17) << "edge " << e;
	}
	EXPECT_TRUE(trm.isConvex);
}

TEST(TraceModel, Box) {
	axTraceModel trm;
	EXPECT_EQ(trm.type, TRM_INVALID);
	EXPECT_EQ(trm.bounds, axBounds::zero);
	trm.SetupBox(unitBox);
	EXPECT_EQ(trm.type, TRM_BOX);
	EXPECT_EQ(trm.offset, axVec3(0.5f, 0.5f, 0.5f));
	ExpectClosedConvex(trm);
	// This is the plain sum of the -y and -z face normals, with length sqrt(2), not a unit vector.
	EXPECT_EQ(trm.edges[1].normal, axVec3(0, -1, -1));
	EXPECT_EQ(trm.ComputeEdgeNormals(), 0);
	// The face order matters to later tests: 0 is the bottom, 1 the top, 3 the +x side and 5 the
	// -x side.
	EXPECT_EQ(trm.polys[0].bounds, axBounds(axVec3(0, 0, 0), axVec3(1, 1, 0)));
	EXPECT_EQ(trm.polys[3].bounds, axBounds(axVec3(1, 0, 0), axVec3(1, 1, 1)));

	axTraceModel other;
	other.SetupBox(10);
	trm.SetupBox(axBounds(axVec3(-3, -4, -5), axVec3(6, 7, 8)));
	// Edge normals depend only on the directions of the adjoining faces, so boxes of different
	// size and place must agree exactly.
	for (int i = 1; i <= 12; i++) {
		EXPECT_EQ(trm.edges[i].normal, other.edges[i].normal) << i;
	}
	ExpectClosedConvex(trm);
	// The single argument is the full side length, centred on the origin.
	EXPECT_EQ(other.bounds, axBounds(axVec3(-5, -5, -5), axVec3(5, 5, 5)));
}

TEST(TraceModel, Shapes) {
	axTraceModel trm;
	trm.SetupOctahedron(axBounds(axVec3(-1, -2, -3), axVec3(1, 2, 3)));
	EXPECT_EQ(trm.numVerts, 6);
	ExpectClosedConvex(trm);
	trm.SetupOctahedron(4);
	EXPECT_EQ(trm.verts[0], axVec3(2, 0, 0));

	trm.SetupDodecahedron(axBounds(axVec3(-10, -10, -10), axVec3(10, 10, 10)));
	EXPECT_EQ(trm.numVerts, 20);
	EXPECT_EQ(trm.numPolys, 12);
	ExpectClosedConvex(trm);
	// Vertices 8 to 19 lie on the bounds' faces.
	EXPECT_NEAR(trm.verts[8].y, 10.0f, 1e-4f);
	EXPECT_NEAR(trm.verts[13].x, 10.0f, 1e-4f);
	EXPECT_NEAR(trm.verts[19].z, -10.0f, 1e-4f);
	trm.SetupDodecahedron(2);
	ExpectClosedConvex(trm);

	trm.SetupCylinder(axBounds(axVec3(-1, -1, -2), axVec3(1, 1, 2)), 8);
	// An n-sided prism has 2n vertices, 3n edges and n + 2 polygons: 16, 24 and 10 for n = 8.
	EXPECT_EQ(trm.numVerts, 16);
	EXPECT_EQ(trm.numEdges, 24);
	EXPECT_EQ(trm.numPolys, 10);
	EXPECT_EQ(trm.verts[0], axVec3(1, 0, -2));
	ExpectClosedConvex(trm);

	trm.SetupCone(axBounds(axVec3(-1, -1, 0), axVec3(1, 1, 3)), 6);
	// The base ring takes vertices 0 to 5 and the apex comes last.
	EXPECT_EQ(trm.verts[6], axVec3(0, 0, 3));
	ExpectClosedConvex(trm);
	// The arguments are height, width and sides. This form hangs the base below the apex at z =
	// -5, while the bounds form puts the base at the lowest z.
	trm.SetupCone(5, 2, 4);
	EXPECT_EQ(trm.verts[4], axVec3(0, 0, 0)) << "the apex at the origin";
	EXPECT_EQ(trm.verts[0].z, -5.0f);
	ExpectClosedConvex(trm);

	trm.SetupBone(10, 4);
	EXPECT_EQ(trm.type, TRM_BONE);
	// The section is lopsided in y: half the width below the axis and a quarter above it.
	EXPECT_EQ(trm.bounds, axBounds(axVec3(-2, -2, -5), axVec3(2, 1, 5)));
	ExpectClosedConvex(trm);

	trm.SetupCylinder(4, 2, 6);
	// The bounds are the box asked for, not a tight fit: a hexagon of radius 1 with a corner on
	// the x axis only reaches 0.866 in y.
	EXPECT_EQ(trm.bounds, axBounds(axVec3(-1, -1, -2), axVec3(1, 1, 2)));
}

TEST(TraceModel, SideCounts) {
	axCommonRecording common;
	const char *vertices = "WARNING: axTraceModel::SetupCylinder: too many vertices\n";
	const char *sides = "WARNING: axTraceModel::SetupCylinder: too many sides\n";
	const char *coneVertices = "WARNING: axTraceModel::SetupCone: too many vertices\n";
	const char *coneEdges = "WARNING: axTraceModel::SetupCone: too many edges\n";
	const char *conePolys = "WARNING: axTraceModel::SetupCone: too many polygons\n";
	// Each case gives the sides asked for, the sides really built and the exact warnings. Too few
	// sides are raised to 3 silently, while too many are cut with a warning. A cone of n sides has
	// n + 1 vertices, 2n edges and n + 1 polygons, so 16 sides fail on polygons alone and 17
	// sides, with 34 edges, fail on edges too. One request can print several warnings, always in
	// the order vertices, edges, polygons.
	struct Case {
		bool cone;
		int sides;
		int built;
		std::string printed;
	} cases[] = {
		{ false, 2, 3, "" },
		{ false, 10, 10, "" },
		{ false, 12, 10, sides },
		{ false, 20, 10, std::string(vertices) + sides },
		{ true, 2, 3, "" },
		{ true, 15, 15, "" },
		{ true, 16, 15, conePolys },
		{ true, 17, 15, std::string(coneEdges) + conePolys },
		{ true, 40, 15, std::string(coneVertices) + coneEdges + conePolys },
	};
	for (const Case &c : cases) {
		// Without clearing, the warnings of earlier cases would still be in the printed text.
		common->Clear();
		axTraceModel trm;
		if (c.cone) {
			trm.SetupCone(unitBox, c.sides);
			EXPECT_EQ(trm.numVerts, c.built + 1) << c.sides;
		} else {
			trm.SetupCylinder(unitBox, c.sides);
			EXPECT_EQ(trm.numVerts, 2 * c.built) << c.sides;
		}
		EXPECT_EQ(common->printed, c.printed) << c.cone << " " << c.sides;
		// A count that was raised or cut must still give a complete shape, not one with its last
		// sides missing.
		ExpectClosedConvex(trm);
	}
}

TEST(TraceModel, Polygon) {
	axCommonRecording common;
	axVec3 points[11];
	for (int i = 0; i < 11; i++) {
		const float a = axMath::TWO_PI * i / 11.0f;
		points[i].Set(std::cos(a), std::sin(a), 2);
	}
	axTraceModel trm;
	trm.SetupPolygon(points, 11);
	EXPECT_EQ(common->printed, "WARNING: axTraceModel::SetupPolygon: too many vertices\n");
	// The eleventh point is dropped and the first ten are kept, so the outline closes from point 9
	// to point 0.
	EXPECT_EQ(trm.numVerts, 10);
	// A flat polygon is stored as two faces back to back that share their edges.
	EXPECT_EQ(trm.numPolys, 2);
	// Even a convex outline is not marked convex, because the model encloses no volume.
	EXPECT_FALSE(trm.isConvex);
	axVec3 sum = axVec3::origin;
	for (int i = 0; i < 10; i++) {
		sum += points[i];
	}
	// The offset is the average of the ten kept vertices. With one point of the ring gone, that is
	// not the ring's centre.
	EXPECT_TRUE(trm.offset.Compare(sum * 0.1f, 1e-6f));
	EXPECT_TRUE(trm.polys[0].normal.Compare(axVec3(0, 0, 1), 1e-6f));
	// The back face walks the same edges in reverse, from -10 to -1, which turns its normal round.
	EXPECT_EQ(trm.polys[1].edges[0], -10);
	EXPECT_EQ(trm.polys[1].edges[9], -1);
	// Edge normals lie in the plane and point away from the polygon.
	for (int i = 1; i <= 10; i++) {
		const axVec3 mid = (trm.verts[trm.edges[i].v[0]] + trm.verts[trm.edges[i].v[1]]) * 0.5f;
		// The vector from the centre to the edge's midpoint points outwards, so a positive product
		// means that the normal does too.
		EXPECT_GT(trm.edges[i].normal * (mid - trm.offset), 0.0f) << i;
		EXPECT_NEAR(trm.edges[i].normal.z, 0.0f, 1e-6f);
	}

	axWinding w;
	w.AddPoint(axVec3(0, 0, 0));
	w.AddPoint(axVec3(1, 0, 0));
	axTraceModel two;
	two.SetupPolygon(w);
	// With too few points the model keeps its state, and it can still be set up once a third point
	// is added.
	EXPECT_EQ(two.type, TRM_INVALID) << "a polygon needs three points";
	w.AddPoint(axVec3(1, 1, 0));
	two.SetupPolygon(w);
	EXPECT_EQ(two.type, TRM_POLYGON);
	EXPECT_EQ(two.numVerts, 3);
}

TEST(TraceModel, Editing) {
	axTraceModel trm;
	trm.SetupBox(unitBox);
	trm.Translate(axVec3(1, 2, 3));
	EXPECT_EQ(trm.bounds, axBounds(axVec3(1, 2, 3), axVec3(2, 3, 4)));
	EXPECT_EQ(trm.offset, axVec3(1.5f, 2.5f, 3.5f));
	// The top plane moves with z from 1 to 4. The -x face now lies at x = 1, and with its normal
	// at -1 the distance is -1.
	EXPECT_EQ(trm.polys[1].dist, 4.0f);
	EXPECT_EQ(trm.polys[5].dist, -1.0f);
	ExpectClosedConvex(trm);

	// A yaw of 90 degrees maps (x, y) to (-y, x), so x from 1 to 2 and y from 2 to 3 become x from
	// -3 to -2 and y from 1 to 2.
	trm.Rotate(axAngles(0, 90, 0).ToMat3());
	ExpectClosedConvex(trm);
	EXPECT_TRUE(trm.bounds.Compare(axBounds(axVec3(-3, 1, 3), axVec3(-2, 2, 4)), 1e-5f))
		<< trm.bounds[0].ToString() << trm.bounds[1].ToString();

	// Set up again after the rotation: the axis normals come back.
	trm.SetupBox(axBounds(axVec3(-2, -2, -2), axVec3(2, 2, 2)));
	ExpectClosedConvex(trm);
	EXPECT_EQ(trm.polys[3].normal, axVec3(1, 0, 0));
	trm.Shrink(0.5f);
	for (int i = 0; i < 8; i++) {
		for (int k = 0; k < 3; k++) {
			EXPECT_EQ(std::fabs(trm.verts[i][k]), 1.5f) << i;
		}
	}
	EXPECT_EQ(trm.polys[1].dist, 1.5f);
	// Shrinking changes vertices and plane distances only, so code that needs a tight box
	// afterwards cannot take it from bounds.
	EXPECT_EQ(trm.bounds, axBounds(axVec3(-2, -2, -2), axVec3(2, 2, 2))) << "bounds stay";

	const axVec3 square[] = { { 0, 0, 0 }, { 4, 0, 0 }, { 4, 4, 0 }, { 0, 4, 0 } };
	trm.SetupPolygon(square, 4);
	trm.Shrink(1);
	// Every vertex moves in along both of its edges.
	for (int i = 0; i < 4; i++) {
		EXPECT_GE(std::min(trm.verts[i].x, trm.verts[i].y), 0.5f) << i;
		EXPECT_LE(std::max(trm.verts[i].x, trm.verts[i].y), 3.5f) << i;
	}
	trm.SetupPolygon(square, 4);
	// Taking 3 from both ends of an edge of length 4 would make them pass each other, so the edge
	// is left alone.
	trm.Shrink(3);
	EXPECT_EQ(trm.verts[0], axVec3(0, 0, 0)) << "edges shorter than twice the margin stay";

	axTraceModel a, b;
	a.SetupCylinder(unitBox, 8);
	b.SetupCylinder(unitBox, 8);
	EXPECT_TRUE(a == b);
	b.SetupCylinder(unitBox, 7);
	// Both were built from the same bounds, so the number of sides has to count in the comparison.
	EXPECT_TRUE(a != b);
	a.SetupPolygon(square, 4);
	const axVec3 moved[] = { { 0, 0, 0 }, { 4, 0, 0 }, { 4, 4, 0 }, { 0, 4, 0 } };
	b.SetupPolygon(moved, 4);
	EXPECT_TRUE(a == b);
	// The vertex is written directly, which leaves bounds and offset as they were; only a
	// comparison of the vertices can notice it.
	b.verts[1].y = 0.5f;
	EXPECT_FALSE(a == b) << "same bounds and offset, one vertex differs";
	EXPECT_TRUE(axTraceModel() == axTraceModel());
}

TEST(TraceModel, MassOfBoxes) {
	// The inertia is the diagonal entry for a cube, m * s^2 / 6, about its own centre: 8 * 4 / 6 =
	// 16/3 for side 2. The third box lies far out yet expects 3 / 6 = 0.5, since its position must
	// not enter the tensor.
	struct Case {
		axBounds bounds;
		float density;
		float mass;
		axVec3 center;
		float inertia;
	} cases[] = {
		{ { { -1, -1, -1 }, { 1, 1, 1 } }, 1, 8, { 0, 0, 0 }, 16.0f / 3 },
		{ { { 0, 0, 0 }, { 1, 1, 1 } }, 1, 1, { 0.5f, 0.5f, 0.5f }, 1.0f / 6 },
		{ { { 10, 20, 30 }, { 11, 21, 31 } }, 3, 3, { 10.5f, 20.5f, 30.5f }, 0.5f },
	};
	for (const Case &c : cases) {
		axTraceModel trm;
		trm.SetupBox(c.bounds);
		float mass;
		axVec3 center;
		axMat3 inertia;
		trm.GetMassProperties(c.density, mass, center, inertia);
		EXPECT_NEAR(mass, c.mass, 1e-4f * c.mass);
		EXPECT_TRUE(center.Compare(c.center, 1e-4f)) << center.ToString();
		for (int i = 0; i < 3; i++) {
			for (int j = 0; j < 3; j++) {
				EXPECT_NEAR(inertia[i][j], i == j ? c.inertia : 0.0f, 1e-4f * c.inertia) << i << " " << j;
			}
		}
	}
	// A box of another shape: Ixx = m (y^2 + z^2) / 12.
	axTraceModel trm;
	trm.SetupBox(axBounds(axVec3(0, 0, 0), axVec3(2, 4, 6)));
	float mass;
	axVec3 center;
	axMat3 inertia;
	// Volume 48 at density 0.5 gives mass 24. The three unequal sides give 104, 80 and 40 on the
	// diagonal, so a mix-up of axes shows.
	trm.GetMassProperties(0.5f, mass, center, inertia);
	EXPECT_NEAR(mass, 24.0f, 1e-3f);
	EXPECT_NEAR(inertia[0][0], 24.0f * (16 + 36) / 12, 1e-2f);
	EXPECT_NEAR(inertia[1][1], 24.0f * (4 + 36) / 12, 1e-2f);
	EXPECT_NEAR(inertia[2][2], 24.0f * (4 + 16) / 12, 1e-2f);
}

// Far from the origin the mass properties are those of the same shape at
// it: the centre moved, the rest the same to single precision.
TEST(TraceModel, MassPropertiesKeepTheirPrecisionFarFromTheOrigin) {
	const axVec3 offsets[] = { { 300, 300, 300 }, { 200, 0, 0 }, { 0, -1000, 500 } };
	for (int shape = 0; shape < 3; shape++) {
		for (const axVec3 &offset : offsets) {
			axTraceModel near, far;
			const axBounds box(axVec3(-0.5f, -0.5f, -0.5f), axVec3(0.5f, 0.5f, 0.5f));
			// These bounds also serve the dodecahedron below, which is therefore stretched to
			// twice its width in z.
			const axBounds cone(axVec3(-8, -8, -16), axVec3(8, 8, 16));
			const axBounds far_box(box[0] + offset, box[1] + offset);
			const axBounds far_cone(cone[0] + offset, cone[1] + offset);
			if (shape == 0) {
				near.SetupBox(box);
				far.SetupBox(far_box);
			} else if (shape == 1) {
				near.SetupCone(cone, 8);
				far.SetupCone(far_cone, 8);
			} else {
				near.SetupDodecahedron(cone);
				far.SetupDodecahedron(far_cone);
			}
			float nearMass, farMass;
			axVec3 nearCenter, farCenter;
			axMat3 nearInertia, farInertia;
			near.GetMassProperties(3, nearMass, nearCenter, nearInertia);
			far.GetMassProperties(3, farMass, farCenter, farInertia);
			SCOPED_TRACE(testing::Message() << "shape " << shape << " at " << offset.ToString());
			EXPECT_NEAR(farMass, nearMass, 1e-5f * nearMass);
			// Only the centre follows the offset. Near 1000 neighbouring floats are about 0.00006
			// apart, so its tolerance is absolute and wider than in the tests near the origin.
			EXPECT_TRUE(farCenter.Compare(nearCenter + offset, 1e-3f)) << farCenter.ToString();
			const float scale = nearInertia[0][0];
			for (int i = 0; i < 3; i++) {
				for (int j = 0; j < 3; j++) {
					// Entries off the diagonal may be close to zero, so the tolerance is scaled by
					// a diagonal entry and not by the value itself.
					EXPECT_NEAR(farInertia[i][j], nearInertia[i][j], 1e-4f * scale) << i << " " << j;
				}
			}
		}
	}
	// The unit box of density 3: exact values.
	axTraceModel trm;
	trm.SetupBox(axBounds(axVec3(300, 300, 300), axVec3(301, 301, 301)));
	float mass;
	axVec3 center;
	axMat3 inertia;
	trm.GetMassProperties(3, mass, center, inertia);
	// The expected value is 3 / 6. About the world origin the same entry would be near 541800,
	// where neighbouring floats are 0.0625 apart, so a tensor formed there in single precision and
	// then shifted could not meet this tolerance.
	EXPECT_NEAR(inertia[0][0], 0.5f, 1e-5f);
	EXPECT_NEAR(inertia[0][1], 0.0f, 1e-5f);
}

// The cylinder is the prism on a regular 10-gon: its mass and tensor have
// a closed form.
TEST(TraceModel, MassOfTheTenSidedPrism) {
	const float radius = 2, height = 5, density = 0.75f;
	axTraceModel trm;
	// Ten is the largest side count a cylinder takes without being cut, as the SideCounts cases
	// show.
	trm.SetupCylinder(axBounds(axVec3(-radius, -radius, 10), axVec3(radius, radius, 10 + height)), 10);
	float mass;
	axVec3 center;
	axMat3 inertia;
	trm.GetMassProperties(density, mass, center, inertia);

	const double theta = 2 * M_PI / 10;
	// Ten triangles, each with two sides of length radius and the angle theta between them, add up
	// to about 11.756, which makes the mass about 44.08.
	const double area = 10 * 0.5 * radius * radius * std::sin(theta);
	// This is the second moment of the section about its centre, about 22.0. A full disc of the
	// same radius would have 25.1.
	const double polar = 10 * std::pow(radius, 4) * std::sin(theta) * (2 + std::cos(theta)) / 12;
	const double expectedMass = density * area * height;
	EXPECT_NEAR(mass, expectedMass, 1e-4 * expectedMass);
	EXPECT_TRUE(center.Compare(axVec3(0, 0, 10 + height / 2), 1e-4f)) << center.ToString();
	const double izz = density * height * polar;
	// By symmetry the section's moment splits evenly between x and y, and the height adds m * h^2
	// / 12: about 41.3 + 91.8 = 133.1. The base height of 10 does not enter, because the tensor is
	// about the centre of mass.
	const double ixx = density * height * polar / 2 + expectedMass * height * height / 12;
	EXPECT_NEAR(inertia[2][2], izz, 1e-3 * izz);
	EXPECT_NEAR(inertia[0][0], ixx, 1e-3 * ixx);
	EXPECT_NEAR(inertia[1][1], ixx, 1e-3 * ixx);
	EXPECT_NEAR(inertia[0][1], 0.0f, 1e-3 * ixx);
	EXPECT_NEAR(inertia[1][2], 0.0f, 1e-3 * ixx);
	EXPECT_NEAR(inertia[0][2], 0.0f, 1e-3 * ixx);
}

TEST(TraceModel, MassOfPolygonsAndShapesWithoutVolume) {
	const axVec3 square[] = { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } };
	axTraceModel trm;
	trm.SetupPolygon(square, 4);
	float mass;
	axVec3 center;
	axMat3 inertia;
	trm.GetMassProperties(3, mass, center, inertia);
	// A polygon is weighed as a slab one unit thick that extends behind its face, against the
	// normal. The unit square thus becomes a unit cube with mass 3, its centre at z = -0.5 and
	// inertia 3 / 6.
	EXPECT_NEAR(mass, 3.0f, 1e-4f);
	EXPECT_TRUE(center.Compare(axVec3(0.5f, 0.5f, -0.5f), 1e-4f)) << center.ToString();
	EXPECT_NEAR(inertia[0][0], 0.5f, 1e-3f);

	axTraceModel volume;
	trm.MakePolygonVolume(volume, 2);
	EXPECT_EQ(volume.type, TRM_POLYGONVOLUME);
	// Four front and four back vertices, 4 + 4 + 4 edges and two caps with four sides. Back
	// vertices follow the front ones in the same order, so vertex 5 is vertex 1 moved back by 2.
	EXPECT_EQ(volume.numVerts, 8);
	EXPECT_EQ(volume.numEdges, 12);
	EXPECT_EQ(volume.numPolys, 6);
	EXPECT_EQ(volume.verts[5], axVec3(1, 0, -2));

	axTraceModel invalid;
	invalid.GetMassProperties(5, mass, center, inertia);
	// A model without volume gets mass 1, centre at the origin and the identity tensor, whatever
	// the density. Callers cannot tell this from a real result by the mass alone.
	EXPECT_EQ(mass, 1.0f);
	EXPECT_EQ(center, axVec3::origin);
	EXPECT_EQ(inertia, axMat3::identity);
	axTraceModel flat;
	flat.SetupBox(axBounds(axVec3(0, 0, 0), axVec3(1, 1, 0)));
	flat.GetMassProperties(5, mass, center, inertia);
	EXPECT_EQ(mass, 1.0f);
	// Built from a point: faces without normals, no volume, no NaN.
	axTraceModel point;
	point.SetupCylinder(axBounds(axVec3(3, 3, 3)), 8);
	point.GetMassProperties(5, mass, center, inertia);
	EXPECT_EQ(mass, 1.0f);
	EXPECT_EQ(center, axVec3::origin);
}

TEST(TraceModel, AreaAndSilhouettes) {
	axTraceModel trm;
	trm.SetupBox(axBounds(axVec3(0, 0, 0), axVec3(2, 3, 4)));
	EXPECT_FLOAT_EQ(trm.PolygonArea(0), 6.0f);
	EXPECT_FLOAT_EQ(trm.PolygonArea(3), 12.0f);
	// Valid indexes run from 0 to 5 here; one step outside at either end gives an area of 0.
	EXPECT_EQ(trm.PolygonArea(-1), 0.0f);
	EXPECT_EQ(trm.PolygonArea(6), 0.0f);

	trm.SetupBox(unitBox);
	int sil[MAX_TRM_EDGES];
	// From far out on +x only that face is visible, so the outline is its four edges. A negative
	// entry means that the walk passes the edge from v[1] to v[0].
	ASSERT_EQ(trm.SilhouetteEdgesFromPoint(axVec3(100, 0.5f, 0.5f), sil), 4);
	EXPECT_EQ(sil[0], 2);
	EXPECT_EQ(sil[1], 10);
	EXPECT_EQ(sil[2], 6);
	EXPECT_EQ(sil[3], -11);

	// Seen from a corner: three faces, a loop of six edges. The walk leaves
	// the first edge from its start, so the loop runs back through it.
	const int n = trm.SilhouetteEdgesFromPoint(axVec3(5, 6, 7), sil);
	// Of the 12 edges, three lie between visible faces and three between hidden ones, which leaves
	// six on the outline.
	ASSERT_EQ(n, 6);
	ASSERT_GT(sil[0], 0);
	EXPECT_EQ(trm.edges[sil[0]].v[0], trm.edges[std::abs(sil[1])].v[sil[1] < 0 ? 1 : 0]);
	for (int i = 1; i < n; i++) {
		const int e = sil[i];
		const int end = trm.edges[std::abs(e)].v[e < 0 ? 0 : 1];
		// The last edge has no successor in the array, so it must end at v[1] of the first edge,
		// the end the walk did not leave from.
		const int next = i + 1 < n ? trm.edges[std::abs(sil[i + 1])].v[sil[i + 1] < 0 ? 1 : 0] : trm.edges[sil[0]].v[1];
		EXPECT_EQ(end, next) << i;
	}
	// The side faces are edge-on to this direction and all count alike, so the outline is the four
	// edges round one z face.
	EXPECT_EQ(trm.SilhouetteEdgesFromDirection(axVec3(0, 0, -1), sil), 4);
	EXPECT_EQ(trm.SilhouetteEdgesFromPoint(axVec3(0.5f, 0.5f, 0.5f), sil), 0) << "from inside";

	// Flags that form no loop: the gaps hold edge 1.
	int flags[MAX_TRM_EDGES + 1] = {};
	flags[5] = flags[11] = 1;
	// The flags are indexed by edge number, with element 0 unused. The result counts the flagged
	// edges even where the walk finds no continuation, so entries are meaningful only if the flags
	// form a closed loop. Here edge 11 never appears.
	ASSERT_EQ(trm.OrderSilhouetteEdges(flags, sil), 2);
	EXPECT_EQ(sil[0], 5);
	EXPECT_EQ(sil[1], 1);
}

}
