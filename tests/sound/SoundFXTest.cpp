// The sound effects' filters: the slow-motion low-pass and the comb, and their settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "lib/math/Math.h"
#include "sound/SoundCVars.h"
#include "sound/SoundFX.h"
#include "tests/support/DeclaredVariables.h"

namespace {

// At 44100 samples a second, 15000 Hz gives c of about 0.549 and a of about 0.510. The expected
// values are worked out in double and narrowed only for the comparison.
TEST(SoundFXTest, SlowMotionCutoffFollowsTheFormulas) {
	SoundFX_LowpassFast filter;
	filter.SetCutoff(15000.0f, 1.2f);
	const double c = 1.0 / static_cast<double>(std::tan(3.14159265358979323846f * (1.0f / 44100.0f) * 15000.0f));
	const double a = 1.0 / (1.2 * c + c * c + 1.0);
	EXPECT_FLOAT_EQ(filter.GetA1(), static_cast<float>(a));
	EXPECT_FLOAT_EQ(filter.GetA2(), static_cast<float>(2.0 * a));
	EXPECT_FLOAT_EQ(filter.GetA3(), static_cast<float>(a));
	EXPECT_FLOAT_EQ(filter.GetB1(), static_cast<float>(2.0 * (1.0 - c * c) * a));
	EXPECT_FLOAT_EQ(filter.GetB2(), static_cast<float>((1.0 - 1.2 * c + c * c) * a));
}

// For a constant the gain is (A1 + A2 + A3) / (1 + B1 + B2). By the formulas above both sums equal
// 4a, so the output settles at the input's value whatever the cut-off.
TEST(SoundFXTest, ConstantInputPassesAtUnityGain) {
	SoundFX_LowpassFast filter;
	filter.SetCutoff(2000.0f, 1.2f);
	float in[2002], out[2002] = {};
	for (float &v : in) {
		v = 1.0f;
	}
	// Starts at 2 because the filter reads the two samples before the current one through the same
	// pointers. The output's history is zero, so only the last sample, long after the start, is
	// compared.
	for (int i = 2; i < 2002; i++) {
		filter.FilterSample(in + i, out + i);
	}
	EXPECT_NEAR(out[2001], 1.0f, 1e-4f);
}

}  // namespace

namespace {

// The slow low-pass and the comb read their settings at every sample.
testing::Environment *const environment = testing::AddGlobalTestEnvironment(new axDeclaredVariablesEnvironment);

class SoundFXSettingsTest : public testing::Test {
protected:
	// The settings are shared by the whole program. They are put back after each test because some
	// tests, such as the slow low-pass with a constant, run on these values without setting them.
	void TearDown() override {
		s_enviroSuitCutoffFreq.SetFloat(2000.0f);
		s_enviroSuitCutoffQ.SetFloat(2.0f);
		s_reverbTime.SetFloat(1000.0f);
		s_reverbFeedback.SetFloat(0.333f);
	}

