#include "lib/math/Polynomial.h"

#include "lib/core/Heap.h"
#include "lib/core/Str.h"

namespace {

// Work storage sized by the degree: on the stack for the degrees in use,
// from the heap beyond.
template <typename T> class axScratch {
public:
	explicit axScratch(int count)
		: data(count <= LOCAL ? local : static_cast<T *>(Mem_Alloc(static_cast<int>(count * sizeof(T))))) {}
	~axScratch() {
		if (data != local) {
			Mem_Free(data);
		}
	}
	axScratch(const axScratch &) = delete;
	axScratch &operator=(const axScratch &) = delete;

	T &operator[](int index) { return data[index]; }
	T *Get() { return data; }

private:
	static const int LOCAL = 16;
	T local[LOCAL];
	T *data;
};

// How near 0, relative to the coefficients' size, Ferrari's R squared
// counts as 0.
const float QUARTIC_EPSILON = 1e-5f;
// How small an imaginary part, relative to the root's size, counts as a
// real root of the higher degrees.
const float REAL_ROOT_EPSILON = 1e-5f;

// The real cube root with its sign.
float CubeRoot(float x) {
	const float root = std::pow(std::fabs(x), 0.33333334f);
	return x < 0.0f ? -root : root;
}

}

axPolynomial::axPolynomial() : degree(-1), allocated(0), coefficient(nullptr) {}

axPolynomial::axPolynomial(float c0, float c1) : axPolynomial() {
	Resize(1);
	coefficient[0] = c0;
	coefficient[1] = c1;
}

axPolynomial::axPolynomial(float c0, float c1, float c2) : axPolynomial() {
	Resize(2);
	coefficient[0] = c0;
	coefficient[1] = c1;
	coefficient[2] = c2;
}

axPolynomial::axPolynomial(float c0, float c1, float c2, float c3) : axPolynomial() {
	Resize(3);
	coefficient[0] = c0;
	coefficient[1] = c1;
	coefficient[2] = c2;
	coefficient[3] = c3;
}

axPolynomial::axPolynomial(float c0, float c1, float c2, float c3, float c4) : axPolynomial() {
	Resize(4);
	coefficient[0] = c0;
	coefficient[1] = c1;
	coefficient[2] = c2;
	coefficient[3] = c3;
	coefficient[4] = c4;
}

axPolynomial::axPolynomial(const axPolynomial &p) : axPolynomial() {
	*this = p;
}

axPolynomial::~axPolynomial() {
	Mem_FreeAligned(coefficient);
}

axPolynomial &axPolynomial::operator=(const axPolynomial &p) {
	if (this != &p) {
		Resize(p.degree);
		for (int i = 0; i <= degree; i++) {
			coefficient[i] = p.coefficient[i];
		}
	}
	return *this;
}

void axPolynomial::Resize(int newDegree) {
	// Whole groups of four floats.
	const int alloc = (newDegree + 1 + 3) & ~3;
	if (alloc > allocated) {
		float *block = static_cast<float *>(Mem_AllocAligned(alloc * static_cast<int>(sizeof(float))));
		Mem_FreeAligned(coefficient);
		coefficient = block;
		allocated = alloc;
	}
	degree = newDegree;
}

int axPolynomial::EffectiveDegree() const {
	int n = degree;
	while (n > 0 && coefficient[n] == 0.0f) {
		n--;
	}
	return n;
}

int axPolynomial::Laguerre(const axComplex *coef, int degree, axComplex &x) {
	static const int MAX_ITERATIONS = 80;
	static const float frac[] = { 0.0f, 0.5f, 0.25f, 0.75f, 0.13f, 0.38f, 0.62f, 0.88f, 1.0f };
	const float m = static_cast<float>(degree);
	int i;
	for (i = 1; i <= MAX_ITERATIONS; i++) {
		axComplex b = coef[degree];
		float err = b.Abs();
		axComplex d(0.0f, 0.0f);
		axComplex f(0.0f, 0.0f);
		const float abx = x.Abs();
		for (int j = degree - 1; j >= 0; j--) {
			f = x * f + d;
			d = x * d + b;
			b = x * b + coef[j];
			err = b.Abs() + abx * err;
		}
		// A value of exactly 0 is a root even where its error bound is 0 too,
		// as at a root of 0 itself.
		const float value = b.Abs();
		if (value < err * 1e-6f || value == 0.0f) {
			return i;
		}
		const axComplex g = d / b;
		const axComplex g2 = g * g;
		const axComplex h = g2 - (f * 2.0f) / b;
		const axComplex sq = ((m * h - g2) * (m - 1.0f)).Sqrt();
		axComplex gp = g + sq;
		const axComplex gm = g - sq;
		const float abp = gp.Abs();
		const float abm = gm.Abs();
		if (abp < abm) {
			gp = gm;
		}
		axComplex dx;
		if ((abp > abm ? abp : abm) > 0.0f) {
			dx = m / gp;
		} else {
			const float angle = static_cast<float>(i);
			dx = axComplex(std::cos(angle), std::sin(angle)) * (1.0f + abx);
		}
		const axComplex x1 = x - dx;
		if (x == x1) {
			return i;
		}
		// Every tenth step is shortened to break limit cycles.
		if (i % 10) {
			x = x1;
		} else {
			x = x - dx * frac[i / 10];
		}
	}
	return i;
}

