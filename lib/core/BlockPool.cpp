// axBlockPool's blocks: base blocks, the size-ordered treap of free blocks,
// best-fit allocation, splitting, merging with free neighbours and resizing.
#include "lib/core/BlockPool.h"

#include <cstddef>
#include <cstring>

#include "lib/core/Heap.h"

// Every block, used or free, starts with this header. The payload follows
// it; the next block's header follows the payload; a used sentinel header
// of size 0 closes each base block, so the walk to a neighbour needs no
// bounds.
struct axBlockPool::header_t {
	int32_t size;
	// Payload size of the block before this one in its base block; -1 for the first.
	int32_t prevSize;
	node_t *node;
};

struct axBlockPool::node_t {
	header_t *block;
	node_t *left;
	node_t *right;
	uint32_t priority;
	// When the block was freed: among blocks of one size the latest comes first.
	uint64_t freed;
};

// Base blocks are chained through their first bytes, ahead of the first header.
struct axBlockPool::baseBlock_t {
	baseBlock_t *next;
	int32_t bytes;
};

namespace {
const int NODES_PER_BLOCK = 128;
// The first header sits this far into a base block, keeping payloads 16-byte aligned.
const int BASE_PREFIX = 16;

inline unsigned char *Payload(void *header) { return static_cast<unsigned char *>(header) + axBlockPool::HEADER_SIZE; }
}

axBlockPool::axBlockPool(int baseBlockSize, int minBlockSize)
	: baseBlockSize(baseBlockSize), minBlockSize(minBlockSize) {
	static_assert(sizeof(header_t) <= HEADER_SIZE, "a block header takes 16 bytes");
}

void axBlockPool::Init() {
	Shutdown();
}

void axBlockPool::Shutdown() {
	while (baseBlocks) {
		baseBlock_t *next = baseBlocks->next;
		Mem_FreeAligned(baseBlocks);
		baseBlocks = next;
	}
	while (nodeBlocks) {
		void *next = *static_cast<void **>(nodeBlocks);
		Mem_Free(nodeBlocks);
		nodeBlocks = next;
	}
	root = nullptr;
	freeNodes = nullptr;
	numAllocs = numFrees = numUsedBlocks = usedBytes = numBaseBlocks = numFreeBlocks = 0;
	baseBlockMemory = freeBlockMemory = 0;
}

axBlockPool::header_t *axBlockPool::NewBaseBlock(int payload) {
	const int total = BASE_PREFIX + HEADER_SIZE + payload + HEADER_SIZE;
	baseBlock_t *base = static_cast<baseBlock_t *>(Mem_AllocAligned(total));
	static_assert(sizeof(baseBlock_t) <= BASE_PREFIX, "the base-block link fits ahead of the first header");
	base->next = baseBlocks;
	base->bytes = total;
	baseBlocks = base;
	numBaseBlocks++;
	baseBlockMemory += total;
	header_t *first = reinterpret_cast<header_t *>(reinterpret_cast<unsigned char *>(base) + BASE_PREFIX);
	first->size = payload;
	first->prevSize = -1;
	first->node = nullptr;
	header_t *sentinel = reinterpret_cast<header_t *>(Payload(first) + payload);
	sentinel->size = 0;
	sentinel->prevSize = payload;
	sentinel->node = nullptr;
	return first;
}

axBlockPool::node_t *axBlockPool::NewNode() {
	if (!freeNodes) {
		// One pointer links the node blocks; the nodes follow it, aligned.
		const int linkBytes = static_cast<int>(sizeof(node_t) > sizeof(void *) ? sizeof(node_t) : sizeof(void *));
		unsigned char *block = static_cast<unsigned char *>(Mem_Alloc(linkBytes + NODES_PER_BLOCK * static_cast<int>(sizeof(node_t))));
		*reinterpret_cast<void **>(block) = nodeBlocks;
		nodeBlocks = block;
		node_t *nodes = reinterpret_cast<node_t *>(block + linkBytes);
		for (int i = 0; i < NODES_PER_BLOCK; i++) {
			nodes[i].left = freeNodes;
			freeNodes = &nodes[i];
		}
	}
	node_t *node = freeNodes;
	freeNodes = node->left;
	return node;
}

// Orders by size, then the latest freed first, so a block just given back
// is the one reused and equal sizes stay distinct keys.
bool axBlockPool::Before(const node_t *a, const node_t *b) {
	return a->block->size < b->block->size || (a->block->size == b->block->size && a->freed > b->freed);
}

axBlockPool::node_t *axBlockPool::InsertNode(node_t *at, node_t *node) {
	if (!at) {
		return node;
	}
	if (Before(node, at)) {
		at->left = InsertNode(at->left, node);
		if (at->left->priority > at->priority) {
			node_t *pivot = at->left;
			at->left = pivot->right;
			pivot->right = at;
			return pivot;
		}
	} else {
		at->right = InsertNode(at->right, node);
		if (at->right->priority > at->priority) {
			node_t *pivot = at->right;
			at->right = pivot->left;
			pivot->left = at;
			return pivot;
		}
	}
	return at;
}

axBlockPool::node_t *axBlockPool::Merge(node_t *a, node_t *b) {
	if (!a) {
		return b;
	}
	if (!b) {
		return a;
	}
	if (a->priority > b->priority) {
		a->right = Merge(a->right, b);
		return a;
	}
	b->left = Merge(a, b->left);
	return b;
}

void axBlockPool::InsertFree(header_t *block) {
	node_t *node = NewNode();
	node->block = block;
	node->left = node->right = nullptr;
	// xorshift: priorities only need to be unpredictable for the tree's shape.
	seed ^= seed << 13;
	seed ^= seed >> 17;
	seed ^= seed << 5;
	node->priority = seed;
	node->freed = ++numInserted;
	block->node = node;
	root = InsertNode(root, node);
	numFreeBlocks++;
	freeBlockMemory += block->size;
}

