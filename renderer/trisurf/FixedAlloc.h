// A block allocator of zeroed records of one type, with a free list.
#ifndef VORN3_RENDERER_TRISURF_FIXEDALLOC_H
#define VORN3_RENDERER_TRISURF_FIXEDALLOC_H

#include <cstring>

#include "lib/core/Heap.h"

// Records of one type handed out from blocks of blockSize; a freed record
// goes on a free list, blocks go back to the heap only at Shutdown. Records
// are zeroed when handed out.
template <class T, int blockSize>
class axFixedAlloc {
public:
	~axFixedAlloc() { Shutdown(); }

	T *Alloc() {
		if (!freeList) {
			block_t *block = static_cast<block_t *>(Mem_Alloc(static_cast<int>(sizeof(block_t))));
			block->next = blocks;
			blocks = block;
			for (int i = 0; i < blockSize; i++) {
				block->elements[i].next = freeList;
				freeList = &block->elements[i];
			}
		}
		element_t *element = freeList;
		freeList = element->next;
		std::memset(static_cast<void *>(element), 0, sizeof(element_t));
		live++;
		return reinterpret_cast<T *>(element);
	}
	void Free(T *record) {
		element_t *element = reinterpret_cast<element_t *>(record);
		element->next = freeList;
		freeList = element;
		live--;
	}
	// Every record becomes invalid.
	void Shutdown() {
		while (blocks) {
			block_t *next = blocks->next;
			Mem_Free(blocks);
			blocks = next;
		}
		freeList = nullptr;
		live = 0;
	}
	int GetAllocCount() const { return live; }

private:
	union element_t {
		T record;
		element_t *next;
	};
	struct block_t {
		element_t elements[blockSize];
		block_t *next;
	};
	block_t *blocks = nullptr;
	element_t *freeList = nullptr;
	int live = 0;
};

#endif
