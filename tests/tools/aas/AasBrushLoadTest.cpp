// Loading a map's brushes and patches into the navigation compiler, with their contents.
#include <string>

#include "framework/aas/AASFile.h"
#include "lib/text/MapBrush.h"
#include "lib/text/MapPatch.h"
#include "renderer/material/Material.h"
#include "tests/tools/aas/AasTest.h"
#include "tools/aas/AASBuild.h"
#include "tools/aas/Brush.h"

namespace {

// Checks which brushes the navigation compiler makes from the primitives of a map, and which
// contents they carry. Most tests build a map in memory and pass it to Load, which writes it out,
// parses it back into map and fills list using the current settings, so settings must be changed
// before the call. The recorded text is cleared between parsing and loading, so what a test
// compares was printed by the loading alone. Load overwrites list, so a test frees a filled list
// before it loads again, and the teardown frees the last one.
class AasBrushLoadTest : public axAasTest {
protected:
	void TearDown() override {
		list.Free();
		axAasTest::TearDown();
	}
	// Writes the map, reads it back and loads its brushes.
	void Load(axMapFile &source) {
		// A failed assertion returns from Load only. The calling test then goes on with list as it
		// was.
		ASSERT_TRUE(WriteAndParseMap(source, "maps/load", map));
		common->Clear();
		axTestBuild build(settings);
		list = build.LoadBrushes(&map, axBrushList());
	}
	// A patch of 3 x 3 control points, the middle one moved, cut into a
	// grid of 3 x 3 vertices: moved within the plane the patch stays flat
	// but no row of the grid is a straight line.
	static axMapPatch *Patch(const axVec3 &middle, const char *material = AAS_WALL) {
		axMapPatch *patch = new axMapPatch(3, 3);
		patch->SetSize(3, 3);
		// The points run row by row: k = 5 is column 2 of row 1, at (64, 32, 0). The middle point
		// is k = 4, at (32, 32, 0) before it is moved.
		for (int k = 0; k < 9; k++) {
			(*patch)[k].xyz.Set((k % 3) * 32.0f, (k / 3) * 32.0f, 0.0f);
			(*patch)[k].st.Set((k % 3) * 0.5f, (k / 3) * 0.5f);
		}
		(*patch)[4].xyz += middle;
		patch->SetMaterial(material);
		// Two subdivisions each way give three vertices each way, so the patch has 2 x 2 cells.
		patch->SetHorzSubdivisions(2);
		patch->SetVertSubdivisions(2);
		patch->SetExplicitlySubdivided(true);
		return patch;
	}

