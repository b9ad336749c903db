// axMath, the engine's scalar math.
#ifndef VORN3_LIB_MATH_MATH_H
#define VORN3_LIB_MATH_MATH_H

#include <cmath>
#include <cstdint>
#include <cstring>

// The engine's scalar math: float constants, the table-seeded square roots
// every vector length and normalisation goes through, fast polynomial
// approximations (the members ending in 16), thin wrappers of the float
// library, angle wrapping and a packer of floats into small bit fields.
// Trigonometric members take and give radians. axMath::Init must fill the
// seed table before the first square root is taken.
class axMath {
public:
	static constexpr float PI = 3.14159265358979323846f;
	static constexpr float TWO_PI = 2.0f * PI;
	static constexpr float HALF_PI = 0.5f * PI;
	static constexpr float QUARTER_PI = 0.25f * PI;
	static constexpr float E = 2.71828182845904523536f;
	static constexpr float SQRT_TWO = 1.41421356237309504880f;
	static constexpr float SQRT_THREE = 1.73205080756887729352f;
	static constexpr float SQRT_HALF = 0.70710678118654752440f;
	static constexpr float SQRT_THIRD = 0.57735026918962576450f;
	static constexpr float DEG2RAD = PI / 180.0f;
	static constexpr float RAD2DEG = 180.0f / PI;
	static constexpr float SEC2MS = 1000.0f;
	static constexpr float MS2SEC = 0.001f;
	// A large finite number, not the IEEE infinity: cleared bounds and
	// searches that found nothing yet start from it.
	static constexpr float INFINITY_VALUE = 1e30f;
	static constexpr float FLOAT_EPSILON = 1.192092896e-07f;

	// Seeds of InvSqrt: eight mantissa bits in their float position, indexed
	// by the lowest exponent bit and the eight highest mantissa bits.
	static uint32_t invSqrtTable[512];
	// The same seeds in a double's mantissa position: InvSqrt builds its
	// seed as the double its steps take, without a conversion on the way.
	static uint64_t invSqrtSeeds[512];
	static bool initialized;

	static void Init();

	// The float's bits and back, through memcpy.
	static uint32_t FloatBits(float f) {
		uint32_t bits;
		std::memcpy(&bits, &f, sizeof(bits));
		return bits;
	}
	static float FloatFromBits(uint32_t bits) {
		float f;
		std::memcpy(&f, &bits, sizeof(f));
		return f;
	}
	static bool FloatSignBitSet(float f) { return (FloatBits(f) >> 31) != 0; }

	// 1/sqrt(x) from the table seed and two Newton steps in double precision.
	static float InvSqrt(float x) { return static_cast<float>(InvSqrtSteps(x, 2)); }
	static float InvSqrt16(float x) { return static_cast<float>(InvSqrtSteps(x, 1)); }
	static float InvSqrt64(float x) { return static_cast<float>(InvSqrtSteps(x, 3)); }
	// Square roots as x times the reciprocal; 0 gives 0, the seed being finite.
	static float Sqrt(float x) { return x * InvSqrt(x); }
	static float Sqrt16(float x) { return x * InvSqrt16(x); }
	static float Sqrt64(float x) { return static_cast<float>(x * InvSqrtSteps(x, 3)); }
	// The integer bit trick with one single-precision Newton step.
	static float RSqrt(float x) {
		const int32_t i = 0x5F3759DF - (static_cast<int32_t>(FloatBits(x)) >> 1);
		const float y = FloatFromBits(static_cast<uint32_t>(i));
		return y * (1.5f - (0.5f * x * y) * y);
	}

	// Truncation toward zero that stays defined for every float: held to
	// the 32-bit range, 0 for a NaN.
	static int32_t TruncateToInt(float f) {
		if (std::isnan(f)) {
			return 0;
		}
		if (f >= 2147483648.0f) {
			return INT32_MAX;
		}
		if (f <= -2147483648.0f) {
			return INT32_MIN;
		}
		return static_cast<int32_t>(f);
	}

