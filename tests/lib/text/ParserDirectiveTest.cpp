// The parser's directives: conditional blocks, evaluation and includes with their limits.
#include "lib/text/Parser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lib/core/Exception.h"
#include "tests/lib/text/TokenStream.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

TEST(ParserDirective, ConditionalBlocks) {
	// Text after the name of an #ifdef is not dropped: "#ifdef D more" passes "more" on as a
	// token. An unclosed #if is reported at the end of the source, but the tokens inside it are
	// still delivered.
	const axPreprocessCase cases[] = {
		{ "#if 0\na\n#define X\n#include \"nothing\"\n#endif\nX", "X", {} },
		{ "#if 0\na\n#else\nb\n#endif", "b", {} },
		// One chain keeps exactly one branch.
		{ "#if 1\na\n#elif 1\nb\n#else\nc\n#endif", "a", {} },
		{ "#if 0\na\n#elif 1\nb\n#elif 1\nc\n#else\nd\n#endif", "b", {} },
		{ "#if 0\na\n#elif 0\nb\n#else\nd\n#endif", "d", {} },
		{ "#if 1\na\n#else\nb\n#endif", "a", {} },
		{ "#if 0\n#if 1\nx\n#endif\n#else\ny\n#endif", "y", {} },
		{ "#if 0\n#if 1\nx\n#else\nz\n#endif\n#endif\nw", "w", {} },
		{ "#define D\n#ifdef D more\na\n#endif\n#ifndef D\nb\n#endif", "more a", {} },
		{ "#ifndef U\na\n#else\nb\n#endif", "a", {} },
		{ "#if 0\n#if UNDEF\n#endif\n#endif\nx", "",
		  { "file test, line 2: can't Evaluate 'UNDEF', not defined", "file test, line 4: misplaced #endif" } },
		{ "#if 1\n#else\n#else\n#endif", "",
		  { "file test, line 3: #else after #else", "file test, line 4: misplaced #endif" } },
		{ "#if 1\n#else\n#elif 1\nx\n#endif\ny", "| 1 x | y",
		  { "file test, line 3: misplaced #elif", "file test, line 5: misplaced #endif" } },
		{ "#else\nx", "| x", { "file test, line 1: misplaced #else" } },
		{ "#endif\nx", "| x", { "file test, line 1: misplaced #endif" } },
		{ "#elif 1\nx", "| 1 x", { "file test, line 1: misplaced #elif" } },
		// The line reader has met the next line when the message is raised.
		{ "#ifdef\nx", "| x", { "file test, line 2: #ifdef without name" } },
		{ "#ifndef 5\nx", "| 5 x", { "file test, line 1: expected name after #ifdef, found '5'" } },
		{ "#if 1\nx", "x", { "file test, line 2: missing #endif" } },
	};
	ExpectPreprocessed(cases);
}

TEST(ParserDirective, OtherDirectives) {
	// What follows a refused directive depends on whether its token was used up: #undef 5 gives
	// the 5 back to the stream, #error 5 swallows it. Undefining an unknown name is silent. In a
	// skipped block an unknown name such as #foo is ignored up to the end of its continued line,
	// but # followed by a number is still reported.
	const axPreprocessCase cases[] = {
		{ "#undef NOTHING\nx", "x", {} },
		{ "#define A 1\n#undef A\nA", "A", {} },
		{ "#undef\nx", "| x", { "file test, line 2: undef without name" } },
		{ "#undef 5\nx", "| 5 x", { "file test, line 1: expected name but found '5'" } },
		{ "#line 10 \"f\"\nx", "x", { "file test, line 1: #line directive not supported" } },
		{ "#pragma once \\\n more\nx", "x", { "file test, line 1: #pragma directive not supported" } },
		{ "#error \"stop\" after\nx", "after x", { "file test, line 1: #error: stop" } },
		{ "#error 5\nx", "| x", { "file test, line 1: #error without string" } },
		{ "#warning \"careful\"\nx", "x", { "file test, line 1: #warning: careful" } },
		{ "#warning\nx", "| x", { "file test, line 2: #warning without string" } },
		{ "#foo\nx", "| x", { "file test, line 1: unknown precompiler directive 'foo'" } },
		{ "#if 0\n#foo a \\\n b\n#endif\nc", "c", {} },
		{ "#if 0\n# 5\n#endif\nc", "| c", { "file test, line 2: unknown precompiler directive '5'" } },
		{ "a #", "a", { "file test, line 1: found '#' without name" } },
		{ "#\ndefine X 1\nX", "| define X 1 X", { "file test, line 2: found '#' at end of line" } },
		{ "#   define X 1\nX", "1", {} },
	};
	ExpectPreprocessed(cases);
}

