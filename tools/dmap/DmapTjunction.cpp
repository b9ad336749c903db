// Fixing T-junctions: the hash of the groups' vertices and the triangles
// split where another's vertex lies on their edge.
#include <cmath>
#include <cstring>

#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "lib/core/Lib.h"
#include "lib/math/Mat3.h"
#include "lib/text/MapEntity.h"
#include "renderer/material/Material.h"
#include "framework/services/ModelManager.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"
#include "tools/dmap/Dmap.h"

namespace {

// Closes the cracks left where one triangle's corner meets the middle of another's edge. Corners
// are first snapped to a grid and merged into shared vertices kept in bins; each triangle is then
// cut at the vertices that lie on its edges. The order is fixed: bounds from StartBins, AddToBins
// and FinishBins, then hashing, then splitting, then ClearHashVertices. The bins and their sizes
// are shared state, so one set of groups must be finished and cleared before the next is begun.
constexpr int HASH_BINS = 16;
constexpr float SNAP_FRACTIONS = 32.0f;
// About 0.056 units, or 1.8 grid steps. Rounding can shift a corner by half a step on an axis and
// merging by one more, so a vertex that belongs on an edge need not sit exactly on it.
constexpr float COLINEAR_EPSILON = 1.8f / SNAP_FRACTIONS;

hashVertex_t *vertexBins[HASH_BINS][HASH_BINS][HASH_BINS];
axBounds snapBounds;
float binSize[3];
int binIntMins[3];
int binIntSize[3];

// Groups that fail this test are neither hashed nor split, so their hashVerts are not set here. A
// group with no material counts as fixable.
bool IsFixable(const triGroup_t *group) {
	return group->material == nullptr || !IsDiscreteMaterial(group->material);
}

int ClampBin(int b) {
	return b < 0 ? 0 : b >= HASH_BINS ? HASH_BINS - 1 : b;
}

// Only the chain heads are zeroed and nothing is freed, so ClearHashVertices must have released
// any earlier chains.
void StartBins() {
	std::memset(vertexBins, 0, sizeof(vertexBins));
	snapBounds.Clear();
}

void AddToBins(const dmapTri_t *tris) {
	for (; tris != nullptr; tris = tris->next) {
		for (const axDrawVert &v : tris->v) {
			snapBounds.AddPoint(v.xyz);
		}
	}
}

void FinishBins() {
	// An area with no triangles leaves the bounds cleared, whose extremes no
	// int holds: give it a unit span at the origin, as nothing is hashed there.
	if (snapBounds.IsCleared()) {
		snapBounds.Zero();
	}
	// The extra unit keeps the span at one or more, so no bin has zero width. Corners from -10.5
	// to 100.2 give -11 and 102: bins 7.0625 units wide, or 226 grid steps, starting at step -352.
	for (int k = 0; k < 3; k++) {
		const float min = std::floor(snapBounds[0][k]);
		const float max = std::ceil(snapBounds[1][k] + 1.0f);
		snapBounds[0][k] = min;
		snapBounds[1][k] = max;
		binSize[k] = (max - min) / HASH_BINS;
		binIntMins[k] = static_cast<int>(min * SNAP_FRACTIONS);
		binIntSize[k] = static_cast<int>(binSize[k] * SNAP_FRACTIONS);
		if (binIntSize[k] < 1) {
			binIntSize[k] = 1;
		}
	}
}

void HashGroupCorners(triGroup_t *group) {
	if (!IsFixable(group)) {
		return;
	}
	for (dmapTri_t *tri = group->triList; tri != nullptr; tri = tri->next) {
		for (int k = 0; k < 3; k++) {
			// The corner is passed by reference and moves to the shared vertex, so triangles that
			// nearly met there now use the same position.
			tri->hashVerts[k] = FindHashVertex(tri->v[k].xyz);
		}
	}
}

// The facing of a piece from its snapped corners.
axVec3 HashFacing(const dmapTri_t *t) {
	axVec3 n = (t->hashVerts[0]->v - t->hashVerts[1]->v).Cross(t->hashVerts[2]->v - t->hashVerts[1]->v);
	n.Normalize();
	n.FixDegenerateNormal();
	return n;
}

// The two pieces of t split at h, the fraction f along edge k, ahead of
// list; null when the pieces would face apart.
dmapTri_t *SplitEdge(const dmapTri_t *t, int k, hashVertex_t *h, float f, dmapTri_t *list) {
	const axDrawVert &a = t->v[k];
	const axDrawVert &b = t->v[(k + 1) % 3];
	axDrawVert split{};
	// The new corner takes the shared vertex's position, not the point on the edge, so that it
	// matches the neighbour exactly. Only st and normal are interpolated.
	split.xyz = h->v;
	split.st = a.st + (b.st - a.st) * f;
	split.normal = a.normal + (b.normal - a.normal) * f;
	split.normal.Normalize();

	dmapTri_t *first = DuplicateTri(t);
	first->v[(k + 1) % 3] = split;
	first->hashVerts[(k + 1) % 3] = h;
	dmapTri_t *second = DuplicateTri(t);
	second->v[k] = split;
	second->hashVerts[k] = h;
	// Pulling the edge over to h can fold a thin triangle. Such a split is undone, and the caller
	// goes on to the next edge.
	if (HashFacing(first) * HashFacing(second) <= 0.0f) {
		DeleteTri(first);
		DeleteTri(second);
		return nullptr;
	}
	first->next = list;
	second->next = first;
	return second;
}

// Each triangle of the list, split at h when h lies inside one of its edges.
dmapTri_t *SplitListAtVertex(dmapTri_t *list, hashVertex_t *h) {
	dmapTri_t *newList = nullptr;
	for (dmapTri_t *t = list, *next; t != nullptr; t = next) {
		next = t->next;
		// Pieces cut at h have it as a corner, so they never need a second look for the same
		// vertex.
		if (t->hashVerts[0] != h && t->hashVerts[1] != h && t->hashVerts[2] != h) {
			bool split = false;
			for (int k = 0; k < 3 && !split; k++) {
				const axVec3 &a = t->v[k].xyz;
				axVec3 dir = t->v[(k + 1) % 3].xyz - a;
				const float len = dir.Normalize();
				// The vertex is projected onto the edge. On an edge from x 0 to 10, h at (4,
				// 0.03125, 0) gives d 4 and a gap of 0.03125, which is under the limit, so the
				// split fraction is 0.4. A zero-length edge has len 0 and is passed over.
				const float d = (h->v - a) * dir;
				if (d <= 0.0f || d >= len || (a + dir * d - h->v).Length() >= COLINEAR_EPSILON) {
					continue;
				}
				if (dmapTri_t *pieces = SplitEdge(t, k, h, d / len, newList)) {
					newList = pieces;
					DeleteTri(t);
					split = true;
				}
			}
			if (split) {
				continue;
			}
		}
		t->next = newList;
		newList = t;
	}
	return newList;
}

void SplitGroupTris(triGroup_t *group) {
	if (!IsFixable(group)) {
		return;
	}
	dmapTri_t *newList = nullptr;
	// The pieces are copies, so the old list can be freed whole after the loop.
	for (const dmapTri_t *tri = group->triList; tri != nullptr; tri = tri->next) {
		newList = AppendTriList(newList, SplitTriAtHashVertices(tri));
	}
	DeleteTriList(group->triList);
	group->triList = newList;
}

void HashModelVertices(const axDict &keys) {
	axRenderModel *model = renderModelManager->FindModel(keys.GetString("model"));
	axMat3 axis;
	axVec3 origin;
	EntityModelPlacement(keys, axis, origin);
	for (int i = 0; i < model->NumSurfaces(); i++) {
		const srfTriangles_t *tri = model->Surface(i)->geometry;
		if (tri == nullptr) {
			continue;
		}
		for (int j = 0; j < tri->numVerts; j += 3) {
			// The point is a copy moved into place by the entity's axis and origin, so snapping it
			// leaves the model unchanged.
			axVec3 p = tri->verts[j].xyz * axis + origin;
			FindHashVertex(p);
		}
	}
}

bool HasModelExtension(const char *model) {
	return axStr::FindText(model, ".lwo") != -1 || axStr::FindText(model, ".ase") != -1 ||
		   axStr::FindText(model, ".ma") != -1;
}

} // namespace

