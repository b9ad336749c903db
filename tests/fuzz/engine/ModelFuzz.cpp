// Feeds arbitrary bytes to one of the imported model formats' readers and
// conversions (FUZZ_KIND: "obj", "ase", "lwo", "ma", "flt", "dae", "psk",
// "iqm", "smd", "gltf", "glb", "md5meshs"), or to the PSA and md5anim
// readers ("psa", "md5anim"); a skeletal file that loads is also converted
// to MD5 mesh and animation records. An input
// may be refused by the engine's error (an axException); anything else
// escaping, any overrun, or exhausted memory or time is a failure.
#include <cstdint>
#include <string>

#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/fuzz/engine/ModelFuzzHarness.h"
#include "tests/support/RecordingCommon.h"

namespace {

axModelFuzzHarness *harness = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
	StartFuzzedEngine(argc, argv);
	harness = new axModelFuzzHarness;
	harness->Start();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	TestCommon().Clear();
	harness->LoadModel(FUZZ_KIND, std::string(reinterpret_cast<const char *>(data), size));
	return 0;
}
