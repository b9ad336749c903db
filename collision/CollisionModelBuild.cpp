// Building a model from a map entity: the vertex and edge hashes, polygons
// from brush sides and patches, brushes, and their filing into the tree.
#include <cstdlib>
#include <cstring>
#include <new>

#include "collision/CollisionModelManagerLocal.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "lib/text/MapBrush.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapPatch.h"

// Contents a brush side or surface must have to take part: everything but
// the area-portal and no-carve bits.
const int CM_CONTENTS_MASK = 0xffcfffff;
// A coordinate closer than this to an integer is moved onto it before it is hashed, so 63.995 is
// stored as 64.
const float CM_VERTEX_SNAP_EPSILON = 0.01f;
// Two points count as one vertex when they differ by less than this on each axis separately, which
// is a box test and not a distance.
const float CM_VERTEX_EPSILON = 0.1f;

// Returns zeroed memory or throws, so callers need no null check. A count of zero still asks for
// one element, because calloc may answer a zero-size request with null, which would look like a
// failure here. Blocks are released with std::free.
static void *CM_Calloc(size_t count, size_t size) {
	void *p = std::calloc(count ? count : 1, size);
	if (!p) {
		throw std::bad_alloc();
	}
	return p;
}

// Does nothing when a state already exists, so its hashes are kept. The vertex and edge functions
// dereference build without a test, so this has to run before them.
void axCollisionModelManagerLocal::BeginBuildState() {
	if (!build) {
		build = new buildState_t();
	}
}

// Clearing the pointer lets the next BeginBuildState allocate a fresh state. Calling this with no
// state is harmless.
void axCollisionModelManagerLocal::EndBuildState() {
	delete build;
	build = nullptr;
}

// The hashes hold indices into one model's vertex and edge arrays, so they must be emptied before
// another model's geometry is added. The minimum corner of the bounds becomes the origin for
// vertex keys.
void axCollisionModelManagerLocal::ResetVertexEdgeHash(const axBounds &bounds) {
	// Emptying the buckets is enough: chains are only reached through them.
	build->vertexHash.Clear(build->vertexHash.GetHashSize(), build->vertexHash.GetIndexSize());
	build->edgeHash.Clear(build->edgeHash.GetHashSize(), build->edgeHash.GetIndexSize());
	build->hashOrigin = bounds;
}

// Maps a coordinate to a cell four units wide, after rounding it relative to the origin. An offset
// of 5.2 rounds to 5, and (5 + 2) >> 2 gives cell 1; an offset of 6 gives (6 + 2) >> 2, cell 2.
static int CM_VertexCoordinateKey(float c, float origin) {
	return (static_cast<int>(c - origin + 0.5f) + 2) >> 2;
}

// Returns true when an existing vertex was reused and false when one was appended; vertexNum is
// set either way. FindOrAddEdge relies on this result to decide whether an edge search is
// worthwhile.
bool axCollisionModelManagerLocal::FindOrAddVertex(cmModel_t *model, const axVec3 &v, int *vertexNum) {
	axVec3 vSnap = v;
	for (int i = 0; i < 3; i++) {
		const float rounded = std::floor(v[i] + 0.5f);
		if (axMath::Fabs(v[i] - rounded) < CM_VERTEX_SNAP_EPSILON) {
			vSnap[i] = rounded;
		}
	}
	const axVec3 &origin = build->hashOrigin[0];
	const int x = CM_VertexCoordinateKey(vSnap.x, origin.x);
	const int y = CM_VertexCoordinateKey(vSnap.y, origin.y);
	const int z = CM_VertexCoordinateKey(vSnap.z, origin.z);
	// The mask keeps the key within 0 to 4095, also for points outside the hash bounds. Different
	// cells may share a bucket, which is why the positions are still compared below.
	const int key = (x + 64 * y + z) & 4095;
	for (int i = build->vertexHash.First(key); i >= 0; i = build->vertexHash.Next(i)) {
		const axVec3 &p = model->vertices[i].p;
		if (axMath::Fabs(p.z - vSnap.z) < CM_VERTEX_EPSILON && axMath::Fabs(p.x - vSnap.x) < CM_VERTEX_EPSILON &&
			axMath::Fabs(p.y - vSnap.y) < CM_VERTEX_EPSILON) {
			*vertexNum = i;
			return true;
		}
	}
	// Growing replaces the array, so pointers or references into model->vertices don't survive
	// this call; callers keep vertex numbers instead. The + 1 guarantees progress for tiny sizes:
	// 1 becomes 2, 10 becomes 16.
	if (model->numVertices >= model->maxVertices) {
		const int newMax = static_cast<int>(model->maxVertices * 1.5f + 1);
		cmVertex_t *vertices = static_cast<cmVertex_t *>(CM_Calloc(newMax, sizeof(cmVertex_t)));
		if (model->numVertices) {
			std::memcpy(vertices, model->vertices, model->numVertices * sizeof(cmVertex_t));
		}
		std::free(model->vertices);
		model->vertices = vertices;
		model->maxVertices = newMax;
		build->vertexHash.ResizeIndex(newMax);
	}
	cmVertex_t &vertex = model->vertices[model->numVertices];
	vertex.p = vSnap;
	vertex.checkCount = 0;
	build->vertexHash.Add(key, model->numVertices);
	*vertexNum = model->numVertices++;
	return false;
}

