// axCmdArgs: tokenizing command lines within their limits, joining and copying arguments.
#include "lib/text/CmdArgs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/core/Lib.h"
#include "tests/support/RecordingCVarSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Checks how a command line is split into arguments, how arguments are appended and joined again,
// and what happens at the limits of 64 arguments and 2048 bytes. Words copies the arguments into
// strings, so the comparisons are by content and not by pointer. Variable lookups are answered by
// a recording variable system, which also shows whether anything was looked up at all.
std::vector<std::string> Words(const axCmdArgs &args) {
	std::vector<std::string> words;
	for (int i = 0; i < args.Argc(); i++) {
		words.push_back(args.Argv(i));
	}
	return words;
}

struct TokenizeCase {
	const char *text;
	bool keepAsStrings;
	std::vector<std::string> words;
};

TEST(CmdArgs, TokenizesCommandLines) {
	axCommonRecording common;
	axRecordingCVarSystem cvars;
	cvars.values["g_gravity"] = "800";
	// The flag changes what "$" does: with keepAsStrings "$g_gravity" stays one unexpanded word,
	// while "$ g_gravity" is replaced by 800 either way. A variable without a value leaves an
	// empty word, but a "$" with no name after it leaves none. An unterminated quote loses its
	// word, and the words before it stay.
	const TokenizeCase cases[] = {
		{ "bind x \"say hello\"", false, { "bind", "x", "say hello" } },
		{ "set g_gravity -800", false, { "set", "g_gravity", "-800" } },
		{ "set g_gravity -800", true, { "set", "g_gravity", "-800" } },
		{ "set a - b", false, { "set", "a", "-", "b" } },
		{ "echo $ g_gravity", false, { "echo", "800" } },
		{ "echo $g_gravity", false, { "echo", "800" } },
		{ "echo $ g_gravity", true, { "echo", "800" } },
		{ "echo $g_gravity", true, { "echo", "$g_gravity" } },
		{ "echo $nothing", false, { "echo", "" } },
		{ "echo $", false, { "echo" } },
		{ "echo hi // there", false, { "echo", "hi" } },
		{ "echo /* a */ hi", false, { "echo", "hi" } },
		{ "set a=b", false, { "set", "a", "=", "b" } },
		{ "map game/level1", false, { "map", "game/level1" } },
		{ "connect 10.0.0.1:27666", false, { "connect", "10.0.0.1:27666" } },
		{ "say \"c:\\dir\\x\"", false, { "say", "c:\\dir\\x" } },
		{ "say \"a\" \"b\"", false, { "say", "a", "b" } },
		{ "echo \"unterminated", false, { "echo" } },
		{ "", false, {} },
	};
	for (const TokenizeCase &c : cases) {
		SCOPED_TRACE(c.text);
		const axCmdArgs args(c.text, c.keepAsStrings);
		EXPECT_EQ(c.words, Words(args));
	}
	// Even the unterminated quote must pass without a report.
	EXPECT_TRUE(common->warnings.empty());
	EXPECT_TRUE(common->errors.empty());

	axCmdArgs args;
	args.TokenizeString(nullptr, false);
	EXPECT_EQ(0, args.Argc());
}

TEST(CmdArgs, RemoteTextIsNotExpanded) {
	axRecordingCVarSystem cvars;
	cvars.values["rcon_password"] = "secret";
	axCmdArgs args;
	args.TokenizeString("echo $rcon_password $ rcon_password", false, false);
	EXPECT_EQ((std::vector<std::string>{ "echo", "$", "rcon_password", "$", "rcon_password" }), Words(args));
	// The variable system must not even be asked; checking the words alone would miss a lookup
	// whose result was thrown away.
	EXPECT_TRUE(cvars.asked.empty());
}

TEST(CmdArgs, WithoutAVariableSystemTheValueIsUnknown) {
	axCVarSystem *saved = axLib::cvarSystem;
	// The pointer is shared by the whole program, so it is put back right after the constructor.
	// That is early enough because the variable is looked up during tokenizing, not when the words
	// are read.
	axLib::cvarSystem = nullptr;
	const axCmdArgs args("echo $x", false);
	axLib::cvarSystem = saved;
	EXPECT_EQ((std::vector<std::string>{ "echo", "<unknown>" }), Words(args));
}

