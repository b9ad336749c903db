// The conversion commands' arguments: options, quoted values, printing and output paths.
#include <string>
#include <vector>

#include "lib/math/Angles.h"
#include "lib/text/CmdArgs.h"
#include "renderer/formats/Md5ConvertCommon.h"
#include "renderer/formats/Md5ConvertOptions.h"
#include "renderer/models/import/Md5FileHelpers.h"
#include "tests/renderer/formats/FormatsTest.h"

namespace {

class Md5ConvertArgsTest : public FormatsTest {};

TEST_F(Md5ConvertArgsTest, EachCommandLineGivesItsOptionsRefusalsAndMask) {
	const axVec3 unset(0.0f, 0.0f, 0.0f);
	// The mask tells which options were given: 1 mesh, 2 scale, 4 flags, 0x20 animations. An
	// option whose value cannot be parsed sets no bit and leaves its default. A repeated animation
	// is kept once, and renaming the origin wins over adding it in whatever order they come.
	// Unquoted, "-offset 1 2 3" hands over only the 1, so 2 becomes the mesh and 3 an animation.
	const struct {
		const char *line;
		int mask;
		const char *mesh;
		const char *type;
		float scale;
		int flags;
		std::vector<std::string> animations;
		// Printed, one a line: the conversion goes on without the word.
		std::vector<std::string> refusals;
	} cases[] = {
		{"c a.md5mesh -scale 2 -addOrigin", 7, "a.md5mesh", "md5mesh", 2.0f, 1, {}, {}},
		{"c a.md5mesh b.md5anim c.md5anim b.md5anim", 0x21, "a.md5mesh", "md5mesh", -1.0f, 0,
			{"b.md5anim", "c.md5anim"}, {}},
		{"c -addOrigin -renameOrigin -addOrigin", 4, "", "", -1.0f, 2, {}, {}},
		{"c -offset 1 2 3", 0x21, "2", "", -1.0f, 0, {"3"}, {"Parse offset value '1' fail"}},
		{"c -scale -", 0, "", "", -1.0f, 0, {}, {"Expect param name, but read '-'"}},
		{"c -scale - - addOrigin", 4, "", "", -1.0f, 1, {},
			{"Expect param name, but read '-'", "Expect param name, but read '-'"}},
		{"c -foo a.md5mesh", 0, "", "", -1.0f, 0, {},
			{"Unknown param name 'foo'", "Unknown param name 'a.md5mesh'"}},
		{"c -foo - scale 2", 2, "", "", 2.0f, 0, {},
			{"Unknown param name 'foo'", "Expect param name, but read '-'"}},
		{"c -foo -addOrigin - - bar", 4, "", "", -1.0f, 1, {},
			{"Unknown param name 'foo'", "Expect param name, but read '-'", "Expect param name, but read '-'",
				"Unknown param name 'bar'"}},
		{"c -animation run walk -scale 2", 0x22, "", "", 2.0f, 0, {"run", "walk"}, {}},
		{"c -scale x a.iqm", 1, "a.iqm", "iqm", -1.0f, 0, {}, {"Parse scale value 'x' fail"}},
		{"c", 0, "", "", -1.0f, 0, {}, {}},
	};
	for (const auto &c : cases) {
		TestCommon().Clear();
		// The line is split at the dash, so "-" and the option's name arrive as two words. That is
		// why "- addOrigin" with a space still sets the flag.
		const axCmdArgs args(c.line, false);
		axMd5ConvertOptions options;
		EXPECT_EQ(R_ParseMd5ConvertParams(args, options), c.mask) << c.line;
		EXPECT_STREQ(options.mesh.Text(), c.mesh) << c.line;
		EXPECT_STREQ(options.type.Text(), c.type) << c.line;
		EXPECT_EQ(options.scale, c.scale) << c.line;
		EXPECT_EQ(options.flags, c.flags) << c.line;
		EXPECT_TRUE(options.offset.Compare(unset)) << c.line;
		std::vector<std::string> animations;
		for (const axStr &a : options.animations) {
			animations.push_back(a.Text());
		}
		EXPECT_EQ(animations, c.animations) << c.line;
		std::string printed;
		for (const std::string &refusal : c.refusals) {
			printed += refusal + "\n";
		}
		// The whole output is compared, so an extra message fails the case just as a missing or
		// misplaced one does.
		EXPECT_EQ(TestCommon().printed, printed) << c.line;
	}
}

TEST_F(Md5ConvertArgsTest, QuotedValuesReadAsVectorsAndAnglesAndTheSavePathAsItIs) {
	// The quotes keep three numbers together as one argument, which is what the vector and angle
	// options expect.
	const axCmdArgs args("c m.psk -offset \"1 2 3\" -rotation \"0 90 0\" -savePath out/dir", false);
	axMd5ConvertOptions options;
	// Mesh, offset, rotation and save path, in the order of the bits.
	EXPECT_EQ(R_ParseMd5ConvertParams(args, options), 1 | 8 | 0x10 | 0x40);
	EXPECT_TRUE(options.offset.Compare(axVec3(1.0f, 2.0f, 3.0f)));
	// The angles are stored as a matrix, so the comparison allows for rounding.
	EXPECT_TRUE(options.rotation.Compare(axAngles(0.0f, 90.0f, 0.0f).ToMat3(), 1e-6f));
	EXPECT_STREQ(options.savePath.Text(), "out/dir");
}

TEST_F(Md5ConvertArgsTest, TheProgramsCommandLineWordsReadAsTheConsoleLine) {
	// The program's command line hands each word over whole ("-savePath"),
	// the console splits it at the dash: both give the same options.
	const struct {
		// The words exactly as a program receives them, paired with the console line that must
		// mean the same. "-1 2 3" starts with a dash but is a value, and must not be taken for an
		// option.
		std::vector<const char *> words;
		const char *consoleLine;
	} cases[] = {
		{{"smdToMd5", "a.smd", "b.smd", "-savePath", "x"}, "smdToMd5 a.smd b.smd -savePath x"},
		{{"c", "m.psk", "-offset", "-1 2 3", "-scale", "2", "-renameOrigin", "w.psa"},
			"c m.psk -offset \"-1 2 3\" -scale 2 -renameOrigin w.psa"},
		{{"c", "m.iqm", "-animation", "run", "-rotation", "0 90 0"}, "c m.iqm -animation run -rotation \"0 90 0\""},
	};
	for (const auto &c : cases) {
		axCmdArgs words;
		for (const char *word : c.words) {
			// Appended one by one, so no splitting takes place and "-savePath" keeps its dash.
			words.AppendArg(word);
		}
		const axCmdArgs console(c.consoleLine, false);
		axMd5ConvertOptions fromWords, fromConsole;
		const int mask = R_ParseMd5ConvertParams(words, fromWords);
		EXPECT_EQ(mask, R_ParseMd5ConvertParams(console, fromConsole)) << c.consoleLine;
		// Two parses that both found nothing would agree as well; asking for the mesh bit rules
		// that out.
		EXPECT_NE(mask & MD5CONVERT_GAVE_MESH, 0) << c.consoleLine;
		EXPECT_STREQ(fromWords.mesh.Text(), fromConsole.mesh.Text()) << c.consoleLine;
		EXPECT_STREQ(fromWords.savePath.Text(), fromConsole.savePath.Text()) << c.consoleLine;
		EXPECT_EQ(fromWords.scale, fromConsole.scale) << c.consoleLine;
		EXPECT_EQ(fromWords.flags, fromConsole.flags) << c.consoleLine;
		EXPECT_TRUE(fromWords.offset.Compare(fromConsole.offset)) << c.consoleLine;
		EXPECT_TRUE(fromWords.rotation.Compare(fromConsole.rotation)) << c.consoleLine;
		ASSERT_EQ(fromWords.animations.Num(), fromConsole.animations.Num()) << c.consoleLine;
		for (int i = 0; i < fromWords.animations.Num(); i++) {
			EXPECT_STREQ(fromWords.animations[i].Text(), fromConsole.animations[i].Text()) << c.consoleLine;
		}
	}
	// The first case's save path and animation, spelt out.
	axCmdArgs words;
	// The loop above only compares the two forms with each other, so these fixed values catch a
	// mistake that both would share.
	for (const char *word : {"smdToMd5", "a.smd", "b.smd", "-savePath", "x"}) {
		words.AppendArg(word);
	}
	axMd5ConvertOptions options;
	EXPECT_EQ(R_ParseMd5ConvertParams(words, options), 1 | 0x20 | 0x40);
	EXPECT_STREQ(options.savePath.Text(), "x");
	ASSERT_EQ(options.animations.Num(), 1);
	EXPECT_STREQ(options.animations[0].Text(), "b.smd");
}

TEST_F(Md5ConvertArgsTest, OnlyGivenFieldsReachTheCallerAfterTheRecordIsPrinted) {
	// Values a parse would not produce by itself, so that an untouched variable can be told from
	// one overwritten with a default.
	axStr mesh = "kept";
	int flags = 7;
	float scale = 5.0f;
	axVec3 offset(9.0f, 9.0f, 9.0f);
	axStrList animations;
	animations.Append("old");
	axStr savePath = "keep";
	const axCmdArgs args("c m.psk -scale 2 w.psa", false);
	// 0x23 is mesh, scale and animations. Null is accepted for a result the caller does not want,
	// as for the rotation here.
	EXPECT_EQ(R_ParseMd5ConvertArgs(args, &mesh, &flags, &scale, &offset, nullptr, &animations, &savePath), 0x23);
	EXPECT_STREQ(mesh.Text(), "m.psk");
	EXPECT_EQ(flags, 7);
	EXPECT_EQ(scale, 2.0f);
	EXPECT_TRUE(offset.Compare(axVec3(9.0f, 9.0f, 9.0f)));
	// A given list replaces the caller's: "old" is gone, not followed by the new entry.
	ASSERT_EQ(animations.Num(), 1);
	EXPECT_STREQ(animations[0].Text(), "w.psa");
	EXPECT_STREQ(savePath.Text(), "keep");
	// The record shows the parsed options, not the caller's variables, so the offset prints as
	// zero although the caller's stays at 9.
	EXPECT_EQ(TestCommon().printed, "entityDef: <none>\nType: psk\nMesh: m.psk\nScale: 2.000000\nFlags: 0x0\n"
									"Offset: 0.000000, 0.000000, 0.000000\nRotation angle: -0.000000, 0.000000, 0.000000\n"
									"Save path: \nAnimations 1\n  0: w.psa\n");

	TestCommon().Clear();
	// Without any option the result is 0, nothing is printed, and null is accepted for all the
	// remaining results.
	EXPECT_EQ(R_ParseMd5ConvertArgs(axCmdArgs("c", false), &mesh, nullptr, nullptr, nullptr, nullptr, nullptr,
				  nullptr),
		0);
	EXPECT_EQ(TestCommon().printed, "");
}

TEST_F(Md5ConvertArgsTest, PrintNamesEachFlagAndAnimation) {
	axMd5ConvertOptions options;
	options.SetFlag(MD5CONVERT_ADD_ORIGIN);
	options.animations.Append("a.psa");
	options.animations.Append("b.psa");
	options.Print();
	// "Offset" directly after the one flag line shows that no line for another flag was printed.
	EXPECT_TRUE(Printed("Flags: 0x1\n  Add origin bone\nOffset"));
	EXPECT_TRUE(Printed("Animations 2\n  0: a.psa\n  1: b.psa\n"));
	// Asking for both leaves only the rename, and it also removes the add flag set earlier in this
	// test.
	options.SetFlag(MD5CONVERT_ADD_ORIGIN | MD5CONVERT_RENAME_ORIGIN);
	EXPECT_EQ(options.flags, MD5CONVERT_RENAME_ORIGIN);
}

TEST_F(Md5ConvertArgsTest, OutputPathsGoInsideTheSaveFolderOrBesideTheSource) {
	// With a save folder only the file's own name is kept from the source path. An empty or null
	// folder leaves the result next to the source.
	EXPECT_STREQ(R_Md5OutputPath("models/x/a.md5mesh", ".md5mesh", "out").Text(), "out/a.md5mesh");
	EXPECT_STREQ(R_Md5OutputPath("models/x/a.md5mesh", ".md5mesh", "").Text(), "models/x/a.md5mesh");
	EXPECT_STREQ(R_Md5OutputPath("models/x/a.psk", ".md5mesh", nullptr).Text(), "models/x/a.md5mesh");
	// An empty extension keeps the one the file has, and a folder that already ends in a slash
	// does not get a second.
	EXPECT_STREQ(R_Md5OutputPath("models/x/a.psa", "", "out/").Text(), "out/a.psa");
	EXPECT_STREQ(MD5AnimOutputPath("models/x/walk_v6.cfg", nullptr).Text(), "models/x/walk_v6.md5anim");
	// A dot in a folder's name is no extension: each animation keeps its file.
	EXPECT_STREQ(MD5AnimOutputPath("models/v1.2/walk", nullptr).Text(), "models/v1.2/walk.md5anim");
	// Cutting at the last dot of the whole path would turn both walk and run into
	// "models/v1.md5anim", and the second animation would overwrite the first.
	EXPECT_STREQ(MD5AnimOutputPath("models/v1.2/run", nullptr).Text(), "models/v1.2/run.md5anim");
	EXPECT_STREQ(R_Md5OutputPath("models/p.dir/fig.iqm", ".md5mesh", nullptr).Text(), "models/p.dir/fig.md5mesh");
	EXPECT_STREQ(R_Md5OutputPath("models/p.dir/fig", ".md5mesh", nullptr).Text(), "models/p.dir/fig.md5mesh");
	// The extension may be given without its dot, and a dot in the save folder's name is left
	// alone too.
	EXPECT_STREQ(R_Md5OutputPath("models/p.dir/fig.iqm", "md5mesh", "models/v1.2/out").Text(),
		"models/v1.2/out/fig.md5mesh");
	EXPECT_STREQ(MD5AnimOutputPath("walk", "models/v1.2/out").Text(), "models/v1.2/out/walk.md5anim");
	// A backslash separates folders as well, so the dot in "p.dir" is not taken for an extension,
	// and the separators come back unchanged.
	EXPECT_STREQ(R_Md5OutputPath("models\\p.dir\\fig", ".md5mesh", nullptr).Text(), "models\\p.dir\\fig.md5mesh");
}

}