TEST(ParserDirective, EvaluationDirectives) {
	// A negative result comes back as two tokens, a minus sign and the positive value, so 2 - 5
	// reads as "-" and then "3".
	const char *text = "#eval 2 - 5\n#evalfloat 1 / 3\n$evalint(7 / 2) $evalfloat(-1.5 * 2)\n#evalfloat -0.5";
	axParser parser(text, static_cast<int>(std::strlen(text)), "test");
	axToken t;
	ASSERT_TRUE(parser.ReadToken(&t));
	EXPECT_STREQ("-", t.Text());
	EXPECT_EQ(TOKEN_PUNCTUATION, t.type);
	EXPECT_EQ(P_SUB, t.subtype);
	// The line of the source when the value was pushed: the line reader has met the next line.
	EXPECT_EQ(2, t.line);
	ASSERT_TRUE(parser.ReadToken(&t));
	EXPECT_STREQ("3", t.Text());
	EXPECT_EQ(0x23, t.subtype);
	EXPECT_EQ(3, t.IntValue());
	ASSERT_TRUE(parser.ReadToken(&t));
	// Floating results are written with two decimals, so 1 / 3 becomes the text 0.33.
	EXPECT_STREQ("0.33", t.Text());
	EXPECT_EQ(0xA2, t.subtype);
	ASSERT_TRUE(parser.ReadToken(&t));
	// $evalint divides as integers: 7 / 2 gives 3.
	EXPECT_STREQ("3", t.Text());
	EXPECT_EQ(0x10023, t.subtype);
	EXPECT_EQ(3u, t.intValue);
	ASSERT_TRUE(parser.ReadToken(&t));
	EXPECT_STREQ("-", t.Text());
	ASSERT_TRUE(parser.ReadToken(&t));
	EXPECT_STREQ("3.00", t.Text());
	EXPECT_EQ(0x100A2, t.subtype);
	// Both values are read straight from the fields, without calling IntValue or FloatValue first,
	// so the evaluation has to fill them in itself.
	EXPECT_EQ(3.0, t.floatValue);
	EXPECT_EQ(3u, t.intValue);
	ASSERT_TRUE(parser.ReadToken(&t));
	EXPECT_STREQ("-", t.Text());
	ASSERT_TRUE(parser.ReadToken(&t));
	EXPECT_STREQ("0.50", t.Text());
	EXPECT_EQ(4, t.line);
	EXPECT_FALSE(parser.ReadToken(&t));

	// With this flag $evalint is no directive and its five tokens pass through unchanged.
	EXPECT_EQ("$ evalint ( 1 )", Preprocess("$evalint(1)", LEXER_NO_DOLLAR_DIRECTIVES));
	EXPECT_EQ("$ other", Preprocess("$ other"));
	// A name after $ that isn't an evaluation directive is treated as ordinary text, so the define
	// O is still expanded.
	EXPECT_EQ("$ 5", Preprocess("#define O 5\n$O"));
	const axPreprocessed lost = PreprocessReporting("a $");
	EXPECT_EQ("a $", lost.stream);
	EXPECT_EQ(std::vector<std::string>{ "file test, line 1: found '$' without name" }, lost.messages);
	// The name must be on the same line as the $. Across a line break the problem is reported, and
	// both the $ and the following tokens stay in the stream.
	const axPreprocessed broken = PreprocessReporting("$\nevalint(1)");
	EXPECT_EQ("$ evalint ( 1 )", broken.stream);
	EXPECT_EQ(std::vector<std::string>{ "file test, line 2: found '$' at end of line" }, broken.messages);
}

// Gives each test a message recorder and an in-memory file system, both set up before a parser is
// made and still alive when it is destroyed.
class ParserInclude : public testing::Test {
protected:
	axCommonRecording common;
	axMemoryFileSystem fs;

	// Loads a file and returns its tokens and messages together. The parser is local, so it is
	// gone by the time a test checks fs.openFiles.
	axPreprocessed ReadFile(const char *name, int flags = 0, const char *includeFolder = nullptr) {
		axPreprocessed result;
		// Errors are always lowered to warnings here, so that a failing include shows up in
		// messages instead of ending the test with an exception.
		axParser parser(flags | LEXER_ERRORS_AS_WARNINGS);
		if (includeFolder) {
			parser.SetIncludeFolder(includeFolder);
		}
		// This path returns before the warnings are collected, so messages stays empty and the
		// reports remain in the recorder.
		if (!parser.loadFile(name)) {
			result.stream = "not loaded";
			return result;
		}
		result.stream = TokenStream(parser);
		result.messages = common->warnings;
		// Cleared so that the next ReadFile in the same test starts with an empty list.
		common->warnings.clear();
		return result;
	}
};

