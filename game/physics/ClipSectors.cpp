// The clip world's sector tree: built once per level over the world model's
// bounds, with the clip models linked into every leaf their bounds reach,
// and the touch queries that collect them.
#include "game/physics/Clip.h"

#include <algorithm>
#include <limits>

#include "collision/CollisionModelManager.h"
#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/physics/Physics.h"

namespace {

const int MAX_SECTOR_DEPTH = 12;
const int MAX_SECTORS = (1 << (MAX_SECTOR_DEPTH + 1)) - 1;

// The pool of link records: blocks of 1024 with a free list through them,
// released only when the clip world shuts down or the program ends.
class axClipLinkPool {
public:
	~axClipLinkPool() { Shutdown(); }

	clipLink_t *Alloc() {
		if (!free) {
			block_t *block = new block_t;
			block->next = blocks;
			blocks = block;
			for (element_t &element : block->elements) {
				element.next = free;
				free = &element;
			}
			total += BLOCK_SIZE;
		}
		element_t *element = free;
		free = element->next;
		element->next = nullptr;
		active++;
		return &element->link;
	}
	void Free(clipLink_t *link) {
		element_t *element = reinterpret_cast<element_t *>(link);
		element->next = free;
		free = element;
		active--;
	}
	void Shutdown() {
		while (blocks) {
			block_t *next = blocks->next;
			delete blocks;
			blocks = next;
		}
		free = nullptr;
		total = 0;
		active = 0;
	}

private:
	static const int BLOCK_SIZE = 1024;
	struct element_t {
		clipLink_t link;
		element_t *next;
	};
	struct block_t {
		element_t elements[BLOCK_SIZE];
		block_t *next;
	};
	block_t *blocks = nullptr;
	element_t *free = nullptr;
	int total = 0;
	int active = 0;
};

axClipLinkPool clipLinkPool;
uint64_t linkSequence = 0;
// Counts the links, unlinks and switches of clip models: a gathering made
// at one count holds while it stands.
uint64_t clipChanges = 0;
// Counts the clip world's trees: records kept aside by a clip model from an
// earlier one are gone with it.
unsigned int clipTrees = 0;

// Out of its leaf's enabled clip models, keeping the order of the rest.
void RemoveFromSector(clipLink_t *link) {
	if (link->prevInSector) {
		link->prevInSector->nextInSector = link->nextInSector;
	} else {
		link->sector->links = link->nextInSector;
	}
	if (link->nextInSector) {
		link->nextInSector->prevInSector = link->prevInSector;
	}
	link->prevInSector = link->nextInSector = nullptr;
}

// Among its leaf's enabled clip models, in the place its link's age gives:
// a new link goes first, one enabled again after those linked since.
void InsertInSector(clipLink_t *link) {
	clipLink_t *prev = nullptr;
	clipLink_t *next = link->sector->links;
	while (next && next->sequence > link->sequence) {
		prev = next;
		next = next->nextInSector;
	}
	link->prevInSector = prev;
	link->nextInSector = next;
	if (prev) {
		prev->nextInSector = link;
	} else {
		link->sector->links = link;
	}
	if (next) {
		next->prevInSector = link;
	}
}

}

struct clipModelQuery_t {
	axBounds bounds;
	int contentMask;
	axClipModel **list;
	int count;
	int maxCount;
	unsigned int touchCount;
	// A search marks each clip model it lists, once; a gathering marks none
	// and lists a clip model once for each leaf it lies in.
	bool mark;
	bool full;
};

void axClip::CollectLeaf(const clipSector_t *leaf, clipModelQuery_t &parms) {
	for (const clipLink_t *link = leaf->links; link; link = link->nextInSector) {
		if (!(link->contents & parms.contentMask)) {
			continue;
		}
		const axBounds &a = link->absoluteBounds;
		const axBounds &q = parms.bounds;
		if (a[0][0] > q[1][0] || a[0][1] > q[1][1] || a[0][2] > q[1][2] || a[1][0] < q[0][0] ||
			a[1][1] < q[0][1] || a[1][2] < q[0][2]) {
			continue;
		}
		axClipModel *check = link->clipModel;
		if (parms.mark && check->touchCount == parms.touchCount) {
			continue;
		}
		if (parms.count >= parms.maxCount) {
			if (parms.mark) {
				gameLocal.Warning("axClip::ClipModelsTouchingBounds_r: max count");
			}
			parms.full = true;
			return;
		}
		if (parms.mark) {
			check->touchCount = parms.touchCount;
		}
		parms.list[parms.count++] = check;
	}
}

