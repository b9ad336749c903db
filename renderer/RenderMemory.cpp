// The renderer's static heap and its count of bytes asked.
#include "renderer/RenderMemory.h"

#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "renderer/FrameCounters.h"

// Wraps the engine heap for the renderer: both allocators count the request before making it and
// treat a null block for a non-zero size as fatal, while the free adds to its own count and leaves
// the byte total alone.
int64_t staticAllocCount = 0;

namespace {

void CountAlloc(int bytes) {
	frameCounters.allocCount++;
	staticAllocCount += bytes;
}

}

void *R_StaticAlloc(int bytes) {
	CountAlloc(bytes);
	// Zero bytes yields null without an error; a negative size skips the heap too, but ends in the
	// fatal error below.
	void *block = bytes > 0 ? Mem_Alloc(bytes) : nullptr;
	if (!block && bytes != 0) {
		axLib::common->FatalError("R_StaticAlloc failed on %i bytes", bytes);
	}
	return block;
}

void *R_ClearedStaticAlloc(int bytes) {
	CountAlloc(bytes);
	void *block = bytes > 0 ? Mem_AllocZeroed(bytes) : nullptr;
	if (!block && bytes != 0) {
		axLib::common->FatalError("R_StaticAlloc failed on %i bytes", bytes);
	}
	return block;
}

void R_StaticFree(void *block) {
	frameCounters.freeCount++;
	Mem_Free(block);
}
