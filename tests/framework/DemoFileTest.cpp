// Demo files: their compression schemes, strings and damaged data.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/DemoFile.h"
#include "lib/core/Dict.h"
#include "lib/core/Exception.h"
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "tests/framework/compressor/CompressorTestData.h"
#include "tests/support/DeclaredVariables.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Writes demos into a file system in memory and reads them back, or builds the bytes by hand where
// the data has to be damaged. A demo is a 36-byte header, a four-byte scheme number and then the
// data, which the scheme may compress. The scheme variable counts when a demo is written; reading
// goes by the number in the file. The variables are global, so SetUp resets them for each test.
// The environment here is registered during static initialisation, before any test runs, and
// googletest owns it from then on.
testing::Environment *const demoEnvironment = testing::AddGlobalTestEnvironment(new axDeclaredVariablesEnvironment);

// Demos over a file system in memory, with the demo variables at their defaults.
class DemoFileTest : public testing::Test {
protected:
	void SetUp() override {
		SetScheme(1);
		cvarSystem->SetCVarBool("com_preloadDemos", true);
		cvarSystem->SetCVarBool("com_logDemos", false);
	}
	void SetScheme(int scheme) { cvarSystem->SetCVarInteger("com_compressDemos", scheme); }
	const std::string &Written(const char *name) { return files.files[name].bytes; }

	axCommonRecording common;
	axMemoryFileSystem files;
};

// The length is given because the header ends in three zero bytes; without it the string would
// stop at 33 characters.
const std::string header("Vorn3 1.5.6 Vitreo AmigaOS4 RDEMO\0\0\0", 36);

TEST_F(DemoFileTest, UncompressedDemoHoldsHeaderSchemeAndBytes) {
	SetScheme(0);
	axDemoFile demo;
	ASSERT_TRUE(demo.OpenForWriting("demos/plain.demo"));
	demo.WriteInt(258);
	demo.Write("xyz", 3);
	demo.Close();
	// The first four bytes after the header are scheme 0. 258 is 0x102 and is stored low byte
	// first, as 2, 1, 0, 0.
	EXPECT_EQ(Written("demos/plain.demo"), header + Bytes({ 0, 0, 0, 0, 2, 1, 0, 0 }) + "xyz");
	EXPECT_EQ(files.writeBasePaths.back(), "fs_savepath");
}

class DemoFileSchemes : public DemoFileTest, public testing::WithParamInterface<int> {};

