// Dictionaries in files and text: the binary form, parsing, checksums and prints.
#include "lib/core/Dict.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lib/core/Exception.h"
#include "lib/hash/Crc32.h"
#include "lib/text/CmdArgs.h"
#include "lib/text/Parser.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

// The memory file collects the written bytes, so tests can compare them without touching a disk.
std::string Written(const axDict &dict) {
	axMemoryFile file("dict");
	dict.WriteToFileHandle(&file);
	return file.bytes;
}

// Lists the pairs as "key=value" in index order, so one comparison checks keys, values and their
// order.
std::vector<std::string> Pairs(const axDict &dict) {
	std::vector<std::string> pairs;
	for (int i = 0; i < dict.GetNumKeyVals(); i++) {
		pairs.push_back(std::string(dict.GetKeyVal(i)->GetKey().Text()) + "=" + dict.GetKeyVal(i)->GetValue().Text());
	}
	return pairs;
}

// Both builds write and read these exact bytes: the count's low byte first.
TEST(DictFile, BinaryFormIsTheSameOnEveryHost) {
	axDict dict;
	// The explicit length is needed here and below: built from the literal alone, the string would
	// end at its first zero byte.
	EXPECT_EQ(std::string("\0\0\0\0", 4), Written(dict));
	dict.Set("a", "b");
	EXPECT_EQ(std::string("\x01\0\0\0a\0b\0", 8), Written(dict));
	dict.Set("classname", "light");
	dict.Set("origin", "1 2 3");
	// 4 bytes of count, then 4 + 16 + 13 bytes of terminated strings make 37. The literal is split
	// before "1 2 3" because "\01" would be read as one octal escape.
	const std::string form("\x03\0\0\0a\0b\0classname\0light\0origin\0" "1 2 3\0", 37);
	EXPECT_EQ(form, Written(dict));

	axDict read;
	// Reading replaces the contents, so this pair has to be gone afterwards.
	read.Set("old", "gone");
	axMemoryFile file("dict", form);
	read.ReadFromFileHandle(&file);
	EXPECT_EQ((std::vector<std::string>{ "a=b", "classname=light", "origin=1 2 3" }), Pairs(read));
}

TEST(DictFile, ReadingSkipsEmptyKeysAndMergesCase) {
	// The count covers three pairs: an empty key with "x", then "Key" and "KEY". The first is
	// consumed but not stored, and the third replaces the value of the second while the first
	// spelling stays.
	axMemoryFile file("dict", std::string("\x03\0\0\0\0x\0Key\0one\0KEY\0two\0", 23));
	axDict dict;
	dict.ReadFromFileHandle(&file);
	EXPECT_EQ(std::vector<std::string>{ "Key=two" }, Pairs(dict));

	// As a signed number the count is -1. No pair is read, yet the earlier contents are still
	// cleared.
	axMemoryFile none("dict", std::string("\xff\xff\xff\xff", 4));
	dict.ReadFromFileHandle(&none);
	EXPECT_EQ(0, dict.GetNumKeyVals());
}

TEST(DictFile, StringLimits) {
	axCommonRecording common;
	axDict dict;
	// With its terminator this key takes 1023 bytes, which both the writer and the reader accept.
	// One character more is already refused by the writer, as the end of the test shows.
	const std::string fits(1022, 'k');
	dict.Set(fits.c_str(), "v");
	axMemoryFile out("dict");
	dict.WriteToFileHandle(&out);

	axDict read;
	axMemoryFile in("dict", out.bytes);
	read.ReadFromFileHandle(&in);
	EXPECT_EQ(fits, read.GetKeyVal(0)->GetKey().Text());

	// 1023 characters and the terminator fill the reader's buffer exactly.
	axMemoryFile exact("dict", std::string("\x01\0\0\0", 4) + std::string(1023, 'k') + '\0' + "v" + '\0');
	read.ReadFromFileHandle(&exact);
	EXPECT_EQ(1023, read.GetKeyVal(0)->GetKey().Length());

	// 1024 characters and the terminator need 1025 bytes, one more than the reader's buffer holds.
	axMemoryFile over("dict", std::string("\x01\0\0\0", 4) + std::string(1024, 'k') + '\0' + "v" + '\0');
	EXPECT_THROW(read.ReadFromFileHandle(&over), axException);
	EXPECT_EQ("axDict::ReadFromFileHandle: bad string", common->errors.back());

	dict.Set(std::string(1023, 'w').c_str(), "v");
	axMemoryFile tooLong("dict");
	EXPECT_THROW(dict.WriteToFileHandle(&tooLong), axException);
	EXPECT_EQ("axDict::WriteToFileHandle: bad string", common->errors.back());
}

