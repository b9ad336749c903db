// The model records: allocation, the node tree's links, the trace-model
// slot and the accessors of models, vertices, edges and polygons.
#include <cstdlib>
#include <cstring>
#include <new>

#include "collision/CollisionModelManagerLocal.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"

// The pointer is set from the address of a static object, a constant, so it is already valid when
// other files' initialisers run; the object behind it may not be constructed yet at that point.
axCollisionModelManagerLocal collisionModelManagerLocal;
axCollisionModelManager *collisionModelManager = &collisionModelManagerLocal;

// Hands out zero-filled memory and throws when there is none, so callers use the result unchecked.
// No constructor runs on it, and it must go back through std::free, not delete.
static void *CM_Alloc(size_t size) {
	void *p = std::calloc(1, size);
	if (!p) {
		throw std::bad_alloc();
	}
	return p;
}

// The model itself comes from new because it has members that need construction, such as its name
// and its polygon list; DeleteModel matches that with delete, while the arrays and blocks hanging
// off it are freed with std::free.
cmModel_t *axCollisionModelManagerLocal::NewModel() {
	cmModel_t *model = new cmModel_t();
	model->name = "";
	model->contents = 0;
	model->isConvex = false;
	return model;
}

// The tree has to go first: DeleteTree reads refs and nodes that live in the blocks freed below,
// and DeletePolygon and DeleteBrush compare addresses with polygonBlock and brushBlock to tell
// what they may free.
void axCollisionModelManagerLocal::DeleteModel(cmModel_t *model) {
	if (model->node) {
		DeleteTree(model, model->node, model->node);
	}
	// The link is read before the block that holds it is freed.
	for (cmPolygonRefBlock_t *block = model->polygonRefBlocks, *next; block; block = next) {
		next = block->next;
		std::free(block);
	}
	for (cmBrushRefBlock_t *block = model->brushRefBlocks, *next; block; block = next) {
		next = block->next;
		std::free(block);
	}
	for (cmNodeBlock_t *block = model->nodeBlocks, *next; block; block = next) {
		next = block->next;
		std::free(block);
	}
	std::free(model->polygonBlock);
	std::free(model->brushBlock);
	std::free(model->edges);
	std::free(model->vertices);
	delete model;
}

// Nodes come from blocks that carry their own free list, threaded through the parent field while a
// node is unused. Nodes are never given back one by one; they go with the model. The fields are
// zero, so a caller must set planeType itself: zero reads as a split on the first axis, and only
// -1 marks a leaf. blockSize must be at least 1.
cmNode_t *axCollisionModelManagerLocal::NewNode(cmModel_t *model, int blockSize) {
	// Only the newest block is asked. A new one is made just when that one has run out, so older
	// blocks never have anything left to give.
	if (!model->nodeBlocks || !model->nodeBlocks->nextFree) {
		cmNodeBlock_t *block =
			static_cast<cmNodeBlock_t *>(CM_Alloc(sizeof(cmNodeBlock_t) + blockSize * sizeof(cmNode_t)));
		// The nodes start straight after the block's header, in the same allocation, so freeing
		// the block frees them all.
		cmNode_t *nodes = reinterpret_cast<cmNode_t *>(block + 1);
		for (int i = 0; i < blockSize - 1; i++) {
			nodes[i].parent = &nodes[i + 1];
		}
		nodes[blockSize - 1].parent = nullptr;
		block->nextFree = nodes;
		block->next = model->nodeBlocks;
		model->nodeBlocks = block;
	}
	cmNode_t *node = model->nodeBlocks->nextFree;
	model->nodeBlocks->nextFree = node->parent;
	// Until here parent held the next free node, which must not be taken for a real parent.
	node->parent = nullptr;
	return node;
}

