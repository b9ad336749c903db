// The parser: joined strings, loading and freeing, global defines, flags and errors.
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

// Neighbouring strings become one token across blank lines and through macros. To find the end of
// a run the parser has to look one token ahead, and that token must not be lost.
TEST(Parser, StringsJoin) {
	EXPECT_EQ("", Preprocess(""));
	EXPECT_EQ("\"ab\" x", Preprocess("\"a\" \"b\" x"));
	EXPECT_EQ("\"abc\"", Preprocess("\"a\"\n\n\"b\"\n\"c\""));
	EXPECT_EQ("\"a\" \"b\"", Preprocess("\"a\" \"b\"", LEXER_NO_STRING_JOIN));
	EXPECT_EQ("x \"ab\"", Preprocess("#define B \"b\"\nx \"a\" B"));
	// B expands to a number, which ends the join and comes as the next token.
	EXPECT_EQ("\"a\" 1", Preprocess("#define B 1\n\"a\" B"));

	// A long run that the lexer cannot join joins in a loop, not a recursion per piece.
	std::string text = "#define E\n";
	// The empty macro E stands between the pieces, so they meet only after the parser has expanded
	// it away.
	for (int i = 0; i < 200000; i++) {
		text += "\"x\" E ";
	}
	axParser parser(text.data(), static_cast<int>(text.size()), "long");
	axToken t;
	ASSERT_TRUE(parser.ReadToken(&t));
	// There are 200000 pieces of one character each. The subtype of the joined token is 1, not its
	// length.
	EXPECT_EQ(200000, t.Length());
	EXPECT_EQ(1, t.subtype);
	EXPECT_FALSE(parser.ReadToken(&t));

	// A directive that fails behind a string ends the join; the string still comes.
	const axPreprocessed failing = PreprocessReporting("\"s\"\n#foo\nnext");
	EXPECT_EQ("\"s\" next", failing.stream);
	EXPECT_EQ(std::vector<std::string>{ "file test, line 2: unknown precompiler directive 'foo'" }, failing.messages);
}

// Fatal errors arrive as exceptions through the recording, so the same parser can be driven on
// after each refusal.
TEST(Parser, LoadingAndFreeing) {
	axCommonRecording common;
	axMemoryFileSystem fs;
	fs.AddFile("a.def", "#define KEPT 1\na");
	fs.AddFile("b.def", "KEPT b");

	axParser parser;
	axToken t;
	EXPECT_THROW(parser.ReadToken(&t), axRecordedFatalError);
	EXPECT_EQ(std::vector<std::string>{ "axParser::ReadSourceToken: not loaded" }, common->fatalErrors);
	// A missing file is an ordinary failure. Nothing is left open, and the next load may follow
	// without a FreeSource.
	EXPECT_FALSE(parser.loadFile("missing.def"));
	EXPECT_FALSE(parser.IsLoaded());
	ASSERT_TRUE(parser.loadFile("a.def"));
	EXPECT_STREQ("a.def", parser.GetFileName());
	EXPECT_THROW(parser.loadFile("b.def"), axRecordedFatalError);
	EXPECT_EQ("axParser::loadFile: another source already loaded", common->fatalErrors.back());
	EXPECT_THROW(parser.loadMemory("x", 1, "x"), axRecordedFatalError);
	EXPECT_EQ("axParser::loadMemory: another source already loaded", common->fatalErrors.back());
	// The two refused loads left the first source untouched, so its token still comes.
	EXPECT_EQ("a", TokenStream(parser));

	// With true the defines survive the source, so KEPT from a.def becomes 1 in b.def. The plain
	// call below drops them and KEPT stays a name.
	parser.FreeSource(true);
	EXPECT_STREQ("", parser.GetFileName());
	ASSERT_TRUE(parser.loadFile("b.def"));
	EXPECT_EQ("1 b", TokenStream(parser));
	parser.FreeSource();
	ASSERT_TRUE(parser.loadFile("b.def"));
	EXPECT_EQ("KEPT b", TokenStream(parser));
	// The file is closed again although the parser still exists and has not been freed.
	EXPECT_EQ(0, fs.openFiles);
}

// Global defines are static and shared by the parsers created afterwards, so the test has to
// remove them before it ends or other tests would see them.
TEST(Parser, GlobalDefines) {
	ASSERT_TRUE(axParser::AddGlobalDefine("G 7"));
	ASSERT_TRUE(axParser::AddGlobalDefine("G 8"));
	ASSERT_TRUE(axParser::AddGlobalDefine("H(x) x x"));
	axParser before("G H(1)", 6, "before");
	EXPECT_TRUE(axParser::AddGlobalDefine("LATE 1"));
	// Of two globals of one name the first added is found.
	EXPECT_EQ("7 1 1", TokenStream(before));
	// An "#undef" reaches just the parser that reads it; the next one has LATE again.
	EXPECT_EQ("LATE", Preprocess("#undef LATE\nLATE"));
	EXPECT_EQ("1", Preprocess("LATE"));
	// One call removes one define of that name. G was added as 7 and then as 8, and 7 is what
	// remains.
	EXPECT_TRUE(axParser::RemoveGlobalDefine("G"));
	EXPECT_EQ("7", Preprocess("G"));
	EXPECT_FALSE(axParser::RemoveGlobalDefine("NONE"));
	axParser::RemoveAllGlobalDefines();
	EXPECT_EQ("G LATE", Preprocess("G LATE"));
}

// SetFlags is called while inner.def is being read from inside outer.def, so the new flags have to
// reach sources that are already open.
TEST(Parser, FlagsReachEverySource) {
	axCommonRecording common;
	axMemoryFileSystem fs;
	fs.AddFile("outer.def", "#include \"inner.def\"\nouter");
	fs.AddFile("inner.def", "\"a\" \"b\" x 1.2.3 lost");
	axParser parser(LEXER_ERRORS_AS_WARNINGS);
	ASSERT_TRUE(parser.loadFile("outer.def"));
	axToken t;
	ASSERT_TRUE(parser.ReadToken(&t));
	// The new flags replace the old set as a whole, so errors no longer come as warnings.
	parser.SetFlags(LEXER_QUIET_ERRORS | LEXER_NO_STRING_JOIN);
	EXPECT_EQ(LEXER_QUIET_ERRORS | LEXER_NO_STRING_JOIN, parser.GetFlags());
	// The string already read was joined; the bad number is now silent.
	EXPECT_STREQ("ab", t.Text());
	// The bad number ends inner.def, so "lost" never comes and reading goes on in outer.def.
	EXPECT_EQ("x outer", TokenStream(parser));
	EXPECT_TRUE(common->warnings.empty());
}

// Without a flag that softens errors, a failed directive throws out of ReadToken after its message
// is recorded.
TEST(Parser, ErrorsAbandonWithoutQuietFlags) {
	axCommonRecording common;
	const char *text = "a\n#foo";
	axParser parser(text, static_cast<int>(std::strlen(text)), "loud");
	axToken t;
	ASSERT_TRUE(parser.ReadToken(&t));
	EXPECT_THROW(parser.ReadToken(&t), axException);
	EXPECT_EQ(std::vector<std::string>{ "file loud, line 2: unknown precompiler directive 'foo'" }, common->errors);

	// Nothing open: messages are dropped.
	axParser idle;
	idle.Error("lost %d", 1);
	idle.Warning("lost");
	// The count is still the one from the directive above, and Error did not throw here.
	EXPECT_EQ(1u, common->errors.size());
	EXPECT_TRUE(common->warnings.empty());
}

}
