// Collision model files: writing, reading back and refusing damaged ones.
#include <functional>
#include <random>
#include <string>

#include "lib/core/Exception.h"
#include "lib/text/MapEntity.h"
#include "tests/collision/CollisionTest.h"

namespace {

// Models are asked for by the render model's name, and the manager keeps their text under the same
// path with the extension cm. The tests plant changed text under CRATE_FILE and load it through
// CRATE, so both names must keep the same stem.
const char *const CRATE = "models/crate.ase";
const char *const CRATE_FILE = "models/crate.cm";

// One way to spoil a file. apply returns a changed copy, so every case starts from the same good
// text; what only labels a failed check.
struct damage_t {
	const char *what;
	std::function<std::string(const std::string &)> apply;
};

// Text without the pattern comes back unchanged, which the damage test catches by comparing the
// result with the original.
std::string ReplaceFirst(std::string text, const std::string &from, const std::string &to) {
	const size_t at = text.find(from);
	return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The first line after the marker that begins with the prefix, replaced.
std::string ReplaceLine(std::string text, const std::string &marker, const std::string &prefix,
						const std::string &line) {
	// A missing marker makes the inner find return npos, from which the outer one finds nothing
	// either, so the text stays as it was. An empty marker searches from the start.
	const size_t at = text.find(prefix, text.find(marker));
	if (at == std::string::npos) {
		return text;
	}
	// The newline itself stays, so later lines keep their numbers. With no newline left the count
	// is huge and replace stops at the end of the text.
	return text.replace(at, text.find('\n', at) - at, line);
}

// A well-formed polygon line: edge count, edge numbers, plane normal and distance, bounds,
// material. The cases below spoil one part of it at a time, so that the refusal comes from that
// part.
const char *const POLYGON = "\t4 ( 1 2 3 4 ) ( 0 0 1 ) 0 ( 0 0 0 ) ( 1 1 1 ) \"textures/wall\"";

// Each test gets a loaded room and the text of a good crate file. Tests edit a copy of that text,
// store it with LoadCrate and look at the handle, the model count and the printed lines.
class CollisionFile : public axCollisionTest {
protected:
	void SetUp() override {
		axCollisionTest::SetUp();
		axMapFile source;
		// Without the cube the room gives two models, handles 0 and 1, so the first model a test
		// loads gets handle 2. The map has to be loaded first, as LoadModel returns 0 without one.
		AddBoxRoomMap(source, false);
		LoadMap(source);
		axMapEntity *crate = NewMapEntity("func_static");
		AddBoxBrush(crate, axBounds(axVec3(-16, -16, 0), axVec3(16, 16, 32)), "textures/wall");
		ASSERT_TRUE(cm.WriteCollisionModelForMapEntity(crate, CRATE));
		// The entity was never added to a map, so it is the test's own to delete.
		delete crate;
		// Kept apart because LoadCrate overwrites the stored file.
		crateText = files.files[CRATE_FILE].bytes;
	}

	// Loads the crate from the text; precaching, so a refused file does not
	// fall back to a render model.
	cmHandle_t LoadCrate(const std::string &text) {
		files.AddFile(CRATE_FILE, text);
		return cm.LoadModel(CRATE, true);
	}

	std::string crateText;
};

TEST_F(CollisionFile, FloatsLoseTrailingZerosAndTheCrateReadsBack) {
	// Found at 0, so the file must begin with exactly these bytes: version, a CRC of 0 and the
	// model's name.
	EXPECT_EQ(0u, crateText.find("CM \"1.00\"\n\n0\n\ncollisionModel \"models/crate.ase\" {\n"));
	EXPECT_NE(std::string::npos, crateText.find("( -16 -16 0 )"));
	// The crate's bottom lies at z = 0, so the plane facing down has a distance of minus zero, and
	// the writer keeps the sign.
	EXPECT_NE(std::string::npos, crateText.find(" ( 0 0 -1 ) -0 "));
	EXPECT_NE(std::string::npos, crateText.find("\"solid\"\n"));
	const cmHandle_t handle = cm.LoadModel(CRATE, true);
	ASSERT_EQ(2, handle);
	EXPECT_EQ(8, cm.models[handle]->numVertices);
	// Twelve real edges and the placeholder at number 0. Polygons give an edge's direction by the
	// sign of its number, which 0 could not carry.
	EXPECT_EQ(13, cm.models[handle]->numEdges);
	EXPECT_EQ(6, cm.models[handle]->numPolygons);
	EXPECT_EQ(1, cm.models[handle]->numBrushes);
	// Asking again returns the model already loaded and adds none.
	EXPECT_EQ(handle, cm.LoadModel(CRATE, true));
	// The conversion test of the export found a closed convex hull.
	axTraceModel trm;
	EXPECT_TRUE(cm.TrmFromModel(CRATE, trm));
	EXPECT_EQ(TRM_CUSTOM, trm.type);
	EXPECT_EQ(8, trm.numVerts);
	EXPECT_EQ(12, trm.numEdges);
	EXPECT_EQ(6, trm.numPolys);
	EXPECT_TRUE(trm.isConvex);
	// The offset is the middle of the box: x and y cancel out, and z is (0 + 32) / 2 = 16.
	EXPECT_EQ(axVec3(0, 0, 16), trm.offset);
}

TEST_F(CollisionFile, HeaderVersionAndCrcAreChecked) {
	std::string text = crateText;
	// 1.0 and 1.00 are equal as numbers, so this passes only if the version is compared as text.
	text.replace(text.find("\"1.00\""), 6, "\"1.0\"");
	common->Clear();
	EXPECT_EQ(0, LoadCrate(text));
	EXPECT_EQ("models/crate.cm has version 1.0 instead of 1.00\n", common->printed);
	common->Clear();
	EXPECT_EQ(0, LoadCrate("CMX \"1.00\"\n0\n"));
	EXPECT_EQ("models/crate.cm is not an CM file.\n", common->printed);
	common->Clear();
	// The quotes make the CRC a string token, which is not accepted as a number.
	EXPECT_EQ(0, LoadCrate("CM \"1.00\"\n\"0\"\n"));
	EXPECT_EQ("models/crate.cm has no map file CRC\n", common->printed);

	text = crateText;
	// The first line holding a lone 0 is the CRC in the header.
	text.replace(text.find("\n0\n"), 3, "\n12345\n");
	files.AddFile("maps/other.cm", text);
	// The second argument is the CRC the file must carry: 54321 is refused against 12345, and the
	// same file is taken two lines on.
	EXPECT_FALSE(cm.LoadCollisionModelFile("maps/other", 54321));
	EXPECT_NE(std::string::npos, common->printed.find("maps/other.cm is out of date\n"));
	EXPECT_TRUE(cm.LoadCollisionModelFile("maps/other", 12345));
	// The room's two models and the crate once: the refused attempt left nothing behind.
	EXPECT_EQ(3, cm.NumModels());
}

TEST_F(CollisionFile, UnnamedContentsBitsAreWrittenAsANumberAndReadBack) {
	std::string text = crateText;
	// 513 is 512 + 1, the solid bit and one bit that has no name.
	text.replace(text.find("\"solid\""), 7, "513");
	const cmHandle_t handle = LoadCrate(text);
	ASSERT_EQ(2, handle);
	// Gives 0, and so fails, when the root holds no brush.
	EXPECT_EQ(513, cm.models[handle]->node->brushes ? cm.models[handle]->contents & 513 : 0);
	// The end of the range is exclusive, so this writes a single model.
	cm.WriteCollisionModelsToFile("models/again", handle, handle + 1, 0);
	const std::string again = files.files["models/again.cm"].bytes;
	// One unnamed bit turns the whole value into a bare number; writing names alone would lose the
	// 512.
	EXPECT_NE(std::string::npos, again.find(") 513\n"));
	// Names are kept where every bit has one.
	text = crateText;
	text.replace(text.find("\"solid\""), 7, "\"solid,playerclip\"");
	// The name inside the file is changed too, because LoadModel looks for the model under the
	// name it was asked for.
	files.AddFile("models/clip.cm", ReplaceFirst(text, "models/crate.ase", "models/clip.ase"));
	const cmHandle_t clip = cm.LoadModel("models/clip.ase", true);
	ASSERT_EQ(3, clip);
	cm.WriteCollisionModelsToFile("models/clip2", clip, clip + 1, 0);
	EXPECT_NE(std::string::npos, files.files["models/clip2.cm"].bytes.find("\"solid,playerclip\"\n"));
}

TEST_F(CollisionFile, DamagedFilesAreRefusedWhole) {
	// The crate has vertices 0 to 7 and edges 0 to 12, of which 0 is the placeholder, so vertex 8
	// and edge 13 are the first numbers out of range.
	const damage_t damages[] = {
		{ "a bad token between models", [](const std::string &t) { return t + "junk\n"; } },
		{ "a misspelt section", [](const std::string &t) { return ReplaceFirst(t, "\tedges {", "\tedgez {"); } },
		{ "an edge vertex out of range",
		  [](const std::string &t) { return ReplaceLine(t, "\tedges", "\t/* 1 */", "\t/* 1 */ ( 0 8 ) 0 2"); } },
		{ "a negative edge vertex",
		  [](const std::string &t) { return ReplaceLine(t, "\tedges", "\t/* 1 */", "\t/* 1 */ ( -1 2 ) 0 2"); } },
		{ "too many users",
		  [](const std::string &t) { return ReplaceLine(t, "\tedges", "\t/* 1 */", "\t/* 1 */ ( 0 1 ) 0 70000"); } },
		{ "an internal flag of 2",
		  [](const std::string &t) { return ReplaceLine(t, "\tedges", "\t/* 1 */", "\t/* 1 */ ( 0 1 ) 2 2"); } },
		{ "a polygon edge out of range",
		  [](const std::string &t) { return ReplaceLine(t, "\tpolygons", "\t4 (", ReplaceFirst(POLYGON, "( 1", "( 13")); } },
		{ "a polygon using edge 0",
		  [](const std::string &t) { return ReplaceLine(t, "\tpolygons", "\t4 (", ReplaceFirst(POLYGON, "( 1", "( 0")); } },
		{ "a polygon of two edges",
		  [](const std::string &t) { return ReplaceLine(t, "\tpolygons", "\t4 (", ReplaceFirst(POLYGON, "4 ( 1 2 3 4", "2 ( 1 2")); } },
		{ "a polygon of 65 edges", [](const std::string &t) { return ReplaceFirst(t, "\t4 (", "\t65 ("); } },
		{ "a split on axis 3", [](const std::string &t) { return ReplaceFirst(t, "\t( -1 0 )", "\t( 3 0 )"); } },
		{ "a node tree 300 deep",
		  [](const std::string &t) {
			  // The crate's tree is one leaf, ( -1 0 ). It gives way to 300 splits on x with no
			  // leaf among them, so each split has to take the next as its child.
			  std::string nodes;
			  for (int i = 0; i < 300; i++) {
				  nodes += "\t( 0 1 )\n";
			  }
			  return ReplaceFirst(t, "\t( -1 0 )\n", nodes);
		  } },
		{ "a negative count", [](const std::string &t) { return ReplaceFirst(t, "numVertices = */ 8", "numVertices = */ -8"); } },
		{ "a count beyond the file",
		  [](const std::string &t) { return ReplaceFirst(t, "numVertices = */ 8", "numVertices = */ 99999999"); } },
		{ "polygon memory beyond the file",
		  [](const std::string &t) { return ReplaceLine(t, "", "\tpolygons /*", "\tpolygons /* polygonMemory = */ 2000000000 {"); } },
		{ "a brush of a billion planes", [](const std::string &t) { return ReplaceFirst(t, "\t6 {", "\t1000000000 {"); } },
		{ "a cut in the middle", [](const std::string &t) { return t.substr(0, t.size() / 2); } },
		{ "a model without nodes", [](const std::string &t) { return ReplaceFirst(t, "\tnodes {\n\t( -1 0 )\n\t}\n", ""); } },
		{ "a second vertices section",
		  [](const std::string &t) { return ReplaceFirst(t, "\tnodes {", "\tvertices { 0 }\n\tnodes {"); } },
		{ "a float where a count stands",
		  [](const std::string &t) { return ReplaceFirst(t, "numVertices = */ 8", "numVertices = */ 8.5"); } },
		// Numbers beyond the float range, which read as infinite.
		{ "a vertex at 1e39", [](const std::string &t) { return ReplaceFirst(t, "( -16 -16 0 )", "( -1e39 -16 0 )"); } },
		{ "a split at 1e39", [](const std::string &t) { return ReplaceFirst(t, "\t( -1 0 )", "\t( -1 1e39 )"); } },
		{ "a polygon normal of 1e39",
		  [](const std::string &t) { return ReplaceFirst(t, "( 0 0 1 ) 32 (", "( 0 0 1e39 ) 32 ("); } },
		{ "a polygon plane at 1e39",
		  [](const std::string &t) { return ReplaceFirst(t, "( 0 0 1 ) 32 (", "( 0 0 1 ) 1e39 ("); } },
		{ "polygon bounds to 1e39",
		  [](const std::string &t) { return ReplaceFirst(t, "( 16 16 32 ) \"textures", "( 16 16 1e39 ) \"textures"); } },
		{ "a brush plane at -1e39",
		  [](const std::string &t) { return ReplaceFirst(t, "\t\t( 0 0 1 ) 32", "\t\t( 0 0 1 ) -1e39"); } },
		{ "brush bounds from 1e39",
		  [](const std::string &t) { return ReplaceFirst(t, "( 16 16 32 ) \"solid\"", "( 1e39 16 32 ) \"solid\""); } },
	};
	for (const damage_t &damage : damages) {
		const std::string text = damage.apply(crateText);
		// Guards the table itself: if the writer's format changes and a pattern no longer matches,
		// the case stops here and does not load an undamaged file.
		ASSERT_NE(crateText, text) << damage.what;
		EXPECT_EQ(0, LoadCrate(text)) << damage.what;
		// Refused whole means that the count is back at 2 and slot 2 is empty, even where the
		// damage comes after a complete model.
		EXPECT_EQ(2, cm.NumModels()) << damage.what;
		EXPECT_EQ(nullptr, cm.models[2]) << damage.what;
	}
	// The refusal names the file and the line it stopped at.
	common->Clear();
	EXPECT_EQ(0, LoadCrate(ReplaceFirst(crateText, "( -16 -16 0 )", "( -1e39 -16 0 )")));
	// The header puts the collisionModel line at 5, its vertices section opens on 6 and the
	// damaged vertex stands on 7.
	EXPECT_EQ("axCollisionModelManagerLocal::LoadCollisionModelFile: models/crate.cm is damaged, line 7\n",
			  common->printed);
	// Undamaged, it loads.
	EXPECT_EQ(2, LoadCrate(crateText));
}

TEST_F(CollisionFile, ADamagedMapFileIsBuiltFromTheMapInstead) {
	// An unchanged map stays loaded, so without this LoadMap would not open the file at all.
	cm.FreeMap();
	// The header and CRC stay good and the junk follows the last model, so the refusal comes only
	// after both models were read.
	files.files["maps/room.cm"].bytes += "junk\n";
	common->printed.clear();
	cm.LoadMap(&map);
	EXPECT_NE(std::string::npos, common->printed.find("LoadCollisionModelFile: maps/room.cm is damaged, line "))
		<< common->printed;
	EXPECT_NE(std::string::npos, common->printed.find("writing maps/room.cm\n"));
	// Two and not four: the models read before the junk were dropped before the map was built.
	EXPECT_EQ(2, cm.NumModels());
}

TEST_F(CollisionFile, RandomlyDamagedFilesNeverBreakTheReader) {
	// The fixed seed repeats the same damage on every run, so the number printed with a failure
	// leads back to its text.
	std::mt19937 random(25);
	for (int i = 0; i < 400; i++) {
		std::string text = crateText;
		const int edits = 1 + static_cast<int>(random() % 4);
		// An erase or a cut can leave nothing, and the modulo below would then divide by zero.
		for (int e = 0; e < edits && !text.empty(); e++) {
			const size_t at = random() % text.size();
			switch (random() % 4) {
			case 0:
				// The string holds 19 characters, so the terminator is never picked.
				text[at] = static_cast<char>(" -0123456789(){}\"x."[random() % 19]);
				break;
			case 1:
				text.erase(at, 1 + random() % 12);
				break;
			case 2:
				text.insert(at, text.substr(random() % text.size(), 1 + random() % 24));
				break;
			default:
				text = text.substr(0, at);
				break;
			}
		}
		const cmHandle_t handle = LoadCrate(text);
		ASSERT_TRUE(handle == 0 || handle == 2) << i;
		// A file that was taken (its model possibly under another name) is
		// a consistent model that traces.
		if (cm.NumModels() > 2) {
			axTraceResult result;
			// A point trace against model 2 with every contents bit set, so that no brush is
			// skipped for its contents.
			cm.Translation(&result, axVec3(0, 0, 100), axVec3(0, 0, -100), nullptr, axMat3::identity, -1, 2,
						   axVec3(0, 0, 0), axMat3::identity);
			EXPECT_LE(result.fraction, 1.0f);
			// Puts the manager back to the room's two models before the next damage, whatever name
			// the extra model had.
			cm.FreeMap();
			cm.LoadMap(&map);
		}
		ASSERT_EQ(2, cm.NumModels()) << i;
	}
}

TEST_F(CollisionFile, AreaTreeDropsWorldPolygonsInSolidSpace) {
	// Taken before FreeMap, which frees the model. The room has already lost polygons to touching
	// brushes, so only a greater number shows the area tree at work.
	const int removedWithout = cm.models[0]->numRemovedPolys;
	cm.FreeMap();
	// Everything below z = 0 is solid, above it one area.
	files.AddFile("maps/solid.proc", "mapProcFile003\nmodel { \"_area0\" 0 }\nnodes {\n1\n( 0 0 1 0 ) -1 0\n}\n");
	axMapFile source;
	AddBoxRoomMap(source, false);
	axMapFile solid;
	// The map is written under the same stem as the proc file, which is how LoadMap finds the
	// tree.
	ASSERT_TRUE(WriteAndParseMap(source, "maps/solid", solid));
	cm.LoadMap(&solid);
	EXPECT_GT(cm.models[0]->numRemovedPolys, removedWithout);
	axTraceResult result;
	cm.Translation(&result, axVec3(0, 0, 100), axVec3(0, 0, -10), nullptr, axMat3::identity, 1, 0, axVec3(0, 0, 0),
				   axMat3::identity);
	// The floor's top lies exactly on the solid boundary at z = 0 and must survive, so the move
	// down still hits it.
	EXPECT_LT(result.fraction, 1.0f);
}

TEST_F(CollisionFile, AreaTreeChildrenMustComeLaterOrTheLoadIsAbandoned) {
	cm.FreeMap();
	// Node 0 may point to node 1, but node 1 names itself as a child, and a walk down such a tree
	// would never end.
	files.AddFile("maps/loop.proc", "mapProcFile003\nnodes {\n2\n( 0 0 1 0 ) 1 0\n( 1 0 0 0 ) 1 -1\n}\n");
	axMapFile source;
	AddBoxRoomMap(source, false);
	axMapFile loop;
	ASSERT_TRUE(WriteAndParseMap(source, "maps/loop", loop));
	EXPECT_THROW(cm.LoadMap(&loop), axException);
	// The exception leaves the manager as if no map had been loaded: no models, no array and the
	// loaded flag clear.
	EXPECT_EQ(0, cm.NumModels());
	EXPECT_EQ(0, cm.loaded);
	EXPECT_EQ(nullptr, cm.models);
	files.AddFile("maps/wrong.proc", "mapProcFile002\n");
	axMapFile wrong;
	ASSERT_TRUE(WriteAndParseMap(source, "maps/wrong", wrong));
	common->Clear();
	// A wrong header is milder than a bad tree: it gives a warning and the models are built
	// without the area tree.
	cm.LoadMap(&wrong);
	EXPECT_EQ(2, cm.NumModels());
	ASSERT_FALSE(common->warnings.empty());
	EXPECT_NE(std::string::npos, common->warnings[0].find("mapProcFile003"));
}

}
