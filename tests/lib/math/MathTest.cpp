// The math library's constants, square roots, fast trigonometry, angles and float packing.
#include "lib/math/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "lib/core/Exception.h"
#include "tests/support/RecordingCommon.h"

namespace {

TEST(Math, ConstantsAreTheFloatsMeant) {
	EXPECT_EQ(axMath::PI, 3.1415927f);
	EXPECT_EQ(axMath::TWO_PI, 6.2831855f);
	EXPECT_EQ(axMath::HALF_PI, 1.5707964f);
	EXPECT_EQ(axMath::QUARTER_PI, 0.7853982f);
	EXPECT_EQ(axMath::E, 2.7182817f);
	EXPECT_EQ(axMath::SQRT_TWO, 1.4142135f);
	EXPECT_EQ(axMath::SQRT_THREE, 1.7320508f);
	EXPECT_EQ(axMath::SQRT_HALF, 0.70710677f);
	EXPECT_EQ(axMath::SQRT_THIRD, 0.57735026f);
	EXPECT_EQ(axMath::DEG2RAD, 0.017453292f);
	EXPECT_EQ(axMath::RAD2DEG, 57.295776f);
	EXPECT_EQ(axMath::INFINITY_VALUE, 1e30f);
	EXPECT_EQ(axMath::FLOAT_EPSILON, std::ldexp(1.0f, -23));
}

TEST(Math, SeedTableAndSquareRoots) {
	ASSERT_TRUE(axMath::initialized);
	// 1/sqrt(0.5) has the mantissa bits 0x6A; x = 1.0 gets all eight bits so
	// its seed is not paired with the exponent below.
	EXPECT_EQ(axMath::invSqrtTable[0], 0x00350000u);
	EXPECT_EQ(axMath::invSqrtTable[256], 0x007F8000u);
	EXPECT_NEAR(axMath::InvSqrt(1.0f), 1.0f, 1e-6f);
	EXPECT_LE(std::fabs(axMath::Sqrt(4.0f) - 2.0f), std::nextafter(2.0f, 3.0f) - 2.0f);
	EXPECT_EQ(axMath::Sqrt(0.0f), 0.0f);
	EXPECT_EQ(axMath::Sqrt16(0.0f), 0.0f);
	EXPECT_EQ(axMath::Sqrt64(0.0f), 0.0f);

	// Relative error bounds of one, two and three Newton steps, over several
	// octaves of both exponent parities.
	for (float x = 1e-6f; x < 1e6f; x *= 1.37f) {
		const double exact = 1.0 / std::sqrt(static_cast<double>(x));
		EXPECT_NEAR(axMath::InvSqrt16(x) / exact, 1.0, 2e-4) << x;
		EXPECT_NEAR(axMath::InvSqrt(x) / exact, 1.0, 2e-7) << x;
		EXPECT_NEAR(axMath::InvSqrt64(x) / exact, 1.0, 2e-7) << x;
		EXPECT_NEAR(axMath::Sqrt(x) * exact, 1.0, 3e-7) << x;
		EXPECT_NEAR(axMath::Sqrt64(x) * exact, 1.0, 2e-7) << x;
		EXPECT_NEAR(axMath::RSqrt(x) / exact, 1.0, 2e-3) << x;
	}
}

TEST(Math, LibraryWrappersClampTheirDomain) {
	EXPECT_EQ(axMath::ASin(1.5f), axMath::HALF_PI);
	EXPECT_EQ(axMath::ASin(-1.0f), -axMath::HALF_PI);
	EXPECT_EQ(axMath::ACos(-2.0f), axMath::PI);
	EXPECT_EQ(axMath::ACos(1.0f), 0.0f);
	EXPECT_FLOAT_EQ(axMath::ACos(0.5f), std::acos(0.5f));
}

TEST(Math, FastTrigonometryEdges) {
	EXPECT_EQ(axMath::ACos16(1.0f), 0.0f);
	EXPECT_EQ(axMath::ACos16(-1.0f), axMath::PI);
	EXPECT_EQ(axMath::ASin16(2.0f), axMath::HALF_PI);
	EXPECT_EQ(axMath::ASin16(-1.0f), -axMath::HALF_PI);
	EXPECT_NEAR(axMath::Sin16(-axMath::HALF_PI), -1.0f, 1e-6f);
	EXPECT_NEAR(axMath::Cos16(axMath::PI), -1.0f, 1e-6f);
	EXPECT_TRUE(std::isinf(axMath::Tan16(axMath::HALF_PI)));
	EXPECT_NEAR(axMath::ATan16(-2.0f), -1.1071f, 1e-4f);
	// The two-argument form adds no quadrant.
	EXPECT_NEAR(axMath::ATan16(1.0f, -1.0f), -axMath::QUARTER_PI, 1e-6f);
	EXPECT_NEAR(axMath::ATan16(3.0f, 1.0f), std::atan(3.0f), 1e-6f);
}

TEST(Math, FastApproximationsStayCloseToTheLibrary) {
	for (float a = -20.0f; a < 20.0f; a += 0.0173f) {
		EXPECT_NEAR(axMath::Sin16(a), std::sin(a), 5e-6f) << a;
		EXPECT_NEAR(axMath::Cos16(a), std::cos(a), 5e-6f) << a;
		float s, c;
		axMath::SinCos16(a, s, c);
		EXPECT_EQ(s, axMath::Sin16(a));
		EXPECT_EQ(c, axMath::Cos16(a));
		// The error of the reduced angle grows by the slope 1 + tan^2.
		const float t = std::tan(a);
		if (std::fabs(t) < 100.0f) {
			EXPECT_NEAR(axMath::Tan16(a), t, 5e-6f * (1.0f + t * t)) << a;
		}
		EXPECT_NEAR(axMath::ATan16(a), std::atan(a), 1e-5f) << a;
	}
	for (float x = -1.0f; x <= 1.0f; x += 0.0137f) {
		EXPECT_NEAR(axMath::ASin16(x), std::asin(x), 1e-4f) << x;
		EXPECT_NEAR(axMath::ACos16(x), std::acos(x), 1e-4f) << x;
	}
	for (float x = -80.0f; x < 80.0f; x += 0.731f) {
		EXPECT_NEAR(axMath::Exp16(x) / std::exp(x), 1.0f, 3e-5f) << x;
	}
	for (float x = 1e-30f; x < 1e30f; x *= 3.1f) {
		EXPECT_NEAR(axMath::Log16(x), std::log(x), 1e-4f) << x;
	}
	EXPECT_NEAR(axMath::Pow16(2.0f, 10.0f), 1024.0f, 0.02f);
	EXPECT_NEAR(axMath::Pow16(9.0f, 0.5f), 3.0f, 1e-5f);
}

TEST(Math, Exp16ClampsMagnitudesBeyondTheShift) {
	// |x * log2(e)| of 2^24 and more would shift by a negative count; such
	// inputs clamp (the sanitizer build checks the shifts).
	EXPECT_EQ(axMath::FloatBits(axMath::Exp16(1e30f)), axMath::FloatBits(axMath::Exp16(1e20f)));
	EXPECT_EQ(axMath::FloatBits(axMath::Exp16(-1e30f)), axMath::FloatBits(axMath::Exp16(-3e25f)));
	EXPECT_EQ(axMath::FloatBits(axMath::Exp16(std::nanf(""))), axMath::FloatBits(axMath::Exp16(1e30f)));
	// In range nothing changes: 2^n exactly for whole n.
	EXPECT_EQ(axMath::Pow16(2.0f, 0.0f), 1.0f);
}

TEST(Math, AngleNormalization) {
	struct Case {
		float angle, to360, to180;
	} cases[] = {
		{ -30.0f, 330.0f, -30.0f }, { 720.0f, 0.0f, 0.0f },      { 190.0f, 190.0f, -170.0f },
		{ 180.0f, 180.0f, 180.0f }, { -190.0f, 170.0f, 170.0f }, { 540.0f, 180.0f, 180.0f },
		{ 359.5f, 359.5f, -0.5f },  { -360.0f, 0.0f, 0.0f },     { 0.0f, 0.0f, 0.0f },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(axMath::AngleNormalize360(c.angle), c.to360) << c.angle;
		EXPECT_EQ(axMath::AngleNormalize180(c.angle), c.to180) << c.angle;
	}
	// Tiny negative angles must not wrap to 360 itself.
	const float wrapped = axMath::AngleNormalize360(-1e-6f);
	EXPECT_GE(wrapped, 0.0f);
	EXPECT_LT(wrapped, 360.0f);
}

TEST(Math, FloatBitsPackingIsTheNetworkFormat) {
	// Five exponent and ten mantissa bits, as bit messages use them: largest
	// code 0x3FFF (65504), smallest 0x7801, sign bit 0x8000; no code for 0.
	struct Case {
		float value;
		int bits;
	} cases[] = {
		{ 0.0f, 0x7801 },     { -0.0f, 0x7801 }, { 1e-5f, 0x7801 },      { -1e-5f, 0xF801 },     { 1e6f, 0x3FFF },
		{ 65504.0f, 0x3FFF }, { -1e6f, 0xBFFF }, { 1.0f, 0x0000 },       { -1.0f, 0x8000 },      { 0.5f, 0x4400 },
		{ 3.0f, 0x0600 },     { -2.5f, 0x8500 }, { 1.0009765f, 0x0000 }, { 1.0009766f, 0x0001 },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(axMath::FloatToBits(c.value, 5, 10), c.bits) << c.value;
	}
	EXPECT_EQ(axMath::BitsToFloat(0, 5, 10), 1.0f);
	EXPECT_EQ(axMath::BitsToFloat(0x3FFF, 5, 10), 65504.0f);
	EXPECT_EQ(axMath::BitsToFloat(0x8500, 5, 10), -2.5f);

	// Decoding keeps the sign, the exponent and the top mantissa bits, up to
	// the widest field of 32 bits.
	const int widths[][2] = { { 5, 10 }, { 8, 23 }, { 3, 4 }, { 1, 0 } };
	const float values[] = { 1.5f, -3.75f, 0.3f, -0.01f, 123.456f, 1.0f };
	for (const auto &w : widths) {
		const float maxValue = axMath::BitsToFloat(((1 << (w[0] - 1)) - 1) << w[1] | ((1 << w[1]) - 1), w[0], w[1]);
		const float minValue = axMath::BitsToFloat(((1 << w[0]) - 2) << w[1] | 1, w[0], w[1]);
		for (float v : values) {
			if (std::fabs(v) >= maxValue || std::fabs(v) <= minValue) {
				continue;
			}
			const float decoded = axMath::BitsToFloat(axMath::FloatToBits(v, w[0], w[1]), w[0], w[1]);
			const uint32_t kept = ~((1u << (23 - w[1])) - 1);
			EXPECT_EQ(axMath::FloatBits(decoded), axMath::FloatBits(v) & kept) << v << " in " << w[0] << "+" << w[1];
		}
	}
	EXPECT_EQ(static_cast<uint32_t>(axMath::FloatToBits(-2.0f, 8, 23)), 0x80800000u);
}

TEST(Math, TruncationToIntIsDefinedForEveryFloat) {
	const struct {
		float f;
		int32_t i;
	} cases[] = {
		{ 2.9f, 2 }, { -2.9f, -2 }, { -0.5f, 0 }, { 2147483520.0f, 2147483520 }, { 2147483648.0f, INT32_MAX },
		{ 1e30f, INT32_MAX }, { -2147483648.0f, INT32_MIN }, { -1e30f, INT32_MIN },
		{ std::numeric_limits<float>::infinity(), INT32_MAX }, { std::nanf(""), 0 },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(c.i, axMath::TruncateToInt(c.f)) << c.f;
	}
}

TEST(Math, FloatBitsPackingRefusesWidthsThatOverflow) {
	axCommonRecording common;
	const int widths[][2] = { { 0, 10 }, { 9, 10 }, { 5, 24 }, { 5, -1 }, { -3, 4 } };
	for (const auto &w : widths) {
		EXPECT_THROW(axMath::FloatToBits(1.0f, w[0], w[1]), axException) << w[0] << "+" << w[1];
		EXPECT_THROW(axMath::BitsToFloat(0, w[0], w[1]), axException) << w[0] << "+" << w[1];
	}
	ASSERT_FALSE(common->errors.empty());
	EXPECT_EQ(common->errors[0], "axMath::FloatToBits: invalid field of 0 exponent and 10 mantissa bits");
}

}
