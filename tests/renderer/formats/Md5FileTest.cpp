// MD5 mesh and animation records written and read: bytes, refusals, bounds and bind poses.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "renderer/formats/Md5AnimFile.h"
#include "renderer/formats/Md5JointTransform.h"
#include "renderer/formats/Md5MeshFile.h"
#include "tests/renderer/formats/FormatsTest.h"
#include "tests/support/SkeletalWriters.h"

namespace {

// Tests share one file store, files: Written looks at what a record wrote there, and ParseText
// puts text there and reads it through the normal parser.
class Md5FileTest : public FormatsTest {
protected:
	std::string Written(const char *name) { return files.files.count(name) ? files.files[name].bytes : "<none>"; }
	// The path is fixed, so the refusal messages expected below can begin with it.
	bool ParseText(axMd5MeshFile &mesh, const std::string &text) {
		files.AddFile("models/test.md5mesh", text);
		return mesh.Parse("models/test.md5mesh");
	}
};

// Joint lines store only x, y and z of the rotation. The root's 0.6 gives w = sqrt(1 - 0.36) =
// 0.8. The tip's 1 1 0 has a squared length of 2, more than a unit quaternion can have, to test
// how w is rebuilt then. The header promises one mesh, so a MeshBlock has to follow.
const char *const twoJoints =
	"MD5Version 10\ncommandline \"\"\nnumJoints 2\nnumMeshes 1\n"
	"joints {\n\"root\" -1 ( 0 0 0 ) ( 0.6 0 0 )\n\"tip\" 0 ( 0 0 4 ) ( 1 1 0 )\n}\n";

// Each part must bring its own line ends. The head is empty or holds lines that come before the
// shader, such as a name.
std::string MeshBlock(const std::string &head, const std::string &verts, const std::string &tris,
	const std::string &weights) {
	return "mesh {\n" + head + "\tshader \"skin\"\n" + verts + tris + weights + "}\n";
}

// After the texture coordinates come the first weight and the number of weights. Vertex 2 starts
// at 2 with none, which just fits a list of two weights.
const char *const plainVerts = "\tnumverts 3\n\tvert 0 ( 0 0 ) 0 1\n\tvert 1 ( 1 0 ) 1 1\n\tvert 2 ( 0 1 ) 2 0\n";
// The second triangle uses vertex 0 for all its corners and so has no area.
const char *const plainTris = "\tnumtris 2\n\ttri 0 0 1 2\n\ttri 1 0 0 0\n";
const char *const plainWeights =
	"\tnumweights 2\n\tweight 0 0 1 ( 1 0 0 )\n\tweight 1 1 1 ( 0 2 0 )\n";

}

TEST_F(Md5FileTest, AnEmptyMeshWritesItsHeaderAndAnEmptyJointBlockOnly) {
	axMd5MeshFile mesh;
	ASSERT_TRUE(mesh.Write("out.md5mesh"));
	EXPECT_EQ("MD5Version 10\ncommandline \"\"\n\nnumJoints 0\nnumMeshes 0\n\njoints {\n}\n\n", Written("out.md5mesh"));
}

