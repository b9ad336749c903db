// Removing directories and empty directories, without leaving the game tree.
#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

#include "tests/framework/filesystem/FileSystemTreeTest.h"

namespace {

// Lays out small trees below the development or save path, removes parts of them with RemoveDir or
// RemoveEmptyDirs, and checks on disk what stayed and what went. Lay builds the tree, Removing
// makes the call through a member pointer and returns what it wrote to standard output, and Exists
// looks at the result. The table cases share one tree, while the single tests cover the log, the
// refusal message, the choice of root and symbolic links.
class FileSystemRemoveTest : public axFileSystemTreeTest {
protected:
	// The game directory below the named base.
	std::string Game(const char *base) const { return std::string(base) + "/" + fileSystemLocal.gameFolder.Text(); }
	// An entry ending in '/' becomes an empty directory: a ".keep" file is written to force the
	// parents into being and is then unlinked. Other entries become files holding "x".
	void Lay(const char *base, const std::vector<std::string> &entries) {
		for (const std::string &entry : entries) {
			if (entry.back() == '/') {
				WriteTreeFile(Path(Game(base) + "/" + entry + ".keep"), "");
				unlink(Path(Game(base) + "/" + entry + ".keep").c_str());
			} else {
				WriteTreeFile(Path(Game(base) + "/" + entry), "x");
			}
		}
	}
	// The removal log goes to standard output, unlike the engine's own prints, which land in the
	// recording; capturing it here keeps the two apart.
	std::string Removing(void (axFileSystem::*remove)(const char *), const char *relativePath) {
		testing::internal::CaptureStdout();
		(fileSystem->*remove)(relativePath);
		return testing::internal::GetCapturedStdout();
	}
};

struct removeCase_t {
	const char *name;
	bool all;
	const char *relativePath;
	std::vector<std::string> kept;
	std::vector<std::string> gone;
};

// "gen/a/x/" and "gen/y/z/" are empty directories, and "other.txt" lies beside "gen" to show that
// a removal does not spread to its neighbours.
const std::vector<std::string> tree = { "gen/a/b/c/deep.txt", "gen/a/x/", "gen/y/z/", "gen/top.txt", "other.txt" };

void PrintTo(const removeCase_t &c, std::ostream *os) {
	*os << c.name;
}

// In the first case "gen/y" goes although it is not empty at first: "z" is removed before its
// parent is tried. "gen/a" loses "x" but keeps the chain "b/c" down to deep.txt.
const removeCase_t removeCases[] = {
	{ "EmptyDirsKeepTheChainToAFile", false, "gen", { "gen/a/b/c/deep.txt", "gen/top.txt" },
		{ "gen/a/x", "gen/y/z", "gen/y" } },
	{ "DirTakesEverything", true, "gen", { "other.txt" }, { "gen" } },
	{ "LeadingSlashIsDropped", true, "/gen/a", { "gen/top.txt" }, { "gen/a" } },
	{ "RootIsNeverRemoved", true, "/", { "gen/a/b/c/deep.txt", "other.txt" }, {} },
	{ "EmptyPathDoesNothing", true, "", { "gen/a/b/c/deep.txt", "other.txt" }, {} },
	{ "DirRemovesAFile", true, "gen/top.txt", { "gen/a/b/c/deep.txt" }, { "gen/top.txt" } },
	{ "EmptyDirsKeepAFile", false, "gen/top.txt", { "gen/top.txt" }, {} },
	{ "MissingPathDoesNothing", true, "nothing/here", { "gen/top.txt" }, {} },
	{ "PathsOutOfTheGameAreRefused", true, "gen/../..", { "gen/top.txt", "other.txt" }, {} },
};

class FileSystemRemoveCases : public FileSystemRemoveTest, public testing::WithParamInterface<removeCase_t> {};

TEST_P(FileSystemRemoveCases, RemovesWhatItShould) {
	const removeCase_t &c = GetParam();
	Lay("dev", tree);
	Removing(c.all ? &axFileSystem::RemoveDir : &axFileSystem::RemoveEmptyDirs, c.relativePath);
	for (const std::string &kept : c.kept) {
		EXPECT_TRUE(Exists(Game("dev") + "/" + kept)) << kept;
	}
	for (const std::string &gone : c.gone) {
		EXPECT_FALSE(Exists(Game("dev") + "/" + gone)) << gone;
	}
	// Holds for the refused and root paths as well: the game directory itself survives whatever
	// the case removes.
	EXPECT_TRUE(Exists(Game("dev")));
}

INSTANTIATE_TEST_SUITE_P(Cases, FileSystemRemoveCases, testing::ValuesIn(removeCases),
	[](const testing::TestParamInfo<removeCase_t> &info) { return std::string(info.param.name); });

TEST_F(FileSystemRemoveTest, APathOutOfTheGameIsRefusedAloud) {
	Lay("dev", tree);
	recording->Clear();
	// The empty result means that nothing was logged as removed; the refusal is an ordinary print,
	// not a warning.
	EXPECT_EQ(Removing(&axFileSystem::RemoveDir, "gen/../.."), "");
	EXPECT_EQ(recording->printed, "refusing to remove \"gen/../..\": the path leaves the game directory\n");
	EXPECT_TRUE(recording->warnings.empty());
}

TEST_F(FileSystemRemoveTest, LogsEveryDirectoryTriedDepthFirst) {
	Lay("dev", { "gen/a/b/deep.txt" });
	const std::string gen = Path(Game("dev") + "/gen");
	// The log names a directory before the outcome is known: deep.txt keeps all three in place,
	// yet each is listed. The second call finds the same tree and logs the file first, then its
	// directories from the inside out.
	EXPECT_EQ(Removing(&axFileSystem::RemoveEmptyDirs, "gen"),
		"Remove dir: " + gen + "/a/b\nRemove dir: " + gen + "/a\nRemove dir: " + gen + "\n");
	EXPECT_EQ(Removing(&axFileSystem::RemoveDir, "gen"),
		"Remove file: " + gen + "/a/b/deep.txt\nRemove dir: " + gen + "/a/b\nRemove dir: " + gen +
			"/a\nRemove dir: " + gen + "\n");
}

// Both work below the development path when it is set, else below the save path.
TEST_F(FileSystemRemoveTest, WorkBelowTheDevelopmentPath) {
	Lay("dev", { "gen/a.txt" });
	Lay("save", { "gen/a.txt" });
	Removing(&axFileSystem::RemoveDir, "gen");
	EXPECT_FALSE(Exists(Game("dev") + "/gen"));
	EXPECT_TRUE(Exists(Game("save") + "/gen/a.txt"));
	// With the development path unset the same call moves on to the save path, whose copy the
	// first removal left alone.
	cvarSystem->SetCVarString("fs_devpath", "");
	Removing(&axFileSystem::RemoveDir, "gen");
	EXPECT_FALSE(Exists(Game("save") + "/gen"));
}

// Links inside the tree go as links; what they point to outside stays.
TEST_F(FileSystemRemoveTest, NeverFollowsALinkOutOfTheTree) {
	Lay("dev", { "gen/inside.txt" });
	WriteTreeFile(Path("outside/keep.txt"), "x");
	ASSERT_EQ(symlink(Path("outside").c_str(), Path(Game("dev") + "/gen/dirlink").c_str()), 0);
	ASSERT_EQ(symlink(Path("outside/keep.txt").c_str(), Path(Game("dev") + "/gen/filelink").c_str()), 0);
	// A link counts as content, so the directory holding it is not empty and stays.
	Removing(&axFileSystem::RemoveEmptyDirs, "gen");
	EXPECT_TRUE(Exists(Game("dev") + "/gen/dirlink"));
	// The links are unlinked as entries of "gen"; following dirlink would have taken
	// outside/keep.txt with it.
	Removing(&axFileSystem::RemoveDir, "gen");
	EXPECT_FALSE(Exists(Game("dev") + "/gen"));
	EXPECT_TRUE(Exists("outside/keep.txt"));
	// A link named directly goes the same way.
	ASSERT_EQ(symlink(Path("outside").c_str(), Path(Game("dev") + "/named").c_str()), 0);
	Removing(&axFileSystem::RemoveDir, "named");
	EXPECT_FALSE(Exists(Game("dev") + "/named"));
	EXPECT_TRUE(Exists("outside/keep.txt"));
}

}
