// The lexer's tokens over a corpus, its flags, errors, texts, files and punctuation tables.
#include "lib/text/Lexer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lib/core/Exception.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

// One line per token: line, kind, subtype (as the lexer left it), lines
// crossed, text, and for numbers the integer and float values.
std::string DumpToken(axToken &t) {
	char text[512];
	// Saved first, because asking for a value sets NUMBER_VALUES_VALID in the subtype, and the
	// order in which the arguments of a call are evaluated is not fixed.
	const int subtype = t.subtype;
	if (t.type == TOKEN_NUMBER) {
		// 17 significant digits are enough to tell any two different doubles apart.
		std::snprintf(text, sizeof(text), "%d %d 0x%x %d [%s] %u %.17g\n", t.line, t.type, subtype, t.linesCrossed,
					  t.Text(), t.UnsignedIntValue(), t.FloatValue());
	} else {
		std::snprintf(text, sizeof(text), "%d %d %d %d [%s]\n", t.line, t.type, subtype, t.linesCrossed, t.Text());
	}
	return text;
}

// Every token of the text, with the warnings raised while reading each one
// in front of it. Errors come as warnings, so the dump goes on past them.
std::string Dump(const std::string &text, int flags) {
	// Must be in place before the lexer is built, so that its reports land here.
	axCommonRecording common;
	axLexer lex(text.data(), static_cast<int>(text.size()), "corpus", flags | LEXER_ERRORS_AS_WARNINGS);
	std::string out;
	axToken t;
	for (;;) {
		const char *before = lex.ReadPosition();
		const int read = lex.ReadToken(&t);
		const bool reported = !common->warnings.empty();
		for (const std::string &w : common->warnings) {
			out += "  " + w + "\n";
		}
		// Emptied on each pass, so that a warning is listed with the one read that raised it.
		common->warnings.clear();
		if (read) {
			out += DumpToken(t);
			continue;
		}
		// A failed read at the end is the normal finish if nothing was reported. With a report it
		// is an error in the last token and has to show as a failed line first.
		if (lex.AtEnd() && !reported) {
			return out;
		}
		out += "  failed [" + std::string(t.Text()) + "]\n";
		if (lex.AtEnd()) {
			return out;
		}
		// A read that fails without moving would fail the same way for ever. In "a \x80 b" the
		// first failure still moves over the blank, so the loop goes on; the second starts and
		// ends at \x80 and gives "stuck".
		if (lex.ReadPosition() == before) {
			return out + "  stuck\n";
		}
	}
}

