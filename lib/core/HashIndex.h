// axHashIndex, integer hash chains over indices into someone else's list.
#ifndef VORN3_LIB_CORE_HASHINDEX_H
#define VORN3_LIB_CORE_HASHINDEX_H

#include <cstddef>

#include "lib/core/Assert.h"
#include "lib/core/Str.h"

// Integer hash chains over elements that live in someone else's list: one
// bucket head per masked key and one chain link per element index. The owner
// computes keys and compares candidates itself. An index that never received
// an element points both tables at one shared -1 entry, so lookups cost
// nothing and allocate nothing.
class axHashIndex {
public:
	static constexpr int DEFAULT_HASH_SIZE = 1024;
	static constexpr int DEFAULT_HASH_GRANULARITY = 1024;

	// The bucket count must be a power of two.
	explicit axHashIndex(int initialHashSize = DEFAULT_HASH_SIZE, int initialIndexSize = DEFAULT_HASH_SIZE);
	axHashIndex(const axHashIndex &other);
	~axHashIndex();
	axHashIndex &operator=(const axHashIndex &other);

	void Allocate(int newHashSize, int newIndexSize);
	// Releases the tables; the sizes stay for the next allocation.
	void Free();
	void Clear(int newHashSize, int newIndexSize);
	// Empties every bucket and keeps both tables: a chain is reached only
	// through its bucket, and Add rewrites an index's link. Owners that
	// refill the index over and over allocate nothing after the first time.
	void EmptyBuckets();
	// Grows the chain table to a multiple of the granularity; never shrinks it.
	void ResizeIndex(int newIndexSize);
	// The step of that growth; owners of small tables choose a smaller one.
	void SetGranularity(int newGranularity) {
		axassert(newGranularity > 0);
		granularity = newGranularity;
	}

	int GenerateKey(const char *string, bool caseSensitive = true) const {
		return (caseSensitive ? axStr::Hash(string) : axStr::IHash(string)) & hashMask;
	}
	// The newest index of a bucket is found first.
	void Add(int key, int index);
	int First(int key) const { return hash[key & hashMask & lookupMask]; }
	int Next(int index) const {
		axassert(!lookupMask || (index >= 0 && index < indexSize));
		return indexChain[index & lookupMask];
	}
	void Remove(int key, int index);
	// Removes the index and renumbers every index above it down by one, for
	// owners whose list closes the gap.
	void RemoveIndex(int key, int index);

	// Distribution quality, 0 to 100.
	int GetSpread() const;
	size_t Allocated() const { return (static_cast<size_t>(hashSize) + static_cast<size_t>(indexSize)) * sizeof(int); }

	int GetHashSize() const { return hashSize; }
	int GetIndexSize() const { return indexSize; }
	// Whether the index has tables of its own.
	bool IsAllocated() const { return hash != sharedEmpty; }

private:
	int hashSize;
	int *hash;
	int indexSize;
	int *indexChain;
	int granularity;
	int hashMask;
	int lookupMask;

	// The end of every chain of an index without tables; never written.
	static int sharedEmpty[1];

	void FreeTables();
};

#endif
