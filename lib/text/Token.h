// axToken, one token with its kind, subtype and flags.
#ifndef VORN3_LIB_TEXT_TOKEN_H
#define VORN3_LIB_TEXT_TOKEN_H

#include <cstdint>

#include "lib/core/Str.h"

// Token kinds.
const int TOKEN_STRING = 1;
const int TOKEN_LITERAL = 2;
const int TOKEN_NUMBER = 3;
const int TOKEN_NAME = 4;
const int TOKEN_PUNCTUATION = 5;

// Number subtype bits.
const int NUMBER_INTEGER = 0x1;
const int NUMBER_DECIMAL = 0x2;
const int NUMBER_HEX = 0x4;
const int NUMBER_OCTAL = 0x8;
const int NUMBER_BINARY = 0x10;
const int NUMBER_LONG = 0x20;
const int NUMBER_UNSIGNED = 0x40;
const int NUMBER_FLOAT = 0x80;
const int NUMBER_SINGLE = 0x100;
const int NUMBER_DOUBLE = 0x200;
const int NUMBER_EXTENDED = 0x400;
const int NUMBER_INFINITE = 0x800;
const int NUMBER_INDEFINITE = 0x1000;
const int NUMBER_NAN = 0x2000;
const int NUMBER_IP_ADDRESS = 0x4000;
const int NUMBER_IP_PORT = 0x8000;
const int NUMBER_VALUES_VALID = 0x10000;

// Token flags set by the preprocessing parser: a define's own name inside
// its body, which is never expanded.
const int TOKEN_RECURSIVE = 0x1;

// One token: its text (the string itself), kind, subtype, where it stood,
// and for numbers an integer and a float value computed on first use.
class axToken : public axStr {
public:
	axToken() = default;
	axToken(const axToken &other) = default;
	axToken &operator=(const axToken &other) = default;
	axToken &operator=(const char *text) {
		axStr::operator=(text);
		return *this;
	}

	int type = 0;
	int subtype = 0;
	int line = 0;
	int linesCrossed = 0;
	int flags = 0;

	// Appends exactly n bytes of source text.
	void AppendText(const char *text, int n) { AppendBytes(text, n); }

	// The values of a number token, computed on first use; 0 for any other kind.
	uint32_t UnsignedIntValue() {
		if (type != TOKEN_NUMBER) {
			return 0;
		}
		if (!(subtype & NUMBER_VALUES_VALID)) {
			NumberValue();
		}
		return intValue;
	}
	int IntValue() { return static_cast<int>(UnsignedIntValue()); }
	double FloatValue() {
		if (type != TOKEN_NUMBER) {
			return 0.0;
		}
		if (!(subtype & NUMBER_VALUES_VALID)) {
			NumberValue();
		}
		return floatValue;
	}

	// Computes both values from the text and subtype and marks them valid.
	void NumberValue();
	// Sets both values and marks them valid (the parser's evaluated numbers).
	void SetNumberValues(uint32_t intPart, double floatPart) {
		intValue = intPart;
		floatValue = floatPart;
		subtype |= NUMBER_VALUES_VALID;
	}
	void ForgetWhiteSpace() {
		whiteSpaceStart = nullptr;
		whiteSpaceEnd = nullptr;
		linesCrossed = 0;
	}

	// A double rounded to single precision; beyond the float range it
	// becomes the infinity of its sign.
	static float RoundToFloat(double value);
	// A non-negative double truncated toward zero into 32 unsigned bits:
	// 0xFFFFFFFF at or above 2^32, 0 for a NaN or a negative value.
	static uint32_t TruncateToUnsigned(double value);

	// Words of the expectation messages: a kind as "string" ... "punctuation"
	// ("unknown type" for any other value), and the number bits asked for.
	static const char *TypeName(int type);
	static void DescribeNumberSubtype(int subtype, axStr &out);

	uint32_t intValue = 0;
	double floatValue = 0.0;
	const char *whiteSpaceStart = nullptr;
	const char *whiteSpaceEnd = nullptr;
	// Link with which the preprocessing parser chains tokens.
	axToken *next = nullptr;
	// How many macro expansions produced this token; the parser bounds it so
	// that mutually recursive defines end.
	int expansionDepth = 0;
};

#endif
