// A trace model's silhouette from a point or along a direction.
#include "lib/geometry/TraceModel.h"

// The edges between faces that see a point (or look along a direction) and
// faces that do not, walked into one loop.

int axTraceModel::SilhouetteEdgesFromPoint(const axVec3 &projectionOrigin, int silEdges[MAX_TRM_EDGES]) const {
	int flags[MAX_TRM_EDGES + 1] = {};
	for (int i = 0; i < numPolys; i++) {
		const axTraceModelPoly &poly = polys[i];
		if (poly.numEdges > 0 && poly.normal * (EdgeStart(poly.edges[0]) - projectionOrigin) < 0.0f) {
			for (int j = 0; j < poly.numEdges; j++) {
				flags[poly.edges[j] < 0 ? -poly.edges[j] : poly.edges[j]] ^= 1;
			}
		}
	}
	return OrderSilhouetteEdges(flags, silEdges);
}

int axTraceModel::SilhouetteEdgesFromDirection(const axVec3 &projectionDir, int silEdges[MAX_TRM_EDGES]) const {
	int flags[MAX_TRM_EDGES + 1] = {};
	for (int i = 0; i < numPolys; i++) {
		const axTraceModelPoly &poly = polys[i];
		if (poly.normal * projectionDir < 0.0f) {
			for (int j = 0; j < poly.numEdges; j++) {
				flags[poly.edges[j] < 0 ? -poly.edges[j] : poly.edges[j]] ^= 1;
			}
		}
	}
	return OrderSilhouetteEdges(flags, silEdges);
}

int axTraceModel::OrderSilhouetteEdges(const int edgeIsSilEdge[MAX_TRM_EDGES + 1], int silEdges[MAX_TRM_EDGES]) const {
	int unsorted[MAX_TRM_EDGES];
	int count = 0;
	for (int i = 1; i <= numEdges; i++) {
		if (edgeIsSilEdge[i]) {
			unsorted[count++] = i;
		}
	}
	silEdges[0] = count > 0 ? unsorted[0] : 0;
	if (count <= 1) {
		return count;
	}
	int nextVertex = edges[unsorted[0]].v[0];
	bool used[MAX_TRM_EDGES] = {};
	for (int i = 1; i < count; i++) {
		// A loop that does not close continues with edge 1.
		silEdges[i] = 1;
		for (int j = 1; j < count; j++) {
			if (used[j]) {
				continue;
			}
			const axTraceModelEdge &edge = edges[unsorted[j]];
			if (edge.v[0] == nextVertex) {
				silEdges[i] = unsorted[j];
				nextVertex = edge.v[1];
			} else if (edge.v[1] == nextVertex) {
				silEdges[i] = -unsorted[j];
				nextVertex = edge.v[0];
			} else {
				continue;
			}
			used[j] = true;
			break;
		}
	}
	return count;
}
