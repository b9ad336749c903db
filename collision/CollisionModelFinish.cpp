// Finishing a built model: merging coplanar polygons, marking internal and
// sharp edges, and the edge normals.
#include <cstdlib>
#include <cstring>
#include <new>

#include "collision/CollisionModelManagerLocal.h"

// Turns a freshly built model into its final form. FinalizeModel merges neighbouring polygons,
// marks edges that lie inside a continuous surface, computes the edge normals, and then compacts
// the vertex and edge arrays before taking bounds, contents and memory figures. The steps share
// the node tree, the edges' numUsers counts and the checkCount stamp, which is raised before each
// pass that has to handle a polygon only once. Merging comes first because it changes both the
// edges and their counts, on which the later steps rely.
const float CM_MERGE_PLANE_EPSILON = 0.01f;
const float CM_MERGE_CONVEX_EPSILON = 0.005f;
const float CM_INTERNAL_EPSILON = 0.1f;
const float CM_SHARP_EDGE_DOT = -0.7f;
// 0.5 / (0.5 + 0.5 * CM_SHARP_EDGE_DOT)
const float CM_SHARP_EDGE_NORMAL_LENGTH = 3.3333333f;

// Follows the sign of edgeNum: for a negative number the edge is walked backwards, so first and
// second change places.
static const axVec3 &CM_FirstVertex(const cmModel_t *model, int edgeNum) {
	return model->vertices[CM_EdgeFirstVertex(model->edges[CM_Abs(edgeNum)], edgeNum)].p;
}

static const axVec3 &CM_SecondVertex(const cmModel_t *model, int edgeNum) {
	return model->vertices[CM_EdgeSecondVertex(model->edges[CM_Abs(edgeNum)], edgeNum)].p;
}

static axVec3 CM_EdgeDirection(const cmModel_t *model, int edgeNum) {
	return CM_SecondVertex(model, edgeNum) - CM_FirstVertex(model, edgeNum);
}