// Yields a signed edge number: positive runs from v1 to v2, negative means an existing edge walked
// backwards, and 0 means both points fell on the same vertex. If v1num is not -1 it is used as the
// first vertex and v1 is ignored.
bool axCollisionModelManagerLocal::FindOrAddEdge(cmModel_t *model, const axVec3 &v1, const axVec3 &v2, int *edgeNum,
												 int v1num) {
	// Edge 0 is reserved, since zero has no sign and also stands for a collapsed edge. Real edges
	// start at 1.
	if (!model->numEdges) {
		model->numEdges = 1;
	}
	bool found;
	int vertexNum1;
	int vertexNum2;
	if (v1num != -1) {
		vertexNum1 = v1num;
		found = true;
	} else {
		found = FindOrAddVertex(model, v1, &vertexNum1);
	}
	// If either vertex was just created, no stored edge can use it, so the search below is
	// skipped.
	if (!FindOrAddVertex(model, v2, &vertexNum2)) {
		found = false;
	}
	if (vertexNum1 == vertexNum2) {
		*edgeNum = 0;
		return true;
	}
	// The sum is the same for both directions, so an edge and its reverse land in the same bucket.
	// The mask needs a hash size that is a power of two.
	const int key = (vertexNum1 + vertexNum2) & (build->edgeHash.GetHashSize() - 1);
	if (found) {
		for (int e = build->edgeHash.First(key); e >= 0; e = build->edgeHash.Next(e)) {
			cmEdge_t &edge = model->edges[e];
			// Only an edge in the opposite direction with a single user is shared, so an edge has
			// at most two users. If edge 5 runs from vertex 3 to 7, a request for 7 to 3 gets -5
			// and raises numUsers to 2; a further request for either direction does not reuse it.
			if (edge.numUsers == 1 && edge.vertexNum[0] == vertexNum2 && edge.vertexNum[1] == vertexNum1) {
				edge.numUsers++;
				*edgeNum = -e;
				return true;
			}
		}
	}
	if (model->numEdges >= model->maxEdges) {
		const int newMax = static_cast<int>(model->maxEdges * 1.5f + 1);
		cmEdge_t *edges = static_cast<cmEdge_t *>(CM_Calloc(newMax, sizeof(cmEdge_t)));
		if (model->numEdges) {
			std::memcpy(edges, model->edges, model->numEdges * sizeof(cmEdge_t));
		}
		std::free(model->edges);
		model->edges = edges;
		model->maxEdges = newMax;
		build->edgeHash.ResizeIndex(newMax);
	}
	cmEdge_t &edge = model->edges[model->numEdges];
	edge.vertexNum[0] = vertexNum1;
	edge.vertexNum[1] = vertexNum2;
	edge.internal = 0;
	edge.checkCount = 0;
	edge.numUsers = 1;
	edge.normal.Zero();
	build->edgeHash.Add(key, model->numEdges);
	*edgeNum = model->numEdges++;
	return false;
}

