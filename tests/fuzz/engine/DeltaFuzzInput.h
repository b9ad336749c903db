// The layout of one input of the delta fuzz target.
#ifndef VORN3_TESTS_FUZZ_ENGINE_DELTAFUZZINPUT_H
#define VORN3_TESTS_FUZZ_ENGINE_DELTAFUZZINPUT_H

#include <cstddef>
#include <cstdint>

// One input of the delta fuzz target:
//   byte 0   the new base's size (deltaFuzzNewBaseSizes, by the low 3 bits
//            modulo their count; 0 is none) and, in bit 3, whether an old
//            base is there;
//   byte 1   the number of fields, then one byte per field: its kind in the
//            low 3 bits, its width, length or buffer in the high 5;
//   2 bytes  the old base's length, low byte first, then its bytes;
//   the rest is the delta.
enum deltaFuzzField_t {
	DELTA_FUZZ_BITS,
	DELTA_FUZZ_DELTA,
	DELTA_FUZZ_STRING,
	DELTA_FUZZ_DATA,
	DELTA_FUZZ_DICT,
	DELTA_FUZZ_BYTE_COUNTER,
	DELTA_FUZZ_SHORT_COUNTER,
	DELTA_FUZZ_COUNTER
};

constexpr int deltaFuzzNewBaseSizes[] = { 1024, 256, 16, 1, 0 };
constexpr int DELTA_FUZZ_HAS_BASE = 8;

inline deltaFuzzField_t DeltaFuzzKind(uint8_t field) {
	return static_cast<deltaFuzzField_t>(field & 7);
}

// A bit field's width, 1 to 32.
inline int DeltaFuzzWidth(uint8_t field) {
	return 1 + (field >> 3);
}

// A data field's length, 0 to 1023: at most what a delta with a base allows.
inline int DeltaFuzzLength(uint8_t field) {
	return (field >> 3) * 33;
}

// A string's buffer, 1 to 1024 bytes.
inline int DeltaFuzzBufferSize(uint8_t field) {
	return 1 + (field >> 3) * 33;
}

inline int DeltaFuzzNewBaseSize(uint8_t first) {
	return deltaFuzzNewBaseSizes[(first & 7) % (sizeof(deltaFuzzNewBaseSizes) / sizeof(deltaFuzzNewBaseSizes[0]))];
}

#endif
