#ifndef VORN3_LIB_CORE_HASHTABLE_H
#define VORN3_LIB_CORE_HASHTABLE_H

#include "lib/core/Str.h"

// A table from text keys, compared case-sensitively, to values, over a
// power-of-two number of buckets of chained entries. Destruction frees
// every entry.
template <class Type> class axHashTable {
public:
	explicit axHashTable(int buckets = 256) : numBuckets(buckets), heads(new entry_t *[buckets]()) {}
	~axHashTable() {
		Clear();
		delete[] heads;
	}
	axHashTable(const axHashTable &) = delete;
	axHashTable &operator=(const axHashTable &) = delete;

	// Replaces the value of an existing key, else adds it.
	void Set(const char *key, const Type &value) {
		if (Type *found = Get(key)) {
			*found = value;
			return;
		}
		entry_t *&head = heads[Bucket(key)];
		head = new entry_t{key, value, head};
	}
	// The key's value, or null.
	Type *Get(const char *key) const {
		for (entry_t *entry = heads[Bucket(key)]; entry; entry = entry->next) {
			if (axStr::Compare(entry->key.Text(), key) == 0) {
				return &entry->value;
			}
		}
		return nullptr;
	}
	void Clear() {
		for (int i = 0; i < numBuckets; i++) {
			while (entry_t *entry = heads[i]) {
				heads[i] = entry->next;
				delete entry;
			}
		}
	}

private:
	struct entry_t {
		axStr key;
		Type value;
		entry_t *next;
	};

	int Bucket(const char *key) const { return axStr::Hash(key) & (numBuckets - 1); }

	int numBuckets;
	entry_t **heads;
};

#endif
