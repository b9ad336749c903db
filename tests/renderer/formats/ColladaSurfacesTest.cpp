// Collada documents converted into static model surfaces.
#include <string>

#include "renderer/material/Material.h"
#include "framework/services/ModelManager.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/renderer/models/import/ImportTest.h"
#include "tests/support/MeshFileWriters.h"

namespace {

// Loads Collada text as static models and checks their surfaces, first against the same cube read
// from OBJ, then with the cube's text edited. The edits change material targets, node transforms
// and the material library, and each edited document is loaded under a path of its own. Apart from
// the erased library they go through Replaced, which fails the test when the text to replace is
// absent, so a case cannot quietly run on an unedited cube.
class ColladaSurfacesTest : public ImportTest {};

// Takes the text by value, so the caller's document stays whole for the next edit, and replaces
// the first match only. Without a match the text comes back unchanged, since replacing at npos
// would throw.
std::string Replaced(std::string text, const std::string &from, const std::string &to) {
	const size_t at = text.find(from);
	EXPECT_NE(std::string::npos, at) << from;
	return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Has to equal the tag WriteCollada puts out, character for character, or the edits that search
// for it fail.
const std::string cubeNode = "<node id=\"node\" name=\"node\">";

}

TEST_F(ColladaSurfacesTest, TheCubeGivesTheModelOfItsObjTwin) {
	const meshDescription_t cube = CubeMesh();
	const axRenderModel *obj = Load("models/vorn/cube.obj", WriteOBJ(cube));
	files.AddFile("models/vorn/cube.dae", WriteCollada(cube), 77);
	const axRenderModel *dae = renderModelManager->FindModel("models/vorn/cube.dae");
	ASSERT_FALSE(dae->IsDefaultModel());
	EXPECT_EQ(77, dae->Timestamp());
	ASSERT_EQ(obj->NumSurfaces(), dae->NumSurfaces());
	EXPECT_STREQ("textures/vorn/cube", dae->Surface(0)->material->GetName());
	EXPECT_EQ(NumTris(obj), NumTris(dae));
	EXPECT_EQ(NumVerts(obj), NumVerts(dae));
	axVec3 objMins, objMaxs, mins, maxs;
	ModelBounds(obj, objMins, objMaxs);
	ModelBounds(dae, mins, maxs);
	EXPECT_TRUE(mins.Compare(objMins, 1e-4f) && maxs.Compare(objMaxs, 1e-4f));
	// The corners of a triangle enter reversed: the file's reversed
	// triangles come back in the cube's own winding.
	const srfTriangles_t *a = obj->Surface(0)->geometry;
	const srfTriangles_t *b = dae->Surface(0)->geometry;
	const axVec3 na = (a->verts[a->indexes[2]].xyz - a->verts[a->indexes[0]].xyz)
						  .Cross(a->verts[a->indexes[1]].xyz - a->verts[a->indexes[0]].xyz);
	const axVec3 nb = (b->verts[b->indexes[2]].xyz - b->verts[b->indexes[0]].xyz)
						  .Cross(b->verts[b->indexes[1]].xyz - b->verts[b->indexes[0]].xyz);
	// The product of the normals is positive only when both first triangles face the same way:
	// adjacent sides of the cube would give 0 and opposite sides a negative number. Both normals
	// take the corners in the order 0, 2, 1, so that order does not affect the sign.
	EXPECT_GT(na * nb, 0.0f);
}

TEST_F(ColladaSurfacesTest, MaterialTargetsNameTheirMaterials) {
	const std::string cube = WriteCollada(CubeMesh());
	// The ending "-material" comes off once, so "a-material-material" keeps its first one, and an
	// underscore becomes a slash, as in "wall_stone" to "wall/stone".
	const struct {
		const char *target;
		const char *material;
	} cases[] = {{"wall_stone-material", "wall/stone"}, {"a-material-material", "a-material"}};
	int n = 0;
	for (const auto &c : cases) {
		const std::string doc = Replaced(cube, "target=\"#textures_vorn_cube-material\"", std::string("target=\"#") + c.target + "\"");
		const axRenderModel *model = Load("models/target" + std::to_string(n++) + ".dae", doc);
		ASSERT_EQ(1, model->NumSurfaces());
		EXPECT_STREQ(c.material, model->Surface(0)->material->GetName());
	}
	const std::string untargeted = Replaced(cube, "<instance_material symbol=\"textures_vorn_cube\" target=\"#textures_vorn_cube-material\"/>", "");
	const axRenderModel *model = Load("models/untargeted.dae", untargeted);
	ASSERT_EQ(1, model->NumSurfaces());
	EXPECT_STREQ("_default", model->Surface(0)->material->GetName());
}

TEST_F(ColladaSurfacesTest, NodesPlaceTheirMeshesByTheirOwnTransforms) {
	const std::string cube = WriteCollada(CubeMesh());
	const std::string instance = "<instance_geometry url=\"#mesh\"><bind_material><technique_common><instance_material "
								 "symbol=\"textures_vorn_cube\" target=\"#textures_vorn_cube-material\"/>"
								 "</technique_common></bind_material></instance_geometry>";
	// Two nodes of one mesh, moved by their own translations; a third names
	// a mesh the library lacks and adds nothing.
	std::string two = Replaced(cube, cubeNode, "<node id=\"left\" name=\"left\"><translate>10 0 0</translate>" +
													 instance + "</node><node id=\"gone\" name=\"gone\">"
													 "<instance_geometry url=\"#nowhere\"/></node>"
													 "<node id=\"node\" name=\"node\"><translate>0 5 0</translate>");
	const axRenderModel *model = Load("models/two.dae", two);
	ASSERT_EQ(1, model->NumSurfaces());
	// Twice the cube's 12 triangles, in one surface because both nodes use the same material.
	EXPECT_EQ(24, NumTris(model));
	axVec3 mins, maxs;
	ModelBounds(model, mins, maxs);
	// The cube reaches 16 each way. Moved by 10 in x it spans -6 to 26 there, and the other, moved
	// by 5 in y, spans -11 to 21; together they give these corners.
	EXPECT_TRUE(mins.Compare(axVec3(-16, -16, -16), 1e-4f));
	EXPECT_TRUE(maxs.Compare(axVec3(26, 21, 16), 1e-4f));

	// A matrix whose last row makes w 0 puts every position at the origin.
	const std::string flat = Replaced(cube, cubeNode, cubeNode + "<matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 0</matrix>");
	ModelBounds(Load("models/flat.dae", flat), mins, maxs);
	EXPECT_TRUE(mins.Compare(axVec3(0, 0, 0)) && maxs.Compare(axVec3(0, 0, 0)));

	// Without materials every node goes into one surface of the default material.
	std::string bare = two;
	// The 20 is the length of the closing tag, so that the tag goes too. The nodes still name
	// their material, which now has no entry.
	bare.erase(bare.find("<library_materials>"), bare.find("</library_materials>") + 20 - bare.find("<library_materials>"));
	const axRenderModel *plain = Load("models/bare.dae", bare);
	ASSERT_EQ(1, plain->NumSurfaces());
	EXPECT_STREQ("_default", plain->Surface(0)->material->GetName());
	EXPECT_EQ(24, NumTris(plain));
}
