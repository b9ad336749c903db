// Searching a text: characters, sub-texts and the wildcard filter.
#include "lib/core/Str.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StrSearch, FindCharWithinBounds) {
	EXPECT_EQ(axStr::FindChar("abcabc", 'c'), 2);
	EXPECT_EQ(axStr::FindChar("abcabc", 'c', 3), 5);
	EXPECT_EQ(axStr::FindChar("abcabc", 'c', 3, 4), -1);
	EXPECT_EQ(axStr::FindChar("abcabc", 'a', 1, 3), 3);
	EXPECT_EQ(axStr::FindChar("abc", 'x'), -1);
	EXPECT_EQ(axStr::FindChar("", 'x'), -1);
	// An end beyond the text stops at its last character.
	EXPECT_EQ(axStr::FindChar("ab", 'z', 0, 1000), -1);
	EXPECT_EQ(axStr("path/to").FindChar('/'), 4);
	EXPECT_EQ(axStr("a.b.c").FindLastChar('.'), 3);
	EXPECT_EQ(axStr("abc").FindLastChar('.'), -1);
}

TEST(StrSearch, FindTextWithinBounds) {
	EXPECT_EQ(axStr::FindText("hello world", "world"), 6);
	EXPECT_EQ(axStr::FindText("hello world", "WORLD"), -1);
	EXPECT_EQ(axStr::FindText("hello world", "WORLD", false), 6);
	EXPECT_EQ(axStr::FindText("abab", "ab", true, 1), 2);
	// The occurrence must end at end or before.
	EXPECT_EQ(axStr::FindText("abcd", "cd", true, 0, 4), 2);
	EXPECT_EQ(axStr::FindText("abcd", "cd", true, 0, 3), -1);
	EXPECT_EQ(axStr::FindText("abc", "abcd"), -1);
	EXPECT_EQ(axStr::FindText("abc", "", true, 2), 2);
	EXPECT_EQ(axStr::FindText("abc", "c", true, 0, 1000), 2);
	// Only 'a' to 'z' are folded.
	EXPECT_EQ(axStr::FindText("\xE9t\xE9", "\xC9T", false), -1);
	EXPECT_EQ(axStr("Some Text").FindText("text", false), 5);
}

struct FilterCase {
	const char *filter, *name;
	bool caseSensitive, matches;
};

TEST(StrSearch, FilterMatchesWildcardsAndClasses) {
	const FilterCase cases[] = {
		{ "*.tga", "textures/a.tga", true, true },
		{ "*.tga", "a.tgax", true, true }, // the rest of the name is ignored
		{ "*.tga", "a.jpg", true, false },
		{ "abc", "ab", true, false },
		{ "ab", "abc", true, true },
		{ "ABC", "abc", false, true },
		{ "ABC", "abc", true, false },
		{ "", "anything", true, true },
		{ "*", "", true, true },
		{ "a*", "a", true, true },
		{ "a?c", "abc", true, true },
		{ "a?c", "ac", true, false },
		{ "a?", "a", true, false }, // "?" needs a character
		{ "[a-c]x", "bx", true, true },
		{ "[a-c]x", "dx", true, false },
		{ "[A-C]x", "bX", false, true },
		{ "[xyz]", "y", true, true },
		{ "[xyz]", "w", true, false },
		{ "[[x", "[x", true, true },
		{ "[[x", "x", true, false },
		{ "[]]x", "]x", true, true },
		{ "[]]x", "ax", true, false },
		{ "[a-]", "-", true, true },
		{ "[a-]", "a", true, true },
		{ "[a-]", "b", true, false },
		{ "[", "a", true, false },
		{ "[ab", "b", true, true }, // a class left open after its match ends the filter
		{ "[ab", "c", true, false },
		{ "[a]", "", true, false },
		{ "*[[x", "ab[x", true, true },
		{ "*b*d", "abcd", true, true },
		{ "*b?d", "abcd", true, true },
		{ "*bc[a-d]", "xbcd", true, true },
		{ "*b*d", "abcb", true, false },
		// No backtracking: only the first occurrence of a run is tried.
		{ "*ab?", "abxab", true, true },
		{ "*ab", "xaab", true, true },
		{ "*a?c", "abdabc", true, false },
		{ "maps/*.MAP", "maps/e1m1.map", false, true },
	};
	for (const FilterCase &c : cases) {
		EXPECT_EQ(axStr::Filter(c.filter, c.name, c.caseSensitive), c.matches)
			<< "filter '" << c.filter << "' name '" << c.name << "'";
	}
}

TEST(StrSearch, FilterNeverReadsPastEitherText) {
	// Filters that end in the middle of a construct, against names of every length.
	const char *filters[] = { "[", "[a", "[a-", "[a-z", "[]", "[]]", "[[", "*[[", "*", "?", "??", "*?", "[a-]]" };
	const char *names[] = { "", "a", "]", "[", "-", "ab" };
	for (const char *filter : filters) {
		for (const char *name : names) {
			// Exact-size copies, so that the sanitizer sees any read beyond them.
			const std::string f(filter), n(name);
			char *fc = new char[f.size() + 1];
			char *nc = new char[n.size() + 1];
			std::copy(f.c_str(), f.c_str() + f.size() + 1, fc);
			std::copy(n.c_str(), n.c_str() + n.size() + 1, nc);
			axStr::Filter(fc, nc, true);
			axStr::Filter(fc, nc, false);
			delete[] fc;
			delete[] nc;
		}
	}
}

}
