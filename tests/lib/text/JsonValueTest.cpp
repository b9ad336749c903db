// JSON values: kinds, elements, members in insertion order, read trees and their changes.
#include "lib/text/JsonValue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A tree read from text, freed when the test ends.
class axJsonTree {
public:
	// Keeps the result in ok instead of asserting, since a fatal gtest assertion returns from a
	// void function and cannot stand in a constructor. Each test checks ok before it looks into
	// root. The length comes from strlen, so the text ends at its first zero byte.
	explicit axJsonTree(const char *text) { ok = root.ParseMemory(text, static_cast<int>(std::strlen(text))); }
	// Runs on the early return of a failed ASSERT_TRUE as well, so tests using this holder need no
	// Free of their own.
	~axJsonTree() { root.Free(); }
	JSONValue root;
	bool ok;
};

// Joins the keys with commas and puts none before the first, so one string comparison covers the
// names, their count and their order.
std::string Keys(const axStrList &keys) {
	std::string out;
	for (int i = 0; i < keys.Num(); i++) {
		out += std::string(i ? "," : "") + keys[i].Text();
	}
	return out;
}

// The value is const, so only the reading accessors can be called here; the Ref accessors used
// further down change the kind of the value.
TEST(JsonValue, FreshValueIsNullAndAnswersNeutrally) {
	const JSONValue value;
	EXPECT_TRUE(value.IsNull());
	EXPECT_EQ(0, value.Size());
	EXPECT_FALSE(value.GetBool());
	EXPECT_EQ(nullptr, value.GetString());
	EXPECT_EQ(0, value.GetInt());
	EXPECT_EQ(0.0f, value.GetFloat());
	EXPECT_EQ(0, value.GetChar(0));
	EXPECT_TRUE(value.GetElement(0).IsNull());
	EXPECT_TRUE(value.GetMember("x").IsNull());
	EXPECT_EQ(0, value.GetKeys().Num());
	// Even the empty list handed back for a null value carries the granularity of 16.
	EXPECT_EQ(16, value.GetKeys().GetGranularity());
	EXPECT_EQ(0, value.GetIndices().Num());
}

TEST(JsonValue, ElementsCountFromTheEndWithNegativeIndices) {
	axJsonTree tree("[10, 20, 30]");
	ASSERT_TRUE(tree.ok);
	// A negative index has the size added: -1 + 3 gives element 2, which is 30, and -3 + 3 gives
	// element 0. With -4 the sum is still below zero, so the answer is the null value, as it is
	// for 3, one past the end.
	EXPECT_EQ(30, tree.root.GetElement(-1).GetInt());
	EXPECT_EQ(10, tree.root.GetElement(-3).GetInt());
	EXPECT_TRUE(tree.root.GetElement(-4).IsNull());
	EXPECT_TRUE(tree.root.GetElement(3).IsNull());
	// An array has no names, so GetKeys gives its indices as text, while GetIndices gives the same
	// numbers as integers.
	EXPECT_EQ("0,1,2", Keys(tree.root.GetKeys()));
	const axList<int> indices = tree.root.GetIndices();
	ASSERT_EQ(3, indices.Num());
	EXPECT_EQ(2, indices[2]);
}

TEST(JsonValue, MembersAreCaseSensitiveAndKeepInsertionOrder) {
	axJsonTree tree("{\"Name\": 1, \"b\": 1, \"a\": 2}");
	ASSERT_TRUE(tree.ok);
	EXPECT_EQ(1, tree.root.GetMember("Name").GetInt());
	EXPECT_TRUE(tree.root.GetMember("name").IsNull());
	EXPECT_EQ("Name,b,a", Keys(tree.root.GetKeys()));
	EXPECT_EQ(3, tree.root.Size());
}

TEST(JsonValue, GettersByKind) {
	// The checks below address these by position: 0 is the empty string, 1 the string "0", 4 and 5
	// the empty object and array, 9 is "abc" and 10 is true.
	axJsonTree tree("[\"\", \"0\", 0.5, 0, {}, [], 2.9, 7, -2.9, \"abc\", true]");
	ASSERT_TRUE(tree.ok);
	const JSONValue &r = tree.root;
	EXPECT_FALSE(r.GetElement(0).GetBool());
	// A string is true as soon as it has a character, so "0" counts as true although the number 0
	// at position 3 is false.
	EXPECT_TRUE(r.GetElement(1).GetBool());
	// 0.5 is true although its integer part is 0, so truth must not be decided from the truncated
	// number.
	EXPECT_TRUE(r.GetElement(2).GetBool());
	EXPECT_FALSE(r.GetElement(3).GetBool());
	EXPECT_TRUE(r.GetElement(4).GetBool());
	EXPECT_TRUE(r.GetElement(5).GetBool());
	EXPECT_EQ(2, r.GetElement(6).GetInt());
	EXPECT_EQ(7.0f, r.GetElement(7).GetFloat());
	// Conversion cuts toward zero: 2.9 gives 2 and -2.9 gives -2, where rounding down would give
	// -3.
	EXPECT_EQ(-2, r.GetElement(8).GetInt());
	const JSONValue &abc = r.GetElement(9);
	EXPECT_EQ(3, abc.Size());
	// Characters follow the index rule of elements: -1 + 3 is position 2, the 'c'. Outside the
	// string the answer is the zero character.
	EXPECT_EQ('c', abc.GetChar(-1));
	EXPECT_EQ('a', abc.GetChar(-3));
	EXPECT_EQ(0, abc.GetChar(-4));
	EXPECT_EQ(0, abc.GetChar(3));
	EXPECT_EQ("0,1,2", Keys(abc.GetKeys()));
	EXPECT_STREQ("abc", abc.GetString());
	EXPECT_TRUE(r.GetElement(10).GetBool());
}

