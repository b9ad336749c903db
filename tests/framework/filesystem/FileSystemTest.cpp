// The file system: the search chain, paks, paths, writes, pure lists and addons.
#include "framework/filesystem/FileSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "framework/filesystem/FileSystemLocal.h"
#include "tests/framework/EngineTest.h"
#include "tests/support/GameTree.h"
#include "tests/support/ZipWriter.h"

namespace {

// The standard output of a shell command.
std::string Shell(const std::string &command) {
	std::string out;
	// A pipe that cannot be opened gives an empty string, and the exit status is dropped, so a
	// failing command shows up in a test as missing output.
	if (FILE *pipe = popen(command.c_str(), "r")) {
		char chunk[4096];
		size_t got;
		while ((got = std::fread(chunk, 1, sizeof(chunk), pipe)) > 0) {
			// Appending by count keeps zero bytes, which binary members sent through unzip may
			// contain.
			out.append(chunk, got);
		}
		pclose(pipe);
	}
	return out;
}

// Text after the last newline is dropped: "a\nb" gives just "a". The tools used here end each line
// with a newline.
std::vector<std::string> Lines(const std::string &text) {
	std::vector<std::string> lines;
	size_t start = 0;
	for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
		lines.push_back(text.substr(start, end - start));
	}
	return lines;
}

// Within single quotes the shell leaves backslashes and blanks alone, but the text itself must not
// contain a single quote.
std::string Quoted(const std::string &text) {
	return "'" + text + "'";
}

// A game tree of its own below /tmp: B is the base path, S the save path
// (and the development path), C the configuration path. The file system
// starts when the test has laid out its files.
class FileSystemTest : public axEngineTest {
protected:
	void SetUp() override {
		root = MakeTempDirectory("vorn3-fs");
		const struct {
			const char *name;
			std::string value;
		} settings[] = {{"fs_basepath", root + "/B"}, {"fs_savepath", root + "/S"}, {"fs_configpath", root + "/C"},
			{"fs_cdpath", ""}, {"fs_devpath", ""}, {"fs_game", "brask"}, {"fs_game_base", ""},
			{"fs_caseSensitiveOS", "0"}, {"fs_restrict", "0"}, {"fs_searchAddons", "0"}, {"fs_copyfiles", "0"},
			{"fs_debug", "0"}, {"developer", "0"}};
		// The cvars outlive a single test, so the ones the tests change are put back here, before
		// Init reads them.
		for (const auto &setting : settings) {
			cvarSystem->SetCVarString(setting.name, setting.value.c_str());
		}
		// Start-up ends the process when no default.cfg is found, so a test that wants to start
		// needs this file.
		WriteDefaultConfig(root + "/B");
		// In this style the child of a death test runs the test program afresh up to the
		// statement, instead of continuing from a bare fork of a process that may have threads.
		GTEST_FLAG_SET(death_test_style, "threadsafe");
	}
	void TearDown() override {
		// Some tests end without a running file system, such as the one whose Init is expected to
		// exit in a child process.
		if (fileSystem->IsInitialized()) {
			fileSystem->Shutdown(false);
		}
		RemoveTree(root);
	}
	// Paks and directories are taken up by Init, so files that should be on the chain must exist
	// before this call; the start-up prints are swallowed.
	void Start() {
		Captured([] { fileSystem->Init(); });
	}
	// The whole file through ReadFile, or "<missing>".
	static std::string Read(const char *path) {
		void *buffer = nullptr;
		const int length = fileSystem->ReadFile(path, &buffer);
		// A negative length means missing, while an empty file has length 0 and returns "", so the
		// two can be told apart. The buffer is freed on the success path alone.
		if (length < 0) {
			return "<missing>";
		}
		std::string bytes(static_cast<const char *>(buffer), length);
		fileSystem->FreeFile(buffer);
		return bytes;
	}
	static std::set<std::string> Listed(const char *directory, const char *extension) {
		return Names(fileSystem->ListFiles(directory, extension));
	}
	static std::set<std::string> ListedTree(const char *directory, const char *extension) {
		return Names(fileSystem->ListFilesTree(directory, extension));
	}
	// The names of a listing, which is freed.
	static std::set<std::string> Names(axFileListing *listing) {
		// A set hides both order and duplicates, so tests built on this helper say nothing about
		// either.
		std::set<std::string> names;
		for (int i = 0; i < listing->GetNumFiles(); i++) {
			names.insert(listing->GetFile(i));
		}
		fileSystem->FreeFileList(listing);
		return names;
	}
	// The pak loaded from the OS path, or null.
	static pakArchive_t *Pak(const std::string &osPath) {
		// Addons that are not searched hang on addonPaks, so both chains are walked; a test can
		// then inspect a pak whose files cannot be read yet.
		for (searchLink_t *chain : {fileSystemLocal.searchPaths, fileSystemLocal.addonPaks}) {
			for (searchLink_t *link = chain; link; link = link->next) {
				if (link->pak && link->pak->pakFilename == osPath.c_str()) {
					return link->pak;
				}
			}
		}
		return nullptr;
	}
	// The search chain as the "path" command names it.
	static std::vector<std::string> Chain() {
		std::vector<std::string> names;
		for (searchLink_t *link = fileSystemLocal.searchPaths; link; link = link->next) {
			// The joined directory path is a temporary, and its text lives until the end of this
			// statement, by which time push_back has made its own string of it.
			names.push_back(link->pak ? link->pak->pakFilename.Text()
									  : (link->dir->path + "/" + link->dir->gamedir).Text());
		}
		return names;
	}
	std::string Base(const std::string &path) const { return root + "/B/base/" + path; }

	std::string root;
};

// Members of every kind the paks of the game hold.
const std::vector<zipMember_t> &MixedMembers() {
	// The third field asks for deflate, so the set mixes stored and compressed data. It also holds
	// directory members, an empty file, capitals and a name with a backslash, which the lookups
	// must turn into "maps/other.map".
	static const std::vector<zipMember_t> members = {
		{"maps/", ""},
		{"maps/level.map", std::string(3000, 'm') + "end", true},
		{"Maps\\Other.MAP", "other map"},
		{"textures/", ""},
		{"TEXTURES/Wall.TGA", std::string(70000, '\x7f') + "tail", true},
		{"readme.txt", "read me"},
		{"empty.txt", ""},
	};
	return members;
}

TEST_F(FileSystemTest, TheSearchTakesALooseFileBeforeItsDirectorysPaksALaterPakFirstAndTheModFirst) {
	// The same name sits loose and packed in one directory, then in two paks, then in the mod and
	// the base game, so each rule of the search order is settled by which bytes come back.
	WriteTreeFile(Base("loose.txt"), "loose");
	WriteZip(Base("pak000.pk4"), {{"loose.txt", "packed"}, {"both.txt", "pak000"}, {"mod.txt", "base"}});
	WriteZip(Base("pak001.pk4"), {{"both.txt", "pak001", true}});
	WriteZip(root + "/B/brask/pak000.pk4", {{"mod.txt", "brask"}});
	Start();
	const struct {
		const char *path;
		const char *bytes;
	} cases[] = {{"loose.txt", "loose"}, {"both.txt", "pak001"}, {"mod.txt", "brask"}, {"/both.txt", "pak001"},
		{"BOTH.TXT", "pak001"}, {"default.cfg", "set test_default loaded\n"}};
	for (const auto &c : cases) {
		EXPECT_EQ(c.bytes, Read(c.path)) << c.path;
	}
	// The order is brask before base, within a game directory configuration, save and then base
	// path, and behind each directory its paks from the last name to the first.
	const std::vector<std::string> expected = {root + "/S/brask", root + "/B/brask", root + "/B/brask/pak000.pk4",
		root + "/C/base", root + "/S/base", root + "/B/base", Base("pak001.pk4"), Base("pak000.pk4")};
	// The configuration path has no brask directory of its own on disk, yet it is searched.
	std::vector<std::string> chain = Chain();
	chain.erase(std::remove(chain.begin(), chain.end(), root + "/C/brask"), chain.end());
	EXPECT_EQ(expected, chain);
}

