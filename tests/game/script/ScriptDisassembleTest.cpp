// The script listing and the compile report.
#include <string>

#include "game/framework/GameCVars.h"
#include "tests/game/script/ScriptRunTest.h"

namespace {

using axScriptDisassembleTest = axScriptRunTest;

// Checks the statement listing and the compile report against text built from the live program, so
// definition numbers and type sizes are looked up and not fixed in the tests. The listing is
// written to script/disasm.txt, either by a direct call or by a compile while g_disasm is on. The
// report goes to the printed text of common.
TEST_F(axScriptDisassembleTest, TheListingShowsEveryFunctionButEvents) {
	Compile("float g;\nstring t;\nvoid main() {\n  float l;\n  l = 1;\n  g = l;\n  t = \"a\\n\x07\";\n"
			"  sys.wait(g);\n}\n");
	program.DisassembleStatements();
	ASSERT_EQ(fs.files.count("script/disasm.txt"), 1u);
	// Listing lines put the file name right-aligned in 20 characters.
	const std::string f = std::string(20 - File().size(), ' ') + File();
	const std::string g = std::to_string(program.GetDef(&type_float, "g", &def_namespace)->num);
	const std::string t = std::to_string(program.GetDef(&type_string, "t", &def_namespace)->num);
	// The file's text lines end in a carriage return and a line feed.
	EXPECT_EQ(fs.files["script/disasm.txt"].bytes,
		"\r\nfunction main() 4 stack used, 0 parms, 4 locals {\r\n" +
			f + "(5):\t     1:         STORE_F\t\ta: const float 1.000000\tb: float stack[0]\r\n" +
			f + "(6):\t     2:         STORE_F\t\ta: float stack[0]\tb: float global[" + g + "]\r\n" +
			f + "(7):\t     3:         STORE_S\t\ta: const string \"a\\n\\x07\"\tb: string global[" + t + "]\r\n" +
			f + "(8):\t     4:          PUSH_F\t\ta: float global[" + g + "]\r\n" +
			f + "(8):\t     5:         SYSCALL\t\ta: const event wait\tb: const args 4\r\n" +
			f + "(9):\t     6:          RETURN\t\r\n}\r\n");
}

TEST_F(axScriptDisassembleTest, EveryCompileWritesTheListingWhileTheSettingIsOn) {
	fs.AddFile("script/t.script", "void main() {\n}\n");
	g_disasm.SetBool(true);
	program.CompileFile("script/t.script");
	// Switched off before the checks, because the setting is global and a failing ASSERT leaves
	// the test at once.
	g_disasm.SetBool(false);
	ASSERT_EQ(fs.files.count("script/disasm.txt"), 1u);
	EXPECT_NE(fs.files["script/disasm.txt"].bytes.find("function main() 0 stack used"), std::string::npos);
	fs.refuseWrites = true;
	// There is nothing to compare here: the call passes by returning when the file cannot be
	// written.
	program.DisassembleStatements();
}

TEST_F(axScriptDisassembleTest, TheCompileReportCountsWhatTheProgramHolds) {
	program.CompileText("test.script", "float x;\nvoid main() {\nx = 1;\n}\n", false);
	const std::string &printed = common->printed;
	// The list, a string record per file and each name's heap buffer twice.
	int strings = static_cast<int>(sizeof(axStrList) + 2 * sizeof(axStr));
	for (int i = 0; i < program.NumFiles(); i++) {
		strings += 2 * axStr(program.GetFilename(i)).HeapAllocated();
	}
	EXPECT_NE(printed.find("----- Compile stats -----\nMemory usage:\n     Strings: 2, " + std::to_string(strings) +
				  " bytes\n"),
		std::string::npos)
		<< printed;
	// Taken from sizeof, so the expected text follows a change of the statement's layout.
	EXPECT_NE(printed.find("  Statements: " + std::to_string(program.NumStatements()) + ", " +
				  std::to_string(program.NumStatements() * sizeof(axScriptStatement)) + " bytes\n"),
		std::string::npos);
	EXPECT_NE(printed.find("   Variables: " + std::to_string(program.GlobalSize()) + " bytes\n"), std::string::npos);
	EXPECT_NE(printed.find(" Thread size: " + std::to_string(sizeof(axThread)) + " bytes\n"), std::string::npos);
}

} // namespace
