// axCountingAllocator: counting the system blocks the heap takes and gives back.
#ifndef VORN3_TESTS_SUPPORT_COUNTINGALLOCATOR_H
#define VORN3_TESTS_SUPPORT_COUNTINGALLOCATOR_H

#include <cstdlib>

#include "lib/core/Heap.h"

// Counts the system blocks the heap takes and gives back while it lives,
// aligned blocks included, and puts the previous system allocator back when
// it ends. One at a time. News() counts the global operator new's blocks
// (the containers' storage) in programs that link CountingNew.cpp, and
// stays 0 in the others.
class axCountingAllocator {
public:
	axCountingAllocator() : previous(Mem_SetSystemAllocator({ Alloc, Free })) {
		allocs = frees = news = 0;
		counting = true;
	}
	~axCountingAllocator() {
		counting = false;
		Mem_SetSystemAllocator(previous);
	}
	axCountingAllocator(const axCountingAllocator &) = delete;
	axCountingAllocator &operator=(const axCountingAllocator &) = delete;

	int Allocs() const { return allocs; }
	int Frees() const { return frees; }
	// Blocks taken and not given back yet.
	int Live() const { return allocs - frees; }
	int News() const { return news; }

	// Called by the replaced operator new.
	static void CountNew() {
		if (counting) {
			news++;
		}
	}

private:
	static inline int allocs = 0;
	static inline int frees = 0;
	static inline int news = 0;
	static inline bool counting = false;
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
