// Version 6 MD5 files: their parsers, skeleton rules, channels and hostile files.
#include <string>
#include <vector>

#include "renderer/formats/Md5AnimFile.h"
#include "renderer/formats/Md5ConvertCommands.h"
#include "renderer/formats/Md5ConvertCommon.h"
#include "renderer/formats/Md5JointTransform.h"
#include "renderer/formats/Md5V6.h"
#include "tests/renderer/formats/Md5ConvertTest.h"
#include "tests/support/SkeletalFigure.h"

namespace {

// Builds version 6 md5mesh and md5anim text in memory, parses it, converts it and checks the
// joints, skinned vertexes, frames and messages that result. MeshV6 and AnimV6 turn short tables
// of bones and channels into file text, while the figure tests take ready-made files of a whole
// skeleton. The mesh is parsed and converted before the animation, because the animation's
// conversion takes both the parsed and the converted mesh. Messages gather in the common object
// that TestCommon returns, so the table-driven tests clear it before each case.
class Md5V6Test : public Md5ConvertTest {};

// A null parent makes a root by leaving the parent line out of the file. The position is in model
// space, not relative to the parent: in the scale case below, b at (2, 2, 2) under a at (1, 2, 3)
// is expected at (4, 4, 4) after scaling by 2.
struct v6Bone_t {
	const char *name;
	const char *parent;
	axVec3 pos;
};

// A v6 mesh of the bones at their positions, unturned, with one triangle
// whose three vertexes each hang from one bone at (1, 0, 0).
std::string MeshV6(const std::vector<v6Bone_t> &bones, int version = 6) {
	std::string out = "MD5Version " + std::to_string(version) + "\ncommandline \"x\"\nnumbones " +
					  std::to_string(bones.size()) + "\n";
	for (size_t i = 0; i < bones.size(); i++) {
		const v6Bone_t &b = bones[i];
		out += "bone " + std::to_string(i) + " {\n name \"" + b.name + "\"\n bindpos " + std::to_string(b.pos.x) + " " +
			   std::to_string(b.pos.y) + " " + std::to_string(b.pos.z) + "\n bindmat 1 0 0 0 1 0 0 0 1\n";
		if (b.parent) {
			out += " parent \"" + std::string(b.parent) + "\"\n";
		}
		out += "}\n";
	}
	// A vert line holds its index, s, t, first weight and number of weights, so vertex 2 takes one
	// weight starting at weight 2. Each vertex therefore follows exactly one weight, the one with
	// its own index.
	out += "nummeshes 1\nmesh 0 {\n shader \"s\"\n numverts 3\n vert 0 0 0 0 1\n vert 1 1 0 1 1\n vert 2 0 1 2 1\n"
		   " numtris 1\n tri 0 0 1 2\n numweights 3\n";
	// A weight line holds its index, bone, bias and offset. The bones are dealt out in turn: with
	// two bones, weights 0, 1 and 2 hang from bones 0, 1 and 0. The list must hold at least one
	// bone, or the remainder divides by zero.
	for (int w = 0; w < 3; w++) {
		out += " weight " + std::to_string(w) + " " + std::to_string(w % bones.size()) + " 1 1 0 0\n";
	}
	return out + "}\n";
}

// Key k belongs to frame first + k. The number of keys is written from the vector and not from the
// range, so a test can make the two disagree.
struct v6Channel_t {
	const char *joint;
	const char *attribute;
	int first, end;
	std::vector<float> keys;
	float rate = 24.0f;
};

// The end time stays 1 and strings stays 2.9 whatever the channel holds; the parser test relies on
// the latter to see a fraction dropped.
std::string AnimV6(const std::vector<v6Channel_t> &channels, int version = 6) {
	std::string out = "MD5Version " + std::to_string(version) + "\ncommandline \"\"\nnumchannels " +
					  std::to_string(channels.size()) + "\n";
	for (size_t i = 0; i < channels.size(); i++) {
		const v6Channel_t &c = channels[i];
		out += "channel " + std::to_string(i) + " {\n joint \"" + c.joint + "\"\n attribute \"" + c.attribute +
			   "\"\n starttime 0\n endtime 1\n framerate " + std::to_string(c.rate) + "\n strings 2.9\n range " +
			   std::to_string(c.first) + " " + std::to_string(c.end) + "\n keys " + std::to_string(c.keys.size());
		for (float k : c.keys) {
			out += " " + std::to_string(k);
		}
		out += "\n}\n";
	}
	return out;
}

// Ten frames at 24 per second.
v6Channel_t Clock() {
	// The boundsMin x channel is the one that fixes the length of the animation, and a file
	// without it is refused. The frame count is one less than the range's end here: 0 to 11 gives
	// 10 frames, and 0 to 1 would give none.
	return {"boundsMin", "x", 0, 11, std::vector<float>(10, 0.0f)};
}

TEST_F(Md5V6Test, TheParsersReadEachFieldAsTheFormatLaysItOut) {
	// The only vertex starts at weight 3 and takes 2 of the 5 weights, so a reader that swaps the
	// two numbers or starts from 0 is caught.
	files.AddFile("a.md5mesh", "MD5Version 6\ncommandline \"c:\\\\x\\\\y\"\nnumbones 2\n"
							   "bone 0 {\n name \"root\"\n bindpos 1 2 3\n bindmat 1 0 0 0 1 0 0 0 1\n}\n"
							   "bone 1 {\n name \"kid\"\n bindpos 0 0 0\n bindmat 1 0 0 0 1 0 0 0 1\n parent \"root\"\n}\n"
							   "nummeshes 1\nmesh 0 {\n shader \"s\"\n numverts 1\n vert 0 0.5 0.25 3 2\n numtris 0\n"
							   " numweights 5\n weight 0 0 1 0 0 0\n weight 1 0 1 0 0 0\n weight 2 1 1 0 0 0\n"
							   " weight 3 1 0.5 1 2 3\n weight 4 0 0.5 4 5 6\n}\n");
	axMd5MeshV6 mesh;
	ASSERT_TRUE(mesh.Parse("a.md5mesh"));
	ASSERT_EQ(mesh.bones.Num(), 2);
	// A bone without a parent line reads back with an empty parent name, which is how a root is
	// told from a child.
	EXPECT_STREQ(mesh.bones[0].parent.Text(), "");
	EXPECT_STREQ(mesh.bones[1].parent.Text(), "root");
	EXPECT_TRUE(mesh.bones[0].bindpos.Compare(axVec3(1.0f, 2.0f, 3.0f)));
	const axMd5Vert &v = mesh.meshes[0].verts[0];
	EXPECT_EQ(v.st.x, 0.5f);
	EXPECT_EQ(v.st.y, 0.25f);
	EXPECT_EQ(v.firstWeight, 3);
	EXPECT_EQ(v.numWeights, 2);
	EXPECT_TRUE(mesh.meshes[0].weights[3].position.Compare(axVec3(1.0f, 2.0f, 3.0f)));
	EXPECT_TRUE(TestCommon().warnings.empty());

	files.AddFile("a.md5anim", AnimV6({Clock()}));
	axMd5AnimV6 anim;
	ASSERT_TRUE(anim.Parse("a.md5anim"));
	// The file says 2.9; the integer field keeps 2, truncated and not rounded.
	EXPECT_EQ(anim.channels[0].strings, 2);
	EXPECT_EQ(anim.channels[0].range[1], 11);
	EXPECT_EQ(anim.channels[0].keys.Num(), 10);

	// A version other than 6 is refused, even though the rest of the text is in the version 6
	// layout, and the warning names the version found and then the one wanted.
	files.AddFile("ten.md5mesh", MeshV6({{"a", nullptr, axVec3()}}, 10));
	EXPECT_FALSE(mesh.Parse("ten.md5mesh"));
	EXPECT_TRUE(Warned("md5mesh version is not 2002 E3 demo: 10 != 6"));
	files.AddFile("ten.md5anim", AnimV6({Clock()}, 10));
	EXPECT_FALSE(anim.Parse("ten.md5anim"));
	EXPECT_TRUE(Warned("md5naim version is not 2002 E3 demo: 10 != 6"));
	EXPECT_FALSE(mesh.Parse("missing.md5mesh"));
}

TEST_F(Md5V6Test, RootsFlagsAndTransformsFollowTheSkeletonRules) {
	// The stray 5e-7 is below 1e-6, so this rotation is expected to give the same joints and
	// vertexes as passing none.
	const axMat3 nearIdentity(axVec3(1.0f, 5e-7f, 0.0f), axVec3(0.0f, 1.0f, 0.0f), axVec3(0.0f, 0.0f, 1.0f));
	// A zero offset moves nothing, but passing one differs from passing null: it is recorded in
	// the command line, with the sign of its zero kept.
	const axVec3 negativeZero(0.0f, 0.0f, -0.0f);
	// Null offset and rotation and a scale of -1 mean that none is applied, and a null commandline
	// is left unchecked. A second parentless bone is hung from the first root with a warning
	// giving its index; with an added origin, b's parent is joint 1, which is a, and not the
	// origin. Renaming turns the root into "origin", except when an origin was added or when the
	// root names a parent that does not exist.
	const struct {
		const char *label;
		std::vector<v6Bone_t> bones;
		int flags;
		const axVec3 *offset;
		const axMat3 *rotation;
		float scale;
		std::vector<std::string> names;
		std::vector<int> parents;
		std::vector<std::string> warnings;
		const char *commandline;
	} cases[] = {
		{"two roots", {{"a", nullptr, axVec3(1, 0, 0)}, {"b", nullptr, axVec3(0, 1, 0)}}, 0, nullptr, nullptr, -1.0f,
			{"a", "b"}, {-1, 0}, {"Has more root bone: 1"}, "Convert from md5mesh v6(2002 E3 demo) file: "},
		{"two roots, added origin", {{"a", nullptr, axVec3(1, 0, 0)}, {"b", nullptr, axVec3(0, 1, 0)}},
			MD5CONVERT_ADD_ORIGIN, nullptr, nullptr, -1.0f, {"origin", "a", "b"}, {-1, 0, 1},
			{"Has more root bone: 1"}, "Convert from md5mesh v6(2002 E3 demo) file: addOrigin"},
		{"renamed root", {{"Hips", nullptr, axVec3()}, {"Spine", "Hips", axVec3(0, 0, 1)}}, MD5CONVERT_RENAME_ORIGIN,
			nullptr, nullptr, -1.0f, {"origin", "Spine"}, {-1, 0}, {}, nullptr},
		{"renamed root under an added origin", {{"Hips", nullptr, axVec3()}, {"Spine", "Hips", axVec3(0, 0, 1)}},
			MD5CONVERT_ADD_ORIGIN | MD5CONVERT_RENAME_ORIGIN, nullptr, nullptr, -1.0f, {"origin", "Hips", "Spine"},
			{-1, 0, 1}, {}, "Convert from md5mesh v6(2002 E3 demo) file: addOrigin, renameOrigin"},
		{"root of an unknown parent", {{"Hips", "nobody", axVec3()}, {"Spine", "Hips", axVec3(0, 0, 1)}},
			MD5CONVERT_RENAME_ORIGIN, nullptr, nullptr, -1.0f, {"Hips", "Spine"}, {-1, 0}, {}, nullptr},
		{"scale", {{"a", nullptr, axVec3(1, 2, 3)}, {"b", "a", axVec3(2, 2, 2)}}, 0, nullptr, nullptr, 2.0f,
			{"a", "b"}, {-1, 0}, {}, "Convert from md5mesh v6(2002 E3 demo) file: scale=2"},
		{"negative zero offset", {{"a", nullptr, axVec3(1, 2, 3)}}, 0, &negativeZero, nullptr, -1.0f, {"a"}, {-1}, {},
			"Convert from md5mesh v6(2002 E3 demo) file: offset=(0 0 -0)"},
		{"identity within 1e-6", {{"a", nullptr, axVec3(1, 2, 3)}}, 0, nullptr, &nearIdentity, -1.0f, {"a"}, {-1}, {},
			nullptr},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.label);
		// Warnings are compared as a whole list, so those of the case before must be gone.
		TestCommon().Clear();
		files.AddFile("r.md5mesh", MeshV6(c.bones));
		axMd5MeshV6 v6;
		ASSERT_TRUE(v6.Parse("r.md5mesh"));
		axMd5MeshFile mesh;
		ASSERT_TRUE(R_ConvertMd5MeshV6(v6, mesh, c.flags, c.offset, c.rotation, c.scale));
		std::vector<std::string> names;
		std::vector<int> parents;
		for (const axMd5Joint &j : mesh.joints) {
			names.push_back(j.name.Text());
			parents.push_back(j.parent);
		}
		EXPECT_EQ(names, c.names);
		EXPECT_EQ(parents, c.parents);
		EXPECT_EQ(TestCommon().warnings, c.warnings);
		if (c.commandline) {
			EXPECT_STREQ(mesh.commandline.Text(), c.commandline);
		}
		// Model-space vertexes and joint origins scale; nothing else moves them.
		const float s = c.scale > 0.0f ? c.scale : 1.0f;
		// An added origin takes joint 0 and moves the file's bones up by one, so bone b is then
		// joint b + 1.
		const int first = (c.flags & MD5CONVERT_ADD_ORIGIN) ? 1 : 0;
		for (size_t b = 0; b < c.bones.size(); b++) {
			EXPECT_TRUE(mesh.joints[static_cast<int>(b) + first].origin.Compare(c.bones[b].pos * s, 1e-5f)) << b;
			EXPECT_TRUE(SameRotation(mesh.joints[static_cast<int>(b) + first].orientation, axQuat(0, 0, 0, 1)));
		}
		axList<axMd5JointTransform> transforms;
		mesh.BuildJointTransforms(transforms);
		// MeshV6 hangs vertex v from bone v modulo the number of bones. In the scale case vertex 1
		// hangs from b at (2, 2, 2), so it is expected at (3, 2, 2) times 2, which is (6, 4, 4).
		for (int v = 0; v < 3; v++) {
			const axVec3 bone = c.bones[v % c.bones.size()].pos;
			const axVec3 p = R_Md5SkinnedPosition(mesh.meshes[0], mesh.meshes[0].verts[v], transforms);
			EXPECT_TRUE(p.Compare((bone + axVec3(1.0f, 0.0f, 0.0f)) * s, 1e-5f)) << v;
		}
	}
}

