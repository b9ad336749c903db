// axBrushBSPPointSet, distinct points in a box.
#ifndef VORN3_TOOLS_AAS_BRUSHBSPPOINTSET_H
#define VORN3_TOOLS_AAS_BRUSHBSPPOINTSET_H

#include "lib/core/HashIndex.h"
#include "lib/core/List.h"
#include "lib/geometry/Bounds.h"

// Distinct points in a box, hashed over a grid of 32 cells per axis: two
// points are one when every coordinate differs by at most 0.1.
class axBrushBSPPointSet {
public:
	axBrushBSPPointSet();

	// Empties the set for points in the box.
	void Reset(const axBounds &bounds);
	// Adds the point unless an equal one is there.
	void AddUnique(const axVec3 &point);
	int Num() const { return points.Num(); }
	const axVec3 &operator[](int index) const { return points[index]; }

private:
	static constexpr int CELLS = 32;

	axList<axVec3> points;
	axList<int> keys;
	axHashIndex hash;
	axBounds box;
	axVec3 cellScale;
	axVec3 halfCell;

	int Key(int x, int y, int z) const { return z + CELLS * (y + CELLS * x); }
	bool Find(const axVec3 &point) const;
};

#endif
