// Bytes as hex digits, and their MD5 digest, for tests that pin a format's bytes.
#ifndef VORN3_TESTS_SUPPORT_HEXBYTES_H
#define VORN3_TESTS_SUPPORT_HEXBYTES_H

#include <cstdint>
#include <string>

#include "lib/hash/Md5.h"

// Bytes as lowercase hex digits, two a byte, for tests that pin a format's
// bytes on both byte orders.
inline std::string HexBytes(const void *data, size_t size) {
	static const char digits[] = "0123456789abcdef";
	const unsigned char *bytes = static_cast<const unsigned char *>(data);
	std::string text;
	for (size_t i = 0; i < size; i++) {
		text += digits[bytes[i] >> 4];
		text += digits[bytes[i] & 15];
	}
	return text;
}

inline std::string HexBytes(const std::string &bytes) {
	return HexBytes(bytes.data(), bytes.size());
}

// The MD5 digest of the bytes in its usual hex form.
inline std::string Md5HexDigest(const void *data, size_t size) {
	uint32_t state[4];
	MD5_BlockDigest(data, static_cast<int>(size), state);
	unsigned char digest[16];
	for (int w = 0; w < 4; w++) {
		for (int i = 0; i < 4; i++) {
			digest[w * 4 + i] = static_cast<unsigned char>(state[w] >> (8 * i) & 0xff);
		}
	}
	return HexBytes(digest, sizeof(digest));
}

inline std::string Md5HexDigest(const std::string &bytes) {
	return Md5HexDigest(bytes.data(), bytes.size());
}

#endif
