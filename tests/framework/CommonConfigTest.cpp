// Writing the configuration file: bindings, archived variables and paths.
#include <cstdio>
#include <string>

#include "framework/KeyInput.h"
#include "framework/filesystem/FileSystem.h"
#include "renderer/image/ImageManager.h"
#include "tests/framework/OneDirectoryTest.h"

namespace {

class CommonConfigTest : public axOneDirectoryTest {
protected:
	std::string Run(const char *line) {
		return Captured([line] { cmdSystem->BufferCommandText(CMD_EXEC_NOW, line); });
	}
	// The bytes of a file below the configuration path, or "<missing>".
	static std::string Written(const char *name) {
		return FileBytes(fileSystem->RelativePathToOSPath(name, "fs_configpath"));
	}
};

}

TEST_F(CommonConfigTest, TheFileHoldsBindingsThenArchivedVariablesThatReadBackAsWritten) {
	cvarSystem->SetCVarString("e2e_plain", "1", CVAR_ARCHIVE);
	// A value a server could have set, made to end its quotes and start commands.
	cvarSystem->SetCVarString("e2e_quoted", "x\";set e2e_injected 1;\"\r\nset e2e_injected 2", CVAR_ARCHIVE);
	cvarSystem->SetCVarString("e2e_unarchived", "1");
	Run("bind k echo k");
	commonLocal.WriteConfigToFile("vorn3.cfg");

	const std::string text = Written("vorn3.cfg");
	EXPECT_EQ(text.rfind("unbindall\r\nbind \"k\" \"echo k\"\r\nseta ", 0), 0u) << text;
	const size_t plain = text.find("\r\nseta e2e_plain \"1\"\r\n");
	const size_t quoted = text.find("\r\nseta e2e_quoted \"x;set e2e_injected 1;set e2e_injected 2\"\r\n");
	EXPECT_NE(plain, std::string::npos);
	EXPECT_NE(quoted, std::string::npos);
	EXPECT_LT(plain, quoted);
	EXPECT_NE(text.find("\r\nseta com_showFPS \""), std::string::npos);
	EXPECT_EQ(text.find("e2e_unarchived"), std::string::npos);
	for (size_t i = 0; i < text.size(); i++) {
		if (text[i] == '\n') {
			EXPECT_EQ(text[i - 1], '\r') << "a line without its carriage return at " << i;
		}
	}

	cvarSystem->SetCVarString("e2e_quoted", "");
	Run("unbindall");
	Run("exec vorn3.cfg");
	cmdSystem->ExecuteCommandBuffer();
	EXPECT_STREQ(cvarSystem->GetCVarString("e2e_injected"), "");
	EXPECT_STREQ(cvarSystem->GetCVarString("e2e_quoted"), "x;set e2e_injected 1;set e2e_injected 2");
	EXPECT_STREQ(axKeyInput::GetBinding('k'), "echo k");
}

TEST_F(CommonConfigTest, FlaggedVariablesGoOutWithTheirOwnSetCommandAndNoBindings) {
	// No declared variable carries the tool flag, so the file holds only this one.
	cvarSystem->SetCVarString("e2e_user", "v", CVAR_TOOL);
	commonLocal.WriteFlaggedCVarsToFile("user.cfg", CVAR_TOOL, "set");
	EXPECT_EQ(Written("user.cfg"), "set e2e_user \"v\"\r\n");
}

TEST_F(CommonConfigTest, AFileThatCannotBeOpenedIsReported) {
	const std::string blocker = dir + "/blocker";
	std::fclose(std::fopen(blocker.c_str(), "w"));
	cvarSystem->SetCVarString("fs_configpath", blocker.c_str());
	// The file system says that the file was not written, the writer which.
	EXPECT_EQ(Captured([] { commonLocal.WriteConfigToFile("vorn3.cfg"); }),
		"Failed to write vorn3.cfg\nCouldn't write vorn3.cfg.\n");
	EXPECT_EQ(Captured([] { commonLocal.WriteFlaggedCVarsToFile("f.cfg", CVAR_ARCHIVE, "seta"); }),
		"Failed to write f.cfg\nCouldn't write f.cfg.\n");
}

