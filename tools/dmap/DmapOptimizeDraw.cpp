// The optimiser's planar graph in the debug view, under the "draw" option.
#include "lib/math/Random.h"
#include "lib/math/Vector.h"
#include "renderer/backend/BackEnd.h"
#include "tools/dmap/DmapOptimize.h"

namespace {

// The colours only tell neighbouring edges and triangles apart.
axRandom drawColors;

axVec4 RandomColor() {
	// Three separate statements fix the order of the random draws; as arguments of one call, their
	// order would be unspecified.
	const float r = drawColors.RandomFloat();
	const float g = drawColors.RandomFloat();
	const float b = drawColors.RandomFloat();
	return axVec4(r, g, b, 1.0f);
}

bool Drawing() {
	return dmapState.drawFlag && optimizerView != nullptr;
}

} // namespace

void DrawOptIsland(const optIsland_t *island) {
	if (!dmapState.drawFlag) {
		return;
	}
	// The clear comes before the test for a view, so under the "draw" option it runs even when
	// optimizerView is null.
	DebugDrawClear();
	if (optimizerView == nullptr) {
		return;
	}
	const axVec4 white(1.0f, 1.0f, 1.0f, 1.0f);
	for (const optEdge_t *e = island->edges; e != nullptr; e = e->islandLink) {
		optimizerView->Line(e->vertA->pv, e->vertB->pv, white);
	}
	for (const optVertex_t *v = island->verts; v != nullptr; v = v->islandLink) {
		optimizerView->Point(v->pv, white);
	}
	optimizerView->Flush();
}

void DrawOptEdgesFrom(int firstEdge) {
	if (!Drawing()) {
		return;
	}
	// Walks the edge table instead of an island's list, so edges of different islands, and edges
	// unlinked since they were made, are drawn as well.
	for (int i = firstEdge; i < numOptEdges; i++) {
		optimizerView->Line(optEdges[i].vertA->pv, optEdges[i].vertB->pv, RandomColor());
	}
	optimizerView->Flush();
}

void DrawOptTriangles(const optIsland_t *island) {
	if (!Drawing()) {
		return;
	}
	for (const optTri_t *tri = island->tris; tri != nullptr; tri = tri->next) {
		// Unfilled candidates lie in the same list and are passed over without taking a colour.
		if (tri->filled) {
			optimizerView->Triangle(tri->v[0]->pv, tri->v[1]->pv, tri->v[2]->pv, RandomColor());
		}
	}
	optimizerView->Flush();
}
