// The LCP solvers on problems shaped like an articulated figure's
// constraints, against projected Gauss-Seidel; the processor's matrix
// products against the plain triple loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "lib/math/Lcp.h"
#include "lib/math/MatX.h"
#include "lib/math/Random.h"
#include "lib/simd/Simd.h"

namespace {

constexpr float INF = 1e30f;
constexpr float FRICTION = 0.5f;

// A chain of bodies: ball joints (three unbounded rows) between neighbours
// and contacts (a normal row bounded below, two friction rows box-indexed
// to it) on every other body, until the problem has n rows. A = J·M⁻¹·Jᵀ
// with a little constraint force mixing on the diagonal.
// The friction bounds are those the solvers use: FRICTION times the normal
// force solved with the friction rows left out (at zero force), and they
// stay where they are while the friction rows are solved. So the problem
// is solved in two stages, each a bounded LCP with fixed bounds: the rows
// without a box index, then every row within the bounds the first gave.
struct axFigureProblem {
	axMatX A;
	axVecX b, lo, hi;
	std::vector<int> boxIndex;

	bool Boxed(int i) const { return boxIndex[static_cast<size_t>(i)] >= 0; }

	// Every row's bounds once the first stage left the forces x.
	template <typename Real> void FixBounds(const Real *x, Real *lower, Real *upper) const {
		for (int i = 0; i < A.GetNumRows(); i++) {
			lower[i] = lo[i];
			upper[i] = hi[i];
			if (Boxed(i)) {
				upper[i] = static_cast<Real>(FRICTION) * std::fabs(x[boxIndex[static_cast<size_t>(i)]]);
				lower[i] = -upper[i];
			}
		}
	}

