// Building collision models from maps: brushes, patches, edges and the tree.
#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <string>
#include <vector>

#include "lib/text/MapEntity.h"
#include "renderer/material/Material.h"
#include "tests/collision/CollisionTest.h"

namespace {

// Adds nothing to axCollisionTest but a name for the group. The tests put together a small map,
// have LoadMap write, parse and build it, and then read counts, bounds and edges straight from the
// manager's models, or from the cm file it wrote. Handles follow the order of the entities that
// have geometry.
class CollisionModelBuild : public axCollisionTest {};

// Walks the tree parent first, then both children in order, so two strings match only if the
// splits match node by node. A planeType of -1 marks a leaf, whose children are not touched. What
// is filed at the nodes is left out.
std::string TreeShape(const cmNode_t *node) {
	std::string shape = " (" + std::to_string(node->planeType) + " " + std::to_string(node->planeDist) + ")";
	if (node->planeType != -1) {
		shape += TreeShape(node->children[0]) + TreeShape(node->children[1]);
	}
	return shape;
}

// Everything a "cm" file stores of a model, plus what reading recomputes.
std::string Dump(const cmModel_t *model) {
	std::string out = std::string(model->name.Text()) + "\n";
	// Shared by all the lines below, each appended to out before the next is formatted. snprintf
	// cuts a line that is too long.
	char line[256];
	// Vertices and edges are dumped in their stored order, because edges refer to vertices by
	// number and polygons to edges: another order would be another model.
	for (int i = 0; i < model->numVertices; i++) {
		const axVec3 &p = model->vertices[i].p;
		std::snprintf(line, sizeof(line), "v %g %g %g\n", p.x, p.y, p.z);
		out += line;
	}
	// Starts at 0, so the placeholder edge is compared as well.
	for (int i = 0; i < model->numEdges; i++) {
		const cmEdge_t &e = model->edges[i];
		std::snprintf(line, sizeof(line), "e %d %d %d %d %g %g %g\n", e.vertexNum[0], e.vertexNum[1], e.internal,
					  e.numUsers, e.normal.x, e.normal.y, e.normal.z);
		out += line;
	}
	// Reading files every polygon from the root, so lists come back in
	// another order: polygons compare as a set.
	std::vector<std::string> polygons;
	for (int i = 0; i < model->polygonsByNumber.Num(); i++) {
		const cmPolygon_t *p = model->polygonsByNumber[i];
		std::snprintf(line, sizeof(line), "p %s %g %g %g %g (%g %g %g) (%g %g %g) :", p->material->GetName(),
					  p->plane.a, p->plane.b, p->plane.c, p->plane.d, p->bounds[0].x, p->bounds[0].y,
					  p->bounds[0].z, p->bounds[1].x, p->bounds[1].y, p->bounds[1].z);
		std::string polygon = line;
		for (int j = 0; j < p->numEdges; j++) {
			// The sign is kept, so a polygon wound the other way does not compare equal.
			polygon += " " + std::to_string(p->edges[j]);
		}
		polygons.push_back(polygon + "\n");
	}
	std::sort(polygons.begin(), polygons.end());
	for (const std::string &polygon : polygons) {
		out += polygon;
	}
	out += "tree" + TreeShape(model->node) + "\n";
	// Reading files the finished polygons afresh, so the reference counts
	// (which the file does not store) may differ.
	std::snprintf(line, sizeof(line), "counts %d %d %d %d %x\n", model->numPolygons, model->polygonMemory,
				  model->numBrushes, model->brushMemory, model->contents);
	out += line;
	std::snprintf(line, sizeof(line), "bounds %g %g %g %g %g %g\n", model->bounds[0].x, model->bounds[0].y,
				  model->bounds[0].z, model->bounds[1].x, model->bounds[1].y, model->bounds[1].z);
	return out + line;
}

// Splits at newlines and drops anything after the last one. Duplicates stay, so two texts are
// equal only if each line occurs equally often in both.
std::vector<std::string> SortedLines(const std::string &text) {
	std::vector<std::string> lines;
	size_t start = 0;
	for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
		lines.push_back(text.substr(start, end - start));
	}
	std::sort(lines.begin(), lines.end());
	return lines;
}