TEST(Lexer, TokenDumpOfTheCorpus) {
	const char *corpus = "// line comment\n"
						 "name _under x9 /* block\n"
						 "comment */ after/*/ still comment */b\n"
						 "\"str\" \"joined\"\n"
						 "  \"across\" /* c */ \"pieces\"\n"
						 "'a' 'ab' ''\n"
						 "\"esc\\x41\\101\\n\\t\\\\\\\"\\?\\xg\"\n"
						 "0x1Fu 10UL 017 0b101 08 0 42 4294967296 0x\n"
						 "1.5f 1.5L .5 1. 2.5e2 2e-2 1E5 16777217.0 3dmodel 1e999999999\n"
						 ">>= >> > > ... .. -> -= \\ # $ { } [ ] ( ) ; , : ? ~ ! != == <= >= && || ## :: .*\n"
						 "a/b /* a /* nested */ z\n"
						 "last // comment at the very end";
	// The third column depends on the kind: the length for names and strings, the code of the
	// first character for literals, flag bits for numbers and the id for punctuation. Strings join
	// across lines and comments under the line of the first piece, so 3 + 6 + 6 + 6 gives 21.
	// 16777217.0 does not fit a single precision float, which shows in its integer value 16777216,
	// while the float value keeps the last digit.
	EXPECT_EQ("2 4 4 1 [name]\n"
			  "2 4 6 0 [_under]\n"
			  "2 4 2 0 [x9]\n"
			  "3 4 5 1 [after]\n"
			  "3 4 5 0 [still]\n"
			  "3 4 7 0 [comment]\n"
			  "3 5 26 0 [*]\n"
			  "3 5 27 0 [/]\n"
			  "3 4 1 0 [b]\n"
			  "4 1 21 1 [strjoinedacrosspieces]\n"
			  "  file corpus, line 6: literal is not one character long\n"
			  "6 2 97 1 [aab]\n"
			  "7 1 11 1 [escAe\n\t\\\"?\x10]\n"
			  "8 3 0x45 1 [0x1F] 31 31\n"
			  "8 3 0x63 0 [10] 10 10\n"
			  "8 3 0x9 0 [017] 15 15\n"
			  "8 3 0x11 0 [0b101] 5 5\n"
			  "8 3 0x9 0 [0] 0 0\n"
			  "8 3 0x3 0 [8] 8 8\n"
			  "8 3 0x9 0 [0] 0 0\n"
			  "8 3 0x3 0 [42] 42 42\n"
			  "8 3 0x3 0 [4294967296] 0 0\n"
			  "8 3 0x5 0 [0x] 0 0\n"
			  "9 3 0x182 1 [1.5] 1 1.5\n"
			  "9 3 0x482 0 [1.5] 1 1.5\n"
			  "9 3 0x282 0 [.5] 0 0.5\n"
			  "9 3 0x282 0 [1.] 1 1\n"
			  "9 3 0x282 0 [2.5e2] 250 250\n"
			  "9 3 0x282 0 [2e-2] 0 0.02\n"
			  "9 3 0x3 0 [1] 1 1\n"
			  "9 4 2 0 [E5]\n"
			  "9 3 0x282 0 [16777217.0] 16777216 16777217\n"
			  "9 3 0x3 0 [3] 3 3\n"
			  "9 4 6 0 [dmodel]\n"
			  "9 3 0x282 0 [1e999999999] 4294967295 inf\n"
			  "10 5 1 1 [>>=]\n"
			  "10 5 21 0 [>>]\n"
			  "10 5 37 0 [>]\n"
			  "10 5 37 0 [>]\n"
			  "10 5 3 0 [...]\n"
			  "10 5 39 0 [.]\n"
			  "10 5 39 0 [.]\n"
			  "10 5 23 0 [->]\n"
			  "10 5 15 0 [-=]\n"
			  "10 5 50 0 [\\]\n"
			  "10 5 51 0 [#]\n"
			  "10 5 52 0 [$]\n"
			  "10 5 46 0 [{]\n"
			  "10 5 47 0 [}]\n"
			  "10 5 48 0 [[]\n"
			  "10 5 49 0 []]\n"
			  "10 5 44 0 [(]\n"
			  "10 5 45 0 [)]\n"
			  "10 5 41 0 [;]\n"
			  "10 5 40 0 [,]\n"
			  "10 5 42 0 [:]\n"
			  "10 5 43 0 [?]\n"
			  "10 5 35 0 [~]\n"
			  "10 5 36 0 [!]\n"
			  "10 5 10 0 [!=]\n"
			  "10 5 9 0 [==]\n"
			  "10 5 8 0 [<=]\n"
			  "10 5 7 0 [>=]\n"
			  "10 5 5 0 [&&]\n"
			  "10 5 6 0 [||]\n"
			  "10 5 4 0 [##]\n"
			  "10 5 24 0 [::]\n"
			  "10 5 25 0 [.*]\n"
			  "11 4 1 1 [a]\n"
			  "11 5 27 0 [/]\n"
			  "11 4 1 0 [b]\n"
			  "  file corpus, line 11: nested comment\n"
			  "11 4 1 0 [z]\n"
			  "12 4 4 1 [last]\n",
			  Dump(corpus, 0));
}

// The dump must match what Dump returns for the text to the byte, warnings included.
struct FlagCase {
	int flags;
	const char *text;
	const char *dump;
};

