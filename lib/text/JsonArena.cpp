// The JSON arena's chunks and their release.
#include "lib/text/JsonArena.h"

JSONArena::~JSONArena() {
	while (chunks) {
		Chunk *previous = chunks->previous;
		delete[] reinterpret_cast<char *>(chunks);
		chunks = previous;
	}
}

void *JSONArena::AllocChunk(size_t bytes) {
	// Chunks double up to a size the heap reuses cheaply; a block larger
	// than that gets a chunk of its own.
	size_t size = chunkSize;
	if (chunkSize < LARGEST_CHUNK) {
		chunkSize *= 2;
	}
	if (size < bytes + sizeof(Chunk)) {
		size = bytes + sizeof(Chunk);
	}
	char *memory = new char[size];
	Chunk *chunk = reinterpret_cast<Chunk *>(memory);
	chunk->previous = chunks;
	chunks = chunk;
	next = memory + sizeof(Chunk) + bytes;
	end = memory + size;
	return memory + sizeof(Chunk);
}