TEST_F(CollisionModelBuild, LoneCubeBrushOfAnEntityHasEightVerticesTwelveEdgesAndSixQuads) {
	axMapFile source;
	AddBoxRoomMap(source);
	LoadMap(source);
	ASSERT_EQ(3, cm.NumModels());
	EXPECT_STREQ("worldMap", cm.GetModelName(0));
	EXPECT_STREQ("pillar", cm.GetModelName(1));
	EXPECT_STREQ("cube", cm.GetModelName(2));
	const cmModel_t *cube = cm.models[2];
	EXPECT_EQ(8, cube->numVertices);
	// Twelve edges and the unused number 0.
	EXPECT_EQ(13, cube->numEdges);
	EXPECT_EQ(6, cube->numPolygons);
	EXPECT_EQ(1, cube->numBrushes);
	for (int i = 0; i < cube->polygonsByNumber.Num(); i++) {
		EXPECT_EQ(4, cube->polygonsByNumber[i]->numEdges);
	}
	axBounds bounds;
	ASSERT_TRUE(cm.GetModelBounds(2, bounds));
	EXPECT_EQ(axVec3(100.0f, 100.0f, 0.0f), bounds[0]);
	EXPECT_EQ(axVec3(132.0f, 132.0f, 32.0f), bounds[1]);
	int contents = 0;
	ASSERT_TRUE(cm.GetModelContents(2, contents));
	// Contents 1 is the solid bit.
	EXPECT_EQ(1, contents);
	// Every edge but the placeholder is used, by exactly two faces of a cube.
	for (int i = 1; i < cube->numEdges; i++) {
		// Six quads have 24 sides, and 24 / 12 gives two users for each edge.
		EXPECT_EQ(2, cube->edges[i].numUsers);
	}
}

// Two flat patches in one entity differ in height and subdivision count. Only the one asking for
// 100000 is dropped, with a line saying where it stands, and the entity still gets its model.
TEST_F(CollisionModelBuild, APatchSubdividedBeyondAnyTessellationIsRefusedAndTheRestBuilt) {
	axMapFile source;
	AddBoxRoomMap(source, false);
	axMapEntity *floor = NewMapEntity("func_static", "patches");
	AddFlatPatch(floor, axVec3(0, 0, 16), 64, "textures/wall", 100000);
	AddFlatPatch(floor, axVec3(0, 0, 32), 64, "textures/wall", 2);
	source.AddEntity(floor);
	LoadMap(source);
	const std::string &text = files.files["maps/room.map"].bytes;
	// The refused patch was added first, so the first patchDef3 is its own. Lines count from 1,
	// hence one more than the newlines before it.
	const std::string line = std::to_string(1 + std::count(text.begin(), text.begin() + text.find("patchDef3"), '\n'));
	EXPECT_NE(std::string::npos, common->printed.find("file maps/room.map, line " + line +
													  ": patch with 100000 x 100000 subdivisions of 3 x 3 refused\n"))
		<< common->printed;
	// World, pillar and patches; the room was made without its cube.
	ASSERT_EQ(3, cm.NumModels());
	EXPECT_STREQ("patches", cm.GetModelName(2));
	// The other patch's triangles, merged into one square.
	ASSERT_EQ(1, cm.models[2]->numPolygons);
	// The height of 32 shows that the surviving polygon comes from the second patch, as the
	// refused one lay at 16.
	EXPECT_EQ(axBounds(axVec3(0, 0, 32), axVec3(64, 64, 32)), cm.models[2]->polygonsByNumber[0]->bounds);
}

