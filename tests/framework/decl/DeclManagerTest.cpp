// The declaration manager: registration, lookups, purges, reloads and commands.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "framework/decl/DeclEntityDef.h"
#include "framework/decl/DeclTable.h"
#include "lib/core/Dict.h"
#include "lib/core/Exception.h"
#include "tests/framework/decl/DeclTest.h"

namespace {

const char *const wallMaterial = "// walls\ntextures/base/wall\n{\n\tqer_editorimage textures/base/wall.tga\n}\n";
// The imp inherits the model from the base and overrides its health. The export block has nested
// braces, so skipping it means matching them. The model after it shares its name with an
// entityDef, which is no clash because names are kept apart by type.
const char *const monstersDef = "entityDef monster_base {\n"
								"\t\"health\" \"100\"\n"
								"\t\"model\" \"base.md5\"\n"
								"}\n"
								"entityDef monster_imp {\n"
								"\t\"inherit\" \"monster_base\"\n"
								"\t\"health\" \"60\"\n"
								"}\n"
								"export fred {\n"
								"\toptions -prefix IMP_ { nested }\n"
								"}\n"
								"model monster_imp { mesh models/imp.md5mesh }\n";

class DeclManager : public axDeclTest {
protected:
	// Nine files, all with timestamp 100. Call it before StartDecls, which reads the folders. A
	// table stands among the materials, and the second material file repeats a name of the first.
	// Several counts below depend on this content, so a declaration added here changes them.
	void AddFixture() {
		files.AddFile("materials/a.mtr",
			std::string(wallMaterial) + "table sinTable { { 0, 1, 0, -1 } }\nTextures\\Base\\Floor.tga { }\n", 100);
		files.AddFile("materials/b.mtr", "textures/base/wall { }\n", 100);
		files.AddFile("def/monsters.def", monstersDef, 100);
		files.AddFile("def/maps.def", "mapDef game/level1 { \"name\" \"Level 1\" }\n", 100);
		files.AddFile("skins/s.skin", "skin skins/red { \"*\" \"textures/red\" model models/a.lwo }\n", 100);
		files.AddFile("fx/f.fx", "fx fx/burst { { duration 1 } }\n", 100);
		files.AddFile("particles/p.prt", "particle smoke { { count 4 } }\n", 100);
		files.AddFile("af/a.af", "articulatedFigure ragdoll { }\n", 100);
		files.AddFile("newpdas/p.pda",
			"pda pda_a { name \"A\" }\nemail mail_a { to \"you\" }\nvideo vid_a { name \"V\" }\n"
			"audio aud_a { name \"L\" }\n",
			100);
	}

