// axDigest, the frame of the two message digests.
#ifndef VORN3_LIB_HASH_DIGEST_H
#define VORN3_LIB_HASH_DIGEST_H

#include <cstdint>

// What MD4 and MD5 share: the initial state, the block buffering and the
// padding with the 64-bit bit count, least significant byte first. Blocks
// are read as sixteen little-endian words whatever the host's order, and
// the input is never modified.
namespace axDigest {

// Runs the rounds of one block over a copy of the state, which the caller
// then adds to the state.
typedef void (*Transform)(uint32_t work[4], const uint32_t block[16]);

// The final state words A, B, C, D of the digest of the bytes.
void Run(Transform transform, const void *data, int length, uint32_t state[4]);

inline uint32_t RotateLeft(uint32_t x, int n) {
	return (x << n) | (x >> (32 - n));
}

}

#endif
