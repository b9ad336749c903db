// axAFTree: ordering the bodies root first, factoring the tree's system,
// solving it for the primary forces and the response to an impulse.
#include "game/physics/AFTree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "game/physics/AFBody.h"
#include "game/physics/AFConstraint.h"
#include "lib/math/SquareMatrix.h"
#include "renderer/RenderWorld.h"

namespace {

// The products below on row-major arrays of at most 6 x 6 (no constraint
// has more than six rows). Each element is a sum from 0 of its products in
// the order of the shared index, the same order whatever the kernel, so the
// figure moves the same to the bit; the kernels add a whole row at a time (a
// width known when compiled) so that the sums of one row run side by side,
// and the solve reads transposed copies made once by the factorisation.

// s[w] = sum over r < rows of b[r * W + w] * x[r * stride], for w < W.
template <int W>
[[gnu::always_inline]] inline void CombineRows(float *s, const float *b, const float *x, int rows, int stride) {
	float acc[W];
	for (int w = 0; w < W; w++) {
		acc[w] = 0.0f;
	}
	for (int r = 0; r < rows; r++) {
		const float f = x[r * stride];
		for (int w = 0; w < W; w++) {
			acc[w] += b[r * W + w] * f;
		}
	}
	for (int w = 0; w < W; w++) {
		s[w] = acc[w];
	}
}

// Four floats side by side, one operation for the four (the compiler's own
// vectors, written out as separate operations where the processor has none).
typedef float floatLanes4 __attribute__((vector_size(16)));

// A width of 3, the joints' rows: each row but the last is loaded with the
// next row's first float beside it, in a fourth sum that is dropped.
template <> [[gnu::always_inline]] inline void CombineRows<3>(
	float *s, const float *b, const float *x, int rows, int stride) {
	floatLanes4 acc = { 0.0f, 0.0f, 0.0f, 0.0f };
	int r = 0;
	for (; r < rows - 1; r++) {
		floatLanes4 row;
		std::memcpy(&row, b + r * 3, sizeof(row));
		const float f = x[r * stride];
		const floatLanes4 factor = { f, f, f, f };
		acc += row * factor;
	}
	float sums[4];
	std::memcpy(sums, &acc, sizeof(sums));
	for (; r < rows; r++) {
		const float f = x[r * stride];
		for (int w = 0; w < 3; w++) {
			sums[w] += b[r * 3 + w] * f;
		}
	}
	s[0] = sums[0];
	s[1] = sums[1];
	s[2] = sums[2];
}

// A width of 6, the bodies' rows: the first four and the last four floats
// of each row side by side, the last sums taken from the second four.
template <> [[gnu::always_inline]] inline void CombineRows<6>(
	float *s, const float *b, const float *x, int rows, int stride) {
	floatLanes4 first = { 0.0f, 0.0f, 0.0f, 0.0f }, last = first;
	for (int r = 0; r < rows; r++) {
		floatLanes4 low, high;
		std::memcpy(&low, b + r * 6, sizeof(low));
		std::memcpy(&high, b + r * 6 + 2, sizeof(high));
		const float f = x[r * stride];
		const floatLanes4 factor = { f, f, f, f };
		first += low * factor;
		last += high * factor;
	}
	s[0] = first[0];
	s[1] = first[1];
	s[2] = first[2];
	s[3] = first[3];
	s[4] = last[2];
	s[5] = last[3];
}

// CombineRows for a width of 1 to 6, the figure's block sizes.
[[gnu::always_inline]] inline void Combine(
	float *s, const float *b, const float *x, int rows, int width, int stride = 1) {
	switch (width) {
	case 1:
		return CombineRows<1>(s, b, x, rows, stride);
	case 2:
		return CombineRows<2>(s, b, x, rows, stride);
	case 3:
		return CombineRows<3>(s, b, x, rows, stride);
	case 4:
		return CombineRows<4>(s, b, x, rows, stride);
	case 5:
		return CombineRows<5>(s, b, x, rows, stride);
	default:
		return CombineRows<6>(s, b, x, rows, stride);
	}
}

// dst = a * b with a r x k, b k x c.
[[gnu::always_inline]] inline void Mul(float *dst, const float *a, const float *b, int r, int k, int c) {
	for (int i = 0; i < r; i++) {
		Combine(dst + i * c, b, a + i * k, k, c);
	}
}

// dst = transpose(a) * b with a k x r and b k x c.
[[gnu::always_inline]] inline void MulTransposed(float *dst, const float *a, const float *b, int k, int r, int c) {
	for (int i = 0; i < r; i++) {
		Combine(dst + i * c, b, a + i, k, c, r);
	}
}

// dst = transpose(m), m r x c.
void Transpose(float *dst, const float *m, int r, int c) {
	for (int i = 0; i < r; i++) {
		for (int j = 0; j < c; j++) {
			dst[j * r + i] = m[i * c + j];
		}
	}
}

// y = m * x for m rows x C, each row's sum from 0 in column order.
template <int C>
[[gnu::always_inline]] inline void MulVecRows(float *y, const float *m, int rows, const float *x) {
	for (int i = 0; i < rows; i++) {
		float s = 0.0f;
		for (int j = 0; j < C; j++) {
			s += m[i * C + j] * x[j];
		}
		y[i] = s;
	}
}

// y = m * x with m r x c (a Jacobian: c is 6 but for hand-made shapes).
[[gnu::always_inline]] inline void MulVec(float *y, const axMatX &m, const float *x) {
	const int rows = m.GetNumRows(), columns = m.GetNumColumns();
	if (columns == 6) {
		MulVecRows<6>(y, m.ToFloatPtr(), rows, x);
		return;
	}
	float t[36];
	Transpose(t, m.ToFloatPtr(), rows, columns);
	Combine(y, t, x, columns, rows);
}

// y += sign * transpose(m) * x, y of m's column count.
[[gnu::always_inline]] inline void MulAddTransposedVec(float *y, const axMatX &m, const float *x, float sign) {
	float s[6];
	const int columns = m.GetNumColumns();
	Combine(s, m.ToFloatPtr(), x, m.GetNumRows(), columns);
	for (int j = 0; j < columns; j++) {
		y[j] += sign * s[j];
	}
}

// Sets the vector's floats to 0 in place; the figure's are at most six, too
// few to hand to the vector processor.
void ZeroVector(axVecX &v) {
	std::fill_n(v.ToFloatPtr(), v.GetSize(), 0.0f);
}

// m = a * m in place for a of R x R and m of R x C, sizes known when
// compiled so that every loop unrolls.
template <int R, int C> [[gnu::always_inline]] inline void PreMultiplyFixed(const float *a, float *m) {
	float tmp[R * C];
	Mul(tmp, a, m, R, R, C);
	std::copy(tmp, tmp + R * C, m);
}

// PreMultiply for a body's 6 x 6 block and its own constraint's F of 6 x n.
[[gnu::always_inline]] inline void PreMultiplyBody(const axMatX &a, axMatX &f) {
	float *m = f.ToFloatPtr();
	switch (f.GetNumColumns()) {
	case 1:
		return PreMultiplyFixed<6, 1>(a.ToFloatPtr(), m);
	case 2:
		return PreMultiplyFixed<6, 2>(a.ToFloatPtr(), m);
	case 3:
		return PreMultiplyFixed<6, 3>(a.ToFloatPtr(), m);
	case 4:
		return PreMultiplyFixed<6, 4>(a.ToFloatPtr(), m);
	case 5:
		return PreMultiplyFixed<6, 5>(a.ToFloatPtr(), m);
	default:
		return PreMultiplyFixed<6, 6>(a.ToFloatPtr(), m);
	}
}

// m sized rows x columns, resized only when it is not: the factored blocks
// keep their sizes from step to step.
void KeepSize(axMatX &m, int rows, int columns) {
	if (m.GetNumRows() != rows || m.GetNumColumns() != columns) {
		m.SetSize(rows, columns);
	}
}

// A 3 x 3 block (a ball joint's) in place as axMat3 inverts it, the
// adjugate scaled in double and each element rounded once, a row of four
// floats at a time rather than by way of a copy to a fixed-size matrix.
[[gnu::always_inline]] inline bool InvertJointBlock(float *m) {
	using namespace axSquareMatrix::block3;
	typedef double doubles4_t __attribute__((vector_size(32)));
	row_t rows[3], adjugate[3];
	for (int r = 0; r < 3; r++) {
		Load(rows[r], m + r * 3);
	}
	float det;
	Adjugate(adjugate, det, rows);
	if (std::fabs(det) < axSquareMatrix::SINGULAR) {
		return false;
	}
	const double invDet = 1.0 / det;
	for (int r = 0; r < 3; r++) {
		const doubles4_t scaled = __builtin_convertvector(adjugate[r], doubles4_t) * invDet;
		const row_t rounded = __builtin_convertvector(scaled, row_t);
		for (int c = 0; c < 3; c++) {
			m[r * 3 + c] = rounded[c];
		}
	}
	return true;
}

// In place; a 1 x 1 block fails below 1e-14; the blocks of 2 to 6 rows take
// the fixed-size partitioned inverses, a body's 6 x 6 block in its own
// storage rather than copied to a fixed-size matrix and back.
[[gnu::always_inline]] inline bool InvertBlock(axMatX &m) {
	switch (m.GetNumRows()) {
	case 1: {
		float &f = m[0][0];
		if (std::fabs(f) < 1e-14f) {
			return false;
		}
		f = 1.0f / f;
		return true;
	}
	case 3:
		return InvertJointBlock(m.ToFloatPtr());
	case 6:
		return axSquareMatrix::InverseFastSelf<6, 3>(m.ToFloatPtr());
	default:
		return m.InverseFastSelf();
	}
}



// The solve of several right-hand sides at once: lane l of a working
// vector's entry belongs to the l-th of them. Every lane takes the same
// operations in the same order as one solve alone.
//
// The functions over all lanes are compiled twice on x86-64, for processors
// with eight-float registers and for the rest, the form the processor runs
// chosen when the program starts; a lane's operations are the same in both
// (there is no fused multiply-add in either), so its bits are too. Only
// this file calls them: clang gives the dispatch of such a function another
// name than the one a call from another file takes, so the members called
// from outside are plain functions that go on to the twice-compiled ones.
#if defined(__x86_64__)
#define LANES_CLONES __attribute__((target_clones("avx", "default")))
#else
#define LANES_CLONES
#endif
typedef axAFLanes lanes_t;
typedef int32_t laneMask_t __attribute__((vector_size(32)));
constexpr int LANES = axAFTree::RESPONSE_LANES;
constexpr uint32_t ALL_LANES = (1u << LANES) - 1;
static_assert(sizeof(lanes_t) == LANES * sizeof(float), "a lane vector holds a float for each lane");
typedef float laneRow_t[LANES];

[[gnu::always_inline]] inline lanes_t LoadLanes(const float *p) {
	lanes_t v;
	std::memcpy(&v, p, sizeof(v));
	return v;
}

[[gnu::always_inline]] inline void StoreLanes(float *p, lanes_t v) {
	std::memcpy(p, &v, sizeof(v));
}

// Written as a shuffle of one float's lane, which the compiler turns into a
// few moves where a list of eight copies becomes eight inserts.
[[gnu::always_inline]] inline lanes_t Broadcast(float f) {
	const floatLanes4 first = { f };
	return __builtin_shufflevector(first, first, 0, 0, 0, 0, 0, 0, 0, 0);
}

// The functions compiled twice pass no vector to a call of their own, only
// pointers to them (the calls inlined pass vectors among themselves): Clang
// refuses a vector of eight floats passed from the wide form to a function
// built without it.

// Every lane at p = f.
[[gnu::always_inline]] inline void FillLanes(float *p, float f) {
	StoreLanes(p, Broadcast(f));
}

// v[w] = the lanes at p[w], for w < count.
[[gnu::always_inline]] inline void LoadRows(lanes_t *v, const laneRow_t *p, int count) {
	for (int w = 0; w < count; w++) {
		v[w] = LoadLanes(p[w]);
	}
}

// v[w] = 0 in every lane, for w < count.
[[gnu::always_inline]] inline void ZeroRows(lanes_t *v, int count) {
	for (int w = 0; w < count; w++) {
		v[w] = Broadcast(0.0f);
	}
}

// The lanes at p = *v.
[[gnu::always_inline]] inline void StoreRow(float *p, const lanes_t *v) {
	StoreLanes(p, *v);
}

// s[w] = sum over r < rows of m[r * W + w] * v[r], lane by lane, each sum
// from 0 in the order of r, as Combine.
template <int W>
[[gnu::always_inline]] inline void CombineLanes(lanes_t *s, const float *m, const laneRow_t *v, int rows) {
	lanes_t acc[W];
	for (int w = 0; w < W; w++) {
		acc[w] = Broadcast(0.0f);
	}
	for (int r = 0; r < rows; r++) {
		const lanes_t f = LoadLanes(v[r]);
		// The float times the lanes: the compiler loads it to every lane
		// itself, in one instruction where it can.
		for (int w = 0; w < W; w++) {
			acc[w] += f * m[r * W + w];
		}
	}
	for (int w = 0; w < W; w++) {
		s[w] = acc[w];
	}
}

void CombineLanes(lanes_t *s, const float *m, const laneRow_t *v, int rows, int width) {
	switch (width) {
	case 1:
		return CombineLanes<1>(s, m, v, rows);
	case 2:
		return CombineLanes<2>(s, m, v, rows);
	case 3:
		return CombineLanes<3>(s, m, v, rows);
	case 4:
		return CombineLanes<4>(s, m, v, rows);
	case 5:
		return CombineLanes<5>(s, m, v, rows);
	default:
		return CombineLanes<6>(s, m, v, rows);
	}
}

// All ones in the lanes of the set bits.
[[gnu::always_inline]] inline laneMask_t LaneMask(uint32_t lanes) {
	laneMask_t m;
	for (int l = 0; l < LANES; l++) {
		m[l] = -static_cast<int32_t>((lanes >> l) & 1);
	}
	return m;
}

// v[w] = s[w] in the lanes given.
template <int W> [[gnu::always_inline]] inline void SetLanes(laneRow_t *v, const lanes_t *s, uint32_t lanes) {
	if ((lanes & ALL_LANES) == ALL_LANES) {
		for (int w = 0; w < W; w++) {
			StoreLanes(v[w], s[w]);
		}
		return;
	}
	const laneMask_t m = LaneMask(lanes);
	for (int w = 0; w < W; w++) {
		const laneMask_t old = reinterpret_cast<laneMask_t>(LoadLanes(v[w]));
		StoreLanes(v[w], reinterpret_cast<lanes_t>((reinterpret_cast<laneMask_t>(s[w]) & m) | (old & ~m)));
	}
}

// v[w] += -1 * s[w] in the lanes given.
template <int W> [[gnu::always_inline]] inline void SubtractLanes(laneRow_t *v, const lanes_t *s, uint32_t lanes) {
	lanes_t sum[W];
	for (int w = 0; w < W; w++) {
		sum[w] = LoadLanes(v[w]) + Broadcast(-1.0f) * s[w];
	}
	SetLanes<W>(v, sum, lanes);
}

// v[w] = v[w] - s[w] in every lane.
template <int W> [[gnu::always_inline]] inline void ReduceLanes(laneRow_t *v, const lanes_t *s) {
	for (int w = 0; w < W; w++) {
		StoreLanes(v[w], LoadLanes(v[w]) - s[w]);
	}
}

// s[w] = sum over r < R of m[w * R + r] * v[r], lane by lane, for m of W
// rows of R entries: the products of CombineLanes over the transpose of m,
// in the same order, read from m itself.
template <int W, int R>
[[gnu::always_inline]] inline void CombineLanesByRow(lanes_t *s, const float *m, const laneRow_t *v) {
	lanes_t acc[W];
	for (int w = 0; w < W; w++) {
		acc[w] = Broadcast(0.0f);
	}
	for (int r = 0; r < R; r++) {
		const lanes_t f = LoadLanes(v[r]);
		for (int w = 0; w < W; w++) {
			acc[w] += f * m[w * R + r];
		}
	}
	for (int w = 0; w < W; w++) {
		s[w] = acc[w];
	}
}

// v = m v in the lanes given, m a 6 x 6 inverse.
[[gnu::always_inline]] inline void ScaleBody(laneRow_t *v, const float *inverse, uint32_t lanes) {
	lanes_t s[6];
	CombineLanesByRow<6, 6>(s, inverse, v);
	SetLanes<6>(v, s, lanes);
}

// A child's step of the pass from the leaves, for a primary constraint of N
// rows: y -= transpose(F) x of the child in the lanes where that x is not
// zero, then x of the parent -= transpose(G) y where y is not zero.
template <int N>
[[gnu::always_inline]] inline void FromChild(laneRow_t *childX, uint32_t childXZero, laneRow_t *y, uint32_t &yZero,
	laneRow_t *x, uint32_t &xZero,
	const float *f, const float *g, uint32_t used) {
	lanes_t s[6];
	if (const uint32_t lanes = ~childXZero & used) {
		CombineLanes<N>(s, f, childX, 6);
		SubtractLanes<N>(y, s, lanes);
		yZero &= ~lanes;
	}
	if (const uint32_t lanes = ~yZero & used) {
		CombineLanes<6>(s, g, y, N);
		SubtractLanes<6>(x, s, lanes);
		xZero &= ~lanes;
	}
}

// A body's step of the pass from the root, for its primary constraint of N
// rows: y = D⁻¹ y where y is not zero, y -= G x of the parent; then, when
// the body's children are reached, x = S⁻¹ x where x is not zero and
// x -= F y.
// The blocks are the body's gathered ones: F, G, D⁻¹, S⁻¹.
template <int N>
[[gnu::always_inline]] inline void ToBody(laneRow_t *y, uint32_t yZero, const laneRow_t *parentX, laneRow_t *x,
	uint32_t xZero,
	const float *blocks, bool children, uint32_t used) {
	const float *f = blocks, *g = f + 6 * N, *inverse = g + 6 * N, *scale = inverse + N * N;
	lanes_t s[6];
	if (const uint32_t lanes = ~yZero & used) {
		CombineLanesByRow<N, N>(s, inverse, y);
		SetLanes<N>(y, s, lanes);
	}
	CombineLanesByRow<N, 6>(s, g, parentX);
	ReduceLanes<N>(y, s);
	if (!children) {
		return;
	}
	if (const uint32_t lanes = ~xZero & used) {
		ScaleBody(x, scale, lanes);
	}
	CombineLanesByRow<6, N>(s, f, y);
	ReduceLanes<6>(x, s);
}

// out[l] = lane l of rows 0 to 5, then two zeros: the eight records of a
// body, each as a body keeps it, in a few shuffles rather than 48 moves.
[[gnu::always_inline]] inline void TransposeRecords(lanes_t *out, const lanes_t *rows) {
	const lanes_t zero = Broadcast(0.0f);
	// Rows 0 to 3 of lanes l and l + 4, and rows 4, 5 and the zeros.
	const lanes_t rest[4] = { rows[4], rows[5], zero, zero };
	lanes_t first[4], second[4];
	axAFTransposeHalves(first, rows);
	axAFTransposeHalves(second, rest);
	for (int l = 0; l < 4; l++) {
		out[l] = __builtin_shufflevector(first[l], second[l], 0, 1, 2, 3, 8, 9, 10, 11);
		out[l + 4] = __builtin_shufflevector(first[l], second[l], 4, 5, 6, 7, 12, 13, 14, 15);
	}
}

// The lanes whose rows are at most limit: the rows never fall from lane to
// lane, so these are the first ones.
[[gnu::always_inline]] inline uint32_t LanesUpTo(const int *rows, int lanes, int limit) {
	if (rows[lanes - 1] <= limit) {
		return (1u << lanes) - 1;
	}
	uint32_t upTo = 0;
	for (int l = 0; rows[l] <= limit; l++) {
		upTo |= 1u << l;
	}
	return upTo;
}

}

