// The variable-size matrix tests' positive definite and general matrices.
#ifndef VORN3_TESTS_LIB_MATH_MATXBUILDERS_H
#define VORN3_TESTS_LIB_MATH_MATXBUILDERS_H

#include <initializer_list>

#include "lib/math/MatX.h"

// Small fixtures of the variable-size matrix tests.

inline axMatX Matrix(int rows, int columns, std::initializer_list<float> values) {
	axMatX m(rows, columns);
	int i = 0;
	for (float v : values) {
		m.ToFloatPtr()[i++] = v;
	}
	return m;
}

inline axVecX Vector(std::initializer_list<float> values) {
	axVecX v(static_cast<int>(values.size()));
	int i = 0;
	for (float f : values) {
		v[i++] = f;
	}
	return v;
}

// R·Rᵀ plus the identity for R filled from the seed: symmetric and well
// conditioned positive definite.
inline axMatX SymmetricPositiveDefinite(int n, int seed) {
	axMatX r(n, n);
	r.Random(seed);
	axMatX m(n, n);
	for (int i = 0; i < n; i++) {
		for (int j = 0; j < n; j++) {
			double s = i == j ? 1.0 : 0.0;
			for (int k = 0; k < n; k++) {
				s += static_cast<double>(r[i][k]) * r[j][k];
			}
			m[i][j] = static_cast<float>(s);
		}
	}
	return m;
}

// A general matrix with a dominant diagonal.
inline axMatX WellConditioned(int n, int seed) {
	axMatX m(n, n);
	m.Random(seed);
	for (int i = 0; i < n; i++) {
		m[i][i] += static_cast<float>(n);
	}
	return m;
}

inline axVecX RandomVector(int n, int seed) {
	axVecX v(n);
	v.Random(seed);
	return v;
}

inline axMatX Product(const axMatX &a, const axMatX &b) {
	axMatX m;
	m = a * b;
	return m;
}

#endif
