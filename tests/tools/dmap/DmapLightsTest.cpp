// The map compiler's lights: splits by the light volume, shadows, carving and the light limit.
#include <string>

#include "framework/CommonLocal.h"
#include "lib/core/Exception.h"
#include "renderer/RenderCVars.h"

#include "tests/tools/dmap/DmapMapTest.h"

namespace {

// Builds a room with a pillar under its light and checks what the light stage does with it. Some
// tests call single steps on a world brought up to that stage by CompileWorld, others run whole
// dmap command lines and look at the printed text and the written proc file. Shadows and carving
// are switched by shadowOptLevel and noLightCarve in the shared dmapState, which the fixture sets
// to shadows on and carving off. The direct tests use dmapState.lights[0], the map's one light, so
// a map has to be loaded first.
class DmapLightsTest : public axDmapMapTest {
protected:
	// The one-room level with a lit world pillar under its light, which
	// casts shadows from its sides.
	void WritePillarRoom(const char *name) {
		axMapFile map;
		AddOneRoom(map);
		// The pillar stands on the floor and ends at z 64, below the light at z 128.
		AddBoxBrush(map.GetEntity(0), axBounds(axVec3(-32, -32, 0), axVec3(32, 32, 64)), "textures/dmap/lit");
		WriteMap(map, name);
	}
	// The pillar room's world up to the light stage, which then only carves.
	dmapEntity_t *CompileForCarvingOnly() {
		WritePillarRoom("maps/pillar");
		CompileWorld("maps/pillar");
		// Both settings are the reverse of the fixture's: level 0 skips the shadows and a false
		// noLightCarve lets the carving run.
		dmapState.shadowOptLevel = 0;
		dmapState.noLightCarve = false;
		return &dmapState.entities[0];
	}
	bool Printed(const std::string &text) { return common->printed.find(text) != std::string::npos; }
	// The caller frees the triangle with DeleteTriList.
	static dmapTri_t *Tri(const axVec3 &a, const axVec3 &b, const axVec3 &c) {
		dmapTri_t *tri = NewTri();
		tri->v[0].xyz = a;
		tri->v[1].xyz = b;
		tri->v[2].xyz = c;
		return tri;
	}
	static float ListArea(const dmapTri_t *list) {
		float area = 0;
		for (; list != nullptr; list = list->next) {
			area += TriArea(list);
		}
		return area;
	}
	// Returns the groups lit by exactly the first light and stores the count of groups with no
	// light in unlit. A group with any other set of lights is in neither count.
	int LitGroups(int *unlit) {
		int lit = 0;
		*unlit = 0;
		const dmapEntity_t &world = dmapState.entities[0];
		for (int i = 0; i < world.numAreas; i++) {
			for (const triGroup_t *g = world.areas[i].groups; g != nullptr; g = g->next) {
				if (g->numGroupLights == 1 && g->groupLights[0] == dmapState.lights[0]) {
					lit++;
				} else if (g->numGroupLights == 0) {
					++*unlit;
				}
			}
		}
		return lit;
	}
};

TEST_F(DmapLightsTest, TrianglesSplitByTheLightVolume) {
	WritePillarRoom("maps/pillar");
	ASSERT_TRUE(LoadDMapFile("maps/pillar"));
	const dmapLight_t *light = dmapState.lights[0];
	dmapTri_t *whole = Tri(axVec3(0, 0, 0), axVec3(0, 10, 0), axVec3(10, 0, 0));
	dmapTri_t *inside = nullptr;
	dmapTri_t *outside = nullptr;
	// The results are copies: the source triangle stays with the caller, which is why whole is
	// deleted apart from inside.
	SplitTriByLightVolume(light, whole, &inside, &outside);
	ASSERT_NE(inside, nullptr);
	EXPECT_EQ(outside, nullptr);
	EXPECT_EQ(inside->next, nullptr);
	EXPECT_EQ(inside->v[1].xyz, axVec3(0, 10, 0));
	DeleteTriList(inside);

	// The light reaches x = 200, so it cuts this triangle. Of its area of 5000, the tip past 200
	// is 50 x 50 / 2 = 1250 and the remaining 3750 is inside.
	dmapTri_t *crossing = Tri(axVec3(150, 0, 0), axVec3(150, 100, 0), axVec3(250, 0, 0));
	SplitTriByLightVolume(light, crossing, &inside, &outside);
	ASSERT_NE(inside, nullptr);
	ASSERT_NE(outside, nullptr);
	EXPECT_NEAR(ListArea(inside) + ListArea(outside), TriArea(crossing), 0.01f);
	DeleteTriList(inside);
	DeleteTriList(outside);

	// Wholly past x = 200. The pointer inside still holds the list freed above, so the null check
	// also shows that the split resets both results.
	dmapTri_t *away = Tri(axVec3(300, 0, 0), axVec3(300, 10, 0), axVec3(310, 0, 0));
	SplitTriByLightVolume(light, away, &inside, &outside);
	EXPECT_EQ(inside, nullptr);
	ASSERT_NE(outside, nullptr);
	DeleteTriList(outside);
	DeleteTriList(whole);
	DeleteTriList(crossing);
	DeleteTriList(away);
}

TEST_F(DmapLightsTest, CompileOptionsChooseShadowsAndCarving) {
	commonLocal.InitCommands();
	WritePillarRoom("maps/pillar");
	// Shadows are built unless shadowOpt is 0, while carving has to be asked for with lightCarve.
	const struct {
		const char *line;
		bool shadows;
		bool carving;
	} cases[] = {
		{"dmap noCM noAAS pillar\n", true, false},
		{"dmap noCM noAAS lightCarve pillar\n", true, true},
		{"dmap noCM noAAS shadowOpt 0 pillar\n", false, false},
	};
	for (const auto &c : cases) {
		// Without clearing, text printed by the previous case would satisfy this one.
		common->Clear();
		Run(c.line);
		EXPECT_EQ(Printed("----- BuildLightShadows -----\n"), c.shadows) << c.line;
		EXPECT_EQ(Printed(" seconds for BuildLightShadows\n"), c.shadows) << c.line;
		EXPECT_EQ(Printed("----- CarveGroupsByLight -----\n"), c.carving) << c.line;
		EXPECT_TRUE(Printed("writing maps/pillar.proc\n")) << c.line << common->printed;
	}
}

// The level file holds the static shadows whatever the compiling player's
// display shows.
TEST_F(DmapLightsTest, StaticShadowIsWrittenAsPrelightModelWithTheDisplaysShadowsOff) {
	commonLocal.InitCommands();
	WritePillarRoom("maps/pillar");
	r_shadows.SetBool(false);
	for (const char *line : { "dmap noCM noAAS pillar\n", "dmap noCM noAAS shadowOpt 3 pillar\n" }) {
		common->Clear();
		Run(line);
		EXPECT_EQ(common->errors, std::vector<std::string>{}) << common->printed;
		EXPECT_TRUE(Printed("----- CreateLightShadow ")) << line << common->printed;
		const std::string &proc = files.files["maps/pillar.proc"].bytes;
		// The model's name is "_prelight_" followed by the light's name, light_1.
		EXPECT_NE(proc.find("shadowModel { /* name = */ \"_prelight_light_1\""), std::string::npos) << line << proc;
		// The leading line break keeps a total such as 120 from matching.
		EXPECT_FALSE(Printed("\n0 total shadow triangles\n")) << line << common->printed;
	}
}

TEST_F(DmapLightsTest, CarvingListsTheLightOnTheGroupsItReaches) {
	dmapEntity_t *world = CompileForCarvingOnly();
	int unlitBefore = 0;
	// CompileWorld stops before the light stage, so no group lists a light yet.
	EXPECT_EQ(LitGroups(&unlitBefore), 0);
	ProcessEntityLights(world);
	int unlit = 0;
	EXPECT_GT(LitGroups(&unlit), 0);
	// The unlit walls.
	EXPECT_GT(unlit, 0);
	EXPECT_TRUE(Printed("----- CarveGroupsByLight -----\n"));
	EXPECT_FALSE(Printed("----- BuildLightShadows -----\n"));
}

TEST_F(DmapLightsTest, SeventeenthLightOnAGroupStopsTheCompile) {
	dmapEntity_t *world = CompileForCarvingOnly();
	for (int i = 0; i < world->numAreas; i++) {
		for (triGroup_t *g = world->areas[i].groups; g != nullptr; g = g->next) {
			// Only the count is raised; the entries stay unfilled. With each group full, whichever
			// one the light reaches first goes over the limit.
			g->numGroupLights = MAX_GROUP_LIGHTS;
		}
	}
	EXPECT_THROW(ProcessEntityLights(world), axException);
	// The error is recorded as well as thrown.
	ASSERT_EQ(common->errors.size(), 1u);
	// rfind from position 0 tests the prefix alone, leaving the position that follows free.
	EXPECT_EQ(common->errors[0].rfind("MAX_GROUP_LIGHTS around ", 0), 0u) << common->errors[0];
}

TEST_F(DmapLightsTest, OnlyTheWorldHasALightStage) {
	WritePillarRoom("maps/pillar");
	CompileWorld("maps/pillar");
	// The stage goes by currentEntity, not by the entity passed in: the world is handed over here
	// and still skipped, though shadowOptLevel is 1.
	dmapState.currentEntity = 1;
	ProcessEntityLights(&dmapState.entities[0]);
	EXPECT_FALSE(Printed("BuildLightShadows"));
	dmapState.currentEntity = 0;
}

} // namespace
