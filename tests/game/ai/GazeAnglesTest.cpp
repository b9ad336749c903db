// The gaze's angles kept as its inputs change.
#include <gtest/gtest.h>

#include <functional>

#include "game/ai/GazeAngles.h"
#include "lib/math/Angles.h"

namespace {

struct gazeSource_t {
	axVec3 focus;
	axVec3 eye;
	axVec3 origin;
	axMat3 axis;
	float yaw;
};

// The angles kept are those formed afresh from the same points, to the bit,
// after any one input changes and when none does.
TEST(GazeAnglesTest, TheKeptAnglesAreThoseOfTheInputsAsTheyStand) {
	gazeSource_t s = {axVec3(200, 40, 60), axVec3(0, 0, 64), axVec3(0, 0, 0), axAngles(0, 30, 0).ToMat3(), 30.0f};
	const std::function<void(gazeSource_t &)> changes[] = {
		[](gazeSource_t &) {},
		[](gazeSource_t &g) { g.focus.y += 0.001f; },
		[](gazeSource_t &g) { g.eye.z -= 3.0f; },
		[](gazeSource_t &g) { g.origin.x += 8.0f; },
		[](gazeSource_t &g) { g.axis = axAngles(0, 31, 0).ToMat3(); },
		[](gazeSource_t &g) { g.yaw = 31.0f; },
		[](gazeSource_t &g) { g.focus = -g.focus; },
	};
	axGazeAngles kept;
	for (int i = 0; i < 7; i++) {
		changes[i](s);
		float pitch = 0.0f;
		float yaw = 0.0f;
		ASSERT_TRUE(kept.Toward(s.focus, s.eye, s.origin, s.axis, s.yaw, pitch, yaw)) << i;
		axGazeAngles fresh;
		float freshPitch = 0.0f;
		float freshYaw = 0.0f;
		ASSERT_TRUE(fresh.Toward(s.focus, s.eye, s.origin, s.axis, s.yaw, freshPitch, freshYaw)) << i;
		EXPECT_TRUE(SameBits(pitch, freshPitch) && SameBits(yaw, freshYaw)) << i;
	}
	// A focus at the eyes gives no direction: the angles stay as they were.
	float pitch = 7.0f;
	float yaw = -7.0f;
	EXPECT_FALSE(kept.Toward(s.eye, s.eye, s.origin, s.axis, s.yaw, pitch, yaw));
	EXPECT_EQ(pitch, 7.0f);
	EXPECT_EQ(yaw, -7.0f);
	EXPECT_TRUE(kept.Toward(s.focus, s.eye, s.origin, s.axis, s.yaw, pitch, yaw));
}

}  // namespace