TEST_F(FileSystemTest, PaksOfADirectoryLoadInCaseBlindNameOrderAndEveryBasePathOnce) {
	WriteZip(Base("a.pk4"), {{"x", "a"}});
	// By byte value "B" would sort before "a"; blind to case the order is a, B, c, and the chain
	// holds it reversed, so c.pk4 is searched first.
	WriteZip(Base("B.pk4"), {{"x", "B"}});
	WriteZip(Base("c.pk4"), {{"x", "c"}});
	// All paths alike give one directory link per game directory.
	for (const char *path : {"fs_savepath", "fs_configpath", "fs_cdpath"}) {
		cvarSystem->SetCVarString(path, (root + "/B").c_str());
	}
	// "BASE" differs from the base game directory by case alone and must not add a second link for
	// it.
	cvarSystem->SetCVarString("fs_game", "BASE");
	Start();
	EXPECT_EQ((std::vector<std::string>{root + "/B/base", Base("c.pk4"), Base("B.pk4"), Base("a.pk4")}), Chain());
	EXPECT_EQ("c", Read("x"));
}

TEST_F(FileSystemTest, MembersReadAsUnzipGivesThemAndListingsAsZipinfoNamesThem) {
	const std::string pak = Base("pak000.pk4");
	WriteZip(pak, MixedMembers());
	WriteTreeFile(Base("maps/loose.map"), "loose");
	Start();
	// zipinfo and unzip serve as an independent reader of the same archive, so expected names and
	// bytes do not come from the code under test.
	for (const std::string &name : Lines(Shell("zipinfo -1 " + Quoted(pak)))) {
		if (name.back() == '/') {
			continue;
		}
		// unzip takes the name as a pattern in which a backslash escapes the next character, so
		// each one is doubled. Stepping on by 2 jumps over the pair just made; a step of 1 would
		// find the second half and go on forever.
		std::string pattern = name;
		for (size_t at = pattern.find('\\'); at != std::string::npos; at = pattern.find('\\', at + 2)) {
			pattern.insert(at, "\\");
		}
		// The file system is asked for the lower-case name with forward slashes, while unzip gets
		// the name as stored.
		axStr lower = name.c_str();
		lower.ToLower();
		lower.BackSlashesToSlashes();
		EXPECT_EQ(Shell("unzip -p " + Quoted(pak) + " " + Quoted(pattern)), Read(lower.Text())) << name;
	}

	// One level of the archive's names, as the listing turns them, plus the loose files.
	for (const std::string directory : {"", "maps", "textures"}) {
		std::set<std::string> expected;
		const std::string prefix = directory.empty() ? "" : directory + "/";
		for (std::string name : Lines(Shell("zipinfo -1 " + Quoted(pak)))) {
			std::transform(name.begin(), name.end(), name.begin(), [](char c) {
				return c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
			});
			// Drops names outside the directory and the directory's own member: for "maps/", the
			// member "maps/" has nothing left after the prefix.
			if (name.compare(0, prefix.size(), prefix) || name.size() <= prefix.size()) {
				continue;
			}
			std::string rest = name.substr(prefix.size());
			// A slash before the last character means a deeper level. At the top, "maps/level.map"
			// has its slash at 4 of 14 characters and is skipped, while "maps/" has it at the very
			// end and is kept as "maps".
			if (rest.find('/') < rest.size() - 1) {
				continue;
			}
			if (rest.back() == '/') {
				rest.pop_back();
			}
			expected.insert(rest);
		}
		// "ls -p" marks directories with a trailing slash, which lets loose directories be left
		// out and loose files join the expected names.
		for (const std::string &loose : Lines(Shell("cd " + Quoted(root + "/B/base/" + directory) + " && ls -p"))) {
			if (loose.back() != '/') {
				expected.insert(loose);
			}
		}
		EXPECT_EQ(expected, Listed(directory.c_str(), "")) << directory;
	}
	// The extension "/" asks for directories, and in the next check "|" separates several
	// extensions.
	EXPECT_EQ((std::set<std::string>{"maps", "textures"}), Listed("/", "/"));
	EXPECT_EQ((std::set<std::string>{"level.map", "other.map", "loose.map"}), Listed("maps", ".map|.proc"));
	EXPECT_EQ((std::set<std::string>{"maps/level.map", "maps/other.map", "maps/loose.map"}), ListedTree("maps", ".map"));
}

TEST_F(FileSystemTest, PakChecksumsAreThoseOfAnIndependentComputation) {
	// Archives 1 and 2 hold the same contents under other names and compression, 3 holds those of
	// 1 in reverse order, and 4 has directories and no files.
	const std::vector<std::vector<zipMember_t>> archives = {
		MixedMembers(),
		{{"a.txt", "same"}, {"b.txt", "bytes"}},
		{{"renamed.txt", "same", true}, {"other.bin", "bytes", true}},
		{{"b.txt", "bytes"}, {"a.txt", "same"}},
		{{"only/", ""}, {"dirs/", ""}},
	};
	for (size_t i = 0; i < archives.size(); i++) {
		WriteZip(Base("pak00" + std::to_string(i) + ".pk4"), archives[i]);
	}
	Start();
	for (size_t i = 0; i < archives.size(); i++) {
		const std::string path = Base("pak00" + std::to_string(i) + ".pk4");
		const pakArchive_t *pak = Pak(path);
		ASSERT_NE(nullptr, pak) << path;
		// Eight digits, a newline and the terminator need 10 bytes; the newline is there because
		// the script's output ends in one.
		char hex[16];
		std::snprintf(hex, sizeof(hex), "%08x\n", pak->checksum);
		EXPECT_EQ(Shell("python3 " SUPPORT_DIR "/pak_checksum.py " + Quoted(path)), hex) << path;
	}
	// Names and compression do not count; the order of the CRCs does.
	EXPECT_EQ(Pak(Base("pak001.pk4"))->checksum, Pak(Base("pak002.pk4"))->checksum);
	EXPECT_NE(Pak(Base("pak001.pk4"))->checksum, Pak(Base("pak003.pk4"))->checksum);
	// A pak without a single file still gets a checksum, pinned here to a literal as well as
	// compared with the script above.
	EXPECT_EQ(0xc6f640b7u, Pak(Base("pak004.pk4"))->checksum);
}

TEST_F(FileSystemTest, DamagedMembersAreRefusedWhileThePakKeepsTheOthers) {
	const std::string pak = Base("pak000.pk4");
	// The members differ in what is wrong: a name climbing out, a declared length of 0x80000000,
	// one more than INT_MAX, damaged data, and a CRC that does not fit. The good ones stand first
	// and last, so reading has to go on past each refusal.
	WriteZip(pak, {{"good.txt", "good"}, {"maps/../../escape.txt", "escaped"}, {"huge.bin", "x", false, false, false,
		0x80000000LL}, {"broken.txt", "broken", false, true}, {"crc.txt", std::string(100, 'c'), true, false, true},
		{"last.txt", "last"}}, 60000);
	// Init is captured directly rather than through Start, because the refusals are printed while
	// the pak loads.
	const std::string started = Captured([] { fileSystem->Init(); });
	EXPECT_NE(std::string::npos,
		started.find("pak " + pak + ": member 'maps/../../escape.txt' refused: its name leaves the game directory\n"));
	EXPECT_NE(std::string::npos, started.find("pak " + pak + ": member 'huge.bin' refused: it is larger than a file can be\n"));
	// Two members are refused at load, but these two pass it and fail later, one as damaged and
	// the other when its data is read through to the end.
	EXPECT_EQ("pak " + pak + ": member 'broken.txt' is damaged\n", Captured([] { Read("broken.txt"); }));
	EXPECT_EQ(pak + "/crc.txt: the data is damaged or shorter than its length\n", Captured([] { Read("crc.txt"); }));
	const pakArchive_t *loaded = Pak(pak);
	ASSERT_NE(nullptr, loaded);
	// fileCount repeats the 60000 handed to WriteZip, while entries counts the members really
	// kept: six written less two refused.
	EXPECT_EQ(60000, loaded->fileCount);
	EXPECT_EQ(4, loaded->entries.Num());
	EXPECT_EQ("good", Read("good.txt"));
	EXPECT_EQ("last", Read("last.txt"));
	EXPECT_EQ("<missing>", Read("huge.bin"));
	EXPECT_EQ("<missing>", Read("broken.txt"));
	// The whole read ends in the CRC error.
	EXPECT_EQ("<missing>", Read("crc.txt"));
	// The refused members' CRCs stay in the checksum peers compare.
	char hex[16];
	std::snprintf(hex, sizeof(hex), "%08x\n", loaded->checksum);
	EXPECT_EQ(Shell("python3 " SUPPORT_DIR "/pak_checksum.py " + Quoted(pak)), hex);
}

