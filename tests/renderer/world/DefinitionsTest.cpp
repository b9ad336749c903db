// Entity and light definitions in the two-room level: handles, links, volumes and projections.
#include <cstring>
#include <functional>
#include <string>

#include "framework/CVarSystem.h"
#include "lib/core/Exception.h"
#include "lib/core/Heap.h"
#include "renderer/BackEndChoice.h"
#include "renderer/FrameCounters.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderLightLocal.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/world/RenderEntityLocal.h"
#include "tests/renderer/world/WorldTest.h"

namespace {

// An entity with a callback is linked by the bounds in its own parameters, not by its model's box.
// The tests set this one to choose those bounds freely.
bool KeepCallback(renderEntity_t *, const renderView_t *) {
	return false;
}

// An entity or light has one reference per area it touches, so the length of the chain is the
// number of areas.
int CountRefs(const areaRef_t *chain) {
	return static_cast<int>(AreasOf(chain).size());
}

} // namespace

// Definitions in the two-room level, whose area entities hold handles 0
// and 1.
class DefinitionsTest : public WorldTest {
protected:
	// The level is loaded before anything is added, so its two area entities take handles 0 and 1
	// and the first entity a test adds gets 2. The light at x = -100 with radius 300 spans -400 to
	// 200 and so reaches both rooms.
	void SetUp() override {
		WorldTest::SetUp();
		ASSERT_EQ("", Load("two", TwoRoomProc()));
		// Zeroes all fields, including the callback and the bounds. The axis has to be set
		// afterwards, because an all-zero matrix is no rotation.
		std::memset(static_cast<void *>(&entity), 0, sizeof(entity));
		entity.hModel = renderModelManager->DefaultModel();
		entity.axis.Identity();
		light = PointLight(axVec3(-100, 0, 64), 300);
		savedChoice = backEndChoice;
	}
	// backEndChoice is a global that the projection test changes, so it is put back for the tests
	// that follow.
	void TearDown() override {
		backEndChoice = savedChoice;
		WorldTest::TearDown();
	}
	// Reads the slot directly, so unlike GetRenderEntity it gives the internal record, and a freed
	// handle yields null without a message.
	axRenderEntityLocal *Entity(int handle) { return world->entityDefs[handle]; }
	axRenderLightLocal *Light(int handle) { return world->lightDefs[handle]; }

	renderEntity_t entity;
	renderLight_t light;
	// The initial value matters when the load in SetUp fails: SetUp then returns before saving the
	// choice, but TearDown still runs and writes this back.
	int savedChoice = BE_NONE;
};

TEST_F(DefinitionsTest, HandlesRunFromZeroTo10000) {
	// An update past the end grows the list to handle + 1 = 10001 slots and leaves those between
	// empty. 10000 is the highest handle accepted.
	world->UpdateEntityDef(10000, &entity);
	EXPECT_EQ(10001, world->entityDefs.Num());
	EXPECT_EQ("axRenderWorld::UpdateEntityDef: index = 10001",
		ErrorOf([&] { world->UpdateEntityDef(10001, &entity); }));
	EXPECT_EQ("axRenderWorld::UpdateEntityDef: index = -1", ErrorOf([&] { world->UpdateEntityDef(-1, &entity); }));
	EXPECT_EQ("axRenderWorld::UpdateLightDef: index = 10001", ErrorOf([&] { world->UpdateLightDef(10001, &light); }));
	EXPECT_EQ("axRenderWorld::UpdateLightDef: index = -1", ErrorOf([&] { world->UpdateLightDef(-1, &light); }));
	// The refused light updates must not have grown the list on their way to the error.
	EXPECT_EQ(0, world->lightDefs.Num());
	entity.hModel = nullptr;
	EXPECT_EQ("axRenderWorld::UpdateEntityDef: NULL hModel", ErrorOf([&] { world->UpdateEntityDef(5, &entity); }));

	// The lowest free handle; freeing only empties the slot.
	world->FreeEntityDef(10000);
	EXPECT_EQ(10001, world->entityDefs.Num());
	entity.hModel = renderModelManager->DefaultModel();
	// Handles 0 and 1 belong to the area entities, so 2 is the lowest empty slot, although the
	// list is already 10001 long.
	EXPECT_EQ(2, world->AddEntityDef(&entity));
	for (int i = 3; i < 10; i++) {
		EXPECT_EQ(i, world->AddEntityDef(&entity));
	}
	world->FreeEntityDef(3);
	EXPECT_EQ(3, world->AddEntityDef(&entity));
	// Lights are numbered in a list of their own, so they start at 0 here.
	EXPECT_EQ(0, world->AddLightDef(&light));
	EXPECT_EQ(1, world->AddLightDef(&light));
}