void axAFTree::SortBodies() {
	axAFBody *root = nullptr;
	for (axAFBody *b : bodies) {
		if (!b->parent) {
			root = b;
			break;
		}
	}
	if (!root) {
		gameLocal.Error("Articulated figure tree has no root.");
	}
	slots.SetNum(bodies.Num());
	bodies.Clear();
	bodies.Append(root);
	slots[0].parent = -1;
	SortChildren(root, 0);
	slots.SetNum(bodies.Num());
	for (int i = 0; i < bodies.Num(); i++) {
		bodies[i]->treePosition = i;
	}
	numQueued = 0;
}

void axAFTree::SortChildren(axAFBody *body, int position) {
	const int first = bodies.Num();
	slots[position].firstChild = first;
	for (axAFBody *child : body->children) {
		bodies.Append(child);
	}
	if (bodies.Num() > slots.Num()) {
		slots.SetNum(bodies.Num());
	}
	for (int i = first; i < bodies.Num(); i++) {
		slots[i].parent = position;
	}
	for (int i = 0; i < body->children.Num(); i++) {
		SortChildren(body->children[i], first + i);
	}
}

void axAFTree::GatherBlocks() {
	int size = 0;
	for (int i = 0; i < bodies.Num(); i++) {
		const axAFBody *body = bodies[i];
		slots[i].blocks = size;
		if (const axAFConstraint *c = body->primaryConstraint) {
			const int n = c->Rows();
			size += 12 * n + n * n;
		}
		if (body->children.Num() != 0) {
			size += 36;
		}
	}
	factoredBlocks.SetNum(size, false);
	float *out = factoredBlocks.Ptr();
	for (const axAFBody *body : bodies) {
		const auto gather = [&](const axMatX &m) {
			const int count = m.GetNumRows() * m.GetNumColumns();
			std::copy_n(m.ToFloatPtr(), count, out);
			out += count;
		};
		if (const axAFConstraint *c = body->primaryConstraint) {
			gather(body->factoredJacobian);
			gather(c->factoredJacobian);
			gather(c->inverseBlock);
		}
		if (body->children.Num() != 0) {
			gather(body->inverseMassBlock);
		}
	}
}

