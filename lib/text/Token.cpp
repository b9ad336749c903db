// A token's number value, its rounding and truncation, and the names of
// token kinds.
#include "lib/text/Token.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Turns the text of a number token into an integer and a double, and supplies the words for
// messages about token kinds. NumberValue picks one conversion by the subtype bits, stores both
// results and sets NUMBER_VALUES_VALID, which the accessors test before computing. The helpers do
// not validate characters; they rely on text that already fits its subtype.
inline int Digit(char c) { return static_cast<unsigned char>(c) - '0'; }

// An exponent this large already makes every scale infinite; counting on
// would only spin.
constexpr int MAX_EXPONENT = 100000;

double FloatFromBits(uint32_t bits) {
	// Copying the bytes reinterprets the bits without breaking the aliasing rules; the return
	// widens the float to double.
	float f;
	std::memcpy(&f, &bits, sizeof(f));
	return f;
}

// The decimal text of a float: digits, an optional point and digits, an
// optional 'e' with a sign and digits, each step in double precision.
double DecimalFloat(const char *p) {
	// "12.5e-1" runs as 12, then 12 + 5 * 0.1 = 12.5, then 12.5 / 10 = 1.25.
	double value = 0.0;
	while (*p && *p != '.' && *p != 'e') {
		value = value * 10.0 + Digit(*p++);
	}
	if (*p == '.') {
		p++;
		double m = 0.1;
		while (*p && *p != 'e') {
			value += Digit(*p++) * m;
			m *= 0.1;
		}
	}
	if (*p == 'e') {
		p++;
		bool divide = false;
		if (*p == '-') {
			divide = true;
			p++;
		} else if (*p == '+') {
			p++;
		}
		int exponent = 0;
		while (*p) {
			exponent = exponent * 10 + Digit(*p++);
			if (exponent > MAX_EXPONENT || exponent < -MAX_EXPONENT) {
				exponent = MAX_EXPONENT;
				break;
			}
		}
		double scale = 1.0;
		// Stops as soon as the scale is infinite, after some 309 steps, so 1e400 becomes infinity
		// and 1e-400 becomes 0.
		for (int i = 0; i < exponent && scale <= DBL_MAX; i++) {
			scale *= 10.0;
		}
		value = divide ? value / scale : value * scale;
	}
	return value;
}

// Dotted groups, each group's digits scaled up to three places.
uint32_t IpAddressValue(const char *p) {
	uint32_t acc = 0;
	int digits = 0;
	for (;; p++) {
		if (*p >= '0' && *p <= '9') {
			acc = acc * 10 + static_cast<uint32_t>(Digit(*p));
			digits++;
			continue;
		}
		// Padding each group to three places keeps the groups apart in one decimal number: "1.25"
		// gives 100, then 10025, then 100250. The sum wraps modulo 2^32. Any character other than
		// a digit or a dot ends the address.
		acc *= digits == 3 ? 1 : digits == 2 ? 10 : digits == 1 ? 100 : 1000;
		digits = 0;
		if (*p != '.') {
			return acc;
		}
	}
}

// Expects the digits without their prefix: "1F" in base 16 gives 1, then 1 * 16 + 15 = 31. Values
// past 32 bits wrap, so decimal 4294967296 gives 0.
uint32_t Accumulate(const char *p, uint32_t base) {
	uint32_t acc = 0;
	for (; *p; p++) {
		const int c = static_cast<unsigned char>(*p);
		uint32_t digit;
		if (base == 16 && c >= 'a' && c <= 'f') {
			digit = static_cast<uint32_t>(c - 'a' + 10);
		} else if (base == 16 && c >= 'A' && c <= 'F') {
			digit = static_cast<uint32_t>(c - 'A' + 10);
		} else {
			digit = static_cast<uint32_t>(c - '0');
		}
		acc = acc * base + digit;
	}
	return acc;
}

}

float axToken::RoundToFloat(double value) {
	// Converting a double outside the float range is undefined, so both ends are caught before the
	// cast. A NaN fails both tests and stays a NaN.
	if (value > FLT_MAX) {
		return std::numeric_limits<float>::infinity();
	}
	if (value < -FLT_MAX) {
		return -std::numeric_limits<float>::infinity();
	}
	return static_cast<float>(value);
}

