#include "renderer/VertexCache.h"

axVertexCache vertexCache;

void axVertexCache::Free(vertCache_t *) {}
