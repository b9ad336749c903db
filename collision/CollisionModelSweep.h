// The pieces the translation, rotation and position tests share.
#ifndef VORN3_COLLISION_COLLISIONMODELSWEEP_H
#define VORN3_COLLISION_COLLISIONMODELSWEEP_H

#include <cstdint>
#include <cstring>

#include "collision/CollisionModelManagerLocal.h"

// Shared pieces of the translation, rotation and position tests.

// Rotated means any component differs from the identity's; the world is
// handed the identity itself.
inline bool CM_IsRotated(const axMat3 &axis) {
	if (&axis == &axMat3::identity) {
		return false;
	}
	for (int i = 0; i < 3; i++) {
		for (int j = 0; j < 3; j++) {
			if (axis[i][j] != axMat3::identity[i][j]) {
				return true;
			}
		}
	}
	return false;
}

// Every byte of a result to zero, as memset would, in plain stores: a
// memset of the result's size becomes a string instruction whose start-up
// costs more than the clear itself, on every query.
inline void CM_ClearTrace(axTraceResult *trace) {
	// Whole words, then the bytes a 32-bit processor's result leaves after them.
	constexpr std::size_t WORDS = sizeof(axTraceResult) / sizeof(uint64_t) * sizeof(uint64_t);
	constexpr std::size_t TAIL = sizeof(axTraceResult) - WORDS;
	unsigned char *bytes = reinterpret_cast<unsigned char *>(trace);
	const uint64_t zero = 0;
#pragma GCC unroll 16
	for (std::size_t i = 0; i < WORDS; i += sizeof(zero)) {
		std::memcpy(bytes + i, &zero, sizeof(zero));
	}
	if constexpr (TAIL > 0) {
		std::memcpy(bytes + WORDS, &zero, TAIL);
	}
}

// A trace model with no extent on any axis is traced as a point.
inline bool CM_TrmIsPoint(const axTraceModel *trm) {
	return !trm || (trm->bounds[1][0] - trm->bounds[0][0] <= 0.0f && trm->bounds[1][1] - trm->bounds[0][1] <= 0.0f &&
					trm->bounds[1][2] - trm->bounds[0][2] <= 0.0f);
}

// The ray from start along dir as a Pluecker line.
inline void CM_RayPluecker(axPluecker &pl, const axVec3 &start, const axVec3 &dir) {
	pl[0] = start.x * dir.y - start.y * dir.x;
	pl[1] = start.x * dir.z - start.z * dir.x;
	pl[2] = -dir.x;
	pl[3] = start.y * dir.z - start.z * dir.y;
	pl[4] = -dir.z;
	pl[5] = dir.y;
}

// 1 when the permuted product is negative (sign bit set, -0 included).
inline uint32_t CM_SideBit(const axPluecker &a, const axPluecker &b) {
	return axMath::FloatSignBitSet(a.PermutedInnerProduct(b)) ? 1u : 0u;
}

// The bit of a shape feature in the 32-bit side caches. Shape edges are
// numbered 1 to 32; bit 0 belongs to no edge, so edge 32 takes it.
inline int CM_CacheBit(int featureNum) {
	return featureNum & 31;
}

enum { CM_SIDE_FRONT = 0, CM_SIDE_BACK = 1, CM_SIDE_CROSS = 2 };

// The side of a bounds against a plane by its centre and projected radius.
inline int CM_BoundsPlaneSide(const axBounds &bounds, const axPlane &plane, float epsilon) {
	const axVec3 center = (bounds[0] + bounds[1]) * 0.5f;
	const axVec3 half = bounds[1] - center;
	const float r = axMath::Fabs(half.x * plane.a) + axMath::Fabs(half.y * plane.b) + axMath::Fabs(half.z * plane.c);
	const float m = plane.Distance(center);
	if (m - r > epsilon) {
		return CM_SIDE_FRONT;
	}
	if (m + r < -epsilon) {
		return CM_SIDE_BACK;
	}
	return CM_SIDE_CROSS;
}

