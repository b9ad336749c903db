// Combat nodes, predicted moves, obstacles and path searches.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/aas/AASLocal.h"
#include "game/ai/AI.h"
#include "game/ai/AIObstacleAvoidance.h"
#include "game/ai/CombatNode.h"
#include "game/entities/actor/Actor.h"
#include "game/entities/moveable/Moveable.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "lib/core/Color.h"
#include "tests/game/aas/GraphAAS.h"
#include "tests/game/aas/TwoRoomAAS.h"
#include "tests/game/physics/PhysicsTest.h"
#include "tests/game/physics/TestPhysics.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/NullRenderWorld.h"

namespace {

// The debug lines, arrows and boxes drawn, with their colours.
class axDebugDrawWorld : public axNullRenderWorld {
public:
	struct drawn_t {
		axVec4 color;
		axVec3 start;
		axVec3 end;
	};
	void DebugLine(const axVec4 &color, const axVec3 &start, const axVec3 &end, int, bool) override {
		lines.push_back({color, start, end});
	}
	void DebugArrow(const axVec4 &color, const axVec3 &start, const axVec3 &end, int, int) override {
		lines.push_back({color, start, end});
	}
	void DebugBounds(const axVec4 &color, const axBounds &bounds, const axVec3 &org, int) override {
		boxes.push_back({color, bounds[0] + org, bounds[1] + org});
	}
	int Count(const std::vector<drawn_t> &list, const axVec4 &color) const {
		int n = 0;
		for (const drawn_t &d : list) {
			n += d.color == color;
		}
		return n;
	}

