// Storing the brush BSP as a navigation file: every open leaf becomes an
// area, its portals faces shared with the areas beyond them, the portal
// corners vertices found again through a hash of 4-unit cells, their sides
// edges, and the inner nodes the file's plane tree.

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "framework/Common.h"
#include "framework/aas/AASFileLocal.h"
#include "tools/aas/AASBuild.h"
#include "tools/aas/BrushBSP.h"
#include "tools/aas/BrushMap.h"

namespace {

// Area, face and plane numbers go into 16-bit fields of the file: a level
// that needs more stops the build, saying how many it needs, instead of
// writing wrapped numbers the run-time would follow.
void CheckFits(int needed, int max, const char *what) {
	if (needed > max) {
		axLib::common->Error("axAASBuild::StoreAAS: the level needs %d %s, more than the %d a file numbers", needed,
			what, max);
	}
}

// A coordinate within 0.01 of a whole number becomes it.
float SnapCoordinate(float c) {
	// Halves round up, so 63.995 becomes 64 while 63.98 is more than 0.01 off and stays as it is.
	// Corners computed slightly apart in neighbouring windings thus tend to come out identical.
	const float rounded = std::floor(c + 0.5f);
	return std::fabs(c - rounded) < 0.01f ? rounded : c;
}

} // namespace

// The minimum corner of the bounds is the origin of the vertex cells. Changing it while vertices
// are hashed would put their keys out of step with later lookups.
void axAASBuild::ResetStoreHashes(const axBounds &bounds) {
	vertexHash->Clear(4096, 1024);
	edgeHash->Clear(16384, 1024);
	vertexBounds = bounds;
}

bool axAASBuild::FindOrAddVertex(const axVec3 &point, int &vertexNum) {
	const axVec3 p(SnapCoordinate(point.x), SnapCoordinate(point.y), SnapCoordinate(point.z));
	// Adding 2 before the shift centres the cells on multiples of 4 from the origin: whole offsets
	// 10 to 13 all give cell 3, and 14 begins cell 4.
	const int x = (static_cast<int>(p.x - vertexBounds[0].x + 0.5f) + 2) >> 2;
	const int y = (static_cast<int>(p.y - vertexBounds[0].y + 0.5f) + 2) >> 2;
	// Height is left out of the key and cells far apart can share one, as the mask wraps the sum
	// to the 4096 buckets. That only lengthens a chain, because the comparison of all three
	// coordinates below decides the match.
	const int key = (x + y * 64) & 4095;
	const axList<axVec3> &vertices = file->vertices;
	for (int i = vertexHash->First(key); i >= 0; i = vertexHash->Next(i)) {
		const axVec3 &v = vertices[i];
		if (std::fabs(v.z - p.z) < 0.1f && std::fabs(v.x - p.x) < 0.1f && std::fabs(v.y - p.y) < 0.1f) {
			vertexNum = i;
			return true;
		}
	}
	vertexNum = file->vertices.Append(p);
	vertexHash->Add(key, vertexNum);
	return false;
}

// The sign of edgeNum carries the direction: positive runs from p1 to p2 as stored, negative runs
// against the stored edge. Zero means both points fell on one vertex and there is no edge. A
// caller that knows the number of p1's vertex passes it as v1num; -1 has it looked up, since 0 is
// a real vertex.
bool axAASBuild::FindOrAddEdge(const axVec3 &p1, const axVec3 &p2, int &edgeNum, int v1num) {
	int a = v1num;
	bool found1 = true;
	if (a == -1) {
		found1 = FindOrAddVertex(p1, a);
	}
	int b;
	const bool found2 = FindOrAddVertex(p2, b);
	if (a == b) {
		edgeNum = 0;
		return true;
	}
	// The sum is the same for both directions, so 5 to 9 and 9 to 5 share key 14 and one stored
	// edge serves both.
	const int key = a + b;
	// A vertex added just now cannot belong to a stored edge, so the search is skipped.
	if (found1 && found2) {
		for (int i = edgeHash->First(key); i >= 0; i = edgeHash->Next(i)) {
			const aasEdge_t &edge = file->edges[i];
			if (edge.vertexNum[0] == b && edge.vertexNum[1] == a) {
				edgeNum = -i;
				return true;
			}
			if (edge.vertexNum[0] == a && edge.vertexNum[1] == b) {
				edgeNum = i;
				return true;
			}
		}
	}
	edgeNum = file->edges.Append(aasEdge_t{{a, b}});
	edgeHash->Add(key, edgeNum);
	return false;
}

