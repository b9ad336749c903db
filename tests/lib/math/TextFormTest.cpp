// The text form every value type shares.
#include <gtest/gtest.h>

#include <string>

#include "lib/math/Angles.h"
#include "lib/math/Mat2.h"
#include "lib/math/Mat3.h"
#include "lib/math/Mat4.h"
#include "lib/math/Mat5.h"
#include "lib/math/Mat6.h"
#include "lib/math/Plane.h"
#include "lib/math/Pluecker.h"
#include "lib/math/Polynomial.h"
#include "lib/math/Quat.h"

namespace {

TEST(TextForm, EveryValueTypeListsItsFloatsInStorageOrder) {
	EXPECT_STREQ(axAngles(10, -20.5f, 0).ToString(), "10 -20.5 0");
	EXPECT_STREQ(axMat2(1, 2, 3, 4).ToString(), "1 2 3 4");
	// The argument is the number of decimals: 9.74 is cut to 9.7, while whole numbers show no
	// point or zeros.
	EXPECT_STREQ(axMat3(1, 2, 3, 4, 5, 6, 7, 8, 9.74f).ToString(1), "1 2 3 4 5 6 7 8 9.7");
	// With no decimals 16.5 is an exact tie and goes to the even 16. The 10 keeps its zero, since
	// only zeros behind a decimal point may be dropped.
	EXPECT_STREQ(axMat4(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16.5f).ToString(0),
				 "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16");
	EXPECT_STREQ(axMat5::identity.ToString(), "1 0 0 0 0 0 1 0 0 0 0 0 1 0 0 0 0 0 1 0 0 0 0 0 1");
	// One "0" and 35 times " 0" make the 36 entries, with no space at either end.
	std::string zeros = "0";
	for (int i = 1; i < 36; i++) {
		zeros += " 0";
	}
	// The std::string on one side makes this compare the characters and not the pointers.
	EXPECT_EQ(axMat6::zero.ToString(), zeros);
	EXPECT_STREQ(axQuat(0, 0, 0.7071f, 0.7071f).ToString(3), "0 0 0.707 0.707");
	EXPECT_STREQ(axCQuat(0.1f, -0.2f, 0.3f).ToString(2), "0.1 -0.2 0.3");
	EXPECT_STREQ(axPlane(0, 0, 1, -64).ToString(), "0 0 1 -64");
	EXPECT_STREQ(axPluecker(1, 2, 3, 4, 5, 6).ToString(2), "1 2 3 4 5 6");
	EXPECT_STREQ(axPolynomial(4, -5).ToString(2), "4 -5");
	EXPECT_STREQ(axPolynomial().ToString(2), "");
}

}
