#include "renderer/RenderMemory.h"

#include "framework/Common.h"
#include "lib/core/Heap.h"

void *R_StaticAlloc(int bytes) {
	void *block = bytes > 0 ? Mem_Alloc(bytes) : nullptr;
	if (!block && bytes != 0) {
		axLib::common->FatalError("R_StaticAlloc failed on %i bytes", bytes);
	}
	return block;
}

void *R_ClearedStaticAlloc(int bytes) {
	void *block = bytes > 0 ? Mem_AllocZeroed(bytes) : nullptr;
	if (!block && bytes != 0) {
		axLib::common->FatalError("R_StaticAlloc failed on %i bytes", bytes);
	}
	return block;
}

void R_StaticFree(void *block) {
	Mem_Free(block);
}