// Works like NewNode, with the free list threaded through next. The ref returned still has next
// pointing at the following free ref, so the caller must overwrite it before or while putting the
// ref in a node's list; otherwise the list would run on into unused refs.
cmPolygonRef_t *axCollisionModelManagerLocal::NewPolygonRef(cmModel_t *model, int blockSize) {
	if (!model->polygonRefBlocks || !model->polygonRefBlocks->nextFree) {
		cmPolygonRefBlock_t *block = static_cast<cmPolygonRefBlock_t *>(
			CM_Alloc(sizeof(cmPolygonRefBlock_t) + blockSize * sizeof(cmPolygonRef_t)));
		cmPolygonRef_t *refs = reinterpret_cast<cmPolygonRef_t *>(block + 1);
		for (int i = 0; i < blockSize - 1; i++) {
			refs[i].next = &refs[i + 1];
		}
		refs[blockSize - 1].next = nullptr;
		block->nextFree = refs;
		block->next = model->polygonRefBlocks;
		model->polygonRefBlocks = block;
	}
	cmPolygonRef_t *ref = model->polygonRefBlocks->nextFree;
	model->polygonRefBlocks->nextFree = ref->next;
	return ref;
}

// The brush counterpart of NewPolygonRef, with the same rule: next is stale until the caller sets
// it.
cmBrushRef_t *axCollisionModelManagerLocal::NewBrushRef(cmModel_t *model, int blockSize) {
	if (!model->brushRefBlocks || !model->brushRefBlocks->nextFree) {
		cmBrushRefBlock_t *block = static_cast<cmBrushRefBlock_t *>(
			CM_Alloc(sizeof(cmBrushRefBlock_t) + blockSize * sizeof(cmBrushRef_t)));
		cmBrushRef_t *refs = reinterpret_cast<cmBrushRef_t *>(block + 1);
		for (int i = 0; i < blockSize - 1; i++) {
			refs[i].next = &refs[i + 1];
		}
		refs[blockSize - 1].next = nullptr;
		block->nextFree = refs;
		block->next = model->brushRefBlocks;
		model->brushRefBlocks = block;
	}
	cmBrushRef_t *ref = model->brushRefBlocks->nextFree;
	model->brushRefBlocks->nextFree = ref->next;
	return ref;
}

// Carves size bytes from the block when it has them left.
static void *CM_CarveFromBlock(cmMemoryBlock_t *block, size_t size) {
	// Sizes are rounded up to a multiple of 16, so successive pieces keep the alignment of the
	// block's start: 52 becomes 64, and 64 stays 64. A request that doesn't fit leaves the block
	// as it was.
	size = (size + 15) & ~static_cast<size_t>(15);
	if (!block || block->bytesRemaining < static_cast<int>(size)) {
		return nullptr;
	}
	void *p = block->next;
	block->next += size;
	block->bytesRemaining -= static_cast<int>(size);
	return p;
}

// Tells a carved piece from one with its own allocation by address alone. The end is exclusive.
static bool CM_InBlock(const cmMemoryBlock_t *block, const void *p) {
	const uint8_t *b = static_cast<const uint8_t *>(p);
	return block && b >= block->start && b < block->end;
}

// Takes the polygon from the model's block while that lasts and from the heap after that;
// DeletePolygon sorts out which it was. Room for the edges follows the struct, at least one even
// when numEdges is zero. The polygon isn't in the tree yet: LinkPolygon or FilterPolygonDown does
// that.
cmPolygon_t *axCollisionModelManagerLocal::NewPolygon(cmModel_t *model, int numEdges) {
	model->numPolygons++;
	model->polygonMemory += CM_PolygonSize(numEdges);
	const size_t size = offsetof(cmPolygon_t, edges) + (numEdges > 0 ? numEdges : 1) * sizeof(int);
	void *p = CM_CarveFromBlock(model->polygonBlock, size);
	if (!p) {
		p = CM_Alloc(size);
	} else {
		// Carved memory isn't cleared by the carving, whereas CM_Alloc's is, so both paths end
		// with zeroed fields.
		std::memset(p, 0, size);
	}
	cmPolygon_t *polygon = static_cast<cmPolygon_t *>(p);
	polygon->numEdges = numEdges;
	// No number until NumberPolygons gives one.
	polygon->number = -1;
	return polygon;
}

