// Converting IQM to MD5 records: blend weights, roots, animations, frame rates and version 1.
#include <cmath>
#include <limits>
#include <string>

#include "lib/math/Angles.h"
#include "renderer/formats/IqmModel.h"
#include "renderer/formats/IqmToMd5.h"
#include "renderer/formats/Md5ConvertCommon.h"
#include "tests/renderer/formats/FormatsTest.h"

namespace {

// A chain of joints "j0", "j1", ... over one mesh of one triangle, and
// animations of two frames that move joint 0 along x.
class IqmToMd5Test : public FormatsTest {
protected:
	// Fills the model in memory, without a file. One test calls this again between its cases, so
	// it starts from a cleared model and a zero offset.
	void SetUp() override {
		model.Clear();
		offset = 0;
		model.header.version = 2;
		for (const char *text : {"", "j0", "j1", "j2", "skin", "walk", "run", "idle"}) {
			axIqmText t;
			t.text = text;
			t.offset = offset;
			model.texts.Append(t);
			// Mirrors the file's text block, where each string is followed by a NUL: "j0" is at 1,
			// "j1" at 4, "j2" at 7 and "skin" at 10.
			offset += static_cast<int>(std::string(text).size()) + 1;
		}
		for (int j = 0; j < 3; j++) {
			iqmJoint_t joint = {};
			joint.name = Text(j + 1);
			// Parents are -1, 0 and 1, so joint 0 is the one root. Each joint sits one unit along
			// z from its parent, unrotated.
			joint.parent = j - 1;
			joint.translate[2] = 1.0f;
			joint.rotate[3] = 1.0f;
			model.joints.Append(joint);
		}
		for (int v = 0; v < 3; v++) {
			model.positions.Append(axVec3(static_cast<float>(v), 0, 0));
			model.texCoords.Append(axVec2(0.5f, 0.25f));
			model.blendIndexes.Append({{0, 1, 2, 0}});
			model.blendWeights.Append({{255, 0, 0, 0}});
		}
		model.triangles.Append({{0, 1, 2}});
		model.meshes.Append({Text(4), Text(4), 0, 3, 0, 1});
		for (int a = 0; a < 3; a++) {
			// All three animations play the same two frames; they differ only in name.
			model.anims.Append({Text(5 + a), 0, 2, 24.0f, 0});
		}
		model.header.num_anims = 3;
		model.header.num_frames = 2;
		model.header.num_framechannels = 1;
		for (int j = 0; j < 3; j++) {
			iqmPose_t pose = {};
			pose.parent = j - 1;
			// A channel's value is its offset plus, where the mask has its bit, the stored number
			// times the scale. The offsets alone give z = 1 and w = 1, and only bit 0 of joint 0
			// reads a number, so x is 0 in the first frame and 8 in the second.
			pose.channeloffset[2] = 1.0f;
			pose.channeloffset[6] = 1.0f;
			for (float &s : pose.channelscale) {
				s = 1.0f;
			}
			pose.mask = j == 0 ? 1 : 0;
			model.poses.Append(pose);
		}
		model.frames.Append(0);
		model.frames.Append(8);
	}
	// The offset of the text at an index, which is how the records refer to names.
	uint32_t Text(int index) const { return static_cast<uint32_t>(model.texts[index].offset); }
	bool Mesh() { return IQM_ConvertMd5Mesh(model, mesh, 0, nullptr, nullptr, -1.0f); }
	// Works against the mesh that Mesh() filled, so a test converts the mesh first.
	bool Anim(unsigned index) { return IQM_ConvertMd5Anim(model, anim, mesh, index, 0, nullptr, nullptr, -1.0f); }

	axIqmModel model;
	axMd5MeshFile mesh;
	axMd5AnimFile anim;
	int offset = 0;
};

}