	std::vector<drawn_t> lines;
	std::vector<drawn_t> boxes;
};

// The box room of the collision fixtures: floor at 0, walls at x and y ±256.
class AITest : public axPhysicsTest {
protected:
	void SetUp() override {
		axPhysicsTest::SetUp();
		LoadRoom();
	}
	// A combat node at the origin facing the yaw, spawned from the pairs.
	axCombatNode *Node(int slot, float yaw, std::initializer_list<std::pair<const char *, const char *>> pairs) {
		axCombatNode *node = Spawn<axCombatNode>(slot, "node");
		for (const auto &kv : pairs) {
			node->spawnArgs.Set(kv.first, kv.second);
		}
		node->GetPhysics()->SetOrigin(axVec3(0, 0, 0));
		node->GetPhysics()->SetAxis(axAngles(0, yaw, 0).ToMat3());
		node->Spawn();
		return node;
	}
	axActor *Actor(int slot, int health) {
		axActor *actor = Spawn<axActor>(slot, "actor");
		actor->health = health;
		GiveBox(actor, axBounds(axVec3(-16, -16, 0), axVec3(16, 16, 68)), axVec3(0, 0, 0), CONTENTS_BODY);
		return actor;
	}
	// A walker's box at the point.
	axEntity *Walker(int slot, const axVec3 &origin) {
		axEntity *ent = Spawn<axEntity>(slot, "walker");
		GiveBox(ent, axBounds(axVec3(-16, -16, 0), axVec3(16, 16, 64)), origin, CONTENTS_BODY);
		return ent;
	}
};

TEST_F(AITest, CombatNodesSpawnTheirViewVolume) {
	const axCombatNode *node = Node(1, 0, {{"min", "64"}, {"max", "512"}, {"height", "128"}, {"fov", "90"},
		{"offset", "0 0 32"}});
	EXPECT_EQ(node->minDist, 64.0f);
	EXPECT_EQ(node->maxDist, 512.0f);
	EXPECT_EQ(node->minHeight, 32.0f - 64.0f);
	EXPECT_EQ(node->maxHeight, 32.0f + 64.0f);
	EXPECT_TRUE(node->coneLeft.Compare(axVec3(std::sqrt(0.5f), -std::sqrt(0.5f), 0), 1e-5f));
	EXPECT_TRUE(node->coneRight.Compare(axVec3(std::sqrt(0.5f), std::sqrt(0.5f), 0), 1e-5f));
	EXPECT_FALSE(node->IsDisabled());

	const axCombatNode *wide = Node(2, 90, {{"fov", "180"}});
	EXPECT_TRUE(wide->coneLeft.Compare(axVec3(0, 1, 0), 1e-5f));
	EXPECT_TRUE(wide->coneRight.Compare(axVec3(0, 1, 0), 1e-5f));
	EXPECT_EQ(wide->minHeight, wide->maxHeight);
	EXPECT_TRUE(Node(3, 0, {{"start_off", "1"}})->IsDisabled());
}

TEST_F(AITest, CombatNodesSeeActorsInsideTheirVolume) {
	const axCombatNode *node = Node(1, 0, {{"min", "64"}, {"max", "512"}, {"height", "128"}, {"fov", "90"}});
	const axActor *actor = Actor(2, 100);
	struct viewCase_t {
		const char *name;
		axVec3 pos;
		bool inView;
	};
	const viewCase_t cases[] = {
		{"in front", axVec3(200, 0, 0), true},
		{"too near", axVec3(32, 0, 0), false},
		{"too far", axVec3(600, 0, 0), false},
		{"on the left plane", axVec3(200, 200, 0), true},
		{"outside the cone", axVec3(200, 201, 0), false},
		{"behind", axVec3(-200, 0, 0), false},
		// The band is -64 to 64: standing below it, the bounds reach in.
		{"below but tall enough", axVec3(200, 0, -100), true},
		{"far below", axVec3(200, 0, -140), false},
		{"above", axVec3(200, 0, 64), false},
	};
	for (const viewCase_t &c : cases) {
		EXPECT_EQ(node->EntityInView(actor, c.pos), c.inView) << c.name;
	}
	EXPECT_FALSE(node->EntityInView(Actor(3, 0), axVec3(200, 0, 0)));
	EXPECT_FALSE(node->EntityInView(nullptr, axVec3(200, 0, 0)));
	const axCombatNode *flat = Node(4, 0, {{"height", "256"}});
	EXPECT_TRUE(flat->EntityInView(actor, axVec3(0, 0, 0)));
	EXPECT_FALSE(flat->EntityInView(actor, axVec3(1, 0, 0)));
}

TEST_F(AITest, CombatNodesToggleAndAreUsedUp) {
	axCombatNode *node = Node(1, 0, {});
	node->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	EXPECT_TRUE(node->IsDisabled());
	node->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
	EXPECT_FALSE(node->IsDisabled());
	node->ProcessEvent(&EV_CombatNode_MarkUsed);
	EXPECT_FALSE(node->IsDisabled());
	axCombatNode *once = Node(2, 0, {{"use_once", "1"}});
	once->ProcessEvent(&EV_CombatNode_MarkUsed);
	EXPECT_TRUE(once->IsDisabled());
}

TEST_F(AITest, ACombatNodeRestoresEqual) {
	const axCombatNode *node = Node(1, 30, {{"min", "64"}, {"max", "512"}, {"height", "128"}, {"fov", "90"},
		{"offset", "1 2 3"}, {"start_off", "1"}});
	axMemoryFile file("node.sav");
	{
		axSaveGame save(&file);
		node->Save(&save);
	}
	axCombatNode *copy = Spawn<axCombatNode>(2, "copy");
	axMemoryFile in("node.sav", file.bytes);
	axRestoreGame restore(&in);
	copy->Restore(&restore);
	EXPECT_EQ(copy->minDist, node->minDist);
	EXPECT_EQ(copy->maxDist, node->maxDist);
	EXPECT_EQ(copy->coneDist, node->coneDist);
	EXPECT_EQ(copy->minHeight, node->minHeight);
	EXPECT_EQ(copy->maxHeight, node->maxHeight);
	EXPECT_EQ(copy->coneLeft, node->coneLeft);
	EXPECT_EQ(copy->coneRight, node->coneRight);
	EXPECT_EQ(copy->offset, node->offset);
	EXPECT_EQ(copy->disabled, node->disabled);
}

TEST_F(AITest, PredictionsWalkTheFramesAndStopAtWalls) {
	const axEntity *walker = Walker(1, axVec3(0, 0, 1));
	axPredictedPath path;
	// 1000 ms in frames of 300: three full frames and one of 100.
	EXPECT_FALSE(axAI::PredictPath(walker, nullptr, axVec3(0, 0, 1), axVec3(100, 0, 0), 1000, 300, 0, path));
	EXPECT_EQ(path.endTime, 1000);
	EXPECT_EQ(path.endEvent, 0);
	EXPECT_NEAR(path.endPos.x, 100.0f, 0.5f);

	// Into the wall at 256: the slide turns the move back.
	EXPECT_TRUE(axAI::PredictPath(walker, nullptr, axVec3(200, 0, 1), axVec3(200, 0, 0), 1000, 100,
		STOP_BLOCKED, path));
	EXPECT_EQ(path.endEvent, STOP_BLOCKED);
	EXPECT_NEAR(path.endPos.x, 240.0f, 0.5f);
	EXPECT_LT(path.endTime, 1000);

	// No time or no frame time predicts nothing.
	EXPECT_FALSE(axAI::PredictPath(walker, nullptr, axVec3(0, 0, 1), axVec3(100, 0, 0), 1000, 0, STOP_BLOCKED, path));
	EXPECT_EQ(path.endPos, axVec3(0, 0, 1));
	EXPECT_EQ(path.endTime, 0);
}

// The movement room: steps of 16 from x 64 on.
class AIStepTest : public AITest {
protected:
	void SetUp() override {
		axPhysicsTest::SetUp();
		axMapFile source;
		AddMovementRoomMap(source);
		LoadLevel(source);
	}
};

TEST_F(AIStepTest, AStepHigherThanTheStepHeightBlocks) {
	// Without navigation the step height is 14.
	const axEntity *walker = Walker(1, axVec3(0, 0, 1));
	axPredictedPath path;
	EXPECT_TRUE(axAI::PredictPath(walker, nullptr, axVec3(0, 0, 1), axVec3(100, 0, 0), 1000, 100, STOP_BLOCKED, path));
	EXPECT_EQ(path.endEvent, STOP_BLOCKED);
	EXPECT_NEAR(path.endPos.x, 48.0f, 0.5f);
	EXPECT_LT(path.endPos.z, 2.0f);
}

TEST_F(AITest, TrajectoriesTryTheLowArcFirst) {
	const axVec3 fire(0, 0, 32);
	const axVec3 target(200, 0, 32);
	const axVec3 gravity(0, 0, -1066);
	axVec3 aim;
	// In range: the low arc is free.
	EXPECT_TRUE(axAI::PredictTrajectory(fire, target, 600, gravity, nullptr, CONTENTS_SOLID, 1000, nullptr, nullptr, 0,
		aim));
	EXPECT_GT(aim.z, 0.0f);
	EXPECT_LT(aim.z, std::sin(45.0f * axMath::DEG2RAD));
	// Below the ceiling the high arc would pass 256; it is not tried first.
	axVec3 high;
	EXPECT_TRUE(axAI::PredictTrajectory(fire, target, 600, gravity, nullptr, CONTENTS_SOLID, 100, nullptr, nullptr, 0,
		high));
	EXPECT_EQ(high, aim);
	// Out of range of the speed: no solution, straight and false.
	EXPECT_FALSE(axAI::PredictTrajectory(fire, axVec3(240, 0, 32), 10, gravity, nullptr, CONTENTS_SOLID, 1000, nullptr,
		nullptr, 0, aim));
	EXPECT_TRUE(aim.Compare(axVec3(1, 0, 0), 1e-5f));
	// Without vertical gravity, and straight up, the aim is straight.
	EXPECT_TRUE(axAI::PredictTrajectory(fire, target, 600, axVec3(100, 0, 0), nullptr, CONTENTS_SOLID, 1000, nullptr,
		nullptr, 0, aim));
	EXPECT_TRUE(aim.Compare(axVec3(1, 0, 0), 1e-5f));
	EXPECT_TRUE(axAI::PredictTrajectory(fire, axVec3(0, 0, 200), 600, gravity, nullptr, CONTENTS_SOLID, 1000, nullptr,
		nullptr, 0, aim));
	EXPECT_TRUE(aim.Compare(axVec3(0, 0, 1), 1e-5f));
	// Straight through the wall: blocked.
	EXPECT_FALSE(axAI::PredictTrajectory(fire, axVec3(400, 0, 32), 0, gravity, nullptr, CONTENTS_SOLID, 1000, nullptr,
		nullptr, 0, aim));
	// Fired from inside the target entity, with or without a clip model of
	// its own: a hit, straight, however far the aim point.
	const axEntity *around = Walker(2, axVec3(100, 0, 0));
	EXPECT_TRUE(axAI::PredictTrajectory(axVec3(100, 0, 32), axVec3(240, 0, 32), 10, gravity, nullptr, CONTENTS_SOLID,
		1000, nullptr, around, 0, aim));
	EXPECT_TRUE(aim.Compare(axVec3(1, 0, 0), 1e-5f));
}

// A square obstacle of half size s around the centre, with its entity;
// clockwise, as outlines run.
axPathObstacle Square(const axVec2 &centre, float s, axEntity *ent) {
	axPathObstacle ob;
	ob.winding.AddPoint(centre + axVec2(-s, -s));
	ob.winding.AddPoint(centre + axVec2(-s, s));
	ob.winding.AddPoint(centre + axVec2(s, s));
	ob.winding.AddPoint(centre + axVec2(s, -s));
	ob.winding.GetBounds(ob.bounds);
	ob.entity = ent;
	return ob;
}

TEST_F(AITest, PointsMoveOutOfObstacles) {
	axEntity *crate = Spawn<axEntity>(1, "crate");
	const axPathObstacle one[] = {Square(axVec2(0, 0), 10, crate)};
	struct outsideCase_t {
		const char *name;
		axVec2 point;
		axVec2 expected;
		int obstacle;
	};
	const outsideCase_t cases[] = {
		{"free", axVec2(20, 0), axVec2(20, 0), -1},
		{"nearest edge", axVec2(7, 1), axVec2(10.5f, 1), 0},
		{"other side", axVec2(-2, -8), axVec2(-2, -10.5f), 0},
	};
	for (const outsideCase_t &c : cases) {
		axVec2 p = c.point;
		int obstacle = 5;
		GetPointOutsideObstacles(one, 1, p, &obstacle, nullptr);
		EXPECT_TRUE(p.Compare(c.expected, 1e-4f)) << c.name << ": " << p.x << " " << p.y;
		EXPECT_EQ(obstacle, c.obstacle) << c.name;
	}
	// Two overlapping: the nearest crossing of the grown outlines.
	const axPathObstacle two[] = {Square(axVec2(0, 0), 10, crate), Square(axVec2(15, 0), 10, crate)};
	axVec2 p(8, 0);
	int obstacle;
	GetPointOutsideObstacles(two, 2, p, &obstacle, nullptr);
	EXPECT_EQ(PointInsideObstacle(two, 2, p), -1);
	EXPECT_EQ(obstacle, 1);
	// A wall is left across its first edge (x -10) however near another is.
	axPathObstacle wall = Square(axVec2(0, 0), 10, nullptr);
	axVec2 w(0, -9);
	GetPointOutsideObstacles(&wall, 1, w, &obstacle, nullptr);
	EXPECT_TRUE(w.Compare(axVec2(-10.5f, -9), 1e-4f)) << w.x << " " << w.y;
	EXPECT_EQ(obstacle, 0);
}

TEST_F(AITest, TheFirstBlockingObstacleIsTheNearest) {
	const axPathObstacle obstacles[] = {Square(axVec2(100, 0), 10, nullptr), Square(axVec2(50, 0), 10, nullptr)};
	float scale;
	int obstacle = -1;
	int edge = -1;
	EXPECT_TRUE(GetFirstBlockingObstacle(obstacles, 2, -1, axVec2(0, 0), axVec2(200, 0), scale, obstacle, edge));
	EXPECT_EQ(obstacle, 1);
	EXPECT_NEAR(scale, 0.2f, 1e-5f);
	EXPECT_TRUE(GetFirstBlockingObstacle(obstacles, 2, 1, axVec2(0, 0), axVec2(200, 0), scale, obstacle, edge));
	EXPECT_EQ(obstacle, 0);
	EXPECT_FALSE(GetFirstBlockingObstacle(obstacles, 2, -1, axVec2(0, 50), axVec2(200, 0), scale, obstacle, edge));
}

TEST_F(AITest, ThePackedBoundsAnswerAsTheScanOfEveryObstacle) {
	// Seventeen overlapping squares over three eights; before them, one
	// whose bounds are no numbers.
	std::vector<axPathObstacle> obstacles;
	for (int i = 0; i < 17; i++) {
		obstacles.push_back(Square(axVec2(static_cast<float>(i % 6) * 15.0f, static_cast<float>(i / 6) * 15.0f),
			10.0f, nullptr));
	}
	const int n = static_cast<int>(obstacles.size());
	axPathObstacle odd = Square(axVec2(40, 40), 10, nullptr);
	odd.bounds[1].x = std::nanf("");
	std::vector<axPathObstacle> withOdd = {odd};
	withOdd.insert(withOdd.end(), obstacles.begin(), obstacles.end());
	for (const std::vector<axPathObstacle> *set : {&obstacles, &withOdd}) {
		const int num = static_cast<int>(set->size());
		axObstacleBounds packed;
		packed.Set(set->data(), num);
		for (int k = 0; k < 40; k++) {
			SCOPED_TRACE(k);
			const axVec2 start(static_cast<float>(k % 8) * 12.0f - 10.0f, static_cast<float>(k / 8) * 9.0f - 5.0f);
			const axVec2 delta(90.0f - start.x, 20.0f + static_cast<float>(k % 3) * 10.0f - start.y);
			float scales[2];
			int blocking[2] = {-1, -1};
			int edges[2] = {-1, -1};
			const bool plain = GetFirstBlockingObstacle(set->data(), num, k % n, start, delta, scales[0], blocking[0],
				edges[0]);
			EXPECT_EQ(GetFirstBlockingObstacle(set->data(), num, k % n, start, delta, scales[1], blocking[1], edges[1],
						  &packed),
				plain);
			EXPECT_EQ(scales[1], scales[0]);
			EXPECT_EQ(blocking[1], blocking[0]);
			EXPECT_EQ(edges[1], edges[0]);
			EXPECT_EQ(PointInsideObstacle(set->data(), num, start, &packed), PointInsideObstacle(set->data(), num, start));
			axVec2 points[2] = {start, start};
			int outside[2];
			GetPointOutsideObstacles(set->data(), num, points[0], &outside[0], nullptr);
			GetPointOutsideObstacles(set->data(), num, points[1], &outside[1], nullptr, &packed);
			EXPECT_EQ(points[1], points[0]);
			EXPECT_EQ(outside[1], outside[0]);
		}
	}
}

TEST_F(AITest, WithoutNavigationThePathIsTheSeekPosition) {
	const axEntity *walker = Walker(1, axVec3(0, 0, 1));
	axObstaclePath path;
	EXPECT_TRUE(axAI::FindPathAroundObstacles(walker->GetPhysics(), nullptr, nullptr, axVec3(0, 0, 1),
		axVec3(100, 0, 1), path));
	EXPECT_EQ(path.seekPos, axVec3(100, 0, 1));
	EXPECT_EQ(path.firstObstacle, nullptr);
}

TEST_F(AITest, AreasOutOfRangeMustBeFarEnoughAcross) {
	decls.AddFile(TWO_ROOM_NAME, TWO_ROOM_AAS);
	axAASLocal aas;
	ASSERT_TRUE(aas.Init(TWO_ROOM_NAME, TWO_ROOM_CRC));
	const axVec3 centre = aas.AreaCenter(3);
	// Range 0: any area the point sees.
	axAASFindAreaOutOfRange anywhere(axVec3(0, 0, 100), 0);
	EXPECT_TRUE(anywhere.TestArea(&aas, 3));
	// Exactly at the range across is far enough; height does not count.
	const axVec3 target = centre + axVec3(-40, 0, 50);
	axAASFindAreaOutOfRange atRange(target, 40);
	EXPECT_TRUE(atRange.TestArea(&aas, 3));
	axAASFindAreaOutOfRange beyond(target, 40.5f);
	EXPECT_FALSE(beyond.TestArea(&aas, 3));
}

// What "ai_showCombatNodes 1" draws each frame: the view volume's outline
// and a line to its near edge, and a box at the node, green, yellow while
// the local player stands in view, grey while disabled.
TEST_F(AITest, CombatNodesDrawTheirVolumeInTheColourOfTheirState) {
	axDebugDrawWorld world;
	gameLocal.gameRenderWorld = &world;
	axCombatNode *node = Node(1, 0, {{"min", "64"}, {"max", "512"}, {"height", "128"}, {"fov", "90"}});
	node->spawnedListNode.AddToEnd(gameLocal.spawnedEntities);
	axPlayer *player = Spawn<axPlayer>(gameLocal.localClientNum, "player");
	player->health = 100;
	GiveBox(player, axBounds(axVec3(-16, -16, 0), axVec3(16, 16, 74)), axVec3(0, 0, 0), CONTENTS_BODY);
	struct drawCase_t {
		const char *name;
		axVec3 playerPos;
		bool disabled;
		axVec4 color;
	};
	const drawCase_t cases[] = {
		{"player behind", axVec3(-200, 0, 0), false, kColorGreen},
		{"player in view", axVec3(200, 0, 0), false, kColorYellow},
		{"disabled", axVec3(200, 0, 0), true, kColorMediumGrey},
	};
	for (const drawCase_t &c : cases) {
		player->GetPhysics()->SetOrigin(c.playerPos);
		if (node->IsDisabled() != c.disabled) {
			node->ProcessEvent(&EV_Activate, static_cast<axEntity *>(nullptr));
		}
		world.lines.clear();
		world.boxes.clear();
		axCombatNode::DrawDebugInfo();
		EXPECT_EQ(world.Count(world.lines, c.color), 5) << c.name;
		EXPECT_EQ(world.lines.size(), 5u) << c.name;
		ASSERT_EQ(world.boxes.size(), 1u) << c.name;
		EXPECT_EQ(world.boxes[0].color, c.color) << c.name;
		EXPECT_EQ(world.boxes[0].start, axVec3(-16, -16, 0)) << c.name;
		// The last line runs from the node to the middle of the near edge,
		// min ahead of it.
		EXPECT_TRUE(world.lines[4].start.Compare(axVec3(0, 0, 0), 1e-4f)) << c.name;
		EXPECT_TRUE(world.lines[4].end.Compare(axVec3(64, 0, 0), 1e-3f)) << c.name;
	}
	gameLocal.gameRenderWorld = nullptr;
}

// A box physics that keeps the velocity it is given.
class axMovingBoxPhysics : public axTestBoxPhysics {
public:
	void SetLinearVelocity(const axVec3 &v, int = 0) override { velocity = v; }
	const axVec3 &GetLinearVelocity(int = 0) const override { return velocity; }