TEST_F(Md5FileTest, JointLinesNegateANegativeWAndNameTheParentInTheirComment) {
	axMd5MeshFile mesh;
	// Quotes and tabs would break the quoted string, so each becomes an underscore. The closing
	// quote and the tab after it give the two in "_x__there".
	mesh.commandline = "from \"x\"\tthere";
	mesh.joints.SetNum(2);
	mesh.joints[0].name = "ro\"ot";
	// Since w is not stored and is read back as a positive root, a quaternion with negative w is
	// written negated. It is the same rotation: 0.5 -0.5 0.5 with w -0.5 becomes -0.5 0.5 -0.5
	// with w 0.5.
	mesh.joints[0].orientation = axQuat(0.5f, -0.5f, 0.5f, -0.5f);
	mesh.joints[1].name = "child";
	mesh.joints[1].parent = 0;
	mesh.joints[1].origin.Set(1, 2, 3);
	ASSERT_TRUE(mesh.Write("out.md5mesh"));
	const std::string text = Written("out.md5mesh");
	EXPECT_NE(std::string::npos, text.find("commandline \"from _x__there\"\n"));
	EXPECT_NE(std::string::npos,
		text.find("\t\"ro_ot\" -1 ( 0.0000000000 0.0000000000 0.0000000000 ) ( -0.5000000000 0.5000000000 "
				  "-0.5000000000 )\n"));
	// The trailing comment holds the joint's own index, 1, and then its parent's name, so the 1 is
	// not the parent's index.
	EXPECT_NE(std::string::npos, text.find("\t\"child\" 0 ( 1.0000000000 2.0000000000 3.0000000000 ) ( 0.0000000000 "
										   "0.0000000000 0.0000000000 ) // 1 ro_ot\n"));
	EXPECT_EQ(std::string::npos, text.find('\r'));
	// A quote in a name reads back as the name written.
	axMd5MeshFile back;
	ASSERT_TRUE(ParseText(back, text));
	EXPECT_STREQ("ro_ot", back.joints[0].name.Text());
	EXPECT_STREQ("from _x__there", back.commandline.Text());
}

TEST_F(Md5FileTest, AFileTheFileSystemRefusesIsReportedAndWritesNothing) {
	files.refuseWrites = true;
	axMd5MeshFile mesh;
	axMd5AnimFile anim;
	EXPECT_FALSE(mesh.Write("out.md5mesh"));
	EXPECT_FALSE(anim.Write("out.md5anim"));
	EXPECT_TRUE(Printed("axMd5MeshFile::Write: couldn't open out.md5mesh\n"));
	EXPECT_TRUE(Printed("axMd5AnimFile::Write: couldn't open out.md5anim\n"));
	// A refused open must not leave even an empty file behind.
	EXPECT_TRUE(files.files.empty());
}

TEST_F(Md5FileTest, AnAnimationWritesTheEntriesItsFramesHold) {
	axMd5AnimFile anim;
	anim.frameRate = 24;
	// Three joints with six values each make 18. Flags of 63 set all six bits, and the start
	// indexes run 0, 6, 12.
	anim.numAnimatedComponents = 18;
	anim.joints.SetNum(3);
	const char *names[3] = {"a", "b", "c"};
	for (int i = 0; i < 3; i++) {
		anim.joints[i].name = names[i];
		anim.joints[i].parent = i - 1;
		anim.joints[i].flags = 63;
		anim.joints[i].startIndex = 6 * i;
	}
	anim.bounds.SetNum(1);
	anim.bounds[0].Zero();
	anim.baseFrame.SetNum(3);
	anim.frames.SetNum(1);
	// The writer numbers frames by their place in the list, so this 7 comes out as "frame 0".
	anim.frames[0].number = 7;
	// Two joint entries against three joints in the hierarchy: the frame block must hold two
	// lines, following the frame's own list instead of reading past it.
	anim.frames[0].joints.SetNum(2);
	anim.frames[0].joints[1].origin.Set(1, 0, 0);
	ASSERT_TRUE(anim.Write("out.md5anim"));
	const std::string text = Written("out.md5anim");
	EXPECT_NE(std::string::npos, text.find("numFrames 1\nnumJoints 3\nframeRate 24\nnumAnimatedComponents 18\n"));
	EXPECT_NE(std::string::npos, text.find("\t\"a\" -1 63 0\n\t\"b\" 0 63 6 // 1 a\n\t\"c\" 1 63 12 // 2 b\n"));
	const std::string frame = "frame 0 {\n\t0.0000000000 0.0000000000 0.0000000000 0.0000000000 0.0000000000 "
							  "0.0000000000 // 0 a\n\t1.0000000000 0.0000000000 0.0000000000 0.0000000000 "
							  "0.0000000000 0.0000000000 // 1 b\n}\n";
	EXPECT_NE(std::string::npos, text.find(frame));
	EXPECT_NE(std::string::npos, text.find("\t( 0.0000000000 0.0000000000 0.0000000000 ) ( 0.0000000000 0.0000000000 "
										   "0.0000000000 ) // 0 a\n"));
}