// The merged polygon of two coplanar neighbours, or null when they share no
// stretch of edges or the result would not be convex.
static cmPolygon_t *CM_MergePolygonPair(axCollisionModelManagerLocal &manager, cmModel_t *model, cmPolygon_t *p1,
										cmPolygon_t *p2) {
	if (p1->material != p2->material) {
		return nullptr;
	}
	// Distance and normal are compared separately, each component within 0.01. Opposite faces of a
	// thin sheet fail on the normal.
	if (axMath::Fabs(p1->plane.d - p2->plane.d) > CM_MERGE_PLANE_EPSILON) {
		return nullptr;
	}
	for (int i = 0; i < 3; i++) {
		if (axMath::Fabs(p1->plane[i] - p2->plane[i]) > CM_MERGE_PLANE_EPSILON) {
			return nullptr;
		}
		if (p1->bounds[0][i] > p2->bounds[1][i] || p1->bounds[1][i] < p2->bounds[0][i]) {
			return nullptr;
		}
	}
	// Positions of the edges just before and just after the shared stretch in each polygon. For p1
	// = {1 2 3 4} and p2 = {5 -2 6 7}, edge 2 is shared: p1BeforeShare is 0 (edge 1), p1AfterShare
	// 2 (edge 3), p2BeforeShare 0 (edge 5) and p2AfterShare 2 (edge 6).
	int p1BeforeShare = -1, p1AfterShare = -1, p2BeforeShare = -1, p2AfterShare = -1;
	for (int i = 0; i < p1->numEdges; i++) {
		const int nexti = (i + 1) % p1->numEdges;
		for (int j = 0; j < p2->numEdges; j++) {
			// The polygons run along the shared stretch in opposite directions, so going forward
			// in p1 means going backward in p2.
			const int prevj = (j + p2->numEdges - 1) % p2->numEdges;
			if (CM_Abs(p1->edges[i]) != CM_Abs(p2->edges[j])) {
				if (CM_Abs(p1->edges[nexti]) == CM_Abs(p2->edges[prevj])) {
					// Neighbours on the same side use a shared edge with opposite signs; an equal
					// sign does not count as a shared stretch.
					if (p1->edges[nexti] != p2->edges[prevj]) {
						p1BeforeShare = i;
						p2AfterShare = j;
					}
					break;
				}
			} else if (p1->edges[i] != p2->edges[j] && CM_Abs(p1->edges[nexti]) != CM_Abs(p2->edges[prevj])) {
				p1AfterShare = nexti;
				p2BeforeShare = prevj;
				break;
			}
		}
	}
	// A value still missing means that there is no stretch with a clear beginning and end, so
	// there is nothing to join.
	if (p1BeforeShare < 0 || p1AfterShare < 0 || p2BeforeShare < 0 || p2AfterShare < 0) {
		return nullptr;
	}
	const axVec3 normal = p1->plane.Normal();
	// The normal crossed with an edge points to the inner side: (0 0 1) crossed with (1 0 0) gives
	// (0 1 0). The following edge must not bend away from that side, or the joined corner would be
	// concave.
	axVec3 n = normal.Cross(CM_EdgeDirection(model, p1->edges[p1BeforeShare]));
	n.Normalize();
	// Only n is normalized, so dot tells how far the end of the next edge leaves the line, in map
	// units. Below -0.005 the corner is concave, above 0.005 it is a real corner, and between them
	// the two edges count as one straight line.
	float dot = n * CM_EdgeDirection(model, p2->edges[p2AfterShare]);
	if (dot < -CM_MERGE_CONVEX_EPSILON) {
		return nullptr;
	}
	// Keeping means that both edges stay at this corner. Otherwise one new edge replaces the pair.
	bool keep1 = dot > CM_MERGE_CONVEX_EPSILON;
	n = normal.Cross(CM_EdgeDirection(model, p2->edges[p2BeforeShare]));
	n.Normalize();
	dot = n * CM_EdgeDirection(model, p1->edges[p1AfterShare]);
	if (dot < -CM_MERGE_CONVEX_EPSILON) {
		return nullptr;
	}
	bool keep2 = dot > CM_MERGE_CONVEX_EPSILON;
	int newEdgeNum1 = 0;
	int newEdgeNum2 = 0;
	// Edges are added only after both corners have passed, since adding one changes the model even
	// if the merge is then given up.
	if (!keep1) {
		manager.FindOrAddEdge(model, CM_FirstVertex(model, p1->edges[p1BeforeShare]),
							  CM_SecondVertex(model, p2->edges[p2AfterShare]), &newEdgeNum1, -1);
		// Zero is no usable edge number, so the straight corner stays split into its two old
		// edges.
		if (!newEdgeNum1) {
			keep1 = true;
		}
	}
	if (!keep2) {
		manager.FindOrAddEdge(model, CM_FirstVertex(model, p2->edges[p2BeforeShare]),
							  CM_SecondVertex(model, p1->edges[p1AfterShare]), &newEdgeNum2, -1);
		if (!newEdgeNum2) {
			keep2 = true;
		}
	}
	int newEdges[CM_MAX_POLYGON_EDGES];
	int numEdges = 0;
	// A merge needing more room than a polygon's edge list stays unmade.
	auto append = [&](int edgeNum) {
		if (numEdges >= CM_MAX_POLYGON_EDGES) {
			return false;
		}
		newEdges[numEdges++] = edgeNum;
		return true;
	};
	// The entries from after the shared stretch round to before it.
	auto appendRun = [&](const cmPolygon_t *p, int afterShare, int beforeShare, bool skipFirst, bool skipLast) {
		const int from = afterShare + (skipFirst ? 1 : 0);
		int to = beforeShare - (skipLast ? 1 : 0);
		// Unwraps the end of the run. For p1 in the example, afterShare 2 and beforeShare 0 with
		// four edges give entries 2 to 4, which modulo 4 are the edges 3, 4 and 1.
		if (afterShare >= beforeShare) {
			to += p->numEdges;
		}
		for (int i = from; i <= to; i++) {
			if (!append(p->edges[i % p->numEdges])) {
				return false;
			}
		}
		return true;
	};
	bool fits = true;
	if (!keep2) {
		fits = fits && append(newEdgeNum2);
	}
	// The order walks once round the outline: joint, rest of p1, joint, rest of p2. The example
	// with both corners kept gives 3 4 1 6 7 5. With both corners straight it gives the second new
	// edge, 4, the first new edge and 7.
	fits = fits && appendRun(p1, p1AfterShare, p1BeforeShare, !keep2, !keep1);
	if (!keep1) {
		fits = fits && append(newEdgeNum1);
	}
	fits = fits && appendRun(p2, p2AfterShare, p2BeforeShare, !keep1, !keep2);
	if (!fits) {
		// The joining edges were counted as used by this merge.
		for (int edgeNum : { newEdgeNum1, newEdgeNum2 }) {
			if (edgeNum) {
				model->edges[CM_Abs(edgeNum)].numUsers--;
			}
		}
		return nullptr;
	}
	cmPolygon_t *newPoly = axCollisionModelManagerLocal::NewPolygon(model, numEdges);
	newPoly->bounds = p1->bounds;
	newPoly->contents = p1->contents;
	newPoly->material = p1->material;
	newPoly->plane = p1->plane;
	newPoly->checkCount = 0;
	for (int i = 0; i < numEdges; i++) {
		newPoly->edges[i] = newEdges[i];
		// The new joining edges were already counted when they were found or added. The old
		// polygons still hold their own counts, which the caller releases after the relinking.
		if (newEdges[i] != newEdgeNum1 && newEdges[i] != newEdgeNum2) {
			model->edges[CM_Abs(newEdges[i])].numUsers++;
		}
	}
	newPoly->bounds.AddBounds(p2->bounds);
	return newPoly;
}

