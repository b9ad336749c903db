#include "renderer/VertexCache.h"

axVertexCache vertexCache;

void axVertexCache::Free(vertCache_t *) {}

// No temporary buffers exist yet: nothing fits.
vertCache_t *axVertexCache::AllocFrameTemp(const void *, int) {
	return nullptr;
}
