// The map compiler's area groups of the one-room level: inner faces, hulls and texture vectors.
#include "tests/tools/dmap/DmapMapTest.h"

namespace {

// Compiles a one-room level and checks the area groups it ends with, and separately the texture
// vectors of one hand-made triangle. CompileOneRoom writes the map under the same name it hands to
// CompileWorld, so the write has to come first. The tests then walk the group and triangle lists
// left in dmapState.
class DmapSurfacesTest : public axDmapMapTest {
protected:
	// Loads the one-room level and takes the world through every stage up to
	// its area groups.
	void CompileOneRoom() {
		axMapFile map;
		AddOneRoom(map);
		WriteMap(map, "maps/room");
		CompileWorld("maps/room");
	}
	static int CountTris(const triGroup_t *g) { return TriListLength(g->triList); }
};

TEST_F(DmapSurfacesTest, OnlyTheInnerFacesOfTheRoomBecomeGroups) {
	CompileOneRoom();
	EXPECT_NE(common->printed.find("----- ClipSidesByTree -----\n"), std::string::npos);
	EXPECT_NE(common->printed.find("----- PutPrimitivesInAreas -----\n"), std::string::npos);
	const dmapEntity_t &world = dmapState.entities[0];
	ASSERT_EQ(world.numAreas, 1);
	int groups = 0;
	// Summed over the triangles of all groups, so it does not depend on how a face is cut up: the
	// six inner faces make 1048576 square units.
	float area = 0.0f;
	for (const triGroup_t *g = world.areas[0].groups; g != nullptr; g = g->next) {
		groups++;
		EXPECT_GT(dmapState.planes[g->planeNum].Distance(axVec3(0, 0, 128)), 0.0f) << "faces look into the room";
		EXPECT_STREQ(g->material->GetName(), "textures/dmap/wall");
		for (const dmapTri_t *t = g->triList; t != nullptr; t = t->next) {
			area += TriArea(t);
			EXPECT_EQ(t->v[0].normal, dmapState.planes[g->planeNum].Normal());
		}
	}
	EXPECT_EQ(groups, 6);
	// Floor and ceiling 512 x 512, four walls 512 x 256.
	EXPECT_NEAR(area, 2 * 512.0f * 512.0f + 4 * 512.0f * 256.0f, 1.0f);
}

TEST_F(DmapSurfacesTest, WithoutCarvingAHullInOneAreaStaysWhole) {
	// Has to be set before the compile, which builds the groups.
	dmapState.carve = false;
	CompileOneRoom();
	const dmapEntity_t &world = dmapState.entities[0];
	for (const triGroup_t *g = world.areas[0].groups; g != nullptr; g = g->next) {
		// A rectangular face left in one piece is two triangles.
		EXPECT_EQ(CountTris(g), 2);
	}
}

TEST_F(DmapSurfacesTest, TextureVectorsFollowTheTrianglesMapping) {
	dmapTri_t tri{};
	tri.v[0].xyz = axVec3(0, 0, 0);
	tri.v[1].xyz = axVec3(2, 0, 0);
	tri.v[2].xyz = axVec3(0, 4, 0);
	tri.v[0].st = axVec2(0.5f, 0.25f);
	tri.v[1].st = axVec2(1.5f, 0.25f);
	tri.v[2].st = axVec2(0.5f, 1.25f);
	axVec4 tv[2];
	TextureVectorsOfTri(tv, &tri);
	EXPECT_EQ(tv[0].ToVec3(), axVec3(1, 0, 0));
	// The vectors have unit length although s rises only 0.5 per unit of x here; w is minus the s
	// of the corner at the origin.
	EXPECT_FLOAT_EQ(tv[0].w, -0.5f);
	EXPECT_EQ(tv[1].ToVec3(), axVec3(0, 1, 0));
	EXPECT_FLOAT_EQ(tv[1].w, -0.25f);
}

} // namespace
