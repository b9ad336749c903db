// Converting SMD to MD5 records: vertex order, links, skeletons and animation frames.
#include <string>

#include "renderer/formats/Md5ConvertCommon.h"
#include "renderer/formats/SmdModel.h"
#include "renderer/formats/SmdToMd5.h"
#include "tests/renderer/formats/FormatsTest.h"

namespace {

const char *const nodes = "version 1\nnodes\n0 \"root\" -1\n1 \"arm\" 0\n2 \"hand\" 1\nend\n";

// The root at x, node 1 at (armX, 0, 1) and node 2 at (0, 0, 1).
std::string Frame(int time, float x, float armX = 0.0f) {
	return "time " + std::to_string(time) + "\n0 " + std::to_string(x) + " 0 0 0 0 0\n1 " + std::to_string(armX) +
		   " 0 1 0 0 0\n2 0 0 1 0 0 0\n";
}

// Three nodes in a chain and the triangle lines given.
std::string Model(const std::string &triangles, const std::string &head = nodes) {
	return head + "skeleton\n" + Frame(0, 0) + "end\ntriangles\n" + triangles + "end\n";
}

class SmdToMd5Test : public FormatsTest {
protected:
	bool Load(axSmdModel &smd, const std::string &text) {
		files.AddFile("models/test.smd", text);
		return smd.Load("models/test.smd");
	}
	// The SMD is gone when this returns, so the tests see just what the conversion wrote into the
	// mesh member. A failed load skips the conversion.
	bool Mesh(const std::string &text) {
		axSmdModel smd;
		return Load(smd, text) && R_ConvertSMDToMD5Mesh(smd, mesh, 0, nullptr, nullptr, -1.0f);
	}
	// Converts against the joints of the mesh member, so Mesh() has to succeed first.
	bool Anim(const std::string &text, int flags = 0) {
		axSmdModel smd;
		return Load(smd, text) && SMD_ConvertMd5Anim(smd, anim, mesh, flags, nullptr, nullptr, -1.0f);
	}

	axMd5MeshFile mesh;
	axMd5AnimFile anim;
};

// Corners at (0, 0, 0), (1, 0, 0) and (0, 1, 0) with one normal, linked with full weight to nodes
// 0, 1 and 2 in turn.
const char *const oneTriangle = "skin\n0 0 0 0 0 0 1 0 0 1 0 1\n0 1 0 0 0 0 1 1 0 1 1 1\n0 0 1 0 0 0 1 0 1 1 2 1\n";

}

TEST_F(SmdToMd5Test, VertexLinesRunBackwardsAndEqualCornersShareAVertex) {
	// The third line differs from the first triangle's origin corner in u and becomes vertex 3,
	// the second line at x = 5 becomes vertex 4, and the first line differs just in its normal and
	// reuses vertex 2.
	const std::string second =
		"skin\n0 0 0 0 1 0 0 0 0 1 0 1\n0 5 0 0 0 0 1 0 0 1 0 1\n0 0 0 0 0 0 1 0.5 0 1 0 1\n";
	ASSERT_TRUE(Mesh(Model(std::string(oneTriangle) + second)));
	const axMd5Mesh &m = mesh.meshes[0];
	// L1, L2, L3 become (v(L3), v(L2), v(L1)); the first stored is line 3.
	const int expected[2][3] = {{0, 1, 2}, {3, 4, 2}};
	ASSERT_EQ(2, m.tris.Num());
	for (int t = 0; t < 2; t++) {
		for (int k = 0; k < 3; k++) {
			EXPECT_EQ(expected[t][k], m.tris[t].indexes[k]) << t << " " << k;
		}
	}
	// The corner at the origin with another normal is vertex 0; with another u a vertex of its own.
	EXPECT_EQ(5, m.verts.Num());
	// The v of 0 in the file is stored as 1 - 0 = 1.
	EXPECT_TRUE(m.verts[3].st.Compare(axVec2(0.5f, 1.0f)));
}