void axBlockPool::RemoveFree(header_t *block) {
	node_t *node = block->node;
	node_t **link = &root;
	while (*link != node) {
		node_t *at = *link;
		link = Before(node, at) ? &at->left : &at->right;
	}
	*link = Merge(node->left, node->right);
	block->node = nullptr;
	node->left = freeNodes;
	freeNodes = node;
	numFreeBlocks--;
	freeBlockMemory -= block->size;
}

axBlockPool::header_t *axBlockPool::BestFit(int bytes) const {
	header_t *best = nullptr;
	for (node_t *at = root; at;) {
		if (at->block->size >= bytes) {
			best = at->block;
			at = at->left;
		} else {
			at = at->right;
		}
	}
	return best;
}

// Cuts the block down to bytes when the rest can stand as a free block.
void axBlockPool::SplitOff(header_t *block, int bytes) {
	const int rest = block->size - bytes - HEADER_SIZE;
	if (rest < minBlockSize) {
		return;
	}
	header_t *tail = reinterpret_cast<header_t *>(Payload(block) + bytes);
	tail->size = rest;
	tail->prevSize = bytes;
	tail->node = nullptr;
	block->size = bytes;
	reinterpret_cast<header_t *>(Payload(tail) + rest)->prevSize = rest;
	InsertFree(tail);
}

void *axBlockPool::Alloc(int bytes) {
	if (bytes < 1 || bytes > MAX_BLOCK_SIZE) {
		return nullptr;
	}
	bytes = (bytes + 15) & ~15;
	header_t *block = BestFit(bytes);
	if (block) {
		RemoveFree(block);
	} else {
		const int room = baseBlockSize - BASE_PREFIX - 2 * HEADER_SIZE;
		block = NewBaseBlock(bytes > room ? bytes : room);
	}
	SplitOff(block, bytes);
	numAllocs++;
	numUsedBlocks++;
	usedBytes += block->size;
	return Payload(block);
}

void axBlockPool::Free(void *pointer) {
	if (!pointer) {
		return;
	}
	header_t *block = reinterpret_cast<header_t *>(static_cast<unsigned char *>(pointer) - HEADER_SIZE);
	numFrees++;
	numUsedBlocks--;
	usedBytes -= block->size;
	header_t *next = reinterpret_cast<header_t *>(Payload(block) + block->size);
	if (next->node) {
		RemoveFree(next);
		block->size += HEADER_SIZE + next->size;
	}
	if (block->prevSize >= 0) {
		header_t *prev = reinterpret_cast<header_t *>(reinterpret_cast<unsigned char *>(block) - HEADER_SIZE - block->prevSize);
		if (prev->node) {
			RemoveFree(prev);
			prev->size += HEADER_SIZE + block->size;
			block = prev;
		}
	}
	reinterpret_cast<header_t *>(Payload(block) + block->size)->prevSize = block->size;
	InsertFree(block);
}

axBlockPool::header_t *axBlockPool::NextOf(header_t *block) const {
	return reinterpret_cast<header_t *>(Payload(block) + block->size);
}

void *axBlockPool::Resize(void *pointer, int bytes) {
	if (!pointer) {
		return Alloc(bytes);
	}
	if (bytes < 1) {
		Free(pointer);
		return nullptr;
	}
	if (bytes > MAX_BLOCK_SIZE) {
		return nullptr;
	}
	bytes = (bytes + 15) & ~15;
	header_t *block = reinterpret_cast<header_t *>(static_cast<unsigned char *>(pointer) - HEADER_SIZE);
	usedBytes -= block->size;
	// A free successor joins the block first, when it makes room or the
	// block shrinks, so no two free blocks end up side by side.
	header_t *next = NextOf(block);
	if (next->node && (block->size >= bytes || block->size + HEADER_SIZE + next->size >= bytes)) {
		RemoveFree(next);
		block->size += HEADER_SIZE + next->size;
		NextOf(block)->prevSize = block->size;
	} else if (block->size < bytes) {
		usedBytes += block->size;
		void *moved = Alloc(bytes);
		std::memcpy(moved, pointer, static_cast<size_t>(block->size));
		Free(pointer);
		// A move is one resize, not an allocation and a free.
		numAllocs--;
		numFrees--;
		return moved;
	}
	SplitOff(block, bytes);
	usedBytes += block->size;
	return pointer;
}

// The first block of the base block is free and reaches its sentinel.
bool axBlockPool::SpansBaseBlock(const baseBlock_t *base) {
	const header_t *first = reinterpret_cast<const header_t *>(reinterpret_cast<const unsigned char *>(base) + BASE_PREFIX);
	return first->node && reinterpret_cast<const header_t *>(Payload(const_cast<header_t *>(first)) + first->size)->size == 0;
}

int axBlockPool::GetNumEmptyBaseBlocks() const {
	int count = 0;
	for (const baseBlock_t *base = baseBlocks; base; base = base->next) {
		count += SpansBaseBlock(base) ? 1 : 0;
	}
	return count;
}

int axBlockPool::FreeEmptyBaseBlocks() {
	int count = 0;
	for (baseBlock_t **link = &baseBlocks; *link;) {
		baseBlock_t *base = *link;
		if (!SpansBaseBlock(base)) {
			link = &base->next;
			continue;
		}
		RemoveFree(reinterpret_cast<header_t *>(reinterpret_cast<unsigned char *>(base) + BASE_PREFIX));
		*link = base->next;
		numBaseBlocks--;
		baseBlockMemory -= base->bytes;
		Mem_FreeAligned(base);
		count++;
	}
	return count;
}
