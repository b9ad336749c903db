// The program's paths: the configuration and save paths, the executable, base and listings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Runs a test inside a fresh temporary directory.
class TempDirTest : public testing::Test {
protected:
	void SetUp() override {
		// A writable array, because mkdtemp replaces the six X's in place. The string keeps the
		// resulting name after the array is gone.
		char pattern[] = "/tmp/vorn3-paths-XXXXXX";
		dir = mkdtemp(pattern);
		char previous[1024];
		// Taken before the change of directory, which affects the whole process and would
		// otherwise carry over into later tests.
		oldCwd = getcwd(previous, sizeof(previous));
		ASSERT_EQ(chdir(dir.c_str()), 0);
	}
	void TearDown() override {
		// Leaves the directory before it is removed, so that the process never stands in a deleted
		// one.
		ASSERT_EQ(chdir(oldCwd.c_str()), 0);
		std::system(("rm -rf " + dir).c_str());
	}
	std::string dir;
	std::string oldCwd;
};

}

TEST(Paths, ConfigAndSavePathsFollowTheXdgVariables) {
	axStr path;
	setenv("XDG_CONFIG_HOME", "/home/u/.config", 1);
	setenv("XDG_DATA_HOME", "/home/u/.local/share", 1);
	EXPECT_TRUE(Sys_GetPath(SYS_PATH_CONFIG, path));
	EXPECT_STREQ(path.Text(), "/home/u/.config/palvex");
	EXPECT_TRUE(Sys_GetPath(SYS_PATH_SAVE, path));
	EXPECT_STREQ(path.Text(), "/home/u/.local/share/palvex");

	// Unset, empty or relative, a variable gives way to its default below
	// the home directory: nothing lands where the program was started.
	const char *savedHome = std::getenv("HOME");
	// Copied because the pointer from getenv may no longer hold the old value once HOME is set
	// anew.
	const std::string home = savedHome ? savedHome : "";
	setenv("HOME", "/home/v", 1);
	// The cast gives all three elements the same type, without which the list's type could not be
	// deduced. The null pointer stands for an unset variable.
	for (const char *value : {static_cast<const char *>(nullptr), "", "relative"}) {
		SCOPED_TRACE(value ? value : "unset");
		if (value) {
			setenv("XDG_CONFIG_HOME", value, 1);
			setenv("XDG_DATA_HOME", value, 1);
		} else {
			unsetenv("XDG_CONFIG_HOME");
			unsetenv("XDG_DATA_HOME");
		}
		EXPECT_TRUE(Sys_GetPath(SYS_PATH_CONFIG, path));
		EXPECT_STREQ(path.Text(), "/home/v/.config/palvex");
		EXPECT_TRUE(Sys_GetPath(SYS_PATH_SAVE, path));
		EXPECT_STREQ(path.Text(), "/home/v/.local/share/palvex");
	}
	// Without HOME the user's entry in the password database names the home.
	unsetenv("HOME");
	// Both XDG variables still hold "relative" from the last round of the loop, so the path again
	// falls back to the home directory, this time without HOME to name it.
	const passwd *entry = getpwuid(getuid());
	ASSERT_NE(entry, nullptr);
	EXPECT_TRUE(Sys_GetPath(SYS_PATH_CONFIG, path));
	EXPECT_EQ(std::string(path.Text()), std::string(entry->pw_dir) + "/.config/palvex");
	unsetenv("XDG_CONFIG_HOME");
	unsetenv("XDG_DATA_HOME");
	// HOME comes back only if it was set before; otherwise it stays unset.
	if (savedHome) {
		setenv("HOME", home.c_str(), 1);
	}
}

TEST(Paths, TheExecutablePathIsTheProgramItself) {
	axStr path;
	ASSERT_TRUE(Sys_GetPath(SYS_PATH_EXECUTABLE, path));
	char self[1024];
	// readlink writes no terminating zero, so one byte is held back for the one added below.
	const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
	ASSERT_GT(length, 0);
	self[length] = '\0';
	EXPECT_STREQ(path.Text(), self);
	path.StripFilename();
	EXPECT_EQ(Sys_IsFileOrDir(path.Text()), FILE_KIND_DIRECTORY);
}

TEST_F(TempDirTest, BaseIsTheRelativeBaseDirectoryWhenOneIsHere) {
	// Records warnings while the path is looked up. A base directory found right here must be
	// taken without any, and returned as the relative name.
	axCommonRecording common;
	Sys_Mkdir("base");
	axStr path;
	EXPECT_TRUE(Sys_GetPath(SYS_PATH_BASE, path));
	EXPECT_STREQ(path.Text(), "base");
	EXPECT_TRUE(common->warnings.empty());
}

TEST_F(TempDirTest, ListsFilesByExtensionAndDirectoriesApart) {
	Sys_Mkdir("d");
	Sys_Mkdir("d/sub");
	// A directory with the searched extension, which must not be counted among the .cfg files.
	Sys_Mkdir("d/dir.cfg");
	for (const char *name : {"d/a.cfg", "d/B.CFG", "d/c.txt"}) {
		FILE *file = std::fopen(name, "w");
		std::fclose(file);
	}
	axStrList names;
	// Matches a.cfg and B.CFG, since the extension is compared without regard to case.
	EXPECT_EQ(Sys_ListFiles("d", ".cfg", names), 2);
	std::vector<std::string> got;
	for (int i = 0; i < names.Num(); i++) {
		got.push_back(names[i].Text());
	}
	// A directory is read in no fixed order. Sorting by byte value puts 'B' (66) before 'a' (97).
	std::sort(got.begin(), got.end());
	EXPECT_EQ(got, (std::vector<std::string>{"B.CFG", "a.cfg"}));

	// Directories only: the two made here and "." and "..".
	EXPECT_EQ(Sys_ListFiles("d", "/", names), 4);
	// An empty extension lists all the plain files and no directory: a.cfg, B.CFG and c.txt. A
	// missing directory gives -1, which differs from an existing one without matches.
	EXPECT_EQ(Sys_ListFiles("d", "", names), 3);
	EXPECT_EQ(Sys_ListFiles("missing", ".cfg", names), -1);

	EXPECT_EQ(Sys_IsFileOrDir("d/a.cfg"), FILE_KIND_FILE);
	EXPECT_EQ(Sys_IsFileOrDir("d"), FILE_KIND_DIRECTORY);
	EXPECT_EQ(Sys_IsFileOrDir("nothing"), FILE_KIND_NONE);
	Sys_Rmdir("d/sub");
	EXPECT_EQ(Sys_IsFileOrDir("d/sub"), FILE_KIND_NONE);
}
