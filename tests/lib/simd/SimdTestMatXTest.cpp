// The processor self-test's matrix sections: their shapes, and faults beyond the product.
#include "lib/simd/SimdTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "lib/math/MatX.h"
#include "lib/simd/SimdGeneric.h"
#include "tests/lib/simd/SimdSection.h"

namespace {

// Runs the self-test's matrix sections and judges them by the text they print. RunSection captures
// the output of one section, and Count turns it into numbers of headers, result lines and
// failures, plus the names of the failed lines. The sections must first pass with the generic
// processor, then report exactly the faults that a deliberately wrong processor adds.
struct axSectionCounts {
	int headers = 0;
	int lines = 0;
	int failed = 0;
	std::vector<std::string> failedLines;
};

axSectionCounts Count(const std::string &printed) {
	axSectionCounts counts;
	std::istringstream in(printed);
	std::string line;
	while (std::getline(in, line)) {
		// rfind with position 0 tests whether the line starts with the rule.
		if (line.rfind("=================", 0) == 0) {
			counts.headers++;
		} else {
			counts.lines++;
			if (line.find("^1X") != std::string::npos) {
				counts.failed++;
				// Cuts the line before the failure mark, leaving the function name and shape.
				counts.failedLines.push_back(line.substr(0, line.find(" ^1X")));
			}
		}
	}
	return counts;
}

axSectionCounts RunSection(void (*section)(), axSIMDProcessor *tested) {
	return Count(RunSections(tested, {section}));
}

TEST(SimdTestMatX, EverySectionPrintsItsShapesOk) {
	struct Case {
		void (*section)();
		int headers, lines;
	} cases[] = {
		{ axSIMDTest::TestMatXMultiplyVecX, 3, 36 },
		{ axSIMDTest::TestMatXMultiplyAddVecX, 3, 36 },
		{ axSIMDTest::TestMatXTransposeMulVecX, 2, 24 },
		{ axSIMDTest::TestMatXTransposeMulAddVecX, 2, 24 },
		{ axSIMDTest::TestMatXMultiplyMatX, 4, 42 },
		{ axSIMDTest::TestMatXTransMultiplyMatX, 2, 22 },
	};
	for (const Case &c : cases) {
		const axSectionCounts counts = RunSection(c.section, axSIMD::GenericProcessor());
		EXPECT_EQ(counts.headers, c.headers);
		EXPECT_EQ(counts.lines, c.lines);
		EXPECT_EQ(counts.failed, 0);
	}
}

// Writes past the product, where the test compares the zeroed tail too,
// and a NaN into the square 5 x 5 matrix product.
class axOverreachingProcessor : public axSIMD_Generic {
public:
	void MatX_MultiplyVecX(axVecX &dst, const axMatX &mat, const axVecX &vec) override {
		axSIMD_Generic::MatX_MultiplyVecX(dst, mat, vec);
		if (mat.GetNumRows() < 6) {
			// Sets the element just after the result. With six rows nothing is added, which is why
			// those shapes still pass.
			dst.ToFloatPtr()[mat.GetNumRows()] = 1.0f;
		}
	}
	void MatX_MultiplyMatX(axMatX &dst, const axMatX &m1, const axMatX &m2) override {
		axSIMD_Generic::MatX_MultiplyMatX(dst, m1, m2);
		if (dst.GetNumRows() == 5 && dst.GetNumColumns() == 5) {
			// A NaN compares false with any tolerance, so a check that looks just for too large a
			// difference would accept it.
			dst[4][4] = std::nanf("");
		}
	}
};

TEST(SimdTestMatX, DifferencesBeyondTheProductAndNaNsFail) {
	axOverreachingProcessor overreaching;
	const axSectionCounts vector = RunSection(axSIMDTest::TestMatXMultiplyVecX, &overreaching);
	// Five of six shapes in the square and the N x 6 sections, none of 6 x N.
	EXPECT_EQ(vector.failed, 10);
	// The smallest shape comes first: its product is one element, and the fault sits at index 1.
	EXPECT_EQ(vector.failedLines.front(), "   simd->MatX_MultiplyVecX 1x1*1x1");
	const axSectionCounts matrix = RunSection(axSIMDTest::TestMatXMultiplyMatX, &overreaching);
	// 5x6 times 6x5 is the one shape here whose product is 5 x 5.
	EXPECT_EQ(matrix.failedLines, std::vector<std::string>{ "   simd->MatX_MultiplyMatX 5x6*6x5" });
}

}