TEST_F(CollisionModelBuild, AccessorsRefuseInvalidHandlesAndNumbers) {
	axMapFile source;
	AddBoxRoomMap(source);
	LoadMap(source);
	axBounds bounds;
	common->printed.clear();
	// The slot for trace models counts as an invalid handle here, although queries accept it.
	EXPECT_FALSE(cm.GetModelBounds(CM_TRM_SLOT, bounds));
	EXPECT_EQ("axCollisionModelManagerLocal::GetModelBounds: invalid model handle\n", common->printed);
	common->printed.clear();
	// A bad handle gives an empty string, never null, so callers may print the result as it is.
	EXPECT_STREQ("", cm.GetModelName(-1));
	EXPECT_EQ("axCollisionModelManagerLocal::GetModelName: invalid model handle\n", common->printed);
	const cmModel_t *cube = cm.models[2];
	axVec3 v;
	common->printed.clear();
	// The count itself is the first number out of range, and the last vertex is still answered
	// below.
	EXPECT_FALSE(cm.GetModelVertex(2, cube->numVertices, v));
	EXPECT_EQ("axCollisionModelManagerLocal::GetModelVertex: invalid vertex number\n", common->printed);
	EXPECT_TRUE(cm.GetModelVertex(2, cube->numVertices - 1, v));
	axVec3 s1, e1, s2, e2;
	ASSERT_TRUE(cm.GetModelEdge(2, 3, s1, e1));
	// The sign of an edge number is ignored here: both ends come back in the same order, not
	// swapped.
	ASSERT_TRUE(cm.GetModelEdge(2, -3, s2, e2));
	EXPECT_EQ(s1, s2);
	EXPECT_EQ(e1, e2);
	axFixedWinding w;
	ASSERT_TRUE(cm.GetModelPolygon(2, 0, w));
	EXPECT_EQ(4, w.GetNumPoints());
	// The cube's polygons are 0 to 5.
	EXPECT_FALSE(cm.GetModelPolygon(2, 6, w));
	EXPECT_FALSE(cm.GetModelPolygon(2, -1, w));
}

// Builds the room, dumps its models, frees it and loads it again from the cm file that the first
// load wrote. The dumps must match, and so must a second file written from the models that were
// read.
TEST_F(CollisionModelBuild, BuiltModelsWrittenAndReadBackCompareEqual) {
	axMapFile source;
	AddBoxRoomMap(source);
	LoadMap(source);
	ASSERT_TRUE(HasFile("maps/room.cm"));
	// Copied before the models are freed and loaded again, to be compared at the end.
	const std::string written = files.files["maps/room.cm"].bytes;
	std::string built[3];
	int builtNodes[3];
	for (int i = 0; i < 3; i++) {
		// Dumped as text because FreeMap deletes the models these pointers lead to.
		built[i] = Dump(cm.models[i]);
		builtNodes[i] = cm.models[i]->numNodes;
	}
	// An unchanged map stays loaded: free it to read the file.
	cm.FreeMap();
	common->printed.clear();
	cm.LoadMap(&map);
	// Building a map writes its file, so the missing message shows that the models were read from
	// it.
	EXPECT_EQ(std::string::npos, common->printed.find("writing"));
	ASSERT_EQ(3, cm.NumModels());
	for (int i = 0; i < 3; i++) {
		EXPECT_EQ(built[i], Dump(cm.models[i])) << i;
		// Reading counts one node more than building, though the dumps show the same tree.
		EXPECT_EQ(builtNodes[i] + 1, cm.models[i]->numNodes) << i;
	}
	// Written again the file holds the same lines.
	cm.WriteCollisionModelsToFile("maps/again", 0, cm.NumModels(), map.GetGeometryCRC());
	// The polygons come back in another order, so the lines are compared sorted.
	EXPECT_EQ(SortedLines(written), SortedLines(files.files["maps/again.cm"].bytes));
}

TEST_F(CollisionModelBuild, LoadingTheSameMapKeepsItsModelsAndAChangedOneRebuilds) {
	axMapFile source;
	AddBoxRoomMap(source);
	LoadMap(source);
	// The address is kept to show below that the model is the same object and not an equal one
	// built anew.
	cmModel_t *world = cm.models[0];
	cvarSystem->SetCVarString("developer", "1");
	common->devPrinted.clear();
	cm.LoadMap(&map);
	EXPECT_NE(std::string::npos, common->devPrinted.find("Using loaded version\n"));
	EXPECT_EQ(world, cm.models[0]);
	// Only the time changes, not the text. Parsing again gives the map object the new time, and
	// LoadMap then treats it as modified.
	files.files["maps/room.map"].timestamp += 10;
	ASSERT_TRUE(map.Parse("maps/room.map"));
	common->devPrinted.clear();
	cm.LoadMap(&map);
	EXPECT_NE(std::string::npos, common->devPrinted.find("Reloading modified map\n"));
	// Three and not six: the old models are freed before the new ones are built.
	EXPECT_EQ(3, cm.NumModels());
}

