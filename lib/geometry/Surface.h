// axSurface, triangles over render vertices with the edges between them.
#ifndef VORN3_LIB_GEOMETRY_SURFACE_H
#define VORN3_LIB_GEOMETRY_SURFACE_H

#include "lib/core/List.h"
#include "lib/geometry/DrawVert.h"
#include "lib/geometry/PlaneSide.h"
#include "lib/math/Plane.h"

// An edge between two vertices, lower index first, and the triangles (as
// index positions) that run along it from lower to higher and back; -1
// while there is none.
struct axSurfaceEdge {
	int verts[2];
	int tris[2];
};

// Triangles over render vertices, with the edges between them. A triangle is
// named by the position of its first index (0, 3, 6 ...). Edge 0 is a
// placeholder; edgeIndexes holds, for every index position, the signed
// number of the edge from that vertex to the next one of its triangle,
// positive when it runs from the lower to the higher vertex.
class axSurface {
public:
	axSurface() = default;
	// The triangles over the vertices, with their edges.
	axSurface(const axDrawVert *vertices, int numVertices, const int *triIndexes, int numIndexes);

	int GetNumVertices() const { return verts.Num(); }
	const axDrawVert &operator[](int index) const { return verts[index]; }
	axDrawVert &operator[](int index) { return verts[index]; }
	int GetNumIndexes() const { return indexes.Num(); }
	int GetIndex(int position) const { return indexes[position]; }
	int GetNumEdges() const { return edges.Num(); }
	const axSurfaceEdge &GetEdge(int index) const { return edges[index]; }
	int GetEdgeIndex(int position) const { return edgeIndexes[position]; }

	// Empties all four lists.
	void Clear();
	void BuildEdgeIndexes();
	// The signed number of the edge from a to b, 0 when there is none.
	int FindEdge(int a, int b) const;

	// scale is the fraction of dir to the hit nearest the start (behind it
	// too); false when no triangle is hit or a candidate is degenerate.
	bool RayIntersection(const axVec3 &start, const axVec3 &dir, float &scale, bool backFaceCull) const;
	bool LineIntersection(const axVec3 &start, const axVec3 &end) const;

	// New surfaces for the parts in front of and behind the plane. The
	// on-plane arrays, when given, receive the index positions where each
	// side's edges in the plane start, ended by -1.
	axPlaneSide Split(const axPlane &plane, float epsilon, axSurface **front, axSurface **back,
					  int *frontOnPlaneEdges = nullptr, int *backOnPlaneEdges = nullptr) const;
	// Keeps the part in front of the plane; false when nothing remains.
	bool ClipInPlace(const axPlane &plane, float epsilon, bool keepOn);

	bool IsConnected() const;
	bool IsClosed() const;
	bool IsPolytope(float epsilon) const;
	float PlaneDistance(const axPlane &plane) const;
	axPlaneSide PlaneSide(const axPlane &plane, float epsilon) const;

protected:
	axList<axDrawVert> verts;
	axList<int> indexes;
	axList<axSurfaceEdge> edges;
	axList<int> edgeIndexes;

	// The unit normal (p0 - p1) x (p2 - p1) of the triangle at a position,
	// snapped onto an axis when it is axial; false when it has no length.
	bool TriangleNormal(int position, axVec3 &normal) const;
};

#endif
