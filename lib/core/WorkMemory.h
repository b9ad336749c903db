// axWorkScope and the work memory that lives as long as the function that
// took it.
#ifndef VORN3_LIB_CORE_WORKMEMORY_H
#define VORN3_LIB_CORE_WORKMEMORY_H

#include <alloca.h>
#include <cstdint>

// Work arrays whose size follows the problem (the solvers' vectors, copies of
// a matrix): 16-byte-aligned storage that lives until the function that took
// it returns. It comes from the stack while everything taken from the stack
// this way stays below the limit AOS4_maxAllocStackMemory (262144 bytes by
// default), so neither a large problem nor a recursion can overrun the
// stack; the rest comes from a heap arena that keeps its blocks, so that
// once sizes stop growing no call allocates. Main thread only, like the
// solvers that use it.
namespace axWorkMemory {

constexpr int DEFAULT_STACK_LIMIT = 262144;

// The value of AOS4_maxAllocStackMemory; 0 or less sends every work array to
// the heap arena.
int StackLimit();
void SetStackLimit(int bytes);

// Releases the arena's blocks; the library's shutdown calls it.
void Shutdown();

// Bytes of count floats rounded up to whole groups of four, the allocation
// unit of the variable-size vectors and matrices.
inline int FloatBytes(int count) {
	return ((count + 3) & ~3) * static_cast<int>(sizeof(float));
}

inline void *Align16(void *p) {
	return reinterpret_cast<void *>((reinterpret_cast<uintptr_t>(p) + 15) & ~static_cast<uintptr_t>(15));
}

}

// A function's claim on work memory; it must live in the same function as
// the storage it hands out (the stack part is that function's frame) and
// gives everything back when it ends, also when an exception unwinds.
class axWorkScope {
public:
	axWorkScope();
	~axWorkScope();
	axWorkScope(const axWorkScope &) = delete;
	axWorkScope &operator=(const axWorkScope &) = delete;

	// True when bytes more may come from the stack; counts them if so.
	bool TakeStack(int bytes);
	// bytes from the heap arena, 16-byte aligned.
	void *TakeHeap(int bytes);

private:
	int stackTaken;
	int markBlock;
	int markUsed;
};

// bytes of 16-byte-aligned work memory of the calling function.
#define AX_WORK_BYTES(scope, bytes) \
	((scope).TakeStack(bytes) ? axWorkMemory::Align16(alloca(static_cast<size_t>(bytes) + 15)) : (scope).TakeHeap(bytes))
// Storage for count floats in whole groups of four.
#define AX_WORK_FLOATS(scope, count) static_cast<float *>(AX_WORK_BYTES(scope, axWorkMemory::FloatBytes(count)))
// Storage for count records of a plain type, at least one.
#define AX_WORK_ARRAY(scope, T, count) \
	static_cast<T *>(AX_WORK_BYTES(scope, static_cast<int>(sizeof(T)) * ((count) > 0 ? (count) : 1)))
#define AX_WORK_INTS(scope, count) AX_WORK_ARRAY(scope, int, count)

#endif
