// Monsters' search events: alerts, attackers, hidden targets, paths and jumps.
#include "game/GameWorld.h"
#include "game/entities/mover/PathCorner.h"
#include "tests/game/ai/AIRoutedTest.h"

namespace {

// The vector the last event returned.
axVec3 ReturnedVector() {
	axVec3 v;
	// Copying three floats from &v.x fills y and z as well, because a vector's components lie one
	// after another. The caller gets its own copy, which a later event cannot change.
	std::memcpy(&v.x, gameLocal.program.returnDef->value.vectorPtr, sizeof(float) * 3);
	return v;
}

// One area over the room and around it, so that the monsters have PVS
// areas.
void LayOutArea(axRecordingRenderWorld &world) {
	world.areas = {{axBounds(axVec3(-4096, -4096, -64), axVec3(4096, 4096, 256))}};
	// Init comes after the areas are assigned, so that the visibility it sets up is for this
	// layout.
	gameLocal.pvs.Init();
}

}  // namespace

TEST_F(AIEntityTest, AnAlertIsHeardWithin2048UnitsWhileInThePlayersView) {
	LayOutArea(renderWorld);
	axForgedAI *ai = SpawnAI("listener");
	ASSERT_NE(ai, nullptr);
	// The first two rows bracket the hearing range at 2047 and 2049. The next two differ only in
	// team: with onlyEnemies set, a noise from the listener's own side is ignored. The last is
	// merely 100 units off, so only the missing view can silence it.
	const struct {
		const char *origin;
		const char *team;
		int onlyEnemies;
		bool inView;
		bool heard;
	} cases[] = {
		{"2047 0 1", "1", 0, true, true},
		{"2049 0 1", "1", 0, true, false},
		{"0 2047 1", "1", 1, true, false},
		{"0 2047 1", "2", 1, true, true},
		{"100 0 1", "1", 0, false, false},
	};
	int n = 0;
	for (const auto &c : cases) {
		axForgedAI *noise = SpawnAI(("noise" + std::to_string(n++)).c_str(), {{"origin", c.origin}, {"team", c.team}});
		ASSERT_NE(noise, nullptr);
		// Each case starts from the same move command, so none depends on what the case before
		// left behind.
		ai->Move().moveCommand = MOVE_NONE;
		gameLocal.AlertAI(noise);
		if (c.inView) {
			// The player's set is built from the listener's own areas, which puts the listener in
			// view wherever the player is.
			gameLocal.playerPVS = gameLocal.pvs.SetupCurrentPVS(ai->GetPVSAreas(), ai->GetNumPVSAreas());
		}
		EXPECT_EQ(CallEntity(ai, "heardSound", c.onlyEnemies), c.heard ? noise->entityNumber : -1) << c.origin;
		if (c.inView) {
			gameLocal.pvs.FreeCurrentPVS(gameLocal.playerPVS);
			// The handle is reset as well as freed, so the last row, which builds no set, does not
			// run on the one from the row before.
			gameLocal.playerPVS.i = -1;
		}
		// Deleted only now, since the expectation above reads its entity number.
		delete noise;
	}
}

TEST_F(AIEntityTest, AnAllysAttackersNeedARouteAndTheAllyMustBeAnActor) {
	axForgedAI *ai = SpawnAI("helper");
	axForgedAI *ally = SpawnAI("ally", {{"origin", "100 0 1"}, {"team", "2"}});
	axForgedAI *attacker = SpawnAI("attacker", {{"origin", "150 0 1"}});
	ASSERT_NE(attacker, nullptr);
	attacker->ProcessEvent(axEventDef::FindEvent("setEnemy"), OrNone(ally));
	// Setting an enemy also enters the attacker in that enemy's list. Were the list empty, the -1
	// below would prove nothing about routes.
	ASSERT_EQ(ally->EnemyList().Next(), attacker);
	// Without navigation no route reaches the attacker.
	EXPECT_EQ(CallEntity(ai, "closestReachableEnemyOfEntity", OrNone(ally)), -1);
	// No entity at all quietly gives -1, while an entity that is not an actor is a script error
	// naming it.
	EXPECT_EQ(CallEntity(ai, "closestReachableEnemyOfEntity", OrNone(nullptr)), -1);
	axEntity *prop = SpawnTest("prop");
	EXPECT_NE(CallError(ai, "closestReachableEnemyOfEntity", OrNone(prop)).find("Entity 'prop' is not an AI character or player"),
		std::string::npos);
}

