// The generic processor's triangular solves and LDLT factorisation.
#include "lib/simd/SimdGeneric.h"

#include <cstring>

#include "lib/core/Heap.h"
#include "lib/math/MatX.h"

// The triangular solves and the LDLT factorisation of the symmetric LCP
// solver. Small systems sum in single precision with loops the compiler
// unrolls; from eight rows on (four for the factorisation) the inner
// products run in four double-precision partial sums, unrolled by eight.

namespace {

#if defined(__x86_64__)
// The long solves are compiled twice, for processors with eight-float
// registers (the four double sums in one) and for the rest (two to a
// register), the form the processor runs chosen when the program starts;
// the operations are the same in both, so are the bits.
#define SOLVE_CLONES __attribute__((target_clones("avx", "default")))
typedef float floats4_t __attribute__((vector_size(16)));
typedef double doubles4_t __attribute__((vector_size(32)));

[[gnu::always_inline]] inline floats4_t Load4(const float *p) {
	floats4_t v;
	std::memcpy(&v, p, sizeof(v));
	return v;
}

// s[0..3] += the four single-precision products a · b, widened.
[[gnu::always_inline]] inline void AddWidened(doubles4_t &s, floats4_t a, floats4_t b) {
	s += __builtin_convertvector(a * b, doubles4_t);
}
#else
#define SOLVE_CLONES
#endif

// a[0]·b[0] + ... + a[n-1]·b[n-1], single-precision products in four double
// partial sums: products j and j + 4 of each block of eight to sum j, in
// that order, the rest to the first sum.
[[gnu::always_inline]] inline double DotDouble(const float *a, const float *b, int n) {
	double s[4] = { 0.0, 0.0, 0.0, 0.0 };
	int j = 0;
#if defined(__x86_64__)
	doubles4_t sums = { 0.0, 0.0, 0.0, 0.0 };
	for (; j + 8 <= n; j += 8) {
		AddWidened(sums, Load4(a + j), Load4(b + j));
		AddWidened(sums, Load4(a + j + 4), Load4(b + j + 4));
	}
	std::memcpy(s, &sums, sizeof(s));
#else
	for (; j + 8 <= n; j += 8) {
		for (int k = 0; k < 8; k++) {
			s[k & 3] += a[j + k] * b[j + k];
		}
	}
#endif
	for (; j < n; j++) {
		s[0] += a[j] * b[j];
	}
	return (s[0] + s[1]) + (s[2] + s[3]);
}

// b[i] minus the terms in increasing j, in single precision.
inline float ForwardRow(const float *row, const float *x, float b, int i) {
	float s = b;
	for (int j = 0; j < i; j++) {
		s -= row[j] * x[j];
	}
	return s;
}

// value minus the first i terms of row·x: in single precision for the first
// four rows of the factorisation, in double partial sums from the fifth on.
inline float FactorRow(float value, const float *row, const float *x, int i) {
	if (i < 4) {
		return ForwardRow(row, x, value, i);
	}
	return static_cast<float>(value - DotDouble(x, row, i));
}

template <int N> void ForwardSmall(const float *l, int stride, float *x, const float *b, int skip) {
	for (int i = skip; i < N; i++) {
		x[i] = ForwardRow(l + i * stride, x, b[i], i);
	}
}

template <int N> void BackwardSmall(const float *l, int stride, float *x, const float *b) {
	for (int i = N - 1; i >= 0; i--) {
		float s = b[i];
		for (int j = i + 1; j < N; j++) {
			s -= l[j * stride + i] * x[j];
		}
		x[i] = s;
	}
}

// x[i] for the rows from skip (at least four) to n of a long solve, each
// row's products summed as DotDouble sums them. The rows wait on each
// other: the last product of a row that falls past its blocks of eight
// takes the x just found from a register, not back from memory.
SOLVE_CLONES void ForwardLong(const float *l, int stride, float *x, const float *b, int skip, int n) {
	float previous = x[skip - 1];
	for (int i = skip; i < n; i++) {
		const float *row = l + i * stride;
		double s[4] = { 0.0, 0.0, 0.0, 0.0 };
		const int blocks = i & ~7;
#if defined(__x86_64__)
		doubles4_t sums = { 0.0, 0.0, 0.0, 0.0 };
		for (int j = 0; j < blocks; j += 8) {
			AddWidened(sums, Load4(row + j), Load4(x + j));
			AddWidened(sums, Load4(row + j + 4), Load4(x + j + 4));
		}
		std::memcpy(s, &sums, sizeof(s));
#else
		for (int j = 0; j < blocks; j += 8) {
			for (int k = 0; k < 8; k++) {
				s[k & 3] += row[j + k] * x[j + k];
			}
		}
#endif
		int j = blocks;
		for (; j < i - 1; j++) {
			s[0] += row[j] * x[j];
		}
		if (j < i) {
			s[0] += row[j] * previous;
		}
		previous = static_cast<float>(b[i] - ((s[0] + s[1]) + (s[2] + s[3])));
		x[i] = previous;
	}
}

// The solve with the transpose of n >= 8 rows.
SOLVE_CLONES void BackwardLong(const float *l, int stride, float *x, const float *b, int n) {
	// Blocks of four rows from the bottom: the rows below a block are read
	// four columns at a time, then the block's own unit triangle is solved.
	int top = n - 4;
	for (; top >= 0; top -= 4) {
		double s[4] = { 0.0, 0.0, 0.0, 0.0 };
#if defined(__x86_64__)
		doubles4_t sums = { 0.0, 0.0, 0.0, 0.0 };
		for (int j = top + 4; j < n; j++) {
			const float f = x[j];
			AddWidened(sums, Load4(l + j * stride + top), floats4_t{ f, f, f, f });
		}
		std::memcpy(s, &sums, sizeof(s));
#else
		for (int j = top + 4; j < n; j++) {
			const float *lj = l + j * stride + top;
			for (int k = 0; k < 4; k++) {
				s[k] += lj[k] * x[j];
			}
		}
#endif
		const double s0 = s[0], s1 = s[1], s2 = s[2], s3 = s[3];
		const float *l1 = l + (top + 1) * stride + top;
		const float *l2 = l + (top + 2) * stride + top;
		const float *l3 = l + (top + 3) * stride + top;
		const float x3 = static_cast<float>(b[top + 3] - s3);
		const float x2 = static_cast<float>(b[top + 2] - s2 - l3[2] * x3);
		const float x1 = static_cast<float>(b[top + 1] - s1 - l2[1] * x2 - l3[1] * x3);
		x[top] = static_cast<float>(b[top] - s0 - l1[0] * x1 - l2[0] * x2 - l3[0] * x3);
		x[top + 1] = x1;
		x[top + 2] = x2;
		x[top + 3] = x3;
	}
	for (int i = top + 3; i >= 0; i--) {
		double s0 = 0.0, s1 = 0.0;
		int j = i + 1;
		for (; j + 1 < n; j += 2) {
			s0 += l[j * stride + i] * x[j];
			s1 += l[(j + 1) * stride + i] * x[j + 1];
		}
		if (j < n) {
			s0 += l[j * stride + i] * x[j];
		}
		x[i] = static_cast<float>(b[i] - (s0 + s1));
	}
}

}