TEST(Lexer, FlagsChangeTheScanning) {
	// Path names take in slashes, backslashes and dots, but a colon still stands alone. With words
	// only, digits come as names and 12.5 breaks before its dot, while quotes keep their meaning.
	// A backslash join needs the backslash between the strings: "c" and "d" become one, "a" and
	// "b" do not. Raw backslashes with mapped escapes resolve the escaped quote, backslash and
	// newline and leave \e and \t as written.
	const FlagCase cases[] = {
		{ LEXER_PATH_NAMES, "textures/x.tga a/b :x .hidden \\dir\\file ./1",
		  "1 4 14 0 [textures/x.tga]\n1 4 3 0 [a/b]\n1 5 42 0 [:]\n1 4 1 0 [x]\n1 4 7 0 [.hidden]\n"
		  "1 4 9 0 [\\dir\\file]\n1 4 3 0 [./1]\n" },
		{ LEXER_IP_ADDRESSES, "1.2.3.4 127.0.0.1:28004 10.0.0.1:",
		  "1 3 0x4000 0 [1.2.3.4] 1416052592 1416052592\n"
		  "1 3 0xc000 0 [127.0.0.1:28004] 2445948516 2445948516\n"
		  "1 3 0xc000 0 [10.0.0.1:] 1215752292 1215752292\n" },
		{ LEXER_DIGIT_START_NAMES, "3dmodel 0x1fU 7_a 5",
		  "1 4 7 0 [3dmodel]\n1 3 0x45 0 [0x1f] 31 31\n1 4 3 0 [7_a]\n1 3 0x3 0 [5] 5 5\n" },
		{ LEXER_FLOAT_SPECIALS, "1.#INF 1.#QNAN 1.#IND 1.#SNAN 1.#NAN",
		  "1 3 0xa82 0 [1.#INF] 4294967295 inf\n1 3 0x2282 0 [1.#QNAN] 0 nan\n1 3 0x1282 0 [1.#IND] 0 -nan\n"
		  "1 3 0x2282 0 [1.#SNAN] 0 nan\n1 3 0x2282 0 [1.#NAN] 0 nan\n" },
		{ LEXER_WORDS_ONLY, "{a-b} 12.5 \"q s\" x-y 'l'",
		  "1 4 4 0 [{a-b]\n1 4 1 0 [}]\n1 4 2 0 [12]\n1 4 2 0 [.5]\n1 1 3 0 [q s]\n1 4 3 0 [x-y]\n1 2 108 0 [l]\n" },
		{ LEXER_NO_STRING_JOIN | LEXER_BACKSLASH_JOIN | LEXER_RAW_BACKSLASH,
		  "\"a\" \"b\" \"c\" \\\n \"d\" 'x' 'y' \"e\\q\"",
		  "1 1 1 0 [a]\n1 1 1 0 [b]\n1 1 2 0 [cd]\n2 2 120 0 [x]\n2 2 121 0 [y]\n2 1 3 0 [e\\q]\n" },
		{ LEXER_NO_STRING_JOIN | LEXER_RAW_BACKSLASH | LEXER_MAP_ESCAPES | LEXER_LONG_LITERALS,
		  "\"a\\\"b\" \"c\\\\d\\e\\t\" \"x\\\ny\" next 'q\\'r'",
		  "1 1 3 0 [a\"b]\n1 1 7 0 [c\\d\\e\\t]\n1 1 3 0 [x\ny]\n2 4 4 0 [next]\n2 2 113 0 [q'r]\n" },
		{ LEXER_NO_STRING_JOIN, "\"a\" \\ \"b\" 'ab'",
		  "1 1 1 0 [a]\n1 5 50 0 [\\]\n1 1 1 0 [b]\n"
		  "  file corpus, line 1: literal is not one character long\n1 2 97 0 [ab]\n" },
		{ LEXER_NO_STRING_JOIN | LEXER_LONG_LITERALS, "'ab' ''", "1 2 97 0 [ab]\n1 2 0 0 []\n" },
		{ 0, "\"a\"\n\n\"b\" next", "1 1 2 0 [ab]\n3 4 4 0 [next]\n" },
		{ 0, "\"a\"\n\nnext", "1 1 1 0 [a]\n3 4 4 2 [next]\n" },
	};
	// The last two cases belong together. After "a" the lexer looks over the blank lines for
	// another string to join. If it finds a name instead, it has to go back, or "next" would lose
	// its two crossed lines.
	for (const FlagCase &c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(c.dump, Dump(c.text, c.flags));
	}
}