	static float Sin(float a) { return std::sin(a); }
	static float Cos(float a) { return std::cos(a); }
	static void SinCos(float a, float &s, float &c) {
		s = std::sin(a);
		c = std::cos(a);
	}
	static float Tan(float a) { return std::tan(a); }
	static float ASin(float a) {
		if (a <= -1.0f) {
			return -HALF_PI;
		}
		if (a >= 1.0f) {
			return HALF_PI;
		}
		return std::asin(a);
	}
	static float ACos(float a) {
		if (a <= -1.0f) {
			return PI;
		}
		if (a >= 1.0f) {
			return 0.0f;
		}
		return std::acos(a);
	}
	static float ATan(float a) { return std::atan(a); }
	static float Exp(float f) { return std::exp(f); }
	static float Log(float f) { return std::log(f); }
	static float Pow(float x, float y) { return std::pow(x, y); }
	static float Fabs(float f) { return std::fabs(f); }

	static float Sin16(float a) {
		float d;
		a = ReduceSinCos(a, d);
		return SinKernel(a);
	}
	static float Cos16(float a) {
		float d;
		a = ReduceSinCos(a, d);
		return d * CosKernel(a);
	}
	static void SinCos16(float a, float &s, float &c) {
		float d;
		a = ReduceSinCos(a, d);
		s = SinKernel(a);
		c = d * CosKernel(a);
	}
	static float Tan16(float a) {
		if (a < 0.0f || a >= PI) {
			a -= std::floor(a / PI) * PI;
		}
		bool reciprocal;
		if (a <= QUARTER_PI) {
			reciprocal = false;
		} else if (a <= HALF_PI + QUARTER_PI) {
			a = HALF_PI - a;
			reciprocal = true;
		} else {
			a = a - PI;
			reciprocal = false;
		}
		const float s = a * a;
		float t = 0.009516809f;
		t = t * s + 0.002900525f;
		t = t * s + 0.02456509f;
		t = t * s + 0.05337406f;
		t = t * s + 0.1333924f;
		t = t * s + 0.3333314f;
		t = a * (t * s + 1.0f);
		return reciprocal ? 1.0f / t : t;
	}
	static float ASin16(float a) {
		if (FloatSignBitSet(a)) {
			if (a <= -1.0f) {
				return -HALF_PI;
			}
			a = std::fabs(a);
			return std::sqrt(1.0f - a) * ArcPoly(a) - HALF_PI;
		}
		if (a >= 1.0f) {
			return HALF_PI;
		}
		return HALF_PI - std::sqrt(1.0f - a) * ArcPoly(a);
	}
	static float ACos16(float a) {
		if (FloatSignBitSet(a)) {
			if (a <= -1.0f) {
				return PI;
			}
			a = std::fabs(a);
			return PI - std::sqrt(1.0f - a) * ArcPoly(a);
		}
		if (a >= 1.0f) {
			return 0.0f;
		}
		return std::sqrt(1.0f - a) * ArcPoly(a);
	}
	static float ATan16(float a) { return ATan16(a, 1.0f); }
	// atan(y / x) without the quadrant correction of atan2.
	static float ATan16(float y, float x) {
		if (std::fabs(y) > std::fabs(x)) {
			const float a = x / y;
			const float r = -(a * ATanPoly(a * a));
			return FloatSignBitSet(a) ? r - HALF_PI : r + HALF_PI;
		}
		const float a = y / x;
		return a * ATanPoly(a * a);
	}
	static float Exp16(float f) { return Exp2Kernel(f * 1.442695f); }
	static float Log16(float f) {
		const uint32_t bits = FloatBits(f);
		const int exponent = static_cast<int>((bits >> 23) & 0xFF);
		const float m = FloatFromBits((bits & ~(0xFFu << 23)) | (126u << 23)) * SQRT_TWO;
		const float z = (m - 1.0f) / (m + 1.0f);
		const float s = z * z;
		return z * (2.0f + s * (0.6666666f + s * (0.40000597f + s * (0.28525382f + s * 0.23762456f)))) +
			   (static_cast<float>(exponent - 127) + 0.5f) * 0.6931472f;
	}
	static float Pow16(float x, float y) { return Exp2Kernel(y * Log16(x) * 1.442695f); }

	// Degrees into [0, 360) and (-180, 180].
	static float AngleNormalize360(float angle) {
		if (angle >= 360.0f || angle < 0.0f) {
			angle -= std::floor(angle * (1.0f / 360.0f)) * 360.0f;
		}
		if (angle >= 360.0f) {
			angle -= 360.0f;
		}
		if (angle < 0.0f) {
			angle += 360.0f;
		}
		return angle;
	}
	static float AngleNormalize180(float angle) {
		angle = AngleNormalize360(angle);
		if (angle > 180.0f) {
			angle -= 360.0f;
		}
		return angle;
	}

