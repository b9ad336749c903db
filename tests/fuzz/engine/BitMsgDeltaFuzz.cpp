// Reads arbitrary deltas (laid out as DeltaFuzzInput.h says) field by field
// against an old base and into a new base of fixed size, as a receiver of a
// peer's snapshot does. A delta may be refused; an error, a fatal error or
// any overrun is a failure.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "lib/core/BitMsgDelta.h"
#include "lib/core/Dict.h"
#include "tests/fuzz/engine/DeltaFuzzInput.h"
#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Values read are dropped, since only the reading is under test. The kind is three bits, so the
// eight cases cover every field byte.
void ReadField(const axBitMsgDelta &delta, uint8_t field) {
	switch (DeltaFuzzKind(field)) {
	case DELTA_FUZZ_BITS: delta.ReadBits(DeltaFuzzWidth(field)); break;
	case DELTA_FUZZ_DELTA: delta.ReadDelta(0, DeltaFuzzWidth(field)); break;
	case DELTA_FUZZ_STRING: {
		// The buffer is exactly as long as the size passed, so a terminator written one byte too
		// far leaves the allocation.
		std::vector<char> buffer(static_cast<size_t>(DeltaFuzzBufferSize(field)));
		delta.ReadString(buffer.data(), static_cast<int>(buffer.size()));
		break;
	}
	case DELTA_FUZZ_DATA: {
		// The length can be 0, and the extra byte keeps the vector from being empty then. ReadData
		// is still told the length without it.
		std::vector<unsigned char> data(static_cast<size_t>(DeltaFuzzLength(field)) + 1);
		delta.ReadData(data.data(), DeltaFuzzLength(field));
		break;
	}
	case DELTA_FUZZ_DICT: {
		axDict dict;
		delta.ReadDict(dict);
		break;
	}
	case DELTA_FUZZ_BYTE_COUNTER: delta.ReadDeltaByteCounter(0); break;
	case DELTA_FUZZ_SHORT_COUNTER: delta.ReadDeltaShortCounter(0); break;
	case DELTA_FUZZ_COUNTER: delta.ReadDeltaCounter(0); break;
	}
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
	StartFuzzedEngine(argc, argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	// The input needs two leading bytes, one byte per field and two for the base length: with 8
	// fields, at least 12 bytes. Testing size < 2 first keeps data[1] inside the input.
	if (size < 2 || size < 2u + data[1] + 2u) {
		return 0;
	}
	const uint8_t *fields = data + 2;
	const int numFields = data[1];
	const uint8_t *p = fields + numFields;
	const size_t baseLength = p[0] | (p[1] << 8);
	p += 2;
	const size_t rest = size - static_cast<size_t>(p - data);
	if (baseLength > rest) {
		return 0;
	}
	axBitMsg base;
	base.Init(p, static_cast<int>(baseLength));
	base.SetSize(static_cast<int>(baseLength));
	axBitMsg delta;
	delta.Init(p + baseLength, static_cast<int>(rest - baseLength));
	delta.SetSize(static_cast<int>(rest - baseLength));
	// The low three bits choose the size modulo five, so 7 gives entry 2, which is 16 bytes.
	std::vector<unsigned char> newBaseBytes(static_cast<size_t>(DeltaFuzzNewBaseSize(data[0])));
	axBitMsg newBase;
	newBase.Init(newBaseBytes.data(), static_cast<int>(newBaseBytes.size()));
	newBase.BeginWriting();

	axBitMsgDelta reader;
	// A size of 0 is passed as no new base at all, and a clear bit 3 as no old base.
	reader.Init(data[0] & DELTA_FUZZ_HAS_BASE ? &base : nullptr, newBaseBytes.empty() ? nullptr : &newBase,
		static_cast<const axBitMsg *>(&delta));
	TestCommon().Clear();
	// A refused delta has to return normally, so whatever is thrown here counts as a failure.
	try {
		for (int i = 0; i < numFields; i++) {
			ReadField(reader, fields[i]);
		}
	} catch (...) {
		std::abort();
	}
	if (newBase.GetSize() > newBase.GetMaxSize()) {
		std::abort();
	}
	return 0;
}
