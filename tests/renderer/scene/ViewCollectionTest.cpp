// Collecting a view's lights, surfaces and entities: filters, counts, changes and callbacks.
#include <string>

#include "framework/CVarSystem.h"
#include "framework/DeclManager.h"
#include "renderer/FrameCounters.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/ViewDef.h"
#include "renderer/interaction/Interaction.h"
#include "renderer/models/Model.h"
#include "renderer/frontend/BackEndSelect.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/world/RenderEntityLocal.h"
#include "tests/renderer/scene/SceneTest.h"

namespace {

int CountLights(const viewDef_t *view) {
	int count = 0;
	for (const visibleLight_t *v = view->lightList; v != nullptr; v = v->next) {
		count++;
	}
	return count;
}

} // namespace

using ViewCollectionTest = SceneTest;

TEST_F(ViewCollectionTest, LightsThatAddNothingLeaveTheView) {
	struct Case {
		const char *material;
		int suppressInView;
		bool skipSuppress;
		bool stays;
	};
	const Case cases[] = {
		{"lights/plain", 0, false, true},
		{"lights/none", 0, false, false},
		// Colours below 0.001 count as none.
		{"lights/dim", 0, false, false},
		// Fog stays without stages.
		{"lights/fog", 0, false, true},
		{"lights/plain", 7, false, false},
		{"lights/plain", 7, true, true},
		{"lights/plain", 8, false, true},
	};
	for (const Case &c : cases) {
		renderLight_t parms = PointLight(axVec3(-150, 0, 64), 100);
		parms.shader = declManager->FindMaterial(c.material);
		parms.shaderParms[0] = parms.shaderParms[1] = parms.shaderParms[2] = 1.0f;
		parms.suppressLightInView = c.suppressInView;
		const int handle = world->AddLightDef(&parms);
		cvarSystem->SetCVarBool("r_skipSuppress", c.skipSuppress);
		// Lighting nothing, a shadowing light's scissor would be trimmed away.
		cvarSystem->SetCVarBool("r_useShadowSurfaceScissor", false);
		frameCounters = {};
		renderView_t rv = ViewFrom(axVec3(-200, 0, 64));
		rv.viewId = 7;
		world->RenderScene(&rv);
		cvarSystem->SetCVarBool("r_skipSuppress", false);
		cvarSystem->SetCVarBool("r_useShadowSurfaceScissor", true);
		const axRenderLightLocal *light = world->lightDefs[handle];
		EXPECT_EQ(CountLights(QueuedView()), c.stays ? 1 : 0) << c.material << " " << c.suppressInView;
		EXPECT_EQ(light->viewNumber == -1, !c.stays) << c.material;
		EXPECT_EQ(frameCounters.viewLights, c.stays ? 1 : 0) << c.material;
		if (c.stays) {
			// Its scissor: within the view, narrowed to the light's box.
			const axScreenRect &scissor = QueuedView()->lightList->scissor;
			EXPECT_FALSE(scissor.IsEmpty()) << c.material;
			EXPECT_GE(scissor.x1, 0);
			EXPECT_LE(scissor.x2, 639);
		}
		world->FreeLightDef(handle);
	}
}

TEST_F(ViewCollectionTest, SurfaceAndXrayFiltersPickWhatIsDrawn) {
	struct Case {
		int singleSurface;
		int xrayMode;
		const char *drawn;
	};
	const Case cases[] = {
		{-1, 0, "10"},
		{0, 0, "10"},
		// Each room has one surface only.
		{1, 0, ""},
		// Only in x-ray subviews: the far room goes.
		{-1, 2, "0"},
		// Not in x-ray subviews: drawn here.
		{-1, 1, "10"},
	};
	for (const Case &c : cases) {
		renderEntity_t parms = *world->GetRenderEntity(1);
		parms.xrayMode = c.xrayMode;
		world->UpdateEntityDef(1, &parms);
		cvarSystem->SetCVarInteger("r_singleSurface", c.singleSurface);
		frameCounters = {};
		const renderView_t rv = ViewFrom(axVec3(-200, 0, 64));
		world->RenderScene(&rv);
		cvarSystem->SetCVarInteger("r_singleSurface", -1);
		EXPECT_EQ(RoomsDrawn(QueuedView()), c.drawn) << c.singleSurface << " " << c.xrayMode;
	}
}