TEST_F(Md5V6Test, ChannelsGiveEachFrameItsKeyAndRenamedRootsReadTheirBonesChannels) {
	// Spine stands 5 above Hips and gets no channel, so the zero origin expected of it in each
	// frame shows that its bind offset is not carried into the animation.
	files.AddFile("h.md5mesh", MeshV6({{"Hips", nullptr, axVec3()}, {"Spine", "Hips", axVec3(0, 0, 5)}}));
	v6Channel_t x = {"Hips", "x", 5, 8, {1.0f, 2.0f, 3.0f}};
	v6Channel_t odd = {"Hips", "twist", 0, 1, {9.0f}};
	files.AddFile("h.md5anim", AnimV6({Clock(), x, odd}));
	axMd5MeshV6 v6Mesh;
	axMd5AnimV6 v6Anim;
	ASSERT_TRUE(v6Mesh.Parse("h.md5mesh"));
	ASSERT_TRUE(v6Anim.Parse("h.md5anim"));
	axMd5MeshFile mesh;
	// Both conversions get the rename flag. The channels still say "Hips" while the converted
	// joint is called "origin", so the animation's conversion has to find them by the bone's name
	// in the version 6 mesh.
	ASSERT_TRUE(R_ConvertMd5MeshV6(v6Mesh, mesh, MD5CONVERT_RENAME_ORIGIN, nullptr, nullptr, -1.0f));
	axMd5AnimFile anim;
	ASSERT_TRUE(R_ConvertMd5AnimV6(v6Anim, v6Mesh, anim, mesh, MD5CONVERT_RENAME_ORIGIN, nullptr, nullptr, -1.0f));
	EXPECT_EQ(anim.frameRate, 24);
	ASSERT_EQ(anim.frames.Num(), 10);
	EXPECT_STREQ(anim.joints[0].name.Text(), "origin");
	// The keys 1, 2 and 3 belong to frames 5, 6 and 7. Frames before the range hold the first key
	// and frames after it hold the last, so frames 0 to 5 read 1, frame 6 reads 2 and frames 7 to
	// 9 read 3.
	const float expected[10] = {1, 1, 1, 1, 1, 1, 2, 3, 3, 3};
	for (int f = 0; f < 10; f++) {
		EXPECT_FLOAT_EQ(anim.frames[f].joints[0].origin.x, expected[f]) << f;
		// The joint without channels keeps its parent's pose.
		EXPECT_TRUE(anim.frames[f].joints[1].origin.Compare(axVec3(0.0f, 0.0f, 0.0f), 1e-6f)) << f;
	}
	// The list is compared whole, so it also proves that the boundsMin channel, which names no
	// bone of the mesh, brings no warning.
	EXPECT_EQ(TestCommon().warnings,
		(std::vector<std::string>{"Unknown attribute 'twist' in channel", "Joint 'Spine' has no channels"}));
}

