// The processor self-test's solve section: every size once, and a faulty processor's verdicts.
#include "lib/simd/SimdTest.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "lib/math/MatX.h"
#include "lib/simd/SimdGeneric.h"
#include "tests/lib/simd/SimdSection.h"

namespace {

// Runs the self-test's triangular solve and factorisation sections on a deliberately wrong
// processor and checks the verdict printed for each matrix size. RunSection captures the printed
// text and TestedLines reduces it to the tested processor's verdicts, in order, so entry i belongs
// to size i + 1. The faulty class computes the generic result first and then spoils one element,
// so the sizes it leaves alone must still read ok.
std::vector<std::string> TestedLines(const std::string &printed) {
	std::vector<std::string> lines;
	std::istringstream in(printed);
	std::string line;
	while (std::getline(in, line)) {
		if (line.rfind("   simd->", 0) == 0) {
			// The search starts at 3, past the leading blanks, which would otherwise match at
			// once. The cut drops the padding and clock counts; a line without two blanks in a row
			// is kept whole.
			lines.push_back(line.substr(0, line.find("  ", 3)));
		}
	}
	return lines;
}

std::vector<std::string> RunSection(void (*section)(), axSIMDProcessor *tested, std::string &printed) {
	printed = RunSections(tested, {section});
	return TestedLines(printed);
}

// Off by more than the tolerance of 1 in the last unknown from 50 rows on,
// and a factorisation that touches the upper triangle it must leave alone.
class axFaultyProcessor : public axSIMD_Generic {
public:
	void MatX_LowerTriangularSolve(const axMatX &L, float *x, const float *b, int n, int skip) override {
		axSIMD_Generic::MatX_LowerTriangularSolve(L, x, b, n, skip);
		if (n >= 50) {
			x[n - 1] += 2.0f;
		}
	}
	bool MatX_LDLTFactor(axMatX &mat, axVecX &invDiag, int n) override {
		const bool ok = axSIMD_Generic::MatX_LDLTFactor(mat, invDiag, n);
		if (n == 63) {
			// With n = 63 the block covers columns 0 to 62, so this element lies just outside it,
			// and the comparison has to reach that far.
			mat[0][63] += 1.0f;
		}
		return ok;
	}
};

TEST(SimdTestSolve, EverySizeOnceWithItsVerdict) {
	axFaultyProcessor faulty;
	std::string printed;
	const std::vector<std::string> forward = RunSection(axSIMDTest::TestMatXLowerTriangularSolve, &faulty, printed);
	EXPECT_EQ(printed.rfind("====================================\n", 0), 0u);
	// Fatal on a mismatch, because the indexing below would run past the end of a shorter list.
	ASSERT_EQ(forward.size(), 99u);
	EXPECT_EQ(forward[0], "   simd->MatX_LowerTriangularSolve 1x1 ok");
	EXPECT_EQ(forward[48], "   simd->MatX_LowerTriangularSolve 49x49 ok");
	EXPECT_EQ(forward[49], "   simd->MatX_LowerTriangularSolve 50x50 ^1X");

	const std::vector<std::string> factor = RunSection(axSIMDTest::TestMatXLDLTFactor, &faulty, printed);
	ASSERT_EQ(factor.size(), 63u);
	EXPECT_EQ(factor[61], "   simd->MatX_LDLTFactor 62x62 ok");
	EXPECT_EQ(factor[62], "   simd->MatX_LDLTFactor 63x63 ^1X");
}

}
