// Dictionaries: keys, the shared pools, typed values, deletion and copies.
#include "lib/core/Dict.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/math/Random.h"
#include "tests/support/RecordingCommon.h"

namespace {

// The spelling returned is the one held by the key pool, which can differ in case from what was
// passed to Set.
std::vector<std::string> Keys(const axDict &dict) {
	std::vector<std::string> keys;
	for (int i = 0; i < dict.GetNumKeyVals(); i++) {
		keys.push_back(dict.GetKeyVal(i)->GetKey().Text());
	}
	return keys;
}

// Searches the shared value pool by exact, case sensitive text. The result points to the pool's
// own string and adds no user, so it dangles once the last dictionary holding the value lets go.
// Null means no dictionary holds the text.
const axPoolStr *PooledValue(const char *text) {
	const axStrPool &values = axDict::GlobalValues();
	for (int i = 0; i < values.Num(); i++) {
		if (std::strcmp(values[i]->Text(), text) == 0) {
			return values[i];
		}
	}
	return nullptr;
}

TEST(Dict, KeysIgnoreCaseAndKeepTheirOrder) {
	axDict dict;
	dict.Set("Origin", "1 2 3");
	ASSERT_NE(dict.FindKey("ORIGIN"), nullptr);
	EXPECT_STREQ(dict.FindKey("ORIGIN")->GetValue().Text(), "1 2 3");
	EXPECT_EQ(dict.GetNumKeyVals(), 1);

	axDict order;
	order.Set("a", "1");
	order.Set("b", "2");
	// "A" finds the entry "a", so its value changes at index 0. Nothing is appended and the key
	// keeps its spelling.
	order.Set("A", "3");
	EXPECT_EQ(Keys(order), (std::vector<std::string>{ "a", "b" }));
	EXPECT_STREQ(order.GetString("a"), "3");
	EXPECT_STREQ(order.GetString("missing", "fallback"), "fallback");
}

TEST(Dict, KeysShareThePoolsFirstSpellingValuesKeepTheirCase) {
	axDict first, second;
	first.Set("Name", "Yes");
	second.Set("name", "yes");
	// The second dictionary set "name" but shows "Name", since the key pool ignores case and hands
	// out the string it already holds. This relies on no other spelling of the key being in the
	// pool beforehand.
	for (const axDict *dict : { &first, &second }) {
		ASSERT_NE(dict->FindKey("name"), nullptr);
		ASSERT_NE(dict->FindKey("NAME"), nullptr);
		EXPECT_STREQ(dict->GetKeyVal(0)->GetKey().Text(), "Name");
	}
	// Comparing addresses proves that one string is shared, not merely that the texts are equal.
	EXPECT_EQ(&first.GetKeyVal(0)->GetKey(), &second.GetKeyVal(0)->GetKey());
	EXPECT_STREQ(first.GetString("name"), "Yes");
	EXPECT_STREQ(second.GetString("name"), "yes");
	// The value pool does respect case, so "Yes" and "yes" are two strings.
	EXPECT_NE(&first.GetKeyVal(0)->GetValue(), &second.GetKeyVal(0)->GetValue());
}

TEST(Dict, EmptyKeys) {
	axCommonRecording common;
	axDict dict;
	// Set drops an empty or null key without a message. The three warnings expected below come
	// from the lookups alone.
	dict.Set("", "x");
	dict.Set(nullptr, "x");
	EXPECT_EQ(dict.GetNumKeyVals(), 0);
	dict.Set("k", "v");
	EXPECT_EQ(dict.FindKeyIndex(""), -1);
	EXPECT_EQ(dict.FindKeyIndex(nullptr), -1);
	EXPECT_EQ(dict.FindKey(""), nullptr);
	// A key that is merely missing gives -1 without a warning.
	EXPECT_EQ(dict.FindKeyIndex("absent"), -1);
	EXPECT_EQ(dict.FindKeyIndex("K"), 0);
	EXPECT_EQ(common->devWarnings,
		(std::vector<std::string>{ "axDict::FindKeyIndex: empty key", "axDict::FindKeyIndex: empty key",
			"axDict::FindKey: empty key" }));
}

TEST(Dict, TypedGettersParseValueOrDefault) {
	axDict dict;
	// Parsing skips leading blanks and stops at the first character that does not fit: -1.5e1
	// gives -15, and " +42abc" gives 42.
	dict.Set("float", "  -1.5e1xyz");
	dict.Set("int", " +42abc");
	dict.Set("zero", "0");
	dict.Set("seven", "7");
	dict.Set("single", "5");
	dict.Set("vec4", "1 2 3 4");
	dict.Set("matrix", "2 0 0 0 3 0");

	float f;
	EXPECT_TRUE(dict.GetFloat("float", "0", f));
	EXPECT_EQ(f, -15.0f);
	// The return value tells whether the key exists. The output is written either way, here from
	// the default text.
	EXPECT_FALSE(dict.GetFloat("absent", "2.5", f));
	EXPECT_EQ(f, 2.5f);
	int i;
	EXPECT_TRUE(dict.GetInt("INT", "0", i));
	EXPECT_EQ(i, 42);
	// A default that is not a number parses to 0.
	EXPECT_FALSE(dict.GetInt("absent", "junk", i));
	EXPECT_EQ(i, 0);
	EXPECT_FALSE(dict.GetBool("zero"));
	// A number other than 0 counts as true, not just 1.
	EXPECT_TRUE(dict.GetBool("seven"));
	EXPECT_TRUE(dict.GetBool("absent", "1"));
	EXPECT_EQ(dict.GetInt("seven"), 7);
	EXPECT_EQ(dict.GetFloat("absent"), 0.0f);

	// Starting from nines shows that a missing key with a null default overwrites the vector with
	// zeros.
	axVec3 v(9, 9, 9);
	EXPECT_FALSE(dict.GetVector("absent", nullptr, v));
	EXPECT_EQ(v, axVec3(0, 0, 0));
	// One number fills x and leaves the remaining components at zero.
	EXPECT_TRUE(dict.GetVector("single", nullptr, v));
	EXPECT_EQ(v, axVec3(5, 0, 0));
	EXPECT_EQ(dict.GetVector("absent", "1 2 3"), axVec3(1, 2, 3));
	// Surplus numbers are ignored: two of the four are used here, and three by GetAngles.
	EXPECT_EQ(dict.GetVec2("vec4"), axVec2(1, 2));
	EXPECT_EQ(dict.GetVec4("vec4"), axVec4(1, 2, 3, 4));
	EXPECT_EQ(dict.GetVec4("single"), axVec4(5, 0, 0, 0));
	const axAngles angles = dict.GetAngles("vec4");
	EXPECT_EQ(angles.pitch, 1);
	EXPECT_EQ(angles.yaw, 2);
	EXPECT_EQ(angles.roll, 3);

	axMat3 m;
	// A null default means the identity for matrices, not zeros.
	EXPECT_FALSE(dict.GetMatrix("absent", nullptr, m));
	EXPECT_EQ(m, axMat3(axVec3(1, 0, 0), axVec3(0, 1, 0), axVec3(0, 0, 1)));
	// Six numbers fill the first two rows. The third row keeps its identity values 0 0 1.
	EXPECT_TRUE(dict.GetMatrix("matrix", nullptr, m));
	EXPECT_EQ(m, axMat3(axVec3(2, 0, 0), axVec3(0, 3, 0), axVec3(0, 0, 1)));
}

TEST(Dict, TypedSettersStoreText) {
	axDict dict;
	dict.SetFloat("f", 0.5f);
	dict.SetInt("i", -3);
	dict.SetBool("b", true);
	dict.SetVector("v", axVec3(1, 2.5f, 0));
	// Single floats are stored with six decimals, while vector components drop trailing zeros. 2.5
	// is exact in binary, so the vector reads back equal.
	EXPECT_STREQ(dict.GetString("f"), "0.500000");
	EXPECT_STREQ(dict.GetString("i"), "-3");
	EXPECT_STREQ(dict.GetString("b"), "1");
	EXPECT_STREQ(dict.GetString("v"), "1 2.5 0");
	EXPECT_EQ(dict.GetVector("v"), axVec3(1, 2.5f, 0));
}

TEST(Dict, DeleteKeepsTheOthersFindable) {
	axDict dict;
	dict.Set("first", "1");
	dict.Set("second", "2");
	dict.Set("third", "3");
	// Removing index 0 moves the later entries down by one, and the lookup table has to be
	// renumbered with them: "second" goes from 1 to 0.
	dict.Delete("FIRST");
	dict.Delete("absent");
	EXPECT_EQ(Keys(dict), (std::vector<std::string>{ "second", "third" }));
	EXPECT_EQ(dict.FindKeyIndex("second"), 0);
	EXPECT_EQ(dict.FindKeyIndex("third"), 1);
	EXPECT_EQ(dict.FindKey("first"), nullptr);
}

TEST(Dict, MatchAndRandomPrefix) {
	axDict dict;
	dict.Set("target", "a");
	dict.Set("name", "b");
	dict.Set("Target2", "c");
	const axKeyValue *kv = dict.MatchPrefix("target");
	ASSERT_NE(kv, nullptr);
	EXPECT_STREQ(kv->GetKey().Text(), "target");
	// Passing the previous match continues the search behind it, and null ends the walk. Case is
	// ignored, so "Target2" matches as well.
	kv = dict.MatchPrefix("target", kv);
	ASSERT_NE(kv, nullptr);
	EXPECT_STREQ(kv->GetKey().Text(), "Target2");
	EXPECT_EQ(dict.MatchPrefix("target", kv), nullptr);
	// An empty prefix matches the first entry.
	EXPECT_EQ(dict.MatchPrefix("")->GetKey(), "target");

	axRandom random(7);
	// Without a match no number is drawn, so the seed stays at 7 and later draws are not shifted.
	EXPECT_STREQ(dict.RandomPrefix("none", random), "");
	EXPECT_EQ(random.GetSeed(), 7);
	// The draw: seed 7 * 69069 + 1 = 483484, & 0x7fff = 24732, modulo 2 = 0.
	EXPECT_STREQ(dict.RandomPrefix("target", random), "a");
	EXPECT_EQ(random.GetSeed(), 483484);
}

TEST(Dict, CopyAssignDefaultsAndTransfer) {
	axDict dict;
	dict.Set("a", "1");
	dict.Set("b", "2");
	// Copying or assigning a dictionary to itself must not lose or double its pairs.
	dict.Copy(dict);
	dict = dict;
	EXPECT_EQ(Keys(dict), (std::vector<std::string>{ "a", "b" }));

	axDict other;
	other.Set("B", "20");
	other.Set("c", "30");
	// Copy merges: "b" is overwritten in place, "c" is appended, and "a", which the source lacks,
	// stays.
	dict.Copy(other);
	EXPECT_EQ(Keys(dict), (std::vector<std::string>{ "a", "b", "c" }));
	EXPECT_STREQ(dict.GetString("b"), "20");

	axDict defaults;
	defaults.Set("a", "100");
	defaults.Set("d", "4");
	// Defaults fill gaps: "d" is added, but "a" keeps its own value.
	dict.SetDefaults(defaults);
	EXPECT_EQ(Keys(dict), (std::vector<std::string>{ "a", "b", "c", "d" }));
	EXPECT_STREQ(dict.GetString("a"), "1");

	axDict copy(dict);
	EXPECT_EQ(Keys(copy), Keys(dict));
	EXPECT_EQ(copy.FindKeyIndex("D"), 3);
	copy.Set("a", "changed");
	EXPECT_STREQ(dict.GetString("a"), "1");

	const axPoolStr *value = PooledValue("4");
	ASSERT_NE(value, nullptr);
	// "4" is held by dict, defaults and copy. The transfer hands over copy's reference, so the
	// count has to be the same afterwards.
	const int users = value->NumUsers();
	axDict moved;
	moved.Set("old", "x");
	moved.TransferKeyValues(copy);
	EXPECT_EQ(copy.GetNumKeyVals(), 0);
	EXPECT_EQ(copy.FindKey("a"), nullptr);
	EXPECT_EQ(Keys(moved), (std::vector<std::string>{ "a", "b", "c", "d" }));
	EXPECT_STREQ(moved.GetString("A"), "changed");
	EXPECT_EQ(value->NumUsers(), users);
	moved.TransferKeyValues(moved);
	EXPECT_EQ(moved.GetNumKeyVals(), 4);
}

TEST(Dict, LastUserFreesThePooledString) {
	// The text must be unique: another holder would raise the user count and keep the string alive
	// past the inner scope.
	const char *text = "a value no other test uses";
	{
		// Both dictionaries end with this block, which releases the two users counted below.
		axDict dict;
		dict.Set("k", text);
		axDict copy = dict;
		ASSERT_NE(PooledValue(text), nullptr);
		EXPECT_EQ(PooledValue(text)->NumUsers(), 2);
		// Setting an equal value keeps the string.
		const axPoolStr *before = PooledValue(text);
		dict.Set("k", text);
		EXPECT_EQ(PooledValue(text), before);
	}
	EXPECT_EQ(PooledValue(text), nullptr);
}

TEST(Dict, AllocatedCountsEntriesStringsAndTables) {
	axDict dict;
	// The lookup tables are counted as 128 buckets and 16 links of four bytes, even while the
	// dictionary is empty.
	EXPECT_EQ(dict.Allocated(), (128u + 16u) * 4u);
	dict.Set("short", "a text long enough to need a heap block");
	// One entry, its key and value strings, and 64 bytes of heap for the text of 39 characters.
	// "short" adds no heap.
	const size_t entry = sizeof(axKeyValue) + 2 * sizeof(axPoolStr) + 64;
	// The list makes room for 16 entries at the first Set, so these are counted in full.
	EXPECT_EQ(dict.Allocated(), 16 * sizeof(axKeyValue) + (128u + 16u) * 4u + entry);
}

}