TEST_F(AIEntityTest, AHiddenTargetNeedsAnEnemyThatCannotSeeIt) {
	LayOutArea(renderWorld);
	axForgedAI *ai = SpawnAI("hider", {{"origin", "-100 0 1"}});
	axForgedAI *enemyEnt = SpawnAI("seeker", {{"origin", "-200 0 1"}, {"team", "2"}});
	axForgedAI *seen = SpawnAI("seen", {{"origin", "-100 100 1"}});
	// Beyond the room's wall at x 256.
	axForgedAI *hidden = SpawnAI("hidden", {{"origin", "300 100 1"}});
	ASSERT_NE(hidden, nullptr);
	// Targets are held as entity pointers, so each entity is wrapped before it is appended.
	const auto target = [ai](axEntity *ent) {
		axEntityPtr<axEntity> ptr;
		ptr = ent;
		ai->targets.Append(ptr);
	};
	target(seen);
	// No enemy is set yet, so there is nobody to be hidden from and the answer is -1.
	EXPECT_EQ(CallEntity(ai, "getClosestHiddenTarget", "ai_test"), -1);
	ai->ProcessEvent(axEventDef::FindEvent("setEnemy"), OrNone(enemyEnt));
	// The enemy sees the one target in the room.
	EXPECT_EQ(CallEntity(ai, "getClosestHiddenTarget", "ai_test"), -1);
	// Of two, the one beyond the enemy's sight, though farther; another
	// name never matches.
	target(hidden);
	// From the hider at (-100, 0) the seen target is 100 units away and the hidden one about 412,
	// so choosing by distance alone would fail here.
	EXPECT_EQ(CallEntity(ai, "getClosestHiddenTarget", "ai_test"), hidden->entityNumber);
	EXPECT_EQ(CallEntity(ai, "getClosestHiddenTarget", "AI_TEST"), -1);
	// Alone, a hidden target is taken without a route.
	ai->targets.Clear();
	target(hidden);
	EXPECT_EQ(CallEntity(ai, "getClosestHiddenTarget", "ai_test"), hidden->entityNumber);
}

TEST_F(AIEntityTest, ARandomPathIsAPathCornerAmongTheTargets) {
	axForgedAI *ai = SpawnAI("walker");
	ASSERT_NE(ai, nullptr);
	EXPECT_EQ(CallEntity(ai, "randomPath"), -1);
	axEntity *a = SpawnArgs({{"classname", "test_entity"}, {"name", "corner_a"}, {"spawnclass", "axPathCorner"}});
	axEntity *b = SpawnArgs({{"classname", "test_entity"}, {"name", "corner_b"}, {"spawnclass", "axPathCorner"}});
	axEntity *prop = SpawnTest("prop");
	ASSERT_TRUE(a->IsType(axPathCorner::Type));
	// The prop goes in first, so that simply taking the first target would be caught.
	for (axEntity *ent : {prop, a, b}) {
		axEntityPtr<axEntity> ptr;
		ptr = ent;
		ai->targets.Append(ptr);
	}
	std::vector<int> chosen;
	// The choice is random, so both corners are looked for over many draws. If each is equally
	// likely, 16 draws miss one of them about once in 32768 runs.
	for (int i = 0; i < 16; i++) {
		chosen.push_back(CallEntity(ai, "randomPath"));
	}
	EXPECT_NE(std::find(chosen.begin(), chosen.end(), a->entityNumber), chosen.end());
	EXPECT_NE(std::find(chosen.begin(), chosen.end(), b->entityNumber), chosen.end());
	EXPECT_EQ(std::count(chosen.begin(), chosen.end(), prop->entityNumber), 0);
	// The second argument is left out of the choice, and with the prop no corner either, b is the
	// sole candidate and one call is enough.
	EXPECT_EQ(axPathCorner::RandomPath(ai, a), b);
	// A corner's own event walks its targets: none here.
	EXPECT_EQ(CallEntity(a, "randomPath"), -1);
}

TEST_F(AIEntityTest, AJumpNeedsAnEnemyAndASpeed) {
	axForgedAI *ai = SpawnAI("jumper");
	axForgedAI *enemyEnt = SpawnAI("far", {{"origin", "200 0 1"}, {"team", "2"}});
	ASSERT_NE(enemyEnt, nullptr);
	// Without an enemy the speed is not looked at.
	ai->ProcessEvent(axEventDef::FindEvent("getJumpVelocity"), axVec3(200, 0, 1), 0.0f, 100.0f);
	EXPECT_EQ(ReturnedVector(), axVec3(0, 0, 0));
	ai->ProcessEvent(axEventDef::FindEvent("setEnemy"), OrNone(enemyEnt));
	ai->ProcessEvent(axEventDef::FindEvent("getJumpVelocity"), axVec3(200, 0, 1), 600.0f, 200.0f);
	const axVec3 vel = ReturnedVector();
	// The speed given is the length of the whole velocity, upward part included, so x is checked
	// for its sign alone.
	EXPECT_NEAR(vel.Length(), 600.0f, 0.1f);
	EXPECT_GT(vel.x, 0.0f);
	EXPECT_NEAR(vel.y, 0.0f, 1e-3f);
	// The same zero speed that passed unnoticed without an enemy is an error now that there is
	// one.
	EXPECT_NE(CallError(ai, "getJumpVelocity", axVec3(200, 0, 1), 0.0f, 100.0f).find("Invalid speed.  speed must be > 0."),
		std::string::npos);
}