// At each node of the descent the first reference to either polygon names
// the merged one; later references to either are dropped.
static void CM_RelinkMergedPolygon(cmModel_t *model, cmNode_t *node, const cmPolygon_t *p1, const cmPolygon_t *p2,
								   cmPolygon_t *newPoly) {
	while (node) {
		bool relinked = false;
		// Walks by the address of the link, so an entry can be cut out without remembering the one
		// before it.
		for (cmPolygonRef_t **link = &node->polygons; *link;) {
			cmPolygonRef_t *ref = *link;
			if (ref->polygon == p1 || ref->polygon == p2) {
				if (!relinked) {
					ref->polygon = newPoly;
					relinked = true;
					link = &ref->next;
				} else {
					*link = ref->next;
					model->numPolygonRefs--;
				}
			} else {
				link = &ref->next;
			}
		}
		if (node->planeType == -1) {
			break;
		}
		const int axis = node->planeType;
		// One side is skipped only when both old polygons lie wholly beyond the plane, since
		// references to either of them must be found. Their bounds are read here, so neither may
		// be deleted yet.
		if (p1->bounds[0][axis] > node->planeDist && p2->bounds[0][axis] > node->planeDist) {
			node = node->children[0];
		} else if (p1->bounds[1][axis] < node->planeDist && p2->bounds[1][axis] < node->planeDist) {
			node = node->children[1];
		} else {
			CM_RelinkMergedPolygon(model, node->children[1], p1, p2, newPoly);
			node = node->children[0];
		}
	}
}

