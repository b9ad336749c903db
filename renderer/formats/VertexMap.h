// Source vertex numbers mapped to output vertexes in first-use order.
#ifndef VORN3_RENDERER_FORMATS_VERTEXMAP_H
#define VORN3_RENDERER_FORMATS_VERTEXMAP_H

#include "lib/core/HashIndex.h"
#include "lib/core/List.h"

// Source vertex numbers in order of first use, each found through a hash of
// the number, so that a mesh's corners map in linear time.
class axVertexMap {
public:
	void Start(int capacity);
	// The output vertex of the source number, or -1.
	int Find(int source) const;
	void Add(int source, int output);

private:
	axHashIndex hash;
	axList<int> used;
};

#endif
