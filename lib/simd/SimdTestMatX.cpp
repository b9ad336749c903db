// The self-test of the matrix and vector products.
#include "lib/simd/SimdTest.h"

#include "framework/Common.h"
#include "lib/math/MatX.h"

// The matrix products over the shapes the constraint solvers use: square
// and rectangular matrices of 1 to 6 rows or columns, most with one side 6.
// Fixed data: the vector 1 ... 6, matrices of one value after their first.

namespace axSIMDTest {

namespace {

// Runs the matrix products of axSIMDProcessor over small shapes and compares the results of two
// slots. A test passes a member function pointer to VectorSection or MatrixSection along with a
// lambda that turns n into a shape and a label. The section prints its header, refills the
// operands for each n and lets TestOperation run the product and check it. Operands are built
// outside the run lambda, so both slots work on the same input. The 6 in headers and labels is
// plain text and has to change together with SIDE.
constexpr int SIDE = 6;

void FillMatrix(axMatX &m, int rows, int columns) {
	// Sizing comes first, so that the pointer and the loop below match the new shape.
	m.SetSize(rows, columns);
	float *p = m.ToFloatPtr();
	for (int i = 0; i < rows * columns; i++) {
		// Both values are multiples of 1/8192, namely -12700 and -81915 of them. Times the vector
		// 1 to 6, even a full row sums to at most 21 * 81915 = 1720215 units, below 2^24, so the
		// vector products are exact in float whatever the order of the additions.
		p[i] = i == 0 ? -1.55029296875f : -9.9993896484375f;
	}
}

// One section of a matrix-vector test: for each N the matrix takes the
// shape shapeOf(N) and the label labelOf(N).
using VectorOp = void (axSIMDProcessor::*)(axVecX &, const axMatX &, const axVecX &);

struct axVectorShape {
	int rows;
	int columns;
	const char *label;
};

template <typename ShapeOf>
void VectorSection(const char *header, VectorOp op, ShapeOf shapeOf) {
	// The vector keeps six values for every shape; a product that needs n of them uses the first
	// n. For 2x2 the results are -1.55029 * 1 - 9.99939 * 2 = -21.54907 and -9.99939 * 3 =
	// -29.99817.
	axVecX v(SIDE);
	for (int i = 0; i < SIDE; i++) {
		v[i] = static_cast<float>(i + 1);
	}
	// Six values hold the longest result. The check compares all six, so a value written past a
	// shorter result shows up when the slots differ.
	axVecX dst[2] = { axVecX(SIDE), axVecX(SIDE) };
	axMatX m;
	axLib::common->Printf("%s", header);
	for (int n = 1; n <= SIDE; n++) {
		const axVectorShape shape = shapeOf(n);
		FillMatrix(m, shape.rows, shape.columns);
		TestOperation(
			shape.label, 1,
			[&](axSIMDProcessor *p, int r) {
				// The adding forms start from zero too.
				SIMDProcessor->Zero16(dst[r].ToFloatPtr(), SIDE);
				(p->*op)(dst[r], m, v);
			},
			[&]() { return AllNear(dst[1].ToFloatPtr(), dst[0].ToFloatPtr(), SIDE, 0.00001f); });
	}
}

// The three sections of MatX_MultiplyVecX and MatX_MultiplyAddVecX.
void TestMultiplyVecForms(const char *name, VectorOp op) {
	VectorSection("================= NxN * Nx1 ===================\n", op, [name](int n) {
		return axVectorShape{ n, n, axStr::FormatRotating("%s %dx%d*%dx1", name, n, n, n) };
	});
	VectorSection("================= Nx6 * 6x1 ===================\n", op, [name](int n) {
		return axVectorShape{ n, SIDE, axStr::FormatRotating("%s %dx6*6x1", name, n) };
	});
	VectorSection("================= 6xN * Nx1 ===================\n", op, [name](int n) {
		return axVectorShape{ SIDE, n, axStr::FormatRotating("%s 6x%d*%dx1", name, n, n) };
	});
}

// The matrix is applied transposed, so the vector has as many values as the matrix has rows, and
// the result as many as it has columns: a 2x6 matrix takes 2 values and gives 6.
void TestTransposeVecForms(const char *name, VectorOp op) {
	VectorSection("================= Nx6 * Nx1 ===================\n", op, [name](int n) {
		return axVectorShape{ n, SIDE, axStr::FormatRotating("%s %dx6*%dx1", name, n, n) };
	});
	VectorSection("================= 6xN * 6x1 ===================\n", op, [name](int n) {
		return axVectorShape{ SIDE, n, axStr::FormatRotating("%s 6x%d*6x1", name, n) };
	});
}

using MatrixOp = void (axSIMDProcessor::*)(axMatX &, const axMatX &, const axMatX &);

struct axMatrixShape {
	int rows1, columns1;
	int rows2, columns2;
	int resultRows, resultColumns;
	const char *label;
};

// Works like VectorSection for two matrix operands, with n running from 1 to last. The result is
// not cleared between runs, so op has to write every element and must not add to the old ones.
template <typename ShapeOf>
void MatrixSection(const char *header, MatrixOp op, int last, ShapeOf shapeOf) {
	axMatX m1, m2, dst[2];
	axLib::common->Printf("%s", header);
	for (int n = 1; n <= last; n++) {
		const axMatrixShape shape = shapeOf(n);
		FillMatrix(m1, shape.rows1, shape.columns1);
		FillMatrix(m2, shape.rows2, shape.columns2);
		// The result shape comes from the table entry and is not derived here, so each shape
		// lambda must keep it in step with its operands.
		dst[0].SetSize(shape.resultRows, shape.resultColumns);
		dst[1].SetSize(shape.resultRows, shape.resultColumns);
		TestOperation(
			shape.label, 1, [&](axSIMDProcessor *p, int r) { (p->*op)(dst[r], m1, m2); },
			[&]() {
				// Unlike the vector products these round, since 81915 squared needs more than the
				// 24 bits of a float. Hence the wider tolerance.
				return AllNear(dst[1].ToFloatPtr(), dst[0].ToFloatPtr(), shape.resultRows * shape.resultColumns,
					0.0001f);
			});
	}
}

}

void TestMatXMultiplyVecX() {
	TestMultiplyVecForms("MatX_MultiplyVecX", &axSIMDProcessor::MatX_MultiplyVecX);
}

// Because the target is zeroed before each run, the adding form must give the same values as the
// plain product.
void TestMatXMultiplyAddVecX() {
	TestMultiplyVecForms("MatX_MultiplyAddVecX", &axSIMDProcessor::MatX_MultiplyAddVecX);
}

void TestMatXTransposeMulVecX() {
	TestTransposeVecForms("MatX_TransposeMulVecX", &axSIMDProcessor::MatX_TransposeMulVecX);
}

void TestMatXTransposeMulAddVecX() {
	TestTransposeVecForms("MatX_TransposeMulAddVecX", &axSIMDProcessor::MatX_TransposeMulAddVecX);
}

void TestMatXMultiplyMatX() {
	const MatrixOp op = &axSIMDProcessor::MatX_MultiplyMatX;
	// This section and the next two stop at 5, because at n = 6 each would be 6x6 * 6x6, which the
	// last section covers.
	MatrixSection("================= NxN * Nx6 ===================\n", op, SIDE - 1, [](int n) {
		return axMatrixShape{ n, n, n, SIDE, n, SIDE,
			axStr::FormatRotating("MatX_MultiplyMatX %dx%d*%dx6", n, n, n) };
	});
	MatrixSection("================= 6xN * Nx6 ===================\n", op, SIDE - 1, [](int n) {
		return axMatrixShape{ SIDE, n, n, SIDE, SIDE, SIDE, axStr::FormatRotating("MatX_MultiplyMatX 6x%d*%dx6", n, n) };
	});
	MatrixSection("================= Nx6 * 6xN ===================\n", op, SIDE - 1, [](int n) {
		return axMatrixShape{ n, SIDE, SIDE, n, n, n, axStr::FormatRotating("MatX_MultiplyMatX %dx6*6x%d", n, n) };
	});
	MatrixSection("================= 6x6 * 6xN ===================\n", op, SIDE, [](int n) {
		return axMatrixShape{ SIDE, SIDE, SIDE, n, SIDE, n, axStr::FormatRotating("MatX_MultiplyMatX 6x6*6x%d", n) };
	});
}

void TestMatXTransMultiplyMatX() {
	const MatrixOp op = &axSIMDProcessor::MatX_TransMultiplyMatX;
	// The first operand is transposed: n = 2 gives (2x6)T * 2x2, a 6x2 result. It stops at 5
	// because the next section covers 6x6 * 6x6.
	MatrixSection("================= Nx6 * NxN ===================\n", op, SIDE - 1, [](int n) {
		return axMatrixShape{ n, SIDE, n, n, SIDE, n,
			axStr::FormatRotating("MatX_TransMultiplyMatX %dx6*%dx%d", n, n, n) };
	});
	MatrixSection("================= 6xN * 6x6 ===================\n", op, SIDE, [](int n) {
		return axMatrixShape{ SIDE, n, SIDE, SIDE, n, SIDE,
			axStr::FormatRotating("MatX_TransMultiplyMatX 6x%d*6x6", n) };
	});
}

}
