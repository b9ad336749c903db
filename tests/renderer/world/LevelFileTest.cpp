// The level file reader: areas, portals, trees, reloads, shadow models and refused files.
#include <string>
#include <vector>

#include "lib/geometry/Winding.h"
#include "framework/services/ModelManager.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/world/RenderEntityLocal.h"
#include "tests/renderer/world/WorldTest.h"

using LevelFileTest = WorldTest;

TEST_F(LevelFileTest, TwoRoomsLoadAsAreasPortalsAndTree) {
	ASSERT_EQ("", Load("two", TwoRoomProc()));
	EXPECT_EQ(2, world->NumAreas());
	EXPECT_EQ(1, world->NumPortals());
	EXPECT_EQ(0, world->PointInArea(axVec3(-100, 0, 64)));
	EXPECT_EQ(1, world->PointInArea(axVec3(100, 0, 64)));
	EXPECT_STREQ("maps/two.map", world->mapName.Text());
	EXPECT_EQ(1, world->mapTimestamp);

	// The area models are registered and their entities take handles 0 and 1,
	// each linked into its own area only.
	ASSERT_EQ(2, world->worldModels.Num());
	EXPECT_EQ(world->worldModels[0], renderModelManager->CheckModel("_area0"));
	EXPECT_TRUE(world->worldModels[1]->IsStaticWorldModel());
	for (int i = 0; i < 2; i++) {
		axRenderEntityLocal *def = world->entityDefs[i];
		ASSERT_NE(nullptr, def);
		EXPECT_EQ(world->worldModels[i], def->parms.hModel);
		ASSERT_NE(nullptr, def->entityRefs);
		EXPECT_EQ(nullptr, def->entityRefs->ownerNext);
		EXPECT_EQ(&world->areas[i], def->entityRefs->area);
		EXPECT_EQ(1.0f, def->parms.shaderParms[3]);
		EXPECT_EQ(1.0f, def->modelMatrix[15]);
		EXPECT_FALSE(world->CheckAreaForFlaggedEntity(i));
	}
	EXPECT_EQ(-128.0f, world->entityDefs[0]->referenceBounds[0].x);

	// Both sides of the portal: reversed windings, opposite planes.
	const areaExitPortal_t out = world->GetPortal(0, 0);
	const areaExitPortal_t back = world->GetPortal(1, 0);
	EXPECT_EQ(1, out.areas[1]);
	EXPECT_EQ(0, back.areas[1]);
	EXPECT_EQ(1, out.portalHandle);
	ASSERT_EQ(4, out.w->GetNumPoints());
	ASSERT_EQ(4, back.w->GetNumPoints());
	for (int i = 0; i < 4; i++) {
		EXPECT_EQ((*out.w)[i].ToVec3(), (*back.w)[3 - i].ToVec3());
	}
	const areaPortal_t *p0 = world->portalPairs[0].sides[0];
	const areaPortal_t *p1 = world->portalPairs[0].sides[1];
	EXPECT_EQ(p0->plane.Normal(), -p1->plane.Normal());
	EXPECT_EQ(&world->portalPairs[0], p0->pair);
}

TEST_F(LevelFileTest, AnUnchangedFileIsRetainedAndATouchedOneReloaded) {
	ASSERT_EQ("", Load("two", TwoRoomProc(), 5));
	axRenderModel *const model = world->worldModels[0];
	common->Clear();
	ASSERT_EQ("", Load("two", TwoRoomProc(), 5));
	EXPECT_TRUE(Printed("axRenderWorldLocal::InitFromMap: retaining existing map\n"));
	EXPECT_EQ(model, world->worldModels[0]);
	EXPECT_EQ(2, world->entityDefs.Num());
	EXPECT_NE(nullptr, world->entityDefs[1]->entityRefs);

	common->Clear();
	ASSERT_EQ("", Load("two", TwoRoomProc(), 6));
	EXPECT_TRUE(Printed("axRenderWorldLocal::InitFromMap: timestamp has changed, reloading.\n"));
	EXPECT_EQ(2, world->worldModels.Num());
	EXPECT_EQ(2, world->NumAreas());
}

