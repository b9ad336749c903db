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
#include "framework/session/Session.h"
#include "tests/framework/OneDirectoryTest.h"
#include "tests/support/QuietSession.h"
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

namespace {

class FileSetTest : public FileReplaceTest {
protected:
	void SetUp() override {
		FileReplaceTest::SetUp();
		for (const char *name : names) {
			const std::string osPath = fileSystem->RelativePathToOSPath(name, "fs_savepath");
			fileSystem->CreateOSPath(osPath.c_str());
			std::ofstream(osPath, std::ios::binary) << "old " << name;
		}
	}
	// Each of the files opened and written, then closed as one set.
	bool WriteSet(const char *text) {
		axFile *files[3];
		for (int i = 0; i < 3; i++) {
			files[i] = fileSystem->OpenFileWrite(names[i]);
			if (files[i]) {
				StreamedText(files[i]);
				files[i]->Printf("%s", text);
			}
		}
		return fileSystem->CloseFiles(files, 3);
	}
	std::string Bytes(const char *name) const {
		return FileBytes(fileSystem->RelativePathToOSPath(name, "fs_savepath"));
	}
	bool Aside(const char *name) const {
		return Exists(std::string(fileSystem->RelativePathToOSPath(name, "fs_savepath")) + ".tmp");
	}
	static constexpr const char *names[3] = {"set/a.save", "set/b/a.txt", "set/c/a.tga"};
};

// A file of the set stopped at any step before the renames keeps every old
// one of the set; a whole set replaces them all. (A rename refused part way
// leaves those before it done: the first file is the one that makes a set.)
TEST_F(FileSetTest, AFileSetReplacesItsOldFilesOnlyWhenEveryOneIsWhole) {
	for (const char *folder : {"set/b", "set/c"}) {
		for (writeStep_t step : {WRITE_STEP_OPEN, WRITE_STEP_WRITE, WRITE_STEP_FLUSH, WRITE_STEP_CLOSE}) {
			SCOPED_TRACE(std::string(folder) + " at " + WriteStepName(step));
			InjectWriteFault(step, fileSystem->RelativePathToOSPath(folder, "fs_savepath"));
			const std::string printed = Captured([&] { EXPECT_FALSE(WriteSet("new")); });
			InjectWriteFault(WRITE_STEP_NONE, "");
			EXPECT_NE(printed.find("Failed to write set/"), std::string::npos) << printed;
			for (const char *name : names) {
				EXPECT_EQ(Bytes(name), std::string("old ") + name) << name;
				EXPECT_FALSE(Aside(name)) << name;
			}
		}
	}
	EXPECT_EQ(Captured([&] { EXPECT_TRUE(WriteSet("new")); }), "");
	for (const char *name : names) {
		EXPECT_EQ(Bytes(name).substr(Bytes(name).size() - 3), "new") << name;
		EXPECT_FALSE(Aside(name)) << name;
	}
}

// A writer told nothing when its file's place holds a directory or a
// device: each open that replaces or appends says why it wrote nothing.
TEST_F(FileReplaceTest, ATargetThatIsNoPlainFileIsRefusedWithALine) {
	const std::string folder = fileSystem->RelativePathToOSPath("taken.txt", "fs_savepath");
	fileSystem->CreateOSPath((folder + "/x").c_str());
	ASSERT_EQ(0, mkfifo((dir + "/pipe.txt").c_str(), 0644));
	const struct {
		const char *name;
		std::function<axFile *()> open;
		std::string line;
	} opens[] = {
		{"write", [] { return fileSystem->OpenFileWrite("taken.txt"); }, "Failed to write taken.txt: it is a directory\n"},
		{"append", [] { return fileSystem->OpenFileAppend("taken.txt", false, "fs_savepath"); },
			"Failed to write taken.txt: it is a directory\n"},
		{"explicit", [&] { return fileSystem->OpenExplicitFileWrite(folder.c_str()); },
			"Failed to write " + folder + ": it is a directory\n"},
		{"device", [&] { return fileSystem->OpenExplicitFileWrite((dir + "/pipe.txt").c_str()); },
			"Failed to write " + dir + "/pipe.txt: it is no plain file\n"},
	};
	for (const auto &o : opens) {
		axFile *file = nullptr;
		EXPECT_EQ(Captured([&] { file = o.open(); }), o.line) << o.name;
		EXPECT_EQ(file, nullptr) << o.name;
	}
	EXPECT_EQ(Captured([] { EXPECT_EQ(-1, fileSystem->WriteFile("taken.txt", "abc", 3)); }),
		"Failed to write taken.txt: it is a directory\nFailed to open taken.txt\n");
}

// What a killed writer left beside its file goes when a file of that kind
// is next written in that folder, with a line; a file this program is
// writing there, and files of other kinds, stay.
TEST_F(FileReplaceTest, TheNextWriteOfAKindRemovesWhatAKilledWriteLeft) {
	std::string maps = fileSystem->RelativePathToOSPath("maps/x", "fs_savepath");
	maps.pop_back();
	fileSystem->CreateOSPath((maps + "x").c_str());
	for (const char *left : {"old.proc.tmp", "rooms.proc.tmp", "OTHER.PROC.TMP", "old.cm.tmp", "old.proc"}) {
		std::ofstream(maps + left) << "left";
	}
	axFile *open = nullptr;
	const std::string printed = Captured([&] { open = fileSystem->OpenFileWrite("maps/open.proc"); });
	ASSERT_NE(open, nullptr);
	for (const char *gone : {"old.proc.tmp", "rooms.proc.tmp", "OTHER.PROC.TMP"}) {
		EXPECT_NE(printed.find("Removed " + maps + gone + ", left by a write that was cut off\n"), std::string::npos)
			<< printed;
		EXPECT_FALSE(Exists(maps + gone)) << gone;
	}
	EXPECT_TRUE(Exists(maps + "old.cm.tmp"));
	EXPECT_EQ(FileBytes(maps + "old.proc"), "left");
	// The file being written stays while another of its kind is written.
	std::ofstream(maps + "later.proc.tmp") << "left";
	EXPECT_EQ(Captured([] { EXPECT_EQ(4, fileSystem->WriteFile("maps/rooms.proc", "room", 4)); }),
		"Removed " + maps + "later.proc.tmp, left by a write that was cut off\n");
	EXPECT_TRUE(Exists(maps + "open.proc.tmp"));
	EXPECT_EQ(FileBytes(maps + "rooms.proc"), "room");
	EXPECT_TRUE(fileSystem->CloseFile(open));
	EXPECT_TRUE(Exists(maps + "open.proc"));
}

}