TEST_F(DefinitionsTest, BadHandlesPrintAndDoNothing) {
	// The handle is 2, so the entity list has 3 slots and keeps them after the free. That is the 3
	// in the messages below; the light list is still empty, hence its 0.
	const int handle = world->AddEntityDef(&entity);
	world->FreeEntityDef(handle);
	const struct {
		std::function<void()> call;
		const char *message;
	} cases[] = {
		{[&] { world->FreeEntityDef(handle); }, "axRenderWorld::FreeEntityDef: handle 2 is NULL\n"},
		{[&] { world->FreeEntityDef(7); }, "axRenderWorld::FreeEntityDef: handle 7 > 3\n"},
		{[&] { EXPECT_EQ(nullptr, world->GetRenderEntity(handle)); },
			"axRenderWorld::GetRenderEntity: handle 2 is NULL\n"},
		{[&] { EXPECT_EQ(nullptr, world->GetRenderEntity(-1)); },
			"axRenderWorld::GetRenderEntity: invalid handle -1 [0, 3]\n"},
		{[&] { world->FreeLightDef(0); }, "axRenderWorld::FreeLightDef: invalid handle 0 [0, 0]\n"},
		{[&] { EXPECT_EQ(nullptr, world->GetRenderLight(4)); }, "axRenderWorld::GetRenderLight: handle 4 > 0\n"},
	};
	for (const auto &c : cases) {
		// The messages are compared whole, so text from an earlier call would fail the case.
		common->Clear();
		c.call();
		EXPECT_EQ(c.message, common->printed);
	}
	// Updating handle 1 on an empty list also creates slot 0, left null. Handle 0 is now in range
	// but empty, so its message changes from an invalid handle to a null one.
	world->UpdateLightDef(1, &light);
	common->Clear();
	world->FreeLightDef(0);
	EXPECT_EQ("axRenderWorld::FreeLightDef: handle 0 is NULL\n", common->printed);
	common->Clear();
	EXPECT_EQ(nullptr, world->GetRenderLight(0));
	EXPECT_EQ("axRenderWorld::GetRenderLight: handle 0 is NULL\n", common->printed);
}

TEST_F(DefinitionsTest, EntitiesLinkWhereTheyStandAndIdenticalUpdatesChangeNothing) {
	// The default model's box about the origin reaches both rooms.
	const int handle = world->AddEntityDef(&entity);
	EXPECT_EQ(2, CountRefs(Entity(handle)->entityRefs));
	const renderEntity_t *stored = world->GetRenderEntity(handle);
	// The world stores its own copy, so later edits to the caller's struct take effect only
	// through an update.
	EXPECT_NE(&entity, stored);
	EXPECT_EQ(entity.hModel, stored->hModel);

	// The counter rises with each link made. An unchanged count together with the same chain
	// pointer shows that the entity was not unlinked and linked again.
	const int references = frameCounters.entityReferences;
	const areaRef_t *refs = Entity(handle)->entityRefs;
	renderEntity_t same = entity;
	world->UpdateEntityDef(handle, &same);
	world->UpdateEntityDef(handle, &same);
	EXPECT_EQ(references, frameCounters.entityReferences);
	EXPECT_EQ(refs, Entity(handle)->entityRefs);

	// Moved into one room.
	entity.origin.Set(-128, 0, 64);
	world->UpdateEntityDef(handle, &entity);
	EXPECT_EQ(1, CountRefs(Entity(handle)->entityRefs));
	EXPECT_EQ(&world->areas[0], Entity(handle)->entityRefs->area);
	// Element 12 of the model matrix holds the x translation.
	EXPECT_EQ(-128.0f, Entity(handle)->modelMatrix[12]);

	// Empty bounds link nowhere.
	entity.callback = KeepCallback;
	entity.bounds.Clear();
	world->UpdateEntityDef(handle, &entity);
	EXPECT_EQ(0, CountRefs(Entity(handle)->entityRefs));
}

