// The ARB program table: gamma injection, look-ups, new rows, load failures and GL errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "renderer/ARBPrograms.h"
#include "renderer/GLConfig.h"
#include "tests/support/DeclaredVariables.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Runs the ARB program table against a driver that only records what it is handed, so loads,
// messages and GL errors can be checked without GL. A name is looked up with R_FindARBProgram,
// which adds and loads a row for a new one; the text loaded comes from a memory file system and
// the printed output from a recording console. The driver pointer, the GL settings and the
// variables are global, so the fixture sets them before each test. Registered here, before the
// tests start, the environment passes into the ownership of the test framework.
testing::Environment *const environment = testing::AddGlobalTestEnvironment(new axDeclaredVariablesEnvironment);

// What GL was handed, answering with the error it is told to.
class axRecordingProgramDriver : public axARBProgramDriver {
public:
	void LoadProgram(programTarget_t target, int ident, const char *text, int length, bool &refused,
		int &errorPosition, axStr &errorString) override {
		// The text is copied by its length, since the program is a stretch of a larger file and
		// need not end in a zero there.
		loads.push_back({target, ident, std::string(text, length)});
		refused = answerRefused;
		errorPosition = answerPosition;
		// The error text is filled in even for an accepted program, so a test can see that it is
		// printed only after a refusal.
		errorString = "bad token";
	}
	struct load_t {
		programTarget_t target;
		int ident;
		std::string text;
	};
	std::vector<load_t> loads;
	bool answerRefused = false;
	int answerPosition = -1;
};

class ARBProgramsTest : public testing::Test {
protected:
	// Both kinds of program are declared available here; a test that wants a load refused for lack
	// of support switches a flag off itself.
	void SetUp() override {
		glConfig.isInitialized = true;
		glConfig.hasVertexProgram = true;
		glConfig.hasFragmentProgram = true;
		arbProgramDriver = &driver;
		cvarSystem->SetCVarBool("r_gammaInShader", false);
	}
	void TearDown() override {
		// The driver is a member of the fixture and is about to be destroyed, so the global
		// pointer must not outlive it.
		arbProgramDriver = nullptr;
		glConfig = axGLConfig();
		cvarSystem->SetCVarBool("r_splitShaders", false);
	}
	axCommonRecording common;
	axMemoryFileSystem files;
	axRecordingProgramDriver driver;
};

// Colour is scaled by the xyz of program.env[4] and clamped to 0 to 1, then raised to the power in
// w. POW works on single values, so each channel has its own line, and alpha passes through
// unchanged. The block brings its own END, replacing the one cut from the program.
const char TAIL[] = "# gamma correction in shader, injected by palvex \n"
					"MUL_SAT palvextmpres.xyz, program.env[4], palvextmpres;\n"
					"POW result.color.x, palvextmpres.x, program.env[4].w;\n"
					"POW result.color.y, palvextmpres.y, program.env[4].w;\n"
					"POW result.color.z, palvextmpres.z, program.env[4].w;\n"
					"MOV result.color.w, palvextmpres.w;\n\nEND\n\n";
const char TEMP[] = "TEMP palvextmpres; # injected by palvex for gamma correction\n";