int axAASBuild::StorePlane(const axPlane &plane) {
	const int planeNum = file->planeList.FindOrAddPlane(plane, 0.00001f, 0.01f);
	return planeNum;
}

// Returns false for a winding that collapses when its corners are merged. The portal then keeps no
// face number, but vertices and edges added on the way stay in the file.
bool axAASBuild::CreatePortalFace(axBrushBSPPortal *portal, int side, int &faceNum) {
	const axWinding &w = *portal->winding;
	axList<int> faceEdges(16);
	int v1num = -1;
	for (int i = 0; i < w.GetNumPoints(); i++) {
		int edgeNum;
		FindOrAddEdge(w[i].ToVec3(), w[(i + 1) % w.GetNumPoints()].ToVec3(), edgeNum, v1num);
		if (edgeNum == 0) {
			continue;
		}
		const aasEdge_t &edge = file->edges[std::abs(edgeNum)];
		// The end of this edge starts the next one: a negative edge is walked backwards and ends
		// at its vertex 0. A collapsed edge skips this, so the chain goes on from the last good
		// vertex.
		v1num = edge.vertexNum[edgeNum < 0 ? 0 : 1];
		faceEdges.Append(edgeNum);
	}
	if (faceEdges.Num() < 3) {
		return false;
	}
	// An edge used twice, in either direction, means that the outline folded onto itself.
	for (int i = 0; i < faceEdges.Num(); i++) {
		for (int j = i + 1; j < faceEdges.Num(); j++) {
			if (std::abs(faceEdges[i]) == std::abs(faceEdges[j])) {
				return false;
			}
		}
	}
	const int newFaceNum = file->faces.Num();
	portal->faceNum = newFaceNum;
	aasFace_t face = {};
	face.planeNum = static_cast<uint16_t>(StorePlane(portal->plane));
	face.flags = static_cast<uint16_t>(portal->flags);
	face.numEdges = faceEdges.Num();
	face.firstEdge = file->edgeIndex.Num();
	for (int i = 0; i < faceEdges.Num(); i++) {
		file->edgeIndex.Append(faceEdges[i]);
	}
	file->faces.Append(face);
	faceNum = side == 1 ? -newFaceNum : newFaceNum;
	return true;
}

// The first leaf to reach the portal creates the face and the leaf across reuses it. The leaf on
// side 1 gets the number negated.
bool axAASBuild::PortalFace(axBrushBSPPortal *portal, int side, int &faceNum) {
	if (portal->faceNum > 0) {
		faceNum = side == 1 ? -portal->faceNum : portal->faceNum;
		return true;
	}
	return CreatePortalFace(portal, side, faceNum);
}

// Hands the area out negated, as the node tree stores it: positive children are nodes, negative
// ones areas and 0 is solid. A leaf met again returns its earlier number, and one without a usable
// face yields 0 and adds no area.
bool axAASBuild::LeafNodeArea(axBrushBSPNode *leaf, int &areaNum) {
	if (leaf->areaNum) {
		areaNum = -leaf->areaNum;
		return true;
	}
	const int newAreaNum = file->areas.Num();
	const int firstFace = file->faceIndex.Num();
	for (axBrushBSPPortal *p = leaf->portals; p; p = p->NextOf(leaf)) {
		int faceNum;
		if (!PortalFace(p, p->SideOf(leaf), faceNum)) {
			continue;
		}
		file->faceIndex.Append(faceNum);
		// The sign picks the slot: face 7 records this area in areas[0], face -7 in areas[1].
		file->faces[std::abs(faceNum)].areas[faceNum < 0 ? 1 : 0] = static_cast<int16_t>(newAreaNum);
	}
	const int numFaces = file->faceIndex.Num() - firstFace;
	if (numFaces == 0) {
		areaNum = 0;
		return false;
	}
	areaNum = -newAreaNum;
	leaf->areaNum = newAreaNum;
	aasArea_t area = {};
	area.numFaces = numFaces;
	area.firstFace = firstFace;
	area.flags = static_cast<uint16_t>(leaf->flags);
	area.contents = static_cast<uint16_t>(leaf->contents);
	file->areas.Append(area);
	PrintProgress("\r%6d", file->areas.Num());
	return true;
}

int axAASBuild::StoreChild(axBrushBSPNode *node) {
	if (!node || (node->contents & AREACONTENTS_SOLID)) {
		return 0;
	}
	if (node->children[0] || node->children[1]) {
		return StoreNode(node);
	}
	int areaNum;
	LeafNodeArea(node, areaNum);
	return areaNum;
}

