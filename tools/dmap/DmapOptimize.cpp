// The triangle optimiser: the outlines of each group, pruned vertices and
// triangles made again over fewer vertices.
#include <cstring>

#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "lib/core/Lib.h"
#include "lib/core/WorkMemory.h"
#include "lib/math/Math.h"
#include "tools/dmap/DmapOptimize.h"

// Rebuilds the triangles of each group from its outline, so that the same surface takes fewer
// vertices. OptimizeTriGroup projects a group onto its plane, gathers the edges in the tables
// below, fills the outline with candidate triangles, drops the edges that do not separate filled
// from empty, removes colinear vertices and fills again. The tables are shared by the whole
// optimiser and start over with each group, so pointers into them hold only while that group is
// being worked on. OptimizeAreaGroups does this for all groups of an area and then fixes
// T-junctions between them.
optVertex_t optVerts[MAX_OPT_VERTEXES];
int numOptVerts;
optEdge_t optEdges[MAX_OPT_EDGES];
int numOptEdges;
axBounds optBounds;

namespace {

// Builds two unit axes that lie in the plane, used by LookupOptVertex for its 2D coordinates. For
// the normal (1, 0, 0) they are (0, 1, 0) and (0, 0, -1). A normal along z has no horizontal part
// to turn, so x is taken instead of dividing by a zero length.
void ProjectionAxes(triGroup_t *group) {
	const axVec3 n = dmapState.planes[group->planeNum].Normal();
	const float lengthSqr = n.x * n.x + n.y * n.y;
	axVec3 &a0 = group->axis[0];
	if (lengthSqr == 0.0f) {
		a0 = axVec3(1.0f, 0.0f, 0.0f);
	} else {
		const float inv = axMath::InvSqrt(lengthSqr);
		a0 = axVec3(-n.y * inv, n.x * inv, 0.0f);
	}
	group->axis[1] = axVec3(n.z * a0.y, -n.z * a0.x, n.y * a0.x - n.x * a0.y);
}

// The distinct vertex pairs of the input outlines; backwards triangles add
// none.
int CollectInputEdges(triGroup_t *group, optInputEdge_t *inputEdges) {
	int count = 0;
	for (dmapTri_t *tri = group->triList; tri != nullptr; tri = tri->next) {
		for (int i = 0; i < 3; i++) {
			// Done before the direction test, so the corners of a backwards triangle still enter
			// the vertex table.
			tri->optVerts[i] = LookupOptVertex(tri->v[i], group);
		}
		if (!IsTriangleCCW(tri->optVerts[0], tri->optVerts[1], tri->optVerts[2])) {
			axLib::common->Printf("WARNING: backwards triangle in input!\n");
			continue;
		}
		for (int i = 0; i < 3; i++) {
			optVertex_t *a = tri->optVerts[i];
			optVertex_t *b = tri->optVerts[(i + 1) % 3];
			if (a == b) {
				continue;
			}
			bool known = false;
			for (int j = 0; j < count && !known; j++) {
				// Neighbouring triangles run along a shared edge in opposite directions, so both
				// orders count as the same edge. A quad of two triangles has six sides but gives
				// five edges.
				known = (inputEdges[j].a == a && inputEdges[j].b == b) || (inputEdges[j].a == b && inputEdges[j].b == a);
			}
			if (!known) {
				inputEdges[count].a = a;
				inputEdges[count].b = b;
				count++;
			}
		}
	}
	return count;
}

// Drops the edges with the same filled state on both sides.
void RemoveInteriorEdges(optIsland_t *island) {
	int interior = 0;
	int exterior = 0;
	for (optEdge_t *e = island->edges, *next; e != nullptr; e = next) {
		// Read before the edge is unlinked, as removal may change its links.
		next = e->islandLink;
		const bool front = e->frontTri != nullptr && e->frontTri->filled;
		const bool back = e->backTri != nullptr && e->backTri->filled;
		// Equal also covers two empty sides. In a filled quad the diagonal goes and the four
		// outline edges stay.
		if (front == back) {
			RemoveEdgeFromVert(e, e->vertA);
			RemoveEdgeFromVert(e, e->vertB);
			RemoveEdgeFromIsland(e, island);
			interior++;
		} else {
			exterior++;
		}
	}
	if (dmapState.verbose) {
		axLib::common->Printf("%6i original interior edges\n", interior);
		axLib::common->Printf("%6i original exterior edges\n", exterior);
	}
}

int CountIslandEdges(const optIsland_t *island) {
	int count = 0;
	for (const optEdge_t *e = island->edges; e != nullptr; e = e->islandLink) {
		count++;
	}
	return count;
}

// Checks the links after the mass removal: each edge in a vertex's chain must end at that vertex,
// or later walks would follow the wrong chain.
void ValidateEdgeCounts(const optIsland_t *island) {
	for (const optVertex_t *v = island->verts; v != nullptr; v = v->islandLink) {
		for (const optEdge_t *e = v->edges; e != nullptr; e = NextEdgeOfVert(e, v)) {
			if (!EdgeEndsAt(e, v)) {
				axLib::Error("ValidateEdgeCounts: mislinked");
			}
		}
	}
}

// Vertices left without edges, or with a single one (which goes with them),
// leave the island.
void PruneVertices(optIsland_t *island) {
	int kept = 0;
	int freed = 0;
	for (optVertex_t **link = &island->verts; *link != nullptr;) {
		optVertex_t *v = *link;
		optEdge_t *e = v->edges;
		// Two or more edges mean the vertex is still part of an outline. A single edge cannot
		// enclose anything and is removed below together with its vertex.
		if (e != nullptr && NextEdgeOfVert(e, v) != nullptr) {
			kept++;
			link = &v->islandLink;
			continue;
		}
		if (e != nullptr) {
			// The edge has to leave the chains of both its ends, or the other vertex would keep a
			// link to an edge that is no longer in the island.
			RemoveEdgeFromVert(e, e->vertA);
			RemoveEdgeFromVert(e, e->vertB);
			RemoveEdgeFromIsland(e, island);
		}
		*link = v->islandLink;
		freed++;
	}
	if (dmapState.verbose) {
		axLib::common->Printf("%6i verts kept\n", kept);
		axLib::common->Printf("%6i verts freed\n", freed);
	}
}

// The filled candidates become the group's new triangles.
void RegenerateTriangles(optIsland_t *island) {
	triGroup_t *group = island->group;
	const axVec3 groupNormal = dmapState.planes[group->planeNum].Normal();
	int out = 0;
	for (const optTri_t *opt = island->tris; opt != nullptr; opt = opt->next) {
		if (!opt->filled) {
			continue;
		}
		dmapTri_t *tri = NewTri();
		tri->material = group->material;
		tri->mergeGroup = group->mergeGroup;
		for (int i = 0; i < 3; i++) {
			tri->v[i] = opt->v[i]->v;
		}
		axPlane plane;
		TriPlane(tri, plane);
		// A triangle facing away from the group's plane is dropped, as is one at a right angle to
		// it (dot product 0).
		if (plane.Normal() * groupNormal <= 0.0f) {
			axLib::common->Printf("WARNING: backwards triangle generated!\n");
			DeleteTri(tri);
			continue;
		}
		// Collected apart from triList, which still holds the input triangles until
		// OptimizeTriGroup frees them.
		tri->next = group->regeneratedTris;
		group->regeneratedTris = tri;
		out++;
	}
	FreeOptTriangles(island);
	if (dmapState.verbose) {
		axLib::common->Printf("%6i tris out\n", out);
	}
}

// Interior edges and the candidate triangles they enclose, each shown as
// it is made.
void FillAndBuild(optIsland_t *island) {
	// Marks where the new edges begin, so that only those added by FillInteriorEdges are drawn.
	const int firstEdge = numOptEdges;
	FillInteriorEdges(island);
	DrawOptEdgesFrom(firstEdge);
	BuildOptTriangles(island);
	DrawOptTriangles(island);
}

} // namespace