TEST_F(CommonConfigTest, WriteConfigAddsTheExtensionAndStaysBelowTheConfigurationPath) {
	EXPECT_EQ(Run("writeConfig"), "Usage: writeconfig <filename>\n");
	EXPECT_EQ(Run("writeConfig mine"), "Writing mine.cfg.\n");
	EXPECT_EQ(Written("mine.cfg").rfind("unbindall\r\n", 0), 0u);
	EXPECT_EQ(Run("writeConfig mine.txt"), "Writing mine.txt.\n");
	EXPECT_NE(Written("mine.txt"), "<missing>");
	EXPECT_EQ(Run("writeConfig \"sub/mine\""), "Writing sub/mine.cfg.\n");
	EXPECT_NE(Written("sub/mine.cfg"), "<missing>");

	for (const char *name : {"../up", "sub/../../up", "/abs", "\\abs", "c:up", "PROGDIR:up"}) {
		const std::string line = std::string("writeConfig \"") + name + "\"";
		const std::string printed = Run(line.c_str());
		EXPECT_EQ(printed.rfind("writeConfig: invalid file name ", 0), 0u) << name << ": " << printed;
	}
	EXPECT_EQ(Written("../up.cfg"), "<missing>");
}

TEST_F(CommonConfigTest, TheBuildCommandsCollectAndWriteTheCompressionBatchFile) {
	Run("startBuild");
	imageManager->AddDDSCommand("compress a\n");
	Run("finishBuild");
	EXPECT_EQ(Written("makedds.bat"), "compress a\r\n@echo Finished compressing 1 of 1.  100.0 percent done.\r\n");
	// An argument reads every line of the existing file into the second one.
	Run("finishBuild merge");
	EXPECT_EQ(Written("makedds2.bat"),
		"compress a\r\n@echo Finished compressing 1 of 2.  50.0 percent done.\r\n"
		"@echo Finished compressing 1 of 1.  100.0 percent done.\r\n"
		"@echo Finished compressing 2 of 2.  100.0 percent done.\r\n");
}

// A file that exec would refuse at the next start is not written: the old
// one, which loads, stays with every setting in it.
TEST_F(CommonConfigTest, ASettingsFileTooLongToExecuteIsNotWritten) {
	const std::string osPath = fileSystem->RelativePathToOSPath("vorn3.cfg", "fs_configpath");
	fileSystem->CreateOSPath(osPath.c_str());
	std::ofstream(osPath, std::ios::binary) << "bind \"a\" \"old\"\r\n";
	const std::string longCommand = "echo " + std::string(2000, 'x');
	for (const char *keys : {"abcdefghijklmnopqrstuvwxyz", "0123456789"}) {
		for (const char *key = keys; *key; key++) {
			axKeyInput::SetKeyBinding(*key, longCommand.c_str());
		}
	}
	const std::string printed = Captured([] { commonLocal.WriteConfigToFile("vorn3.cfg"); });
	EXPECT_EQ(printed.rfind("Couldn't write vorn3.cfg: its ", 0), 0u) << printed;
	EXPECT_NE(printed.find(" bytes would not fit the command buffer\n"), std::string::npos) << printed;
	EXPECT_EQ(Written("vorn3.cfg"), "bind \"a\" \"old\"\r\n");

	Run("unbindall");
	EXPECT_EQ(Captured([] { commonLocal.WriteConfigToFile("vorn3.cfg"); }), "");
	EXPECT_EQ(Written("vorn3.cfg").rfind("unbindall\r\n", 0), 0u);
}

// Run in a child: the shutdown takes down the services the other tests use.
// A freeze holds the main thread, typed lines included: a time that is no
// number, below zero or past a minute is refused before it starts.
TEST_F(CommonConfigTest, TheFreezeCommandRefusesTimesThatWouldHangTheProgram) {
	cvarSystem->SetCVarBool("developer", true);
	for (const char *line : {"freeze nan", "freeze -1", "freeze 61", "freeze 1e30", "freeze inf"}) {
		EXPECT_EQ(Run(line), "freeze: from 0 to 60 seconds\n") << line;
	}
	EXPECT_EQ(Run("freeze 0"), "");
	EXPECT_EQ(Run("freeze"), "freeze <seconds>\n");
	cvarSystem->SetCVarBool("developer", false);
	EXPECT_EQ(Run("freeze 1e30"), "freeze may only be used in developer mode\n");
}

TEST_F(CommonConfigTest, ShutdownEmptiesTheLanguageDictionary) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
		{
			axLangDict *dict = const_cast<axLangDict *>(commonLocal.GetLanguageDict());
			dict->AddString("a text of the game");
			const bool filled = dict->GetNumKeyVals() == 1;
			commonLocal.Shutdown();
			const bool emptied = dict->GetNumKeyVals() == 0;
			RemoveTree(dir);
			std::_Exit(filled && emptied ? 0 : 2);
		},
		testing::ExitedWithCode(0), "");
}
