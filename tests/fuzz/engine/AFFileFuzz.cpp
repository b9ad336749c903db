// Feeds arbitrary bytes to the articulated-figure declarations as a figure
// file and loads every figure it declares onto the vorn, then lets each
// fall for a second. Any overrun, exhausted memory or time, undefined
// arithmetic or an escape other than a game error is a failure.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/fuzz/engine/AFFuzzHarness.h"
#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/support/RecordingCommon.h"

namespace {

axAFFuzzHarness *harness = nullptr;

}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
	StartFuzzedEngine(argc, argv);
	harness = new axAFFuzzHarness;
	harness->Start();
	// The room's clip models and entities go before the recording services
	// they report to, which live to the end of the program.
	std::atexit([] { harness->Finish(); });
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	TestCommon().Clear();
	harness->LoadFigures(std::string(reinterpret_cast<const char *>(data), size));
	return 0;
}
