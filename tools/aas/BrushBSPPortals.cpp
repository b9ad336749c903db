// Portals between the leaves of the brush BSP, the flood from the level's
// entities, the outside removal and the leak file.

#include "framework/Common.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/text/MapFile.h"
#include "tools/aas/Brush.h"
#include "tools/aas/BrushBSP.h"
#include "tools/aas/BrushMap.h"
#include "tools/aas/PortalFlood.h"

// Builds the portals between leaves and uses them to tell the inside of a level from the outside.
// Portalize wraps the root in six portals to an outside node, then pushes portals down the tree
// until they join leaves. FloodEntities then walks those portals from the entities and stores step
// counts in occupied, where zero means not reached. If the outside node stays at zero,
// RemoveOutside fills the unreached leaves; otherwise WriteLeakFile follows the counts back.
// Portals must therefore exist before a flood, and a flood must run before the leak file.
void axBrushBSP::Portalize() {
	axLib::common->Printf("[Portalize BSP]\n");
	// Each split adds two nodes to the single root: 3 splits kept make 7 nodes.
	axLib::common->Printf("%6d nodes\n", 2 * (numSplits - numPrunedSplits) + 1);
	numPortalizedNodes = 0;
	MakeBoundaryPortals();
	PortalizeNode_r(root);
	axLib::common->Printf("\r%6d nodes portalized\n", numPortalizedNodes);
}

void axBrushBSP::MakeBoundaryPortals() {
	axBounds bounds(treeBounds[0] - axVec3(32.0f, 32.0f, 32.0f), treeBounds[1] + axVec3(32.0f, 32.0f, 32.0f));
	for (int i = 0; i < 3; i++) {
		if (bounds[0][i] > bounds[1][i]) {
			axLib::common->Error("empty BSP tree");
		}
	}
	outside = new axBrushBSPNode();
	// Minimum x, y, z, then maximum x, y, z; every plane faces into the box.
	axBrushBSPPortal *boundary[6];
	for (int axis = 0; axis < 3; axis++) {
		for (int side = 0; side < 2; side++) {
			axVec3 normal(0.0f, 0.0f, 0.0f);
			normal[axis] = side == 0 ? 1.0f : -1.0f;
			axBrushBSPPortal *p = new axBrushBSPPortal();
			// The signs make both planes of an axis face inward. With bounds from -132 to 132, x =
			// 0 lies at distance 132 from either plane.
			p->plane = axPlane(normal.x, normal.y, normal.z, side == 0 ? -bounds[0][axis] : bounds[1][axis]);
			p->winding = new axWinding();
			p->winding->BaseForPlane(p->plane.Normal(), -p->plane.d);
			p->AddToNode(root, outside);
			boundary[side * 3 + axis] = p;
		}
	}
	for (int i = 0; i < 6; i++) {
		for (int j = 0; j < 6 && boundary[i]->winding; j++) {
			if (j != i) {
				// The other five planes trim the base winding to one face of the box.
				boundary[i]->winding = boundary[i]->winding->Clip(boundary[j]->plane, 0.1f, false);
			}
		}
	}
}

void axBrushBSP::PortalizeNode_r(axBrushBSPNode *node) {
	for (;;) {
		numPortalizedNodes++;
		PrintProgress("\r%6d", numPortalizedNodes);
		const axBounds bounds = node->PortalBounds();
		for (int i = 0; i < 3; i++) {
			if (bounds[0][i] < -AAS_WORLD_LIMIT || bounds[1][i] > AAS_WORLD_LIMIT) {
				axLib::common->Printf("WARNING: node with unbounded volume\n");
				break;
			}
		}
		if (!node->children[0] || !node->children[1]) {
			return;
		}
		// The new portal is clipped by the node's own portals, so it has to be made before
		// SplitNodePortals hands them to the children.
		MakeNodePortal(node);
		SplitNodePortals(node);
		PortalizeNode_r(node->children[0]);
		node = node->children[1];
	}
}

// Starts from the node's whole plane and keeps the part inside every ancestor's half, flipping the
// plane where the path went to the back child. Returns null when nothing is left; otherwise the
// caller owns the winding.
axWinding *axBrushBSP::NodeBaseWinding(const axBrushBSPNode *node) const {
	axWinding *w = new axWinding();
	w->BaseForPlane(node->plane.Normal(), -node->plane.d);
	for (const axBrushBSPNode *n = node; n->parent && w; n = n->parent) {
		const axBrushBSPNode *p = n->parent;
		w = w->Clip(p->children[0] == n ? p->plane : -p->plane, 0.001f, false);
	}
	return w;
}

