// Frame memory: blocks that live for one frame of the front and back end.
#ifndef VORN3_RENDERER_FRAMEDATA_H
#define VORN3_RENDERER_FRAMEDATA_H

#include <cstdint>

struct srfTriangles_t;
struct renderCommand_t;

// The data capacity of a frame-memory block; a larger request gets a block
// of its own size.
constexpr int MEMORY_BLOCK_SIZE = 0x100000;
// The largest frame request: 1 GB, far past any frame's need.
constexpr int FRAME_ALLOC_MAX = 0x40000000;

// One heap allocation: this header, then size bytes of data.
struct frameMemoryBlock_t {
	frameMemoryBlock_t *next;
	// MEMORY_BLOCK_SIZE, or the rounded request the block was made for.
	int32_t size;
	// Bytes handed out from this block in the current frame.
	int32_t used;
	// The data area, right after the header.
	unsigned char base[1];
};

// A frame's memory set: what the frame's command list may still draw is
// freed only when the set comes round again.
struct frameMemorySet_t {
	// Blocks are kept from frame to frame; the list only grows.
	frameMemoryBlock_t *firstBlock = nullptr;
	frameMemoryBlock_t *currentBlock = nullptr;
	// Triangle surfaces freed during the frame, in order; the tail's link is
	// the queue's end mark, never null.
	srfTriangles_t *deferredFreeHead = nullptr;
	srfTriangles_t *deferredFreeTail = nullptr;
	// The most bytes the set has held at a reset or a count.
	int32_t highWaterBytes = 0;
	renderCommand_t *commandHead = nullptr;
	renderCommand_t *commandTail = nullptr;
};

// The set the current frame builds in; null while no frame memory exists,
// so freed surfaces go at once.
extern frameMemorySet_t *frameData;
// With the render thread on, the two sets alternate: the front end fills
// one while the back end runs the other.
extern frameMemorySet_t *frameDataSets[2];
extern int32_t frameDataToggle;

// In frontend/FrameMemory.cpp, beside what it needs of the platform.
void R_InitFrameData();
void R_ShutdownFrameData();
// Moves on to the next frame's set and resets it.
void R_ToggleFrameData();
// The end of a frame, the hand-off and vid_restart keep a locked scene.
void R_ToggleFrameDataUnlessLocked();
// The bytes the current set uses; raises its high-water mark.
int R_FrameMemoryInUse();
// Memory that lives until the set is reset; never freed one by one.
void *R_FrameAlloc(int bytes);
void *R_ClearedFrameAlloc(int bytes);

#endif
