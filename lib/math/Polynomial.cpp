// The polynomial's roots: the closed forms of degrees 1 to 4 and Laguerre's
// method for the complex roots of any degree.
#include "lib/math/Polynomial.h"

#include <cmath>
#include <complex>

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
// counts as 0. The quartic is solved in double precision, whose rounding
// stays far below this.
const double QUARTIC_EPSILON = 1e-12;
// How small an imaginary part, relative to the root's size, counts as a
// real root of the higher degrees.
const double REAL_ROOT_EPSILON = 1e-5;

// The arithmetic the root finders need of each precision: float as the
// polynomial holds its coefficients, double where float cannot tell a root
// from its neighbours.
float SquareRoot(float x) {
	return axMath::Sqrt(x);
}
double SquareRoot(double x) {
	return std::sqrt(x);
}

// The real cube root with its sign.
float CubeRoot(float x) {
	const float root = std::pow(std::fabs(x), 0.33333334f);
	return x < 0.0f ? -root : root;
}
double CubeRoot(double x) {
	return std::cbrt(x);
}

float SqrtThree(float) {
	return axMath::SQRT_THREE;
}
double SqrtThree(double) {
	return std::sqrt(3.0);
}

// The cosine and the sine of a third of the angle of (x, y), by the float
// functions in both precisions: the double ones of the cross-built C library
// use instructions the emulated PowerPC lacks. The double roots built on
// them are polished afterwards.
void CosSinOfThird(float y, float x, float &cs, float &sn) {
	const float theta = std::atan2(y, x) / 3.0f;
	cs = std::cos(theta);
	sn = std::sin(theta);
}
void CosSinOfThird(double y, double x, double &cs, double &sn) {
	float c;
	float s;
	CosSinOfThird(static_cast<float>(y), static_cast<float>(x), c, s);
	cs = c;
	sn = s;
}

// Newton's method on the monic cubic from each root, kept only while it
// brings the value down; the float roots are the closed form's as they are.
void PolishCubicRoots(const float *, float *, int) {}
void PolishCubicRoots(const double *c, double *roots, int count) {
	auto value = [c](double x) { return ((x + c[2]) * x + c[1]) * x + c[0]; };
	for (int i = 0; i < count; i++) {
		double x = roots[i];
		double fx = value(x);
		for (int step = 0; step < 8 && fx != 0.0; step++) {
			const double slope = (3.0 * x + 2.0 * c[2]) * x + c[1];
			if (slope == 0.0) {
				break;
			}
			const double next = x - fx / slope;
			const double fnext = value(next);
			if (!(std::fabs(fnext) < std::fabs(fx))) {
				break;
			}
			x = next;
			fx = fnext;
		}
		roots[i] = x;
	}
}

float Magnitude(const axComplex &z) {
	return z.Abs();
}
double Magnitude(const std::complex<double> &z) {
	return std::abs(z);
}

axComplex PrincipalRoot(const axComplex &z) {
	return z.Sqrt();
}
std::complex<double> PrincipalRoot(const std::complex<double> &z) {
	return std::sqrt(z);
}

float RealPart(const axComplex &z) {
	return z.r;
}
double RealPart(const std::complex<double> &z) {
	return z.real();
}

float ImaginaryPart(const axComplex &z) {
	return z.i;
}
double ImaginaryPart(const std::complex<double> &z) {
	return z.imag();
}

// Laguerre's iteration from x; tolerance is the part of the value's error
// bound under which the value counts as 0.
template <class Complex, class Real> int LaguerreSteps(const Complex *coef, int degree, Complex &x, Real tolerance) {
	static const int MAX_ITERATIONS = 80;
	static const float frac[] = { 0.0f, 0.5f, 0.25f, 0.75f, 0.13f, 0.38f, 0.62f, 0.88f, 1.0f };
	const Real m = static_cast<Real>(degree);
	int i;
	for (i = 1; i <= MAX_ITERATIONS; i++) {
		Complex b = coef[degree];
		Real err = Magnitude(b);
		Complex d(0, 0);
		Complex f(0, 0);
		const Real abx = Magnitude(x);
		for (int j = degree - 1; j >= 0; j--) {
			f = x * f + d;
			d = x * d + b;
			b = x * b + coef[j];
			err = Magnitude(b) + abx * err;
		}
		// A value of exactly 0 is a root even where its error bound is 0 too,
		// as at a root of 0 itself.
		const Real value = Magnitude(b);
		if (value < err * tolerance || value == 0) {
			return i;
		}
		const Complex g = d / b;
		const Complex g2 = g * g;
		const Complex h = g2 - (f * static_cast<Real>(2)) / b;
		const Complex sq = PrincipalRoot(((m * h - g2) * (m - 1)));
		Complex gp = g + sq;
		const Complex gm = g - sq;
		const Real abp = Magnitude(gp);
		const Real abm = Magnitude(gm);
		if (abp < abm) {
			gp = gm;
		}
		Complex dx;
		if ((abp > abm ? abp : abm) > 0) {
			dx = m / gp;
		} else {
			// A step of the polynomial's scale in a direction of its own,
			// by the float functions in both precisions.
			const float angle = static_cast<float>(i);
			dx = Complex(std::cos(angle), std::sin(angle)) * (1 + abx);
		}
		const Complex x1 = x - dx;
		if (x == x1) {
			return i;
		}
		// Every tenth step is shortened to break limit cycles.
		if (i % 10) {
			x = x1;
		} else {
			x = x - dx * static_cast<Real>(frac[i / 10]);
		}
	}
	return i;
}

