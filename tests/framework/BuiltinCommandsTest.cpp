// The built-in commands: exec, vstr, echo, parse and the listings.
#include <gtest/gtest.h>

#include <string>

#include "framework/CmdSystem.h"
#include "tests/framework/FrameworkTest.h"

namespace {

using BuiltinCommands = axFrameworkTest;

void Nothing_f(const axCmdArgs &) {}

TEST_F(BuiltinCommands, ExecRunsAFileBeforeTheRestAndNestedFilesFirst) {
	files.AddFile("outer.cfg", "echo one\nexec inner.cfg\necho three");
	files.AddFile("inner.cfg", "echo two\n");
	Run("exec outer\necho four\n");
	EXPECT_EQ(common->printed, "execing outer\none \nexecing inner.cfg\ntwo \nthree \nfour \n");
	// Each file's length is asked for before its text is read.
	EXPECT_EQ(files.gameOpens, (std::vector<std::string>{"outer.cfg", "outer.cfg", "inner.cfg", "inner.cfg"}));

	common->Clear();
	Run("exec missing\nexec\nexec a b\n");
	EXPECT_EQ(common->printed, "couldn't exec missing\n"
							   "exec <filename> : execute a script file\n"
							   "exec <filename> : execute a script file\n");
}

TEST_F(BuiltinCommands, ExecOfAPathOutsideTheGamesFoldersSaysWhy) {
	for (const char *path : {"../outer.cfg", "cfg/../../x", "//etc/x.cfg", "PROGDIR:x.cfg", "a//b.cfg"}) {
		common->Clear();
		files.AddFile(path, "echo read\n");
		Run((std::string("exec \"") + path + "\"\n").c_str());
		EXPECT_EQ(common->printed, std::string("couldn't exec ") + path + ": it is outside the game's folders\n");
	}
}

TEST_F(BuiltinCommands, ExecOfAFileThatDoesNotFitLeavesTheBufferAsItWas) {
	// Exec's bound, which leaves room for its end line and the start's own
	// lines behind it: a file past it is refused before it is read, however
	// little waits, as one more than the buffer can ever hold is.
	for (int length : {65473, 65530, 70000}) {
		common->Clear();
		files.AddFile("long.cfg", std::string(length, '\n'));
		Run("exec long\necho after\n");
		EXPECT_EQ(common->printed,
			"couldn't exec long: its " + std::to_string(length) + " bytes do not fit the command buffer\nafter \n");
	}
	// A file at the bound runs before the start's 33 bytes of waiting lines.
	common->Clear();
	files.AddFile("bound.cfg", std::string(65462, '\n') + "echo bound");
	Run("exec bound\nexec autoexec.cfg\nreloadLanguage\n");
	EXPECT_NE(common->printed.find("execing bound\nbound \n"), std::string::npos) << common->printed;
	// Room for the text, not for the text and more than that waiting: the
	// refusal names the file, and what waits runs.
	common->Clear();
	files.AddFile("full.cfg", std::string(65472, '\n'));
	Run(("exec full\necho after" + std::string(60, ' ') + "\n").c_str());
	EXPECT_EQ(common->printed, "couldn't exec full: its 65472 bytes do not fit before the commands waiting\nafter \n");
}

// The text of a file ends at a NUL byte: what follows is said, not run.
TEST_F(BuiltinCommands, ExecSaysWhatANulByteCutsOffAFile) {
	files.AddFile("nul.cfg", std::string("echo one\n\0echo two\n", 19));
	Run("exec nul\n");
	EXPECT_EQ(common->printed,
		"exec nul: a NUL byte at 9 ends its text; the 9 bytes after it are not executed\nexecing nul\none \n");
}

TEST_F(BuiltinCommands, AFileIsNotExecutedAgainWhileItIsBeingExecuted) {
	files.AddFile("self.cfg", "echo open\nexec self.cfg");
	files.AddFile("a.cfg", "echo a\nexec b\necho a_end\n");
	files.AddFile("b.cfg", "echo b\nexec A.cfg\n");
	files.AddFile("twice.cfg", "echo twice\n");
	Run("exec self\necho after\n");
	EXPECT_EQ(common->printed, "execing self\nopen \ncouldn't exec self.cfg: it is already being executed\nafter \n");
	common->Clear();
	Run("exec a\nexec twice\nexec twice\n");
	EXPECT_EQ(common->printed, "execing a\na \nexecing b\nb \ncouldn't exec A.cfg: it is already being executed\na_end \n"
							   "execing twice\ntwice \nexecing twice\ntwice \n");
	// A file that waits a frame is still being executed in the next one.
	common->Clear();
	files.AddFile("waits.cfg", "wait\nexec waits\n");
	Run("exec waits\n");
	cmdSystem->ExecuteCommandBuffer();
	Run("exec waits\n");
	EXPECT_EQ(common->printed, "execing waits\ncouldn't exec waits: it is already being executed\nexecing waits\n");
}

TEST_F(BuiltinCommands, VstrAppendsTheValueAfterTheWaitingText) {
	Run("set fwtest_script \"echo x;echo y\"\nvstr fwtest_script\necho first\n");
	EXPECT_EQ(common->printed, "first \nx \ny \n");
	common->Clear();
	Run("vstr\nvstr fwtest_missing\n");
	EXPECT_EQ(common->printed, "vstr <variablename> : execute a variable command\n");
}

TEST_F(BuiltinCommands, EchoAndParsePrintTheirArguments) {
	Run("echo a b\necho\nparse x \"y z\"\n");
	EXPECT_EQ(common->printed, "a b \n\n0: parse\n1: x\n2: y z\n");
}

TEST_F(BuiltinCommands, ListingsSelectByFlagAndWildcardSorted) {
	cmdSystem->AddCommand("r_two", Nothing_f, CMD_FL_RENDERER, "second");
	cmdSystem->AddCommand("R_one", Nothing_f, CMD_FL_RENDERER, "first");
	cmdSystem->AddCommand("s_three", Nothing_f, CMD_FL_SOUND, "third");
	Run("listCmds r_*\n");
	EXPECT_EQ(common->printed, "  R_one                 first\n  r_two                 second\n2 commands\n");
	common->Clear();
	Run("listSoundCmds\nlistGameCmds\n");
	EXPECT_EQ(common->printed, "  s_three               third\n1 commands\n0 commands\n");
	common->Clear();
	Run("listSystemCmds list*cmds\n");
	EXPECT_NE(common->printed.find("  listToolCmds          lists tool commands\n"), std::string::npos);
	EXPECT_NE(common->printed.find("\n6 commands\n"), std::string::npos);
}

} // namespace
