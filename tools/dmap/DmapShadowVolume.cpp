// The optimised shadow volume of a light: casters clipped by each other,
// silhouette edges and the volume's caps and sides.
#include "tools/dmap/DmapShadowVolume.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "lib/core/Lib.h"
#include "lib/core/WorkMemory.h"
#include "lib/geometry/Winding.h"
#include "lib/math/Math.h"
#include "renderer/shadow/InteractionCull.h"
#include "renderer/shadow/ShadowVolume.h"
#include "renderer/trisurf/TriSurf.h"
#include "tools/dmap/Dmap.h"
#include "tools/dmap/DmapShadowVolumeLocal.h"

namespace dmapShadow {

// The steps of a build hand their results to each other through this one object, so a second build
// cannot start until the first has returned.
shadowOptState_t state;

// A zero vector comes back unchanged, which keeps zero away from the inverse square root.
axVec3 Normalized(const axVec3 &v) {
	const float lengthSqr = v.LengthSqr();
	return lengthSqr > 0.0f ? v * axMath::InvSqrt(lengthSqr) : v;
}

// Corners are relative to the light, so each edge's plane runs through the light and needs only a
// normal. The normals face inward when the triangle's plane normal points away from the light:
// corners (0,0,1), (0,1,1), (1,0,1) give edge[0] = (1,0,0), with the third corner at +1.
void SetEdgeNormals(shadowTri_t &t) {
	t.edge[0] = Normalized(t.v[1].Cross(t.v[0]));
	t.edge[1] = Normalized(t.v[2].Cross(t.v[1]));
	t.edge[2] = Normalized(t.v[0].Cross(t.v[2]));
}

// Returns the first pooled vertex closer than SHADOW_EPSILON on every axis, or adds a new one. The
// pooled position is not averaged with later matches, so the order of the calls decides which
// coordinates survive.
int FindUniqueVert(const axVec3 &v) {
	for (int i = 0; i < state.numUniqued; i++) {
		const axVec3 &u = state.uniqued[i];
		if (std::fabs(u.x - v.x) < SHADOW_EPSILON && std::fabs(u.y - v.y) < SHADOW_EPSILON &&
			std::fabs(u.z - v.z) < SHADOW_EPSILON) {
			return i;
		}
	}
	if (state.numUniqued == state.maxUniqued) {
		axLib::Error("FindUniqueVert: numUniqued == maxUniqued");
	}
	state.uniqued[state.numUniqued] = v;
	return state.numUniqued++;
}

void AppendOutputTri(const shadowTri_t &t) {
	if (state.numOutputTris == MAX_SHADOW_TRIS) {
		axLib::Error("numOutputTris == MAX_SHADOW_TRIS");
	}
	state.outputTris[state.numOutputTris++] = t;
}

// True when o cannot shadow f. Seen from the light, the two are apart if all of one triangle lies
// outside a single edge of the other; an overlap of no more than SHADOW_EPSILON counts as apart.
bool Rejected(const shadowTri_t &f, const shadowTri_t &o) {
	for (int k = 0; k < 3; k++) {
		if (f.v[0] * o.edge[k] <= SHADOW_EPSILON && f.v[1] * o.edge[k] <= SHADOW_EPSILON &&
			f.v[2] * o.edge[k] <= SHADOW_EPSILON) {
			return true;
		}
	}
	for (int k = 0; k < 3; k++) {
		if (o.v[0] * f.edge[k] <= SHADOW_EPSILON && o.v[1] * f.edge[k] <= SHADOW_EPSILON &&
			o.v[2] * f.edge[k] <= SHADOW_EPSILON) {
			return true;
		}
	}
	// The last case is depth: a triangle wholly on the light's side of o's plane, or on it, is not
	// behind o.
	return o.plane.Distance(f.v[0]) <= 0.0f && o.plane.Distance(f.v[1]) <= 0.0f && o.plane.Distance(f.v[2]) <= 0.0f;
}

void ClipTriByOccluders_r(const shadowTri_t &f, int start, int skip);

// The unshadowed piece's fan, each triangle clipped by the occluders after
// the one that cut it.
void ClipPieceOn(const shadowTri_t &f, const axWinding *piece, int next, int skip) {
	// A piece of n points makes n - 2 triangles: a quad gives 0, 1, 2 and 0, 2, 3.
	for (int k = 2; k < piece->GetNumPoints(); k++) {
		// The copy keeps the plane and its number, which hold for each part of f; only the corners
		// change, so the edge normals are computed anew.
		shadowTri_t t = f;
		t.v[0] = (*piece)[0].ToVec3();
		t.v[1] = (*piece)[k - 1].ToVec3();
		t.v[2] = (*piece)[k].ToVec3();
		SetEdgeNormals(t);
		ClipTriByOccluders_r(t, next, skip);
	}
	// The piece was handed over by the clipping function and ends here.
	delete piece;
}

// Takes f through the casters from start on and stops at the first that may shadow it. The parts
// left in the light recurse from the caster after that one, since f has already passed the earlier
// ones. A triangle that reaches the end of the list becomes output.
void ClipTriByOccluders_r(const shadowTri_t &f, int start, int skip) {
	for (int i = start; i < state.numCasters; i++) {
		const shadowTri_t &o = state.casters[i];
		if (i == skip || Rejected(f, o)) {
			continue;
		}
		axWinding *w = new axWinding(f.v, 3);
		axWinding *front = nullptr;
		axWinding *back = nullptr;
		w->Split(o.plane, SHADOW_EPSILON, &front, &back);
		delete w;
		// The back part lies between the light and o and stays lit, so it goes on to the next
		// casters.
		if (back != nullptr) {
			ClipPieceOn(f, back, i + 1, skip);
		}
		// The part beyond o's plane is trimmed by o's three edges in turn. What falls outside an
		// edge is lit; what falls inside goes on to the next edge. The loop ends early if nothing
		// is left.
		for (int k = 0; k < 3 && front != nullptr; k++) {
			axWinding *inside = nullptr;
			axWinding *outside = nullptr;
			front->Split(axPlane(o.edge[k], 0.0f), SHADOW_EPSILON, &inside, &outside);
			delete front;
			front = inside;
			if (outside != nullptr) {
				ClipPieceOn(f, outside, i + 1, skip);
			}
		}
		// What is left is in o's shadow.
		delete front;
		// Counts cuts, not losses: a triangle split here without losing any part still reports as
		// fragmented.
		state.overlaps++;
		return;
	}
	AppendOutputTri(f);
}

void ClipOccluders(const axVec4 *verts, const int *indexes, int numIndexes, const axVec3 &lightOrigin) {
	axCommon *common = axLib::common;
	common->Printf("ClipOccluders: %i triangles\n", numIndexes / 3);
	int invisible = 0;
	int visible = 0;
	int fragmented = 0;
	state.numOutputTris = 0;
	const int numCasters = numIndexes / 3;
	axWorkScope scope;
	shadowTri_t *casters = AX_WORK_ARRAY(scope, shadowTri_t, numCasters);
	for (int i = 0; i < numCasters; i++) {
		shadowTri_t &t = casters[i];
		for (int k = 0; k < 3; k++) {
			// Moves the light to the origin, which the edge planes depend on, and reverses the
			// corner order: indexes 0, 1, 2 land in v[2], v[1], v[0].
			t.v[2 - k] = verts[indexes[3 * i + k]].ToVec3() - lightOrigin;
			t.index[k] = 0;
		}
		const axVec3 normal = Normalized((t.v[2] - t.v[0]).Cross(t.v[1] - t.v[0]));
		t.plane = axPlane(normal, normal * t.v[0]);
		// The plane number is what OptimizeOutputTris later groups the fragments by.
		t.planeNum = FindFloatPlane(t.plane);
		SetEdgeNormals(t);
	}
	// Every caster must be set up before the first is clipped, because each one is tested against
	// all the others.
	state.casters = casters;
	state.numCasters = numCasters;
	for (int i = 0; i < numCasters; i++) {
		const int before = state.numOutputTris;
		state.overlaps = 0;
		// A caster's own index is passed as skip, so it is not clipped by itself.
		ClipTriByOccluders_r(casters[i], 0, i);
		if (state.numOutputTris == before) {
			invisible++;
		} else if (state.overlaps == 0) {
			visible++;
		} else {
			fragmented++;
			// Level 2 keeps a partly shadowed caster whole. With 10 triangles before it and three
			// fragments added, the count goes from 13 back to 10 and the caster itself makes it
			// 11. One that is fully hidden stays out.
			if (dmapState.shadowOptLevel == 2) {
				state.numOutputTris = before;
				AppendOutputTri(casters[i]);
			}
		}
	}
	// The casters are work memory that ends with this scope, so the shared pointer must not
	// outlive it.
	state.casters = nullptr;
	state.numCasters = 0;
	common->Printf("%i triangles completely invisible\n", invisible);
	common->Printf("%i triangles completely visible\n", visible);
	common->Printf("%i triangles fragmented\n", fragmented);
	common->Printf("%i shadowing fragments before optimization\n", state.numOutputTris);
}

// The fragments merged plane by plane by the triangle optimiser.
void OptimizeOutputTris() {
	triGroup_t *groups = nullptr;
	for (int i = 0; i < state.numOutputTris; i++) {
		const shadowTri_t &t = state.outputTris[i];
		triGroup_t *group = groups;
		while (group != nullptr && group->planeNum != t.planeNum) {
			group = group->next;
		}
		if (group == nullptr) {
			group = static_cast<triGroup_t *>(Mem_AllocZeroed(sizeof(triGroup_t)));
			group->planeNum = t.planeNum;
			group->next = groups;
			groups = group;
		}
		dmapTri_t *tri = NewTri();
		for (int k = 0; k < 3; k++) {
			tri->v[k].xyz = t.v[k];
		}
		tri->next = group->triList;
		group->triList = tri;
	}
	OptimizeAreaGroups(groups);
	// The fragments have been copied into the groups by now, so the output array can be refilled
	// with the optimised triangles.
	state.numOutputTris = 0;
	for (const triGroup_t *group = groups; group != nullptr; group = group->next) {
		for (const dmapTri_t *tri = group->triList; tri != nullptr; tri = tri->next) {
			// Only the corners are carried back; the vertex numbers are filled in later by
			// BuildOptimizedShadowVolume.
			shadowTri_t t = {};
			for (int k = 0; k < 3; k++) {
				t.v[k] = tri->v[k].xyz;
			}
			AppendOutputTri(t);
		}
	}
	FreeTriGroupList(groups);
}

// Edges that no other fragment runs along the other way.
void CollectSilEdges() {
	state.numSilEdges = 0;
	axWorkScope scope;
	// One key more than there are edges, for the end marker placed after the sort.
	uint64_t *keys = AX_WORK_ARRAY(scope, uint64_t, 3 * state.numOutputTris + 1);
	int numKeys = 0;
	for (int i = 0; i < state.numOutputTris; i++) {
		const int *index = state.outputTris[i].index;
		// Corners that were welded together leave a triangle without area, whose edges would upset
		// the pairing.
		if (index[0] == index[1] || index[1] == index[2] || index[0] == index[2]) {
			continue;
		}
		for (int k = 0; k < 3; k++) {
			// The larger number goes into the high half, the smaller above bit 0, and bit 0 tells
			// the direction. Edge 3 to 7 and edge 7 to 3 share all but that bit, so sorting makes
			// them neighbours.
			const uint64_t a = static_cast<uint64_t>(index[k]);
			const uint64_t b = static_cast<uint64_t>(index[(k + 1) % 3]);
			// Wider than the 16 and 15 bits the vertex numbers need below 32768.
			keys[numKeys++] = (std::max(a, b) << 32) | (std::min(a, b) << 1) | (a < b ? 1u : 0u);
		}
	}
	std::sort(keys, keys + numKeys);
	// Lets the loop look one key ahead at the end. Vertex numbers fit in 31 bits, so no real key
	// can pair with this one.
	keys[numKeys] = ~static_cast<uint64_t>(0);
	for (int i = 0; i < numKeys; i++) {
		// A difference in bit 0 alone means one edge run both ways, hence an inner edge, and both
		// keys are skipped. Repeated keys of one direction do not cancel, so an edge used several
		// times can still leave silhouette edges.
		if ((keys[i] ^ keys[i + 1]) == 1) {
			i++;
			continue;
		}
		if (state.numSilEdges == MAX_SIL_EDGES) {
			axLib::Error("numSilEdges == MAX_SIL_EDGES");
		}
		const int high = static_cast<int>(keys[i] >> 32);
		const int low = static_cast<int>((keys[i] >> 1) & 0x7fffffff);
		silEdge_t &edge = state.silEdges[state.numSilEdges++];
		const bool upward = (keys[i] & 1) != 0;
		edge.vert1 = upward ? low : high;
		edge.vert2 = upward ? high : low;
		edge.next = nullptr;
	}
}

// Each pool vertex projected from the light onto the plane, after the pool.
void ProjectUniqued(const axVec3 &lightOrigin, const axPlane &plane) {
	// The projected copies double the pool, so at most half of it may be in use.
	if (state.numUniqued * 2 > state.maxUniqued) {
		axLib::Error("ProjectUniqued: numUniqued * 2 > maxUniqued");
	}
	const axVec3 &l = lightOrigin;
	const float dot = plane.a * l.x + plane.b * l.y + plane.c * l.z + plane.d;
	for (int i = 0; i < state.numUniqued; i++) {
		const axVec3 q = state.uniqued[i] + l;
		const float p = plane.a * q.x + plane.b * q.y + plane.c * q.z + plane.d;
		// With the light 10 above the plane and a vertex 5 above it, dot is 10, p is 5 and w is 5.
		// If the light is at x = 0 and the vertex at x = 3, it lands at x = 30 / 5 = 6, height 0.
		const float w = dot - p;
		const axVec3 projected(dot * q.x - l.x * p, dot * q.y - l.y * p, dot * q.z - l.z * p);
		// Vertex i and its projection stay firstProjectedVert apart, and the caps and sides find
		// the projected corners by that offset alone. The caller must therefore set it before this
		// runs.
		state.uniqued[i + state.firstProjectedVert] = projected / w - l;
	}
	state.numUniqued *= 2;
}

void AppendRetIndex(int index) {
	state.ret.indexes[state.numRetIndexes++] = index;
}

} // namespace dmapShadow