TEST(JsonValue, ElementRefGrowsTheArrayToExactlyTheIndex) {
	JSONValue value;
	// Writing access to index 4 of a null value turns it into an array and fills it up to that
	// index, so it holds 4 + 1 = 5 null elements.
	value.ElementRef(4);
	EXPECT_EQ(JSON_ARRAY, value.type);
	EXPECT_EQ(5, value.Size());
	// The capacity is checked apart from the size: growing by index allocates just the five
	// elements, with no rounding up to a granularity.
	EXPECT_EQ(5, value.arrayValue->NumAllocated());
	for (int i = 0; i < 5; i++) {
		EXPECT_TRUE(value.GetElement(i).IsNull());
	}
	value.Free();

	axJsonTree tree("[1, 2, 3]");
	// Unlike GetElement, ElementRef has no null answer for an index too far below zero: -9 + 3 is
	// -6, which is held at the first element.
	EXPECT_EQ(1, tree.root.ElementRef(-9).GetInt());
	EXPECT_EQ(3, tree.root.ElementRef(-1).GetInt());
	tree.root.ElementRef(1).StringRef() = "two";
	EXPECT_STREQ("two", tree.root.GetElement(1).GetString());
}

// A repeated name leaves a node of the reader's block unused: members added
// later get nodes of their own and keep the order of the keys, in objects
// small and large.
TEST(JsonValue, MembersAfterARepeatedNameKeepTheirOrder) {
	// With 0 the object ends up with four members, with 12 it has sixteen.
	for (const int extra : {0, 12}) {
		SCOPED_TRACE(extra);
		// The second "a" replaces the value of the first but keeps its place, so the expected
		// names start with "a,b" and hold "a" once.
		std::string text = "{\"a\": 1, \"b\": 2, \"a\": [3, \"three\"]";
		std::string names = "a,b";
		for (int i = 0; i < extra; i++) {
			text += ", \"x" + std::to_string(i) + "\": " + std::to_string(i);
			names += ",x" + std::to_string(i);
		}
		// The joined text is a temporary that is gone after this statement, so the names and
		// strings checked below have to be the tree's own copies.
		axJsonTree tree((text + "}").c_str());
		ASSERT_TRUE(tree.ok);
		EXPECT_EQ(names, Keys(tree.root.GetKeys()));
		tree.root.MemberRef("c").StringRef() = "a text longer than the inline buffer of a string";
		tree.root.MemberRef("d").IntRef() = 4;
		EXPECT_EQ(names + ",c,d", Keys(tree.root.GetKeys()));
		EXPECT_STREQ("three", tree.root.GetMember("a").GetElement(1).GetString());
		EXPECT_EQ(2, tree.root.GetMember("b").GetInt());
		EXPECT_STREQ("a text longer than the inline buffer of a string", tree.root.GetMember("c").GetString());
		EXPECT_EQ(4, tree.root.GetMember("d").GetInt());
		for (int i = 0; i < extra; i++) {
			EXPECT_EQ(i, tree.root.GetMember(("x" + std::to_string(i)).c_str()).GetInt());
		}
		// Two names from the text, then the extra ones, then "c" and "d": "d" is at 2 + extra + 1,
		// which is 3 without extras and 15 with twelve.
		EXPECT_STREQ("d", tree.root.GetObject().keys[extra + 3].Text());
	}
}