TEST(DictFile, TruncatedOrForgedFormsAreRefused) {
	axCommonRecording common;
	// The cuts fall in different places: inside the count, inside the second key before its
	// terminator, and between the second key and its value.
	const std::string forms[] = {
		std::string("\x01\0", 2),
		std::string("\x02\0\0\0a\0b\0c", 9),
		std::string("\x02\0\0\0a\0b\0c\0", 10),
		// A huge count over a few bytes ends with them.
		std::string("\xff\xff\xff\x7f" "a\0b\0", 8),
	};
	for (const std::string &form : forms) {
		// Labels a failure with the length of the form, which differs for all four.
		SCOPED_TRACE(form.size());
		axDict dict;
		axMemoryFile file("dict", form);
		EXPECT_THROW(dict.ReadFromFileHandle(&file), axException);
		EXPECT_EQ("axDict::ReadFromFileHandle: unexpected end of file", common->errors.back());
		// The pairs read before the end are kept.
		EXPECT_EQ(form.size() > 4 ? 1 : 0, dict.GetNumKeyVals());
	}
	// Short reads that still deliver every byte are whole.
	axMemoryFile slow("dict", std::string("\x01\0\0\0a\0b\0", 8));
	// The count takes four bytes. With a limit of 1 the read is refused, with a limit of 4 it goes
	// through.
	slow.readLimit = 1;
	axDict dict;
	EXPECT_THROW(dict.ReadFromFileHandle(&slow), axException);
	slow.readLimit = 4;
	// The failed attempt may have moved the position, so the second one has to start at the count
	// again.
	slow.position = 0;
	dict.ReadFromFileHandle(&slow);
	EXPECT_EQ(std::vector<std::string>{ "a=b" }, Pairs(dict));
}

// Declarations keep adjacent quoted strings apart.
axDict Parsed(const char *text, int flags, bool *unique = nullptr) {
	axParser parser(text, static_cast<int>(std::strlen(text)), "dict.txt", flags | LEXER_NO_STRING_JOIN);
	axDict dict;
	const bool result = dict.Parse(parser);
	// When Parse throws, this is not reached and the caller's flag keeps its old value.
	if (unique) {
		*unique = result;
	}
	return dict;
}

TEST(DictFile, ParsesTheTextForm) {
	axCommonRecording common;
	bool unique = false;
	// Values may be quoted, numbers or bare names. "A" repeats "a" when case is ignored: the value
	// becomes 3 in place, a warning is issued, and Parse returns false.
	axDict dict = Parsed("{ \"a\" \"1\" \"b\" 2.5 \"c\" name \"A\" \"3\" }", 0, &unique);
	EXPECT_FALSE(unique);
	EXPECT_EQ((std::vector<std::string>{ "a=3", "b=2.5", "c=name" }), Pairs(dict));
	EXPECT_EQ(std::vector<std::string>{ "file dict.txt, line 1: 'A' already defined" }, common->warnings);
	common->Clear();

	dict = Parsed("{ \"a\" \"1\" }", 0, &unique);
	EXPECT_TRUE(unique);
	// Unlike a value, a key has to be quoted.
	EXPECT_THROW(Parsed("{ a 1 }", 0), axException);
	EXPECT_EQ("file dict.txt, line 1: Expected quoted string, but found 'a'", common->errors.back());
	EXPECT_THROW(Parsed("{ \"a\"", 0), axException);
	EXPECT_EQ("file dict.txt, line 1: Unexpected end of file", common->errors.back());

	// When errors do not abandon the parse, the end of the text still ends it.
	common->Clear();
	// The key "b" has no value when the text ends, so it is dropped and the finished pair "a"
	// stays.
	dict = Parsed("{ \"a\" \"1\" \"b\"", LEXER_ERRORS_AS_WARNINGS);
	EXPECT_EQ(std::vector<std::string>{ "a=1" }, Pairs(dict));
	EXPECT_EQ(std::vector<std::string>{ "file dict.txt, line 1: Unexpected end of file" }, common->warnings);
	// Without a closing brace the parse still has to return, here with nothing read, instead of
	// waiting for a token that does not come.
	dict = Parsed("{", LEXER_QUIET_ERRORS);
	EXPECT_EQ(0, dict.GetNumKeyVals());
	dict = Parsed("{ \"x\" \"1\"", LEXER_QUIET_ERRORS);
	EXPECT_EQ(std::vector<std::string>{ "x=1" }, Pairs(dict));
}

