// Aligned temporary buffers from the stack or, when large, the heap.
#ifndef VORN3_RENDERER_ALLOCA16_H
#define VORN3_RENDERER_ALLOCA16_H

#include <alloca.h>

#include "lib/core/WorkMemory.h"

// Large temporary buffers, 16-byte aligned, living until the scope of their
// holder ends. A buffer comes from the calling function's stack when it is
// smaller than AOS4_maxAllocStackMemory and at most ALLOCA16_STACK_MAX bytes;
// otherwise from the heap, with a log line at allocation and release. A limit
// of 0 or below sends every buffer to the heap, as for the work memory.

// No stack buffer is larger, whatever the limit says.
constexpr int ALLOCA16_STACK_MAX = 262144;

// Holds the heap block of one buffer (null for a stack buffer) and frees it
// when the scope ends, also when an exception leaves it.
class axAlloca16Holder {
public:
	axAlloca16Holder() = default;
	~axAlloca16Holder();
	axAlloca16Holder(const axAlloca16Holder &) = delete;
	axAlloca16Holder &operator=(const axAlloca16Holder &) = delete;

	void *block = nullptr;
};

// True when a buffer of size bytes comes from the stack; reads the variable
// and keeps the work memory's limit in step with it.
bool R_Alloca16OnStack(int size);
// The heap path: a zero-filled block of size + 15 bytes kept by the holder.
void *R_Alloca16Heap(int size, axAlloca16Holder &holder);
// The same for a plain buffer, not aligned: a zero-filled block of size bytes.
void *R_AllocaHeap(int size, axAlloca16Holder &holder);
void AOS4_FreeAlloca16(axAlloca16Holder &holder);

// A macro, so the stack buffer belongs to the caller's frame; size is
// evaluated more than once.
#define AOS4_Alloca16(size, holder)                                                                       \
	(R_Alloca16OnStack(size) ? axWorkMemory::Align16(alloca(static_cast<size_t>(size) + 15))              \
							 : R_Alloca16Heap((size), (holder)))

#define AOS4_Alloca(size, holder) \
	(R_Alloca16OnStack(size) ? alloca(static_cast<size_t>(size)) : R_AllocaHeap((size), (holder)))

#endif
