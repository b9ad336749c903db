// The bitmaps both back ends keep in client memory.
#ifndef VORN3_PORT_SYSTEM_BITMAPS_H
#define VORN3_PORT_SYSTEM_BITMAPS_H

#include "port/system/Graphics.h"

// Bitmaps in client memory as both back ends keep them: cleared 32-bit
// pixels, rows from the top.

namespace aos {

bitMap_t *NewBitMap(uint32_t width, uint32_t height, uint32_t depth);
void DeleteBitMap(bitMap_t *map);
// Copies the rectangle between bitmaps, cut to both.
void CopyBitMap(const bitMap_t *source, int sourceX, int sourceY, bitMap_t *target, int targetX, int targetY, int width,
	int height);

}

#endif
