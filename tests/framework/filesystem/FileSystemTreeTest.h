// The file system tests' fixture: a temporary tree for the base paths.
#ifndef VORN3_TESTS_FRAMEWORK_FILESYSTEM_FILESYSTEMTREETEST_H
#define VORN3_TESTS_FRAMEWORK_FILESYSTEM_FILESYSTEMTREETEST_H

#include <sys/stat.h>

#include <string>

#include "framework/filesystem/FileSystemLocal.h"
#include "tests/framework/EngineTest.h"
#include "tests/support/GameTree.h"
#include "tests/support/RecordingCommon.h"

// The engine's file system over a temporary tree with a directory of its
// own for each of the four base paths; Prepare lays out files before the
// file system starts.
class axFileSystemTreeTest : public axEngineTest {
protected:
	void SetUp() override {
		root = MakeTempDirectory("vorn3-fs");
		ASSERT_FALSE(root.empty());
		for (const char *name : { "save", "dev", "base", "cd" }) {
			mkdir((root + "/" + name).c_str(), 0777);
		}
		Paths("save", "dev", "base", "cd");
		WriteDefaultConfig(Path("base"));
		Prepare();
		fileSystem->Init();
	}
	void TearDown() override {
		fileSystem->Shutdown(false);
		fileSystemLocal.expansionState = 0;
		for (const char *variable : { "fs_savepath", "fs_devpath", "fs_basepath", "fs_cdpath" }) {
			cvarSystem->SetCVarString(variable, "");
		}
		RemoveTree(root);
	}
	virtual void Prepare() {}

	// Sets the four base paths to directories of the tree ("" for none).
	void Paths(const char *save, const char *dev, const char *base, const char *cd) {
		const char *const variables[] = { "fs_savepath", "fs_devpath", "fs_basepath", "fs_cdpath" };
		const char *const names[] = { save, dev, base, cd };
		for (int i = 0; i < 4; i++) {
			cvarSystem->SetCVarString(variables[i], names[i][0] ? Path(names[i]).c_str() : "");
		}
	}
	std::string Path(const std::string &relative) const { return root + "/" + relative; }
	bool Exists(const std::string &relative) const {
		struct stat info;
		return lstat(Path(relative).c_str(), &info) == 0;
	}

	std::string root;
	axCommonRecording recording;
};

#endif
