// The parser's defines: expansion, limits, recursion, the expansion budget and builtins.
#include "lib/text/Parser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lib/core/Exception.h"
#include "tests/lib/text/TokenStream.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Covers how a use is replaced. Arguments are expanded before # is applied, so F(A) with A defined
// as 5 gives "5", where standard C gives "A". Stringizing joins tokens without spaces: a + b
// becomes "a+b". Commas inside nested parentheses don't split arguments, and a space before the
// parenthesis, as in P (x), makes a define without parameters. A ## that arrives in an argument
// also merges, so H(x ## y) gives xy, while one with nothing after it stays a token.
TEST(ParserDefine, Expansion) {
	// Each case holds the source, the expected tokens joined by spaces, and the expected messages
	// in order. Apart from the case that uses | as a token, a | marks where a report interrupted
	// reading and more tokens followed. Too few or too many arguments are only reported and the
	// expansion goes on, but a failed merge drops the result: C(x,1.5) y leaves just y.
	const axPreprocessCase cases[] = {
		{ "#define E\na E b", "a b", {} },
		{ "#define P (x) x\nP", "( x ) x", {} },
		{ "#define N() body\nN() N", "body ( ) body", {} },
		{ "#define A 1\n#define F(x, y) x + y * A\nF(2, 3)", "2 + 3 * 1", {} },
		{ "#define F(a,b) [a|b]\nF((1,2),\n3)", "[ ( 1 , 2 ) | 3 ]", {} },
		{ "#define S(a) #a\nS(\n#define X\n)", "\"#defineX\"", {} },
		{ "#define A 5\n#define F(x) #x\nF(A)", "\"5\"", {} },
		{ "#define R F(R)\n#define F(x) #x\nR", "\"R\"", { "file test, line 1: recursive define (removed recursion)" } },
		{ "#define S(x) #x\nS(a + b)", "\"a+b\"", {} },
		{ "#define S(x) #x\nS() x", "\"\" x", { "file test, line 2: too few define parameters" } },
		{ "#define T(x) # 1 x\nT(2)", "1 2", { "file test, line 2: stringizing operator without define parameter" } },
		{ "#define C(a,b) a##b\nC(x,y) C(x,1) C(1,2) C(07,1) C(1.5,2) C(\"s\",\"t\")", "xy x1 12 071 1.52 \"st\"", {} },
		{ "#define J(a,b,c) a##b##c\nJ(x,y,z) J(p,,q)", "xyz",
		  { "file test, line 2: too many comma's", "file test, line 2: can't merge 'p' with '##'" } },
		{ "#define G(a) x a\nG(##)", "x ##", {} },
		{ "#define H(a) a\nH(x ## y)", "xy", {} },
		{ "#define A 1\n#define A 2\nA", "2", { "file test, line 2: redefinition of 'A'" } },
		{ "#define F(a) a\nF(1,2,3)", "1",
		  { "file test, line 2: too many define parameters" } },
		{ "#define F(a,b) a b\nF(1) F(1,)", "1 1",
		  { "file test, line 2: too few define parameters", "file test, line 2: too few define parameters" } },
		{ "#define F(a,b) a b\nF(,1)", "1", { "file test, line 2: too many comma's" } },
		{ "#define F(a) a\nF x", "| x", { "file test, line 2: define 'F' missing parameters" } },
		{ "#define F(a) a\nF", "", { "file test, line 2: define 'F' missing parameters" } },
		{ "#define F(a) a\nF(1", "", { "file test, line 2: define 'F' incomplete" } },
		{ "#define", "", { "file test, line 1: #define without name" } },
		{ "#define 5 x", "| 5 x", { "file test, line 1: expected name after #define, found '5'" } },
		{ "#define F(", "", { "file test, line 1: expected define parameter" } },
		{ "#define F(1) x", "| ) x", { "file test, line 1: invalid define parameter" } },
		{ "#define F(a", "", { "file test, line 1: define parameters not terminated" } },
		{ "#define F(a b) x", "| ) x", { "file test, line 1: define not terminated" } },
		{ "#define F(a, a) x", "| ) x", { "file test, line 1: two the same define parameters" } },
		// The line reader has already met the next line; the define stays as built.
		{ "#define F(a) ## a\nF(1)", "| ## 1", { "file test, line 2: define with misplaced ##" } },
		{ "#define C(a,b) a##b\nC(0x1,2)", "", { "file test, line 2: can't merge '0x1' with '2'" } },
		{ "#define C(a,b) a##b\nC(x,1.5) y", "| y", { "file test, line 2: can't merge 'x' with '1.5'" } },
		{ "#define C(a,b) a##b\nC(1,x) y", "| y", { "file test, line 2: can't merge '1' with 'x'" } },
		{ "#define C(a,b) a##b\nC(+,x) y", "| y", { "file test, line 2: can't merge '+' with 'x'" } },
		{ "#define C(a,b) a##b\nC(0b1,1) y", "| y", { "file test, line 2: can't merge '0b1' with '1'" } },
		{ "#define C(a,b) a##b\nC(1.5,2.5) y", "| y", { "file test, line 2: can't merge '1.5' with '2.5'" } },
		// A directive inside the parameter list could free the define being read.
		{ "#define A(#undef A a", "| undef a", { "file test, line 1: directive inside the parameters of define 'A'" } },
		{ "#define A(#define A(x) x\nA", "| define ( x ) x",
		  { "file test, line 1: directive inside the parameters of define 'A'" } },
	};
	ExpectPreprocessed(cases);
}

