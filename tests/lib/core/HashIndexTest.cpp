// The hash index: tables on first use, growth, removal and spread.
#include "lib/core/HashIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Collects a bucket from its newest index to its oldest. The walk ends at -1, so a chain linked
// into a loop would not terminate.
std::vector<int> Chain(const axHashIndex &index, int key) {
	std::vector<int> out;
	for (int i = index.First(key); i != -1; i = index.Next(i)) {
		out.push_back(i);
	}
	return out;
}

TEST(HashIndex, EmptyIndexAnswersWithoutTables) {
	axHashIndex index;
	EXPECT_FALSE(index.IsAllocated());
	for (int key : { 0, 1, 12345, -1 }) {
		EXPECT_EQ(index.First(key), -1);
	}
	EXPECT_EQ(index.Next(700), -1);
	// Removing from an index without tables does nothing and must not allocate them.
	index.Remove(3, 3);
	index.RemoveIndex(3, 3);
	EXPECT_FALSE(index.IsAllocated());
	EXPECT_EQ(index.GetSpread(), 100);
	// The sizes planned for the tables are counted although nothing is allocated yet.
	EXPECT_EQ(index.Allocated(), 2048 * sizeof(int));
}

TEST(HashIndex, FirstAddAllocatesAndChainGrowsByGranularity) {
	axHashIndex index(1024, 1024);
	index.Add(7, 0);
	EXPECT_TRUE(index.IsAllocated());
	EXPECT_EQ(index.GetHashSize(), 1024);
	EXPECT_EQ(index.GetIndexSize(), 1024);
	// Index 5000 needs 5001 links, rounded up to the next multiple of 1024: 5 * 1024 = 5120.
	index.Add(7, 5000);
	EXPECT_EQ(index.GetIndexSize(), 5120);
	EXPECT_EQ(Chain(index, 7), (std::vector<int>{ 5000, 0 }));
	// 4000 was not added but lies inside the grown table, so new links have to start out as -1.
	EXPECT_EQ(index.Next(4000), -1);

	// A first index beyond the chain size sizes the table exactly for it.
	axHashIndex small(16, 4);
	small.Add(1, 10);
	EXPECT_EQ(small.GetIndexSize(), 11);
	// Growth before any table only records the rounded size.
	axHashIndex unallocated(16, 4);
	unallocated.ResizeIndex(5);
	EXPECT_EQ(unallocated.GetIndexSize(), 1024);
	EXPECT_FALSE(unallocated.IsAllocated());
	// A request below the current size does not shrink it.
	unallocated.ResizeIndex(3);
	EXPECT_EQ(unallocated.GetIndexSize(), 1024);
}

TEST(HashIndex, KeysAreMaskedAndNewestComesFirst) {
	axHashIndex index(16, 16);
	index.Add(3, 1);
	// 19 & 15 = 3, the same bucket as the line before.
	index.Add(3 + 16, 2);
	index.Add(-1, 3);
	EXPECT_EQ(Chain(index, 3), (std::vector<int>{ 2, 1 }));
	EXPECT_EQ(Chain(index, 15), std::vector<int>{ 3 }); // -1 lands in the last bucket
	EXPECT_EQ(Chain(index, 4), std::vector<int>{});
}

TEST(HashIndex, RemoveUnlinksOneIndex) {
	axHashIndex index(16, 16);
	index.Add(2, 0);
	index.Add(2, 1);
	index.Add(2, 2);
	// The chain is 2, 1, 0, so this removes from the middle and the next call removes the head.
	index.Remove(2, 1);
	EXPECT_EQ(Chain(index, 2), (std::vector<int>{ 2, 0 }));
	index.Remove(2, 2);
	EXPECT_EQ(Chain(index, 2), std::vector<int>{ 0 });
	// An index that is not in the bucket only loses its own link.
	index.Add(5, 3);
	index.Add(5, 4);
	// Bucket 5 holds 4, then 3. Resetting the link of 4 cuts off 3 as well, so callers have to
	// pass the key the index was added with.
	index.Remove(2, 4);
	EXPECT_EQ(Chain(index, 2), std::vector<int>{ 0 });
	EXPECT_EQ(Chain(index, 5), (std::vector<int>{ 4 }));
	EXPECT_EQ(index.Next(4), -1);
}

TEST(HashIndex, RemoveIndexRenumbersTheRest) {
	axHashIndex index(16, 16);
	for (int i = 0; i < 3; i++) {
		index.Add(i == 2 ? 9 : 4, i);
	}
	// Index 0 goes, and the higher ones drop by one in whichever bucket they are: 1 becomes 0 and
	// 2 becomes 1.
	index.RemoveIndex(4, 0);
	EXPECT_EQ(Chain(index, 4), std::vector<int>{ 0 });
	EXPECT_EQ(Chain(index, 9), std::vector<int>{ 1 });

	// Owners that remove from the middle of their list find every element again.
	std::vector<int> keys;
	axHashIndex big(64, 64);
	for (int i = 0; i < 300; i++) {
		keys.push_back((i * 7919) % 1000);
		big.Add(keys.back(), i);
	}
	// These are positions in the shrinking list: a middle one, the first, the last of the 298 then
	// left, and another middle one.
	for (int removed : { 150, 0, 297, 42 }) {
		// The key has to be read before the erase, which moves another key into this position.
		big.RemoveIndex(keys[removed], removed);
		keys.erase(keys.begin() + removed);
	}
	for (int i = 0; i < static_cast<int>(keys.size()); i++) {
		const std::vector<int> chain = Chain(big, keys[i]);
		EXPECT_NE(std::find(chain.begin(), chain.end(), i), chain.end()) << i;
	}
	int total = 0;
	for (int b = 0; b < 64; b++) {
		total += static_cast<int>(Chain(big, b).size());
	}
	// 300 added less 4 removed. A higher total would mean stale or doubled indexes that the search
	// above cannot notice.
	EXPECT_EQ(total, 296);
}