	axVec3 velocity = axVec3(0, 0, 0);
};

// A walker and a standing actor between it and its goal, with navigation
// data of areas only (no walls).
class AIPathSearchTest : public AITest {
protected:
	void TearDown() override {
		physics.clear();
		AITest::TearDown();
	}
	axTestBoxPhysics *GiveMovingBox(axEntity *ent, const axVec3 &origin) {
		physics.push_back(std::make_unique<axMovingBoxPhysics>());
		axTestBoxPhysics *phys = physics.back().get();
		phys->SetSelf(ent);
		phys->origin = origin;
		phys->SetClipBox(box, 1.0f);
		phys->SetContents(CONTENTS_SOLID);
		phys->SetClipMask(CONTENTS_SOLID);
		ent->SetPhysics(phys);
		return phys;
	}
	void SetUp() override {
		AITest::SetUp();
		decls.AddFile("maps/graph.aas48", GraphAASText(std::vector<graphArea_t>(1), {}));
		ASSERT_TRUE(aas.Init("maps/graph.aas48", 0));
		mover = GiveMovingBox(Spawn<axEntity>(1, "mover"), axVec3(0, 0, 1));
		axActor *actor = Spawn<axActor>(2, "blocker");
		actor->health = 100;
		blocker = actor;
		GiveMovingBox(actor, axVec3(100, 0, 1));
	}

