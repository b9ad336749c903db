// axHashIndex's tables: allocation on first use, growth of the index table,
// adding and removing links and the chains' spread.
#include "lib/core/HashIndex.h"

#include <cstdlib>
#include <cstring>

// While lookupMask is 0, First and Next read element 0 of their table whatever the key, so this
// single entry ends every lookup.
int axHashIndex::sharedEmpty[1] = { -1 };

namespace {

// A power of two shares no bits with the number below it: 8 & 7 is 0, but 6 & 5 is 4. Bucket masks
// need this, as hashSize - 1 must have all its low bits set.
[[maybe_unused]] bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// A table of count entries that all read -1.
int *NewTable(int count) {
	int *table = new int[count];
	// Filling every byte with 0xff makes each int -1, the mark for the end of a chain.
	std::memset(table, 0xff, static_cast<size_t>(count) * sizeof(int));
	return table;
}

}

axHashIndex::axHashIndex(int initialHashSize, int initialIndexSize)
	: hashSize(initialHashSize), hash(sharedEmpty), indexSize(initialIndexSize), indexChain(sharedEmpty),
	  granularity(DEFAULT_HASH_GRANULARITY), hashMask(initialHashSize - 1), lookupMask(0) {
	axassert(IsPowerOfTwo(initialHashSize));
}

// The tables start at the shared entry so that the assignment does not take uninitialised pointers
// for tables it should delete.
axHashIndex::axHashIndex(const axHashIndex &other)
	: hashSize(other.hashSize), hash(sharedEmpty), indexSize(other.indexSize), indexChain(sharedEmpty),
	  granularity(other.granularity), hashMask(other.hashMask), lookupMask(0) {
	*this = other;
}

axHashIndex::~axHashIndex() {
	FreeTables();
}

// The shared entry is static storage and must never reach delete[]. Callers have to deal with
// lookupMask themselves.
void axHashIndex::FreeTables() {
	if (hash != sharedEmpty) {
		delete[] hash;
		hash = sharedEmpty;
	}
	if (indexChain != sharedEmpty) {
		delete[] indexChain;
		indexChain = sharedEmpty;
	}
}

void axHashIndex::Allocate(int newHashSize, int newIndexSize) {
	axassert(IsPowerOfTwo(newHashSize));
	FreeTables();
	hashSize = newHashSize;
	// The mask stays 0 until both tables exist. Should the second allocation throw, lookups still
	// read only element 0, which is -1.
	lookupMask = 0;
	hash = NewTable(hashSize);
	indexSize = newIndexSize;
	indexChain = NewTable(indexSize);
	hashMask = hashSize - 1;
	lookupMask = -1;
}

void axHashIndex::Free() {
	FreeTables();
	lookupMask = 0;
}

void axHashIndex::Clear(int newHashSize, int newIndexSize) {
	axassert(IsPowerOfTwo(newHashSize));
	Free();
	hashSize = newHashSize;
	// Keys generated before the first Add must mask as those generated after it.
	hashMask = newHashSize - 1;
	indexSize = newIndexSize;
}

void axHashIndex::EmptyBuckets() {
	if (hash != sharedEmpty) {
		std::memset(hash, 0xff, static_cast<size_t>(hashSize) * sizeof(int));
	}
}

void axHashIndex::ResizeIndex(int newIndexSize) {
	if (newIndexSize <= indexSize) {
		return;
	}
	// Rounds up to the next multiple: with a granularity of 16, a request for 17 gives (17 + 15) /
	// 16 * 16 = 32. Without a table only the size is recorded, for the first Add to use.
	const int newSize = (newIndexSize + granularity - 1) / granularity * granularity;
	if (indexChain == sharedEmpty) {
		indexSize = newSize;
		return;
	}
	int *table = new int[newSize];
	std::memcpy(table, indexChain, static_cast<size_t>(indexSize) * sizeof(int));
	std::memset(table + indexSize, 0xff, static_cast<size_t>(newSize - indexSize) * sizeof(int));
	delete[] indexChain;
	indexChain = table;
	indexSize = newSize;
}

