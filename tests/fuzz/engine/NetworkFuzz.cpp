// The network's readers of datagrams, one kind a target (FUZZ_KIND: Channel,
// Server, Client, Usercmd; NetworkFuzzHarness.h says what each takes). A
// refusal is the reader's answer; a fatal error or any overrun is a failure.
#include <cstdint>

#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/fuzz/engine/NetworkFuzzHarness.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
	StartFuzzedEngine(argc, argv);
	NetworkFuzzStart(FUZZ_KIND);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	NetworkFuzzOne(FUZZ_KIND, data, size);
	return 0;
}