// The hashVerts of the triangles point into these chains and must not be followed afterwards.
void ClearHashVertices() {
	for (auto &plane : vertexBins) {
		for (auto &row : plane) {
			for (hashVertex_t *&bin : row) {
				for (hashVertex_t *h = bin, *next; h != nullptr; h = next) {
					next = h->next;
					Mem_Free(h);
				}
				bin = nullptr;
			}
		}
	}
}

hashVertex_t *FindHashVertex(axVec3 &p) {
	int iq[3];
	int bin[3];
	for (int k = 0; k < 3; k++) {
		// Adding half a step, 1/64, before the floor rounds to the nearest 1/32: 1.02 gives 33,
		// which snaps to 1.03125.
		iq[k] = static_cast<int>(std::floor((p[k] + 1.0f / 64.0f) * SNAP_FRACTIONS));
		bin[k] = ClampBin((iq[k] - binIntMins[k]) / binIntSize[k]);
	}
	hashVertex_t *&head = vertexBins[bin[0]][bin[1]][bin[2]];
	hashVertex_t *h = head;
	for (; h != nullptr; h = h->next) {
		// A vertex up to one step away on each axis counts as the same one, so the final position
		// depends on which corner was hashed first.
		if (std::abs(h->iv[0] - iq[0]) <= 1 && std::abs(h->iv[1] - iq[1]) <= 1 && std::abs(h->iv[2] - iq[2]) <= 1) {
			break;
		}
	}
	if (h == nullptr) {
		h = static_cast<hashVertex_t *>(Mem_Alloc(sizeof(hashVertex_t)));
		for (int k = 0; k < 3; k++) {
			h->iv[k] = iq[k];
			h->v[k] = iq[k] / SNAP_FRACTIONS;
		}
		h->next = head;
		head = h;
	}
	p = h->v;
	return h;
}