optVertex_t *LookupOptVertex(const axDrawVert &v, const triGroup_t *group) {
	const float x = v.xyz * group->axis[0];
	const float y = v.xyz * group->axis[1];
	for (int i = 0; i < numOptVerts; i++) {
		// The match is exact, with no tolerance. The first corner seen at a position supplies the
		// vertex data for all later ones there, so differing texture coordinates at one point are
		// not kept apart.
		if (optVerts[i].pv.x == x && optVerts[i].pv.y == y) {
			return &optVerts[i];
		}
	}
	if (numOptVerts == MAX_OPT_VERTEXES) {
		axLib::Error("MAX_OPT_VERTEXES");
	}
	optVertex_t *vert = &optVerts[numOptVerts++];
	// Clears the edge chain and island link left by the previous group, as the table entries are
	// reused.
	std::memset(static_cast<void *>(vert), 0, sizeof(*vert));
	vert->v = v;
	vert->pv = axVec3(x, y, 0.0f);
	optBounds.AddPoint(vert->pv);
	return vert;
}

void OptimizeTriGroup(triGroup_t *group) {
	// Unlinked for the call, so that T-junctions are fixed within this group alone; the link is
	// restored right after.
	triGroup_t *const next = group->next;
	group->next = nullptr;
	FixAreaGroupsTjunctionsIfEnabled(group);
	group->next = next;

	// Must precede CollectInputEdges, whose vertex lookups project onto these axes.
	ProjectionAxes(group);
	if (dmapState.verbose) {
		axLib::common->Printf("----\n");
		axLib::common->Printf("%6i original tris\n", TriListLength(group->triList));
	}
	optBounds.Clear();
	numOptVerts = 0;
	numOptEdges = 0;

	optIsland_t island = {group, nullptr, nullptr, nullptr};
	{
		axWorkScope scope;
		// Three edges per triangle is the most the input can give, so the array cannot overflow.
		// It is scratch memory that ends with the scope, after SplitCrossingEdges has used it.
		optInputEdge_t *inputEdges = AX_WORK_ARRAY(scope, optInputEdge_t, 3 * TriListLength(group->triList));
		const int numInputEdges = CollectInputEdges(group, inputEdges);
		SplitCrossingEdges(group, inputEdges, numInputEdges);
	}
	for (int i = 0; i < numOptVerts; i++) {
		optVerts[i].islandLink = island.verts;
		island.verts = &optVerts[i];
	}
	for (int i = 0; i < numOptEdges; i++) {
		optEdges[i].islandLink = island.edges;
		island.edges = &optEdges[i];
	}

	DrawOptIsland(&island);
	// This first fill is only there to learn which side of each edge is filled, which
	// RemoveInteriorEdges needs. The second fill, after the vertices are reduced, makes the
	// triangles that are kept.
	FillAndBuild(&island);
	RemoveInteriorEdges(&island);
	ValidateEdgeCounts(&island);
	if (dmapState.verbose) {
		axLib::common->Printf("%6i original exterior edges\n", CountIslandEdges(&island));
	}
	for (optVertex_t *v = island.verts; v != nullptr; v = v->islandLink) {
		// Vertices stay on the island's list here, even when they lose their edges; PruneVertices
		// unlinks them afterwards.
		RemoveIfColinear(v, &island);
	}
	if (dmapState.verbose) {
		axLib::common->Printf("%6i optimized exterior edges\n", CountIslandEdges(&island));
	}
	PruneVertices(&island);
	DrawOptIsland(&island);
	FillAndBuild(&island);
	RegenerateTriangles(&island);

	ClearHashVertices();
	DeleteTriList(group->triList);
	group->triList = group->regeneratedTris;
	group->regeneratedTris = nullptr;
}

