// The SMD reader: sections, vertex lines and weights, syntax errors and rotations.
#include <cmath>
#include <string>

#include "lib/text/Lexer.h"
#include "renderer/formats/SmdModel.h"
#include "tests/renderer/formats/FormatsTest.h"
#include "tests/support/SkeletalWriters.h"

namespace {

class SmdTest : public FormatsTest {
protected:
	// Loads into the one member again and again, so the reader itself has to drop the contents of
	// an earlier load.
	bool Load(const std::string &text) {
		files.AddFile("models/test.smd", text);
		return smd.Load("models/test.smd");
	}
	// The lexer error a damaged file raises.
	std::string LoadError(const std::string &text) {
		files.AddFile("models/test.smd", text);
		return ErrorOf([this] { smd.Load("models/test.smd"); });
	}
	axSmdModel smd;
};

// Words after a node's parent are ignored, and "End" closes the section despite its capital. The
// text stops there so that tests can append further sections.
const char *const threeNodes = "version 1\nnodes\n0 \"root\" -1\n1 \"a\" 0 extra words\n2 \"b\" 1\nEnd\n";

}

TEST_F(SmdTest, TheFigureLoadsWithItsSectionsAndReversedVertexLines) {
	const axSkeletalFigure figure = VornFigure();
	ASSERT_TRUE(Load(WriteSmdModel(figure)));
	EXPECT_EQ(22, smd.nodes.Num());
	EXPECT_EQ(-1, smd.nodes[0].parent);
	EXPECT_STREQ("foot_right", smd.nodes[21].name.Text());
	ASSERT_EQ(1, smd.frames.Num());
	EXPECT_EQ(22, smd.frames[0].poses.Num());
	ASSERT_EQ(264, smd.triangles.Num());
	EXPECT_STREQ("models/monsters/vorn/vorn", smd.triangles[0].material.Text());
	const std::vector<axVec3> positions = figure.BindPositions(0);
	for (int k = 0; k < 3; k++) {
		const smdVertex_t &v = smd.triangles[0].vertexes[k];
		// The file has the vertex lines of a triangle in reverse. The reader turns them back, so
		// vertex k is corner k of the figure's own triangle.
		EXPECT_TRUE(v.position.Compare(positions[figure.meshes[0].tris[k]], 1e-5f)) << k;
		// The file stores 1 - v and the reader undoes it, so t equals the figure's own coordinate.
		EXPECT_NEAR(figure.meshes[0].verts[figure.meshes[0].tris[k]].st.y, v.t, 1e-6f);
	}
	EXPECT_TRUE(smd.HasSection(SMD_NODES) && smd.HasSection(SMD_SKELETON) && smd.HasSection(SMD_TRIANGLES));
	EXPECT_TRUE(smd.HasSkeleton());
	EXPECT_TRUE(smd.HasTriangles());
	// The lexer belongs to a load in progress, so the pointer must be null once Load has returned.
	EXPECT_EQ(nullptr, smd.lexer);

	axSmdModel walk;
	files.AddFile("models/walk.smd", WriteSmdAnim(figure));
	ASSERT_TRUE(walk.Load("models/walk.smd"));
	EXPECT_EQ(25, walk.frames.Num());
	EXPECT_EQ(24, walk.frames[24].time);
	EXPECT_FALSE(walk.HasTriangles());
}

TEST_F(SmdTest, SectionsEndAtEndInAnyCaseAndPosesFollowTheNodes) {
	// The poses of nodes 1 and 2 stand on one line: the reader takes seven values a pose and does
	// not look at line ends. It expects one pose for each of the three nodes.
	ASSERT_TRUE(Load(std::string(threeNodes) + "skeleton\ntime 0\n0 1 2 3 0 0 0\n1 0 0 1 0.5 0 0 2 0 0 0 0 0 0\nEND\n"));
	ASSERT_EQ(3, smd.nodes.Num());
	EXPECT_EQ(-1, smd.nodes[0].parent);
	EXPECT_STREQ("a", smd.nodes[1].name.Text());
	ASSERT_EQ(1, smd.frames.Num());
	EXPECT_EQ(0, smd.frames[0].time);
	ASSERT_EQ(3, smd.FirstFramePoses().Num());
	EXPECT_EQ(2, smd.frames[0].poses[2].node);
	EXPECT_FLOAT_EQ(0.5f, smd.frames[0].poses[1].rotation.x);

	// This load follows one with three nodes and a frame, so the zeros also show that the old
	// contents are gone.
	ASSERT_TRUE(Load("version 1\n"));
	EXPECT_EQ(0, smd.sections);
	EXPECT_EQ(0, smd.nodes.Num());
	// An empty file raises a lexer error over the version, while a missing file is just a warning
	// and a false result.
	EXPECT_NE(std::string::npos, LoadError("").find("version"));
	EXPECT_FALSE(smd.Load("models/none.smd"));
	EXPECT_TRUE(Warned("Load smd file fail: models/none.smd"));
}