TEST_F(ParserInclude, QuotedNamesSearchBesideTheIncluderFirst) {
	fs.AddFile("decls/main.def", "a\n#include \"part.def\"\nb");
	fs.AddFile("decls/part.def", "beside");
	fs.AddFile("part.def", "asWritten");
	fs.AddFile("inc/part.def", "inFolder");
	EXPECT_EQ("a beside b", ReadFile("decls/main.def").stream);
	// Removing the winner each time reveals the next place searched: beside the including file,
	// then the name as written, then the include folder.
	fs.files.erase("decls/part.def");
	EXPECT_EQ("a asWritten b", ReadFile("decls/main.def").stream);
	fs.files.erase("part.def");
	EXPECT_EQ("a inFolder b", ReadFile("decls/main.def", 0, "inc").stream);
	fs.files.erase("inc/part.def");
	const axPreprocessed missing = ReadFile("decls/main.def", 0, "inc");
	EXPECT_EQ("a | b", missing.stream);
	// When nothing is found, the message names the last path tried, the one in the include folder,
	// not the name in the directive.
	EXPECT_EQ(std::vector<std::string>{ "file decls/main.def, line 2: file 'inc/part.def' not found" },
			  missing.messages);
	EXPECT_EQ(0, fs.openFiles);
}

TEST_F(ParserInclude, AngleNamesJoinTheirTokens) {
	fs.AddFile("main.def", "#include <sub/x.h>\nafter\n#include <sub/x.h\nlast");
	fs.AddFile("inc/sub/x.h", "included");
	const axPreprocessed result = ReadFile("main.def", 0, "inc");
	// The token that ended the name was pushed back, so it comes before the included text.
	EXPECT_EQ("included after last included", result.stream);
	EXPECT_EQ(std::vector<std::string>{ "file main.def, line 4: #include missing trailing >" }, result.messages);

	// With this flag neither directive brings anything in, not even the one without its closing
	// bracket.
	EXPECT_EQ("after last", ReadFile("main.def", LEXER_SKIP_ANGLE_INCLUDES, "inc").stream);

	fs.AddFile("empty.def", "#include <>\nx");
	const axPreprocessed empty = ReadFile("empty.def");
	EXPECT_EQ("| x", empty.stream);
	EXPECT_EQ(std::vector<std::string>{ "file empty.def, line 1: #include without file name between < >" },
			  empty.messages);
}

TEST_F(ParserInclude, BlocksAndLinesStayWithTheirFile) {
	fs.AddFile("main.def", "#ifdef NONE\n#else\n#include \"open.def\"\nafter\n#endif\nend\n#include \"close.def\"\nz\n#endif");
	fs.AddFile("open.def", "#ifdef NONE\ninside");
	fs.AddFile("close.def", "#if 1\ny");
	const axPreprocessed result = ReadFile("main.def");
	EXPECT_EQ("after end y z", result.stream);
	EXPECT_EQ((std::vector<std::string>{ "file open.def, line 2: missing #endif", "file close.def, line 2: missing #endif",
										  "file main.def, line 9: misplaced #endif" }),
			  result.messages);

	fs.AddFile("lines.def", "a\n#include \"one.def\"\nb");
	fs.AddFile("one.def", "x");
	axParser parser;
	ASSERT_TRUE(parser.loadFile("lines.def"));
	axToken t;
	ASSERT_TRUE(parser.ReadToken(&t));
	ASSERT_TRUE(parser.ReadToken(&t));
	EXPECT_STREQ("x", t.Text());
	EXPECT_EQ(0, t.linesCrossed);
	ASSERT_TRUE(parser.ReadToken(&t));
	EXPECT_STREQ("b", t.Text());
	EXPECT_EQ(2, t.linesCrossed);
}

TEST_F(ParserInclude, DoublingIncludesEndAtTheBudget) {
	// Each file includes the next one twice, so f30.def would be read 2^30 times. The chain is
	// only 31 files deep, below the limit of 64, so it is the token budget that has to end it.
	for (int i = 0; i < 30; i++) {
		const std::string next = "f" + std::to_string(i + 1) + ".def";
		fs.AddFile("f" + std::to_string(i) + ".def",
				   "x\n#include \"" + next + "\"\n#include \"" + next + "\"\n");
	}
	fs.AddFile("f30.def", "y");
	const axPreprocessed result = ReadFile("f0.def");
	ASSERT_FALSE(result.messages.empty());
	EXPECT_NE(std::string::npos, result.messages[0].find("takes the source past"));
	// Stopping in the middle of nested includes must still close each file that was open.
	EXPECT_EQ(0, fs.openFiles);
}

