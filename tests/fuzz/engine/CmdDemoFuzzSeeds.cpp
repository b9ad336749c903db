// Writes the command demo reader's fuzz seeds: a demo of two clients'
// dictionaries and a short log, one without a log, one cut inside it.
#include <cstdio>
#include <string>

#include "framework/CmdDemoFile.h"
#include "framework/filesystem/File.h"
#include "tests/fuzz/engine/FuzzedEngine.h"

namespace {

std::string Demo(int entries) {
	// Static storage starts the plain fields that are not set below at zero. The second call sets
	// the same keys to the same values, so both demos carry equal spawn data.
	static mapSpawnData_t spawnData;
	spawnData.serverInfo.Set("si_map", "maps/slice");
	spawnData.serverInfo.Set("si_gameType", "singleplayer");
	for (int i = 0; i < 2; i++) {
		spawnData.userInfo[i].Set("ui_name", i == 0 ? "player" : "other");
		spawnData.persistentInfo[i].Set("health", "100");
		spawnData.usercmds[i].forwardMove = 127;
		spawnData.usercmds[i].angles[1] = static_cast<short>(1000 * i);
	}
	// The array holds three entries, so the count passed in must be 0 to 3. The last has frame 2,
	// time 32 and hash 0x1234567A.
	logCmd_t log[3] = {};
	for (int i = 0; i < 3; i++) {
		log[i].cmd.gameFrame = i;
		log[i].cmd.gameTime = 16 * i;
		log[i].cmd.buttons = static_cast<unsigned char>(i);
		log[i].consistencyHash = 0x12345678 + i;
	}
	axFile_Memory file("seed");
	CmdDemo_Write(&file, spawnData, log, entries);
	return std::string(file.GetDataPtr(), static_cast<size_t>(file.Length()));
}

} // namespace

int main(int argc, char **argv) {
	if (argc != 3) {
		std::fprintf(stderr, "usage: cmd_demo_fuzz_seeds CmdDemo <corpus directory>\n");
		return 1;
	}
	const std::string directory = argv[2];
	StartFuzzedEngine(&argc, &argv);
	const std::string full = Demo(3);
	WriteFuzzSeed(directory, "log.cdemo", full);
	WriteFuzzSeed(directory, "nolog.cdemo", Demo(0));
	// Losing the last seven bytes ends the file inside the log, which the whole-file check and the
	// reader must judge alike.
	WriteFuzzSeed(directory, "cut.cdemo", full.substr(0, full.size() - 7));
	return 0;
}
