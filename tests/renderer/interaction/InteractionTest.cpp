// Interactions between a light and entities: gathering, building, shadows, views and culls.
#include <cstring>
#include <string>
#include <vector>

#include "framework/decl/DeclManager.h"
#include "lib/text/CmdArgs.h"
#include "renderer/GLConfig.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "renderer/RenderCVars.h"
#include "renderer/FrameData.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/VertexCache.h"
#include "renderer/ViewDef.h"
#include "renderer/BackEndChoice.h"
#include "renderer/frontend/BackEndSelect.h"
#include "renderer/frontend/RenderSystemLocal.h"
#include "renderer/interaction/Interaction.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/shadow/InteractionCull.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/world/RenderEntityLocal.h"
#include "tests/renderer/world/WorldTest.h"
#include "tests/support/MaterialCVars.h"
#include "tests/support/TriSurfShapes.h"

namespace {

// The last material has a spectrum of its own that the test light doesn't share, so the light must
// leave its surfaces alone.
const char *const MATERIALS =
	"lights/testLight { { map _white } }\n"
	"textures/lit { diffusemap _white }\n"
	"textures/otherSpectrum { spectrum 1 diffusemap _white }\n";

// A cube of the size at the point, as an entity's model.
srfTriangles_t *Cube(const axVec3 &at, float size) {
	srfTriangles_t *tri = MakeCube();
	for (int i = 0; i < tri->numVerts; i++) {
		// Scales about the cube's own origin and then moves it: for the point (-80, 0, 0) and size
		// 16, a vertex at (1, 1, 1) lands on (-64, 16, 16).
		tri->verts[i].xyz = at + tri->verts[i].xyz * size;
	}
	return tri;
}

} // namespace

// Interactions in the two-room level (rooms either side of x = 0) between
// a light in the first room and entities made of cubes.
class InteractionTest : public WorldTest {
protected:
	void SetUp() override {
		// The material text and its parser go in first, since the FindMaterial below and those in
		// AddCubes depend on them.
		files.AddFile("materials/test.mtr", MATERIALS);
		RegisterMaterialCVars();
		axMaterial::InstallParser();
		// Records keep the settings they were asked for: nothing is loaded.
		image_preload.SetBool(false);
		imageManager->Startup();
		WorldTest::SetUp();
		// Load returns its error text, which is empty on success; without a level the rest has
		// nothing to work on.
		ASSERT_EQ("", Load("two", TwoRoomProc()));
		light = PointLight(axVec3(-100, 0, 64), 200);
		light.shader = declManager->FindMaterial("lights/testLight");
		// Global state that the tests change is saved here and put back in TearDown.
		savedGL = glConfig.isInitialized;
		savedViewNumber = renderSystemLocal.viewNumber;
		renderSystemLocal.currentView = nullptr;
	}
	void TearDown() override {
		for (int i = 0; i < world->entityDefs.Num(); i++) {
			// Handles may have gaps: a test that updates an entity at a high handle leaves empty
			// slots before it.
			if (world->entityDefs[i] != nullptr) {
				world->FreeEntityDef(i);
			}
		}
		for (axRenderModelStatic *model : models) {
			// The models go after the entities, whose hModel pointers refer to them.
			delete model;
		}
		glConfig.isInitialized = savedGL;
		renderSystemLocal.viewNumber = savedViewNumber;
		r_useInteractionTable.SetBool(true);
		WorldTest::TearDown();
		imageManager->ReleaseAll();
	}
	// An entity of one cube per material, all at the point.
	int AddCubes(const axVec3 &at, float size, const std::vector<const char *> &materials) {
		// The fixture owns the model through its models list, and an entity has just a pointer to
		// it.
		axRenderModelStatic *model = new axRenderModelStatic;
		model->InitEmpty("cubes");
		for (size_t i = 0; i < materials.size(); i++) {
			model->AddSurface({static_cast<int>(i), declManager->FindMaterial(materials[i]), Cube(at, size)});
		}
		model->FinishSurfaces();
		models.push_back(model);
		renderEntity_t entity;
		// Zeroing puts the entity at the world's origin and switches off every suppression. The
		// axis must then be set to identity, as an axis of zeros would collapse the model to a
		// point.
		std::memset(static_cast<void *>(&entity), 0, sizeof(entity));
		entity.hModel = model;
		entity.axis.Identity();
		return world->AddEntityDef(&entity);
	}
	// Walks the entity's own list for the light, and returns null when the two have no
	// interaction.
	axInteraction *Between(int entityHandle, int lightHandle) {
		for (axInteraction *inter = world->entityDefs[entityHandle]->firstInteraction; inter != nullptr;
			 inter = inter->entityNext) {
			if (inter->lightDef == world->lightDefs[lightHandle]) {
				return inter;
			}
		}
		return nullptr;
	}

