#ifndef VORN3_RENDERER_VERTEXCACHE_H
#define VORN3_RENDERER_VERTEXCACHE_H

struct vertCache_t;

// The vertex cache's blocks of GL buffer memory. Nothing takes a block until
// the back end uploads geometry, so every handle is still null.
class axVertexCache {
public:
	// Releases a static block; the caller clears its handle.
	void Free(vertCache_t *block);
	// One frame's copy of the data; null while there is no room for it.
	vertCache_t *AllocFrameTemp(const void *data, int bytes);
};

extern axVertexCache vertexCache;

#endif