TEST(ParserDefine, ExpandedTokensKeepTheUseLine) {
	const char *text = "#define F(x) a x\n\n\nF(\nb)";
	axParser parser(text, static_cast<int>(std::strlen(text)), "test");
	axToken a, b;
	ASSERT_TRUE(parser.ReadToken(&a));
	ASSERT_TRUE(parser.ReadToken(&b));
	EXPECT_STREQ("a", a.Text());
	EXPECT_EQ(4, a.line);
	EXPECT_EQ(3, a.linesCrossed);
	// An argument token keeps its own line.
	EXPECT_STREQ("b", b.Text());
	EXPECT_EQ(5, b.line);
}

TEST(ParserDefine, ParameterAndArgumentLimits) {
	std::string params, args, commas;
	for (int i = 0; i < 129; i++) {
		params += (i ? ",p" : "p") + std::to_string(i);
		args += i ? ",1" : "1";
	}
	const axPreprocessed many = PreprocessReporting("#define F(" + params + ") p0\nF(" + args + ")");
	EXPECT_EQ((std::vector<std::string>{ "file test, line 2: define with more than 128 parameters" }), many.messages);

	// Here the define takes a single parameter and the use supplies 129 arguments: 128 times "x,"
	// and a final y. Just the last message is compared, so reports raised earlier in the list
	// don't matter.
	for (int i = 0; i < 128; i++) {
		commas += "x,";
	}
	const axPreprocessed tooMany = PreprocessReporting("#define G(a) a\nG(" + commas + "y)");
	ASSERT_FALSE(tooMany.messages.empty());
	EXPECT_EQ("file test, line 2: define 'G' with too many parameters", tooMany.messages.back());
}

TEST(ParserDefine, RecursionEndsWithAnError) {
	// Three shapes of endless expansion: two plain defines naming each other, two defines with
	// parameters calling each other, and a define that comes back through another's body as well
	// as its argument.
	const char *cases[] = {
		"#define A B\n#define B A\nA",
		"#define F(x) G(x)\n#define G(x) F(x)\nF(1)",
		"#define A B(A)\n#define B(x) A x\nA",
	};
	for (const char *text : cases) {
		SCOPED_TRACE(text);
		axCommonRecording common;
		axParser parser(text, static_cast<int>(std::strlen(text)), "test");
		axToken token;
		// This parser is built without LEXER_ERRORS_AS_WARNINGS, so the nesting limit has to
		// surface as an exception out of ReadToken. Without a limit the loop would have no end to
		// reach.
		EXPECT_THROW(
			{
				while (parser.ReadToken(&token)) {
				}
			},
			axException);
		ASSERT_EQ(1u, common->errors.size());
		EXPECT_NE(std::string::npos, common->errors[0].find("nested too deeply"));
	}
	// Uses nested in arguments are bounded too, without deep recursion.
	std::string deep = "#define F(x) x\n";
	// Writes 5000 uses of F, each inside the argument of the one before, closed by as many
	// parentheses. The text is finite and not recursive, so it is the limit on nested arguments
	// that must stop it.
	for (int i = 0; i < 5000; i++) {
		deep += "F(";
	}
	deep += "1";
	deep += std::string(5000, ')');
	const axPreprocessed nested = PreprocessReporting(deep);
	ASSERT_FALSE(nested.messages.empty());
	EXPECT_EQ("file test, line 2: define 'F' nested too deeply", nested.messages[0]);
	// A chain well inside the limits expands.
	EXPECT_EQ("1", Preprocess("#define F(x) x\nF(F(F(F(1))))"));
}