	renderLight_t light;
	// Models made by AddCubes, deleted in TearDown.
	std::vector<axRenderModelStatic *> models;
	bool savedGL = false;
	int savedViewNumber = 0;
};

TEST_F(InteractionTest, GatheringMakesOneUnbuiltInteractionPerEntityInTheLightsAreas) {
	const int lit = AddCubes(axVec3(-80, 0, 0), 16, {"textures/lit"});
	// The light reaches 200 units from x = -100, that is, from -300 to 100, so this cube at -500
	// is in the light's room but outside its volume.
	const int far = AddCubes(axVec3(-500, 0, 0), 16, {"textures/lit"});
	const int lightHandle = world->AddLightDef(&light);
	axRenderLightLocal *ldef = world->lightDefs[lightHandle];
	world->GatherLightInteractions(ldef);

	axInteraction *near = Between(lit, lightHandle);
	axInteraction *outside = Between(far, lightHandle);
	ASSERT_NE(near, nullptr);
	ASSERT_NE(outside, nullptr);
	// A count of -1 means that the surfaces haven't been built yet, which differs from 0, built or
	// known to be empty.
	EXPECT_EQ(-1, near->numSurfaces);
	// Outside the light's volume: empty, behind every other one of the
	// light's and the entity's.
	EXPECT_EQ(0, outside->numSurfaces);
	EXPECT_EQ(world->entityDefs[far]->lastInteraction, outside);
	bool seenEmpty = false;
	int count = 0;
	for (const axInteraction *inter = ldef->firstInteraction; inter != nullptr; inter = inter->lightNext, count++) {
		// Once an empty interaction has been seen, one with surfaces must not follow, so a walk
		// over the light's list may stop at the first empty one.
		EXPECT_FALSE(seenEmpty && !inter->IsEmpty());
		seenEmpty = seenEmpty || inter->IsEmpty();
	}
	// The area models of both rooms, whose entities the light reaches, too.
	EXPECT_EQ(4, count);
	EXPECT_EQ(4, world->interactionPool.GetAllocCount());

	// Gathering again finds them.
	world->GatherLightInteractions(ldef);
	EXPECT_EQ(4, world->interactionPool.GetAllocCount());

	// Freeing the light frees its interactions.
	world->FreeLightDef(lightHandle);
	// Freeing from the light's side has to unlink the interactions from the entities' lists as
	// well, or those would point into freed memory.
	EXPECT_EQ(0, world->interactionPool.GetAllocCount());
	EXPECT_EQ(nullptr, world->entityDefs[lit]->firstInteraction);
	EXPECT_EQ(nullptr, world->entityDefs[lit]->lastInteraction);
}

TEST_F(InteractionTest, ListsStayLinkedAsInteractionsComeAndGo) {
	const int a = AddCubes(axVec3(-80, 0, 0), 16, {"textures/lit"});
	const int l0 = world->AddLightDef(&light);
	const int l1 = world->AddLightDef(&light);
	const int l2 = world->AddLightDef(&light);
	axRenderEntityLocal *edef = world->entityDefs[a];
	// Three lights on one entity make an entity list of three, while each light's own list holds
	// one.
	axInteraction *i0 = axInteraction::AllocAndLink(edef, world->lightDefs[l0]);
	axInteraction *i1 = axInteraction::AllocAndLink(edef, world->lightDefs[l1]);
	axInteraction *i2 = axInteraction::AllocAndLink(edef, world->lightDefs[l2]);
	// New ones go to the front.
	EXPECT_EQ(edef->firstInteraction, i2);
	EXPECT_EQ(edef->lastInteraction, i0);
	// Marking it empty moves it to the back: i2, i1, i0 becomes i1, i0, i2.
	i2->MarkEmpty();
	EXPECT_EQ(edef->firstInteraction, i1);
	EXPECT_EQ(edef->lastInteraction, i2);
	EXPECT_EQ(i0->entityNext, i2);
	EXPECT_EQ(i2->entityPrev, i0);
	// Taking the middle one out must join its neighbours in both directions, giving i1, i2. It was
	// the sole one of its light, so that light's list ends up with neither a first nor a last.
	i0->UnlinkAndFree();
	EXPECT_EQ(i1->entityNext, i2);
	EXPECT_EQ(i2->entityPrev, i1);
	EXPECT_EQ(world->lightDefs[l0]->firstInteraction, nullptr);
	EXPECT_EQ(world->lightDefs[l0]->lastInteraction, nullptr);
	EXPECT_EQ("axInteraction::AllocAndLink: NULL parm",
		ErrorOf([&] { axInteraction::AllocAndLink(edef, nullptr); }));
}