// Same scheme as NewPolygon, with planes as the trailing array and brushBlock as the first source.
cmBrush_t *axCollisionModelManagerLocal::NewBrush(cmModel_t *model, int numPlanes) {
	model->numBrushes++;
	model->brushMemory += CM_BrushSize(numPlanes);
	const size_t size = offsetof(cmBrush_t, planes) + (numPlanes > 0 ? numPlanes : 1) * sizeof(axPlane);
	void *p = CM_CarveFromBlock(model->brushBlock, size);
	if (!p) {
		p = CM_Alloc(size);
	} else {
		std::memset(p, 0, size);
	}
	cmBrush_t *brush = static_cast<cmBrush_t *>(p);
	brush->numPlanes = numPlanes;
	return brush;
}

// Refs in the tree aren't touched, so they must be cleared beforehand, as DeleteTree does. The
// memory tally is lowered by the size for the present numEdges, which therefore has to equal the
// count the polygon was allocated with.
void axCollisionModelManagerLocal::DeletePolygon(cmModel_t *model, cmPolygon_t *polygon) {
	model->ForgetClearBoxes();
	// A reach test reads this polygon's contents and bounds before walking the tree, so the
	// pointer must not outlive it.
	if (model->reachedPolygon == polygon) {
		model->reachedPolygon = nullptr;
	}
	model->numPolygons--;
	model->polygonMemory -= CM_PolygonSize(polygon->numEdges);
	// A carved polygon is an interior piece of polygonBlock and can't be freed alone; its space
	// goes with the whole block in DeleteModel.
	if (!CM_InBlock(model->polygonBlock, polygon)) {
		std::free(polygon);
	}
}

void axCollisionModelManagerLocal::DeleteBrush(cmModel_t *model, cmBrush_t *brush) {
	model->ForgetClearBoxes();
	if (model->reachedBrush == brush) {
		model->reachedBrush = nullptr;
	}
	model->numBrushes--;
	model->brushMemory -= CM_BrushSize(brush->numPlanes);
	if (!CM_InBlock(model->brushBlock, brush)) {
		std::free(brush);
	}
}

// Puts a new ref at the head of the node's list. The clear boxes are dropped because the new
// polygon may lie inside one, and a reach test answered from that box would skip a query that can
// now hit.
void axCollisionModelManagerLocal::LinkPolygon(cmModel_t *model, cmNode_t *node, cmPolygon_t *polygon) {
	model->ForgetClearBoxes();
	// A small model makes do with one block of 8 refs; once 8 are linked, the next block holds
	// 256.
	cmPolygonRef_t *ref = NewPolygonRef(model, model->numPolygonRefs < 8 ? 8 : 256);
	ref->polygon = polygon;
	ref->next = node->polygons;
	node->polygons = ref;
	model->numPolygonRefs++;
}

// As LinkPolygon, with the brush lists and their own ref count.
void axCollisionModelManagerLocal::LinkBrush(cmModel_t *model, cmNode_t *node, cmBrush_t *brush) {
	model->ForgetClearBoxes();
	cmBrushRef_t *ref = NewBrushRef(model, model->numBrushRefs < 8 ? 8 : 256);
	ref->brush = brush;
	ref->next = node->brushes;
	node->brushes = ref;
	model->numBrushRefs++;
}

// True when the bounds lie strictly across every split plane below the node, so that filtering
// would put a ref in every leaf. Bounds that merely touch a plane don't count as across it: from 0
// to 8 against a plane at 0 gives false.
bool axCollisionModelManagerLocal::StraddlesAllSplits(const cmNode_t *node, const axBounds &bounds) {
	if (node->planeType == -1) {
		return true;
	}
	if (bounds[0][node->planeType] >= node->planeDist || bounds[1][node->planeType] <= node->planeDist) {
		return false;
	}
	return StraddlesAllSplits(node->children[0], bounds) && StraddlesAllSplits(node->children[1], bounds);
}

