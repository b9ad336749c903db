// axSurface's edges and tests: the edge table, ray and line hits, triangle
// normals, connection, closure and plane sides.
#include "lib/geometry/Surface.h"

#include <cstdlib>

#include "lib/core/WorkMemory.h"

// Builds and queries an indexed triangle mesh. BuildEdgeIndexes derives the edge table from the
// indexes, and the ray, connection and closure tests read that table instead of comparing
// triangles, so it must be rebuilt whenever the indexes change. Moving a vertex leaves it valid,
// since it stores no positions. The plane tests need the vertices alone.
axSurface::axSurface(const axDrawVert *vertices, int numVertices, const int *triIndexes, int numIndexes) {
	verts.Resize(numVertices);
	for (int i = 0; i < numVertices; i++) {
		verts.Append(vertices[i]);
	}
	indexes.Resize(numIndexes);
	for (int i = 0; i < numIndexes; i++) {
		indexes.Append(triIndexes[i]);
	}
	BuildEdgeIndexes();
}

void axSurface::Clear() {
	verts.Clear();
	indexes.Clear();
	edges.Clear();
	edgeIndexes.Clear();
}

void axSurface::BuildEdgeIndexes() {
	const int numVerts = verts.Num();
	const int numIndexes = indexes.Num();
	// The first edge from each vertex, and the next edge from the same one.
	axWorkScope scope;
	int *const vertEdges = AX_WORK_ARRAY(scope, int, numVerts);
	// Each index position adds at most one edge, and the placeholder takes one more slot.
	int *const edgeChain = AX_WORK_ARRAY(scope, int, numIndexes + 1);
	for (int i = 0; i < numVerts; i++) {
		vertEdges[i] = -1;
	}

	edgeIndexes.SetNum(numIndexes);
	edges.Clear();
	edges.Resize(numIndexes + 1);
	// Edge numbers carry direction in their sign, and 0 has none, so real edges must start at 1.
	edges.Append(axSurfaceEdge{ { 0, 0 }, { 0, 0 } });

	for (int i = 0; i + 2 < numIndexes; i += 3) {
		for (int k = 0; k < 3; k++) {
			const int v0 = indexes[i + k];
			const int v1 = indexes[i + (k + 1) % 3];
			axassert(v0 >= 0 && v0 < numVerts && v1 >= 0 && v1 < numVerts);
			const int lower = v0 < v1 ? v0 : v1;
			const int higher = v0 < v1 ? v1 : v0;
			int e = vertEdges[lower];
			while (e >= 0 && edges[e].verts[1] != higher) {
				e = edgeChain[e];
			}
			// Triangle 2, 5, 7 in an empty table adds edges 2-5, 5-7 and 2-7, and its edgeIndexes
			// become 1, 2, -3 because 7 to 2 runs downward.
			if (e < 0) {
				e = edges.Append(axSurfaceEdge{ { lower, higher }, { -1, -1 } });
				edgeChain[e] = vertEdges[lower];
				vertEdges[lower] = e;
			}
			if (v0 == lower) {
				edges[e].tris[0] = i;
				edgeIndexes[i + k] = e;
			} else {
				edges[e].tris[1] = i;
				edgeIndexes[i + k] = -e;
			}
		}
	}
}

int axSurface::FindEdge(int a, int b) const {
	const int lower = a < b ? a : b;
	const int higher = a < b ? b : a;
	for (int i = 1; i < edges.Num(); i++) {
		if (edges[i].verts[0] == lower && edges[i].verts[1] == higher) {
			return a < b ? i : -i;
		}
	}
	return 0;
}

bool axSurface::RayIntersection(const axVec3 &start, const axVec3 &dir, float &scale, bool backFaceCull) const {
	// Which way each edge turns about the ray: a triangle whose three edges
	// all turn one way is crossed by the ray's line.
	const int numEdges = edges.Num();
	axWorkScope scope;
	uint8_t *const sides = AX_WORK_ARRAY(scope, uint8_t, numEdges);
	scale = axMath::INFINITY_VALUE;
	if (numEdges > 0) {
		sides[0] = 0;
	}
	// One bit per edge, worked out in its lower-to-higher direction, serves both triangles along
	// it.
	for (int i = 1; i < numEdges; i++) {
		const axVec3 a = verts[edges[i].verts[0]].xyz - start;
		const axVec3 b = verts[edges[i].verts[1]].xyz - start;
		sides[i] = axMath::FloatSignBitSet(dir * a.Cross(b)) ? 1 : 0;
	}

	for (int i = 0; i + 2 < indexes.Num(); i += 3) {
		int s[3];
		for (int k = 0; k < 3; k++) {
			const int e = edgeIndexes[i + k];
			// A triangle running the edge backwards sees the opposite turn, so its bit is flipped.
			s[k] = sides[std::abs(e)] ^ (e < 0 ? 1 : 0);
		}
		const bool all = s[0] & s[1] & s[2];
		const bool none = !(s[0] | s[1] | s[2]);
		if (!all && (backFaceCull || !none)) {
			continue;
		}
		axVec3 normal;
		if (!TriangleNormal(i, normal)) {
			return false;
		}
		const axVec3 &p1 = verts[indexes[i + 1]].xyz;
		const float d = normal * dir;
		// A plane parallel to the ray has no single crossing and would divide by zero.
		if (d != 0.0f) {
			const float t = -(normal * start - normal * p1) / d;
			if (std::fabs(t) < std::fabs(scale)) {
				scale = t;
			}
		}
	}
	return std::fabs(scale) < axMath::INFINITY_VALUE;
}

