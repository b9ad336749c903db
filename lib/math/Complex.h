// axComplex, the complex number of the polynomial root finder.
#ifndef VORN3_LIB_MATH_COMPLEX_H
#define VORN3_LIB_MATH_COMPLEX_H

#include "lib/math/Math.h"

// A single-precision complex number, the working value of the polynomial
// root finder. Quotients use the scaled rule, which keeps the intermediate
// products in range.
class axComplex {
public:
	float r;
	float i;

	axComplex() = default;
	constexpr axComplex(float r, float i) : r(r), i(i) {}

	void Set(float real, float imaginary) {
		r = real;
		i = imaginary;
	}
	void Zero() { r = i = 0.0f; }

	axComplex operator-() const { return axComplex(-r, -i); }
	axComplex operator+(const axComplex &a) const { return axComplex(r + a.r, i + a.i); }
	axComplex operator-(const axComplex &a) const { return axComplex(r - a.r, i - a.i); }
	axComplex operator*(const axComplex &a) const { return axComplex(r * a.r - i * a.i, i * a.r + r * a.i); }
	axComplex operator*(float a) const { return axComplex(r * a, i * a); }
	axComplex operator/(const axComplex &a) const {
		if (std::fabs(a.r) >= std::fabs(a.i)) {
			const float q = a.i / a.r;
			const float den = a.r + q * a.i;
			return axComplex((r + q * i) / den, (i - q * r) / den);
		}
		const float q = a.r / a.i;
		const float den = a.i + q * a.r;
		return axComplex((q * r + i) / den, (q * i - r) / den);
	}
	friend axComplex operator*(float a, const axComplex &b) { return b * a; }
	// A real numerator over a complex divisor, by the same rule.
	friend axComplex operator/(float a, const axComplex &b) { return axComplex(a, 0.0f) / b; }

	bool operator==(const axComplex &a) const { return r == a.r && i == a.i; }
	bool operator!=(const axComplex &a) const { return !(*this == a); }

	// The magnitude, scaled by the larger part.
	float Abs() const {
		if (r == 0.0f) {
			return std::fabs(i);
		}
		if (i == 0.0f) {
			return std::fabs(r);
		}
		float x = std::fabs(r);
		float y = std::fabs(i);
		if (y > x) {
			const float t = x;
			x = y;
			y = t;
		}
		const float ratio = y / x;
		return x * axMath::Sqrt(1.0f + ratio * ratio);
	}
	// The principal square root.
	axComplex Sqrt() const {
		if (r == 0.0f && i == 0.0f) {
			return axComplex(0.0f, 0.0f);
		}
		const float x = std::fabs(r);
		const float y = std::fabs(i);
		float w;
		if (x >= y) {
			const float ratio = y / x;
			w = axMath::Sqrt(x) * axMath::Sqrt(0.5f * (1.0f + axMath::Sqrt(1.0f + ratio * ratio)));
		} else {
			const float ratio = x / y;
			w = axMath::Sqrt(y) * axMath::Sqrt(0.5f * (ratio + axMath::Sqrt(1.0f + ratio * ratio)));
		}
		if (r >= 0.0f) {
			return axComplex(w, i / (2.0f * w));
		}
		const float imaginary = i >= 0.0f ? w : -w;
		return axComplex(i / (2.0f * imaginary), imaginary);
	}
};

static_assert(sizeof(axComplex) == 2 * sizeof(float), "axComplex is two floats");

#endif
