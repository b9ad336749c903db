// Writes the delta fuzz target's seeds into the folder named: snapshots of
// every kind of field, each as a first delta without a base and as a delta
// against the base that first one made, into every size of new base; and a
// dictionary whose delta outgrows a new base of 1024 bytes.
#include <cstdio>
#include <string>
#include <vector>

#include "lib/core/BitMsgDelta.h"
#include "lib/core/Dict.h"
#include "lib/core/Lib.h"
#include "tests/fuzz/engine/DeltaFuzzInput.h"
#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/support/MsgBuffer.h"

namespace {

using Msg = axMsgBuffer<4096>;

// The fields of one state, as the peer writes them; step changes the values.
void WriteField(axBitMsgDelta &delta, uint8_t field, int step) {
	axDict dict;
	switch (DeltaFuzzKind(field)) {
	case DELTA_FUZZ_BITS: delta.WriteBits(step & 1, DeltaFuzzWidth(field)); break;
	case DELTA_FUZZ_DELTA: delta.WriteDelta(0, step, DeltaFuzzWidth(field)); break;
	case DELTA_FUZZ_STRING: delta.WriteString(step ? "player two" : "player"); break;
	case DELTA_FUZZ_DATA: {
		const std::vector<unsigned char> data(static_cast<size_t>(DeltaFuzzLength(field)),
			static_cast<unsigned char>(step));
		delta.WriteData(data.data(), static_cast<int>(data.size()));
		break;
	}
	case DELTA_FUZZ_DICT:
		dict.Set("name", step ? "two" : "one");
		if (!step) {
			dict.Set("skin", "red");
		}
		delta.WriteDict(dict);
		break;
	case DELTA_FUZZ_BYTE_COUNTER: delta.WriteDeltaByteCounter(0, step * 3); break;
	case DELTA_FUZZ_SHORT_COUNTER: delta.WriteDeltaShortCounter(0, step * 300); break;
	case DELTA_FUZZ_COUNTER: delta.WriteDeltaCounter(0, step * 70000); break;
	}
}

std::string Input(uint8_t first, const std::vector<uint8_t> &fields, const axBitMsg *base, const axBitMsg &delta) {
	std::string bytes;
	bytes += static_cast<char>(first | (base ? DELTA_FUZZ_HAS_BASE : 0));
	bytes += static_cast<char>(fields.size());
	bytes.append(fields.begin(), fields.end());
	const int baseLength = base ? base->GetSize() : 0;
	bytes += static_cast<char>(baseLength & 255);
	bytes += static_cast<char>(baseLength >> 8);
	if (base) {
		bytes.append(reinterpret_cast<const char *>(base->GetData()), static_cast<size_t>(baseLength));
	}
	bytes.append(reinterpret_cast<const char *>(delta.GetData()), static_cast<size_t>(delta.GetSize()));
	return bytes;
}

}  // namespace

int main(int argc, char **argv) {
	if (argc != 3) {
		std::fprintf(stderr, "usage: %s BitMsgDelta folder\n", argv[0]);
		return 1;
	}
	const std::string directory = argv[2];
	StartFuzzedEngine(&argc, &argv);

	// A snapshot of every kind: bits of 8, a delta of 32, a string, 33 bytes,
	// a dictionary and the three counters.
	const std::vector<uint8_t> fields = { DELTA_FUZZ_BITS | 7 << 3, DELTA_FUZZ_DELTA | 31 << 3, DELTA_FUZZ_STRING | 1 << 3,
		DELTA_FUZZ_DATA | 1 << 3, DELTA_FUZZ_DICT, DELTA_FUZZ_BYTE_COUNTER, DELTA_FUZZ_SHORT_COUNTER,
		DELTA_FUZZ_COUNTER };
	Msg first;
	Msg firstBase;
	axBitMsgDelta writer;
	writer.Init(nullptr, &firstBase, &first);
	for (const uint8_t field : fields) {
		WriteField(writer, field, 0);
	}
	Msg second;
	firstBase.BeginReading();
	writer.Init(&firstBase, nullptr, &second);
	for (const uint8_t field : fields) {
		WriteField(writer, field, 1);
	}
	for (uint8_t size = 0; size < sizeof(deltaFuzzNewBaseSizes) / sizeof(deltaFuzzNewBaseSizes[0]); size++) {
		WriteFuzzSeed(directory, ("first" + std::to_string(size)).c_str(), Input(size, fields, nullptr, first));
		WriteFuzzSeed(directory, ("second" + std::to_string(size)).c_str(), Input(size, fields, &firstBase, second));
	}

	// A dictionary of 60 pairs, 1672 bytes in full.
	{
		axDict many;
		for (int i = 0; i < 60; i++) {
			many.Set(("key_" + std::to_string(i)).c_str(), "a value of twenty...");
		}
		Msg dictDelta;
		dictDelta.WriteDeltaDict(many, nullptr);
		WriteFuzzSeed(directory, "outgrown", Input(0, { DELTA_FUZZ_DICT }, nullptr, dictDelta));
	}
	axLib::Shutdown();
	return 0;
}
