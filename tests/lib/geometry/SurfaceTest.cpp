// Triangle surfaces: edges, topology, rays, clipping, splitting and cuts.
#include "lib/geometry/Surface.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lib/core/WorkMemory.h"
#include "lib/geometry/Bounds.h"
#include "lib/math/Random.h"

namespace {

// Builds small triangle meshes and checks their edge lists, topology, ray hits, plane sides,
// clipping and splitting. Vert and Make turn points and indexes into surfaces, with texture
// coordinates taken from x and y so that interpolation at a cut can be checked; BoxMesh makes a
// box with outward triangles, closed or with some left out. Area measures what a cut keeps. Split
// hands back new surfaces that the caller must delete, while ClipInPlace changes its own, so the
// tests clip a copy.
axDrawVert Vert(const axVec3 &xyz) {
	axDrawVert v = {};
	v.xyz = xyz;
	v.st.Set(xyz.x, xyz.y);
	v.color[0] = 200;
	return v;
}

axSurface Make(const std::vector<axVec3> &points, const std::vector<int> &indexes) {
	std::vector<axDrawVert> verts;
	for (const axVec3 &p : points) {
		verts.push_back(Vert(p));
	}
	return axSurface(verts.data(), static_cast<int>(verts.size()), indexes.data(), static_cast<int>(indexes.size()));
}

// The triangles of a closed box, each turned so that its normal
// (p0 - p1) x (p2 - p1) points out, leaving out the triangles listed.
axSurface BoxMesh(const axBounds &bounds, const std::vector<int> &leaveOut = {}) {
	std::vector<axVec3> points(8);
	bounds.ToPoints(points.data());
	const int quads[6][4] = { { 0, 1, 2, 3 }, { 4, 5, 6, 7 }, { 0, 1, 5, 4 }, { 1, 2, 6, 5 }, { 2, 3, 7, 6 }, { 3, 0, 4, 7 } };
	const axVec3 center = bounds.GetCenter();
	std::vector<int> indexes;
	int tri = 0;
	for (const int *q : quads) {
		const int tris[2][3] = { { q[0], q[1], q[2] }, { q[0], q[2], q[3] } };
		for (const int *t : tris) {
			// The counter moves on for skipped triangles as well, so leaveOut numbers the full
			// list of twelve.
			if (std::find(leaveOut.begin(), leaveOut.end(), tri++) != leaveOut.end()) {
				continue;
			}
			const axVec3 n = (points[t[0]] - points[t[1]]).Cross(points[t[2]] - points[t[1]]);
			// Swapping the last two corners reverses the normal, so the quads above need no
			// consistent turning.
			const bool out = n * (points[t[1]] - center) > 0;
			indexes.insert(indexes.end(), { t[0], out ? t[1] : t[2], out ? t[2] : t[1] });
		}
	}
	return Make(points, indexes);
}

float Area(const axSurface &s) {
	float area = 0;
	for (int i = 0; i + 2 < s.GetNumIndexes(); i += 3) {
		const axVec3 &a = s[s.GetIndex(i)].xyz;
		area += 0.5f * (s[s.GetIndex(i + 1)].xyz - a).Cross(s[s.GetIndex(i + 2)].xyz - a).Length();
	}
	return area;
}

TEST(Surface, Edges) {
	const axSurface s = Make({ { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } }, { 0, 1, 2, 0, 2, 3 });
	ASSERT_EQ(s.GetNumEdges(), 6);
	// Edge 0 is a placeholder: an edge index carries its direction in its sign, and 0 has none.
	// Edge 3 is the shared diagonal.
	const int expected[6][2] = { { 0, 0 }, { 0, 1 }, { 1, 2 }, { 0, 2 }, { 2, 3 }, { 0, 3 } };
	for (int i = 0; i < 6; i++) {
		EXPECT_EQ(s.GetEdge(i).verts[0], expected[i][0]) << i;
		EXPECT_EQ(s.GetEdge(i).verts[1], expected[i][1]) << i;
	}
	// The first triangle walks the diagonal from 2 to 0, against its stored order, and gets -3;
	// the second walks it forward and gets 3.
	const int edgeIndexes[6] = { 1, 2, -3, 3, 4, -5 };
	for (int i = 0; i < 6; i++) {
		EXPECT_EQ(s.GetEdgeIndex(i), edgeIndexes[i]) << i;
	}
	// tris holds the first index of a triangle, not its number: 3 is the second triangle. The
	// forward user is in tris[0], the backward one in tris[1], and -1 marks an open side.
	EXPECT_EQ(s.GetEdge(3).tris[0], 3);
	EXPECT_EQ(s.GetEdge(3).tris[1], 0);
	EXPECT_EQ(s.GetEdge(1).tris[1], -1);
	EXPECT_EQ(s.FindEdge(2, 0), -3);
	EXPECT_EQ(s.FindEdge(0, 2), 3);
	EXPECT_EQ(s.FindEdge(1, 3), 0);
	EXPECT_EQ(axSurface().FindEdge(0, 1), 0);
}

TEST(Surface, Topology) {
	const axBounds unit(axVec3(0, 0, 0), axVec3(1, 1, 1));
	const axSurface box = BoxMesh(unit);
	// 12 box edges, 6 face diagonals and the placeholder at 0.
	EXPECT_EQ(box.GetNumEdges(), 19);
	EXPECT_TRUE(box.IsConnected());
	EXPECT_TRUE(box.IsClosed());
	EXPECT_TRUE(box.IsPolytope(0.1f));

	const axSurface open = BoxMesh(unit, { 5 });
	EXPECT_TRUE(open.IsConnected());
	EXPECT_FALSE(open.IsClosed());
	EXPECT_FALSE(open.IsPolytope(0.1f));

	const axSurface apart = Make({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 5, 0, 0 }, { 6, 0, 0 }, { 5, 1, 0 } },
								 { 0, 1, 2, 3, 4, 5 });
	EXPECT_FALSE(apart.IsConnected());
	EXPECT_FALSE(axSurface().IsConnected());
	EXPECT_TRUE(axSurface().IsClosed());

