// The declaration manager over the real file system, loose files and a pak.
#include <gtest/gtest.h>

#include <utime.h>

#include <string>
#include <vector>

#include "framework/decl/DeclEntityDef.h"
#include "framework/decl/DeclManagerLocal.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/services/Game.h"
#include "lib/core/Dict.h"
#include "lib/text/CmdArgs.h"
#include "tests/framework/EngineTest.h"
#include "tests/support/GameTree.h"
#include "tests/support/LeastScripts.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/ZipWriter.h"

namespace {

// The declaration manager over the real file system and a game tree of
// loose files and a pak below /tmp.
class DeclFileSystem : public axEngineTest {
protected:
	// The order matters. The settings and the tree must be in place before the file system starts,
	// the declaration manager reads its folders through that file system, and the game starts last
	// because it asks for declarations.
	void SetUp() override {
		root = MakeTempDirectory("vorn3-decl");
		const struct {
			const char *name;
			std::string value;
		} settings[] = {{"fs_basepath", root + "/B"}, {"fs_savepath", root + "/S"}, {"fs_configpath", root + "/C"},
			{"fs_cdpath", ""}, {"fs_devpath", ""}, {"fs_game", ""}, {"fs_game_base", ""}, {"fs_searchAddons", "0"},
			{"fs_restrict", "0"}, {"fs_copyfiles", "0"}, {"developer", "0"}, {"decl_show", "0"}};
		// These are set for each test anew, as the temporary root differs from one to the next and
		// the paths are read when the file system starts.
		for (const auto &setting : settings) {
			cvarSystem->SetCVarString(setting.name, setting.value.c_str());
		}
		WriteDefaultConfig(root + "/B");
		WriteTreeFile(Base("def/loose.def"), "entityDef loose_one { \"health\" \"10\" }\n"
											 "mapDef game/loose_map { \"name\" \"Loose\" }\n");
		WriteTreeFile(Base(LEAST_SCRIPT_DEFS_PATH), LEAST_SCRIPT_DEFS);
		WriteTreeFile(Base(LEAST_SCRIPT_MAIN_PATH), LEAST_SCRIPT_MAIN);
		WriteTreeFile(Base("materials/loose.mtr"), "textures/loose { }\ntable loose_table { { 1, 2 } }\n");
		// The pak repeats loose_one with another health, so a lookup shows which of the two
		// definitions was kept.
		WriteZip(Base("pak000.pk4"),
			{{"def/packed.def", "entityDef packed_one { \"health\" \"20\" }\n"
								"entityDef loose_one { \"health\" \"99\" }\n"
								"mapDef game/packed_map { \"name\" \"Packed\" }\n",
				 true},
				{"particles/packed.prt", "particle packed_smoke { { count 3 } }\n"},
				{"skins/packed.skin", "skin skins/packed { \"*\" \"textures/loose\" }\n"}});
		// The addon brings its map definition in addon.conf rather than in a .def file, so it
		// counts among the maps but not among the listed declarations.
		WriteZip(Base("zaddon.pk4"), {{"addon.conf", "addonDef {\n}\nmapDef maps/addon/arena {\n\"name\" \"Arena\"\n}\n"},
										 {"maps/addon/arena.map", "arena"}});
		common = &TestCommon();
		common->Clear();
		axLib::fileSystem = fileSystem;
		Captured([] { fileSystem->Init(); });
		declManager->Init();
		game->Init();
	}
	// Stops things in the reverse order of SetUp. The tree goes last, once nothing reads from it
	// any more.
	void TearDown() override {
		game->Shutdown();
		declManager->Shutdown();
		fileSystem->Shutdown(false);
		RemoveTree(root);
		common->Clear();
	}

	std::string Base(const std::string &path) const { return root + "/B/base/" + path; }
	std::string Printed(const char *command) {
		common->printed.clear();
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, command);
		return common->printed;
	}
	// The lookup makes no default, so it gives null for an unknown name. Ask only for definitions
	// the tree holds.
	const axDict &Dict(const char *name) {
		return static_cast<const axDeclEntityDef *>(declManager->FindType(DECL_ENTITYDEF, name, false))->dict;
	}