TEST_F(InteractionTest, GeneratingEveryInteractionFillsTheTable) {
	const int e0 = AddCubes(axVec3(-80, 0, 0), 16, {"textures/lit"});
	const int e1 = AddCubes(axVec3(-60, 20, 0), 16, {"textures/lit"});
	const int l0 = world->AddLightDef(&light);

	// Without a running GL the call must return before it makes anything.
	glConfig.isInitialized = false;
	world->GenerateAllInteractions();
	EXPECT_EQ(nullptr, world->lightDefs[l0]->firstInteraction) << "nothing without GL";

	glConfig.isInitialized = true;
	world->GenerateAllInteractions();
	EXPECT_TRUE(world->generateAllInteractionsCalled);
	ASSERT_NE(world->interactionTable, nullptr);
	EXPECT_TRUE(Printed("axRenderWorld::GenerateAllInteractions, msec = "));
	const int width = world->interactionTableWidth;
	// The table has 100 spare columns and 100 spare rows, so that some entities and lights can be
	// added before it is too small.
	EXPECT_EQ(world->entityDefs.Num() + 100, width);
	EXPECT_EQ(world->lightDefs.Num() + 100, world->interactionTableHeight);
	EXPECT_TRUE(Printed("4 interaction take ")) << "with the two area models'";
	axInteraction *i0 = Between(e0, l0);
	ASSERT_NE(i0, nullptr);
	// A row belongs to a light and a column to an entity, so the cell is light x width + entity.
	EXPECT_EQ(world->interactionTable[l0 * width + e0], i0);
	EXPECT_EQ(world->interactionTable[l0 * width + e1], Between(e1, l0));

	// A cell that holds another interaction.
	world->interactionTable[l0 * width + e0] = Between(e1, l0);
	EXPECT_EQ("axInteraction::UnlinkAndFree: interactionTable wasn't set", ErrorOf([&] { i0->UnlinkAndFree(); }));
	// The right interaction goes back, and the next call then meets a cell already in use, since a
	// pair may have one interaction in the table.
	world->interactionTable[l0 * width + e0] = i0;
	EXPECT_EQ("axInteraction::AllocAndLink: non NULL table entry",
		ErrorOf([&] { axInteraction::AllocAndLink(world->entityDefs[e0], world->lightDefs[l0]); }));

	// An entity given a handle beyond the table straight through an update
	// still gets interactions, outside the table.
	renderEntity_t entity = *world->GetRenderEntity(e0);
	world->UpdateEntityDef(width + 5, &entity);
	axInteraction *beyond = axInteraction::AllocAndLink(world->entityDefs[width + 5], world->lightDefs[l0]);
	// Freeing must not look for a cell either, as the handle width + 5 would fall into the next
	// light's row.
	beyond->UnlinkAndFree();

	// A new entity slot past the table's width drops the table.
	for (int i = world->entityDefs.Num(); i <= width + 6; i++) {
		world->AddEntityDef(&entity);
	}
	EXPECT_EQ(nullptr, world->interactionTable);
	EXPECT_TRUE(Printed("axRenderWorldLocal::ResizeInteractionTable: overflowed interactionTableWidth, dumping\n"));
}