TEST_F(FileSystemTest, MembersDeclaringMoreThanTheirArchiveCanHoldAreRefused) {
	const std::string pak = Base("pak000.pk4");
	// A mebibyte of zeros shrinks close to deflate's limit, which makes the honest member a near
	// neighbour of the one that lies about its length.
	const std::string zeros(1 << 20, '\0');
	WriteZip(pak, {
		// Accepted by a check for more than INT_MAX, its terminator did not fit an int.
		{"addon.conf", "x", false, false, false, 0x7fffffff},
		// A mebibyte's deflated data declared as a gibibyte: inflated without bound before.
		{"bomb.cfg", zeros, true, false, false, 1LL << 30},
		{"lie.bin", "x", false, false, false, 0x7ffffff0},
		{"stored.bin", "abc", false, false, false, 4},
		// Deflate's best ratio is near 1032:1, so an honest member stays.
		{"dense.bin", zeros, true},
		{"plain.txt", "plain"},
	});
	const std::string started = Captured([] { fileSystem->Init(); });
	// For these two just the start of the message is compared; the reason behind it is left open.
	for (const char *name : {"addon.conf", "lie.bin"}) {
		EXPECT_NE(std::string::npos, started.find("pak " + pak + ": member '" + name + "' refused: it "))
			<< name << "\n" << started;
	}
	// "stored.bin" declares 4 bytes over 3 stored ones: without compression the declared length
	// may not exceed the data at all.
	for (const char *name : {"bomb.cfg", "stored.bin"}) {
		EXPECT_NE(std::string::npos,
			started.find("pak " + pak + ": member '" + name + "' refused: it declares more bytes than its data can hold\n"))
			<< name << "\n" << started;
	}
	const pakArchive_t *loaded = Pak(pak);
	ASSERT_NE(nullptr, loaded);
	// The refused addon.conf does not count as a manifest, so the pak stays on the search chain
	// and its two remaining members can be read.
	EXPECT_FALSE(loaded->addon);
	EXPECT_EQ(2, loaded->entries.Num());
	for (const char *name : {"addon.conf", "bomb.cfg", "lie.bin", "stored.bin"}) {
		EXPECT_EQ("<missing>", Read(name)) << name;
	}
	EXPECT_EQ(zeros, Read("dense.bin"));
	EXPECT_EQ("plain", Read("plain.txt"));
}

TEST_F(FileSystemTest, TreeListingsNeverWalkThroughALink) {
	WriteTreeFile(Base("maps/top.map"), "top");
	WriteTreeFile(Base("maps/real/deep.map"), "deep");
	WriteTreeFile(root + "/outside/far.map", "far");
	// Two links back to their own folder made 2^40 paths; a third leads out.
	for (const char *name : {"again", "more"}) {
		ASSERT_EQ(0, symlink(Base("maps").c_str(), Base("maps/" + std::string(name)).c_str())) << name;
	}
	ASSERT_EQ(0, symlink((root + "/outside").c_str(), Base("maps/real/out").c_str()));
	Start();
	EXPECT_EQ((std::set<std::string>{"maps/real/deep.map", "maps/top.map"}), ListedTree("maps", ".map"));
	// A listing of one directory still names the links in it.
	EXPECT_EQ((std::set<std::string>{"again", "more", "real"}), Listed("maps", "/"));
	// A link named in the request itself is followed; the restriction concerns links met during a
	// tree walk.
	EXPECT_EQ((std::set<std::string>{"far.map"}), Listed("maps/real/out", ".map"));
}

TEST_F(FileSystemTest, ArchiveMembersSeekByRestartingAndSkipping) {
	// The slow i / 251 term keeps the pattern from simply repeating every 256 bytes. The positions
	// probed below hold 0 at 0, 238 at 100000 and 150 at 199990, so a seek that lands on the wrong
	// one of them is noticed.
	std::string bytes(200000, '\0');
	for (size_t i = 0; i < bytes.size(); i++) {
		bytes[i] = static_cast<char>(i * 7 + i / 251);
	}
	WriteZip(Base("pak000.pk4"), {{"big.bin", bytes, true}, {"small.bin", bytes.substr(0, 50000)}});
	Start();
	axFile *big = fileSystem->OpenFileRead("big.bin");
	ASSERT_NE(nullptr, big);
	EXPECT_EQ(200000, big->Length());
	EXPECT_EQ(0, big->Seek(100000, FS_FROM_START));
	char c;
	EXPECT_EQ(1, big->Read(&c, 1));
	EXPECT_EQ(bytes[100000], c);
	// The offset from the end counts backwards: 200000 - 10 is 199990.
	EXPECT_EQ(0, big->Seek(10, FS_FROM_END));
	EXPECT_EQ(1, big->Read(&c, 1));
	EXPECT_EQ(bytes[199990], c);
	EXPECT_EQ(0, big->Rewind());
	EXPECT_EQ(1, big->Read(&c, 1));
	EXPECT_EQ(bytes[0], c);
	// The position is 1 after the rewind and one read, so byte 0 exists, yet a step back relative
	// to the current position is refused; going back needs a rewind or a seek from the start.
	EXPECT_EQ(-1, big->Seek(-1, FS_FROM_CURRENT));
	fileSystem->CloseFile(big);
	axFile *small = fileSystem->OpenFileRead("small.bin");
	// A target beyond the 50000 bytes fails. The seek to 0 that follows puts the position in a
	// known place before the whole member is read.
	EXPECT_EQ(-1, small->Seek(100000, FS_FROM_START));
	EXPECT_EQ(0, small->Seek(0, FS_FROM_START));
	std::string whole(50000, '\0');
	EXPECT_EQ(50000, small->Read(&whole[0], 50000));
	EXPECT_EQ(50000, small->Tell());
	// At the end a read returns 0 bytes, not an error.
	EXPECT_EQ(0, small->Read(&c, 1));
	EXPECT_EQ(bytes.substr(0, 50000), whole);
	fileSystem->CloseFile(small);
}

