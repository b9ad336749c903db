// The grid of bounds: keys of the cells, adding, moving and removing
// entries and the look-up of those near a box.
#include "tools/aas/BoundsIndex.h"

#include <algorithm>
#include <cmath>

#include "tools/aas/Brush.h"

namespace {

// Cells per axis inside the world limits, for the key.
constexpr int64_t CELLS_PER_AXIS = 1 << 20;
constexpr int64_t MAX_CELLS_PER_ENTRY = 4096;
// Cells are picked with room to spare, so that rounding at a cell's border
// never hides an entry the exact test takes.
constexpr float CELL_MARGIN = 1.0f;
// Coordinates beyond twice the world limit, and the cleared bounds of
// nothing, share the edge cells.
constexpr float WORLD_EDGE = 2.0f * AAS_WORLD_LIMIT;

} // namespace

int64_t axBoundsIndex::cellRange_t::Count() const {
	int64_t count = 1;
	for (int i = 0; i < 3; i++) {
		count *= hi[i] >= lo[i] ? hi[i] - lo[i] + 1 : 0;
	}
	return count;
}

axBoundsIndex::axBoundsIndex(float cellSize, int numAxes) : cellSize(cellSize), numAxes(numAxes) {}

int axBoundsIndex::Add(const axBounds &bounds) {
	entries.push_back(bounds);
	removed.push_back(false);
	Insert(static_cast<int>(entries.size()) - 1);
	return static_cast<int>(entries.size()) - 1;
}

axBoundsIndex::cellRange_t axBoundsIndex::Range(const axBounds &bounds, float epsilon) const {
	cellRange_t range = {{0, 0, 0}, {0, 0, 0}};
	for (int i = 0; i < numAxes; i++) {
		const float lo = std::min(std::max(bounds[0][i] - epsilon, -WORLD_EDGE), WORLD_EDGE);
		const float hi = std::min(std::max(bounds[1][i] + epsilon, -WORLD_EDGE), WORLD_EDGE);
		range.lo[i] = static_cast<int>(std::floor(lo / cellSize));
		range.hi[i] = static_cast<int>(std::floor(hi / cellSize));
	}
	return range;
}

bool axBoundsIndex::IsNear(const axBounds &a, const axBounds &b, float epsilon) const {
	for (int i = 0; i < numAxes; i++) {
		if (a[0][i] > b[1][i] + epsilon || a[1][i] < b[0][i] - epsilon) {
			return false;
		}
	}
	return true;
}

int64_t axBoundsIndex::Key(int x, int y, int z) {
	const int64_t half = CELLS_PER_AXIS / 2;
	return ((x + half) * CELLS_PER_AXIS + (y + half)) * CELLS_PER_AXIS + (z + half);
}

void axBoundsIndex::Insert(int position) {
	const cellRange_t range = Range(entries[position], 0.0f);
	if (range.Count() > MAX_CELLS_PER_ENTRY) {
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

void axBoundsIndex::Update(int position, const axBounds &bounds) {
	// Cells it left keep the entry; the bounds test of Near drops it there.
	entries[position] = bounds;
	Insert(position);
}

void axBoundsIndex::Remove(int position) {
	removed[position] = true;
}

void axBoundsIndex::Near(const axBounds &bounds, float epsilon, std::vector<int> &out) const {
	out = oversized;
	const cellRange_t range = Range(bounds, epsilon + CELL_MARGIN);
	if (range.Count() > MAX_CELLS_PER_ENTRY) {
		for (size_t i = 0; i < entries.size(); i++) {
			out.push_back(static_cast<int>(i));
		}
	} else {
		for (int x = range.lo[0]; x <= range.hi[0]; x++) {
			for (int y = range.lo[1]; y <= range.hi[1]; y++) {
				for (int z = range.lo[2]; z <= range.hi[2]; z++) {
					const auto cell = cells.find(Key(x, y, z));
					if (cell != cells.end()) {
						out.insert(out.end(), cell->second.begin(), cell->second.end());
					}
				}
			}
		}
	}
	std::sort(out.begin(), out.end());
	out.erase(std::unique(out.begin(), out.end()), out.end());
	out.erase(std::remove_if(out.begin(), out.end(),
				  [&](int position) { return removed[position] || !IsNear(bounds, entries[position], epsilon); }),
		out.end());
}