TEST_F(Md5FileTest, WritingWhatWasReadGivesTheSameBytes) {
	const axSkeletalFigure figure = VornFigure();
	axMd5MeshFile first;
	// The first read and write bring the text into the writer's form. The two files compared are
	// both the writer's output, so the layout of WriteMd5Mesh does not matter.
	ASSERT_TRUE(ParseText(first, WriteMd5Mesh(figure.ToMd5())));
	ASSERT_TRUE(first.Write("first.md5mesh"));
	axMd5MeshFile second;
	ASSERT_TRUE(second.Parse("first.md5mesh"));
	ASSERT_TRUE(second.Write("second.md5mesh"));
	EXPECT_EQ(Written("first.md5mesh"), Written("second.md5mesh"));
	// These counts make sure the equal bytes come from a full figure and not from two empty
	// meshes.
	EXPECT_EQ(22, second.joints.Num());
	EXPECT_EQ(2, second.meshes.Num());
}

TEST_F(Md5FileTest, TheReaderRebuildsWNamesMeshesAndTakesAnyVersion) {
	axMd5MeshFile mesh;
	// "MD5Version " is 11 characters long, so this replaces the "10" after it with "6".
	const std::string text = std::string(twoJoints).replace(11, 2, "6") +
							 MeshBlock("\tname \"torso\"\n", plainVerts, plainTris, plainWeights);
	ASSERT_TRUE(ParseText(mesh, text));
	EXPECT_EQ(6, mesh.version);
	EXPECT_NEAR(0.8f, mesh.joints[0].orientation.w, 1e-6f);
	// For the tip, 1 - 2 is -1. The reader must give w = 1 here, the root of the absolute value,
	// and not a NaN from a negative root.
	EXPECT_FLOAT_EQ(1.0f, mesh.joints[1].orientation.w);
	EXPECT_STREQ("torso", mesh.meshes[0].name.Text());
	EXPECT_STREQ("skin", mesh.meshes[0].shader.Text());

	axMd5MeshFile unnamed;
	ASSERT_TRUE(ParseText(unnamed, std::string(twoJoints) + MeshBlock("", plainVerts, plainTris, plainWeights)));
	EXPECT_STREQ("", unnamed.meshes[0].name.Text());

	// Vertex 2 has no weights: it lies at the origin and still takes the
	// normal of its triangle; the degenerate triangle adds nothing.
	axList<axList<axDrawVert>> verts;
	unnamed.BuildDrawVerts(verts);
	ASSERT_EQ(1, verts.Num());
	ASSERT_EQ(3, verts[0].Num());
	EXPECT_TRUE(verts[0][2].xyz.Compare(axVec3(0, 0, 0)));
	EXPECT_GT(verts[0][2].normal.LengthSqr(), 0.9f);
	// Vertexes 1 and 2 belong to the same single triangle, so their normals must agree.
	EXPECT_TRUE(verts[0][1].normal.Compare(verts[0][2].normal, 1e-6f));
}