// Expansions that double at each step stop at the source's token budget
// with an error, however deep the text asks for.
TEST(ParserDefine, DoublingExpansionsEndAtTheBudget) {
	// Each T doubles its argument, so thirty nested uses ask for 2^30 tokens from a very short
	// text.
	std::string argument = "#define T(x) x x\n";
	for (int i = 0; i < 30; i++) {
		argument += "T(";
	}
	argument += "1" + std::string(30, ')');
	std::string chain = "#define D0 x\n";
	for (int i = 1; i <= 30; i++) {
		chain += "#define D" + std::to_string(i) + " D" + std::to_string(i - 1) + " D" + std::to_string(i - 1) + "\n";
	}
	chain += "D30";
	const std::string past = " takes the source past " + std::to_string(axParser::MAX_ADDED_TOKENS) + " added tokens";
	// The limit in the message follows MAX_ADDED_TOKENS, but the name D2 is written out. It is the
	// define being expanded when the budget runs out, so a change to the constant or to the order
	// of expansion can call for another name here.
	const struct {
		std::string text;
		std::string message;
	} cases[] = { { argument, "file test, line 2: define 'T'" + past }, { chain, "file test, line 32: define 'D2'" + past } };
	for (const auto &c : cases) {
		const axPreprocessed result = PreprocessReporting(c.text);
		ASSERT_FALSE(result.messages.empty());
		EXPECT_EQ(c.message, result.messages[0]);
	}
	// Below the budget the doubling is exact.
	std::string ten = "#define T(x) x x\n";
	for (int i = 0; i < 10; i++) {
		ten += "T(";
	}
	ten += "1" + std::string(10, ')');
	const axPreprocessed expanded = PreprocessReporting(ten);
	EXPECT_TRUE(expanded.messages.empty());
	// Ten doublings give 2^10 = 1024 tokens of one character. With the 1023 spaces between them
	// the stream is 2047 characters long.
	EXPECT_EQ(2047u, expanded.stream.size());
}

TEST(ParserDefine, Builtins) {
	axCommonRecording common;
	const char *text = "\n\n\n\n\n\n__LINE__ __FILE__ __DATE__ , __TIME__ __STDC__ end\n"
					   "#undef __LINE__\n__LINE__\n#define __FILE__ x";
	axParser parser(text, static_cast<int>(std::strlen(text)), "built.txt", LEXER_ERRORS_AS_WARNINGS);
	parser.RegisterBuiltins();
	axToken t;
	ASSERT_TRUE(parser.ReadToken(&t));
	EXPECT_STREQ("7", t.Text());
	EXPECT_EQ(TOKEN_NUMBER, t.type);
	EXPECT_EQ(0x10003, t.subtype);
	EXPECT_EQ(7, t.IntValue());
	EXPECT_EQ(7.0, t.FloatValue());
	ASSERT_TRUE(parser.ReadToken(&t));
	EXPECT_STREQ("built.txt", t.Text());
	EXPECT_EQ(TOKEN_NAME, t.type);
	// Reads __DATE__ and then __TIME__, with the comma between them taken at the end of the first
	// pass. Their values change with the clock, so only the form is checked: the quotes belong to
	// the token's text, and the subtype equals the length with both quotes counted.
	for (int i = 0; i < 2; i++) {
		ASSERT_TRUE(parser.ReadToken(&t));
		EXPECT_EQ(TOKEN_STRING, t.type);
		ASSERT_GE(t.Length(), 2);
		EXPECT_EQ('"', t[0]);
		EXPECT_EQ('"', t[t.Length() - 1]);
		EXPECT_EQ(t.Length(), t.subtype);
		if (i == 0) {
			ASSERT_TRUE(parser.ReadToken(&t));
			EXPECT_STREQ(",", t.Text());
		}
	}
	// __STDC__ yields a warning but no token, so the next one read is already "end".
	ASSERT_TRUE(parser.ReadToken(&t));
	EXPECT_STREQ("end", t.Text());
	// The refused #undef left the builtin working: it now gives 9, its own line.
	ASSERT_TRUE(parser.ReadToken(&t));
	EXPECT_STREQ("9", t.Text());
	EXPECT_FALSE(parser.ReadToken(&t));
	// The first message ends with a newline and the other two don't; the comparison is exact, so
	// this difference matters.
	EXPECT_EQ((std::vector<std::string>{ "file built.txt, line 7: __STDC__ not supported\n",
										  "file built.txt, line 8: can't undef '__LINE__'",
										  "file built.txt, line 10: can't redefine '__FILE__'" }),
			  common->warnings);
}