	axAASSettings settings;
	axMapFile map;
	axBrushList list;
};

TEST_F(AasBrushLoadTest, MaterialContentsBecomeAASContents) {
	struct contentsCase_t {
		int contents;
		int aas;
	};
	// Solid wins over everything else: monster clip with water gives solid alone. Otherwise the
	// bits add up, with water 2, area portal 4 and obstacle 8, so water with a portal is 6 and all
	// three together are 14. Player clip, trigger and opaque count for nothing.
	const contentsCase_t cases[] = {
		{CONTENTS_SOLID, AREACONTENTS_SOLID},
		{CONTENTS_MONSTERCLIP | CONTENTS_WATER, AREACONTENTS_SOLID},
		{CONTENTS_AAS_SOLID | CONTENTS_AREAPORTAL, AREACONTENTS_SOLID},
		{CONTENTS_WATER, AREACONTENTS_WATER},
		{CONTENTS_WATER | CONTENTS_AREAPORTAL, 6},
		{CONTENTS_WATER | CONTENTS_AAS_OBSTACLE, 10},
		{CONTENTS_AREAPORTAL | CONTENTS_AAS_OBSTACLE, 12},
		{CONTENTS_WATER | CONTENTS_AREAPORTAL | CONTENTS_AAS_OBSTACLE, 14},
		{CONTENTS_PLAYERCLIP, 0},
		{CONTENTS_TRIGGER | CONTENTS_OPAQUE, 0},
	};
	for (const contentsCase_t &c : cases) {
		EXPECT_EQ(axAASBuild::ContentsToAAS(c.contents), c.aas) << c.contents;
	}
	// The shipped navigation materials.
	const char *const shipped[][2] = {{"textures/common/monsterclip", "1"}, {"textures/common/nav_solid", "1"},
		{"textures/common/nav_obstacle", "8"}, {"textures/common/playerclip", "0"},
		{"textures/editor/areaportal", "4"}};
	// Each row is a pair of strings, so the expected number is converted before it is compared.
	for (const auto &material : shipped) {
		EXPECT_EQ(axAASBuild::ContentsToAAS(declManager->FindMaterial(material[0])->GetContentFlags()),
			std::stoi(material[1]))
			<< material[0];
	}
}

TEST_F(AasBrushLoadTest, TheWorldAndObstaclesWithTheirSides) {
	axMapFile source;
	axMapEntity *world = NewMapEntity("worldspawn");
	AddBoxBrush(world, axBounds(axVec3(0, 0, 0), axVec3(64, 64, 64)), AAS_WALL);
	// One water side among solid ones is solid.
	AddBoxBrush(world, axBounds(axVec3(100, 0, 0), axVec3(164, 64, 64)), AAS_WALL);
	// Only side 0 becomes water. The other five sides keep the wall material, and the whole brush
	// is expected to be solid.
	static_cast<axMapBrush *>(world->GetPrimitive(1))->GetSide(0)->SetMaterial("textures/aas/water");
	// Player clip and a material without contents give nothing.
	AddBoxBrush(world, axBounds(axVec3(200, 0, 0), axVec3(264, 64, 64)), "textures/common/playerclip");
	AddBoxBrush(world, axBounds(axVec3(300, 0, 0), axVec3(364, 64, 64)), "textures/aas/glass");
	AddBoxBrush(world, axBounds(axVec3(400, 0, 0), axVec3(464, 64, 64)), "textures/aas/water");
	source.AddEntity(world);
	// The first name differs from the obstacle class only in case and is taken; the second has an
	// extra character and is not, nor is the static entity. All three brushes fill the same space,
	// so the entity number tells which one was loaded.
	for (const char *classname : {"FUNC_AAS_OBSTACLE", "func_aas_obstacle2", "func_static"}) {
		axMapEntity *entity = NewMapEntity(classname);
		AddBoxBrush(entity, axBounds(axVec3(0, 100, 0), axVec3(32, 132, 32)), AAS_WALL);
		source.AddEntity(entity);
	}
	Load(source);
	// Eight primitives go in. The two wall brushes, the water brush and one obstacle remain.
	EXPECT_EQ(common->printed, "[Brush Load]\n     4 brushes\n");
	ASSERT_EQ(list.Num(), 4);
	const axBrush *b = list.Head();
	EXPECT_EQ(b->contents, AREACONTENTS_SOLID);
	EXPECT_EQ(b->next->contents, AREACONTENTS_SOLID);
	EXPECT_EQ(b->next->primitiveNum, 1);
	EXPECT_EQ(b->next->next->contents, AREACONTENTS_WATER);
	// Primitive numbers count the entity's primitives in the map, including those that gave no
	// brush: player clip was 2 and glass 3, so the water brush is still 4.
	EXPECT_EQ(b->next->next->primitiveNum, 4);
	// The world is entity 0, so the first obstacle is entity 1, and its primitives are numbered
	// from 0 again.
	EXPECT_EQ(list.Tail()->entityNum, 1);
	EXPECT_EQ(list.Tail()->primitiveNum, 0);
}

TEST_F(AasBrushLoadTest, EntitiesTurnedByRotationOrAngle) {
	struct turnCase_t {
		const char *name;
		const char *rotation;
		const char *angle;
		axBounds bounds;
	};
	const axBounds plain(axVec3(100, 0, 0), axVec3(164, 32, 16));
	// A turn by 90 degrees takes (x, y) to (-y, x): x from 100 to 164 becomes y from 100 to 164,
	// and y from 0 to 32 becomes x from -32 to 0. The last case has the identity matrix as its
	// rotation, so the box would move only if the angle were applied too.
	const turnCase_t cases[] = {
		{"no keys", nullptr, nullptr, plain},
		{"angle 0", nullptr, "0", plain},
		{"angle 90", nullptr, "90", axBounds(axVec3(-32, 100, 0), axVec3(0, 164, 16))},
		{"rotation before angle", "1 0 0 0 1 0 0 0 1", "90", plain},
	};
	for (const turnCase_t &c : cases) {
		axMapFile source;
		// The world is left empty, so the single brush expected in the list can only be the
		// obstacle's.
		source.AddEntity(NewMapEntity("worldspawn"));
		axMapEntity *obstacle = NewMapEntity("func_aas_obstacle");
		AddBoxBrush(obstacle, axBounds(axVec3(100, 0, 0), axVec3(164, 32, 16)), AAS_WALL);
		// A null pointer leaves the key out altogether, which is a different case from an angle of
		// 0.
		if (c.rotation) {
			obstacle->epairs.Set("rotation", c.rotation);
		}
		if (c.angle) {
			obstacle->epairs.Set("angle", c.angle);
		}
		source.AddEntity(obstacle);
		Load(source);
		ASSERT_EQ(list.Num(), 1) << c.name;
		// The tolerance leaves room for rounding in the turn and in the numbers written to the map
		// text.
		EXPECT_TRUE(list.Head()->bounds.Compare(c.bounds, 0.01f)) << c.name << ": " << list.Head()->bounds[0].ToString()
																<< " " << list.Head()->bounds[1].ToString();
		list.Free();
	}
}

TEST_F(AasBrushLoadTest, DegenerateSidesAreFixedOrTheBrushIsDropped) {
	axMapFile source;
	axMapEntity *world = NewMapEntity("worldspawn");
	AddBoxBrush(world, axBounds(axVec3(0, 0, 0), axVec3(64, 64, 64)), AAS_WALL);
	axMapBrush *brush = static_cast<axMapBrush *>(world->GetPrimitive(0));
	// Side 5 is the top at z = 64. Its normal and distance are set slightly off, and loading is
	// expected to bring them back to (0, 0, 1) and -64.
	brush->GetSide(5)->SetPlane(axPlane(0, 0, 0.9999f, -64.00003f));
	// Five sides close nothing.
	axMapBrush *open = new axMapBrush();
	for (int i = 0; i < 5; i++) {
		axMapBrushSide *side = new axMapBrushSide();
		// Sides 0 to 4 are copied and the top is left out, so the planes enclose a space without
		// an upper end.
		side->SetPlane(brush->GetSide(i)->GetPlane());
		side->SetMaterial(AAS_WALL);
		open->AddSide(side);
	}
	world->AddPrimitive(open);
	source.AddEntity(world);
	Load(source);
	// The open brush was added second, hence primitive 1. Dropping it does not stop the loading,
	// and the first brush is still counted.
	EXPECT_EQ(common->printed, "[Brush Load]\nWARNING: brush primitive 1 on entity 0 is degenerate\n     1 brushes\n");
	ASSERT_EQ(list.Num(), 1);
	EXPECT_TRUE(list.Head()->GetSide(5)->plane.Compare(axPlane(0, 0, 1, -64)));
	// A slanted normal stays as it is.
	axMapFile slanted;
	axMapEntity *w2 = NewMapEntity("worldspawn");
	AddBoxBrush(w2, axBounds(axVec3(0, 0, 0), axVec3(64, 64, 64)), AAS_WALL);
	// The normal has length 1, as 0.36 + 0.64 = 1, but lies along no axis. It replaces the +x side
	// and still closes the brush, which reaches x = 100 at y = 0 and about 14.7 at y = 64.
	static_cast<axMapBrush *>(w2->GetPrimitive(0))->GetSide(1)->SetPlane(axPlane(0.6f, 0.8f, 0, -60));
	slanted.AddEntity(w2);
	list.Free();
	Load(slanted);
	ASSERT_EQ(list.Num(), 1);
	EXPECT_TRUE(list.Head()->GetSide(1)->plane.Compare(axPlane(0.6f, 0.8f, 0, -60)));
}

TEST_F(AasBrushLoadTest, PatchesBecomeThinBrushesWhenTheTypeUsesThem) {
	struct patchCase_t {
		const char *name;
		axVec3 middle;
		int brushes;
	};
	// Moving the middle point by (12, 12, 0) keeps all vertices at z = 0, so each of the four
	// cells can stay one quad. Raising it by 24 takes the corners of a cell out of a common plane,
	// so each cell becomes two triangles, 4 x 2 = 8.
	const patchCase_t cases[] = {
		{"flat: four quads", axVec3(12, 12, 0), 4},
		{"bent: up to eight triangles", axVec3(0, 0, 24), 8},
	};
	settings.usePatches = true;
	for (const patchCase_t &c : cases) {
		axMapFile source;
		axMapEntity *world = NewMapEntity("worldspawn");
		world->AddPrimitive(Patch(c.middle));
		source.AddEntity(world);
		Load(source);
		EXPECT_EQ(list.Num(), c.brushes) << c.name;
		for (const axBrush *b = list.Head(); b; b = b->next) {
			EXPECT_EQ(b->flags & BRUSH_FROM_PATCH, BRUSH_FROM_PATCH);
			EXPECT_EQ(b->contents, AREACONTENTS_SOLID);
		}
		list.Free();
	}
	// Every point in one place gives nothing, with the warning.
	axMapFile source;
	axMapEntity *world = NewMapEntity("worldspawn");
	axMapPatch *point = Patch(axVec3(0, 0, 0));
	// With all nine points at (5, 5, 5) no cell has any area. Patches are still switched on here,
	// so the warning comes from the patch really being tried.
	for (int k = 0; k < 9; k++) {
		(*point)[k].xyz.Set(5, 5, 5);
	}
	world->AddPrimitive(point);
	source.AddEntity(world);
	Load(source);
	EXPECT_EQ(list.Num(), 0);
	EXPECT_TRUE(Printed("WARNING: patch primitive 0 on entity 0 is completely degenerate\n")) << common->printed;
	// Without usePatches no patch is looked at, not even for its material.
	settings.usePatches = false;
	axMapFile unseen;
	axMapEntity *w2 = NewMapEntity("worldspawn");
	w2->AddPrimitive(Patch(axVec3(0, 0, 0), "textures/aas/never_looked_up"));
	unseen.AddEntity(w2);
	// The count is taken before loading, so a lookup that added the unknown material would show up
	// as a difference.
	const int materials = declManager->GetNumDecls(DECL_MATERIAL);
	Load(unseen);
	EXPECT_EQ(list.Num(), 0);
	EXPECT_EQ(declManager->GetNumDecls(DECL_MATERIAL), materials);
}

TEST_F(AasBrushLoadTest, SubdivisionsNoTessellationTakesAreRefusedWhereTheMapIsRead) {
	settings.usePatches = true;
	axMapFile source;
	axMapEntity *world = NewMapEntity("worldspawn");
	axMapPatch *huge = Patch(axVec3(12, 12, 0));
	// Apart from these two numbers the patch is the same as the next one, so only the subdivisions
	// can cause the refusal.
	huge->SetHorzSubdivisions(100000);
	huge->SetVertSubdivisions(100000);
	world->AddPrimitive(huge);
	world->AddPrimitive(Patch(axVec3(12, 12, 0)));
	source.AddEntity(world);
	// Load is not used here because it clears the recorded text after parsing, and the refusal is
	// printed during the parse.
	ASSERT_TRUE(source.Write("maps/huge", "map"));
	ASSERT_TRUE(map.Parse("maps/huge.map"));
	EXPECT_TRUE(Printed("patch with 100000 x 100000 subdivisions of 3 x 3 refused\n")) << common->printed;
	axTestBuild build(settings);
	list = build.LoadBrushes(&map, axBrushList());
	// The four quads come from the second patch, which shows that reading goes on after the
	// refused one.
	EXPECT_EQ(list.Num(), 4);
}

} // namespace
