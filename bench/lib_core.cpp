// The base library core against the obvious alternatives, side by side.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchRatios.h"
#include "lib/core/BitMsg.h"
#include "lib/core/Dict.h"
#include "lib/core/HashIndex.h"
#include "lib/core/Heap.h"
#include "lib/core/Lib.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/text/Parser.h"

namespace {

void BM_MemAllocFree(benchmark::State &state) {
	const int size = static_cast<int>(state.range(0));
	bool every = true;
	for (auto _ : state) {
		void *p = Mem_Alloc(size);
		benchmark::DoNotOptimize(p);
		// One null among all the blocks is enough to leave this false. The text recorded from it
		// is the same on both sides when all went well, which lets the pair be checked against
		// each other.
		every &= p != nullptr;
		Mem_Free(p);
	}
	// The size becomes part of the name, giving BM_MemAllocFree/16 and the like, the form in which
	// main lists its pairs.
	axBenchRecord("BM_MemAllocFree/" + std::to_string(size), every ? "every block given" : "a block refused");
}
BENCHMARK(BM_MemAllocFree)->Arg(16)->Arg(4096);

void BM_MallocFree(benchmark::State &state) {
	const size_t size = static_cast<size_t>(state.range(0));
	bool every = true;
	for (auto _ : state) {
		void *p = std::malloc(size);
		// Without this the compiler may remove a malloc and free whose block is never used.
		benchmark::DoNotOptimize(p);
		every &= p != nullptr;
		std::free(p);
	}
	axBenchRecord("BM_MallocFree/" + std::to_string(size), every ? "every block given" : "a block refused");
}
BENCHMARK(BM_MallocFree)->Arg(16)->Arg(4096);

// Building a text from short pieces, as messages, paths and declarations are built.
const char *const pieces[] = { "textures/", "base", "_wall", "/", "panel", ".tga", " ", "x" };

void BM_StrAppend(benchmark::State &state) {
	const int count = static_cast<int>(state.range(0));
	for (auto _ : state) {
		axStr s;
		for (int i = 0; i < count; i++) {
			// The mask goes round the eight pieces. A count of 2 gives "textures/base", and 64
			// goes through them eight times.
			s.Append(pieces[i & 7]);
		}
		benchmark::DoNotOptimize(s.Text());
	}
	// Built once more outside the timing, so that the finished text can be recorded and held
	// against the one from std::string.
	axStr s;
	for (int i = 0; i < count; i++) {
		s.Append(pieces[i & 7]);
	}
	const std::string built = s.Text();
	axBenchRecord("BM_StrAppend/" + std::to_string(count), built);
}
BENCHMARK(BM_StrAppend)->Arg(2)->Arg(64);

void BM_StdStringAppend(benchmark::State &state) {
	const int count = static_cast<int>(state.range(0));
	for (auto _ : state) {
		// A new string on each pass, so the growth from empty is part of the time, as it is for
		// axStr.
		std::string s;
		for (int i = 0; i < count; i++) {
			s.append(pieces[i & 7]);
		}
		benchmark::DoNotOptimize(s.data());
	}
	std::string built;
	for (int i = 0; i < count; i++) {
		built.append(pieces[i & 7]);
	}
	axBenchRecord("BM_StdStringAppend/" + std::to_string(count), built);
}
BENCHMARK(BM_StdStringAppend)->Arg(2)->Arg(64);

// Names sharing long prefixes, as file and declaration names do.
std::vector<std::string> Names(int count) {
	std::vector<std::string> names;
	char name[64];
	for (int i = 0; i < count; i++) {
		// The running number at the end makes each name distinct, while the first number repeats
		// every 97 names. Name 100 is textures/base_wall/panel_3_100.tga.
		std::snprintf(name, sizeof(name), "textures/base_wall/panel_%d_%d.tga", i % 97, i);
		names.push_back(name);
	}
	return names;
}

void BM_StrCompare(benchmark::State &state) {
	const std::vector<std::string> names = Names(1024);
	std::vector<axStr> strs;
	for (const std::string &n : names) {
		strs.emplace_back(n.c_str());
	}
	int sum = 0;
	for (auto _ : state) {
		for (size_t i = 1; i < strs.size(); i++) {
			// Each name is compared with the one before it, 1023 pairs for 1024 names, and the
			// results are summed so that the calls are not dropped.
			sum += strs[i].Compare(strs[i - 1].Text());
		}
	}
	benchmark::DoNotOptimize(sum);
	std::string signs;
	for (size_t i = 1; i < strs.size(); i++) {
		const int order = strs[i].Compare(strs[i - 1].Text());
		// Only the sign is kept, since two compare functions may agree on the order and still
		// return different numbers. The signs of all pairs go into one digest.
		signs += order < 0 ? '<' : order > 0 ? '>' : '=';
	}
	axBenchRecord("BM_StrCompare", axBenchDigest(signs.data(), signs.size()));
}
BENCHMARK(BM_StrCompare);

void BM_StdStringCompare(benchmark::State &state) {
	const std::vector<std::string> names = Names(1024);
	int sum = 0;
	for (auto _ : state) {
		for (size_t i = 1; i < names.size(); i++) {
			sum += names[i].compare(names[i - 1]);
		}
	}
	benchmark::DoNotOptimize(sum);
	std::string signs;
	for (size_t i = 1; i < names.size(); i++) {
		const int order = names[i].compare(names[i - 1]);
		signs += order < 0 ? '<' : order > 0 ? '>' : '=';
	}
	axBenchRecord("BM_StdStringCompare", axBenchDigest(signs.data(), signs.size()));
}
BENCHMARK(BM_StdStringCompare);

// Looking up every key once in a table of the same keys: an owner's string
// list under a hash index against the standard map.
void BM_HashIndexLookup(benchmark::State &state) {
	const std::vector<std::string> names = Names(static_cast<int>(state.range(0)));
	axStrList list(1024);
	// As large owners do, a power-of-two bucket count of about one per key.
	int buckets = 1024;
	// The count starts at 1024 and doubles up to the number of keys: 256 keys get 1024 buckets,
	// 4096 keys get 4096 and 16384 keys get 16384.
	while (buckets < static_cast<int>(names.size())) {
		buckets *= 2;
	}
	axHashIndex index(buckets, 1024);
	for (const std::string &n : names) {
		// The index stores the place that Append returned, so a hit gives the key's position in
		// the list. The names are distinct, so each takes a place of its own.
		index.Add(index.GenerateKey(n.c_str()), list.Append(n.c_str()));
	}
	int found = 0;
	for (auto _ : state) {
		found = 0;
		for (const std::string &n : names) {
			const char *key = n.c_str();
			// Different keys can share a bucket, so the chain is walked until the text itself
			// matches; -1 ends it.
			for (int i = index.First(index.GenerateKey(key)); i != -1; i = index.Next(i)) {
				if (list[i] == key) {
					// Adding up the places rather than counting hits also shows a key found at the
					// wrong one. For 256 keys the sum is 255 * 256 / 2 = 32640, and for 16384 it
					// is 134209536, still within an int.
					found += i;
					break;
				}
			}
		}
	}
	benchmark::DoNotOptimize(found);
	// Each key found at its own index: the indices sum alike on both sides.
	axBenchRecord("BM_HashIndexLookup/" + std::to_string(names.size()), "indices summing to " + std::to_string(found));
}
BENCHMARK(BM_HashIndexLookup)->Arg(256)->Arg(4096)->Arg(16384);

void BM_UnorderedMapLookup(benchmark::State &state) {
	const std::vector<std::string> names = Names(static_cast<int>(state.range(0)));
	std::unordered_map<std::string, int> map;
	for (size_t i = 0; i < names.size(); i++) {
		map.emplace(names[i], static_cast<int>(i));
	}
	int found = 0;
	for (auto _ : state) {
		found = 0;
		for (const std::string &n : names) {
			// Read without a test against end(), which holds because the map was filled from these
			// same names.
			found += map.find(n)->second;
		}
	}
	benchmark::DoNotOptimize(found);
	axBenchRecord("BM_UnorderedMapLookup/" + std::to_string(names.size()), "indices summing to " + std::to_string(found));
}
BENCHMARK(BM_UnorderedMapLookup)->Arg(256)->Arg(4096)->Arg(16384);

// Bit fields of mixed widths, as a snapshot writes them, against copying the
// same number of bytes.
const int kFieldWidths[] = { 1, 3, 8, 13, 16, 32, 5, 20 };
const int kBitMsgBytes = 1400;

// Keeps the top bits of a multiplied field number, so the value always fits its width and can be
// worked out again for checking. The width must be from 1 to 32, as a shift by 32 is undefined.
int FieldValue(int field, int width) {
	const uint32_t bits = 0x9e3779b9u * static_cast<uint32_t>(field + 1);
	return static_cast<int>(bits >> (32 - width));
}

int FillFields(axBitMsg &msg) {
	int fields = 0;
	// The room is checked before each write, so the message is filled without overflowing. The
	// count returned tells a reader how many fields to take back.
	while (msg.GetRemainingWriteBits() >= kFieldWidths[fields & 7]) {
		const int width = kFieldWidths[fields & 7];
		msg.WriteBits(FieldValue(fields, width), width);
		fields++;
	}
	return fields;
}

void BM_BitMsgWrite(benchmark::State &state) {
	unsigned char buffer[kBitMsgBytes];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	for (auto _ : state) {
		// Starts the message over, so each pass fills the same buffer from its beginning.
		msg.BeginWriting();
		FillFields(msg);
		benchmark::DoNotOptimize(buffer);
	}
	state.SetBytesProcessed(state.iterations() * msg.GetSize());
	axBenchRecord("BM_BitMsgWrite", std::to_string(msg.GetSize()) + " bytes made");
}
BENCHMARK(BM_BitMsgWrite);

void BM_BitMsgRead(benchmark::State &state) {
	unsigned char buffer[kBitMsgBytes];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.BeginWriting();
	const int fields = FillFields(msg);
	int sum = 0;
	for (auto _ : state) {
		msg.BeginReading();
		sum = 0;
		for (int i = 0; i < fields; i++) {
			// The fields carry no widths of their own, so they must be read with the same widths
			// in the same order as FillFields wrote them.
			sum += msg.ReadBits(kFieldWidths[i & 7]);
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetBytesProcessed(state.iterations() * msg.GetSize());
	int written = 0;
	for (int i = 0; i < fields; i++) {
		// The expected sum is worked out from FieldValue, not from the buffer. If the two differ,
		// the recorded text differs from that of the memcpy side as well.
		written += FieldValue(i, kFieldWidths[i & 7]);
	}
	axBenchRecord("BM_BitMsgRead", sum == written ? std::to_string(msg.GetSize()) + " bytes made" : "other fields read");
}
BENCHMARK(BM_BitMsgRead);

void BM_BitMsgMemcpy(benchmark::State &state) {
	unsigned char from[kBitMsgBytes], to[kBitMsgBytes];
	// Any fixed pattern will do, as the copy is compared with its source and not with a message.
	std::memset(from, 0x5a, sizeof(from));
	for (auto _ : state) {
		benchmark::DoNotOptimize(from);
		std::memcpy(to, from, sizeof(to));
		benchmark::DoNotOptimize(to);
	}
	state.SetBytesProcessed(state.iterations() * kBitMsgBytes);
	axBenchRecord("BM_BitMsgMemcpy",
		std::memcmp(to, from, sizeof(to)) == 0 ? std::to_string(kBitMsgBytes) + " bytes made" : "other bytes copied");
}
BENCHMARK(BM_BitMsgMemcpy);

// Key lookups in a dictionary of spawn arguments against a hash map of
// strings holding the same pairs.
std::vector<std::string> DictKeys(int count) {
	static const char *const common[] = { "classname", "name", "origin", "angle", "model", "target", "spawnflags",
		"health", "team", "skin", "light_radius", "_color" };
	std::vector<std::string> keys;
	char key[32];
	for (int i = 0; i < count; i++) {
		// The first twelve keys are the common ones, so a count of 12 has no others, and 256 adds
		// def_attach12 to def_attach255. The limit has to match the length of the array.
		if (i < 12) {
			keys.push_back(common[i]);
		} else {
			std::snprintf(key, sizeof(key), "def_attach%d", i);
			keys.push_back(key);
		}
	}
	return keys;
}

void BM_DictFindKey(benchmark::State &state) {
	const std::vector<std::string> keys = DictKeys(static_cast<int>(state.range(0)));
	axDict dict;
	for (const std::string &k : keys) {
		dict.Set(k.c_str(), "value");
	}
	int found = 0;
	for (auto _ : state) {
		found = 0;
		for (const std::string &k : keys) {
			// The comparison adds 1 for each key found, so the total equals the number of keys
			// when none is missing.
			found += dict.FindKey(k.c_str()) != nullptr;
		}
	}
	benchmark::DoNotOptimize(found);
	axBenchRecord("BM_DictFindKey/" + std::to_string(keys.size()), std::to_string(found) + " keys found");
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_DictFindKey)->Arg(12)->Arg(256);

void BM_UnorderedMapFindKey(benchmark::State &state) {
	const std::vector<std::string> keys = DictKeys(static_cast<int>(state.range(0)));
	std::unordered_map<std::string, std::string> map;
	for (const std::string &k : keys) {
		map.emplace(k, "value");
	}
	// The engine looks keys up by C text, so each lookup builds its string.
	int found = 0;
	for (auto _ : state) {
		found = 0;
		for (const std::string &k : keys) {
			found += map.find(k.c_str()) != map.end();
		}
	}
	benchmark::DoNotOptimize(found);
	axBenchRecord("BM_UnorderedMapFindKey/" + std::to_string(keys.size()), std::to_string(found) + " keys found");
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_UnorderedMapFindKey)->Arg(12)->Arg(256);


// ---------------------------------------------------------------------------
// Inputs that double: each time should double with them (the fitted
// complexity is N).
// ---------------------------------------------------------------------------

#define DOUBLING(name, from, to) BENCHMARK(name)->RangeMultiplier(2)->Range(from, to)->Complexity(benchmark::oN)

// One dictionary of many distinct keys, set and cleared.
void BM_DictDistinctKeys(benchmark::State &state) {
	const int n = static_cast<int>(state.range(0));
	std::vector<std::string> keys;
	for (int i = 0; i < n; i++) {
		keys.push_back("key" + std::to_string(i));
	}
	for (auto _ : state) {
		// The dictionary lives inside the loop, so its destruction is timed together with the
		// filling.
		axDict dict;
		for (const std::string &key : keys) {
			dict.Set(key.c_str(), key.c_str());
		}
		benchmark::DoNotOptimize(dict.GetNumKeyVals());
	}
	// The fit needs this number; it is what the measured times are set against.
	state.SetComplexityN(n);
}
// Doubling from 4096 to 65536 gives five sizes to fit the line through.
DOUBLING(BM_DictDistinctKeys, 1 << 12, 1 << 16);

// A dictionary parsed from the text of many distinct keys, then freed; only
// the freeing is timed.
void BM_DictParsedFree(benchmark::State &state) {
	const int n = static_cast<int>(state.range(0));
	std::string text = "{\n";
	for (int i = 0; i < n; i++) {
		text += "\"key" + std::to_string(i) + "\" \"value" + std::to_string(i) + "\"\n";
	}
	text += "}\n";
	for (auto _ : state) {
		state.PauseTiming();
		// Allocated on the heap so that its end can be chosen: it is parsed while the clock is
		// stopped and deleted after the clock runs again.
		axDict *dict = new axDict;
		axParser parser(text.data(), static_cast<int>(text.size()), "bench", LEXER_NO_STRING_JOIN);
		dict->Parse(parser);
		state.ResumeTiming();
		delete dict;
	}
	state.SetComplexityN(n);
}
DOUBLING(BM_DictParsedFree, 1 << 12, 1 << 16);

// Many dictionaries, each with a value of its own, then all freed: every
// free of a pooled string.
void BM_DictsOfUniqueValues(benchmark::State &state) {
	const int n = static_cast<int>(state.range(0));
	for (auto _ : state) {
		std::vector<axDict> dicts(static_cast<size_t>(n));
		for (int i = 0; i < n; i++) {
			// The key is the same in all the dictionaries and the value differs in each, so n
			// dictionaries bring n distinct values.
			dicts[static_cast<size_t>(i)].Set("name", std::to_string(i).c_str());
		}
		for (axDict &dict : dicts) {
			dict.Clear();
		}
	}
	state.SetComplexityN(n);
}
DOUBLING(BM_DictsOfUniqueValues, 1 << 12, 1 << 16);

// A delta of many pairs against an empty base.
void BM_ReadDeltaDict(benchmark::State &state) {
	const int n = static_cast<int>(state.range(0));
	axDict source;
	for (int i = 0; i < n; i++) {
		source.Set(("k" + std::to_string(i)).c_str(), std::to_string(i).c_str());
	}
	// The room grows with the number of pairs. The longest, k65535 with 65535, has 11 characters,
	// well within the 24 bytes allowed for each.
	std::vector<unsigned char> buffer(static_cast<size_t>(n) * 24 + 64);
	axBitMsg msg;
	msg.Init(buffer.data(), static_cast<int>(buffer.size()));
	// Written against no base, so ReadDeltaDict is given none either; a delta can only be read
	// against the base it was made from.
	msg.WriteDeltaDict(source, nullptr);
	for (auto _ : state) {
		// A new dictionary on each pass, so all the pairs are added again, and its destruction
		// counts too.
		axDict dict;
		msg.BeginReading();
		msg.ReadDeltaDict(dict, nullptr);
		benchmark::DoNotOptimize(dict.GetNumKeyVals());
	}
	state.SetComplexityN(n);
}
DOUBLING(BM_ReadDeltaDict, 1 << 12, 1 << 16);
}

int main(int argc, char **argv) {
	// The names must match those recorded above, argument included. The memcpy serves as the floor
	// for both message benchmarks, and the doubling ones stand in no pair since they are judged by
	// their fitted growth.
	return axRunBenchmarks(argc, argv,
		{
			axRecordedPair("BM_MemAllocFree/16", "BM_MallocFree/16", "allocate and free a 16-byte block, every one given"),
			axRecordedPair("BM_MemAllocFree/4096", "BM_MallocFree/4096", "allocate and free a 4096-byte block, every one given"),
			axRecordedPair("BM_StrAppend/2", "BM_StdStringAppend/2", "append the same 2 pieces, the texts checked equal"),
			axRecordedPair("BM_StrAppend/64", "BM_StdStringAppend/64", "append the same 64 pieces, the texts checked equal"),
			axRecordedPair("BM_StrCompare", "BM_StdStringCompare", "compare the same 1023 pairs of names, the orders checked alike"),
			axRecordedPair("BM_HashIndexLookup/256", "BM_UnorderedMapLookup/256", "look up each of 256 keys, each found at its index"),
			axRecordedPair("BM_HashIndexLookup/4096", "BM_UnorderedMapLookup/4096", "look up each of 4096 keys, each found at its index"),
			axRecordedPair("BM_HashIndexLookup/16384", "BM_UnorderedMapLookup/16384", "look up each of 16384 keys, each found at its index"),
			axRecordedPair("BM_BitMsgWrite", "BM_BitMsgMemcpy", "make a full 1400-byte message; a floor: memcpy of the bytes, not a peer"),
			axRecordedPair("BM_BitMsgRead", "BM_BitMsgMemcpy", "go through a full 1400-byte message, the fields checked; a floor: memcpy"),
			axRecordedPair("BM_DictFindKey/12", "BM_UnorderedMapFindKey/12", "find each of 12 keys by C text, all found"),
			axRecordedPair("BM_DictFindKey/256", "BM_UnorderedMapFindKey/256", "find each of 256 keys by C text, all found"),
		});
}