TEST(CmdArgs, KeepsAtMost64ArgumentsWithin2048Bytes) {
	std::string line;
	for (int i = 0; i < 70; i++) {
		line += "w" + std::to_string(i) + " ";
	}
	const axCmdArgs many(line.c_str(), false);
	ASSERT_EQ(64, many.Argc());
	// w0 to w63 are kept, and w64 to w69 are dropped.
	EXPECT_STREQ("w63", many.Argv(63));

	// 20 words of 99 characters use 2000 bytes; the 21st would pass 2048.
	const std::string word(99, 'x');
	line.clear();
	for (int i = 0; i < 21; i++) {
		line += word + " ";
	}
	// The "y" would fit into the 48 bytes left, but tokenizing ends at the first word that does
	// not fit, so the count stays 20.
	line += "y";
	const axCmdArgs long_(line.c_str(), false);
	ASSERT_EQ(20, long_.Argc());
	EXPECT_EQ(word, long_.Argv(19));
}

TEST(CmdArgs, ArgvOutsideTheRangeIsEmpty) {
	const axCmdArgs args("a b", false);
	EXPECT_STREQ("", args.Argv(-1));
	EXPECT_STREQ("", args.Argv(2));
}

TEST(CmdArgs, JoinsArguments) {
	const axCmdArgs args("say hello world", false);
	// An end of -1 means up to the last argument; other ends are inclusive, as the range 0 to 1
	// below shows.
	EXPECT_STREQ("hello world", args.Args(1, -1, false));
	EXPECT_STREQ("\"hello\" \"world\"", args.Args(1, -1, true));
	EXPECT_STREQ("say hello", args.Args(0, 1, false));
	// A range whose end lies before its start joins nothing: plain it is empty, quoted it is just
	// the outer pair of quotes.
	EXPECT_STREQ("", args.Args(2, 1, false));
	EXPECT_STREQ("\"\"", args.Args(2, 1, true));

	axCmdArgs escaped;
	escaped.AppendArg("a");
	escaped.AppendArg("b\\c");
	escaped.AppendArg("d");
	// Quoted joining doubles the backslash so that it survives as an escape; plain joining leaves
	// it single.
	EXPECT_STREQ("\"a\" \"b\\\\c\" \"d\"", escaped.Args(0, -1, true));
	EXPECT_STREQ("a b\\c d", escaped.Args(0, -1, false));
}

TEST(CmdArgs, JoinedTextStaysWithinItsBuffer) {
	// 60 arguments of 30 backslashes: escaped they need far more than 2048 bytes.
	axCmdArgs args;
	for (int i = 0; i < 60; i++) {
		args.AppendArg(std::string(30, '\\').c_str());
	}
	ASSERT_EQ(60, args.Argc());
	const std::string joined = args.Args(0, -1, true);
	EXPECT_LT(joined.size(), 2048u);
	EXPECT_EQ('"', joined.front());
	EXPECT_EQ('"', joined.back());
	// Whole arguments only: 60 characters each, 3 between two, 2 quotes around.
	EXPECT_EQ(0u, (joined.size() - 2 + 3) % 63);
}

TEST(CmdArgs, AppendArgStopsAtEitherLimit) {
	axCmdArgs args;
	args.AppendArg("first");
	args.AppendArg("second");
	ASSERT_EQ(2, args.Argc());
	// The words lie one behind the other in one buffer: "first" takes 5 characters and its
	// terminator, so the next starts 6 bytes on.
	EXPECT_EQ(args.Argv(0) + 6, args.Argv(1));

	for (int i = 0; i < 70; i++) {
		args.AppendArg("x");
	}
	EXPECT_EQ(64, args.Argc());

	axCmdArgs full;
	// With its terminator this takes 2041 bytes and leaves 7. "1234567" needs 8 and is refused,
	// "123456" needs exactly 7 and fits, so a refused argument does not block a later, shorter
	// one.
	const std::string big(2040, 'b');
	full.AppendArg(big.c_str());
	full.AppendArg("1234567");
	ASSERT_EQ(1, full.Argc());
	EXPECT_EQ(big, full.Argv(0));
	full.AppendArg("123456");
	EXPECT_EQ(2, full.Argc());
}

TEST(CmdArgs, ACopyOwnsItsWords) {
	axCmdArgs source("one two three", false);
	const axCmdArgs copy = source;
	// Refilling the source would show through in the copy if the copy's argument pointers still
	// led into the source's buffer.
	source.TokenizeString("four", false);
	EXPECT_EQ((std::vector<std::string>{ "one", "two", "three" }), Words(copy));
	EXPECT_EQ((std::vector<std::string>{ "four" }), Words(source));
}

}
