// The brushes of a list found by their bounds, kept up as they change.
#include "tools/aas/BrushBoundsIndex.h"

#include "tools/aas/Brush.h"
#include "tools/aas/BrushList.h"

namespace {

// Pairs each brush with its position in a bounds grid, so that searches return brushes and changes
// find their grid entry.
constexpr float CELL_SIZE = 256.0f;

} // namespace

axBrushBoundsIndex::axBrushBoundsIndex(const axBrushList &list) : index(CELL_SIZE, 3) {
	for (axBrush *b = list.Head(); b; b = b->next) {
		// Near uses these positions as indices into brushes, so both must count alike.
		positions[b] = index.Add(b->bounds);
		brushes.push_back(b);
	}
}

void axBrushBoundsIndex::Near(const axBounds &bounds, float epsilon, std::vector<axBrush *> &out) const {
	index.Near(bounds, epsilon, found);
	out.clear();
	for (int position : found) {
		out.push_back(brushes[position]);
	}
}

void axBrushBoundsIndex::Update(axBrush *brush) {
	index.Update(positions.at(brush), brush->bounds);
}

void axBrushBoundsIndex::Remove(axBrush *brush) {
	const auto at = positions.find(brush);
	// The slot in brushes stays, keeping the other positions valid.
	index.Remove(at->second);
	positions.erase(at);
}