struct ErrorCase {
	const char *text;
	int flags;
	const char *dump;
};

TEST(Lexer, ScanningErrorsAndWarnings) {
	// A number with too many dots is read to its end before it fails, so the digits do not come
	// back as further tokens. A newline inside a string ends the token there, and reading resumes
	// on the next line, where "cd" is a name and its closing quote opens a new string. Escapes
	// above 255, such as 400 or 0x1ff, become 0xff. A comment left open simply ends the text
	// without a report.
	const ErrorCase cases[] = {
		{ "1.2.3", 0, "  file corpus, line 1: more than one dot in number\n  failed [1.2.3]\n" },
		{ "1.2.3", LEXER_IP_ADDRESSES, "  file corpus, line 1: ip address should have three dots\n  failed [1.2.3]\n" },
		{ "1.2.3.4.5", LEXER_IP_ADDRESSES,
		  "  file corpus, line 1: ip address should have three dots\n  failed [1.2.3.4.5]\n" },
		{ "1.#INF", 0, "  file corpus, line 1: parsed 1.#INF\n1 3 0xa82 0 [1.#INF] 4294967295 inf\n" },
		{ "\"abc", 0, "  file corpus, line 1: missing trailing quote\n  failed [abc]\n" },
		{ "\"ab\ncd\"", 0,
		  "  file corpus, line 1: newline inside string\n  failed [ab]\n2 4 2 1 [cd]\n"
		  "  file corpus, line 2: missing trailing quote\n  failed []\n" },
		{ "\"a\\qb\"", 0, "  file corpus, line 1: unknown escape char\n1 1 4 0 [a]\n" },
		{ "\"\\400\" \"\\x1ff\"", LEXER_NO_STRING_JOIN,
		  "  file corpus, line 1: too large value in escape character\n1 1 1 0 [\xff]\n"
		  "  file corpus, line 1: too large value in escape character\n1 1 1 0 [\xff]\n" },
		// Values past 32 bits saturate: no wrapped zero byte or letter slips through.
		{ "\"\\4294967296\\4294967361\" \"\\x100000000\\x100000041\"", LEXER_NO_STRING_JOIN,
		  "  file corpus, line 1: too large value in escape character\n"
		  "  file corpus, line 1: too large value in escape character\n1 1 2 0 [\xff\xff]\n"
		  "  file corpus, line 1: too large value in escape character\n"
		  "  file corpus, line 1: too large value in escape character\n1 1 2 0 [\xff\xff]\n" },
		{ "\"a\" \\ x", LEXER_NO_STRING_JOIN | LEXER_BACKSLASH_JOIN,
		  "  file corpus, line 1: expecting string after '' terminated line\n  failed [a]\n1 4 1 0 [x]\n" },
		{ "\"a\" \\", LEXER_NO_STRING_JOIN | LEXER_BACKSLASH_JOIN,
		  "  file corpus, line 1: expecting string after '' terminated line\n  failed [a]\n" },
		{ "a \x80 b", 0,
		  "1 4 1 0 [a]\n  file corpus, line 1: unknown punctuation \x80\n  failed []\n"
		  "  file corpus, line 1: unknown punctuation \x80\n  failed []\n  stuck\n" },
		{ "/* never closed", 0, "" },
	};
	for (const ErrorCase &c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(c.dump, Dump(c.text, c.flags));
	}
}

