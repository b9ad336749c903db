// axPolynomial, a polynomial and its roots.
#ifndef VORN3_LIB_MATH_POLYNOMIAL_H
#define VORN3_LIB_MATH_POLYNOMIAL_H

#include "lib/math/Complex.h"

// A polynomial with float coefficients, coefficient[k] multiplying x^k, and
// its roots: the real ones of degrees 1 to 4 in closed form, the complex
// ones of any degree by Laguerre's method with deflation and polishing. A
// zero leading coefficient is not counted: the roots are those of the
// lower degree.
class axPolynomial {
public:
	// The empty polynomial, of degree -1.
	axPolynomial();
	// Degree 1 to 4, coefficients from the constant term up.
	axPolynomial(float c0, float c1);
	axPolynomial(float c0, float c1, float c2);
	axPolynomial(float c0, float c1, float c2, float c3);
	axPolynomial(float c0, float c1, float c2, float c3, float c4);
	axPolynomial(const axPolynomial &p);
	~axPolynomial();

	axPolynomial &operator=(const axPolynomial &p);

	float operator[](int index) const { return coefficient[index]; }
	float &operator[](int index) { return coefficient[index]; }
	int GetDegree() const { return degree; }
	// The coefficients, lowest power first, as text.
	const char *ToString(int precision) const;

	// Sets the degree; the coefficients are not kept when the storage grows.
	void Resize(int newDegree);

	// All complex roots sorted by ascending real part; returns their number
	// (a negative degree as it is).
	int GetRoots(axComplex *roots) const;
	// The real roots; returns their number. Quartics and the higher degrees
	// are solved in double precision, the higher degrees by the same
	// Laguerre iteration as the complex roots.
	int GetRoots(float *roots) const;

	// Refines x towards a root of the polynomial of the given degree with
	// complex coefficients; returns the iteration it stopped at, 81 when 80
	// did not converge.
	static int Laguerre(const axComplex *coef, int degree, axComplex &x);

	// Runs the root finders once at start-up.
	static void Test();

private:
	// The degree without zero leading coefficients; 0 when all are zero.
	int EffectiveDegree() const;

	// Real roots of monic polynomials x^n + c[n-1] x^(n-1) + ... + c[0].
	static int GetRoots2(const float *c, float *roots);
	static int GetRoots3(const float *c, float *roots);
	static int GetRoots4(const float *c, float *roots);

	int degree;
	int allocated;
	float *coefficient;
};

#endif