void axBrushBSP::MakeNodePortal(axBrushBSPNode *node) {
	axWinding *w = NodeBaseWinding(node);
	for (axBrushBSPPortal *p = node->portals; p && w; p = p->NextOf(node)) {
		if (p->nodes[0] == node) {
			w = w->Clip(p->plane, 0.1f, false);
		} else if (p->nodes[1] == node) {
			w = w->Clip(-p->plane, 0.1f, false);
		} else {
			axLib::common->Error("MakeNodePortal: mislinked portal");
		}
	}
	// With no winding, or a tiny one, the children simply get no portal between them; the split
	// itself stays.
	if (!w) {
		return;
	}
	if (w->IsTiny()) {
		delete w;
		return;
	}
	axBrushBSPPortal *portal = new axBrushBSPPortal();
	portal->plane = node->plane;
	portal->winding = w;
	portal->AddToNode(node->children[0], node->children[1]);
}

void axBrushBSP::SplitNodePortals(axBrushBSPNode *node) {
	for (axBrushBSPPortal *p = node->portals, *next; p; p = next) {
		int side = 0;
		if (p->nodes[0] == node) {
			side = 0;
		} else if (p->nodes[1] == node) {
			side = 1;
		} else {
			axLib::common->Error("axBrushBSP::SplitNodePortals: mislinked portal");
		}
		// Read before the portal moves, because linking it to a child overwrites next[side] and a
		// portal without pieces is deleted.
		next = p->next[side];
		// The node across may still be undivided, as front subtrees are finished before their back
		// siblings. It then splits these portals again in its own turn.
		axBrushBSPNode *other = p->nodes[side ^ 1];
		p->RemoveFromNodes();

		axWinding *pieces[2];
		p->winding->Split(node->plane, 0.001f, &pieces[0], &pieces[1]);
		for (axWinding *&piece : pieces) {
			if (piece && piece->IsTiny()) {
				delete piece;
				piece = nullptr;
			}
		}
		// Links the portal between the child and the node across, keeping
		// its orientation.
		auto link = [side, other](axBrushBSPPortal *portal, axBrushBSPNode *child) {
			if (side == 0) {
				portal->AddToNode(child, other);
			} else {
				portal->AddToNode(other, child);
			}
		};
		if (pieces[0] && pieces[1]) {
			// The old portal becomes the front part and a new one takes the back, with the plane,
			// number, flags and face copied over.
			axBrushBSPPortal *backPortal = new axBrushBSPPortal();
			backPortal->plane = p->plane;
			backPortal->planeNum = p->planeNum;
			backPortal->flags = p->flags;
			backPortal->faceNum = p->faceNum;
			backPortal->winding = pieces[1];
			delete p->winding;
			p->winding = pieces[0];
			link(p, node->children[0]);
			link(backPortal, node->children[1]);
		} else if (pieces[0] || pieces[1]) {
			const int kept = pieces[0] ? 0 : 1;
			// A portal that ends up on one side keeps its original winding, so the trial cut does
			// not alter its points.
			delete pieces[kept];
			link(p, node->children[kept]);
		} else {
			delete p;
		}
	}
}

// Marks each leaf reached with its step count from the start. The distance must not be zero, since
// zero marks a leaf as unvisited. Leaves holding any of the given contents block the flood.
void axBrushBSP::FloodThroughPortals(axBrushBSPNode *node, int contents, int distance) {
	if (!node) {
		axLib::common->Error("FloodThroughPortals_r: NULL node\n");
	}
	if (node->occupied) {
		axLib::common->Error("FloodThroughPortals_r: node already occupied\n");
	}
	node->occupied = distance;
	FloodPortalsDepthFirst(node, 1024, [contents](axBrushBSPNode *from, const axBrushBSPPortal *, axBrushBSPNode *other) {
		if (!other || other->occupied || (other->contents & contents)) {
			return false;
		}
		other->occupied = from->occupied + 1;
		return true;
	});
}

bool axBrushBSP::FloodFromPoint(const axVec3 &origin, int contents) {
	axBrushBSPNode *node = root;
	while (!node->IsLeaf()) {
		// A point exactly on a plane goes to the front child.
		node = node->children[node->plane.Distance(origin) >= 0.0f ? 0 : 1];
	}
	// False means a blocked start or one that an earlier flood already covered, not necessarily an
	// error.
	if ((node->contents & contents) || node->occupied) {
		return false;
	}
	FloodThroughPortals(node, contents, 1);
	return true;
}