// Disjoint on some axis; touching counts as overlapping.
inline bool CM_BoundsDisjoint(const axBounds &a, const axBounds &b) {
	for (int i = 0; i < 3; i++) {
		if (a[0][i] > b[1][i] || a[1][i] < b[0][i]) {
			return true;
		}
	}
	return false;
}

// Disjoint or touching on some axis.
inline bool CM_BoundsDisjointStrict(const axBounds &a, const axBounds &b) {
	for (int i = 0; i < 3; i++) {
		if (a[0][i] >= b[1][i] || a[1][i] <= b[0][i]) {
			return true;
		}
	}
	return false;
}

// The segment's bounds miss the bounds on some axis; touching counts as
// meeting.
inline bool CM_SegmentOutsideBounds(const axVec3 &a, const axVec3 &b, const axBounds &bounds) {
	for (int i = 0; i < 3; i++) {
		if ((a[i] < bounds[0][i] && b[i] < bounds[0][i]) || (a[i] > bounds[1][i] && b[i] > bounds[1][i])) {
			return true;
		}
	}
	return false;
}

// The distance of the bounds from the plane: 0 when they straddle it,
// else that of the nearest corner.
inline float CM_BoundsPlaneDistance(const axBounds &bounds, const axPlane &plane) {
	const axVec3 center = (bounds[0] + bounds[1]) * 0.5f;
	const axVec3 half = bounds[1] - center;
	const float d1 = plane.Distance(center);
	const float d2 = axMath::Fabs(half.x * plane.a) + axMath::Fabs(half.y * plane.b) + axMath::Fabs(half.z * plane.c);
	if (d1 - d2 > 0.0f) {
		return d1 - d2;
	}
	if (d1 + d2 < 0.0f) {
		return d1 + d2;
	}
	return 0.0f;
}

// Whether a polygon of the walk is new to this query, of its contents and
// within its bounds (touching meets a translation, not a turn or a position
// test); stamps it as met. The walk asks before the polygon's own tests, so
// the many polygons it passes by cost no call. touchingMeets is the walk's:
// whether the query is a translation.
inline bool CM_PolygonMayMeet(cmPolygon_t *poly, const cmSweep_t *sweep, int stamp, bool touchingMeets) {
	if (poly->checkCount == stamp) {
		return false;
	}
	poly->checkCount = stamp;
	if (!(poly->contents & sweep->contents)) {
		return false;
	}
	return touchingMeets ? !CM_BoundsDisjoint(sweep->bounds, poly->bounds)
						 : !CM_BoundsDisjointStrict(poly->bounds, sweep->bounds);
}

inline const axVec3 &CM_PolygonFirstVertex(const cmModel_t *model, int edgeNum) {
	return model->vertices[CM_EdgeFirstVertex(model->edges[CM_Abs(edgeNum)], edgeNum)].p;
}

// Clears the side caches of the polygon's edges and of the entries' first
// vertices not met yet in this query; f gets each entry's first vertex and
// index.
template <class F> void CM_ResetPolygonEdgeSides(cmSweep_t *sweep, const cmPolygon_t *poly, int stamp, F &&f) {
	cmModel_t *model = sweep->model;
	for (int i = 0; i < poly->numEdges; i++) {
		const int edgeNum = poly->edges[i];
		cmEdge_t &edge = model->edges[CM_Abs(edgeNum)];
		if (edge.checkCount != stamp) {
			edge.sideSet = 0;
		}
		cmVertex_t &v = model->vertices[CM_EdgeFirstVertex(edge, edgeNum)];
		if (v.checkCount != stamp) {
			v.sideSet = 0;
		}
		f(v, i);
	}
}

// The shape edge's line, made when first needed (the rotation's edges).
inline const axPluecker &CM_ShapeEdgeLine(const cmSweep_t *sweep, cmSweepEdge_t &edge) {
	if (!edge.lineSet) {
		edge.start = sweep->vertices[edge.vertexNum[0]].p;
		edge.end = sweep->vertices[edge.vertexNum[1]].p;
		edge.pl.FromLine(edge.start, edge.end);
		edge.lineSet = true;
	}
	return edge.pl;
}

// Works out whether a turn's axis passes through its convex shape: a face
// turned against the axis with the axis inside all its edges.
void CM_FindAxisIntersectsTrm(cmSweep_t *sweep);