TEST_F(ParserInclude, RecursionAndLexerErrorsInIncludes) {
	// The two names differ only in case and both files exist. The include is still taken as
	// recursion, so the comparison ignores case and "never" is not read.
	fs.AddFile("self.def", "a\n#include \"SELF.def\"\nb");
	fs.AddFile("SELF.def", "never");
	const axPreprocessed self = ReadFile("self.def");
	EXPECT_EQ("a b", self.stream);
	EXPECT_EQ(std::vector<std::string>{ "file self.def, line 2: 'SELF.def' recursively included" }, self.messages);

	fs.AddFile("bad.def", "a\n#include \"broken.def\"\nb");
	// The bad number ends the included file: "lost" is not delivered, and its open #if brings no
	// second report. Reading goes on in the includer with b.
	fs.AddFile("broken.def", "#if 1\nin 1.2.3 lost");
	const axPreprocessed bad = ReadFile("bad.def");
	EXPECT_EQ("a in b", bad.stream);
	EXPECT_EQ(std::vector<std::string>{ "file broken.def, line 2: more than one dot in number" }, bad.messages);
}

TEST_F(ParserInclude, WrittenNamesMustBeRelativeGamePaths) {
	// As written in the file: backslashes in a quoted name are escapes.
	const char *refused[][2] = { { "/etc/passwd", "/etc/passwd" }, { "\\\\x", "\\x" },
								 { "C:x.h", "C:x.h" },             { "PROGDIR:x.h", "PROGDIR:x.h" },
								 { "../x.h", "../x.h" },           { "a/../x.h", "a/../x.h" },
								 { "a\\\\..\\\\x.h", "a\\..\\x.h" }, { "..", ".." },
								 { "a..b/..c", "a..b/..c" } };
	for (const auto &written : refused) {
		const char *name = written[1];
		SCOPED_TRACE(name);
		fs.AddFile("main.def", std::string("#include \"") + written[0] + "\"\nx");
		// The file really exists under the refused name, so an empty result can't come from a
		// failed search.
		fs.AddFile(name, "secret");
		const axPreprocessed result = ReadFile("main.def");
		EXPECT_EQ("| x", result.stream);
		EXPECT_EQ(std::vector<std::string>{ std::string("file main.def, line 1: #include of '") + name +
											 "' refused: not a relative game path" },
				  result.messages);
	}
	fs.AddFile("angle.def", "#include <../x.h>\nx");
	EXPECT_EQ("| x", ReadFile("angle.def", 0, "inc").stream);
	// The includer's own folder is not checked: an OS path may have a volume.
	fs.AddOSFile("C:/game/main.def", "#include \"part.def\"");
	fs.AddOSFile("C:/game/part.def", "os");
	// Opened as an OS path through the last argument. The include itself is a plain relative name,
	// so it passes the check and is then found beside its includer, in C:/game.
	axParser parser("C:/game/main.def", 0, true);
	EXPECT_EQ("os", TokenStream(parser));
}

TEST_F(ParserInclude, DepthIsCapped) {
	// The hundred files form a chain well past the cap. f0 to f63 are the 64 files allowed, so the
	// include in f63 is the one refused.
	for (int i = 0; i < 100; i++) {
		fs.AddFile("f" + std::to_string(i), "#include \"f" + std::to_string(i + 1) + "\"\nx" + std::to_string(i));
	}
	const axPreprocessed result = ReadFile("f0");
	ASSERT_EQ(1u, result.messages.size());
	EXPECT_EQ("file f63, line 1: #include nested deeper than 64 files", result.messages[0]);
	// After the refusal f63 continues with its own x63, then each includer resumes in turn, so the
	// numbers count down.
	EXPECT_EQ(0u, result.stream.find("| x63 x62"));
}

TEST_F(ParserInclude, MalformedIncludes) {
	const axPreprocessCase cases[] = {
		{ "#include\nx", "| x", { "file test, line 2: #include without file name" } },
		{ "#include", "", { "file test, line 1: #include without file name" } },
		{ "#include 5\nx", "| x", { "file test, line 1: #include without file name" } },
	};
	ExpectPreprocessed(cases);
}

}
