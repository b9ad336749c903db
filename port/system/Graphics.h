// The stand-in's graphics: bitmaps, rastports, text, blits, the display
// database and the wait for a viewport's bottom.
#ifndef VORN3_PORT_SYSTEM_GRAPHICS_H
#define VORN3_PORT_SYSTEM_GRAPHICS_H

#include "port/system/Tags.h"

// graphics: bitmaps, rastports, text, blits, the display database with its
// best-mode search, and the wait for the bottom of a viewport.

namespace aos {

// Pixels are 32-bit words 0x00RRGGBB, rows from the top.
struct bitMap_t {
	int32_t width;
	int32_t height;
	int32_t depth;
	int32_t wordsPerRow;
	uint32_t *pixels;
};

constexpr uint8_t DRAW_JAM1 = 0;  // foreground pen only
constexpr uint8_t DRAW_JAM2 = 1;  // background pen behind the text too

struct rastPort_t {
	bitMap_t *bitMap;
	uint8_t foregroundPen;
	uint8_t backgroundPen;
	uint8_t drawMode;
	int16_t x;
	int16_t y;
};

struct viewPort_t {
	int32_t width;
	int32_t height;
};

constexpr uint32_t BITMAP_CLEAR = 1;
constexpr uint32_t BITMAP_DISPLAYABLE = 2;
// The plain copy of a blit.
constexpr uint8_t MINTERM_COPY = 0xC0;

constexpr uint32_t INVALID_MODE_ID = 0xFFFFFFFFu;

// Tags of BestModeID.
constexpr uint32_t BEST_MODE_NOMINAL_WIDTH = TAG_USER + 0x40;
constexpr uint32_t BEST_MODE_NOMINAL_HEIGHT = TAG_USER + 0x41;
constexpr uint32_t BEST_MODE_DEPTH = TAG_USER + 0x42;

// What GetDisplayInfoData reads.
constexpr uint32_t DISPLAY_INFO_NAME = 1;
constexpr uint32_t DISPLAY_INFO_DIMENSIONS = 2;

struct displayNameInfo_t {
	char name[32];
};

struct displayRect_t {
	int16_t minX, minY, maxX, maxY;
};

struct displayDimensionInfo_t {
	uint16_t maxDepth;
	displayRect_t nominal;
};

struct displayInfo_t;

struct graphicsIFace_t : interface_t {
	bitMap_t *(*AllocBitMap)(uint32_t width, uint32_t height, uint32_t depth, uint32_t flags, const bitMap_t *friendMap);
	void (*FreeBitMap)(bitMap_t *map);
	void (*InitRastPort)(rastPort_t *port);
	void (*SetAPen)(rastPort_t *port, uint8_t pen);
	void (*SetBPen)(rastPort_t *port, uint8_t pen);
	void (*SetDrMd)(rastPort_t *port, uint8_t mode);
	void (*Move)(rastPort_t *port, int16_t x, int16_t y);
	void (*Text)(rastPort_t *port, const char *text, uint16_t count);
	void (*BltBitMapRastPort)(const bitMap_t *source, int16_t sourceX, int16_t sourceY, rastPort_t *destination,
		int16_t destinationX, int16_t destinationY, int16_t width, int16_t height, uint8_t minterm);
	uint32_t (*BestModeID)(const tag_t *tags);
	displayInfo_t *(*FindDisplayInfo)(uint32_t modeId);
	// Bytes filled, 0 when the mode has no such information.
	uint32_t (*GetDisplayInfoData)(displayInfo_t *handle, void *buffer, uint32_t size, uint32_t kind, uint32_t modeId);
	void (*WaitBOVP)(viewPort_t *view);
};

// The entries, for a back end filling a record with its functions of the
// same names (AOS_INTERFACE).
#define AOS_GRAPHICS_ENTRIES(ENTRY) ENTRY(AllocBitMap) ENTRY(FreeBitMap) ENTRY(InitRastPort) ENTRY(SetAPen) \
	ENTRY(SetBPen) ENTRY(SetDrMd) ENTRY(Move) ENTRY(Text) ENTRY(BltBitMapRastPort) ENTRY(BestModeID) \
	ENTRY(FindDisplayInfo) ENTRY(GetDisplayInfoData) ENTRY(WaitBOVP)


}

#endif
