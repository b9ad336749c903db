// The optimiser's edges: splitting where they cross, filling the interior
// and building the triangles they enclose.
#include <cstring>

#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "lib/core/Lib.h"
#include "lib/core/WorkMemory.h"
#include "lib/math/Math.h"
#include "tools/dmap/DmapOptimize.h"

namespace {

// One vertex of an input edge's split list, newest first.
struct optSplit_t {
	optSplit_t *next;
	optVertex_t *v;
};

// Multiplies all three components; it is a planar dot product because projected positions have z =
// 0.
float Dot2(const axVec3 &a, const axVec3 &b) {
	return a * b;
}

// Links the edge to its two ends but to no island; AddIslandEdge does that as well.
optEdge_t *NewOptEdge(optVertex_t *a, optVertex_t *b) {
	// Tested before the slot is taken, as index MAX_OPT_EDGES lies past the table's end.
	// RemoveEdge gives no slot back, so the limit counts edges made, not edges still linked.
	if (numOptEdges == MAX_OPT_EDGES) {
		axLib::Error("MAX_OPT_EDGES");
	}
	optEdge_t *e = &optEdges[numOptEdges++];
	std::memset(e, 0, sizeof(*e));
	e->vertA = a;
	e->vertB = b;
	e->nextOfA = a->edges;
	a->edges = e;
	e->nextOfB = b->edges;
	b->edges = e;
	return e;
}

// The crossing point of the two edges as a render vertex between a1 and b1.
axDrawVert CrossingVertex(const optVertex_t *a1, const optVertex_t *b1, float t) {
	axDrawVert v;
	// The fields that are not interpolated below stay zero. Only the first edge's ends are
	// blended; the second edge's attributes at the same place play no part.
	std::memset(&v, 0, sizeof(v));
	v.xyz = a1->v.xyz * (1.0f - t) + b1->v.xyz * t;
	v.st = a1->v.st * (1.0f - t) + b1->v.st * t;
	v.normal = a1->v.normal * (1.0f - t) + b1->v.normal * t;
	// Blending shortens a normal: two unit normals at right angles give length 0.71 at t = 0.5.
	// Opposite ones can cancel to zero, which is left as it is.
	const float lengthSqr = v.normal.LengthSqr();
	if (lengthSqr > 0.0f) {
		v.normal *= axMath::InvSqrt(lengthSqr);
	}
	return v;
}

// The node belongs to the list until SplitCrossingEdges copies the vertex out and frees it.
optSplit_t *PushSplit(optSplit_t *list, optVertex_t *v) {
	optSplit_t *s = static_cast<optSplit_t *>(Mem_Alloc(sizeof(optSplit_t)));
	s->v = v;
	s->next = list;
	return s;
}

void PushEdgeOnIsland(optEdge_t *e, optIsland_t *island) {
	e->islandLink = island->edges;
	island->edges = e;
}

} // namespace

optEdge_t *AddIslandEdge(optIsland_t *island, optVertex_t *a, optVertex_t *b) {
	optEdge_t *e = NewOptEdge(a, b);
	PushEdgeOnIsland(e, island);
	return e;
}