TEST_F(InteractionTest, BuildingSkipsOtherSpectrumsAndDefersUnseenSurfaces) {
	const int e = AddCubes(axVec3(-80, 0, 0), 16, {"textures/lit", "textures/otherSpectrum"});
	const int l = world->AddLightDef(&light);
	axInteraction *inter = axInteraction::AllocAndLink(world->entityDefs[e], world->lightDefs[l]);
	axRenderModel *model = world->entityDefs[e]->parms.hModel;
	// The first surface was drawn in this view, the second not.
	model->Surface(0)->geometry->ambientViewCount = renderSystemLocal.viewNumber;
	model->Surface(1)->geometry->ambientViewCount = renderSystemLocal.viewNumber;
	// One record is made for each surface of the model, even for the one the light doesn't touch,
	// so the indexes of both stay in step.
	inter->BuildSurfaces(model);
	ASSERT_EQ(2, inter->numSurfaces);
	const surfaceInteraction_t &lit = inter->surfaces[0];
	ASSERT_NE(lit.lightTris, nullptr);
	// The deferred value is a marker and not a real pointer, so it has to be ruled out, like null,
	// before the triangles are read.
	ASSERT_NE(lit.lightTris, LIGHT_TRIS_DEFERRED);
	EXPECT_EQ(lit.lightTris->ambientSurface, model->Surface(0)->geometry);
	EXPECT_EQ(lit.cullInfo.facing, nullptr) << "cull data freed once built";
	const surfaceInteraction_t &other = inter->surfaces[1];
	// The surface of the other spectrum gets neither light triangles nor a shadow, although it too
	// is marked as drawn in this view.
	EXPECT_EQ(other.lightTris, nullptr);
	EXPECT_EQ(other.shadowTris, nullptr);
	EXPECT_GT(inter->SurfaceMemory(), 0);

	inter->ReleaseSurfaces();
	// Releasing goes back to the unbuilt state, not to empty, so the surfaces can be built anew.
	EXPECT_EQ(-1, inter->numSurfaces);
	// A count from the view before means that the surface isn't visible now, so its light
	// triangles are put off.
	model->Surface(0)->geometry->ambientViewCount = renderSystemLocal.viewNumber - 1;
	inter->BuildSurfaces(model);
	EXPECT_EQ(LIGHT_TRIS_DEFERRED, inter->surfaces[0].lightTris);
	// The marker takes no memory and isn't counted.
	EXPECT_EQ(0, inter->SurfaceMemory());
}

TEST_F(InteractionTest, ShadowsFollowTheSettingsAndTheModelWidth) {
	const bool savedShadows = r_shadows.GetBool();
	const bool savedTurbo = r_useTurboShadow.GetBool();
	r_shadows.SetBool(true);
	// Turbo volumes are switched on, so which kind is made depends on the model alone.
	r_useTurboShadow.SetBool(true);
	// A light inside the room above a cube: the cube shadows the floor.
	const int small = AddCubes(axVec3(-80, 0, 0), 16, {"textures/lit"});
	const int l = world->AddLightDef(&light);
	axInteraction *inter = axInteraction::AllocAndLink(world->entityDefs[small], world->lightDefs[l]);
	inter->BuildSurfaces(world->entityDefs[small]->parms.hModel);
	ASSERT_EQ(1, inter->numSurfaces);
	const srfTriangles_t *turbo = inter->surfaces[0].shadowTris;
	ASSERT_NE(turbo, nullptr);
	EXPECT_EQ(nullptr, turbo->shadowVertexes) << "a small model's volume is the turbo kind";
	// The index list holds the sides and the caps. The smaller count draws the volume without its
	// caps.
	EXPECT_LT(turbo->numShadowIndexesNoCaps, turbo->numIndexes);

	// A surface that may vanish from the view never leaves its caps out.
	renderEntity_t parms = world->entityDefs[small]->parms;
	// A copy of the same entity, with the same model, that view 7 doesn't show.
	parms.suppressSurfaceInView = 7;
	const int hidden = world->AddEntityDef(&parms);
	axInteraction *hiddenInter = axInteraction::AllocAndLink(world->entityDefs[hidden], world->lightDefs[l]);
	hiddenInter->BuildSurfaces(parms.hModel);
	const srfTriangles_t *capped = hiddenInter->surfaces[0].shadowTris;
	ASSERT_NE(capped, nullptr);
	// Equal counts leave no shorter version to draw, so the caps are drawn whatever the caller
	// picks.
	EXPECT_EQ(capped->numIndexes, capped->numShadowIndexesNoCaps);
	EXPECT_EQ(capped->numIndexes, capped->numShadowIndexesNoFrontCaps);

	// Wider than 3000 units: the static kind, with vertices of its own.
	const int wide = AddCubes(axVec3(-3100, -100, -50), 3200, {"textures/lit"});
	axInteraction *wideInter = axInteraction::AllocAndLink(world->entityDefs[wide], world->lightDefs[l]);
	wideInter->BuildSurfaces(world->entityDefs[wide]->parms.hModel);
	ASSERT_EQ(1, wideInter->numSurfaces);
	ASSERT_NE(nullptr, wideInter->surfaces[0].shadowTris);
	EXPECT_NE(nullptr, wideInter->surfaces[0].shadowTris->shadowVertexes);

	// With the display's shadows off, neither kind builds a volume.
	r_shadows.SetBool(false);
	for (const int e : { small, wide }) {
		// These pairs already have an interaction. A second one is accepted because no interaction
		// table was generated in this test, and the check for duplicates looks at the table.
		axInteraction *off = axInteraction::AllocAndLink(world->entityDefs[e], world->lightDefs[l]);
		off->BuildSurfaces(world->entityDefs[e]->parms.hModel);
		EXPECT_EQ(nullptr, off->surfaces[0].shadowTris);
	}
	r_shadows.SetBool(true);

	// No shadows from a light that has none.
	light.noShadows = true;
	const int quiet = world->AddLightDef(&light);
	axInteraction *none = axInteraction::AllocAndLink(world->entityDefs[small], world->lightDefs[quiet]);
	none->BuildSurfaces(world->entityDefs[small]->parms.hModel);
	EXPECT_EQ(nullptr, none->surfaces[0].shadowTris);
	// The light still falls on the surface; the setting takes away the shadow alone.
	EXPECT_NE(nullptr, none->surfaces[0].lightTris);
	r_shadows.SetBool(savedShadows);
	r_useTurboShadow.SetBool(savedTurbo);
}

