// The render system's list of worlds: freed models, regenerated references and listings.
#include <cstring>
#include <string>

#include "lib/core/Exception.h"
#include "lib/text/CmdArgs.h"
#include "framework/services/ModelManager.h"
#include "renderer/GLConfig.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/RenderWorldDerived.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/world/RenderEntityLocal.h"
#include "renderer/world/WorldCommands.h"
#include "tests/renderer/world/WorldTest.h"

// A world of the render system's list with the two-room level, an entity
// standing in both rooms and a light.
class WorldListTest : public WorldTest {
protected:
	// The loaded level takes entity handles 0 and 1 for its two area models, so the entity added
	// here gets handle 2. The light spans x = -150 to -50 and so stays in area 0.
	void SetUp() override {
		WorldTest::SetUp();
		listed = static_cast<axRenderWorldLocal *>(renderSystemLocal.AllocRenderWorld());
		files.AddFile("maps/two.proc", TwoRoomProc(), 1);
		ASSERT_TRUE(listed->InitFromMap("maps/two.map"));
		renderEntity_t entity;
		// Clearing leaves the origin at zero, on the doorway's plane, which is why the entity is
		// linked into both areas.
		std::memset(static_cast<void *>(&entity), 0, sizeof(entity));
		entity.hModel = renderModelManager->DefaultModel();
		entity.axis.Identity();
		entityHandle = listed->AddEntityDef(&entity);
		const renderLight_t light = PointLight(axVec3(-100, 0, 64), 50);
		lightHandle = listed->AddLightDef(&light);
	}
	// The world goes before the base class shuts down the model manager whose default model its
	// entity shows. FreeRenderWorld takes null, which is what a test that has already freed the
	// world leaves here.
	void TearDown() override {
		renderSystemLocal.mainWorld = nullptr;
		renderSystemLocal.FreeRenderWorld(listed);
		WorldTest::TearDown();
	}
	const axRenderEntityLocal *Entity(int handle) const { return listed->entityDefs[handle]; }
	const axRenderLightLocal *Light() const { return listed->lightDefs[lightHandle]; }

	axRenderWorldLocal *listed = nullptr;
	int entityHandle = -1;
	int lightHandle = -1;
};

TEST_F(WorldListTest, AModelGoingFreesTheEntitiesShowingIt) {
	EXPECT_EQ("01", AreasOf(Entity(entityHandle)->entityRefs));
	// Only the references go. The definition keeps its handle, so Entity still finds it, and the
	// area models, which show other models, stay linked.
	R_CheckForEntityDefsUsingModel(renderModelManager->DefaultModel());
	EXPECT_EQ("", AreasOf(Entity(entityHandle)->entityRefs));
	EXPECT_EQ("0", AreasOf(Entity(0)->entityRefs));
}

TEST_F(WorldListTest, RegeneratedReferencesKeepAreaModelsInTheirOwnArea) {
	// The definitions outlive their derived data, and the rebuild below works from them alone.
	// Both halves therefore look at the same handles.
	R_FreeDerivedData();
	for (int i = 0; i < listed->entityDefs.Num(); i++) {
		EXPECT_EQ(nullptr, Entity(i)->entityRefs) << i;
	}
	EXPECT_EQ(nullptr, Light()->lightRefs);
	EXPECT_EQ(nullptr, Light()->frustumTris);

	R_RebuildWorldReferences();
	EXPECT_EQ("0", AreasOf(Entity(0)->entityRefs));
	EXPECT_EQ("1", AreasOf(Entity(1)->entityRefs));
	EXPECT_EQ("01", AreasOf(Entity(entityHandle)->entityRefs));
	EXPECT_EQ("0", AreasOf(Light()->lightRefs));
	EXPECT_NE(nullptr, Light()->frustumTris);
}

TEST_F(WorldListTest, FreeingTheMainWorldForgetsIt) {
	renderSystemLocal.mainWorld = listed;
	const int count = renderSystemLocal.worldList.Num();
	renderSystemLocal.FreeRenderWorld(listed);
	// Cleared so that TearDown does not free the world a second time.
	listed = nullptr;
	EXPECT_EQ(nullptr, renderSystemLocal.mainWorld);
	EXPECT_EQ(count - 1, renderSystemLocal.worldList.Num());
	renderSystemLocal.FreeRenderWorld(nullptr);
	EXPECT_EQ(count - 1, renderSystemLocal.worldList.Num());
}