// Sinks the polygon to the nodes that should hold it. It stops early where it would reach every
// leaf below, since one ref there does the work of many: bounds from -8 to 8 at a split at 0 with
// two leaves stay at the split. If a child splits the same axis again at 100, they go down both
// sides instead. A ref passed in is reused, so it must already be out of its old list, whose next
// is overwritten here.
void axCollisionModelManagerLocal::FilterPolygonDown(cmModel_t *model, cmNode_t *node, cmPolygonRef_t *ref,
													 cmPolygon_t *polygon) {
	while (node->planeType != -1 && !StraddlesAllSplits(node, polygon->bounds)) {
		// Tested first, so a polygon lying exactly in the plane goes to the front child only.
		if (polygon->bounds[0][node->planeType] >= node->planeDist) {
			node = node->children[0];
		} else if (polygon->bounds[1][node->planeType] <= node->planeDist) {
			node = node->children[1];
		} else {
			// The back side gets null and so a ref of its own, while the ref passed in carries on
			// down the front. One ref can sit in only one list.
			FilterPolygonDown(model, node->children[1], nullptr, polygon);
			node = node->children[0];
		}
	}
	if (ref) {
		ref->next = node->polygons;
		node->polygons = ref;
	} else {
		LinkPolygon(model, node, polygon);
	}
}

// The same descent as FilterPolygonDown, for brushes.
void axCollisionModelManagerLocal::FilterBrushDown(cmModel_t *model, cmNode_t *node, cmBrushRef_t *ref,
												   cmBrush_t *brush) {
	while (node->planeType != -1 && !StraddlesAllSplits(node, brush->bounds)) {
		if (brush->bounds[0][node->planeType] >= node->planeDist) {
			node = node->children[0];
		} else if (brush->bounds[1][node->planeType] <= node->planeDist) {
			node = node->children[1];
		} else {
			FilterBrushDown(model, node->children[1], nullptr, brush);
			node = node->children[0];
		}
	}
	if (ref) {
		ref->next = node->brushes;
		node->brushes = ref;
	} else {
		LinkBrush(model, node, brush);
	}
}

// Clears the pointer in every ref to the polygon but leaves the refs in their lists, because
// DeleteTree may be walking one of those lists. It follows the polygon's bounds down, so these
// must be the ones it was filtered with, or refs would be missed and left pointing at freed
// memory. Inner nodes are searched too, as filtering can stop at them.
void axCollisionModelManagerLocal::UnlinkPolygonEverywhere(cmNode_t *node, cmPolygon_t *polygon) {
	while (node) {
		for (cmPolygonRef_t *ref = node->polygons; ref; ref = ref->next) {
			if (ref->polygon == polygon) {
				ref->polygon = nullptr;
			}
		}
		if (node->planeType == -1) {
			break;
		}
		// Strict comparisons, unlike those in FilterPolygonDown: a polygon that touches the plane
		// is looked for on both sides, which covers whichever side it was put on.
		if (polygon->bounds[0][node->planeType] > node->planeDist) {
			node = node->children[0];
		} else if (polygon->bounds[1][node->planeType] < node->planeDist) {
			node = node->children[1];
		} else {
			UnlinkPolygonEverywhere(node->children[1], polygon);
			node = node->children[0];
		}
	}
}

// As UnlinkPolygonEverywhere, over the brush lists.
void axCollisionModelManagerLocal::UnlinkBrushEverywhere(cmNode_t *node, cmBrush_t *brush) {
	while (node) {
		for (cmBrushRef_t *ref = node->brushes; ref; ref = ref->next) {
			if (ref->brush == brush) {
				ref->brush = nullptr;
			}
		}
		if (node->planeType == -1) {
			break;
		}
		if (brush->bounds[0][node->planeType] > node->planeDist) {
			node = node->children[0];
		} else if (brush->bounds[1][node->planeType] < node->planeDist) {
			node = node->children[1];
		} else {
			UnlinkBrushEverywhere(node->children[1], brush);
			node = node->children[0];
		}
	}
}