// A child's share of the factorisation, for its primary constraint of N
// rows: K = -transpose(F) S F of the child, D⁻¹ = K⁻¹, G = D⁻¹ G, and the
// body's S -= transpose(G) K G.
template <int N> [[gnu::always_inline]] inline void axAFTree::FactorChild(axAFBody *body, const axAFBody *child) {
	axAFConstraint *c = child->primaryConstraint;
	float sf[36], k[36], kg[36], gkg[36];
	Mul(sf, child->massBlock.ToFloatPtr(), child->factoredJacobian.ToFloatPtr(), 6, 6, N);
	MulTransposed(k, child->factoredJacobian.ToFloatPtr(), sf, 6, N, N);
	for (int j = 0; j < N * N; j++) {
		k[j] = -k[j];
	}
	KeepSize(c->inverseBlock, N, N);
	std::copy(k, k + N * N, c->inverseBlock.ToFloatPtr());
	if (!InvertBlock(c->inverseBlock)) {
		gameLocal.Warning(
			"axAFTree::Factor: couldn't invert %dx%d matrix for constraint '%s'", N, N, c->GetName().Text());
	}
	PreMultiplyFixed<N, 6>(c->inverseBlock.ToFloatPtr(), c->factoredJacobian.ToFloatPtr());
	const float *g = c->factoredJacobian.ToFloatPtr();
	Mul(kg, k, g, N, N, 6);
	MulTransposed(gkg, g, kg, N, 6, 6);
	float *s = body->massBlock.ToFloatPtr();
	for (int j = 0; j < 36; j++) {
		s[j] -= gkg[j];
	}
}

