// The MD5 rounds and the digest folded to 32 bits.
#include "lib/hash/Md5.h"

#include "lib/hash/Digest.h"

namespace {

// The integer parts of 2^32 * |sin(i + 1)|.
const uint32_t sineTable[64] = {
	0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
	0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
	0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
	0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
	0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
	0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
	0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
	0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Changes v in place and does not add the old state; the block code in axDigest passes a copy and
// does that afterwards.
void MD5Transform(uint32_t v[4], const uint32_t x[16]) {
	static const uint8_t shift[4][4] = { { 7, 12, 17, 22 }, { 5, 9, 14, 20 }, { 4, 11, 16, 23 }, { 6, 10, 15, 21 } };

	for (int i = 0; i < 64; i++) {
		// The words take turns as a, b, c and d: [abcd], [dabc], [cdab], [bcda].
		uint32_t &a = v[-i & 3];
		// At i = 1, a is v[3] and b, c, d are v[0], v[1], v[2]. Only a is a reference, so each
		// step changes one word.
		const uint32_t b = v[(1 - i) & 3], c = v[(2 - i) & 3], d = v[(3 - i) & 3];
		const int round = i >> 4;
		uint32_t f;
		int word;
		if (round == 0) {
			f = (b & c) | (~b & d);
			word = i;
		} else if (round == 1) {
			f = (b & d) | (c & ~d);
			// Each later round visits all sixteen words in another order: i = 16, 17, 18 give 81,
			// 86, 91, which the mask turns into 1, 6, 11.
			word = (5 * i + 1) & 15;
		} else if (round == 2) {
			f = b ^ c ^ d;
			word = (3 * i + 5) & 15;
		} else {
			f = c ^ (b | ~d);
			word = (7 * i) & 15;
		}
		// The sums wrap at 32 bits, as the digest requires, and b is added after the rotation.
		a = b + axDigest::RotateLeft(a + f + sineTable[i] + x[word], shift[round][i & 3]);
	}
}

}

void MD5_BlockDigest(const void *data, int length, uint32_t state[4]) {
	axDigest::Run(MD5Transform, data, length, state);
}

uint32_t MD5_BlockChecksum(const void *data, int length) {
	uint32_t state[4];
	MD5_BlockDigest(data, length, state);
	// Unlike MD4_BlockChecksum, this fold does not reverse the bytes.
	return state[0] ^ state[1] ^ state[2] ^ state[3];
}
