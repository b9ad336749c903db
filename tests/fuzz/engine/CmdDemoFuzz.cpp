// Feeds arbitrary bytes to the command demo reader. The check of the whole
// file and the reader must agree: a file the check takes is read to its
// end without an error, every entry whole; one it refuses may end the
// reader by its error (an axException). Anything else escaping, an overrun,
// or the two disagreeing is a failure.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "framework/CmdDemoFile.h"
#include "framework/filesystem/File.h"
#include "lib/core/Exception.h"
#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/support/RecordingCommon.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
	StartFuzzedEngine(argc, argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	if (size > 1 << 24) {
		return 0;
	}
	TestCommon().Clear();
	const int length = static_cast<int>(size);
	const bool whole = CmdDemo_CheckImage(data, length) == nullptr;
	axFile_Memory file("fuzz", reinterpret_cast<const char *>(data), length);
	const auto spawnData = std::make_unique<mapSpawnData_t>();
	try {
		CmdDemo_ReadSpawnData(&file, *spawnData);
		logCmd_t entry;
		int entries = 0;
		while (CmdDemo_ReadEntry(&file, entry)) {
			entries++;
		}
		if (whole && (file.Tell() != length ||
						 length - entries * CMD_DEMO_ENTRY_BYTES < MAX_ASYNC_CLIENTS_SPAWN * CMD_DEMO_USERCMD_BYTES)) {
			std::abort();
		}
	} catch (const axException &) {
		if (whole) {
			std::abort();
		}
	}
	return 0;
}
