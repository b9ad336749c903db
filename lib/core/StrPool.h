// axStrPool, unique strings shared by reference count.
#ifndef VORN3_LIB_CORE_STRPOOL_H
#define VORN3_LIB_CORE_STRPOOL_H

#include "lib/core/HashIndex.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"

class axStrPool;

// One string of a pool, shared by reference count among its users.
class axPoolStr : public axStr {
	friend class axStrPool;

public:
	const axStrPool *GetPool() const { return pool; }
	int NumUsers() const { return numUsers; }

private:
	axPoolStr(axStrPool *owner, const char *text) : axStr(text), pool(owner), numUsers(1) {}

	axStrPool *pool;
	// Users are counted through the const pointers they hold.
	mutable int numUsers;
};

// A set of unique strings, each stored once and freed with its last user.
// Without case sensitivity texts that differ only in case are one string,
// spelt as the pool first received it. Not guarded: one thread at a time.
class axStrPool {
public:
	axStrPool();
	~axStrPool();
	axStrPool(const axStrPool &) = delete;
	axStrPool &operator=(const axStrPool &) = delete;

	// Lookups depend on the flag, so it may change only while the pool is empty.
	void SetCaseSensitive(bool on);

	int Num() const { return pool.Num(); }
	const axPoolStr *operator[](int index) const { return pool[index]; }

	const axPoolStr *AllocString(const char *text);
	void FreeString(const axPoolStr *string);
	// A string of this pool gains a user; one of another pool is pooled here anew.
	const axPoolStr *CopyString(const axPoolStr *string);
	// Frees every string, whatever its users.
	void Clear();
	// Bytes of the pool's records, tables and strings, the strings' heap texts included.
	size_t Size() const;

private:
	static constexpr int HASH_SIZE = 1024;
	static constexpr int LARGE_POOL = 1024;

	bool caseSensitive;
	axList<axPoolStr *> pool;
	axHashIndex poolHash;

	int Find(int key, const char *text) const;
	// Room for one more string, the tables grown as needed.
	void Grow();
};

#endif