namespace {

// The most leaves a clip model's own links stand in for a search over.
const int MAX_OWN_LEAVES = 16;

}

axClip::axClip()
	: numClipSectors(0), clipSectors(nullptr), sectorRegions(nullptr), worldBounds(axBounds::zero), touchCount(~0u), numTranslations(0),
	  numRotations(0), numMotions(0), numRenderModelTraces(0), numContents(0), numContacts(0) {}

axClip::~axClip() {
	delete[] clipSectors;
	delete[] sectorRegions;
}

namespace {

// Adds to the link counts of the leaf and every sector above it.
void CountLinks(clipSector_t *leaf, int delta) {
	for (clipSector_t *node = leaf; node; node = node->parent) {
		node->numLinks += delta;
	}
}

}

clipSector_t *axClip::CreateClipSectors_r(
	int depth, const axBounds &bounds, const axBounds &region, axVec3 &maxSector) {
	sectorRegions[numClipSectors] = region;
	clipSector_t *anode = &clipSectors[numClipSectors++];
	if (depth == MAX_SECTOR_DEPTH) {
		anode->axis = -1;
		anode->children[0] = anode->children[1] = nullptr;
		for (int i = 0; i < 3; i++) {
			if (bounds[1][i] - bounds[0][i] > maxSector[i]) {
				maxSector[i] = bounds[1][i] - bounds[0][i];
			}
		}
		return anode;
	}
	const axVec3 size = bounds[1] - bounds[0];
	if (size[0] >= size[1] && size[0] >= size[2]) {
		anode->axis = 0;
	} else if (size[1] >= size[2]) {
		anode->axis = 1;
	} else {
		anode->axis = 2;
	}
	anode->dist = 0.5f * (bounds[1][anode->axis] + bounds[0][anode->axis]);
	axBounds front = bounds;
	axBounds back = bounds;
	front[0][anode->axis] = back[1][anode->axis] = anode->dist;
	axBounds frontRegion = region;
	axBounds backRegion = region;
	frontRegion[0][anode->axis] = backRegion[1][anode->axis] = anode->dist;
	anode->children[0] = CreateClipSectors_r(depth + 1, front, frontRegion, maxSector);
	anode->children[1] = CreateClipSectors_r(depth + 1, back, backRegion, maxSector);
	anode->children[0]->parent = anode->children[1]->parent = anode;
	return anode;
}

void axClip::Init() {
	delete[] clipSectors;
	delete[] sectorRegions;
	clipSectors = new clipSector_t[MAX_SECTORS]();
	sectorRegions = new axBounds[MAX_SECTORS];
	clipTrees++;
	numClipSectors = 0;
	touchCount = ~0u;

	const cmHandle_t h = collisionModelManager->LoadModel("worldMap", false);
	hasWorld = collisionModelManager->GetModelBounds(h, worldBounds);
	axVec3 maxSector = axVec3::origin;
	const float far = std::numeric_limits<float>::infinity();
	CreateClipSectors_r(0, worldBounds, axBounds(axVec3(-far, -far, -far), axVec3(far, far, far)), maxSector);

	const axVec3 size = worldBounds[1] - worldBounds[0];
	gameLocal.Printf("map bounds are (%1.1f, %1.1f, %1.1f)\n", size[0], size[1], size[2]);
	gameLocal.Printf("max clip sector is (%1.1f, %1.1f, %1.1f)\n", maxSector[0], maxSector[1], maxSector[2]);

	LoadDefaultClipModel();

	numTranslations = numRotations = numMotions = numRenderModelTraces = numContents = numContacts = 0;
}

