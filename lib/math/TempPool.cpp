// The aligned storage of the variable-size types and their pool of
// operator temporaries.
#include "lib/math/TempPool.h"

#include <climits>

#include "lib/core/Heap.h"
#include "lib/core/Lib.h"

namespace axVarSize {

// Sizes and hands out float storage for the variable-size types. Counts round up to whole groups
// of four, so 5 gives 8, and small temporaries come from the pool by advancing one index.
int AllocUnit(int64_t count, const char *what) {
	if (count < 0 || count > INT_MAX / static_cast<int>(sizeof(float)) - 3) {
		axLib::Error("%s: size %lld refused", what, static_cast<long long>(count));
	}
	return (static_cast<int>(count) + 3) & ~3;
}

float *Allocate(int alloc) {
	return static_cast<float *>(Mem_AllocAligned(alloc * static_cast<int>(sizeof(float))));
}

void Free(float *p) {
	Mem_FreeAligned(p);
}

}

float *axTempPool::Take(int alloc) {
	if (alloc > FLOATS) {
		return axVarSize::Allocate(alloc);
	}
	// A block never straddles the pool's end: at index 1020 a request for 8 restarts at 0 and
	// reuses floats handed out earlier.
	if (index + alloc > FLOATS) {
		index = 0;
	}
	float *block = floats + index;
	index += alloc;
	return block;
}
