// The command demo file's parts and its log entries, written and read the
// same on both byte orders; a damaged file is found before anything reads it.
#include "framework/CmdDemoFile.h"

#include <cstring>

#include "framework/filesystem/File.h"

namespace {

// With the 32 commands of 32 bytes that the header describes, this is 1024 bytes.
constexpr int SPAWN_COMMANDS_BYTES = MAX_ASYNC_CLIENTS_SPAWN * CMD_DEMO_USERCMD_BYTES;
// The longest key or value a dictionary's file form holds, its zero included.
constexpr int MAX_DICT_STRING = 1024;

// Shifting the value instead of copying its memory gives the same bytes on either host order:
// 0x01020304 is stored as 01 02 03 04.
void PutBig32(uint8_t *out, uint32_t v) {
	out[0] = static_cast<uint8_t>(v >> 24);
	out[1] = static_cast<uint8_t>(v >> 16);
	out[2] = static_cast<uint8_t>(v >> 8);
	out[3] = static_cast<uint8_t>(v);
}

void PutBig16(uint8_t *out, uint16_t v) {
	out[0] = static_cast<uint8_t>(v >> 8);
	out[1] = static_cast<uint8_t>(v);
}

uint32_t GetBig32(const uint8_t *in) {
	// Each byte is widened before its shift; otherwise a top byte of 0x80 or more would be shifted
	// into the sign bit of an int.
	return static_cast<uint32_t>(in[0]) << 24 | static_cast<uint32_t>(in[1]) << 16 |
		   static_cast<uint32_t>(in[2]) << 8 | in[3];
}

uint16_t GetBig16(const uint8_t *in) {
	return static_cast<uint16_t>(in[0] << 8 | in[1]);
}

// Where a dictionary's file form that starts at offset ends; -1 when the
// data end first, its count is negative or a string is too long.
int DictFormEnd(const uint8_t *data, int length, int offset) {
	if (length - offset < 4) {
		return -1;
	}
	// The dictionary's count is little-endian, unlike the commands and hashes: 02 00 00 00 means
	// two pairs.
	const int32_t count = static_cast<int32_t>(data[offset] | data[offset + 1] << 8 | data[offset + 2] << 16 |
											   static_cast<uint32_t>(data[offset + 3]) << 24);
	offset += 4;
	if (count < 0) {
		return -1;
	}
	// Each pair is a key string and a value string. The 64-bit counter keeps the doubling of a
	// large count from overflowing; such a count soon fails below, because each string takes at
	// least its zero byte.
	for (int64_t i = 0; i < static_cast<int64_t>(count) * 2; i++) {
		// At the end of the data the limit is 0, so the search finds nothing and the form is
		// rejected. A string of 1023 characters still passes, one of 1024 does not.
		const int limit = length - offset < MAX_DICT_STRING ? length - offset : MAX_DICT_STRING;
		const void *zero = std::memchr(data + offset, 0, static_cast<size_t>(limit));
		if (!zero) {
			return -1;
		}
		offset = static_cast<int>(static_cast<const uint8_t *>(zero) - data) + 1;
	}
	return offset;
}

} // namespace

// The command fills bytes 0 to 31 and the hash bytes 32 to 35, so the first 32 bytes alone are a
// spawn command. Offsets here and in CmdDemo_DecodeEntry must change together.
void CmdDemo_EncodeEntry(const logCmd_t &entry, uint8_t out[CMD_DEMO_ENTRY_BYTES]) {
	const axUsercmd &cmd = entry.cmd;
	PutBig32(out + 0, static_cast<uint32_t>(cmd.gameFrame));
	PutBig32(out + 4, static_cast<uint32_t>(cmd.gameTime));
	PutBig32(out + 8, static_cast<uint32_t>(cmd.duplicateCount));
	out[12] = cmd.buttons;
	out[13] = static_cast<uint8_t>(cmd.forwardMove);
	out[14] = static_cast<uint8_t>(cmd.rightMove);
	out[15] = static_cast<uint8_t>(cmd.upMove);
	for (int i = 0; i < 3; i++) {
		PutBig16(out + 16 + 2 * i, static_cast<uint16_t>(cmd.angles[i]));
	}
	PutBig16(out + 22, static_cast<uint16_t>(cmd.mouseX));
	PutBig16(out + 24, static_cast<uint16_t>(cmd.mouseY));
	out[26] = static_cast<uint8_t>(cmd.impulse);
	out[27] = cmd.flags;
	PutBig32(out + 28, static_cast<uint32_t>(cmd.sequence));
	PutBig32(out + 32, static_cast<uint32_t>(entry.consistencyHash));
}