// A tree the reader built lives in one arena; changing it afterwards moves
// what grows to storage of its own, and releasing the root releases all.
TEST(JsonValue, ReadTreesStayChangeable) {
	JSONValue root;
	const char *text = "{\"a\": [1, 2, 3], \"s\": \"short\", \"o\": {\"x\": 1}, \"long name of more than twenty\": 5}";
	ASSERT_TRUE(root.ParseMemory(text, static_cast<int>(std::strlen(text))));

	// Elements past the array's end, and a long text in place of a short one.
	root.MemberRef("a").ElementRef(40).StringRef() = "a text longer than the inline buffer of a string";
	// Index 40 stretches the array from 3 to 41 elements; the next check makes sure that the old
	// ones came along when the storage changed.
	EXPECT_EQ(41, root.GetMember("a").Size());
	EXPECT_EQ(3, root.GetMember("a").GetElement(2).GetInt());
	root.MemberRef("s").StringRef() += " and now a good deal longer than before";
	EXPECT_STREQ("short and now a good deal longer than before", root.GetMember("s").GetString());

	// Members past the reserved ones grow the list and the table.
	JSONValue &inner = root.MemberRef("o");
	// The reference to "o" is held across the loop; meanwhile members are added to inner alone and
	// none to root.
	for (int i = 0; i < 100; i++) {
		inner.MemberRef(("member " + std::to_string(i)).c_str()).IntRef() = i;
	}
	EXPECT_EQ(101, inner.Size());
	EXPECT_EQ(1, inner.GetMember("x").GetInt());
	EXPECT_EQ(99, inner.GetMember("member 99").GetInt());
	// "x" from the text has position 0, so the first member added in the loop has position 1, and
	// the total is 1 + 100.
	EXPECT_STREQ("member 0", inner.GetObject().keys[1].Text());
	EXPECT_EQ(5, root.GetMember("long name of more than twenty").GetInt());

	// A read subtree replaced by one built apart.
	JSONValue built;
	built.MemberRef("new").ElementRef(2).BoolRef() = true;
	// Freed before the assignment, because assigning over a value does not release what it held;
	// the move of root further down relies on the same behaviour.
	root.MemberRef("a").Free();
	// The content of built now belongs to the tree, so built gets no Free of its own.
	root.MemberRef("a") = built;
	EXPECT_TRUE(root.GetMember("a").GetMember("new").GetElement(2).GetBool());

	// The root moved to another holder still releases the arena.
	JSONValue moved = root;
	// Leaves moved as the one holder. A Free on both would release the same tree twice.
	root = JSONValue();
	EXPECT_EQ(4, moved.Size());
	moved.Free();
}

TEST(JsonValue, CharRefPadsWithZeroCharacters) {
	JSONValue value;
	// Index 3 on a null value makes a string of 3 + 1 = 4 characters, all zero. Its length is thus
	// counted and not found by looking for a zero byte.
	char &c = value.CharRef(3);
	EXPECT_EQ(JSON_STRING, value.type);
	EXPECT_EQ(4, value.Size());
	EXPECT_EQ(0, c);
	c = 'x';
	EXPECT_EQ('x', value.GetChar(3));
	EXPECT_EQ(0, value.GetChar(0));
	// -1 + 4 is position 3, so this overwrites the 'x' written through c.
	value.CharRef(-1) = 'y';
	EXPECT_EQ('y', value.GetChar(3));
	value.Free();
}

TEST(JsonValue, ConvertingAccessorsReplaceTheKind) {
	JSONValue value;
	value.StringRef() = "x";
	// Asking for an integer reference drops the string and starts a number at 0 in integer format,
	// with the float cleared too.
	EXPECT_EQ(0, value.IntRef());
	EXPECT_EQ(JSON_NUMBER, value.type);
	EXPECT_EQ(JSON_NUMBER_INT, value.numberFormat);
	EXPECT_EQ(0.0f, value.floatValue);

	// Writing the integer leaves the float as it was.
	value.IntRef() = 5;
	EXPECT_EQ(5, value.GetInt());
	EXPECT_EQ(0.0f, value.GetFloat());
	// Already a number: FloatRef keeps the format.
	value.FloatRef() = 2.5f;
	EXPECT_EQ(JSON_NUMBER_INT, value.numberFormat);

	value.BoolRef() = true;
	EXPECT_EQ(JSON_BOOL, value.type);
	EXPECT_TRUE(value.GetBool());
	// Coming from a bool a new number is made, and FloatRef gives that the general format, in
	// contrast to the existing number above.
	value.FloatRef();
	EXPECT_EQ(JSON_NUMBER_GENERAL, value.numberFormat);

	// Each step converts what it finds: the number becomes an object, "a" another one, "b" an
	// array of three whose last element is 9.
	value.MemberRef("a").MemberRef("b").ElementRef(2).IntRef() = 9;
	EXPECT_EQ(9, value.GetMember("a").GetMember("b").GetElement(2).GetInt());
	// MemberRef creates a missing member as null, so a mere look through it raises the size from 1
	// to 2.
	EXPECT_TRUE(value.MemberRef("new").IsNull());
	EXPECT_EQ(2, value.Size());
	value.ArrayRef();
	EXPECT_EQ(0, value.Size());
	value.Free();
	EXPECT_TRUE(value.IsNull());
}