TEST_F(SmdToMd5Test, LinksBecomeWeightsAndAVertexWithoutLinksHangsFromItsBone) {
	// The first line has no links and gets a full weight on its own node 2. The second has a
	// single link of 0.5, which is raised to 1. The third has two links of 0.25, which are kept
	// although they sum to 0.5.
	ASSERT_TRUE(Mesh(Model("skin\n2 0 0 0 0 0 1 0 0\n0 1 0 0 0 0 1 1 0 1 1 0.5\n0 0 1 0 0 0 1 0 1 2 1 0.25 2 0.25\n")));
	const axMd5Mesh &m = mesh.meshes[0];
	EXPECT_TRUE(Warned("vertex weight num is zero in triangle"));
	EXPECT_TRUE(Warned("vertex only 1 bone 'arm' but weight is not 1 '0.500000'"));
	EXPECT_TRUE(Warned("weight sum is less than 1.0: 0.500000"));
	// Stored backwards: the line without links is the last vertex.
	EXPECT_EQ(1, m.verts[2].numWeights);
	EXPECT_EQ(2, m.weights[m.verts[2].firstWeight].joint);
	EXPECT_FLOAT_EQ(1.0f, m.weights[m.verts[2].firstWeight].bias);
	EXPECT_FLOAT_EQ(1.0f, m.weights[m.verts[1].firstWeight].bias);
	EXPECT_EQ(2, m.verts[0].numWeights);
}

TEST_F(SmdToMd5Test, DamagedSkeletonsAndIndexesAreRefused) {
	// A parent must come before its node or be -1, so a later node, the node itself and -2 are all
	// refused. The second case adds a node after the skeleton was read, which leaves one pose for
	// two nodes. With three nodes, link bone 3 is the first index out of range.
	const struct {
		const char *name;
		std::string text;
		const char *message;
	} cases[] = {
		{"no skeleton", std::string(nodes) + "triangles\n" + oneTriangle + "end\n", "Invalid skeleton in smd"},
		{"fewer poses than nodes",
			"version 1\nnodes\n0 \"root\" -1\nend\nskeleton\ntime 0\n0 0 0 0 0 0 0\nend\nnodes\n1 \"arm\" 0\nend\n"
			"triangles\n" + std::string(oneTriangle) + "end\n",
			"Invalid skeleton in smd"},
		{"no triangles", std::string(nodes) + "skeleton\n" + Frame(0, 0) + "end\n", "No triangles in smd"},
		{"a parent after its node", Model(oneTriangle, "version 1\nnodes\n0 \"root\" -1\n1 \"arm\" 2\n2 \"hand\" 0\nend\n"),
			"smd node 1 has bad parent 2"},
		{"its own parent", Model(oneTriangle, "version 1\nnodes\n0 \"root\" 0\n1 \"arm\" 0\n2 \"hand\" 1\nend\n"),
			"smd node 0 has bad parent 0"},
		{"a parent below -1", Model(oneTriangle, "version 1\nnodes\n0 \"root\" -2\n1 \"arm\" 0\n2 \"hand\" 1\nend\n"),
			"smd node 0 has bad parent -2"},
		{"a link bone", Model("skin\n0 0 0 0 0 0 1 0 0 1 3 1\n0 1 0 0 0 0 1 1 0\n0 0 1 0 0 0 1 0 1\n"),
			"smd: link bone index 3 out of range"},
		{"a vertex bone", Model("skin\n7 0 0 0 0 0 1 0 0 1 0 1\n0 1 0 0 0 0 1 1 0\n0 0 1 0 0 0 1 0 1\n"),
			"smd: vertex bone index 7 out of range"},
	};
	for (const auto &c : cases) {
		TestCommon().Clear();
		// Starts as true so that an error raised before the assignment fails the check as well.
		bool converted = true;
		EXPECT_EQ("", ErrorOf([&] { converted = Mesh(c.text); })) << c.name;
		EXPECT_FALSE(converted) << c.name;
		EXPECT_TRUE(Warned(c.message) || Printed(c.message)) << c.name;
		// A refusal must come before the joints are stored: the mesh is shared by all cases and
		// not cleared between them.
		EXPECT_EQ(0, mesh.joints.Num()) << c.name;
	}
}

