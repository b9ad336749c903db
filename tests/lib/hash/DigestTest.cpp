// The MD4 and MD5 digests, their folds and bad lengths.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/hash/Md4.h"
#include "lib/hash/Md5.h"

namespace {

// The final state words of a digest given as the hex text of its bytes,
// each word least significant byte first.
void StateOfHex(const char *hex, uint32_t state[4]) {
	for (int w = 0; w < 4; w++) {
		state[w] = 0;
		for (int b = 0; b < 4; b++) {
			const std::string byte(hex + 8 * w + 2 * b, 2);
			state[w] |= static_cast<uint32_t>(std::stoul(byte, nullptr, 16)) << (8 * b);
		}
	}
}

const char digits[] = "12345678901234567890123456789012345678901234567890123456789012345678901234567890";

struct DigestCase {
	std::string input;
	const char *md4;
	const char *md5;
};

// The test suites of RFC 1320 and RFC 1321, and prefixes of their longest
// input that end on both sides of the padding boundaries.
const DigestCase digestCases[] = {
	{ "", "31d6cfe0d16ae931b73c59d7e0c089c0", "d41d8cd98f00b204e9800998ecf8427e" },
	{ "a", "bde52cb31de33e46245e05fbdbd6fb24", "0cc175b9c0f1b6a831c399e269772661" },
	{ "abc", "a448017aaf21d8525fc10ae87aa6729d", "900150983cd24fb0d6963f7d28e17f72" },
	{ "message digest", "d9130a8164549fe818874806e1c7014b", "f96b697d7cb7938d525a2f31aaf161d0" },
	{ "abcdefghijklmnopqrstuvwxyz", "d79e1c308aa5bbcdeea8ed63df412da9", "c3fcd3d76192e4007dfb496cca67e13b" },
	{ "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "043f8582f241db351ce627e153e7f0e4",
	  "d174ab98d277d9f5a5611c2c9f419d9f" },
	{ digits, "e33b4ddc9c38f2199c3e7b164fcc0536", "57edf4a22be3c955ac49da2e2107b67a" },
	{ std::string(digits, 55), "f75ceb87e3be2cf77aca6d243716358d", "c9ccf168914a1bcfc3229f1948e67da0" },
	{ std::string(digits, 56), "5358cc01e39183943dd45986f64cfaa3", "49f193adce178490e34d1b3a4ec0064c" },
	{ std::string(digits, 63), "f8263e413d7ea919a884e9aee176ad73", "c3eb67ece68488bb394241d4f6a54244" },
	{ std::string(digits, 64), "c30a2de7d6eb547b4ceb82d65e28c029", "eb6c4179c0a7c82cc2828c1e6338e165" },
	{ std::string(digits, 65), "2c97929b5131067935064f2dc2fd5e64", "823cc889fc7318dd33dde0654a80b70a" },
};

TEST(Digest, FinalStatesMatchThePublishedDigests) {
	for (const DigestCase &c : digestCases) {
		const int length = static_cast<int>(c.input.size());
		uint32_t expected[4], state[4];
		StateOfHex(c.md4, expected);
		MD4_BlockDigest(c.input.data(), length, state);
		for (int w = 0; w < 4; w++) {
			EXPECT_EQ(state[w], expected[w]) << "MD4 of " << length << " bytes, word " << w;
		}
		StateOfHex(c.md5, expected);
		MD5_BlockDigest(c.input.data(), length, state);
		for (int w = 0; w < 4; w++) {
			EXPECT_EQ(state[w], expected[w]) << "MD5 of " << length << " bytes, word " << w;
		}
	}
}

TEST(Digest, FoldsAreTheSameOnEveryHost) {
	// The MD4 fold is the big-endian target's: the state's XOR with its bytes
	// reversed. The MD5 fold is the plain XOR.
	EXPECT_EQ(MD4_BlockChecksum("abc", 3), 0x2E0EA15Du);
	EXPECT_EQ(MD5_BlockChecksum("abc", 3), 0x275FA452u);
	for (const DigestCase &c : digestCases) {
		const int length = static_cast<int>(c.input.size());
		uint32_t s[4];
		MD4_BlockDigest(c.input.data(), length, s);
		EXPECT_EQ(MD4_BlockChecksum(c.input.data(), length), __builtin_bswap32(s[0] ^ s[1] ^ s[2] ^ s[3]));
		MD5_BlockDigest(c.input.data(), length, s);
		EXPECT_EQ(MD5_BlockChecksum(c.input.data(), length), s[0] ^ s[1] ^ s[2] ^ s[3]);
	}
}

TEST(Digest, InputIsNeverModified) {
	char data[130];
	for (int i = 0; i < 130; i++) {
		data[i] = static_cast<char>(i * 7);
	}
	char copy[130];
	std::memcpy(copy, data, sizeof(data));
	MD4_BlockChecksum(data, 130);
	MD5_BlockChecksum(data, 130);
	EXPECT_EQ(std::memcmp(data, copy, sizeof(data)), 0);
}

}

namespace {

TEST(Digest, NegativeLengthsDigestNothing) {
	const char bytes[] = "abc";
	for (const int length : { -1, -57, -1000000 }) {
		EXPECT_EQ(MD4_BlockChecksum(bytes, 0), MD4_BlockChecksum(bytes, length));
		EXPECT_EQ(MD5_BlockChecksum(bytes, 0), MD5_BlockChecksum(bytes, length));
	}
}

}