void axClip::Shutdown() {
	delete[] clipSectors;
	clipSectors = nullptr;
	delete[] sectorRegions;
	sectorRegions = nullptr;
	numClipSectors = 0;
	clipTrees++;
	hasWorld = false;
	// Their references go before the cache is cleared.
	FreeOwnedClipModels();
	clipLinkPool.Shutdown();
}

void axClip::LoadDefaultClipModel() {
	axTraceModel trm;
	trm.SetupBox(axBounds(axVec3(-8.0f, -8.0f, -8.0f), axVec3(8.0f, 8.0f, 8.0f)));
	defaultBoxModel.LoadModel(trm);
}

void axClip::FreeOwnedClipModels() {
	defaultBoxModel.FreeModel();
	scratchClipModel.FreeModel();
}

void axClip::LinkClipModel(axClipModel *clipModel) {
	if (!clipSectors) {
		return;
	}
	const axBounds &b = clipModel->absoluteBounds;
	axClipModel::linkSides_t &sides = clipModel->linkSides;
	const float far = std::numeric_limits<float>::infinity();
	sides.lowAbove = sides.highAtLeast = axVec3(-far, -far, -far);
	sides.lowAtMost = sides.highBelow = axVec3(far, far, far);
	sides.tree = clipSectors;
	clipSector_t *node = clipSectors;
	// The clip model goes into every leaf its bounds reach: a node it
	// straddles sends it down the front side first, then on down the back.
	clipSector_t *pending[MAX_SECTOR_DEPTH + 1];
	int numPending = 0;
	for (;;) {
		while (node->axis != -1) {
			const int axis = node->axis;
			const float dist = node->dist;
			if (b[0][axis] > dist) {
				sides.lowAbove[axis] = std::max(sides.lowAbove[axis], dist);
				node = node->children[0];
				continue;
			}
			sides.lowAtMost[axis] = std::min(sides.lowAtMost[axis], dist);
			if (b[1][axis] < dist) {
				sides.highBelow[axis] = std::min(sides.highBelow[axis], dist);
				node = node->children[1];
			} else {
				sides.highAtLeast[axis] = std::max(sides.highAtLeast[axis], dist);
				pending[numPending++] = node->children[1];
				node = node->children[0];
			}
		}
		clipLink_t *link = clipLinkPool.Alloc();
		clipChanges++;
		link->clipModel = clipModel;
		link->contents = clipModel->contents;
		link->absoluteBounds = b;
		link->sector = node;
		link->prevInSector = link->nextInSector = nullptr;
		link->sequence = ++linkSequence;
		if (clipModel->enabled) {
			InsertInSector(link);
			CountLinks(node, 1);
		}
		link->nextLink = clipModel->sectorLinks;
		clipModel->sectorLinks = link;
		if (!numPending) {
			return;
		}
		node = pending[--numPending];
	}
}

bool axClipModel::linkSides_t::Hold(const axBounds &b) const {
	for (int i = 0; i < 3; i++) {
		if (!(b[0][i] > lowAbove[i] && b[0][i] <= lowAtMost[i] && b[1][i] < highBelow[i] &&
				b[1][i] >= highAtLeast[i])) {
			return false;
		}
	}
	return true;
}

// Takes the ages new links of a clip model's records would get and returns
// the first record's: the walk's order is the reverse of the list's, so the
// last link made comes first and takes the newest age.
static uint64_t TakeNewLinkAges(const clipLink_t *links) {
	uint64_t num = 0;
	for (const clipLink_t *link = links; link; link = link->nextLink) {
		num++;
	}
	linkSequence += num;
	return linkSequence;
}

bool axClip::RelinkInPlace(axClipModel *clipModel) {
	if (!clipSectors || clipModel->linkSides.tree != clipSectors ||
		!clipModel->linkSides.Hold(clipModel->absoluteBounds)) {
		return false;
	}
	uint64_t sequence = TakeNewLinkAges(clipModel->sectorLinks);
	for (clipLink_t *link = clipModel->sectorLinks; link; link = link->nextLink) {
		// Its unlink and its link.
		clipChanges += 2;
		link->sequence = sequence--;
		link->absoluteBounds = clipModel->absoluteBounds;
		// A link heading its leaf keeps its place there, the newest.
		if (clipModel->enabled && link->prevInSector) {
			RemoveFromSector(link);
			InsertInSector(link);
		}
	}
	return true;
}

