// Every text key the program and its data use has its English text.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "lib/text/LangDict.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/ShippedData.h"

namespace {

namespace fs = std::filesystem;

// The keys a text names: "#str_" and digits as a whole quoted text, on
// lines that are not comments.
void CollectKeys(const std::string &text, std::set<std::string> &keys) {
	size_t lineStart = 0;
	while (lineStart < text.size()) {
		size_t lineEnd = text.find('\n', lineStart);
		if (lineEnd == std::string::npos) {
			lineEnd = text.size();
		}
		const size_t first = text.find_first_not_of(" \t", lineStart);
		const bool comment = first < lineEnd && text.compare(first, 2, "//") == 0;
		for (size_t at = text.find("\"#str_", lineStart); !comment && at < lineEnd; at = text.find("\"#str_", at + 1)) {
			size_t end = at + 6;
			while (end < lineEnd && std::isdigit(static_cast<unsigned char>(text[end]))) {
				end++;
			}
			if (end > at + 6 && end < lineEnd && text[end] == '"') {
				keys.insert(text.substr(at + 1, end - at - 1));
			}
		}
		lineStart = lineEnd + 1;
	}
}

// Every key of the program's sources and of data/base, the language files
// aside; the tests, the build trees and hidden folders are not the program.
std::set<std::string> KeysInUse() {
	const fs::path root = ProjectSourceDirectory();
	std::set<std::string> keys;
	for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
		const fs::path relative = fs::relative(it->path(), root);
		const std::string name = it->path().filename().string();
		if (it->is_directory()) {
			const bool top = relative == relative.filename();
			if (name[0] == '.' || (top && (name == "tests" || name.compare(0, 5, "build") == 0))) {
				it.disable_recursion_pending();
			}
			continue;
		}
		if (!it->is_regular_file() || it->path().extension() == ".lang") {
			continue;
		}
		std::ifstream file(it->path(), std::ios::binary);
		CollectKeys(std::string(std::istreambuf_iterator<char>(file), {}), keys);
	}
	return keys;
}

TEST(EnglishLang, EveryKeyThatTheProgramAndItsDataUseHasItsText) {
	axCommonRecording common;
	axMemoryFileSystem files;
	files.AddFile("strings/english.lang", ShippedSourceFile("strings/english.lang"));
	axLangDict lang;
	ASSERT_TRUE(lang.Load("strings/english.lang"));
	const std::set<std::string> keys = KeysInUse();
	// The message boxes' buttons, the key names, the quick save's name...
	ASSERT_GT(keys.size(), 100u);
	EXPECT_EQ(1u, keys.count("#str_04339"));
	for (const std::string &key : keys) {
		const char *text = lang.GetString(key.c_str());
		EXPECT_STRNE(key.c_str(), text) << key << " has no English text";
		EXPECT_NE('\0', text[0]) << key;
	}
	EXPECT_TRUE(common->warnings.empty()) << common->warnings[0];
	EXPECT_STREQ("QuickSave", lang.GetString("#str_07178"));
}

TEST(EnglishLang, KeysAreWholeQuotedTextsOutsideComments) {
	std::set<std::string> keys;
	CollectKeys("a(\"#str_00001\"); b = \"#str_00002\";\n"
				"  // \"#str_00003\" in a comment\n"
				"\"#str_\" \"#str_0004x\" \"see #str_00005\" \"#str_00006\"",
		keys);
	EXPECT_EQ((std::set<std::string>{ "#str_00001", "#str_00002", "#str_00006" }), keys);
}

}  // namespace