TEST_F(LevelFileTest, HeadersNamesAndMissingFiles) {
	// Only the header: the empty world, whose area 0 has no model.
	EXPECT_NE(std::string::npos,
		Load("header", ProcFile("")).find("axRenderWorldLocal::InitFromMap: bad area model lookup"));
	EXPECT_EQ(1, world->NumAreas());
	EXPECT_EQ(0, world->PointInArea(axVec3(1e6f, -5, 3)));
	EXPECT_STREQ("", world->mapName.Text());

	ASSERT_EQ("", Load("caps", "MAPPROCFILE003\n" + AreaModel(0, 0)));
	EXPECT_EQ(1, world->NumAreas());

	common->Clear();
	ASSERT_EQ("", Load("badid", "mapProcFile002\n"));
	EXPECT_TRUE(Printed("axRenderWorldLocal::InitFromMap: bad id 'mapProcFile002' instead of 'mapProcFile003'\n"));
	EXPECT_EQ(0, world->NumAreas());
	EXPECT_FALSE(world->InitFromMap("maps/badid.map"));
	EXPECT_FALSE(Printed("retaining"));

	common->Clear();
	ASSERT_EQ("", Load("nothing", ""));
	EXPECT_TRUE(Printed("bad id '' instead of 'mapProcFile003'"));

	common->Clear();
	EXPECT_FALSE(world->InitFromMap("maps/absent.map"));
	EXPECT_TRUE(Printed("axRenderWorldLocal::InitFromMap: maps/absent.proc not found\n"));
	EXPECT_EQ(1, world->NumAreas());

	EXPECT_TRUE(world->InitFromMap(""));
	EXPECT_EQ(1, world->NumAreas());
	EXPECT_EQ(1, world->numAreaNodes);
	EXPECT_STREQ("", world->mapName.Text());
}

// The compiler writes a tree that is a single leaf as a count of 0 and the
// leaf's line.
TEST_F(LevelFileTest, ALeafTreeLoadsAsOneArea) {
	ASSERT_EQ("", Load("leaf", ProcFile(AreaModel(0, 0) +
										"interAreaPortals { 1 0 }\n"
										"nodes { /* numNodes = */ 0\n/* node 0 */ ( 0 0 0 0 ) -1 -1\n}\n")));
	EXPECT_EQ(1, world->NumAreas());
	EXPECT_EQ(0, world->PointInArea(axVec3(-50, 20, 9)));
	EXPECT_EQ(0, world->PointInArea(axVec3(50, 20, 9)));
}

TEST_F(LevelFileTest, ShadowModelsKeepTheirCountsAndBounds) {
	ASSERT_EQ("", Load("shadow", ProcFile(AreaModel(0, 0) +
										  "shadowModel { \"_prelight_light_1\"\n"
										  "4 3 3 6 7\n( 0 0 0 ) ( 10 0 0 ) ( 0 10 0 ) ( 0 0 -10 )\n"
										  "0 1 2 0 2 3\n}\n")));
	ASSERT_EQ(2, world->worldModels.Num());
	const axRenderModel *model = renderModelManager->CheckModel("_prelight_light_1");
	ASSERT_EQ(world->worldModels[1], model);
	const srfTriangles_t *tri = model->Surface(0)->geometry;
	EXPECT_EQ(4, tri->numVerts);
	EXPECT_EQ(3, tri->numShadowIndexesNoCaps);
	EXPECT_EQ(3, tri->numShadowIndexesNoFrontCaps);
	EXPECT_EQ(6, tri->numIndexes);
	EXPECT_EQ(7, tri->shadowCapPlaneBits);
	EXPECT_EQ(axVec4(10, 0, 0, 1), tri->shadowVertexes[1]);
	EXPECT_EQ(axVec3(0, 0, -10), tri->bounds[0]);
	EXPECT_EQ(axVec3(10, 10, 0), tri->bounds[1]);
}