TEST_F(InteractionTest, MemoryReportCountsEveryKind) {
	// Called before a main world is set here; the command has to return without one.
	R_ShowInteractionMemory_f(axCmdArgs());
	renderSystemLocal.mainWorld = world;
	common->Clear();
	R_ShowInteractionMemory_f(axCmdArgs());
	EXPECT_EQ("0 entities with 0 total interactions totalling 0k\n"
			  "0 deferred interactions, 0 empty interactions\n"
			  "    0 indexes     0 verts in     0 light tris\n"
			  "    0 indexes     0 verts in     0 shadow tris\n",
		common->printed);

	const int e = AddCubes(axVec3(-80, 0, 0), 16, {"textures/lit"});
	AddCubes(axVec3(-500, 0, 0), 16, {"textures/lit"});
	const int l = world->AddLightDef(&light);
	world->GatherLightInteractions(world->lightDefs[l]);
	// Marks the cube as drawn in this view, so that the build makes its light triangles instead of
	// deferring them.
	world->entityDefs[e]->parms.hModel->Surface(0)->geometry->ambientViewCount = renderSystemLocal.viewNumber;
	Between(e, l)->BuildSurfaces(world->entityDefs[e]->parms.hModel);
	common->Clear();
	R_ShowInteractionMemory_f(axCmdArgs());
	EXPECT_NE(std::string::npos, common->printed.find("4 entities with 4 total interactions"));
	// One built, one deferred and two empty interactions make up the four. The far cube is among
	// the empty ones.
	EXPECT_NE(std::string::npos, common->printed.find("1 deferred interactions, 2 empty interactions\n"))
		<< common->printed;
	// Three faces of two triangles make 3 x 2 x 3 = 18 indexes.
	EXPECT_NE(std::string::npos, common->printed.find("   18 indexes     8 verts in     1 light tris\n"))
		<< "three faces of the cube face the light";
	// The world ends with the test, so the global pointer to it is cleared.
	renderSystemLocal.mainWorld = nullptr;
}