// The n roots of the polynomial of degree n whose coefficients coef holds:
// each found from 0 and divided out, then polished against the whole
// polynomial; coef is left as the polynomial's coefficients.
template <class Complex, class Real>
void FindRoots(const float *coefficient, int n, Complex *coef, Complex *roots, Real tolerance) {
	for (int i = 0; i <= n; i++) {
		coef[i] = Complex(coefficient[i], 0);
	}
	for (int k = n; k >= 1; k--) {
		Complex x(0, 0);
		LaguerreSteps(coef, k, x, tolerance);
		if (std::fabs(ImaginaryPart(x)) < static_cast<Real>(2e-6) * std::fabs(RealPart(x))) {
			x = Complex(RealPart(x), 0);
		}
		roots[k - 1] = x;
		// Deflate by synthetic division.
		Complex b = coef[k];
		for (int j = k - 1; j >= 0; j--) {
			const Complex t = coef[j];
			coef[j] = b;
			b = x * b + t;
		}
	}
	for (int i = 0; i <= n; i++) {
		coef[i] = Complex(coefficient[i], 0);
	}
	for (int j = 0; j < n; j++) {
		LaguerreSteps(coef, n, roots[j], tolerance);
	}
	// A stable insertion sort by real part.
	for (int i = 1; i < n; i++) {
		const Complex x = roots[i];
		int j = i;
		while (j > 0 && RealPart(roots[j - 1]) > RealPart(x)) {
			roots[j] = roots[j - 1];
			j--;
		}
		roots[j] = x;
	}
}

// Real roots of the monic x^2 + c[1] x + c[0].
template <class T> int QuadraticRoots(const T *c, T *roots) {
	const T b = c[1];
	const T ds = b * b - 4 * c[0];
	if (ds < 0) {
		return 0;
	}
	if (ds == 0) {
		roots[0] = static_cast<T>(-0.5) * b;
		return 1;
	}
	const T root = SquareRoot(ds);
	roots[0] = static_cast<T>(-0.5) * (b + root);
	roots[1] = static_cast<T>(0.5) * (root - b);
	return 2;
}

// Real roots of the monic x^3 + c[2] x^2 + c[1] x + c[0] by Cardano's
// formula, or the trigonometric one for three real roots; that form's first
// root is the largest.
template <class T> int CubicRoots(const T *c, T *roots) {
	const T third = static_cast<T>(1) / 3;
	const T twentySeventh = static_cast<T>(1) / 27;
	const T a = c[2];
	const T b = c[1];
	const T s = a * third;
	const T p = (3 * b - a * a) * third;
	const T q = (2 * a * a * a - 9 * a * b + 27 * c[0]) * twentySeventh;
	const T d = q * q * static_cast<T>(0.25) + p * p * p * twentySeventh;
	if (d > 0) {
		const T root = SquareRoot(d);
		const T u = CubeRoot(root - static_cast<T>(0.5) * q);
		const T v = CubeRoot(static_cast<T>(0.5) * q + root);
		roots[0] = u - v - s;
		return 1;
	}
	if (d == 0) {
		const T t = CubeRoot(static_cast<T>(-0.5) * q);
		roots[0] = 2 * t - s;
		roots[1] = roots[2] = -t - s;
		return 3;
	}
	const T r = SquareRoot(-p / 3);
	T cs;
	T sn;
	CosSinOfThird(SquareRoot(-d), static_cast<T>(-0.5) * q, cs, sn);
	sn *= SqrtThree(sn);
	roots[0] = 2 * r * cs - s;
	roots[1] = -r * (cs + sn) - s;
	roots[2] = r * (sn - cs) - s;
	PolishCubicRoots(c, roots, 3);
	return 3;
}