int GroupListTriCount(const triGroup_t *groups) {
	int count = 0;
	for (; groups != nullptr; groups = groups->next) {
		count += TriListLength(groups->triList);
	}
	return count;
}

void HashGroupListVertices(triGroup_t *groups) {
	StartBins();
	// The bounds must cover all groups before the first corner is hashed, because the bin of a
	// vertex is worked out from them.
	for (const triGroup_t *g = groups; g != nullptr; g = g->next) {
		AddToBins(g->triList);
	}
	FinishBins();
	for (triGroup_t *g = groups; g != nullptr; g = g->next) {
		HashGroupCorners(g);
	}
}

dmapTri_t *SplitTriAtHashVertices(const dmapTri_t *tri) {
	// Two corners merged into one vertex leave no area; the null result drops the triangle from
	// its group.
	if (tri->hashVerts[0] == tri->hashVerts[1] || tri->hashVerts[1] == tri->hashVerts[2] ||
		tri->hashVerts[0] == tri->hashVerts[2]) {
		return nullptr;
	}
	dmapTri_t *list = DuplicateTri(tri);
	list->next = nullptr;

	axBounds bounds;
	bounds.Clear();
	for (const axDrawVert &v : tri->v) {
		bounds.AddPoint(v.xyz);
	}
	int mins[3];
	int maxs[3];
	for (int k = 0; k < 3; k++) {
		// The margin of one unit takes in vertices just across a bin border. It can reach past the
		// grid, hence the clamp.
		mins[k] = ClampBin(static_cast<int>((bounds[0][k] - 1.0f - snapBounds[0][k]) / binSize[k]));
		maxs[k] = ClampBin(static_cast<int>((bounds[1][k] + 1.0f - snapBounds[0][k]) / binSize[k]));
	}
	for (int x = mins[0]; x <= maxs[0]; x++) {
		for (int y = mins[1]; y <= maxs[1]; y++) {
			for (int z = mins[2]; z <= maxs[2]; z++) {
				for (hashVertex_t *h = vertexBins[x][y][z]; h != nullptr; h = h->next) {
					// The whole list is offered to each vertex, so pieces cut at one vertex can be
					// cut again at a later one.
					list = SplitListAtVertex(list, h);
				}
			}
		}
	}
	return list;
}

// The hash is still filled on return, and the next run must not start until ClearHashVertices has
// emptied it.
void FixAreaGroupsTjunctions(triGroup_t *groups) {
	const int startCount = GroupListTriCount(groups);
	if (dmapState.verbose) {
		axLib::common->Printf("----- FixAreaGroupsTjunctions -----\n");
		axLib::common->Printf("%6i triangles in\n", startCount);
	}
	HashGroupListVertices(groups);
	for (triGroup_t *g = groups; g != nullptr; g = g->next) {
		SplitGroupTris(g);
	}
	if (dmapState.verbose) {
		axLib::common->Printf("%6i triangles out\n", GroupListTriCount(groups));
	}
}

void FixAreaGroupsTjunctionsIfEnabled(triGroup_t *groups) {
	if (dmapState.noTJunc || groups == nullptr) {
		return;
	}
	FixAreaGroupsTjunctions(groups);
}

void FixAllAreasTjunctions(dmapEntity_t *e) {
	for (int i = 0; i < e->numAreas; i++) {
		if (!dmapState.noTJunc && e->areas[i].groups != nullptr) {
			FixAreaGroupsTjunctions(e->areas[i].groups);
		}
		ClearHashVertices();
	}
}

void FixGlobalTjunctions(dmapEntity_t *e) {
	axLib::common->Printf("----- FixGlobalTjunctions -----\n");
	StartBins();
	for (int i = 0; i < e->numAreas; i++) {
		for (const triGroup_t *g = e->areas[i].groups; g != nullptr; g = g->next) {
			AddToBins(g->triList);
		}
	}
	FinishBins();
	for (int i = 0; i < e->numAreas; i++) {
		for (triGroup_t *g = e->areas[i].groups; g != nullptr; g = g->next) {
			HashGroupCorners(g);
		}
	}

	// The world is split where static models touch its edges too.
	if (dmapState.currentEntity == 0 && dmapState.numEntities > 1) {
		for (int i = 1; i < dmapState.numEntities; i++) {
			const axDict &keys = dmapState.entities[i].mapEntity->epairs;
			if (axStr::CompareNoCase(keys.GetString("classname"), "func_static") != 0 ||
				!HasModelExtension(keys.GetString("model"))) {
				continue;
			}
			// Hashed after the groups, so a model vertex close to a group corner merges into that
			// corner instead of displacing it. Vertices beyond the bounds land in the outermost
			// bins.
			HashModelVertices(keys);
		}
	}

	for (int i = 0; i < e->numAreas; i++) {
		for (triGroup_t *g = e->areas[i].groups; g != nullptr; g = g->next) {
			SplitGroupTris(g);
		}
	}
	ClearHashVertices();
}