namespace {

// Puts a removed edge back at the head of the island's and its ends' lists.
void RestoreEdge(optEdge_t *e, optIsland_t *island) {
	PushEdgeOnIsland(e, island);
	e->nextOfA = e->vertA->edges;
	e->vertA->edges = e;
	e->nextOfB = e->vertB->edges;
	e->vertB->edges = e;
}

// Only unlinks: the edge keeps its ends and its place in the table, which is what lets RestoreEdge
// bring it back.
void RemoveEdge(optEdge_t *e, optIsland_t *island) {
	RemoveEdgeFromVert(e, e->vertA);
	RemoveEdgeFromVert(e, e->vertB);
	RemoveEdgeFromIsland(e, island);
}

// Whether the midpoint lies inside or on one of the group's input triangles.
bool MidpointFilled(const axVec3 &m, const triGroup_t *group) {
	// Positive when m lies left of p->q. All three signs must be non-negative, so an input
	// triangle that runs clockwise in the projection never counts.
	auto cross = [&m](const optVertex_t *p, const optVertex_t *q) {
		return (p->pv.x - m.x) * (q->pv.y - m.y) - (p->pv.y - m.y) * (q->pv.x - m.x);
	};
	for (const dmapTri_t *tri = group->triList; tri != nullptr; tri = tri->next) {
		const optVertex_t *p0 = tri->optVerts[0];
		const optVertex_t *p1 = tri->optVerts[1];
		const optVertex_t *p2 = tri->optVerts[2];
		if (cross(p0, p1) >= 0.0f && cross(p1, p2) >= 0.0f && cross(p2, p0) >= 0.0f) {
			return true;
		}
	}
	return false;
}

// Makes the triangle v, a, b from two edges that meet at v. The corners must be counter-clockwise,
// since LinkTriToEdge tells an edge's sides apart by their order.
void CreateOptTri(optVertex_t *v, optEdge_t *e1, optEdge_t *e2, optIsland_t *island) {
	if (!EdgeEndsAt(e1, v) || !EdgeEndsAt(e2, v)) {
		axLib::Error("CreateOptTri: mislinked edge");
	}
	optVertex_t *a = OtherEnd(e1, v);
	optVertex_t *b = OtherEnd(e2, v);
	if (!IsTriangleCCW(v, a, b)) {
		axLib::Error("CreateOptTri: invalid");
	}
	optEdge_t *opposite = nullptr;
	for (optEdge_t *e = a->edges; e != nullptr; e = NextEdgeOfVert(e, a)) {
		if (!EdgeEndsAt(e, a)) {
			axLib::Error("BuildOptTriangles: mislinked edge");
		}
		if (e != e1 && EdgeEndsAt(e, b)) {
			opposite = e;
			break;
		}
	}
	// Neighbouring edges round v need not enclose anything: without an edge joining a and b there
	// is no triangle, only a warning.
	if (opposite == nullptr) {
		axLib::common->Printf("Warning: BuildOptTriangles: couldn't locate opposite\n");
		return;
	}
	optTri_t *tri = static_cast<optTri_t *>(Mem_AllocZeroed(sizeof(optTri_t)));
	tri->v[0] = v;
	tri->v[1] = a;
	tri->v[2] = b;
	tri->midpoint.x = (v->pv.x + a->pv.x + b->pv.x) * 0.33333334f;
	tri->midpoint.y = (v->pv.y + a->pv.y + b->pv.y) * 0.33333334f;
	tri->midpoint.z = (v->pv.z + a->pv.z + b->pv.z) * 0.33333334f;
	tri->next = island->tris;
	island->tris = tri;
	tri->filled = MidpointFilled(tri->midpoint, island->group);
	LinkTriToEdge(tri, e1);
	LinkTriToEdge(tri, e2);
	LinkTriToEdge(tri, opposite);
}

} // namespace

bool SegmentsTouch(const optVertex_t *l1, const optVertex_t *l2, const optVertex_t *p1, const optVertex_t *p2) {
	// Both points on the line: compare positions along it. s is measured from l1 and e from l2, so
	// all <= 0 puts P1P2 before l1 and all >= 0 puts it past l2. Meeting end to end is no touch;
	// with L from 0 to 10 and P from 10 to 15, s is 100 and 150, e is 0 and 50, and the answer is
	// false.
	if (OptCross(l1, l2, p1) == 0.0f && OptCross(l1, l2, p2) == 0.0f) {
		const axVec3 d = l2->pv - l1->pv;
		const float s1 = Dot2(d, p1->pv - l1->pv);
		const float e1 = Dot2(d, p1->pv - l2->pv);
		const float s2 = Dot2(d, p2->pv - l1->pv);
		const float e2 = Dot2(d, p2->pv - l2->pv);
		if (s1 <= 0.0f && s2 <= 0.0f && e1 <= 0.0f && e2 <= 0.0f) {
			return false;
		}
		if (s1 >= 0.0f && s2 >= 0.0f && e1 >= 0.0f && e2 >= 0.0f) {
			return false;
		}
		return true;
	}
	// Off the common line, edges that share an end meet only there, which needs no split.
	if (l1 == p1 || l1 == p2 || l2 == p1 || l2 == p2) {
		return false;
	}
	// Tests only whether P1P2 stays on one side of the line through L1L2. A caller that needs a
	// true crossing must ask again with the segments swapped, as SplitCrossingEdges does.
	if ((IsTriangleCCW(l1, l2, p1) && IsTriangleCCW(l1, l2, p2)) ||
		(IsTriangleCW(l1, l2, p1) && IsTriangleCW(l1, l2, p2))) {
		return false;
	}
	return true;
}

