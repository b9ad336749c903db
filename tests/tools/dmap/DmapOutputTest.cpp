// The map compiler's level file: numbers, shared vertices, areas, portals and nodes.
#include <string>

#include "framework/filesystem/File.h"
#include "lib/core/Exception.h"
#include "lib/core/Heap.h"
#include "renderer/trisurf/TriSurf.h"

#include "tests/tools/dmap/DmapMapTest.h"

namespace {

class DmapOutputTest : public axDmapMapTest {
protected:
	std::string Proc(const char *name) { return files.files[name].bytes; }
	// The search goes on one character after each hit, so overlapping matches count as well.
	static int Count(const std::string &text, const std::string &what) {
		int n = 0;
		for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
			n++;
		}
		return n;
	}
};

TEST_F(DmapOutputTest, NumbersCloseToIntegersAreWrittenAsIntegers) {
	axFile *f = files.OpenFileWrite("numbers.txt");
	// 12.0004, 0.9996 and -3.0002 are at most 0.0004 from an integer and are written as one.
	// 12.002 is too far off and keeps its digits, as the nearest float 12.001999855.
	const float values[5] = {12.0004f, 12.002f, 0.9996f, -3.0002f, 0.25f};
	WriteProcVector(f, 5, values);
	files.CloseFile(f);
	EXPECT_EQ(Proc("numbers.txt"), "( 12 12.001999855 1 -3 0.25 ) ");
}

TEST_F(DmapOutputTest, CornersShareVerticesWithinTheEpsilons) {
	dmapTri_t *a = NewTri();
	a->v[1].xyz = axVec3(8, 0, 0);
	a->v[2].xyz = axVec3(0, 8, 0);
	for (axDrawVert &v : a->v) {
		v.normal = axVec3(0, 0, 1);
	}
	// The copy is changed corner by corner: corner 0 moves by 0.005 and still shares, corner 1
	// tilts its normal by about 3.6 degrees and does not, and corner 2 stays as it is.
	dmapTri_t *b = DuplicateTri(a);
	b->next = nullptr;
	b->v[0].xyz = axVec3(0.005f, 0, 0);
	b->v[1].normal = axVec3(0.0632f, 0, 0.998f);
	a->next = b;
	srfTriangles_t *tri = BuildSharedVertexSurface(a);
	// Three vertices from the first triangle plus one for the tilted corner. The second triangle
	// therefore reads 0, 3, 2.
	EXPECT_EQ(tri->numVerts, 4);
	ASSERT_EQ(tri->numIndexes, 6);
	EXPECT_EQ(tri->indexes[3], 0);
	EXPECT_EQ(tri->indexes[4], 3);
	EXPECT_EQ(tri->indexes[5], 2);
	R_FreeStaticTriSurf(tri);
	DeleteTriList(a);
}

TEST_F(DmapOutputTest, OneRoomIsOneAreaModelWithoutPortalsOrNodes) {
	axMapFile map;
	AddOneRoom(map);
	WriteMap(map, "maps/room");
	CompileWorld("maps/room");
	WriteOutputFile();
	EXPECT_NE(common->printed.find("----- WriteOutputFile -----\nwriting maps/room.proc\n"), std::string::npos);
	const std::string proc = Proc("maps/room.proc");
	// Searching backwards from position 0 can only match at the very start, so this tests what the
	// file begins with. It stops before the vertex count, which is left open.
	EXPECT_EQ(proc.rfind("mapProcFile003\n\nmodel { /* name = */ \"_area0\" /* numSurfaces = */ 1\n\n"
						 "/* surface 0 */ { \"textures/dmap/wall\" /* numVerts = */ ",
						 0),
			  0u)
		<< proc.substr(0, 300);
	EXPECT_EQ(proc.find("interAreaPortals"), std::string::npos);
	EXPECT_EQ(proc.find("nodes"), std::string::npos);
	EXPECT_EQ(proc.find('\r'), std::string::npos);
	// The last two braces close the surface and the model, so nothing follows the only area.
	EXPECT_EQ(proc.substr(proc.size() - 6), "}\n\n}\n\n");
}

TEST_F(DmapOutputTest, ASurfaceLeftWithoutIndexesWritesNoIndexLine) {
	axMapFile map;
	AddOneRoom(map);
	WriteMap(map, "maps/room");
	CompileWorld("maps/room");
	// A triangle collapsed to a point: its one vertex stays, its indexes go.
	dmapArea_t &area = dmapState.entities[0].areas[0];
	ASSERT_NE(area.groups, nullptr);
	triGroup_t *point = static_cast<triGroup_t *>(Mem_AllocZeroed(sizeof(triGroup_t)));
	point->material = area.groups->material;
	// Pointing at itself gives the group a merge mark that no other group has, so it comes out as
	// a surface of its own although it has the room's material.
	point->mergeGroup = point;
	point->triList = NewTri();
	point->triList->material = point->material;
	// All three corners coincide and share one vertex. The triangle would use the same index three
	// times and is dropped.
	for (axDrawVert &v : point->triList->v) {
		v.xyz = axVec3(4, 4, 4);
	}
	point->next = area.groups;
	area.groups = point;
	WriteOutputFile();
	const std::string proc = Proc("maps/room.proc");
	// The vertex line, position (4, 4, 4) and five zeros, is followed directly by the closing
	// brace.
	EXPECT_NE(proc.find("/* numVerts = */ 1 /* numIndexes = */ 0\n( 4 4 4 0 0 0 0 0 ) \n}\n\n"), std::string::npos)
		<< proc.substr(0, 400);
}

