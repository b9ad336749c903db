// The hash table: setting, finding, buckets, order and removal.
#include "lib/core/HashTable.h"

#include <gtest/gtest.h>

#include "lib/core/List.h"

namespace {

// Each table is built with one, two or four buckets, so that colliding keys are certain where a
// test needs them. With a single bucket the whole table is one sorted chain, and GetIndex then
// shows the order that Set and Remove leave behind. Set either adds a key or replaces its value,
// and the other calls are checked against that state.
TEST(HashTable, SetReplacesAndGetFindsCaseSensitively) {
	axHashTable<int> table(4);
	EXPECT_EQ(table.Get("worldspawn"), nullptr);
	table.Set("worldspawn", 1);
	table.Set("Worldspawn", 2);
	table.Set("worldspawn", 3);
	ASSERT_NE(table.Get("worldspawn"), nullptr);
	EXPECT_EQ(*table.Get("worldspawn"), 3);
	EXPECT_EQ(*table.Get("Worldspawn"), 2);
	EXPECT_EQ(table.Get("WORLDSPAWN"), nullptr);
	EXPECT_EQ(table.Get(""), nullptr);
}

TEST(HashTable, ManyKeysShareFewBucketsAndListsAreFreed) {
	axHashTable<axStrList> table(2);
	for (int i = 0; i < 100; i++) {
		axStrList keys;
		keys.Append(axStr::FormatRotating("key%d", i));
		// The local list dies at the end of each round, so the table has to keep its own copy for
		// the second loop to find.
		table.Set(axStr::FormatRotating("class%d", i), keys);
	}
	for (int i = 0; i < 100; i++) {
		const axStrList *keys = table.Get(axStr::FormatRotating("class%d", i));
		ASSERT_NE(keys, nullptr);
		EXPECT_STREQ((*keys)[0].Text(), axStr::FormatRotating("key%d", i));
	}
}

TEST(HashTable, EntriesRunInKeyOrderBucketByBucketAndAreCounted) {
	axHashTable<int> single(1);
	// "node" comes twice, so six calls leave five entries. 'M' (77) sorts before 'a' (97), and "a"
	// before its extension "ab".
	for (const char *key : {"node", "Mesh", "b", "a", "node", "ab"}) {
		single.Set(key, key[0]);
	}
	EXPECT_EQ(5, single.Num());
	const char *expected[] = {"Mesh", "a", "ab", "b", "node"};
	for (int i = 0; i < 5; i++) {
		const char *key = nullptr;
		ASSERT_NE(nullptr, single.GetIndex(i, &key));
		EXPECT_STREQ(expected[i], key);
	}
	EXPECT_EQ(nullptr, single.GetIndex(5));
	EXPECT_EQ(nullptr, single.GetIndex(-1));

	// "a" (97 * 119) and "b" (98 * 119) fall in buckets 3 and 2 of four.
	axHashTable<int> four(4);
	four.Set("a", 1);
	four.Set("b", 2);
	const char *first = nullptr;
	// Index 0 is "b" although "a" was set first, because bucket 2 is walked before bucket 3.
	four.GetIndex(0, &first);
	EXPECT_STREQ("b", first);
	four.Clear();
	EXPECT_EQ(0, four.Num());
	EXPECT_EQ(nullptr, four.Get("a"));
}

TEST(HashTable, RemoveTakesOutOneKeyAndKeepsTheChainInOrder) {
	axHashTable<int> single(1);
	for (const char *key : {"c", "a", "b"}) {
		single.Set(key, key[0]);
	}
	EXPECT_FALSE(single.Remove("B"));
	EXPECT_TRUE(single.Remove("b"));
	EXPECT_FALSE(single.Remove("b"));
	EXPECT_EQ(2, single.Num());
	EXPECT_EQ(nullptr, single.Get("b"));
	const char *key = nullptr;
	// With "b" gone from a, b, c, the entry "c" moves from index 2 to 1.
	single.GetIndex(1, &key);
	EXPECT_STREQ("c", key);
	EXPECT_TRUE(single.Remove("a"));
	EXPECT_TRUE(single.Remove("c"));
	EXPECT_EQ(0, single.Num());
}

}
