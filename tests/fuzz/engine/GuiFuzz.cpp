// Feeds arbitrary bytes to one of the GUI readers (FUZZ_KIND): "GuiFile", a
// ".gui" definition loaded, run through events and frames, saved and
// restored; "GuiRestore", a user interface's save data restored into a
// shipped GUI, which then runs on; "MarkerStats", the statistics file of a
// demo under a marker window; "RegisterDemo", a window's register table in
// a demo. An input may be refused by the GUI's error
// (an axException); anything else escaping, any overrun, or a GUI whose own
// save does not restore into the same definition is a failure.
#include <cstdint>
#include <cstring>
#include <string>

#include "tests/fuzz/engine/GuiFuzzHarness.h"

namespace {

axGuiFuzzHarness *harness = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
	StartFuzzedEngine(argc, argv);
	harness = new axGuiFuzzHarness;
	harness->Start();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	if (size > 1 << 20) {
		return 0;
	}
	const std::string bytes(reinterpret_cast<const char *>(data), size);
	if (std::strcmp(FUZZ_KIND, "GuiFile") == 0) {
		harness->LoadFile(bytes);
	} else if (std::strcmp(FUZZ_KIND, "GuiRestore") == 0) {
		harness->Restore(bytes);
	} else if (std::strcmp(FUZZ_KIND, "MarkerStats") == 0) {
		harness->MarkerStats(bytes);
	} else {
		harness->RegisterDemo(bytes);
	}
	return 0;
}
