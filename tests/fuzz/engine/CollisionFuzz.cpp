// Feeds arbitrary bytes to one of the collision manager's inputs
// (FUZZ_KIND): "CollisionFile", a model's "cm" file; "MapPatch", a level
// source whose patches are tessellated and built into collision models. An
// input may be refused by the engine's error (an axException); anything else
// escaping, any overrun, or exhausted memory or time is a failure.
#include <cstdint>
#include <cstring>
#include <string>

#include "tests/fuzz/engine/CollisionFuzzHarness.h"
#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/support/RecordingCommon.h"

namespace {

axCollisionFuzzHarness *harness = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
	StartFuzzedEngine(argc, argv);
	harness = new axCollisionFuzzHarness;
	harness->Start();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	const std::string bytes(reinterpret_cast<const char *>(data), size);
	TestCommon().Clear();
	if (std::strcmp(FUZZ_KIND, "CollisionFile") == 0) {
		harness->ReadCollisionFile(bytes);
	} else {
		harness->BuildMap(bytes);
	}
	return 0;
}