void AddOptEdgeOnce(optVertex_t *a, optVertex_t *b) {
	for (const optEdge_t *e = a->edges; e != nullptr; e = NextEdgeOfVert(e, a)) {
		if ((e->vertA == a && e->vertB == b) || (e->vertA == b && e->vertB == a)) {
			return;
		}
		// NextEdgeOfVert takes nextOfB for any edge whose vertA is not a, so a mislinked edge
		// would lead the walk into another vertex's list.
		if (!EdgeEndsAt(e, a)) {
			axLib::Error("SplitEdgeByList: bad edge link");
		}
	}
	NewOptEdge(a, b);
}

void SplitCrossingEdges(const triGroup_t *group, const optInputEdge_t *inputEdges, int numInputEdges) {
	dmapState.drawBounds = optBounds;
	dmapState.drawBounds[0].x -= 2.0f;
	dmapState.drawBounds[0].y -= 2.0f;
	dmapState.drawBounds[1].x += 2.0f;
	dmapState.drawBounds[1].y += 2.0f;
	// Read before the crossings are looked up, since those can add vertices.
	const int originalVerts = numOptVerts;

	axWorkScope scope;
	optSplit_t **splits = AX_WORK_ARRAY(scope, optSplit_t *, numInputEdges);
	for (int i = 0; i < numInputEdges; i++) {
		splits[i] = nullptr;
	}
	for (int i = 0; i < numInputEdges; i++) {
		optVertex_t *a1 = inputEdges[i].a;
		optVertex_t *b1 = inputEdges[i].b;
		for (int j = i + 1; j < numInputEdges; j++) {
			optVertex_t *a2 = inputEdges[j].a;
			optVertex_t *b2 = inputEdges[j].b;
			if (!SegmentsTouch(a2, b2, a1, b1) || !SegmentsTouch(a1, b1, a2, b2)) {
				continue;
			}
			// Cross product of the vectors to a2 and b2, proportional to the signed distance of p
			// from their line. For a1 (0,0), b1 (10,0) and a2 (4,-2), b2 (4,6) it gives 32 and
			// -48, so t = 32 / 80 = 0.4 and the crossing is at x = 4.
			auto d = [a2, b2](const optVertex_t *p) {
				const axVec3 u = p->pv - a2->pv;
				const axVec3 w = p->pv - b2->pv;
				return u.x * w.y - u.y * w.x;
			};
			const float den = d(a1) - d(b1);
			if (den != 0.0f) {
				const float t = d(a1) / den;
				optVertex_t *n = LookupOptVertex(CrossingVertex(a1, b1, t), group);
				// The lookup may answer with an end point when the crossing falls there; an edge
				// is not split at its own end.
				if (n != a1 && n != b1) {
					splits[i] = PushSplit(splits[i], n);
				}
				if (n != a2 && n != b2) {
					splits[j] = PushSplit(splits[j], n);
				}
			} else {
				// Parallel edges that touch overlap on one line, so no new vertex is needed: each
				// edge is split at the other's ends that lie strictly inside it.
				auto between = [](const optVertex_t *m, const optVertex_t *p, const optVertex_t *q) {
					return Dot2(m->pv - p->pv, m->pv - q->pv) < 0.0f;
				};
				if (between(a2, a1, b1)) {
					splits[i] = PushSplit(splits[i], a2);
				}
				if (between(b2, a1, b1)) {
					splits[i] = PushSplit(splits[i], b2);
				}
				if (between(a1, a2, b2)) {
					splits[j] = PushSplit(splits[j], a1);
				}
				if (between(b1, a2, b2)) {
					splits[j] = PushSplit(splits[j], b1);
				}
			}
		}
	}

	for (int i = 0; i < numInputEdges; i++) {
		// The two end points, plus one for each split.
		int count = 2;
		for (const optSplit_t *s = splits[i]; s != nullptr; s = s->next) {
			count++;
		}
		axWorkScope listScope;
		optVertex_t **list = AX_WORK_ARRAY(listScope, optVertex_t *, count);
		list[0] = inputEdges[i].a;
		list[1] = inputEdges[i].b;
		int n = 2;
		for (optSplit_t *s = splits[i], *next; s != nullptr; s = next) {
			next = s->next;
			list[n++] = s->v;
			Mem_Free(s);
		}
		for (int k = 0; k < count; k++) {
			for (int l = k + 1; l < count; l++) {
				// A vertex met twice on one edge makes no edge to itself.
				if (list[k] == list[l]) {
					continue;
				}
				// A pair becomes an edge only when no other vertex of the list lies between the
				// two. With vertices at 0, 10, 4 and 7 along the edge, the pieces are 0-4, 4-7 and
				// 7-10. The list needs no sorting for this.
				bool blocked = false;
				for (int m = 0; m < count && !blocked; m++) {
					const optVertex_t *mv = list[m];
					if (mv != list[k] && mv != list[l]) {
						blocked = Dot2(mv->pv - list[k]->pv, mv->pv - list[l]->pv) < 0.0f;
					}
				}
				if (!blocked) {
					// Overlapping input edges yield the same piece more than once, so the edge is
					// added only if it is not there yet.
					AddOptEdgeOnce(list[k], list[l]);
				}
			}
		}
	}

	for (int i = 0; i < numOptEdges; i++) {
		for (int j = i + 1; j < numOptEdges; j++) {
			const optEdge_t &a = optEdges[i];
			const optEdge_t &b = optEdges[j];
			if ((a.vertA == b.vertA && a.vertB == b.vertB) || (a.vertA == b.vertB && a.vertB == b.vertA)) {
				axLib::common->Printf("duplicated optEdge\n");
			}
		}
	}
	if (dmapState.verbose) {
		axLib::common->Printf("%6i original edges\n", numInputEdges);
		axLib::common->Printf("%6i edges after splits\n", numOptEdges);
		axLib::common->Printf("%6i original vertexes\n", originalVerts);
		axLib::common->Printf("%6i vertexes after splits\n", numOptVerts);
	}
}