	// A float in a field of 1 + exponentBits + mantissaBits bits: mantissa
	// truncated, exponent magnitude and sign, value sign. Out-of-range values
	// clamp to the largest or smallest code; there is no code for zero. The
	// widths must describe a field that fits 32 bits and a float's exponent
	// and mantissa (1 to 8 exponent bits, 0 to 23 mantissa bits); others are
	// refused with an error.
	static int FloatToBits(float value, int exponentBits, int mantissaBits);
	static float BitsToFloat(int bits, int exponentBits, int mantissaBits);

private:
	static double InvSqrtSteps(float x, int steps) {
		const uint32_t bits = FloatBits(x);
		const uint64_t exponent = (bits >> 23) & 0xFF;
		// The float seed's exponent, (380 - exponent) / 2, always a normal
		// float's, rebiased for a double: the same value to the bit.
		const uint64_t seed = ((((380 - exponent) >> 1) + 896) << 52) | invSqrtSeeds[(bits >> 15) & 0x1FF];
		const double h = 0.5f * x;
		double y;
		std::memcpy(&y, &seed, sizeof(y));
		for (int i = 0; i < steps; i++) {
			y = y * (1.5 - h * y * y);
		}
		return y;
	}

	// Brings a into [-HALF_PI, HALF_PI] with the sign d of the cosine there.
	static float ReduceSinCos(float a, float &d) {
		if (a < 0.0f || a >= TWO_PI) {
			a -= std::floor(a / TWO_PI) * TWO_PI;
		}
		if (a <= HALF_PI) {
			d = 1.0f;
		} else if (a <= PI + HALF_PI) {
			a = PI - a;
			d = -1.0f;
		} else {
			a = a - TWO_PI;
			d = 1.0f;
		}
		return a;
	}
	static float SinKernel(float a) {
		const float s = a * a;
		float p = -2.39e-08f;
		p = p * s + 2.7526e-06f;
		p = p * s - 0.000198409f;
		p = p * s + 0.008333332f;
		p = p * s - 0.16666667f;
		return a * (p * s + 1.0f);
	}
	static float CosKernel(float a) {
		const float s = a * a;
		float p = -2.605e-07f;
		p = p * s + 2.47609e-05f;
		p = p * s - 0.0013888397f;
		p = p * s + 0.04166664f;
		p = p * s - 0.5f;
		return p * s + 1.0f;
	}
	static float ArcPoly(float a) { return ((-0.0187293f * a + 0.074261f) * a - 0.2121144f) * a + 1.5707288f; }
	static float ATanPoly(float s) {
		float p = 0.0028662258f;
		p = p * s - 0.016165737f;
		p = p * s + 0.042909615f;
		p = p * s - 0.07528964f;
		p = p * s + 0.10656264f;
		p = p * s - 0.142089f;
		p = p * s + 0.19993551f;
		p = p * s - 0.33333147f;
		return p * s + 1.0f;
	}
	// 2 to the power f: the integer part from the float's bits scales a
	// rational kernel of the fraction. Magnitudes of 2^24 and more are clamped
	// (NaN to the largest magnitude) so the shift that takes the integer part
	// never goes negative; results beyond the float range are not meaningful
	// either way.
	static float Exp2Kernel(float f) {
		const float largest = 16777215.0f;
		if (!(std::fabs(f) <= largest)) {
			f = std::copysign(largest, f);
		}
		const uint32_t bits = FloatBits(f);
		const int exponent = static_cast<int>((bits >> 23) & 0xFF);
		int32_t n = 0;
		if (exponent >= 127) {
			n = static_cast<int32_t>(((bits & 0x7FFFFF) | 0x800000) >> (150 - exponent));
		}
		if (f < 0.0f) {
			n = ~n;
		}
		float p = FloatFromBits(static_cast<uint32_t>(n + 127) << 23);
		float g = f - static_cast<float>(n);
		if (g >= 0.5f) {
			g -= 0.5f;
			p *= SQRT_TWO;
		}
		const float s = g * g;
		const float a = 0.057690073f * s + 7.215289f;
		const float b = s + 20.818924f;
		return p * (b + g * a) / (b - g * a);
	}
};

#endif