TEST(Lexer, ErrorsAbandonTheOperationUnlessQuietedOrDemoted) {
	axCommonRecording common;
	{
		// With no flags an error goes to the engine's common object, which throws here. HadError
		// is true afterwards, so the lexer notes the error before it is raised.
		axLexer lex("x 1.2.3", 7, "doc", 0);
		axToken t;
		ASSERT_TRUE(lex.ReadToken(&t));
		EXPECT_THROW(lex.ReadToken(&t), axException);
		EXPECT_EQ(std::vector<std::string>{ "file doc, line 1: more than one dot in number" }, common->errors);
		EXPECT_TRUE(lex.HadError());
	}
	common->Clear();
	{
		// Quiet flags hide the reports but not the results: the bad number still fails and sets
		// HadError. The unknown escape does not fail its token, so the second read succeeds.
		axLexer lex("1.2.3 \"\\q\"", 10, "doc", LEXER_QUIET_ERRORS | LEXER_QUIET_WARNINGS);
		axToken t;
		EXPECT_FALSE(lex.HadError());
		EXPECT_FALSE(lex.ReadToken(&t));
		EXPECT_TRUE(lex.HadError());
		EXPECT_TRUE(lex.ReadToken(&t));
		EXPECT_TRUE(common->errors.empty());
		EXPECT_TRUE(common->warnings.empty());
	}
	{
		// Thrown to the caller, past the engine's error, with where it stood.
		axLexer lex("x\n\"\\q\"", 7, "script/doc.script", LEXER_THROW_ERRORS);
		axToken t;
		ASSERT_TRUE(lex.ReadToken(&t));
		// Caught by hand because the fields of the exception are looked at; the failure line
		// covers the case that nothing is thrown.
		try {
			lex.ReadToken(&t);
			ADD_FAILURE() << "no error was thrown";
		} catch (const axLexerError &err) {
			EXPECT_STREQ(err.GetError(), "unknown escape char");
			EXPECT_STREQ(err.GetFile(), "script/doc.script");
			EXPECT_EQ(err.GetLine(), 2);
		}
		EXPECT_TRUE(lex.HadError());
		EXPECT_TRUE(common->errors.empty());
	}
	{
		// Messages longer than the report buffer are cut, not overrun.
		axLexer lex("x", 1, "doc", LEXER_ERRORS_AS_WARNINGS);
		// Of the 3000 characters 1023 remain, what a buffer of 1024 holds beside its terminator.
		// The prefix with file and line comes on top of that.
		const std::string longText(3000, 'm');
		lex.Error("%s", longText.c_str());
		ASSERT_EQ(1u, common->warnings.size());
		EXPECT_EQ("file doc, line 1: " + std::string(1023, 'm'), common->warnings[0]);
	}
}

// The text is copied into a block of exactly its size, so that a read past
// its end shows under the address sanitizer.
struct Unterminated {
	// Owns the array. A copy would share the pointer and delete it twice, so objects are made in
	// place and not passed by value.
	explicit Unterminated(const std::string &text) : bytes(new char[text.size()]), size(static_cast<int>(text.size())) {
		std::memcpy(bytes, text.data(), text.size());
	}
	~Unterminated() { delete[] bytes; }
	char *bytes;
	int size;
};

TEST(Lexer, AMemoryTextNeedNotBeTerminated) {
	// Most entries break off inside a construct, where a scanner is tempted to look one character
	// ahead: an exponent without digits, an open comment, a backslash before the end.
	const char *texts[] = { "name",  "12345",    "0x1f",    "1.5e",   "1.#IN", "10.0.0.1:",   ">>",    "// c",
							"/* c",  "\"abc",    "\"a\\",   "\"a\\x4", "'a' ", "\"a\" \"b\"", "/*/*/", "a/",
							"\"a\"", "1.2.3.4", "0b1",     "07",     "x\\",  "\"\\101",     "-",     "1." };
	for (const char *text : texts) {
		SCOPED_TRACE(text);
		const Unterminated buffer(text);
		axCommonRecording common;
		axLexer lex(buffer.bytes, buffer.size, "raw",
					LEXER_ERRORS_AS_WARNINGS | LEXER_IP_ADDRESSES | LEXER_FLOAT_SPECIALS | LEXER_PATH_NAMES);
		axToken t;
		int count = 0;
		// Goes on after a failed read, since the rest of the text has to be scanned too. The limit
		// of ten turns a lexer that no longer moves into a failure instead of an endless loop.
		while (lex.ReadToken(&t) || !lex.AtEnd()) {
			ASSERT_LT(++count, 10);
		}
		EXPECT_TRUE(lex.AtEnd());
	}
	// The end of the buffer ends a token exactly where a zero byte would.
	const Unterminated buffer("abc def");
	// Five of the seven bytes are handed over, "abc d", so the second token must be "d" although
	// "ef" lies right behind it in memory.
	axLexer lex(buffer.bytes, 5, "raw", 0);
	axToken t;
	ASSERT_TRUE(lex.ReadToken(&t));
	ASSERT_TRUE(lex.ReadToken(&t));
	EXPECT_STREQ("d", t.Text());
	EXPECT_FALSE(lex.ReadToken(&t));
}