// The node is appended before its children, so numbering is pre-order and the root becomes node 1,
// after the dummy.
int axAASBuild::StoreNode(axBrushBSPNode *node) {
	aasNode_t stored = {};
	stored.planeNum = static_cast<uint16_t>(StorePlane(node->plane));
	const int nodeNum = file->nodes.Append(stored);
	for (int i = 0; i < 2; i++) {
		// The child is stored before the node is indexed again, as the recursion appends to the
		// list and may move its memory.
		const int child = StoreChild(node->children[i]);
		file->nodes[nodeNum].children[i] = child;
	}
	// Both children being 0 means that any nodes below have removed themselves, so this one is
	// last in the list and can be dropped.
	if (!file->nodes[nodeNum].children[0] && !file->nodes[nodeNum].children[1]) {
		// Nothing below was stored: the subtree is solid space.
		file->nodes.SetNum(file->nodes.Num() - 1, false);
		return 0;
	}
	return nodeNum;
}

void axAASBuild::CheckStoredSizes() const {
	// Only area and plane numbers have 16-bit fields; the dummy area is
	// numbered too, and planes pair up, so the last pair's odd number must fit.
	CheckFits(file->areas.Num() - 1, INT16_MAX, "areas");
	// A count of 65536 still fits, as the numbers run from 0 to 65535.
	CheckFits(file->planeList.Num(), UINT16_MAX + 1, "planes");
}

void axAASBuild::CountStoreSizes(const axBrushBSPNode *parent, const axBrushBSPNode *node,
	storeSizes_t &sizes) const {
	if (!node || (node->contents & AREACONTENTS_SOLID)) {
		return;
	}
	if (node->children[0] || node->children[1]) {
		sizes.numNodes++;
		CountStoreSizes(node, node->children[0], sizes);
		CountStoreSizes(node, node->children[1], sizes);
		return;
	}
	// A leaf can hang under several nodes; it is counted only below the one it names as parent.
	if (node->parent != parent) {
		return;
	}
	sizes.numAreas++;
	for (const axBrushBSPPortal *p = node->portals; p; p = p->NextOf(node)) {
		// A portal between two open leaves is counted from both, so the face total leans high.
		sizes.numFaces++;
		sizes.numEdgeIndexes += p->winding->GetNumPoints();
	}
}

void axAASBuild::ReserveStoreSizes(const axBrushBSP &bsp, axAASFileLocal &aasFile) const {
	// Each count starts at one for the dummy entry.
	storeSizes_t sizes = {1, 1, 1, 1};
	CountStoreSizes(nullptr, bsp.root, sizes);
	auto reserve = [](auto &list, int granularity, int size) {
		list.SetGranularity(granularity);
		list.Resize(size);
	};
	reserve(aasFile.planeList, 1024, sizes.numNodes / 2);
	reserve(aasFile.vertices, 1024, sizes.numEdgeIndexes / 3);
	reserve(aasFile.edges, 1024, sizes.numEdgeIndexes / 2);
	reserve(aasFile.edgeIndex, 4096, sizes.numEdgeIndexes);
	reserve(aasFile.faces, 1024, sizes.numFaces);
	reserve(aasFile.faceIndex, 4096, sizes.numFaces);
	reserve(aasFile.areas, 1024, sizes.numAreas);
	reserve(aasFile.nodes, 1024, sizes.numNodes);
}

bool axAASBuild::StoreAAS(axBrushBSP &bsp) {
	axLib::common->Printf("[Store AAS]\n");
	vertexHash.reset(new axHashIndex(4096, 1024));
	edgeHash.reset(new axHashIndex(16384, 1024));
	ResetStoreHashes(bsp.treeBounds);
	delete file;
	file = new axAASFileLocal();
	file->Clear();
	ReserveStoreSizes(bsp, *file);

	// The dummies must come first: they take number 0, which leaves 0 free to mean none and lets
	// the sign of real numbers carry a side or direction.
	file->edges.Append(aasEdge_t{});
	file->faces.Append(aasFace_t{});
	file->areas.Append(aasArea_t{});
	file->nodes.Append(aasNode_t{});
	axBrushBSPNode *root = bsp.root;
	if (root && !(root->contents & AREACONTENTS_SOLID)) {
		if (root->children[0] || root->children[1]) {
			StoreNode(root);
		} else {
			// A tree of a single open leaf has no plane to store, so it gives an area but no node.
			int areaNum;
			LeafNodeArea(root, areaNum);
		}
	}
	// Counted whole before anything follows the wrapped 16-bit numbers.
	CheckStoredSizes();
	file->FinishAreas();
	vertexHash.reset();
	edgeHash.reset();
	axLib::common->Printf("\r%6d areas\n", file->areas.Num());
	return true;
}
