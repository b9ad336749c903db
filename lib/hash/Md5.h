// MD5_, the 128-bit digest and its 32-bit fold.
#ifndef VORN3_LIB_HASH_MD5_H
#define VORN3_LIB_HASH_MD5_H

#include <cstdint>

// The MD5 digest of the bytes folded to 32 bits: A ^ B ^ C ^ D of the final
// state on every host ("abc" gives 0x275FA452).
uint32_t MD5_BlockChecksum(const void *data, int length);

// The final state words A, B, C, D; the digest is their bytes, each word
// least significant byte first.
void MD5_BlockDigest(const void *data, int length, uint32_t state[4]);

#endif
