#include "lib/core/HashTable.h"

#include <gtest/gtest.h>

#include "lib/core/List.h"

namespace {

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
		table.Set(axStr::FormatRotating("class%d", i), keys);
	}
	for (int i = 0; i < 100; i++) {
		const axStrList *keys = table.Get(axStr::FormatRotating("class%d", i));
		ASSERT_NE(keys, nullptr);
		EXPECT_STREQ((*keys)[0].Text(), axStr::FormatRotating("key%d", i));
	}
}

}