	// Inside out: closed, but not convex seen from its normals.
	const axSurface flat = Make({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } }, { 0, 2, 1, 0, 3, 2, 0, 1, 3, 1, 2, 3 });
	EXPECT_TRUE(flat.IsClosed());
	EXPECT_FALSE(flat.IsPolytope(0.1f));
}

TEST(Surface, RaysAndSegments) {
	const axSurface box = BoxMesh(axBounds(axVec3(0, 0, 0), axVec3(1, 1, 1)));
	EXPECT_TRUE(box.LineIntersection(axVec3(0.5f, 0.5f, 2), axVec3(0.5f, 0.5f, 0.5f)));
	EXPECT_FALSE(box.LineIntersection(axVec3(0.5f, 0.5f, 3), axVec3(0.5f, 0.5f, 2)));
	EXPECT_FALSE(box.LineIntersection(axVec3(2, 0.5f, 3), axVec3(2, 0.5f, -3)));
	float scale;
	// (0.5, 0.5) lies on the diagonal shared by the face's two triangles, so the hit must not slip
	// between them. The faces at z = 1 and z = 0 would give 2 and 3, and the nearer counts.
	ASSERT_TRUE(box.RayIntersection(axVec3(0.5f, 0.5f, 3), axVec3(0, 0, -1), scale, false));
	EXPECT_FLOAT_EQ(scale, 2.0f);
	EXPECT_FALSE(box.RayIntersection(axVec3(3, 0.5f, 3), axVec3(0, 0, -1), scale, false));
	EXPECT_EQ(scale, axMath::INFINITY_VALUE);
	// Culling keeps the faces of one turning only.
	const bool fromOutside = box.RayIntersection(axVec3(0.5f, 0.5f, 3), axVec3(0, 0, -1), scale, true);
	const bool fromInside = box.RayIntersection(axVec3(0.5f, 0.5f, 0.5f), axVec3(0, 0, 1), scale, true);
	EXPECT_TRUE(fromOutside || fromInside);

	// A degenerate triangle in the ray's way ends the test.
	const axSurface sliver = Make({ { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 } }, { 0, 1, 2 });
	EXPECT_FALSE(sliver.RayIntersection(axVec3(1, 0, 1), axVec3(0, 0, -1), scale, false));
}

TEST(Surface, ClipFlatQuad) {
	const axSurface quad = Make({ { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } }, { 0, 1, 2, 0, 2, 3 });
	axSurface agrees = quad;
	// The whole quad is on the plane, so facing decides: (p0 - p1) x (p2 - p1) points along -z,
	// which agrees with this plane and keeps the quad as front. The opposite plane takes it as
	// back and clips it away.
	EXPECT_TRUE(agrees.ClipInPlace(axPlane(0, 0, -1, 0), 0.01f, false));
	EXPECT_EQ(agrees.GetNumIndexes(), 6);
	axSurface opposite = quad;
	EXPECT_FALSE(opposite.ClipInPlace(axPlane(0, 0, 1, 0), 0.01f, false));
	EXPECT_EQ(opposite.GetNumVertices(), 0);
	EXPECT_EQ(opposite.GetNumIndexes(), 0);

	axSurface *front, *back;
	EXPECT_EQ(quad.Split(axPlane(0, 0, -1, 0), 0.01f, &front, &back), axPlane::SIDE_FRONT);
	EXPECT_EQ(back, nullptr);
	delete front;
	EXPECT_EQ(quad.Split(axPlane(0, 0, 1, 0), 0.01f, &front, &back), axPlane::SIDE_BACK);
	EXPECT_EQ(front, nullptr);
	delete back;

	// PlaneSide ignores the facing that decides in Split and reports the surface as on the plane.
	EXPECT_EQ(quad.PlaneSide(axPlane(0, 0, 1, 0), 0.01f), axPlane::SIDE_ON);
	EXPECT_EQ(quad.PlaneSide(axPlane(1, 0, 0, -0.5f), 0.01f), axPlane::SIDE_CROSS);
	EXPECT_EQ(quad.PlaneDistance(axPlane(1, 0, 0, -2)), -1.0f);
	EXPECT_EQ(quad.PlaneDistance(axPlane(1, 0, 0, 0.5f)), 0.5f);
	EXPECT_EQ(axSurface().PlaneDistance(axPlane(1, 0, 0, 0)), axMath::INFINITY_VALUE);
}

