// Editing a text: stripping, quotes, replacing, pieces, splitting and joining.
#include "lib/core/Str.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "lib/core/List.h"

namespace {

// Each test edits an axStr in place and then compares its text, and where it matters its length or
// return value. Most cases sit at the edges: empty arguments, patterns longer than the text, and
// arguments that point into the string being edited. Split and Join are checked through lists,
// built by ListOf and compared by ExpectList.
TEST(StrEdit, Stripping) {
	axStr s("xxabcxx");
	s.StripLeading('x');
	EXPECT_STREQ(s.Text(), "abcxx");
	s.StripTrailing('x');
	EXPECT_STREQ(s.Text(), "abc");
	s = "xxxx";
	s.StripLeading('x');
	EXPECT_STREQ(s.Text(), "");
	s.StripTrailing('x');
	// Stripping the terminator's own character from an empty string must stop at once and not run
	// past the end.
	s.StripLeading('\0');
	EXPECT_STREQ(s.Text(), "");

	s = "abababc";
	s.StripLeadingText("ab");
	EXPECT_STREQ(s.Text(), "c");
	s = "abababc";
	// Takes off one occurrence, where StripLeadingText above went on until none was left.
	EXPECT_TRUE(s.StripLeadingOnce("ab"));
	EXPECT_STREQ(s.Text(), "ababc");
	EXPECT_FALSE(s.StripLeadingOnce("x"));
	EXPECT_FALSE(s.StripLeadingOnce(""));
	// An empty text matches everywhere, so the repeating form has to refuse it or it would never
	// finish.
	s.StripLeadingText("");
	EXPECT_STREQ(s.Text(), "ababc");

	s = "a.tga.tga";
	s.StripTrailingText(".tga");
	EXPECT_STREQ(s.Text(), "a");
	s = "a.tga.tga";
	EXPECT_TRUE(s.StripTrailingOnce(".tga"));
	EXPECT_STREQ(s.Text(), "a.tga");
	// The text to strip is longer than the string, so there is nothing to compare and the answer
	// is false.
	EXPECT_FALSE(s.StripTrailingOnce("a.tga.tga"));
	EXPECT_FALSE(s.StripTrailingOnce(""));

	s = "  text \t\r\n\x01";
	// The character 1 goes too, so control characters count as whitespace here, not just blanks,
	// tabs and line ends.
	s.StripTrailingWhitespace();
	EXPECT_STREQ(s.Text(), "  text");
	s = " \t text \t ";
	s.Trim();
	EXPECT_STREQ(s.Text(), "\t text"); // only spaces go at the front
}

TEST(StrEdit, StripQuotes) {
	struct Case {
		const char *in, *out;
	} cases[] = {
		{ "\"quoted\"", "quoted" }, { "\"open", "open" }, { "close\"", "close\"" },
		{ "\"", "" },				{ "\"\"", "" },		  { "plain", "plain" },
	};
	for (const Case &c : cases) {
		axStr s(c.in);
		// A closing quote is removed only after an opening one was found, so close" keeps its
		// quote while "open loses it.
		s.StripQuotes();
		EXPECT_STREQ(s.Text(), c.out) << c.in;
	}
}

TEST(StrEdit, Replace) {
	struct Case {
		const char *in, *oldText, *newText, *out;
	} cases[] = {
		{ "image.tga.tga", ".tga", "", "image" },
		{ "aaa", "aa", "b", "ba" }, // the scan jumps past each occurrence
		{ "a-b-c", "-", "<->", "a<->b<->c" },
		{ "abc", "", "x", "abc" },
		{ "abc", "z", "x", "abc" },
		{ "x", "x", "a much longer replacement text", "a much longer replacement text" },
	};
	for (const Case &c : cases) {
		axStr s(c.in);
		s.Replace(c.oldText, c.newText);
		EXPECT_STREQ(s.Text(), c.out) << c.in;
		EXPECT_EQ(s.Length(), static_cast<int>(std::strlen(c.out)));
	}
	// Arguments taken from the string itself.
	axStr s("one two");
	// Both arguments point into the string's own buffer: "two" is replaced by "one two". They must
	// stay readable until the new text is complete.
	s.Replace(s.Text() + 4, s.Text());
	EXPECT_STREQ(s.Text(), "one one two");
}

TEST(StrEdit, Pieces) {
	const axStr s("hello world");
	axStr piece("old");
	EXPECT_STREQ(s.MidTo(6, 3, piece), "wor");
	EXPECT_STREQ(piece.Text(), "wor");
	// A length past the end is cut to what is there.
	EXPECT_STREQ(s.MidTo(6, 100, piece), "world");
	// A start at the end yields null, and the result string is emptied rather than left with its
	// old text.
	EXPECT_EQ(s.MidTo(11, 1, piece), nullptr);
	EXPECT_STREQ(piece.Text(), "");
	EXPECT_EQ(s.MidTo(0, 0, piece), nullptr);
	EXPECT_EQ(axStr().MidTo(0, 5, piece), nullptr);

	EXPECT_STREQ(s.Mid(0, 5).Text(), "hello");
	EXPECT_STREQ(s.Mid(20, 5).Text(), "");
	EXPECT_STREQ(s.Left(4).Text(), "hell");
	EXPECT_STREQ(s.Right(3).Text(), "rld");
	EXPECT_STREQ(s.Right(50).Text(), "hello world");
	EXPECT_STREQ(s.Right(0).Text(), "");

	axStr self("abcdef");
	// Source and result are the same object, so the piece must be taken before the string is
	// overwritten.
	self.MidTo(2, 2, self);
	EXPECT_STREQ(self.Text(), "cd");
}

axStrList ListOf(std::initializer_list<const char *> texts) {
	axStrList list;
	for (const char *t : texts) {
		list.Append(t);
	}
	return list;
}

void ExpectList(const axStrList &list, std::initializer_list<const char *> texts) {
	// An ASSERT leaves only this helper, not the calling test, and keeps the loop from indexing a
	// list that is too short.
	ASSERT_EQ(list.Num(), static_cast<int>(texts.size()));
	int i = 0;
	for (const char *t : texts) {
		EXPECT_STREQ(list[i++].Text(), t);
	}
}

TEST(StrEdit, SplitAndSplitUnique) {
	axStrList list;
	// Empty pieces between, before and after separators are skipped, so seven pieces shrink to
	// three.
	EXPECT_EQ(axStr::Split(list, ",,a,,b,a,", ','), 3);
	ExpectList(list, { "a", "b", "a" });
	list.Clear();
	// The return value counts the pieces found, not those added: a, b and a are three, though the
	// list gains two.
	EXPECT_EQ(axStr::SplitUnique(list, ",,a,,b,a,", ','), 3);
	ExpectList(list, { "a", "b" });
	// Elements already in the list count for uniqueness.
	EXPECT_EQ(axStr::SplitUnique(list, "c b", ' '), 2);
	ExpectList(list, { "a", "b", "c" });

	EXPECT_EQ(axStr::Split(list, "", ','), 0);
	EXPECT_EQ(axStr::Split(list, nullptr, ','), 0);
	EXPECT_EQ(axStr::Split(list, ",,,", ','), 0);
	// Split appends to the list it is given, so calls that find nothing leave the three earlier
	// elements alone.
	EXPECT_EQ(list.Num(), 3);
	list.Clear();
	EXPECT_EQ(axStr::Split(list, "one", ','), 1);
	ExpectList(list, { "one" });
}

TEST(StrEdit, JoinCountsElementsAndOnePerGap) {
	// The result is the elements' lengths plus one for each gap between two
	// elements, whatever the separator's length and also without one.
	const axStrList list = ListOf({ "a", "bb", "c" });
	struct Case { const char *start; const char *separator; int result; const char *text; };
	const Case cases[] = {
		{ "", ", ", 6, "a, bb, c" },
		{ "x:", nullptr, 6, "x:abbc" },
		{ "", "--->", 6, "a--->bb--->c" },
	};
	for (const Case &c : cases) {
		axStr s(c.start);
		// Lengths 1 + 2 + 1 and two gaps make 6. The starting "x:" stays in the text but is not
		// counted.
		EXPECT_EQ(s.Join(list, c.separator), c.result) << c.text;
		EXPECT_STREQ(s.Text(), c.text);
	}
	axStr t("x:");
	EXPECT_EQ(t.Join(axStrList(), ","), 0);
	EXPECT_STREQ(t.Text(), "x:");
	EXPECT_EQ(t.Join(ListOf({ "one" }), ","), 3);
	EXPECT_STREQ(t.Text(), "x:one");

	axStr u;
	// Repeats are dropped before counting: a, b and c with two gaps give 5.
	EXPECT_EQ(u.JoinUnique(ListOf({ "a", "b", "a", "c", "b" }), "+"), 5);
	EXPECT_STREQ(u.Text(), "a+b+c");
}
}
