// The storage rules and temporaries pool of axVecX and axMatX.
#ifndef VORN3_LIB_MATH_TEMPPOOL_H
#define VORN3_LIB_MATH_TEMPPOOL_H

#include <cstdint>

// The storage rules the variable-size vector and matrix share: allocation
// units and the pool of operator temporaries each class keeps.
namespace axVarSize {

// Floats of count elements in whole groups of four; a negative count, or
// one whose bytes do not fit an int, is refused with an error naming what.
int AllocUnit(int64_t count, const char *what);

// Owned storage of alloc floats, 16-byte aligned; null for none.
float *Allocate(int alloc);
void Free(float *p);

}

// A pool of 1024 floats handed out in blocks that wrap around: a block is
// valid until the owner class's next assignment resets the pool or until
// the pool wraps over it.
class axTempPool {
public:
	static constexpr int FLOATS = 1024;

	// The start of a block of alloc floats; larger blocks than the pool come
	// from the heap, and the caller then owns them (Contains tells which).
	float *Take(int alloc);
	void Reset() { index = 0; }
	// The destructor's test: from the pool start up to and including its end.
	bool Contains(const float *p) const { return p >= floats && p <= floats + FLOATS; }
	int Index() const { return index; }

private:
	alignas(16) float floats[FLOATS];
	int index = 0;
};

#endif