TEST_F(Md5V6Test, TheFigureInVersion6ConvertsToItsTwin) {
	const axSkeletalFigure figure = VornFigure();
	for (const auto &file : SkeletalV6Fixtures(figure)) {
		files.AddFile("models/vorn/v6/" + file.first, file.second);
	}
	axMd5MeshV6 v6Mesh;
	axMd5AnimV6 v6Anim;
	ASSERT_TRUE(v6Mesh.Parse("models/vorn/v6/figure_v6.md5mesh"));
	ASSERT_TRUE(v6Anim.Parse("models/vorn/v6/walk_v6.md5anim"));
	axMd5MeshFile mesh;
	// Without flags, offset, rotation or scale the conversion has to reproduce the figure itself,
	// so its joints and bind positions serve as the expected values.
	ASSERT_TRUE(R_ConvertMd5MeshV6(v6Mesh, mesh, 0, nullptr, nullptr, -1.0f));
	ExpectFigureJoints(figure, mesh);
	axList<axMd5JointTransform> transforms;
	mesh.BuildJointTransforms(transforms);
	for (int m = 0; m < mesh.meshes.Num(); m++) {
		const std::vector<axVec3> bind = figure.BindPositions(m);
		ASSERT_EQ(static_cast<int>(bind.size()), mesh.meshes[m].verts.Num());
		for (int v = 0; v < mesh.meshes[m].verts.Num(); v++) {
			EXPECT_TRUE(R_Md5SkinnedPosition(mesh.meshes[m], mesh.meshes[m].verts[v], transforms).Compare(bind[v], 1e-4f))
				<< m << " " << v;
		}
	}
	axMd5AnimFile converted;
	ASSERT_TRUE(R_ConvertMd5AnimV6(v6Anim, v6Mesh, converted, mesh, 0, nullptr, nullptr, -1.0f));
	// The result is written and loaded again through the engine's animation class, so the written
	// text is tested along with the converted values.
	ASSERT_TRUE(converted.Write("models/vorn/v10/walk.md5anim"));
	axMD5Anim anim;
	ASSERT_TRUE(anim.LoadAnim("models/vorn/v10/walk.md5anim"));
	EXPECT_EQ(figure.frameRate, anim.FrameRate());
	ASSERT_EQ(static_cast<int>(figure.frames.size()), anim.NumFrames());
	for (int f = 0; f < anim.NumFrames(); f++) {
		// Both sides go through the figure's Posed, so the comparison is between whole poses and
		// an error in a parent also shows in its children.
		const std::vector<axSkeletalFigure::joint_t> twin = figure.Posed(figure.frames[f]);
		const std::vector<axSkeletalFigure::joint_t> posed = figure.Posed(LoadedFrame(anim, f));
		for (size_t j = 0; j < twin.size(); j++) {
			EXPECT_TRUE(posed[j].origin.Compare(twin[j].origin, 1e-4f)) << f << " " << j;
			EXPECT_TRUE(SameRotation(posed[j].orientation, twin[j].orientation)) << f << " " << j;
		}
	}
}