using namespace dmapShadow;

optShadowVolume_t &BuildOptimizedShadowVolume(optShadowVolume_t &result, const axVec4 *verts, const int *indexes,
	int numIndexes, const axPlane &projectionPlane, const axVec3 &lightOrigin) {
	// Cleared and not freed, since the arrays of the previous result were passed on to its caller.
	std::memset(&state.ret, 0, sizeof(state.ret));
	state.numRetIndexes = 0;
	ClipOccluders(verts, indexes, numIndexes, lightOrigin);
	if (dmapState.shadowOptLevel > 1) {
		OptimizeOutputTris();
	}

	state.uniqued = static_cast<axVec3 *>(Mem_Alloc(static_cast<int>(sizeof(axVec3)) * MAX_OPTIMIZED_SHADOW_VERTS));
	state.maxUniqued = MAX_OPTIMIZED_SHADOW_VERTS;
	state.numUniqued = 0;
	// Welding gives corners that meet the same number, without which CollectSilEdges could not
	// recognise a shared edge.
	for (int i = 0; i < state.numOutputTris; i++) {
		shadowTri_t &t = state.outputTris[i];
		for (int k = 0; k < 3; k++) {
			t.index[k] = FindUniqueVert(t.v[k]);
		}
	}
	CollectSilEdges();
	state.firstProjectedVert = state.numUniqued;
	ProjectUniqued(lightOrigin, projectionPlane);

	// Above level 3 the sides are the fragments of the silhouette quads.
	const bool fragmented = dmapState.shadowOptLevel > 3;
	if (fragmented) {
		FragmentSilQuads();
	}
	const int capIndexes = 3 * state.numOutputTris;
	state.ret.numFrontCapIndexes = capIndexes;
	state.ret.numRearCapIndexes = capIndexes;
	// Room for both caps, plus 6 indexes for each edge's quad or, with fragmented sides, 12 for
	// each silhouette quad. AppendRetIndex relies on this size.
	state.maxRetIndexes = 2 * capIndexes + (fragmented ? 12 * state.numSilQuads : 6 * state.numSilEdges);
	state.ret.indexes = static_cast<int *>(Mem_Alloc(static_cast<int>(sizeof(int)) * std::max(state.maxRetIndexes, 1)));
	const int projected = state.firstProjectedVert;
	for (int i = 0; i < state.numOutputTris; i++) {
		const int *index = state.outputTris[i].index;
		int *front = state.ret.indexes + 3 * i;
		int *rear = state.ret.indexes + capIndexes + 3 * i;
		// The front cap reverses the corner order and the rear cap keeps it, so the two face
		// opposite ways. Triangle 4, 5, 6 in a pool of 20 gives a front cap 6, 5, 4 and a rear cap
		// 24, 25, 26.
		front[0] = index[2];
		front[1] = index[1];
		front[2] = index[0];
		rear[0] = index[0] + projected;
		rear[1] = index[1] + projected;
		rear[2] = index[2] + projected;
	}
	// The caps were stored by position, so the append position has to be moved past them before
	// the sides are added.
	state.numRetIndexes = 2 * capIndexes;
	for (int i = 0; i < state.numSilEdges && !fragmented; i++) {
		// Two triangles per edge: a, b, projected b and projected a, a, projected b.
		// CleanupOptimizedShadowTris recognises quads by exactly this corner order.
		const int a = state.silEdges[i].vert1;
		const int b = state.silEdges[i].vert2;
		AppendRetIndex(a);
		AppendRetIndex(b);
		AppendRetIndex(b + projected);
		AppendRetIndex(a + projected);
		AppendRetIndex(a);
		AppendRetIndex(b + projected);
	}
	if (fragmented) {
		TriangulateSilPlanes();
	}

	state.ret.numVerts = state.numUniqued;
	state.ret.verts = static_cast<axVec3 *>(Mem_Alloc(static_cast<int>(sizeof(axVec3)) * std::max(state.numUniqued, 1)));
	for (int i = 0; i < state.numUniqued; i++) {
		// Undoes the shift made in ClipOccluders, returning the vertices to map coordinates.
		state.ret.verts[i] = state.uniqued[i] + lightOrigin;
	}
	state.ret.numSilIndexes = state.numRetIndexes - 2 * capIndexes;
	state.ret.totalIndexes = state.numRetIndexes;
	Mem_Free(state.uniqued);
	state.uniqued = nullptr;
	state.maxUniqued = 0;
	// The caller receives the vertex and index arrays with the result and has to free them.
	result = state.ret;
	return result;
}