int axPolynomial::GetRoots(axComplex *roots) const {
	if (degree < 0) {
		return degree;
	}
	const int n = EffectiveDegree();
	axScratch<axComplex> coef(n + 1);
	for (int i = 0; i <= n; i++) {
		coef[i].Set(coefficient[i], 0.0f);
	}
	for (int k = n; k >= 1; k--) {
		axComplex x(0.0f, 0.0f);
		Laguerre(coef.Get(), k, x);
		if (std::fabs(x.i) < 2e-6f * std::fabs(x.r)) {
			x.i = 0.0f;
		}
		roots[k - 1] = x;
		// Deflate by synthetic division.
		axComplex b = coef[k];
		for (int j = k - 1; j >= 0; j--) {
			const axComplex t = coef[j];
			coef[j] = b;
			b = x * b + t;
		}
	}
	// Polish against the undeflated polynomial.
	for (int i = 0; i <= n; i++) {
		coef[i].Set(coefficient[i], 0.0f);
	}
	for (int j = 0; j < n; j++) {
		Laguerre(coef.Get(), n, roots[j]);
	}
	// A stable insertion sort by real part.
	for (int i = 1; i < n; i++) {
		const axComplex x = roots[i];
		int j = i;
		while (j > 0 && roots[j - 1].r > x.r) {
			roots[j] = roots[j - 1];
			j--;
		}
		roots[j] = x;
	}
	return n;
}

int axPolynomial::GetRoots(float *roots) const {
	if (degree < 0) {
		return 0;
	}
	const int n = EffectiveDegree();
	if (n == 0) {
		return 0;
	}
	if (n == 1) {
		roots[0] = -coefficient[0] / coefficient[1];
		return 1;
	}
	if (n <= 4) {
		float c[5];
		for (int i = 0; i <= n; i++) {
			c[i] = coefficient[i];
		}
		if (c[n] != 1.0f) {
			const float inv = 1.0f / c[n];
			for (int i = 0; i < n; i++) {
				c[i] *= inv;
			}
			c[n] = 1.0f;
		}
		if (n == 2) {
			return GetRoots2(c, roots);
		}
		return n == 3 ? GetRoots3(c, roots) : GetRoots4(c, roots);
	}
	axScratch<axComplex> complexRoots(n);
	GetRoots(complexRoots.Get());
	// Polishing can leave a real root with a trace of an imaginary part.
	int count = 0;
	for (int i = 0; i < n; i++) {
		const axComplex &x = complexRoots[i];
		if (std::fabs(x.i) <= REAL_ROOT_EPSILON * (1.0f + std::fabs(x.r))) {
			roots[count++] = x.r;
		}
	}
	return count;
}

int axPolynomial::GetRoots2(const float *c, float *roots) {
	const float b = c[1];
	const float ds = b * b - 4.0f * c[0];
	if (ds < 0.0f) {
		return 0;
	}
	if (ds == 0.0f) {
		roots[0] = -0.5f * b;
		return 1;
	}
	const float root = axMath::Sqrt(ds);
	roots[0] = -0.5f * (b + root);
	roots[1] = 0.5f * (root - b);
	return 2;
}

