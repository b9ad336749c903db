// The block buffering and padding that MD4 and MD5 share.
#include "lib/hash/Digest.h"

#include <cstring>

namespace axDigest {

namespace {

void TransformBytes(Transform transform, uint32_t state[4], const uint8_t *bytes) {
	uint32_t block[16];
	for (int i = 0; i < 16; i++) {
		const uint8_t *b = bytes + 4 * i;
		block[i] = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
				   (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
	}
	uint32_t work[4] = { state[0], state[1], state[2], state[3] };
	transform(work, block);
	for (int i = 0; i < 4; i++) {
		state[i] += work[i];
	}
}

}

void Run(Transform transform, const void *data, int length, uint32_t state[4]) {
	// A negative length would copy before the tail buffer: it digests nothing.
	if (length < 0) {
		length = 0;
	}
	const uint8_t *bytes = static_cast<const uint8_t *>(data);
	state[0] = 0x67452301u;
	state[1] = 0xefcdab89u;
	state[2] = 0x98badcfeu;
	state[3] = 0x10325476u;

	int offset = 0;
	for (; length - offset >= 64; offset += 64) {
		TransformBytes(transform, state, bytes + offset);
	}

	// The rest, 0x80, zeros up to 56 bytes of the last block, and the bit count.
	uint8_t tail[128] = {};
	const int rest = length - offset;
	if (rest > 0) {
		std::memcpy(tail, bytes + offset, rest);
	}
	tail[rest] = 0x80;
	const int tailLength = rest < 56 ? 64 : 128;
	const uint64_t bits = static_cast<uint64_t>(static_cast<uint32_t>(length)) << 3;
	for (int i = 0; i < 8; i++) {
		tail[tailLength - 8 + i] = static_cast<uint8_t>(bits >> (8 * i));
	}
	TransformBytes(transform, state, tail);
	if (tailLength == 128) {
		TransformBytes(transform, state, tail + 64);
	}
}

}