	explicit axFigureProblem(int n) {
		axRandom random(n);
		const int bodies = n / 3 + 2;
		axMatX J(n, bodies * 6);
		J.Zero();
		std::vector<float> inverseMass(static_cast<size_t>(bodies * 6));
		for (float &m : inverseMass) {
			m = 0.2f + random.RandomFloat();
		}
		b.SetSize(n);
		lo.SetSize(n);
		hi.SetSize(n);
		boxIndex.assign(static_cast<size_t>(n), -1);
		for (int row = 0, constraint = 0; row < n; constraint++) {
			const bool joint = constraint % 2 == 0;
			const int body = constraint / 2;
			for (int k = 0; k < 3 && row < n; k++, row++) {
				for (int d = 0; d < 6; d++) {
					J[row][body * 6 + d] = random.CRandomFloat();
					if (joint) {
						J[row][(body + 1) * 6 + d] = -random.CRandomFloat();
					}
				}
				b[row] = 2.0f * random.CRandomFloat();
				if (joint) {
					lo[row] = -INF;
					hi[row] = INF;
				} else if (k == 0) {
					lo[row] = 0.0f;
					hi[row] = INF;
					b[row] = std::fabs(b[row]);
				} else {
					lo[row] = -FRICTION;
					hi[row] = FRICTION;
					boxIndex[static_cast<size_t>(row)] = row - k;
				}
			}
		}
		A.SetSize(n, n);
		for (int i = 0; i < n; i++) {
			for (int j = 0; j < n; j++) {
				double s = i == j ? 1e-3 : 0.0;
				for (int d = 0; d < bodies * 6; d++) {
					s += static_cast<double>(J[i][d]) * inverseMass[static_cast<size_t>(d)] * J[j][d];
				}
				A[i][j] = static_cast<float>(s);
			}
		}
	}
};

const int SIZES[] = { 6, 12, 24, 48, 100 };

// What each benchmark's last pass left (a solution, a product), by name.
std::map<std::string, std::vector<float>> answers;

void Keep(const std::string &name, const float *values, int count) {
	answers[name].assign(values, values + count);
}

// The check of a pair whose sides kept their answers: empty when they agree
// to the given part of the largest value, else where they differ.
std::function<std::string()> SameAnswers(const std::string &ours, const std::string &theirs, float tolerance) {
	return [ours, theirs, tolerance]() -> std::string {
		const auto a = answers.find(ours), b = answers.find(theirs);
		if (a == answers.end() || b == answers.end() || a->second.size() != b->second.size()) {
			return "a side kept no answer";
		}
		float largest = 1.0f;
		for (const float v : b->second) {
			largest = std::fmax(largest, std::fabs(v));
		}
		for (size_t i = 0; i < a->second.size(); i++) {
			if (!(std::fabs(a->second[i] - b->second[i]) <= tolerance * largest)) {
				char why[96];
				std::snprintf(why, sizeof(why), "element %d is %g in ours, %g in the other", static_cast<int>(i),
					a->second[i], b->second[i]);
				return why;
			}
		}
		return std::string();
	};
}

// Projected Gauss-Seidel on the rows of p (without the boxed ones unless
// boxed is set) within the fixed bounds, from the forces x as they stand,
// until no force moves by more than settle (true) or after maxSweeps sweeps
// (false); the sweeps are added to sweeps.
template <typename Real>
bool ProjectedGaussSeidel(const axFigureProblem &p, bool boxed, const Real *lower, const Real *upper, Real *x,
	Real settle, int maxSweeps, int64_t &sweeps) {
	const int n = p.A.GetNumRows();
	for (int sweep = 0; sweep < maxSweeps; sweep++) {
		sweeps++;
		Real largest = 0;
		for (int i = 0; i < n; i++) {
			if (!boxed && p.Boxed(i)) {
				continue;
			}
			const float *row = p.A[i];
			Real r = p.b[i];
			for (int j = 0; j < n; j++) {
				r -= row[j] * x[j];
			}
			const Real old = x[i];
			const Real next = std::fmin(std::fmax(old + r / row[i], lower[i]), upper[i]);
			x[i] = next;
			largest = std::fmax(largest, std::fabs(next - old));
		}
		if (largest < settle) {
			return true;
		}
	}
	return false;
}

// The first stage of the figure problem by projected Gauss-Seidel from zero
// forces, then every row's bounds fixed from it.
template <typename Real>
bool FirstStage(const axFigureProblem &p, Real *x, Real *lower, Real *upper, Real settle, int maxSweeps,
	int64_t &sweeps) {
	const int n = p.A.GetNumRows();
	std::fill(x, x + n, Real(0));
	for (int i = 0; i < n; i++) {
		lower[i] = p.lo[i];
		upper[i] = p.hi[i];
	}
	const bool settled = ProjectedGaussSeidel(p, false, lower, upper, x, settle, maxSweeps, sweeps);
	p.FixBounds(x, lower, upper);
	return settled;
}

// Why the answer kept under the name does not solve the figure problem of n
// rows (A·x = b + w, w ≥ 0 where x sits on its lower bound, ≤ 0 on its upper,
// 0 between, to the given part of the largest right-hand side), or empty.
// The friction bounds come from a first stage solved apart, in double
// precision and settled far below the tolerance.
std::string Unsolved(const std::string &name, int n, float tolerance) {
	const auto found = answers.find(name);
	if (found == answers.end() || static_cast<int>(found->second.size()) != n) {
		return name + " kept no answer";
	}
	const axFigureProblem p(n);
	const std::vector<float> &x = found->second;
	std::vector<double> first(static_cast<size_t>(n)), lower(static_cast<size_t>(n)), upper(static_cast<size_t>(n));
	int64_t sweeps = 0;
	if (!FirstStage(p, first.data(), lower.data(), upper.data(), 1e-12, 100000, sweeps)) {
		return "the check's first stage did not settle";
	}
	float scale = 1.0f;
	for (int i = 0; i < n; i++) {
		scale = std::fmax(scale, std::fabs(p.b[i]));
	}
	const float slack = tolerance * scale;
	for (int i = 0; i < n; i++) {
		double w = -p.b[i];
		for (int j = 0; j < n; j++) {
			w += static_cast<double>(p.A[i][j]) * x[static_cast<size_t>(j)];
		}
		const float lo = static_cast<float>(lower[static_cast<size_t>(i)]);
		const float hi = static_cast<float>(upper[static_cast<size_t>(i)]);
		const float xi = x[static_cast<size_t>(i)];
		const bool atLo = xi <= lo + slack, atHi = xi >= hi - slack;
		const bool fits = xi >= lo - slack && xi <= hi + slack &&
						  ((atLo && w >= -slack) || (atHi && w <= slack) || std::fabs(w) <= slack);
		if (!fits) {
			char why[128];
			std::snprintf(why, sizeof(why), "%s: row %d has force %g in [%g, %g] with residual %g", name.c_str(), i,
				xi, lo, hi, w);
			return why;
		}
	}
	return std::string();
}

// The check of an LCP pair: empty when both answers solve the problem and,
// as its matrix is positive definite and its solution unique, agree.
std::function<std::string()> BothSolve(const std::string &ours, const std::string &theirs, int n) {
	const std::function<std::string()> alike = SameAnswers(ours, theirs, 1e-3f);
	return [ours, theirs, n, alike]() -> std::string {
		const std::string a = Unsolved(ours, n, 1e-3f), b = Unsolved(theirs, n, 1e-3f);
		if (a.empty() && b.empty()) {
			return alike();
		}
		return a.empty() || b.empty() ? a + b : a + "; " + b;
	};
}

void SolveWith(benchmark::State &state, axLCP *(*make)(), const char *name) {
	axFigureProblem p(static_cast<int>(state.range(0)));
	std::unique_ptr<axLCP> lcp(make());
	axVecX x(p.A.GetNumRows());
	for (auto _ : state) {
		if (!lcp->Solve(p.A, x, p.b, p.lo, p.hi, p.boxIndex.data())) {
			state.SkipWithError("the solve failed");
			break;
		}
		benchmark::DoNotOptimize(x.ToFloatPtr());
	}
	Keep(name + std::to_string(state.range(0)), x.ToFloatPtr(), x.GetSize());
}

void BM_LcpSquare(benchmark::State &state) {
	SolveWith(state, axLCP::AllocSquare, "BM_LcpSquare/");
}
BENCHMARK(BM_LcpSquare)->ArgsProduct({ { std::begin(SIZES), std::end(SIZES) } });

void BM_LcpSymmetric(benchmark::State &state) {
	SolveWith(state, axLCP::AllocSymmetric, "BM_LcpSymmetric/");
}
BENCHMARK(BM_LcpSymmetric)->ArgsProduct({ { std::begin(SIZES), std::end(SIZES) } });

// Projected Gauss-Seidel, stage by stage, until no force moves by more than
// 1e-6 (at most 1000 sweeps a stage).
void BM_LcpProjectedGaussSeidel(benchmark::State &state) {
	const axFigureProblem p(static_cast<int>(state.range(0)));
	const int n = p.A.GetNumRows();
	std::vector<float> x(static_cast<size_t>(n)), lower(static_cast<size_t>(n)), upper(static_cast<size_t>(n));
	int64_t sweeps = 0;
	for (auto _ : state) {
		FirstStage(p, x.data(), lower.data(), upper.data(), 1e-6f, 1000, sweeps);
		ProjectedGaussSeidel(p, true, lower.data(), upper.data(), x.data(), 1e-6f, 1000, sweeps);
		benchmark::DoNotOptimize(x.data());
	}
	Keep("BM_LcpProjectedGaussSeidel/" + std::to_string(n), x.data(), n);
	state.counters["sweeps"] = benchmark::Counter(static_cast<double>(sweeps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LcpProjectedGaussSeidel)->ArgsProduct({ { std::begin(SIZES), std::end(SIZES) } });

// Products of (rows x inner) by (inner x columns), the constraint-row shapes
// and a general one.
const std::vector<int64_t> PRODUCT_SHAPES[] = { { 6, 6, 6 }, { 6, 3, 6 }, { 12, 6, 12 }, { 40, 40, 40 } };

axMatX Filled(int rows, int columns, int seed) {
	axMatX m(rows, columns);
	m.Random(seed);
	return m;
}

// The first operand is rows x inner, or inner x rows when transposed.
std::string ProductName(const char *name, const benchmark::State &state) {
	return std::string(name) + "/" + std::to_string(state.range(0)) + "/" + std::to_string(state.range(1)) + "/" +
		   std::to_string(state.range(2));
}

template <bool transposed> void BM_MatXProduct(benchmark::State &state) {
	const int rows = static_cast<int>(state.range(0)), inner = static_cast<int>(state.range(1));
	const axMatX a = transposed ? Filled(inner, rows, 1) : Filled(rows, inner, 1);
	const axMatX b = Filled(inner, static_cast<int>(state.range(2)), 2);
	axMatX dst(rows, b.GetNumColumns());
	for (auto _ : state) {
		if (transposed) {
			SIMDProcessor->MatX_TransMultiplyMatX(dst, a, b);
		} else {
			SIMDProcessor->MatX_MultiplyMatX(dst, a, b);
		}
		benchmark::DoNotOptimize(dst.ToFloatPtr());
	}
	Keep(ProductName(transposed ? "BM_MatXProduct<true>" : "BM_MatXProduct<false>", state), dst.ToFloatPtr(),
		dst.GetNumRows() * dst.GetNumColumns());
}

template <bool transposed> void BM_TripleLoopProduct(benchmark::State &state) {
	const int rows = static_cast<int>(state.range(0)), inner = static_cast<int>(state.range(1)),
			  columns = static_cast<int>(state.range(2));
	const axMatX a = transposed ? Filled(inner, rows, 1) : Filled(rows, inner, 1);
	const axMatX b = Filled(inner, columns, 2);
	std::vector<float> dst(static_cast<size_t>(rows * columns));
	const float *pa = a.ToFloatPtr();
	const float *pb = b.ToFloatPtr();
	const int rowStep = transposed ? 1 : inner;
	const int innerStep = transposed ? rows : 1;
	for (auto _ : state) {
		for (int i = 0; i < rows; i++) {
			for (int j = 0; j < columns; j++) {
				float sum = 0.0f;
				for (int k = 0; k < inner; k++) {
					sum += pa[i * rowStep + k * innerStep] * pb[k * columns + j];
				}
				dst[static_cast<size_t>(i * columns + j)] = sum;
			}
		}
		benchmark::DoNotOptimize(dst.data());
	}
	Keep(ProductName(transposed ? "BM_TripleLoopProduct<true>" : "BM_TripleLoopProduct<false>", state), dst.data(),
		rows * columns);
}

void ProductShapes(benchmark::internal::Benchmark *b) {
	for (const std::vector<int64_t> &shape : PRODUCT_SHAPES) {
		b->Args(shape);
	}
}

BENCHMARK(BM_MatXProduct<false>)->Apply(ProductShapes);
BENCHMARK(BM_TripleLoopProduct<false>)->Apply(ProductShapes);
BENCHMARK(BM_MatXProduct<true>)->Apply(ProductShapes);
BENCHMARK(BM_TripleLoopProduct<true>)->Apply(ProductShapes);

// Matrix times vector: the 6-column constraint rows and a general size.
void BM_MatXMultiplyVecX(benchmark::State &state) {
	const int rows = static_cast<int>(state.range(0)), columns = static_cast<int>(state.range(1));
	const axMatX m = Filled(rows, columns, 3);
	axVecX v(columns), dst(rows);
	v.Random(4);
	for (auto _ : state) {
		SIMDProcessor->MatX_MultiplyVecX(dst, m, v);
		benchmark::DoNotOptimize(dst.ToFloatPtr());
	}
	Keep("BM_MatXMultiplyVecX/" + std::to_string(rows) + "/" + std::to_string(columns), dst.ToFloatPtr(), rows);
}
BENCHMARK(BM_MatXMultiplyVecX)->Args({ 100, 6 })->Args({ 100, 100 });

void BM_DoubleLoopMultiplyVec(benchmark::State &state) {
	const int rows = static_cast<int>(state.range(0)), columns = static_cast<int>(state.range(1));
	const axMatX m = Filled(rows, columns, 3);
	axVecX v(columns);
	v.Random(4);
	std::vector<float> dst(static_cast<size_t>(rows));
	const float *pm = m.ToFloatPtr();
	const float *pv = v.ToFloatPtr();
	for (auto _ : state) {
		for (int i = 0; i < rows; i++) {
			float sum = 0.0f;
			for (int j = 0; j < columns; j++) {
				sum += pm[i * columns + j] * pv[j];
			}
			dst[static_cast<size_t>(i)] = sum;
		}
		benchmark::DoNotOptimize(dst.data());
	}
	Keep("BM_DoubleLoopMultiplyVec/" + std::to_string(rows) + "/" + std::to_string(columns), dst.data(), rows);
}
BENCHMARK(BM_DoubleLoopMultiplyVec)->Args({ 100, 6 })->Args({ 100, 100 });

}

const std::vector<axBenchRatio> &SolverBenchRatios() {
	static const std::vector<axBenchRatio> pairs = [] {
		std::vector<axBenchRatio> p;
		for (int n : SIZES) {
			const std::string size = "/" + std::to_string(n);
			p.push_back({ "BM_LcpSquare" + size, "BM_LcpProjectedGaussSeidel" + size,
				"solve the same bounded LCP of " + size.substr(1) +
					" rows, friction bounded by the normal forces solved first, each answer checked to solve it and the two alike",
				BothSolve("BM_LcpSquare" + size, "BM_LcpProjectedGaussSeidel" + size, n) });
			p.push_back({ "BM_LcpSymmetric" + size, "BM_LcpProjectedGaussSeidel" + size,
				"solve the same bounded LCP of " + size.substr(1) +
					" rows, friction bounded by the normal forces solved first, each answer checked to solve it and the two alike",
				BothSolve("BM_LcpSymmetric" + size, "BM_LcpProjectedGaussSeidel" + size, n) });
		}
		for (const std::vector<int64_t> &shape : PRODUCT_SHAPES) {
			const std::string args = "/" + std::to_string(shape[0]) + "/" + std::to_string(shape[1]) + "/" +
				std::to_string(shape[2]);
			p.push_back({ "BM_MatXProduct<false>" + args, "BM_TripleLoopProduct<false>" + args,
				"the product of the same matrices, the products alike",
				SameAnswers("BM_MatXProduct<false>" + args, "BM_TripleLoopProduct<false>" + args, 1e-4f) });
			p.push_back({ "BM_MatXProduct<true>" + args, "BM_TripleLoopProduct<true>" + args,
				"the transposed product of the same matrices, the products alike",
				SameAnswers("BM_MatXProduct<true>" + args, "BM_TripleLoopProduct<true>" + args, 1e-4f) });
		}
		for (const char *args : { "/100/6", "/100/100" }) {
			p.push_back({ std::string("BM_MatXMultiplyVecX") + args, std::string("BM_DoubleLoopMultiplyVec") + args,
				"the same matrix times the same vector, the products alike",
				SameAnswers(std::string("BM_MatXMultiplyVecX") + args, std::string("BM_DoubleLoopMultiplyVec") + args,
					1e-4f) });
		}
		return p;
	}();
	return pairs;
}
