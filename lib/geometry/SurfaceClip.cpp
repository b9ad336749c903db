// Cutting a surface by a plane: the split vertices, the rebuilt triangles
// and the front and back pieces.
#include <cstdlib>

#include "lib/core/WorkMemory.h"
#include "lib/geometry/Surface.h"

// Cutting surfaces by planes: every edge with its ends strictly on opposite
// sides gets one split vertex, and each triangle is rebuilt from its corners
// and the split vertices of its edges, keeping its winding.

namespace {

// The vertex at fraction f from a toward b: floats interpolated, colour
// bytes cut to whole values.
axDrawVert LerpVert(const axDrawVert &a, const axDrawVert &b, float f) {
	axDrawVert v;
	v.xyz = a.xyz + (b.xyz - a.xyz) * f;
	v.st = a.st + (b.st - a.st) * f;
	v.normal = a.normal + (b.normal - a.normal) * f;
	v.tangents[0] = a.tangents[0] + (b.tangents[0] - a.tangents[0]) * f;
	v.tangents[1] = a.tangents[1] + (b.tangents[1] - a.tangents[1]) * f;
	for (int i = 0; i < 4; i++) {
		v.color[i] = static_cast<uint8_t>(a.color[i] + f * static_cast<float>(b.color[i] - a.color[i]));
	}
	return v;
}

// The pieces of a triangle's corners 0, 1, 2 and its split vertices 3, 4, 5
// (on edges 0-1, 1-2, 2-0) on the side of one corner: up to two triangles.
struct axTrianglePieces {
	int count;
	int tris[2][3];
};

// The pieces on the front side, by which edges are split (bit k for the
// edge from corner k) and which corner is in front.
axTrianglePieces FrontPieces(int splitEdges, const int sides[3]) {
	const int S0 = 3, S1 = 4, S2 = 5;
	const bool front0 = sides[0] == axPlane::SIDE_FRONT;
	const bool front1 = sides[1] == axPlane::SIDE_FRONT;
	const bool front2 = sides[2] == axPlane::SIDE_FRONT;
	switch (splitEdges) {
	case 1:
		return front0 ? axTrianglePieces{ 1, { { 0, S0, 2 } } } : axTrianglePieces{ 1, { { S0, 1, 2 } } };
	case 2:
		return front1 ? axTrianglePieces{ 1, { { 1, S1, 0 } } } : axTrianglePieces{ 1, { { S1, 2, 0 } } };
	case 4:
		return front2 ? axTrianglePieces{ 1, { { 2, S2, 1 } } } : axTrianglePieces{ 1, { { S2, 0, 1 } } };
	case 3:
		return front1 ? axTrianglePieces{ 1, { { 1, S1, S0 } } } : axTrianglePieces{ 2, { { 0, S0, S1 }, { S1, 2, 0 } } };
	case 5:
		return front0 ? axTrianglePieces{ 1, { { 0, S0, S2 } } } : axTrianglePieces{ 2, { { S0, 1, S2 }, { 1, 2, S2 } } };
	default:
		return front2 ? axTrianglePieces{ 1, { { 2, S2, S1 } } } : axTrianglePieces{ 2, { { S2, 1, S1 }, { 0, 1, S2 } } };
	}
}

// A surface under construction: all split vertices first, then the old
// vertices in the order the new triangles use them.
class axSurfaceBuilder {
public:
	axSurfaceBuilder(const axList<axDrawVert> &oldVerts, const axDrawVert *splits, int numSplits, int *remap)
		: oldVerts(oldVerts), numSplits(numSplits), remap(remap) {
		for (int i = 0; i < oldVerts.Num(); i++) {
			remap[i] = -1;
		}
		verts.Resize(numSplits + oldVerts.Num());
		for (int i = 0; i < numSplits; i++) {
			verts.Append(splits[i]);
		}
	}

	// vertex is an old vertex index, or -1 - n for split vertex n.
	void AddTriangle(const int corners[3], const bool onPlane[3]) {
		for (int k = 0; k < 3; k++) {
			if (onPlane[k] && onPlane[(k + 1) % 3]) {
				onPlaneEdges.Append(indexes.Num() + k);
			}
		}
		for (int k = 0; k < 3; k++) {
			indexes.Append(NewIndex(corners[k]));
		}
	}

	void Finish(axList<axDrawVert> &outVerts, axList<int> &outIndexes) {
		outVerts = verts;
		outIndexes = indexes;
	}

	void CopyOnPlaneEdges(int *out) const {
		if (out) {
			for (int i = 0; i < onPlaneEdges.Num(); i++) {
				out[i] = onPlaneEdges[i];
			}
			out[onPlaneEdges.Num()] = -1;
		}
	}

private:
	const axList<axDrawVert> &oldVerts;
	int numSplits;
	int *remap;
	axList<axDrawVert> verts;
	axList<int> indexes;
	axList<int> onPlaneEdges;

