// A vertex map searched from the front, the hashed map's peer.
#ifndef VORN3_BENCH_LINEARVERTEXMAP_H
#define VORN3_BENCH_LINEARVERTEXMAP_H

#include "lib/core/List.h"

// The vertexes used so far searched from the front for each corner: the peer
// of the hashed vertex map.
class linearVertexMap_t {
public:
	void Start(int capacity) {
		used.SetNum(0, false);
		used.Resize(capacity > 0 ? capacity : 1);
	}
	int Find(int source) const {
		for (int i = 0; i < used.Num(); i++) {
			if (used[i] == source) {
				return i;
			}
		}
		return -1;
	}
	void Add(int source, int) { used.Append(source); }

private:
	axList<int> used;
};

#endif