TEST_F(LevelFileTest, CommonChildrenAreas) {
	// Node 0 splits x: node 1 (areas 3 and a solid leaf) in front, node 2
	// (areas 3 and 4) behind; node 3 holds two solid leaves.
	std::string models;
	for (int i = 0; i < 5; i++) {
		models += AreaModel(i, static_cast<float>(i));
	}
	ASSERT_EQ("", Load("common", ProcFile(models + "interAreaPortals { 5 0 }\n"
											"nodes { 4\n( 1 0 0 0 ) 1 2\n( 0 1 0 0 ) -4 0\n"
											"( 0 1 0 0 ) -4 3\n( 0 0 1 0 ) 0 0\n}\n")));
	EXPECT_EQ(3, world->nodes[1].commonChildrenArea);
	EXPECT_EQ(-1, world->nodes[3].commonChildrenArea);
	EXPECT_EQ(3, world->nodes[2].commonChildrenArea);
	EXPECT_EQ(3, world->nodes[0].commonChildrenArea);
	EXPECT_EQ(-1, world->PointInArea(axVec3(1, -1, 1)));
	EXPECT_EQ(3, world->PointInArea(axVec3(1, 1, 1)));
}

namespace {

struct badFile_t {
	const char *name;
	std::string text;
	const char *error;
};

std::string Replaced(std::string text, const std::string &from, const std::string &to) {
	const size_t at = text.find(from);
	EXPECT_NE(std::string::npos, at) << from;
	return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The good level with a chain of nodes of the depth.
std::string DeepTree(const std::string &good, int depth) {
	std::string nodes = "nodes { " + std::to_string(depth + 1) + "\n";
	for (int i = 0; i < depth; i++) {
		nodes += "( 1 0 0 " + std::to_string(-i) + " ) " + std::to_string(i + 1) + " -1\n";
	}
	nodes += "( 1 0 0 0 ) -2 -1\n}\n";
	return good.substr(0, good.find("nodes {")) + nodes;
}

} // namespace

// Every count, index, area and child of the file is checked: a bad one is
// an Error naming the file and line, and leaves the empty world without a
// name, so that the same file is read again instead of retained.
TEST_F(LevelFileTest, ForgedAndTruncatedFilesAreRefused) {
	const std::string good = TwoRoomProc();
	const badFile_t cases[] = {
		{"lowercase", Replaced(good, "model {", "Model {"), "InitFromMap: bad token \"Model\""},
		{"surfaces", Replaced(good, "numSurfaces = */ 1", "numSurfaces = */ -1"), "R_ParseModel: bad numSurfaces"},
		{"verts", Replaced(good, "numVerts = */ 3", "numVerts = */ 2000000000"), "R_ParseModel: bad numVerts"},
		{"negverts", Replaced(good, "numVerts = */ 3", "numVerts = */ -3"), "R_ParseModel: bad numVerts"},
		{"indexes", Replaced(good, "numIndexes = */ 3", "numIndexes = */ 99999999"), "R_ParseModel: bad numIndexes"},
		{"index", Replaced(good, "0 1 2\n", "0 1 3\n"), "R_ParseModel: index 3 not below 3"},
		{"negindex", Replaced(good, "0 1 2\n", "0 -1 2\n"), "R_ParseModel: index -1 not below 3"},
		{"areas", Replaced(good, "numAreas = */ 2", "numAreas = */ -2"), "bad numPortalAreas"},
		{"portals", Replaced(good, "numIAP = */ 1", "numIAP = */ 1000000"), "bad numInterAreaPortals"},
		{"portalarea", Replaced(good, "4 1 0 (", "4 1 2 ("), "R_ParseInterAreaPortals: area 2 not below 2"},
		{"points", Replaced(good, "4 1 0 (", "2 1 0 ("), "R_ParseInterAreaPortals: bad numPoints"},
		{"nodes", Replaced(good, "numNodes = */ 1", "numNodes = */ -1"), "R_ParseNodes: bad numAreaNodes"},
		{"loop", Replaced(good, "0 ) -2 -1", "0 ) 0 1"), "R_ParseNodes: node 0 has the bad child 1"},
		{"treearea", Replaced(good, "0 ) -2 -1", "0 ) -3 -1"), "node 0 names area 2 of 2"},
		{"twice", good + "nodes { 1 ( 1 0 0 0 ) -1 -1 }\n", "R_ParseNodes: a second node block"},
		{"shared", Replaced(good, "numNodes = */ 1\n", "numNodes = */ 2\n( 0 1 0 0 ) 1 1\n"),
			"R_ParseNodes: node 0 has the bad child 1"},
		{"orphan", Replaced(good, "numNodes = */ 1\n", "numNodes = */ 3\n( 0 1 0 0 ) -1 -2\n( 0 1 0 0 ) 2 -1\n"),
			"R_ParseNodes: node 2 lies outside the tree"},
		{"deep", DeepTree(good, 1100), "deeper than 1024"},
		{"caps", ProcFile(AreaModel(0, 0) + "shadowModel { \"s\" 3 3 0 3 0 ( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) 0 1 2 }"),
			"noCaps 3, noFrontCaps 0 and numIndexes 3 out of order"},
		{"frontcaps", ProcFile(AreaModel(0, 0) + "shadowModel { \"s\" 3 0 6 3 0 ( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) 0 1 2 }"),
			"out of order"},
		{"shadowindex",
			ProcFile(AreaModel(0, 0) + "shadowModel { \"s\" 3 0 0 3 0 ( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) 0 1 5 }"),
			"R_ParseShadowModel: index 5 not below 3"},
		{"number", Replaced(good, "( 0 -32 128 )", "( 0 x 128 )"), "file maps/number.proc, line"},
	};
	for (const badFile_t &c : cases) {
		const std::string error = Load(c.name, c.text);
		EXPECT_NE(std::string::npos, error.find(c.error)) << c.name << ": " << error;
		EXPECT_EQ(1, world->NumAreas()) << c.name;
		EXPECT_EQ(0, world->worldModels.Num()) << c.name;
		EXPECT_STREQ("", world->mapName.Text()) << c.name;
		EXPECT_EQ(-1, world->mapTimestamp) << c.name;
	}

	// Cuts of the good file: inside the header a bad id, inside a block an
	// Error with the file and line; a cut between blocks reads as a level of
	// fewer blocks.
	const size_t idLength = std::string("mapProcFile003").size();
	int lexerErrors = 0;
	int cuts = 0;
	for (size_t cut = 0; cut + 3 < good.size(); cut += 7, cuts++) {
		common->Clear();
		const std::string error = Load("cut", good.substr(0, cut), static_cast<int32_t>(cut) + 1);
		if (cut < idLength) {
			EXPECT_TRUE(error.empty()) << cut;
			EXPECT_TRUE(Printed("bad id")) << cut;
		} else if (error.find("file maps/cut.proc, line ") != std::string::npos) {
			lexerErrors++;
		} else if (!error.empty()) {
			EXPECT_NE(std::string::npos, error.find("bad area model lookup")) << cut << ": " << error;
		}
		// A read after the refusal reads the file again.
		EXPECT_FALSE(Printed("retaining")) << cut;
	}
	EXPECT_GT(lexerErrors, cuts * 3 / 4);
	EXPECT_EQ("", Load("cut", good));
	EXPECT_EQ(2, world->NumAreas());
	// Areas without a tree load; no point lies in them.
	const std::string treeless = good.substr(0, good.find("nodes {"));
	EXPECT_EQ("", Load("treeless", treeless));
	EXPECT_EQ(2, world->NumAreas());
	EXPECT_EQ(-1, world->PointInArea(axVec3(-100, 0, 64)));
	// A deep tree that stays within the limit loads, and its areas answer.
	EXPECT_EQ("", Load("deep", DeepTree(good, 1000)));
	EXPECT_EQ(1, world->PointInArea(axVec3(1500, 0, 0)));
	EXPECT_EQ(0, world->PointInArea(axVec3(500, 0, 0)));
}