TEST_F(Md5FileTest, CountsAndIndexesOutsideTheirListsAreRefused) {
	// Each text breaks one rule: a count far beyond the file, a joint that is its own parent, a
	// parent that comes later, a corner index equal to the vertex count, a weight on joint 2 of 2,
	// and two bad weight ranges. The first range ends at 1 + 2 = 3 of 2 weights. The second ends
	// at -1 + 1 = 0, which looks fine by its end alone, so the negative start must be checked too.
	const struct {
		std::string text;
		const char *message;
	} cases[] = {
		{"MD5Version 10\ncommandline \"\"\nnumJoints 2000000000\nnumMeshes 0\n",
			"models/test.md5mesh: count 2000000000 too large\n"},
		{std::string(twoJoints).replace(std::string(twoJoints).find("\"tip\" 0"), 7, "\"tip\" 1") +
				MeshBlock("", plainVerts, plainTris, plainWeights),
			"Invalid parent for joint 'tip'"},
		{std::string(twoJoints).replace(std::string(twoJoints).find("\"root\" -1"), 9, "\"root\" 1") +
				MeshBlock("", plainVerts, plainTris, plainWeights),
			"Invalid parent for joint 'root'"},
		{std::string(twoJoints) + MeshBlock("", plainVerts, "\tnumtris 1\n\ttri 0 0 1 3\n", plainWeights),
			"Triangle vertex out of range(3): 3"},
		{std::string(twoJoints) +
				MeshBlock("", plainVerts, plainTris, "\tnumweights 2\n\tweight 0 0 1 ( 1 0 0 )\n\tweight 1 2 1 ( 0 2 0 )\n"),
			"Joint Index out of range(2): 2"},
		{std::string(twoJoints) + MeshBlock("", "\tnumverts 1\n\tvert 0 ( 0 0 ) 1 2\n", "\tnumtris 0\n", plainWeights),
			"Vertices reference out of range weights in model (3 of 2 weights)."},
		{std::string(twoJoints) + MeshBlock("", "\tnumverts 1\n\tvert 0 ( 0 0 ) -1 1\n", "\tnumtris 0\n", plainWeights),
			"Vertices reference out of range weights in model (0 of 2 weights)."},
	};
	for (const auto &c : cases) {
		// Clears earlier output, so a message printed by a previous case cannot satisfy this one.
		common->Clear();
		axMd5MeshFile mesh;
		EXPECT_FALSE(ParseText(mesh, c.text)) << c.message;
		EXPECT_TRUE(Printed(c.message)) << common->printed;
		// A refused file must leave the record empty, not half filled.
		EXPECT_EQ(0, mesh.joints.Num());
		EXPECT_EQ(0, mesh.meshes.Num());
	}
	axMd5MeshFile missing;
	EXPECT_FALSE(missing.Parse("models/none.md5mesh"));
}

TEST_F(Md5FileTest, TheAnimationReaderTakesOneValuePerSetFlagAndRefusesRoomlessCounts) {
	// Flags of 5 are bits 1 and 4, so joint a takes x from value 0 and z from value 1: 4 and 5.
	// Flag 32 is the rotation's z, which joint c takes from value 2, 0.5. The frame is numbered 9
	// to show that the reader keeps the file's number.
	files.AddFile("a.md5anim",
		"MD5Version 10\ncommandline \"x\"\nnumFrames 1\nnumJoints 2\nframeRate 24\nnumAnimatedComponents 3\n"
		"hierarchy {\n\"a\" -1 5 0\n\"c\" 0 32 2\n}\n"
		"bounds {\n( -1 -2 -3 ) ( 1 2 3 )\n}\nbaseframe {\n( 1 2 3 ) ( 0 0 0 )\n( 0 0 0 ) ( 0.1 0 0 )\n}\n"
		"frame 9 {\n4 5 0.5\n}\n");
	axMd5AnimFile anim;
	ASSERT_TRUE(anim.Parse("a.md5anim"));
	EXPECT_EQ(24, anim.frameRate);
	ASSERT_EQ(2, anim.joints.Num());
	EXPECT_STREQ("a", anim.joints[0].name.Text());
	EXPECT_EQ(9, anim.frames[0].number);
	const axMd5JointFrame &a = anim.frames[0].joints[0];
	// The y without a flag reads as 0, not as the 2 in the base frame, so a frame entry holds only
	// what the frame itself gives.
	EXPECT_TRUE(a.origin.Compare(axVec3(4, 0, 5)));
	EXPECT_FLOAT_EQ(0.5f, anim.frames[0].joints[1].orientation.z);
	EXPECT_FLOAT_EQ(-3.0f, anim.bounds[0][0].z);

	// A start index at the top of the int range: its values lie outside the
	// frame and stay 0, counted without wrapping.
	files.AddFile("top.md5anim",
		"MD5Version 10\ncommandline \"x\"\nnumFrames 1\nnumJoints 1\nframeRate 24\nnumAnimatedComponents 3\n"
		"hierarchy {\n\"a\" -1 7 2147483647\n}\n"
		"bounds {\n( -1 -2 -3 ) ( 1 2 3 )\n}\nbaseframe {\n( 1 2 3 ) ( 0 0 0 )\n}\nframe 0 {\n4 5 6\n}\n");
	axMd5AnimFile top;
	ASSERT_TRUE(top.Parse("top.md5anim"));
	EXPECT_EQ(axVec3(0, 0, 0), top.frames[0].joints[0].origin);

	// In the second case neither count is large alone, but 1000 frames of 1000 joints would need a
	// million entries, so the counts have to be judged together.
	const struct {
		const char *counts;
		const char *message;
	} cases[] = {
		{"numFrames 2000000000\nnumJoints 1\nframeRate 24\nnumAnimatedComponents 0\n", "count 2000000000 too large"},
		{"numFrames 1000\nnumJoints 1000\nframeRate 24\nnumAnimatedComponents 0\n", "count 1000 too large"},
	};
	for (const auto &c : cases) {
		common->Clear();
		files.AddFile("b.md5anim", std::string("MD5Version 10\ncommandline \"\"\n") + c.counts + "hierarchy {\n}\n");
		axMd5AnimFile bad;
		EXPECT_FALSE(bad.Parse("b.md5anim"));
		EXPECT_TRUE(Printed(std::string("b.md5anim: ") + c.message)) << common->printed;
	}
}

