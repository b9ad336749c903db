// The heap side of the aligned temporary buffers, with their log lines.
#include "renderer/Alloca16.h"

#include <cstdlib>

#include "framework/Common.h"
#include "renderer/TriSurfCVars.h"

axAlloca16Holder::~axAlloca16Holder() {
	AOS4_FreeAlloca16(*this);
}

bool R_Alloca16OnStack(int size) {
	const int limit = AOS4_maxAllocStackMemory.GetInteger();
	// The work memory is told only when the variable has changed since the last call.
	if (limit != axWorkMemory::StackLimit()) {
		axWorkMemory::SetStackLimit(limit);
	}
	// With a limit of 1000, 999 bytes come from the stack and 1000 from the heap; with a limit of
	// 300000, ALLOCA16_STACK_MAX decides.
	return limit > 0 && size < limit && size <= ALLOCA16_STACK_MAX;
}

void *R_Alloca16Heap(int size, axAlloca16Holder &holder) {
	// The 15 spare bytes leave room to move up to the next multiple of 16: a block at an address
	// ending in 8 gives a buffer 8 bytes in.
	const size_t rawSize = static_cast<size_t>(size) + 15;
	holder.block = std::calloc(rawSize, 1);
	if (!holder.block) {
		axLib::common->FatalError("AOS4_Alloca16 failed on %i bytes", size);
	}
	void *buffer = axWorkMemory::Align16(holder.block);
	axLib::common->Printf("[AmigaOS4]: %p alloca16 on heap memory %p(%d bytes) <- %p(%d bytes)\n",
		static_cast<void *>(&holder.block), buffer, size, holder.block, static_cast<int>(rawSize));
	return buffer;
}

void *R_AllocaHeap(int size, axAlloca16Holder &holder) {
	// At least one byte is requested, so a null result means failure and not an empty buffer.
	holder.block = std::calloc(static_cast<size_t>(size > 0 ? size : 1), 1);
	if (!holder.block) {
		axLib::common->FatalError("AOS4_Alloca failed on %i bytes", size);
	}
	axLib::common->Printf("[AmigaOS4]: %p alloca on heap memory %p(%d bytes)\n", static_cast<void *>(&holder.block),
		holder.block, size);
	return holder.block;
}

void AOS4_FreeAlloca16(axAlloca16Holder &holder) {
	if (!holder.block) {
		return;
	}
	axLib::common->Printf("[AmigaOS4]: %p free alloca16 heap memory %p\n", static_cast<void *>(&holder.block),
		holder.block);
	std::free(holder.block);
	// Lets a buffer be released early: the holder's destructor then finds null and returns.
	holder.block = nullptr;
}