// Deletes the features under node, while root is where the search for their other refs starts. A
// polygon can be held by several nodes: the first ref met clears all of them and then deletes it,
// so later refs are found null and nothing is deleted twice. Refs and nodes stay in their blocks
// until DeleteModel frees those.
void axCollisionModelManagerLocal::DeleteTree(cmModel_t *model, cmNode_t *root, cmNode_t *node) {
	for (cmPolygonRef_t *ref = node->polygons; ref; ref = ref->next) {
		if (ref->polygon) {
			cmPolygon_t *polygon = ref->polygon;
			// Must come before the delete, as it reads the polygon's bounds.
			UnlinkPolygonEverywhere(root, polygon);
			DeletePolygon(model, polygon);
		}
		node->polygons = ref->next;
	}
	for (cmBrushRef_t *ref = node->brushes; ref; ref = ref->next) {
		if (ref->brush) {
			cmBrush_t *brush = ref->brush;
			UnlinkBrushEverywhere(root, brush);
			DeleteBrush(model, brush);
		}
		node->brushes = ref->next;
	}
	if (node->planeType != -1) {
		DeleteTree(model, root, node->children[0]);
		// Later searches from root still pass through this split and may step into the null child,
		// which ends their loop.
		node->children[0] = nullptr;
		DeleteTree(model, root, node->children[1]);
		node->children[1] = nullptr;
	}
}

// Recurses into the back child and loops on the front one. A feature held by several nodes is
// added more than once, which doesn't change the result. Every ref must still have its feature.
static void CM_TreeBounds(const cmNode_t *node, axBounds &bounds) {
	while (node) {
		for (const cmPolygonRef_t *ref = node->polygons; ref; ref = ref->next) {
			bounds.AddBounds(ref->polygon->bounds);
		}
		for (const cmBrushRef_t *ref = node->brushes; ref; ref = ref->next) {
			bounds.AddBounds(ref->brush->bounds);
		}
		if (node->planeType == -1) {
			break;
		}
		CM_TreeBounds(node->children[1], bounds);
		node = node->children[0];
	}
}

axBounds axCollisionModelManagerLocal::TreeBounds(const cmNode_t *node) {
	axBounds bounds;
	bounds.Clear();
	CM_TreeBounds(node, bounds);
	// Cleared bounds are inside out, and stay so when no feature was added. An empty tree gets
	// zero bounds instead, so callers never see a minimum above its maximum.
	if (bounds[0].x > bounds[1].x) {
		bounds.Zero();
	}
	return bounds;
}

// The union of the contents bits of every polygon and brush below the node, zero for an empty
// tree. Repeated refs don't matter to an OR.
int axCollisionModelManagerLocal::TreeContents(const cmNode_t *node) {
	int contents = 0;
	while (node) {
		for (const cmPolygonRef_t *ref = node->polygons; ref; ref = ref->next) {
			contents |= ref->polygon->contents;
		}
		for (const cmBrushRef_t *ref = node->brushes; ref; ref = ref->next) {
			contents |= ref->brush->contents;
		}
		if (node->planeType == -1) {
			break;
		}
		contents |= TreeContents(node->children[1]);
		node = node->children[0];
	}
	return contents;
}

// The stamp on checkCount makes a polygon held by several nodes get just one number. Numbers
// follow the walk: the node's own list, then the back subtree, then the front. Changing that
// order, or the order of linking, would make a stored number name a different polygon.
static void CM_NumberNodePolygons(cmModel_t *model, const cmNode_t *node, int stamp) {
	while (node) {
		for (const cmPolygonRef_t *ref = node->polygons; ref; ref = ref->next) {
			cmPolygon_t *polygon = ref->polygon;
			if (polygon->checkCount != stamp) {
				polygon->checkCount = stamp;
				polygon->number = model->polygonsByNumber.Append(polygon);
			}
		}
		if (node->planeType == -1) {
			break;
		}
		CM_NumberNodePolygons(model, node->children[1], stamp);
		node = node->children[0];
	}
}

void axCollisionModelManagerLocal::NumberPolygons(cmModel_t *model) {
	// The model is complete: what was found clear while it was built may not be.
	model->ForgetClearBoxes();
	// Emptied first, so numbers start from zero again if the model is numbered twice.
	model->polygonsByNumber.Clear();
	model->polygonsByNumber.SetGranularity(1024);
	// Raised before use: new polygons have a checkCount of zero, which a stamp of zero would take
	// for already numbered.
	checkCount++;
	CM_NumberNodePolygons(model, model->node, checkCount);
}

