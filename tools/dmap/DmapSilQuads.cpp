// The side walls of an optimised shadow volume above level 3: silhouette
// edges grouped into planes through the light, each edge's quad cut where
// the other edges of its plane cross it, twin pieces cancelled and the rest
// triangulated plane by plane.
#include <cmath>

#include "lib/core/Heap.h"
#include "lib/core/Lib.h"
#include "lib/core/List.h"
#include "tools/dmap/Dmap.h"
#include "tools/dmap/DmapShadowVolumeLocal.h"

namespace dmapShadow {

namespace {

// A normalised vector shorter than this came from a zero one.
constexpr float MIN_NORMAL_LENGTH = 0.9f;
constexpr float MIN_FRACTION = 0.0001f;
constexpr float MAX_FRACTION = 0.9999f;

const axVec3 &Pool(int index) {
	return state.uniqued[index];
}

void SetQuad(silQuad_t &q, int a, int b, int c, int d) {
	q.v[0] = a;
	q.v[1] = b;
	q.v[2] = c;
	q.v[3] = d;
}

// Where a quad's walk over its plane's edges stands: the edge it is at and
// how much of that edge's cutting is done.
enum splitStep_t { CUT_FIRST_END, CUT_SECOND_END, CUT_ALONG_EDGE, NEXT_EDGE };

struct splitWork_t {
	silQuad_t quad;
	silEdge_t *edge;
	splitStep_t step;
};

// The pieces still to be split, newest on top: a piece is finished, with all
// the pieces cut from it, before the quad it was cut from goes on, as a
// recursion would order them, however many edges a plane holds.
axList<splitWork_t> splitStack(256);

void PushPiece(const silQuad_t &piece, silEdge_t *start) {
	// A piece whose near edge has shrunk to a point is dropped.
	if (piece.v[0] == piece.v[1]) {
		return;
	}
	splitStack.Append({piece, start, CUT_FIRST_END});
}

// Cuts the quad at the ray through one end point p of the edge, the other
// end o on the negative side; true and the piece on the cut's far side when
// the ray crosses it.
bool CutAtEndPoint(silQuad_t &q, const axVec3 &p, const axVec3 &o, const axVec3 &n, silQuad_t &piece) {
	axVec3 c = Normalized(p.Cross(n));
	if (c.Length() < MIN_NORMAL_LENGTH) {
		// p lies at the light.
		return false;
	}
	if (o * c > 0.0f) {
		c = -c;
	}
	const int *i = q.v;
	const float d0 = c * Pool(i[0]);
	const float d1 = c * Pool(i[1]);
	const float d2 = c * Pool(i[2]);
	const float d3 = c * Pool(i[3]);
	const bool crossing = (d0 > SHADOW_EPSILON && d2 > SHADOW_EPSILON && d1 < -SHADOW_EPSILON && d3 < -SHADOW_EPSILON) ||
						  (d1 > SHADOW_EPSILON && d3 > SHADOW_EPSILON && d0 < -SHADOW_EPSILON && d2 < -SHADOW_EPSILON);
	if (!crossing) {
		return false;
	}
	const float f = d2 / (d2 - d3);
	if (f <= MIN_FRACTION || f >= MAX_FRACTION) {
		axLib::Error("Bad silQuad fraction");
	}
	const int a = FindUniqueVert(Pool(i[0]) * (1.0f - f) + Pool(i[1]) * f);
	const int b = FindUniqueVert(Pool(i[2]) * (1.0f - f) + Pool(i[3]) * f);
	if (d0 > SHADOW_EPSILON) {
		SetQuad(piece, i[0], a, i[2], b);
		SetQuad(q, a, i[1], b, i[3]);
	} else {
		SetQuad(piece, a, i[1], b, i[3]);
		SetQuad(q, i[0], a, i[2], b);
	}
	return true;
}

// Cuts the quad along the line of the edge; true and the far piece when the
// line crosses the quad's first ray and its second ray within the quad.
bool CutAlongEdge(silQuad_t &q, const silEdge_t &e, const axVec3 &n, silQuad_t &piece) {
	const axVec3 c = Normalized((Pool(e.vert2) - Pool(e.vert1)).Cross(n));
	const float d = c * Pool(e.vert2);
	const int *i = q.v;
	const float s0 = c * Pool(i[0]) - d;
	const float s2 = c * Pool(i[2]) - d;
	if (!((s0 >= SHADOW_EPSILON || s2 >= SHADOW_EPSILON) && (s0 <= -SHADOW_EPSILON || s2 <= -SHADOW_EPSILON))) {
		return false;
	}
	const float f = s0 / (s0 - s2);
	const int a = FindUniqueVert(Pool(i[0]) * (1.0f - f) + Pool(i[2]) * f);
	const float s1 = c * Pool(i[1]) - d;
	const float denominator = s1 - (c * Pool(i[3]) - d);
	const float g = denominator != 0.0f ? s1 / denominator : -1.0f;
	// A line that leaves through the far edge or runs along the second ray
	// cuts nothing; the first cut's vertex stays in the pool.
	if (!(g >= 0.0f && g <= 1.0f)) {
		return false;
	}
	const int b = FindUniqueVert(Pool(i[1]) * (1.0f - g) + Pool(i[3]) * g);
	SetQuad(piece, a, b, i[2], i[3]);
	SetQuad(q, i[0], i[1], a, b);
	return true;
}

void StoreQuad(silPlane_t &plane, const silQuad_t &q) {
	if (state.numSilQuads == MAX_SIL_QUADS) {
		axLib::Error("numSilQuads == MAX_SIL_QUADS");
	}
	silQuad_t &stored = state.silQuads[state.numSilQuads++];
	stored = q;
	stored.next = plane.fragmentedQuads;
	plane.fragmentedQuads = &stored;
}

// The edge's quad and every piece cut from it, stored in the plane; a piece
// is tested only against the edges after the one that cut it, never against
// the edge itself.
void SplitSilQuad(const silQuad_t &quad, silPlane_t &plane, silEdge_t *start, const silEdge_t *skip) {
	const axVec3 &n = plane.normal;
	splitStack.SetNum(0, false);
	PushPiece(quad, start);
	while (splitStack.Num() > 0) {
		splitWork_t &work = splitStack[splitStack.Num() - 1];
		while (work.edge && (work.edge == skip || work.edge->vert1 == work.edge->vert2)) {
			work.edge = work.edge->next;
		}
		if (!work.edge) {
			StoreQuad(plane, work.quad);
			splitStack.SetNum(splitStack.Num() - 1, false);
			continue;
		}
		silEdge_t *e = work.edge;
		silQuad_t piece;
		bool cut = false;
		switch (work.step) {
		case CUT_FIRST_END:
			work.step = CUT_SECOND_END;
			cut = CutAtEndPoint(work.quad, Pool(e->vert1), Pool(e->vert2), n, piece);
			break;
		case CUT_SECOND_END:
			work.step = CUT_ALONG_EDGE;
			cut = CutAtEndPoint(work.quad, Pool(e->vert2), Pool(e->vert1), n, piece);
			break;
		case CUT_ALONG_EDGE:
			work.step = NEXT_EDGE;
			cut = CutAlongEdge(work.quad, *e, n, piece);
			break;
		case NEXT_EDGE:
			work.step = CUT_FIRST_END;
			work.edge = e->next;
			break;
		}
		// The piece goes first; work may move when the stack grows.
		if (cut) {
			PushPiece(piece, e->next);
		}
	}
}

// Planes through the light, each holding the edges that lie in it.
void GroupSilEdgesByPlane() {
	state.numSilPlanes = 0;
	state.silPlanes = static_cast<silPlane_t *>(
		Mem_Alloc(static_cast<int>(sizeof(silPlane_t)) * (state.numSilEdges > 0 ? state.numSilEdges : 1)));
	for (int i = 0; i < state.numSilEdges; i++) {
		silEdge_t &edge = state.silEdges[i];
		if (edge.vert1 == edge.vert2) {
			continue;
		}
		const axVec3 &p1 = Pool(edge.vert1);
		const axVec3 &p2 = Pool(edge.vert2);
		const axVec3 normal = Normalized(p2.Cross(p1));
		// An edge pointing at the light spans no plane: its quad has no area
		// and it cuts no other.
		if (normal.Length() < MIN_NORMAL_LENGTH) {
			continue;
		}
		silPlane_t *plane = nullptr;
		for (int j = 0; j < state.numSilPlanes && !plane; j++) {
			const axVec3 &other = state.silPlanes[j].normal;
			if (std::fabs(p1 * other) < SHADOW_EPSILON && std::fabs(p2 * other) < SHADOW_EPSILON) {
				plane = &state.silPlanes[j];
			}
		}
		if (!plane) {
			plane = &state.silPlanes[state.numSilPlanes++];
			plane->normal = normal;
			plane->edges = nullptr;
			plane->fragmentedQuads = nullptr;
		}
		edge.next = plane->edges;
		plane->edges = &edge;
	}
}

// The two triangles of a quad on the group of the side its winding faces.
void AddQuadTris(const silQuad_t &q, const axVec3 &normal, triGroup_t groups[2]) {
	const axVec3 &p0 = Pool(q.v[0]);
	const axVec3 &p1 = Pool(q.v[1]);
	const axVec3 &p2 = Pool(q.v[2]);
	const axVec3 &p3 = Pool(q.v[3]);
	triGroup_t &group = groups[normal * (p3 - p0).Cross(p1 - p0) > 0.0f ? 0 : 1];
	const axVec3 corners[2][3] = {{p0, p1, p3}, {p2, p0, p3}};
	for (const auto &tri : corners) {
		dmapTri_t *t = NewTri();
		for (int k = 0; k < 3; k++) {
			t->v[k].xyz = tri[k];
		}
		t->next = group.triList;
		group.triList = t;
	}
}

bool HasTwin(const silQuad_t &q, const silQuad_t *list) {
	for (const silQuad_t *r = list; r; r = r->next) {
		if (r != &q && r->v[1] == q.v[0] && r->v[0] == q.v[1]) {
			return true;
		}
	}
	return false;
}

}  // namespace

void FragmentSilQuads() {
	state.numSilQuads = 0;
	GroupSilEdgesByPlane();
	for (int i = 0; i < state.numSilPlanes; i++) {
		silPlane_t &plane = state.silPlanes[i];
		for (silEdge_t *e = plane.edges; e; e = e->next) {
			if (e->vert1 == e->vert2) {
				axLib::Error("FragmentSilQuads: degenerate edge");
			}
			silQuad_t quad;
			SetQuad(quad, e->vert1, e->vert2, e->vert1 + state.firstProjectedVert, e->vert2 + state.firstProjectedVert);
			SplitSilQuad(quad, plane, plane.edges, e);
		}
	}
}

void TriangulateSilPlanes() {
	for (int i = 0; i < state.numSilPlanes; i++) {
		const silPlane_t &plane = state.silPlanes[i];
		triGroup_t groups[2] = {};
		groups[0].planeNum = FindFloatPlane(axPlane(plane.normal, 0.0f));
		groups[1].planeNum = FindFloatPlane(axPlane(-plane.normal, -0.0f));
		for (const silQuad_t *q = plane.fragmentedQuads; q; q = q->next) {
			if (!HasTwin(*q, plane.fragmentedQuads)) {
				AddQuadTris(*q, plane.normal, groups);
			}
		}
		for (triGroup_t &group : groups) {
			if (!group.triList) {
				continue;
			}
			if (dmapState.shadowOptLevel == 5) {
				OptimizeAreaGroups(&group);
			}
			for (const dmapTri_t *t = group.triList; t; t = t->next) {
				for (int k = 0; k < 3; k++) {
					if (state.numRetIndexes == state.maxRetIndexes) {
						axLib::Error("maxRetIndexes exceeded");
					}
					AppendRetIndex(FindUniqueVert(t->v[k].xyz));
				}
			}
			DeleteTriList(group.triList);
			group.triList = nullptr;
		}
	}
	Mem_Free(state.silPlanes);
	state.silPlanes = nullptr;
	state.numSilPlanes = 0;
}

} // namespace dmapShadow
