// The parser's reading helpers: expected tokens, lines, numbers, braced sections and markers.
#include "lib/text/Parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/lib/text/TokenStream.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

// A parser over a text of the test, its errors coming as warnings.
class ParserRead : public testing::Test {
protected:
	// Declared before the parser, so it is in place when the parser is constructed and outlives
	// it.
	axCommonRecording common;
	// The loaded bytes stay here until the next Load, since the parser is given a pointer into
	// this string.
	std::string text;
	axParser parser{ LEXER_ERRORS_AS_WARNINGS };

	// The old source is freed first because loading over an open one is a fatal error. That also
	// drops the defines of the previous text, and clearing the messages lets a test compare just
	// those of its own reads. A failed ASSERT leaves this helper but not the test that called it.
	void Load(const std::string &newText) {
		text = newText;
		parser.FreeSource();
		ASSERT_TRUE(parser.loadMemory(text.data(), static_cast<int>(text.size()), "read"));
		common->Clear();
	}
	std::string Next() {
		axToken t;
		return parser.ReadToken(&t) ? t.Text() : "<none>";
	}
};

// The Expect calls take their token even when it does not fit, so five failures walk through "7 7
// 8 ( name" and the last two find the end. Check takes a token when it fits, and Peek leaves it in
// either case.
TEST_F(ParserRead, ExpectCheckAndPeek) {
	Load("7 7 8 ( name");
	axToken t;
	// Every wanted number flag must be present. A plain 7 lacks both hex and unsigned, so both are
	// named; in the next call decimal fits and just hex is named.
	EXPECT_FALSE(parser.ExpectTokenType(TOKEN_NUMBER, NUMBER_HEX | NUMBER_UNSIGNED, &t));
	EXPECT_FALSE(parser.ExpectTokenType(TOKEN_NUMBER, NUMBER_DECIMAL | NUMBER_HEX, &t));
	EXPECT_FALSE(parser.ExpectTokenType(TOKEN_PUNCTUATION, P_BRACEOPEN, &t));
	// A subtype of -2 stands for no punctuation, so the message blames the caller instead of the
	// text.
	EXPECT_FALSE(parser.ExpectTokenType(TOKEN_PUNCTUATION, -2, &t));
	EXPECT_FALSE(parser.ExpectTokenType(TOKEN_STRING, 0, &t));
	EXPECT_FALSE(parser.ExpectAnyToken(&t));
	EXPECT_FALSE(parser.ExpectTokenString("x"));
	EXPECT_EQ((std::vector<std::string>{
				  "file read, line 1: expected hex unsigned but found '7'",
				  "file read, line 1: expected hex but found '7'",
				  "file read, line 1: expected a punctuation but found '8'",
				  "file read, line 1: BUG: wrong punctuation subtype",
				  "file read, line 1: expected a string but found 'name'",
				  "file read, line 1: couldn't read expected token",
				  "file read, line 1: couldn't find expected 'x'",
			  }),
			  common->warnings);

	Load("{ a }");
	// The second call shows that the first left "{" in place after the mismatch.
	EXPECT_FALSE(parser.CheckTokenString("}"));
	EXPECT_FALSE(parser.CheckTokenString("}"));
	EXPECT_TRUE(parser.PeekTokenString("{"));
	EXPECT_FALSE(parser.PeekTokenType(TOKEN_NAME, 0, &t));
	EXPECT_TRUE(parser.PeekTokenType(TOKEN_PUNCTUATION, P_BRACEOPEN, &t));
	// The same "{" that was peeked at twice is taken now, which lets the following checks reach
	// "a".
	EXPECT_TRUE(parser.ExpectTokenType(TOKEN_PUNCTUATION, P_BRACEOPEN, &t));
	EXPECT_FALSE(parser.CheckTokenType(TOKEN_NUMBER, 0, &t));
	EXPECT_TRUE(parser.CheckTokenType(TOKEN_NAME, 0, &t));
	EXPECT_STREQ("a", t.Text());
	// Any number of tokens go back, the last one first.
	axToken x, y;
	x = "x";
	y = "y";
	parser.UnreadToken(&x);
	parser.UnreadToken(&y);
	EXPECT_EQ("y x }", TokenStream(parser));
}