TEST_F(Md5FileTest, FrameBoundsEqualTheFiguresOwnSkinning) {
	const axSkeletalFigure figure = VornFigure();
	axMd5MeshFile mesh;
	ASSERT_TRUE(ParseText(mesh, WriteMd5Mesh(figure.ToMd5())));
	files.AddFile("models/walk.md5anim", WriteMd5Anim(figure.ToMd5Anim()));
	axMd5AnimFile anim;
	ASSERT_TRUE(anim.Parse("models/walk.md5anim"));
	ASSERT_EQ(25, anim.frames.Num());
	ASSERT_EQ(22, anim.frames[3].joints.Num());
	// The bounds read from the file are dropped first. Otherwise they could pass the checks
	// without ComputeBounds doing anything.
	anim.bounds.Clear();
	anim.ComputeBounds(mesh);
	ASSERT_EQ(25, anim.bounds.Num());
	// The sample takes in the first and last frames, 0 and 24, where an index off by one would
	// show.
	for (int f : {0, 6, 13, 24}) {
		axVec3 mins, maxs;
		figure.FrameBounds(f, mins, maxs);
		for (int k = 0; k < 3; k++) {
			EXPECT_NEAR(mins[k], anim.bounds[f][0][k], 1e-4f) << f;
			EXPECT_NEAR(maxs[k], anim.bounds[f][1][k], 1e-4f) << f;
		}
	}
	// The lower x bound moves 64 units from first frame to last, so the box must follow the
	// walking root instead of staying at the bind pose.
	EXPECT_NEAR(64.0f, anim.bounds[24][0].x - anim.bounds[0][0].x, 1e-3f);
}