// Sets up the one model that SetupTrmModel refills for each shape, with everything allocated at
// its largest size so that refilling allocates nothing. The models array must exist already.
void axCollisionModelManagerLocal::CreateTraceModelSlot() {
	cmModel_t *model = NewModel();
	models[CM_TRM_SLOT] = model;
	model->node = NewNode(model, 1);
	model->node->planeType = -1;
	model->maxVertices = MAX_TRM_VERTS;
	model->vertices = static_cast<cmVertex_t *>(CM_Alloc(MAX_TRM_VERTS * sizeof(cmVertex_t)));
	// One more than the edges a shape may have, because edges count from 1: a polygon names an
	// edge by a signed number whose sign gives its direction, and zero can't carry one.
	model->maxEdges = MAX_TRM_EDGES + 1;
	model->edges = static_cast<cmEdge_t *>(CM_Alloc((MAX_TRM_EDGES + 1) * sizeof(cmEdge_t)));
	trmMaterial = declManager->FindMaterial("_tracemodel", false);
	if (!trmMaterial) {
		axLib::common->FatalError("_tracemodel material not found");
	}
	for (int i = 0; i < MAX_TRM_POLYS; i++) {
		// The first call makes a block with room for all the refs, and the later ones take from
		// it. The refs aren't put in the node's list until a shape is set up.
		trmPolygons[i] = NewPolygonRef(model, MAX_TRM_POLYS);
		cmPolygon_t *polygon = NewPolygon(model, MAX_TRM_POLYEDGES);
		polygon->bounds.Clear();
		polygon->plane.Zero();
		polygon->checkCount = 0;
		// All bits set, so the polygon passes any nonzero contents mask. SetupTrmModel leaves this
		// and the number as they are for every shape.
		polygon->contents = -1;
		polygon->material = trmMaterial;
		polygon->numEdges = 0;
		polygon->number = i;
		trmPolygons[i]->polygon = polygon;
		model->polygonsByNumber.Append(polygon);
	}
	trmBrush = NewBrushRef(model, 1);
	cmBrush_t *brush = NewBrush(model, MAX_TRM_POLYS);
	brush->primitiveNum = 0;
	brush->bounds.Clear();
	brush->checkCount = 0;
	brush->contents = -1;
	brush->numPlanes = 0;
	trmBrush->brush = brush;
}

// Deletes the slot's polygons and brush by hand because the node lists hold only what the last
// shape used: after a shape of 6 polygons, a tree walk would find those 6 and miss the rest.
void axCollisionModelManagerLocal::FreeTraceModelSlot() {
	cmModel_t *model = models[CM_TRM_SLOT];
	if (!model) {
		return;
	}
	for (int i = 0; i < MAX_TRM_POLYS; i++) {
		// The polygons were allocated with room for 16 edges.
		trmPolygons[i]->polygon->numEdges = MAX_TRM_POLYEDGES;
		DeletePolygon(model, trmPolygons[i]->polygon);
	}
	// SetupTrmModel changed the count to the shape's own; DeleteBrush needs the allocated one to
	// keep its tally right.
	trmBrush->brush->numPlanes = MAX_TRM_POLYS;
	DeleteBrush(model, trmBrush->brush);
	// The lists may still lead to the features just deleted, and DeleteModel would delete them
	// again through DeleteTree.
	model->node->polygons = nullptr;
	model->node->brushes = nullptr;
	DeleteModel(model);
}

// Only overwrites the fields. Whatever the pointers refer to has to be released before, or it is
// lost.
void axCollisionModelManagerLocal::ResetState() {
	mapName = "";
	mapFileTime = 0;
	loaded = 0;
	checkCount = 0;
	maxModels = 0;
	numModels = 0;
	models = nullptr;
	for (cmPolygonRef_t *&ref : trmPolygons) {
		ref = nullptr;
	}
	trmBrush = nullptr;
	trmMaterial = nullptr;
	numProcNodes = 0;
	procNodes = nullptr;
	getContacts = false;
	contacts = nullptr;
	maxContacts = 0;
	numContacts = 0;
}