TEST_F(ARBProgramsTest, GammaInjectionDeclaresTheTemporaryAndCorrectsTheColour) {
	// Only the name result.color is exchanged, so a suffix such as .xyz stays. In an output
	// declaration the word OUTPUT becomes ALIAS and a blank, with the spacing after it kept, which
	// is where the additional blank in the expected text comes from. Later writes to the declared
	// name then reach the temporary without being changed.
	const struct {
		const char *program;
		std::string expected;
	} cases[] = {
		// After the first line that starts with OPTION, blanks before it allowed.
		{"!!ARBfp1.0\n \tOPTION ARB_precision_hint_fastest;\nOPTION X;\nMOV result.color, fragment.color;\nEND",
			std::string("!!ARBfp1.0\n \tOPTION ARB_precision_hint_fastest;\n") + TEMP +
				"OPTION X;\nMOV palvextmpres, fragment.color;\n" + TAIL},
		// No OPTION line: after the first line, its line ends included.
		{"!!ARBfp1.0\r\n\r\nMOV result.color.xyz, fragment.color;\nEND",
			std::string("!!ARBfp1.0\r\n\r\n") + TEMP + "MOV palvextmpres.xyz, fragment.color;\n" + TAIL},
		// An OPTION that does not start its line is no OPTION line.
		{"!!ARBfp1.0 # OPTION\nMOV result.color, R0;\nEND",
			std::string("!!ARBfp1.0 # OPTION\n") + TEMP + "MOV palvextmpres, R0;\n" + TAIL},
		// An output bound to the colour becomes an alias of the temporary.
		{"!!ARBfp1.0\nOUTPUT  out$1 =\tresult.color;\nMOV out$1, R0;\nEND",
			std::string("!!ARBfp1.0\n") + TEMP + "ALIAS   out$1 =\tpalvextmpres;\nMOV out$1, R0;\n" + TAIL},
		{"!!ARBfp1.0\nOUTPUT o=result.color;\nEND",
			std::string("!!ARBfp1.0\n") + TEMP + "ALIAS  o=palvextmpres;\n" + TAIL},
		// Not a declaration: only the colour is renamed.
		{"!!ARBfp1.0\nXOUTPUT o = result.color;\nEND",
			std::string("!!ARBfp1.0\n") + TEMP + "XOUTPUT o = palvextmpres;\n" + TAIL},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(std::string(R_InjectGammaCorrection(c.program).Text()), c.expected) << c.program;
	}
}

TEST_F(ARBProgramsTest, LookupIgnoresCaseAndExtensionAndTellsTheTargetsApart) {
	// The same file name can stand in the table once for each target: test.vfp is 5 as a vertex
	// program and 9 as a fragment program.
	const struct {
		programTarget_t target;
		const char *name;
		int ident;
	} cases[] = {
		{PT_VERTEX, "INTERACTION.vp", 1},
		{PT_FRAGMENT, "Interaction.fp", 6},
		{PT_VERTEX, "interaction", 1},
		{PT_VERTEX, "shadow.vfp", 4},
		{PT_VERTEX, "test.vfp", 5},
		{PT_FRAGMENT, "test.vfp", 9},
		{PT_FRAGMENT, "arbFP_glasswarp", 13},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(R_FindARBProgram(c.target, c.name), c.ident) << c.name;
	}
	EXPECT_TRUE(driver.loads.empty()) << "a table row was loaded again by its lookup";
	// The built-in rows end before row 13. The tests that add programs count on this row being the
	// first free one.
	EXPECT_EQ(R_ARBProgramRow(13)->name[0], '\0');
}

TEST_F(ARBProgramsTest, ANewNameFillsTheNextRowAndLoadsIt) {
	// One file serves both targets. What is loaded runs from the header of the target to the first
	// END after it, so the comment in front and the line break behind are left out.
	files.AddFile("glprogs/mine.vfp", "# mine\n!!ARBvp1.0\nMOV result.color, vertex.color;\nEND\n!!ARBfp1.0\nEND");
	// The number of an added program is its row plus PROG_FIRST_DYNAMIC: row 13 gives 27, row 14
	// gives 28.
	EXPECT_EQ(R_FindARBProgram(PT_VERTEX, "mine.vfp"), 27);
	EXPECT_EQ(R_FindARBProgram(PT_FRAGMENT, "mine.vfp"), 28);
	// The name is found again without case or extension, and nothing is loaded a second time, as
	// the two loads counted below show.
	EXPECT_EQ(R_FindARBProgram(PT_VERTEX, "MINE"), 27);
	ASSERT_EQ(driver.loads.size(), 2u);
	EXPECT_EQ(driver.loads[0].text, "!!ARBvp1.0\nMOV result.color, vertex.color;\nEND");
	EXPECT_EQ(driver.loads[0].ident, 27);
	EXPECT_EQ(driver.loads[1].text, "!!ARBfp1.0\nEND");
	EXPECT_EQ(driver.loads[1].target, PT_FRAGMENT);
	EXPECT_EQ(common->printed, "Loading external shader ARB2 == glprogs/mine.vfp\n\n"
							   "Loading external shader ARB2 == glprogs/mine.vfp\n\n");
	programTarget_t target = PT_NONE;
	EXPECT_STREQ(R_ARBProgramName(28, &target), "mine.vfp");
	EXPECT_EQ(target, PT_FRAGMENT);

	// Without GL, or without its file, the row is numbered all the same.
	arbProgramDriver = nullptr;
	glConfig.isInitialized = false;
	EXPECT_EQ(R_FindARBProgram(PT_VERTEX, "missing.vfp"), 29);
	// Number 29 belongs to row 15. The row is kept although nothing was loaded into it.
	EXPECT_STREQ(R_ARBProgramRow(15)->name, "missing.vfp");
	EXPECT_EQ(driver.loads.size(), 2u);
}