TEST(Surface, SplitThroughTheMiddle) {
	const axSurface quad = Make({ { 0, 0, 0 }, { 2, 0, 0 }, { 2, 1, 0 }, { 0, 1, 0 } }, { 0, 1, 2, 0, 2, 3 });
	axSurface *front, *back;
	// Each list gives the positions in the index array where a cut edge starts and ends with a
	// negative value, so the arrays need room for that too.
	int frontOn[32], backOn[32];
	ASSERT_EQ(quad.Split(axPlane(1, 0, 0, -1), 0.01f, &front, &back, frontOn, backOn), axPlane::SIDE_CROSS);
	std::unique_ptr<axSurface> f(front), b(back);
	// The three crossing edges (0-1, the diagonal 0-2, 2-3) give the first vertices of both.
	const axVec3 splits[3] = { { 1, 0, 0 }, { 1, 0.5f, 0 }, { 1, 1, 0 } };
	for (int i = 0; i < 3; i++) {
		EXPECT_EQ((*f)[i].xyz, splits[i]);
		EXPECT_EQ((*b)[i].xyz, splits[i]);
		EXPECT_EQ((*f)[i].st.x, 1.0f);
		EXPECT_EQ((*f)[i].color[0], 200);
	}
	// Three split points and two of the quad's own corners on each side.
	EXPECT_EQ(f->GetNumVertices(), 5);
	EXPECT_EQ(b->GetNumVertices(), 5);
	EXPECT_FLOAT_EQ(Area(*f), 1.0f);
	EXPECT_FLOAT_EQ(Area(*b), 1.0f);
	for (const auto &side : { std::make_pair(f.get(), frontOn), std::make_pair(b.get(), backOn) }) {
		int n = 0;
		for (; side.second[n] >= 0; n++) {
			const int pos = side.second[n];
			// The edge runs to the next corner of the same triangle, wrapping at its end: position
			// 4 goes to 5, and 5 back to 3.
			const int next = pos % 3 == 2 ? pos - 2 : pos + 1;
			EXPECT_EQ((*side.first)[side.first->GetIndex(pos)].xyz.x, 1.0f);
			EXPECT_EQ((*side.first)[side.first->GetIndex(next)].xyz.x, 1.0f);
		}
		EXPECT_EQ(n, 2);
		EXPECT_TRUE(side.first->IsConnected());
	}
}

// Random cuts of a box mesh: both sides together keep the area, each lies
// on its side, and a clip keeps what the split puts in front. Half of the
// trials take their work arrays from the heap.
TEST(Surface, CutsKeepTheArea) {
	axRandom random(41);
	// The limit is static state that outlives this test, so it is put back at the end for tests
	// that run later.
	const int savedLimit = axWorkMemory::StackLimit();
	const axSurface box = BoxMesh(axBounds(axVec3(-3, -2, -1), axVec3(3, 2, 1)));
	const float whole = Area(box);
	for (int trial = 0; trial < 200; trial++) {
		axWorkMemory::SetStackLimit(trial % 2 ? 0 : axWorkMemory::DEFAULT_STACK_LIMIT);
		axVec3 n(random.CRandomFloat(), random.CRandomFloat(), random.CRandomFloat());
		n.Normalize();
		const axPlane plane(n, random.CRandomFloat() * 2);
		axSurface *front, *back;
		const int side = box.Split(plane, 0.01f, &front, &back);
		std::unique_ptr<axSurface> f(front), b(back);
		EXPECT_NEAR((f ? Area(*f) : 0) + (b ? Area(*b) : 0), whole, 1e-3f) << trial;
		// Without a crossing one of the pointers is null, and the checks below read both.
		if (side != axPlane::SIDE_CROSS) {
			continue;
		}
		for (int i = 0; i < f->GetNumVertices(); i++) {
			// Vertices within the epsilon of 0.01 may stay on either side of the plane; the extra
			// 0.001 is for rounding.
			EXPECT_GE(plane.Distance((*f)[i].xyz), -0.011f) << trial;
		}
		for (int i = 0; i < b->GetNumVertices(); i++) {
			EXPECT_LE(plane.Distance((*b)[i].xyz), 0.011f) << trial;
		}
		axSurface clipped = box;
		ASSERT_TRUE(clipped.ClipInPlace(plane, 0.01f, false));
		EXPECT_EQ(clipped.GetNumIndexes(), f->GetNumIndexes()) << trial;
		EXPECT_NEAR(Area(clipped), Area(*f), 1e-4f) << trial;
	}
	axWorkMemory::SetStackLimit(savedLimit);
}

}
