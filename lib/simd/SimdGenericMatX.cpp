// The generic processor's products of variable-size matrices and vectors.
#include "lib/simd/SimdGeneric.h"

#include "lib/math/MatX.h"

// The products of variable-size matrices. Inner dimensions of 1 to 6, the
// sizes of the articulated-figure constraint rows, run with their sums
// unrolled at compile time in single precision; other inner dimensions go
// through general loops, the matrix-matrix ones accumulating in double.

namespace {

enum class Store { Set, Add, Sub };

template <Store S> inline void Put(float &dst, float value) {
	if constexpr (S == Store::Set) {
		dst = value;
	} else if constexpr (S == Store::Add) {
		dst += value;
	} else {
		dst -= value;
	}
}

// a[0]·b[0] + a[as]·b[bs] + ... over n terms, left to right.
template <int N> inline float FixedSum(const float *a, int as, const float *b, int bs) {
	float sum = a[0] * b[0];
	for (int k = 1; k < N; k++) {
		sum += a[k * as] * b[k * bs];
	}
	return sum;
}

inline float LoopSum(const float *a, int as, const float *b, int bs, int n) {
	if (n <= 0) {
		return 0.0f;
	}
	float sum = a[0] * b[0];
	for (int k = 1; k < n; k++) {
		sum += a[k * as] * b[k * bs];
	}
	return sum;
}

// outputs values; output o reads the matrix from m + o·outStep along
// innerStep, and the vector densely.
template <Store S, int N> void FixedMatVec(float *dst, const float *m, int outputs, int outStep, int innerStep,
	const float *v) {
	for (int o = 0; o < outputs; o++) {
		Put<S>(dst[o], FixedSum<N>(m + o * outStep, innerStep, v, 1));
	}
}

template <Store S> void MatVec(float *dst, const float *m, int outputs, int inner, int outStep, int innerStep,
	const float *v) {
	if (outputs <= 0) {
		return;
	}
	switch (inner) {
	case 1: FixedMatVec<S, 1>(dst, m, outputs, outStep, innerStep, v); return;
	case 2: FixedMatVec<S, 2>(dst, m, outputs, outStep, innerStep, v); return;
	case 3: FixedMatVec<S, 3>(dst, m, outputs, outStep, innerStep, v); return;
	case 4: FixedMatVec<S, 4>(dst, m, outputs, outStep, innerStep, v); return;
	case 5: FixedMatVec<S, 5>(dst, m, outputs, outStep, innerStep, v); return;
	case 6: FixedMatVec<S, 6>(dst, m, outputs, outStep, innerStep, v); return;
	default:
		for (int o = 0; o < outputs; o++) {
			Put<S>(dst[o], LoopSum(m + o * outStep, innerStep, v, 1, inner));
		}
	}
}

template <Store S> void MultiplyVec(axVecX &dst, const axMatX &mat, const axVecX &vec) {
	MatVec<S>(dst.ToFloatPtr(), mat.ToFloatPtr(), mat.GetNumRows(), mat.GetNumColumns(), mat.GetNumColumns(), 1,
		vec.ToFloatPtr());
}

template <Store S> void TransposeMulVec(axVecX &dst, const axMatX &mat, const axVecX &vec) {
	MatVec<S>(dst.ToFloatPtr(), mat.ToFloatPtr(), mat.GetNumColumns(), mat.GetNumRows(), 1, mat.GetNumColumns(),
		vec.ToFloatPtr());
}

// dst (rows x columns) = A·B, A(i, k) at a[i·aRow + k·aInner], B of
// `columns` columns. Inner dimensions of 1 to 6 in single precision.
template <int K> void FixedMatMat(float *dst, const float *a, int aRow, int aInner, const float *b, int rows,
	int columns) {
	for (int i = 0; i < rows; i++) {
		const float *ai = a + i * aRow;
		for (int j = 0; j < columns; j++) {
			dst[i * columns + j] = FixedSum<K>(ai, aInner, b + j, columns);
		}
	}
}

void MatMat(float *dst, const float *a, int aRow, int aInner, const float *b, int rows, int inner, int columns) {
	if (rows <= 0 || columns <= 0) {
		return;
	}
	switch (inner) {
	case 1: FixedMatMat<1>(dst, a, aRow, aInner, b, rows, columns); return;
	case 2: FixedMatMat<2>(dst, a, aRow, aInner, b, rows, columns); return;
	case 3: FixedMatMat<3>(dst, a, aRow, aInner, b, rows, columns); return;
	case 4: FixedMatMat<4>(dst, a, aRow, aInner, b, rows, columns); return;
	case 5: FixedMatMat<5>(dst, a, aRow, aInner, b, rows, columns); return;
	case 6: FixedMatMat<6>(dst, a, aRow, aInner, b, rows, columns); return;
	default:
		// Products in single precision, summed in double and rounded once.
		for (int i = 0; i < rows; i++) {
			const float *ai = a + i * aRow;
			for (int j = 0; j < columns; j++) {
				double sum = 0.0;
				for (int k = 0; k < inner; k++) {
					sum += ai[k * aInner] * b[k * columns + j];
				}
				dst[i * columns + j] = static_cast<float>(sum);
			}
		}
	}
}

}

void axSIMD_Generic::MatX_MultiplyVecX(axVecX &dst, const axMatX &mat, const axVecX &vec) {
	MultiplyVec<Store::Set>(dst, mat, vec);
}

void axSIMD_Generic::MatX_MultiplyAddVecX(axVecX &dst, const axMatX &mat, const axVecX &vec) {
	MultiplyVec<Store::Add>(dst, mat, vec);
}

void axSIMD_Generic::MatX_MultiplySubVecX(axVecX &dst, const axMatX &mat, const axVecX &vec) {
	MultiplyVec<Store::Sub>(dst, mat, vec);
}

void axSIMD_Generic::MatX_TransposeMulVecX(axVecX &dst, const axMatX &mat, const axVecX &vec) {
	TransposeMulVec<Store::Set>(dst, mat, vec);
}

void axSIMD_Generic::MatX_TransposeMulAddVecX(axVecX &dst, const axMatX &mat, const axVecX &vec) {
	TransposeMulVec<Store::Add>(dst, mat, vec);
}

void axSIMD_Generic::MatX_TransposeMulSubVecX(axVecX &dst, const axMatX &mat, const axVecX &vec) {
	TransposeMulVec<Store::Sub>(dst, mat, vec);
}

void axSIMD_Generic::MatX_MultiplyMatX(axMatX &dst, const axMatX &m1, const axMatX &m2) {
	MatMat(dst.ToFloatPtr(), m1.ToFloatPtr(), m1.GetNumColumns(), 1, m2.ToFloatPtr(), m1.GetNumRows(),
		m1.GetNumColumns(), m2.GetNumColumns());
}

void axSIMD_Generic::MatX_TransMultiplyMatX(axMatX &dst, const axMatX &m1, const axMatX &m2) {
	MatMat(dst.ToFloatPtr(), m1.ToFloatPtr(), 1, m1.GetNumColumns(), m2.ToFloatPtr(), m1.GetNumColumns(),
		m1.GetNumRows(), m2.GetNumColumns());
}