TEST_F(FileSystemTest, OnePathCheckServesReadsWritesRemovalsAndListings) {
	// The victims lie one level above the game directories, in the base path where a read would
	// look and in the save path where a write or removal would land.
	WriteTreeFile(root + "/B/victim.txt", "outside");
	WriteTreeFile(root + "/S/victim.txt", "outside");
	WriteTreeFile(Base("inside/file.txt"), "inside");
	Start();
	const struct {
		const char *path;
		bool allowed;
	} cases[] = {
		{"inside/file.txt", true}, {"/inside/file.txt", true}, {"\\inside/file.txt", true},
		{"../victim.txt", false}, {"inside/../../victim.txt", false}, {"a..b", false}, {"//inside/file.txt", false},
		{"inside//file.txt", false}, {"/../victim.txt", false}, {"PROGDIR:victim.txt", false},
		{"inside::file.txt", false}, {"/:x", false},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.path);
		// The read has to come before the write: the write creates a file below S/brask, which is
		// searched ahead of B/base and would hide the "inside" bytes.
		EXPECT_EQ(c.allowed ? "inside" : "<missing>", Read(c.path));
		axFile *written = fileSystem->OpenFileWrite(c.path);
		EXPECT_EQ(c.allowed, written != nullptr);
		// For a refused path this passes null, which CloseFile must accept.
		fileSystem->CloseFile(written);
		EXPECT_EQ(c.allowed ? 0 : -1, fileSystem->WriteFile(c.path, "w", 0));
		// Clears away what the two writes left, so the next allowed spelling of the same path
		// reads the base file again.
		fileSystem->RemoveFile(c.path);
		axFileListing *listing = fileSystem->ListFiles(c.path, "");
		// Zero in either case: a refused path lists nothing, and an allowed one here names a file,
		// not a directory.
		EXPECT_EQ(0, listing->GetNumFiles());
		fileSystem->FreeFileList(listing);
	}
	EXPECT_EQ("outside", Shell("cat " + Quoted(root + "/B/victim.txt")));
	EXPECT_EQ("outside", Shell("cat " + Quoted(root + "/S/victim.txt")));
	EXPECT_EQ((std::set<std::string>{"file.txt"}), Listed("/inside", ".txt"));
	EXPECT_EQ((std::set<std::string>{"default.cfg"}), Listed("", ".cfg"));
}

TEST_F(FileSystemTest, WritesGoBelowTheSavePathAndTheGameDirectory) {
	Start();
	EXPECT_EQ(5, fileSystem->WriteFile("saves/one.txt", "hello", 5));
	EXPECT_EQ("hello", Shell("cat " + Quoted(root + "/S/brask/saves/one.txt")));
	EXPECT_EQ("hello", Read("saves/one.txt"));
	EXPECT_EQ(root + "/S/brask/saves/one.txt", fileSystem->RelativePathToOSPath("saves/one.txt"));
	EXPECT_STREQ("saves/one.txt", fileSystem->OSPathToRelativePath((root + "/S/brask/saves/one.txt").c_str()));
	// What precedes the path inside the game goes, the pak's own file name included. In the next
	// check "base" is merely the tail of "database", not a directory of that name, so the result
	// is empty.
	EXPECT_STREQ("maps/a.map", fileSystem->OSPathToRelativePath((root + "/B/base/pak000.pk4/maps/a.map").c_str()));
	EXPECT_STREQ("", fileSystem->OSPathToRelativePath("/data/database/x.txt"));
	// The "copies" directory does not exist before this call; the copy has to create it.
	fileSystem->CopyFile((root + "/S/brask/saves/one.txt").c_str(), (root + "/S/brask/copies/two.txt").c_str());
	EXPECT_EQ("hello", Read("copies/two.txt"));
	fileSystem->RemoveFile("saves/one.txt");
	EXPECT_EQ("<missing>", Read("saves/one.txt"));
	axFile *log = fileSystem->OpenFileAppend("log.txt", true, "fs_savepath");
	log->Printf("line\n");
	fileSystem->CloseFile(log);
	log = fileSystem->OpenFileAppend("log.txt", true, "fs_savepath");
	// Six bytes on disk for the five characters given to Printf. Reopening for append keeps them,
	// and Length counts what is already there.
	EXPECT_EQ(6, log->Length());
	fileSystem->CloseFile(log);
	// The buffer starts with other text to show that a failed search empties it, so a caller can
	// test for "".
	char path[1024] = "unchanged";
	fileSystem->FindDLL("game", path, false);
	EXPECT_STREQ("", path);
}

TEST_F(FileSystemTest, ARenameReplacesTheOtherFileInOneStepOrChangesNothing) {
	Start();
	// The two contents differ in bytes and length, so reading the target afterwards tells which
	// file is now in place.
	fileSystem->WriteFile("saves/old.save", "old", 3);
	fileSystem->WriteFile("saves/old.save.tmp", "newer", 5);
	EXPECT_TRUE(fileSystem->RenameFile("saves/old.save.tmp", "saves/old.save"));
	EXPECT_EQ("newer", Read("saves/old.save"));
	EXPECT_EQ("<missing>", Read("saves/old.save.tmp"));
	// A missing source or an unsafe name leaves both sides as they were.
	EXPECT_FALSE(fileSystem->RenameFile("saves/none.tmp", "saves/old.save"));
	EXPECT_FALSE(fileSystem->RenameFile("saves/old.save", "../outside.save"));
	EXPECT_EQ("newer", Read("saves/old.save"));
}

TEST_F(FileSystemTest, CaseTolerantOpeningFindsTheNameAsWrittenOnDisk) {
	WriteTreeFile(Base("maps/MixedCase.Txt"), "mixed");
	Start();
	// With the setting off there is no second attempt by another spelling, so on a case-sensitive
	// disk the file is not found.
	EXPECT_EQ("<missing>", Read("maps/mixedcase.txt"));
	cvarSystem->SetCVarString("fs_caseSensitiveOS", "1");
	axFile *file = fileSystem->OpenFileRead("maps/mixedcase.txt");
	ASSERT_NE(nullptr, file);
	// The handle reports the spelling on disk, not the one asked for.
	EXPECT_EQ(Base("maps/MixedCase.Txt"), file->GetFullPath());
	fileSystem->CloseFile(file);
	// Capitals in a directory are lowered when the OS is case-sensitive.
	EXPECT_EQ(root + "/B/base/maps/File.TXT", fileSystem->BuildOSPath((root + "/B").c_str(), "base", "MAPS\\File.TXT"));
	cvarSystem->SetCVarString("fs_caseSensitiveOS", "0");
	// The base path's trailing slash does not lead to a doubled one, and with the setting off the
	// directory keeps its capitals.
	EXPECT_EQ(root + "/B/base/MAPS/File.TXT", fileSystem->BuildOSPath((root + "/B/").c_str(), "base", "MAPS\\File.TXT"));
}

TEST_F(FileSystemTest, AddZipFileAppendsOnlyTheAskedPakDirectlyInAGameDirectory) {
	Start();
	// Written after Start on purpose: a pak already in place at start-up would be on the chain
	// before AddZipFile is tried.
	WriteZip(root + "/S/brask/download.pk4", {{"downloaded.txt", "new"}});
	WriteZip(root + "/S/brask/sub/deep.pk4", {{"deep.txt", "deep"}});
	WriteZip(root + "/S/top.pk4", {{"top.txt", "top"}});
	const size_t before = Chain().size();
	const std::string expected = Shell("python3 " SUPPORT_DIR "/pak_checksum.py " +
		Quoted(root + "/S/brask/download.pk4"));
	// stoul stops at the newline. The value goes through unsigned long because a checksum above
	// 0x7fffffff does not fit a signed parse and becomes a negative int here, as the interface
	// uses it.
	const int checksum = static_cast<int>(std::stoul(expected, nullptr, 16));
	// Read without joining the chain: a download is checked before it is moved into place.
	EXPECT_EQ(checksum, fileSystem->PakFileChecksum((root + "/S/brask/download.pk4").c_str()));
	EXPECT_EQ(0, fileSystem->PakFileChecksum((root + "/S/brask/missing.pk4").c_str()));
	WriteTreeFile(root + "/S/brask/plain.pk4", "not a zip");
	EXPECT_EQ(0, fileSystem->PakFileChecksum((root + "/S/brask/plain.pk4").c_str()));
	// Each row breaks one rule: a checksum wrong in its lowest bit, a pak in a subdirectory, one
	// above the game directories, a path with "..", a file that does not exist, and another
	// extension.
	const struct {
		const char *path;
		int checksum;
	} refused[] = {{"brask/download.pk4", checksum ^ 1}, {"brask/sub/deep.pk4", 0}, {"top.pk4", 0},
		{"brask/../top.pk4", 0}, {"brask/missing.pk4", 0}, {"brask/download.zip", checksum}};
	for (const auto &r : refused) {
		// Starts at -1 so that the 0 checked below must come from the call.
		int added = -1;
		const std::string printed = Captured([&] { added = fileSystem->AddZipFile(r.path, r.checksum); });
		EXPECT_EQ(0, added) << r.path;
		EXPECT_EQ(0u, printed.find("AddZipFile " + std::string(r.path) + " failed: ")) << printed;
		// One newline in the whole output means one message for a refusal, with nothing else
		// printed beside it.
		EXPECT_EQ(1, std::count(printed.begin(), printed.end(), '\n')) << printed;
	}
	// Compared after the whole loop, so a refused pak left linked on the chain would show.
	EXPECT_EQ(before, Chain().size());
	EXPECT_EQ(checksum, fileSystem->AddZipFile("brask/download.pk4", checksum));
	EXPECT_EQ(before + 1, Chain().size());
	// The added pak goes to the end of the chain and is searched last, so it cannot override files
	// that were found before.
	EXPECT_EQ(root + "/S/brask/download.pk4", Chain().back());
	EXPECT_EQ("new", Read("downloaded.txt"));
}