bool axClip::RelinkLifted(axClipModel *clipModel) {
	if (!clipSectors || clipModel->liftedTree != clipTrees || clipModel->liftedCounted != clipModel->enabled ||
		clipModel->linkSides.tree != clipSectors || !clipModel->linkSides.Hold(clipModel->absoluteBounds)) {
		return false;
	}
	// The sectors' counts still hold the records.
	uint64_t sequence = TakeNewLinkAges(clipModel->liftedLinks);
	for (clipLink_t *link = clipModel->liftedLinks; link; link = link->nextLink) {
		clipChanges++;
		link->sequence = sequence--;
		link->contents = clipModel->contents;
		link->absoluteBounds = clipModel->absoluteBounds;
		if (clipModel->enabled) {
			InsertInSector(link);
		}
	}
	clipModel->sectorLinks = clipModel->liftedLinks;
	clipModel->liftedLinks = nullptr;
	return true;
}

void axClipModel::DropLifted() {
	if (!liftedLinks) {
		return;
	}
	// Records of a tree gone went with it.
	if (liftedTree == clipTrees) {
		for (clipLink_t *link = liftedLinks; link; link = liftedLinks) {
			liftedLinks = link->nextLink;
			if (liftedCounted) {
				CountLinks(link->sector, -1);
			}
			clipLinkPool.Free(link);
		}
	}
	liftedLinks = nullptr;
}

void axClipModel::UnlinkForRelink() {
	DropLifted();
	if (!sectorLinks) {
		return;
	}
	for (clipLink_t *link = sectorLinks; link; link = link->nextLink) {
		clipChanges++;
		if (enabled) {
			RemoveFromSector(link);
		}
	}
	liftedLinks = sectorLinks;
	liftedCounted = enabled;
	liftedTree = clipTrees;
	sectorLinks = nullptr;
}

void axClipModel::Unlink() {
	DropLifted();
	for (clipLink_t *link = sectorLinks; link; link = sectorLinks) {
		clipChanges++;
		sectorLinks = link->nextLink;
		if (enabled) {
			RemoveFromSector(link);
			CountLinks(link->sector, -1);
		}
		clipLinkPool.Free(link);
	}
}

void axClipModel::SetContents(int newContents) {
	contents = newContents;
	for (clipLink_t *link = sectorLinks; link; link = link->nextLink) {
		link->contents = newContents;
	}
}

void axClipModel::Enable() {
	if (enabled) {
		return;
	}
	DropLifted();
	enabled = true;
	clipChanges++;
	for (clipLink_t *link = sectorLinks; link; link = link->nextLink) {
		InsertInSector(link);
		CountLinks(link->sector, 1);
	}
}

void axClipModel::Disable() {
	if (!enabled) {
		return;
	}
	DropLifted();
	enabled = false;
	clipChanges++;
	for (clipLink_t *link = sectorLinks; link; link = link->nextLink) {
		RemoveFromSector(link);
		CountLinks(link->sector, -1);
	}
}

void axClip::ClipModelsTouchingBounds_r(const clipSector_t *node, clipModelQuery_t &parms) const {
	while (node->axis != -1) {
		if (parms.bounds[0][node->axis] > node->dist) {
			node = node->children[0];
		} else if (parms.bounds[1][node->axis] < node->dist) {
			node = node->children[1];
		} else {
			if (node->children[0]->numLinks) {
				ClipModelsTouchingBounds_r(node->children[0], parms);
			}
			node = node->children[1];
		}
		if (!node->numLinks) {
			return;
		}
	}
	CollectLeaf(node, parms);
}

int axClip::ClipModelsTouchingBounds(
	const axBounds &bounds, int contentMask, axClipModel **clipModelList, int maxCount) {
	if (bounds[0][0] > bounds[1][0] || bounds[0][1] > bounds[1][1] || bounds[0][2] > bounds[1][2]) {
		return 0;
	}
	// Without a level there is no tree to search.
	if (!clipSectors) {
		return 0;
	}
	clipModelQuery_t parms;
	parms.bounds[0] = bounds[0] - axClipModel::linkMargin;
	parms.bounds[1] = bounds[1] + axClipModel::linkMargin;
	parms.contentMask = contentMask;
	parms.list = clipModelList;
	parms.count = 0;
	parms.maxCount = maxCount;
	parms.touchCount = ++touchCount;
	parms.mark = true;
	parms.full = false;
	if (clipSectors->numLinks) {
		ClipModelsTouchingBounds_r(clipSectors, parms);
	}
	return parms.count;
}

