// The renderer's static heap.
#ifndef VORN3_RENDERER_RENDERMEMORY_H
#define VORN3_RENDERER_RENDERMEMORY_H

#include <cstdint>

// The renderer's static heap: pixel buffers, read buffers and material
// storage. A failed allocation is fatal.
void *R_StaticAlloc(int bytes);
void *R_ClearedStaticAlloc(int bytes);
void R_StaticFree(void *block);

// Bytes asked of the static heap since the count was last set to 0; frees
// never lower it. Sixty-four bits: a long session asks for more than 2 GiB
// between regenerations of its world.
extern int64_t staticAllocCount;

#endif