// The line readers stop before the first token of the next line and leave it unread.
TEST_F(ParserRead, LinesAndSkipping) {
	Load("a b\nc d\ne");
	axToken t;
	EXPECT_TRUE(parser.ReadTokenOnLine(&t));
	EXPECT_TRUE(parser.ReadTokenOnLine(&t));
	EXPECT_FALSE(parser.ReadTokenOnLine(&t));
	// Both tokens of the line are already read, so this succeeds without taking anything and "c"
	// still follows.
	EXPECT_TRUE(parser.SkipRestOfLine());
	EXPECT_EQ("c", Next());
	axStr rest;
	EXPECT_STREQ("d", parser.ParseRestOfLine(rest));
	// With the line used up the result is empty, not "e", and asking again does no harm to the
	// next line.
	EXPECT_STREQ("", parser.ParseRestOfLine(rest));
	EXPECT_EQ("e", Next());

	Load("name { a } b");
	// The first token is taken whether or not it is a brace. "name" opens nothing, so the skip
	// ends there and "{" is next.
	EXPECT_TRUE(parser.SkipBracedSection());
	EXPECT_EQ("{", Next());
	Load("{ a { b } } c");
	EXPECT_TRUE(parser.SkipBracedSection());
	EXPECT_EQ("c", Next());
	Load("{ a");
	// The end of the text with a brace still open counts as a failure.
	EXPECT_FALSE(parser.SkipBracedSection());
	Load("a b c");
	// The matching token is taken too, so a second search starts at "c" and finds no further "b".
	EXPECT_TRUE(parser.SkipUntilString("b"));
	EXPECT_FALSE(parser.SkipUntilString("b"));
}

// Values are cut toward zero: 1.7 gives 1 and "- 1.7" gives -1, the sign being a token of its own.
// A token of the wrong kind gives 0 and a message.
TEST_F(ParserRead, Numbers) {
	Load("#define N 12\nN 1.7 - 1.7 - 3 \"s\" 0.5 2 x -");
	EXPECT_EQ(12, parser.ParseInt());
	EXPECT_EQ(1, parser.ParseInt());
	EXPECT_EQ(-1, parser.ParseInt());
	EXPECT_EQ(-3.0f, parser.ParseFloat());
	EXPECT_EQ(0, parser.ParseInt());
	// A boolean goes by the integer value, so 0.5 is false and 2 is true, without a message for
	// either.
	EXPECT_FALSE(parser.ParseBool());
	EXPECT_TRUE(parser.ParseBool());
	EXPECT_EQ(0.0f, parser.ParseFloat());
	// A "-" with nothing behind it, and then the end of the text, give zero or false. These last
	// three calls leave four messages.
	EXPECT_EQ(0.0f, parser.ParseFloat());
	EXPECT_EQ(0, parser.ParseInt());
	EXPECT_FALSE(parser.ParseBool());
	EXPECT_EQ((std::vector<std::string>{
				  "file read, line 2: expected integer but found '1.7'",
				  "file read, line 2: expected integer value, found 's'",
				  "file read, line 2: expected float value, found 'x'",
				  "file read, line 2: couldn't read expected token",
				  "file read, line 2: couldn't read expected integer",
				  "file read, line 2: couldn't read expected token",
				  "file read, line 2: couldn't read expected boolean",
			  }),
			  common->warnings);

	float m[6] = {};
	Load("( ( 1 2 3 ) ( 4 5 6 ) ) ( ( ( 1 ) ) ) ( 1 ]");
	// There is one level of parentheses per dimension, and the values are stored row after row: 2
	// rows of 3 fill m[0] to m[5].
	EXPECT_TRUE(parser.Parse2DMatrix(2, 3, m));
	EXPECT_EQ((std::vector<float>{ 1, 2, 3, 4, 5, 6 }), std::vector<float>(m, m + 6));
	EXPECT_TRUE(parser.Parse3DMatrix(1, 1, 1, m));
	// The "]" where ")" is expected fails the matrix although its one value was read.
	EXPECT_FALSE(parser.Parse1DMatrix(1, m));
}