TEST_F(DmapOutputTest, TwoRoomsJoinedByAPortalWriteBothAreasThePortalAndTheNodes) {
	axMapFile map;
	AddTwoRooms(map);
	WriteMap(map, "maps/tworooms");
	CompileWorld("maps/tworooms");
	EXPECT_NE(common->printed.find("    1 areaportals\n"), std::string::npos);
	ASSERT_EQ(dmapState.entities[0].numAreas, 2) << common->printed;
	ASSERT_EQ(numInterAreaPortals, 1);
	WriteOutputFile();
	const std::string proc = Proc("maps/tworooms.proc");
	EXPECT_NE(proc.find("model { /* name = */ \"_area0\""), std::string::npos);
	EXPECT_NE(proc.find("model { /* name = */ \"_area1\""), std::string::npos);
	EXPECT_NE(proc.find("interAreaPortals { /* numAreas = */ 2 /* numIAP = */ 1\n\n"
						"/* interAreaPortal format is: numPoints positiveSideArea negativeSideArea ( point) ... */\n"
						"/* iap 0 */ 4 "),
			  std::string::npos)
		<< proc;
	const size_t nodes = proc.find("nodes { /* numNodes = */ ");
	ASSERT_NE(nodes, std::string::npos);
	EXPECT_NE(proc.find("/* node 0 */ ( ", nodes), std::string::npos);
	// Both areas appear as leaves of the merged tree.
	EXPECT_GE(Count(proc.substr(nodes), " -1"), 1);
	// Area 0 is written as child -1 and area 1 as -2.
	EXPECT_GE(Count(proc.substr(nodes), " -2"), 1);
	EXPECT_EQ(proc.find("areaportal\""), std::string::npos) << "the portal material draws nothing";
}

TEST_F(DmapOutputTest, AFullInterAreaPortalTableStopsTheCompile) {
	// A corridor of 1026 rooms, each joined to the next by a portal.
	constexpr int ROOMS = MAX_INTER_AREA_PORTALS + 2;
	constexpr float STEP = 32.0f;
	// 1026 rooms need 1025 portals between them, one more than the table of 1024 holds.
	const float length = ROOMS * STEP;
	axMapFile map;
	axMapEntity *world = NewMapEntity("worldspawn");
	AddBoxRoom(world, axBounds(axVec3(0, 0, 0), axVec3(length, 16, 16)), 8, "textures/dmap/wall");
	for (int i = 1; i < ROOMS; i++) {
		// Each portal brush is 4 units thick, centred on a multiple of 32, and fills the whole 16
		// x 16 cross-section, so neighbouring rooms touch only through it.
		AddBoxBrush(world, axBounds(axVec3(i * STEP - 2, 0, 0), axVec3(i * STEP + 2, 16, 16)),
					"textures/editor/areaportal");
	}
	map.AddEntity(world);
	axMapEntity *start = NewMapEntity("info_player_start");
	// Lies in the middle of the first room. The entity flood needs a start inside the corridor.
	start->epairs.Set("origin", "16 8 8");
	map.AddEntity(start);
	WriteMap(map, "maps/corridor");

	// The stages are run by hand in the order they depend on each other, up to the area flood, so
	// that the exception can only be expected from that one call.
	axStr::Copynz(dmapState.baseName, "maps/corridor", sizeof(dmapState.baseName));
	ASSERT_TRUE(LoadDMapFile("maps/corridor"));
	dmapEntity_t *e = &dmapState.entities[0];
	e->tree = FaceBSP(CollectStructuralFaces(e->primitives));
	MakeTreePortals(e->tree);
	FilterBrushesIntoTree(e);
	ASSERT_TRUE(FloodEntities(e->tree));
	FillOutside(e);
	ClipSidesByTree(e);
	EXPECT_THROW(FloodAreas(e), axException);
	ASSERT_EQ(common->errors.size(), 1u);
	EXPECT_EQ(common->errors[0], "MAX_INTER_AREA_PORTALS");
	// The table is filled to its last slot and no further.
	EXPECT_EQ(numInterAreaPortals, MAX_INTER_AREA_PORTALS);
}

} // namespace