bool InteriorEdgeBlocks(const optEdge_t *e, const optVertex_t *a, const optVertex_t *b) {
	const optVertex_t *p = e->vertA;
	const optVertex_t *q = e->vertB;
	if ((p == a && q == b) || (p == b && q == a)) {
		return true;
	}
	if (OptCross(a, b, p) == 0.0f && OptCross(a, b, q) == 0.0f) {
		const axVec3 d = b->pv - a->pv;
		// Positions of p and q along A-B, measured from both ends. One sign throughout means the
		// edge lies wholly beyond A or B, touching at most an end. For A-B from 0 to 10, an edge
		// from 10 to 15 gives 100, 0, 50, 150 and is let through; one from 5 to 15 gives 50, -50,
		// 50, 150 and goes on to SegmentsTouch.
		const float dots[4] = {Dot2(d, p->pv - a->pv), Dot2(d, p->pv - b->pv), Dot2(d, q->pv - b->pv),
			Dot2(d, q->pv - a->pv)};
		bool positive = false;
		bool negative = false;
		for (float dot : dots) {
			positive |= dot > 0.0f;
			negative |= dot < 0.0f;
		}
		return positive && negative && SegmentsTouch(p, q, a, b);
	}
	if (p == a || p == b || q == a || q == b) {
		return false;
	}
	if ((IsTriangleCCW(a, b, p) && IsTriangleCCW(a, b, q)) || (IsTriangleCW(a, b, p) && IsTriangleCW(a, b, q))) {
		return false;
	}
	return SegmentsTouch(p, q, a, b);
}

