// Barrels rolling as they slide across their axis, and their saves.
#include <cmath>

#include "game/GameLocal.h"
#include "game/entities/moveable/Barrel.h"
#include "tests/game/entities/moveable/MoveableTest.h"

namespace {

// Barrels of the 32-unit box (radius 16) on the floor, without friction so
// that they slide without turning.
class BarrelTest : public axMoveableTest {
protected:
	axBarrel *Barrel(const char *name, const axMat3 &axis) {
		axBarrel *barrel = Prop<axBarrel>(name, {{"origin", "0 0 0"}, {"friction", "0"}, {"bouncyness", "0"}, {"nodrop", "1"}}, "test_barrel");
		barrel->GetRigidBody().SetAxis(axis);
		barrel->GetRigidBody().SetOrigin(axVec3(0.0f, 0.0f, 16.0f));
		return barrel;
	}
	// Slides the barrel along x for the time; the distance it went over
	// the frames it ended on the ground (a sliding box hops now and then).
	float Slide(axBarrel *barrel, int msec) {
		barrel->GetRigidBody().SetLinearVelocity(axVec3(200.0f, 0.0f, 0.0f));
		float grounded = 0.0f;
		const int end = gameLocal.time + msec;
		while (gameLocal.time < end) {
			const float x = barrel->GetPhysics()->GetOrigin().x;
			gameLocalObject.RunFrame(nullptr);
			if (barrel->GetPhysics()->HasGroundContacts()) {
				grounded += barrel->GetPhysics()->GetOrigin().x - x;
			}
		}
		return grounded;
	}
};

// Local z along world y: lying across the motion.
const axMat3 lyingAcross(axVec3(1, 0, 0), axVec3(0, 0, -1), axVec3(0, 1, 0));
// Local z along world x: lying along the motion.
const axMat3 lyingAlong(axVec3(0, 0, -1), axVec3(0, 1, 0), axVec3(1, 0, 0));

TEST_F(BarrelTest, ABarrelSlidingAcrossItsAxisRollsOverTheDistanceItWent) {
	axBarrel *barrel = Barrel("barrel", lyingAcross);
	EXPECT_FLOAT_EQ(barrel->GetRadius(), 16.0f);
	const float dist = Slide(barrel, 480);
	ASSERT_GT(dist, 16.0f);
	// 16 pi units are half a turn; the body itself turns a little too.
	const float rolled = dist * 180.0f / (16.0f * axMath::PI);
	EXPECT_NEAR(std::fabs(barrel->GetRollAngle()), rolled, rolled * 0.02f);
	axVec3 origin;
	axMat3 axis;
	EXPECT_TRUE(barrel->GetPhysicsToVisualTransform(origin, axis));
	EXPECT_EQ(origin, axVec3(0, 0, 0));
	const float rad = barrel->GetRollAngle() * axMath::PI / 180.0f;
	EXPECT_NEAR(axis[0][0], std::cos(rad), 1e-3f);
}

TEST_F(BarrelTest, ABarrelSlidingAlongItsAxisOrStandingNeverRolls) {
	axBarrel *along = Barrel("along", lyingAlong);
	EXPECT_GT(Slide(along, 320), 16.0f);
	EXPECT_NEAR(along->GetRollAngle(), 0.0f, 0.01f);
	axBarrel *standing = Barrel("standing", axMat3::identity);
	EXPECT_GT(Slide(standing, 320), 16.0f);
	EXPECT_EQ(standing->GetRollAngle(), 0.0f);
}

TEST_F(BarrelTest, ARolledBarrelSavesItsRollAndRestoresToTheSameBytes) {
	axBarrel *barrel = Barrel("barrel", lyingAcross);
	Slide(barrel, 160);
	const float roll = barrel->GetRollAngle();
	ASSERT_NE(roll, 0.0f);
	std::string bytes;
	axBarrel *again = RoundTrip(barrel, bytes);
	EXPECT_EQ(again->GetRollAngle(), roll);
	EXPECT_EQ(SaveDifference(SaveObjects({again}), bytes), "same");
}

} // namespace
