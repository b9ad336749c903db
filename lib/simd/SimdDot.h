// axSIMD_Dot, the dot product of two float arrays that the processor's Dot
// gives, inline for the loops that take many short ones.
#ifndef VORN3_LIB_SIMD_SIMDDOT_H
#define VORN3_LIB_SIMD_SIMDDOT_H

#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The sums of src0 · src1 over count >= 0 floats. Below four, float sums
// from the first product; from four on, the products rounded to float are
// summed in double in four independent sums (the k-th product in sum k mod
// 4, the first four starting them), blocks of eight adding products k and
// k + 4 together to their sum, the rest from the highest down; then the four
// sums in order. Every path takes the same operations, so the result is the
// same to the bit on every processor.
namespace axSIMD_DotSums {

// Four or more floats: blocks of eight after the first four, then REST
// (0 to 7) more.
template <int REST> [[gnu::always_inline]] inline float Sum(const float *src0, const float *src1, int blocks) {
	const auto p = [=](int k) { return static_cast<double>(src0[k] * src1[k]); };
	double s[4];
	int k0 = 4;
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
	// The rest from the highest down, each to the sum its place gives.
	constexpr int sumOf[7] = { 2, 1, 0, 3, 2, 1, 0 };
	for (int r = REST - 1; r >= 0; r--) {
		s[sumOf[r]] += p(k0 + r);
	}
	return static_cast<float>(((s[0] + s[1]) + s[2]) + s[3]);
}

// Below four floats.
[[gnu::always_inline]] inline float Short(const float *src0, const float *src1, int count) {
	switch (count) {
	case 1:
		return src0[0] * src1[0];
	case 2:
		return src0[0] * src1[0] + src0[1] * src1[1];
	case 3:
		return src0[0] * src1[0] + src0[1] * src1[1] + src0[2] * src1[2];
	default:
		return 0.0f;
	}
}

// The blocks of eight after the first four of count floats.
[[gnu::always_inline]] inline int Blocks(int count) {
	return count >= 12 ? (count - 12) / 8 + 1 : 0;
}

// Calls each(j, rows[j] · v) for j from first to last, 0 for the rows not
// wanted, the split of the rows' length into blocks and rest found once for
// them all.
template <int REST, typename Wanted, typename Each>
[[gnu::always_inline]] inline void Rows(const float *const *rows, int first, int last, const float *v, int blocks,
	Wanted &wanted, Each &each) {
	for (int j = first; j <= last; j++) {
		each(j, wanted(j) ? Sum<REST>(rows[j], v, blocks) : 0.0f);
	}
}

// f(rest, blocks) for four or more floats, the rest past the blocks of eight
// given as a constant so that each length's sums are unrolled.
template <typename F> [[gnu::always_inline]] inline auto WithRest(int count, F f) {
	const int blocks = Blocks(count);
	switch (count - 4 - 8 * blocks) {
	case 0: return f(std::integral_constant<int, 0>(), blocks);
	case 1: return f(std::integral_constant<int, 1>(), blocks);
	case 2: return f(std::integral_constant<int, 2>(), blocks);
	case 3: return f(std::integral_constant<int, 3>(), blocks);
	case 4: return f(std::integral_constant<int, 4>(), blocks);
	case 5: return f(std::integral_constant<int, 5>(), blocks);
	case 6: return f(std::integral_constant<int, 6>(), blocks);
	default: return f(std::integral_constant<int, 7>(), blocks);
	}
}

}

inline float axSIMD_Dot(const float *src0, const float *src1, int count) {
	using namespace axSIMD_DotSums;
	if (count < 4) {
		return Short(src0, src1, count);
	}
	return WithRest(count, [=](auto rest, int blocks) { return Sum<decltype(rest)::value>(src0, src1, blocks); });
}

// each(j, axSIMD_Dot(rows[j], v, count)) for j from first to last, the dot
// product taken only where wanted(j), 0 elsewhere.
template <typename Wanted, typename Each>
[[gnu::always_inline]] inline void axSIMD_DotRows(const float *const *rows, int first, int last, const float *v, int count, Wanted wanted,
	Each each) {
	using namespace axSIMD_DotSums;
	if (count < 4) {
		for (int j = first; j <= last; j++) {
			each(j, wanted(j) ? Short(rows[j], v, count) : 0.0f);
		}
		return;
	}
	WithRest(count,
		[&](auto rest, int blocks) { Rows<decltype(rest)::value>(rows, first, last, v, blocks, wanted, each); });
}

#endif
