// The lexer's reading helpers: expected tokens, lines, skipping, numbers, matrices and sections.
#include "lib/text/Lexer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/RecordingCommon.h"

namespace {

// A lexer over a text of the test, its errors coming as warnings.
class LexerRead : public testing::Test {
protected:
	// Declared ahead of the lexer, so it is built first and destroyed last, and is there for
	// whatever the lexer reports.
	axCommonRecording common;
	std::string text;
	axLexer lex{ LEXER_ERRORS_AS_WARNINGS };

	// Points the lexer at a new text. FreeSource has to come first, because loading into a lexer
	// that still holds a text is an error. The text is kept in the member, so the bytes handed
	// over outlive this call. The flags replace those of the load before, and clearing the
	// recorder makes a list of warnings start at the latest Load.
	void Load(const char *newText, int flags = 0) {
		text = newText;
		lex.FreeSource();
		lex.SetFlags(LEXER_ERRORS_AS_WARNINGS | flags);
		ASSERT_TRUE(lex.LoadMemory(text.data(), static_cast<int>(text.size()), "read"));
		common->Clear();
	}
	std::string Next() {
		axToken t;
		return lex.ReadToken(&t) ? t.Text() : "<none>";
	}
};

TEST_F(LexerRead, ExpectAndCheck) {
	Load("{ a");
	// A check that misses leaves the token in place, so "{" is still the next one read.
	EXPECT_FALSE(lex.CheckTokenString("}"));
	axToken t;
	ASSERT_TRUE(lex.ReadToken(&t));
	EXPECT_STREQ("{", t.Text());
	EXPECT_EQ(1, t.line);
	EXPECT_EQ(0, t.linesCrossed);
	EXPECT_TRUE(lex.CheckTokenString("a"));
	EXPECT_FALSE(lex.CheckTokenString("a"));

	// An Expect call uses up the token even when it fails, so each call meets the next one: 'z'
	// takes y, the string check takes 5, and the unsigned hex check takes 0x10, which leaves 0x20
	// for the plain hex check.
	Load("x y 5 0x10 0x20 ( { name");
	EXPECT_TRUE(lex.ExpectTokenString("x"));
	EXPECT_FALSE(lex.ExpectTokenString("z"));
	EXPECT_FALSE(lex.ExpectTokenType(TOKEN_STRING, 0, &t));
	EXPECT_FALSE(lex.ExpectTokenType(TOKEN_NUMBER, NUMBER_HEX | NUMBER_UNSIGNED, &t));
	EXPECT_TRUE(lex.ExpectTokenType(TOKEN_NUMBER, NUMBER_HEX, &t));
	EXPECT_TRUE(lex.ExpectTokenType(TOKEN_PUNCTUATION, P_PARENTHESESOPEN, &t));
	// The same call fails in two ways. "{" has the right type but the wrong subtype, so the
	// message names "("; "name" is no punctuation, so the message names the type.
	EXPECT_FALSE(lex.ExpectTokenType(TOKEN_PUNCTUATION, P_PARENTHESESOPEN, &t));
	EXPECT_FALSE(lex.ExpectTokenType(TOKEN_PUNCTUATION, P_PARENTHESESOPEN, &t));
	EXPECT_FALSE(lex.ExpectTokenString("more"));
	EXPECT_FALSE(lex.ExpectAnyToken(&t));
	EXPECT_FALSE(lex.ExpectTokenType(TOKEN_NAME, 0, &t));
	EXPECT_EQ((std::vector<std::string>{
				  "file read, line 1: expected 'z' but found 'y'",
				  "file read, line 1: expected a string but found '5'",
				  "file read, line 1: expected hex unsigned but found '0x10'",
				  "file read, line 1: expected '(' but found '{'",
				  "file read, line 1: expected a punctuation but found 'name'",
				  "file read, line 1: couldn't find expected 'more'",
				  "file read, line 1: couldn't read expected token",
				  "file read, line 1: couldn't read expected token",
			  }),
			  common->warnings);
	common->Clear();

	Load("1.5 - 7 a");
	EXPECT_FALSE(lex.ExpectTokenType(TOKEN_NUMBER, NUMBER_INTEGER, &t));
	EXPECT_FALSE(lex.ExpectTokenType(TOKEN_PUNCTUATION, -1, &t));
	// The flags asked for must be present together, and 7 is merely decimal. The message names
	// hex, long and float but leaves decimal out.
	EXPECT_FALSE(lex.ExpectTokenType(TOKEN_NUMBER, NUMBER_DECIMAL | NUMBER_HEX | NUMBER_LONG | NUMBER_FLOAT, &t));
	EXPECT_FALSE(lex.ExpectTokenType(99, 0, &t));
	EXPECT_EQ((std::vector<std::string>{
				  "file read, line 1: expected integer but found '1.5'",
				  "file read, line 1: BUG: wrong punctuation subtype",
				  "file read, line 1: expected hex long float but found '7'",
				  "file read, line 1: expected a unknown type but found 'a'",
			  }),
			  common->warnings);

	Load("a 1 b");
	EXPECT_FALSE(lex.CheckTokenType(TOKEN_NUMBER, 0, &t));
	EXPECT_TRUE(lex.CheckTokenType(TOKEN_NAME, 0, &t));
	// Peeking leaves the token unread whether it matches or not, so "1" is peeked at three times
	// and still comes from Next.
	EXPECT_TRUE(lex.PeekTokenString("1"));
	EXPECT_FALSE(lex.PeekTokenString("b"));
	EXPECT_TRUE(lex.PeekTokenType(TOKEN_NUMBER, &t));
	EXPECT_STREQ("1", t.Text());
	EXPECT_EQ("1", Next());
}

TEST_F(LexerRead, PushedBackTokensAreRefusedAgain) {
	Load("a b");
	axToken t;
	ASSERT_TRUE(lex.ReadToken(&t));
	lex.unreadToken(&t);
	// A refused token must stay pending even if it was pushed back already: after two misses "a"
	// comes once, then "b".
	EXPECT_FALSE(lex.CheckTokenString("x"));
	EXPECT_FALSE(lex.CheckTokenString("y"));
	EXPECT_EQ("a", Next());
	EXPECT_EQ("b", Next());
}

TEST_F(LexerRead, TokensOnTheLine) {
	Load("a b\nc");
	axToken t;
	EXPECT_TRUE(lex.ReadTokenOnLine(&t));
	EXPECT_TRUE(lex.ReadTokenOnLine(&t));
	EXPECT_STREQ("b", t.Text());
	// The next token is on another line, so the read fails, empties the token and leaves "c" for
	// the next read.
	EXPECT_FALSE(lex.ReadTokenOnLine(&t));
	EXPECT_STREQ("", t.Text());
	EXPECT_EQ("c", Next());

	Load("a b c\nd e\nf");
	axStr rest;
	EXPECT_EQ("a", Next());
	// The tokens left on the line are joined with single spaces, and the first token of the next
	// line stays unread.
	EXPECT_STREQ("b c", lex.ParseRestOfLine(rest));
	EXPECT_EQ("d", Next());
	EXPECT_TRUE(lex.SkipRestOfLine());
	// At the start of a line nothing is consumed.
	EXPECT_TRUE(lex.SkipRestOfLine());
	EXPECT_EQ("f", Next());
	EXPECT_FALSE(lex.SkipRestOfLine());

	Load("a\n b");
	EXPECT_EQ("a", Next());
	EXPECT_TRUE(lex.SkipRestOfLine());
	EXPECT_EQ("b", Next());

	// Unlike ParseRestOfLine this works on characters: both tabs become a space each and are not
	// merged, and the blank before the newline is trimmed off.
	Load("x a\t\tb \ny", 0);
	EXPECT_EQ("x", Next());
	axStr line("kept ");
	// Appended to what the string held, then trimmed as a whole.
	EXPECT_STREQ("kept  a  b", lex.ReadRestOfLine(line));
	axToken y;
	ASSERT_TRUE(lex.ReadToken(&y));
	// The newline that ended the read still counts as crossed for the token after it.
	EXPECT_EQ(2, y.line);
	EXPECT_EQ(1, y.linesCrossed);
}

TEST_F(LexerRead, Skipping) {
	Load("{ a { b } c } d");
	EXPECT_TRUE(lex.SkipBracedSection());
	EXPECT_EQ("d", Next());
	Load("x y");
	// Without an opening brace the depth is still zero after one token, so just "x" is skipped and
	// the call succeeds.
	EXPECT_TRUE(lex.SkipBracedSection());
	EXPECT_EQ("y", Next());
	Load("a { b } } c");
	EXPECT_EQ("a", Next());
	EXPECT_EQ("{", Next());
	// With false the opening brace counts as read already, so the skip ends at the first "}" that
	// closes it.
	EXPECT_TRUE(lex.SkipBracedSection(false));
	EXPECT_EQ("}", Next());
	Load("{ a");
	EXPECT_FALSE(lex.SkipBracedSection());
	Load("a b c");
	// The string found is used up too. A search without a match runs to the end of the text.
	EXPECT_TRUE(lex.SkipUntilString("b"));
	EXPECT_EQ("c", Next());
	EXPECT_FALSE(lex.SkipUntilString("b"));
}

TEST_F(LexerRead, Numbers) {
	Load("- 5 2.9 \"5\" -2 - x 1 0 0.5");
	// A minus may stand apart from its number. 2.9 is cut to 2, and a quoted "5" is no number: it
	// is used up, warned about and gives 0.
	EXPECT_EQ(-5, lex.ParseInt());
	EXPECT_EQ(2, lex.ParseInt());
	EXPECT_EQ(0, lex.ParseInt());
	EXPECT_EQ(-2, lex.ParseInt());
	EXPECT_EQ(0, lex.ParseInt());
	EXPECT_TRUE(lex.ParseBool());
	EXPECT_FALSE(lex.ParseBool());
	EXPECT_FALSE(lex.ParseBool());
	// At the end of the text ParseBool leaves two warnings, one from the token it expected and one
	// of its own; the ParseInt after it leaves one.
	EXPECT_FALSE(lex.ParseBool());
	EXPECT_EQ(0, lex.ParseInt());
	EXPECT_EQ((std::vector<std::string>{
				  "file read, line 1: expected integer value, found '5'",
				  "file read, line 1: expected a number but found 'x'",
				  "file read, line 1: couldn't read expected token",
				  "file read, line 1: couldn't read expected boolean",
				  "file read, line 1: couldn't read expected integer",
			  }),
			  common->warnings);

	Load("name - 1.5 2 -");
	bool failed = false;
	// The flag is written on success as well, so it goes from true for "name" back to false for
	// -1.5.
	EXPECT_EQ(0.0f, lex.ParseFloat(&failed));
	EXPECT_TRUE(failed);
	EXPECT_EQ(-1.5f, lex.ParseFloat(&failed));
	EXPECT_FALSE(failed);
	EXPECT_EQ(2.0f, lex.ParseFloat());
	// Here the minus is read and the number behind it is missing, hence a different warning from
	// the two calls after it, which find nothing at all.
	EXPECT_EQ(0.0f, lex.ParseFloat(&failed));
	EXPECT_EQ(0.0f, lex.ParseFloat(&failed));
	EXPECT_TRUE(failed);
	EXPECT_EQ(0.0f, lex.ParseFloat());
	EXPECT_EQ((std::vector<std::string>{
				  "file read, line 1: expected float value, found 'name'",
				  "file read, line 1: couldn't read expected token",
				  "file read, line 1: couldn't read expected floating point number",
				  "file read, line 1: couldn't read expected floating point number",
			  }),
			  common->warnings);
}

TEST_F(LexerRead, Matrices) {
	float m[12] = {};
	Load("( 1 2 3 ) ( 1 2 ) ( ( 1 2 ) ( 3 4 ) ) ( ( ( 1 ) ( 2 ) ) ( ( 3 ) ( 4 ) ) ) [");
	EXPECT_TRUE(lex.Parse1DMatrix(3, m));
	EXPECT_EQ((std::vector<float>{ 1, 2, 3 }), std::vector<float>(m, m + 3));
	// The third float reads the ")", and the closing one is looked for after it.
	EXPECT_FALSE(lex.Parse1DMatrix(3, m));
	EXPECT_EQ((std::vector<std::string>{ "file read, line 1: expected float value, found ')'",
										  "file read, line 1: expected ')' but found '('" }),
			  common->warnings);
	common->Clear();
	// The failed parse used up the opening parenthesis of the next matrix, so the rest is loaded
	// afresh.
	Load("( ( 1 2 ) ( 3 4 ) ) ( ( ( 1 ) ( 2 ) ) ( ( 3 ) ( 4 ) ) ) [");
	EXPECT_TRUE(lex.Parse2DMatrix(2, 2, m));
	EXPECT_EQ((std::vector<float>{ 1, 2, 3, 4 }), std::vector<float>(m, m + 4));
	// Two planes of two rows of one value, stored one after another with the last dimension
	// running fastest.
	EXPECT_TRUE(lex.Parse3DMatrix(2, 2, 1, m));
	EXPECT_EQ((std::vector<float>{ 1, 2, 3, 4 }), std::vector<float>(m, m + 4));
	EXPECT_FALSE(lex.Parse1DMatrix(1, m));
	EXPECT_EQ(std::vector<std::string>{ "file read, line 1: expected '(' but found '['" }, common->warnings);
}

TEST_F(LexerRead, BracedSections) {
	Load("{\n  a {\n      b\n  }\n}\nrest");
	axStr out;
	// The lines of the outer block get the given tabs, one more per nesting level.
	EXPECT_STREQ("{\na {\n\tb\n}\n}", lex.ParseBracedSectionExact(out, 0));
	EXPECT_EQ("rest", Next());
	Load("{\n  a {\n      b\n  }\n}");
	EXPECT_STREQ("{\n\ta {\n\t\tb\n\t}\n}", lex.ParseBracedSectionExact(out, 1));

	const char *raw = "{\n  a {\n      b\n  }\n}";
	Load(raw);
	// With -1 the text is copied as it stands, indentation included.
	EXPECT_STREQ(raw, lex.ParseBracedSectionExact(out, -1));

	Load("{ a \"b c\" 'd' }");
	// This form is rebuilt from tokens: strings get their quotes back, literals do not, and a
	// space follows each token but the first brace.
	EXPECT_STREQ("{a \"b c\" d } ", lex.ParseBracedSection(out));
	Load("{ a\n{ b } }");
	// A line break between tokens comes out as "\r\n", whatever the source used.
	EXPECT_STREQ("{a \r\n{ b } } ", lex.ParseBracedSection(out));
	Load("{ a");
	EXPECT_STREQ("{a ", lex.ParseBracedSection(out));
	EXPECT_EQ(std::vector<std::string>{ "file read, line 1: missing closing brace" }, common->warnings);
	Load("x");
	// A failure empties the string, which still held the section before. This call uses up "x", so
	// the next one finds no token and words its warning differently.
	EXPECT_STREQ("", lex.ParseBracedSection(out));
	EXPECT_STREQ("", lex.ParseBracedSectionExact(out));
	EXPECT_EQ((std::vector<std::string>{ "file read, line 1: expected '{' but found 'x'",
										  "file read, line 1: couldn't find expected '{'" }),
			  common->warnings);
	// The copy stops at the end of the text, with the error of the token form.
	Load("{ a { b");
	EXPECT_STREQ("{ a { b", lex.ParseBracedSectionExact(out));
	EXPECT_EQ(std::vector<std::string>{ "file read, line 1: missing closing brace" }, common->warnings);
	// Unbalanced braces over many lines: every line indented to its depth,
	// with at most 64 tabs.
	std::string open(300, '{');
	for (int i = 0; i < 300; i++) {
		open += "\n  1";
	}
	Load(open.c_str());
	const std::string section = lex.ParseBracedSectionExact(out, 0);
	// The first line is 300 braces; each of the 300 lines after it is a newline, 64 tabs and a
	// "1", 66 characters, the two blanks of the source being dropped: 300 + 19800 = 20100.
	EXPECT_EQ(300u + 300u * (1 + 64 + 1), section.size());
	EXPECT_EQ("\n" + std::string(64, '\t') + "1", section.substr(section.size() - 66));
	EXPECT_EQ(std::vector<std::string>{ "file read, line 1: missing closing brace" }, common->warnings);
}

}