// FileIsInPAK looks only at the paks of the search chain, in the bucket the
// member's stored name chose, and follows the chain as it changes.
TEST_F(FileSystemTest, FileIsInPAKAnswersForThePaksOfTheChainAsItChanges) {
	// The bytes 0xc4 and 0xe4 are 0x20 apart, the same distance as between an ASCII capital and
	// its small letter, though neither is ASCII. The same word is stored at two offsets because
	// the offset decides whether both letters fall into one bucket.
	WriteZip(Base("pak000.pk4"), {{"maps/a.map", "a"}, {"Maps\\Other.MAP", "o"},
		{"Textures/\xc4RGER.tga", "latin"}, {"Textures/X\xc4RGER.tga", "latin"}, {"odd:name.txt", "colon"},
		{"bad//name.txt", "empty component"}});
	WriteZip(Base("extra.pk4"), {{"extra.txt", "x"}});
	// The addon.conf alone makes this pak an addon and keeps it off the search chain.
	WriteZip(Base("myaddon.pk4"), {{"addon.conf", "addonDef {\n}\n"}, {"addon.txt", "addon"}});
	WriteTreeFile(Base("loose.txt"), "loose");
	Start();
	const struct {
		const char *path;
		bool found;
	} cases[] = {
		{"maps/a.map", true},
		{"MAPS\\A.MAP", true},
		{"/maps/a.map", true},
		{"maps/other.map", true},
		{"maps/a.map.missing", false},
		{"maps/a", false},
		{"maps/../maps/a.map", false},
		{"maps//a.map", false},
		{"maps:a.map", false},
		{"bad//name.txt", false},
		{"", false},
		{"loose.txt", false},
		// Addons that are not searched are on a chain of their own.
		{"addon.txt", false},
		// Only ASCII capitals fold, and the stored capital chose the bucket,
		// which its small letter shares in one place and not in the next.
		{"textures/\xc4rger.tga", false},
		{"textures/\xe4rger.tga", true},
		{"textures/x\xe4rger.tga", false},
		// The stored ':' chose another bucket than the '/' of a safe path.
		{"odd/name.txt", false},
		{"odd:name.txt", false},
		{"extra.txt", true},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(c.found, fileSystem->FileIsInPAK(c.path)) << c.path;
	}

	// A pure list passes over the paks it leaves out; clearing it brings them back.
	fileSystem->UpdatePureServerChecksums();
	EXPECT_TRUE(fileSystem->FileIsInPAK("maps/a.map"));
	EXPECT_FALSE(fileSystem->FileIsInPAK("extra.txt"));
	fileSystem->ClearPureChecksums();
	EXPECT_TRUE(fileSystem->FileIsInPAK("extra.txt"));

	// A pak appended to the chain, and a chain built again without one.
	WriteZip(root + "/S/brask/download.pk4", {{"downloaded.txt", "new"}});
	// The file lies on disk in a searched directory, but the chain was built before it arrived.
	EXPECT_FALSE(fileSystem->FileIsInPAK("downloaded.txt"));
	const std::string checksum = Shell("python3 " SUPPORT_DIR "/pak_checksum.py " +
		Quoted(root + "/S/brask/download.pk4"));
	Captured([&] { fileSystem->AddZipFile("brask/download.pk4", static_cast<int>(std::stoul(checksum, nullptr, 16))); });
	EXPECT_TRUE(fileSystem->FileIsInPAK("downloaded.txt"));
	// Deleting the file has no effect on the loaded chain; it takes the restart to build one
	// without the pak. The same restart finds download.pk4 by scanning the directory, with no
	// further AddZipFile.
	std::remove(Base("extra.pk4").c_str());
	Captured([] { fileSystem->Restart(); });
	EXPECT_FALSE(fileSystem->FileIsInPAK("extra.txt"));
	EXPECT_TRUE(fileSystem->FileIsInPAK("downloaded.txt"));
	EXPECT_TRUE(fileSystem->FileIsInPAK("maps/a.map"));
}

TEST_F(FileSystemTest, PureListsFollowTheExemptionsAndTheServersOrder) {
	WriteZip(Base("pak000.pk4"), {{"maps/a.map", "a"}});
	WriteZip(Base("pak001.pk4"), {{"maps/b.map", "b"}});
	// Holds nothing but kinds of files a pure list lets pass, so the whole pak is exempt. The next
	// one mixes a plain text file with a member named just ".gui" and is not.
	WriteZip(Base("exempt.pk4"), {{"guis/", ""}, {"guis/main.gui", "g"}, {"strings/english.lang", "l"},
		{"pdas/a.pda", "p"}, {"sound/VOice.ogg", "o"}});
	WriteZip(Base("extra.pk4"), {{"extra.txt", "x"}, {".gui", "n"}});
	WriteTreeFile(Base("loose.txt"), "loose");
	WriteTreeFile(Base("fonts.dat"), "dat");
	Start();
	const int pak0 = static_cast<int>(Pak(Base("pak000.pk4"))->checksum);
	const int pak1 = static_cast<int>(Pak(Base("pak001.pk4"))->checksum);
	const int extra = static_cast<int>(Pak(Base("extra.pk4"))->checksum);
	EXPECT_EQ(PAK_PURE_EXEMPT, fileSystemLocal.ClassifyPakForPure(Pak(Base("exempt.pk4"))));
	EXPECT_EQ(PAK_PURE_OTHER, fileSystemLocal.ClassifyPakForPure(Pak(Base("extra.pk4"))));

	// "pak" paks count without reads; others only once a file was read from them.
	int list[MAX_PURE_PAKS];
	fileSystem->UpdatePureServerChecksums();
	fileSystem->GetPureServerChecksums(list);
	// The list is in search order, pak001 ahead of pak000, and ends with 0, so a reader needs no
	// separate count.
	EXPECT_EQ((std::vector<int>{pak1, pak0, 0}), std::vector<int>(list, list + 3));
	fileSystem->ClearPureChecksums();
	// This read marks the pak as referenced, which puts its checksum in the list built next and
	// decides the cases further down.
	EXPECT_EQ("x", Read("extra.txt"));
	fileSystem->UpdatePureServerChecksums();
	fileSystem->GetPureServerChecksums(list);
	EXPECT_EQ((std::vector<int>{pak1, pak0, extra, 0}), std::vector<int>(list, list + 4));

	const int exempt = static_cast<int>(Pak(Base("exempt.pk4"))->checksum);
	int missing[8];
	// The client's own list is pak1, pak0, extra by now. A server list without extra, or with the
	// first two swapped, can be met by a restart; 0x1234 belongs to no local pak, so it is
	// reported as missing instead, and once even when named twice.
	const struct {
		std::vector<int> server;
		fsPureResult_t result;
		std::vector<int> missing;
	} cases[] = {
		{{pak1, pak0, extra, 0}, PURE_SET_OK, {0}},
		// A pak the client has in front of its list is inserted there.
		{{exempt, pak1, pak0, extra, 0}, PURE_SET_OK, {0}},
		{{pak1, pak0, 0}, PURE_SET_RESTART, {0}},
		{{pak0, pak1, extra, 0}, PURE_SET_RESTART, {0}},
		{{pak1, 0x1234, 0}, PURE_SET_MISSING, {0x1234, 0}},
		// A pak named again counts once.
		{{pak1, pak1, pak0, extra, pak0, 0}, PURE_SET_OK, {0}},
		{{pak1, 0x1234, 0x1234, 0}, PURE_SET_MISSING, {0x1234, 0}},
	};
	for (const auto &c : cases) {
		// Each case starts without a pure list, so the result does not depend on the one before.
		fileSystem->ClearPureChecksums();
		EXPECT_EQ(c.result, fileSystem->SetPureServerChecksums(c.server.data(), missing));
		// Compares as many values as the case lists, the closing 0 included; what lies behind it
		// in the array is not looked at.
		EXPECT_EQ(c.missing, std::vector<int>(missing, missing + c.missing.size()));
	}

	// Restarted under a pure list, only exempt loose files and listed or exempt paks are seen.
	fileSystem->ClearPureChecksums();
	const int serverList[] = {pak0, 0};
	// The list takes effect with the restart that follows, which builds the chain under it.
	fileSystem->SetRestartChecksums(serverList);
	Captured([] { fileSystem->Restart(); });
	EXPECT_EQ("<missing>", Read("loose.txt"));
	EXPECT_EQ("dat", Read("fonts.dat"));
	EXPECT_EQ("set test_default loaded\n", Read("default.cfg"));
	// The exempt pak is not in the server's list and is searched all the same, while pak001 is
	// neither exempt nor listed, so its map is missing.
	EXPECT_EQ("g", Read("guis/main.gui"));
	EXPECT_EQ("a", Read("maps/a.map"));
	EXPECT_EQ("<missing>", Read("maps/b.map"));
	EXPECT_EQ("<missing>", Read("extra.txt"));

	// A non-exempt loose file read since start-up asks for a restart.
	fileSystem->ClearPureChecksums();
	EXPECT_EQ("loose", Read("loose.txt"));
	const int matching[] = {pak1, pak0, 0};
	// The paks agree with the list, so the answer comes from the loose file read just before.
	EXPECT_EQ(PURE_SET_RESTART, fileSystem->SetPureServerChecksums(matching, missing));
}