// Compiled twice too: the products of its short rows, the same operations
// in both forms, take fewer instructions in the wide one.
LANES_CLONES void axAFTree::FactorClones() {
	for (int i = bodies.Num() - 1; i >= 0; i--) {
		axAFBody *body = bodies[i];
		if (body->children.Num() == 0) {
			if (body->primaryConstraint) {
				PreMultiplyBody(body->inverseMassMatrix, body->factoredJacobian);
			}
			continue;
		}
		for (const axAFBody *child : body->children) {
			switch (child->primaryConstraint->jacobian1.GetNumRows()) {
			case 1:
				FactorChild<1>(body, child);
				break;
			case 2:
				FactorChild<2>(body, child);
				break;
			case 3:
				FactorChild<3>(body, child);
				break;
			case 4:
				FactorChild<4>(body, child);
				break;
			case 5:
				FactorChild<5>(body, child);
				break;
			default:
				FactorChild<6>(body, child);
				break;
			}
		}
		KeepSize(body->inverseMassBlock, 6, 6);
		std::copy_n(body->massBlock.ToFloatPtr(), 36, body->inverseMassBlock.ToFloatPtr());
		if (!InvertBlock(body->inverseMassBlock)) {
			gameLocal.Warning("axAFTree::Factor: couldn't invert %dx%d matrix for body %s", 6, 6, body->GetName().Text());
		}
		if (body->primaryConstraint) {
			PreMultiplyBody(body->inverseMassBlock, body->factoredJacobian);
		}
	}
	GatherBlocks();
}

