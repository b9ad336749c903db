// Command demo files: their parts in byte order and damaged files refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "framework/CmdDemoFile.h"
#include "framework/filesystem/File.h"

namespace {

// Builds the bytes of a command demo by hand and holds the real writer, checker and reader to
// them. Dictionary counts go through Little32, while command fields and log hashes go through
// Big32 and Big16. The fixture fills one set of spawn data and two log entries, and Expected()
// turns them into the reference file. The first test writes, checks and reads back that data; the
// second cuts or alters the reference bytes and compares the fault text that CmdDemo_CheckImage
// returns.
std::string Little32(int32_t v) {
	std::string out;
	for (int i = 0; i < 4; i++) {
		out += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff);
	}
	return out;
}

std::string Big32(int32_t v) {
	std::string out;
	for (int i = 3; i >= 0; i--) {
		out += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff);
	}
	return out;
}

std::string Big16(int16_t v) {
	return std::string(1, static_cast<char>((static_cast<uint16_t>(v) >> 8) & 0xff)) +
		   std::string(1, static_cast<char>(static_cast<uint16_t>(v) & 0xff));
}

// A dictionary's file form of one pair, or of none.
std::string Dict(const char *key = nullptr, const char *value = nullptr) {
	// A dictionary without pairs is its zero count alone, 4 bytes.
	if (!key) {
		return Little32(0);
	}
	// Appending a C string stops before its terminator, so both zero bytes are added by hand.
	// Dict("si_map", "slice") takes 4 + 7 + 6 = 17 bytes.
	return Little32(1) + key + std::string(1, '\0') + value + std::string(1, '\0');
}

// Every field a command demo keeps; the command's own comparison lives with
// the command generator, which the self-contained build does not link.
bool SameCommand(const axUsercmd &a, const axUsercmd &b) {
	return a.gameFrame == b.gameFrame && a.gameTime == b.gameTime && a.duplicateCount == b.duplicateCount &&
		   a.buttons == b.buttons && a.forwardMove == b.forwardMove && a.rightMove == b.rightMove &&
		   a.upMove == b.upMove && a.angles[0] == b.angles[0] && a.angles[1] == b.angles[1] &&
		   a.angles[2] == b.angles[2] && a.mouseX == b.mouseX && a.mouseY == b.mouseY && a.impulse == b.impulse &&
		   a.flags == b.flags && a.sequence == b.sequence;
}

// n makes the commands differ, so swapped entries show up in the comparison. The fixed values
// include negative ones and the 16-bit minimum, and the four bytes of sequence all differ, which
// exposes a wrong byte order or a lost sign.
axUsercmd SampleCommand(int n) {
	axUsercmd cmd = {};
	cmd.gameFrame = 1000 + n;
	cmd.gameTime = 16000 + 16 * n;
	cmd.duplicateCount = n;
	cmd.buttons = 0x81;
	cmd.forwardMove = 127;
	cmd.rightMove = -128;
	cmd.upMove = -1;
	cmd.angles[0] = -2;
	cmd.angles[1] = 0x1234;
	cmd.angles[2] = static_cast<int16_t>(0x8000);
	cmd.mouseX = -300;
	cmd.mouseY = 300;
	cmd.impulse = 40;
	cmd.flags = 0xfe;
	cmd.sequence = 0x01020304 + n;
	return cmd;
}

// The sum is 12 bytes of counters, 4 of buttons and moves, 10 of angles and mouse, 2 of impulse
// and flags and 4 of sequence: 32 in all. With the 4-byte hash behind it, a log entry takes 36.
std::string CommandBytes(const axUsercmd &cmd) {
	std::string out = Big32(cmd.gameFrame) + Big32(cmd.gameTime) + Big32(cmd.duplicateCount);
	out += static_cast<char>(cmd.buttons);
	out += static_cast<char>(cmd.forwardMove);
	out += static_cast<char>(cmd.rightMove);
	out += static_cast<char>(cmd.upMove);
	out += Big16(cmd.angles[0]) + Big16(cmd.angles[1]) + Big16(cmd.angles[2]) + Big16(cmd.mouseX) + Big16(cmd.mouseY);
	out += static_cast<char>(cmd.impulse);
	out += static_cast<char>(cmd.flags);
	return out + Big32(cmd.sequence);
}

class CmdDemoFileTest : public testing::Test {
protected:
	void SetUp() override {
		spawn.serverInfo.Set("si_map", "slice");
		spawn.userInfo[0].Set("ui_name", "Player");
		spawn.persistentInfo[0].Set("health", "100");
		// User info and persistent info are set on different high slots, 31 and 30, so that a
		// mix-up of the two or a client loop that ends early changes the bytes.
		spawn.userInfo[31].Set("ui_name", "last");
		spawn.persistentInfo[30].Set("armor", "7");
		// Expected() reads every slot, so the slots without a sample need definite values too.
		for (int i = 0; i < MAX_ASYNC_CLIENTS_SPAWN; i++) {
			spawn.usercmds[i] = axUsercmd{};
		}
		spawn.usercmds[1] = SampleCommand(1);
		log[0] = {SampleCommand(2), -5};
		log[1] = {SampleCommand(3), 0x7f000001};
	}
	// The file of the spawn data and the log, assembled part by part.
	std::string Expected() const {
		std::string bytes = Dict("si_map", "slice");
		for (int i = 0; i < MAX_ASYNC_CLIENTS_SPAWN; i++) {
			// A client's user info comes directly before its persistent info; the commands follow
			// only after the last client's pair.
			bytes += i == 0 ? Dict("ui_name", "Player") : i == 31 ? Dict("ui_name", "last") : Dict();
			bytes += i == 0 ? Dict("health", "100") : i == 30 ? Dict("armor", "7") : Dict();
		}
		for (int i = 0; i < MAX_ASYNC_CLIENTS_SPAWN; i++) {
			bytes += CommandBytes(spawn.usercmds[i]);
		}
		return bytes + CommandBytes(log[0].cmd) + Big32(-5) + CommandBytes(log[1].cmd) + Big32(0x7f000001);
	}