namespace {

TEST(Dict, LargeDictionariesKeepEveryKeyInOrder) {
	axDict dict;
	const size_t small = dict.Allocated();
	for (int i = 0; i < 5000; i++) {
		// 7919 and 5000 share no factor, so i * 7919 % 5000 takes each number below 5000 once, in
		// a scattered order.
		dict.Set(("key" + std::to_string(i * 7919 % 5000)).c_str(), std::to_string(i).c_str());
	}
	ASSERT_EQ(5000, dict.GetNumKeyVals());
	for (int i = 0; i < 5000; i++) {
		EXPECT_STREQ(("key" + std::to_string(i * 7919 % 5000)).c_str(), dict.GetKeyVal(i)->GetKey().Text());
		EXPECT_STREQ(std::to_string(i).c_str(), dict.GetString(("KEY" + std::to_string(i * 7919 % 5000)).c_str()));
	}
	// "key0" was the first key set, so deleting it shifts the index of all the others.
	dict.Delete("key0");
	dict.Set("key1", "again");
	EXPECT_EQ(4999, dict.GetNumKeyVals());
	EXPECT_EQ(nullptr, dict.FindKey("key0"));
	EXPECT_STREQ("again", dict.GetString("key1"));
	for (int i = 2; i < 5000; i++) {
		ASSERT_NE(nullptr, dict.FindKey(("key" + std::to_string(i)).c_str())) << i;
	}
	// Cleared, it is a small dictionary again.
	dict.Clear();
	EXPECT_EQ(small, dict.Allocated());
	dict.Set("a", "b");
	axDict fresh;
	fresh.Set("a", "b");
	// The same contents must cost the same memory, so nothing of the large tables or list survives
	// the Clear.
	EXPECT_EQ(fresh.Allocated(), dict.Allocated());
}

}