TEST_F(Md5FileTest, BindPoseVertexesAndBoundsEqualTheFiguresOwnSkinning) {
	const axSkeletalFigure figure = VornFigure();
	axMd5MeshFile mesh;
	ASSERT_TRUE(ParseText(mesh, WriteMd5Mesh(figure.ToMd5())));
	axList<axList<axDrawVert>> verts;
	mesh.BuildDrawVerts(verts);
	ASSERT_EQ(2, verts.Num());
	for (int m = 0; m < 2; m++) {
		const std::vector<axVec3> expected = figure.BindPositions(m);
		ASSERT_EQ(static_cast<int>(expected.size()), verts[m].Num());
		for (int i = 0; i < verts[m].Num(); i++) {
			EXPECT_TRUE(verts[m][i].xyz.Compare(expected[i], 1e-4f)) << m << " " << i;
		}
	}
	axList<axMd5JointTransform> transforms;
	mesh.BuildJointTransforms(transforms);
	axBounds bounds;
	mesh.GetBounds(transforms, bounds);
	EXPECT_TRUE(bounds[0].Compare(axVec3(-4, -10.5f, 0), 1e-4f));
	EXPECT_TRUE(bounds[1].Compare(axVec3(6, 10.5f, 70), 1e-4f));
	for (int i = 0; i < transforms.Num(); i++) {
		// The transforms are built through the joint hierarchy, while the mesh's joints are stored
		// in model space, so both must give the same frame.
		EXPECT_TRUE(transforms[i].worldOrigin.Compare(mesh.joints[i].origin, 1e-4f));
		EXPECT_TRUE(transforms[i].worldAxis.Compare(mesh.joints[i].orientation.ToMat3(), 1e-5f));
	}
	// A vertex without weights counts as the origin.
	axMd5Mesh lone;
	lone.verts.SetNum(1);
	// bounds still holds the figure's box from above. Getting a box of zero size shows that the
	// function starts afresh and does not just extend what it is given.
	R_Md5MeshBounds(lone, transforms, bounds);
	EXPECT_TRUE(bounds[0].Compare(axVec3(0, 0, 0)) && bounds[1].Compare(axVec3(0, 0, 0)));
}

TEST_F(Md5FileTest, DeepChainsKeepTheirJointsModelSpaceFrames) {
	// A chain of 100 joints, each turned 3 degrees more than its parent.
	const axSkeletalFigure figure = GeneratedFigure(5000, 100, 1);
	axMd5MeshFile mesh;
	ASSERT_TRUE(ParseText(mesh, WriteMd5Mesh(figure.ToMd5())));
	axList<axMd5JointTransform> transforms;
	mesh.BuildJointTransforms(transforms);
	for (int i = 0; i < transforms.Num(); i++) {
		EXPECT_TRUE(transforms[i].worldAxis.Compare(mesh.joints[i].orientation.ToMat3(), 1e-5f)) << i;
		// In this chain the parent of joint i is i - 1. The term (i > 0) makes joint 0 use itself,
		// which keeps the index valid, and the check below skips that joint. For the others, the
		// local origin turned by the parent's axis and added to its origin must give back the
		// joint's place.
		const axVec3 back = transforms[i - (i > 0)].worldOrigin + transforms[i].localOrigin * transforms[i - (i > 0)].worldAxis;
		EXPECT_TRUE(i == 0 || back.Compare(mesh.joints[i].origin, 1e-3f)) << i;
	}
	axList<axList<axDrawVert>> verts;
	mesh.BuildDrawVerts(verts);
	const std::vector<axVec3> positions = figure.BindPositions(0);
	// Checks a sample of the vertexes, numbers 0, 97, 194 and so on, instead of the full list.
	for (int i = 0; i < verts[0].Num(); i += 97) {
		EXPECT_TRUE(verts[0][i].xyz.Compare(positions[i], 1e-3f)) << i;
	}
}

TEST(Md5WeightsTest, NormalisingMakesTheSumOne) {
	const struct {
		std::vector<float> in;
		std::vector<float> out;
	} cases[] = {
		{{0.3f}, {1.0f}},
		{{0.2f, 0.2f}, {0.5f, 0.5f}},
		{{0.25f, 0.75f}, {0.25f, 0.75f}},
		{{1.0f, 1.0f, 2.0f}, {0.25f, 0.25f, 0.5f}},
	};
	// The case is copied because the weights are normalised in place and the table is const.
	for (auto c : cases) {
		R_NormalizeWeights(c.in.data(), static_cast<int>(c.in.size()));
		for (size_t i = 0; i < c.in.size(); i++) {
			EXPECT_NEAR(c.out[i], c.in[i], 1e-6f);
		}
	}
	float untouched = 0.4f;
	// A count of zero must return without writing a weight or dividing by an empty sum.
	R_NormalizeWeights(&untouched, 0);
	EXPECT_FLOAT_EQ(0.4f, untouched);
}
