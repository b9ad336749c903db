// The map compiler's flood: sealed rooms, leaks and entities standing nowhere.
#include <vector>

#include "lib/core/Heap.h"
#include "lib/text/MapEntity.h"
#include "tests/tools/dmap/DmapTest.h"

namespace {

// A world of box brushes and entities standing in it, compiled through the
// tree stages by hand.
class DmapFloodTest : public axDmapTest {
protected:
	// The trees, brushes and primitives are freed through dmapState, so this has to run before the
	// base class tears down. Each primitive's next is read before the primitive itself is freed.
	void TearDown() override {
		for (int i = 0; i < dmapState.numEntities; i++) {
			dmapEntity_t &e = dmapState.entities[i];
			DeleteBspTree(e.tree);
			for (dmapPrimitive_t *p = e.primitives, *next; p != nullptr; p = next) {
				next = p->next;
				DeleteBspBrush(p->brush);
				Mem_Free(p);
			}
		}
		Mem_Free(dmapState.entities);
		for (axMapEntity *e : mapEntities) {
			delete e;
		}
		axDmapTest::TearDown();
	}

	// Call this first and once per test: Wall reads entity 0 and Place indexes mapEntities. Entity
	// 0 serves as the world. The zeroed array gives each entity an empty primitive list and a null
	// tree, which TearDown relies on.
	void Entities(int count) {
		dmapState.numEntities = count;
		dmapState.entities = static_cast<dmapEntity_t *>(Mem_AllocZeroed(count * static_cast<int>(sizeof(dmapEntity_t))));
		for (int i = 0; i < count; i++) {
			mapEntities.push_back(new axMapEntity);
			dmapState.entities[i].mapEntity = mapEntities.back();
		}
	}
	void Wall(const axVec3 &mins, const axVec3 &maxs) {
		dmapPrimitive_t *p = static_cast<dmapPrimitive_t *>(Mem_AllocZeroed(sizeof(dmapPrimitive_t)));
		p->brush = BoxBspBrush(axBounds(mins, maxs));
		p->brush->opaque = true;
		// The brush is its own source, as no splitting has happened yet.
		p->brush->sourceBrush = p->brush;
		dmapEntity_t &world = dmapState.entities[0];
		// Pushed at the head, so the list runs from the last wall added to the first.
		p->next = world.primitives;
		world.primitives = p;
	}
	// The walls of a room around (0 0 0)-(256 256 256), 16 thick; the +x wall
	// only with sealed.
	void Room(bool sealed) {
		// Floor and ceiling span the full -16 to 272, the side walls stand between them from z 0
		// to 256, and the y walls fit between the x walls. The boxes therefore touch without
		// overlapping.
		Wall(axVec3(-16, -16, -16), axVec3(272, 272, 0));
		Wall(axVec3(-16, -16, 256), axVec3(272, 272, 272));
		Wall(axVec3(-16, -16, 0), axVec3(0, 272, 256));
		if (sealed) {
			Wall(axVec3(256, -16, 0), axVec3(272, 272, 256));
		}
		Wall(axVec3(0, -16, 0), axVec3(256, 0, 256));
		Wall(axVec3(0, 256, 0), axVec3(256, 272, 256));
	}
	void Place(int i, const char *classname, const char *origin) {
		mapEntities[i]->epairs.Set("classname", classname);
		mapEntities[i]->epairs.Set("origin", origin);
	}
	// Face BSP, portals and brush filtering of the world; the flood's result.
	bool BuildAndFlood() {
		// The order matters: portals are made from the finished tree, the brushes are filtered
		// into its leaves, and only then can the flood tell solid from open. A false result covers
		// both a leak and a flood that never started; the tests tell them apart by the printed
		// text.
		dmapEntity_t &world = dmapState.entities[0];
		world.tree = FaceBSP(CollectStructuralFaces(world.primitives));
		MakeTreePortals(world.tree);
		FilterBrushesIntoTree(&world);
		return FloodEntities(world.tree);
	}

	std::vector<axMapEntity *> mapEntities;
};

TEST_F(DmapFloodTest, SealedRoomFillsItsOutsideAndIsOneArea) {
	Entities(3);
	Room(true);
	Place(1, "info_player_start", "128 128 64");
	Place(2, "light", "100 100 100");
	ASSERT_TRUE(BuildAndFlood()) << common->printed;
	EXPECT_NE(common->printed.find("    6 total brushes\n"), std::string::npos);
	dmapEntity_t &world = dmapState.entities[0];
	// Zero means the flood never reached the outside node; the leaking room below ends with a
	// count above 1.
	EXPECT_EQ(world.tree->outsideNode.occupied, 0);
	FillOutside(&world);
	EXPECT_NE(common->printed.find("--- FillOutside ---\n"), std::string::npos);
	// The room's interior is one convex box, 256 on a side, so no wall plane cuts it and it stays
	// a single leaf.
	EXPECT_NE(common->printed.find("    1 inside leafs\n"), std::string::npos) << common->printed;
	FloodAreas(&world);
	EXPECT_EQ(world.numAreas, 1);
	EXPECT_NE(common->printed.find("area 0 has 1 leafs\n    1 areas\n"), std::string::npos) << common->printed;
	// With one area there is no second one for a portal to join.
	EXPECT_EQ(numInterAreaPortals, 0);
}

TEST_F(DmapFloodTest, HoleLeaksFromTheFirstEntityOnlyAndTracesIt) {
	Entities(4);
	Room(false);
	Place(1, "info_player_start", "128 128 64");
	Place(2, "light", "100 100 100");
	Place(3, "light", "110 100 100");
	EXPECT_FALSE(BuildAndFlood());
	// Place sets no name key, hence the blank after "Entity name was".
	EXPECT_NE(common->printed.find("Leak on entity # 1\nEntity classname was: info_player_start\nEntity name was: \n"
								   "Entity origin is: 128.000000 128.000000 64.000000\n\n\n"),
			  std::string::npos)
		<< common->printed;
	// The lights stand in the same open room, but once one entity has leaked no other is reported.
	EXPECT_EQ(common->printed.find("Leak on entity # 2"), std::string::npos);
	EXPECT_NE(common->printed.find("entity reached from outside -- no filling\n"), std::string::npos);
	EXPECT_GT(dmapState.entities[0].tree->outsideNode.occupied, 1);
}

TEST_F(DmapFloodTest, OnlyTheWorldOrOnlySolidPlacesMeanNoFilling) {
	// Entity 0 alone: the world is no starting point for a flood, however well the room is sealed.
	Entities(1);
	Room(true);
	EXPECT_FALSE(BuildAndFlood());
	EXPECT_NE(common->printed.find("    0 flooded leafs\nno entities in open -- no filling\n"), std::string::npos);
}

TEST_F(DmapFloodTest, EntitiesInsideWallsOrSwitchedOnLaterStandNowhere) {
	Entities(4);
	Room(true);
	// x = -8 lies inside the wall from -16 to 0, so this player start is in solid.
	Place(1, "info_player_start", "-8 128 128");
	Place(2, "light", "128 128 128");
	mapEntities[2]->epairs.Set("light_start", "1");
	Place(3, "info_player_start", "128 128 128");
	// Entities 2 and 3 stand at the centre of the open room, so only their extra keys keep them
	// from starting a flood.
	mapEntities[3]->epairs.Set("noFlood", "");
	EXPECT_FALSE(BuildAndFlood());
	EXPECT_NE(common->printed.find("    0 flooded leafs\nno entities in open -- no filling\n"), std::string::npos)
		<< common->printed;
}

} // namespace