// Turns a winding into a chain of shared edges, then files the polygon into the tree. Nothing is
// filed if fewer than three edges remain or an edge occurs twice.
static void CM_BuildPolygon(axCollisionModelManagerLocal &manager, cmModel_t *model, const axFixedWinding &w,
							const axPlane &plane, const axMaterial *material) {
	int edges[CM_MAX_POLYGON_EDGES];
	int numEdges = 0;
	int lastVertex = -1;
	const int numPoints = w.GetNumPoints();
	for (int i = 0; i < numPoints; i++) {
		const int j = i + 1 < numPoints ? i + 1 : 0;
		int edgeNum;
		// Passing the previous edge's end vertex makes consecutive edges join at exactly the same
		// vertex. It is -1 until a first edge has been kept, so that the start point is looked up.
		manager.FindOrAddEdge(model, w[i].ToVec3(), w[j].ToVec3(), &edgeNum, lastVertex);
		// A collapsed edge is dropped and lastVertex stays as it was, so the next edge continues
		// from the last vertex kept.
		if (edgeNum) {
			edges[numEdges++] = edgeNum;
			lastVertex = CM_EdgeSecondVertex(model->edges[CM_Abs(edgeNum)], edgeNum);
		}
	}
	if (numEdges < 3) {
		return;
	}
	for (int i = 0; i < numEdges; i++) {
		for (int j = i + 1; j < numEdges; j++) {
			// The sign is ignored, so an outline that runs back along its own edge is rejected
			// too.
			if (CM_Abs(edges[i]) == CM_Abs(edges[j])) {
				return;
			}
		}
	}
	cmPolygon_t *polygon = axCollisionModelManagerLocal::NewPolygon(model, numEdges);
	w.GetBounds(polygon->bounds);
	polygon->contents = CM_MaterialContents(material);
	polygon->material = material;
	polygon->checkCount = 0;
	polygon->plane = plane;
	for (int i = 0; i < numEdges; i++) {
		polygon->edges[i] = edges[i];
	}
	// Filing comes last, when the bounds, plane and edges are all filled in.
	axCollisionModelManagerLocal::FilterPolygonDown(model, model->node, nullptr, polygon);
}

// Drops or trims a winding before it becomes one or two polygons. The caller's winding may be
// changed, so it must be rebuilt before it is used again.
void axCollisionModelManagerLocal::PolygonFromWinding(cmModel_t *model, axFixedWinding *w, const axPlane &plane,
													  const axMaterial *material, int primitiveNum) {
	const int contents = CM_MaterialContents(material);
	// This test applies only while numModels is 0, that is, while the first model is being built.
	if (!numModels && InsideProcSolid(*w, plane, contents)) {
		model->numRemovedPolys++;
		return;
	}
	// The winding is clipped against the brushes under model->node, so those must be linked before
	// any polygon is made. A null result means nothing is left of it.
	w = ClipWindingByBrushes(model, w, plane, contents, primitiveNum, model->node);
	if (!w) {
		model->numRemovedPolys++;
		return;
	}
	if (w->IsHuge()) {
		// Patches pass their primitive number negated, so the sign is removed for the message.
		axLib::common->Warning("axCollisionModelManagerLocal::PolygonFromWinding: model %s primitive %d is degenerate",
						model->name.Text(), CM_Abs(primitiveNum));
		return;
	}
	CM_BuildPolygon(*this, model, *w, plane, material);
	// The back face is a separate polygon with reversed winding and negated plane. Its edges run
	// opposite to the front's, so FindOrAddEdge can share those that still have one user.
	if (CM_MaterialIsTwoSided(material)) {
		w->ReverseSelf();
		CM_BuildPolygon(*this, model, *w, -plane, material);
	}
}

