// axPolynomial's roots: the closed forms, the complex roots and Laguerre's iteration.
#include "lib/math/Polynomial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

std::vector<float> RealRoots(const axPolynomial &p) {
	float roots[8];
	const int count = p.GetRoots(roots);
	return std::vector<float>(roots, roots + (count > 0 ? count : 0));
}

// The real roots in any order.
void ExpectRoots(const axPolynomial &p, std::vector<float> expected, float epsilon = 1e-4f) {
	std::vector<float> roots = RealRoots(p);
	std::sort(roots.begin(), roots.end());
	std::sort(expected.begin(), expected.end());
	ASSERT_EQ(roots.size(), expected.size()) << "degree " << p.GetDegree();
	for (size_t i = 0; i < roots.size(); i++) {
		EXPECT_NEAR(roots[i], expected[i], epsilon) << "root " << i << " of degree " << p.GetDegree();
	}
}

TEST(Polynomial, ClosedFormRealRoots) {
	ExpectRoots(axPolynomial(4, -5), { 0.8f });
	ExpectRoots(axPolynomial(1, -2, 1), { 1.0f });
	ExpectRoots(axPolynomial(1, 0, 1), {});
	ExpectRoots(axPolynomial(-6, 1, 1), { -3.0f, 2.0f });
	// A leading -1 normalises: the same roots.
	ExpectRoots(axPolynomial(6, -1, -1), { -3.0f, 2.0f });
	// One real root; three.
	ExpectRoots(axPolynomial(-2, 3, 4, 1), { -2.0f, -1.0f - axMath::SQRT_TWO, -1.0f + axMath::SQRT_TWO });
	ExpectRoots(axPolynomial(-6, 11, -6, 1), { 3.0f, 1.0f, 2.0f });
	ExpectRoots(axPolynomial(-1, 1, 0, 1), { 0.6823278f });
	ExpectRoots(axPolynomial(24, -50, 35, -10, 1), { 4.0f, 3.0f, 2.0f, 1.0f });
	ExpectRoots(axPolynomial(-1, 0, 0, 0, 1), { 1.0f, -1.0f });
	ExpectRoots(axPolynomial(1, 0, 0, 0, 1), {});
	const std::vector<float> roots = RealRoots(axPolynomial(1, 2, 3, 4, -5));
	EXPECT_EQ(roots.size(), 2u);
	for (float r : roots) {
		EXPECT_NEAR(1 + r * (2 + r * (3 + r * (4 - 5 * r))), 0.0f, 1e-4f) << r;
	}
}

TEST(Polynomial, ClosedFormsWriteTheirRootsInOrder) {
	float roots[4];
	ASSERT_EQ(axPolynomial(-6, 1, 1).GetRoots(roots), 2);
	EXPECT_EQ(roots[0], -3.0f);
	EXPECT_EQ(roots[1], 2.0f);
	// x^3 - 3x + 2 = (x - 1)^2 (x + 2): D is exactly 0, the double root
	// written second and third.
	ASSERT_EQ(axPolynomial(2, -3, 0, 1).GetRoots(roots), 3);
	EXPECT_EQ(roots[0], -2.0f);
	EXPECT_EQ(roots[1], 1.0f);
	EXPECT_EQ(roots[2], 1.0f);
}

TEST(Polynomial, ZeroLeadingCoefficientsCountAsALowerDegree) {
	ExpectRoots(axPolynomial(-4, 2, 0), { 2.0f });
	ExpectRoots(axPolynomial(-6, 1, 1, 0, 0), { -3.0f, 2.0f });
	ExpectRoots(axPolynomial(3, 0), {});
	ExpectRoots(axPolynomial(0, 0, 0), {});
	axComplex complexRoots[4];
	EXPECT_EQ(axPolynomial(-4, 2, 0, 0).GetRoots(complexRoots), 1);
	EXPECT_NEAR(complexRoots[0].r, 2.0f, 1e-5f);
	EXPECT_EQ(complexRoots[0].i, 0.0f);

	// Degree 5 and above go through the complex roots, trimmed the same way.
	axPolynomial p;
	p.Resize(6);
	const float c[] = { 2, -1, -2, 1, 0, 0, 0 };
	for (int i = 0; i <= 6; i++) {
		p[i] = c[i];
	}
	ExpectRoots(p, { -1.0f, 1.0f, 2.0f });

	// The empty polynomial has no roots.
	const axPolynomial empty;
	EXPECT_EQ(empty.GetDegree(), -1);
	EXPECT_EQ(empty.GetRoots(complexRoots), -1);
	ExpectRoots(empty, {});
}