// Merges polygon with the first partner found in the nodes its bounds reach. True means that
// polygon and the partner have both been deleted, so the caller must not touch either of them.
static bool CM_MergeWithTreePolygons(axCollisionModelManagerLocal &manager, cmModel_t *model, cmNode_t *node,
									 cmPolygon_t *polygon) {
	while (node) {
		for (cmPolygonRef_t *ref = node->polygons; ref; ref = ref->next) {
			cmPolygon_t *p = ref->polygon;
			if (p == polygon) {
				continue;
			}
			cmPolygon_t *newPoly = CM_MergePolygonPair(manager, model, polygon, p);
			if (!newPoly) {
				continue;
			}
			model->numMergedPolys++;
			// References go over to the new polygon before the old ones are deleted, because the
			// relinking compares their addresses and reads their bounds.
			CM_RelinkMergedPolygon(model, model->node, polygon, p, newPoly);
			for (int i = 0; i < polygon->numEdges; i++) {
				// An outer edge ends with its old count: one more for the new polygon, one less
				// for the old. An edge shared by just these two falls from 2 to 0 and is dropped
				// when the arrays are compacted.
				model->edges[CM_Abs(polygon->edges[i])].numUsers--;
			}
			for (int i = 0; i < p->numEdges; i++) {
				model->edges[CM_Abs(p->edges[i])].numUsers--;
			}
			axCollisionModelManagerLocal::DeletePolygon(model, polygon);
			axCollisionModelManagerLocal::DeletePolygon(model, p);
			return true;
		}
		if (node->planeType == -1) {
			break;
		}
		if (polygon->bounds[0][node->planeType] > node->planeDist) {
			node = node->children[0];
		} else if (polygon->bounds[1][node->planeType] < node->planeDist) {
			node = node->children[1];
		} else {
			if (CM_MergeWithTreePolygons(manager, model, node->children[1], polygon)) {
				return true;
			}
			node = node->children[0];
		}
	}
	return false;
}

static void CM_MergeAllPolygons(axCollisionModelManagerLocal &manager, cmModel_t *model, cmNode_t *node) {
	while (node) {
		for (cmPolygonRef_t *ref = node->polygons; ref;) {
			cmPolygon_t *polygon = ref->polygon;
			if (polygon->checkCount == manager.checkCount) {
				ref = ref->next;
				continue;
			}
			polygon->checkCount = manager.checkCount;
			if (CM_MergeWithTreePolygons(manager, model, model->node, polygon)) {
				// The relinking may have removed the current entry or the next one, so the list is
				// started again. The merged polygon has checkCount 0 and is tried in its turn,
				// which lets it grow further. Each merge leaves one polygon fewer, so this comes
				// to an end.
				ref = node->polygons;
			} else {
				ref = ref->next;
			}
		}
		if (node->planeType == -1) {
			break;
		}
		CM_MergeAllPolygons(manager, model, node->children[1]);
		node = node->children[0];
	}
}

static bool CM_PointInPolygon(const cmModel_t *model, const cmPolygon_t *polygon, const axVec3 &v) {
	for (int i = 0; i < polygon->numEdges; i++) {
		const axVec3 &a = CM_FirstVertex(model, polygon->edges[i]);
		const axVec3 &b = CM_SecondVertex(model, polygon->edges[i]);
		// The edge crossed with the normal points outward: (1 0 0) crossed with (0 0 1) gives (0
		// -1 0), while the interior lies on the +y side. A point clearly on the outer side of one
		// edge is outside the polygon.
		if ((v - a) * (b - a).Cross(polygon->plane.Normal()) > CM_INTERNAL_EPSILON) {
			return false;
		}
	}
	return true;
}

static bool CM_OutsideGrownBounds(const axVec3 &v, const axBounds &bounds) {
	for (int i = 0; i < 3; i++) {
		if (v[i] < bounds[0][i] - CM_INTERNAL_EPSILON || v[i] > bounds[1][i] + CM_INTERNAL_EPSILON) {
			return true;
		}
	}
	return false;
}

