// Feeds arbitrary bytes to one of the render world's readers (FUZZ_KIND):
// "RenderDemo", a demo played back into the two-room level; "ProcFile", a
// level's "proc" file loaded into a world and queried. An input may be
// refused by the world's error (an axException); anything else escaping the
// reader, or any overrun, is a failure.
#include <cstdint>
#include <cstring>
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
	const std::string bytes(reinterpret_cast<const char *>(data), size);
	if (std::strcmp(FUZZ_KIND, "ProcFile") == 0) {
		harness->LoadLevel(bytes);
	} else {
		harness->Play(bytes);
	}
	return 0;
}
