// axDict's entries: the global key and value pools, setting, finding,
// deleting, copying, prefix matches and the typed getters.
#include "lib/core/Dict.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/Common.h"
#include "lib/math/Random.h"

// Made on first use and never destroyed: when a library calls exit() (the X
// connection lost), global objects holding dictionaries are destroyed in any
// order, after these pools too, and their entries must still find them.
axStrPool &axDict::KeyPool() {
	// Being a function-local static, the pool is constructed by the first call, so a global
	// dictionary set up before main finds it ready whatever the order of initialisation.
	static axStrPool *const pool = new axStrPool;
	return *pool;
}

axStrPool &axDict::ValuePool() {
	static axStrPool *const pool = new axStrPool;
	return *pool;
}

namespace {

// Lookups of small dictionaries stay cheap: the first entry allocates 128
// buckets and a chain of 16 slots, which then grows 16 at a time.
const int DICT_HASH_SIZE = 128;
const int DICT_INDEX_SIZE = 16;
const int MAX_RANDOM_PREFIX_MATCHES = 2048;
// From this many entries on a dictionary grows by doubling.
const int LARGE_DICT = 256;

}

axDict::axDict() {
	argHash.Clear(DICT_HASH_SIZE, DICT_INDEX_SIZE);
	argHash.SetGranularity(DICT_INDEX_SIZE);
}

// Delegating to the default constructor gives the lists a valid empty state first, because the
// assignment starts by clearing them.
axDict::axDict(const axDict &other) : axDict() {
	*this = other;
}

axDict::~axDict() {
	Clear();
}

// Key texts that differ only in case must pool as one string, while values such as "Foo" and "foo"
// must stay apart. Both modes have to be set before the first text is pooled.
void axDict::Init() {
	KeyPool().SetCaseSensitive(false);
	ValuePool().SetCaseSensitive(true);
}

void axDict::Shutdown() {
	KeyPool().Clear();
	ValuePool().Clear();
}

// The entries are first copied as plain pointers, then each is replaced by a pool reference of
// this dictionary's own, so that the FreeString calls in Clear stay balanced. The hash index can
// be copied unchanged because every entry keeps its position.
axDict &axDict::operator=(const axDict &other) {
	if (&other == this) {
		return *this;
	}
	Clear();
	args = other.args;
	argHash = other.argHash;
	for (int i = 0; i < args.Num(); i++) {
		args[i].key = KeyPool().CopyString(args[i].key);
		args[i].value = ValuePool().CopyString(args[i].value);
	}
	return *this;
}

// Takes over the two pool references it is given and does not look for duplicates: callers must
// have found the key absent first, or the dictionary would hold it twice.
int axDict::AppendEntry(const axPoolStr *key, const axPoolStr *value) {
	// Past the small sizes the entries double and the buckets grow with
	// them, so that many keys take linear time rather than a copy every 16
	// entries and chains that grow with the count.
	const int n = args.Num();
	if (n >= LARGE_DICT && n == args.NumAllocated()) {
		args.Resize(2 * n);
		argHash.SetGranularity(n);
		// With n = 256 and 128 buckets, the loop goes 128, 256, 512 and the chain table gets 512
		// slots. At n = 512 the 512 buckets still suffice and only the list and chains grow; at n
		// = 1024 they become 2048. Clear drops every link, so all entries are added again under
		// the wider mask.
		if (n > argHash.GetHashSize()) {
			int buckets = argHash.GetHashSize();
			while (buckets < 2 * n) {
				buckets *= 2;
			}
			argHash.Clear(buckets, 2 * n);
			for (int i = 0; i < n; i++) {
				argHash.Add(KeyHash(args[i].key->Text()), i);
			}
		}
	}
	axKeyValue kv;
	kv.key = key;
	kv.value = value;
	const int index = args.Append(kv);
	argHash.Add(KeyHash(key->Text()), index);
	return index;
}

// Positions found up front stay valid through the second loop, since replacing a value moves
// nothing and new entries go to the end. If this holds only "b" and other holds "a" and "b", found
// is { -1, 0 }: "a" is appended and the value at 0 is replaced.
void axDict::Copy(const axDict &other) {
	if (&other == this) {
		return;
	}
	const int n = other.args.Num();
	// Where each of other's keys sits here, found before anything changes.
	axList<int> found;
	found.SetNum(n);
	for (int i = 0; i < n; i++) {
		found[i] = args.Num() ? FindKeyIndex(other.args[i].key->Text()) : -1;
	}
	for (int i = 0; i < n; i++) {
		if (found[i] != -1) {
			// The new reference is taken before the old one is released, so a value both
			// dictionaries share is never let go in between.
			const axPoolStr *old = args[found[i]].value;
			args[found[i]].value = ValuePool().CopyString(other.args[i].value);
			ValuePool().FreeString(old);
		} else {
			AppendEntry(KeyPool().CopyString(other.args[i].key), ValuePool().CopyString(other.args[i].value));
		}
	}
}

