// A joint's rotation formed or kept is that of its angles.
#include <gtest/gtest.h>

#include <cstring>

#include "game/anim/JointRotation.h"
#include "lib/math/Angles.h"

namespace {

bool SameBits(const axMat3 &a, const axMat3 &b) {
	return std::memcmp(&a, &b, sizeof(axMat3)) == 0;
}

// The rotation is that of the angles to the bit, zero and negative zero
// angles included, whether it is formed or kept.
TEST(JointRotationTest, TheRotationIsThatOfTheAnglesToTheBit) {
	const axAngles table[] = {
		{0.0f, 0.0f, 0.0f},
		{-0.0f, 0.0f, -0.0f},
		{12.5f, -40.0f, 0.0f},
		{0.0f, 170.0f, -0.0f},
		{-80.0f, 0.0f, 0.0f},
		{5.0f, -75.0f, 3.0f},
		{-0.0f, -0.0f, 181.0f},
	};
	axJointRotation rotation;
	for (int pass = 0; pass < 2; pass++) {
		for (const axAngles &a : table) {
			for (int again = 0; again < 2; again++) {
				EXPECT_TRUE(SameBits(rotation.Of(a.pitch, a.yaw, a.roll), a.ToMat3()))
					<< a.pitch << " " << a.yaw << " " << a.roll << " pass " << pass << " again " << again;
			}
		}
	}
}

}  // namespace
