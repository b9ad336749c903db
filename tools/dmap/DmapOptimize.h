// The triangle optimiser's planar graph and its steps.
#ifndef VORN3_TOOLS_DMAP_DMAPOPTIMIZE_H
#define VORN3_TOOLS_DMAP_DMAPOPTIMIZE_H

#include "lib/math/Math.h"
#include "tools/dmap/Dmap.h"

// The triangle optimiser's planar graph, living only while one group is
// optimised: vertices at distinct projected positions, the edges between
// them and the candidate triangles they enclose.
struct optEdge_t;
struct optTri_t;

struct optVertex_t {
	axDrawVert v;
	axVec3 pv; // x, y in the group's projection axes; z = 0
	optEdge_t *edges;
	optVertex_t *islandLink;
	bool emitted;
};

// In the lists of both end points: through nextOfA for vertA's, nextOfB
// for vertB's.
struct optEdge_t {
	optVertex_t *vertA;
	optVertex_t *vertB;
	optEdge_t *islandLink;
	optTri_t *frontTri;
	optTri_t *backTri;
	optEdge_t *nextOfA;
	optEdge_t *nextOfB;
};

struct optTri_t {
	optTri_t *next;
	axVec3 midpoint;
	optVertex_t *v[3]; // counter-clockwise in the projection
	bool filled;       // the midpoint lies in one of the group's input triangles
};

struct optIsland_t {
	triGroup_t *group;
	optVertex_t *verts;
	optEdge_t *edges;
	optTri_t *tris;
};

// A distinct vertex pair of the input triangle outlines.
struct optInputEdge_t {
	optVertex_t *a;
	optVertex_t *b;
};

constexpr int MAX_OPT_VERTEXES = 65536;
constexpr int MAX_OPT_EDGES = 262144;
extern optVertex_t optVerts[MAX_OPT_VERTEXES];
extern int numOptVerts;
extern optEdge_t optEdges[MAX_OPT_EDGES];
extern int numOptEdges;
extern axBounds optBounds;

optVertex_t *LookupOptVertex(const axDrawVert &v, const triGroup_t *group);

// Whether the edge ends at v, and the edge after it in v's list.
inline bool EdgeEndsAt(const optEdge_t *e, const optVertex_t *v) {
	return e->vertA == v || e->vertB == v;
}
inline optEdge_t *NextEdgeOfVert(const optEdge_t *e, const optVertex_t *v) {
	return e->vertA == v ? e->nextOfA : e->nextOfB;
}
inline optVertex_t *OtherEnd(const optEdge_t *e, const optVertex_t *v) {
	return e->vertA == v ? e->vertB : e->vertA;
}

// (B - A) x (P - A) in the projection.
inline float OptCross(const optVertex_t *a, const optVertex_t *b, const optVertex_t *p) {
	return (b->pv.x - a->pv.x) * (p->pv.y - a->pv.y) - (b->pv.y - a->pv.y) * (p->pv.x - a->pv.x);
}
// Strictly left of A->B by all three corners of (A, B, P): the triangle is
// strictly counter-clockwise.
inline bool IsTriangleCCW(const optVertex_t *a, const optVertex_t *b, const optVertex_t *p) {
	return OptCross(a, b, p) > 0.0f && OptCross(b, p, a) > 0.0f && OptCross(p, a, b) > 0.0f;
}
inline bool IsTriangleCW(const optVertex_t *a, const optVertex_t *b, const optVertex_t *p) {
	return OptCross(a, b, p) < 0.0f && OptCross(b, p, a) < 0.0f && OptCross(p, a, b) < 0.0f;
}

// Length as the optimiser measures it: len^2 times its inverse square root.
inline float OptLength(float lengthSqr) {
	return lengthSqr > 0.0f ? lengthSqr * axMath::InvSqrt(lengthSqr) : 0.0f;
}

// Segment P1P2 against the line and segment L1L2.
bool SegmentsTouch(const optVertex_t *l1, const optVertex_t *l2, const optVertex_t *p1, const optVertex_t *p2);
void SplitCrossingEdges(const triGroup_t *group, const optInputEdge_t *inputEdges, int numInputEdges);
void AddOptEdgeOnce(optVertex_t *a, optVertex_t *b);
void FillInteriorEdges(optIsland_t *island);
// Whether the island's edge keeps the interior edge A-B out: it joins A and
// B already, overlaps it on their line or crosses it.
bool InteriorEdgeBlocks(const optEdge_t *e, const optVertex_t *a, const optVertex_t *b);
bool AddInteriorEdgeIfClear(optIsland_t *island, optVertex_t *a, optVertex_t *b);
// A new edge A-B at the head of the island's and both ends' lists.
optEdge_t *AddIslandEdge(optIsland_t *island, optVertex_t *a, optVertex_t *b);
void BuildOptTriangles(optIsland_t *island);
void FreeOptTriangles(optIsland_t *island);
void LinkTriToEdge(optTri_t *tri, optEdge_t *edge);
void RemoveIfColinear(optVertex_t *v, optIsland_t *island);
void RemoveEdgeFromVert(optEdge_t *edge, optVertex_t *v);
void RemoveEdgeFromIsland(optEdge_t *edge, optIsland_t *island);

// The debug view under the "draw" option: the island's vertices and edges
// over a cleared view, the edges made from table index firstEdge on, the
// filled candidate triangles. Nothing is drawn without a view.
void DrawOptIsland(const optIsland_t *island);
void DrawOptEdgesFrom(int firstEdge);
void DrawOptTriangles(const optIsland_t *island);

#endif
