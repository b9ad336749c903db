// Completion of command arguments: values, config names and declarations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CmdSystem.h"
#include "lib/text/CmdArgs.h"
#include "tests/framework/FrameworkTest.h"

namespace {

using ArgCompletion = axFrameworkTest;

// The nullptr ends the list: CompleteStringList takes the array alone as its template argument and
// is given no count.
const char *colours[] = {"red", "green", nullptr};

// Completions report through a plain function pointer that carries no context, so Collect gathers
// into the fixture's shared list. It is emptied first, or the candidates of the call before would
// be compared too, and the result is returned as a copy.
std::vector<std::string> Complete(completionFunc_t completion, const char *line) {
	std::vector<std::string> &candidates = axFrameworkTest::Candidates();
	candidates.clear();
	completion(axCmdArgs(line, false), axFrameworkTest::Collect);
	return candidates;
}

TEST_F(ArgCompletion, StandardCompletionsOfferTheFirstWordWithEachValue) {
	EXPECT_EQ(Complete(axCmdSystem::CompleteBoolean, "r_flag 3"), (std::vector<std::string>{"r_flag 0", "r_flag 1"}));
	// With no first word, each candidate is an empty word, the blank and the value.
	EXPECT_EQ(Complete(axCmdSystem::CompleteBoolean, ""), (std::vector<std::string>{" 0", " 1"}));
	const std::vector<std::string> range = Complete(axCmdSystem::CompleteIntegerRange<1, 8>, "r_mode");
	ASSERT_EQ(range.size(), 8u);
	EXPECT_EQ(range.front(), "r_mode 1");
	EXPECT_EQ(range.back(), "r_mode 8");
	EXPECT_EQ(Complete(axCmdSystem::CompleteStringList<colours>, "ui_colour x"),
		(std::vector<std::string>{"ui_colour red", "ui_colour green"}));
}

TEST_F(ArgCompletion, ConfigNamesComeFromTheListingAndAreCached) {
	files.AddFile("default.cfg", "");
	files.AddFile("autoexec.cfg", "");
	files.AddFile("notes.txt", "");
	files.AddFile("cfgs/extra.cfg", "");
	Candidates().clear();
	cmdSystem->ArgCompletion("exec ", Collect);
	EXPECT_EQ(Candidates(), (std::vector<std::string>{"exec cfgs/", "exec autoexec.cfg", "exec default.cfg"}));
	// One completion costs two listings here, so the unchanged count after the next call shows
	// that nothing was listed again.
	EXPECT_EQ(files.listings, 2);

	// The same line, in another case too, reuses the candidates.
	Candidates().clear();
	cmdSystem->ArgCompletion("EXEC", Collect);
	EXPECT_EQ(Candidates(), (std::vector<std::string>{"exec cfgs/", "exec autoexec.cfg", "exec default.cfg"}));
	EXPECT_EQ(files.listings, 2);

	// A path in the argument lists that folder below the completion's one.
	Candidates().clear();
	cmdSystem->ArgCompletion("exec cfgs/e", Collect);
	EXPECT_EQ(Candidates(), (std::vector<std::string>{"exec cfgs/extra.cfg"}));
	EXPECT_EQ(files.listings, 4);
}

TEST_F(ArgCompletion, DeclarationNamesOfTheTypeWithoutParsing) {
	// Nothing is declared before Init has read the files, and the completion must cope with that.
	EXPECT_TRUE(Complete(axCmdSystem::CompleteDeclName<DECL_SKIN>, "skin").empty());
	files.AddFile("skins/test.skin", "skin skins/one { }\nskins/two { }\n");
	declManager->Init();
	// The second definition has no type word in front and is still offered as a skin.
	EXPECT_EQ(Complete(axCmdSystem::CompleteDeclName<DECL_SKIN>, "skin x"),
		(std::vector<std::string>{"skin skins/one", "skin skins/two"}));
	EXPECT_TRUE(Complete(axCmdSystem::CompleteDeclName<DECL_MATERIAL>, "mat").empty());
	// The false asks for the declaration without parsing it; otherwise the lookup itself could
	// change the state being checked.
	EXPECT_EQ(declManager->DeclByIndex(DECL_SKIN, 0, false)->GetState(), DS_UNPARSED);
	declManager->Shutdown();
}

} // namespace