TEST_F(DefinitionsTest, UpdatesNameVolumesWiderThan1024UnitsWhenAsked) {
	entity.callback = KeepCallback;
	struct Case {
		bool show;
		axBounds entityBounds;
		float lightRadius;
		const char *printed;
	};
	// The limit is strict: a radius of 512 gives a width of exactly 1024 and prints nothing, as
	// does an entity 1024 deep. The first case is 600 + 600 = 1200 wide in x and 20 in y, which
	// are the two numbers printed. The last case is too wide on both counts, but the variable is
	// off.
	const Case cases[] = {
		{true, axBounds(axVec3(-600, -10, 0), axVec3(600, 10, 10)), 300, "big entityRef: 1200.000000,20.000000\n"},
		{true, axBounds(axVec3(-10, -10, 0), axVec3(10, 10, 10)), 600, "big lightRef: 1200.000000,1200.000000\n"},
		{true, axBounds(axVec3(-10, -512, 0), axVec3(10, 512, 10)), 512, ""},
		{false, axBounds(axVec3(-600, -10, 0), axVec3(600, 10, 10)), 600, ""},
	};
	for (const Case &c : cases) {
		cvarSystem->SetCVarBool("r_showUpdates", c.show);
		common->printed.clear();
		entity.bounds = c.entityBounds;
		const int e = world->AddEntityDef(&entity);
		const renderLight_t lit = PointLight(axVec3(-100, 0, 64), c.lightRadius);
		const int l = world->AddLightDef(&lit);
		EXPECT_EQ(c.printed, common->printed) << c.show << " " << c.lightRadius;
		// Both are freed so that the next case starts from the same world.
		world->FreeEntityDef(e);
		world->FreeLightDef(l);
	}
	cvarSystem->SetCVarBool("r_showUpdates", false);
}

TEST_F(DefinitionsTest, ACallbackEntityInPlaceOnlyDropsItsModel) {
	entity.callback = KeepCallback;
	entity.bounds = axBounds(axVec3(-8, -8, -8), axVec3(8, 8, 8));
	// The box reaches 8 units to each side of x = 0, where the rooms meet, so it is linked into
	// both areas.
	const int handle = world->AddEntityDef(&entity);
	axRenderEntityLocal *def = Entity(handle);
	ASSERT_EQ(2, CountRefs(def->entityRefs));

	// Same placement and bounds: the frame's model goes, the links stay.
	axRenderModel *instance = renderModelManager->DefaultModel();
	// Set by hand as if a frame had built a model for this entity, so that the update has
	// something to drop.
	def->dynamicModel = instance;
	int references = frameCounters.entityReferences;
	entity.shaderParms[0] = 0.5f;
	world->UpdateEntityDef(handle, &entity);
	EXPECT_EQ(nullptr, def->dynamicModel);
	EXPECT_EQ(0.5f, def->parms.shaderParms[0]);
	EXPECT_EQ(references, frameCounters.entityReferences);

	// A thousandth of a unit rebuilds it.
	entity.origin.x = 0.001f;
	world->UpdateEntityDef(handle, &entity);
	// The entity still lies across both rooms, so linking it again makes two new references.
	EXPECT_EQ(references + 2, frameCounters.entityReferences);
	EXPECT_EQ(0.001f, def->modelMatrix[12]);
}