TEST(Lexer, AZeroByteEndsTheText) {
	// The length is given because the string would otherwise end at its own zero byte.
	const std::string text("one\0two", 7);
	axLexer lex(text.data(), static_cast<int>(text.size()), "zero", 0);
	axToken t;
	ASSERT_TRUE(lex.ReadToken(&t));
	EXPECT_STREQ("one", t.Text());
	EXPECT_FALSE(lex.ReadToken(&t));
	// The position stays before the end of the buffer, so a loop that waits for AtEnd alone would
	// not finish on such a text.
	EXPECT_FALSE(lex.AtEnd());
}

TEST(Lexer, LoadsFilesThroughTheFileSystem) {
	axCommonRecording common;
	axMemoryFileSystem fs;
	fs.AddFile("x.txt", "game", 11);
	fs.AddFile("base/x.txt", "rooted", 12);
	fs.AddOSFile("x.txt", "os", 13);

	axToken t;
	{
		axLexer lex("x.txt");
		ASSERT_TRUE(lex.IsLoaded());
		EXPECT_STREQ("x.txt", lex.GetFileName());
		EXPECT_EQ(11, lex.GetFileTime());
		ASSERT_TRUE(lex.ReadToken(&t));
		EXPECT_STREQ("game", t.Text());
		// Refused before any file is opened: the list of opens below holds "x.txt" once. The text
		// already loaded stays usable.
		EXPECT_THROW(lex.LoadFile("x.txt"), axException);
		EXPECT_EQ(std::vector<std::string>{ "axLexer::LoadFile: another script already loaded" }, common->errors);
		EXPECT_TRUE(lex.IsLoaded());
		EXPECT_THROW(lex.LoadMemory("y", 1, "y"), axException);
		EXPECT_EQ("axLexer::LoadMemory: another script already loaded", common->errors.back());
	}
	// The root folder belongs to the class and not to one lexer, so it has to be set back below,
	// or the tests that follow would look under "base" as well.
	axLexer::SetRootFolder("base");
	{
		axLexer game("x.txt");
		ASSERT_TRUE(game.ReadToken(&t));
		EXPECT_STREQ("rooted", t.Text());
		// With the third argument true the name is taken as an operating system path: the root
		// folder is not put in front, and the open is not among the game opens.
		axLexer os("x.txt", 0, true);
		ASSERT_TRUE(os.ReadToken(&t));
		EXPECT_STREQ("os", t.Text());
		EXPECT_EQ(13, os.GetFileTime());
	}
	axLexer::SetRootFolder("");
	{
		// A missing file is no error by itself and leaves no warning. The caller has to ask
		// IsLoaded, because reading without a text does raise one.
		axLexer missing("nothing.txt");
		EXPECT_FALSE(missing.IsLoaded());
		EXPECT_THROW(missing.ReadToken(&t), axException);
		EXPECT_EQ("axLexer::ReadToken: no file loaded", common->errors.back());
	}
	EXPECT_EQ((std::vector<std::string>{ "x.txt", "base/x.txt", "nothing.txt" }), fs.gameOpens);
	EXPECT_EQ(0, fs.openFiles);
	EXPECT_TRUE(common->warnings.empty());
}