void OptimizeAreaGroups(triGroup_t *groups) {
	if (groups == nullptr) {
		return;
	}
	const int in = GroupListTriCount(groups);
	for (triGroup_t *group = groups; group != nullptr; group = group->next) {
		OptimizeTriGroup(group);
	}
	const int afterEdgeRemoval = GroupListTriCount(groups);
	// Groups were reduced one by one, so an edge may now meet a neighbour's vertex halfway along.
	// This pass sees the whole list at once and can add triangles, hence the separate count.
	FixAreaGroupsTjunctionsIfEnabled(groups);
	ClearHashVertices();
	const int afterFixing = GroupListTriCount(groups);
	for (triGroup_t *group = groups; group != nullptr; group = group->next) {
		for (dmapTri_t *tri = group->triList; tri != nullptr; tri = tri->next) {
			// Set last, because RegenerateTriangles does not fill in planeNum.
			tri->planeNum = group->planeNum;
		}
	}
	axLib::common->Printf("----- OptimizeAreaGroups Results -----\n");
	axLib::common->Printf("%6i tris in\n", in);
	axLib::common->Printf("%6i tris after edge removal optimization\n", afterEdgeRemoval);
	axLib::common->Printf("%6i tris after final t junction fixing\n", afterFixing);
}

void OptimizeEntity(dmapEntity_t *e) {
	axLib::common->Printf("----- OptimizeEntity -----\n");
	for (int i = 0; i < e->numAreas; i++) {
		OptimizeAreaGroups(e->areas[i].groups);
	}
}

// Frees the whole chain with its triangles, and does nothing for null. To free a single group,
// clear its next first.
void FreeTriGroupList(triGroup_t *groups) {
	for (triGroup_t *group = groups, *next; group != nullptr; group = next) {
		next = group->next;
		DeleteTriList(group->triList);
		Mem_Free(group);
	}
}