bool AddInteriorEdgeIfClear(optIsland_t *island, optVertex_t *a, optVertex_t *b) {
	for (const optEdge_t *e = island->edges; e != nullptr; e = e->islandLink) {
		if (InteriorEdgeBlocks(e, a, b)) {
			return false;
		}
	}
	AddIslandEdge(island, a, b);
	return true;
}

// The edges' frontTri and backTri are not cleared here and must not be followed until
// BuildOptTriangles has reset them.
void FreeOptTriangles(optIsland_t *island) {
	for (optTri_t *tri = island->tris, *next; tri != nullptr; tri = next) {
		next = tri->next;
		Mem_Free(tri);
	}
	island->tris = nullptr;
}

void BuildOptTriangles(optIsland_t *island) {
	FreeOptTriangles(island);
	for (optVertex_t *v = island->verts; v != nullptr; v = v->islandLink) {
		v->emitted = false;
	}
	// LinkTriToEdge takes a side that is not null as occupied, so pointers from an earlier build
	// have to go first.
	for (optEdge_t *e = island->edges; e != nullptr; e = e->islandLink) {
		e->frontTri = nullptr;
		e->backTri = nullptr;
	}
	auto next = [](const optEdge_t *e, const optVertex_t *v) {
		if (!EdgeEndsAt(e, v)) {
			axLib::Error("BuildOptTriangles: mislinked edge");
		}
		return NextEdgeOfVert(e, v);
	};
	for (optVertex_t *v = island->verts; v != nullptr; v = v->islandLink) {
		if (v->edges == nullptr) {
			continue;
		}
		// Tries each ordered pair of edges at v. A pair comes up both ways round, and the
		// counter-clockwise test admits at most one of them. Neighbours already emitted are
		// skipped, because their triangles were made when they were v.
		for (optEdge_t *e1 = v->edges; e1 != nullptr; e1 = next(e1, v)) {
			const optVertex_t *a = OtherEnd(e1, v);
			if (a->emitted) {
				continue;
			}
			for (optEdge_t *e2 = v->edges; e2 != nullptr; e2 = next(e2, v)) {
				const optVertex_t *b = OtherEnd(e2, v);
				if (e2 == e1 || b->emitted || !IsTriangleCCW(v, a, b)) {
					continue;
				}
				// Another edge of v strictly within the angle from a to b means the two are not
				// neighbours round v. Emitted vertices count here too, as their edges still divide
				// the angle.
				bool inside = false;
				for (const optEdge_t *e3 = v->edges; e3 != nullptr && !inside; e3 = next(e3, v)) {
					const optVertex_t *d = OtherEnd(e3, v);
					inside = e3 != e1 && e3 != e2 && IsTriangleCCW(v, a, d) && IsTriangleCCW(v, d, b);
				}
				if (!inside) {
					CreateOptTri(v, e1, e2, island);
				}
			}
		}
		v->emitted = true;
	}
}

void LinkTriToEdge(optTri_t *tri, optEdge_t *edge) {
	for (int i = 0; i < 3; i++) {
		const optVertex_t *from = tri->v[i];
		const optVertex_t *to = tri->v[(i + 1) % 3];
		optTri_t **side = nullptr;
		// The corners run counter-clockwise, so the triangle lies left of from->to. An edge
		// running the same way has it on its left, the backTri side; one running the other way has
		// it on its right, the frontTri side.
		if (edge->vertA == from && edge->vertB == to) {
			side = &edge->backTri;
		} else if (edge->vertA == to && edge->vertB == from) {
			side = &edge->frontTri;
		} else {
			continue;
		}
		if (*side != nullptr) {
			axLib::common->Printf("Warning: LinkTriToEdge: already in use\n");
		} else {
			*side = tri;
		}
		return;
	}
	axLib::Error("LinkTriToEdge: edge not found on tri");
}

