// axBrushBSP with its nodes and portals, the navigation compiler's tree.
#ifndef VORN3_TOOLS_AAS_BRUSHBSP_H
#define VORN3_TOOLS_AAS_BRUSHBSP_H

#include "lib/core/Str.h"
#include "lib/geometry/Bounds.h"
#include "lib/geometry/Winding.h"
#include "lib/math/PlaneSet.h"
#include "tools/aas/BrushList.h"

class axBrushBSPNode;
class axBrushBSPPointSet;
class axBrushMap;
class axMapFile;

// Planes of the brush BSP and of the stages after it, in opposite pairs.
typedef axPlaneSet axBrushBSPPlaneSet;

// Marks a pass sets in a node's flags and clears before it ends; the low 16
// bits hold area flags.
constexpr int NODE_DONE = static_cast<int>(0x80000000u);
constexpr int NODE_VISITED = 0x40000000;

// A convex polygon between two nodes: the front node on the front side of
// its plane, the back node behind it. Each node's portals are chained
// both ways through the links of the slot that names the node.
class axBrushBSPPortal {
public:
	axBrushBSPPortal();
	~axBrushBSPPortal() { delete winding; }
	axBrushBSPPortal(const axBrushBSPPortal &) = delete;
	axBrushBSPPortal &operator=(const axBrushBSPPortal &) = delete;

	// Links the portal at the head of both nodes' lists.
	void AddToNode(axBrushBSPNode *front, axBrushBSPNode *back);
	void RemoveFromNode(axBrushBSPNode *node);
	void RemoveFromNodes() {
		RemoveFromNode(nodes[0]);
		RemoveFromNode(nodes[1]);
	}
	// New unlinked portals for the parts in front of and behind the plane;
	// 3 both, 0 front only, 1 back only or neither.
	int Split(const axPlane &splitPlane, axBrushBSPPortal **front, axBrushBSPPortal **back) const;

	// 0 when the node is the front node, 1 when it is the back node.
	int SideOf(const axBrushBSPNode *node) const { return nodes[0] == node ? 0 : 1; }
	axBrushBSPNode *Across(const axBrushBSPNode *node) const { return nodes[SideOf(node) ^ 1]; }
	// The next portal of the node's list.
	axBrushBSPPortal *NextOf(const axBrushBSPNode *node) const { return next[SideOf(node)]; }

	axPlane plane;
	int planeNum;
	axWinding *winding;
	axBrushBSPNode *nodes[2];
	axBrushBSPPortal *next[2];
	axBrushBSPPortal *prev[2];
	int flags;
	int faceNum;
};

class axBrushBSPNode {
public:
	axBrushBSPNode();
	// Frees the brushes and volume, and unlinks the portals, deleting those
	// left without a node.
	~axBrushBSPNode();
	axBrushBSPNode(const axBrushBSPNode &) = delete;
	axBrushBSPNode &operator=(const axBrushBSPNode &) = delete;

	// Splits a leaf, joining the halves by a new portal; false, changing
	// nothing, when the plane leaves the region whole.
	bool Split(const axPlane &splitPlane, int splitPlaneNum);
	// The side of the plane the region lies on, judged by its portals: 0
	// front, 1 back (also without portals), 2 on, 3 crossing.
	int PlaneSide(const axPlane &splitPlane, float epsilon) const;
	axBounds PortalBounds() const;
	void CollectBrushContents();
	// Clears the mask here and in every node reached through portals that
	// still carries a mask bit.
	void ClearFlagFlood(int mask);
	void ClearFlagSubtree(int mask);
	// The subtree, and from its leaves the flood.
	void ClearFlagSubtreeFlood(int mask);
	bool IsCenterInside() const;

	bool IsLeaf() const { return !children[0]; }

	axPlane plane;
	axBrush *volume;
	int contents;
	axBrushList brushList;
	axBrushBSPNode *parent;
	axBrushBSPNode *children[2];
	axBrushBSPPortal *portals;
	int flags;
	int areaNum;
	int occupied;
};

// The brush BSP of one navigation type's build.
class axBrushBSP {
public:
	axBrushBSP();
	~axBrushBSP();
	axBrushBSP(const axBrushBSP &) = delete;
	axBrushBSP &operator=(const axBrushBSP &) = delete;

