// axStr's storage and the basics: construction, growth, appending,
// inserting, case changes and the comparisons with and without case.
#include "lib/core/Str.h"

#include <cstdint>
#include <cstring>

#include "lib/core/StrChars.h"

namespace {

using axStrChars::Byte;
using axStrChars::FoldPath;
using axStrChars::IsAsciiUpper;
using axStrChars::IsSeparator;
using axStrChars::LowerAscii;

// The sign of d as -1, 0 or 1.
inline int Sign(int d) { return (d > 0) - (d < 0); }

// The Latin-1 letters count as well: 0xC0 to 0xDF upper, 0xE0 to 0xFF lower.
inline bool IsUpperLatin1(int c) { return IsAsciiUpper(c) || (c >= 0xC0 && c <= 0xDF); }
inline bool IsLowerLatin1(int c) { return (c >= 'a' && c <= 'z') || c >= 0xE0; }

// Case-blind compare of at most n characters (n < 0: no limit), optionally
// skipping colour escapes in both texts before each pair. Folding only 'A'
// to 'Z' before subtracting is the same as adding 32 to the difference for
// an upper-case first character and taking 32 off it for an upper-case
// second one.
int CompareNoCaseLimited(const char *a, const char *b, int n, bool skipColors) {
	for (;;) {
		if (n >= 0 && n-- == 0) {
			return 0;
		}
		if (skipColors) {
			while (axStr::IsColor(a)) {
				a += 2;
			}
			while (axStr::IsColor(b)) {
				b += 2;
			}
		}
		const int c1 = Byte(a++);
		const int d = LowerAscii(c1) - LowerAscii(Byte(b++));
		if (d != 0) {
			return Sign(d);
		}
		if (c1 == 0) {
			return 0;
		}
	}
}

int ComparePathLimited(const char *a, const char *b, int n) {
	for (;;) {
		if (n >= 0 && n-- == 0) {
			return 0;
		}
		int c1 = Byte(a++);
		int c2 = Byte(b++);
		const int d = FoldPath(c1) - FoldPath(c2);
		if (d != 0) {
			// The texts differ here: whichever still has a folder to go sorts first.
			while (c1 != 0 && !IsSeparator(c1)) {
				c1 = Byte(a++);
			}
			while (c2 != 0 && !IsSeparator(c2)) {
				c2 = Byte(b++);
			}
			if (IsSeparator(c1) && !IsSeparator(c2)) {
				return -1;
			}
			if (IsSeparator(c2) && !IsSeparator(c1)) {
				return 1;
			}
			return Sign(d);
		}
		if (c1 == 0) {
			return 0;
		}
	}
}

}

// ---------------------------------------------------------------------------
// Storage and assignment
// ---------------------------------------------------------------------------

axStr::axStr() {
	Init();
}

axStr::axStr(const char *text) {
	Init();
	*this = text;
}

axStr::axStr(const axStr &other) {
	Init();
	*this = other;
}

axStr::axStr(axStr &&other) noexcept {
	Init();
	Take(other);
}

axStr::~axStr() {
	FreeData();
}

// Takes the other's text, its heap block when it has one; the other is left empty.
void axStr::Take(axStr &other) {
	if (other.data == other.baseBuffer) {
		*this = other;
	} else {
		FreeData();
		data = other.data;
		len = other.len;
		alloced = other.alloced;
		other.Init();
	}
	other.Empty();
}

axStr &axStr::operator=(axStr &&other) noexcept {
	if (this != &other) {
		Take(other);
	}
	return *this;
}

void axStr::ReAllocate(int amount, bool keepOld) {
	const int newSize = (amount + ALLOC_GRANULARITY - 1) / ALLOC_GRANULARITY * ALLOC_GRANULARITY;
	char *block = new char[newSize];
	if (keepOld && data) {
		data[len] = '\0';
		std::memcpy(block, data, static_cast<size_t>(len) + 1);
	} else {
		block[0] = '\0';
	}
	if (data != baseBuffer) {
		delete[] data;
	}
	data = block;
	alloced = newSize;
}

void axStr::FreeData() {
	if (data != baseBuffer) {
		delete[] data;
		Init();
	}
}

axStr &axStr::operator=(const char *text) {
	if (!text) {
		EnsureAlloced(1, false);
		data[0] = '\0';
		len = 0;
		return *this;
	}
	if (text == data) {
		return *this;
	}
	if (text > data && text <= data + len) {
		// A tail of our own text: move it to the front, no allocation.
		const int shift = static_cast<int>(text - data);
		std::memmove(data, text, static_cast<size_t>(len - shift) + 1);
		len -= shift;
		return *this;
	}
	const int l = static_cast<int>(std::strlen(text));
	EnsureAlloced(l + 1, false);
	std::memcpy(data, text, static_cast<size_t>(l) + 1);
	len = l;
	return *this;
}

axStr &axStr::operator=(const axStr &other) {
	if (this != &other) {
		EnsureAlloced(other.len + 1, false);
		std::memcpy(data, other.data, static_cast<size_t>(other.len));
		data[other.len] = '\0';
		len = other.len;
	}
	return *this;
}

// ---------------------------------------------------------------------------
// Editing
// ---------------------------------------------------------------------------

void axStr::Empty() {
	len = 0;
	data[0] = '\0';
}

void axStr::Append(char c) {
	EnsureAlloced(len + 2);
	data[len++] = c;
	data[len] = '\0';
}

void axStr::Append(const axStr &text) {
	AppendBytes(text.data, text.len);
}

void axStr::Append(const char *text) {
	if (text) {
		AppendBytes(text, static_cast<int>(std::strlen(text)));
	}
}

void axStr::Append(const char *text, int count) {
	if (text && count > 0) {
		AppendBytes(text, static_cast<int>(strnlen(text, static_cast<size_t>(count))));
	}
}