void axAFTree::Factor() {
	FactorClones();
}

LANES_CLONES void axAFTree::SolveLanes(const int *auxiliaryRows, int lanes) {
	const bool useSymmetry = af_useSymmetry.GetBool();
	const uint32_t used = (1u << lanes) - 1;
	for (int i = bodies.Num() - 1; i >= 0; i--) {
		const axAFBody *body = bodies[i];
		slot_t &b = slots[i];
		for (int k = 0; k < body->children.Num(); k++) {
			const axAFBody *child = body->children[k];
			const axAFConstraint *c = child->primaryConstraint;
			slot_t &q = slots[b.firstChild + k];
			const int n = c->Rows();
			const float *f = factoredBlocks.Ptr() + slots[b.firstChild + k].blocks, *g = f + 6 * n;
			switch (n) {
			case 1:
				FromChild<1>(q.x, q.xZero, q.y, q.yZero, b.x, b.xZero, f, g, used);
				break;
			case 2:
				FromChild<2>(q.x, q.xZero, q.y, q.yZero, b.x, b.xZero, f, g, used);
				break;
			case 3:
				FromChild<3>(q.x, q.xZero, q.y, q.yZero, b.x, b.xZero, f, g, used);
				break;
			case 4:
				FromChild<4>(q.x, q.xZero, q.y, q.yZero, b.x, b.xZero, f, g, used);
				break;
			case 5:
				FromChild<5>(q.x, q.xZero, q.y, q.yZero, b.x, b.xZero, f, g, used);
				break;
			default:
				FromChild<6>(q.x, q.xZero, q.y, q.yZero, b.x, b.xZero, f, g, used);
				break;
			}
		}
	}
	for (int i = 0; i < bodies.Num(); i++) {
		axAFBody *body = bodies[i];
		slot_t &b = slots[i];
		axAFConstraint *c = body->primaryConstraint;
		if (!c) {
			if (body->children.Num() != 0) {
				ScaleBody(b.x, factoredBlocks.Ptr() + b.blocks, ~0u);
			}
			continue;
		}
		// The lanes whose rows reach this body and, past it, its children.
		uint32_t reached = used, beyond = body->children.Num() != 0 ? used : 0;
		if (useSymmetry) {
			reached = LanesUpTo(auxiliaryRows, lanes, body->parent->lastSubtreeAuxiliaryRow);
			beyond &= LanesUpTo(auxiliaryRows, lanes, body->lastSubtreeAuxiliaryRow);
		}
		if (!reached) {
			continue;
		}
		const laneRow_t *parentX = slots[b.parent].x;
		const bool children = (beyond & reached) != 0;
		const int n = c->Rows();
		const float *blocks = factoredBlocks.Ptr() + b.blocks;
		switch (n) {
		case 1:
			ToBody<1>(b.y, b.yZero, parentX, b.x, b.xZero, blocks, children, used);
			break;
		case 2:
			ToBody<2>(b.y, b.yZero, parentX, b.x, b.xZero, blocks, children, used);
			break;
		case 3:
			ToBody<3>(b.y, b.yZero, parentX, b.x, b.xZero, blocks, children, used);
			break;
		case 4:
			ToBody<4>(b.y, b.yZero, parentX, b.x, b.xZero, blocks, children, used);
			break;
		case 5:
			ToBody<5>(b.y, b.yZero, parentX, b.x, b.xZero, blocks, children, used);
			break;
		default:
			ToBody<6>(b.y, b.yZero, parentX, b.x, b.xZero, blocks, children, used);
			break;
		}
		// The forces of the last row to reach the constraint stay, as when
		// the rows are solved one by one.
		int last = lanes - 1;
		while (!(reached & (1u << last))) {
			last--;
		}
		if (c->multipliers.GetSize() != n) {
			c->multipliers.SetSize(n);
		}
		for (int r = 0; r < n; r++) {
			c->multipliers[r] = b.y[r][last];
		}
	}
}

