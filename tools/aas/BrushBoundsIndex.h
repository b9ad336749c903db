// axBrushBoundsIndex, the brushes of a list by the grid cells they cover.
#ifndef VORN3_TOOLS_AAS_BRUSHBOUNDSINDEX_H
#define VORN3_TOOLS_AAS_BRUSHBOUNDSINDEX_H

#include <unordered_map>
#include <vector>

#include "tools/aas/BoundsIndex.h"

class axBrush;
class axBrushList;

// The brushes of a list by the grid cells their bounds cover, so that those
// near a box are found without walking the whole list. They come back in the
// order the list held them when the index was made.
class axBrushBoundsIndex {
public:
	explicit axBrushBoundsIndex(const axBrushList &list);

	// The brushes still indexed whose bounds come within epsilon of the
	// bounds on every axis, in list order.
	void Near(const axBounds &bounds, float epsilon, std::vector<axBrush *> &out) const;
	// After the brush's bounds grew.
	void Update(axBrush *brush);
	void Remove(axBrush *brush);
	bool Contains(const axBrush *brush) const { return positions.count(brush) != 0; }

private:
	axBoundsIndex index;
	std::vector<axBrush *> brushes; // by list position
	std::unordered_map<const axBrush *, int> positions;
	mutable std::vector<int> found;
};

#endif