	int NewIndex(int vertex) {
		if (vertex < 0) {
			return -1 - vertex;
		}
		if (remap[vertex] < 0) {
			remap[vertex] = verts.Append(oldVerts[vertex]);
		}
		return remap[vertex];
	}
};

// The side of every vertex, and one split vertex per edge whose ends lie
// strictly on opposite sides.
class axSurfaceCut {
public:
	axSurfaceCut(const axList<axDrawVert> &verts, const axList<axSurfaceEdge> &edges, const axPlane &plane,
				 float epsilon, int *sides, int *edgeSplits, axDrawVert *splits)
		: sides(sides), edgeSplits(edgeSplits), splits(splits), numSplits(0) {
		counts[0] = counts[1] = counts[2] = 0;
		for (int i = 0; i < verts.Num(); i++) {
			const float d = plane.Distance(verts[i].xyz);
			sides[i] = d > epsilon ? axPlane::SIDE_FRONT : d < -epsilon ? axPlane::SIDE_BACK : axPlane::SIDE_ON;
			counts[sides[i]]++;
		}
		if (!counts[axPlane::SIDE_FRONT] || !counts[axPlane::SIDE_BACK]) {
			return;
		}
		for (int i = 0; i < edges.Num(); i++) {
			edgeSplits[i] = -1;
			const int v0 = edges[i].verts[0];
			const int v1 = edges[i].verts[1];
			const bool opposite = (sides[v0] == axPlane::SIDE_FRONT && sides[v1] == axPlane::SIDE_BACK) ||
								  (sides[v0] == axPlane::SIDE_BACK && sides[v1] == axPlane::SIDE_FRONT);
			if (i == 0 || !opposite) {
				continue;
			}
			const float d0 = plane.Distance(verts[v0].xyz);
			const float d1 = plane.Distance(verts[v1].xyz);
			edgeSplits[i] = numSplits;
			splits[numSplits++] = LerpVert(verts[v0], verts[v1], d0 / (d0 - d1));
		}
	}

	int Count(int side) const { return counts[side]; }
	int NumSplits() const { return numSplits; }
	const axDrawVert *Splits() const { return splits; }

	// The triangle at position i: its corners and split vertices (as builder
	// vertices), whether each lies in the plane, and which edges are split.
	int Triangle(const axList<int> &indexes, const axList<int> &edgeIndexes, int i, int vertices[6], bool onPlane[6],
				 int triSides[3]) const {
		int splitEdges = 0;
		for (int k = 0; k < 3; k++) {
			vertices[k] = indexes[i + k];
			triSides[k] = sides[vertices[k]];
			onPlane[k] = triSides[k] == axPlane::SIDE_ON;
			const int split = edgeSplits[std::abs(edgeIndexes[i + k])];
			vertices[3 + k] = -1 - split;
			onPlane[3 + k] = true;
			if (split >= 0) {
				splitEdges |= 1 << k;
			}
		}
		return splitEdges;
	}

private:
	int *sides;
	int *edgeSplits;
	axDrawVert *splits;
	int numSplits;
	int counts[3];
};

// Whether the triangle of three vertices faces along the plane's normal:
// what decides a triangle, or a surface, lying in the plane.
bool FacesPlane(const axList<axDrawVert> &verts, int v0, int v1, int v2, const axPlane &plane) {
	const axVec3 &p0 = verts[v0].xyz;
	const axVec3 &p1 = verts[v1].xyz;
	const axVec3 &p2 = verts[v2].xyz;
	return !axMath::FloatSignBitSet((p1 - p0).Cross(p0 - p2) * plane.Normal());
}

void AddPieces(axSurfaceBuilder &builder, const axTrianglePieces &pieces, const int vertices[6],
			   const bool onPlane[6]) {
	for (int t = 0; t < pieces.count; t++) {
		int corners[3];
		bool on[3];
		for (int k = 0; k < 3; k++) {
			corners[k] = vertices[pieces.tris[t][k]];
			on[k] = onPlane[pieces.tris[t][k]];
		}
		builder.AddTriangle(corners, on);
	}
}

// The same pieces seen from the other side of the plane.
void FlipSides(const int sides[3], int flipped[3]) {
	for (int k = 0; k < 3; k++) {
		flipped[k] = sides[k] == axPlane::SIDE_FRONT  ? axPlane::SIDE_BACK
					 : sides[k] == axPlane::SIDE_BACK ? axPlane::SIDE_FRONT
													  : sides[k];
	}
}

}