LANES_CLONES void axAFTree::SolveClones(int auxiliaryRow) {
	// The one right-hand side in every lane, so that no lane is left out.
	for (int i = 0; i < bodies.Num(); i++) {
		const axAFBody *body = bodies[i];
		slot_t &b = slots[i];
		for (int r = 0; r < 6; r++) {
			FillLanes(b.x[r], body->solveVector[r]);
		}
		b.xZero = body->fl.solveVectorZero ? ~0u : ~ALL_LANES;
		if (const axAFConstraint *c = body->primaryConstraint) {
			for (int r = 0; r < c->solveVector.GetSize(); r++) {
				FillLanes(b.y[r], c->solveVector[r]);
			}
			b.yZero = c->fl.solveVectorZero ? ~0u : ~ALL_LANES;
		}
	}
	int rows[RESPONSE_LANES];
	std::fill_n(rows, RESPONSE_LANES, auxiliaryRow);
	SolveLanes(rows, RESPONSE_LANES);
	for (int i = 0; i < bodies.Num(); i++) {
		axAFBody *body = bodies[i];
		const slot_t &b = slots[i];
		for (int r = 0; r < 6; r++) {
			body->solveVector[r] = b.x[r][0];
		}
		body->fl.solveVectorZero = (b.xZero & 1) != 0;
		if (axAFConstraint *c = body->primaryConstraint) {
			for (int r = 0; r < c->solveVector.GetSize(); r++) {
				c->solveVector[r] = b.y[r][0];
			}
			c->fl.solveVectorZero = (b.yZero & 1) != 0;
		}
	}
}