// Reads all 36 bytes, so a caller holding only a 32-byte command must still supply the last four.
logCmd_t CmdDemo_DecodeEntry(const uint8_t in[CMD_DEMO_ENTRY_BYTES]) {
	logCmd_t entry = {};
	axUsercmd &cmd = entry.cmd;
	cmd.gameFrame = static_cast<int32_t>(GetBig32(in + 0));
	cmd.gameTime = static_cast<int32_t>(GetBig32(in + 4));
	cmd.duplicateCount = static_cast<int32_t>(GetBig32(in + 8));
	cmd.buttons = in[12];
	// The signed 8-bit cast restores negative moves: -1 is stored as 0xFF and comes back as -1.
	cmd.forwardMove = static_cast<int8_t>(in[13]);
	cmd.rightMove = static_cast<int8_t>(in[14]);
	cmd.upMove = static_cast<int8_t>(in[15]);
	for (int i = 0; i < 3; i++) {
		cmd.angles[i] = static_cast<int16_t>(GetBig16(in + 16 + 2 * i));
	}
	cmd.mouseX = static_cast<int16_t>(GetBig16(in + 22));
	cmd.mouseY = static_cast<int16_t>(GetBig16(in + 24));
	cmd.impulse = static_cast<int8_t>(in[26]);
	cmd.flags = in[27];
	cmd.sequence = static_cast<int32_t>(GetBig32(in + 28));
	entry.consistencyHash = static_cast<int32_t>(GetBig32(in + 32));
	return entry;
}

const char *CmdDemo_CheckImage(const uint8_t *data, int length) {
	int offset = 0;
	// One server info, then two dictionaries for each client; only index 0 is the server info.
	for (int i = 0; i < 1 + 2 * MAX_ASYNC_CLIENTS_SPAWN; i++) {
		offset = DictFormEnd(data, length, offset);
		if (offset < 0) {
			return i == 0 ? "its server info is cut short" : "a client's info is cut short";
		}
	}
	if (length - offset < SPAWN_COMMANDS_BYTES) {
		return "its spawn commands are cut short";
	}
	// An empty log passes. With 72 bytes left there are two entries; 80 bytes leave a remainder of
	// 8 and are refused.
	if ((length - offset - SPAWN_COMMANDS_BYTES) % CMD_DEMO_ENTRY_BYTES != 0) {
		return "its command log is not whole entries of 36 bytes";
	}
	return nullptr;
}

// The order of the parts must match CmdDemo_ReadSpawnData and CmdDemo_CheckImage, as no tags or
// entry count are stored.
void CmdDemo_Write(axFile *file, const mapSpawnData_t &spawnData, const logCmd_t *log, int entries) {
	spawnData.serverInfo.WriteToFileHandle(file);
	for (int i = 0; i < MAX_ASYNC_CLIENTS_SPAWN; i++) {
		spawnData.userInfo[i].WriteToFileHandle(file);
		spawnData.persistentInfo[i].WriteToFileHandle(file);
	}
	uint8_t entry[CMD_DEMO_ENTRY_BYTES];
	for (const axUsercmd &cmd : spawnData.usercmds) {
		// The zero hash only completes the logCmd_t; its four bytes are not written.
		CmdDemo_EncodeEntry({cmd, 0}, entry);
		file->Write(entry, CMD_DEMO_USERCMD_BYTES);
	}
	for (int i = 0; i < entries; i++) {
		CmdDemo_EncodeEntry(log[i], entry);
		file->Write(entry, CMD_DEMO_ENTRY_BYTES);
	}
}

void CmdDemo_ReadSpawnData(axFile *file, mapSpawnData_t &spawnData) {
	spawnData.serverInfo.ReadFromFileHandle(file);
	for (int i = 0; i < MAX_ASYNC_CLIENTS_SPAWN; i++) {
		spawnData.userInfo[i].ReadFromFileHandle(file);
		spawnData.persistentInfo[i].ReadFromFileHandle(file);
	}
	// Zeroed because the reads below fill 32 bytes while the decoder also reads the hash bytes.
	uint8_t entry[CMD_DEMO_ENTRY_BYTES] = {};
	for (axUsercmd &cmd : spawnData.usercmds) {
		file->Read(entry, CMD_DEMO_USERCMD_BYTES);
		cmd = CmdDemo_DecodeEntry(entry).cmd;
	}
}

bool CmdDemo_ReadEntry(axFile *file, logCmd_t &entry) {
	uint8_t bytes[CMD_DEMO_ENTRY_BYTES];
	// A partial entry counts as the end too, and the caller's entry is then left unchanged.
	if (file->Read(bytes, CMD_DEMO_ENTRY_BYTES) != CMD_DEMO_ENTRY_BYTES) {
		return false;
	}
	entry = CmdDemo_DecodeEntry(bytes);
	return true;
}
