// Every write that replaces a file, stopped at each step as a full disk
// stops it: the old file stays whole and the program says so.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "framework/filesystem/FileSystem.h"
#include "lib/text/MapFile.h"
#include "tests/framework/OneDirectoryTest.h"
#include "tests/support/WriteFaults.h"

namespace {

// A file below one of the base paths, or at an OS path of its own.
struct replaced_t {
	const char *name;
	const char *relativePath;
	const char *basePath;
	std::function<void(const std::string &osPath)> write;
};

class FileReplaceTest : public axOneDirectoryTest {
protected:
	void TearDown() override {
		InjectWriteFault(WRITE_STEP_NONE, "");
		axOneDirectoryTest::TearDown();
	}
	std::string OSPath(const replaced_t &r) const {
		return r.basePath ? fileSystem->RelativePathToOSPath(r.relativePath, r.basePath) : dir + "/" + r.relativePath;
	}
	static bool Exists(const std::string &osPath) {
		struct stat info;
		return stat(osPath.c_str(), &info) == 0;
	}
};

// Bytes enough that the stream's buffer cannot hold them all.
const std::string bulk(100000, 'b');

// Each formatted write holds at most 4094 characters.
void StreamedText(axFile *file) {
	for (int i = 0; i < 100; i++) {
		file->Printf("%s\n", bulk.substr(0, 1000).c_str());
	}
}

const replaced_t writers[] = {
	// The archived settings at exit and writeConfig.
	// Above half the bulk and below the 64 KB that exec takes.
	{"Configuration", "vorn3.cfg", "fs_configpath",
		[](const std::string &) {
			for (int i = 0; i < 55; i++) {
				cvarSystem->SetCVarString(axStr::FormatRotating("e2e_bulk%d", i), bulk.substr(0, 1000).c_str(), CVAR_ARCHIVE);
			}
			commonLocal.WriteConfigToFile("vorn3.cfg");
		}},
	// Saves, their descriptions and previews, screenshots, ARB programs.
	{"WholeBuffer", "savegames/x.save", "fs_savepath",
		[](const std::string &) { fileSystem->WriteFile("savegames/x.save", bulk.data(), static_cast<int>(bulk.size())); }},
	// Notes' counter, the sound listing, dumps and listings.
	{"Streamed", "viewnotes/notenumber.dat", "fs_savepath",
		[](const std::string &) {
			if (axFile *file = fileSystem->OpenFileWrite("viewnotes/notenumber.dat", "fs_savepath")) {
				StreamedText(file);
				fileSystem->CloseFile(file);
			}
		}},
	// The map writer's level sources below the development path and at an OS path.
	{"LevelSource", "maps/written.map", "fs_devpath",
		[](const std::string &) {
			axMapFile map;
			for (int i = 0; i < 2000; i++) {
				axMapEntity *entity = new axMapEntity;
				entity->epairs.Set("classname", "info_player_start");
				entity->epairs.Set("name", axStr::FormatRotating("start_%d", i));
				map.AddEntity(entity);
			}
			map.Write("maps/written", ".map");
		}},
	{"ExplicitLevelSource", "explicit.map", nullptr,
		[](const std::string &osPath) {
			if (axFile *file = fileSystem->OpenExplicitFileWrite(osPath.c_str())) {
				StreamedText(file);
				fileSystem->CloseFile(file);
			}
		}},
};

const writeStep_t steps[] = {WRITE_STEP_OPEN, WRITE_STEP_WRITE, WRITE_STEP_FLUSH, WRITE_STEP_CLOSE, WRITE_STEP_RENAME};

TEST_F(FileReplaceTest, AWriteStoppedAtAnyStepKeepsTheOldFileAndSaysSo) {
	for (const replaced_t &r : writers) {
		const std::string osPath = OSPath(r);
		for (writeStep_t step : steps) {
			SCOPED_TRACE(std::string(r.name) + " at " + WriteStepName(step));
			fileSystem->CreateOSPath(osPath.c_str());
			std::ofstream(osPath, std::ios::binary) << "old and whole";
			InjectWriteFault(step, dir);
			const std::string printed = Captured([&] { r.write(osPath); });
			InjectWriteFault(WRITE_STEP_NONE, "");
			EXPECT_EQ(FileBytes(osPath), "old and whole");
			EXPECT_FALSE(Exists(osPath + ".tmp"));
			EXPECT_NE(printed.find("Failed to write"), std::string::npos) << printed;
		}
	}
}

// A writer stopped by an error, whose guard closes its file on the way out.
TEST_F(FileReplaceTest, AFileClosedWhileAnErrorUnwindsItsWriterKeepsTheOldOne) {
	struct closer_t {
		axFile *file;
		~closer_t() { fileSystem->CloseFile(file); }
	};
	const std::string osPath = fileSystem->RelativePathToOSPath("tiles/x.mega", "fs_savepath");
	fileSystem->CreateOSPath(osPath.c_str());
	std::ofstream(osPath, std::ios::binary) << "old and whole";
	const std::string printed = Captured([&] {
		try {
			closer_t guard{fileSystem->OpenFileWrite("tiles/x.mega", "fs_savepath")};
			ASSERT_NE(guard.file, nullptr);
			StreamedText(guard.file);
			throw std::runtime_error("stopped halfway");
		} catch (const std::runtime_error &) {
		}
	});
	EXPECT_EQ(FileBytes(osPath), "old and whole");
	EXPECT_FALSE(Exists(osPath + ".tmp"));
	EXPECT_NE(printed.find("Failed to write"), std::string::npos) << printed;
}

TEST_F(FileReplaceTest, AWholeWriteReplacesTheOldFileAndLeavesNothingBeside) {
	for (const replaced_t &r : writers) {
		SCOPED_TRACE(r.name);
		const std::string osPath = OSPath(r);
		fileSystem->CreateOSPath(osPath.c_str());
		std::ofstream(osPath, std::ios::binary) << "old and whole";
		const std::string printed = Captured([&] { r.write(osPath); });
		EXPECT_EQ(printed.find("Failed to write"), std::string::npos) << printed;
		const std::string written = FileBytes(osPath);
		EXPECT_NE(written, "old and whole");
		EXPECT_GT(written.size(), bulk.size() / 2);
		EXPECT_FALSE(Exists(osPath + ".tmp"));
	}
}

// A link stays a link and its target takes the new bytes; a read-only file
// is refused with a line and keeps its bytes and its mode; a replaced file
// keeps its mode.
TEST_F(FileReplaceTest, ALinkIsWrittenThroughAndAReadOnlyFileIsRefused) {
	for (const replaced_t &r : writers) {
		SCOPED_TRACE(r.name);
		const std::string osPath = OSPath(r);
		const std::string target = dir + "/target-" + r.name;
		fileSystem->CreateOSPath(osPath.c_str());
		std::ofstream(target, std::ios::binary) << "old and whole";
		ASSERT_EQ(0, symlink(target.c_str(), osPath.c_str()));
		chmod(target.c_str(), 0600);
		EXPECT_EQ(Captured([&] { r.write(osPath); }).find("Failed"), std::string::npos);
		struct stat info;
		ASSERT_EQ(0, lstat(osPath.c_str(), &info));
		EXPECT_TRUE(S_ISLNK(info.st_mode));
		EXPECT_GT(FileBytes(target).size(), bulk.size() / 2);
		ASSERT_EQ(0, stat(target.c_str(), &info));
		EXPECT_EQ(info.st_mode & 07777, 0600u);
		EXPECT_FALSE(Exists(target + ".tmp"));

		std::remove(osPath.c_str());
		std::ofstream(osPath, std::ios::binary) << "old and whole";
		chmod(osPath.c_str(), 0444);
		const std::string printed = Captured([&] { r.write(osPath); });
		EXPECT_NE(printed.find(": it is read-only\n"), std::string::npos) << printed;
		EXPECT_EQ(FileBytes(osPath), "old and whole");
		ASSERT_EQ(0, stat(osPath.c_str(), &info));
		EXPECT_EQ(info.st_mode & 07777, 0444u);
		std::remove(osPath.c_str());

		symlink("nowhere/at/all", osPath.c_str());
		EXPECT_NE(Captured([&] { r.write(osPath); }).find(": its link leads to no file\n"), std::string::npos);
		std::remove(osPath.c_str());
	}
}

// An append that a full disk stops leaves the file as it was before it.
TEST_F(FileReplaceTest, AFailedAppendLeavesTheFileAsItWas) {
	const std::string osPath = fileSystem->RelativePathToOSPath("notes/a.txt", "fs_savepath");
	for (writeStep_t step : {WRITE_STEP_WRITE, WRITE_STEP_FLUSH, WRITE_STEP_CLOSE}) {
		SCOPED_TRACE(WriteStepName(step));
		fileSystem->CreateOSPath(osPath.c_str());
		std::ofstream(osPath, std::ios::binary) << "old notes\n";
		InjectWriteFault(step, dir);
		const std::string printed = Captured([&] {
			axFile *file = fileSystem->OpenFileAppend("notes/a.txt", false, "fs_savepath");
			ASSERT_NE(file, nullptr);
			StreamedText(file);
			EXPECT_FALSE(fileSystem->CloseFile(file));
		});
		InjectWriteFault(WRITE_STEP_NONE, "");
		EXPECT_EQ(FileBytes(osPath), "old notes\n");
		EXPECT_NE(printed.find("Failed to write notes/a.txt"), std::string::npos) << printed;
	}
	axFile *file = fileSystem->OpenFileAppend("notes/a.txt", false, "fs_savepath");
	ASSERT_NE(file, nullptr);
	file->Printf("new");
	EXPECT_TRUE(fileSystem->CloseFile(file));
	EXPECT_EQ(FileBytes(osPath), "old notes\nnew");
}

// The callers learn it: a whole-buffer write answers -1, a close false.
TEST_F(FileReplaceTest, TheWriterLearnsThatItsWriteFailed) {
	InjectWriteFault(WRITE_STEP_CLOSE, dir);
	EXPECT_EQ(-1, fileSystem->WriteFile("a.txt", "abc", 3));
	axFile *file = fileSystem->OpenFileWrite("b.txt");
	ASSERT_NE(file, nullptr);
	file->Write("abc", 3);
	EXPECT_FALSE(fileSystem->CloseFile(file));
	InjectWriteFault(WRITE_STEP_NONE, "");
	EXPECT_EQ(3, fileSystem->WriteFile("a.txt", "abc", 3));
}

}
