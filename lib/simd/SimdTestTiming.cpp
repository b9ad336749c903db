// The timings of the scalar math's fast and exact forms.
#include "lib/simd/SimdTest.h"

#include <cmath>

#include "framework/Common.h"
#include "lib/math/Angles.h"
#include "lib/math/Mat3.h"
#include "lib/math/Math.h"
#include "lib/math/Quat.h"

namespace axSIMDTest {

namespace {

// Exact floats: 1 / 16384 - 1, 3534 / 16384 - 1, 3534 / 32768, 1 / 32768 and 10 + 100 / 32768.
constexpr float NEAR_MINUS_ONE = -0.99993896484375f;
constexpr float TRIG_FIRST = -0.7843017578125f;
// The square roots need arguments of their own, as the trigonometric ones are negative.
constexpr float SQRT_FIRST = 0.10784912109375f;
constexpr float SQRT_LATER = 3.0517578125e-05f;
constexpr float SQRT_LIBRARY_LATER = 10.0030517578125f;

// A scalar function run: r from tst, the factor k of testvar's update, and
// tst in the first and in every later run.
struct axTimedFunction {
	// The label is padded on the left so that the printed names line up.
	const char *label;
	// A plain function pointer, so the lambdas in the table must not capture anything. Every entry
	// pays for the same indirect call.
	float (*r)(float tst);
	float k;
	float first;
	float later;
};

// Scales the arc sine and arc cosine. ACos near -1 returns about 3.13; times 1 / PI that is 0.996,
// and a factor below one keeps testvar from growing with each run.
const float INV_PI = 1.0f / axMath::PI;

const axTimedFunction timedFunctions[] = {
	{"    axMath::Fabs( tst )", [](float t) { return axMath::Fabs(t); }, 1.0f, 1.0f, 1.0f},
	{"            sqrt( tst )", [](float t) { return std::sqrt(t); }, 0.01f, 10.0f, SQRT_LIBRARY_LATER},
	{"    axMath::Sqrt( tst )", [](float t) { return axMath::Sqrt(t); }, 1.0f, SQRT_FIRST, SQRT_LATER},
	{"  axMath::Sqrt16( tst )", [](float t) { return axMath::Sqrt16(t); }, 1.0f, SQRT_FIRST, SQRT_LATER},
	{"  axMath::Sqrt64( tst )", [](float t) { return axMath::Sqrt64(t); }, 1.0f, SQRT_FIRST, SQRT_LATER},
	{"   axMath::RSqrt( tst )", [](float t) { return t * axMath::RSqrt(t); }, 1.0f, SQRT_FIRST, SQRT_LATER},
	{"     axMath::Sin( tst )", [](float t) { return axMath::Sin(t); }, 1.0f, TRIG_FIRST, NEAR_MINUS_ONE},
	{"   axMath::Sin16( tst )", [](float t) { return axMath::Sin16(t); }, 1.0f, TRIG_FIRST, NEAR_MINUS_ONE},
	{"     axMath::Cos( tst )", [](float t) { return axMath::Cos(t); }, 1.0f, TRIG_FIRST, NEAR_MINUS_ONE},
	{"   axMath::Cos16( tst )", [](float t) { return axMath::Cos16(t); }, 1.0f, TRIG_FIRST, NEAR_MINUS_ONE},
	{"  axMath::SinCos( tst )",
		[](float t) {
			float s, c;
			axMath::SinCos(t, s, c);
			// Only the sine is returned, so this entry folds the same quantity as the Sin entry.
			return s;
		},
		1.0f, TRIG_FIRST, NEAR_MINUS_ONE},
	{"axMath::SinCos16( tst )",
		[](float t) {
			float s, c;
			axMath::SinCos16(t, s, c);
			return s;
		},
		1.0f, TRIG_FIRST, NEAR_MINUS_ONE},
	{"     axMath::Tan( tst )", [](float t) { return axMath::Tan(t); }, 1.0f, TRIG_FIRST, NEAR_MINUS_ONE},
	{"   axMath::Tan16( tst )", [](float t) { return axMath::Tan16(t); }, 1.0f, TRIG_FIRST, NEAR_MINUS_ONE},
	{"    axMath::ASin( tst )", [](float t) { return axMath::ASin(t); }, INV_PI, TRIG_FIRST, NEAR_MINUS_ONE},
	{"  axMath::ASin16( tst )", [](float t) { return axMath::ASin16(t); }, INV_PI, TRIG_FIRST, NEAR_MINUS_ONE},
	{"    axMath::ACos( tst )", [](float t) { return axMath::ACos(t); }, INV_PI, TRIG_FIRST, NEAR_MINUS_ONE},
	{"  axMath::ACos16( tst )", [](float t) { return axMath::ACos16(t); }, INV_PI, TRIG_FIRST, NEAR_MINUS_ONE},
	{"    axMath::ATan( tst )", [](float t) { return axMath::ATan(t); }, 1.0f, TRIG_FIRST, NEAR_MINUS_ONE},
	{"  axMath::ATan16( tst )", [](float t) { return axMath::ATan16(t); }, 1.0f, TRIG_FIRST, NEAR_MINUS_ONE},
	{"    axMath::Pow( tst )", [](float t) { return axMath::Pow(2.7f, t); }, 0.1f, TRIG_FIRST, NEAR_MINUS_ONE},
	{"  axMath::Pow16( tst )", [](float t) { return axMath::Pow16(2.7f, t); }, 0.1f, TRIG_FIRST, NEAR_MINUS_ONE},
	{"    axMath::Exp( tst )", [](float t) { return axMath::Exp(t); }, 0.1f, TRIG_FIRST, NEAR_MINUS_ONE},
	{"  axMath::Exp16( tst )", [](float t) { return axMath::Exp16(t); }, 0.1f, TRIG_FIRST, NEAR_MINUS_ONE},
	{"    axMath::Log( tst )", [](float t) { return axMath::Log(std::fabs(t) + 1.0f); }, 1.0f, TRIG_FIRST,
		NEAR_MINUS_ONE},
	{"  axMath::Log16( tst )", [](float t) { return axMath::Log16(std::fabs(t) + 1.0f); }, 1.0f, TRIG_FIRST,
		NEAR_MINUS_ONE},
};

// Every result is folded into testvar, which is printed, so that no run is
// left out.
inline void Fold(float &testvar, float r, float k) {
	// Each result depends on the one before, which chains the runs together. With testvar = 1, r =
	// 0.5 and k = 1 the new value is 0.5 * 1.5 = 0.75. A result of 0 resets testvar to 0.
	testvar = (r * k) * (testvar + r);
}

// Runs the conversion timingRuns times and prints its line.
template <typename Run> void TimeConversion(const char *label, Run run) {
	// The call goes through the template parameter, so each lambda has its own loop and needs no
	// function pointer.
	for (int i = 0; i < timingRuns; i++) {
		run();
	}
	PrintTiming(label, 1, 1, 0);
}

}

void TestMathTiming() {
	PrintSeparator();
	// Starts at 1 and is carried through the fabs loop and the whole table without a reset.
	float testvar = 1.0f;

	// The standard fabs runs on fresh draws, taking each one's magnitude.
	axLinearRandom random(0);
	// The first value is drawn before the loop and the next at the end of each pass, so fabs meets
	// a new argument every time.
	float tst = random.NextSignedFloat();
	for (int i = 0; i < timingRuns; i++) {
		tst = std::fabs(tst);
		Fold(testvar, tst, 1.0f);
		tst = random.NextSignedFloat();
	}
	PrintTiming("            fabs( tst )", 1, 1, 0);

	for (const axTimedFunction &f : timedFunctions) {
		// Only the first run uses this argument; the assignment at the end of the loop body
		// replaces it for the rest. With a single run, f.later is never evaluated.
		tst = f.first;
		for (int i = 0; i < timingRuns; i++) {
			Fold(testvar, f.r(tst), f.k);
			tst = f.later;
		}
		PrintTiming(f.label, 1, 1, 0);
	}
	// Printing must follow the last Fold, since this is the use that makes the folded results
	// count.
	axLib::common->Printf("testvar = %f\n", testvar);

	// The inputs are built once, ahead of the loops, so that each loop repeats only the conversion
	// it names.
	const axQuat q1 = axAngles(30.0f, 45.0f, 0.0f).ToQuat();
	const axQuat q2 = axAngles(45.0f, 0.0f, 0.0f).ToQuat();
	const axCQuat cq = axAngles(30.0f, 45.0f, 0.0f).ToQuat().ToCQuat();
	const axAngles angles(30.0f, 40.0f, 50.0f);
	axMat3 mat;
	axQuat quat;
	// The lambdas capture by reference and store into mat and quat, which are overwritten on every
	// run.
	TimeConversion("       axQuat::ToMat3()", [&]() { mat = q1.ToMat3(); });
	TimeConversion("        axQuat::Slerp()", [&]() { quat.Slerp(q1, q2, 0.3f); });
	TimeConversion("      axCQuat::ToQuat()", [&]() { quat = cq.ToQuat(); });
	TimeConversion("     axAngles::ToQuat()", [&]() { quat = angles.ToQuat(); });
	TimeConversion("     axAngles::ToMat3()", [&]() { mat = angles.ToMat3(); });
}

}
