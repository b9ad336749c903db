// The hash of source vertex numbers to output vertexes.
#include "renderer/formats/VertexMap.h"

// Finds the output vertex of a source number through a hash whose entries also index the used
// list, so Start comes first and Add must be given the outputs 0, 1, 2 and on.
void axVertexMap::Start(int capacity) {
	int size = 1024;
	while (size < capacity && size < (1 << 20)) {
		size <<= 1;
	}
	hash.Clear(size, capacity > 0 ? capacity : 1);
	used.SetNum(0, false);
	used.Resize(capacity > 0 ? capacity : 1);
}

int axVertexMap::Find(int source) const {
	for (int out = hash.First(source); out != -1; out = hash.Next(out)) {
		if (used[out] == source) {
			return out;
		}
	}
	return -1;
}

void axVertexMap::Add(int source, int output) {
	axGrowForAppend(used, 1024);
	used.Append(source);
	hash.Add(source, output);
}
