// axMatX's self-test: every check passes, and a processor with a broken product is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "lib/math/MatX.h"
#include "lib/simd/SimdGeneric.h"
#include "tests/support/RecordingCommon.h"

namespace {

TEST(MatXSelfTest, EveryCheckPasses) {
	axCommonRecording common;
	axMatX::Test();
	EXPECT_TRUE(common->warnings.empty()) << common->warnings.front();
	EXPECT_TRUE(common->printed.empty());
}

// Doubles every transposed matrix-vector product: the QR factor updates
// and the inverse updates built on it go wrong, the fresh factorisations
// do not.
class axBrokenTransposeProcessor : public axSIMD_Generic {
public:
	void MatX_TransposeMulVecX(axVecX &dst, const axMatX &mat, const axVecX &vec) override {
		axSIMD_Generic::MatX_TransposeMulVecX(dst, mat, vec);
		dst *= 2.0f;
	}
};

TEST(MatXSelfTest, ABrokenUpdateIsReported) {
	axBrokenTransposeProcessor broken;
	axSIMDProcessor *previous = SIMDProcessor;
	SIMDProcessor = &broken;
	axCommonRecording common;
	axMatX::Test();
	SIMDProcessor = previous;

	const auto count = [&](const char *message) {
		return std::count(common->warnings.begin(), common->warnings.end(), std::string(message));
	};
	EXPECT_EQ(count("axMatX::QR_UpdateRankOne failed"), 1);
	// Once for every row and column of the six.
	EXPECT_EQ(count("axMatX::QR_UpdateRowColumn failed"), 6);
	EXPECT_EQ(count("axMatX::Inverse_UpdateRankOne failed"), 1);
	EXPECT_EQ(count("axMatX::LU_Factor failed"), 0);
	EXPECT_EQ(count("axMatX::Cholesky_UpdateRowColumn failed"), 0);
	EXPECT_EQ(count("axMatX::LDLT_Factor failed"), 0);
}

}