// Every scheme reads back what was written; any number but 0, 2 and 3 is LZW.
TEST_P(DemoFileSchemes, ReadBackWhatWasWritten) {
	SetScheme(GetParam());
	const std::string payload = TextBytes(30000);
	axDict dict;
	dict.Set("classname", "light");
	dict.Set("origin", "1 2 3");
	{
		// The destructor closes the demo at the end of this block, so the whole file is there
		// before its bytes are looked at.
		axDemoFile demo;
		ASSERT_TRUE(demo.OpenForWriting("demos/a.demo"));
		demo.WriteInt(-7);
		demo.WriteFloat(1.5f);
		demo.WriteHashString("textures/stone");
		demo.WriteDict(dict);
		// The same string again, after the dictionary has added its own to the table, so reading
		// it back needs the table to have grown in the same order on both sides.
		demo.WriteHashString("textures/stone");
		demo.Write(payload.data(), static_cast<int>(payload.size()));
	}
	const std::string &bytes = Written("demos/a.demo");
	ASSERT_GE(bytes.size(), 40u);
	EXPECT_EQ(bytes.substr(0, 36), header);
	// The scheme is stored as it was set, even 7, which has no method of its own.
	EXPECT_EQ(bytes.substr(36, 4), Bytes({ GetParam(), 0, 0, 0 }));

	// The same file must read alike whether it is loaded whole first or read as it plays.
	for (bool preload : { true, false }) {
		SCOPED_TRACE(preload);
		cvarSystem->SetCVarBool("com_preloadDemos", preload);
		axDemoFile demo;
		ASSERT_TRUE(demo.OpenForReading("demos/a.demo"));
		int i = 0;
		float f = 0.0f;
		demo.ReadInt(i);
		demo.ReadFloat(f);
		EXPECT_EQ(i, -7);
		EXPECT_EQ(f, 1.5f);
		EXPECT_STREQ(demo.ReadHashString(), "textures/stone");
		axDict back;
		demo.ReadDict(back);
		EXPECT_STREQ(back.GetString("classname"), "light");
		EXPECT_STREQ(back.GetString("origin"), "1 2 3");
		EXPECT_STREQ(demo.ReadHashString(), "textures/stone");
		std::string read(payload.size(), '\0');
		EXPECT_EQ(demo.Read(&read[0], static_cast<int>(read.size())), static_cast<int>(payload.size()));
		EXPECT_TRUE(read == payload);
		// The end of the data reads as a zero int; Huffman codes have no end,
		// and the padding of the last byte decodes to bytes.
		if (GetParam() != 3) {
			int end = 99;
			demo.ReadInt(end);
			EXPECT_EQ(end, 0);
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Schemes, DemoFileSchemes, testing::Values(0, 1, 2, 3, 7));

TEST_F(DemoFileTest, HashStringsAreStoredOnce) {
	SetScheme(0);
	{
		axDemoFile demo;
		ASSERT_TRUE(demo.OpenForWriting("demos/h.demo"));
		demo.WriteHashString("a");
		demo.WriteHashString("b");
		demo.WriteHashString("a");
	}
	const std::string minusOne = Bytes({ 0xFF, 0xFF, 0xFF, 0xFF });
	const std::string one = Bytes({ 1, 0, 0, 0 });
	// A new string is -1, its length and its bytes. The second "a" is only its index in the table,
	// 0, which makes the four zero bytes at the end.
	EXPECT_EQ(Written("demos/h.demo").substr(40),
		minusOne + one + "a" + minusOne + one + "b" + std::string(4, '\0'));
	axDemoFile demo;
	ASSERT_TRUE(demo.OpenForReading("demos/h.demo"));
	EXPECT_STREQ(demo.ReadHashString(), "a");
	EXPECT_STREQ(demo.ReadHashString(), "b");
	EXPECT_STREQ(demo.ReadHashString(), "a");
}

// A compressed stream cannot tell its length: a forged string length reads
// what is there and stops, without sizing a string by the claim.
TEST_F(DemoFileTest, ForgedStringLengthInACompressedDemoReadsWhatIsThere) {
	SetScheme(1);
	{
		axDemoFile demo;
		ASSERT_TRUE(demo.OpenForWriting("demos/forged.demo"));
		// -1 announces a new string, the next number claims about two billion bytes for it, and
		// three follow.
		demo.WriteInt(-1);
		demo.WriteInt(0x7FFFFFF0);
		demo.Write("abc", 3);
	}
	axDemoFile demo;
	ASSERT_TRUE(demo.OpenForReading("demos/forged.demo"));
	const char *text = demo.ReadHashString();
	ASSERT_NE(text, nullptr);
	// Only the start is compared, since more decoded bytes may follow the three that were written.
	EXPECT_EQ(std::string(text).substr(0, 3), "abc");
	EXPECT_LT(std::strlen(text), 1u << 16);
}

TEST_F(DemoFileTest, BadStringIndexClosesTheDemo) {
	// Scheme 0, so the bytes that follow can be written by hand.
	std::string bytes = header + std::string(4, '\0');
	for (const char *text : { "a", "b", "c" }) {
		bytes += Bytes({ 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0 }) + text;
	}
	// Three strings have the indices 0 to 2, so 5 refers to none.
	bytes += Bytes({ 5, 0, 0, 0 });
	files.AddFile("demos/bad.demo", bytes);
	axDemoFile demo;
	ASSERT_TRUE(demo.OpenForReading("demos/bad.demo"));
	for (int i = 0; i < 3; i++) {
		// The strings enter the table as they are read, so the bad index is reached only after
		// these three.
		demo.ReadHashString();
	}
	EXPECT_THROW(demo.ReadHashString(), axException);
	ASSERT_FALSE(common->errors.empty());
	EXPECT_EQ(common->errors.back(), "demo hash index out of range");
	// The empty name shows that the demo was closed before the error was thrown.
	EXPECT_STREQ(demo.GetName(), "");
}

TEST_F(DemoFileTest, HeaderlessFilePlaysUncompressedFromItsStart) {
	// Eight bytes, fewer than a header has. The search for one must not use any of them up, or the
	// first number would not be 9.
	files.AddFile("demos/old.demo", Bytes({ 9, 0, 0, 0 }) + "rest");
	axDemoFile demo;
	ASSERT_TRUE(demo.OpenForReading("demos/old.demo"));
	EXPECT_STREQ(demo.GetName(), "preloaded(demos/old.demo)");
	int first = 0;
	demo.ReadInt(first);
	EXPECT_EQ(first, 9);
	char rest[4];
	EXPECT_EQ(demo.Read(rest, 4), 4);
	EXPECT_EQ(std::string(rest, 4), "rest");
}

TEST_F(DemoFileTest, MissingDemoIsNotOpened) {
	axDemoFile demo;
	EXPECT_FALSE(demo.OpenForReading("demos/none.demo"));
	files.refuseWrites = true;
	EXPECT_FALSE(demo.OpenForWriting("demos/none.demo"));
	// Neither failure may leave a file open behind it.
	EXPECT_EQ(files.openFiles, 0);
}

// A dictionary count read from damaged data ends with the data.
TEST_F(DemoFileTest, DictionaryCountBeyondTheDataStops) {
	// The count claims 0x7FFFFFFF pairs, but the data holds one: the new string "k" as the key and
	// index 0, "k" again, as the value. The loop has to end there and keep that pair.
	files.AddFile("demos/dict.demo", header + std::string(4, '\0') + Bytes({ 0xFF, 0xFF, 0xFF, 0x7F }) +
			Bytes({ 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0 }) + "k" + Bytes({ 0, 0, 0, 0 }));
	axDemoFile demo;
	ASSERT_TRUE(demo.OpenForReading("demos/dict.demo"));
	axDict dict;
	demo.ReadDict(dict);
	EXPECT_STREQ(dict.GetString("k"), "k");
}

TEST_F(DemoFileTest, LogGetsOnlyWhatUsersPass) {
	cvarSystem->SetCVarBool("com_logDemos", true);
	SetScheme(1);
	{
		axDemoFile demo;
		ASSERT_TRUE(demo.OpenForWriting("demos/log.demo"));
		// Logging is on, but the demo notes its own writes only after SetLog, so this one leaves
		// no trace.
		demo.WriteHashString("quiet");
		demo.Log("renderWorld\n");
		demo.Log("");
		demo.SetLog(true, "sound");
		demo.WriteHashString("loud");
	}
	// Text given to Log goes in unchanged and an empty one adds nothing. The demo's own line gets
	// the name from SetLog in front and ends in CRLF.
	EXPECT_EQ(Written("demowrite.log"), "renderWorld\nsound > Writing hash string\r\n");
}

}