TEST(HashIndex, FreeClearAndAllocate) {
	axHashIndex index(16, 16);
	index.Add(1, 1);
	index.Free();
	EXPECT_FALSE(index.IsAllocated());
	EXPECT_EQ(index.First(1), -1);
	// Free gives up the tables but keeps the sizes for the next Add.
	EXPECT_EQ(index.GetHashSize(), 16);

	// Keys generated before the first Add after a Clear mask like those after it.
	index.Clear(4096, 64);
	const int key = index.GenerateKey("a name long enough to set high bits");
	index.Add(key, 3);
	EXPECT_EQ(index.GetHashSize(), 4096);
	EXPECT_EQ(index.First(index.GenerateKey("a name long enough to set high bits")), 3);

	index.Allocate(32, 8);
	EXPECT_TRUE(index.IsAllocated());
	// Allocate builds empty tables at once and forgets the earlier contents. The key made for 4096
	// buckets is masked down to 32.
	EXPECT_EQ(index.First(key), -1);
	EXPECT_EQ(index.Allocated(), 40 * sizeof(int));
}

TEST(HashIndex, EmptiedBucketsKeepTheTables) {
	axHashIndex index(16, 16);
	index.EmptyBuckets();
	EXPECT_FALSE(index.IsAllocated());
	for (int i = 0; i < 8; i++) {
		// i & 3 puts two indexes into each of the first four buckets, so links as well as heads
		// are in use.
		index.Add(i & 3, i);
	}
	index.EmptyBuckets();
	EXPECT_TRUE(index.IsAllocated());
	EXPECT_EQ(index.Allocated(), 32 * sizeof(int));
	for (int key = 0; key < 16; key++) {
		EXPECT_EQ(index.First(key), -1) << key;
	}
	// Indexes added again chain only to those added since.
	index.Add(1, 5);
	index.Add(1, 2);
	// Index 5 linked to 1 before the emptying. Adding it again has to overwrite that old link, or
	// 1 would reappear here.
	EXPECT_EQ(Chain(index, 1), (std::vector<int>{ 2, 5 }));
	EXPECT_EQ(Chain(index, 2), std::vector<int>{});
}

TEST(HashIndex, GenerateKeyUsesTheStringHashes) {
	axHashIndex index(1024, 1024);
	EXPECT_EQ(index.GenerateKey("a"), (97 * 119) & 1023);
	// With false as second argument the hash ignores case; with true it does not.
	EXPECT_EQ(index.GenerateKey("Name", false), index.GenerateKey("nAME", false));
	EXPECT_NE(index.GenerateKey("Name", true), index.GenerateKey("nAME", true));
}

TEST(HashIndex, Spread) {
	axHashIndex index(16, 16);
	index.Add(3, 0);
	EXPECT_EQ(index.GetSpread(), 100);
	axHashIndex even(16, 16);
	for (int i = 0; i < 32; i++) {
		even.Add(i, i);
	}
	EXPECT_EQ(even.GetSpread(), 100);
	// Everything in one bucket: average 2, bucket 0 off by 31, the rest by 2.
	axHashIndex bad(16, 16);
	for (int i = 0; i < 33; i++) {
		bad.Add(0, i);
	}
	// A deviation of one is forgiven, hence the - 1 in both terms. The sum is 30 + 15 = 45, and 45
	// * 100 / 33 = 136, so the spread is -36: it can fall below zero.
	EXPECT_EQ(bad.GetSpread(), 100 - ((31 - 1) + 15 * (2 - 1)) * 100 / 33);
}

TEST(HashIndex, AssignmentCopiesDeeply) {
	axHashIndex a(16, 16);
	a.Add(1, 0);
	a.Add(1, 1);
	axHashIndex b(a);
	b.Add(1, 2);
	EXPECT_EQ(Chain(a, 1), (std::vector<int>{ 1, 0 }));
	EXPECT_EQ(Chain(b, 1), (std::vector<int>{ 2, 1, 0 }));

	axHashIndex c(64, 64);
	c.Add(5, 5);
	// The target takes over the smaller sizes too, and its old index 5 must not remain.
	c = a;
	EXPECT_EQ(c.GetHashSize(), 16);
	EXPECT_EQ(Chain(c, 1), (std::vector<int>{ 1, 0 }));
	EXPECT_EQ(Chain(c, 5), std::vector<int>{});
	c = c;
	EXPECT_EQ(Chain(c, 1), (std::vector<int>{ 1, 0 }));

	// Assigning an index without tables drops those of the target and leaves the new sizes for the
	// next Add.
	c = axHashIndex(256, 32);
	EXPECT_FALSE(c.IsAllocated());
	EXPECT_EQ(c.GetHashSize(), 256);
	EXPECT_EQ(c.First(1), -1);
	// 300 & 255 = 44, so the new size of 256 is the one used for masking.
	c.Add(300, 1);
	EXPECT_EQ(Chain(c, 300), std::vector<int>{ 1 });
}

}
