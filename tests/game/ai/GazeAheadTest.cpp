// The eyes' targets kept as the gaze changes.
#include <gtest/gtest.h>

#include "game/ai/GazeAhead.h"

namespace {

// The eyes' targets kept are those formed afresh, to the bit, as the gaze,
// the orientation and the side change; the left eye's lies along the gaze's
// left axis by the side, the right eye's against it.
TEST(GazeAheadTest, TheKeptTargetsAreThoseOfTheGazeAsItStands) {
	struct aim_t {
		axAngles gaze;
		axAngles orientation;
		float side;
	};
	const aim_t table[] = {
		{axAngles(0, 0, 0), axAngles(0, 0, 0), 8.0f},
		{axAngles(0, 0, 0), axAngles(0, 0, 0), 8.0f},
		{axAngles(-4, 25, 0), axAngles(0, 0, 0), 8.0f},
		{axAngles(-4, 25, 0), axAngles(0, 90, 0), 8.0f},
		{axAngles(-4, 25, 0), axAngles(0, 90, 0), -8.0f},
		{axAngles(-0.0f, 25, 0), axAngles(0, 90, 0), -8.0f},
	};
	axGazeAhead kept;
	for (const aim_t &a : table) {
		axVec3 left;
		axVec3 right;
		kept.Of(a.gaze, a.orientation.ToMat3(), a.side, left, right);
		axGazeAhead fresh;
		axVec3 freshLeft;
		axVec3 freshRight;
		fresh.Of(a.gaze, a.orientation.ToMat3(), a.side, freshLeft, freshRight);
		EXPECT_TRUE(SameBits(left, freshLeft) && SameBits(right, freshRight)) << a.gaze.yaw << " " << a.side;
	}
	axVec3 left;
	axVec3 right;
	kept.Of(axAngles(0, 0, 0), axAngles(0, 0, 0).ToMat3(), 8.0f, left, right);
	EXPECT_FLOAT_EQ(left.x, 64.0f);
	EXPECT_FLOAT_EQ(left.y, 8.0f);
	EXPECT_FLOAT_EQ(right.y, -8.0f);
}

}  // namespace