// Puts the index at the head of its bucket: if the head is 3, adding 7 sets indexChain[7] to 3 and
// the head to 7. An index must not be added again while it is linked; at the head it would link to
// itself and the walk would never end.
void axHashIndex::Add(int key, int index) {
	axassert(index >= 0);
	if (hash == sharedEmpty) {
		Allocate(hashSize, index >= indexSize ? index + 1 : indexSize);
	} else if (index >= indexSize) {
		ResizeIndex(index + 1);
	}
	const int h = key & hashMask;
	indexChain[index] = hash[h];
	hash[h] = index;
}

// The key must fall in the bucket used for Add. Otherwise the index stays chained while its link
// is reset, which cuts off whatever followed it.
void axHashIndex::Remove(int key, int index) {
	if (hash == sharedEmpty) {
		return;
	}
	axassert(index >= 0 && index < indexSize);
	const int k = key & hashMask;
	if (hash[k] == index) {
		hash[k] = indexChain[index];
	} else {
		for (int i = hash[k]; i != -1; i = indexChain[i]) {
			if (indexChain[i] == index) {
				indexChain[i] = indexChain[index];
				break;
			}
		}
	}
	indexChain[index] = -1;
}

void axHashIndex::RemoveIndex(int key, int index) {
	if (hash == sharedEmpty) {
		return;
	}
	Remove(key, index);
	// Take indices 0 to 3 with 1 removed. The stored numbers 2 and 3 become 1 and 2 in both
	// tables, then the links in slots 2 and 3 move to slots 1 and 2, and slot 3 is reset. max is
	// the highest index seen before renumbering, which bounds the shift.
	int max = index;
	for (int i = 0; i < hashSize; i++) {
		if (hash[i] >= index) {
			if (hash[i] > max) {
				max = hash[i];
			}
			hash[i]--;
		}
	}
	for (int i = 0; i < indexSize; i++) {
		if (indexChain[i] >= index) {
			if (indexChain[i] > max) {
				max = indexChain[i];
			}
			indexChain[i]--;
		}
	}
	for (int i = index; i < max; i++) {
		indexChain[i] = indexChain[i + 1];
	}
	indexChain[max] = -1;
}

int axHashIndex::GetSpread() const {
	if (hash == sharedEmpty) {
		return 100;
	}
	int *lengths = new int[hashSize];
	int total = 0;
	for (int i = 0; i < hashSize; i++) {
		lengths[i] = 0;
		for (int index = hash[i]; index >= 0; index = indexChain[index]) {
			lengths[i]++;
		}
		total += lengths[i];
	}
	int spread = 100;
	if (total > 1) {
		// A chain may differ from the average by one without penalty. Lengths 5, 1, 1, 1 average
		// 2, so only the first counts, with an error of 2, and the spread is 100 - 2 * 100 / 8 =
		// 75.
		const int average = total / hashSize;
		int error = 0;
		for (int i = 0; i < hashSize; i++) {
			const int e = std::abs(lengths[i] - average);
			if (e > 1) {
				error += e - 1;
			}
		}
		spread = 100 - (error * 100 / total);
	}
	delete[] lengths;
	return spread;
}

axHashIndex &axHashIndex::operator=(const axHashIndex &other) {
	if (this == &other) {
		return *this;
	}
	granularity = other.granularity;
	hashMask = other.hashMask;
	lookupMask = other.lookupMask;
	// A source without tables passes on only its sizes and masks, and this index's own tables are
	// released.
	if (other.lookupMask == 0) {
		hashSize = other.hashSize;
		indexSize = other.indexSize;
		Free();
		return *this;
	}
	// Tables of the right size are reused, so repeated copies between indexes of equal size
	// allocate nothing.
	if (other.hashSize != hashSize || hash == sharedEmpty) {
		if (hash != sharedEmpty) {
			delete[] hash;
		}
		hashSize = other.hashSize;
		hash = new int[hashSize];
	}
	if (other.indexSize != indexSize || indexChain == sharedEmpty) {
		if (indexChain != sharedEmpty) {
			delete[] indexChain;
		}
		indexSize = other.indexSize;
		indexChain = new int[indexSize];
	}
	std::memcpy(hash, other.hash, static_cast<size_t>(hashSize) * sizeof(int));
	std::memcpy(indexChain, other.indexChain, static_cast<size_t>(indexSize) * sizeof(int));
	return *this;
}