	// The record count listDecls shows for each type keyword.
	std::vector<std::pair<std::string, int>> ListedCounts() {
		std::istringstream lines(Printed("listDecls"));
		std::vector<std::pair<std::string, int>> counts;
		std::string size, name;
		int count;
		// Rows have the form size, count, keyword, with a size ending in 'k'. The closing line
		// stops the loop: in "16 total decls" the word "total" does not read as a number.
		while (lines >> size >> count >> name && size.back() == 'k') {
			counts.emplace_back(name, count);
		}
		return counts;
	}
};

TEST_F(DeclManager, FixtureTreeListsEveryTypeWithItsCount) {
	AddFixture();
	StartDecls();
	const std::vector<std::pair<std::string, int>> expected = {{"table", 1}, {"material", 2}, {"skin", 1},
		{"sound", 0}, {"entityDef", 3}, {"model", 1}, {"fx", 1}, {"particle", 1}, {"articulatedFigure", 1},
		{"pda", 1}, {"video", 1}, {"audio", 1}, {"email", 1}, {"export", 0}, {"mapDef", 1}};
	// The game's start made the navigation types' definition as a default.
	EXPECT_EQ(ListedCounts(), expected);
	// The 16 is the sum of the counts above, where the repeated wall material counts once and the
	// skipped export block not at all.
	EXPECT_NE(Printed("listDecls").find("16 total decls is 9 decl files\n"), std::string::npos);
}

TEST_F(DeclManager, FirstDefinitionWinsAndTheSecondWarnsWithItsPlace) {
	AddFixture();
	StartDecls();
	// The place in the warning is that of the definition that was kept, not of the refused one.
	EXPECT_TRUE(Warned("material 'textures/base/wall' previously defined at materials/a.mtr:1"));
	const std::string printed = Printed("printMaterial textures/base/wall");
	EXPECT_NE(printed.find("source: materials/a.mtr:1\n"), std::string::npos);
	// The whole text is expected, with the comment above the name, since a declaration's text
	// begins where the one before it ended.
	EXPECT_NE(printed.find(wallMaterial), std::string::npos);
}

TEST_F(DeclManager, NamesAreCanonical) {
	AddFixture();
	StartDecls();
	const axDecl *floor = declManager->FindType(DECL_MATERIAL, "textures/base/floor", false);
	ASSERT_NE(floor, nullptr);
	// Case, slashes and extension do not matter to a lookup. The file wrote the name as
	// Textures\Base\Floor.tga, and every spelling leads to the same object.
	EXPECT_EQ(declManager->FindType(DECL_MATERIAL, "TEXTURES\\Base\\Floor.TGA", false), floor);
	EXPECT_STREQ(floor->GetName(), "textures/base/floor");
	// The last dot may lie in a directory: everything after it is cut.
	EXPECT_STREQ(declManager->FindType(DECL_SKIN, "models/a.b/c")->GetName(), "models/a");
	// An empty name and a null one both end up at one placeholder name instead of failing.
	EXPECT_STREQ(declManager->FindType(DECL_SKIN, "")->GetName(), "_emptyname");
	EXPECT_STREQ(declManager->FindType(DECL_SKIN, nullptr)->GetName(), "_emptyname");
}

TEST_F(DeclManager, TypeKeywordWinsOverTheFolderAndExportBlocksAreSkipped) {
	AddFixture();
	StartDecls();
	// The folder only gives the type for texts without a keyword. "table" comes first here, so no
	// material named sinTable is made.
	EXPECT_NE(Find<axDeclTable>(DECL_TABLE, "sinTable"), nullptr);
	EXPECT_EQ(declManager->FindType(DECL_MATERIAL, "sinTable", false), nullptr);
	EXPECT_EQ(declManager->GetNumDecls(DECL_MODELEXPORT), 0);
	EXPECT_EQ(declManager->FindType(DECL_MODELEXPORT, "fred", false), nullptr);
	// The model stands after the export block in the same file. Finding it shows that the skip
	// ended at the right brace and did not stop at the nested one.
	EXPECT_NE(declManager->FindType(DECL_MODELDEF, "monster_imp", false), nullptr);
	// Type keywords are matched without regard to case. An unknown one gives DECL_MAX_TYPES, which
	// callers must check before using it as a type.
	EXPECT_EQ(declManager->GetDeclTypeFromName("EntityDef"), DECL_ENTITYDEF);
	EXPECT_EQ(declManager->GetDeclTypeFromName("nothing"), DECL_MAX_TYPES);
}

// Each of the first three lines breaks a different rule. The good definition after them must still
// be registered, so the reader has to find its footing again after each one. The last line ends
// before any brace, and nothing is made of it.
TEST_F(DeclManager, GrammarProblemsWarnAndSkipOnlyTheirDeclaration) {
	files.AddFile("def/bad.def",
		"{ \"a\" \"b\" }\n"
		"entityDef { }\n"
		"entityDef broken ( }\n"
		"entityDef good { \"a\" \"1\" }\n"
		"entityDef last\n");
	// Cleared before the start, because registering the folders is what prints the complaints.
	common->printed.clear();
	StartDecls();
	// Printed with the file and line, as every refusal a user must see.
	for (const char *line : {"file def/bad.def, line 1: Missing decl name\n", "file def/bad.def, line 2: Missing decl name\n",
			 "file def/bad.def, line 3: Expecting '{' but found '('\n", ": Type without definition at end of file\n"}) {
		EXPECT_NE(common->printed.find(line), std::string::npos) << line << common->printed;
	}
	EXPECT_NE(declManager->FindType(DECL_ENTITYDEF, "good", false), nullptr);
	EXPECT_EQ(declManager->FindType(DECL_ENTITYDEF, "last", false), nullptr);

	// Text that starts no declaration, said once for the file.
	files.AddFile("notype/x.txt", "something\nelse\n");
	common->printed.clear();
	// DECL_MAX_TYPES as the folder's type means that it has none, so each text needs its own
	// keyword. Both words in the file lack one, yet the whole output is a single line.
	declManager->RegisterDeclFolder("notype", ".txt", DECL_MAX_TYPES);
	EXPECT_EQ(common->printed, "file notype/x.txt, line 1: No type\n");
}

// A file of bytes that are no text drops every declaration it might have
// held: the lexer's refusal is said, with the file and line, once.
TEST_F(DeclManager, AFileOfRandomBytesSaysWhyItHoldsNoDeclaration) {
	// A fixed seed makes the engine give the same numbers on every run, so a failure can be
	// repeated.
	std::mt19937 draw(7);
	const char *const junk[] = {"def/junk.def", "materials/junk.mtr", "fx/junk.fx", "newpdas/junk.pda", "skins/junk.skin"};
	for (const char *name : junk) {
		std::string bytes;
		for (int i = 0; i < 600; i++) {
			bytes += static_cast<char>(draw() & 0xff);
		}
		files.AddFile(name, bytes);
	}
	common->printed.clear();
	StartDecls();
	for (const char *name : junk) {
		const std::string said = std::string("file ") + name + ", line ";
		const size_t at = common->printed.find(said);
		ASSERT_NE(at, std::string::npos) << name << ": " << common->printed;
		// Searching on from one past the first hit must find nothing: each file is named once.
		EXPECT_EQ(common->printed.find(said, at + 1), std::string::npos) << name << ": " << common->printed;
		const size_t end = common->printed.find('\n', at);
		// The closing phrase is 34 characters long, so it has to start 34 before the line break.
		// This pins it to the end of the message while the reason in front of it may vary.
		EXPECT_EQ(common->printed.rfind("; the rest of the file is not read", end), end - 34)
			<< common->printed.substr(at, end - at);
	}
}

TEST_F(DeclManager, ImplicitDeclarationKeepsNoTextFromALaterFile) {
	StartDecls();
	// No file is registered for this name, so the lookup makes an implicit declaration with
	// default content.
	const axDecl *early = declManager->FindType(DECL_TABLE, "early");
	EXPECT_EQ(early->GetState(), DS_DEFAULTED);
	EXPECT_TRUE(early->IsImplicit());
	files.AddFile("tables/t.tbl", "table early { { 5, 6 } }\n");
	declManager->RegisterDeclFolder("tables", ".tbl", DECL_TABLE);
	EXPECT_TRUE(Warned("table 'early' previously defined at <implicit file>:0"));
	// The refused text is not attached to it either, so its source stays empty.
	EXPECT_EQ(early->GetTextLength(), 0);
}

TEST_F(DeclManager, PrintShowsTextStateAndReferencesWithoutParsing) {
	AddFixture();
	StartDecls();
	const std::string printed = Printed("printEntityDef monster_base");
	// Printing only looks at the record. The state stays "Unparsed", and the key values, which
	// exist only after a parse, are missing.
	EXPECT_NE(printed.find("entityDef monster_base:\nsource: def/monsters.def:1\n----------\n"), std::string::npos);
	EXPECT_NE(printed.find("Unparsed.\nNever referenced.\n"), std::string::npos);
	EXPECT_EQ(printed.find("health = 100"), std::string::npos);

	declManager->FindType(DECL_ENTITYDEF, "monster_imp");
	const std::string parsed = Printed("printEntityDef monster_imp");
	EXPECT_NE(parsed.find("Parsed.\nCurrently referenced this level.\n"), std::string::npos);
	EXPECT_NE(parsed.find("health = 60\n"), std::string::npos);
	// The model comes from the parent: the printed pairs are those after inheritance, not those of
	// the text.
	EXPECT_NE(parsed.find("model = base.md5\n"), std::string::npos);
	EXPECT_EQ(Printed("printEntityDef"), "USAGE: Print<decl type> <decl name> [type specific parms]\n");
	EXPECT_EQ(Printed("printEntityDef nobody"), "entityDef 'nobody' not found.\n");
}

TEST_F(DeclManager, ListModesSelectByState) {
	AddFixture();
	StartDecls();
	declManager->FindMaterial("textures/base/floor");
	// Without an argument the listing shows what this level referenced, here the one material
	// looked up above. The 1 in front is its index among the materials, not a row number, and the
	// star marks it as parsed.
	EXPECT_EQ(Printed("listMaterials"),
		"--------------------\n*    1: textures/base/floor\n--------------------\n1 of 2 material\n");
	const std::string all = Printed("listMaterials all");
	EXPECT_NE(all.find("     0: textures/base/wall\n"), std::string::npos);
	EXPECT_NE(all.find("2 of 2 material\n"), std::string::npos);
	// A new level load drops the mark for the current level, while "ever" still counts the earlier
	// lookup.
	declManager->BeginLevelLoad();
	declManager->EndLevelLoad();
	EXPECT_NE(Printed("listMaterials ever").find("1 of 2 material\n"), std::string::npos);
}

TEST_F(DeclManager, LevelLoadsPurgeWhatTheyParsed) {
	AddFixture();
	StartDecls();
	// Parsed outside a level load, so later loads leave it alone.
	const axDecl *before = declManager->FindType(DECL_MAPDEF, "game/level1");
	declManager->BeginLevelLoad();
	const axDecl *during = declManager->FindType(DECL_ENTITYDEF, "monster_imp");
	declManager->EndLevelLoad();
	// Ending the load purges nothing. What it parsed stays until the next load begins.
	EXPECT_EQ(during->GetState(), DS_PARSED);

	declManager->BeginLevelLoad();
	EXPECT_EQ(during->GetState(), DS_UNPARSED);
	EXPECT_EQ(before->GetState(), DS_PARSED);
	// The parent was reached inside the level load, so it is purged too.
	EXPECT_EQ(declManager->FindDeclWithoutParsing(DECL_ENTITYDEF, "monster_base")->GetState(), DS_UNPARSED);
	// A purge drops the parsed content but keeps the object, so pointers held across level loads
	// stay good. The next lookup parses the text again.
	EXPECT_EQ(declManager->FindType(DECL_ENTITYDEF, "monster_imp"), during);
	EXPECT_EQ(during->GetState(), DS_PARSED);
	EXPECT_STREQ(static_cast<const axDeclEntityDef *>(during)->dict.GetString("health"), "60");
	declManager->EndLevelLoad();
}

TEST_F(DeclManager, ReloadReadsATouchedFileAgain) {
	AddFixture();
	StartDecls();
	const auto *imp = Find<axDeclEntityDef>(DECL_ENTITYDEF, "monster_imp");
	const auto *base = Find<axDeclEntityDef>(DECL_ENTITYDEF, "monster_base");
	EXPECT_STREQ(imp->dict.GetString("health"), "60");

	// The text changes but the timestamp stays 100, so a plain reload does not notice it.
	files.AddFile("def/monsters.def", "entityDef monster_imp {\n\t\"health\" \"75\"\n}\n", 100);
	EXPECT_EQ(Printed("reloadDecls"), "reloading changed decl files:\n");
	EXPECT_STREQ(imp->dict.GetString("health"), "60");

	files.AddFile("def/monsters.def", "entityDef monster_imp {\n\t\"health\" \"75\"\n}\n", 101);
	Run("reloadDecls");
	// The pointer was taken before the reload. The declaration is parsed again in place, and
	// holders see the new value without looking it up.
	EXPECT_STREQ(imp->dict.GetString("health"), "75");
	// The file no longer holds it: it falls back to its default at the file's end.
	EXPECT_EQ(base->GetState(), DS_DEFAULTED);
	EXPECT_STREQ(base->dict.GetString("DEFAULTED"), "1");
	EXPECT_EQ(base->GetLineNum(), 4);

	// A file that is gone is passed over even when all are reloaded, and its declarations keep
	// what they had.
	files.files.erase("def/monsters.def");
	EXPECT_EQ(Printed("reloadDecls ALL"), "reloading all decl files:\n");
	EXPECT_STREQ(imp->dict.GetString("health"), "75");
}

TEST_F(DeclManager, ReplacingTheFirstOfThreeKeepsTheOtherTwo) {
	// Each later text starts with the line break that follows the brace before it, as a
	// declaration reaches from the end of its predecessor to its own closing brace.
	const std::string second = "\nentityDef two {\n\t\"b\" \"2\"\n}";
	const std::string third = "\nentityDef three {\n\t\"c\" \"3\"\n}";
	files.AddFile("def/three.def", "entityDef one {\n\t\"a\" \"1\"\n}" + second + third + "\n");
	StartDecls();
	axDecl *one = const_cast<axDecl *>(declManager->FindType(DECL_ENTITYDEF, "one"));
	// The new value is 18 characters longer than the old one, so everything behind it in the file
	// moves by 18.
	one->SetText("entityDef one {\n\t\"a\" \"a much longer value\"\n}");
	EXPECT_TRUE(one->ReplaceSourceFileText());
	EXPECT_EQ(files.files["def/three.def"].bytes,
		"entityDef one {\n\t\"a\" \"a much longer value\"\n}" + second + third + "\n");
	// Both texts are read from the file by position. They come out whole only if the write-back
	// also moved the recorded offsets of the later declarations.
	EXPECT_NE(Printed("printEntityDef two").find(second + "\n"), std::string::npos);
	EXPECT_NE(Printed("printEntityDef three").find(third + "\n"), std::string::npos);

	// The file on disk no longer matches what was read, so the stored offsets mean nothing in it.
	// The write-back must refuse and leave the foreign text untouched.
	files.AddFile("def/three.def", "changed behind our back", 5);
	EXPECT_FALSE(one->ReplaceSourceFileText());
	EXPECT_TRUE(Warned("The file def/three.def has been modified outside of the engine."));
	EXPECT_EQ(files.files["def/three.def"].bytes, "changed behind our back");
}

// A write-back whose close fails (a full disk) left the old file: it is no success.
TEST_F(DeclManager, AWriteBackWhoseCloseFailsIsNoSuccess) {
	files.AddFile("def/one.def", "entityDef one {\n\t\"a\" \"1\"\n}\n");
	StartDecls();
	axDecl *one = const_cast<axDecl *>(declManager->FindType(DECL_ENTITYDEF, "one"));
	one->SetText("entityDef one {\n\t\"a\" \"2\"\n}");
	// Set only after the start, so that it is the write-back's own close that fails.
	files.failCloses = true;
	EXPECT_FALSE(one->ReplaceSourceFileText());
	files.failCloses = false;
}

TEST_F(DeclManager, ImplicitDeclarationsCannotBeSaved) {
	StartDecls();
	// The lookup makes a default for the unknown name. It has no source file that a save could go
	// to.
	axDecl *decl = const_cast<axDecl *>(declManager->FindType(DECL_ENTITYDEF, "nowhere"));
	EXPECT_FALSE(decl->ReplaceSourceFileText());
	EXPECT_TRUE(Warned("Can't save implicit declaration nowhere."));
}

TEST_F(DeclManager, GenerateDeclLoadsItsTextAndLeavesNoFile) {
	StartDecls();
	axDict dict;
	dict.Set("classname", "light");
	dict.Set("radius", "300");
	const auto *decl =
		static_cast<const axDeclEntityDef *>(declManager->GenerateDecl(DECL_ENTITYDEF, "x", dict, false));
	ASSERT_NE(decl, nullptr);
	EXPECT_STREQ(decl->dict.GetString("radius"), "300");
	// The pair in the text says "light", but parsing puts the definition's own name in its place.
	// The text below keeps what was given.
	EXPECT_STREQ(decl->dict.GetString("classname"), "x");
	std::vector<char> text(decl->GetTextLength() + 1);
	decl->GetText(text.data());
	EXPECT_STREQ(text.data(), "entityDef x {\n    \"classname\" \"light\"\n    \"radius\" \"300\"\n}");
	EXPECT_EQ(files.files.count("_program_generated/def/x.def"), 0u);
	// One write took place, below the save path, and its file is gone again after loading.
	EXPECT_EQ(files.writeBasePaths, std::vector<std::string>{"fs_savepath"});
	// Generating the same name again gives the existing object, so earlier pointers stay valid.
	EXPECT_EQ(declManager->GenerateDecl(DECL_ENTITYDEF, "x", dict, false), decl);

	// Tables have no folder for generated files, so the call gives null before anything is
	// written.
	EXPECT_EQ(declManager->GenerateDecl(DECL_TABLE, "t", dict, false), nullptr);
	EXPECT_TRUE(Warned("Generate def 't' folder '0' not found"));
	files.refuseWrites = true;
	EXPECT_EQ(declManager->GenerateDecl(DECL_ENTITYDEF, "y", dict, false), nullptr);
	EXPECT_TRUE(Warned("Write generated def file 'y' to '_program_generated/def/y.def' fail"));
}

TEST_F(DeclManager, CreateRenameAndReloadOfAFileNotOnDisk) {
	StartDecls();
	// Both the name and the file path are brought to the usual form, with forward slashes. The
	// name is put in lower case too.
	axDecl *created = declManager->CreateNewDecl(DECL_ENTITYDEF, "Made\\New", "def\\new.def");
	EXPECT_STREQ(created->GetName(), "made/new");
	EXPECT_STREQ(created->GetFileName(), "def/new.def");
	EXPECT_EQ(created->GetState(), DS_PARSED);
	// An existing name is returned as it is, and the other file name is ignored.
	EXPECT_EQ(declManager->CreateNewDecl(DECL_ENTITYDEF, "made/new", "other.def"), created);
	// The file was never written: reloading leaves it as it is.
	Run("reloadDecls all");
	EXPECT_EQ(created->GetState(), DS_PARSED);

	// Only the name used for lookups changes. The old one is free afterwards, so a second rename
	// from it fails.
	EXPECT_TRUE(declManager->RenameDecl(DECL_ENTITYDEF, "made/new", "renamed"));
	EXPECT_EQ(declManager->FindType(DECL_ENTITYDEF, "made/new", false), nullptr);
	EXPECT_EQ(declManager->FindType(DECL_ENTITYDEF, "renamed", false), created);
	EXPECT_FALSE(declManager->RenameDecl(DECL_ENTITYDEF, "made/new", "again"));
	EXPECT_TRUE(created->ReplaceSourceFileText());
	// The saved text still begins with the old name: a rename does not rewrite the source.
	EXPECT_EQ(files.files["def/new.def"].bytes.find("entityDef made/new {"), 0u);
}

TEST_F(DeclManager, SetEntityDefKeyChangesOnlyParsedDefinitions) {
	AddFixture();
	StartDecls();
	// Nothing has looked this definition up yet, so it has no parsed pairs to change. The lookup
	// that follows parses it, and the same call then succeeds.
	EXPECT_FALSE(declManager->SetEntityDefKey("monster_base", "health", "1"));
	const auto *base = Find<axDeclEntityDef>(DECL_ENTITYDEF, "monster_base");
	EXPECT_TRUE(declManager->SetEntityDefKey("monster_base", "health", "1"));
	EXPECT_STREQ(base->dict.GetString("health"), "1");
	// A null value removes the key instead of storing an empty one.
	EXPECT_TRUE(declManager->SetEntityDefKey("monster_base", "health", nullptr));
	EXPECT_EQ(base->dict.FindKey("health"), nullptr);
}

TEST_F(DeclManager, RegistrationRefusesBadAndRepeatedTypes) {
	StartDecls();
	const int types = declManager->GetNumDeclTypes();
	// Two types lie outside the range, one below and one at its end, and the third is taken
	// already. None of them may change the count.
	declManager->RegisterDeclType("bad", static_cast<axDeclType>(-1), axDeclAllocatorOf<axDecl>);
	declManager->RegisterDeclType("beyond", DECL_MAX_TYPES, axDeclAllocatorOf<axDecl>);
	declManager->RegisterDeclType("again", DECL_TABLE, axDeclAllocatorOf<axDecl>);
	EXPECT_EQ(declManager->GetNumDeclTypes(), types);
	EXPECT_TRUE(Warned("axDeclManager::RegisterDeclType: type 'again' already exists"));
	EXPECT_STREQ(declManager->GetDeclNameFromType(DECL_TABLE), "table");
	// Type 20 lies in the range but was never registered, so asking for its name is a fatal error.
	// The empty table list makes index 0 invalid as well, which throws the library's exception.
	EXPECT_THROW(declManager->GetDeclNameFromType(static_cast<axDeclType>(20)), axRecordedFatalError);
	EXPECT_THROW(declManager->DeclByIndex(DECL_TABLE, 0), axException);
}

// A kind whose default text defaults again.
class axLoopingDecl : public axDecl {
public:
	// Falling back to the default parses the default text, which lands here again. Without a check
	// in the base class this would never end.
	bool Parse(const char *, int) override {
		MakeDefault();
		return false;
	}
};

TEST_F(DeclManager, DefaultDefinitionThatDefaultsAgainIsFatal) {
	StartDecls();
	declManager->RegisterDeclType("looping", static_cast<axDeclType>(20), axDeclAllocatorOf<axLoopingDecl>);
	// The name is unknown, so the lookup goes straight to the default. Its parse asks for the
	// default a second time, and that is reported as fatal instead of recursing.
	EXPECT_THROW(declManager->FindType(static_cast<axDeclType>(20), "x"), axRecordedFatalError);
	ASSERT_FALSE(common->fatalErrors.empty());
	EXPECT_EQ(common->fatalErrors.back(), "axDecl::MakeDefault: bad DefaultDefinition(): { }");
}

TEST_F(DeclManager, TouchParsesOrExplains) {
	AddFixture();
	StartDecls();
	// The types are listed in the order of their registration, the same as in listDecls.
	EXPECT_EQ(Printed("touch entityDef"),
		"usage: touch <type> <name>\nvalid types: table material skin sound entityDef model fx particle "
		"articulatedFigure pda video audio email export mapDef \n");
	EXPECT_EQ(Printed("touch nothing x"), "unknown decl type 'nothing'\n");
	// Unlike a plain lookup, touch makes no default for a missing name, and the check after it
	// shows that none was left behind.
	EXPECT_EQ(Printed("touch material nowhere"), "material 'nowhere' not found\n");
	EXPECT_EQ(declManager->FindType(DECL_MATERIAL, "nowhere", false), nullptr);
	Run("touch entityDef monster_imp");
	EXPECT_EQ(declManager->FindDeclWithoutParsing(DECL_ENTITYDEF, "monster_imp", false)->GetState(), DS_PARSED);
}

TEST_F(DeclManager, ChecksumFollowsTheTexts) {
	AddFixture();
	StartDecls();
	const uint32_t first = declManager->GetChecksum();
	// An implicit declaration has no text, so making one does not change the sum.
	declManager->FindType(DECL_ENTITYDEF, "implicit_one");
	EXPECT_EQ(declManager->GetChecksum(), first);
	// One character of the text differs. The newer timestamp is needed too, or the reload would
	// pass the file over and the sum would stay.
	files.AddFile("def/maps.def", "mapDef game/level1 { \"name\" \"Level 2\" }\n", 200);
	declManager->Reload(false);
	EXPECT_NE(declManager->GetChecksum(), first);
}

TEST_F(DeclManager, ShutdownCleansTheGeneratedDirectory) {
	StartDecls();
	// The manager clears the folder for generated files when it stops. It also forgets its types,
	// so Init has to register them again before further use.
	declManager->Shutdown();
	EXPECT_EQ(files.removedDirs, std::vector<std::string>{"_program_generated"});
	EXPECT_EQ(declManager->GetNumDeclTypes(), 0);
}

TEST_F(DeclManager, PrecacheCommandsNameWhatThisLevelReferenced) {
	AddFixture();
	StartDecls();
	declManager->BeginLevelLoad();
	// The entityDef is asked for first, but the commands come out grouped by type, and materials
	// are registered before entityDefs.
	declManager->FindType(DECL_ENTITYDEF, "monster_base");
	declManager->FindMaterial("textures/base/wall");
	declManager->EndLevelLoad();
	axMemoryFile file("precache.cfg");
	common->printed.clear();
	declManager->WritePrecacheCommands(&file);
	// The navigation types' definition the game's start asked for comes last.
	EXPECT_EQ(common->printed,
		"touch material textures/base/wall\ntouch entityDef monster_base\ntouch entityDef aas_types\n");
	// The file gets the same commands as the console, but with carriage returns in its line ends.
	EXPECT_EQ(file.bytes,
		"touch material textures/base/wall\r\ntouch entityDef monster_base\r\ntouch entityDef aas_types\r\n");
}

TEST_F(DeclManager, UnchangedFilesAreNotReadAgain) {
	AddFixture();
	StartDecls();
	// The name is registered but not parsed yet, and for that this lookup gives null. After a
	// parse, as in the touch test, the same call gives the declaration.
	EXPECT_EQ(declManager->FindDeclWithoutParsing(DECL_ENTITYDEF, "monster_base", false), nullptr);
	files.gameOpens.clear();
	declManager->Reload(false);
	declManager->Reload(false);
	for (const std::string &open : files.gameOpens) {
		// Opening a file to look at its time is fine. What must not appear is an open of a file
		// with any other time than the fixture's.
		EXPECT_EQ(files.files[open].timestamp, 100);
	}
	const size_t probes = files.gameOpens.size();
	files.AddFile("def/maps.def", "mapDef game/level1 { }\n", 300);
	files.gameOpens.clear();
	declManager->Reload(false);
	// The count above covers two reloads, so half of it is one round of looking at the times. The
	// changed file is opened once more to read its text.
	EXPECT_EQ(files.gameOpens.size(), probes / 2 + 1);
}

TEST_F(DeclManager, RenamingOntoAnExistingNameFindsTheRenamedOne) {
	AddFixture();
	StartDecls();
	const axDecl *imp = declManager->FindType(DECL_ENTITYDEF, "monster_imp", false);
	// The new name is taken already and differs only in case. Nothing is removed: from here on two
	// definitions bear the name, and the renamed one is found first.
	EXPECT_TRUE(declManager->RenameDecl(DECL_ENTITYDEF, "monster_imp", "Monster_Base"));
	EXPECT_EQ(declManager->FindType(DECL_ENTITYDEF, "monster_base", false), imp);
	// The two monsters and the game's default navigation types.
	EXPECT_EQ(declManager->GetNumDecls(DECL_ENTITYDEF), 3);
	EXPECT_TRUE(declManager->RenameDecl(DECL_ENTITYDEF, "monster_base", "monster_imp"));
	EXPECT_EQ(declManager->FindType(DECL_ENTITYDEF, "monster_imp", false), imp);
	// With the renamed one out of the way, the original base is found again under its name.
	EXPECT_NE(declManager->FindType(DECL_ENTITYDEF, "monster_base", false), imp);
}

TEST_F(DeclManager, DeclShowPrintsParsesIndentedByDepth) {
	AddFixture();
	StartDecls();
	// Switched on only around the one lookup, so that no other parse is printed, and switched back
	// because the setting would outlast it.
	cvarSystem->SetCVarString("decl_show", "1");
	common->printed.clear();
	declManager->FindType(DECL_ENTITYDEF, "monster_imp");
	cvarSystem->SetCVarString("decl_show", "0");
	// Each definition precaches its media as it is parsed, inherited keys
	// included.
	EXPECT_EQ(common->printed, "parsing entityDef monster_imp\n    parsing entityDef monster_base\n"
							   "        Precaching model base.md5\n    Precaching model base.md5\n");
	EXPECT_NE(Printed("printEntityDef nothing_here").find("not found"), std::string::npos);
	declManager->FindType(DECL_ENTITYDEF, "implicit");
	EXPECT_NE(Printed("printEntityDef implicit").find("source: <implicit file>:0\n----------\nNO SOURCE\n"),
		std::string::npos);
}

} // namespace