TEST_F(Md5V6Test, HostileFilesAreRefusedWithTheirMessages) {
	// An empty mesh or anim string stands for a well-formed file, so the fault lies in the one
	// given. The edited files are built twice because replace needs the position of the text in an
	// identical string. In the last case vertex 2 starts at weight 2 and asks for 2 weights,
	// reaching weight 3 in a list of 3.
	const struct {
		const char *label;
		std::string mesh;
		std::string anim;
		const char *message;
	} cases[] = {
		{"huge bone count", "MD5Version 6\ncommandline \"\"\nnumbones 2000000000\n", "",
			"h.md5mesh: count 2000000000 too large"},
		{"huge key count", "", AnimV6({{"boundsMin", "x", 0, 3, {}}}).replace(
								   AnimV6({{"boundsMin", "x", 0, 3, {}}}).find("keys 0"), 6, "keys 2000000000"),
			"h.md5anim: count 2000000000 too large"},
		{"huge frame count", "", AnimV6({{"boundsMin", "x", 0, 2000000000, {0.0f}}}),
			"Invalid frame count 1999999999 in md5anim v6"},
		{"no frames", "", AnimV6({{"boundsMin", "x", 0, 1, {0.0f}}}), "Invalid frame count 0 in md5anim v6"},
		{"frame rate 0", "", AnimV6({{"boundsMin", "x", 0, 3, {0.0f, 0.0f}, 0.0f}}),
			"Invalid frame rate 0 in md5anim v6"},
		{"no clock", "", AnimV6({{"hips", "x", 0, 3, {0.0f, 0.0f}}}), "md5anim v6 has no boundsMin x channel"},
		{"each other's parent", MeshV6({{"a", "b", axVec3()}, {"b", "a", axVec3()}}), "",
			"Bone 'a' is listed before its parent 'b'"},
		{"own parent", MeshV6({{"a", "a", axVec3()}}), "", "Bone 'a' is listed before its parent 'a'"},
		{"weight on a missing bone", MeshV6({{"a", nullptr, axVec3()}}).replace(
										 MeshV6({{"a", nullptr, axVec3()}}).find("weight 1 0"), 10, "weight 1 5"),
			"", "h.md5mesh: weight bone index 5 out of range"},
		{"triangle past the vertexes", MeshV6({{"a", nullptr, axVec3()}}).replace(
										   MeshV6({{"a", nullptr, axVec3()}}).find("tri 0 0 1 2"), 11, "tri 0 0 1 3"),
			"", "h.md5mesh: triangle vertex index 3 out of range"},
		{"weights past the list", MeshV6({{"a", nullptr, axVec3()}}).replace(
									  MeshV6({{"a", nullptr, axVec3()}}).find("vert 2 0 1 2 1"), 14, "vert 2 0 1 2 2"),
			"", "h.md5mesh: vertex weight index 3 out of range"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.label);
		TestCommon().Clear();
		files.AddFile("h.md5mesh", c.mesh.empty() ? MeshV6({{"hips", nullptr, axVec3()}}) : c.mesh);
		files.AddFile("h.md5anim", c.anim.empty() ? AnimV6({Clock()}) : c.anim);
		axMd5MeshV6 v6Mesh;
		axMd5AnimV6 v6Anim;
		axMd5MeshFile mesh;
		axMd5AnimFile anim;
		// The chain stops at the first step that fails, so the message may come from a parser or
		// from a conversion. The mesh is converted before the animation is parsed.
		const bool ok = v6Mesh.Parse("h.md5mesh") && R_ConvertMd5MeshV6(v6Mesh, mesh, 0, nullptr, nullptr, -1.0f) &&
						v6Anim.Parse("h.md5anim") &&
						R_ConvertMd5AnimV6(v6Anim, v6Mesh, anim, mesh, 0, nullptr, nullptr, -1.0f);
		EXPECT_FALSE(ok);
		EXPECT_TRUE(Printed(std::string(c.message) + "\n")) << TestCommon().printed;
	}
}

}