TEST_F(IqmToMd5Test, BlendWeightBytesBecomeBiasesWithTheirWarnings) {
	// A lone weight is raised to 1 with a warning, but two weights are kept as they are, even when
	// they fall short: (128 + 64) / 255 is 0.752941. A vertex without any weight fails the whole
	// conversion.
	const struct {
		iqmByte4_t weights;
		bool converts;
		int numWeights;
		float biases[2];
		const char *warning;
	} cases[] = {
		{{{255, 0, 0, 0}}, true, 1, {1.0f}, nullptr},
		{{{128, 0, 0, 0}}, true, 1, {1.0f}, "Vertex '0' only 1 bone 'j0' but weight is not 1 '128'"},
		{{{128, 64, 0, 0}}, true, 2, {128 / 255.0f, 64 / 255.0f}, "Vertex '0' weight sum is less than 1.0: 0.752941"},
		{{{0, 0, 0, 0}}, false, 0, {}, "wedge weight num is zero in wedge '0'"},
	};
	for (const auto &c : cases) {
		TestCommon().Clear();
		model.blendWeights[0] = c.weights;
		mesh.Clear();
		EXPECT_EQ(c.converts, Mesh());
		if (c.warning) {
			EXPECT_TRUE(Warned(c.warning)) << c.warning;
		} else {
			EXPECT_TRUE(TestCommon().warnings.empty());
		}
		if (!c.converts) {
			continue;
		}
		const axMd5Mesh &m = mesh.meshes[0];
		ASSERT_EQ(c.numWeights, m.verts[0].numWeights);
		for (int w = 0; w < c.numWeights; w++) {
			// Vertex 0 comes first, so its weights start at index 0, and its blend indexes 0 and 1
			// make joint and slot the same number.
			EXPECT_FLOAT_EQ(c.biases[w], m.weights[w].bias);
			EXPECT_EQ(w, m.weights[w].joint);
		}
	}
}

TEST_F(IqmToMd5Test, ABlendIndexPastTheJointsIsRefused) {
	// Three joints allow the indexes 0 to 2. The slot carries the full weight, so it is in use and
	// must be checked.
	model.blendIndexes[1] = {{3, 0, 0, 0}};
	EXPECT_FALSE(Mesh());
	EXPECT_TRUE(Printed("iqm: blend index 3 out of range"));
	// Unused slots are not read.
	model.blendIndexes[1] = {{0, 9, 9, 9}};
	EXPECT_TRUE(Mesh());
}

TEST_F(IqmToMd5Test, ALaterRootHangsFromJointZeroAndIsNoRootInTheAnimation) {
	model.joints[2].parent = -1;
	const axMat3 turn = axAngles(0, 90, 0).ToMat3();
	ASSERT_TRUE(IQM_ConvertMd5Mesh(model, mesh, 0, nullptr, &turn, -1.0f));
	EXPECT_TRUE(Warned("Has more root bone: 2"));
	// The mesh keeps a single root: the later one is warned about and then attached to joint 0.
	EXPECT_EQ(0, mesh.joints[2].parent);
	ASSERT_TRUE(IQM_ConvertMd5Anim(model, anim, mesh, 0, 0, nullptr, &turn, -1.0f));
	// Turned once in the mesh as a root; the animation leaves its pose
	// relative to joint 0 as the file gives it.
	EXPECT_TRUE(anim.frames[0].joints[2].origin.Compare(axVec3(0, 0, 1), 1e-5f));
}

TEST_F(IqmToMd5Test, AnimationsAreFoundByIndexAndByNameRegardlessOfCase) {
	ASSERT_TRUE(Mesh());
	EXPECT_FALSE(Anim(3));
	EXPECT_TRUE(Anim(2));
	EXPECT_TRUE(IQM_ConvertMd5AnimByName(model, anim, mesh, "RUN", 0, nullptr, nullptr, -1.0f));
	EXPECT_FALSE(IQM_ConvertMd5AnimByName(model, anim, mesh, "jump", 0, nullptr, nullptr, -1.0f));
	EXPECT_TRUE(Warned("Animation 'jump' not found in iqm"));
	ASSERT_TRUE(Anim(0));
	EXPECT_EQ(2, anim.frames.Num());
	// x comes from the stored 8 and z from the offset of 1. Joint 1 below stays at (0, 0, 1),
	// since frame values are relative to the parent and do not take in its movement.
	EXPECT_TRUE(anim.frames[1].joints[0].origin.Compare(axVec3(8, 0, 1)));
	EXPECT_TRUE(anim.frames[1].joints[1].origin.Compare(axVec3(0, 0, 1)));
	// All six components are written for every joint, moving or not: 3 * 6 = 18 values, flags with
	// the six low bits set (63), and joint 2 starting at 2 * 6 = 12.
	EXPECT_EQ(18, anim.numAnimatedComponents);
	EXPECT_EQ(63, anim.joints[2].flags);
	EXPECT_EQ(12, anim.joints[2].startIndex);
}

