#include "tools/aas/BrushBoundsIndex.h"

#include <algorithm>
#include <cmath>

#include "tools/aas/Brush.h"
#include "tools/aas/BrushList.h"

namespace {

constexpr float CELL_SIZE = 256.0f;
// Cells per axis inside the world limits, for the key.
constexpr int64_t CELLS_PER_AXIS = 4096;
constexpr int64_t MAX_CELLS_PER_BRUSH = 4096;

// Whether the bounds come within epsilon of each other on every axis.
bool BoundsNear(const axBounds &a, const axBounds &b, float epsilon) {
	for (int i = 0; i < 3; i++) {
		if (a[0][i] > b[1][i] + epsilon || a[1][i] < b[0][i] - epsilon) {
			return false;
		}
	}
	return true;
}

} // namespace

int64_t axBrushBoundsIndex::cellRange_t::Count() const {
	int64_t count = 1;
	for (int i = 0; i < 3; i++) {
		count *= hi[i] >= lo[i] ? hi[i] - lo[i] + 1 : 0;
	}
	return count;
}

axBrushBoundsIndex::axBrushBoundsIndex(const axBrushList &list) {
	for (axBrush *b = list.Head(); b; b = b->next) {
		positions[b] = static_cast<int>(brushes.size());
		brushes.push_back(b);
		Insert(static_cast<int>(brushes.size()) - 1);
	}
}

axBrushBoundsIndex::cellRange_t axBrushBoundsIndex::Range(const axBounds &bounds, float epsilon) const {
	cellRange_t range;
	for (int i = 0; i < 3; i++) {
		// Clamped to the world with room to spare: coordinates beyond it
		// share the edge cells.
		const float lo = std::max(bounds[0][i] - epsilon, -2.0f * AAS_WORLD_LIMIT);
		const float hi = std::min(bounds[1][i] + epsilon, 2.0f * AAS_WORLD_LIMIT);
		range.lo[i] = static_cast<int>(std::floor(lo / CELL_SIZE));
		range.hi[i] = static_cast<int>(std::floor(hi / CELL_SIZE));
	}
	return range;
}

int64_t axBrushBoundsIndex::Key(int x, int y, int z) {
	const int64_t half = CELLS_PER_AXIS / 2;
	return ((x + half) * CELLS_PER_AXIS + (y + half)) * CELLS_PER_AXIS + (z + half);
}

void axBrushBoundsIndex::Insert(int position) {
	const cellRange_t range = Range(brushes[position]->bounds, 0.0f);
	if (range.Count() > MAX_CELLS_PER_BRUSH) {
		oversized.push_back(position);
		return;
	}
	for (int x = range.lo[0]; x <= range.hi[0]; x++) {
		for (int y = range.lo[1]; y <= range.hi[1]; y++) {
			for (int z = range.lo[2]; z <= range.hi[2]; z++) {
				std::vector<int> &cell = cells[Key(x, y, z)];
				if (cell.empty() || cell.back() != position) {
					cell.push_back(position);
				}
			}
		}
	}
}

void axBrushBoundsIndex::Near(const axBounds &bounds, float epsilon, std::vector<axBrush *> &out) const {
	std::vector<int> found(oversized);
	const cellRange_t range = Range(bounds, epsilon);
	if (range.Count() > MAX_CELLS_PER_BRUSH) {
		for (size_t i = 0; i < brushes.size(); i++) {
			found.push_back(static_cast<int>(i));
		}
	} else {
		for (int x = range.lo[0]; x <= range.hi[0]; x++) {
			for (int y = range.lo[1]; y <= range.hi[1]; y++) {
				for (int z = range.lo[2]; z <= range.hi[2]; z++) {
					const auto cell = cells.find(Key(x, y, z));
					if (cell != cells.end()) {
						found.insert(found.end(), cell->second.begin(), cell->second.end());
					}
				}
			}
		}
	}
	std::sort(found.begin(), found.end());
	found.erase(std::unique(found.begin(), found.end()), found.end());
	out.clear();
	for (int position : found) {
		axBrush *b = brushes[position];
		if (b && BoundsNear(bounds, b->bounds, epsilon)) {
			out.push_back(b);
		}
	}
}

void axBrushBoundsIndex::Update(axBrush *brush) {
	// Cells it left keep the entry; the bounds test of Near drops it there.
	Insert(positions.at(brush));
}

void axBrushBoundsIndex::Remove(axBrush *brush) {
	const auto at = positions.find(brush);
	brushes[at->second] = nullptr;
	positions.erase(at);
}
