// The block pool: alignment, merging freed neighbours and oversized blocks.
#include "lib/core/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

TEST(BlockPool, BlocksAreAlignedAndNullForNothing) {
	axBlockPool pool;
	pool.Init();
	EXPECT_EQ(pool.Alloc(0), nullptr);
	EXPECT_EQ(pool.Alloc(-5), nullptr);
	for (int bytes : {1, 4, 12, 16, 17, 128, 237, 241, 1000}) {
		void *block = pool.Alloc(bytes);
		ASSERT_NE(block, nullptr);
		EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u) << bytes;
		std::memset(block, 0xab, bytes);
	}
	EXPECT_EQ(pool.GetNumBaseBlocks(), 1);
	EXPECT_EQ(pool.GetNumUsedBlocks(), 9);
	pool.Shutdown();
	EXPECT_EQ(pool.GetNumBaseBlocks(), 0);
}

TEST(BlockPool, OfTwoFreeBlocksOfOneSizeTheOneFreedLastIsReusedFirst) {
	axBlockPool pool(1 << 16, 1024);
	void *blocks[5];
	for (void *&block : blocks) {
		block = pool.Alloc(4096);
	}
	// Used blocks between them keep the two holes apart.
	pool.Free(blocks[1]);
	pool.Free(blocks[3]);
	EXPECT_EQ(pool.Alloc(4096), blocks[3]);
	EXPECT_EQ(pool.Alloc(4096), blocks[1]);
	pool.Free(blocks[3]);
	pool.Free(blocks[1]);
	EXPECT_EQ(pool.Alloc(4096), blocks[1]);
}

TEST(BlockPool, FreedNeighboursMergeBackIntoOneBlock) {
	axBlockPool pool;
	pool.Init();
	std::vector<void *> blocks;
	for (int i = 0; i < 20; i++) {
		blocks.push_back(pool.Alloc(300));
	}
	EXPECT_EQ(pool.GetUsedBytes(), 20 * 304);
	// Free in an order that merges left, right and both ways.
	for (int i = 0; i < 20; i += 2) {
		pool.Free(blocks[i]);
	}
	for (int i = 1; i < 20; i += 2) {
		pool.Free(blocks[i]);
	}
	EXPECT_EQ(pool.GetNumUsedBlocks(), 0);
	EXPECT_EQ(pool.GetUsedBytes(), 0);
	EXPECT_EQ(pool.GetNumFreeBlocks(), 1);
	// The whole base block is one piece again and serves a large block.
	void *big = pool.Alloc(16000);
	EXPECT_EQ(pool.GetNumBaseBlocks(), 1);
	pool.Free(big);
}

TEST(BlockPool, SmallRestIsNotSplitOff) {
	axBlockPool pool(1024, 256);
	pool.Init();
	// 1024 - 48 bytes of bookkeeping leaves 976 in the base block.
	void *a = pool.Alloc(976 - 16 - 240);
	EXPECT_EQ(pool.GetNumFreeBlocks(), 0);
	pool.Free(a);
	void *b = pool.Alloc(976 - 16 - 256);
	EXPECT_EQ(pool.GetNumFreeBlocks(), 1);
	pool.Free(b);
}

TEST(BlockPool, OversizedRequestGetsItsOwnBaseBlock) {
	axBlockPool pool;
	pool.Init();
	void *big = pool.Alloc(40000);
	ASSERT_NE(big, nullptr);
	std::memset(big, 1, 40000);
	EXPECT_EQ(pool.GetNumBaseBlocks(), 1);
	void *small = pool.Alloc(16);
	EXPECT_EQ(pool.GetNumBaseBlocks(), 2);
	pool.Free(big);
	pool.Free(small);
}

// Many sizes in a shuffled pattern keep the tree and the neighbour links
// consistent: every block keeps its contents until it is freed.
TEST(BlockPool, MixedTrafficKeepsContents) {
	axBlockPool pool;
	pool.Init();
	std::vector<std::pair<unsigned char *, int>> live;
	uint32_t state = 12345;
	for (int step = 0; step < 5000; step++) {
		state = state * 1664525u + 1013904223u;
		if (live.size() < 200 && (state >> 28) < 9) {
			const int bytes = 1 + static_cast<int>((state >> 8) % 700);
			unsigned char *block = static_cast<unsigned char *>(pool.Alloc(bytes));
			std::memset(block, bytes & 0xff, bytes);
			live.push_back({block, bytes});
		} else if (!live.empty()) {
			const size_t index = (state >> 4) % live.size();
			auto [block, bytes] = live[index];
			for (int i = 0; i < bytes; i++) {
				ASSERT_EQ(block[i], bytes & 0xff);
			}
			pool.Free(block);
			live[index] = live.back();
			live.pop_back();
		}
	}
	for (auto &entry : live) {
		pool.Free(entry.first);
	}
	EXPECT_EQ(pool.GetNumUsedBlocks(), 0);
	EXPECT_EQ(pool.GetNumFreeBlocks(), pool.GetNumBaseBlocks());
}

}