TEST(DictFile, ChecksumIgnoresOrderButNotCase) {
	axDict a;
	a.Set("one", "1");
	a.Set("two", "Two");
	axDict b;
	b.Set("two", "Two");
	b.Set("one", "1");
	EXPECT_EQ(a.Checksum(), b.Checksum());
	// The sum runs over the pairs ordered by key, with key and value joined without separators:
	// "one" "1" "two" "Two" is 10 bytes.
	EXPECT_EQ(CRC32_BlockChecksum("one1twoTwo", 10), a.Checksum());
	b.Set("two", "two");
	EXPECT_NE(a.Checksum(), b.Checksum());
	axDict empty;
	// No pairs means a checksum over zero bytes.
	EXPECT_EQ(CRC32_BlockChecksum("", 0), empty.Checksum());
}

TEST(DictFile, PrintsAndReports) {
	axCommonRecording common;
	axDict dict;
	dict.Set("zeta", "last");
	dict.Set("Alpha", "first");
	dict.Set("beta", std::string(100, 'v').c_str());
	dict.Print();
	// Print follows the order of insertion, not the alphabet, and does not shorten the value of
	// 100 characters.
	EXPECT_EQ("zeta = last\nAlpha = first\nbeta = " + std::string(100, 'v') + "\n", common->printed);

	common->Clear();
	const axCmdArgs none;
	Dict_ListKeys_f(none);
	const std::string listed = common->printed;
	// The pools are shared by all dictionaries in the process, so the listing may hold further
	// keys. The test therefore compares positions instead of the whole text.
	EXPECT_LT(listed.find("Alpha\n"), listed.find("beta\n"));
	EXPECT_LT(listed.find("beta\n"), listed.find("zeta\n"));
	char count[32];
	std::snprintf(count, sizeof(count), "%5d keys\n", axDict::GlobalKeys().Num());
	// The total has to be the last line, so its text is compared with the tail of the listing.
	EXPECT_EQ(count, listed.substr(listed.size() - std::strlen(count)));

	common->Clear();
	Dict_ListValues_f(none);
	// Both values must be adjacent in the sorted listing. A pooled value left by another test that
	// sorts between "first" and "last" would break this.
	EXPECT_NE(std::string::npos, common->printed.find("first\nlast\n"));

	common->Clear();
	Dict_ShowMemoryUsage_f(none);
	char expected[128];
	// Sizes are shifted down to whole kilobytes, so a pool under 1024 bytes is reported as 0 KB.
	std::snprintf(expected, sizeof(expected), "%5d KB in %d keys\n%5d KB in %d values\n",
				  static_cast<int>(axDict::GlobalKeys().Size() >> 10), axDict::GlobalKeys().Num(),
				  static_cast<int>(axDict::GlobalValues().Size() >> 10), axDict::GlobalValues().Num());
	EXPECT_EQ(expected, common->printed);
	// A lower bound: the three values set above need a string object each, and the long one also
	// its 100 characters.
	EXPECT_GT(axDict::GlobalValues().Size(), static_cast<size_t>(3 * sizeof(axPoolStr) + 100));
}

}