void CleanupOptimizedShadowTris(srfTriangles_t *tri) {
	const int numVerts = tri->numVerts;
	axWorkScope scope;
	// The pool borrows work memory here and cannot run out, as each vertex adds at most one entry.
	// The shared pointer has to be cleared before the scope ends, on the error path too.
	state.uniqued = AX_WORK_ARRAY(scope, axVec3, numVerts);
	state.maxUniqued = numVerts;
	state.numUniqued = 0;
	for (int i = 0; i < tri->numIndexes; i++) {
		if (tri->indexes[i] < 0 || tri->indexes[i] >= numVerts) {
			state.uniqued = nullptr;
			axLib::Error("CleanupOptimizedShadowTris: index out of range");
		}
	}
	int *remap = AX_WORK_ARRAY(scope, int, numVerts);
	for (int i = 0; i < numVerts; i++) {
		remap[i] = FindUniqueVert(tri->shadowVertexes[i].ToVec3());
	}
	// Overwriting in place works because remap already covers every old vertex.
	for (int i = 0; i < state.numUniqued; i++) {
		const axVec3 &u = state.uniqued[i];
		tri->shadowVertexes[i] = axVec4(u.x, u.y, u.z, 1.0f);
	}
	tri->numVerts = state.numUniqued;
	state.uniqued = nullptr;
	state.maxUniqued = 0;
	int32_t *indexes = tri->indexes;
	for (int i = 0; i < tri->numIndexes; i++) {
		indexes[i] = remap[indexes[i]];
	}

	// Twin side quads of one edge run both ways and cancel.
	int numSides = tri->numShadowIndexesNoCaps;
	int removed = 0;
	// Closes the gap by moving the tail down. tri->numIndexes is not lowered until the loop is
	// done, so removed has to be taken off: with 36 indexes, none removed and at = 12, 18 indexes
	// move.
	auto removeQuad = [&](int at) {
		std::memmove(indexes + at, indexes + at + 6, sizeof(int32_t) * static_cast<size_t>(tri->numIndexes - removed - at - 6));
		removed += 6;
	};
	for (int i = 0; i + 6 <= numSides;) {
		const int32_t *q = indexes + i;
		int twin = -1;
		if (q[0] == q[4] && q[2] == q[5]) {
			for (int j = i + 6; j + 6 <= numSides && twin < 0; j += 6) {
				const int32_t *r = indexes + j;
				// The quad for edge a, b matches the one for edge b, a, which starts b, a,
				// projected a, projected b.
				if (q[0] == r[1] && q[1] == r[0] && q[2] == r[3] && q[3] == r[5]) {
					twin = j;
				}
			}
		}
		if (twin < 0) {
			i += 6;
			continue;
		}
		// The later quad goes first, as removing the one at i would shift it. i then stays put,
		// because another quad has moved into its place.
		removeQuad(twin);
		removeQuad(i);
		numSides -= 12;
	}
	tri->numShadowIndexesNoCaps = numSides;
	tri->numShadowIndexesNoFrontCaps -= removed;
	tri->numIndexes -= removed;

	int degenerate = 0;
	// Welding can leave triangles with two equal corners. Removing one from the sides lowers all
	// three counts, one from the rear caps lowers two, and one from the front caps only the total.
	for (int i = 0; i + 3 <= tri->numIndexes;) {
		const int32_t *t = indexes + i;
		if (t[0] != t[1] && t[1] != t[2] && t[0] != t[2]) {
			i += 3;
			continue;
		}
		std::memmove(indexes + i, indexes + i + 3, sizeof(int32_t) * static_cast<size_t>(tri->numIndexes - i - 3));
		tri->numIndexes -= 3;
		if (i < tri->numShadowIndexesNoCaps) {
			tri->numShadowIndexesNoCaps -= 3;
		}
		if (i < tri->numShadowIndexesNoFrontCaps) {
			tri->numShadowIndexesNoFrontCaps -= 3;
		}
		degenerate++;
	}
	if (degenerate > 0) {
		axLib::common->Printf("removed %i degenerate triangles from shadow\n", degenerate);
	}
}