void axDict::SetDefaults(const axDict &other) {
	const int n = other.args.Num();
	for (int i = 0; i < n; i++) {
		if (!FindKey(other.args[i].key->Text())) {
			AppendEntry(KeyPool().CopyString(other.args[i].key), ValuePool().CopyString(other.args[i].value));
		}
	}
}

// The pool references change hands with the entries, so no string is copied or freed. That is why
// other's list is emptied directly instead of through its own Clear, which would release texts now
// held here.
void axDict::TransferKeyValues(axDict &other) {
	if (&other == this) {
		return;
	}
	// Strings from another module's pool would later be handed to this module's FreeString, so the
	// transfer is refused before anything is changed.
	if (other.args.Num() && other.args[0].key->GetPool() != &KeyPool()) {
		axLib::common->FatalError("axDict::TransferKeyValues: can't transfer values across a DLL boundary");
	}
	Clear();
	const int n = other.args.Num();
	args.SetNum(n);
	for (int i = 0; i < n; i++) {
		args[i] = other.args[i];
	}
	argHash = other.argHash;
	other.args.Clear();
	// Without this, other's chains would still lead to positions in a list that is now empty.
	other.argHash.Free();
}

// Gives back one key and one value reference per entry. The destructor and assignment rely on this
// to release what the dictionary holds.
void axDict::Clear() {
	for (int i = 0; i < args.Num(); i++) {
		KeyPool().FreeString(args[i].key);
		ValuePool().FreeString(args[i].value);
	}
	args.Clear();
	argHash.Free();
	// A dictionary that grew large starts small again.
	if (argHash.GetHashSize() != DICT_HASH_SIZE) {
		argHash.Clear(DICT_HASH_SIZE, DICT_INDEX_SIZE);
		argHash.SetGranularity(DICT_INDEX_SIZE);
	}
}

// Shared texts are counted in full for each dictionary that uses them, so adding up the results of
// several dictionaries overstates the memory really in use.
size_t axDict::Allocated() const {
	size_t size = args.Allocated() + argHash.Allocated();
	for (int i = 0; i < args.Num(); i++) {
		size += sizeof(axKeyValue) + 2 * sizeof(axPoolStr);
		size += static_cast<size_t>(args[i].key->HeapAllocated() + args[i].value->HeapAllocated());
	}
	return size;
}

void axDict::Set(const char *key, const char *value) {
	if (!key || !key[0]) {
		return;
	}
	const int i = FindKeyIndex(key);
	if (i != -1) {
		// Taken before the old one is let go, so setting an equal value keeps its string.
		const axPoolStr *old = args[i].value;
		args[i].value = ValuePool().AllocString(value);
		ValuePool().FreeString(old);
		return;
	}
	AppendEntry(KeyPool().AllocString(key), ValuePool().AllocString(value));
}

const axKeyValue *axDict::GetKeyVal(int index) const {
	return index >= 0 && index < args.Num() ? &args[index] : nullptr;
}

// The result points into the entry list, so it should not be kept across calls that add or delete
// entries: the list may move or close up.
const axKeyValue *axDict::FindKey(const char *key) const {
	if (!key || !key[0]) {
		axLib::common->DevWarning("axDict::FindKey: empty key");
		return nullptr;
	}
	const int i = FindInChain(KeyHash(key), key);
	return i != -1 ? &args[i] : nullptr;
}

int axDict::FindKeyIndex(const char *key) const {
	if (!key || !key[0]) {
		axLib::common->DevWarning("axDict::FindKeyIndex: empty key");
		return -1;
	}
	return FindInChain(KeyHash(key), key);
}

// KeyHash ignores case just as the comparison does, so "Origin" and "origin" share a bucket and
// match. The text still has to be compared, since different keys can share a bucket too. An index
// without tables yields -1 at once.
int axDict::FindInChain(int hash, const char *key) const {
	for (int i = argHash.First(hash); i != -1; i = argHash.Next(i)) {
		if (axStr::CompareNoCase(args[i].key->Text(), key) == 0) {
			return i;
		}
	}
	return -1;
}

void axDict::Delete(const char *key) {
	// The hash is taken before anything is freed, because key may be the entry's own pooled text.
	const int hash = KeyHash(key);
	const int i = FindInChain(hash, key);
	if (i == -1) {
		return;
	}
	KeyPool().FreeString(args[i].key);
	ValuePool().FreeString(args[i].value);
	args.RemoveIndex(i);
	// The list closes its gap, so the index must drop this entry and lower every later position by
	// one as well; the two removals belong together.
	argHash.RemoveIndex(hash, i);
}