TEST(Polynomial, ComplexRootsSortedByRealPart) {
	axComplex roots[3];
	const axPolynomial cubic(-2, 3, 4, 1);
	ASSERT_EQ(cubic.GetRoots(roots), 3);
	// x^3 + 4x^2 + 3x - 2 = (x + 2)(x^2 + 2x - 1).
	const float expected[] = { -1.0f - axMath::SQRT_TWO, -2.0f, -1.0f + axMath::SQRT_TWO };
	for (int i = 0; i < 3; i++) {
		EXPECT_NEAR(roots[i].r, expected[i], 1e-5f) << i;
		EXPECT_EQ(roots[i].i, 0.0f) << i;
	}

	axComplex pair[2];
	ASSERT_EQ(axPolynomial(5, -2, 1).GetRoots(pair), 2);
	EXPECT_NEAR(pair[0].r, 1.0f, 1e-5f);
	EXPECT_NEAR(pair[1].r, 1.0f, 1e-5f);
	EXPECT_NEAR(std::fabs(pair[0].i), 2.0f, 1e-5f);
	EXPECT_NEAR(pair[0].i, -pair[1].i, 1e-5f);

	// Degree 5: x^5 - 1 has one real root among its five.
	axPolynomial quintic;
	quintic.Resize(5);
	for (int i = 0; i <= 5; i++) {
		quintic[i] = 0.0f;
	}
	quintic[0] = -1.0f;
	quintic[5] = 1.0f;
	ExpectRoots(quintic, { 1.0f });
}

TEST(Polynomial, LaguerreConvergesOnARoot) {
	const axComplex coef[] = { { -2, 0 }, { 0, 0 }, { 1, 0 } };
	axComplex x(1, 0);
	const int iterations = axPolynomial::Laguerre(coef, 2, x);
	EXPECT_GE(iterations, 1);
	EXPECT_LE(iterations, 80);
	EXPECT_NEAR(x.r, axMath::SQRT_TWO, 1e-6f);
	EXPECT_NEAR(x.i, 0.0f, 1e-6f);
}

TEST(Polynomial, CopiesOwnTheirCoefficients) {
	axPolynomial a(1, 2, 3, 4, 5);
	axPolynomial b(a);
	axPolynomial c;
	c = a;
	a[0] = 9.0f;
	EXPECT_EQ(b.GetDegree(), 4);
	EXPECT_EQ(b[0], 1.0f);
	EXPECT_EQ(c[4], 5.0f);
	c = c;
	EXPECT_EQ(c[4], 5.0f);
	c = axPolynomial(7, 8);
	EXPECT_EQ(c.GetDegree(), 1);
	EXPECT_EQ(c[1], 8.0f);
}

}