// The side plane with a fixed degenerate normal; its distance snaps to an
// integer when the fix changed the normal.
static axPlane CM_FixedPlane(const axPlane &plane) {
	axPlane fixed = plane;
	axVec3 normal = fixed.Normal();
	normal.FixDegenerateNormal();
	if (normal != fixed.Normal()) {
		fixed.SetNormal(normal);
		const float dist = fixed.Dist();
		const float rounded = std::floor(dist + 0.5f);
		// The distance snaps only when it is within 0.0001 of an integer: 63.99995 becomes 64,
		// while 63.99 is kept.
		if (axMath::Fabs(dist - rounded) < 0.0001f) {
			fixed.SetDist(rounded);
		}
	}
	return fixed;
}

// Area-portal and no-carve bits don't count on their own: contents of 0x300000 mask to 0, while
// 0x300001 leaves 1.
static bool CM_MaterialTakesPart(const axMaterial *material) {
	return (CM_MaterialContents(material) & CM_CONTENTS_MASK) != 0;
}

// The side's face: the reversed plane's base winding clipped by every other
// reversed side plane.
static void CM_SideWinding(const axPlane *planes, int numSides, int side, axFixedWinding &w) {
	w.BaseForPlane(-planes[side]);
	for (int j = 0; j < numSides && w.GetNumPoints(); j++) {
		if (j != side) {
			w.ClipInPlace(-planes[j], 0.0f, false);
		}
	}
}

// Stores the brush as planes, bounds and merged contents and links it into the tree. The bounds
// come from the corners of the clipped side faces, because the planes alone don't give them.
static void CM_BrushToCollisionBrush(cmModel_t *model, const axMapBrush *mapBrush, int primitiveNum) {
	const int numSides = mapBrush->GetNumSides();
	axList<axPlane> planes;
	planes.SetNum(numSides);
	for (int i = 0; i < numSides; i++) {
		planes[i] = CM_FixedPlane(mapBrush->GetSide(i)->GetPlane());
	}
	int contents = 0;
	const axMaterial *material = nullptr;
	axBounds bounds;
	bounds.Clear();
	axFixedWinding w;
	for (int i = 0; i < numSides - 1; i++) {
		material = declManager->FindMaterial(mapBrush->GetSide(i)->GetMaterial());
		contents |= CM_MaterialContents(material) & CM_CONTENTS_MASK;
		CM_SideWinding(&planes[0], numSides, i, w);
		// A face that was clipped away completely has no points and adds nothing to the bounds.
		for (int j = 0; j < w.GetNumPoints(); j++) {
			bounds.AddPoint(w[j].ToVec3());
		}
	}
	// Without any contents collected, no brush is allocated, though CM_BrushSidesToPolygons still
	// examines the sides individually.
	if (!contents) {
		return;
	}
	cmBrush_t *brush = axCollisionModelManagerLocal::NewBrush(model, numSides);
	brush->checkCount = 0;
	brush->contents = contents;
	brush->material = material;
	brush->primitiveNum = primitiveNum;
	brush->bounds = bounds;
	for (int i = 0; i < numSides; i++) {
		brush->planes[i] = planes[i];
	}
	axCollisionModelManagerLocal::LinkBrush(model, model->node, brush);
}

// Makes polygons side by side, each judged by its own material. The planes are fixed the same way
// as for the collision brush, so both describe the same faces.
static void CM_BrushSidesToPolygons(axCollisionModelManagerLocal &manager, cmModel_t *model,
									const axMapBrush *mapBrush, int primitiveNum) {
	const int numSides = mapBrush->GetNumSides();
	axList<axPlane> planes;
	planes.SetNum(numSides);
	for (int i = 0; i < numSides; i++) {
		planes[i] = CM_FixedPlane(mapBrush->GetSide(i)->GetPlane());
	}
	axFixedWinding w;
	for (int i = 0; i < numSides; i++) {
		const axMaterial *material = declManager->FindMaterial(mapBrush->GetSide(i)->GetMaterial());
		if (!CM_MaterialTakesPart(material)) {
			continue;
		}
		CM_SideWinding(&planes[0], numSides, i, w);
		// A side whose plane is cut off entirely by the others leaves an empty winding and gets no
		// polygon.
		if (w.GetNumPoints()) {
			manager.PolygonFromWinding(model, &w, planes[i], material, primitiveNum);
		}
	}
}

