// axStrPool's strings: finding, allocating, sharing and freeing them, and
// the growth of the list and buckets.
#include "lib/core/StrPool.h"

axStrPool::axStrPool() : caseSensitive(true), poolHash(HASH_SIZE, HASH_SIZE) {}

axStrPool::~axStrPool() {
	Clear();
}

void axStrPool::SetCaseSensitive(bool on) {
	axassert(pool.Num() == 0);
	caseSensitive = on;
}

size_t axStrPool::Size() const {
	size_t size = pool.Size() + sizeof(poolHash) + poolHash.Allocated();
	for (int i = 0; i < pool.Num(); i++) {
		size += sizeof(axPoolStr) + static_cast<size_t>(pool[i]->HeapAllocated());
	}
	return size;
}

int axStrPool::Find(int key, const char *text) const {
	for (int i = poolHash.First(key); i != -1; i = poolHash.Next(i)) {
		const int order = caseSensitive ? axStr::Compare(pool[i]->Text(), text) : axStr::CompareNoCase(pool[i]->Text(), text);
		if (order == 0) {
			return i;
		}
	}
	return -1;
}

void axStrPool::Grow() {
	// Past the first thousand strings the list grows by half and the
	// buckets keep pace with the strings, so that pooling many distinct
	// texts takes linear time.
	axGrowForAppend(pool, LARGE_POOL);
	poolHash.SetGranularity(pool.NumAllocated() > LARGE_POOL ? pool.NumAllocated() : LARGE_POOL);
	if (pool.Num() < 2 * poolHash.GetHashSize()) {
		return;
	}
	poolHash.Clear(4 * poolHash.GetHashSize(), pool.NumAllocated());
	for (int i = 0; i < pool.Num(); i++) {
		poolHash.Add(axStr::SpreadHash(pool[i]->Text(), caseSensitive), i);
	}
}

const axPoolStr *axStrPool::AllocString(const char *text) {
	Grow();
	const int key = axStr::SpreadHash(text, caseSensitive);
	const int found = Find(key, text);
	if (found != -1) {
		pool[found]->numUsers++;
		return pool[found];
	}
	axPoolStr *string = new axPoolStr(this, text);
	poolHash.Add(key, pool.Append(string));
	return string;
}

void axStrPool::FreeString(const axPoolStr *string) {
	if (--string->numUsers > 0) {
		return;
	}
	const int key = axStr::SpreadHash(string->Text(), caseSensitive);
	const int i = Find(key, string->Text());
	axassert(i != -1 && pool[i] == string);
	delete pool[i];
	poolHash.Remove(key, i);
	// The last string takes the freed slot, so nothing else is renumbered.
	const int last = pool.Num() - 1;
	if (i != last) {
		const int lastKey = axStr::SpreadHash(pool[last]->Text(), caseSensitive);
		poolHash.Remove(lastKey, last);
		poolHash.Add(lastKey, i);
		pool[i] = pool[last];
	}
	pool.RemoveIndex(last);
}

const axPoolStr *axStrPool::CopyString(const axPoolStr *string) {
	if (string->pool == this) {
		string->numUsers++;
		return string;
	}
	return AllocString(string->Text());
}

void axStrPool::Clear() {
	for (int i = 0; i < pool.Num(); i++) {
		delete pool[i];
	}
	pool.Clear();
	poolHash.Free();
	// A pool that grew large starts small again.
	if (poolHash.GetHashSize() != HASH_SIZE) {
		poolHash.Clear(HASH_SIZE, HASH_SIZE);
	}
	poolHash.SetGranularity(HASH_SIZE);
}