TEST_F(CollisionModelBuild, StatisticsPrintTwelveLinesAndInvalidHandlesTheirMessages) {
	axMapFile source;
	AddBoxRoomMap(source);
	LoadMap(source);
	common->printed.clear();
	// Handle -1 stands for all the models together, so it is no error here, unlike in
	// GetModelName.
	cm.ModelInfo(-1);
	int lines = 0;
	for (char c : common->printed) {
		// The comparison adds 1 for each newline.
		lines += c == '\n';
	}
	EXPECT_EQ(12, lines);
	common->printed.clear();
	cm.ModelInfo(2049);
	EXPECT_EQ("axCollisionModelManagerLocal::ModelInfo: invalid model handle\n", common->printed);
	common->printed.clear();
	cm.ListModels();
	EXPECT_NE(std::string::npos, common->printed.find("   2: "));
	EXPECT_NE(std::string::npos, common->printed.find("KB in 3 models\n"));
}

// With neither entities nor a cm file there is nothing to build, and the closing statistics are
// left out as well.
TEST_F(CollisionModelBuild, AMapWithoutEntitiesAndFileHasNoModelsAndPrintsNoStatistics) {
	axMapFile source;
	LoadMap(source, "maps/empty");
	EXPECT_EQ(0, cm.NumModels());
	EXPECT_EQ(std::string::npos, common->printed.find("collision data"));
}

TEST_F(CollisionModelBuild, AWallBrushInsideAnotherOfTheSameContentsLosesItsCoveredFaces) {
	axMapFile source;
	axMapEntity *entity = NewMapEntity("func_static", "pair");
	AddBoxBrush(entity, axBounds(axVec3(0.0f, 0.0f, 0.0f), axVec3(128.0f, 64.0f, 64.0f)), "textures/wall");
	// The boxes do not overlap: they meet in the plane x = 128, where each covers the other's face
	// completely.
	AddBoxBrush(entity, axBounds(axVec3(128.0f, 0.0f, 0.0f), axVec3(256.0f, 64.0f, 64.0f)), "textures/wall");
	source.AddEntity(NewMapEntity("worldspawn"));
	source.AddEntity(entity);
	LoadMap(source, "maps/pair");
	// The worldspawn has no brushes and so gets no model, which leaves the pair at handle 0.
	ASSERT_EQ(1, cm.NumModels());
	const cmModel_t *model = cm.models[0];
	// The touching faces are chopped away and the coplanar sides merge into
	// one box of six faces; the vertices of the seam stay, named by the
	// edges the merges left unused.
	EXPECT_EQ(2, model->numRemovedPolys);
	// Twelve faces less the two covered ones leave ten, and four merges of a side with its
	// neighbour leave six.
	EXPECT_EQ(6, model->numPolygons);
	EXPECT_EQ(4, model->numMergedPolys);
	// Two boxes have 16 corners, and the four on the seam are shared.
	EXPECT_EQ(12, model->numVertices);
	EXPECT_EQ(13, model->numEdges);
	for (int i = 1; i < model->numEdges; i++) {
		EXPECT_EQ(2, model->edges[i].numUsers);
	}
}

}