// One view of the level by hand: the light and the entity visible in it,
// every plane far away, no culling or shadow scissors.
class InteractionViewTest : public InteractionTest {
protected:
	void SetUp() override {
		InteractionTest::SetUp();
		// Frame memory and the vertex cache have to exist before anything is added to a view;
		// TearDown closes them in the opposite order.
		R_InitFrameData();
		vertexCache.Init();
		savedPrograms = backEndUsesPrograms;
		// Lets AddToView prepare surfaces and shadows for a back end with vertex programs; the old
		// value returns in TearDown.
		backEndUsesPrograms = true;
		r_shadows.SetBool(true);
		r_useInteractionCulling.SetBool(false);
		r_useInteractionScissors.SetInteger(0);
		// The view number marks what was seen in this view, while viewId below is what the
		// suppress settings of an entity are compared with. The two values differ, so a mix-up
		// would show.
		renderSystemLocal.viewNumber = 7;
		view.renderView.viewId = 3;
		view.renderView.viewOrigin = axVec3(-100, -200, 64);
		for (axPlane &plane : view.frustumPlanes) {
			// The distance to this plane is x - 1000000, far below zero throughout the level, so
			// none of the planes cuts anything off.
			plane = axPlane(1, 0, 0, -1.0e6f);
		}
		view.viewport = {0, 0, 639, 479, 0.0f, 1.0f};
		renderSystemLocal.currentView = &view;
	}
	void TearDown() override {
		// The view is a member of the fixture, so the global pointer goes first, before the world
		// is taken apart.
		renderSystemLocal.currentView = nullptr;
		r_useInteractionCulling.SetBool(true);
		r_useInteractionScissors.SetInteger(2);
		backEndUsesPrograms = savedPrograms;
		vertexCache.Shutdown();
		R_ShutdownFrameData();
		InteractionTest::TearDown();
	}
	// The interaction of a cube with the light, both made visible.
	axInteraction *Visible(const axVec3 &at, int suppressShadowInView = 0) {
		const int e = AddCubes(at, 16, {"textures/lit"});
		axRenderEntityLocal *edef = world->entityDefs[e];
		// Set on the entity in the world, after it was added; 0 suppresses nothing.
		edef->parms.suppressShadowInView = suppressShadowInView;
		const int l = world->AddLightDef(&light);
		axRenderLightLocal *ldef = world->lightDefs[l];
		// The fixture has one light record and one entity record, so a second call hands both over
		// to the new pair.
		vLight.definition = ldef;
		vLight.scissor = {0, 0, 639, 479, 0.0f, 1.0f};
		ldef->visibleLight = &vLight;
		// A definition's view record counts for the current view when the numbers agree, so
		// pointer and number are set together, here and for the entity.
		ldef->viewNumber = renderSystemLocal.viewNumber;
		vEntity.definition = edef;
		vEntity.scissor = vLight.scissor;
		std::memcpy(vEntity.modelMatrix, edef->modelMatrix, sizeof(vEntity.modelMatrix));
		edef->visibleEntity = &vEntity;
		edef->viewNumber = renderSystemLocal.viewNumber;
		// Without this mark the light triangles would be deferred as unseen.
		edef->parms.hModel->Surface(0)->geometry->ambientViewCount = renderSystemLocal.viewNumber;
		// The interaction comes back linked but unbuilt.
		return axInteraction::AllocAndLink(edef, ldef);
	}
	static int Count(const drawSurface_t *list) {
		int n = 0;
		// The lists end in null, so an empty one counts 0.
		for (; list != nullptr; list = list->nextOnLight) {
			n++;
		}
		return n;
	}

	viewDef_t view = {};
	visibleLight_t vLight = {};
	visibleEntity_t vEntity = {};
	bool savedPrograms = false;
};

TEST_F(InteractionViewTest, AddingToTheViewLinksTheLitSurfaceAndTheShadow) {
	axInteraction *inter = Visible(axVec3(-80, 0, 0));
	// Adding to the view builds the surfaces on demand, so the test doesn't call BuildSurfaces.
	inter->AddToView();
	ASSERT_EQ(1, inter->numSurfaces);
	ASSERT_EQ(1, Count(vLight.litGlobal));
	EXPECT_EQ(vLight.litGlobal->surface, inter->surfaces[0].lightTris);
	EXPECT_EQ(vLight.litGlobal->entity, &vEntity);
	// Light triangles and shadow both need their vertices in the cache before the back end can
	// draw them.
	EXPECT_NE(nullptr, inter->surfaces[0].lightTris->ambientCache);
	ASSERT_EQ(1, Count(vLight.shadowsGlobal));
	// A shadow volume is drawn without a material, which sets it apart from a lit surface.
	EXPECT_EQ(nullptr, vLight.shadowsGlobal->material);
	EXPECT_EQ(0, vLight.shadowsGlobal->flags) << "the eye is far from the cube";
	EXPECT_NE(nullptr, inter->surfaces[0].shadowTris->shadowCache);
	EXPECT_EQ(0, Count(vLight.litLocal) + Count(vLight.litTranslucent) + Count(vLight.shadowsLocal));
}

TEST_F(InteractionViewTest, TheEyeNearTheCasterIsInsideItsShadow) {
	// Moves the eye to just above the cube. It is set before the interaction joins the view, as
	// the test for being inside is made then.
	view.renderView.viewOrigin = axVec3(-72, 8, 20);
	axInteraction *inter = Visible(axVec3(-80, 0, 0));
	inter->AddToView();
	ASSERT_EQ(1, Count(vLight.shadowsGlobal));
	EXPECT_EQ(DSF_VIEW_INSIDE_SHADOW, vLight.shadowsGlobal->flags);
}

