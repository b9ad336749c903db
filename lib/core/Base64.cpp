// Base64 coding: the sextet table, encoding bytes into the text and
// decoding it back into a buffer, a string or a file.
#include "lib/core/Base64.h"

#include <cstring>
#include <vector>

#include "framework/filesystem/File.h"

namespace {

// A character's position is the sextet it stands for; the decode table is built from this string,
// so both directions stay in step.
constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Sextet of each byte; 0 for bytes outside the alphabet.
struct axBase64Table {
	uint8_t sextet[256];
	constexpr axBase64Table() : sextet() {
		// Inverts the alphabet: 'a' is at position 26, so its entry becomes 26.
		for (int i = 0; i < 64; i++) {
			sextet[static_cast<unsigned char>(alphabet[i])] = static_cast<uint8_t>(i);
		}
	}
};

constexpr axBase64Table decodeTable;

}

// Growing throws the old text away instead of copying it, so callers must write the whole content
// afterwards. The buffer never shrinks.
void axBase64::EnsureAlloced(int size) {
	if (size > alloced) {
		delete[] data;
		data = new uint8_t[size];
		alloced = size;
	}
}

// A null text is stored as an empty one. The extra byte holds the terminator, which is copied but
// not counted in len.
axBase64 &axBase64::operator=(const char *text) {
	const int length = text ? static_cast<int>(std::strlen(text)) : 0;
	EnsureAlloced(length + 1);
	std::memcpy(data, text ? text : "", static_cast<size_t>(length) + 1);
	len = length;
	return *this;
}

void axBase64::Encode(const uint8_t *from, int size) {
	// Null or negative input encodes as no bytes, leaving just the terminator and a len of 1.
	if (!from || size < 0) {
		size = 0;
	}
	// Computed in 64 bits because four times a large size would overflow an int. Five bytes
	// reserve 4 * 8 / 3 + 2 = 12, enough for the 8 characters and the terminator.
	EnsureAlloced(static_cast<int>(4 * (static_cast<int64_t>(size) + 3) / 3 + 2));
	uint8_t *to = data;
	int i = 0;
	for (; i + 3 <= size; i += 3) {
		const uint32_t w = (static_cast<uint32_t>(from[i]) << 16) | (static_cast<uint32_t>(from[i + 1]) << 8) | from[i + 2];
		*to++ = static_cast<uint8_t>(alphabet[(w >> 18) & 63]);
		*to++ = static_cast<uint8_t>(alphabet[(w >> 12) & 63]);
		*to++ = static_cast<uint8_t>(alphabet[(w >> 6) & 63]);
		*to++ = static_cast<uint8_t>(alphabet[w & 63]);
	}
	// One or two bytes remain. The single byte 0x41 becomes 0x410000, whose top two sextets are
	// both 16, giving "QQ==".
	const int rest = size - i;
	if (rest > 0) {
		uint32_t w = static_cast<uint32_t>(from[i]) << 16;
		if (rest == 2) {
			w |= static_cast<uint32_t>(from[i + 1]) << 8;
		}
		*to++ = static_cast<uint8_t>(alphabet[(w >> 18) & 63]);
		*to++ = static_cast<uint8_t>(alphabet[(w >> 12) & 63]);
		*to++ = rest == 2 ? static_cast<uint8_t>(alphabet[(w >> 6) & 63]) : '=';
		*to++ = '=';
	}
	*to = '\0';
	len = static_cast<int>(to - data) + 1;
}

// The destination must have room for DecodeLength() bytes, as nothing here checks its size.
int axBase64::Decode(uint8_t *to) const {
	if (!data) {
		return 0;
	}
	uint8_t *out = to;
	uint32_t w = 0;
	int n = 0;
	// Decoding ends at the first '=' or the terminator. Spaces and newlines are skipped; other
	// bytes outside the alphabet count as a sextet of 0.
	for (const uint8_t *p = data; *p && *p != '='; p++) {
		if (*p == ' ' || *p == '\n') {
			continue;
		}
		w = (w << 6) | decodeTable.sextet[*p];
		if (++n == 4) {
			*out++ = static_cast<uint8_t>(w >> 16);
			*out++ = static_cast<uint8_t>(w >> 8);
			*out++ = static_cast<uint8_t>(w);
			w = 0;
			n = 0;
		}
	}
	// A final group of two sextets makes one byte, of three two bytes.
	if (n == 2) {
		*out++ = static_cast<uint8_t>(w >> 4);
	} else if (n == 3) {
		*out++ = static_cast<uint8_t>(w >> 10);
		*out++ = static_cast<uint8_t>(w >> 2);
	}
	return static_cast<int>(out - to);
}

void axBase64::Decode(axStr &dest) const {
	// The additional byte takes the terminator and keeps the buffer non-empty when there is
	// nothing to decode.
	std::vector<uint8_t> bytes(static_cast<size_t>(DecodeLength()) + 1);
	bytes[static_cast<size_t>(Decode(bytes.data()))] = 0;
	dest = reinterpret_cast<const char *>(bytes.data());
}

void axBase64::Decode(axFile *dest) const {
	std::vector<uint8_t> bytes(static_cast<size_t>(DecodeLength()) + 1);
	// The count is passed on explicitly, so zero bytes in the decoded data reach the file too.
	const int n = Decode(bytes.data());
	dest->Write(bytes.data(), n);
}