// Each grid cell becomes one quad if its corners are nearly coplanar, otherwise up to two
// triangles split along the diagonal from p to r.
static void CM_PatchMeshToPolygons(axCollisionModelManagerLocal &manager, cmModel_t *model,
								   const axSurface_Patch &mesh, const axMaterial *material, int primitiveNum) {
	const int width = mesh.GetWidth();
	const int height = mesh.GetHeight();
	axFixedWinding w;
	for (int i = 0; i < width - 1; i++) {
		for (int j = 0; j < height - 1; j++) {
			// Points are stored row by row. With a width of 3, cell i = 1, j = 1 has p at 4, q at
			// 5, r at 8 and s at 7, in order around the cell.
			const int v1 = j * width + i;
			const axVec3 &p = mesh[v1].xyz;
			const axVec3 &q = mesh[v1 + 1].xyz;
			const axVec3 &r = mesh[v1 + width + 1].xyz;
			const axVec3 &s = mesh[v1 + width].xyz;
			axPlane plane;
			plane.SetNormal((q - p).Cross(r - p));
			// A length of zero means p, q and r lie on a line and give no plane, so this triangle
			// is skipped and only the second is tried.
			if (plane.Normalize() != 0.0f) {
				plane.FitThroughPoint(p);
				// The plane goes through p, q and r, so only s can be off it. Within 0.1 the cell
				// is kept as a quad.
				if (axMath::Fabs(plane.Distance(s)) < 0.1f) {
					w.Clear();
					w.AddPoint(p);
					w.AddPoint(q);
					w.AddPoint(r);
					w.AddPoint(s);
					manager.PolygonFromWinding(model, &w, plane, material, primitiveNum);
					continue;
				}
				w.Clear();
				w.AddPoint(p);
				w.AddPoint(q);
				w.AddPoint(r);
				manager.PolygonFromWinding(model, &w, plane, material, primitiveNum);
			}
			plane.SetNormal((r - p).Cross(s - p));
			if (plane.Normalize() != 0.0f) {
				plane.FitThroughPoint(p);
				w.Clear();
				w.AddPoint(p);
				w.AddPoint(r);
				w.AddPoint(s);
				manager.PolygonFromWinding(model, &w, plane, material, primitiveNum);
			}
		}
	}
}

static void CM_PatchToPolygons(axCollisionModelManagerLocal &manager, cmModel_t *model, const axMapPatch *patch,
							   int primitiveNum) {
	const axMaterial *material = declManager->FindMaterial(patch->GetMaterial());
	if (!CM_MaterialTakesPart(material)) {
		return;
	}
	// Subdivision works on a copy, so the map's patch stays unchanged.
	axSurface_Patch mesh(*patch);
	if (patch->GetExplicitlySubdivided()) {
		mesh.SubdivideExplicit(patch->GetHorzSubdivisions(), patch->GetVertSubdivisions(), false, true);
	} else {
		mesh.Subdivide(24.0f, 24.0f, -1.0f, false);
	}
	CM_PatchMeshToPolygons(manager, model, mesh, material, -primitiveNum);
}