TEST_F(FileSystemTest, APureRestartReordersThePaksAsTheServerLists) {
	WriteZip(Base("pak000.pk4"), {{"a.txt", "zero"}});
	WriteZip(Base("pak001.pk4"), {{"a.txt", "one"}});
	Start();
	const int pak0 = static_cast<int>(Pak(Base("pak000.pk4"))->checksum);
	const int pak1 = static_cast<int>(Pak(Base("pak001.pk4"))->checksum);
	// Left alone, pak001 would be searched first and "one" read. The server names pak000 first, so
	// the restart must turn the two around.
	const int reversed[] = {pak0, pak1, 0};
	fileSystem->SetRestartChecksums(reversed);
	Captured([] { fileSystem->Restart(); });
	EXPECT_EQ("zero", Read("a.txt"));
	int list[MAX_PURE_PAKS];
	// No update call is needed: after a restart with a list, the server's checksums are already in
	// force, in its order.
	fileSystem->GetPureServerChecksums(list);
	EXPECT_EQ((std::vector<int>{pak0, pak1, 0}), std::vector<int>(list, list + 3));
}

TEST_F(FileSystemTest, APureRestartCountsAPakNamedTwiceOnce) {
	WriteZip(Base("pak000.pk4"), {{"a.txt", "zero"}});
	WriteZip(Base("pak001.pk4"), {{"a.txt", "one"}});
	Start();
	const int pak0 = static_cast<int>(Pak(Base("pak000.pk4"))->checksum);
	const int pak1 = static_cast<int>(Pak(Base("pak001.pk4"))->checksum);
	const int twice[] = {pak0, pak0, pak1, 0};
	fileSystem->SetRestartChecksums(twice);
	Captured([] { fileSystem->Restart(); });
	int list[MAX_PURE_PAKS];
	fileSystem->GetPureServerChecksums(list);
	EXPECT_EQ((std::vector<int>{pak0, pak1, 0}), std::vector<int>(list, list + 3));
	int missing[8];
	// The doubled list is accepted a second time without asking for another restart, so a client
	// does not restart in a loop over a repeated name.
	EXPECT_EQ(PURE_SET_OK, fileSystem->SetPureServerChecksums(twice, missing));
}

TEST_F(FileSystemTest, AddonPaksWaitOnTheirOwnChainUntilAskedFor) {
	// "name" is given twice in the map's block to show that the later value wins; the "path" key
	// read below comes from the name after mapDef.
	const char *conf = "addonDef {\n}\nmapDef maps/addon/arena {\n\"name\" \"Arena\"\n\"name\" \"Arena Two\"\n}\n";
	WriteZip(Base("pak000.pk4"), {{"base.txt", "base"}});
	WriteZip(Base("zaddon.pk4"), {{"addon.conf", conf}, {"maps/addon/arena.map", "arena"}});
	Start();
	pakArchive_t *addon = Pak(Base("zaddon.pk4"));
	ASSERT_NE(nullptr, addon);
	EXPECT_TRUE(addon->addon);
	ASSERT_NE(nullptr, addon->addonInfo);
	EXPECT_EQ("<missing>", Read("maps/addon/arena.map"));
	EXPECT_EQ(FILE_IN_ADDON_ONLY, fileSystem->FindFile("maps/addon/arena.map", true));
	// Asking a second time must not queue the addon again, hence the single checksum below.
	EXPECT_EQ(FILE_IN_ADDON_ONLY, fileSystem->FindFile("maps/addon/arena.map", true));
	EXPECT_EQ(1, fileSystemLocal.addonChecksums.Num());
	ASSERT_EQ(1, fileSystem->GetNumMaps());
	const axDict *map = fileSystem->GetMapDecl(0);
	ASSERT_NE(nullptr, map);
	EXPECT_STREQ("maps/addon/arena", map->GetString("path"));
	EXPECT_STREQ("Arena Two", map->GetString("name"));
	EXPECT_EQ(nullptr, fileSystem->GetMapDecl(1));

	// FindFile with true only noted the addon; it moves to the search chain when the chain is
	// rebuilt.
	Captured([] { fileSystem->Restart(); });
	EXPECT_EQ("arena", Read("maps/addon/arena.map"));
	EXPECT_EQ(FILE_FOUND, fileSystem->FindFile("maps/addon/arena.map"));
}

TEST_F(FileSystemTest, ARequestedAddonBringsItsDependenciesOntoTheSearchChain) {
	WriteZip(Base("plain.pk4"), {{"plain.txt", "plain"}});
	Start();
	char plain[16];
	// A manifest names paks by checksum, which is known once the pak has been loaded. So the test
	// starts, reads the value, shuts down and writes the next pak around it. Prefix, eight digits
	// and terminator take 11 of the 16 bytes.
	std::snprintf(plain, sizeof(plain), "0x%x", Pak(Base("plain.pk4"))->checksum);
	fileSystem->Shutdown(false);
	WriteZip(Base("needed.pk4"), {{"addon.conf", std::string("addonDef { \"") + plain + "\" \"0xdead\" }"},
		{"needed.txt", "needed"}});
	Start();
	char needed[16];
	// Written without "0x" this time, so the two addons cover both spellings of a checksum.
	std::snprintf(needed, sizeof(needed), "%x", Pak(Base("needed.pk4"))->checksum);
	fileSystem->Shutdown(false);
	WriteZip(Base("wanted.pk4"), {{"addon.conf", std::string("addonDef { \"") + needed + "\" }"},
		{"wanted.txt", "wanted"}});
	Start();
	EXPECT_EQ("<missing>", Read("wanted.txt"));
	EXPECT_EQ("<missing>", Read("needed.txt"));
	// Just wanted.pk4 is asked for. The restart follows its manifest to needed.pk4, and that one's
	// to plain.pk4 and to 0xdead, which no pak has and which is reported without stopping the
	// rest.
	EXPECT_EQ(FILE_IN_ADDON_ONLY, fileSystem->FindFile("wanted.txt", true));
	const std::string restart = Captured([] { fileSystem->Restart(); });
	EXPECT_EQ("wanted", Read("wanted.txt"));
	EXPECT_EQ("needed", Read("needed.txt"));
	EXPECT_NE(std::string::npos, restart.find("depends on pak " + Base("needed.pk4")));
	EXPECT_NE(std::string::npos, restart.find("depends on unknown pak 0xdead\n"));
	EXPECT_NE(std::string::npos, restart.find("Addon pk4 " + Base("wanted.pk4")));
}