TEST_F(ViewCollectionTest, EntitiesAreRecordedOncePerViewAndCountedWhenSeen) {
	frameCounters = {};
	const renderView_t rv = ViewFrom(axVec3(-200, 0, 64));
	world->RenderScene(&rv);
	const viewDef_t *view = QueuedView();
	int entities = 0;
	for (const visibleEntity_t *v = view->entityList; v != nullptr; v = v->next) {
		entities++;
		EXPECT_EQ(v->definition->visibleEntity, v);
		EXPECT_EQ(v->definition->visibleCount, renderSystemLocal.viewNumber);
		// The entity's model-view: its model matrix through the world's.
		EXPECT_FLOAT_EQ(v->modelViewMatrix[14], view->worldEntity.modelViewMatrix[14]);
	}
	EXPECT_EQ(entities, 2);
	EXPECT_EQ(frameCounters.visibleViewEntities, 2);
	// The frustum reaches no further than the far room.
	EXPECT_LT(view->frustumVolume.dFar, 400.0f);
	EXPECT_GT(view->frustumVolume.dFar, 320.0f);
}

TEST_F(ViewCollectionTest, ALightsColourChangeKeepsItsInteractionsAndAMoveDropsThem) {
	// In front of the near room's triangle, which faces the viewer.
	renderLight_t parms = PointLight(axVec3(-150, 20, 20), 100);
	parms.shader = declManager->FindMaterial("lights/plain");
	parms.shaderParms[0] = parms.shaderParms[1] = parms.shaderParms[2] = 1.0f;
	const int handle = world->AddLightDef(&parms);
	const renderView_t rv = ViewFrom(axVec3(-200, 0, 64));
	// The program path: no per-frame specular coordinates.
	backEndUsesPrograms = true;
	world->RenderScene(&rv);
	backEndUsesPrograms = false;
	const axRenderLightLocal *light = world->lightDefs[handle];
	const axInteraction *interaction = light->firstInteraction;
	ASSERT_NE(interaction, nullptr);
	ASSERT_NE(QueuedView()->lightList, nullptr);
	const visibleLight_t *vLight = QueuedView()->lightList;
	EXPECT_TRUE(vLight->litLocal != nullptr || vLight->litGlobal != nullptr);

	parms.shaderParms[0] = 0.25f;
	world->UpdateLightDef(handle, &parms);
	EXPECT_EQ(light->firstInteraction, interaction);
	EXPECT_EQ(light->parms.shaderParms[0], 0.25f);
	world->RenderScene(&rv);
	EXPECT_EQ(light->firstInteraction, interaction);

	parms.origin.Set(-160, 20, 20);
	world->UpdateLightDef(handle, &parms);
	EXPECT_EQ(light->firstInteraction, nullptr);
}

namespace {

axRenderModel *callbackModel = nullptr;

bool SetModel(renderEntity_t *ent, const renderView_t *view) {
	ent->hModel = view != nullptr ? callbackModel : nullptr;
	return false;
}

} // namespace

TEST_F(ViewCollectionTest, CallbacksGiveTheModelWhenAViewNeedsIt) {
	callbackModel = world->worldModels[0];
	renderEntity_t parms = *world->GetRenderEntity(0);
	parms.hModel = nullptr;
	parms.callback = SetModel;
	parms.bounds = callbackModel->Bounds();
	const int handle = world->AddEntityDef(&parms);
	frameCounters = {};
	const renderView_t rv = ViewFrom(axVec3(-200, 0, 64));
	world->RenderScene(&rv);
	EXPECT_EQ(frameCounters.entityDefCallbacks, 1);
	EXPECT_EQ(world->entityDefs[handle]->parms.hModel, callbackModel);
	// The area's own entity and the callback's both show the near room.
	EXPECT_EQ(RoomsDrawn(QueuedView()), "100");

	// Issued at once without a view, the callback gives no model: an error.
	cvarSystem->SetCVarBool("r_useEntityCallbacks", false);
	parms.origin.x += 1.0f;
	EXPECT_EQ(ErrorOf([&] { world->UpdateEntityDef(handle, &parms); }),
		"R_IssueEntityDefCallback: dynamic entity callback didn't set model");
	cvarSystem->SetCVarBool("r_useEntityCallbacks", true);
}
