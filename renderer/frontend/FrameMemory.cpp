// Frame memory: the two sets of blocks the front and back end take turns
// with, handed out in 16-byte steps and reset each frame.
#include "renderer/FrameData.h"

#include <cstddef>

#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "lib/simd/Simd.h"
#include "platform/GLimp.h"
#include "renderer/RenderCVars.h"
#include "renderer/frontend/RenderCommands.h"
#include "renderer/trisurf/TriSurf.h"

namespace {

// A block holds at least MEMORY_BLOCK_SIZE bytes; a larger request gets a
// block of its own size.
frameMemoryBlock_t *NewBlock(int size) {
	const size_t bytes = offsetof(frameMemoryBlock_t, base) + static_cast<size_t>(size);
	auto *block = static_cast<frameMemoryBlock_t *>(Mem_Alloc(static_cast<int>(bytes)));
	if (block) {
		block->next = nullptr;
		block->size = size;
		block->used = 0;
	}
	return block;
}

void FreeSets() {
	for (frameMemorySet_t *&set : frameDataSets) {
		if (!set) {
			continue;
		}
		R_FreeDeferredTriSurfs(set);
		for (frameMemoryBlock_t *block = set->firstBlock; block;) {
			frameMemoryBlock_t *next = block->next;
			Mem_Free(block);
			block = next;
		}
		delete set;
		set = nullptr;
	}
	frameData = nullptr;
}

int UsedBytes(const frameMemorySet_t *set) {
	int total = 0;
	for (const frameMemoryBlock_t *block = set->firstBlock; block; block = block->next) {
		total += block->used;
		if (block == set->currentBlock) {
			break;
		}
	}
	return total;
}

}

void R_InitFrameData() {
	FreeSets();
	for (frameMemorySet_t *&set : frameDataSets) {
		set = new frameMemorySet_t();
		set->firstBlock = set->currentBlock = NewBlock(MEMORY_BLOCK_SIZE);
		if (!set->firstBlock) {
			axLib::common->FatalError("R_InitFrameData: Mem_Alloc() failed");
		}
	}
	frameData = frameDataSets[0];
	frameDataToggle = 0;
	// New sets hold no locked scene to keep: the reset always makes the
	// first command list.
	R_ToggleFrameData();
}

void R_ShutdownFrameData() {
	FreeSets();
}

void R_ToggleFrameData() {
	if (glimpRenderThreadEnabled) {
		frameDataToggle++;
		frameData = frameDataSets[frameDataToggle & 1];
	}
	R_FreeDeferredTriSurfs(frameData);
	if (frameData->firstBlock) {
		const int used = UsedBytes(frameData);
		if (used > frameData->highWaterBytes) {
			frameData->highWaterBytes = used;
		}
		frameData->currentBlock = frameData->firstBlock;
		for (frameMemoryBlock_t *block = frameData->firstBlock; block; block = block->next) {
			block->used = 0;
		}
	} else {
		if (frameData->highWaterBytes < 0) {
			frameData->highWaterBytes = 0;
		}
		frameData->currentBlock = nullptr;
	}
	R_ResetCommandList();
}

void R_ToggleFrameDataUnlessLocked() {
	if (!r_lockSurfaces.GetBool()) {
		R_ToggleFrameData();
	}
}

int R_FrameMemoryInUse() {
	const int used = UsedBytes(frameData);
	if (used > frameData->highWaterBytes) {
		frameData->highWaterBytes = used;
	}
	return used;
}

void *R_FrameAlloc(int bytes) {
	if (bytes < 0 || bytes > FRAME_ALLOC_MAX) {
		axLib::common->FatalError("R_FrameAlloc of %i bytes", bytes);
	}
	// Offsets stay multiples of 16; every request takes 1 to 16 bytes more.
	const int n = (bytes + 16) & ~15;
	frameMemoryBlock_t *block = frameData->currentBlock;
	if (block->size - block->used >= n) {
		void *result = block->base + block->used;
		block->used += n;
		return result;
	}
	frameMemoryBlock_t *next = block->next;
	if (!next || next->size < n) {
		// A request larger than the next block gets a block of its own,
		// kept for later frames like every other. It replaces a smaller one
		// of its kind (blocks past the current one hold nothing of this
		// frame), so a growing request does not pile blocks up.
		frameMemoryBlock_t *added = NewBlock(n > MEMORY_BLOCK_SIZE ? n : MEMORY_BLOCK_SIZE);
		if (!added) {
			axLib::common->FatalError("R_FrameAlloc: Mem_Alloc() failed");
		}
		if (next && next->size > MEMORY_BLOCK_SIZE) {
			added->next = next->next;
			Mem_Free(next);
		} else {
			added->next = next;
		}
		block->next = added;
		next = added;
	}
	// What is left at the end of the previous block stays unused this frame.
	frameData->currentBlock = next;
	next->used = n;
	return next->base;
}

void *R_ClearedFrameAlloc(int bytes) {
	void *result = R_FrameAlloc(bytes);
	SIMDProcessor->Memset(result, 0, bytes);
	return result;
}