TEST_F(WorldListTest, RegenerateWorldRebuildsEveryWorld) {
	common->Clear();
	listed->RegenerateWorld();
	// Position 0 means the announcement is the first thing printed, which needs the Clear above.
	// The count after it is left unchecked.
	EXPECT_EQ(0u, common->printed.find("Regenerated world, staticAllocCount = "));
	EXPECT_EQ("0", AreasOf(Entity(0)->entityRefs));
	EXPECT_EQ("01", AreasOf(Entity(entityHandle)->entityRefs));
	EXPECT_NE(nullptr, Light()->frustumTris);
}

TEST_F(WorldListTest, TheMainWorldsListingsAndLightModulation) {
	common->Clear();
	// With no main world both commands return without printing, even though the list holds a
	// world.
	R_ListRenderEntityDefs_f(axCmdArgs("listRenderEntityDefs", false));
	R_ModulateLights_f(axCmdArgs("modulateLights 0.5 0.5 0.5", false));
	EXPECT_EQ("", common->printed) << "no main world";

	renderSystemLocal.mainWorld = listed;
	// A freed handle keeps its line in the listing but is left out of the total: three handles,
	// two active.
	listed->FreeEntityDef(1);
	R_ListRenderEntityDefs_f(axCmdArgs("listRenderEntityDefs", false));
	EXPECT_EQ("   0:   0 intr  1 refs _area0\n   1: FREED\n   2:   0 intr  2 refs _DEFAULT\ntotal active: 2\n",
		common->printed);

	common->Clear();
	// PointLight clears the shader parms, so green is set to 1 first to give the command something
	// to change; 0.5 then leaves 0.5.
	listed->lightDefs[lightHandle]->parms.shaderParms[1] = 1.0f;
	R_ModulateLights_f(axCmdArgs("modulateLights 0.5 0.5 0.5", false));
	EXPECT_EQ("modulated 1 lights\n", common->printed);
	EXPECT_EQ(0.5f, Light()->parms.shaderParms[1]);
	common->Clear();
	// Two factors instead of three bring the usage text and no count of modulated lights.
	R_ModulateLights_f(axCmdArgs("modulateLights 1 1", false));
	EXPECT_EQ("usage: modulateLights <redFloat> <greenFloat> <blueFloat>\n", common->printed);

	common->Clear();
	R_ListRenderLightDefs_f(axCmdArgs("listRenderLightDefs", false));
	EXPECT_EQ("   0:   0 intr  1 refs lights/defaultpointlight\n1 lightDefs, 0 interactions, 1 areaRefs\n",
		common->printed);
}

// A second light, across the portal, and the interactions the world makes
// for its level: each listing line counts its definition's chain, and both
// listings' totals are the count the world announces when it makes them.
TEST_F(WorldListTest, TheListingsCountTheInteractionsOfEachDefinition) {
	// This light spans x = -60 to 20, across the doorway's plane at x = 0, so it has a reference
	// in each area, where the first light has one.
	const renderLight_t across = PointLight(axVec3(-20, 0, 0), 40);
	listed->AddLightDef(&across);
	const bool initialized = glConfig.isInitialized;
	// The flag belongs to the whole program, so it is set for this one call and put back straight
	// after.
	glConfig.isInitialized = true;
	common->Clear();
	listed->GenerateAllInteractions();
	glConfig.isInitialized = initialized;
	EXPECT_NE(std::string::npos, common->printed.find("\n5 interaction take ")) << common->printed;

	renderSystemLocal.mainWorld = listed;
	common->Clear();
	R_ListRenderEntityDefs_f(axCmdArgs("listRenderEntityDefs", false));
	// Pairs count by shared area, not by touching volumes: the area 1 model at x = 128 still pairs
	// with the second light. The first light meets entities 0 and 2, the second all three, so the
	// entity lines add up to 2 + 1 + 2 = 5.
	EXPECT_EQ("   0:   2 intr  1 refs _area0\n   1:   1 intr  1 refs _area1\n   2:   2 intr  2 refs _DEFAULT\n"
			  "total active: 3\n",
		common->printed);

	common->Clear();
	R_ListRenderLightDefs_f(axCmdArgs("listRenderLightDefs", false));
	// The same five seen from the lights, 2 + 3, with 1 + 2 area references.
	EXPECT_EQ("   0:   2 intr  1 refs lights/defaultpointlight\n   1:   3 intr  2 refs lights/defaultpointlight\n"
			  "2 lightDefs, 5 interactions, 3 areaRefs\n",
		common->printed);
}