	std::string root;
	axRecordingCommon *common = nullptr;
};

// The nine declarations are 1 + 1 + 1 + 3 + 1 + 2 from the rows below. They come from two loose
// files and three pak members. The table counts under its own type although it stands in a
// material file.
TEST_F(DeclFileSystem, LooseFilesAndPakMembersAreRegistered) {
	const std::string listed = Printed("listDecls");
	// The game's start made a default definition of the navigation types.
	for (const char *line : {" 1 table\n", " 1 material\n", " 1 skin\n", " 3 entityDef\n", " 1 particle\n",
			 " 2 mapDef\n", "9 total decls is 5 decl files\n"}) {
		EXPECT_NE(listed.find(line), std::string::npos) << line << listed;
	}
	// The sorted listing reads "loose.def" before "packed.def": the loose definition wins.
	EXPECT_STREQ(Dict("loose_one").GetString("health"), "10");
	// The second loose_one, read from the pak, is refused with a warning.
	EXPECT_TRUE(common->warnings.size() >= 1);
	EXPECT_STREQ(Dict("packed_one").GetString("health"), "20");
	EXPECT_NE(Printed("printParticle packed_smoke").find("source: particles/packed.prt:1\n"), std::string::npos);
}

TEST_F(DeclFileSystem, MapDefinitionsComeBeforeAddonMaps) {
	// Two maps come from mapDef declarations and take the indices 0 and 1. The addon map follows
	// at 2, and an index past the end gives null.
	ASSERT_EQ(fileSystem->GetNumMaps(), 3);
	EXPECT_STREQ(fileSystem->GetMapDecl(0)->GetString("path"), "game/loose_map");
	EXPECT_STREQ(fileSystem->GetMapDecl(0)->GetString("name"), "Loose");
	EXPECT_STREQ(fileSystem->GetMapDecl(1)->GetString("path"), "game/packed_map");
	EXPECT_STREQ(fileSystem->GetMapDecl(2)->GetString("path"), "maps/addon/arena");
	EXPECT_EQ(fileSystem->GetMapDecl(3), nullptr);
}

TEST_F(DeclFileSystem, ATouchedLooseFileIsReadAgain) {
	EXPECT_STREQ(Dict("loose_one").GetString("health"), "10");
	// Besides the new health, the file gets a fixed old time. It differs from the time of the
	// first write, so the reload sees a change.
	WriteTreeFile(Base("def/loose.def"), "entityDef loose_one { \"health\" \"11\" }\n");
	utimbuf times{1000000000, 1000000000};
	ASSERT_EQ(utime(Base("def/loose.def").c_str(), &times), 0);
	Printed("reloadDecls");
	EXPECT_STREQ(Dict("loose_one").GetString("health"), "11");
	// Unchanged since: nothing is read again.
	WriteTreeFile(Base("def/loose.def"), "entityDef loose_one { \"health\" \"12\" }\n");
	// The text now says 12, but the time is put back to the one already seen. A reload goes by the
	// time alone and keeps 11.
	ASSERT_EQ(utime(Base("def/loose.def").c_str(), &times), 0);
	Printed("reloadDecls");
	EXPECT_STREQ(Dict("loose_one").GetString("health"), "11");
}

TEST_F(DeclFileSystem, GeneratedDeclarationsLeaveNoFileAndStayBelowTheSavePath) {
	axDict dict;
	dict.Set("classname", "light");
	ASSERT_NE(declManager->GenerateDecl(DECL_ENTITYDEF, "lamp", dict, false), nullptr);
	int32_t timestamp = 0;
	// A length of -1 means that no such file exists: the generated text was loaded and its file
	// removed again.
	EXPECT_EQ(fileSystem->ReadFile("_program_generated/def/lamp.def", nullptr, &timestamp), -1);
	// The name would lead two directories up out of the generated folder, so nothing is written
	// and the caller gets null.
	EXPECT_EQ(declManager->GenerateDecl(DECL_ENTITYDEF, "../../escape", dict, false), nullptr);
	EXPECT_NE(common->warnings.back().find("Write generated def file '../../escape'"), std::string::npos);
}

} // namespace
