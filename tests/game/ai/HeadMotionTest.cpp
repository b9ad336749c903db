// A head at rest turning again when what moves it changes.
#include <gtest/gtest.h>

#include "game/ai/HeadMotion.h"

namespace {

// A head at rest stays; a new target, new limits or a new rate turn it as a
// head that never rested would turn, to the bit.
TEST(HeadMotionTest, AHeadAtRestTurnsAgainWhenWhatMovesItChanges) {
	struct turn_t {
		axAngles target;
		axAngles min;
		axAngles max;
		float rate;
	};
	const turn_t table[] = {
		{axAngles(5, 40, 0), axAngles(-80, -75, 0), axAngles(80, 75, 0), 0.1f},
		{axAngles(5, -170, 0), axAngles(-80, -75, 0), axAngles(80, 75, 0), 0.1f},
		{axAngles(5, -170, 0), axAngles(-80, -180, 0), axAngles(80, 180, 0), 0.1f},
		{axAngles(5, -170, 0), axAngles(-80, -180, 0), axAngles(80, 180, 0), 0.5f},
	};
	axHeadMotion kept;
	axAngles keptLook(0, 0, 0);
	for (const turn_t &t : table) {
		axAngles look = keptLook;
		// Long enough to come to rest, then on at rest.
		for (int frame = 0; frame < 400; frame++) {
			kept.Turn(keptLook, t.target, t.min, t.max, t.rate);
			axHeadMotion fresh;
			fresh.Turn(look, t.target, t.min, t.max, t.rate);
			ASSERT_TRUE(SameBits(keptLook, look)) << frame << " rate " << t.rate;
		}
	}
	EXPECT_FLOAT_EQ(keptLook.yaw, -170.0f);
}

}  // namespace
