// MD4_, the digest that pure pak lists and save games exchange.
#ifndef VORN3_LIB_HASH_MD4_H
#define VORN3_LIB_HASH_MD4_H

#include <cstdint>

// The MD4 digest of the bytes folded to 32 bits. Peers exchange the fold
// (pure pak lists) and save games store it, so it is the same on every
// host: the value the big-endian target computes, which reads the digest
// bytes as words most significant byte first, that is A ^ B ^ C ^ D of the
// final state with its bytes reversed ("abc" gives 0x2E0EA15D).
uint32_t MD4_BlockChecksum(const void *data, int length);

// The final state words A, B, C, D; the digest is their bytes, each word
// least significant byte first.
void MD4_BlockDigest(const void *data, int length, uint32_t state[4]);

#endif