// Marks edges of p1 only; edges of p2 get their turn when p2 is the polygon being visited. An edge
// qualifies when p2 uses it too, or when it lies on the face of p2 without being shared.
static void CM_MarkSharedInternalEdges(cmModel_t *model, const cmPolygon_t *p1, const cmPolygon_t *p2) {
	for (int i = 0; i < 3; i++) {
		if (p1->bounds[0][i] > p2->bounds[1][i] || p1->bounds[1][i] < p2->bounds[0][i]) {
			return;
		}
	}
	for (int i = 0; i < p1->numEdges; i++) {
		const int edgeNum = p1->edges[i];
		cmEdge_t &edge = model->edges[CM_Abs(edgeNum)];
		if (edge.internal) {
			continue;
		}
		const axVec3 &a = CM_FirstVertex(model, edgeNum);
		const axVec3 &b = CM_SecondVertex(model, edgeNum);
		if (CM_OutsideGrownBounds(a, p2->bounds) || CM_OutsideGrownBounds(b, p2->bounds)) {
			continue;
		}
		int shared = -1;
		for (int j = 0; j < p2->numEdges; j++) {
			if (CM_Abs(p2->edges[j]) == CM_Abs(edgeNum)) {
				shared = j;
				break;
			}
		}
		if (shared >= 0) {
			// More than two users means that further surfaces meet there, and an equal sign means
			// that both polygons run along the edge the same way. Neither counts as a continuous
			// surface.
			if (edge.numUsers > 2 || p2->edges[shared] == edgeNum) {
				continue;
			}
		} else if (axMath::Fabs(p2->plane.Distance(a)) > CM_INTERNAL_EPSILON ||
				   axMath::Fabs(p2->plane.Distance(b)) > CM_INTERNAL_EPSILON) {
			continue;
		}
		// The normal of p1 crossed with the edge points into p1. Say it is (0 1 0): a wall with
		// normal (0 -1 0) gives -1, an outer corner whose edge must stay; a wall with normal (0 1
		// 0) gives 1, an inner corner; a coplanar neighbour gives 0. Only results that are not
		// negative lead on to marking.
		if (p2->plane.Normal() * p1->plane.Normal().Cross(b - a) < 0.0f) {
			return;
		}
		// Lying in the plane of p2 is not enough for an unshared edge; both ends must also be
		// within its outline.
		if (shared < 0 && (!CM_PointInPolygon(model, p2, a) || !CM_PointInPolygon(model, p2, b))) {
			continue;
		}
		edge.internal = 1;
		model->numInternalEdges++;
	}
}

static void CM_MarkInternalEdgesOfPolygon(cmModel_t *model, const cmNode_t *node, const cmPolygon_t *polygon) {
	while (node) {
		for (const cmPolygonRef_t *ref = node->polygons; ref; ref = ref->next) {
			const cmPolygon_t *p = ref->polygon;
			// A boundary between different contents stays an edge, because a trace may hit one of
			// the polygons and ignore the other.
			if (p != polygon && p->contents == polygon->contents) {
				CM_MarkSharedInternalEdges(model, polygon, p);
			}
		}
		if (node->planeType == -1) {
			break;
		}
		if (polygon->bounds[0][node->planeType] > node->planeDist) {
			node = node->children[0];
		} else if (polygon->bounds[1][node->planeType] < node->planeDist) {
			node = node->children[1];
		} else {
			CM_MarkInternalEdgesOfPolygon(model, node->children[1], polygon);
			node = node->children[0];
		}
	}
}

static void CM_MarkInternalEdges(int stamp, cmModel_t *model, cmNode_t *node) {
	while (node) {
		for (cmPolygonRef_t *ref = node->polygons; ref; ref = ref->next) {
			cmPolygon_t *polygon = ref->polygon;
			if (polygon->checkCount == stamp) {
				continue;
			}
			polygon->checkCount = stamp;
			// Polygons with a two-sided material do not get their own edges marked from this side.
			if (CM_MaterialIsTwoSided(polygon->material)) {
				continue;
			}
			CM_MarkInternalEdgesOfPolygon(model, model->node, polygon);
		}
		if (node->planeType == -1) {
			break;
		}
		CM_MarkInternalEdges(stamp, model, node->children[1]);
		node = node->children[0];
	}
}

