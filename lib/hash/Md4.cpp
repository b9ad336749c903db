// The MD4 rounds and the digest folded to 32 bits.
#include "lib/hash/Md4.h"

#include "lib/hash/Digest.h"

namespace {

void MD4Transform(uint32_t v[4], const uint32_t x[16]) {
	// Word order and shifts of the three rounds.
	static const uint8_t order[3][16] = {
		{ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 },
		{ 0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15 },
		{ 0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15 },
	};
	static const uint8_t shift[3][4] = { { 3, 7, 11, 19 }, { 3, 5, 9, 13 }, { 3, 9, 11, 15 } };
	static const uint32_t add[3] = { 0, 0x5A827999u, 0x6ED9EBA1u };

	for (int round = 0; round < 3; round++) {
		for (int i = 0; i < 16; i++) {
			// The words take turns as a, b, c and d: [abcd], [dabc], [cdab], [bcda].
			uint32_t &a = v[-i & 3];
			const uint32_t b = v[(1 - i) & 3], c = v[(2 - i) & 3], d = v[(3 - i) & 3];
			uint32_t f;
			if (round == 0) {
				f = (b & c) | (~b & d);
			} else if (round == 1) {
				f = (b & c) | (b & d) | (c & d);
			} else {
				f = b ^ c ^ d;
			}
			a = axDigest::RotateLeft(a + f + x[order[round][i]] + add[round], shift[round][i & 3]);
		}
	}
}

}

void MD4_BlockDigest(const void *data, int length, uint32_t state[4]) {
	axDigest::Run(MD4Transform, data, length, state);
}

uint32_t MD4_BlockChecksum(const void *data, int length) {
	uint32_t state[4];
	MD4_BlockDigest(data, length, state);
	return __builtin_bswap32(state[0] ^ state[1] ^ state[2] ^ state[3]);
}