// Copies a trace model into the reserved slot and returns its handle, which is the same each time:
// the next call replaces the shape, so a handle stands for this one only until then. Without a
// material the polygons get the default one.
cmHandle_t axCollisionModelManagerLocal::SetupTrmModel(const axTraceModel &trm, const axMaterial *material) {
	if (!material) {
		material = trmMaterial;
	}
	cmModel_t *model = models[CM_TRM_SLOT];
	model->node->polygons = nullptr;
	model->node->brushes = nullptr;
	model->ForgetClearBoxes();
	// The lists were emptied above, so such a shape yields a model with no features rather than
	// the previous shape's.
	if (trm.type == TRM_INVALID || !trm.numPolys) {
		return CM_TRM_SLOT;
	}
	model->numVertices = trm.numVerts;
	for (int i = 0; i < trm.numVerts; i++) {
		model->vertices[i].p = trm.verts[i];
		model->vertices[i].sideSet = 0;
	}
	model->numEdges = trm.numEdges;
	// Edge numbers are kept as in the trace model, starting at 1, so the signed edge numbers
	// copied into the polygons below need no change.
	for (int i = 1; i <= trm.numEdges; i++) {
		cmEdge_t &edge = model->edges[i];
		edge.vertexNum[0] = trm.edges[i].v[0];
		edge.vertexNum[1] = trm.edges[i].v[1];
		edge.normal = trm.edges[i].normal;
		edge.internal = 0;
		edge.sideSet = 0;
	}
	model->numPolygons = trm.numPolys;
	for (int i = 0; i < trm.numPolys && i < MAX_TRM_POLYS; i++) {
		cmPolygon_t *polygon = trmPolygons[i]->polygon;
		const axTraceModelPoly &poly = trm.polys[i];
		polygon->numEdges = poly.numEdges;
		for (int j = 0; j < poly.numEdges; j++) {
			polygon->edges[j] = poly.edges[j];
		}
		polygon->plane.SetNormal(poly.normal);
		polygon->plane.SetDist(poly.dist);
		polygon->bounds = poly.bounds;
		polygon->material = material;
		// Each polygon goes in at the head, so the list runs from the last polygon to the first.
		trmPolygons[i]->next = model->node->polygons;
		model->node->polygons = trmPolygons[i];
	}
	// The planes bound a solid only when the shape is convex; any other shape is left with
	// polygons alone. The planes are taken from the polygons filled in just above, so this has to
	// follow that loop.
	if (trm.isConvex) {
		cmBrush_t *brush = trmBrush->brush;
		brush->numPlanes = trm.numPolys;
		for (int i = 0; i < trm.numPolys; i++) {
			brush->planes[i] = trmPolygons[i]->polygon->plane;
		}
		brush->bounds = trm.bounds;
		trmBrush->next = nullptr;
		model->node->brushes = trmBrush;
	}
	model->bounds = trm.bounds;
	model->isConvex = trm.isConvex;
	return CM_TRM_SLOT;
}

// Valid for the accessors: a loaded model below numModels.
static const cmModel_t *CM_AccessorModel(const axCollisionModelManagerLocal &manager, cmHandle_t model) {
	// The cast turns a negative handle into a huge number, so one comparison rejects both ends: -1
	// becomes 4294967295. The entry returned may itself be null, which the accessors treat as an
	// invalid handle.
	if (static_cast<unsigned>(model) > CM_TRM_SLOT || model >= manager.numModels || !manager.models) {
		return nullptr;
	}
	return manager.models[model];
}

const char *axCollisionModelManagerLocal::GetModelName(cmHandle_t model) const {
	const cmModel_t *m = CM_AccessorModel(*this, model);
	if (!m) {
		axLib::common->Printf("axCollisionModelManagerLocal::GetModelName: invalid model handle\n");
		return "";
	}
	return m->name.Text();
}