const offlineShadowOptimizer_t dmapShadowOptimizer = {BuildOptimizedShadowVolume, CleanupOptimizedShadowTris};

srfTriangles_t *CreateLightShadow(triGroup_t *groups, dmapLight_t *light) {
	axLib::common->Printf("----- CreateLightShadow %p -----\n", static_cast<void *>(light));
	// Optimises the caller's groups in place; the groups remain the caller's, and the surface is
	// built from a copy of their triangles.
	OptimizeAreaGroups(groups);
	dmapTri_t *tris = nullptr;
	for (const triGroup_t *group = groups; group != nullptr; group = group->next) {
		tris = AppendTriList(tris, DuplicateTriList(group->triList));
	}
	if (tris == nullptr) {
		return nullptr;
	}
	srfTriangles_t *surface = BuildSharedVertexSurface(tris);
	DeleteTriList(tris);
	R_CleanupTriangles(surface, false, true, false);
	// The surface stands at the origin unrotated.
	static const float identity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
	interactionCullInfo_t cullInfo = {};
	// Level 1 asks for an ordinary static shadow and every other level for the offline volume. The
	// result may be null, so the totals are guarded below.
	srfTriangles_t *shadow = R_CreateShadowVolume(identity, surface, &light->def,
		dmapState.shadowOptLevel == 1 ? SG_STATIC : SG_OFFLINE, cullInfo);
	R_FreeStaticTriSurf(surface);
	R_FreeCullInfo(cullInfo);
	if (shadow != nullptr) {
		dmapState.totalShadowTriangles += shadow->numIndexes / 3;
		dmapState.totalShadowVerts += shadow->numVerts;
	}
	return shadow;
}
