// The work arrays' storage: the stack allowance and the heap arena used
// like a stack, taken and given back by each scope.
#include "lib/core/WorkMemory.h"

#include "lib/core/Heap.h"
#include "lib/core/Lib.h"

namespace {

int stackLimit = axWorkMemory::DEFAULT_STACK_LIMIT;
// Bytes the live scopes hold on the stack, over every nesting level.
int64_t stackInUse = 0;

// The heap arena: blocks used in order like a stack. Blocks after the
// current one are empty and are kept for the next growth.
struct axWorkBlock {
	unsigned char *data;
	int size;
	int used;
};
constexpr int MAX_BLOCKS = 32;
constexpr int MIN_BLOCK_SIZE = 65536;
axWorkBlock blocks[MAX_BLOCKS];
int currentBlock = 0;

}

namespace axWorkMemory {

int StackLimit() {
	return stackLimit;
}

void SetStackLimit(int bytes) {
	stackLimit = bytes;
}

void Shutdown() {
	for (axWorkBlock &block : blocks) {
		Mem_FreeAligned(block.data);
		block = axWorkBlock{};
	}
	currentBlock = 0;
}

}

axWorkScope::axWorkScope()
	: stackTaken(0), markBlock(currentBlock), markUsed(blocks[currentBlock].used) {}

axWorkScope::~axWorkScope() {
	stackInUse -= stackTaken;
	for (int i = markBlock + 1; i <= currentBlock; i++) {
		blocks[i].used = 0;
	}
	blocks[markBlock].used = markUsed;
	currentBlock = markBlock;
}

bool axWorkScope::TakeStack(int bytes) {
	if (bytes < 0) {
		axLib::Error("work memory: negative size %d", bytes);
	}
	const int limit = axWorkMemory::StackLimit();
	// The alignment slack counts against the limit too.
	const int64_t need = static_cast<int64_t>(bytes) + 16;
	if (limit <= 0 || stackInUse + need >= limit) {
		return false;
	}
	stackInUse += need;
	stackTaken += static_cast<int>(need);
	return true;
}

void *axWorkScope::TakeHeap(int bytes) {
	const int size = (bytes + 15) & ~15;
	axWorkBlock *block = &blocks[currentBlock];
	if (block->used + size <= block->size) {
		void *p = block->data + block->used;
		block->used += size;
		return p;
	}
	// The current block keeps what it holds; the next one takes the request,
	// replaced by a larger one when it is too small (it is empty).
	if (block->data) {
		if (currentBlock + 1 == MAX_BLOCKS) {
			axLib::Error("work memory: more than %d arena blocks", MAX_BLOCKS);
		}
		currentBlock++;
		block = &blocks[currentBlock];
	}
	if (block->size < size) {
		int grown = currentBlock > 0 ? blocks[currentBlock - 1].size * 2 : MIN_BLOCK_SIZE;
		if (grown < size || grown < 0) {
			grown = size;
		}
		Mem_FreeAligned(block->data);
		block->data = static_cast<unsigned char *>(Mem_AllocAligned(grown));
		block->size = grown;
	}
	block->used = size;
	return block->data;
}
