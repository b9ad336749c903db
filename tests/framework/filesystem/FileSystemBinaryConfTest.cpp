// The paks that hold game code, read from their "binary.conf".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/framework/filesystem/FileSystemTreeTest.h"
#include "tests/support/ZipWriter.h"

namespace {

// Runs one table of "binary.conf" texts through ReadBinaryConfChecksums and checks which pak's
// checksum ends up in the entry for each OS number. The fixture writes the paks of a case to disk,
// and the test body sets the server-mod cvar, makes the call and compares the entries, the per-pak
// code state, the result and the warning. Expected paks are given by name and looked up on the
// live search chain, so no checksum is written into the table.
struct gamePak_t {
	const char *name;
	// The text of its "binary.conf", or null for none.
	const char *binaryConf;
};

struct binaryConfCase_t {
	const char *name;
	std::vector<gamePak_t> paks;
	bool allowServerMod;
	bool result;
	// The pak whose checksum each entry holds, "" for none.
	std::vector<std::string> entries;
	const char *warning;
};

// googletest finds this overload through the type's namespace and prints the case name on a
// failure instead of the struct's raw bytes.
void PrintTo(const binaryConfCase_t &c, std::ostream *os) {
	*os << c.name;
}

// In the second case 4294967298 is 2^32 + 2, which would become 2 if cut to 32 bits, so the empty
// entry 2 shows that it is dropped and not wrapped. In the last case both paks claim OS 2 and the
// earlier one on the chain gets it, while 5 and 4 have one claimant each.
const binaryConfCase_t binaryConfCases[] = {
	{ "NumbersBeyondTheTableAreIgnored", { { "code.pk4", "0 1 7 xyz 6" }, { "data.pk4", nullptr } }, false, false,
		{ "code.pk4", "code.pk4", "", "", "", "" }, "No game code pak reference found for the local OS" },
	// The lexer reads a sign as a token of its own: "-1" names OS 1, and the
	// "-" alone names none.
	{ "HugeNumbersAndSignsAreIgnored", { { "code.pk4", "99999999999 4294967298 -1 4" } }, false, false,
		{ "", "code.pk4", "", "", "code.pk4", "" }, "No game code pak reference found for the local OS" },
	{ "MismatchWithoutServerMods", { { "code.pk4", "2" } }, false, false, { "", "", "code.pk4", "", "", "" },
		"The current game code doesn't match pak files (net_serverAllowServerMod is off)" },
	{ "ServerModsAcceptAnyCode", { { "code.pk4", "2 3" } }, true, true, { "", "", "code.pk4", "code.pk4", "", "" },
		nullptr },
	{ "TheFirstPakOnTheChainWins", { { "code_a.pk4", "2 5" }, { "code_b.pk4", "2 4" } }, true, true,
		{ "", "", "first", "", "code_b.pk4", "code_a.pk4" }, nullptr },
};

class FileSystemBinaryConf : public axFileSystemTreeTest, public testing::WithParamInterface<binaryConfCase_t> {
protected:
	void Prepare() override {
		for (const gamePak_t &pak : GetParam().paks) {
			// The readme gives a pak without "binary.conf" a member too, so it is still a real
			// archive that loads.
			std::vector<zipMember_t> members = { { "readme.txt", "x" } };
			if (pak.binaryConf) {
				members.push_back({ "binary.conf", pak.binaryConf });
			}
			WriteZip(Path(std::string("base/base/") + pak.name), members);
		}
	}
	const pakArchive_t *Find(const std::string &name) const {
		for (const searchLink_t *link = fileSystemLocal.searchPaths; link; link = link->next) {
			const std::string path = link->pak ? link->pak->pakFilename.Text() : "";
			// The chain holds full OS paths, so the name is matched as a suffix; a directory link
			// yields an empty path and cannot match.
			if (path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0) {
				return link->pak;
			}
		}
		return nullptr;
	}
	// The first pak on the chain among those with a "binary.conf".
	const pakArchive_t *First() const {
		for (const searchLink_t *link = fileSystemLocal.searchPaths; link; link = link->next) {
			if (link->pak && link->pak->gameCodeState == PAK_CODE_YES) {
				return link->pak;
			}
		}
		return nullptr;
	}
};

TEST_P(FileSystemBinaryConf, RecordsGameCodePaks) {
	const binaryConfCase_t &c = GetParam();
	cvarSystem->SetCVarBool("net_serverAllowServerMod", c.allowServerMod);
	// Warnings from start-up are dropped here, so the count below covers the call under test
	// alone.
	recording->Clear();
	EXPECT_EQ(fileSystem->ReadBinaryConfChecksums(), c.result);
	for (int os = 0; os < MAX_GAME_OS; os++) {
		// A case must list MAX_GAME_OS entries, as the index is not checked.
		const std::string &expected = c.entries[static_cast<size_t>(os)];
		const pakArchive_t *pak = expected.empty() ? nullptr : expected == "first" ? First() : Find(expected);
		EXPECT_EQ(static_cast<uint32_t>(fileSystemLocal.gameCodePakByOS[os]), pak ? pak->checksum : 0u) << os;
	}
	for (const gamePak_t &pak : c.paks) {
		ASSERT_NE(Find(pak.name), nullptr) << pak.name;
		EXPECT_EQ(Find(pak.name)->gameCodeState, pak.binaryConf ? PAK_CODE_YES : PAK_CODE_NO) << pak.name;
	}
	if (c.warning) {
		ASSERT_EQ(recording->warnings.size(), 1u);
		EXPECT_EQ(recording->warnings[0], c.warning);
	} else {
		EXPECT_TRUE(recording->warnings.empty());
	}
	cvarSystem->SetCVarBool("net_serverAllowServerMod", false);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileSystemBinaryConf, testing::ValuesIn(binaryConfCases),
	[](const testing::TestParamInfo<binaryConfCase_t> &info) { return std::string(info.param.name); });

}
