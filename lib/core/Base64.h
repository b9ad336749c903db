// axBase64, a base64 text with its encoder and decoders.
#ifndef VORN3_LIB_CORE_BASE64_H
#define VORN3_LIB_CORE_BASE64_H

#include <cstdint>

#include "lib/core/Str.h"

class axFile;

// A base64 text (the standard alphabet, '=' padding, no line breaks) and
// its conversions to and from bytes.
class axBase64 {
public:
	axBase64() : data(nullptr), len(0), alloced(0) {}
	explicit axBase64(const char *text) : data(nullptr), len(0), alloced(0) { *this = text; }
	~axBase64() { delete[] data; }
	axBase64(const axBase64 &) = delete;
	axBase64 &operator=(const axBase64 &) = delete;
	axBase64 &operator=(const char *text);

	void Encode(const uint8_t *from, int size);
	void Encode(const axStr &src) { Encode(reinterpret_cast<const uint8_t *>(src.Text()), src.Length()); }
	// Enough bytes for what Decode stores.
	int DecodeLength() const { return static_cast<int>(3 * static_cast<int64_t>(len) / 4); }
	// Stores the bytes without a terminator; returns how many.
	int Decode(uint8_t *to) const;
	// The decoded bytes up to the first zero byte.
	void Decode(axStr &dest) const;
	// Writes the decoded bytes to the file in one write.
	void Decode(axFile *dest) const;

	const char *c_str() const { return data ? reinterpret_cast<const char *>(data) : ""; }
	// After Encode the characters and the terminator; after an assignment the text's length.
	int Length() const { return len; }
	int Allocated() const { return alloced; }

private:
	uint8_t *data;
	int32_t len;
	int32_t alloced;

	void EnsureAlloced(int size);
};

#endif