TEST_F(InteractionViewTest, AShadowSuppressedInThisViewIsLeftOut) {
	// The value 3 equals the view's viewId, so the shadow is left out of this view while the light
	// on the cube stays.
	axInteraction *inter = Visible(axVec3(-80, 0, 0), 3);
	inter->AddToView();
	EXPECT_EQ(1, Count(vLight.litGlobal));
	EXPECT_EQ(0, Count(vLight.shadowsGlobal));
}

TEST_F(InteractionTest, SwitchingBetweenBackEndsWithAndWithoutProgramsFreesTheMainWorldsInteractions) {
	const int e = AddCubes(axVec3(-80, 0, 0), 16, {"textures/lit"});
	const int l = world->AddLightDef(&light);
	world->GatherLightInteractions(world->lightDefs[l]);
	ASSERT_NE(nullptr, world->entityDefs[e]->firstInteraction);
	// The switch frees the interactions of the main world, so the test's world has to be that one.
	renderSystemLocal.mainWorld = world;
	const bool savedPrograms = backEndUsesPrograms;
	const int savedChoice = backEndChoice;
	backEndUsesPrograms = true;
	// Both names must be open to choice, or the switch to arb2 could fall back to another back
	// end.
	glConfig.allowArb2Path = true;
	// Another back end with programs keeps them.
	r_renderer.SetString("arb2");
	// The setting may hold this value already, so it is marked as changed by hand to have the
	// switch looked at.
	r_renderer.SetModified();
	SetbackEndRenderer();
	EXPECT_NE(nullptr, world->entityDefs[e]->firstInteraction);
	// This back end has no vertex programs, and shadows built for the other kind don't suit it, so
	// the interactions are freed and get made again later.
	r_renderer.SetString("arb");
	r_renderer.SetModified();
	SetbackEndRenderer();
	EXPECT_EQ(nullptr, world->entityDefs[e]->firstInteraction);
	EXPECT_EQ(0, world->interactionPool.GetAllocCount());
	renderSystemLocal.mainWorld = nullptr;
	backEndUsesPrograms = savedPrograms;
	backEndChoice = savedChoice;
	glConfig.allowArb2Path = false;
	r_renderer.SetString("arb2");
}

TEST_F(InteractionViewTest, TheInteractionFrustumCullsViewsThatLookAway) {
	r_useInteractionCulling.SetBool(true);
	axInteraction *inter = Visible(axVec3(-80, 0, 0));
	// The light at (-100, 0, 64) shines down on the cube: its shadow runs
	// down and away from the light.
	axFrustum toward;
	toward.origin = axVec3(-80, -300, 10);
	// The rows are forward, left and up. The view starts 300 units to one side of the cube and
	// looks along +y, straight at it.
	toward.axis = axMat3(axVec3(0, 1, 0), axVec3(-1, 0, 0), axVec3(0, 0, 1));
	// Near and far distance, then the half width and half height at the far end. At 300 units the
	// half width is 150, which takes in the cube.
	toward.SetSize(1, 1000, 500, 500);
	EXPECT_FALSE(inter->IsOutsideView(toward));
	// The frustum is built by the first call and kept with the interaction for later ones.
	EXPECT_EQ(FRUSTUM_VALID, inter->frustumState);
	axFrustum away = toward;
	// The same place, but looking along -y and with a reach of 100 units, so neither the cube nor
	// its shadow can be in view.
	away.axis = axMat3(axVec3(0, -1, 0), axVec3(1, 0, 0), axVec3(0, 0, 1));
	away.SetSize(1, 100, 50, 50);
	EXPECT_TRUE(inter->IsOutsideView(away));

	// A light inside the entity's box casts no frustum: never culled.
	light.origin = axVec3(-72, 8, 8);
	axInteraction *inside = Visible(axVec3(-80, 0, 0));
	EXPECT_FALSE(inside->IsOutsideView(away));
	// No frustum can be drawn from a point inside the box around it. The state records this, and
	// the interaction is kept even for a view that looks away.
	EXPECT_EQ(FRUSTUM_INVALID, inside->frustumState);

	r_useInteractionCulling.SetBool(false);
	// The same interaction and view were culled above, so with the setting off the answer has to
	// change.
	EXPECT_FALSE(inter->IsOutsideView(away));
}