// Scans the list in insertion order, as the hash covers whole keys and cannot find a prefix. To
// resume, lastMatch is located by its key and value pointers. With "snd_a", "model", "snd_b" and
// the prefix "snd_", successive calls return positions 0 and 2, then null.
const axKeyValue *axDict::MatchPrefix(const char *prefix, const axKeyValue *lastMatch) const {
	const int length = static_cast<int>(std::strlen(prefix));
	int start = 0;
	if (lastMatch) {
		const int last = args.FindIndex(*lastMatch);
		start = last >= 0 ? last + 1 : 1;
	}
	for (int i = start; i < args.Num(); i++) {
		if (axStr::CompareNoCaseN(args[i].key->Text(), prefix, length) == 0) {
			return &args[i];
		}
	}
	return nullptr;
}

const char *axDict::RandomPrefix(const char *prefix, axRandom &random) const {
	const char *values[MAX_RANDOM_PREFIX_MATCHES];
	int count = 0;
	// Matches past the first 2048 never take part in the choice. The array holds pointers into the
	// value pool, so the returned text lasts only as long as something holds that value.
	for (const axKeyValue *kv = MatchPrefix(prefix); kv && count < MAX_RANDOM_PREFIX_MATCHES;
		 kv = MatchPrefix(prefix, kv)) {
		values[count++] = kv->GetValue().Text();
	}
	if (count == 0) {
		return "";
	}
	return values[random.RandomInt(count)];
}

// ---------------------------------------------------------------------------
// Typed getters
// ---------------------------------------------------------------------------

const char *axDict::ValueOrDefault(const char *key, const char *defaultString, bool &found) const {
	const axKeyValue *kv = FindKey(key);
	found = kv != nullptr;
	return kv ? kv->GetValue().Text() : defaultString;
}

const char *axDict::GetString(const char *key, const char *defaultString) const {
	bool found;
	return ValueOrDefault(key, defaultString, found);
}

bool axDict::GetFloat(const char *key, const char *defaultString, float &out) const {
	bool found;
	out = static_cast<float>(std::strtod(ValueOrDefault(key, defaultString, found), nullptr));
	return found;
}

bool axDict::GetInt(const char *key, const char *defaultString, int &out) const {
	bool found;
	// Base 10 reads leading digits only: "12abc" gives 12, "0x10" gives 0, and text without a
	// leading number gives 0.
	out = static_cast<int>(std::strtol(ValueOrDefault(key, defaultString, found), nullptr, 10));
	return found;
}

// Goes through the integer form, so "1" and "-3" are true, while "0", "0.5" and words such as
// "true" read as false.
bool axDict::GetBool(const char *key, const char *defaultString, bool &out) const {
	int value;
	const bool found = GetInt(key, defaultString, value);
	out = value != 0;
	return found;
}

// The text must supply the components in order, separated by white space; scanning stops at the
// first that does not parse. Over a zeroed vector "1 2" gives 1 2 0, and "1 x 3" gives 1 0 0.
// Defaults never fill in for a short value.
bool axDict::GetFloats(const char *key, const char *defaultString, const char *zeros, float *out, int count) const {
	static const char *const formats[] = { "%f", "%f %f", "%f %f %f", "%f %f %f %f", "%f %f %f %f %f",
		"%f %f %f %f %f %f", "%f %f %f %f %f %f %f", "%f %f %f %f %f %f %f %f", "%f %f %f %f %f %f %f %f %f" };
	axassert(count >= 1 && count <= 9);
	bool found;
	const char *text = ValueOrDefault(key, defaultString ? defaultString : zeros, found);
	// Components the text lacks keep what the caller set.
	float v[9];
	std::memcpy(v, out, sizeof(float) * static_cast<size_t>(count));
	// All nine addresses are passed whatever the count, and sscanf ignores those its format does
	// not use. Going through v keeps the addresses within an array even when out has only two
	// floats.
	std::sscanf(text, formats[count - 1], &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8]);
	std::memcpy(out, v, sizeof(float) * static_cast<size_t>(count));
	return found;
}

bool axDict::GetVector(const char *key, const char *defaultString, axVec3 &out) const {
	out.Zero();
	return GetFloats(key, defaultString, "0 0 0", out.ToFloatPtr(), 3);
}

bool axDict::GetVec2(const char *key, const char *defaultString, axVec2 &out) const {
	out.Zero();
	return GetFloats(key, defaultString, "0 0", out.ToFloatPtr(), 2);
}

bool axDict::GetVec4(const char *key, const char *defaultString, axVec4 &out) const {
	out.Zero();
	return GetFloats(key, defaultString, "0 0 0 0", out.ToFloatPtr(), 4);
}

bool axDict::GetAngles(const char *key, const char *defaultString, axAngles &out) const {
	out.Zero();
	return GetFloats(key, defaultString, "0 0 0", out.ToFloatPtr(), 3);
}

bool axDict::GetMatrix(const char *key, const char *defaultString, axMat3 &out) const {
	// A short text overlays the identity: "2" changes the first element only and leaves the other
	// eight.
	out.Identity();
	return GetFloats(key, defaultString, "1 0 0 0 1 0 0 0 1", out.ToFloatPtr(), 9);
}