void axAFTree::Solve(int auxiliaryRow) {
	SolveClones(auxiliaryRow);
}

// Compiled twice too, its products inline.
LANES_CLONES void axAFTree::ComputePrimaryForcesClones(float timeStep) {
	for (axAFBody *body : bodies) {
		for (int j = 0; j < 6; j++) {
			body->totalForce[j] = body->auxiliaryForce[j] + body->current->externalForce[j];
		}
	}
	if (bodies.Num() == 1) {
		return;
	}
	const float invStep = 1.0f / timeStep;
	for (axAFBody *body : bodies) {
		body->InverseMassMultiply(body->acceleration.ToFloatPtr(), body->totalForce.ToFloatPtr());
		for (int j = 0; j < 6; j++) {
			body->acceleration[j] += invStep * body->current->spatialVelocity[j];
		}
	}
	for (axAFBody *body : bodies) {
		if (axAFConstraint *c = body->primaryConstraint) {
			float *y = c->solveVector.ToFloatPtr();
			MulVec(y, c->jacobian1, c->body1->acceleration.ToFloatPtr());
			float tmp[6];
			MulVec(tmp, c->jacobian2, c->body2->acceleration.ToFloatPtr());
			for (int r = 0; r < c->solveVector.GetSize(); r++) {
				y[r] += tmp[r] + invStep * (c->bias1[r] + c->bias2[r]);
			}
			c->fl.solveVectorZero = false;
		}
		ZeroVector(body->solveVector);
		body->fl.solveVectorZero = true;
	}
	Solve(0);
	for (axAFBody *body : bodies) {
		if (const axAFConstraint *c = body->primaryConstraint) {
			MulAddTransposedVec(body->totalForce.ToFloatPtr(), c->jacobian1, c->multipliers.ToFloatPtr(), 1.0f);
		}
		for (const axAFBody *child : body->children) {
			const axAFConstraint *c = child->primaryConstraint;
			MulAddTransposedVec(body->totalForce.ToFloatPtr(), c->jacobian2, c->multipliers.ToFloatPtr(), 1.0f);
		}
	}
}

void axAFTree::ComputePrimaryForces(float timeStep) {
	ComputePrimaryForcesClones(timeStep);
}

// Seeds the right-hand side of one lane at one end of its auxiliary row.
[[gnu::always_inline]] inline void axAFTree::Seed(int lane, int position, const float *row, bool add) {
	const axAFBody *body = bodies[position];
	float t[6] = {};
	body->InverseMassMultiply(t, row);
	float y[6];
	if (const axAFConstraint *p = body->primaryConstraint) {
		slot_t &b = slots[position];
		MulVec(y, p->jacobian1, t);
		for (int r = 0; r < p->solveVector.GetSize(); r++) {
			b.y[r][lane] = add ? b.y[r][lane] + y[r] : y[r];
		}
		b.yZero &= ~(1u << lane);
	}
	for (int k = 0; k < body->children.Num(); k++) {
		const axAFConstraint *q = body->children[k]->primaryConstraint;
		slot_t &b = slots[slots[position].firstChild + k];
		MulVec(y, q->jacobian2, t);
		for (int r = 0; r < q->solveVector.GetSize(); r++) {
			b.y[r][lane] = add ? b.y[r][lane] + y[r] : y[r];
		}
		b.yZero &= ~(1u << lane);
	}
}

