// Loading the language files, with English as the fallback.
#include <string>

#include "framework/CommonLocal.h"
#include "framework/KeyInput.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/text/LangDict.h"
#include "tests/framework/EngineTest.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

// The common object's language loading over language files in memory.
class LanguageDictTest : public axEngineTest {
protected:
	// Remembers the pointer that stood before the test, then lets the language loading read the
	// memory files.
	void SetUp() override {
		engineFiles = fileSystem;
		fileSystem = &files;
	}
	// The dictionary belongs to the common object and outlives the test. The language is set
	// before the reload that reads it, and the pointer goes back last, so the reload still works
	// on the memory files.
	void TearDown() override {
		cvarSystem->SetCVarString("sys_lang", "english");
		commonLocal.LoadLanguageDict();
		fileSystem = engineFiles;
	}
	// Returns a copy, which stays valid when a later load replaces the dictionary.
	static std::string Text(const char *key) { return common->GetLanguageDict()->GetString(key); }

	axMemoryFileSystem files;
	axFileSystem *engineFiles = nullptr;
};

TEST_F(LanguageDictTest, EveryFileOfTheLanguageLoadsInSortedOrder) {
	// Added before english.lang on purpose: sorted, english.lang comes first, as the dot (46) is
	// below the underscore (95). So Modded replaces Base whatever the order of adding.
	files.AddFile("strings/english_mod.lang", "{\n\t\"#str_00002\"\t\"Modded\"\n\t\"#str_00003\"\t\"Extra\"\n}\n");
	files.AddFile("strings/english.lang", "{\n\t\"#str_00001\"\t\"Hello\"\n\t\"#str_00002\"\t\"Base\"\n}\n");
	files.AddFile("strings/french.lang", "{\n\t\"#str_00001\"\t\"Bonjour\"\n\t\"#str_07129\"\t\"Point-virgule\"\n}\n");
	cvarSystem->SetCVarString("sys_lang", "english");
	commonLocal.LoadLanguageDict();
	EXPECT_EQ(Text("#str_00001"), "Hello");
	// The later file replaces equal keys.
	EXPECT_EQ(Text("#str_00002"), "Modded");
	EXPECT_EQ(Text("#str_00003"), "Extra");
	EXPECT_EQ(Text("#str_99999"), "#str_99999");

	// The capital F still finds french.lang. The load starts from an empty dictionary, so
	// #str_00003 from the English files is gone.
	cvarSystem->SetCVarString("sys_lang", "French");
	commonLocal.LoadLanguageDict();
	EXPECT_EQ(Text("#str_00001"), "Bonjour");
	EXPECT_EQ(Text("#str_00003"), "#str_00003");
	// Key names read the language too.
	EXPECT_STREQ(axKeyInput::LocalizedKeyName(';', true), "Point-virgule");
}

TEST_F(LanguageDictTest, ALanguageWithoutFilesFallsBackToEnglish) {
	files.AddFile("strings/English.lang", "{\n\t\"#str_07183\"\t\"or\"\n}\n");
	// Shorter than the language's name after the prefix: no German file.
	files.AddFile("strings/ger.lang", "{\n\t\"#str_07183\"\t\"oder\"\n}\n");
	cvarSystem->SetCVarString("sys_lang", "german");
	commonLocal.LoadLanguageDict();
	// The fallback changes the variable itself, not just the files that are read.
	EXPECT_STREQ(cvarSystem->GetCVarString("sys_lang"), "english");
	EXPECT_EQ(Text("#str_07183"), "or");
}

TEST_F(LanguageDictTest, NoLanguageFilesLeaveEveryKeyItsOwnText) {
	commonLocal.LoadLanguageDict();
	// A load that finds no files still empties the dictionary, and lookups then give back the key.
	EXPECT_EQ(common->GetLanguageDict()->GetNumKeyVals(), 0);
	EXPECT_EQ(Text("#str_04344"), "#str_04344");
}

}