// On failure the caller's bounds are left as they were; the other accessors with an output
// argument do the same.
bool axCollisionModelManagerLocal::GetModelBounds(cmHandle_t model, axBounds &bounds) const {
	const cmModel_t *m = CM_AccessorModel(*this, model);
	if (!m) {
		axLib::common->Printf("axCollisionModelManagerLocal::GetModelBounds: invalid model handle\n");
		return false;
	}
	bounds = m->bounds;
	return true;
}

bool axCollisionModelManagerLocal::GetModelContents(cmHandle_t model, int &contents) const {
	const cmModel_t *m = CM_AccessorModel(*this, model);
	if (!m) {
		axLib::common->Printf("axCollisionModelManagerLocal::GetModelContents: invalid model handle\n");
		return false;
	}
	contents = m->contents;
	return true;
}

bool axCollisionModelManagerLocal::GetModelVertex(cmHandle_t model, int vertexNum, axVec3 &vertex) const {
	const cmModel_t *m = CM_AccessorModel(*this, model);
	if (!m) {
		axLib::common->Printf("axCollisionModelManagerLocal::GetModelVertex: invalid model handle\n");
		return false;
	}
	if (vertexNum < 0 || vertexNum >= m->numVertices) {
		axLib::common->Printf("axCollisionModelManagerLocal::GetModelVertex: invalid vertex number\n");
		return false;
	}
	vertex = m->vertices[vertexNum].p;
	return true;
}

// Takes a signed edge number as polygons store it, but ignores the direction: start is the edge's
// first stored vertex for 5 and for -5 alike.
bool axCollisionModelManagerLocal::GetModelEdge(cmHandle_t model, int edgeNum, axVec3 &start, axVec3 &end) const {
	const cmModel_t *m = CM_AccessorModel(*this, model);
	if (!m) {
		axLib::common->Printf("axCollisionModelManagerLocal::GetModelEdge: invalid model handle\n");
		return false;
	}
	edgeNum = CM_Abs(edgeNum);
	if (edgeNum >= m->numEdges) {
		axLib::common->Printf("axCollisionModelManagerLocal::GetModelEdge: invalid edge number\n");
		return false;
	}
	start = m->vertices[m->edges[edgeNum].vertexNum[0]].p;
	end = m->vertices[m->edges[edgeNum].vertexNum[1]].p;
	return true;
}

bool axCollisionModelManagerLocal::GetModelPolygon(cmHandle_t model, int polygonNum,
												   axFixedWinding &winding) const {
	const cmModel_t *m = CM_AccessorModel(*this, model);
	// The number comes from a contact, possibly a restored one: it is checked
	// against the model's polygons rather than trusted.
	if (!m || polygonNum < 0 || polygonNum >= m->polygonsByNumber.Num()) {
		axLib::common->Printf("axCollisionModelManagerLocal::GetModelPolygon: invalid model handle\n");
		return false;
	}
	const cmPolygon_t *polygon = m->polygonsByNumber[polygonNum];
	winding.Clear();
	for (int i = 0; i < polygon->numEdges; i++) {
		const int edgeNum = polygon->edges[i];
		// Each edge adds only the vertex it starts from in the polygon's direction, as the next
		// edge starts where this one ends. A polygon of 4 edges so gives 4 points.
		winding.AddPoint(m->vertices[CM_EdgeFirstVertex(m->edges[CM_Abs(edgeNum)], edgeNum)].p);
	}
	return true;
}

void axCollisionModelManagerLocal::ListModels() {
	int totalMemory = 0;
	for (int i = 0; i < numModels; i++) {
		const cmModel_t *model = models[i];
		// The shift turns bytes into whole kilobytes, rounding down. The total is shifted only
		// after summing, so it can exceed the sum of the lines: two models of 1536 bytes show 1 KB
		// each and 3 KB together.
		axLib::common->Printf("%4d: %5d KB   %s\n", i, model->usedMemory >> 10, model->name.Text());
		totalMemory += model->usedMemory;
	}
	axLib::common->Printf("%4d KB in %d models\n", totalMemory >> 10, numModels);
}