	// Runs a filter over the input with two zero values of history in front.
	static std::vector<float> Run(SoundFX &filter, const std::vector<float> &input) {
		// The padding keeps the filter's look back inside the arrays for the first sample, and is
		// cut off again in the result. A filter's own state is not reset between runs.
		std::vector<float> in(input.size() + 2, 0.0f), out(input.size() + 2, 0.0f);
		std::copy(input.begin(), input.end(), in.begin() + 2);
		for (size_t i = 2; i < in.size(); i++) {
			filter.FilterSample(&in[i], &out[i]);
		}
		return std::vector<float>(out.begin() + 2, out.end());
	}
};

TEST_F(SoundFXSettingsTest, SlowLowpassFollowsTheFormulasWithTheFastTangent) {
	s_enviroSuitCutoffFreq.SetFloat(15000.0f);
	s_enviroSuitCutoffQ.SetFloat(1.2f);
	SoundFX_Lowpass filter;
	const std::vector<float> out = Run(filter, {1.0f, 0.0f, 0.0f});
	const float c = 1.0f / axMath::Tan16(3.14159265358979323846f * (1.0f / 44100.0f) * 15000.0f);
	const float a1 = 1.0f / (1.2f * c + c * c + 1.0f);
	const float b1 = 2.0f * (1.0f - c * c) * a1;
	const float b2 = (1.0f - 1.2f * c + c * c) * a1;
	// The impulse response: a1, then 2 a1 - b1 y0, then a1 - b1 y1 - b2 y0.
	EXPECT_FLOAT_EQ(out[0], a1);
	EXPECT_FLOAT_EQ(out[1], 2.0f * a1 - b1 * out[0]);
	EXPECT_FLOAT_EQ(out[2], a1 - b1 * out[1] - b2 * out[0]);
	// The fast tangent stays near the standard one.
	SoundFX_LowpassFast fast;
	fast.SetCutoff(15000.0f, 1.2f);
	// The two filters take their tangent from different functions, so this tolerance is wider than
	// that of the comparisons above.
	EXPECT_NEAR(out[0], fast.GetA1(), 1e-3f);
}

TEST_F(SoundFXSettingsTest, SlowLowpassPassesAConstantAtUnityGain) {
	SoundFX_Lowpass filter;
	const std::vector<float> out = Run(filter, std::vector<float>(4000, 1.0f));
	EXPECT_NEAR(out.back(), 1.0f, 1e-3f);
}

TEST_F(SoundFXSettingsTest, SlowLowpassKeepsItsCutoffInsideTheBand) {
	// 22050 is half the sample rate, where the tangent's argument reaches a quarter turn and the
	// tangent has no finite value; at 0 the tangent is zero and its reciprocal has none. The other
	// two lie outside the band.
	for (const float frequency : {0.0f, -50.0f, 22050.0f, 40000.0f}) {
		s_enviroSuitCutoffFreq.SetFloat(frequency);
		SoundFX_Lowpass filter;
		const std::vector<float> out = Run(filter, std::vector<float>(2000, 1.0f));
		for (const float v : out) {
			ASSERT_TRUE(std::isfinite(v)) << "cut-off " << frequency;
		}
	}
}

TEST_F(SoundFXSettingsTest, CombDelaysByTheGapAndFeedsBackScaled) {
	s_reverbTime.SetFloat(7.0f);
	s_reverbFeedback.SetFloat(0.5f);
	SoundFX_Comb comb;
	comb.SetParameter(3.6f);
	// The gap is the setting plus the parameter with the fraction dropped: 7.0 + 3.6 = 10.6 gives
	// 10 samples.
	EXPECT_EQ(comb.Gap(), 10);
	std::vector<float> input(200);
	for (size_t i = 0; i < input.size(); i++) {
		// Neighbouring values always differ, so a gap one sample off would show.
		input[i] = static_cast<float>((i * 37) % 11) - 5.0f;
	}
	const std::vector<float> out = Run(comb, input);
	for (size_t n = 0; n < out.size(); n++) {
		// Nothing is heard for the first gap. Then out[10] = -5 + 0.5 * 0 = -5, and out[20] = 2 +
		// 0.5 * -5 = -0.5.
		const float expected = n < 10 ? 0.0f : input[n - 10] + 0.5f * out[n - 10];
		ASSERT_FLOAT_EQ(out[n], expected) << "sample " << n;
	}
}

TEST_F(SoundFXSettingsTest, CombKeepsItsGapWithinTheBuffer) {
	// Gaps stay between 1 and the buffer's length. 1e30 does not fit an int, so the limit has to
	// apply before the conversion, while 49999.9 is within it and merely loses its fraction.
	const struct {
		float reverbTime;
		int gap;
	} cases[] = {{0.0f, 1}, {-300.0f, 1}, {0.5f, 1}, {60000.0f, SoundFX_Comb::BUFFER_LENGTH},
		{1e30f, SoundFX_Comb::BUFFER_LENGTH}, {50000.0f, SoundFX_Comb::BUFFER_LENGTH}, {49999.9f, 49999}};
	for (const auto &c : cases) {
		s_reverbTime.SetFloat(c.reverbTime);
		SoundFX_Comb comb;
		EXPECT_EQ(comb.Gap(), c.gap) << c.reverbTime;
		// Runs over more than a buffer's length without leaving it.
		const std::vector<float> out = Run(comb, std::vector<float>(SoundFX_Comb::BUFFER_LENGTH + 10, 1.0f));
		EXPECT_TRUE(std::isfinite(out.back()));
	}
}

TEST_F(SoundFXSettingsTest, CombPlaysNoOldMemoryAfterPrepare) {
	s_reverbTime.SetFloat(4.0f);
	s_reverbFeedback.SetFloat(0.0f);
	SoundFX_Comb comb;
	Run(comb, std::vector<float>(8, 9.0f));
	// With a gap of 4 and no feedback, the buffer still holds nines from the first run. Without
	// this call they would be the next four outputs; the second run is just one gap long, so it
	// sees exactly those places.
	comb.Prepare();
	const std::vector<float> out = Run(comb, std::vector<float>(4, 1.0f));
	EXPECT_EQ(out, std::vector<float>(4, 0.0f));
}

}  // namespace