// Whether a turn's axis passes through its convex shape, worked out when a
// test first asks: the shape's vertices and faces are placed for good.
inline bool CM_AxisIntersectsTrm(cmSweep_t *sweep) {
	if (!sweep->axisIntersectsTrmSet) {
		CM_FindAxisIntersectsTrm(sweep);
	}
	return sweep->axisIntersectsTrm;
}

// The line of the polygon's edge entry i into its cache.
inline void CM_CachePolygonEdgeLine(cmSweep_t *sweep, const cmPolygon_t *poly, int i) {
	const cmModel_t *model = sweep->model;
	const cmEdge_t &edge = model->edges[CM_Abs(poly->edges[i])];
	sweep->edgePlueckerCache[i].FromLine(model->vertices[edge.vertexNum[0]].p, model->vertices[edge.vertexNum[1]].p);
}

// The line of the polygon's edge entry i, made once per polygon when a test
// first needs it (edgeLinesMade cleared for each polygon tested).
inline const axPluecker &CM_PolygonEdgeLine(cmSweep_t *sweep, const cmPolygon_t *poly, int i) {
	const uint64_t bit = uint64_t(1) << i;
	if (!(sweep->edgeLinesMade & bit)) {
		CM_CachePolygonEdgeLine(sweep, poly, i);
		sweep->edgeLinesMade |= bit;
	}
	return sweep->edgePlueckerCache[i];
}

// Each vertex of the polygon's external edges not met yet in this query and
// inside the sweep bounds, once: f (vertex number, index of the polygon
// edge entry's vertex cache, i or i + 1). Stamps the edges and vertices.
template <class F> void CM_ForEachPolygonModelVertex(cmSweep_t *sweep, const cmPolygon_t *poly, int stamp, F &&f) {
	cmModel_t *model = sweep->model;
	for (int i = 0; i < poly->numEdges; i++) {
		const int edgeNum = poly->edges[i];
		cmEdge_t &edge = model->edges[CM_Abs(edgeNum)];
		if (edge.checkCount == stamp) {
			continue;
		}
		edge.checkCount = stamp;
		if (edge.internal) {
			continue;
		}
		for (int k = 0; k < 2; k++) {
			const int vertexNum = edge.vertexNum[k ^ (edgeNum < 0 ? 1 : 0)];
			cmVertex_t &v = model->vertices[vertexNum];
			if (v.checkCount == stamp) {
				continue;
			}
			v.checkCount = stamp;
			if (sweep->bounds.ContainsPoint(v.p)) {
				f(vertexNum, i + k);
			}
		}
	}
}

// A vector's three floats in the lanes of one (the fourth lane is never
// read): its three sums in one operation where the processor has the
// lanes, each lane's taken in the order the vector's own are. Passed by
// reference only, as the targets without such registers call them.
typedef float cmLanes4_t __attribute__((vector_size(16)));
// The lanes' bits.
typedef int32_t cmLanes4i_t __attribute__((vector_size(16)));

// The magnitudes, as std::fabs gives them: the sign bits cleared.
[[gnu::always_inline]] inline void CM_LanesFabs(cmLanes4_t &v) {
	v = (cmLanes4_t)((cmLanes4i_t)v & 0x7fffffff);
}

// A matrix's rows.
struct cmLanesMat_t {
	cmLanes4_t r[3];
};

[[gnu::always_inline]] inline void CM_ToLanes(cmLanes4_t &out, const axVec3 &v) {
	out = cmLanes4_t{ v.x, v.y, v.z, 0.0f };
}

[[gnu::always_inline]] inline void CM_ToLanes(cmLanesMat_t &out, const axMat3 &m) {
	for (int i = 0; i < 3; i++) {
		CM_ToLanes(out.r[i], m[i]);
	}
}

[[gnu::always_inline]] inline void CM_FromLanes(axVec3 &out, const cmLanes4_t &v) {
	out.Set(v[0], v[1], v[2]);
}