	// The tree takes the brushes over.
	void Build(axBrushList brushList, int skipContents, brushChopAllowed_t chopAllowed,
		brushMergeAllowed_t mergeAllowed);
	// Leaves sharing a bit with the contents go to the map while Build runs.
	void OpenBrushMap(const axStr &fileName, const axStr &suffix, int contents);
	// Undoes the splits below which both children share a bit with contents.
	void Prune(int contents);

	void Portalize();
	// Floods from the listed classes' entities; false when one reaches the
	// outside (or none stands inside), else every leaf not reached gets the
	// contents.
	bool RemoveOutside(const axMapFile *mapFile, int contents, const axStrList &classNames);
	void WriteLeakFile(const axStr &fileName);
	bool FloodFromPoint(const axVec3 &origin, int contents);

	// Fewer, larger portals on the leaves that share no bit with the
	// contents: pieces towards one neighbour, and pieces against solid on one
	// plane, become one.
	void MergePortals(int skipContents);
	// Corners of neighbouring portals that lie on a portal's edges go into
	// its winding, so that faces meet at shared vertices.
	void MeltPortals(int skipContents);

	// Merges the node across the portal into the one in the slot when their
	// union is convex.
	bool TryMergeLeaves(axBrushBSPPortal *portal, int side);
	void ReplaceNodeInTree_r(axBrushBSPNode *node, const axBounds &bounds, axBrushBSPNode *oldNode,
		axBrushBSPNode *newNode);
	void CollapseMergedNodes_r(axBrushBSPNode *node);
	void ClearMeltMarks_r(axBrushBSPNode *node);

	axBrushBSPNode *root;
	axBrushBSPNode *outside;
	axBounds treeBounds;
	axBrushBSPPlaneSet portalPlanes;
	int numSplits;
	int numPrunedSplits;
	int numPortalizedNodes;
	int numSolidLeafNodes;
	int numOutsideLeafNodes;
	int numInsideLeafNodes;
	int numMergedPortals;
	int numInsertedPoints;
	axVec3 leakOrigin;
	int brushMapContents;
	axBrushMap *brushMap;
	brushChopAllowed_t chopAllowed;
	brushMergeAllowed_t mergeAllowed;

private:
	void DetachSharedChildren_r(axBrushBSPNode *node);
	void FreeTree_r(axBrushBSPNode *node);

	void SplitIntoGridCells_r(axList<axBrushBSPNode *> &cells, axBrushBSPNode *node);
	void BuildGridCell(axBrushBSPNode *node, int skipContents);
	void BuildNode_r(axBrushBSPNode *node, axBrushBSPPlaneSet &planeSet, unsigned char *testedPlanes,
		int skipContents);
	int ChooseSplitPlane(axBrushBSPNode *node, axBrushBSPPlaneSet &planeSet, unsigned char *testedPlanes);
	void MarkSplitterSides(axBrushBSPNode *node, int planeNum);
	void Prune_r(axBrushBSPNode *node, int contents);

	void MakeBoundaryPortals();
	void PortalizeNode_r(axBrushBSPNode *node);
	axWinding *NodeBaseWinding(const axBrushBSPNode *node) const;
	void MakeNodePortal(axBrushBSPNode *node);
	void SplitNodePortals(axBrushBSPNode *node);
	bool FloodEntities(const axMapFile *mapFile, int contents, const axStrList &classNames);
	void FloodThroughPortals(axBrushBSPNode *node, int contents, int distance);
	void RemoveOutside_r(axBrushBSPNode *node, int contents);

	void NumberPortalPlanes_r(axBrushBSPNode *node);
	void MergePortals_r(axBrushBSPNode *node, int skipContents);
	void MergeLeafPortals(axBrushBSPNode *node, int skipContents);
	void RemoveColinearPoints_r(axBrushBSPNode *node, int skipContents);
	void MeltPortals_r(axBrushBSPNode *node, int skipContents, axBrushBSPPointSet &pointSet);
	void MeltLeafPortals(axBrushBSPNode *node, int skipContents, axBrushBSPPointSet &pointSet);
	void MeltFlood_r(axBrushBSPNode *node, int skipContents, const axBounds &bounds, axBrushBSPPointSet &pointSet);
};

#endif