TEST(Lexer, AShortReadLoadsWhatArrived) {
	// A file object that claims more bytes than it delivers.
	class axShortFileSystem : public axMemoryFileSystem {
	public:
		axFile *OpenFileRead(const char *path, bool, const char *) override {
			axMemoryFile *f = new axMemoryFile(path, "abc def ghi");
			f->readLimit = 5;
			// The override replaces the open that would have counted the file, so it counts by
			// itself. The zero checked at the end then shows that the lexer gave the file back.
			openFiles++;
			return f;
		}
	} fs;
	// The file holds 11 characters and delivers 5, "abc d", so the text has to end after "d".
	axLexer lex("short.txt");
	axToken t;
	ASSERT_TRUE(lex.ReadToken(&t));
	ASSERT_TRUE(lex.ReadToken(&t));
	EXPECT_STREQ("d", t.Text());
	EXPECT_FALSE(lex.ReadToken(&t));
	EXPECT_EQ(0, fs.openFiles);
}

TEST(Lexer, StartLineResetAndPushBack) {
	axCommonRecording common;
	const char *text = "a\nb c";
	axLexer lex(static_cast<int>(0));
	// The last argument numbers the first line, so the newline takes the count from 20 to 21.
	ASSERT_TRUE(lex.LoadMemory(text, 5, "mem", 20));
	axToken t;
	ASSERT_TRUE(lex.ReadToken(&t));
	EXPECT_EQ(20, t.line);
	ASSERT_TRUE(lex.ReadToken(&t));
	EXPECT_EQ(21, t.line);
	EXPECT_EQ(1, t.linesCrossed);

	// Pushing back restores the line and the crossed lines along with the text; a reader cannot
	// tell the second read from the first.
	lex.unreadToken(&t);
	axToken again;
	ASSERT_TRUE(lex.ReadToken(&again));
	EXPECT_STREQ("b", again.Text());
	EXPECT_EQ(21, again.line);
	EXPECT_EQ(1, again.linesCrossed);

	lex.unreadToken(&t);
	// There is room for one token, so a second push without a read between them is fatal.
	EXPECT_THROW(lex.unreadToken(&t), axRecordedFatalError);
	EXPECT_EQ(std::vector<std::string>{ "axLexer::unreadToken, unread token twice\n" }, common->fatalErrors);

	// Reset drops the token still pushed back and starts from the first byte. The line count
	// restarts at 1, not at the 20 given on loading.
	lex.Reset();
	ASSERT_TRUE(lex.ReadToken(&t));
	EXPECT_STREQ("a", t.Text());
	EXPECT_EQ(1, t.line);

	axStr space;
	ASSERT_TRUE(lex.ReadToken(&t));
	// The white space before "b" is the range from offset 1 up to, but not including, offset 2.
	EXPECT_EQ(1, lex.GetLastWhiteSpace(space));
	EXPECT_STREQ("\n", space.Text());
	EXPECT_EQ(1, lex.WhiteSpaceStartOffset());
	EXPECT_EQ(2, lex.WhiteSpaceEndOffset());
}