TEST_F(DefinitionsTest, LightsKeepTheirVolumeUntilTheyMove) {
	light.prelightModel = renderModelManager->DefaultModel();
	const int handle = world->AddLightDef(&light);
	axRenderLightLocal *def = Light(handle);
	// The light's own area is the one that holds its origin, while its references cover every area
	// its volume reaches.
	EXPECT_EQ(0, def->areaNum);
	EXPECT_EQ(2, CountRefs(def->lightRefs));
	ASSERT_NE(nullptr, def->frustumTris);
	// The volume is a box of six faces with four corners each: 6 * 4 = 24.
	EXPECT_EQ(24, def->frustumTris->numVerts);
	EXPECT_NE(nullptr, def->lightMaterial);

	// Colour and view filters are read each frame: the volume stays.
	const srfTriangles_t *volume = def->frustumTris;
	const int references = frameCounters.lightReferences;
	light.shaderParms[0] = 0.25f;
	light.suppressLightInView = 3;
	// Naming the material the light already uses must not count as a change that needs a rebuild.
	light.shader = def->lightMaterial;
	world->UpdateLightDef(handle, &light);
	world->UpdateLightDef(handle, &light);
	EXPECT_EQ(volume, def->frustumTris);
	EXPECT_EQ(references, frameCounters.lightReferences);
	EXPECT_FALSE(def->lightHasMoved);
	EXPECT_EQ(0.25f, world->GetRenderLight(handle)->shaderParms[0]);
	EXPECT_NE(nullptr, def->parms.prelightModel);

	// A move rebuilds it and drops the precomputed shadows for good.
	light.origin.Set(-200, 0, 64);
	light.lightRadius.Set(50, 50, 50);
	// The volume now spans x from -250 to -150, which lies wholly in the first room, so one link
	// is left.
	world->UpdateLightDef(handle, &light);
	EXPECT_TRUE(def->lightHasMoved);
	EXPECT_EQ(nullptr, def->parms.prelightModel);
	EXPECT_EQ(1, CountRefs(def->lightRefs));
	// The caller's struct still names the prelight model, so this update offers it again. It must
	// stay dropped, because those shadows were computed for the old position.
	world->UpdateLightDef(handle, &light);
	EXPECT_EQ(nullptr, def->parms.prelightModel);

	world->FreeLightDef(handle);
	EXPECT_EQ(nullptr, world->lightDefs[handle]);
	// The area's lightRefs is the head of a circular list; when its areaNext points back at
	// itself, the list is empty.
	EXPECT_EQ(world->areas[0].lightRefs.areaNext, &world->areas[0].lightRefs);
}

TEST_F(DefinitionsTest, LightProjections) {
	light.origin.Zero();
	// The projection is derived during the update, so the back end has to be chosen before it.
	backEndChoice = BE_ARB2;
	world->UpdateLightDef(0, &light);
	// The plane maps the light's width onto 0 to 1: x = -300 gives -300 / 600 + 0.5 = 0, the
	// origin gives 0.5 and x = 300 gives 1.
	EXPECT_TRUE(axPlane(1.0f / 600.0f, 0, 0, 0.5f) == Light(0)->lightProject[0]);
	// The box of the radius: planes 300 out facing away.
	EXPECT_TRUE(axPlane(-1, 0, 0, -300) == Light(0)->frustum[0]);

	// The GLSL back end derives alike: the brightest point under the
	// light's origin, the volume reaching the whole radius.
	backEndChoice = BE_GLSL;
	// A factor of 0.9 on the radius would put the last plane below at 1 - 270 = -269. The expected
	// -299 shows that the volume is not shrunk by it.
	cvarSystem->SetCVarFloat("r_speedHackShadow", 0.9f);
	// An update with identical parameters changes nothing, so the light is moved by one unit to
	// force a new derivation.
	light.origin.Set(1, 0, 0);
	world->UpdateLightDef(0, &light);
	EXPECT_FLOAT_EQ(1.0f / 600.0f, Light(0)->lightProject[0].a);
	EXPECT_FLOAT_EQ(0.5f - 1.0f / 600.0f, Light(0)->lightProject[0].d);
	EXPECT_FLOAT_EQ(-299.0f, Light(0)->frustum[0].d);

	// A projected light whose falloff range is empty gets a zero falloff.
	backEndChoice = BE_ARB2;
	light.pointLight = false;
	light.target.Set(0, 0, -256);
	light.right.Set(128, 0, 0);
	light.up.Set(0, 128, 0);
	light.start.Set(0, 0, -16);
	// Start and end coincide, so the falloff length is 0 and cannot be divided by. The falloff
	// plane is expected to be all zeros instead.
	light.end = light.start;
	world->UpdateLightDef(0, &light);
	EXPECT_TRUE(axPlane(0, 0, 0, 0) == Light(0)->lightProject[3]);

	// A parallel light without a centre casts from far straight above.
	light.pointLight = true;
	light.parallel = true;
	light.origin.Set(-100, 0, 64);
	world->UpdateLightDef(0, &light);
	// The light's own height of 64 plus 100000 units straight up gives 100064; x and y stay those
	// of the origin.
	EXPECT_EQ(axVec3(-100, 0, 100064), Light(0)->globalLightOrigin);
}