bool axSurface::ClipInPlace(const axPlane &plane, float epsilon, bool keepOn) {
	if (indexes.Num() < 3) {
		return false;
	}
	axWorkScope scope;
	int *const sides = AX_WORK_ARRAY(scope, int, verts.Num());
	int *const edgeSplits = AX_WORK_ARRAY(scope, int, edges.Num());
	axDrawVert *const splits = AX_WORK_ARRAY(scope, axDrawVert, edges.Num());
	const axSurfaceCut cut(verts, edges, plane, epsilon, sides, edgeSplits, splits);

	if (!cut.Count(axPlane::SIDE_FRONT) && !cut.Count(axPlane::SIDE_BACK)) {
		if (!FacesPlane(verts, indexes[0], indexes[1], indexes[2], plane)) {
			Clear();
			return false;
		}
		return true;
	}
	if (!cut.Count(axPlane::SIDE_FRONT)) {
		Clear();
		return false;
	}
	if (!cut.Count(axPlane::SIDE_BACK)) {
		return true;
	}

	int *const remap = AX_WORK_ARRAY(scope, int, verts.Num());
	axSurfaceBuilder builder(verts, cut.Splits(), cut.NumSplits(), remap);
	for (int i = 0; i + 2 < indexes.Num(); i += 3) {
		int vertices[6];
		bool onPlane[6];
		int triSides[3];
		const int splitEdges = cut.Triangle(indexes, edgeIndexes, i, vertices, onPlane, triSides);
		if (splitEdges) {
			AddPieces(builder, FrontPieces(splitEdges, triSides), vertices, onPlane);
			continue;
		}
		// Uncut: kept when nothing of it is behind; one lying in the plane
		// only with keepOn and facing along the normal.
		if (triSides[0] == axPlane::SIDE_BACK || triSides[1] == axPlane::SIDE_BACK ||
			triSides[2] == axPlane::SIDE_BACK) {
			continue;
		}
		if (onPlane[0] && onPlane[1] && onPlane[2] &&
			(!keepOn || !FacesPlane(verts, vertices[0], vertices[1], vertices[2], plane))) {
			continue;
		}
		builder.AddTriangle(vertices, onPlane);
	}
	builder.Finish(verts, indexes);
	BuildEdgeIndexes();
	return true;
}

axPlaneSide axSurface::Split(const axPlane &plane, float epsilon, axSurface **front, axSurface **back,
							 int *frontOnPlaneEdges, int *backOnPlaneEdges) const {
	*front = *back = nullptr;
	axWorkScope scope;
	int *const sides = AX_WORK_ARRAY(scope, int, verts.Num());
	int *const edgeSplits = AX_WORK_ARRAY(scope, int, edges.Num());
	axDrawVert *const splits = AX_WORK_ARRAY(scope, axDrawVert, edges.Num());
	const axSurfaceCut cut(verts, edges, plane, epsilon, sides, edgeSplits, splits);

	if (!cut.Count(axPlane::SIDE_FRONT) && !cut.Count(axPlane::SIDE_BACK)) {
		if (indexes.Num() >= 3 && !FacesPlane(verts, indexes[0], indexes[1], indexes[2], plane)) {
			*back = new axSurface(*this);
			return axPlane::SIDE_BACK;
		}
		*front = new axSurface(*this);
		return axPlane::SIDE_FRONT;
	}
	if (!cut.Count(axPlane::SIDE_BACK)) {
		*front = new axSurface(*this);
		return axPlane::SIDE_FRONT;
	}
	if (!cut.Count(axPlane::SIDE_FRONT)) {
		*back = new axSurface(*this);
		return axPlane::SIDE_BACK;
	}

	int *const frontRemap = AX_WORK_ARRAY(scope, int, verts.Num());
	int *const backRemap = AX_WORK_ARRAY(scope, int, verts.Num());
	axSurfaceBuilder frontBuilder(verts, cut.Splits(), cut.NumSplits(), frontRemap);
	axSurfaceBuilder backBuilder(verts, cut.Splits(), cut.NumSplits(), backRemap);
	for (int i = 0; i + 2 < indexes.Num(); i += 3) {
		int vertices[6];
		bool onPlane[6];
		int triSides[3];
		const int splitEdges = cut.Triangle(indexes, edgeIndexes, i, vertices, onPlane, triSides);
		if (splitEdges) {
			int flipped[3];
			FlipSides(triSides, flipped);
			AddPieces(frontBuilder, FrontPieces(splitEdges, triSides), vertices, onPlane);
			AddPieces(backBuilder, FrontPieces(splitEdges, flipped), vertices, onPlane);
			continue;
		}
		bool toBack = triSides[0] == axPlane::SIDE_BACK || triSides[1] == axPlane::SIDE_BACK ||
					  triSides[2] == axPlane::SIDE_BACK;
		if (onPlane[0] && onPlane[1] && onPlane[2]) {
			toBack = !FacesPlane(verts, vertices[0], vertices[1], vertices[2], plane);
		}
		(toBack ? backBuilder : frontBuilder).AddTriangle(vertices, onPlane);
	}

	axSurface *f = new axSurface;
	axSurface *b = new axSurface;
	frontBuilder.Finish(f->verts, f->indexes);
	backBuilder.Finish(b->verts, b->indexes);
	f->BuildEdgeIndexes();
	b->BuildEdgeIndexes();
	frontBuilder.CopyOnPlaneEdges(frontOnPlaneEdges);
	backBuilder.CopyOnPlaneEdges(backOnPlaneEdges);
	*front = f;
	*back = b;
	return axPlane::SIDE_CROSS;
}
