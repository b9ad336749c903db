// The OBJ reader, its writer and its conversion.
#include <memory>
#include <string>

#include "lib/core/Exception.h"
#include "framework/services/ModelManager.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/models/import/ObjModel.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/renderer/models/import/ImportTest.h"

namespace {

// Parses OBJ text given as strings and checks the objects, their unfolded corners and the messages
// for bad lines. The parser gives every face corner its own position, texture coordinate and
// normal, which explains why indexes simply count up and why the writer repeats one number three
// times per corner. The last tests follow a file through the conversion to surfaces and through
// the writer and back. Models are released through FreeOBJModel.
struct objDeleter_t {
	void operator()(axObjModel *model) const { FreeOBJModel(model); }
};
using objHolder_t = std::unique_ptr<axObjModel, objDeleter_t>;

objHolder_t Parse(const std::string &text) {
	return objHolder_t(axRenderModelStatic::ParseOBJ("test.obj", text.c_str(), static_cast<int>(text.size())));
}

// Gives the message of the exception, or an empty string if the text was accepted, which matches
// no expected error.
std::string ParseError(const std::string &text) {
	try {
		Parse(text);
	} catch (const axException &e) {
		return e.GetError();
	}
	return "";
}

class ObjTest : public ImportTest {};

TEST_F(ObjTest, PositionsTurnToZUpUnlessAskedScaleAndTextureRowsFlip) {
	// Comments that begin with parm steer the reader, in any case of letters. Positions are turned
	// and then scaled: (2, 4, 6) becomes (2, -6, 4), and a scale of -0.5 makes it (-1, 3, -2). A
	// scale that is no number leaves the size alone. Each text needs its face, since vertexes
	// alone make no object.
	const struct {
		const char *text;
		axVec3 position;
	} cases[] = {
		{"v 1 2 3\nf 1 1 1\n", axVec3(1, -3, 2)},
		{"# parm transpose_vertex\nv 1 2 3\nf 1 1 1\n", axVec3(1, 2, 3)},
		{"# PARM Scale 2\nv 1 2 3\nf 1 1 1\n", axVec3(2, -6, 4)},
		{"# parm scale x\nv 1 2 3\nf 1 1 1\n", axVec3(1, -3, 2)},
		{"# parm scale -0.5\nv 2 4 6\nf 1 1 1\n", axVec3(-1, 3, -2)},
	};
	for (const auto &c : cases) {
		objHolder_t obj = Parse(c.text);
		ASSERT_EQ(1, obj->objects.Num()) << c.text;
		EXPECT_EQ(c.position, obj->objects[0]->vertexes[0]) << c.text;
	}
	// The third texture value is dropped and the second becomes 1 - 0.75. The normal, unlike a
	// position, keeps the axes of the file.
	objHolder_t obj = Parse("v 0 0 0\nvt 0.25 0.75 9\nvn 0 0 1\nf 1/1/1 1/1/1 1/1/1\n");
	EXPECT_EQ(axVec2(0.25f, 0.25f), obj->objects[0]->texcoords[0]);
	EXPECT_EQ(axVec3(0, 0, 1), obj->objects[0]->normals[0]);
}

TEST_F(ObjTest, FaceFormsTakeTheFirstThreeCornersAndWhatTheyGive) {
	const std::string vertices = "v 1 0 0\nv 2 0 0\nv 3 0 0\nv 4 0 0\nvt 0.5 0.5\nvn 0 1 0\n";
	objHolder_t quad = Parse(vertices + "f 1 2 3 4\n");
	// The fourth corner is passed over, so a quad gives one triangle and not two.
	ASSERT_EQ(3, quad->objects[0]->indexes.Num());
	EXPECT_EQ(3.0f, quad->objects[0]->vertexes[2].x);
	objHolder_t withNormals = Parse(vertices + "f 1//1 2//1 3//1\n");
	// A part the face leaves out is filled with zero, which keeps all the lists as long as the
	// corner list.
	EXPECT_EQ(axVec2(0, 0), withNormals->objects[0]->texcoords[1]);
	EXPECT_EQ(axVec3(0, 1, 0), withNormals->objects[0]->normals[1]);
	objHolder_t withTexture = Parse(vertices + "f 1/1 2/1 3/1\n");
	EXPECT_EQ(axVec2(0.5f, 0.5f), withTexture->objects[0]->texcoords[2]);
	EXPECT_EQ(axVec3(0, 0, 0), withTexture->objects[0]->normals[2]);
	for (int k = 0; k < 3; k++) {
		EXPECT_EQ(k, quad->objects[0]->indexes[k]);
	}
}

TEST_F(ObjTest, GroupsObjectsAndMaterials) {
	const std::string v = "v 0 0 0\nv 1 0 0\nv 2 0 0\n";
	objHolder_t unnamed = Parse(v + "f 1 2 3\n");
	EXPECT_STREQ("", unnamed->objects[0]->material.Text());
	// A change of material does not begin a new object. The last name holds for the whole object,
	// the first face included, and it runs to the end of the line with its blank.
	objHolder_t renamed = Parse(v + "usemtl first\nf 1 2 3\nusemtl second one\nf 1 2 3\n");
	ASSERT_EQ(1, renamed->objects.Num());
	EXPECT_STREQ("second one", renamed->objects[0]->material.Text());
	EXPECT_EQ(6, renamed->objects[0]->indexes.Num());
	objHolder_t groups = Parse(v + "g a\nf 1 2 3\ng b\nf 3 2 1\nmtllib x.mtl\ns 1\n");
	ASSERT_EQ(2, groups->objects.Num());
	// Vertex numbers carry on across a g line, so the second group still reaches the three
	// vertexes above it; its first corner is vertex 3, with x = 2.
	EXPECT_EQ(2.0f, groups->objects[1]->vertexes[0].x);
	objHolder_t restart = Parse(v + "f 1 2 3\no next\nv 7 0 0\nv 8 0 0\nv 9 0 0\nf 1 2 3\n");
	ASSERT_EQ(2, restart->objects.Num());
	// An o line starts the numbering again: vertex 1 is now the one at 7, not the one at 0.
	EXPECT_EQ(7.0f, restart->objects[1]->vertexes[0].x);
	EXPECT_EQ(0, Parse(v)->objects.Num());
}

TEST_F(ObjTest, BadLinesAndIndexesAreRefusedWithTheirLine) {
	const std::string v = "v 0 0 0\nv 1 0 0\nv 2 0 0\n";
	const struct {
		std::string text;
		const char *error;
	} cases[] = {
		{v + "f 1 2\n", "Failed to parse face line in line 3"},
		{v + "bogus 1\n", "axRenderModelStatic::ParseOBJ: Unknown or unexpected token bogus in line 3"},
		{"v 1 2 3 4\n", "axRenderModelStatic::ParseOBJ: Unknown or unexpected token 4 in line 0"},
		// Lines count from 0 through comments, faces and skipped lines.
		{"# by hand\n" + v + "v 1 2 3 4\n", "axRenderModelStatic::ParseOBJ: Unknown or unexpected token 4 in line 4"},
		{v + "f 1 2 3\n#\ns 1\nbogus 1\n", "axRenderModelStatic::ParseOBJ: Unknown or unexpected token bogus in line 6"},
		{v + "f 0 1 2\n", "axRenderModelStatic::ParseOBJ: face index 0 out of range in line 3"},
		{v + "f 1 2 4\n", "axRenderModelStatic::ParseOBJ: face index 4 out of range in line 3"},
		{v + "f -1 2 3\n", "axRenderModelStatic::ParseOBJ: face index -1 out of range in line 3"},
		{v + "f 1/2 2/1 3/1\n", "axRenderModelStatic::ParseOBJ: face index 2 out of range in line 3"},
		{v + "vn 0 0 1\nf 1//1 2//1 3//9\n", "axRenderModelStatic::ParseOBJ: face index 9 out of range in line 4"},
		{v + "f 99999999999 1 2\n", "axRenderModelStatic::ParseOBJ: face index 2147483647 out of range in line 3"},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(c.error, ParseError(c.text)) << c.text;
	}
}

TEST_F(ObjTest, TheConverterReversesEachTrianglesWinding) {
	// The texts of this test go through the whole loader, where (0, 0, -10) turns into (0, 10, 0).
	axRenderModel *model =
		Load("models/tri.obj", "v 0 0 0\nv 10 0 0\nv 0 0 -10\nvt 0 0\nvt 1 0\nvt 0 1\nf 1/1 2/2 3/3\n");
	const srfTriangles_t *tri = model->Surface(0)->geometry;
	ASSERT_EQ(3, tri->numIndexes);
	// The file's third corner, (0, 10, 0) in the engine's axes, comes first.
	EXPECT_EQ(axVec3(0, 10, 0), tri->verts[tri->indexes[0]].xyz);
	EXPECT_EQ(axVec3(10, 0, 0), tri->verts[tri->indexes[1]].xyz);
	EXPECT_EQ(axVec3(0, 0, 0), tri->verts[tri->indexes[2]].xyz);
}

TEST_F(ObjTest, TheWriterWritesWhatTheReaderReadsBack) {
	objHolder_t one = Parse("usemtl wall\nv 1 2 3\nv 4 5 6\nv 7 8 9\nvt 0.25 0.5\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n");
	EXPECT_TRUE(R_WriteOBJ(one.get(), "models/written.obj"));
	const std::string text = files.files["models/written.obj"].bytes;
	// Each corner owns its data after parsing, so the shared 1/1 of the input is written as 2/2
	// and 3/3.
	EXPECT_NE(std::string::npos, text.find("# face num 3\nf 1/1/1 2/2/2 3/3/3\n")) << text;
	EXPECT_EQ(std::string::npos, text.find('\r'));
	// The positions were turned when first read and are written as they are held. Without this
	// line the second reading would turn them again, (1, -3, 2) into (1, -2, -3).
	objHolder_t back = Parse("# parm transpose_vertex\n" + text);
	ASSERT_EQ(1, back->objects.Num());
	const axObjObject &a = *one->objects[0];
	const axObjObject &b = *back->objects[0];
	EXPECT_STREQ(a.material.Text(), b.material.Text());
	ASSERT_EQ(a.indexes.Num(), b.indexes.Num());
	for (int i = 0; i < a.indexes.Num(); i++) {
		EXPECT_EQ(a.vertexes[i], b.vertexes[i]);
		EXPECT_EQ(a.texcoords[i], b.texcoords[i]);
		EXPECT_EQ(a.normals[i], b.normals[i]);
	}

	files.refuseWrites = true;
	common->Clear();
	EXPECT_FALSE(R_WriteOBJ(one.get(), "models/refused.obj"));
	EXPECT_TRUE(Reported("R_WriteOBJ: couldn't open models/refused.obj"));
	// The file is looked up with count because indexing with [] would itself create the entry.
	EXPECT_EQ(0u, files.files.count("models/refused.obj"));
}

}  // namespace