TEST_F(DefinitionsTest, WithShadowMappingAPointLightsBoxMapsOntoTheUnitCube) {
	cvarSystem->SetCVarInteger("r_useShadowMapping", 1);
	light.pointLight = true;
	light.origin.Set(100, -50, 64);
	light.lightRadius.Set(300, 200, 100);
	world->UpdateLightDef(0, &light);
	// The matrices were filled by the update above, so the variable can be reset before they are
	// read, and later tests do not inherit it.
	cvarSystem->SetCVarInteger("r_useShadowMapping", 0);
	const float *m = Light(0)->baseLightProject;
	const float *inverse = Light(0)->baseLightProjectInverse;
	// Corners of the box, its middle, and where they land; rows hold the
	// translation in their fourth column.
	const struct {
		// The corners are the origin plus or minus the radius: 100 - 300 = -200, -50 - 200 = -250
		// and 64 - 100 = -36 for the lowest one. In x, 400 lands on (400 + 200) / 600 = 1. The
		// last case mixes low, high and middle values, so swapped axes would show.
		axVec3 world;
		axVec3 box;
	} cases[] = {
		{axVec3(-200, -250, -36), axVec3(0, 0, 0)},
		{axVec3(400, 150, 164), axVec3(1, 1, 1)},
		{axVec3(100, -50, 64), axVec3(0.5f, 0.5f, 0.5f)},
		{axVec3(400, -250, 64), axVec3(1, 0, 0.5f)},
	};
	for (const auto &c : cases) {
		for (int r = 0; r < 3; r++) {
			const float got = m[r * 4] * c.world.x + m[r * 4 + 1] * c.world.y + m[r * 4 + 2] * c.world.z + m[r * 4 + 3];
			EXPECT_NEAR(got, c.box[r], 1e-5f) << c.world.ToString() << " row " << r;
			const float back =
				inverse[r * 4] * c.box.x + inverse[r * 4 + 1] * c.box.y + inverse[r * 4 + 2] * c.box.z + inverse[r * 4 + 3];
			// The way back yields coordinates in the hundreds, where float rounding is coarser
			// than between 0 and 1, hence the wider tolerance.
			EXPECT_NEAR(back, c.world[r], 1e-3f) << c.world.ToString() << " row " << r;
		}
	}
}

TEST_F(DefinitionsTest, ALoadFreesEveryDefinition) {
	world->AddEntityDef(&entity);
	world->AddLightDef(&light);
	// The same level is loaded again and its map data retained, yet the definitions are dropped
	// and the area entities made anew.
	ASSERT_EQ("", Load("two", TwoRoomProc()));
	EXPECT_TRUE(Printed("retaining"));
	// The list keeps its three slots: the area entities are back in 0 and 1, and the added
	// entity's slot 2 is empty.
	EXPECT_EQ(3, world->entityDefs.Num());
	EXPECT_NE(nullptr, world->entityDefs[0]);
	EXPECT_NE(nullptr, world->entityDefs[1]);
	EXPECT_EQ(nullptr, world->entityDefs[2]);
	EXPECT_EQ(nullptr, world->lightDefs[0]);
}
