// What actors see: the field of view, walls, the eyes and the enemy list.
#include <cmath>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "tests/game/entities/actor/ActorTest.h"
#include "tests/game/script/ScriptValues.h"

namespace {

// Spawns actors in the entity room and checks what they see: points by field of view, other actors
// by sight, and the enemies on a watcher's list. Sight and eye positions are asked of the actor
// directly, while nextEnemy and hasEnemies run as compiled script functions that leave their
// answers in the globals next and any. The script text reaches the actors by entity name, so a
// test has to spawn them under the names used there before it runs a function.
class ActorVisionTest : public axActorTest {
protected:
	void SetUp() override {
		axActorTest::SetUp();
		CompileActorScripts("entity next;\n"
							"void firstEnemy() { next = $watcher.nextEnemy($null_entity); }\n"
							"void fromB() { next = $watcher.nextEnemy($b); }\n"
							"void fromStranger() { next = $watcher.nextEnemy($stranger); }\n"
							"void fromThing() { next = $watcher.nextEnemy($thing); }\n"
							"float any;\n"
							"void anyEnemies() { any = $watcher.hasEnemies(); }\n");
	}
	// The actors choose the watcher as their enemy, in order.
	void Choose(axActor *watcher, const std::vector<axActor *> &enemies) {
		// Appending keeps the vector's order, on which the script's walk through the list and the
		// tie between equally near enemies depend.
		for (axActor *enemy : enemies) {
			enemy->EnemyNode().AddToEnd(watcher->EnemyList());
		}
	}
};

TEST_F(ActorVisionTest, TheFieldOfViewIsHorizontal) {
	axActor *actor = SpawnActor("looker", {{"fov", "90"}});
	ASSERT_NE(actor, nullptr);
	const axVec3 eye = actor->GetEyePosition();
	// A field of view of 90 reaches 45 degrees to either side, so 44 passes and 46 fails. A point
	// 100 out and 500 up is almost 79 degrees above the eye and still seen: height plays no part.
	const struct {
		float degrees;
		float height;
		bool seen;
	} cases[] = {
		{44, 0, true},
		{46, 0, false},
		{44, 500, true},
		{-44, -300, true},
		{-46, 0, false},
		{180, 0, false},
	};
	for (const auto &c : cases) {
		const float a = c.degrees * axMath::DEG2RAD;
		const axVec3 point = eye + axVec3(std::cos(a) * 100.0f, std::sin(a) * 100.0f, c.height);
		EXPECT_EQ(actor->CheckFOV(point), c.seen) << c.degrees << " " << c.height;
	}
	// A field of view of 0 sets no limit: even the point straight behind passes.
	actor->SetFOV(0.0f);
	EXPECT_TRUE(actor->CheckFOV(eye + axVec3(-100, 0, 0)));
}

TEST_F(ActorVisionTest, HiddenEntitiesAreNeverSeenAndWallsHideTheRest) {
	axActor *actor = SpawnActor("seer");
	axActor *other = SpawnActor("seen", {{"origin", "100 0 1"}});
	ASSERT_NE(other, nullptr);
	EXPECT_TRUE(actor->CanSee(other, true));
	EXPECT_TRUE(actor->CanSee(other, false));
	EXPECT_TRUE(actor->PointVisible(axVec3(100, 0, 10)));
	other->Hide();
	EXPECT_FALSE(actor->CanSee(other, false));
	other->Show();
	// Behind it, outside the field of view.
	actor->viewAxis = axAngles(0, 180, 0).ToMat3();
	EXPECT_FALSE(actor->CanSee(other, true));
	EXPECT_TRUE(actor->CanSee(other, false));
	// Aim points: the head at the eye height over the last sight, the chest
	// between it and the bounds' centre.
	axVec3 headPos, chestPos;
	other->GetAIAimTargets(axVec3(10, 0, 0), headPos, chestPos);
	// The eyes are 67 above the origin and the last sight is at height 0; the chest comes out at
	// 51.5.
	EXPECT_TRUE(headPos.Compare(axVec3(10, 0, 67), 1e-4f)) << headPos.ToString();
	EXPECT_TRUE(chestPos.Compare(axVec3(10, 0, (67 + 36) * 0.5f), 1e-4f)) << chestPos.ToString();
}

TEST_F(ActorVisionTest, TheViewIsAtTheEyesAndTheNavigationAreaIsNoneWithoutNavigation) {
	axActor *actor = SpawnActor("viewer", {{"origin", "10 20 1"}});
	ASSERT_NE(actor, nullptr);
	actor->viewAxis = axAngles(0, 90, 0).ToMat3();
	axVec3 origin;
	axMat3 axis;
	actor->GetViewPos(origin, axis);
	EXPECT_TRUE(origin.Compare(axVec3(10, 20, 68), 1e-4f)) << origin.ToString();
	EXPECT_TRUE(axis.Compare(actor->viewAxis));
	const renderView_t *view = actor->GetRenderView();
	EXPECT_TRUE(view->viewOrigin.Compare(axVec3(10, 20, 68), 1e-4f));
	EXPECT_TRUE(view->viewAxis.Compare(actor->viewAxis));
	axVec3 pos;
	// Starts at -1, so the 0 below proves that the call wrote the area although it got no
	// navigation.
	int area = -1;
	actor->GetAASLocation(nullptr, pos, area);
	EXPECT_EQ(area, 0);
	EXPECT_FALSE(actor->OnLadder());
}

TEST_F(ActorVisionTest, TheEnemyListSkipsTheHiddenAndKeepsItsOrder) {
	axActor *watcher = SpawnActor("watcher");
	axActor *a = SpawnActor("a", {{"origin", "50 0 1"}, {"health", "40"}});
	axActor *b = SpawnActor("b", {{"origin", "0 50 1"}, {"health", "40"}});
	axActor *c = SpawnActor("c", {{"origin", "-50 0 1"}, {"health", "30"}});
	SpawnActor("stranger");
	ASSERT_NE(c, nullptr);
	EXPECT_FALSE(watcher->HasEnemies());
	EXPECT_EQ(ScriptRunError(gameLocal.program, "firstEnemy"), "");
	Choose(watcher, {a, b, c});
	a->Hide();
	EXPECT_TRUE(watcher->HasEnemies());
	EXPECT_EQ(ScriptRunError(gameLocal.program, "anyEnemies"), "");
	EXPECT_EQ(ScriptFloat(gameLocal.program, "any"), 1.0f);
	// Runs a script function and turns the entity value it left in the global next into a pointer.
	const auto next = [&](const char *function) {
		EXPECT_EQ(ScriptRunError(gameLocal.program, function), "") << function;
		const axVarDef *def = gameLocal.program.GetDef(&type_entity, "next", &def_namespace);
		return def ? axInterpreter::EntityOf(*def->value.intPtr) : nullptr;
	};
	// Starting from $null_entity means starting at the head; a is there but hidden, so b is the
	// first hit.
	EXPECT_EQ(next("firstEnemy"), b);
	// The search begins with the entity passed in, not after it: b is visible and comes back
	// itself.
	EXPECT_EQ(next("fromB"), b);
	// b and c lie 50 from the origin: the earlier wins.
	EXPECT_EQ(watcher->ClosestEnemyToPoint(axVec3(0, 0, 1)), b);
	EXPECT_EQ(watcher->ClosestEnemyToPoint(axVec3(-40, 0, 1)), c);
	EXPECT_EQ(watcher->EnemyWithMostHealth(), b);
	// A health has to exceed -9999 to be picked, so with both visible enemies at that value there
	// is none.
	b->health = -9999;
	c->health = -9999;
	EXPECT_EQ(watcher->EnemyWithMostHealth(), nullptr);
	b->Hide();
	c->Hide();
	EXPECT_FALSE(watcher->HasEnemies());
	EXPECT_EQ(watcher->ClosestEnemyToPoint(axVec3(0, 0, 1)), nullptr);
	// A deleted enemy leaves the list.
	delete a;
	EXPECT_EQ(watcher->EnemyList().Num(), 2);
	// What is not on the list, or no actor, is a game error, which drops the
	// room: the second starts it again.
	EXPECT_NE(ScriptRunError(gameLocal.program, "fromStranger").find("'stranger' is not in 'watcher' enemy list"),
		std::string::npos);
	StartAgain();
	SpawnActor("watcher");
	SpawnTest("thing");
	EXPECT_NE(ScriptRunError(gameLocal.program, "fromThing").find("'thing' cannot be an enemy"), std::string::npos);
}

}  // namespace
