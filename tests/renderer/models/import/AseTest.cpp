// The ASE reader and its conversion.
#include <memory>
#include <string>

#include "lib/core/Exception.h"
#include "renderer/material/Material.h"
#include "renderer/models/Model.h"
#include "renderer/models/import/AseModel.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/renderer/models/import/ImportTest.h"

namespace {

// Feeds ASE text to ASE_Parse and checks the objects, faces, colours, normals and materials it
// yields, the messages it refuses bad text with, and the render model that Load makes of such a
// file. The texts are put together from shared pieces: Object wraps a mesh block, and triangle is
// a valid mesh of one face to which a test appends the list it is about. Parse hands the result to
// a holder that releases it with ASE_Free, while ParseError keeps only the message of a thrown
// axException.
struct aseDeleter_t {
	void operator()(axAseModel *model) const { ASE_Free(model); }
};
using aseHolder_t = std::unique_ptr<axAseModel, aseDeleter_t>;

// The holder frees the model at the end of its scope, also when a failed ASSERT leaves the test
// early.
aseHolder_t Parse(const std::string &text) {
	return aseHolder_t(ASE_Parse(text.c_str(), false));
}

std::string ParseError(const std::string &text) {
	try {
		// The result is dropped at once, as only the exception matters here. An exception of
		// another type is not caught and fails the test.
		Parse(text);
	} catch (const axException &e) {
		return e.GetError();
	}
	// An accepted text gives the empty string, which the table of malformed meshes uses for its
	// first entry.
	return "";
}

// A mesh block of one object around the given lists.
std::string Object(const std::string &mesh, const std::string &rest = "") {
	// The second argument lands after the mesh's closing brace but still inside the object, where
	// a material reference or an animation block belongs.
	return "*GEOMOBJECT {\n*NODE_NAME \"box\"\n*MESH {\n" + mesh + "}\n" + rest + "}\n";
}

// The counts stand before their lists because the lists are checked against them. Appended text
// therefore starts with 3 vertices and 1 face already made.
const std::string triangle = "*MESH_NUMVERTEX 3\n*MESH_NUMFACES 1\n"
							 "*MESH_VERTEX_LIST {\n*MESH_VERTEX 0 0 0 0\n*MESH_VERTEX 1 1 0 0\n*MESH_VERTEX 2 0 1 0\n}\n"
							 "*MESH_FACE_LIST {\n*MESH_FACE 0: A: 0 B: 1 C: 2 AB: 1 BC: 1 CA: 1 *MESH_SMOOTHING 1\n}\n";

class AseTest : public ImportTest {};

TEST_F(AseTest, CornersTurnTextureRowsFlipAndColoursBecomeBytes) {
	aseHolder_t ase = Parse(Object(triangle +
								   "*MESH_NUMTVERTEX 1\n*MESH_TVERTLIST {\n*MESH_TVERT 0 0.25 0.75 0\n}\n"
								   "*MESH_NUMTVFACES 1\n*MESH_TFACELIST {\n*MESH_TFACE 0 0 0 0\n}\n"
								   "*MESH_NUMCVERTEX 2\n*MESH_CVERTLIST {\n*MESH_VERTCOL 0 1.0 0.5 0.0\n"
								   "*MESH_VERTCOL 1 0 0 1\n}\n"
								   "*MESH_NUMCVFACES 1\n*MESH_CFACELIST {\n*MESH_CFACE 0 0 1 1\n}\n"));
	ASSERT_EQ(1, ase->objects.Num());
	const axAseMesh &mesh = ase->objects[0]->mesh;
	// The quotes are kept as part of an object's name.
	EXPECT_STREQ("\"box\"", ase->objects[0]->name);
	EXPECT_EQ(0, ase->objects[0]->materialRef);
	// The file's corners 0, 1, 2 are stored as 0, 2, 1: the last two change places, which turns
	// the winding round.
	EXPECT_EQ(0, mesh.faces[0].vertexNum[0]);
	EXPECT_EQ(2, mesh.faces[0].vertexNum[1]);
	EXPECT_EQ(1, mesh.faces[0].vertexNum[2]);
	// The second coordinate is counted from the other edge: 1 - 0.75 = 0.25. The first is
	// unchanged.
	EXPECT_EQ(axVec2(0.25f, 0.25f), mesh.tvertexes[0]);
	EXPECT_TRUE(mesh.colorsParsed);
	// The colour face names colours 0, 1, 1, so corner 0 takes 1.0, 0.5, 0.0. Times 255 and
	// truncated that is 255, 127, 0.
	EXPECT_EQ(255, mesh.faces[0].vertexColors[0][0]);
	EXPECT_EQ(127, mesh.faces[0].vertexColors[0][1]);
	EXPECT_EQ(0, mesh.faces[0].vertexColors[0][2]);
	// Corners 1 and 2 both name colour 1, so this holds whichever way they were swapped.
	EXPECT_EQ(255, mesh.faces[0].vertexColors[2][2]);
	// An empty colour list alone doesn't mark the mesh as having colours.
	EXPECT_FALSE(Parse(Object(triangle + "*MESH_CVERTLIST {\n}\n"))->objects[0]->mesh.colorsParsed);
}

TEST_F(AseTest, NormalsAreTurnedAndAVertexNormalGoesToTheFirstMatchingCorner) {
	aseHolder_t ase = Parse("*GEOMOBJECT {\n*NODE_TM {\n*TM_ROW0 0 1 0\n*TM_ROW1 -1 0 0\n*TM_ROW2 0 0 2\n}\n*MESH {\n" +
							triangle + "*MESH_NORMALS {\n*MESH_FACENORMAL 0 1 0 0\n*MESH_VERTEXNORMAL 2 0 0 3\n}\n}\n}\n");
	const axAseFace &face = ase->objects[0]->mesh.faces[0];
	EXPECT_TRUE(ase->objects[0]->mesh.normalsParsed);
	// The normal 1 0 0 times the node's rows gives row 0, which is 0 1 0.
	EXPECT_EQ(axVec3(0, 1, 0), face.faceNormal);
	// The normal is given for vertex 2, which sits at corner 1 after the swap of corners. Row 2
	// turns 0 0 3 into 0 0 6, and scaling to unit length leaves 0 0 1.
	EXPECT_EQ(axVec3(0, 0, 1), face.vertexNormals[1]);
}

TEST_F(AseTest, BitmapsNameTheMaterialBelowTheGameDirectory) {
	const struct {
		// Written into the text as it stands, with whatever quotes the entry has.
		const char *bitmap;
		const char *name;
	} cases[] = {
		{"\"C:\\vorn\\base\\textures\\wall\"", "textures/wall"},
		{"X/vorn/base/textures/wall\"", "textures/wall"},
		{"\"C:/vorn/base/textures/with blank.tga\"", "textures/with"},
		{"\"C:/elsewhere/wall\"", ""},
	};
	// The name is what follows the game directory, with backslashes turned into slashes and the
	// closing quote dropped. It ends at the first blank, so "with blank.tga" leaves
	// "textures/with". A path that doesn't pass through the game directory gives an empty name.
	for (const auto &c : cases) {
		aseHolder_t ase = Parse(std::string("*MATERIAL_LIST {\n*MATERIAL_COUNT 1\n*MATERIAL 0 {\n*SUBMATERIAL 0 {\n"
											"*MAP_DIFFUSE {\n*BITMAP ") +
								c.bitmap + "\n*UVW_U_OFFSET 0.5\n*UVW_ANGLE 2\n}\n}\n}\n}\n");
		ASSERT_EQ(1, ase->materials.Num());
		// The bitmap stands inside a submaterial, yet its name and mapping values end up in the
		// material itself.
		EXPECT_STREQ(c.name, ase->materials[0]->name) << c.bitmap;
		EXPECT_EQ(0.5f, ase->materials[0]->uOffset);
		// The text has no tiling, so this is the value a material starts with.
		EXPECT_EQ(1.0f, ase->materials[0]->vTiling);
		EXPECT_EQ(2.0f, ase->materials[0]->angle);
	}
}

TEST_F(AseTest, UnknownTopLevelTokensArePrintedAndPassedOver) {
	common->Clear();
	aseHolder_t ase = Parse("*LIGHTOBJECT {\n*NODE_NAME \"lamp\"\n}\n" + Object(triangle));
	EXPECT_EQ(1, ase->objects.Num());
	// An unknown block is not skipped as a whole: its brace and its strings are reported token by
	// token until a known token comes.
	EXPECT_TRUE(Reported("Unknown token '*LIGHTOBJECT'\n"));
	EXPECT_TRUE(Reported("Unknown token '{'\n"));
	EXPECT_TRUE(Reported("Unknown token '\"lamp\"'\n"));
	// A token past the buffer is cut, not written beyond it.
	aseHolder_t longName = Parse("*GEOMOBJECT {\n*NODE_NAME " + std::string(3000, 'n') + "\n}\n");
	// 127 characters and the closing zero make 128 bytes.
	EXPECT_EQ(127u, std::string(longName->objects[0]->name).size());
	// Nothing to compare: the test is that a single token of 5000 characters returns without an
	// exception.
	Parse(std::string(5000, 'x'));
}

TEST_F(AseTest, MalformedMeshesAreRefusedWithTheirMessage) {
	// The count promises one entry and the list has two, so the second one is refused.
	const std::string tvertex = "*MESH_NUMTVERTEX 1\n*MESH_TVERTLIST {\n*MESH_TVERT 0 0 0 0\n*MESH_TVERT 1 0 0 0\n}\n";
	const struct {
		std::string text;
		const char *error;
	} cases[] = {
		{"}\n", ""},
		{"*GEOMOBJECT }\n", "Unexpected '}'"},
		{Object(triangle + "*MESH_NUMTVFACES 2\n"), "MESH_NUMTVFACES != MESH_NUMFACES"},
		{Object(triangle + "*MESH_NUMCVFACES 0\n"), "MESH_NUMCVFACES != MESH_NUMFACES"},
		{Object("*MESH_NUMFACES 0\n*MESH_FACE_LIST {\n}\n*MESH_TFACELIST {\n}\n"),
			"*MESH_TFACELIST before *MESH_FACE_LIST"},
		{Object("*MESH_CFACELIST {\n}\n"), "*MESH_CFACELIST before *MESH_FACE_LIST"},
		{Object("*MESH_VERTEX_LIST {\n*MESH_TVERT 0 0 0 0\n}\n"),
			"Unknown token '*MESH_TVERT' while parsing MESH_VERTEX_LIST"},
		{Object("*MESH_NUMVERTEX 1\n*MESH_VERTEX_LIST {\n*MESH_VERTEX 0 0 0 0\n*MESH_VERTEX 1 0 0 0\n}\n"),
			"ase.currentVertex >= pMesh->numVertexes"},
		{Object(tvertex), "ase.currentVertex > pMesh->numTVertexes"},
		{Object("*MESH_NUMCVERTEX 0\n*MESH_CVERTLIST {\n*MESH_VERTCOL 0 1 1 1\n}\n"),
			"ase.currentVertex > pMesh->numCVertexes"},
		{Object(triangle + "*MESH_FACE_LIST {\n*MESH_FACE 0: A: 0 B: 1 C: 2 AB: 1\n*MESH_FACE 1: A: 0 B: 1 C: 2 AB: 1\n}\n"),
			"ase.currentFace >= pMesh->numFaces"},
		{Object(triangle + "*MESH_TFACELIST {\n*MESH_TFACE 0 0 0 0\n*MESH_TFACE 1 0 0 0\n}\n"),
			"ase.currentFace >= pMesh->numFaces"},
		{Object(triangle + "*MESH_NUMCVERTEX 1\n*MESH_CVERTLIST {\n*MESH_VERTCOL 0 1 1 1\n}\n"
						   "*MESH_CFACELIST {\n*MESH_CFACE 0 0 1 0\n}\n"),
			"MESH_CFACE colour index out of range: 1"},
		{Object(triangle + "*MESH_NORMALS {\n*MESH_VERTEXNORMAL 0 0 0 1\n}\n"),
			"MESH_NORMALS vertex normal before its face normal"},
		{Object(triangle + "*MESH_NORMALS {\n*MESH_FACENORMAL 1 0 0 1\n}\n"), "MESH_NORMALS face index out of range: 1"},
		{Object(triangle + "*MESH_NORMALS {\n*MESH_FACENORMAL 0 0 0 1\n*MESH_VERTEXNORMAL 5 0 0 1\n}\n"),
			"MESH_NORMALS vertex index out of range: 5"},
		{Object(triangle + "*MESH_NORMALS {\n*MESH_FACENORMAL 0 0 0 1\n*MESH_FACENORMAL 0 0 0 1\n}\n"),
			"MESH_NORMALS face index != currentFace"},
		{Object("*MESH_NUMVERTEX -1\n"), "bad count -1 for *MESH_NUMVERTEX"},
		{Object("*MESH_NUMFACES 2000000000\n"), "bad count 2000000000 for *MESH_NUMFACES"},
		{Object("", "*MESH_ANIMATION {\n*FRAME 0\n}\n"), "Unknown token '*FRAME' while parsing MESH_ANIMATION"},
		{Object(triangle + "*MESH_FACE_LIST {\n*MESH_TFACE 0 0 0 0\n}\n"),
			"Unknown token '*MESH_TFACE' while parsing MESH_FACE_LIST"},
	};
	for (const auto &c : cases) {
		// The message is compared whole, so a change of its wording in the reader has to be made
		// here too.
		EXPECT_EQ(c.error, ParseError(c.text)) << c.text;
	}
}

TEST_F(AseTest, ACountAfterItsListLeavesTheArrayAsItWasMade) {
	aseHolder_t ase = Parse(Object(triangle + "*MESH_NUMVERTEX 50\n*MESH_NUMFACES 9\n"));
	// Both lists were already made with 3 and 1 entries. Taking the later 50 and 9 would let loops
	// over the counts run past the arrays.
	EXPECT_EQ(3, ase->objects[0]->mesh.numVertexes);
	EXPECT_EQ(1, ase->objects[0]->mesh.numFaces);
	// The same rule seen through the conversion: the model has the one triangle that was read, not
	// nine.
	axRenderModel *model = Load("models/late.ase", Object(triangle + "*MESH_NUMFACES 9\n"));
	EXPECT_EQ(1, NumTris(model));
}

TEST_F(AseTest, AnObjectOutsideTheMaterialListTakesTheEmptyNameAndNoTransform) {
	axRenderModel *model = Load("models/outside.ase",
		"*MATERIAL_LIST {\n*MATERIAL 0 {\n*MAP_DIFFUSE {\n*BITMAP \"C:/vorn/base/textures/a\"\n*UVW_U_TILING 4\n}\n}\n}\n" +
			Object(triangle + "*MESH_NUMTVERTEX 1\n*MESH_TVERTLIST {\n*MESH_TVERT 0 0.5 0.5 0\n}\n"
							  "*MESH_NUMTVFACES 1\n*MESH_TFACELIST {\n*MESH_TFACE 0 0 0 0\n}\n",
				"*MATERIAL_REF 3\n"));
	ASSERT_EQ(1, model->NumSurfaces());
	// The list holds material 0 only, so reference 3 points past it.
	EXPECT_STREQ("_emptyname", model->Surface(0)->material->GetName());
	// The tiling of 4 belongs to material 0 and must not be applied here. 0.5 is its own mirror
	// image, so the flip of the second coordinate doesn't show either.
	EXPECT_EQ(axVec2(0.5f, 0.5f), model->Surface(0)->geometry->verts[0].st);

	axRenderModel *plain = Load("models/plain.ase", Object(triangle) + Object(triangle));
	// With no material list the two objects are merged into one surface that holds both triangles.
	ASSERT_EQ(1, plain->NumSurfaces());
	EXPECT_EQ(0, plain->Surface(0)->surfaceNum);
	EXPECT_STREQ("_default", plain->Surface(0)->material->GetName());
	EXPECT_EQ(2, NumTris(plain));
}

}  // namespace
