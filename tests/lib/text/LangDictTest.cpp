// axLangDict: loading and looking up texts, errors, invalid keys, new keys and saving.
#include "lib/text/LangDict.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Holds the cases the loader must tell apart: a key given twice, a "#font_" key, escapes and a
// string continued after a backslash. The doubled backslashes are C++ spelling; the file itself
// contains \t and \n as two characters each.
const char *const sample = "// string table\n"
						   "// english\n"
						   "//\n"
						   "\n"
						   "{\n"
						   "\t\"#str_00012\"\t\"Hello\"\n"
						   "\t\"#font_small\"\t\"fonts/small\"\n"
						   "\t\"#str_00020\"\t\"two\\tcolumns\\nand lines\"\n"
						   "\t\"#str_00012\"\t\"Hello again\"\n"
						   "\t\"#str_00030\"\t\"joined \" \\\n"
						   "\t\t\" across a backslash\"\n"
						   "}\n";

TEST(LangDict, LoadAndLookUp) {
	axCommonRecording common;
	axMemoryFileSystem fs;
	fs.AddFile("strings/english.lang", sample);
	axLangDict dict;
	ASSERT_TRUE(dict.Load("strings/english.lang"));
	// Five pairs less the "#font_" one make 4. Both pairs of "#str_00012" are counted and stored,
	// although a lookup finds just the later one.
	EXPECT_EQ("4 strings read from strings/english.lang\n", common->printed);
	EXPECT_EQ(4, dict.GetNumKeyVals());
	// The later of two equal keys wins; "#font_" keys are not stored.
	EXPECT_STREQ("Hello again", dict.GetString("#str_00012"));
	EXPECT_STREQ("two\tcolumns\nand lines", dict.GetString("#str_00020"));
	// The two parts are joined as they are, so the space that ends the first and the one that
	// starts the second both remain.
	EXPECT_STREQ("joined  across a backslash", dict.GetString("#str_00030"));
	// A "#font_" key comes back as its own text without a warning, whereas the unknown "#str_" key
	// below is returned with one.
	EXPECT_STREQ("#font_small", dict.GetString("#font_small"));
	EXPECT_TRUE(common->warnings.empty());

	EXPECT_STREQ("#str_00013", dict.GetString("#str_00013"));
	ASSERT_EQ(1u, common->warnings.size());
	EXPECT_EQ("Unknown string id #str_00013", common->warnings[0]);

	const char *sentence = "A plain sentence";
	// Compares the pointers, not the characters: text that is no key is handed back as the very
	// pointer passed in, without a copy.
	EXPECT_EQ(sentence, dict.GetString(sentence));
	EXPECT_STREQ("", dict.GetString(""));
	EXPECT_STREQ("", dict.GetString(nullptr));

	// Without clearing, a second load adds to what is there.
	fs.AddFile("strings/more.lang", "{ \"#str_00040\" \"forty\" }");
	ASSERT_TRUE(dict.Load("strings/more.lang", false));
	EXPECT_EQ(5, dict.GetNumKeyVals());
	EXPECT_STREQ("Hello again", dict.GetString("#str_00012"));
	EXPECT_EQ(0, fs.openFiles);
}

TEST(LangDict, MissingFilesAndSyntaxErrors) {
	axCommonRecording common;
	axMemoryFileSystem fs;
	axLangDict dict;
	// Added so that the failed load has something to clear: the dictionary is emptied even when
	// the file is not found.
	dict.AddKeyVal("#str_1", "one");
	EXPECT_FALSE(dict.Load("strings/none.lang"));
	EXPECT_EQ(0, dict.GetNumKeyVals());

	fs.AddFile("strings/empty.lang", "");
	// An existing file without any content counts as a failed load too.
	EXPECT_FALSE(dict.Load("strings/empty.lang"));

	// Errors are warnings; what was read before them stays.
	fs.AddFile("strings/broken.lang", "{ \"#str_1\" \"one\" \"#str_2\" \"unterminated\n }");
	// A syntax error does not make Load fail. The second string breaks off at the line end, and
	// the pair before it is kept.
	EXPECT_TRUE(dict.Load("strings/broken.lang"));
	EXPECT_STREQ("one", dict.GetString("#str_1"));
	EXPECT_FALSE(common->warnings.empty());

	// A missing opening brace is reported and reading goes on.
	common->warnings.clear();
	fs.AddFile("strings/nobrace.lang", "\"#str_3\" \"three\" }");
	EXPECT_TRUE(dict.Load("strings/nobrace.lang"));
	ASSERT_EQ(1u, common->warnings.size());
	EXPECT_EQ("file strings/nobrace.lang, line 1: expected '{' but found '#str_3'", common->warnings[0]);
	// The first key was consumed where the brace was expected, which leaves "three" without a
	// partner, so no pair is stored.
	EXPECT_EQ(0, dict.GetNumKeyVals());
}

TEST(LangDict, InvalidKeysWarnOncePerProcess) {
	axCommonRecording common;
	axLangDict dict;
	dict.AddKeyVal("#str_1x", "odd");
	// The count of one relies on no earlier code in the same process having added an invalid key.
	ASSERT_EQ(1u, common->warnings.size());
	EXPECT_EQ("We have at least one invalid key in a language dict: #str_1x\n"
			  " (might still work, but Vorn3 really wants #str_01234, i.e. only a number after '#str_')\n",
			  common->warnings[0]);
	// Still found: the number counts every character as a digit.
	EXPECT_STREQ("odd", dict.GetString("#str_1x"));
	dict.AddKeyVal("#str_abc", "other");
	EXPECT_STREQ("other", dict.GetString("#str_abc"));
	// The second invalid key is stored and found like the first but adds no further warning.
	EXPECT_EQ(1u, common->warnings.size());
}