	mapSpawnData_t spawn;
	logCmd_t log[2];
};

} // namespace

TEST_F(CmdDemoFileTest, ThePartsFollowEachOtherInTheTargetsByteOrder) {
	axFile_Memory file("demo");
	CmdDemo_Write(&file, spawn, log, 2);
	// The length is given because the data holds zero bytes, at which a plain C string would end.
	const std::string written(file.GetDataPtr(), static_cast<size_t>(file.Length()));
	EXPECT_EQ(Expected(), written);
	// A null result means that no fault was found.
	EXPECT_EQ(nullptr, CmdDemo_CheckImage(reinterpret_cast<const uint8_t *>(written.data()),
		static_cast<int>(written.size())));

	axFile_Memory in("demo", written.data(), static_cast<int>(written.size()));
	mapSpawnData_t read;
	// The spawn data must be read first: it leaves the file position at the first log entry, where
	// CmdDemo_ReadEntry goes on.
	CmdDemo_ReadSpawnData(&in, read);
	EXPECT_STREQ("slice", read.serverInfo.GetString("si_map"));
	EXPECT_STREQ("last", read.userInfo[31].GetString("ui_name"));
	EXPECT_STREQ("7", read.persistentInfo[30].GetString("armor"));
	// Client 30 has persistent info only, so its user info must come back empty.
	EXPECT_EQ(0, read.userInfo[30].GetNumKeyVals());
	EXPECT_TRUE(SameCommand(read.usercmds[1], spawn.usercmds[1]));
	for (const logCmd_t &expected : log) {
		logCmd_t entry = {};
		ASSERT_TRUE(CmdDemo_ReadEntry(&in, entry));
		EXPECT_TRUE(SameCommand(entry.cmd, expected.cmd));
		EXPECT_EQ(expected.consistencyHash, entry.consistencyHash);
	}
	logCmd_t past = {};
	// Both entries are used up here, and the end of the file is reported as false.
	EXPECT_FALSE(CmdDemo_ReadEntry(&in, past));
}

TEST_F(CmdDemoFileTest, ADamagedFileIsFoundBeforeAnythingReadsIt) {
	const std::string whole = Expected();
	const size_t serverInfo = Dict("si_map", "slice").size();
	// Counted from the end: two log entries of 36 bytes and 32 commands of 32 bytes, 1024
	// together, lie behind this offset.
	const size_t spawnCommands = whole.size() - 2 * CMD_DEMO_ENTRY_BYTES - 32 * CMD_DEMO_USERCMD_BYTES;
	// Swaps only the first 4 bytes, the pair count of the server info, and keeps the rest whole.
	const auto withCount = [&](int32_t count) { return Little32(count) + whole.substr(4); };
	// The cuts fall inside particular parts. 30 bytes past the server info is just behind the key
	// "health": 19 bytes of user info, a 4-byte count and 7 bytes of key. 1000 bytes of commands
	// are 24 short, while the full 1024 with an empty log is valid.
	const struct {
		const char *name;
		std::string bytes;
		const char *fault;
	} cases[] = {
		{"empty", "", "its server info is cut short"},
		{"cut in the server info", whole.substr(0, serverInfo - 3), "its server info is cut short"},
		{"a count of -1", withCount(-1), "its server info is cut short"},
		{"a count of 2^31-1", withCount(0x7fffffff), "its server info is cut short"},
		{"cut in the clients", whole.substr(0, serverInfo + 30), "a client's info is cut short"},
		{"a key of 1024 characters", Little32(1) + std::string(1024, 'k') + std::string(1, '\0') + "v" +
				std::string(1, '\0'), "its server info is cut short"},
		{"cut in the spawn commands", whole.substr(0, spawnCommands + 1000), "its spawn commands are cut short"},
		{"no log", whole.substr(0, spawnCommands + 1024), nullptr},
		{"a log entry cut short", whole.substr(0, whole.size() - 1),
			"its command log is not whole entries of 36 bytes"},
		{"a byte beyond the log", whole + "x", "its command log is not whole entries of 36 bytes"},
	};
	for (const auto &c : cases) {
		const char *fault =
			CmdDemo_CheckImage(reinterpret_cast<const uint8_t *>(c.bytes.data()), static_cast<int>(c.bytes.size()));
		// EXPECT_STREQ also takes two null pointers as equal, which the valid case relies on.
		EXPECT_STREQ(c.fault, fault) << c.name;
	}
}