// v * m, as the row vector times the matrix sums it.
[[gnu::always_inline]] inline void CM_LanesTimes(cmLanes4_t &v, const cmLanesMat_t &m) {
	v = v[0] * m.r[0] + v[1] * m.r[1] + v[2] * m.r[2];
}

// How far a ball of the radius round a point of the shape reaches along each
// world axis, the shape turned by axis: the radius times its rows' sizes.
[[gnu::always_inline]] inline void CM_TurnedReach(cmLanes4_t &out, const axMat3 &axis, float radius) {
	cmLanesMat_t rows;
	CM_ToLanes(rows, axis);
	for (int i = 0; i < 3; i++) {
		CM_LanesFabs(rows.r[i]);
	}
	out = radius * (rows.r[0] + rows.r[1] + rows.r[2]);
}

// The bounds joined with the point, as axBounds::AddPoint joins it.
[[gnu::always_inline]] inline void CM_LanesAddPoint(cmLanes4_t &lo, cmLanes4_t &hi, const cmLanes4_t &p) {
	lo = p < lo ? p : lo;
	hi = p > hi ? p : hi;
}

// The bounds joined with b, as axBounds::AddBounds joins them.
[[gnu::always_inline]] inline void CM_LanesAddBounds(cmLanes4_t &lo, cmLanes4_t &hi, const axBounds &b) {
	cmLanes4_t blo, bhi;
	CM_ToLanes(blo, b[0]);
	CM_ToLanes(bhi, b[1]);
	lo = blo < lo ? blo : lo;
	hi = bhi > hi ? bhi : hi;
}

// The fields every query starts its sweep record with.
void CM_InitSweep(cmSweep_t *sweep);
// Copies the trace model's edges and its faces' edges into the sweep record;
// the query places the vertices and the faces' normals from the trace
// model's own and marks what it uses. key is 0, or one the query has found
// the trace model's contents to answer to (ShrunkAtStart's): the same trace
// model under the same key has the edges and faces copied last time.
void CM_SetupSweepTopology(cmSweep_t *sweep, const axTraceModel *trm, uint64_t key);
// The trace model's counts and convexity, which every query's sweep takes.
inline void CM_SetupSweepCounts(cmSweep_t *sweep, const axTraceModel *trm) {
	sweep->numVerts = trm->numVerts;
	sweep->numEdges = trm->numEdges;
	sweep->numPolys = trm->numPolys;
	sweep->isConvex = trm->isConvex;
}

// The bounds of the trace model's vertices in its own frame, and how far its
// centre of mass lies inside them along the nearest axis (negative or NaN
// outside).
void CM_MakeShapeBounds(const axTraceModel &trm, axBounds &bounds, float &inner);
// A translation's guide planes along the move, and the used vertices'
// greatest distance from plane 1 or 2, worked out when first asked.
void CM_MakeGuides(cmSweep_t *sweep);
float CM_GuideDistance(cmSweep_t *sweep, int plane);
// A translation's used shape faces' planes through their placed vertices.
void CM_FitShapePlanes(cmSweep_t *sweep);
// Whether the bounds lie beyond the turn's guide plane across its axis
// through the shape's centre, by more than the vertices' greatest distance
// from it; the plane made and the vertices taken as far as the answer needs.
bool CM_BeyondTurnGuide(cmSweep_t *sweep, const axBounds &bounds);
// A turn's shape face normals turned by its plane frames and their planes
// through the placed vertices.
void CM_TurnShapePlanes(cmSweep_t *sweep);
// A turn's shape edges, their ends, marks and arcs, made when a test first
// needs them: the polygon under a body turning on the floor mostly has no
// edge a shape edge can meet.
void CM_MakeTurnEdges(cmSweep_t *sweep);
inline void CM_TurnEdges(cmSweep_t *sweep) {
	if (!sweep->turnEdgesMade) {
		CM_MakeTurnEdges(sweep);
	}
}
// Moves the trace's contact from model space to world space.
void CM_ContactToWorld(axContactInfo &c, const axVec3 &modelOrigin, const axMat3 &modelAxis, bool modelRotated);
// The polygon's number as contacts carry it.
inline int CM_PolygonFeature(const cmPolygon_t *p) {
	return p->number;
}

#endif
