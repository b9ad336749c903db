// The live graphics: bitmaps, pens, text, blits, the one display mode and
// the wait for the next frame.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "port/system/BitMaps.h"
#include "port/system/live/LiveState.h"

namespace aos::live {

namespace {

// Pens 0 and 1 are black and white.
uint32_t PenColour(uint8_t pen) {
	// Pens above 1 have no colour of their own and come out white too.
	return pen == 0 ? 0x000000u : 0xFFFFFFu;
}

bitMap_t *AllocBitMap(uint32_t width, uint32_t height, uint32_t depth, uint32_t, const bitMap_t *) {
	// Empty bitmaps and sides above 8192 are refused with null.
	if (width == 0 || height == 0 || width > 8192 || height > 8192) {
		return nullptr;
	}
	// A depth of 0 means the caller has no wish and gets 24.
	return NewBitMap(width, height, depth ? depth : 24);
}

void FreeBitMap(bitMap_t *map) {
	DeleteBitMap(map);
}

void InitRastPort(rastPort_t *port) {
	*port = rastPort_t{};
	// After the reset both pens are 0, so text would be black; pen 1 makes it white.
	port->foregroundPen = 1;
}

void SetAPen(rastPort_t *port, uint8_t pen) {
	port->foregroundPen = pen;
}

void SetBPen(rastPort_t *port, uint8_t pen) {
	port->backgroundPen = pen;
}

void SetDrMd(rastPort_t *port, uint8_t mode) {
	port->drawMode = mode;
}

// For Text, y is the baseline and not the top of the letters.
void Move(rastPort_t *port, int16_t x, int16_t y) {
	port->x = x;
	port->y = y;
}

void Text(rastPort_t *port, const char *text, uint16_t count) {
	DrawText(port->bitMap, port->x, port->y, text, count, PenColour(port->foregroundPen));
	if (window_t *window = WindowOfRastPort(port)) {
		// A character cell is 6 pixels wide and 8 high, and its top lies 7 above the baseline:
		// text at y 20 shows rows 13 to 20.
		ShowWindowPixels(window, port->x, port->y - 7, count * 6, 8);
	}
	// Moves the position on, so that the next Text continues the line: 10 characters from x 4 end
	// at 64.
	port->x = static_cast<int16_t>(port->x + count * 6);
}

void BltBitMapRastPort(const bitMap_t *source, int16_t sourceX, int16_t sourceY, rastPort_t *destination,
	int16_t destinationX, int16_t destinationY, int16_t width, int16_t height, uint8_t) {
	if (!source || !destination || !destination->bitMap) {
		return;
	}
	CopyBitMap(source, sourceX, sourceY, destination->bitMap, destinationX, destinationY, width, height);
	// The copy only changes the bitmap in memory. If that belongs to a window, the changed part
	// must also be sent to the X server.
	if (window_t *window = WindowOfRastPort(destination)) {
		ShowWindowPixels(window, destinationX, destinationY, width, height);
	}
}

// The one mode is the X screen's: it holds any size up to the screen's.
uint32_t BestModeID(const tag_t *tags) {
	const screen_t *screen = WorkbenchScreen();
	const uintptr_t width = TagValue(tags, BEST_MODE_NOMINAL_WIDTH, 0);
	const uintptr_t height = TagValue(tags, BEST_MODE_NOMINAL_HEIGHT, 0);
	const uintptr_t depth = TagValue(tags, BEST_MODE_DEPTH, 0);
	// A tag left out counts as 0 and so sets no limit. Without an X server there is no mode at
	// all.
	if (!XDisplay() || width > uintptr_t(screen->width) || height > uintptr_t(screen->height) || depth > 32) {
		return INVALID_MODE_ID;
	}
	return X_SCREEN_MODE;
}

displayInfo_t *FindDisplayInfo(uint32_t modeId) {
	// The handle is the screen's address under another type, useful only as a sign that the mode
	// exists. GetDisplayInfoData goes by the mode's number instead.
	return modeId == X_SCREEN_MODE && XDisplay() ? reinterpret_cast<displayInfo_t *>(WorkbenchScreen()) : nullptr;
}

uint32_t GetDisplayInfoData(displayInfo_t *, void *buffer, uint32_t size, uint32_t kind, uint32_t modeId) {
	if (modeId != X_SCREEN_MODE || !XDisplay()) {
		return 0;
	}
	const screen_t *screen = WorkbenchScreen();
	// A buffer too small for the whole record gets nothing, and the result is 0 bytes, as for an
	// unknown kind.
	if (kind == DISPLAY_INFO_NAME && size >= sizeof(displayNameInfo_t)) {
		displayNameInfo_t info{};
		std::snprintf(info.name, sizeof(info.name), "X11:%dx%d", screen->width, screen->height);
		std::memcpy(buffer, &info, sizeof(info));
		return sizeof(info);
	}
	if (kind == DISPLAY_INFO_DIMENSIONS && size >= sizeof(displayDimensionInfo_t)) {
		displayDimensionInfo_t info{};
		info.maxDepth = 24;
		// The right and bottom edges are part of the rectangle, so a screen 1920 wide gives 1919.
		info.nominal = displayRect_t{0, 0, static_cast<int16_t>(screen->width - 1), static_cast<int16_t>(screen->height - 1)};
		std::memcpy(buffer, &info, sizeof(info));
		return sizeof(info);
	}
	return 0;
}

// A display of 60 frames a second: the wait ends at the next frame.
void WaitBOVP(viewPort_t *) {
	const uint64_t now = MonotonicMicros();
	// At 1000000 this is frame 60, frame 61 starts at 1016666 after rounding down, and the added 1
	// makes it 1016667. Without that 1, a wake-up at 1016666 would still count as frame 60, and
	// the next wait would return almost at once.
	const uint64_t next = (now * 60 / 1000000 + 1) * 1000000 / 60 + 1;
	MicroSleep(next - now);
}

}

graphicsIFace_t graphicsInterface = AOS_INTERFACE(graphicsIFace_t, AOS_GRAPHICS_ENTRIES);

}
