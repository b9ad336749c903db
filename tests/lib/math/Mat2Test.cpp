// The 2x2 matrix's inverse and its singularity test.
#include "lib/math/Mat2.h"

#include <gtest/gtest.h>

namespace {

TEST(Mat2, InverseAndItsSingularityTest) {
	axMat2 m(4, 7, 2, 6);
	ASSERT_TRUE(m.InverseSelf());
	EXPECT_TRUE(m.Compare(axMat2(0.6f, -0.7f, -0.2f, 0.4f), 1e-6f));
	axMat2 fast(4, 7, 2, 6);
	ASSERT_TRUE(fast.InverseFastSelf());
	EXPECT_EQ(fast, m);
	EXPECT_TRUE((axMat2(4, 7, 2, 6) * m).IsIdentity(1e-6f));

	// |det| = 1e-15 is below the threshold: refused, unchanged.
	axMat2 singular(1e-5f, 0, 0, 1e-10f);
	const axMat2 before = singular;
	EXPECT_FALSE(singular.InverseSelf());
	EXPECT_EQ(singular, before);
	EXPECT_EQ(axVec2(1, 2) * axMat2(1, 2, 3, 4), axVec2(7, 10));
}

}
