// Decompresses arbitrary bytes with one compressor kind (FUZZ_KIND): the
// first byte picks the word length and the read sizes, the rest is the
// stream. Every read must stay inside its buffer and return at most what it
// was asked for.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "tests/fuzz/FuzzKinds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	if (size < 1) {
		return 0;
	}
	static const fuzzKind_t *kind = FindFuzzKind(FUZZ_KIND);
	axFuzzFile in(data + 1, size - 1);
	std::unique_ptr<axCompressor> compressor(kind->alloc());
	compressor->Init(&in, false, FuzzWordLength(*kind, data[0]));
	// Small reads, large reads and one of a whole block, in turn.
	const int sizes[] = { 1 + (data[0] >> 4), 4096, 65535, 100000 };
	int total = 0;
	for (int i = 0; total < (1 << 20); i++) {
		const int want = sizes[i % 4];
		std::unique_ptr<uint8_t[]> buffer(new uint8_t[static_cast<size_t>(want)]);
		const int got = compressor->Read(buffer.get(), want);
		if (got < 0 || got > want) {
			std::abort();
		}
		if (got < want) {
			break;
		}
		total += got;
	}
	return 0;
}
