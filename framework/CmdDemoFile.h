// The command demo file: its spawn data and its log of tics.
#ifndef VORN3_FRAMEWORK_CMDDEMOFILE_H
#define VORN3_FRAMEWORK_CMDDEMOFILE_H

#include <cstdint>

#include "framework/UsercmdGen.h"
#include "framework/session/Session.h"

class axFile;

// One logged tic: the user command run and the consistency hash the game
// returned for it.
struct logCmd_t {
	axUsercmd cmd;
	int32_t consistencyHash;
};

// The command demo file: the server info, then each client's user and
// persistent info in turn (the dictionaries' file form), the 32 spawn
// commands of 32 bytes, then the log of 36-byte entries to the file's end.
// The commands and hashes are in the target machine's order, big-endian,
// whatever the host; nothing else is between the parts.
constexpr int CMD_DEMO_USERCMD_BYTES = 32;
constexpr int CMD_DEMO_ENTRY_BYTES = 36;

void CmdDemo_EncodeEntry(const logCmd_t &entry, uint8_t out[CMD_DEMO_ENTRY_BYTES]);
logCmd_t CmdDemo_DecodeEntry(const uint8_t in[CMD_DEMO_ENTRY_BYTES]);
// The spawn data and the first entries of the log.
void CmdDemo_Write(axFile *file, const mapSpawnData_t &spawnData, const logCmd_t *log, int entries);
// The spawn data, leaving the file at the first logged tic.
void CmdDemo_ReadSpawnData(axFile *file, mapSpawnData_t &spawnData);
// The next logged tic; false at the file's end.
bool CmdDemo_ReadEntry(axFile *file, logCmd_t &entry);
// What is wrong with the bytes of a command demo; null for a whole one.
const char *CmdDemo_CheckImage(const uint8_t *data, int length);

#endif