// An addon whose manifest cannot be read, or that names one dependency over
// and over, is said at start-up: read, it keeps each dependency once.
// A pak passed over at start-up is named with its reason.
TEST_F(FileSystemTest, APakThatIsNoArchiveIsSaidAloud) {
	WriteZip(Base("whole.pk4"), {{"whole.txt", std::string(3000, 'w')}});
	const std::string whole = Shell("cat " + Quoted(Base("whole.pk4")));
	// A zip keeps its directory at the end, so the first half still starts like an archive but has
	// lost the list of its members.
	WriteTreeFile(Base("cut.pk4"), whole.substr(0, whole.size() / 2));
	std::string random;
	for (int i = 0; i < 4096; i++) {
		// The bytes begin with 13 and 252, not with the "PK" that opens a zip, so this file is
		// told apart from the one that was cut.
		random += static_cast<char>((i * 7919 + 13) & 255);
	}
	WriteTreeFile(Base("random.pk4"), random);
	WriteTreeFile(Base("empty.pk4"), "");
	const std::string started = Captured([] { fileSystem->Init(); });
	for (const auto &refused : {std::make_pair("cut.pk4", "its zip directory is cut off or damaged"),
			 std::make_pair("random.pk4", "it is no zip archive"), std::make_pair("empty.pk4", "it is empty")}) {
		EXPECT_NE(started.find("pak " + Base(refused.first) + " refused: " + refused.second + "\n"), std::string::npos)
			<< started;
	}
	EXPECT_EQ(started.find("pak " + Base("whole.pk4") + " refused"), std::string::npos) << started;
	EXPECT_EQ(Read("whole.txt"), std::string(3000, 'w'));
}

TEST_F(FileSystemTest, DamagedAddonManifestsAreSaidAloud) {
	WriteZip(Base("plain.pk4"), {{"plain.txt", "plain"}});
	Start();
	char plain[16];
	std::snprintf(plain, sizeof(plain), "\"0x%x\" ", Pak(Base("plain.pk4"))->checksum);
	fileSystem->Shutdown(false);
	std::string repeated = "addonDef { ";
	// The same checksum is written 2000 times: the first is kept and the other 1999 are counted as
	// dropped, which gives the numbers in the message.
	for (int i = 0; i < 2000; i++) {
		repeated += plain;
	}
	repeated += "}\n";
	std::string garbage;
	for (int i = 0; i < 4096; i++) {
		garbage += static_cast<char>((i * 7919) & 255);
	}
	// The last string has no closing quote, so the manifest ends inside a token.
	WriteZip(Base("unterminated.pk4"), {{"addon.conf", "addonDef { } mapDef maps/a { \"k\" \"" + std::string(5000, 'v')}});
	WriteZip(Base("garbage.pk4"), {{"addon.conf", garbage}});
	WriteZip(Base("repeated.pk4"), {{"addon.conf", repeated}, {"repeated.txt", "r"}});
	const std::string started = Captured([] { fileSystem->Init(); });
	for (const char *pak : {"unterminated.pk4", "garbage.pk4"}) {
		EXPECT_NE(started.find("Addon pk4 " + Base(pak) + ": its addon.conf cannot be read; it has no dependencies and "
												   "no maps\n"),
			std::string::npos)
			<< started;
	}
	EXPECT_NE(started.find("Addon pk4 " + Base("repeated.pk4") + ": 1999 of the 2000 dependencies of its addon.conf "
																 "name the pak itself or one named before; they are dropped\n"),
		std::string::npos)
		<< started;
	// The message concerns the repeats alone; the manifest itself is used, with its one dependency
	// left.
	ASSERT_NE(nullptr, Pak(Base("repeated.pk4"))->addonInfo);
	EXPECT_EQ(1, Pak(Base("repeated.pk4"))->addonInfo->dependencies.Num());
}

TEST_F(FileSystemTest, LooseFilesFromTheCdPathAreCopiedBelowTheSavePath) {
	cvarSystem->SetCVarString("fs_cdpath", (root + "/CD").c_str());
	cvarSystem->SetCVarString("fs_copyfiles", "1");
	WriteTreeFile(root + "/CD/base/maps/Level.map", "from cd");
	WriteTreeFile(Base("fromBase.txt"), "from base");
	Start();
	EXPECT_EQ("from cd", Read("maps/Level.map"));
	// The copy keeps the game directory the file came from, "base", and does not go below the
	// current mod.
	EXPECT_EQ("from cd", Shell("cat " + Quoted(root + "/S/base/maps/Level.map")));
	EXPECT_EQ("from base", Read("fromBase.txt"));
	// ls writes its complaint about a missing file to the discarded error stream, so empty output
	// means that no copy was made. Files from the base path are read in place.
	EXPECT_EQ("", Shell("ls " + Quoted(root + "/S/base/fromBase.txt") + " 2>/dev/null"));
}

// A checksum is read as "0x%x" and then "%x" would read it: hexadecimal
// digits after an optional prefix, up to the first character that is none.
// One with no digit at all is said and dropped alone; any other fault loses
// the whole manifest.
TEST_F(FileSystemTest, AddonManifestsDropOnlyWhatTheyCannotRead) {
	Start();
	// Blanks before the digits are skipped, also behind the prefix, so "0x 1a" is 0x1a. A mapDef
	// may lack its closing brace if its last key has a value; a key without one refuses the
	// manifest.
	const struct {
		const char *text;
		bool parses;
		std::vector<int> dependencies;
		int maps;
		const char *said = nullptr;
	} cases[] = {
		{"addonDef { }", true, {}, 0},
		{"junk addonDef { \"0x1A\" \"1a\" \"0X1A\" }", true, {0x1a, 0x1a, 0x1a}, 0},
		{"addonDef { \"121450e9zz\" \"0x 1a\" \" 0x1a.\" }", true, {0x121450e9, 0x1a, 0x1a}, 0},
		// Beyond eight digits the low 32 bits are kept.
		{"addonDef { \"0x123456789\" \"-1\" }", true, {0x23456789, -1}, 0},
		// No digit: never pak 0x0, and the other dependencies stay.
		{"addonDef { \"zz\" \"0x2b\" \"0xZZZZ\" \"0x\" \"\" }", true, {0x2b}, 0,
			"file p.pk4/addon.conf, line 1: Could not parse checksum 'zz'\n"
			"file p.pk4/addon.conf, line 1: Could not parse checksum '0xZZZZ'\n"
			"file p.pk4/addon.conf, line 1: Could not parse checksum '0x'\n"
			"file p.pk4/addon.conf, line 1: Could not parse checksum ''\n"},
		{"addonDef { 12 }", false, {}, 0},
		{"addonDef { \"1\" ", false, {}, 0},
		{"nothing here", false, {}, 0},
		{"addonDef { } mapDef maps/a { \"k\" \"v\"", true, {}, 1},
		{"addonDef { } mapDef maps/a { \"k\"", false, {}, 0},
		{"addonDef { } mapDef maps/a { \"k\" \"v\" } x mapDef maps/b { }", true, {}, 2},
		{"addonDef { } mapDef maps/a { \"k\" \"v\" \"K\" \"w\" }", true, {}, 1,
			"file p.pk4/addon.conf, line 1: 'K' already defined\n"},
		// The lexer's own reason.
		{"addonDef { } mapDef maps/a { \"k\" \"v", false, {}, 0},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.text);
		addonManifest_t *manifest = nullptr;
		const std::string printed = Captured([&] {
			// The text is passed with its length and the file name used in messages; the caller
			// owns the returned manifest, and null stands for a refusal.
			manifest = fileSystemLocal.ParseAddonDef(c.text, static_cast<int>(std::strlen(c.text)), "p.pk4/addon.conf");
		});
		EXPECT_EQ(c.parses, manifest != nullptr);
		// A refusal says where and why.
		if (c.said) {
			EXPECT_EQ(c.said, printed);
		} else {
			// Without an expected text, a message with file and line must be printed exactly when
			// the manifest is refused; an accepted one must not print such a line.
			EXPECT_EQ(!c.parses, printed.rfind("file p.pk4/addon.conf, line 1: ", 0) == 0) << printed;
		}
		if (manifest) {
			std::vector<int> dependencies;
			for (int i = 0; i < manifest->dependencies.Num(); i++) {
				dependencies.push_back(manifest->dependencies[i]);
			}
			EXPECT_EQ(c.dependencies, dependencies);
			EXPECT_EQ(c.maps, manifest->mapDicts.Num());
			if (c.maps && c.said) {
				// Keys are compared without regard to case: "K" replaces the value of "k" and does
				// not add a second key.
				EXPECT_STREQ("w", manifest->mapDicts[0]->GetString("k"));
			}
		}
		delete manifest;
	}
}

