// axVecX, the vector whose size is chosen at run time.
#ifndef VORN3_LIB_MATH_VECX_H
#define VORN3_LIB_MATH_VECX_H

#include "lib/core/Assert.h"
#include "lib/math/TempPool.h"

// A float vector whose size is chosen at run time, the operand of the
// solvers. Storage is 16-byte aligned in whole groups of four floats, the
// floats after the last element kept at zero, so every element-wise
// operation runs as one SIMD processor call. Operators that return a vector
// take it from a pool of 1024 floats that wraps around and is reset by
// every assignment: such a temporary is meant for the very next assignment
// or call. Storage handed over with SetData is never reallocated or freed.
// Main thread only (the pool is static).
class axVecX {
public:
	axVecX() = default;
	explicit axVecX(int length) { SetSize(length); }
	// Wraps data (16-byte aligned, room for the allocation unit).
	axVecX(int length, float *data) { SetData(length, data); }
	axVecX(const axVecX &a);
	axVecX(axVecX &&a) noexcept;
	~axVecX();

	// Copies a's elements and resets the temporary pool.
	axVecX &operator=(const axVecX &a);

	float operator[](int index) const {
		axassert(index >= 0 && index < size);
		return p[index];
	}
	float &operator[](int index) {
		axassert(index >= 0 && index < size);
		return p[index];
	}
	axVecX operator-() const;
	axVecX operator-(const axVecX &a) const;
	axVecX &operator-=(const axVecX &a);
	axVecX &operator*=(float a);

	int GetSize() const { return size; }
	// Grows owned storage when needed without keeping the contents; a
	// negative size is refused with an error.
	void SetSize(int length);
	// Takes a block of the temporary pool (or, above its size, of the heap).
	void SetTempSize(int length);
	// Releases owned storage and wraps data instead.
	void SetData(int length, float *data);
	void Zero();
	// Every element from the generator started at seed, in [0, 1).
	void Random(int seed);

	const float *ToFloatPtr() const { return p; }
	float *ToFloatPtr() { return p; }
	const char *ToString(int precision = 2) const;

private:
	int size = 0;
	// Floats of storage; -1 when the storage belongs to someone else.
	int alloced = 0;
	float *p = nullptr;

	static axTempPool tempPool;

	// Storage the destructor and the sizing operations may free.
	bool OwnsHeapStorage() const;
	void FreeStorage();
	void ZeroTail();
};

#endif
