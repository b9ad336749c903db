// axHashTable, a table from text keys to values with ordered bucket chains.
#ifndef VORN3_LIB_CORE_HASHTABLE_H
#define VORN3_LIB_CORE_HASHTABLE_H

#include <cstring>

#include "lib/core/Str.h"

// A table from text keys, compared case-sensitively, to values, over a
// power-of-two number of buckets. A key's bucket is its axStr::Hash; each
// bucket's chain is kept in ascending byte order of the keys, so a lookup
// stops at the first greater key and the entries have one order, bucket by
// bucket, that does not depend on the order of insertion. Destruction frees
// every entry (not what a pointer value points to).
template <class Type> class axHashTable {
public:
	explicit axHashTable(int buckets = 256) : numBuckets(buckets), numEntries(0), heads(new entry_t *[buckets]()) {}
	~axHashTable() {
		Clear();
		delete[] heads;
	}
	axHashTable(const axHashTable &) = delete;
	axHashTable &operator=(const axHashTable &) = delete;

	// Replaces the value of an existing key, else adds it at its place.
	void Set(const char *key, const Type &value) {
		entry_t **link = &heads[Bucket(key)];
		while (*link) {
			const int order = std::strcmp((*link)->key.Text(), key);
			if (order == 0) {
				(*link)->value = value;
				return;
			}
			if (order > 0) {
				break;
			}
			link = &(*link)->next;
		}
		*link = new entry_t{key, value, *link};
		numEntries++;
	}
	// The key's value, or null.
	Type *Get(const char *key) const {
		for (entry_t *entry = heads[Bucket(key)]; entry; entry = entry->next) {
			const int order = std::strcmp(entry->key.Text(), key);
			if (order == 0) {
				return &entry->value;
			}
			if (order > 0) {
				break;
			}
		}
		return nullptr;
	}
	// Deletes the key's entry; false when there is none.
	bool Remove(const char *key) {
		for (entry_t **link = &heads[Bucket(key)]; *link; link = &(*link)->next) {
			const int order = std::strcmp((*link)->key.Text(), key);
			if (order == 0) {
				entry_t *entry = *link;
				*link = entry->next;
				delete entry;
				numEntries--;
				return true;
			}
			if (order > 0) {
				break;
			}
		}
		return false;
	}
	// The number of distinct keys.
	int Num() const { return numEntries; }
	// Every value in bucket order, in one walk.
	template <class Visit> void ForEach(Visit visit) const {
		for (int i = 0; i < numBuckets; i++) {
			for (entry_t *entry = heads[i]; entry; entry = entry->next) {
				visit(entry->value);
			}
		}
	}
	// The index-th entry in bucket order, or null past the last.
	Type *GetIndex(int index, const char **key = nullptr) const {
		if (index < 0) {
			return nullptr;
		}
		for (int i = 0; i < numBuckets; i++) {
			for (entry_t *entry = heads[i]; entry; entry = entry->next) {
				if (index-- == 0) {
					if (key) {
						*key = entry->key.Text();
					}
					return &entry->value;
				}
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
		numEntries = 0;
	}

private:
	struct entry_t {
		axStr key;
		Type value;
		entry_t *next;
	};

	int Bucket(const char *key) const { return axStr::Hash(key) & (numBuckets - 1); }

	int numBuckets;
	int numEntries;
	entry_t **heads;
};

#endif
