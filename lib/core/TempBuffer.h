#ifndef VORN3_LIB_CORE_TEMPBUFFER_H
#define VORN3_LIB_CORE_TEMPBUFFER_H

#include <alloca.h>
#include <cstddef>
#include <type_traits>

#include "lib/core/Heap.h"

// Work arrays sized by their input: on the stack while they are smaller than
// the limit of the setting AOS4_maxAllocStackMemory, from the heap (16-byte
// aligned, released when the scope ends, also by an exception) otherwise. A
// limit of 0 sends every buffer to the heap, a negative one none; the target's
// small stacks make the limit matter.
class axTempBufferLimit {
public:
	static constexpr int DEFAULT_LIMIT = 262144;
	static inline int maxAllocStackMemory = DEFAULT_LIMIT;

	static bool OnHeap(size_t bytes) {
		const int limit = maxAllocStackMemory;
		return limit == 0 || (limit > 0 && bytes >= static_cast<size_t>(limit));
	}
};

// The heap side of one buffer; AX_TEMP_ARRAY takes the stack side in the
// caller's frame, where alloca must run.
template <class T> class axTempBuffer {
	static_assert(std::is_trivially_copyable<T>::value, "temporary buffers hold plain records");

public:
	explicit axTempBuffer(int count)
		: bytes(static_cast<size_t>(count > 0 ? count : 1) * sizeof(T)),
		  heap(axTempBufferLimit::OnHeap(bytes) ? static_cast<T *>(Mem_AllocAligned(static_cast<int>(bytes))) : nullptr) {}
	~axTempBuffer() { Mem_FreeAligned(heap); }
	axTempBuffer(const axTempBuffer &) = delete;
	axTempBuffer &operator=(const axTempBuffer &) = delete;

	size_t Bytes() const { return bytes; }
	T *Heap() const { return heap; }

private:
	size_t bytes;
	T *heap;
};

// Declares T *name with room for count elements (at least one). Stack memory
// lives until the calling function returns, so it belongs at function level,
// never in a loop.
#define AX_TEMP_ARRAY(T, name, count)                                                                     \
	axTempBuffer<T> name##_temp(count);                                                                   \
	T *const name = name##_temp.Heap() ? name##_temp.Heap() : static_cast<T *>(alloca(name##_temp.Bytes()))

#endif