TEST_F(AIEntityTest, AnAnimatedTurnTakesAtMostTheTurnLeft) {
	axForgedAI *ai = SpawnAI("turner");
	ASSERT_NE(ai, nullptr);
	// The amount is the smaller of the angles asked for and the turn left. From 10 to 100 leaves
	// 90, so 45 stays 45 and 120 is cut to 90. From 350 to 10 the short way across zero leaves 20,
	// not 340, so 45 becomes 20.
	const struct {
		float current, ideal, angles, amount;
	} cases[] = {
		{10, 100, 45, 45},
		{10, 100, 120, 90},
		{350, 10, 45, 20},
		{10, 100, 0, 0},
	};
	for (const auto &c : cases) {
		ai->SetYaws(c.current, c.ideal, 5.0f);
		ai->ProcessEvent(axEventDef::FindEvent("animTurn"), c.angles);
		EXPECT_EQ(ai->GetTurnVel(), 0.0f);
		EXPECT_NEAR(ai->AnimTurnAmount(), c.amount, 1e-3f) << c.angles;
		// With no angles asked for, only the zero amount is checked, not the yaw the turn starts
		// from.
		if (c.angles) {
			EXPECT_EQ(ai->AnimTurnYaw(), c.current);
		}
	}
}

using AIRoutedSearchTest = AIRoutedTest;

TEST_F(AIRoutedSearchTest, TheNearestAttackerWithARouteIsChosen) {
	axForgedAI *ai = SpawnAI("helper", {{"origin", "32 32 1"}});
	axForgedAI *ally = SpawnAI("ally", {{"origin", "40 48 1"}, {"team", "2"}});
	// Nearer, but off the navigation; farther, in the other room.
	axForgedAI *off = SpawnAI("off", {{"origin", "-60 32 1"}});
	axForgedAI *across = SpawnAI("across", {{"origin", "112 32 1"}});
	// Without navigation every route fails, and the choice below could not tell the two attackers
	// apart.
	ASSERT_NE(ai->GetAAS(), nullptr);
	for (axForgedAI *attacker : {off, across}) {
		attacker->ProcessEvent(axEventDef::FindEvent("setEnemy"), OrNone(ally));
	}
	EXPECT_EQ(CallEntity(ai, "closestReachableEnemyOfEntity", OrNone(ally)), across->entityNumber);
	across->Hide();
	// The attacker off the navigation is still on the ally's list, but having no route it does not
	// step in for the hidden one.
	EXPECT_EQ(CallEntity(ai, "closestReachableEnemyOfEntity", OrNone(ally)), -1);
}

TEST_F(AIRoutedSearchTest, AnUnreachableHiddenTargetIsNeverChosenOfTwo) {
	// The enemy's area, x below -200, sees nothing of the other.
	renderWorld.areas = {{axBounds(axVec3(-4096, -4096, -64), axVec3(-200.001f, 4096, 256))},
		{axBounds(axVec3(-200, -4096, -64), axVec3(4096, 4096, 256))}};
	// Both targets share the hider's area and the seeker stands in the other, so both count as
	// hidden and the route alone decides.
	gameLocal.pvs.Init();
	axForgedAI *ai = SpawnAI("hider", {{"origin", "32 32 1"}});
	axForgedAI *enemyEnt = SpawnAI("seeker", {{"origin", "-230 32 1"}, {"team", "2"}});
	// The nearer one off the navigation, the other in the far room.
	axForgedAI *unreachable = SpawnAI("unreachable", {{"origin", "-60 32 1"}});
	axForgedAI *reachable = SpawnAI("reachable", {{"origin", "112 32 1"}});
	ASSERT_NE(reachable, nullptr);
	ai->ProcessEvent(axEventDef::FindEvent("setEnemy"), OrNone(enemyEnt));
	for (axEntity *ent : {static_cast<axEntity *>(unreachable), static_cast<axEntity *>(reachable)}) {
		axEntityPtr<axEntity> ptr;
		ptr = ent;
		ai->targets.Append(ptr);
	}
	// Confirms that the first target has no route. It also comes first in the list, so neither
	// list order nor being hidden is enough to win.
	EXPECT_EQ(Call(ai, "travelDistanceToPoint", unreachable->GetPhysics()->GetOrigin()), -1.0f);
	EXPECT_EQ(CallEntity(ai, "getClosestHiddenTarget", "ai_test"), reachable->entityNumber);
}
