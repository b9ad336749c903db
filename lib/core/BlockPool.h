// axBlockPool, variable-size blocks carved from large base blocks.
#ifndef VORN3_LIB_CORE_BLOCKPOOL_H
#define VORN3_LIB_CORE_BLOCKPOOL_H

#include <cstdint>

// Variable-size blocks carved from large base blocks, so that many small
// short-lived allocations cost no heap call each. Every block is 16-byte
// aligned and follows a 16-byte header; a block is split only when the rest
// holds a header and at least minBlockSize bytes; a freed block merges with
// its free neighbours. Free blocks are kept in a size-ordered balanced tree
// (a treap), so the best fit is found in logarithmic time. Requests beyond
// MAX_BLOCK_SIZE are refused with null.
class axBlockPool {
public:
	static const int HEADER_SIZE = 16;
	static const int MAX_BLOCK_SIZE = 0x7fff0000;

	axBlockPool(int baseBlockSize = 16384, int minBlockSize = 256);
	~axBlockPool() { Shutdown(); }

	axBlockPool(const axBlockPool &) = delete;
	axBlockPool &operator=(const axBlockPool &) = delete;

	void Init();
	// Releases every base block and node block; outstanding blocks die with them.
	void Shutdown();

	// A block of at least bytes bytes; null for fewer than 1.
	void *Alloc(int bytes);
	void Free(void *block);
	// The block grown or shrunk to bytes, its contents kept: in place when its
	// free successor makes room, else moved. Null block: Alloc; bytes below 1:
	// Free and null.
	void *Resize(void *block, int bytes);
	// Gives every base block that holds nothing back to the heap; the count.
	int FreeEmptyBaseBlocks();
	// Base blocks that hold nothing.
	int GetNumEmptyBaseBlocks() const;
	// Bytes of all base blocks, headers included, and the free payload bytes.
	int GetBaseBlockMemory() const { return baseBlockMemory; }
	int GetFreeBlockMemory() const { return freeBlockMemory; }

	int GetNumAllocs() const { return numAllocs; }
	int GetNumFrees() const { return numFrees; }
	int GetNumUsedBlocks() const { return numUsedBlocks; }
	int GetUsedBytes() const { return usedBytes; }
	int GetNumBaseBlocks() const { return numBaseBlocks; }
	int GetNumFreeBlocks() const { return numFreeBlocks; }

private:
	struct header_t;
	struct node_t;
	struct baseBlock_t;

	header_t *NewBaseBlock(int payload);
	void InsertFree(header_t *block);
	void RemoveFree(header_t *block);
	node_t *NewNode();
	header_t *BestFit(int bytes) const;
	void SplitOff(header_t *block, int bytes);
	header_t *NextOf(header_t *block) const;
	static bool SpansBaseBlock(const baseBlock_t *base);

	static bool Before(const node_t *a, const node_t *b);
	static node_t *Merge(node_t *a, node_t *b);
	node_t *InsertNode(node_t *root, node_t *node);

	int baseBlockSize;
	int minBlockSize;
	node_t *root = nullptr;
	node_t *freeNodes = nullptr;
	void *nodeBlocks = nullptr;
	baseBlock_t *baseBlocks = nullptr;
	uint32_t seed = 0x9e3779b9u;
	// Free blocks ever put in the tree: the order in which they were freed.
	uint64_t numInserted = 0;
	int numAllocs = 0;
	int numFrees = 0;
	int numUsedBlocks = 0;
	int usedBytes = 0;
	int numBaseBlocks = 0;
	int numFreeBlocks = 0;
	int baseBlockMemory = 0;
	int freeBlockMemory = 0;
};

#endif