int axClip::EntitiesTouchingBounds(const axBounds &bounds, int contentMask, axEntity **entityList, int maxCount) {
	axClipModel *clipModelList[MAX_CANDIDATES];
	const int count = ClipModelsTouchingBounds(bounds, contentMask, clipModelList, MAX_CANDIDATES);
	int entCount = 0;
	for (int i = 0; i < count; i++) {
		axEntity *ent = clipModelList[i]->entity;
		int j = 0;
		while (j < entCount && entityList[j] != ent) {
			j++;
		}
		if (j < entCount) {
			continue;
		}
		if (entCount >= maxCount) {
			gameLocal.Warning("axClip::EntitiesTouchingBounds: max count");
			return entCount;
		}
		entityList[entCount++] = ent;
	}
	return entCount;
}

namespace {

// The owner of the pass entity's clip model, whose clip models a trace passes too.
const axEntity *PassOwner(const axEntity *passEntity) {
	if (passEntity && passEntity->GetPhysics()->GetNumClipModels() > 0) {
		return passEntity->GetPhysics()->GetClipModel()->GetOwner();
	}
	return nullptr;
}

bool Passed(const axClipModel *cm, const axEntity *passEntity, const axEntity *passOwner) {
	return cm->GetEntity() == passEntity || cm->GetEntity() == passOwner ||
		   (cm->GetOwner() && (cm->GetOwner() == passEntity || cm->GetOwner() == passOwner));
}

bool Inverted(const axBounds &b) {
	return b[0][0] > b[1][0] || b[0][1] > b[1][1] || b[0][2] > b[1][2];
}

}

int axClip::GetTraceClipModels(
	const axBounds &bounds, int contentMask, const axEntity *passEntity, axClipModel **clipModelList) {
	const int num = ClipModelsTouchingBounds(bounds, contentMask, clipModelList, MAX_CANDIDATES);
	if (!passEntity) {
		return num;
	}
	const axEntity *passOwner = PassOwner(passEntity);
	for (int i = 0; i < num; i++) {
		if (Passed(clipModelList[i], passEntity, passOwner)) {
			clipModelList[i] = nullptr;
		}
	}
	return num;
}

const clipSector_t *axClip::SearchStart(const axClipModel *near, const axBounds &bounds) const {
	if (!near || !near->sectorLinks || near->linkSides.tree != clipSectors) {
		return clipSectors;
	}
	const clipSector_t *node = near->sectorLinks->sector;
	while (node->parent) {
		const axBounds &r = sectorRegions[node - clipSectors];
		if (bounds[0][0] > r[0][0] && bounds[0][1] > r[0][1] && bounds[0][2] > r[0][2] && bounds[1][0] < r[1][0] &&
			bounds[1][1] < r[1][1] && bounds[1][2] < r[1][2]) {
			break;
		}
		node = node->parent;
	}
	return node;
}

bool axClip::GatherOwnLeaves(const axClipModel *near, clipModelQuery_t &parms) const {
	if (!near || !near->sectorLinks || near->linkSides.tree != clipSectors || !near->linkSides.Hold(parms.bounds)) {
		return false;
	}
	const clipSector_t *leaves[MAX_OWN_LEAVES];
	int num = 0;
	for (const clipLink_t *link = near->sectorLinks; link; link = link->nextLink) {
		if (num == MAX_OWN_LEAVES) {
			return false;
		}
		leaves[num++] = link->sector;
	}
	// The links were made in the search's order, the last first in the list.
	while (num-- && !parms.full) {
		CollectLeaf(leaves[num], parms);
	}
	return true;
}

