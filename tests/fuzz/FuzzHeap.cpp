// The engine's allocation calls over the C heap, for the codec targets: the
// streams take their arenas through them, and AddressSanitizer sees every
// block on its own.
#include <cstdlib>

#include "lib/core/Heap.h"

void *Mem_Alloc(int size) { return std::malloc(size > 0 ? static_cast<size_t>(size) : 1); }
void Mem_Free(void *block) { std::free(block); }