TEST_F(InteractionViewTest, GatheringInAViewGivesShadowCastersViewRecordsAndSkipsSuppressedOnes) {
	// The cubes are added without visible records, so they can enter the view just through the
	// shadows they cast.
	const int caster = AddCubes(axVec3(-80, 0, 0), 16, {"textures/lit"});
	const int suppressed = AddCubes(axVec3(-60, 20, 0), 16, {"textures/lit"});
	// The number matches the light's lightNumber below, which forbids this entity's shadow for
	// that light.
	world->entityDefs[suppressed]->parms.suppressShadowForLight = 9;
	light.lightNumber = 9;
	const int l = world->AddLightDef(&light);
	world->GatherLightInteractions(world->lightDefs[l]);

	axRenderEntityLocal *casterDef = world->entityDefs[caster];
	ASSERT_NE(nullptr, Between(caster, l));
	// The caster isn't seen itself, but its shadow may fall into the view and needs the entity's
	// record for its matrix.
	EXPECT_EQ(renderSystemLocal.viewNumber, casterDef->viewNumber) << "a view record for its shadow";
	bool listed = false;
	for (const visibleEntity_t *v = view.entityList; v != nullptr; v = v->next) {
		listed = listed || v->definition == casterDef;
	}
	EXPECT_TRUE(listed);
	// An entity that is neither seen nor casts a shadow adds nothing to the view, so no
	// interaction is made for it.
	EXPECT_EQ(nullptr, Between(suppressed, l));

	// The debugging switch ignores the suppression, and a second gathering then makes what the
	// first left out.
	r_skipSuppress.SetBool(true);
	world->GatherLightInteractions(world->lightDefs[l]);
	EXPECT_NE(nullptr, Between(suppressed, l));
	r_skipSuppress.SetBool(false);
}

TEST_F(InteractionViewTest, ShadowScissorsNarrowToThePortalAreasTheShadowReaches) {
	r_useInteractionCulling.SetBool(true);
	axInteraction *inter = Visible(axVec3(-80, 0, 0));
	view.renderWorld = world;
	// The same frustum that looked at the cube in the culling test.
	view.frustumVolume.origin = axVec3(-80, -300, 10);
	view.frustumVolume.axis = axMat3(axVec3(0, 1, 0), axVec3(-1, 0, 0), axVec3(0, 0, 1));
	view.frustumVolume.SetSize(1, 1000, 500, 500);
	// One screen rectangle for each room. Their union runs from (100, 100) to (500, 400), well
	// inside the light's 640 x 480.
	world->areaScreenRects[0] = {100, 100, 300, 200, 0.0f, 1.0f};
	world->areaScreenRects[1] = {400, 300, 500, 400, 0.0f, 1.0f};

	// Without the frustum built, or with the setting 0, the light's scissor.
	EXPECT_TRUE(inter->ShadowScissorRect(view.frustumVolume).Equals(vLight.scissor));
	// This call is needed as well as checked, for it builds the frustum from which the shadow's
	// areas are found.
	ASSERT_FALSE(inter->IsOutsideView(view.frustumVolume));
	r_useInteractionScissors.SetInteger(0);
	EXPECT_TRUE(inter->ShadowScissorRect(view.frustumVolume).Equals(vLight.scissor));

	r_useInteractionScissors.SetInteger(2);
	const axScreenRect rect = inter->ShadowScissorRect(view.frustumVolume);
	// The areas the shadow reaches are now worked out and kept with the interaction, one step
	// beyond a plain valid frustum.
	EXPECT_EQ(FRUSTUM_VALIDAREAS, inter->frustumState);
	ASSERT_NE(nullptr, inter->frustumAreas);
	// Within the union of the areas' rectangles.
	EXPECT_GE(rect.x1, 100);
	EXPECT_GE(rect.y1, 100);
	EXPECT_LE(rect.x2, 500);
	EXPECT_LE(rect.y2, 400);
	EXPECT_GT(world->areaNumberPool.GetAllocCount(), 0);

	// An empty portal rectangle stands as it is.
	world->areaScreenRects[0].Clear();
	world->areaScreenRects[1].Clear();
	EXPECT_TRUE(inter->ShadowScissorRect(view.frustumVolume).IsEmpty());

	// The area list comes from a pool of the world, so freeing the interaction must return it
	// there.
	inter->UnlinkAndFree();
	EXPECT_EQ(0, world->areaNumberPool.GetAllocCount()) << "the area list goes back to the pool";
}