TEST_F(ARBProgramsTest, TheTableRefusesARowPastItsLast) {
	files.AddFile("glprogs/p150", "!!ARBvp1.0\nEND");
	// Fills rows 13 to 199, each with the name of its own number. Nearly all the files are absent,
	// which does not keep a row from being taken.
	for (int i = 13; i < MAX_ARB_PROGRAMS; i++) {
		R_FindARBProgram(PT_VERTEX, ("p" + std::to_string(i)).c_str());
	}
	EXPECT_STREQ(R_ARBProgramRow(MAX_ARB_PROGRAMS - 1)->name, "p199");
	common->Clear();
	// A full table answers 0 for a new name, while names already in it are still found.
	EXPECT_EQ(R_FindARBProgram(PT_VERTEX, "one.more"), 0);
	EXPECT_EQ(common->printed, "R_FindARBProgram: MAX_ARB_PROGRAMS (200) reached, \"one.more\" not added\n");
	EXPECT_EQ(R_FindARBProgram(PT_VERTEX, "p150"), 150 + PROG_FIRST_DYNAMIC);
	EXPECT_EQ(R_ARBProgramRow(MAX_ARB_PROGRAMS), nullptr);
	// A reload walks all 200 rows and stops.
	common->Clear();
	R_ReloadARBPrograms();
	EXPECT_EQ(common->printed.find("----- R_ReloadARBPrograms -----\n"), 0u);
	// The message for the last row is followed directly by the closing line, so the walk covers
	// row 199 and goes no further.
	EXPECT_NE(common->printed.find("glprogs/p199\n: File not found\n-------------------------------\n"),
		std::string::npos);
}

TEST_F(ARBProgramsTest, LoadFailuresAreReportedAndNothingReachesGL) {
	files.AddFile("glprogs/noHeader.vfp", "MOV result.color, R0;\nEND\n");
	for (const char *name : {"noEnd.vfp", "noEnd2.vp", "noEnd3.vfp"}) {
		files.AddFile(std::string("glprogs/") + name, "!!ARBvp1.0\nMOV result.color, R0;\n");
	}
	// The cases fix the order of the checks. The noEnd files have no END, but a missing header for
	// the target is reported first, and so is missing support for vertex programs. PT_NONE has no
	// header to look for. The names differ because a name already in the table for its target
	// would be found and not loaded.
	const struct {
		const char *name;
		programTarget_t target;
		bool vertexPrograms;
		const char *message;
	} cases[] = {
		{"absent.vfp", PT_VERTEX, true, ": File not found\n"},
		{"noHeader.vfp", PT_VERTEX, true, ": !!ARB not found\n"},
		{"noEnd.vfp", PT_VERTEX, true, ": END not found\n"},
		{"noEnd2.vp", PT_FRAGMENT, false, ": !!ARB not found\n"},
		{"noEnd3.vfp", PT_VERTEX, false, ": GL_VERTEX_PROGRAM_ARB not available\n"},
		{"noEnd3.vfp", PT_NONE, true, ": !!ARB not found\n"},
	};
	int row = 13;
	for (const auto &c : cases) {
		common->Clear();
		glConfig.hasVertexProgram = c.vertexPrograms;
		// A failed load still uses up its row, so the expected number rises with every case, from
		// 27 to 32.
		EXPECT_EQ(R_FindARBProgram(c.target, c.name), row++ + PROG_FIRST_DYNAMIC) << c.name;
		const std::string expected = std::string("Loading external shader ARB2 == glprogs/") + c.name + "\n" + c.message;
		EXPECT_EQ(common->printed, expected) << c.name;
	}
	EXPECT_TRUE(driver.loads.empty());
}

