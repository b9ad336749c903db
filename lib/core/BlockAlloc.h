// axBlockAlloc, fixed-size records from blocks with a free list.
#ifndef VORN3_LIB_CORE_BLOCKALLOC_H
#define VORN3_LIB_CORE_BLOCKALLOC_H

#include <type_traits>

// Records of one type handed out from blocks of blockSize records, each
// record constructed once when its block is made. A freed record goes onto
// a free list and is handed out again as it was left; the blocks go back to
// the heap only with Shutdown, which ends every record still out.
template <class type, int blockSize> class axBlockAlloc {
public:
	axBlockAlloc() = default;
	~axBlockAlloc() { Shutdown(); }
	axBlockAlloc(const axBlockAlloc &) = delete;
	axBlockAlloc &operator=(const axBlockAlloc &) = delete;

	type *Alloc() {
		if (!freeList) {
			block_t *block = new block_t;
			block->next = blocks;
			blocks = block;
			for (int i = 0; i < blockSize; i++) {
				block->elements[i].next = freeList;
				freeList = &block->elements[i];
			}
			total += blockSize;
		}
		element_t *element = freeList;
		freeList = element->next;
		element->next = nullptr;
		active++;
		return &element->record;
	}
	void Free(type *record) {
		// The record is the first member of its element.
		static_assert(std::is_standard_layout<element_t>::value, "a record is found again from its element");
		element_t *element = reinterpret_cast<element_t *>(record);
		element->next = freeList;
		freeList = element;
		active--;
	}
	void Shutdown() {
		while (blocks) {
			block_t *block = blocks;
			blocks = block->next;
			delete block;
		}
		freeList = nullptr;
		total = active = 0;
	}
	// Records handed out and not freed, and records the blocks hold.
	int GetAllocCount() const { return active; }
	int GetTotalCount() const { return total; }

private:
	struct element_t {
		type record;
		element_t *next = nullptr;
	};
	struct block_t {
		element_t elements[blockSize];
		block_t *next = nullptr;
	};
	block_t *blocks = nullptr;
	element_t *freeList = nullptr;
	int total = 0;
	int active = 0;
};

#endif
