// axLedge, a floor edge over a drop, and axLedgeLookup.
#ifndef VORN3_TOOLS_AAS_LEDGE_H
#define VORN3_TOOLS_AAS_LEDGE_H

#include <vector>

#include "lib/math/Plane.h"
#include "tools/aas/BoundsIndex.h"

class axBounds;
class axBrushBSPNode;
class axWinding;

// A stretch of floor edge over a drop deeper than a step. While ledges are
// collected its first four planes are the edge's vertical plane, the plane
// across gravity through the edge and the two end planes; once its volume
// is built they bound that volume, every point of which lies behind each
// plane in use.
class axLedge {
public:
	axLedge();
	// The leaf where the ledge was found stands for its subtree once split.
	axLedge(const axVec3 &start, const axVec3 &end, const axVec3 &gravityDir, axBrushBSPNode *leaf);

	// Moves an end out to the point when it lies beyond it.
	void AddPoint(const axVec3 &point);
	bool PointBetweenEnds(const axVec3 &point) const;
	// The volume of the strip of floor beside the edge: 6 planes for an edge
	// along x or y, 8 for a slanted one.
	void BuildVolumePlanes(const axVec3 &gravityDir);
	// Moves the planes out by the box's reach, from 1 below the edge to the
	// step height above it.
	void ExpandForBox(const axBounds &bounds, float stepHeight);
	// A new winding of the part inside the volume, or none.
	axWinding *ChopWinding(const axWinding *winding) const;

	axVec3 start;
	axVec3 end;
	axBrushBSPNode *node;
	int numExpandedPlanes;
	int numSplitPlanes;
	int numPlanes;
	axPlane planes[8];
};

// The ledges of a list by the cells their ends reach, so that an edge finds
// the ledges it may join without walking the list; numbers stay as they were
// given, in list order.
class axLedgeLookup {
public:
	axLedgeLookup();

	// The list positions, in order, of the ledges whose ends come near
	// either point.
	void Candidates(const axVec3 &p1, const axVec3 &p2, std::vector<int> &positions);
	void Append(const axLedge &ledge);
	void Grew(int position, const axLedge &ledge);
	void Remove(int position);

private:
	axBoundsIndex index;
	std::vector<int> ids; // by list position, increasing
	std::vector<int> found;
};

#endif