TEST_F(FileSystemTest, TheCommandsListSearchAndTouch) {
	WriteZip(Base("pak000.pk4"), MixedMembers());
	Start();
	const std::string usage = Captured([] { cmdSystem->BufferCommandText(CMD_EXEC_NOW, "dir"); });
	EXPECT_EQ("usage: dir <directory> [extension]\n", usage);
	// This local hides the fixture's member of the same name; Base() still builds its paths from
	// the member.
	const std::string root = Captured([] { cmdSystem->BufferCommandText(CMD_EXEC_NOW, "dir / .cfg"); });
	EXPECT_EQ("Listing of /*.cfg\n---------------\ndefault.cfg\n1 files\n", root);
	const std::string tree = Captured([] { cmdSystem->BufferCommandText(CMD_EXEC_NOW, "dirtree maps .map"); });
	EXPECT_NE(std::string::npos, tree.find("maps/level.map\n"));
	EXPECT_NE(std::string::npos, tree.find("2 files\n"));
	const std::string path = Captured([] { cmdSystem->BufferCommandText(CMD_EXEC_NOW, "path"); });
	EXPECT_EQ(0u, path.find("Current search path:\n"));
	// The seven counts the directory members too, as in MixedMembers.
	EXPECT_NE(std::string::npos, path.find("pak000.pk4 (7 files)\n"));
	// The listings above must not mark the pak: referenced decides what goes into a pure list, and
	// it takes opening a file to set it.
	EXPECT_FALSE(Pak(Base("pak000.pk4"))->referenced);
	Captured([] { cmdSystem->BufferCommandText(CMD_EXEC_NOW, "touchFile readme.txt"); });
	EXPECT_TRUE(Pak(Base("pak000.pk4"))->referenced);
	WriteZip(Base("pak001.pk4"), {{"one.txt", "1"}, {"two.txt", "2"}});
	WriteTreeFile(Base("list.txt"), "\"one.txt\"\n\"missing.txt\"\n\"two.txt\"\n");
	Captured([] { fileSystem->Restart(); });
	const std::string touched = Captured([] { cmdSystem->BufferCommandText(CMD_EXEC_NOW, "touchFileList list.txt"); });
	// The names are echoed as they are tried, so the missing one is printed as well and does not
	// stop the list.
	EXPECT_EQ("one.txt\nmissing.txt\ntwo.txt\n", touched);
	EXPECT_TRUE(Pak(Base("pak001.pk4"))->referenced);
	// An empty name is no list to read, and a list may name nothing.
	EXPECT_EQ("Usage: touchFileList <filename>\n",
		Captured([] { cmdSystem->BufferCommandText(CMD_EXEC_NOW, "touchFileList \"\""); }));
	WriteTreeFile(Base("empty.txt"), "\"\"\n\"one.txt\"\n");
	// The empty name shows up as a blank line, and the entry after it is still handled.
	EXPECT_EQ("\none.txt\n", Captured([] { cmdSystem->BufferCommandText(CMD_EXEC_NOW, "touchFileList empty.txt"); }));
	// A restart registers every command once.
	Captured([] { fileSystem->Restart(); });
	EXPECT_EQ(usage, Captured([] { cmdSystem->BufferCommandText(CMD_EXEC_NOW, "dir"); }));
}

TEST_F(FileSystemTest, CaseSensitiveListingsAreCachedForSixDirectories) {
	for (int i = 0; i < 7; i++) {
		WriteTreeFile(root + "/B/base/d" + std::to_string(i) + "/a.txt", "a");
	}
	Start();
	axStrList names;
	const std::string d0 = root + "/B/base/d0";
	EXPECT_EQ(1, fileSystemLocal.ListOSDirectory(d0.c_str(), ".txt", names));
	WriteTreeFile(d0 + "/b.txt", "b");
	// Without the case-sensitive setting every listing asks the platform.
	EXPECT_EQ(2, fileSystemLocal.ListOSDirectory(d0.c_str(), ".txt", names));
	cvarSystem->SetCVarString("fs_caseSensitiveOS", "1");
	// Drops what may have been kept so far, so the next call reads the disk and fills the first
	// slot with two names.
	fileSystem->ClearDirCache();
	EXPECT_EQ(2, fileSystemLocal.ListOSDirectory(d0.c_str(), ".txt", names));
	WriteTreeFile(d0 + "/c.txt", "c");
	// Still 2 although c.txt now exists: the answer comes from the cache, which finds the
	// directory and extension despite the other case.
	EXPECT_EQ(2, fileSystemLocal.ListOSDirectory((root + "/B/BASE/D0").c_str(), ".TXT", names));
	// Six more directories take the six slots, so the entry for d0, the oldest, has to give way.
	for (int i = 1; i < 7; i++) {
		fileSystemLocal.ListOSDirectory((root + "/B/base/d" + std::to_string(i)).c_str(), ".txt", names);
	}
	// The seventh listing pushed the first out.
	EXPECT_EQ(3, fileSystemLocal.ListOSDirectory(d0.c_str(), ".txt", names));
	// A directory that does not exist gives -1, distinct from 0 for an empty one.
	EXPECT_EQ(-1, fileSystemLocal.ListOSDirectory((root + "/nowhere").c_str(), "", names));
	cvarSystem->SetCVarString("fs_caseSensitiveOS", "0");
}

TEST_F(FileSystemTest, AMissingDefaultCfgInBaseRetriesWithTheDemoDirectory) {
	// Takes away the file SetUp wrote, so the base game fails its check and the one in "demo" is
	// what remains.
	std::remove(Base("default.cfg").c_str());
	WriteTreeFile(root + "/B/demo/default.cfg", "demo");
	cvarSystem->SetCVarString("fs_game", "base");
	Start();
	EXPECT_STREQ("demo", cvarSystem->GetCVarString("fs_game"));
	// Both cvars change, so later code that reads either of them sees the directory really in use.
	EXPECT_STREQ("demo", cvarSystem->GetCVarString("fs_game_base"));
	EXPECT_EQ("demo", Read("default.cfg"));
}

TEST_F(FileSystemTest, StartUpWithoutDefaultCfgEnds) {
	std::remove(Base("default.cfg").c_str());
	// Init runs in a child process, so its exit does not end the test run, and the parent's file
	// system stays uninitialized for TearDown. The empty pattern accepts whatever is printed to
	// the error stream.
	EXPECT_EXIT(fileSystem->Init(), testing::ExitedWithCode(1), "");
}

}