namespace {

// The GUI scripts rewritten by localizeGuis take their old ones' places
// only with the string table that holds their texts.
TEST_F(FileReplaceTest, LocalizedGuisReplaceTheirScriptsOnlyWithTheirStringTable) {
	commonLocal.InitLocalizationCommands();
	// Each script asks for a redraw, which no screen here answers.
	axQuietSession quiet;
	axSession *const engineSession = session;
	session = &quiet;
	struct restore_t {
		axSession *engine;
		~restore_t() { session = engine; }
	} restore{engineSession};
	std::string guis = fileSystem->RelativePathToOSPath("guis/x", "fs_savepath");
	guis.pop_back();
	fileSystem->CreateOSPath((guis + "x").c_str());
	const std::string a = "windowDef A { text \"First\" }";
	const std::string b = "windowDef B { text \"Second\" }";
	const auto reset = [&] {
		std::ofstream(guis + "a.gui", std::ios::binary) << a;
		std::ofstream(guis + "b.gui", std::ios::binary) << b;
	};
	const std::string table = fileSystem->RelativePathToOSPath("strings/english001.lang", "fs_savepath");
	const std::string strings = table.substr(0, table.rfind('/'));
	for (const std::string &full : {strings, guis + "b.gui"}) {
		for (writeStep_t step : {WRITE_STEP_OPEN, WRITE_STEP_WRITE, WRITE_STEP_CLOSE}) {
			// A script that cannot be opened is left out (below).
			if (full == guis + "b.gui" && step == WRITE_STEP_OPEN) {
				continue;
			}
			SCOPED_TRACE(full + " at " + WriteStepName(step));
			reset();
			InjectWriteFault(step, full);
			const std::string printed =
				Captured([] { cmdSystem->BufferCommandText(CMD_EXEC_NOW, "localizeGuis all"); });
			InjectWriteFault(WRITE_STEP_NONE, "");
			EXPECT_NE(printed.find("Failed to write "), std::string::npos) << printed;
			EXPECT_NE(printed.find("localizeGuis: the GUIs and their string table are kept as they were\n"),
				std::string::npos)
				<< printed;
			EXPECT_EQ(FileBytes(guis + "a.gui"), a);
			EXPECT_EQ(FileBytes(guis + "b.gui"), b);
			EXPECT_FALSE(Exists(table));
		}
	}
	reset();
	InjectWriteFault(WRITE_STEP_OPEN, guis + "b.gui");
	const std::string leftOut = Captured([] { cmdSystem->BufferCommandText(CMD_EXEC_NOW, "localizeGuis all"); });
	InjectWriteFault(WRITE_STEP_NONE, "");
	EXPECT_NE(leftOut.find("Couldn't open guis/b.gui\n"), std::string::npos) << leftOut;
	EXPECT_EQ(FileBytes(guis + "a.gui"), "windowDef A { text \"#str_00100000\" }");
	EXPECT_EQ(FileBytes(guis + "b.gui"), b);
	EXPECT_NE(FileBytes(table).find("\"#str_00100000\"\t\"First\""), std::string::npos);
	std::remove(table.c_str());

	reset();
	const std::string printed = Captured([] { cmdSystem->BufferCommandText(CMD_EXEC_NOW, "localizeGuis all"); });
	EXPECT_EQ(printed.find("Failed"), std::string::npos) << printed;
	EXPECT_EQ(FileBytes(guis + "a.gui"), "windowDef A { text \"#str_00100000\" }");
	EXPECT_EQ(FileBytes(guis + "b.gui"), "windowDef B { text \"#str_00100001\" }");
	EXPECT_NE(FileBytes(table).find("\"#str_00100001\"\t\"Second\""), std::string::npos);
}

}
