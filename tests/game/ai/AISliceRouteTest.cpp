// The monsters over the slice's navigation as the build compiled it, in the
// slice's own clip world.

#include "game/GameWorld.h"
#include "lib/text/MapFile.h"
#include "tests/game/ai/AIRoutedTest.h"

namespace {

const axVec3 vorn1Spot(616, 320, 1);
const axVec3 playerStart(64, 160, 1);
// What the shut door1 closes, as its bounds do.
const axBounds doorway(axVec3(512, 224, 0), axVec3(528, 288, 128));
// The pillar in room A, floor to ceiling.
const axBounds pillar(axVec3(320, 232, 0), axVec3(368, 280, 256));

class AISliceRouteTest : public AIRoutedTest {
protected:
	void SetUp() override {
		AIRoutedTest::SetUp();
		// The doorway's portal brush is no wall to the clip world.
		for (const char *file : {"materials/slice.mtr", "materials/editor.mtr", "materials/aas.mtr"}) {
			AddDecls(file, ShippedSourceFile(file));
		}
		gameLocal.clip.Shutdown();
		collisionModelManager->FreeMap();
		decls.AddFile("maps/slice.map", ShippedGeneratedFile("maps/slice.map"));
		ASSERT_TRUE(map.Parse("maps/slice.map"));
		collisionModelManager->LoadMap(&map);
		gameLocal.clip.Init();
	}
	void LoadNavigation() override {
		const std::string text = ShippedGeneratedFile("maps/slice.aas48");
		ASSERT_FALSE(text.empty());
		decls.AddFile("maps/slice.aas48", text);
		ASSERT_TRUE(aas.Init("maps/slice.aas48", 0));
	}
	static void ShutTheDoor(bool shut) {
		gameLocal.SetAASAreaState(doorway, AREACONTENTS_CLUSTERPORTAL | AREACONTENTS_OBSTACLE, shut);
	}
	static bool Overlaps(const axBounds &a, const axBounds &b) {
		for (int i = 0; i < 3; i++) {
			if (a[0][i] >= b[1][i] || a[1][i] <= b[0][i]) {
				return false;
			}
		}
		return true;
	}
};

TEST_F(AISliceRouteTest, FromVorn1sSpotThePlayersRoomIsReachedThroughTheOpenDoorOnly) {
	axForgedAI *ai = SpawnAI("vorn1", {{"origin", "616 320 1"}});
	ASSERT_NE(ai, nullptr);
	ASSERT_EQ(ai->GetAAS(), &aas);
	const float open = Call(ai, "travelDistanceToPoint", playerStart);
	ASSERT_GT(open, 0.0f);
	// The first leg of the walk heads for the doorway.
	ASSERT_TRUE(ai->MoveToPosition(playerStart));
	EXPECT_EQ(ai->Move().moveStatus, MOVE_STATUS_MOVING);
	axVec3 seek;
	ASSERT_TRUE(ai->GetMovePos(seek));
	EXPECT_TRUE(Overlaps(axBounds(seek - axVec3(32, 32, 32), seek + axVec3(32, 32, 32)), doorway)) << seek.ToString();

	ShutTheDoor(true);
	EXPECT_EQ(Call(ai, "travelDistanceToPoint", playerStart), -1.0f);
	EXPECT_FALSE(ai->MoveToPosition(playerStart));
	EXPECT_EQ(ai->Move().moveStatus, MOVE_STATUS_DEST_UNREACHABLE);
	EXPECT_EQ(ScriptBool(ai, "AI_DEST_UNREACHABLE"), 1);
	// Its own room stays in reach.
	EXPECT_GT(Call(ai, "travelDistanceToPoint", axVec3(700, 100, 1)), 0.0f);

	ShutTheDoor(false);
	EXPECT_EQ(Call(ai, "travelDistanceToPoint", playerStart), open);
	EXPECT_TRUE(ai->MoveToPosition(playerStart));
	EXPECT_EQ(ai->Move().moveStatus, MOVE_STATUS_MOVING);
}

TEST_F(AISliceRouteTest, AWalkAcrossRoomAGoesRoundThePillar) {
	// Either side of the pillar on the line through its middle.
	const struct {
		axVec3 from;
		axVec3 to;
	} cases[] = {{axVec3(460, 256, 1), axVec3(220, 256, 1)}, {axVec3(344, 420, 1), axVec3(344, 90, 1)}};
	axForgedAI *ai = SpawnAI("walker", {{"origin", "460 256 1"}});
	ASSERT_NE(ai, nullptr);
	const axBounds body(axVec3(-16, -16, 0), axVec3(16, 16, 72));
	for (const auto &c : cases) {
		SCOPED_TRACE(c.from.ToString());
		const int goalArea = ai->PointReachableAreaNum(c.to);
		ASSERT_NE(goalArea, 0);
		// Steps of 16 units toward each next point of the path.
		axVec3 origin = c.from;
		bool first = true;
		int steps = 0;
		for (; steps < 64 && (origin - c.to).LengthSqr() > 1.0f; steps++) {
			aasPath_t path;
			ASSERT_TRUE(ai->PathToGoal(path, ai->PointReachableAreaNum(origin), origin, goalArea, c.to));
			if (first) {
				EXPECT_NE(path.moveGoal.ToVec2(), c.to.ToVec2());
				first = false;
			}
			axVec3 step = path.moveGoal - origin;
			step.z = 0.0f;
			const float length = step.Normalize();
			origin += step * std::min(length, 16.0f);
			ASSERT_FALSE(Overlaps(body + origin, pillar)) << origin.ToString();
		}
		EXPECT_LT(steps, 64);
		EXPECT_LE((origin - c.to).ToVec2().Length(), 1.0f);
	}
}

TEST_F(AISliceRouteTest, APathAskedEachFrameChangesWhenTheDoorShuts) {
	axForgedAI *ai = SpawnAI("vorn1", {{"origin", "616 320 1"}});
	ASSERT_NE(ai, nullptr);
	const int from = ai->PointReachableAreaNum(vorn1Spot);
	const int to = ai->PointReachableAreaNum(playerStart);
	ASSERT_NE(from, 0);
	ASSERT_NE(to, 0);
	aasPath_t open;
	ASSERT_TRUE(ai->PathToGoal(open, from, vorn1Spot, to, playerStart));
	// Standing still, it asks the same again and again.
	for (int frame = 0; frame < 3; frame++) {
		aasPath_t again;
		ASSERT_TRUE(ai->PathToGoal(again, from, vorn1Spot, to, playerStart));
		EXPECT_EQ(again.moveGoal, open.moveGoal);
		EXPECT_EQ(again.moveAreaNum, open.moveAreaNum);
	}
	ShutTheDoor(true);
	aasPath_t shut;
	EXPECT_FALSE(ai->PathToGoal(shut, from, vorn1Spot, to, playerStart));
	EXPECT_FALSE(ai->PathToGoal(shut, from, vorn1Spot, to, playerStart));
	ShutTheDoor(false);
	aasPath_t reopened;
	ASSERT_TRUE(ai->PathToGoal(reopened, from, vorn1Spot, to, playerStart));
	EXPECT_EQ(reopened.moveGoal, open.moveGoal);
	EXPECT_EQ(reopened.moveAreaNum, open.moveAreaNum);
}

}  // namespace