void axClip::Gather(clipGathering_t &near, const axBounds &bounds, const axClipModel *passed) {
	near.valid = false;
	near.num = 0;
	if (!clipSectors || Inverted(bounds)) {
		return;
	}
	// Every link of every contents, unmarked: the queries mark what their
	// own searches would.
	axClipModel *found[clipGathering_t::MAX_GATHERED * 4];
	clipModelQuery_t parms;
	parms.bounds[0] = bounds[0] - axClipModel::linkMargin;
	parms.bounds[1] = bounds[1] + axClipModel::linkMargin;
	parms.contentMask = -1;
	parms.list = found;
	parms.count = 0;
	parms.maxCount = clipGathering_t::MAX_GATHERED * 4;
	parms.touchCount = 0;
	parms.mark = false;
	parms.full = false;
	if (!GatherOwnLeaves(passed, parms)) {
		// The passed clip model lies in the bounds: the search starts next to it.
		const clipSector_t *start = SearchStart(passed, parms.bounds);
		if (start->numLinks) {
			ClipModelsTouchingBounds_r(start, parms);
		}
	}
	if (parms.full) {
		return;
	}
	// A clip model met in two leaves takes its place in a search from the
	// first of them the search meets, which a smaller search may not: with
	// another beside it the order would not hold.
	bool again = false;
	for (int i = 0; i < parms.count; i++) {
		if (found[i] == passed) {
			continue;
		}
		if (std::find(near.list, near.list + near.num, found[i]) != near.list + near.num) {
			again = true;
		} else if (near.num == clipGathering_t::MAX_GATHERED) {
			return;
		} else {
			near.list[near.num++] = found[i];
		}
	}
	if (again && near.num > 1) {
		return;
	}
	near.bounds = bounds;
	near.changes = clipChanges;
	near.valid = true;
}

bool axClip::Holds(const clipGathering_t &near) const {
	return near.valid && near.changes == clipChanges;
}

void axClip::Renew(clipGathering_t &near, axClipModel *own) const {
	if (own && own->enabled && own->sectorLinks) {
		if (near.num == clipGathering_t::MAX_GATHERED) {
			near.valid = false;
			return;
		}
		near.list[near.num++] = own;
	}
	near.changes = clipChanges;
}

int axClip::GetTraceClipModels(const axBounds &bounds, int contentMask, const axEntity *passEntity,
	axClipModel **clipModelList, const clipGathering_t *near) {
	const axBounds &b = near ? near->bounds : bounds;
	if (!near || !Holds(*near) || Inverted(b) || bounds[0][0] < b[0][0] || bounds[0][1] < b[0][1] ||
		bounds[0][2] < b[0][2] || bounds[1][0] > b[1][0] || bounds[1][1] > b[1][1] || bounds[1][2] > b[1][2]) {
		return GetTraceClipModels(bounds, contentMask, passEntity, clipModelList);
	}
	if (Inverted(bounds)) {
		return 0;
	}
	// The touch test of the tree's search, on the same margins, marking
	// what it would mark, the pass entity's clip models among them.
	const axVec3 lo = bounds[0] - axClipModel::linkMargin;
	const axVec3 hi = bounds[1] + axClipModel::linkMargin;
	const unsigned int stamp = ++touchCount;
	// The pass entity's owner is looked up only for a clip model met that is
	// not the pass entity's own: the entity is seldom in the cache, and most
	// gatherings meet only the body's own clip model.
	const axEntity *passOwner = nullptr;
	bool ownerFound = false;
	int num = 0;
	for (int i = 0; i < near->num; i++) {
		axClipModel *check = near->list[i];
		const axBounds &a = check->absoluteBounds;
		if (!(check->contents & contentMask) || a[0][0] > hi[0] || a[0][1] > hi[1] || a[0][2] > hi[2] ||
			a[1][0] < lo[0] || a[1][1] < lo[1] || a[1][2] < lo[2]) {
			continue;
		}
		check->touchCount = stamp;
		if (passEntity) {
			if (check->GetEntity() == passEntity) {
				continue;
			}
			if (!ownerFound) {
				passOwner = PassOwner(passEntity);
				ownerFound = true;
			}
			if (Passed(check, passEntity, passOwner)) {
				continue;
			}
		}
		clipModelList[num++] = check;
	}
	return num;
}
