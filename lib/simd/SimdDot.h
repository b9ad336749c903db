// axSIMD_Dot, the dot product of two float arrays that the processor's Dot
// gives, inline for the loops that take many short ones.
#ifndef VORN3_LIB_SIMD_SIMDDOT_H
#define VORN3_LIB_SIMD_SIMDDOT_H

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// src0 · src1 over count >= 0 floats. Below four, float sums from the first
// product; from four on, the products rounded to float are summed in double
// in four independent sums (the k-th product in sum k mod 4, the first four
// starting them), blocks of eight adding products k and k + 4 together to
// their sum, the rest from the highest down; then the four sums in order.
// Every path takes the same operations, so the result is the same to the bit
// on every processor.
inline float axSIMD_Dot(const float *src0, const float *src1, int count) {
	switch (count) {
	case 0:
		return 0.0f;
	case 1:
		return src0[0] * src1[0];
	case 2:
		return src0[0] * src1[0] + src0[1] * src1[1];
	case 3:
		return src0[0] * src1[0] + src0[1] * src1[1] + src0[2] * src1[2];
	default:
		break;
	}
	const auto p = [=](int k) { return static_cast<double>(src0[k] * src1[k]); };
	double s[4];
	int k0 = 4;
	const int blocks = count >= 12 ? (count - 12) / 8 + 1 : 0;
#if defined(__SSE2__)
	// Two sums to a register: the products four at a time, the upper pair
	// moved down to be widened.
	const auto products = [=](int k) { return _mm_mul_ps(_mm_loadu_ps(src0 + k), _mm_loadu_ps(src1 + k)); };
	const __m128 first = products(0);
	__m128d s01 = _mm_cvtps_pd(first), s23 = _mm_cvtps_pd(_mm_movehl_ps(first, first));
	for (int b = 0; b < blocks; b++, k0 += 8) {
		const __m128 lo = products(k0), hi = products(k0 + 4);
		s01 = _mm_add_pd(s01, _mm_add_pd(_mm_cvtps_pd(lo), _mm_cvtps_pd(hi)));
		s23 = _mm_add_pd(s23, _mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(lo, lo)), _mm_cvtps_pd(_mm_movehl_ps(hi, hi))));
	}
	_mm_storeu_pd(s, s01);
	_mm_storeu_pd(s + 2, s23);
#else
	for (int k = 0; k < 4; k++) {
		s[k] = p(k);
	}
	for (int b = 0; b < blocks; b++, k0 += 8) {
		for (int k = 0; k < 4; k++) {
			s[k] += p(k0 + k) + p(k0 + k + 4);
		}
	}
#endif
	switch (count - k0) {
	case 7:
		s[0] += p(k0 + 6);
		[[fallthrough]];
	case 6:
		s[1] += p(k0 + 5);
		[[fallthrough]];
	case 5:
		s[2] += p(k0 + 4);
		[[fallthrough]];
	case 4:
		s[3] += p(k0 + 3);
		[[fallthrough]];
	case 3:
		s[0] += p(k0 + 2);
		[[fallthrough]];
	case 2:
		s[1] += p(k0 + 1);
		[[fallthrough]];
	case 1:
		s[2] += p(k0);
		break;
	default:
		break;
	}
	return static_cast<float>(((s[0] + s[1]) + s[2]) + s[3]);
}

#endif