// Gives starting capacities only; the arrays grow on demand, for example when subdivision adds
// patch points.
static void CM_EstimateArraySizes(const axMapEntity *mapEnt, int &numVerts, int &numEdges) {
	numVerts = numEdges = 0;
	for (int i = 0; i < mapEnt->GetNumPrimitives(); i++) {
		const axMapPrimitive *prim = mapEnt->GetPrimitive(i);
		if (prim->GetType() == axMapPrimitive::TYPE_PATCH) {
			const axMapPatch *patch = static_cast<const axMapPatch *>(prim);
			const int w = patch->GetWidth();
			const int h = patch->GetHeight();
			numVerts += w * h;
			// Counts the horizontal, vertical and diagonal edges of the grid. A 3 by 3 patch gives
			// 6 + 6 + 4 = 16 edges for 9 points.
			numEdges += (w - 1) * h + w * (h - 1) + (w - 1) * (h - 1);
		} else if (prim->GetType() == axMapPrimitive::TYPE_BRUSH) {
			const int n = static_cast<const axMapBrush *>(prim)->GetNumSides();
			// These are the counts for a closed convex solid with three faces meeting at each
			// corner. A box with 6 sides gives 8 vertices and 12 edges.
			numVerts += 2 * n - 4;
			numEdges += 3 * n - 6;
		}
	}
	if (numVerts < 1) {
		numVerts = 1;
	}
	// At least one slot is needed because edge 0 is reserved before any growth, and growing then
	// copies that slot.
	if (numEdges < 1) {
		numEdges = 1;
	}
}

// Builds in two passes: all brushes first, then the tree, then the polygons, which are clipped
// against those brushes and filed into that tree. Returns null for an entity without primitives.
// The build state must already exist.
cmModel_t *axCollisionModelManagerLocal::ModelFromMapEntity(const axMapEntity *mapEnt) {
	if (!mapEnt->GetNumPrimitives()) {
		return nullptr;
	}
	cmModel_t *model = NewModel();
	model->node = NewNode(model, 8);
	CM_EstimateArraySizes(mapEnt, model->maxVertices, model->maxEdges);
	model->numVertices = 0;
	model->numEdges = 0;
	model->vertices = static_cast<cmVertex_t *>(CM_Calloc(model->maxVertices, sizeof(cmVertex_t)));
	model->edges = static_cast<cmEdge_t *>(CM_Calloc(model->maxEdges, sizeof(cmEdge_t)));
	build->vertexHash.ResizeIndex(model->maxVertices);
	build->edgeHash.ResizeIndex(model->maxEdges);
	const char *name = mapEnt->epairs.GetString("model");
	if (!name[0]) {
		name = mapEnt->epairs.GetString("name");
	}
	if (!name[0]) {
		name = numModels ? "unnamed inline model" : "worldMap";
	}
	model->name = name;
	model->isConvex = false;

	for (int i = 0; i < mapEnt->GetNumPrimitives(); i++) {
		const axMapPrimitive *prim = mapEnt->GetPrimitive(i);
		if (prim->GetType() == axMapPrimitive::TYPE_BRUSH) {
			CM_BrushToCollisionBrush(model, static_cast<const axMapBrush *>(prim), i);
		}
	}
	int numBrushRefs = 0;
	// The tree has not been split yet, so the root's list holds the brushes linked so far.
	for (const cmBrushRef_t *ref = model->node->brushes; ref; ref = ref->next) {
		numBrushRefs++;
	}
	if (numBrushRefs > 4) {
		model->node = BuildNodeTree(model, model->node);
	} else {
		// A plane type of -1 marks the root as a leaf; with four or fewer brushes it is left
		// unsplit.
		model->node->planeType = -1;
	}
	axBounds hashBounds;
	// With neither brushes nor a split, as in a model made only of patches, there are no tree
	// bounds to use and a fixed box around the origin serves instead.
	if (model->node->brushes || model->node->planeType != -1) {
		hashBounds = TreeBounds(model->node);
	} else {
		hashBounds = axBounds(axVec3(-256.0f, -256.0f, -256.0f), axVec3(256.0f, 256.0f, 256.0f));
	}
	ResetVertexEdgeHash(hashBounds);
	for (int i = 0; i < mapEnt->GetNumPrimitives(); i++) {
		const axMapPrimitive *prim = mapEnt->GetPrimitive(i);
		if (prim->GetType() == axMapPrimitive::TYPE_PATCH) {
			CM_PatchToPolygons(*this, model, static_cast<const axMapPatch *>(prim), i);
		} else if (prim->GetType() == axMapPrimitive::TYPE_BRUSH) {
			CM_BrushSidesToPolygons(*this, model, static_cast<const axMapBrush *>(prim), i);
		}
	}
	FinalizeModel(model);
	return model;
}