void axStr::AppendBytes(const char *text, int n) {
	const int newLen = len + n;
	if (newLen + 1 > alloced) {
		// The text may be part of our own buffer, which growing replaces.
		if (Owns(text)) {
			const ptrdiff_t offset = text - data;
			ReAllocate(newLen + 1, true);
			text = data + offset;
		} else {
			ReAllocate(newLen + 1, true);
		}
	}
	std::memmove(data + len, text, static_cast<size_t>(n));
	len = newLen;
	data[len] = '\0';
}

void axStr::Insert(char c, int index) {
	const char text[2] = { c, '\0' };
	if (c != '\0') {
		Insert(text, index);
	}
}

void axStr::Insert(const char *text, int index) {
	if (!text) {
		return;
	}
	if (Owns(text)) {
		const axStr copy(text);
		Insert(copy.data, index);
		return;
	}
	const int n = static_cast<int>(std::strlen(text));
	if (index < 0) {
		index = 0;
	} else if (index > len) {
		index = len;
	}
	EnsureAlloced(len + n + 1);
	std::memmove(data + index + n, data + index, static_cast<size_t>(len - index) + 1);
	std::memcpy(data + index, text, static_cast<size_t>(n));
	len += n;
}

void axStr::CapLength(int count) {
	if (count < 0) {
		count = 0;
	}
	if (len > count) {
		data[count] = '\0';
		len = count;
	}
}

void axStr::ToLower() {
	for (int i = 0; i < len; i++) {
		const int c = Byte(data + i);
		if (IsUpperLatin1(c)) {
			data[i] = static_cast<char>(c + 32);
		}
	}
}

void axStr::ToUpper() {
	for (int i = 0; i < len; i++) {
		const int c = Byte(data + i);
		if (IsLowerLatin1(c)) {
			data[i] = static_cast<char>(c - 32);
		}
	}
}

axStr operator+(const axStr &a, const axStr &b) {
	axStr result(a);
	result.Append(b);
	return result;
}

axStr operator+(const axStr &a, const char *b) {
	axStr result(a);
	result.Append(b);
	return result;
}

axStr operator+(const char *a, const axStr &b) {
	axStr result(a);
	result.Append(b);
	return result;
}

// ---------------------------------------------------------------------------
// Comparisons and character classes
// ---------------------------------------------------------------------------

// The C library compares as unsigned bytes too, and does it a word at a time.
int axStr::Compare(const char *a, const char *b) {
	return Sign(std::strcmp(a, b));
}

int axStr::CompareN(const char *a, const char *b, int n) {
	return n <= 0 ? 0 : Sign(std::strncmp(a, b, static_cast<size_t>(n)));
}

int axStr::CompareNoCase(const char *a, const char *b) {
	return CompareNoCaseLimited(a, b, -1, false);
}

int axStr::CompareNoCaseN(const char *a, const char *b, int n) {
	return n <= 0 ? 0 : CompareNoCaseLimited(a, b, n, false);
}

int axStr::CompareNoCaseNoColor(const char *a, const char *b) {
	return CompareNoCaseLimited(a, b, -1, true);
}

int axStr::ComparePath(const char *a, const char *b) {
	return ComparePathLimited(a, b, -1);
}

int axStr::ComparePathN(const char *a, const char *b, int n) {
	return n <= 0 ? 0 : ComparePathLimited(a, b, n);
}

bool axStr::HasLower(const char *text) {
	for (; text && *text; text++) {
		if (IsLowerLatin1(Byte(text))) {
			return true;
		}
	}
	return false;
}

bool axStr::HasUpper(const char *text) {
	for (; text && *text; text++) {
		if (IsUpperLatin1(Byte(text))) {
			return true;
		}
	}
	return false;
}

// ---------------------------------------------------------------------------
// Colour escapes
// ---------------------------------------------------------------------------

int axStr::LengthWithoutColors(const char *text) {
	int count = 0;
	while (text && *text) {
		if (IsColor(text)) {
			text += 2;
		} else {
			text++;
			count++;
		}
	}
	return count;
}

void axStr::RemoveColors(char *text) {
	if (!text) {
		return;
	}
	char *out = text;
	while (*text) {
		if (IsColor(text)) {
			text += 2;
		} else {
			*out++ = *text++;
		}
	}
	*out = '\0';
}

// ---------------------------------------------------------------------------
// Hashes
// ---------------------------------------------------------------------------

// Measuring the text first lets the sum run without a test per byte.
int axStr::Hash(const char *text) {
	const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text);
	const uint32_t length = static_cast<uint32_t>(std::strlen(text));
	uint32_t hash = 0;
	for (uint32_t i = 0; i < length; i++) {
		hash += static_cast<uint32_t>(bytes[i]) * (i + 119);
	}
	return static_cast<int>(hash);
}

int axStr::SpreadHash(const char *text, bool caseSensitive) {
	uint32_t hash = 2166136261u;
	for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; p++) {
		const uint32_t c = *p;
		hash = (hash ^ (!caseSensitive && c - 'A' < 26u ? c + ('a' - 'A') : c)) * 16777619u;
	}
	// The low bits choose the bucket: fold the high ones into them.
	return static_cast<int>(hash ^ (hash >> 15));
}

int axStr::IHash(const char *text) {
	const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text);
	const uint32_t length = static_cast<uint32_t>(std::strlen(text));
	uint32_t hash = 0;
	for (uint32_t i = 0; i < length; i++) {
		const uint32_t c = bytes[i];
		hash += (c - 'A' < 26u ? c + ('a' - 'A') : c) * (i + 119);
	}
	return static_cast<int>(hash);
}

void Str_ShowMemoryUsage_f(const axCmdArgs &) {}