TEST_F(SmdToMd5Test, AnimationFramesMatchNodesByNameWithRegardToCase) {
	ASSERT_TRUE(Mesh(Model(oneTriangle)));
	std::string walk = std::string("version 1\nnodes\n0 \"root\" -1\n1 \"ARM\" 0\n2 \"hand\" 1\nend\nskeleton\n");
	for (int f = 0; f < 10; f++) {
		// Root and arm both move to x = f in frame f. The times go up in steps of 7, but ten
		// frames in the file still give ten frames in the animation.
		walk += Frame(f * 7, static_cast<float>(f), static_cast<float>(f));
	}
	ASSERT_TRUE(Anim(walk + "end\n"));
	EXPECT_EQ(24, anim.frameRate);
	ASSERT_EQ(10, anim.frames.Num());
	EXPECT_TRUE(anim.frames[9].joints[0].origin.Compare(axVec3(9, 0, 0)));
	// The missing joint is reported once and not again for each of the ten frames.
	EXPECT_EQ(1u, TestCommon().warnings.size());
	EXPECT_TRUE(Warned("Bone not found: arm"));
	// Frame 0's pose at the joint's index, not frame 9's.
	EXPECT_TRUE(anim.frames[9].joints[1].origin.Compare(axVec3(0, 0, 1)));
	EXPECT_STREQ("Convert from source smd file: ", anim.commandline.Text());
}

TEST_F(SmdToMd5Test, FramesTooShortForTheirNodesAreRefused) {
	ASSERT_TRUE(Mesh(Model(oneTriangle)));
	// A second nodes section after the skeleton leaves the earlier frame short.
	const std::string walk = "version 1\nnodes\n0 \"root\" -1\nend\nskeleton\ntime 0\n0 0 0 0 0 0 0\nend\n"
							 "nodes\n1 \"arm\" 0\n2 \"hand\" 1\nend\n";
	// Starts as true for the same reason as in the mesh test: a raised error must not pass for a
	// refusal.
	bool converted = true;
	EXPECT_EQ("", ErrorOf([&] { converted = Anim(walk); }));
	EXPECT_FALSE(converted);
	EXPECT_TRUE(Printed("smd frame 0 has 1 poses, needs 3"));
	// A skeleton section without a single time line is a separate refusal, with a warning instead
	// of the printed message.
	EXPECT_FALSE(Anim(std::string(nodes) + "skeleton\nend\n"));
	EXPECT_TRUE(Warned("No frames in smd"));
}

TEST_F(SmdToMd5Test, ALaterRootHangsFromJointZeroUnlessAnOriginIsAdded) {
	const std::string twoRoots =
		Model(oneTriangle, "version 1\nnodes\n0 \"root\" -1\n1 \"arm\" 0\n2 \"hand\" -1\nend\n");
	ASSERT_TRUE(Mesh(twoRoots));
	EXPECT_TRUE(Warned("Has more root bone: 2"));
	// The hand has no parent in the file, so without an added origin it is attached to the first
	// root.
	EXPECT_EQ(0, mesh.joints[2].parent);
	axSmdModel smd;
	ASSERT_TRUE(Load(smd, twoRoots));
	TestCommon().Clear();
	mesh.Clear();
	// Called directly because Mesh() passes no flags. The added origin is joint 0 and moves the
	// nodes up by one, so the hand is joint 3. Both roots can hang from the origin, which is why
	// no warning is due.
	ASSERT_TRUE(R_ConvertSMDToMD5Mesh(smd, mesh, MD5CONVERT_ADD_ORIGIN | MD5CONVERT_RENAME_ORIGIN, nullptr, nullptr, -1));
	EXPECT_FALSE(Warned("Has more root bone"));
	EXPECT_EQ(0, mesh.joints[3].parent);
	// The file's own first root is now joint 1 and still has its name.
	EXPECT_STREQ("root", mesh.joints[1].name.Text());
}