TEST_F(Md5V6Test, TheDriverSkipsAnAnimationThatDoesNotParseAndCountsTheFilesWritten) {
	for (const auto &file : SkeletalV6Fixtures(VornFigure())) {
		files.AddFile("models/vorn/v6/" + file.first, file.second);
	}
	axStrList animations;
	// The missing file comes first, so the driver has to carry on past a failure to reach the
	// walk.
	animations.Append("models/vorn/v6/gone_v6.md5anim");
	animations.Append("models/vorn/v6/walk_v6.md5anim");
	// The result counts the mesh and the walk; the missing animation adds nothing.
	EXPECT_EQ(2, R_ConvertMd5V6Files("models/vorn/v6/figure_v6.md5mesh", true, &animations, 0, nullptr, nullptr,
					 "models/vorn/v10", -1.0f));
	const std::string &printed = TestCommon().printed;
	const std::string failure = "Parse md5anim v6 fail: models/vorn/v6/gone_v6.md5anim\n";
	EXPECT_NE(std::string::npos, printed.find(failure)) << printed;
	// The first failure message is also the last, so just one animation failed.
	EXPECT_EQ(printed.find(failure), printed.rfind("Parse md5anim v6 fail"));
	EXPECT_TRUE(Printed("Convert md5mesh successful: models/vorn/v6/figure_v6.md5mesh -> "));
	EXPECT_TRUE(Printed("Convert md5anim successful: models/vorn/v6/walk_v6.md5anim -> "));
	// Without a readable mesh nothing can be converted, so the count is 0.
	EXPECT_EQ(0, R_ConvertMd5V6Files("models/vorn/v6/gone_v6.md5mesh", true, nullptr, 0, nullptr, nullptr, nullptr,
					 -1.0f));
	EXPECT_TRUE(Printed("Parse md5mesh v6 fail: models/vorn/v6/gone_v6.md5mesh\n"));
}
