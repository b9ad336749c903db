// ConvertCommandsTest: the converters' commands over the figure's fixtures and definitions.
#ifndef VORN3_TESTS_RENDERER_FORMATS_CONVERTCOMMANDSTEST_H
#define VORN3_TESTS_RENDERER_FORMATS_CONVERTCOMMANDSTEST_H

#include <string>
#include <vector>

#include "renderer/formats/ConvertCommands.h"
#include "tests/framework/DeclTest.h"
#include "tests/support/SkeletalWriters.h"

// The converters' commands registered over the figure's fixtures, the
// version-6 ones and the definitions of md5convert_vorn.def.
class ConvertCommandsTest : public axDeclTest {
protected:
	// Leaves the definitions unread: a test that needs them calls StartDefs, which can still add
	// its own first.
	void SetUp() override {
		axDeclTest::SetUp();
		const axSkeletalFigure figure = VornFigure();
		for (const auto &file : SkeletalFixtures(figure)) {
			files.AddFile("models/vorn/" + file.first, file.second);
		}
		for (const auto &file : SkeletalV6Fixtures(figure)) {
			files.AddFile("models/vorn/v6/" + file.first, file.second);
		}
		files.AddFile("def/md5convert_vorn.def", Md5ConvertVornDef());
		R_AddModelConvertCommands();
	}
	void TearDown() override {
		R_RemoveConvertCommands();
		axDeclTest::TearDown();
	}
	// The extra file is added before the folder is registered, so it is already there when the
	// definitions are looked up.
	void StartDefs(const std::string &more = "") {
		if (!more.empty()) {
			files.AddFile("def/more.def", more);
		}
		declManager->Init();
		declManager->RegisterDeclFolder("def", ".def", DECL_ENTITYDEF);
	}
	bool Printed(const std::string &text) { return common->printed.find(text) != std::string::npos; }
	bool Warned(const std::string &text) {
		// Each warning is searched by itself, so text running across two of them is not found,
		// whereas Printed searches all the output as one string.
		for (const std::string &w : common->warnings) {
			if (w.find(text) != std::string::npos) {
				return true;
			}
		}
		return false;
	}
	bool Has(const std::string &path) const { return files.files.count(path) != 0; }
	// A missing file gives empty text, just as an empty file does; Has tells the two apart. The
	// lookup uses find, which adds no entry for a missing path.
	std::string Text(const std::string &path) const {
		const auto found = files.files.find(path);
		return found == files.files.end() ? "" : found->second.bytes;
	}
	axStrList List(const std::vector<std::string> &entries) {
		axStrList list;
		for (const std::string &e : entries) {
			list.Append(e.c_str());
		}
		return list;
	}
};

#endif