TEST(Lexer, PunctuationTables) {
	axLexer lex;
	EXPECT_STREQ("unknown punctuation", lex.GetPunctuationFromId(99));
	EXPECT_STREQ("(", lex.GetPunctuationFromId(P_PARENTHESESOPEN));
	// Zero is the answer for an unknown punctuation, so an entry with the id 0 could not be told
	// from a missing one.
	EXPECT_EQ(0, lex.GetPunctuationId("=>"));
	EXPECT_EQ(P_RSHIFT_ASSIGN, lex.GetPunctuationId(">>="));

	// Equal first characters and lengths: the earlier entry wins; longer first.
	static const axPunctuation table[] = { { "<", 1 }, { "<a", 2 }, { "<b", 3 }, { "<a", 4 }, { "<ab", 5 }, { nullptr, 0 } };
	const char *text = "<a <ab <b < +";
	axLexer own(text, static_cast<int>(std::strlen(text)), "own", LEXER_ERRORS_AS_WARNINGS);
	own.SetPunctuations(table);
	axCommonRecording common;
	axToken t;
	std::vector<int> numbers;
	while (own.ReadToken(&t)) {
		numbers.push_back(t.subtype);
	}
	// "<a" stands in the table as 2 and 4 and gives 2. "<ab" gives 5 although its entry comes
	// last, since the longest match is taken. "+" is in no entry, which ends the loop with the
	// warning below.
	EXPECT_EQ((std::vector<int>{ 2, 5, 3, 1 }), numbers);
	EXPECT_EQ(std::vector<std::string>{ "file own, line 1: unknown punctuation +" }, common->warnings);
	EXPECT_STREQ("<a", own.GetPunctuationFromId(2));
	EXPECT_EQ(0, own.GetPunctuationId(">>="));

	// Back to the default table, and a lexer reused after FreeSource keeps its table.
	own.FreeSource();
	ASSERT_TRUE(own.LoadMemory("<ab", 3, "again"));
	ASSERT_TRUE(own.ReadToken(&t));
	EXPECT_EQ(5, t.subtype);
	// A null table brings the default one back. After Reset the same text starts with a plain "<",
	// as "<ab" is no longer an entry.
	own.SetPunctuations(nullptr);
	own.Reset();
	ASSERT_TRUE(own.ReadToken(&t));
	EXPECT_EQ(P_LOGIC_LESS, t.subtype);
}

struct ValueCase {
	const char *text;
	int flags;
	uint32_t intValue;
	double floatValue;
};

TEST(Lexer, NumberValues) {
	const ValueCase cases[] = {
		{ "0x1F", 0, 31, 31.0 },
		{ "0xffffffff", 0, 0xFFFFFFFFu, 4294967295.0 },
		{ "0x100000000", 0, 0, 0.0 },
		{ "4294967295", 0, 0xFFFFFFFFu, 4294967295.0 },
		{ "3000000000.0", 0, 3000000000u, 3000000000.0 },
		{ "5000000000.0", 0, 0xFFFFFFFFu, 5000000000.0 },
		{ "2.9", 0, 2, 2.9 },
		{ "1.25e+1", 0, 12, 12.5 },
		{ "1e0", 0, 1, 1.0 },
		{ "0.1e1", 0, 1, 1.0 },
		{ "1.2.3.4", LEXER_IP_ADDRESSES, 1416052592u, 1416052592.0 },
		{ "127.0.0.1:28004", LEXER_IP_ADDRESSES, 2445948516u, 2445948516.0 },
		{ "0127.0.0.1", LEXER_IP_ADDRESSES, 87, 87.0 },
	};
	for (const ValueCase &c : cases) {
		SCOPED_TRACE(c.text);
		axLexer lex(c.text, static_cast<int>(std::strlen(c.text)), "num", c.flags);
		axToken t;
		ASSERT_TRUE(lex.ReadToken(&t));
		// Reading a token does not work out its values. The first call for one does, and marks
		// them valid in the subtype.
		EXPECT_FALSE(t.subtype & NUMBER_VALUES_VALID);
		EXPECT_EQ(c.intValue, t.UnsignedIntValue());
		EXPECT_DOUBLE_EQ(c.floatValue, t.FloatValue());
		EXPECT_TRUE(t.subtype & NUMBER_VALUES_VALID);
	}
	// Zero times an infinite scale: a NaN, whose integer part is 0.
	axLexer nan(".0e999", 6, "num", 0);
	axToken t;
	ASSERT_TRUE(nan.ReadToken(&t));
	// Checked by itself because converting a NaN to an integer is undefined in C++, so the 0 has
	// to come from a case of its own.
	EXPECT_EQ(0u, t.UnsignedIntValue());
	EXPECT_TRUE(std::isnan(t.FloatValue()));

	axToken name;
	name = "12";
	// The type decides, not the text: a name that reads "12" has the value 0.
	name.type = TOKEN_NAME;
	EXPECT_EQ(0, name.IntValue());
	EXPECT_EQ(0.0, name.FloatValue());
}

}
