// The Maya ASCII reader and its conversion.
#include <cstdio>
#include <memory>
#include <string>

#include "lib/core/Exception.h"
#include "renderer/material/Material.h"
#include "renderer/models/Model.h"
#include "renderer/models/import/MayaModel.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/renderer/models/import/ImportTest.h"

namespace {

// Parses Maya scenes written as text in the tests and checks vertexes, faces, normals, materials
// and transforms, then loads a few through the model loader. A malformed scene makes the parser
// throw, and the tests compare the exact message. Most scenes come from one helper that writes a
// single-triangle mesh and lets a test replace its faces or edges or add further attributes.
// Parsed models are released through MA_Free.
struct mayaDeleter_t {
	void operator()(axMayaModel *model) const { MA_Free(model); }
};
using mayaHolder_t = std::unique_ptr<axMayaModel, mayaDeleter_t>;

// The name given here appears in the parser's messages, which is why the expected errors speak of
// scene.ma.
mayaHolder_t Parse(const std::string &text) {
	return mayaHolder_t(MA_Parse(text.c_str(), "scene.ma", false));
}

// Returns an empty string when the text parses, so a scene accepted by mistake fails the
// comparison with its expected message. The parsed model is released at once.
std::string ParseError(const std::string &text) {
	try {
		Parse(text);
	} catch (const axException &e) {
		return e.GetError();
	}
	return "";
}

// One triangle mesh: three vertexes, three edges, the given face list.
std::string Mesh(const std::string &faces, const std::string &more = "", const char *edges = "0 1 0 1 2 0 2 0 0") {
	// Each edge is its two vertexes and a smoothing flag; the default edges run 0 to 1, 1 to 2 and
	// 2 to 0, all hard. The extra attributes stand before the faces because faces refer to lists,
	// such as texture coordinates, that must be there already.
	return std::string("createNode mesh -n \"shape\";\n\tsetAttr -s 3 \".vt[0:2]\" 1 2 3 4 5 6 7 8 9;\n"
					   "\tsetAttr -s 3 \".ed[0:2]\" ") +
		   edges + ";\n" + more + "\tsetAttr -s 1 \".fc[0]\" -type \"polyFaces\" " + faces + ";\n";
}

class MayaTest : public ImportTest {};

TEST_F(MayaTest, ValuesTurnToZUpAndFacesComeFromEdges) {
	// A face lists edges, and an edge walked backwards is written as minus its number less one: -2
	// is edge 1, from 1 to 2, taken from its end at 2.
	mayaHolder_t ma = Parse(Mesh("f 3 0 -2 2 mu 0 3 0 0 0",
		"\tsetAttr -s 1 \".uvst[0].uvsp[0]\" -type \"float2\" 0.25 0.75;\n"));
	ASSERT_EQ(1, ma->objects.Num());
	const axMayaMesh &mesh = ma->objects[0]->mesh;
	// The y of the file becomes z and its z becomes -y, so (1, 2, 3) is stored as (1, -3, 2).
	// Texture rows are flipped too, 0.75 to 1 - 0.75.
	EXPECT_EQ(axVec3(1, -3, 2), mesh.vertexes[0]);
	EXPECT_EQ(axVec2(0.25f, 0.25f), mesh.tvertexes[0]);
	// Edges 0, -2 and 2: first of edge 0, second of edge 1, first of edge 2,
	// then corners 1 and 2 exchanged.
	EXPECT_EQ(0, mesh.faces[0].vertexNum[0]);
	EXPECT_EQ(2, mesh.faces[0].vertexNum[1]);
	EXPECT_EQ(2, mesh.faces[0].vertexNum[2]);
	// No connection names the mesh, which leaves it without a material.
	EXPECT_EQ(-1, ma->objects[0]->materialRef);
}

TEST_F(MayaTest, SmoothEdgesShareTheNormalOfTheLastFaceBefore) {
	// A format string, filled in below with the smoothing flags of the three edges. Both faces use
	// the same edges, and the six normals are one for each corner, the first face's three before
	// the second's.
	const std::string two = "createNode mesh -n \"shape\";\n\tsetAttr -s 3 \".vt[0:2]\" 0 0 0 1 0 0 0 1 0;\n"
							"\tsetAttr -s 3 \".ed[0:2]\" 0 1 %d 1 2 %d 2 0 %d;\n"
							"\tsetAttr -s 6 \".n[0:5]\" -type \"float3\" 1 0 0 0 1 0 0 0 1 2 0 0 0 2 0 0 0 2;\n"
							"\tsetAttr -s 2 \".fc[0:1]\" -type \"polyFaces\" f 3 0 1 2 f 3 0 1 2;\n";
	char text[1024];
	std::snprintf(text, sizeof(text), two.c_str(), 1, 1, 1);
	mayaHolder_t smooth = Parse(text);
	// With every edge smooth the second face takes over the three normals of the first; with hard
	// edges each of the six corners gets its own.
	EXPECT_EQ(3, smooth->objects[0]->mesh.nextNormal);
	EXPECT_EQ(smooth->objects[0]->mesh.faces[0].vertexNormals[1], smooth->objects[0]->mesh.faces[1].vertexNormals[1]);
	std::snprintf(text, sizeof(text), two.c_str(), 0, 0, 0);
	mayaHolder_t hard = Parse(text);
	EXPECT_EQ(6, hard->objects[0]->mesh.nextNormal);
	// The file gives (2, 0, 0) for this corner, so normals are brought to unit length on the way
	// in.
	EXPECT_EQ(axVec3(1, 0, 0), hard->objects[0]->mesh.faces[1].vertexNormals[0]);
	// One normal short of the corners.
	std::string shortList = text;
	// The text is still the one with hard edges. Count and range are lowered together so that the
	// list agrees with itself, and the refusal then comes from the sixth corner, which finds
	// normals 0 to 4 only.
	shortList.replace(shortList.find("-s 6"), 4, "-s 5");
	shortList.replace(shortList.find("[0:5]"), 5, "[0:4]");
	EXPECT_EQ("Maya Loader 'scene.ma': Invalid Normals Index.", ParseError(shortList));
}

TEST_F(MayaTest, MaterialsResolveThroughShadingNodesOncePerObject) {
	// The search starts at the mesh, enters the shading group, goes on to the lambert node and
	// ends at the file node, whose path is cut down to textures/wood.
	const std::string network =
		"createNode lambert -n \"mat\";\ncreateNode shadingEngine -n \"group\";\n"
		"createNode file -n \"tex\";\n\tsetAttr \".ftn\" -type \"string\" \"C:/vorn/base/textures/wood\";\n"
		"connectAttr \"tex.oc\" \"mat.c\";\nconnectAttr \"mat.oc\" \"group.ss\";\n";
	mayaHolder_t ma = Parse(Mesh("f 3 0 1 2") + "createNode mesh -n \"other\";\n" + network +
							"connectAttr \"shape.iog\" \"group.dsm\" -na;\nconnectAttr \"other.iog\" \"group.dsm\";\n");
	// Both meshes hang on the same group and still get an entry each, so materials are not shared
	// between objects.
	ASSERT_EQ(2, ma->materials.Num());
	EXPECT_STREQ("textures/wood", ma->materials[1]->name);
	EXPECT_EQ(0, ma->objects[0]->materialRef);
	EXPECT_EQ(1, ma->objects[1]->materialRef);
	// Two shading nodes joined each into the other end the search.
	mayaHolder_t loop = Parse(Mesh("f 3 0 1 2") + "createNode lambert -n \"a\";\ncreateNode lambert -n \"b\";\n"
											   "connectAttr \"a.oc\" \"b.ss\";\nconnectAttr \"b.oc\" \"a.ss\";\n"
											   "connectAttr \"shape.iog\" \"a.dsm\";\n");
	EXPECT_EQ(-1, loop->objects[0]->materialRef);
}

TEST_F(MayaTest, TransformsApplyThroughTheirParents) {
	// The scale sits on the inner transform and the move on its parent, so the scale applies
	// first: x is 2 * 2 + 10 = 14, where the other order would give 24. A parent has to be created
	// before the child that names it, which is why the transform called late ends up with none.
	mayaHolder_t ma = Parse("createNode transform -n \"root\";\n\tsetAttr \".t\" -type \"double3\" 10 0 0;\n"
							"createNode transform -n \"arm\" -p \"root\";\n\tsetAttr \".s\" -type \"double3\" 2 2 2;\n"
							"createNode transform -n \"late\" -p \"later\";\n"
							"createNode mesh -n \"shape\" -p \"arm\";\n\tsetAttr -s 1 \".vt[0]\" 1 2 3;\n"
							"\tsetAttr -s 1 \".pt[0]\" -type \"float3\" 1 0 0;\n"
							"createNode transform -n \"later\";\n");
	EXPECT_EQ(nullptr, ma->transforms.Get("late") ? (*ma->transforms.Get("late"))->parent : nullptr);
	// (1, 2, 3) moved by (1, 0, 0), in the engine's axes (2, -3, 2), scaled and moved.
	EXPECT_EQ(axVec3(14, -6, 4), ma->objects[0]->mesh.vertexes[0]);
	// A transform replaced under its name stays the parent of those made before.
	mayaHolder_t replaced = Parse("createNode transform -n \"root\";\n\tsetAttr \".t\" -type \"double3\" 10 0 0;\n"
								  "createNode transform -n \"arm\" -p \"root\";\n"
								  "createNode transform -n \"root\";\n\tsetAttr \".t\" -type \"double3\" 99 0 0;\n"
								  "createNode mesh -n \"shape\" -p \"arm\";\n\tsetAttr -s 1 \".vt[0]\" 0 0 0;\n");
	// The arm keeps the root it was created under, so the vertex moves by 10 and not by 99.
	EXPECT_EQ(axVec3(10, 0, 0), replaced->objects[0]->mesh.vertexes[0]);
}

TEST_F(MayaTest, MalformedScenesAreRefusedWithTheirMessage) {
	// The count after -s sets how many entries a list has, and the message names the index that
	// does not fit: the range 0 to 5 with a count of 2 fails at 5, a negative count fails at 0
	// already, and a list without a count holds one entry. A count of 99999 is refused as a number
	// itself.
	const struct {
		std::string text;
		const char *error;
	} cases[] = {
		{Mesh("f 4 0 1 2 0"), "Maya Loader 'scene.ma': Face is not a triangle."},
		{Mesh("f 3 0 1 2 mu 0 2 0 0"), "Maya Loader 'scene.ma': Invalid texture coordinates."},
		{Mesh("f 3 0 1 2 fc 4 0 0 0 0"), "Maya Loader 'scene.ma': Invalid vertex color."},
		{"connectAttr -f \"a.oc\" \"b.c\";\n", "Maya Loader 'scene.ma': Invalid Connect Attribute."},
		{"createNode transform -n \"t\";\n\tsetAttr \".t\" 1 2 3;\n", "Maya Loader 'scene.ma': Invalid Vec3"},
		{"createNode mesh -n \"m\";\n\tsetAttr -s 2 \".vt[0:5]\" 1 2 3;\n", "Maya Loader 'scene.ma': Index 5 out of range."},
		{"createNode mesh -n \"m\";\n\tsetAttr -s -4 \".vt[0]\" 1 2 3;\n", "Maya Loader 'scene.ma': Index 0 out of range."},
		{Mesh("f 3 0 1 7"), "Maya Loader 'scene.ma': Index 7 out of range."},
		{Mesh("f 3 0 1 2 f 3 0 1 2"), "Maya Loader 'scene.ma': Index 1 out of range."},
		{Mesh("f 3 0 1 2", "", "0 1 0 9 2 0 2 0 0"), "Maya Loader 'scene.ma': Index 9 out of range."},
		{"createNode mesh -n \"m\";\n\tsetAttr \".pt[0:1]\" 1 2 3 4 5 6;\n", "Maya Loader 'scene.ma': Index 1 out of range."},
		{"createNode mesh -n \"m\";\n\tsetAttr -s 99999 \".vt[0]\" 0 0 0;\n",
			"Maya Loader 'scene.ma': Index 99999 out of range."},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(c.error, ParseError(c.text)) << c.text;
	}
	// Through the loader the same fault does not escape as an exception: the caller gets the
	// default model and the message is reported.
	axRenderModel *model = Load("models/quad.ma", Mesh("f 4 0 1 2 0"));
	EXPECT_TRUE(model->IsDefaultModel());
	EXPECT_TRUE(Reported("Maya Loader 'models/quad.ma': Face is not a triangle."));
}

TEST_F(MayaTest, TheConverterKeepsColoursOutsideTheListAndTheDefaultForOutsideMaterials) {
	axRenderModel *model =
		Load("models/colour.ma", Mesh("f 3 0 1 2 fc 3 0 5 -999", "\tsetAttr -s 1 \".clr[0]\" 1 0 0 1;\n"));
	ASSERT_EQ(1, model->NumSurfaces());
	const srfTriangles_t *tri = model->Surface(0)->geometry;
	for (int i = 0; i < tri->numVerts; i++) {
		EXPECT_EQ(255, tri->verts[i].color[0]);
		EXPECT_EQ(0, tri->verts[i].color[1]);
	}
	EXPECT_STREQ("_default", model->Surface(0)->material->GetName());
}

}  // namespace
