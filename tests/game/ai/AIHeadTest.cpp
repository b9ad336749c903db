// A monster's head and eyes following its focus.
#include <cmath>

#include "game/GameWorld.h"
#include "tests/game/ai/AIEntityTest.h"

namespace {

class AIHeadTest : public AIEntityTest {
protected:
	// A mark at the monster's eye height, the yaw to its side.
	axEntity *Mark(axAI *ai, float yaw) {
		if (!mark) {
			mark = Spawn<axEntity>(60, "mark");
		}
		Place(ai, yaw);
		return mark;
	}
	void Place(axAI *ai, float yaw) {
		const float rad = yaw * axMath::DEG2RAD;
		mark->GetPhysics()->SetOrigin(ai->GetEyePosition() + axVec3(std::cos(rad), std::sin(rad), 0) * 100.0f);
	}
	// One frame of the head without the rest of the monster's think.
	static void Step(axAI *ai, int frames = 1) {
		for (int i = 0; i < frames; i++) {
			gameLocal.time += USERCMD_MSEC;
			ai->UpdateAnimationControllers();
		}
	}
	axEntity *mark = nullptr;
};

TEST_F(AIHeadTest, WithoutAFocusTheHeadDriftsBackATenthAFrame) {
	axForgedAI *ai = SpawnAI("drifter");
	ai->ForgeLook(axAngles(0, 30, 0));
	Step(ai);
	EXPECT_NEAR(ai->GetLookAngles().yaw, 27.0f, 1e-4f);
	Step(ai);
	EXPECT_NEAR(ai->GetLookAngles().yaw, 24.3f, 1e-4f);
	EXPECT_NEAR(ai->GetLookAngles().pitch, 0.0f, 1e-4f);
}

TEST_F(AIHeadTest, EyesBeyondTheirReachTurnTheHeadAtOnce) {
	axForgedAI *ai = SpawnAI("watcher");
	ai->LookAt(Mark(ai, 60), 10.0f);
	Step(ai);
	EXPECT_NEAR(ai->GetEyeAngles().yaw, 30.0f, 1e-4f);
	EXPECT_NEAR(ai->GetLookAngles().yaw, 6.0f, 1e-3f);
	EXPECT_NEAR(ai->TargetLook().yaw, 60.0f, 1e-3f);
	// The eyes come back toward the centre as the head arrives.
	Step(ai, 60);
	EXPECT_NEAR(ai->GetLookAngles().yaw, 60.0f, 0.2f);
	EXPECT_LT(std::fabs(ai->GetEyeAngles().yaw), 1.0f);
}

TEST_F(AIHeadTest, EyesWithinReachLetTheHeadFollowHalfASecondToASecondLater) {
	axForgedAI *ai = SpawnAI("glancer");
	ai->LookAt(Mark(ai, 0), 10.0f);
	// Past the forced re-alignment that a new focus brings.
	Step(ai, 70);
	Place(ai, 20);
	Step(ai);
	EXPECT_NEAR(ai->GetEyeAngles().yaw, 20.0f, 1e-3f);
	const int align = ai->AlignHeadTime();
	EXPECT_GE(align, gameLocal.time + 500);
	EXPECT_LE(align, gameLocal.time + 1000);
	while (gameLocal.time + USERCMD_MSEC < align) {
		Step(ai);
	}
	EXPECT_NEAR(ai->GetLookAngles().yaw, 0.0f, 1e-3f);
	Step(ai, 2);
	EXPECT_GT(ai->GetLookAngles().yaw, 1.0f);
}

TEST_F(AIHeadTest, WholeCircleLimitsTurnTheShortWayAcrossTheBack) {
	axForgedAI *ai = SpawnAI("owl");
	ai->SetLookLimits(axAngles(-80, -180, 0), axAngles(80, 180, 0));
	ai->ForgeLook(axAngles(0, 170, 0));
	ai->LookAt(Mark(ai, -170), 10.0f);
	Step(ai);
	EXPECT_NEAR(ai->TargetLook().yaw, -170.0f, 1e-3f);
	EXPECT_NEAR(ai->GetLookAngles().yaw, 172.0f, 1e-3f);
	Step(ai, 10);
	// Over the back, wrapped into -180..180.
	EXPECT_LT(ai->GetLookAngles().yaw, -175.0f);
}

// A focus at the eyes gives no direction: the gaze stays, and no NaN
// reaches the angles.
TEST_F(AIHeadTest, AFocusAtTheEyesKeepsTheGaze) {
	axForgedAI *ai = SpawnAI("crosseyed");
	ai->ForgeLook(axAngles(5, 10, 0), axAngles(1, 2, 0));
	axEntity *m = Mark(ai, 0);
	m->GetPhysics()->SetOrigin(ai->GetEyePosition());
	ai->LookAt(m, 10.0f);
	Step(ai);
	for (int i = 0; i < 3; i++) {
		EXPECT_TRUE(std::isfinite(ai->GetLookAngles()[i])) << i;
		EXPECT_TRUE(std::isfinite(ai->GetEyeAngles()[i])) << i;
	}
	EXPECT_TRUE(ai->GetEyeAngles().Compare(axAngles(1, 2, 0), 1e-4f));
	EXPECT_TRUE(ai->GetLookAngles().Compare(axAngles(5.1f, 10.2f, 0), 1e-4f));
}

// A death model or "reloadModels" can leave the handles taken at spawn
// outside the skeleton: those joints are skipped.
TEST_F(AIHeadTest, JointsOutsideTheSkeletonAreSkipped) {
	axForgedAI *ai = SpawnAI("remodelled");
	const float eyeHeight = ai->EyeHeight();
	ai->ForgeFocusJoint(999);
	ai->ForgeLeftEyeJoint(999);
	ai->LookAt(Mark(ai, 40), 10.0f);
	Step(ai, 3);
	EXPECT_EQ(ai->EyeHeight(), eyeHeight);
	EXPECT_GT(ai->GetLookAngles().yaw, 0.0f);
}

TEST_F(AIHeadTest, ATurnedHeadRestoresAndTurnsOnAlike) {
	axForgedAI *ai = SpawnAI("turned");
	ai->LookAt(Mark(ai, 50), 10.0f);
	Step(ai, 5);
	const axAngles look = ai->GetLookAngles();
	const axAngles eyes = ai->GetEyeAngles();
	const axAngles target = ai->TargetLook();
	const int align = ai->AlignHeadTime();
	axForgedAI *copy = static_cast<axForgedAI *>(SaveAndRestoreActor(ai));
	EXPECT_EQ(copy->GetLookAngles(), look);
	EXPECT_EQ(copy->GetEyeAngles(), eyes);
	EXPECT_EQ(copy->TargetLook(), target);
	EXPECT_EQ(copy->AlignHeadTime(), align);
	EXPECT_EQ(copy->FocusEntity(), mark);
	Step(copy, 3);
	EXPECT_GT(copy->GetLookAngles().yaw, look.yaw);
}

}  // namespace