bool axSurface::TriangleNormal(int position, axVec3 &normal) const {
	const axVec3 &p0 = verts[indexes[position]].xyz;
	const axVec3 &p1 = verts[indexes[position + 1]].xyz;
	const axVec3 &p2 = verts[indexes[position + 2]].xyz;
	normal = (p0 - p1).Cross(p2 - p1);
	if (normal.Normalize() == 0.0f) {
		return false;
	}
	normal.FixDegenerateNormal();
	return true;
}

bool axSurface::LineIntersection(const axVec3 &start, const axVec3 &end) const {
	float scale;
	// dir spans the whole segment, so 0 is its start and 1 its end; with no hit, scale stays
	// INFINITY_VALUE and fails the range test.
	RayIntersection(start, end - start, scale, false);
	return scale >= 0.0f && scale <= 1.0f;
}

// Flood fill across shared edges: triangles that touch only at a vertex stay separate, and an
// empty surface is not connected.
bool axSurface::IsConnected() const {
	const int numTris = indexes.Num() / 3;
	if (numTris == 0) {
		return false;
	}
	axWorkScope scope;
	int *const islands = AX_WORK_ARRAY(scope, int, numTris);
	int *const queue = AX_WORK_ARRAY(scope, int, numTris);
	for (int i = 0; i < numTris; i++) {
		islands[i] = -1;
	}
	int numIslands = 0;
	for (int t = 0; t < numTris; t++) {
		if (islands[t] != -1) {
			continue;
		}
		int head = 0;
		int tail = 0;
		islands[t] = numIslands;
		queue[tail++] = t;
		while (head < tail) {
			const int tri = queue[head++];
			for (int k = 0; k < 3; k++) {
				const int e = edgeIndexes[tri * 3 + k];
				// A positive number means this triangle fills tris[0], so the neighbour is in
				// tris[1], and the reverse for a negative one.
				const int neighbour = e >= 0 ? edges[e].tris[1] : edges[-e].tris[0];
				if (neighbour >= 0 && islands[neighbour / 3] == -1) {
					// Marking on entry, not on removal, queues each triangle once, which keeps the
					// queue within numTris.
					islands[neighbour / 3] = numIslands;
					queue[tail++] = neighbour / 3;
				}
			}
		}
		numIslands++;
	}
	return numIslands == 1;
}

bool axSurface::IsClosed() const {
	// The placeholder passes because its triangles are 0, not -1; a surface without edges counts
	// as closed.
	for (int i = 0; i < edges.Num(); i++) {
		if (edges[i].tris[0] < 0 || edges[i].tris[1] < 0) {
			return false;
		}
	}
	return true;
}

bool axSurface::IsPolytope(float epsilon) const {
	if (!IsClosed()) {
		return false;
	}
	for (int i = 0; i + 2 < indexes.Num(); i += 3) {
		axVec3 normal;
		if (!TriangleNormal(i, normal)) {
			return false;
		}
		const float dist = normal * verts[indexes[i + 1]].xyz;
		// Convexity check: no vertex may lie more than epsilon in front of a triangle's plane.
		// Unused vertices count too, and the cost is triangles times vertices.
		for (int j = 0; j < verts.Num(); j++) {
			if (normal * verts[j].xyz - dist > epsilon) {
				return false;
			}
		}
	}
	return true;
}

float axSurface::PlaneDistance(const axPlane &plane) const {
	// Works on vertices, not triangles, so a vertex no triangle uses still affects the result.
	return PointSetPlaneDistance(verts.Num(), [&](int i) { return plane.Distance(verts[i].xyz); });
}

axPlaneSide axSurface::PlaneSide(const axPlane &plane, float epsilon) const {
	return PointSetPlaneSide(verts.Num(), epsilon, [&](int i) { return plane.Distance(verts[i].xyz); });
}
