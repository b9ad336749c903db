// The game's queries: the nearest entity on a trace and entities within a radius.
#include <vector>

#include "game/GameLocal.h"
#include "game/entities/Light.h"
#include "game/entities/StaticEntity.h"
#include "game/physics/Physics.h"
#include "tests/game/LevelTest.h"

namespace {

const std::string WORLD = MapEntity("\"classname\" \"worldspawn\"");
const axBounds crate(axVec3(-8, -8, -8), axVec3(8, 8, 8));

class GameLocalQueriesTest : public axLevelTest {
protected:
	void SetUp() override {
		axLevelTest::SetUp();
		Start(WORLD);
	}
	// An entity of the class with a 16-unit box at the origin.
	axEntity *Box(const char *classname, const axVec3 &origin) {
		axDict args;
		args.Set("classname", classname);
		axEntity *ent = nullptr;
		EXPECT_TRUE(gameLocal.SpawnEntityDef(args, &ent));
		ent->GetPhysics()->SetClipBox(crate, 1.0f);
		ent->SetOrigin(origin);
		return ent;
	}
	// The entities near the point, the world left out.
	std::vector<axEntity *> Near(const axVec3 &org, float radius, int maxCount = MAX_GENTITIES) {
		std::vector<axEntity *> list(MAX_GENTITIES + 1, nullptr);
		const int num = gameLocal.EntitiesWithinRadius(org, radius, list.data(), maxCount);
		EXPECT_EQ(list[num], nullptr) << "written past the count";
		std::vector<axEntity *> found;
		for (int i = 0; i < num; i++) {
			if (list[i] != gameLocal.world) {
				found.push_back(list[i]);
			}
		}
		return found;
	}
};

// The line runs along y 200, clear of the world at the origin; a box's
// bounds (with the clip world's margin of 1) grown by 16 begin 25 before
// its centre.
TEST_F(GameLocalQueriesTest, ATraceFindsTheNearestEntityOfTheClassBeforeItsEnd) {
	axEntity *near = Box("func_static", axVec3(100, 200, 0));
	axEntity *light = Box("light", axVec3(150, 200, 0));
	axEntity *far = Box("func_static", axVec3(200, 200, 0));
	Box("func_static", axVec3(200, 200, 0));
	Box("func_static", axVec3(-100, 200, 0));
	const axVec3 start(0, 200, 0);
	const struct {
		const char *what;
		axVec3 end;
		const axTypeInfo &type;
		const axEntity *skip;
		axEntity *found;
	} cases[] = {
		{ "the nearest of any class", axVec3(400, 200, 0), axEntity::Type, nullptr, near },
		{ "the nearest static", axVec3(400, 200, 0), axStaticEntity::Type, nullptr, near },
		{ "the nearest light", axVec3(400, 200, 0), axLight::Type, nullptr, light },
		{ "past the skipped one", axVec3(400, 200, 0), axEntity::Type, near, light },
		{ "of two at one place the first spawned", axVec3(400, 200, 0), axStaticEntity::Type, near, far },
		{ "the grown bounds reached before the end", axVec3(76, 200, 0), axEntity::Type, nullptr, near },
		{ "the grown bounds reached only at the end", axVec3(75, 200, 0), axEntity::Type, nullptr, nullptr },
		{ "beside the line", axVec3(400, 400, 0), axEntity::Type, nullptr, nullptr },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(gameLocalObject.FindTraceEntity(start, c.end, c.type, c.skip), c.found) << c.what;
	}
	// A start inside the grown bounds finds the entity at once.
	EXPECT_EQ(gameLocalObject.FindTraceEntity(axVec3(90, 200, 0), axVec3(95, 200, 0), axEntity::Type, nullptr), near);
}

TEST_F(GameLocalQueriesTest, EntitiesWithinRadiusMeetTheCubeInSpawnOrder) {
	axEntity *a = Box("func_static", axVec3(100, 0, 0));
	axEntity *b = Box("light", axVec3(0, 100, 0));
	axEntity *c = Box("func_static", axVec3(-100, 0, 0));
	// Bounds with the clip world's margin of 1 begin 91 from the origin.
	EXPECT_EQ(Near(axVec3(0, 0, 0), 91.0f), (std::vector<axEntity *>{ a, b, c })) << "touching counts";
	EXPECT_EQ(Near(axVec3(0, 0, 0), 90.9f), std::vector<axEntity *>{});
	EXPECT_EQ(Near(axVec3(100, 0, 0), 0.0f), std::vector<axEntity *>{ a }) << "a point inside";
	EXPECT_EQ(Near(axVec3(50, 50, 0), 50.0f), (std::vector<axEntity *>{ a, b }));
	// The world comes first in spawn order: room for two holds it and a.
	EXPECT_EQ(Near(axVec3(0, 0, 0), 200.0f, 2), std::vector<axEntity *>{ a });
	EXPECT_EQ(Near(axVec3(0, 0, 0), 200.0f, 0), std::vector<axEntity *>{});
}

}