TEST(LangDict, KeysSharingABucketStayApart) {
	axCommonRecording common;
	axLangDict dict;
	dict.AddKeyVal("#str_1", "one");
	// 4097 is 4096 + 1, and "#str_01" has the same number as "#str_1". The number can thus only
	// narrow the search, and the whole key text has to decide.
	dict.AddKeyVal("#str_4097", "other");
	dict.AddKeyVal("#str_01", "leading zero");
	EXPECT_STREQ("one", dict.GetString("#str_1"));
	EXPECT_STREQ("other", dict.GetString("#str_4097"));
	EXPECT_STREQ("leading zero", dict.GetString("#str_01"));
}

TEST(LangDict, AddStringNumbersNewKeys) {
	axCommonRecording common;
	axLangDict dict;
	EXPECT_EQ(0, dict.GetNextId());
	// The first number of an empty dictionary is 0, written with eight digits.
	EXPECT_STREQ("#str_00000000", dict.AddString("First text"));
	dict.AddKeyVal("#str_00000041", "forty-one");
	// Numbering continues from the highest number present, 41, and not from the count of entries,
	// which is 2 at this point.
	EXPECT_STREQ("#str_00000042", dict.AddString("New text"));
	// A text already stored gives back its existing key, so the count stays at 3.
	EXPECT_STREQ("#str_00000041", dict.AddString("forty-one"));
	EXPECT_EQ(3, dict.GetNumKeyVals());

	// These come back unchanged and get no key. They range from a bare number and a single letter
	// to "gui::" in either case, an existing key and a text without letters; "ok" below shows that
	// two letters are enough for a key.
	for (const char *kept : { "42", "a", "$var", "gui::Title", "GUI::other", "#str_00000001", "--- 12 ---" }) {
		EXPECT_STREQ(kept, dict.AddString(kept));
		EXPECT_TRUE(axLangDict::ExcludeString(kept)) << kept;
	}
	EXPECT_TRUE(axLangDict::ExcludeString(nullptr));
	EXPECT_FALSE(axLangDict::ExcludeString("ok"));
	EXPECT_EQ(3, dict.GetNumKeyVals());

	axLangDict based;
	// The base sets the first number while the dictionary is empty; after that, counting goes on
	// from the highest key.
	based.SetBaseID(500);
	EXPECT_STREQ("#str_00000500", based.AddString("Text"));
	EXPECT_STREQ("#str_00000501", based.AddString("More"));
	based.AddKeyVal("#str_2147483647", "top");
	// One past 2147483647 is expected as the lowest int, the wrapped value.
	EXPECT_EQ(INT32_MIN, based.GetNextId());
}

TEST(LangDict, SaveAndLoadKeepEveryText) {
	axCommonRecording common;
	axMemoryFileSystem fs;
	axLangDict dict;
	// Each text tests one risk in escaping. The written out \n must not come back as a line break,
	// the final backslash must not escape the closing quote, and the slashes inside quotes must
	// not start a comment.
	const char *const texts[] = {
		"plain",
		"tab\tand\nline break",
		"a \"quoted\" word",
		"back\\slash and \\n written out",
		"ends with a backslash\\",
		"carriage\rreturn",
		"'single' quotes // not a comment",
	};
	for (const char *text : texts) {
		dict.AddString(text);
	}
	dict.Save("strings/saved.lang");
	ASSERT_EQ(1u, fs.files.count("strings/saved.lang"));
	// One write, made below the save path.
	EXPECT_EQ(std::vector<std::string>{ "fs_savepath" }, fs.writeBasePaths);
	const std::string &saved = fs.files["strings/saved.lang"].bytes;
	// Position 0 ties the header, the brace and the first pair to the very start of the file.
	EXPECT_EQ(0u, saved.find("// string table\n// english\n//\n\n{\n\t\"#str_00000000\"\t\"plain\"\n"));
	EXPECT_NE(std::string::npos, saved.find("\t\"#str_00000002\"\t\"a \\\"quoted\\\" word\"\n"));
	EXPECT_EQ("\n}\n", saved.substr(saved.size() - 3));

	axLangDict loaded;
	ASSERT_TRUE(loaded.Load("strings/saved.lang"));
	// Stops the test on a mismatch, because the loop uses one count to index both dictionaries.
	// Comparing by index also checks that the order is kept.
	ASSERT_EQ(dict.GetNumKeyVals(), loaded.GetNumKeyVals());
	for (int i = 0; i < dict.GetNumKeyVals(); i++) {
		EXPECT_STREQ(dict.GetKeyVal(i)->key.Text(), loaded.GetKeyVal(i)->key.Text());
		EXPECT_STREQ(dict.GetKeyVal(i)->value.Text(), loaded.GetKeyVal(i)->value.Text());
	}
	EXPECT_TRUE(common->warnings.empty());
	EXPECT_EQ(0, fs.openFiles);
}

}