TEST(ParserDefine, DefineRecords) {
	// Pins the hash of two names, so a change to the hash function shows up here.
	EXPECT_EQ(1584, axParser::DefineHash("A"));
	EXPECT_EQ(802, axParser::DefineHash("__LINE__"));

	parserDefine_t *define = axParser::DefineFromText("MAX(a, b) a > b ? a : b");
	ASSERT_NE(nullptr, define);
	EXPECT_STREQ("MAX", define->name);
	// The name lies directly behind the struct in the same block of memory, so it lives and is
	// freed with the define.
	EXPECT_EQ(reinterpret_cast<char *>(define + 1), define->name);
	EXPECT_EQ(2, define->numparms);
	std::string body;
	// The body is a list linked through next. Its tokens keep no line count and no pointer to
	// white space, so they hold nothing that refers back to the text they were read from.
	for (const axToken *t = define->body; t; t = t->next) {
		body += t->Text();
		EXPECT_EQ(0, t->linesCrossed);
		EXPECT_EQ(nullptr, t->whiteSpaceStart);
	}
	EXPECT_EQ("a>b?a:b", body);

	// The copy has its own body tokens, which is why both defines are deleted separately below.
	parserDefine_t *copy = axParser::DuplicateDefine(define);
	EXPECT_NE(define->body, copy->body);
	EXPECT_EQ(2, copy->numparms);
	parserDefine_t *other = axParser::DefineFromText("MIN 0");
	other->next = copy;
	EXPECT_EQ(copy, axParser::FindDefineInList(other, "MAX"));
	EXPECT_EQ(other, axParser::FindDefineInList(other, "MIN"));
	EXPECT_EQ(nullptr, axParser::FindDefineInList(other, "MID"));
	// Frees just this one define and doesn't follow next: copy was linked behind it and is still
	// used afterwards.
	axParser::DeleteDefine(other);
	{
		axCommonRecording common;
		axParser::DumpDefine(copy);
		EXPECT_EQ("define->name = MAX\ndefine->flags = 0\ndefine->builtin = 0\ndefine->numparms = 2\n", common->printed);
	}
	axParser::DeleteDefine(copy);
	axParser::DeleteDefine(define);

	axParser parser("a", 1, "test");
	EXPECT_EQ(nullptr, parser.DuplicateFirstDefine());
	ASSERT_TRUE(parser.AddDefine("ONE 1"));
	// The caller gets a copy and must delete it; the parser's own ONE is separate. With no defines
	// the call above gives null.
	parserDefine_t *first = parser.DuplicateFirstDefine();
	ASSERT_NE(nullptr, first);
	EXPECT_STREQ("ONE", first->name);
	axParser::DeleteDefine(first);

	// A parser that has no source loaded refuses to add a define.
	axParser empty;
	EXPECT_FALSE(empty.AddDefine("TWO 2"));
}

TEST(ParserDefine, DefinesFromBadText) {
	axCommonRecording common;
	EXPECT_THROW(axParser::DefineFromText(""), axException);
	EXPECT_THROW(axParser::DefineFromText("(x) y"), axException);
	// Both calls report to the one recorder, in order. The text is read as if it followed #define,
	// so the messages speak of that directive, and the source is named *defineString.
	EXPECT_EQ((std::vector<std::string>{ "file *defineString, line 1: #define without name",
										  "file *defineString, line 1: expected name after #define, found '('" }),
			  common->errors);
}

}
