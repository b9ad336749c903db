// Feeds arbitrary bytes to the render demo reader as a demo played back
// into the two-room level. A record may be refused by the world's error (an
// axException); anything else escaping the reader, or any overrun, is a
// failure.
#include <cstdint>
#include <string>

#include "tests/fuzz/engine/RenderDemoFuzzHarness.h"

namespace {

axRenderDemoFuzzHarness *harness = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
	StartFuzzedEngine(argc, argv);
	harness = new axRenderDemoFuzzHarness;
	harness->Start();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	harness->Play(std::string(reinterpret_cast<const char *>(data), size));
	return 0;
}