namespace {

// For tests of single steps of the build, some of which call the manager's build functions
// directly.
class CollisionModelParts : public axCollisionTest {};

TEST_F(CollisionModelParts, FiveBrushesInARowAreFiledUnderSplitsOnX) {
	axMapFile source;
	source.AddEntity(NewMapEntity("worldspawn"));
	axMapEntity *row = NewMapEntity("func_static", "row");
	for (int i = 0; i < 5; i++) {
		// The boxes fill x from 0 to 640 without gaps, each 128 wide.
		AddBoxBrush(row, axBounds(axVec3(i * 128.0f, 0, 0), axVec3((i + 1) * 128.0f, 64, 64)), "textures/wall");
	}
	source.AddEntity(row);
	LoadMap(source, "maps/row");
	ASSERT_EQ(1, cm.NumModels());
	const cmModel_t *model = cm.models[0];
	// Plane type 0 is the x axis, the only one along which the boxes can be told apart.
	ASSERT_EQ(0, model->node->planeType);
	// A remainder of 0 puts the split on a face between two boxes, for example at 256.
	EXPECT_EQ(0.0f, std::fmod(model->node->planeDist, 128.0f));
	EXPECT_GT(model->numNodes, 0);
	// No brush straddles a split at a brush face.
	EXPECT_EQ(5, model->numBrushRefs);
}

TEST_F(CollisionModelParts, VerticesSnapToNearIntegersAndEdgesAreSharedOnlyOppositely) {
	axMapFile source;
	// The map is empty, so the manager is set up while the hand-made model below is the only one.
	LoadMap(source, "maps/none");
	// Vertices and edges are looked up in hashes that live in the build state, so the calls below
	// must stay between this and EndBuildState.
	cm.BeginBuildState();
	cmModel_t *model = axCollisionModelManagerLocal::NewModel();
	// Room for one of each, so the later additions have to grow both arrays.
	model->maxVertices = model->maxEdges = 1;
	model->vertices = static_cast<cmVertex_t *>(std::calloc(1, sizeof(cmVertex_t)));
	model->edges = static_cast<cmEdge_t *>(std::calloc(1, sizeof(cmEdge_t)));
	// The bounds must enclose every vertex added below.
	cm.ResetVertexEdgeHash(axBounds(axVec3(-256, -256, -256), axVec3(256, 256, 256)));
	int v;
	EXPECT_FALSE(cm.FindOrAddVertex(model, axVec3(0.005f, 10.02f, 3.0f), &v));
	// 0.005 is near enough to 0 to snap, while 10.02 is too far from 10 and stays.
	EXPECT_EQ(axVec3(0.0f, 10.02f, 3.0f), model->vertices[v].p);
	int again;
	// True means found, not added. The point is off by 0.05, 0.02 and 0.05, which still counts as
	// the same vertex.
	EXPECT_TRUE(cm.FindOrAddVertex(model, axVec3(0.05f, 10.0f, 3.05f), &again));
	EXPECT_EQ(v, again);
	const axVec3 a(64, 0, 0), b(64, 64, 0);
	int e1, e2, e3;
	EXPECT_FALSE(cm.FindOrAddEdge(model, a, b, &e1, -1));
	EXPECT_TRUE(cm.FindOrAddEdge(model, b, a, &e2, -1));
	// The edge from b to a is the first one run backwards, so it gets the same number negated and
	// counts as a second user.
	EXPECT_EQ(-e1, e2);
	EXPECT_EQ(2, model->edges[e1].numUsers);
	// Asked for again in its first direction, the edge is not shared but added anew.
	EXPECT_FALSE(cm.FindOrAddEdge(model, a, b, &e3, -1));
	EXPECT_NE(e1, e3);
	int degenerate;
	// Both ends fall on one vertex, so there is no edge: the result is number 0, reported as
	// found.
	EXPECT_TRUE(cm.FindOrAddEdge(model, a, a + axVec3(0.01f, 0, 0), &degenerate, -1));
	EXPECT_EQ(0, degenerate);
	cm.EndBuildState();
	// The test made this model itself through a static call, so it must delete it too.
	cm.DeleteModel(model);
}

TEST_F(CollisionModelParts, OnlyClosedHullsBecomeTraceModels) {
	axMapFile source;
	AddBoxRoomMap(source, false);
	LoadMap(source);
	axMapEntity *crate = NewMapEntity("func_static");
	AddBoxBrush(crate, axBounds(axVec3(-16, -16, 0), axVec3(16, 16, 32)), "textures/wall");
	ASSERT_TRUE(cm.WriteCollisionModelForMapEntity(crate, "models/open.ase"));
	delete crate;
	// Without one face the box is open.
	std::string text = files.files["models/open.cm"].bytes;
	const size_t polygons = text.find("\tpolygons");
	const size_t first = text.find('\n', polygons) + 1;
	// Erases the first line after the section's heading with its newline, which is one face. That
	// face's four edges are then used by one polygon each.
	text.erase(first, text.find('\n', first) + 1 - first);
	files.AddFile("models/open.cm", text);
	axTraceModel trm;
	common->printed.clear();
	EXPECT_FALSE(cm.TrmFromModel("models/open.ase", trm));
	// The message must come first; more text may follow it.
	EXPECT_EQ(0u, common->printed.find("axCollisionModelManagerLocal::TrmFromModel: model models/open.ase has dangling "
									   "edges, the model has to be an enclosed hull.\n"));
	common->printed.clear();
	EXPECT_FALSE(cm.TrmFromModel("models/missing.txt", trm));
	EXPECT_EQ("axCollisionModelManagerLocal::TrmFromModel: model models/missing.txt not found.\n", common->printed);
}

// Like the pair of equal boxes, but in two materials. The covered faces still go, so 12 - 2 leaves
// ten, but none of the coplanar sides merge.
TEST_F(CollisionModelParts, CoplanarFacesOfDifferentMaterialsStayApartOverAnInternalEdge) {
	axMapFile source;
	source.AddEntity(NewMapEntity("worldspawn"));
	axMapEntity *pair = NewMapEntity("func_static", "pair");
	AddBoxBrush(pair, axBounds(axVec3(0, 0, 0), axVec3(64, 64, 64)), "textures/wall");
	AddBoxBrush(pair, axBounds(axVec3(64, 0, 0), axVec3(128, 64, 64)), "textures/trim");
	source.AddEntity(pair);
	LoadMap(source, "maps/twotone");
	const cmModel_t *model = cm.models[0];
	EXPECT_EQ(2, model->numRemovedPolys);
	EXPECT_EQ(10, model->numPolygons);
	EXPECT_EQ(0, model->numMergedPolys);
	// The seam's four edges lie inside the surface.
	EXPECT_EQ(4, model->numInternalEdges);
	int internal = 0;
	// Starts at 1 to skip the placeholder edge.
	for (int i = 1; i < model->numEdges; i++) {
		internal += model->edges[i].internal;
		// An external edge's normal points out of both faces.
		EXPECT_GT(model->edges[i].normal.Length(), 0.99f);
	}
	// The flags are 0 or 1, so their sum must agree with the model's own counter.
	EXPECT_EQ(4, internal);
}

// Uses no fixture, since that would load a map. A refused query reports fraction 0, a move that is
// blocked at once, and not a free one.
TEST(CollisionModelUnloaded, WithoutAMapNothingLoadsAndQueriesRefuse) {
	axCommonRecording common;
	axCollisionModelManagerLocal &cm = collisionModelManagerLocal;
	// 0 means failure here, although it is also the handle of a loaded map's first model.
	EXPECT_EQ(0, cm.LoadModel("models/crate.ase", false));
	axTraceResult result;
	cm.Translation(&result, axVec3(0, 0, 0), axVec3(1, 0, 0), nullptr, axMat3::identity, 1, 0, axVec3(0, 0, 0),
				   axMat3::identity);
	EXPECT_EQ(0.0f, result.fraction);
	EXPECT_EQ(0, cm.Contents(axVec3(0, 0, 0), nullptr, axMat3::identity, 1, 0, axVec3(0, 0, 0), axMat3::identity));
	cm.Rotation(&result, axVec3(0, 0, 0), axRotation(axVec3(0, 0, 0), axVec3(0, 0, 1), 0.0f), nullptr,
				axMat3::identity, 1, 0, axVec3(0, 0, 0), axMat3::identity);
	EXPECT_EQ(0.0f, result.fraction);
}

}