bool axBrushBSP::FloodEntities(const axMapFile *mapFile, int contents, const axStrList &classNames) {
	outside->occupied = 0;
	if (mapFile->GetNumEntities() <= 1) {
		axLib::common->Printf("WARNING: no entities inside\n");
		return false;
	}
	bool flooded = false;
	int leakEntity = -1;
	for (int i = 1; i < mapFile->GetNumEntities() && leakEntity < 0; i++) {
		const axDict &args = mapFile->GetEntity(i)->epairs;
		axVec3 origin;
		const axKeyValue *classname = args.FindKey("classname");
		if (!args.GetVector("origin", "", origin) || !classname) {
			continue;
		}
		bool listed = false;
		for (int j = 0; j < classNames.Num() && !listed; j++) {
			listed = classNames[j].CompareNoCase(classname->GetValue().Text()) == 0;
		}
		if (!listed) {
			continue;
		}
		// Raised by one unit so that an entity whose origin rests on a floor starts above it. The
		// leak origin keeps this raised height.
		origin.z += 1.0f;
		if (FloodFromPoint(origin, contents)) {
			flooded = true;
		}
		// The first entity that reaches the outside node ends the search, and its flood is the one
		// the leak file traces.
		if (outside->occupied) {
			leakOrigin = origin;
			leakEntity = i;
		}
	}
	if (!flooded) {
		axLib::common->Printf("WARNING: no entities inside\n");
		return false;
	}
	if (leakEntity >= 0) {
		axLib::common->Printf("WARNING: reached outside from entity %d (%s)\n", leakEntity,
			mapFile->GetEntity(leakEntity)->epairs.GetString("classname"));
		return false;
	}
	return true;
}

bool axBrushBSP::RemoveOutside(const axMapFile *mapFile, int contents, const axStrList &classNames) {
	axLib::common->Printf("[Remove Outside]\n");
	numSolidLeafNodes = numOutsideLeafNodes = numInsideLeafNodes = 0;
	// After a leak, or with no entity inside, the method returns before any leaf's contents
	// change.
	if (!FloodEntities(mapFile, contents, classNames)) {
		return false;
	}
	RemoveOutside_r(root, contents);
	axLib::common->Printf("%6d solid leaf nodes\n", numSolidLeafNodes);
	axLib::common->Printf("%6d outside leaf nodes\n", numOutsideLeafNodes);
	axLib::common->Printf("%6d inside leaf nodes\n", numInsideLeafNodes);
	return true;
}

void axBrushBSP::RemoveOutside_r(axBrushBSPNode *node, int contents) {
	while (!node->IsLeaf()) {
		RemoveOutside_r(node->children[0], contents);
		node = node->children[1];
	}
	if (node->occupied) {
		numInsideLeafNodes++;
	} else if (node->contents & contents) {
		numSolidLeafNodes++;
	} else {
		numOutsideLeafNodes++;
		// An empty leaf that no entity reached takes on the blocking contents and counts as filled
		// from here on.
		node->contents |= contents;
	}
}

void axBrushBSP::WriteLeakFile(const axStr &fileName) {
	if (!outside || !outside->occupied) {
		return;
	}
	axStr path = fileName;
	path.SetFileExtension("lin");
	axLib::common->Printf("writing %s...\n", path.Text());
	axFile *file = axLib::fileSystem->OpenFileWrite(path.Text(), "fs_devpath");
	if (!file) {
		axLib::common->Error("Couldn't open %s\n", path.Text());
	}
	// Back along falling flood distances to the entity; a walk that finds no
	// nearer node ends instead of going round.
	const axBrushBSPNode *node = outside;
	int count = node->occupied;
	while (count > 1) {
		const axBrushBSPPortal *nearest = nullptr;
		const axBrushBSPNode *nearer = nullptr;
		// Only a strictly lower count qualifies, so the walk cannot circle. From a node at 5 with
		// neighbours at 4 and 7 it takes the 4, writes that portal's center and goes on until it
		// reaches 1.
		int best = count;
		for (const axBrushBSPPortal *p = node->portals; p; p = p->NextOf(node)) {
			const axBrushBSPNode *other = p->Across(node);
			if (other && other->occupied && other->occupied < best) {
				nearest = p;
				nearer = other;
				best = other->occupied;
			}
		}
		if (!nearest) {
			break;
		}
		const axVec3 center = nearest->winding->GetCenter();
		file->Printf("%f %f %f\n", center.x, center.y, center.z);
		node = nearer;
		count = node->occupied;
	}
	file->Printf("%f %f %f\n", leakOrigin.x, leakOrigin.y, leakOrigin.z);
	axLib::fileSystem->CloseFile(file);
}
