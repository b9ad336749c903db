// The fixture of the engine's file system over one temporary directory.
#ifndef VORN3_TESTS_FRAMEWORK_ONEDIRECTORYTEST_H
#define VORN3_TESTS_FRAMEWORK_ONEDIRECTORYTEST_H

#include <fstream>
#include <sstream>
#include <string>

#include "framework/KeyInput.h"
#include "framework/filesystem/FileSystem.h"
#include "tests/framework/EngineTest.h"
#include "tests/support/GameTree.h"

// The engine's file system over a directory of its own, which is every
// base path at once, with the framework's commands and the key bindings.
class axOneDirectoryTest : public axEngineTest {
protected:
	void SetUp() override {
		dir = MakeTempDirectory("vorn3-files");
		for (const char *path : paths) {
			cvarSystem->SetCVarString(path, dir.c_str());
		}
		WriteDefaultConfig(dir);
		fileSystem->Init();
		axLib::fileSystem = fileSystem;
		commonLocal.InitCommands();
		axKeyInput::Init();
	}
	void TearDown() override {
		axKeyInput::Shutdown();
		axLib::fileSystem = nullptr;
		fileSystem->Shutdown(false);
		for (const char *path : paths) {
			cvarSystem->SetCVarString(path, "");
		}
		RemoveTree(dir);
	}
	// The bytes of a file, or "<missing>".
	static std::string FileBytes(const std::string &osPath) {
		std::ifstream file(osPath, std::ios::binary);
		if (!file) {
			return "<missing>";
		}
		std::stringstream bytes;
		bytes << file.rdbuf();
		return bytes.str();
	}
	static constexpr const char *paths[] = {"fs_savepath", "fs_basepath", "fs_configpath", "fs_devpath"};
	std::string dir;
};

#endif
