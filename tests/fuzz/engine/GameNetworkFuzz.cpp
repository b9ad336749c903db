// The game's readers of what a peer sends, one kind a target (FUZZ_KIND:
// ClientReadSnapshot, ClientProcessReliableMessage,
// ServerProcessReliableMessage; GameNetworkFuzzHarness.h says what each
// takes). A refusal on the client drops the level with all it held; any
// overrun, use of freed memory, exhausted memory or time, an error on the
// server or an error that leaves the level standing is a failure.
#include <cstdint>

#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/fuzz/engine/GameNetworkFuzzHarness.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
	StartFuzzedEngine(argc, argv);
	GameNetworkFuzzStart();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	GameNetworkFuzzOne(FUZZ_KIND, data, size);
	return 0;
}