int axPolynomial::GetRoots3(const float *c, float *roots) {
	const float third = 0.33333334f;
	const float a = c[2];
	const float b = c[1];
	const float s = a * third;
	const float p = (3.0f * b - a * a) * third;
	const float q = (2.0f * a * a * a - 9.0f * a * b + 27.0f * c[0]) * 0.037037037f;
	const float d = q * q * 0.25f + p * p * p * 0.037037037f;
	if (d > 0.0f) {
		const float root = axMath::Sqrt(d);
		const float u = CubeRoot(root - 0.5f * q);
		const float v = CubeRoot(0.5f * q + root);
		roots[0] = u - v - s;
		return 1;
	}
	if (d == 0.0f) {
		const float t = CubeRoot(-0.5f * q);
		roots[0] = 2.0f * t - s;
		roots[1] = roots[2] = -t - s;
		return 3;
	}
	const float r = axMath::Sqrt(-p / 3.0f);
	const float theta = std::atan2(axMath::Sqrt(-d), -0.5f * q) / 3.0f;
	const float cs = std::cos(theta);
	const float sn = axMath::SQRT_THREE * std::sin(theta);
	roots[0] = 2.0f * r * cs - s;
	roots[1] = -r * (cs + sn) - s;
	roots[2] = r * (sn - cs) - s;
	return 3;
}

int axPolynomial::GetRoots4(const float *c, float *roots) {
	const float a = c[3];
	const float b = c[2];
	const float cc = c[1];
	const float d = c[0];
	// One real root of the resolvent cubic.
	const float resolvent[4] = { 4.0f * b * d - a * a * d - cc * cc, a * cc - 4.0f * d, -b, 1.0f };
	float cubicRoots[3];
	GetRoots3(resolvent, cubicRoots);
	const float y = cubicRoots[0];
	const float quarterA = 0.25f * a;
	float rSqr = 0.25f * a * a - b + y;
	// Rounding leaves a biquadratic's R squared a little off 0 either way;
	// its sign alone would decide between all roots and none.
	if (std::fabs(rSqr) <= QUARTIC_EPSILON * (0.25f * a * a + std::fabs(b) + std::fabs(y))) {
		rSqr = 0.0f;
	}
	int count = 0;
	if (rSqr > 0.0f) {
		const float r = axMath::Sqrt(rSqr);
		const float e = (4.0f * a * b - 8.0f * cc - a * a * a) / (4.0f * r);
		const float f = 0.75f * a * a - 2.0f * b - rSqr;
		const float d2 = f + e;
		const float e2 = f - e;
		if (d2 >= 0.0f) {
			const float root = axMath::Sqrt(d2);
			roots[count++] = -quarterA + 0.5f * (r + root);
			roots[count++] = -quarterA + 0.5f * (r - root);
		}
		if (e2 >= 0.0f) {
			const float root = axMath::Sqrt(e2);
			roots[count++] = -quarterA + 0.5f * (root - r);
			roots[count++] = -quarterA - 0.5f * (root + r);
		}
	} else if (rSqr == 0.0f) {
		const float t = y * y - 4.0f * d;
		if (t < 0.0f) {
			return 0;
		}
		const float s = 2.0f * axMath::Sqrt(t);
		const float f = 0.75f * a * a - 2.0f * b;
		if (f + s >= 0.0f) {
			const float root = axMath::Sqrt(f + s);
			roots[count++] = -quarterA + 0.5f * root;
			roots[count++] = -quarterA - 0.5f * root;
		}
		if (f - s >= 0.0f) {
			const float root = axMath::Sqrt(f - s);
			roots[count++] = -quarterA + 0.5f * root;
			roots[count++] = -quarterA - 0.5f * root;
		}
	}
	return count;
}

void axPolynomial::Test() {
	float roots[4];
	axComplex complexRoots[3];
	axPolynomial p;
	p = axPolynomial(4.0f, -5.0f);
	p.GetRoots(roots);
	p = axPolynomial(3.0f, 4.0f, -5.0f);
	p.GetRoots(roots);
	p = axPolynomial(-2.0f, 3.0f, 4.0f, 1.0f);
	p.GetRoots(roots);
	p = axPolynomial(-2.0f, 3.0f, 4.0f, 5.0f);
	p.GetRoots(roots);
	p = axPolynomial(1.0f, 2.0f, 3.0f, 4.0f, -5.0f);
	p.GetRoots(roots);
	p = axPolynomial(-2.0f, 3.0f, 4.0f, 1.0f);
	p.GetRoots(complexRoots);
	p = axPolynomial(-2.0f, 3.0f, 4.0f, 5.0f);
	p.GetRoots(complexRoots);
}

const char *axPolynomial::ToString(int precision) const {
	return axStr::FloatsToText(coefficient, degree + 1, precision);
}
