#ifndef VORN3_RENDERER_RENDERMEMORY_H
#define VORN3_RENDERER_RENDERMEMORY_H

// The renderer's static heap: pixel buffers, read buffers and material
// storage. A failed allocation is fatal.
void *R_StaticAlloc(int bytes);
void *R_ClearedStaticAlloc(int bytes);
void R_StaticFree(void *block);

#endif