	const axBounds box = axBounds(axVec3(-16, -16, 0), axVec3(16, 16, 64));
	axAASLocal aas;
	std::vector<std::unique_ptr<axTestBoxPhysics>> physics;
	axTestBoxPhysics *mover = nullptr;
	axEntity *blocker = nullptr;
};

TEST_F(AIPathSearchTest, ThePathGoesRoundTheBlockerTheWayTheMoverFaces) {
	// The blocker grown by the mover's box (and 1) spans 67 to 133 and -33 to 33.
	for (const float side : {-1.0f, 1.0f}) {
		mover->SetLinearVelocity(axVec3(0, 100 * side, 0));
		axObstaclePath path;
		EXPECT_TRUE(axAI::FindPathAroundObstacles(mover, &aas, nullptr, axVec3(0, 0, 1), axVec3(200, 0, 1), path));
		EXPECT_EQ(path.firstObstacle, blocker);
		EXPECT_NEAR(path.seekPos.x, 67.0f, 0.5f) << side;
		EXPECT_NEAR(path.seekPos.y, 33.0f * side, 0.5f) << side;
		EXPECT_EQ(path.startPosObstacle, nullptr);
	}
}

TEST_F(AIPathSearchTest, AGoalInsideTheBlockerIsPushedOutFirst) {
	axObstaclePath path;
	EXPECT_TRUE(axAI::FindPathAroundObstacles(mover, &aas, nullptr, axVec3(0, 0, 1), axVec3(80, 0, 1), path));
	EXPECT_EQ(path.seekPosObstacle, blocker);
	EXPECT_NEAR(path.seekPosOutsideObstacles.x, 66.5f, 0.01f);
	// Nothing in the way of a free goal: straight there.
	EXPECT_TRUE(axAI::FindPathAroundObstacles(mover, &aas, nullptr, axVec3(0, 0, 1), axVec3(0, 150, 1), path));
	EXPECT_TRUE(path.seekPos.ToVec2().Compare(axVec2(0, 150), 0.01f)) << path.seekPos.ToString();
	EXPECT_EQ(path.firstObstacle, nullptr);
	// Start and goal 3 apart inside the blocker come out at one point of its
	// outline: there is no way round.
	EXPECT_FALSE(axAI::FindPathAroundObstacles(mover, &aas, nullptr, axVec3(100, 28, 1), axVec3(100, 31, 1), path));
	EXPECT_EQ(path.startPosObstacle, blocker);
	EXPECT_EQ(path.seekPosObstacle, blocker);
}

TEST_F(AIPathSearchTest, ABlockerWalkingTheSameWayIsNoObstacle) {
	axPathObstacle obstacles[MAX_OBSTACLES];
	axBounds clipBounds;
	EXPECT_EQ(GetObstacles(mover, &aas, nullptr, 0, axVec3(0, 0, 1), axVec3(200, 0, 1), obstacles, MAX_OBSTACLES,
				  clipBounds),
		1);
	EXPECT_EQ(obstacles[0].entity, blocker);
	mover->SetLinearVelocity(axVec3(50, 0, 0));
	blocker->GetPhysics()->SetLinearVelocity(axVec3(60, 0, 0));
	EXPECT_EQ(GetObstacles(mover, &aas, nullptr, 0, axVec3(0, 0, 1), axVec3(200, 0, 1), obstacles, MAX_OBSTACLES,
				  clipBounds),
		0);
	// Ignored, or dead: none either.
	blocker->GetPhysics()->SetLinearVelocity(axVec3(0, 0, 0));
	EXPECT_EQ(GetObstacles(mover, &aas, blocker, 0, axVec3(0, 0, 1), axVec3(200, 0, 1), obstacles, MAX_OBSTACLES,
				  clipBounds),
		0);
	static_cast<axActor *>(blocker)->health = 0;
	EXPECT_EQ(GetObstacles(mover, &aas, nullptr, 0, axVec3(0, 0, 1), axVec3(200, 0, 1), obstacles, MAX_OBSTACLES,
				  clipBounds),
		0);
}

// What "ai_showObstacleAvoidance 2" runs each frame round what stands
// before the player: the walls of its area as obstacles in green, beside the
// blocker's outline in white; with 0 nothing is drawn.
TEST_F(AIPathSearchTest, ShowingObstacleAvoidanceDrawsTheNearWallsInGreen) {
	decls.AddFile(TWO_ROOM_NAME, TWO_ROOM_AAS);
	ASSERT_TRUE(aas.Init(TWO_ROOM_NAME, TWO_ROOM_CRC));
	axDebugDrawWorld world;
	gameLocal.gameRenderWorld = &world;
	// In the first room (x 0 to 64, y -0.5 to 64), the blocker across the
	// way to the second.
	mover->SetOrigin(axVec3(32, 32, 1));
	blocker->GetPhysics()->SetOrigin(axVec3(100, 32, 1));
	const axVec3 seek(136, 32, 1);
	for (const int show : {0, 2}) {
		ai_showObstacleAvoidance.SetInteger(show);
		world.lines.clear();
		axObstaclePath path;
		axAI::FindPathAroundObstacles(mover, &aas, nullptr, mover->GetOrigin(), seek, path);
		if (show == 0) {
			EXPECT_TRUE(world.lines.empty());
			continue;
		}
		// The blocker's four sides in white; then every obstacle grown by
		// the mover's box, the walls along y -0.5 and y 64 among them, in
		// green at the mover's height.
		EXPECT_EQ(world.Count(world.lines, kColorWhite), 4);
		EXPECT_GT(world.Count(world.lines, kColorGreen), 4);
		bool sides[2] = {false, false};
		for (const axDebugDrawWorld::drawn_t &line : world.lines) {
			if (line.color == kColorGreen) {
				EXPECT_EQ(line.start.z, 1.0f);
				sides[0] |= line.start.y == -0.5f && line.end.y == -0.5f;
				sides[1] |= line.start.y == 64.0f && line.end.y == 64.0f;
			}
		}
		EXPECT_TRUE(sides[0] && sides[1]);
	}
	ai_showObstacleAvoidance.SetInteger(0);
	gameLocal.gameRenderWorld = nullptr;
}

} // namespace