TEST_F(SmdTest, VertexLinesAndTheirWeightLists) {
	const std::string head = std::string(threeNodes) + "triangles\n";
	// A line is node, position, normal, u, v and then an optional link count with its node and
	// weight pairs. The blank inside the material name is dropped. Trailing blanks on the second
	// line do not start a link list, and link nodes 3 and 7 are kept although there are three
	// nodes.
	ASSERT_TRUE(Load(head + "textures/skin .tga\n"
							"0 1 2 3 0 0 1 0.25 0.75 2 0 0.6 1 0.4\n"
							"1 4 5 6 0 1 0 0.5 0.5   \n"
							"2 7 8 9 1 0 0 1 0 2 3 0.5 7 0.5\n"
							"end\n"));
	ASSERT_EQ(1, smd.triangles.Num());
	const smdTriangle_t &t = smd.triangles[0];
	EXPECT_STREQ("textures/skin.tga", t.material.Text());
	// The first line is the third vertex.
	const smdVertex_t &first = t.vertexes[2];
	EXPECT_EQ(0, first.node);
	EXPECT_TRUE(first.position.Compare(axVec3(1, 2, 3)));
	EXPECT_TRUE(first.normal.Compare(axVec3(0, 0, 1)));
	EXPECT_FLOAT_EQ(0.25f, first.s);
	// The file's 0.75 is flipped to 1 - 0.75 = 0.25.
	EXPECT_FLOAT_EQ(0.25f, first.t);
	ASSERT_EQ(2, first.numWeights);
	EXPECT_EQ(1, first.weights[1].node);
	EXPECT_FLOAT_EQ(0.4f, first.weights[1].weight);
	EXPECT_EQ(0, t.vertexes[1].numWeights);
	EXPECT_EQ(0, t.vertexes[1].weights.Num());
	ASSERT_EQ(2, t.vertexes[0].numWeights);
	EXPECT_EQ(7, t.vertexes[0].weights[1].node);
	EXPECT_TRUE(t.vertexes[0].position.Compare(axVec3(7, 8, 9)));
}

TEST_F(SmdTest, UnknownAndEarlySectionsAreSkipped) {
	// The skeleton comes before any nodes, so its poses cannot be matched: it is skipped with a
	// warning, its section still counts as present, and no frame is stored.
	ASSERT_TRUE(Load("version 1\nskeleton\ntime 0\nend\nvertexanimation\ntime 0\nEND\n0 1 2 3\nend\n"
					 "shapes\n1 2 3\nend\nnodes\n0 \"root\" -1\nend\n"));
	EXPECT_TRUE(Warned("Unread nodes when parsing frames"));
	EXPECT_TRUE(Warned("Unexpect token 'shapes'"));
	// This section is known and skipped in silence, unlike 'shapes', which draws a warning.
	EXPECT_FALSE(Warned("vertexanimation"));
	EXPECT_TRUE(smd.HasSection(SMD_SKELETON));
	EXPECT_EQ(0, smd.frames.Num());
	EXPECT_EQ(1, smd.nodes.Num());
	// A skipped section may end with the file.
	ASSERT_TRUE(Load("version 1\nvertexanimation\ntime 0\n"));
}