// Gives each edge a normal built from the polygons that use it. The caller must raise checkCount
// beforehand, and normals have to start at zero, since zero means that no polygon has contributed
// yet. Both FinalizeModel and the file reader depend on this.
void axCollisionModelManagerLocal::ComputeEdgeNormals(cmModel_t *model, cmNode_t *node) {
	while (node) {
		for (cmPolygonRef_t *ref = node->polygons; ref; ref = ref->next) {
			cmPolygon_t *polygon = ref->polygon;
			if (polygon->checkCount == checkCount) {
				continue;
			}
			polygon->checkCount = checkCount;
			const axVec3 polyNormal = polygon->plane.Normal();
			for (int i = 0; i < polygon->numEdges; i++) {
				const int edgeNum = polygon->edges[i];
				cmEdge_t &edge = model->edges[CM_Abs(edgeNum)];
				const axVec3 &first = CM_FirstVertex(model, edgeNum);
				const axVec3 &second = CM_SecondVertex(model, edgeNum);
				if (edge.normal.x == 0.0f && edge.normal.y == 0.0f && edge.normal.z == 0.0f) {
					if (edge.numUsers == 1) {
						// An edge with one user is a free border, and its normal points away from
						// the polygon within the plane: (0 0 1) crossed with (-1 0 0) gives (0 -1
						// 0).
						edge.normal = polyNormal.Cross(first - second);
						edge.normal.Normalize();
					} else {
						// Only stored for now; the next polygon that uses the edge combines it
						// with its own normal.
						edge.normal = polyNormal;
					}
					continue;
				}
				const float dot = edge.normal * polyNormal;
				// Near opposite normals the divisor 1 + dot of the other branch goes toward zero
				// and the result would grow without limit. Past -0.7 a direction from cross
				// products with a fixed length is used instead.
				if (dot < CM_SHARP_EDGE_DOT) {
					const axVec3 d = second - first;
					edge.normal = edge.normal.Cross(d) + polyNormal.Cross(-d);
					edge.normal *= CM_SHARP_EDGE_NORMAL_LENGTH / edge.normal.Length();
					model->numSharpEdges++;
				} else {
					// Scales the sum so that it reaches exactly 1 along both unit normals. For (1
					// 0 0) and (0 1 0) dot is 0 and the result is (1 1 0), which is longer than a
					// unit vector on purpose.
					edge.normal = (edge.normal + polyNormal) * (1.0f / (1.0f + dot));
				}
			}
		}
		if (node->planeType == -1) {
			break;
		}
		ComputeEdgeNormals(model, node->children[1]);
		node = node->children[0];
	}
}

static void CM_RemapPolygonEdges(int stamp, cmNode_t *node, const int *edgeRemap) {
	while (node) {
		for (cmPolygonRef_t *ref = node->polygons; ref; ref = ref->next) {
			cmPolygon_t *polygon = ref->polygon;
			if (polygon->checkCount == stamp) {
				continue;
			}
			polygon->checkCount = stamp;
			for (int i = 0; i < polygon->numEdges; i++) {
				const int e = polygon->edges[i];
				// The sign is carried over, so the direction along the edge survives. With
				// edgeRemap[7] equal to 4, -7 becomes -4.
				polygon->edges[i] = e < 0 ? -edgeRemap[-e] : edgeRemap[e];
			}
		}
		if (node->planeType == -1) {
			break;
		}
		CM_RemapPolygonEdges(stamp, node->children[1], edgeRemap);
		node = node->children[0];
	}
}

static void *CM_Realloc(void *p, size_t count, size_t size) {
	// Asks for at least one element, since a size of zero could free the memory or return null,
	// which would look like a failure.
	void *q = std::realloc(p, (count ? count : 1) * size);
	if (!q) {
		throw std::bad_alloc();
	}
	return q;
}

