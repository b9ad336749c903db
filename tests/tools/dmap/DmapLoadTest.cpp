// The map compiler's loading of brushes, patches, area portals and lights from a level source.
#include <algorithm>
#include <string>

#include "lib/core/Exception.h"
#include "lib/text/MapBrush.h"
#include "renderer/material/Material.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/tools/dmap/DmapMapTest.h"

namespace {

// Writes small maps into the memory file system, loads them with LoadDMapFile and checks the
// entities, primitives and lights left in dmapState. The printed text is checked as well, since a
// refused brush or patch shows up there and as a missing primitive, while the load itself still
// succeeds. Two cases end differently: a light without a name throws, and a source that can't be
// read returns false. The fixture's TearDown releases the loaded data, so a test that loads twice
// has to do that itself in between.
class DmapLoadTest : public axDmapMapTest {
protected:
	// A brush of the planes, each given by its normal and distance.
	static axMapBrush *Brush(std::initializer_list<axPlane> planes, const char *material = "textures/dmap/wall") {
		axMapBrush *brush = new axMapBrush();
		for (const axPlane &plane : planes) {
			axMapBrushSide *side = new axMapBrushSide();
			side->SetPlane(plane);
			side->SetMaterial(material);
			// The offsets 3.25 and -0.25 lie outside 0 to 1 on purpose, so that a test can see
			// them wrapped.
			const axVec3 texMat[2] = {axVec3(0.0078125f, 0.0f, 3.25f), axVec3(0.0f, 0.0078125f, -0.25f)};
			side->SetTextureMatrix(texMat);
			brush->AddSide(side);
		}
		return brush;
	}
	// A brush and a patch each count as one primitive, however many triangles the patch has.
	static int PrimitiveCount(const dmapEntity_t &e) {
		int count = 0;
		for (const dmapPrimitive_t *p = e.primitives; p != nullptr; p = p->next) {
			count++;
		}
		return count;
	}
};

TEST_F(DmapLoadTest, OneRoomLoadsItsBrushesAndLight) {
	axMapFile map;
	AddOneRoom(map);
	WriteMap(map, "maps/room");
	ASSERT_TRUE(LoadDMapFile("maps/room"));
	EXPECT_NE(common->printed.find("--- LoadDMapFile ---\nloading maps/room\n"
								   "    6 total world brushes\n    0 total world triSurfs\n    0 patches\n"
								   "    3 entities\n"),
			  std::string::npos)
		<< common->printed;
	// The inner room plus its 16 thick walls: 256 + 16 = 272, and 0 - 16 = -16 for the floor.
	EXPECT_NE(common->printed.find("    0 areaportals\nsize:  -272, -272,  -16 to   272,  272,  272\n"), std::string::npos)
		<< common->printed;
	// The world, the player start and the light, in the order they were added.
	ASSERT_EQ(dmapState.numEntities, 3);
	EXPECT_EQ(PrimitiveCount(dmapState.entities[0]), 6);
	EXPECT_EQ(dmapState.entities[0].origin, axVec3(0, 0, 0));
	EXPECT_EQ(dmapState.entities[1].origin, axVec3(0, 0, 64));
	const bspBrush_t *b = dmapState.entities[0].primitives->brush;
	EXPECT_FALSE(b->sides[0].material->IsDefaulted());
	EXPECT_EQ(b->sides[0].material->Coverage(), MC_OPAQUE);
	EXPECT_TRUE(b->opaque);
	EXPECT_EQ(b->sourceBrush, b);
	EXPECT_EQ(b->entityNum, 0);
	EXPECT_EQ(b->brushNum, 5) << "the last brush is pushed first";

	ASSERT_EQ(dmapState.lights.Num(), 1);
	const dmapLight_t *light = dmapState.lights[0];
	EXPECT_STREQ(light->name, "light_1");
	EXPECT_EQ(light->def.parms.origin, axVec3(0, 0, 128));
	ASSERT_NE(light->def.frustumTris, nullptr);
	// The radius of 200 around (0 0 128) gives z from 128 - 200 = -72 to 128 + 200 = 328.
	EXPECT_EQ(light->def.frustumTris->bounds, axBounds(axVec3(-200, -200, -72), axVec3(200, 200, 328)));
	// x = 201 is one unit past the light's edge at 200, and a positive distance means outside.
	EXPECT_EQ(light->def.frustum[0].Distance(axVec3(201, 0, 128)) > 0.0f, true);
}

TEST_F(DmapLoadTest, APatchSubdividedBeyondAnyTessellationIsRefusedAndTheRestLoads) {
	axMapFile map;
	AddOneRoom(map);
	AddFlatPatch(map.GetEntity(0), axVec3(0, 0, 16), 64, "textures/dmap/wall", 100000);
	AddFlatPatch(map.GetEntity(0), axVec3(0, 0, 32), 64, "textures/dmap/wall", 2);
	WriteMap(map, "maps/patches");
	ASSERT_TRUE(LoadDMapFile("maps/patches"));
	const std::string &text = files.files["maps/patches.map"].bytes;
	// The expected line is one more than the line breaks before the first patchDef3, which belongs
	// to the patch with 100000 subdivisions because it was added first.
	const std::string line = std::to_string(1 + std::count(text.begin(), text.begin() + text.find("patchDef3"), '\n'));
	EXPECT_NE(common->printed.find("file maps/patches.map, line " + line +
								   ": patch with 100000 x 100000 subdivisions of 3 x 3 refused\n"),
			  std::string::npos)
		<< common->printed;
	// The refused patch is missing from both the triSurf and the patch count.
	EXPECT_NE(common->printed.find("    6 total world brushes\n    1 total world triSurfs\n    1 patches\n"),
			  std::string::npos)
		<< common->printed;
	// The other patch: 2 x 2 quads.
	EXPECT_EQ(PrimitiveCount(dmapState.entities[0]), 7);
	int tris = 0;
	for (const dmapPrimitive_t *p = dmapState.entities[0].primitives; p != nullptr; p = p->next) {
		for (const dmapTri_t *tri = p->tris; tri != nullptr; tri = tri->next) {
			tris++;
		}
	}
	// Four quads of two triangles each.
	EXPECT_EQ(tris, 8);
}

TEST_F(DmapLoadTest, DuplicatePlanesAreDroppedMirroredPlanesDropTheBrush) {
	axMapFile map;
	axMapEntity *world = NewMapEntity("worldspawn");
	// The fourth number is the negated distance: (1 0 0 -8) is the plane x = 8 facing +x.
	const axPlane box[6] = {axPlane(1, 0, 0, -8), axPlane(-1, 0, 0, -8), axPlane(0, 1, 0, -8),
							axPlane(0, -1, 0, -8), axPlane(0, 0, 1, -8), axPlane(0, 0, -1, -8)};
	// The third plane repeats the first. Dropping it leaves the six sides of a whole box, so the
	// brush stays.
	world->AddPrimitive(Brush({box[0], box[1], box[0], box[2], box[3], box[4], box[5]}));
	// (-1 0 0 8) is x = 8 again but facing -x. Together with the first plane it leaves no volume,
	// so the whole brush goes.
	world->AddPrimitive(Brush({box[0], box[1], axPlane(-1, 0, 0, 8), box[2], box[3], box[4], box[5]}));
	map.AddEntity(world);
	WriteMap(map, "maps/planes");
	ASSERT_TRUE(LoadDMapFile("maps/planes"));
	EXPECT_NE(common->printed.find("Entity 0, Brush 0: duplicate plane\nEntity 0, Brush 1: mirrored plane\n"),
			  std::string::npos)
		<< common->printed;
	// Only brush 0 is left, so the head of the list is the box with the repeated plane.
	ASSERT_EQ(PrimitiveCount(dmapState.entities[0]), 1);
	const bspBrush_t *b = dmapState.entities[0].primitives->brush;
	EXPECT_EQ(b->numSides, 6);
	EXPECT_EQ(b->bounds, axBounds(axVec3(-8, -8, -8), axVec3(8, 8, 8)));
	// Offsets keep their fraction in [0, 1).
	EXPECT_FLOAT_EQ(b->sides[0].texVec[0][3], 0.25f);
	// -0.25 wraps up to 0.75, where merely cutting off the whole part would leave it negative.
	EXPECT_FLOAT_EQ(b->sides[0].texVec[1][3], 0.75f);
}

TEST_F(DmapLoadTest, AreaPortalsOutsideTheWorldAreDroppedButCounted) {
	axMapFile map;
	map.AddEntity(NewMapEntity("worldspawn"));
	axMapEntity *door = NewMapEntity("func_static", "door");
	// This brush is dropped because its entity isn't the world, yet it still adds to the area
	// portal count.
	AddBoxBrush(door, axBounds(axVec3(0, 0, 0), axVec3(8, 64, 64)), "textures/editor/areaportal");
	AddBoxBrush(door, axBounds(axVec3(16, 0, 0), axVec3(24, 64, 64)), "textures/dmap/grate");
	map.AddEntity(door);
	WriteMap(map, "maps/portal");
	ASSERT_TRUE(LoadDMapFile("maps/portal"));
	EXPECT_NE(common->printed.find("Entity 1, Brush 0: areaportals only allowed in world\n"), std::string::npos);
	EXPECT_NE(common->printed.find("    1 areaportals\n"), std::string::npos);
	EXPECT_NE(common->printed.find("    0 total world brushes\n"), std::string::npos);
	// The world has no brushes, so its bounds stay cleared, with the mins at 1e30. The digits are
	// that number as the nearest float.
	EXPECT_NE(common->printed.find("size: 1000000015047466219876688855040,1000000015047466219876688855040,"), std::string::npos);
	// Only the grate brush remains, and its translucent material makes it not opaque.
	ASSERT_EQ(PrimitiveCount(dmapState.entities[1]), 1);
	EXPECT_FALSE(dmapState.entities[1].primitives->brush->opaque);
}

TEST_F(DmapLoadTest, BrushesWithMoreSidesThanTheScratchBrushAreDropped) {
	axMapFile map;
	axMapEntity *world = NewMapEntity("worldspawn");
	axMapBrush *huge = new axMapBrush();
	// One side over the limit of 300. The last angle is 300 x 0.0208 = 6.24, just short of a full
	// turn of 6.283, so no two planes are the same and the brush can't be refused as having
	// duplicates.
	for (int i = 0; i < MAX_BUILD_SIDES + 1; i++) {
		axMapBrushSide *side = new axMapBrushSide();
		const float angle = i * 0.0208f;
		side->SetPlane(axPlane(axVec3(std::cos(angle), std::sin(angle), 0.0f), 64.0f));
		side->SetMaterial("textures/dmap/wall");
		huge->AddSide(side);
	}
	world->AddPrimitive(huge);
	map.AddEntity(world);
	WriteMap(map, "maps/huge");
	ASSERT_TRUE(LoadDMapFile("maps/huge"));
	EXPECT_NE(common->printed.find("Entity 0, Brush 0: more than 300 sides\n"), std::string::npos) << common->printed;
	// The brush is dropped whole, not cut down to the first 300 sides.
	EXPECT_EQ(PrimitiveCount(dmapState.entities[0]), 0);
}

TEST_F(DmapLoadTest, LightsArePrelitUnlessToldNotAndNeedAName) {
	axMapFile map;
	map.AddEntity(NewMapEntity("worldspawn"));
	axMapEntity *off = NewMapEntity("light", "off");
	off->epairs.Set("noPrelight", "1");
	map.AddEntity(off);
	// The class name is matched whatever its case, so this light is loaded like any other.
	map.AddEntity(NewMapEntity("LIGHT", "upper"));
	WriteMap(map, "maps/lights");
	ASSERT_TRUE(LoadDMapFile("maps/lights"));
	ASSERT_EQ(dmapState.lights.Num(), 1);
	EXPECT_STREQ(dmapState.lights[0]->name, "upper");
	// With no light_radius or origin set, the light reaches 300 each way from (0 0 0).
	EXPECT_EQ(dmapState.lights[0]->def.frustumTris->bounds[1], axVec3(300, 300, 300));
	// The same steps as in TearDown, so that the second load starts with no data from the first.
	ReleaseDmapData();
	delete dmapState.mapFile;
	dmapState.Reset();

	axMapFile nameless;
	nameless.AddEntity(NewMapEntity("worldspawn"));
	// No name is given here, unlike the lights above; the origin is set so that the message can be
	// checked to say where the light is.
	axMapEntity *light = NewMapEntity("light");
	light->epairs.Set("origin", "1 2 3");
	nameless.AddEntity(light);
	WriteMap(nameless, "maps/nameless");
	EXPECT_THROW(LoadDMapFile("maps/nameless"), axException);
	ASSERT_EQ(common->errors.size(), 1u);
	EXPECT_EQ(common->errors[0], "Light at (1.000000,2.000000,3.000000) didn't have a name");
}

TEST_F(DmapLoadTest, UnreadableSourceIsNoMap) {
	EXPECT_FALSE(LoadDMapFile("maps/missing"));
	// A failed load leaves no map file behind, so the delete in TearDown has nothing to do.
	EXPECT_EQ(dmapState.mapFile, nullptr);
}

} // namespace