// The rebuilt form puts the section together from tokens: a blank after each one, quotes put back
// around strings, and "\r\n" with tabs for a new line. The exact form keeps the text but replaces
// the blanks at the start of a line by its own indent.
TEST_F(ParserRead, BracedSections) {
	Load("{ a\n{ \"b c\"\nd\n}\n}");
	axStr out;
	EXPECT_STREQ("{a \r\n{ \"b c\" \r\n\td \r\n} \r\n} ", parser.ParseBracedSection(out, 0));
	Load("{ a }");
	EXPECT_STREQ("{a } ", parser.ParseBracedSection(out));
	Load("{\n  a\n}");
	EXPECT_STREQ("{\na\n}", parser.ParseBracedSectionExact(out, 0));
	Load("{ a");
	// A section that never closes still returns what was read, along with one warning.
	EXPECT_STREQ("{a ", parser.ParseBracedSection(out));
	EXPECT_EQ(std::vector<std::string>{ "file read, line 1: missing closing brace" }, common->warnings);
}

// A section nested 100 deep, one brace and one name to a line: the lines
// below the 64th level keep 64 tabs, in both forms.
TEST_F(ParserRead, BracedSectionsIndentAtMost64Tabs) {
	// This local text hides the fixture's member. It is needed for two loads, and Load copies it
	// into the member each time.
	std::string text;
	for (int i = 0; i < 100; i++) {
		text += "{ a\n";
	}
	for (int i = 0; i < 100; i++) {
		text += "}\n";
	}
	axStr out;
	Load(text);
	// Copied out at once, because the exact form below writes into the same axStr.
	const std::string rebuilt = parser.ParseBracedSection(out, 0);
	// The rebuilt form counts the tabs before the line's own brace, one less
	// for a closing one.
	auto tabs = [](int count) { return std::string(static_cast<size_t>(std::min(std::max(count, 0), 64)), '\t'); };
	std::string expected = "{a ";
	// The line at depth 1 has no tab yet and the one at depth 65 is the first with 64. From there
	// to depth 99 the indent no longer grows.
	for (int depth = 1; depth < 100; depth++) {
		expected += "\r\n" + tabs(depth - 1) + "{ a ";
	}
	for (int depth = 99; depth >= 0; depth--) {
		expected += "\r\n" + tabs(depth - 1) + "} ";
	}
	EXPECT_EQ(expected, rebuilt);

	Load(text);
	const std::string exact = parser.ParseBracedSectionExact(out, 0);
	expected = "{ a";
	for (int depth = 1; depth < 100; depth++) {
		expected += "\n" + tabs(depth) + "{ a";
	}
	// In the exact form an opening brace counts itself in and a closing one counts itself out
	// before the line is indented. The first closing line stands at 98, cut to 64, and the last at
	// -1, which becomes no tab.
	for (int depth = 98; depth >= -1; depth--) {
		expected += "\n" + tabs(depth) + "}";
	}
	EXPECT_EQ(expected, exact);
	EXPECT_TRUE(common->warnings.empty());
}

// A megabyte line of short words apart by control bytes after a backslash
// comes back whole, its words one blank apart, and the next line stays.
TEST_F(ParserRead, RestOfAMegabyteLine) {
	std::string text = "\\";
	std::string expected = "\\";
	// The backslash is 1 byte and each turn adds 3, so the loop stops at exactly 1048576 bytes
	// after 349525 words.
	while (text.size() < (1u << 20)) {
		text += "ab\x01";
		expected += " ab";
	}
	Load(text + "\nnext");
	axStr rest;
	EXPECT_EQ(expected, parser.ParseRestOfLine(rest));
	EXPECT_EQ("next", Next());
}

// The region runs from the marker to the last token taken, with the blanks and line breaks between
// its tokens kept as they are in the text.
TEST_F(ParserRead, TextSinceTheMarker) {
	Load("one  two\nthree four five");
	EXPECT_EQ("one", Next());
	parser.ResetMarker();
	EXPECT_EQ("two", Next());
	EXPECT_EQ("three", Next());
	EXPECT_EQ("four", Next());
	axToken ahead;
	ASSERT_TRUE(parser.ReadToken(&ahead));
	// "five" has been read from the source but is given back, so the region must end behind
	// "four".
	parser.UnreadToken(&ahead);
	// The old content shows that the raw form replaces the string, while the clean form further
	// down adds to it.
	axStr raw("replaced");
	parser.GetTextSinceMarker(raw, false);
	EXPECT_STREQ("two\nthree four", raw.Text());

	// A token pushed back before the reset does not start the region.
	Load("a b c");
	axToken a;
	ASSERT_TRUE(parser.ReadToken(&a));
	parser.UnreadToken(&a);
	parser.ResetMarker();
	EXPECT_EQ("a", Next());
	EXPECT_EQ("b", Next());
	parser.GetTextSinceMarker(raw, false);
	EXPECT_STREQ("b", raw.Text());

	// The clean form appends the texts of the tokens, run again through a
	// parser that has none of this one's defines.
	Load("#define X 1\nstart \"q s\" X end");
	EXPECT_EQ("start", Next());
	parser.ResetMarker();
	EXPECT_EQ("q s", Next());
	EXPECT_EQ("1", Next());
	axStr clean("> ");
	parser.GetTextSinceMarker(clean, true);
	// The raw region is "q s" in quotes, a blank and X. The clean form drops the quotes and the
	// blank, and X stays a name instead of becoming 1.
	EXPECT_STREQ("> q sX", clean.Text());
}

