// The square-root seed table and the float bit conversions of axMath.
#include "lib/math/Math.h"

#include "lib/core/Lib.h"

uint32_t axMath::invSqrtTable[512];
uint64_t axMath::invSqrtSeeds[512];
bool axMath::initialized = false;

void axMath::Init() {
	for (uint32_t i = 0; i < 512; i++) {
		// i < 256 covers [0.5, 1), i >= 256 covers [1, 2).
		const float x = FloatFromBits(0x3F000000u | (i << 15));
		const float y = 1.0f / std::sqrt(x);
		invSqrtTable[i] = (FloatBits(y) + 0x2000) & 0x007F8000;
	}
	// 1/sqrt(1) is exactly 1.0, whose mantissa bits are zero; paired with the
	// seed exponent below it that would give 0.5, so take the largest
	// mantissa under that exponent instead.
	invSqrtTable[256] = 0x007F8000;
	for (int i = 0; i < 512; i++) {
		invSqrtSeeds[i] = static_cast<uint64_t>(invSqrtTable[i]) << 29;
	}
	initialized = true;
}

namespace {

// The field's widths must fit the 32-bit result and a float's own exponent
// and mantissa; anything else would shift out of range or build exponents a
// float cannot hold.
void CheckBitWidths(const char *function, int exponentBits, int mantissaBits) {
	if (exponentBits < 1 || exponentBits > 8 || mantissaBits < 0 || mantissaBits > 23) {
		axLib::Error("axMath::%s: invalid field of %d exponent and %d mantissa bits", function, exponentBits,
					 mantissaBits);
	}
}

}

int axMath::FloatToBits(float value, int exponentBits, int mantissaBits) {
	CheckBitWidths("FloatToBits", exponentBits, mantissaBits);
	const uint32_t exponentMask = (1u << (exponentBits - 1)) - 1;
	const uint32_t mantissaMask = (1u << mantissaBits) - 1;
	const uint32_t maxBits = (exponentMask << mantissaBits) | mantissaMask;
	const uint32_t minBits = (((1u << exponentBits) - 2) << mantissaBits) | 1;
	const uint32_t signBit = 1u << (exponentBits + mantissaBits);
	const float maxValue = BitsToFloat(static_cast<int>(maxBits), exponentBits, mantissaBits);
	const float minValue = BitsToFloat(static_cast<int>(minBits), exponentBits, mantissaBits);

	if (value >= 0.0f) {
		if (value >= maxValue) {
			return static_cast<int>(maxBits);
		}
		if (value <= minValue) {
			return static_cast<int>(minBits);
		}
	} else {
		if (value <= -maxValue) {
			return static_cast<int>(maxBits | signBit);
		}
		if (value >= -minValue) {
			return static_cast<int>(minBits | signBit);
		}
	}

	const uint32_t bits = FloatBits(value);
	const int exponent = static_cast<int>((bits >> 23) & 0xFF) - 127;
	const uint32_t magnitude = static_cast<uint32_t>(exponent < 0 ? -exponent : exponent) & exponentMask;
	const uint32_t exponentField = ((exponent < 0 ? 1u : 0u) << (exponentBits - 1)) | magnitude;
	return static_cast<int>(((bits >> 31) << (exponentBits + mantissaBits)) | (exponentField << mantissaBits) |
							((bits & 0x7FFFFF) >> (23 - mantissaBits)));
}

float axMath::BitsToFloat(int bits, int exponentBits, int mantissaBits) {
	CheckBitWidths("BitsToFloat", exponentBits, mantissaBits);
	const uint32_t field = static_cast<uint32_t>(bits);
	const uint32_t exponentMask = (1u << (exponentBits - 1)) - 1;
	const uint32_t mantissaMask = (1u << mantissaBits) - 1;
	int exponent = static_cast<int>((field >> mantissaBits) & exponentMask);
	if ((field >> (exponentBits + mantissaBits - 1)) & 1) {
		exponent = -exponent;
	}
	const uint32_t sign = (field >> (exponentBits + mantissaBits)) & 1;
	const uint32_t mantissa = field & mantissaMask;
	return FloatFromBits((sign << 31) | (mantissa << (23 - mantissaBits)) |
						 (static_cast<uint32_t>(exponent + 127) << 23));
}
