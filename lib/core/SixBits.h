// Splitting a 24-bit value into four six-bit groups and joining them again.
#ifndef VORN3_LIB_CORE_SIXBITS_H
#define VORN3_LIB_CORE_SIXBITS_H

#include <cstdint>

// Splits the low 24 bits of a value into four groups of six bits, low group first.
inline void SplitSixBits(unsigned char out[4], int32_t value) {
	for (int i = 0; i < 4; i++) {
		out[i] = static_cast<unsigned char>((value >> (6 * i)) & 63);
	}
}

// Joins four six-bit groups back into a value; the bytes are not masked.
inline int32_t JoinSixBits(const unsigned char in[4]) {
	return static_cast<int32_t>(in[0] | (in[1] << 6) | (in[2] << 12) | (static_cast<uint32_t>(in[3]) << 18));
}

#endif