TEST_F(IqmToMd5Test, FrameRatesAreTruncatedAndOnesBelowOneWrittenAs24) {
	ASSERT_TRUE(Mesh());
	// NaN compares false with any number and infinity is not below one, so a bare test for "less
	// than one" would pass both on to an integer conversion that C++ leaves undefined.
	const struct {
		float rate;
		int written;
	} cases[] = {{30.9f, 30}, {1.0f, 1}, {0.5f, 24}, {0.0f, 24}, {-5.0f, 24},
		{std::numeric_limits<float>::quiet_NaN(), 24}, {std::numeric_limits<float>::infinity(), 24}};
	for (const auto &c : cases) {
		model.anims[0].framerate = c.rate;
		ASSERT_TRUE(Anim(0));
		EXPECT_EQ(c.written, anim.frameRate) << c.rate;
	}
}

TEST_F(IqmToMd5Test, AnimationsWithoutFramesOrReadingPastTheirDataAreRefused) {
	ASSERT_TRUE(Mesh());
	model.anims[0].num_frames = 0;
	EXPECT_FALSE(Anim(0));
	EXPECT_TRUE(Printed("Animation 'walk' has no frames"));
	// In order: two poses for three joints; two mask bits where a frame holds one channel; frames
	// 1 and 2 where only 0 and 1 exist; and a start that, with the count of 2 added, wraps to 1 in
	// 32 bits and would look valid.
	const struct {
		const char *name;
		void (*damage)(axIqmModel &);
	} cases[] = {
		{"a pose short", [](axIqmModel &m) { m.poses.SetNum(2); }},
		{"more mask bits than channels", [](axIqmModel &m) { m.poses[1].mask = 1; }},
		{"frames past the file's", [](axIqmModel &m) { m.anims[0].first_frame = 1; }},
		{"a count that wraps", [](axIqmModel &m) { m.anims[0].first_frame = 0xffffffffu; }},
	};
	for (const auto &c : cases) {
		// Each damage stays in the model, so it is rebuilt before the next. The mesh converted at
		// the top is kept and used by all cases.
		SetUp();
		TestCommon().Clear();
		c.damage(model);
		EXPECT_FALSE(Anim(0)) << c.name;
		EXPECT_TRUE(Printed("Animation 'walk' reads past the frame data")) << c.name;
	}
}

TEST_F(IqmToMd5Test, VersionOneSkipsTheScaleValuesAndDerivesW) {
	model.header.version = 1;
	model.header.num_framechannels = 4;
	// Version 1 poses have nine channels: three for position, three for rotation, three for scale.
	// Bits 0 and 3 are x of the first two groups, bits 6 and 8 belong to the scale, so a frame
	// holds four numbers.
	model.poses[0].mask = 1 | (1 << 3) | (1 << 6) | (1 << 8);
	model.poses[0].channelscale[3] = 0.1f;
	model.frames.SetNum(0);
	// Two frames of four. The stored 6 times the scale of 0.1 gives a rotation x of 0.6, and w
	// follows as sqrt(1 - 0.36) = 0.8. The 99s are scale values: they must be stepped over, and
	// would spoil the result if taken for anything else.
	for (uint16_t v : {0, 6, 99, 99, 8, 0, 99, 99}) {
		model.frames.Append(v);
	}
	ASSERT_TRUE(Mesh());
	ASSERT_TRUE(Anim(0));
	EXPECT_TRUE(anim.frames[0].joints[0].origin.Compare(axVec3(0, 0, 1)));
	EXPECT_TRUE(anim.frames[1].joints[0].origin.Compare(axVec3(8, 0, 1)));
	// x of 0.6 and a w of 0.8: the md5 orientation is the conjugate.
	EXPECT_TRUE(anim.frames[0].joints[0].orientation.Compare(axCQuat(-0.6f, 0, 0), 1e-5f));
	EXPECT_TRUE(anim.frames[1].joints[0].orientation.Compare(axCQuat(0, 0, 0), 1e-5f));
}