void RemoveEdgeFromVert(optEdge_t *edge, optVertex_t *v) {
	if (!EdgeEndsAt(edge, v)) {
		axLib::Error("RemoveEdgeFromVert: vert not found");
	}
	// Walks by the address of the link, so the head and later entries are unlinked alike. Which
	// link leads on depends on the end v has in each edge.
	for (optEdge_t **link = &v->edges; *link != nullptr;) {
		optEdge_t *e = *link;
		if (!EdgeEndsAt(e, v)) {
			axLib::Error("RemoveEdgeFromVert: vert not found");
		}
		optEdge_t **nextLink = e->vertA == v ? &e->nextOfA : &e->nextOfB;
		if (e == edge) {
			*link = *nextLink;
			return;
		}
		link = nextLink;
	}
}

void RemoveEdgeFromIsland(optEdge_t *edge, optIsland_t *island) {
	for (optEdge_t **link = &island->edges; *link != nullptr; link = &(*link)->islandLink) {
		if (*link == edge) {
			*link = edge->islandLink;
			return;
		}
	}
	axLib::Error("RemoveEdgeFromIsland: couldn't free edge");
}

// Drops a vertex that only interrupts a straight run, replacing its two edges by one. Each
// successful pass leaves fewer edges than before, so the recursion ends.
void RemoveIfColinear(optVertex_t *v, optIsland_t *island) {
	optEdge_t *e1 = nullptr;
	optEdge_t *e2 = nullptr;
	int count = 0;
	for (optEdge_t *e = v->edges; e != nullptr; e = NextEdgeOfVert(e, v)) {
		if (!EdgeEndsAt(e, v)) {
			axLib::Error("RemoveIfColinear: mislinked edge");
		}
		if (count == 0) {
			e1 = e;
		} else if (count == 1) {
			e2 = e;
		}
		count++;
	}
	// Reached in the recursion when an earlier step has already taken the vertex's last edges.
	if (count == 0) {
		return;
	}
	if (count == 1) {
		axLib::common->Printf("WARNING: vertex with only one edge\n");
		return;
	}
	if (count > 2) {
		return;
	}
	optVertex_t *a = OtherEnd(e1, v);
	optVertex_t *b = OtherEnd(e2, v);
	if (a == b) {
		axLib::Error("RemoveIfColinear: mislinked edge");
	}
	// Only a vertex between its neighbours can go: a negative product means the angle at v is over
	// 90 degrees.
	if (Dot2(b->pv - v->pv, a->pv - v->pv) >= 0.0f) {
		return;
	}
	// Measured on the real positions, not the projected ones, so a vertex out of line in depth is
	// kept. With a at (0,0,0), b at (10,0,0) and v at (4,0.05,0), the distance is 0.05 and v may
	// go; at 0.2 it would stay.
	axVec3 dir = b->v.xyz - a->v.xyz;
	dir *= axMath::InvSqrt(dir.LengthSqr());
	const axVec3 offset = v->v.xyz - a->v.xyz;
	const axVec3 off = offset - dir * (offset * dir);
	if (OptLength(off.LengthSqr()) > 0.1f) {
		return;
	}

	// Must come off before A-B is tried: when v is exactly on the line, its own two edges overlap
	// A-B and would keep it out.
	RemoveEdge(e1, island);
	RemoveEdge(e2, island);
	if (v->edges != nullptr) {
		axLib::Error("RemoveIfColinear: didn't remove properly");
	}
	// Has to precede AddInteriorEdgeIfClear, which refuses a pair already joined and would cause
	// both edges to be restored.
	for (optEdge_t *e = island->edges; e != nullptr; e = e->islandLink) {
		if ((e->vertA == a && e->vertB == b) || (e->vertA == b && e->vertB == a)) {
			// Both copies of the boundary cancel.
			RemoveEdge(e, island);
			RemoveIfColinear(a, island);
			RemoveIfColinear(b, island);
			return;
		}
	}
	if (!AddInteriorEdgeIfClear(island, a, b)) {
		// The removed edges still hold their ends, so they can be relinked, though at the head of
		// the lists and not where they were.
		RestoreEdge(e1, island);
		RestoreEdge(e2, island);
		return;
	}
	// The new edge leaves a and b in a slightly different direction, so either may now be in line
	// itself.
	RemoveIfColinear(a, island);
	RemoveIfColinear(b, island);
}
