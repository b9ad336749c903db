// Feeds arbitrary bytes to the model exporter as an export declaration file
// and, after the first zero byte, as the head of the destination that the
// up-to-date test reads. Every report is printed; nothing may stop the game,
// overrun, hang or exhaust memory.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/anim/ModelExport.h"
#include "lib/core/Exception.h"
#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

axMemoryFileSystem *files = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
	StartFuzzedEngine(argc, argv);
	files = new axMemoryFileSystem;
	files->AddFile("models/src/box.ma", "box", 100);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	const std::string input(reinterpret_cast<const char *>(data), size);
	const size_t split = input.find('\0');
	files->AddFile("def/fuzz.def", input.substr(0, split));
	files->AddFile("models/src/box.md5mesh", split == std::string::npos ? std::string() : input.substr(split + 1), 200);
	TestCommon().Clear();
	try {
		axModelExport exporter;
		exporter.ExportDefFile("def/fuzz.def");
		axModelExport::exportAll = true;
		exporter.ExportDefFile("def/fuzz.def");
		axModelExport::exportAll = false;
	} catch (const axException &) {
		std::abort();
	}
	axModelExport::ShutdownImportLibrary();
	return 0;
}
