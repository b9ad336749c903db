// Byte-order conversions between the host and the little-endian files.
#ifndef VORN3_LIB_CORE_SWAP_H
#define VORN3_LIB_CORE_SWAP_H

#include <cstdint>
#include <cstring>

// Byte order. The engine's files and save games are little-endian; the
// conversions serve both directions and are chosen when compiling, so the
// forms that match the host's order compile to nothing.

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
#define VORN3_BIG_ENDIAN 1
#elif defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define VORN3_BIG_ENDIAN 0
#else
#error "unknown byte order"
#endif

namespace axSwapDetail {
inline uint16_t Rev16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }
inline uint32_t Rev32(uint32_t v) { return __builtin_bswap32(v); }
}

constexpr bool SwapIsBigEndian() { return VORN3_BIG_ENDIAN != 0; }

inline int16_t SwapRevShort(int16_t s) {
	return static_cast<int16_t>(axSwapDetail::Rev16(static_cast<uint16_t>(s)));
}
inline int32_t SwapRevLong(int32_t l) {
	return static_cast<int32_t>(axSwapDetail::Rev32(static_cast<uint32_t>(l)));
}
inline float SwapRevFloat(float f) {
	uint32_t bits;
	std::memcpy(&bits, &f, 4);
	bits = axSwapDetail::Rev32(bits);
	std::memcpy(&f, &bits, 4);
	return f;
}

#if VORN3_BIG_ENDIAN
inline int16_t SwapBigShort(int16_t s) { return s; }
inline int16_t SwapLittleShort(int16_t s) { return SwapRevShort(s); }
inline int32_t SwapBigLong(int32_t l) { return l; }
inline int32_t SwapLittleLong(int32_t l) { return SwapRevLong(l); }
inline float SwapBigFloat(float f) { return f; }
inline float SwapLittleFloat(float f) { return SwapRevFloat(f); }
#else
inline int16_t SwapBigShort(int16_t s) { return SwapRevShort(s); }
inline int16_t SwapLittleShort(int16_t s) { return s; }
inline int32_t SwapBigLong(int32_t l) { return SwapRevLong(l); }
inline int32_t SwapLittleLong(int32_t l) { return l; }
inline float SwapBigFloat(float f) { return SwapRevFloat(f); }
inline float SwapLittleFloat(float f) { return f; }
#endif

// Reverses the bytes of a 32-bit value whatever the host's order.
inline int32_t SwapLongBytes(int32_t l) { return SwapRevLong(l); }

namespace axSwapDetail {
// Reverses the bytes of each of count elements of elementSize bytes in place.
void ReverseElements(void *buffer, int elementSize, int count);
// Reverses the bytes of the whole structure, then the bits inside each byte.
void ReverseBitField(void *buffer, int size);
}

// The array conversions, each serving both directions: SwapBigIdentity
// between big-endian elements and the host, SwapRevBytes between
// little-endian elements and the host. The name of the latter says what it
// does on the big-endian target.
#if VORN3_BIG_ENDIAN
inline void SwapBigIdentity(void *, int, int) {}
inline void SwapRevBytes(void *buffer, int elementSize, int count) {
	axSwapDetail::ReverseElements(buffer, elementSize, count);
}
#else
inline void SwapBigIdentity(void *buffer, int elementSize, int count) {
	axSwapDetail::ReverseElements(buffer, elementSize, count);
}
inline void SwapRevBytes(void *, int, int) {}
#endif

// Structures of bit fields that save games hold in the little-endian
// layout: on a big-endian host the byte order and then the bit order in each
// byte are reversed, which is its own inverse; on a little-endian host the
// layout already matches.
#if VORN3_BIG_ENDIAN
inline void SwapBitField(void *buffer, int size) { axSwapDetail::ReverseBitField(buffer, size); }
#else
inline void SwapBitField(void *, int) {}
#endif

#endif
