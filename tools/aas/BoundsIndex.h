// axBoundsIndex, numbered bounds found by the grid cells they cover.
#ifndef VORN3_TOOLS_AAS_BOUNDSINDEX_H
#define VORN3_TOOLS_AAS_BOUNDSINDEX_H

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "lib/geometry/Bounds.h"

// Bounds numbered 0, 1, 2, ... in the order they were added, by the grid
// cells they cover, so that those near a box are found without walking them
// all. With two axes only x and y count: a column of cells is one cell.
class axBoundsIndex {
public:
	axBoundsIndex(float cellSize, int numAxes);

	// The new entry's number.
	int Add(const axBounds &bounds);
	// After the entry's bounds grew.
	void Update(int position, const axBounds &bounds);
	void Remove(int position);
	// The entries still indexed whose bounds come within epsilon of the
	// bounds on every axis, in increasing order.
	void Near(const axBounds &bounds, float epsilon, std::vector<int> &out) const;

private:
	struct cellRange_t {
		int lo[3];
		int hi[3];
		int64_t Count() const;
	};

	float cellSize;
	int numAxes;
	std::vector<axBounds> entries;
	std::vector<bool> removed;
	std::unordered_map<int64_t, std::vector<int>> cells;
	// Entries over too many cells, looked at by every query.
	std::vector<int> oversized;

	cellRange_t Range(const axBounds &bounds, float epsilon) const;
	bool IsNear(const axBounds &a, const axBounds &b, float epsilon) const;
	static int64_t Key(int x, int y, int z);
	void Insert(int position);
};

#endif
