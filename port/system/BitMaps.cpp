// Bitmaps in client memory: made cleared, deleted and copied between.
#include "port/system/BitMaps.h"

#include <algorithm>
#include <cstring>

namespace aos {

// Makes bitmaps whose rows lie width words apart whatever the depth, frees them with their pixels,
// and copies rectangles clipped to both.
bitMap_t *NewBitMap(uint32_t width, uint32_t height, uint32_t depth) {
	bitMap_t *map = new bitMap_t{};
	map->width = static_cast<int32_t>(width);
	map->height = static_cast<int32_t>(height);
	map->depth = static_cast<int32_t>(depth);
	map->wordsPerRow = static_cast<int32_t>(width);
	map->pixels = new uint32_t[size_t(width) * height]();
	return map;
}

void DeleteBitMap(bitMap_t *map) {
	if (map) {
		delete[] map->pixels;
		delete map;
	}
}

void CopyBitMap(const bitMap_t *source, int sourceX, int sourceY, bitMap_t *target, int targetX, int targetY, int width,
	int height) {
	// The columns both bitmaps hold.
	const int from = std::max({0, -sourceX, -targetX});
	// With sourceX -3, targetX 5, width 10 and both bitmaps 12 wide, from is 3 and to is 7, so
	// four columns are copied.
	const int to = std::min({width, source->width - sourceX, target->width - targetX});
	// A negative difference would become a huge size_t in the memcpy below.
	if (to <= from) {
		return;
	}
	for (int y = 0; y < height; y++) {
		const int sy = sourceY + y, ty = targetY + y;
		if (sy >= 0 && sy < source->height && ty >= 0 && ty < target->height) {
			std::memcpy(&target->pixels[ty * target->wordsPerRow + targetX + from],
				&source->pixels[sy * source->wordsPerRow + sourceX + from], size_t(to - from) * 4);
		}
	}
}

}
