#ifndef VORN3_TESTS_SUPPORT_COUNTINGALLOCATOR_H
#define VORN3_TESTS_SUPPORT_COUNTINGALLOCATOR_H

#include <cstdlib>

#include "lib/core/Heap.h"

// Counts the system blocks the heap takes and gives back while it lives,
// aligned blocks included, and puts the previous system allocator back when
// it ends. One at a time.
class axCountingAllocator {
public:
	axCountingAllocator() : previous(Mem_SetSystemAllocator({ Alloc, Free })) { allocs = frees = 0; }
	~axCountingAllocator() { Mem_SetSystemAllocator(previous); }
	axCountingAllocator(const axCountingAllocator &) = delete;
	axCountingAllocator &operator=(const axCountingAllocator &) = delete;

	int Allocs() const { return allocs; }
	int Frees() const { return frees; }
	// Blocks taken and not given back yet.
	int Live() const { return allocs - frees; }

private:
	static inline int allocs = 0;
	static inline int frees = 0;
	axSystemAllocator previous;

	static void *Alloc(size_t bytes) {
		allocs++;
		return std::malloc(bytes);
	}
	static void Free(void *block) {
		frees++;
		std::free(block);
	}
};

#endif