void axSIMD_Generic::MatX_LowerTriangularSolve(const axMatX &L, float *x, const float *b, int n, int skip) {
	if (skip >= n) {
		return;
	}
	const float *l = L.ToFloatPtr();
	const int stride = L.GetNumColumns();
	switch (n) {
	case 1: ForwardSmall<1>(l, stride, x, b, skip); return;
	case 2: ForwardSmall<2>(l, stride, x, b, skip); return;
	case 3: ForwardSmall<3>(l, stride, x, b, skip); return;
	case 4: ForwardSmall<4>(l, stride, x, b, skip); return;
	case 5: ForwardSmall<5>(l, stride, x, b, skip); return;
	case 6: ForwardSmall<6>(l, stride, x, b, skip); return;
	case 7: ForwardSmall<7>(l, stride, x, b, skip); return;
	default: break;
	}
	if (skip < 4) {
		ForwardSmall<4>(l, stride, x, b, skip);
		skip = 4;
	}
	ForwardLong(l, stride, x, b, skip, n);
}

void axSIMD_Generic::MatX_LowerTriangularSolveT(const axMatX &L, float *x, const float *b, int n) {
	const float *l = L.ToFloatPtr();
	const int stride = L.GetNumColumns();
	switch (n) {
	case 1: BackwardSmall<1>(l, stride, x, b); return;
	case 2: BackwardSmall<2>(l, stride, x, b); return;
	case 3: BackwardSmall<3>(l, stride, x, b); return;
	case 4: BackwardSmall<4>(l, stride, x, b); return;
	case 5: BackwardSmall<5>(l, stride, x, b); return;
	case 6: BackwardSmall<6>(l, stride, x, b); return;
	case 7: BackwardSmall<7>(l, stride, x, b); return;
	default: break;
	}
	if (n <= 0) {
		return;
	}
	BackwardLong(l, stride, x, b, n);
}

bool axSIMD_Generic::MatX_LDLTFactor(axMatX &mat, axVecX &invDiag, int n) {
	if (n < 1) {
		return true;
	}
	float *m = mat.ToFloatPtr();
	const int stride = mat.GetNumColumns();
	float *inv = invDiag.ToFloatPtr();
	// v[k] = D[k]·L[i][k] of the row being finished. Processor operations
	// may run on any thread, so the scratch is this call's own: on the stack,
	// or for blocks larger than any constraint system, from the heap.
	constexpr int STACK_FLOATS = 1024;
	alignas(16) float stackScratch[STACK_FLOATS];
	float *heapScratch = nullptr;
	if (n > STACK_FLOATS) {
		heapScratch = static_cast<float *>(Mem_AllocAligned(n * static_cast<int>(sizeof(float))));
	}
	float *v = heapScratch ? heapScratch : stackScratch;
	bool factored = true;
	for (int i = 0; i < n; i++) {
		float *row = m + i * stride;
		for (int k = 0; k < i; k++) {
			v[k] = m[k * stride + k] * row[k];
		}
		const float di = FactorRow(row[i], row, v, i);
		if (di == 0.0f) {
			factored = false;
			break;
		}
		row[i] = di;
		const float invD = static_cast<float>(1.0 / di);
		inv[i] = invD;
		for (int j = i + 1; j < n; j++) {
			float *rj = m + j * stride;
			rj[i] = FactorRow(rj[i], rj, v, i) * invD;
		}
	}
	Mem_FreeAligned(heapScratch);
	return factored;
}