TEST(JsonValue, SharedEmptyContainersOutliveLaterFallbacks) {
	JSONValue number;
	number.IntRef() = 3;
	// A number has no array or object, so both references are bound to shared empty ones and must
	// stay valid while further fallbacks run.
	const JSONArray &array = number.GetArray();
	const JSONObject &object = number.GetObject();
	EXPECT_EQ(0, array.Num());
	// Every fallback resets the shared null value; what was handed out before stays.
	EXPECT_TRUE(number.GetMember("k").IsNull());
	EXPECT_TRUE(number.GetElement(0).IsNull());
	EXPECT_EQ(0, array.Num());
	EXPECT_EQ(0, object.keys.Num());
	// An object without members allocates no table.
	EXPECT_EQ(0, object.members.tableSize);
	EXPECT_TRUE(JSONValue::nullValue.IsNull());
}

TEST(JsonValue, NamesSharingAChainStayReachableAndSorted) {
	// Names that fall on one chain, found by search.
	std::vector<std::string> sameChain;
	// Names that agree in the low 8 bits of their hash share a chain in every table of up to 256
	// chains whose size is a power of two.
	const int target = JSONObject::Hash("m0") & 255;
	for (int i = 0; sameChain.size() < 6; i++) {
		const std::string name = "m" + std::to_string(i);
		if ((JSONObject::Hash(name.c_str()) & 255) == target) {
			sameChain.push_back(name);
		}
	}
	JSONValue value;
	// Inserts from back to front and stores each name's position in sameChain, not the order of
	// insertion. The test i-- > 0 compares before it decrements, so the unsigned index reaches 0
	// in the body and the loop ends there.
	for (size_t i = sameChain.size(); i-- > 0;) {
		value.MemberRef(sameChain[i].c_str()).IntRef() = static_cast<int>(i);
	}
	for (size_t i = 0; i < sameChain.size(); i++) {
		EXPECT_EQ(static_cast<int>(i), value.GetMember(sameChain[i].c_str()).GetInt()) << sameChain[i];
	}
	const JSONObject &object = *value.objectValue;
	EXPECT_EQ(6, object.members.numEntries);
	int chained = 0;
	for (const JSONObject::Node *node = object.members.heads[target & object.members.tableSizeMask]; node;
		 node = node->next) {
		if (node->next) {
			// Strictly less, so a name that got onto the chain twice would fail here as well.
			EXPECT_LT(axStr::Compare(node->name.Text(), node->next->name.Text()), 0);
		}
		chained++;
	}
	EXPECT_EQ(6, chained);
	// Keys keep the order of insertion, not of the chain.
	EXPECT_STREQ(sameChain.back().c_str(), object.keys[0].Text());
	value.Free();
}

TEST(JsonValue, LargeObjectsGrowTheirTableAndKeepEveryChainSorted) {
	JSONValue value;
	for (int i = 0; i < 5000; i++) {
		// 7919 and 5000 have no common factor, so i * 7919 % 5000 meets every number below 5000
		// once, in scattered order: 0, 2919, 838 and so on. The largest product, about 39.6
		// million, fits an int.
		value.MemberRef(("k" + std::to_string(i * 7919 % 5000)).c_str()).IntRef() = i;
	}
	const JSONObject &object = *value.objectValue;
	EXPECT_EQ(5000, object.members.numEntries);
	EXPECT_EQ(5000, object.keys.Num());
	EXPECT_GE(object.members.tableSize, 5000);
	// The mask selects a chain from the low bits of the hash, which works only with a table size
	// that is a power of two.
	EXPECT_EQ(object.members.tableSize - 1, object.members.tableSizeMask);
	int linked = 0;
	for (int chain = 0; chain < object.members.tableSize; chain++) {
		for (const JSONObject::Node *node = object.members.heads[chain]; node; node = node->next) {
			// Growing changes the mask, so nodes linked under a smaller table must have been moved
			// to the chain their hash selects now.
			EXPECT_EQ(chain, JSONObject::Hash(node->name.Text()) & object.members.tableSizeMask);
			if (node->next) {
				EXPECT_LT(axStr::Compare(node->name.Text(), node->next->name.Text()), 0);
			}
			linked++;
		}
	}
	// Counts the nodes reached through the chains, as numEntries alone would not show a node lost
	// while the table grew.
	EXPECT_EQ(5000, linked);
	for (int i = 0; i < 5000; i++) {
		// The same formula gives the i-th inserted name, so i is both the stored value and the
		// position in the key list.
		EXPECT_EQ(i, value.GetMember(("k" + std::to_string(i * 7919 % 5000)).c_str()).GetInt());
		EXPECT_STREQ(("k" + std::to_string(i * 7919 % 5000)).c_str(), object.keys[i].Text());
	}
	value.Free();
}

}