TEST_F(SmdTest, SyntaxErrorsAreTheLexersAndLeaveNoLexer) {
	const struct {
		std::string text;
		const char *message;
	} cases[] = {
		{"version 2\n", "Unsupported smd version: 2"},
		{"version 1\nnodes\n0 \"root\" -1\n", "Read EOF when parsing nodes"},
		{std::string(threeNodes) + "skeleton\ntime 0\n0 1 2 3 0 0 0\n1 0 0 0 0 0 0\n2 0 0 0 0 0 0\n",
			"Read EOF when parsing frames"},
		{std::string(threeNodes) + "skeleton\ntime 0\n0 1 2 3 0 0 0\n", "couldn't read expected integer"},
		{std::string(threeNodes) + "skeleton\ntame 0\n", "Expect token 'time', but found 'tame'"},
		{std::string(threeNodes) + "triangles\nskin\n0 1 2 3 0 0 1 0 0\n0 1 2 3 0 0 1 0 0\n0 1 2 3 0 0 1 0 0\n",
			"Read EOF when parsing triangles"},
		{std::string(threeNodes) + "triangles\nskin\n0 1 2 3 0 0 1 0 0 1000000000 0 1\n",
			"file models/test.smd, line 9: Invalid bone weight count 1000000000"},
		{std::string(threeNodes) + "triangles\nskin\n0 1 2 3 0 0 1 0 0 -2 0 1\n", "Invalid bone weight count -2"},
		// A weight list's own errors name the file and the vertex's line too.
		{std::string(threeNodes) + "triangles\nskin\n0 1 2 3 0 0 1 0 0 3 0 1\n", "file models/test.smd, line 9: "},
	};
	for (const auto &c : cases) {
		common->Clear();
		const std::string error = LoadError(c.text);
		EXPECT_NE(std::string::npos, error.find(c.message)) << c.message << " | " << error;
		EXPECT_NE(std::string::npos, error.find("file ")) << error;
		// The error leaves the load half way, and even then no pointer to the finished lexer may
		// stay behind.
		EXPECT_EQ(nullptr, smd.lexer);
	}
}

TEST_F(SmdTest, TrianglesGroupByMaterialAsWritten) {
	ASSERT_TRUE(Load(std::string(threeNodes) + "triangles\n" + "skin\n0 0 0 0 0 0 1 0 0\n0 0 0 0 0 0 1 0 0\n0 0 0 0 0 0 1 0 0\n" +
					 "Skin\n0 0 0 0 0 0 1 0 0\n0 0 0 0 0 0 1 0 0\n0 0 0 0 0 0 1 0 0\n" +
					 "skin\n0 0 0 0 0 0 1 0 0\n0 0 0 0 0 0 1 0 0\n0 0 0 0 0 0 1 0 0\nend\n"));
	axList<axList<const smdTriangle_t *>> groups;
	axList<axStr> names;
	// Names are compared with regard to case, so "skin" and "Skin" are two groups, in the order in
	// which they first appear.
	ASSERT_EQ(2, smd.GroupTrianglesByMaterial(groups, names));
	EXPECT_STREQ("skin", names[0].Text());
	EXPECT_STREQ("Skin", names[1].Text());
	ASSERT_EQ(2, groups[0].Num());
	// The groups point into the triangle list itself and hold no copies, so that list must not
	// change while they are used.
	EXPECT_EQ(&smd.triangles[2], groups[0][1]);
}

TEST(SmdRotationTest, EulerAnglesGiveAQuaternionWithWAtMostZero) {
	const axQuat none = SMD_RotationToQuat(0, 0, 0);
	// No turn gives w = -1 and not 1. Both are the same rotation, but a caller that compares
	// components has to expect this sign.
	EXPECT_TRUE(none.Compare(axQuat(0, 0, 0, -1), 1e-6f));
	// A quarter turn has the half angle of 45 degrees, whose sine and cosine are 0.7071; both are
	// negated to keep w at or below zero.
	const axQuat turn = SMD_RotationToQuat(0, 0, 3.14159265f / 2);
	EXPECT_TRUE(turn.Compare(axQuat(0, 0, -0.70710678f, -0.70710678f), 1e-6f));
	// x first, then y, then z.
	const axQuat both = SMD_RotationToQuat(0.3f, -0.2f, 0.7f);
	const axQuat composed = SMD_RotationToQuat(0, 0, 0.7f) * SMD_RotationToQuat(0, -0.2f, 0) * SMD_RotationToQuat(0.3f, 0, 0);
	// The product of the three quaternions may come out with either sign, so both are accepted
	// here, and the sign of w is checked on its own.
	EXPECT_TRUE(both.Compare(-composed, 1e-6f) || both.Compare(composed, 1e-6f));
	EXPECT_LE(both.w, 0.0f);
}
