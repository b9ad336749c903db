// The list of mods and their descriptions below the base paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/framework/filesystem/FileSystemTreeTest.h"
#include "tests/support/ZipWriter.h"

namespace {

class FileSystemModsTest : public axFileSystemTreeTest {
protected:
	void Pak(const std::string &path) { WriteZip(Path(path), { { "readme.txt", "x" } }); }
	// Mods and descriptions as "name=description" lines.
	std::string Listed() {
		fileSystem->ClearDirCache();
		axModListing *listing = fileSystem->ListMods();
		EXPECT_EQ(listing->mods.Num(), listing->descriptions.Num());
		std::string text;
		for (int i = 0; i < listing->mods.Num(); i++) {
			text += std::string(listing->mods[i].Text()) + "=" + listing->descriptions[i].Text() + "|";
		}
		fileSystem->FreeModList(listing);
		return text;
	}
};

TEST_F(FileSystemModsTest, NoModsListsOnlyTheBaseGame) {
	EXPECT_EQ(Listed(), "=Vorn 3|");
}

// "base" and "pb" never count, nor directories without paks; the removal
// is case-sensitive and the list is sorted without regard to case.
TEST_F(FileSystemModsTest, DirectoriesWithPaksAreMods) {
	Pak("base/base/pak001.pk4");
	Pak("base/pb/pb.pk4");
	Pak("base/Base/extra.pk4");
	Pak("base/zeta/z.pk4");
	Pak("base/alpha/a.pk4");
	WriteTreeFile(Path("base/nopaks/readme.txt"), "x");
	EXPECT_EQ(Listed(), "=Vorn 3|alpha=alpha|Base=Base|zeta=zeta|");
}

// Listed once; described by the first root, in root order, whose first line reads.
TEST_F(FileSystemModsTest, SameModUnderTwoRoots) {
	Pak("base/mymod/a.pk4");
	Pak("save/mymod/b.pk4");
	WriteTreeFile(Path("save/mymod/description.txt"), "");
	WriteTreeFile(Path("dev/mymod/description.txt"), "From dev\nsecond line\n");
	WriteTreeFile(Path("base/mymod/description.txt"), "From base\n");
	EXPECT_EQ(Listed(), "=Vorn 3|mymod=From dev\n|");
	ASSERT_EQ(recording->devWarnings.size(), 1u);
	EXPECT_EQ(recording->devWarnings[0], "Error reading " + Path("save/mymod/description.txt"));
}

TEST_F(FileSystemModsTest, LongDescriptionsAreCut) {
	Pak("cd/long/a.pk4");
	WriteTreeFile(Path("cd/long/description.txt"), std::string(300, 'd'));
	EXPECT_EQ(Listed(), "=Vorn 3|long=" + std::string(255, 'd') + "|");
}

TEST_F(FileSystemModsTest, ExpansionIsListedOnlyWhenInstalled) {
	Pak("base/gorb/g.pk4");
	fileSystemLocal.expansionState = -1;
	EXPECT_EQ(Listed(), "=Vorn 3|");
	fileSystemLocal.expansionState = 1;
	EXPECT_EQ(Listed(), "=Vorn 3|gorb=gorb|");
}

TEST_F(FileSystemModsTest, UnsetRootsContributeNothing) {
	Pak("cd/cdmod/a.pk4");
	Pak("save/savemod/a.pk4");
	cvarSystem->SetCVarString("fs_cdpath", "");
	EXPECT_EQ(Listed(), "=Vorn 3|savemod=savemod|");
}

}