TEST_F(ARBProgramsTest, GLErrorsPrintWhereTheyAre) {
	const std::string text = "!!ARBvp1.0\nMOV result.position, vertex.position;\nBAD;\nEND";
	files.AddFile("glprogs/error.vp", text);
	// The file ends exactly at END, so its size is also the length of the loaded program, and an
	// error at that position lies past the last character.
	const int length = static_cast<int>(text.size());
	// The printed text begins 20 characters before the error, so position 30 starts at 10, while
	// position 5 starts at 0 because there are not 20 before it. A position without a refusal gets
	// a message of its own, and an accepted program with -1 prints an empty line only.
	const struct {
		bool refused;
		int position;
		std::string message;
	} cases[] = {
		{true, 5, "\nGL_PROGRAM_ERROR_STRING_ARB: bad token\nerror at 5:\n" + text},
		{true, 30, "\nGL_PROGRAM_ERROR_STRING_ARB: bad token\nerror at 30:\n" + text.substr(10)},
		{true, length, "\nGL_PROGRAM_ERROR_STRING_ARB: bad token\nerror at end of program\n"},
		{true, -1,
			"\nGL_PROGRAM_ERROR_STRING_ARB: bad token\nGL_PROGRAM_ERROR_POSITION_ARB < 0 with error\n"},
		{false, 12, "\nGL_PROGRAM_ERROR_POSITION_ARB != -1 without error\n"},
		{false, -1, "\n"},
	};
	// The lookup itself loads the program once; the cases clear that output and load the row again
	// with the answer set.
	const int ident = R_FindARBProgram(PT_VERTEX, "error.vp");
	for (const auto &c : cases) {
		common->Clear();
		driver.answerRefused = c.refused;
		driver.answerPosition = c.position;
		R_LoadARBProgram(ident - PROG_FIRST_DYNAMIC);
		EXPECT_EQ(common->printed, "Loading external shader ARB2 == glprogs/error.vp\n" + c.message) << c.position;
	}
}

TEST_F(ARBProgramsTest, GammaInShaderRewritesFragmentProgramsOnlyAndSplitShadersWritesThem) {
	files.AddFile("glprogs/interaction.vfp",
		"!!ARBvp1.0\nMOV result.color, vertex.color;\nEND\n!!ARBfp1.0\nMOV result.color, fragment.color;\nEND\n");
	cvarSystem->SetCVarBool("r_splitShaders", true);
	// Only the combined interaction file exists, so of all the rows reloaded just numbers 1 and 6
	// reach the driver. The vertex program also writes result.color and still has to stay as it
	// is.
	for (bool gamma : {false, true}) {
		driver.loads.clear();
		cvarSystem->SetCVarBool("r_gammaInShader", gamma);
		R_ReloadARBPrograms();
		ASSERT_EQ(driver.loads.size(), 2u) << gamma;
		EXPECT_EQ(driver.loads[0].ident, 1);
		EXPECT_EQ(driver.loads[0].text, "!!ARBvp1.0\nMOV result.color, vertex.color;\nEND");
		EXPECT_EQ(driver.loads[1].ident, 6);
		const std::string fragment = "!!ARBfp1.0\nMOV result.color, fragment.color;\nEND";
		// The second pass starts again from the combined file and not from the fragment file
		// written in the first, so the correction is added once.
		const std::string expected = gamma ? R_InjectGammaCorrection(fragment.c_str()).Text() : fragment;
		EXPECT_EQ(driver.loads[1].text, expected) << gamma;
		// The split file holds the text as it was handed to GL, gamma lines included.
		EXPECT_EQ(files.files["glprogs/interaction.fp"].bytes, expected);
		EXPECT_EQ(files.files["glprogs/interaction.vp"].bytes, driver.loads[0].text);
	}
}

} // namespace