namespace {

// The polynomial with the given real roots, leading coefficient 1.
axPolynomial FromRoots(const std::vector<float> &roots) {
	std::vector<float> c = { 1.0f };
	for (const float r : roots) {
		std::vector<float> next(c.size() + 1, 0.0f);
		for (size_t i = 0; i < c.size(); i++) {
			next[i + 1] += c[i];
			next[i] -= r * c[i];
		}
		c = next;
	}
	axPolynomial p;
	p.Resize(static_cast<int>(c.size()) - 1);
	for (size_t i = 0; i < c.size(); i++) {
		p[static_cast<int>(i)] = c[i];
	}
	return p;
}

TEST(Polynomial, ARootAtZeroIsFound) {
	// Laguerre starts at 0, where the value and its error bound are both 0.
	axComplex pair[2];
	ASSERT_EQ(axPolynomial(0, -1, 1).GetRoots(pair), 2);
	EXPECT_NEAR(pair[0].r, 0.0f, 1e-6f);
	EXPECT_NEAR(pair[1].r, 1.0f, 1e-6f);
	EXPECT_NEAR(pair[0].i, 0.0f, 1e-6f);
	ExpectRoots(FromRoots({ 0, 1, 2, 3, 4 }), { 0, 1, 2, 3, 4 });
	ExpectRoots(FromRoots({ 0, 0.5f, -1, 2, -3, 1.5f }), { 0, 0.5f, -1, 2, -3, 1.5f });
}

TEST(Polynomial, NearlyBiquadraticQuarticsKeepTheirRealRoots) {
	ExpectRoots(axPolynomial(-4, 0, -3, 0, 1), { -2.0f, 2.0f });
	ExpectRoots(axPolynomial(4, 0, -5, 0, 1), { -2.0f, -1.0f, 1.0f, 2.0f });
	ExpectRoots(axPolynomial(-36, 0, 5, 0, 1), { -2.0f, 2.0f });
	ExpectRoots(axPolynomial(-400, 0, 0, 0, 1), { -axMath::Sqrt(20.0f), axMath::Sqrt(20.0f) }, 1e-3f);
}

// The polynomial times x^2 + q, which adds the roots of plus and minus i times the root of q.
axPolynomial TimesSquarePlus(const axPolynomial &p, float q) {
	axPolynomial m;
	m.Resize(p.GetDegree() + 2);
	for (int i = 0; i <= m.GetDegree(); i++) {
		m[i] = 0.0f;
	}
	for (int i = 0; i <= p.GetDegree(); i++) {
		m[i] += q * p[i];
		m[i + 2] += p[i];
	}
	return m;
}

TEST(Polynomial, HighDegreesKeepRealRootsPolishedNearlyReal) {
	ExpectRoots(FromRoots({ 1, 2, 3, 4, 5 }), { 1, 2, 3, 4, 5 }, 1e-3f);
	// Beside a complex pair, polishing leaves the real roots imaginary parts of 1e-5 and less.
	ExpectRoots(TimesSquarePlus(FromRoots({ -5, -2.75f, -1.25f, -0.25f }), 4.0f), { -5, -2.75f, -1.25f, -0.25f }, 1e-3f);
	ExpectRoots(TimesSquarePlus(FromRoots({ 3.75f, 4.5f, 5 }), 2.75f), { 3.75f, 4.5f, 5 }, 1e-3f);
	ExpectRoots(TimesSquarePlus(FromRoots({ -2.25f, 0.5f, 3, 3.5f, 4 }), 1.25f), { -2.25f, 0.5f, 3, 3.5f, 4 }, 1e-3f);
}

// A polynomial given by its real roots and complex pairs (real part,
// imaginary part), expanded in double precision and held in float.
struct rootSet_t {
	std::vector<double> real;
	std::vector<std::pair<double, double>> pairs;
};

axPolynomial Expand(const rootSet_t &set) {
	std::vector<double> c = { 1.0 };
	auto times = [&c](const std::vector<double> &factor) {
		std::vector<double> next(c.size() + factor.size() - 1, 0.0);
		for (size_t i = 0; i < c.size(); i++) {
			for (size_t j = 0; j < factor.size(); j++) {
				next[i + j] += c[i] * factor[j];
			}
		}
		c = next;
	};
	for (const double r : set.real) {
		times({ -r, 1.0 });
	}
	for (const auto &pair : set.pairs) {
		times({ pair.first * pair.first + pair.second * pair.second, -2.0 * pair.first, 1.0 });
	}
	axPolynomial p;
	p.Resize(static_cast<int>(c.size()) - 1);
	for (size_t i = 0; i < c.size(); i++) {
		p[static_cast<int>(i)] = static_cast<float>(c[i]);
	}
	return p;
}

// The real roots of the float polynomial in double precision: Newton's
// method on its coefficients from each root it was made with. The roots are
// apart and the pairs well off the axis, so the count is the set's.
std::vector<double> RootsInDouble(const axPolynomial &p, const rootSet_t &set) {
	std::vector<double> roots;
	for (double x : set.real) {
		for (int step = 0; step < 100; step++) {
			double value = 0.0;
			double slope = 0.0;
			for (int i = p.GetDegree(); i >= 0; i--) {
				slope = slope * x + value;
				value = value * x + p[i];
			}
			const double next = x - value / slope;
			if (next == x) {
				break;
			}
			x = next;
		}
		roots.push_back(x);
	}
	std::sort(roots.begin(), roots.end());
	return roots;
}

void ExpectRootsAsInDouble(const rootSet_t &set) {
	const axPolynomial p = Expand(set);
	const std::vector<double> expected = RootsInDouble(p, set);
	std::vector<float> roots = RealRoots(p);
	std::sort(roots.begin(), roots.end());
	ASSERT_EQ(roots.size(), expected.size()) << "degree " << p.GetDegree();
	for (size_t i = 0; i < roots.size(); i++) {
		EXPECT_NEAR(roots[i], expected[i], 1e-4 * (1.0 + std::fabs(expected[i]))) << "root " << i;
	}
}

// Degrees 5 to 8 whose real roots sit near complex pairs: in float a real
// root kept an imaginary part of 1e-4 and was lost.
TEST(Polynomial, HighDegreesFindEveryRealRootNearComplexPairs) {
	const rootSet_t sets[] = {
		{ { 3.625 }, { { 1.875, 1.0 }, { 4.125, 0.25 } } },
		{ { 4.375 }, { { 1.0, 3.0 }, { 3.625, 0.75 } } },
		{ { -3.875 }, { { -2.0, 3.0 }, { -4.125, 0.25 } } },
		{ { -2.625 }, { { -2.375, 0.5 }, { -0.625, 2.0 }, { -2.125, 2.25 } } },
		{ { -4.0 }, { { -3.0, 0.75 }, { -4.875, 2.75 }, { -0.5, 1.25 } } },
		{ { -3.0, -0.375 }, { { -4.625, 1.0 }, { -2.0, 1.75 }, { -0.25, 0.25 } } },
		{ { 0.875, 2.75 }, { { 1.5, 0.25 }, { 3.25, 1.75 }, { 1.875, 0.75 } } },
		{ { -2.25, -1.875, 0.25, 3.5 }, { { -1.75, 0.25 } } },
		{ { -4.5, -2.375, -2.125 }, { { -2.0, 2.5 } } },
		{ { 1.25, 2.875, 3.625, 3.875, 4.75 }, { { 0.75, 0.25 } } },
	};
	for (const rootSet_t &set : sets) {
		SCOPED_TRACE(testing::Message() << "roots from " << set.real[0]);
		ExpectRootsAsInDouble(set);
	}
}

// Hundreds of such polynomials: real roots on a grid an eighth apart, at
// least a quarter from each other, pairs a quarter to three off the axis.
TEST(Polynomial, HighDegreeSweepMatchesDoublePrecision) {
	uint32_t seed = 12345;
	auto next = [&seed](uint32_t range) {
		seed = seed * 1664525u + 1013904223u;
		return (seed >> 8) % range;
	};
	for (int t = 0; t < 600; t++) {
		const int n = 5 + static_cast<int>(next(4));
		int realCount = 1 + static_cast<int>(next(static_cast<uint32_t>(n)));
		if ((n - realCount) % 2) {
			realCount--;
		}
		rootSet_t set;
		while (static_cast<int>(set.real.size()) < realCount) {
			const double r = (static_cast<int>(next(81)) - 40) * 0.125;
			if (std::none_of(set.real.begin(), set.real.end(), [r](double s) { return std::fabs(s - r) < 0.25; })) {
				set.real.push_back(r);
			}
		}
		while (static_cast<int>(set.real.size() + 2 * set.pairs.size()) < n) {
			set.pairs.push_back({ (static_cast<int>(next(81)) - 40) * 0.125, (1 + static_cast<int>(next(12))) * 0.25 });
		}
		SCOPED_TRACE(t);
		ExpectRootsAsInDouble(set);
	}
}

// Quartics whose complex pair lies midway between their two real roots:
// nearly biquadratic, where float rounding made R squared positive and
// gave four real roots.
TEST(Polynomial, QuarticsWithAPairBetweenTwoRealRoots) {
	const rootSet_t sets[] = {
		{ { -4.0, -2.25 }, { { -3.125, 0.5 } } },
		{ { 1.0, 3.0 }, { { 2.0, 0.5 } } },
		{ { -1.5, -0.5 }, { { -1.0, 2.0 } } },
		{ { 2.5, 7.5 }, { { 5.0, 0.125 } } },
	};
	for (const rootSet_t &set : sets) {
		SCOPED_TRACE(testing::Message() << "roots " << set.real[0] << ", " << set.real[1]);
		ExpectRootsAsInDouble(set);
	}
}

}
