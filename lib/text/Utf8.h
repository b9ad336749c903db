// The UTF-8 encoding of a code point.
#ifndef VORN3_LIB_TEXT_UTF8_H
#define VORN3_LIB_TEXT_UTF8_H

#include <cstdint>

namespace axUtf8 {

// The UTF-8 form of a code point below 0x110000, into four bytes at most;
// answers how many.
inline int Encode(uint32_t code, char *bytes) {
	if (code < 0x80) {
		bytes[0] = static_cast<char>(code);
		return 1;
	}
	if (code < 0x800) {
		bytes[0] = static_cast<char>(0xC0 | (code >> 6));
		bytes[1] = static_cast<char>(0x80 | (code & 0x3F));
		return 2;
	}
	if (code < 0x10000) {
		bytes[0] = static_cast<char>(0xE0 | (code >> 12));
		bytes[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
		bytes[2] = static_cast<char>(0x80 | (code & 0x3F));
		return 3;
	}
	bytes[0] = static_cast<char>(0xF0 | (code >> 18));
	bytes[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
	bytes[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
	bytes[3] = static_cast<char>(0x80 | (code & 0x3F));
	return 4;
}

}

#endif