// Drops vertices and edges nothing uses any more and renumbers the rest.
static void CM_CompactVertexEdgeArrays(axCollisionModelManagerLocal &manager, cmModel_t *model) {
	// One table serves for vertices first and for edges afterwards, so it needs the larger of the
	// two sizes.
	const int size = model->numVertices > model->numEdges ? model->numVertices : model->numEdges;
	int *remap = static_cast<int *>(std::calloc(size ? size : 1, sizeof(int)));
	if (!remap) {
		throw std::bad_alloc();
	}
	for (int i = 0; i < model->numEdges; i++) {
		remap[model->edges[i].vertexNum[0]] = 1;
		remap[model->edges[i].vertexNum[1]] = 1;
	}
	int numVertices = 0;
	// Turns the marks into new numbers while moving vertices down in place. With 0, 2 and 3 in
	// use, they become 0, 1 and 2. The target never passes the source, so nothing unread is
	// overwritten.
	for (int i = 0; i < model->numVertices; i++) {
		if (remap[i]) {
			remap[i] = numVertices;
			model->vertices[numVertices++] = model->vertices[i];
		}
	}
	model->numVertices = numVertices;
	// All edges must be renumbered before the next loop, which reuses the same table for edge
	// numbers.
	for (int i = 1; i < model->numEdges; i++) {
		model->edges[i].vertexNum[0] = remap[model->edges[i].vertexNum[0]];
		model->edges[i].vertexNum[1] = remap[model->edges[i].vertexNum[1]];
	}
	const bool hadEdges = model->numEdges > 0;
	// Slot 0 stays reserved, because edge numbers carry a sign and zero has none.
	int numEdges = 1;
	for (int i = 1; i < model->numEdges; i++) {
		// Edges that merging left without users are dropped here. No polygon refers to them, so
		// their entries in the table are not looked up.
		if (model->edges[i].numUsers) {
			model->edges[numEdges] = model->edges[i];
			remap[i] = numEdges++;
		}
	}
	model->numEdges = numEdges;
	// The new stamp ensures that each polygon is remapped once; applying the table to numbers
	// already renumbered would lead to wrong edges.
	manager.checkCount++;
	CM_RemapPolygonEdges(manager.checkCount, model->node, remap);
	std::free(remap);
	model->vertices = static_cast<cmVertex_t *>(CM_Realloc(model->vertices, model->numVertices, sizeof(cmVertex_t)));
	if (!hadEdges) {
		std::memset(model->edges, 0, sizeof(cmEdge_t));
	}
	model->edges = static_cast<cmEdge_t *>(CM_Realloc(model->edges, model->numEdges, sizeof(cmEdge_t)));
	model->maxVertices = model->numVertices;
	model->maxEdges = model->numEdges;
}

// Adds up accounted sizes from counts, so it is meant to run after those counts have settled. Both
// the build and the file reader end with it.
void CM_ComputeUsedMemory(cmModel_t *model) {
	model->usedMemory = model->numVertices * CM_VERTEX_SIZE + model->numEdges * CM_EDGE_SIZE + model->polygonMemory +
						model->brushMemory + model->numNodes * CM_NODE_SIZE +
						model->numPolygonRefs * CM_REF_SIZE + model->numBrushRefs * CM_REF_SIZE;
}

void axCollisionModelManagerLocal::FinalizeModel(cmModel_t *model) {
	checkCount++;
	CM_MergeAllPolygons(*this, model, model->node);
	checkCount++;
	// Runs after merging, so that edges which vanished inside a merged polygon are no longer
	// looked at.
	CM_MarkInternalEdges(checkCount, model, model->node);
	checkCount++;
	ComputeEdgeNormals(model, model->node);
	// Normals and internal marks are stored in the edges and move with them, so compacting after
	// both passes loses nothing.
	CM_CompactVertexEdgeArrays(*this, model);
	model->bounds = TreeBounds(model->node);
	model->contents = TreeContents(model->node);
	CM_ComputeUsedMemory(model);
	NumberPolygons(model);
}