LANES_CLONES void axAFTree::ComputeResponses(const queuedRow_t *queued, int lanes) {
	if (bodies.Num() == 1) {
		for (int l = 0; l < lanes; l++) {
			const axAFConstraint *constraint = queued[l].constraint;
			const bool first = constraint->body1->tree == this;
			axAFBody *body = first ? constraint->body1 : constraint->body2;
			const float *j = first ? constraint->jacobian1[queued[l].row] : constraint->jacobian2[queued[l].row];
			float *record = body->Response(body->numResponses);
			std::copy(j, j + 6, record);
			record[6] = record[7] = 0.0f;
			body->responseRows[body->numResponses++] = queued[l].auxiliaryRow;
		}
		return;
	}
	for (slot_t &b : slots) {
		for (int r = 0; r < 6; r++) {
			FillLanes(b.x[r], 0.0f);
			FillLanes(b.y[r], 0.0f);
		}
		b.xZero = b.yZero = ~0u;
		b.endLanes = 0;
	}
	int rows[RESPONSE_LANES];
	// Where each lane's row has its ends among the bodies, or -1. Lanes
	// past the rows queued repeat the last one, so that no lane is left out.
	int ends[RESPONSE_LANES][2];
	for (int l = 0; l < RESPONSE_LANES; l++) {
		const queuedRow_t &q = queued[l < lanes ? l : lanes - 1];
		const axAFConstraint *constraint = q.constraint;
		rows[l] = q.auxiliaryRow;
		ends[l][0] = constraint->body1->tree == this ? constraint->body1->treePosition : -1;
		ends[l][1] = constraint->body2 && constraint->body2->tree == this ? constraint->body2->treePosition : -1;
		const uint32_t recorded = l < lanes ? 1u << l : 0u;
		if (ends[l][0] >= 0) {
			Seed(l, ends[l][0], constraint->jacobian1[q.row], false);
			slots[ends[l][0]].endLanes |= recorded;
		}
		if (ends[l][1] >= 0) {
			Seed(l, ends[l][1], constraint->jacobian2[q.row], true);
			slots[ends[l][1]].endLanes |= recorded;
		}
	}
	SolveLanes(rows, RESPONSE_LANES);
	const bool useSymmetry = af_useSymmetry.GetBool();
	for (int i = 0; i < bodies.Num(); i++) {
		axAFBody *body = bodies[i];
		const slot_t &b = slots[i];
		const uint32_t recorded = useSymmetry ? LanesUpTo(rows, lanes, body->lastAuxiliaryRow) : (1u << lanes) - 1;
		if (!recorded) {
			continue;
		}
		// Each lane's record: the row where the body is an end of it, plus
		// the forces of the primary constraints at the body in turn.
		lanes_t record[6], s[6];
		if (b.endLanes == 0) {
			ZeroRows(record, 6);
		} else {
			alignas(32) float sums[6][RESPONSE_LANES];
			for (int w = 0; w < 6; w++) {
				FillLanes(sums[w], 0.0f);
			}
			for (uint32_t left = b.endLanes; left != 0; left &= left - 1) {
				const int l = __builtin_ctz(left);
				const float *j = ends[l][1] == i ? queued[l].constraint->jacobian2[queued[l].row]
												 : queued[l].constraint->jacobian1[queued[l].row];
				for (int w = 0; w < 6; w++) {
					sums[w][l] = j[w];
				}
			}
			LoadRows(record, sums, 6);
		}
		auto addForces = [&](const axMatX &j, const laneRow_t *multipliers) __attribute__((always_inline)) {
			const int columns = j.GetNumColumns();
			if (columns == 6) {
				CombineLanes<6>(s, j.ToFloatPtr(), multipliers, j.GetNumRows());
			} else {
				CombineLanes(s, j.ToFloatPtr(), multipliers, j.GetNumRows(), columns);
			}
			for (int w = 0; w < columns; w++) {
				record[w] += Broadcast(1.0f) * s[w];
			}
		};
		if (const axAFConstraint *p = body->primaryConstraint) {
			addForces(p->jacobian1, b.y);
		}
		for (int k = 0; k < body->children.Num(); k++) {
			addForces(body->children[k]->primaryConstraint->jacobian2, slots[b.firstChild + k].y);
		}
		lanes_t records[LANES];
		TransposeRecords(records, record);
		for (int l = 0; l < lanes; l++) {
			if (recorded & (1u << l)) {
				StoreRow(body->Response(body->numResponses), &records[l]);
				body->responseRows[body->numResponses++] = rows[l];
			}
		}
	}
}

void axAFTree::ComputeResponse(const axAFConstraint *constraint, int row, int auxiliaryRow) {
	FlushResponses();
	const queuedRow_t one = { constraint, row, auxiliaryRow };
	ComputeResponses(&one, 1);
}

void axAFTree::QueueResponse(const axAFConstraint *constraint, int row, int auxiliaryRow) {
	axassert(numQueued == 0 || queue[numQueued - 1].auxiliaryRow <= auxiliaryRow);
	queue[numQueued++] = { constraint, row, auxiliaryRow };
	if (numQueued == RESPONSE_LANES) {
		FlushResponses();
	}
}

void axAFTree::FlushResponses() {
	if (numQueued != 0) {
		ComputeResponses(queue, numQueued);
		numQueued = 0;
	}
}

void axAFTree::SetLastSubtreeRows() const {
	for (int i = bodies.Num() - 1; i >= 0; i--) {
		axAFBody *body = bodies[i];
		body->lastSubtreeAuxiliaryRow = body->lastAuxiliaryRow;
		for (const axAFBody *child : body->children) {
			if (child->lastSubtreeAuxiliaryRow > body->lastSubtreeAuxiliaryRow) {
				body->lastSubtreeAuxiliaryRow = child->lastSubtreeAuxiliaryRow;
			}
		}
	}
}

void axAFTree::DebugDraw(const axVec4 &color) const {
	if (!gameLocal.gameRenderWorld) {
		return;
	}
	for (int i = 1; i < bodies.Num(); i++) {
		const axAFBody *body = bodies[i];
		gameLocal.gameRenderWorld->DebugArrow(color, body->parent->current->origin, body->current->origin, 1, 0);
	}
}
