#include <cstring>
#include <string>

#include "lib/core/Exception.h"
#include "renderer/ModelManager.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/RenderWorldDerived.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/world/RenderEntityLocal.h"
#include "tests/renderer/world/WorldTest.h"

// A world of the render system's list with the two-room level, an entity
// standing in both rooms and a light.
class WorldListTest : public WorldTest {
protected:
	void SetUp() override {
		WorldTest::SetUp();
		listed = static_cast<axRenderWorldLocal *>(renderSystemLocal.AllocRenderWorld());
		files.AddFile("maps/two.proc", TwoRoomProc(), 1);
		ASSERT_TRUE(listed->InitFromMap("maps/two.map"));
		renderEntity_t entity;
		std::memset(static_cast<void *>(&entity), 0, sizeof(entity));
		entity.hModel = renderModelManager->DefaultModel();
		entity.axis.Identity();
		entityHandle = listed->AddEntityDef(&entity);
		const renderLight_t light = PointLight(axVec3(-100, 0, 64), 50);
		lightHandle = listed->AddLightDef(&light);
	}
	void TearDown() override {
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
	R_CheckForEntityDefsUsingModel(renderModelManager->DefaultModel());
	EXPECT_EQ("", AreasOf(Entity(entityHandle)->entityRefs));
	EXPECT_EQ("0", AreasOf(Entity(0)->entityRefs));
}

TEST_F(WorldListTest, RegeneratedReferencesKeepAreaModelsInTheirOwnArea) {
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
	listed = nullptr;
	EXPECT_EQ(nullptr, renderSystemLocal.mainWorld);
	EXPECT_EQ(count - 1, renderSystemLocal.worldList.Num());
	renderSystemLocal.FreeRenderWorld(nullptr);
	EXPECT_EQ(count - 1, renderSystemLocal.worldList.Num());
}