uint32_t axToken::TruncateToUnsigned(double value) {
	// Written as a negation so that a NaN, which fails every comparison, also ends here.
	if (!(value >= 0.0)) {
		return 0;
	}
	if (value < 2147483648.0) {
		return static_cast<uint32_t>(value);
	}
	if (value < 4294967296.0) {
		// The upper half is shifted down by 2^31 before the cast and back up after it: 3000000000
		// converts as 852516352 + 2147483648.
		return static_cast<uint32_t>(value - 2147483648.0) + 0x80000000u;
	}
	return 0xFFFFFFFFu;
}

void axToken::NumberValue() {
	intValue = 0;
	floatValue = 0.0;
	const char *p = Text();
	const int len = Length();
	// The float bit is tested first, so it wins over any base bit set beside it. A subtype that
	// matches no branch leaves both values 0.
	if (subtype & NUMBER_FLOAT) {
		if (subtype & NUMBER_INFINITE) {
			floatValue = std::numeric_limits<double>::infinity();
			intValue = 0xFFFFFFFFu;
		} else if (subtype & NUMBER_INDEFINITE) {
			floatValue = FloatFromBits(0xFFC00000u);
		} else if (subtype & NUMBER_NAN) {
			floatValue = FloatFromBits(0x7FC00000u);
		} else {
			floatValue = DecimalFloat(p);
			// The integer goes through single precision first: "16777217.0" keeps that floatValue
			// but gets intValue 16777216.
			intValue = TruncateToUnsigned(RoundToFloat(floatValue));
		}
	} else if (subtype & NUMBER_DECIMAL) {
		intValue = Accumulate(p, 10);
		floatValue = intValue;
	} else if (subtype & NUMBER_IP_ADDRESS) {
		intValue = IpAddressValue(p);
		floatValue = intValue;
	} else if (subtype & NUMBER_OCTAL) {
		// Skips the leading zero, so "017" is read as "17" and gives 15.
		intValue = Accumulate(len > 0 ? p + 1 : p, 8);
		floatValue = intValue;
	} else if (subtype & NUMBER_HEX) {
		// Skips the two prefix characters; a shorter text starts at its terminator and gives 0.
		intValue = Accumulate(len > 1 ? p + 2 : p + len, 16);
		floatValue = intValue;
	} else if (subtype & NUMBER_BINARY) {
		intValue = Accumulate(len > 1 ? p + 2 : p + len, 2);
		floatValue = intValue;
	}
	// From here on the accessors return the stored values, even if the text changes while the bit
	// stays set.
	subtype |= NUMBER_VALUES_VALID;
}

const char *axToken::TypeName(int type) {
	switch (type) {
	case TOKEN_STRING: return "string";
	case TOKEN_LITERAL: return "literal";
	case TOKEN_NUMBER: return "number";
	case TOKEN_NAME: return "name";
	case TOKEN_PUNCTUATION: return "punctuation";
	default: return "unknown type";
	}
}

// The base words replace each other, so only the last one asked stays.
void axToken::DescribeNumberSubtype(int subtype, axStr &out) {
	out.Empty();
	if (subtype & NUMBER_DECIMAL) {
		out = "decimal ";
	}
	if (subtype & NUMBER_HEX) {
		out = "hex ";
	}
	if (subtype & NUMBER_OCTAL) {
		out = "octal ";
	}
	if (subtype & NUMBER_BINARY) {
		out = "binary ";
	}
	// From here words are added, not replaced: hex, unsigned and integer together read "hex
	// unsigned integer".
	if (subtype & NUMBER_UNSIGNED) {
		out += "unsigned ";
	}
	if (subtype & NUMBER_LONG) {
		out += "long ";
	}
	if (subtype & NUMBER_FLOAT) {
		out += "float ";
	}
	if (subtype & NUMBER_INTEGER) {
		out += "integer ";
	}
	// Each word brought its own trailing space, and the last one is removed here.
	out.StripTrailing(' ');
}