TEST_F(ParserRead, TheMarkerNeverWritesIntoTheText) {
	// An unterminated, read-only buffer: a write or a read past it shows
	// under the address sanitizer.
	const std::string source = "alpha beta gamma";
	// The vector holds just the 16 characters, without the zero that a std::string keeps behind
	// its text.
	std::vector<char> exact(source.begin(), source.end());
	axParser own;
	ASSERT_TRUE(own.loadMemory(exact.data(), static_cast<int>(exact.size()), "exact"));
	axToken t;
	while (own.ReadToken(&t)) {
	}
	axStr all;
	// ResetMarker was not called, so the region starts at the beginning of the text.
	own.GetTextSinceMarker(all, false);
	EXPECT_EQ(source, all.Text());
	own.GetTextSinceMarker(all, true);
	// The string still holds the raw result, so the three words follow it without blanks.
	EXPECT_EQ(source + "alphabetagamma", all.Text());
	EXPECT_EQ(source, std::string(exact.begin(), exact.end()));
}

// The parser's settings are seen through their effects: the include folder through the path in an
// error message, the punctuation table through lookups and a read.
TEST_F(ParserRead, SettersAndQueries) {
	axMemoryFileSystem fs;
	// A slash is added unless the folder already ends in a slash or a backslash. The empty folder
	// gets one too, which gives "/x.h".
	const char *folders[][2] = { { "inc", "inc/x.h" }, { "inc\\", "inc\\x.h" }, { "inc/", "inc/x.h" }, { "", "/x.h" } };
	for (const auto &folder : folders) {
		SCOPED_TRACE(folder[0]);
		Load("#include \"x.h\"");
		parser.SetIncludeFolder(folder[0]);
		// The file system holds no files, so the include fails and the message shows the path that
		// was tried.
		EXPECT_EQ("<none>", Next());
		ASSERT_EQ(1u, common->warnings.size());
		EXPECT_EQ(std::string("file read, line 1: file '") + folder[1] + "' not found", common->warnings[0]);
	}

	Load("a  b");
	axStr space;
	EXPECT_EQ("a", Next());
	EXPECT_EQ("b", Next());
	// The result is the length of the blanks before the token read last, here the two in front of
	// "b".
	EXPECT_EQ(2, parser.GetLastWhiteSpace(space));
	EXPECT_STREQ("  ", space.Text());
	EXPECT_STREQ("(", parser.GetPunctuationFromId(P_PARENTHESESOPEN));
	EXPECT_EQ(P_LOGIC_AND, parser.GetPunctuationId("&&"));
	EXPECT_STREQ("unknown punctuation", parser.GetPunctuationFromId(1000));

	// The row with nullptr ends the table. Being static, it still exists when the fixture's parser
	// is destroyed after the test body.
	static const axPunctuation table[] = { { "<>", 1 }, { "<", 2 }, { nullptr, 0 } };
	parser.SetPunctuations(table);
	EXPECT_STREQ("<>", parser.GetPunctuationFromId(1));
	EXPECT_EQ(2, parser.GetPunctuationId("<"));
	// The new table replaces the default one for lookups, so "(" is unknown and gives 0.
	EXPECT_EQ(0, parser.GetPunctuationId("("));
	// The table applies to the sources opened afterwards.
	Load("<> <");
	axToken t;
	ASSERT_TRUE(parser.ReadToken(&t));
	EXPECT_EQ(1, t.subtype);
	parser.SetPunctuations(nullptr);

	axParser idle;
	// Without a source these queries give 0 and an empty name instead of a fatal error.
	EXPECT_EQ(0, idle.GetLastWhiteSpace(space));
	EXPECT_STREQ("", idle.GetFileName());
}

}