// Real roots of the monic x^4 + c[3] x^3 + c[2] x^2 + c[1] x + c[0] by
// Ferrari's method over one real root of the resolvent cubic.
template <class T> int QuarticRoots(const T *c, T *roots) {
	const T a = c[3];
	const T b = c[2];
	const T cc = c[1];
	const T d = c[0];
	const T resolvent[4] = { 4 * b * d - a * a * d - cc * cc, a * cc - 4 * d, -b, 1 };
	T cubicRoots[3];
	CubicRoots(resolvent, cubicRoots);
	const T y = cubicRoots[0];
	const T quarterA = static_cast<T>(0.25) * a;
	T rSqr = static_cast<T>(0.25) * a * a - b + y;
	// Rounding leaves a biquadratic's R squared a little off 0 either way;
	// its sign alone would decide between all roots and none.
	if (std::fabs(rSqr) <= QUARTIC_EPSILON * (static_cast<T>(0.25) * a * a + std::fabs(b) + std::fabs(y))) {
		rSqr = 0;
	}
	int count = 0;
	if (rSqr > 0) {
		const T r = SquareRoot(rSqr);
		const T e = (4 * a * b - 8 * cc - a * a * a) / (4 * r);
		const T f = static_cast<T>(0.75) * a * a - 2 * b - rSqr;
		const T d2 = f + e;
		const T e2 = f - e;
		if (d2 >= 0) {
			const T root = SquareRoot(d2);
			roots[count++] = -quarterA + static_cast<T>(0.5) * (r + root);
			roots[count++] = -quarterA + static_cast<T>(0.5) * (r - root);
		}
		if (e2 >= 0) {
			const T root = SquareRoot(e2);
			roots[count++] = -quarterA + static_cast<T>(0.5) * (root - r);
			roots[count++] = -quarterA - static_cast<T>(0.5) * (root + r);
		}
	} else if (rSqr == 0) {
		const T t = y * y - 4 * d;
		if (t < 0) {
			return 0;
		}
		const T s = 2 * SquareRoot(t);
		const T f = static_cast<T>(0.75) * a * a - 2 * b;
		if (f + s >= 0) {
			const T root = SquareRoot(f + s);
			roots[count++] = -quarterA + static_cast<T>(0.5) * root;
			roots[count++] = -quarterA - static_cast<T>(0.5) * root;
		}
		if (f - s >= 0) {
			const T root = SquareRoot(f - s);
			roots[count++] = -quarterA + static_cast<T>(0.5) * root;
			roots[count++] = -quarterA - static_cast<T>(0.5) * root;
		}
	}
	return count;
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
	return LaguerreSteps(coef, degree, x, 1e-6f);
}

int axPolynomial::GetRoots(axComplex *roots) const {
	if (degree < 0) {
		return degree;
	}
	const int n = EffectiveDegree();
	axScratch<axComplex> coef(n + 1);
	FindRoots(coefficient, n, coef.Get(), roots, 1e-6f);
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
	// In double precision: in float a real root among close neighbours keeps
	// an imaginary part as large as a complex pair's of the same size.
	axScratch<std::complex<double>> coef(n + 1);
	axScratch<std::complex<double>> complexRoots(n);
	FindRoots(coefficient, n, coef.Get(), complexRoots.Get(), 1e-14);
	int count = 0;
	for (int i = 0; i < n; i++) {
		const std::complex<double> &x = complexRoots[i];
		if (std::fabs(x.imag()) <= REAL_ROOT_EPSILON * (1.0 + std::fabs(x.real()))) {
			roots[count++] = static_cast<float>(x.real());
		}
	}
	return count;
}

int axPolynomial::GetRoots2(const float *c, float *roots) {
	return QuadraticRoots(c, roots);
}

int axPolynomial::GetRoots3(const float *c, float *roots) {
	return CubicRoots(c, roots);
}

// In double precision: the resolvent's constant term cancels, and in float
// the error left in R squared can pass for a small positive value, which
// turns a quartic of two real roots into one of four.
int axPolynomial::GetRoots4(const float *c, float *roots) {
	const double monic[4] = { c[0], c[1], c[2], c[3] };
	double found[4];
	const int count = QuarticRoots(monic, found);
	for (int i = 0; i < count; i++) {
		roots[i] = static_cast<float>(found[i]);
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
