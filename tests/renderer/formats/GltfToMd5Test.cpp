// Converting glTF to MD5 records: winding, weights, joint order and animations.
#include <string>

#include "renderer/formats/GltfModel.h"
#include "renderer/formats/GltfToMd5.h"
#include "renderer/formats/Md5ConvertCommon.h"
#include "tests/renderer/formats/FormatsTest.h"
#include "tests/support/SkeletalWriters.h"

namespace {

// Nodes "root", "arm", "hand" and "finger" in a chain one unit apart, skinned
// by a mesh node over four vertexes and the triangles 0 1 2 and 2 1 3; an
// animation "Wave" of three keys moving "root" along x.
class GltfToMd5Test : public FormatsTest {
protected:
	// The model is filled in directly, without a document, so no load checks run and a test can
	// damage single fields. It appends to the lists, so a test that calls it again must clear the
	// model first.
	void SetUp() override {
		const char *names[] = {"root", "arm", "hand", "finger"};
		for (int n = 0; n < 4; n++) {
			gltfNode_t node;
			node.name = names[n];
			if (n < 3) {
				node.children.Append(n + 1);
			}
			// Offsets are relative to the parent, which puts the four joints at heights 0, 1, 2
			// and 3.
			node.translation[2] = n == 0 ? 0.0f : 1.0f;
			gltf.nodes.Append(node);
		}
		gltfNode_t meshNode;
		meshNode.mesh = 0;
		meshNode.skin = 0;
		gltf.nodes.Append(meshNode);
		gltfScene_t scene;
		scene.nodes.Append(0);
		// Node 4 is the mesh node, a second root beside the chain.
		scene.nodes.Append(4);
		gltf.scenes.Append(scene);
		gltf.scene = 0;
		gltfSkin_t skin;
		for (int j = 0; j < 4; j++) {
			skin.joints.Append(j);
		}
		gltf.skins.Append(skin);
		gltf.materials.Append("skin");

		axLittleBytes bytes;
		for (int v = 0; v < 4; v++) {
			for (float f : {static_cast<float>(v), 0.0f, 0.0f}) {
				bytes.F32(f);
			}
		}
		for (uint8_t i : {0, 1, 2, 2, 1, 3}) {
			bytes.U8(i);
		}
		bytes.Pad(4);
		for (int v = 0; v < 4; v++) {
			// Each vertex is bound to joints 3 and 1 with half the weight each; the last two slots
			// have weight zero.
			for (uint8_t j : {3, 1, 0, 0}) {
				bytes.U8(j);
			}
		}
		for (int v = 0; v < 4; v++) {
			for (float w : {0.5f, 0.5f, 0.0f, 0.0f}) {
				bytes.F32(w);
			}
		}
		// 48 bytes of positions, 6 of indexes padded to 56, 16 of joints and 64 of weights end at
		// 136. The key times start here and the translations 12 bytes later.
		const int weightsEnd = static_cast<int>(bytes.bytes.size());
		for (float t : {0.0f, 1.0f, 2.0f}) {
			bytes.F32(t);
		}
		for (int k = 0; k < 3; k++) {
			// The keys put the root at x = 0, 2 and 4.
			for (float f : {2.0f * k, 0.0f, 0.0f}) {
				bytes.F32(f);
			}
		}
		gltfBuffer_t buffer;
		for (char c : bytes.bytes) {
			buffer.data.Append(static_cast<uint8_t>(c));
		}
		buffer.byteLength = buffer.data.Num();
		gltf.buffers.Append(buffer);
		// The order gives the accessor numbers used below: 0 positions, 1 indexes, 2 joints, 3
		// weights, 4 key times, 5 translations.
		AddAccessor(0, 48, GLTF_FLOAT, 4, "VEC3");
		AddAccessor(48, 6, GLTF_UNSIGNED_BYTE, 6, "SCALAR");
		AddAccessor(56, 16, GLTF_UNSIGNED_BYTE, 4, "VEC4");
		AddAccessor(72, 64, GLTF_FLOAT, 4, "VEC4");
		AddAccessor(weightsEnd, 12, GLTF_FLOAT, 3, "SCALAR");
		AddAccessor(weightsEnd + 12, 36, GLTF_FLOAT, 3, "VEC3");
		gltfPrimitive_t prim;
		prim.position = 0;
		prim.indices = 1;
		prim.joints.Append(2);
		prim.weights.Append(3);
		gltfMesh_t mesh;
		mesh.primitives.Append(prim);
		gltf.meshes.Append(mesh);
		gltfAnimation_t animation;
		animation.name = "Wave";
		animation.samplers.Append({4, "LINEAR", 5});
		// Sampler 0 moves node 0. The capital letter is deliberate test data: paths are matched
		// without regard to case.
		animation.channels.Append({0, 0, "Translation"});
		gltf.animations.Append(animation);
	}
	// Each accessor gets a view of its own, so a view has the same number as its accessor and a
	// range can be damaged without touching another.
	void AddAccessor(int offset, int length, int type, int count, const char *kind) {
		gltfBufferView_t view;
		view.byteOffset = offset;
		view.byteLength = length;
		gltf.bufferViews.Append(view);
		gltfAccessor_t accessor;
		accessor.bufferView = gltf.bufferViews.Num() - 1;
		accessor.componentType = type;
		accessor.count = count;
		accessor.type = kind;
		gltf.accessors.Append(accessor);
	}
	// Points into the live buffer, so writing through it changes what the next conversion reads.
	// The pointer is void once the model is cleared or the buffer grows.
	uint8_t *Bytes(int accessor) {
		return &gltf.buffers[0].data[gltf.bufferViews[gltf.accessors[accessor].bufferView].byteOffset];
	}
	void SetWeights(int v, std::initializer_list<float> weights) {
		axLittleBytes out;
		for (float w : weights) {
			out.F32(w);
		}
		for (size_t i = 0; i < out.bytes.size(); i++) {
			// A vertex has four float weights, so vertex v starts at byte 16 × v of accessor 3.
			Bytes(3)[16 * v + i] = static_cast<uint8_t>(out.bytes[i]);
		}
	}
	bool Mesh(int flags = 0) { return GLTF_ConvertMd5Mesh(gltf, mesh, flags, nullptr, nullptr, -1.0f); }
	// The animation is converted against the joints in the mesh record, so Mesh() must have
	// succeeded before.
	bool Anim(int index = 0) { return GLTF_ConvertMd5Anim(gltf, anim, mesh, index, 0, nullptr, nullptr, -1.0f); }

	axGltfModel gltf;
	axMd5MeshFile mesh;
	axMd5AnimFile anim;
};

}

TEST_F(GltfToMd5Test, TrianglesAreWoundBackAndTheirVertexesReused) {
	ASSERT_TRUE(Mesh());
	EXPECT_STREQ("Convert from khronos gltf/glb file: ", mesh.commandline.Text());
	const axMd5Mesh &m = mesh.meshes[0];
	EXPECT_STREQ("skin", m.shader.Text());
	ASSERT_EQ(2, m.tris.Num());
	// The second and third corners are swapped: 0 1 2 becomes 0 2 1, and 2 1 3 becomes 2 3 1.
	const int expected[2][3] = {{0, 2, 1}, {2, 3, 1}};
	for (int t = 0; t < 2; t++) {
		for (int k = 0; k < 3; k++) {
			EXPECT_EQ(expected[t][k], m.tris[t].indexes[k]);
		}
	}
	// Six corners share four vertexes; a corner used again must not add another.
	EXPECT_EQ(4, m.verts.Num());
	const int parents[] = {-1, 0, 1, 2};
	for (int j = 0; j < 4; j++) {
		EXPECT_EQ(parents[j], mesh.joints[j].parent);
	}
	// The joint's origin is in model space: three steps of one unit add up to 3.
	EXPECT_TRUE(mesh.joints[3].origin.Compare(axVec3(0, 0, 3)));
}

TEST_F(GltfToMd5Test, JointsAndWeightsOfAVertexBecomeItsWeights) {
	// Of the slots 0.7, 0, 0.3 and 0, only the first is kept. Its bias is raised from 0.7 to 1
	// with a warning, so the vertex still has full weight.
	SetWeights(1, {0.7f, 0.0f, 0.3f, 0.0f});
	gltf.meshes[0].primitives.Append(gltf.meshes[0].primitives[0]);
	// The second primitive has joints but no weights; its four slots then share the vertex
	// equally, 1 / 4 = 0.25 each.
	gltf.meshes[0].primitives[1].weights.Clear();
	ASSERT_TRUE(Mesh());
	const axMd5Mesh &a = mesh.meshes[0];
	ASSERT_EQ(2, a.verts[0].numWeights);
	EXPECT_EQ(3, a.weights[0].joint);
	EXPECT_EQ(1, a.weights[1].joint);
	EXPECT_FLOAT_EQ(0.5f, a.weights[1].bias);
	// Vertex 1: one weight on joint 3.
	ASSERT_EQ(1, a.verts[1].numWeights);
	EXPECT_FLOAT_EQ(1.0f, a.weights[a.verts[1].firstWeight].bias);
	EXPECT_TRUE(Warned("wedge '1' only 1 bone 'finger' but weight is not 1 '0.700000'"));
	EXPECT_FALSE(Warned("weight sum is less than 1.0"));
	const axMd5Mesh &b = mesh.meshes[1];
	ASSERT_EQ(4, b.verts[0].numWeights);
	EXPECT_FLOAT_EQ(0.25f, b.weights[3].bias);
	axList<axMd5JointTransform> transforms;
	mesh.BuildJointTransforms(transforms);
	// Skinning with the bind pose must return the vertex to its original place, which shows that
	// the weight offsets were computed in the space of their joints.
	EXPECT_TRUE(R_Md5SkinnedPosition(b, b.verts[1], transforms).Compare(axVec3(1, 0, 0), 1e-5f));
}

TEST_F(GltfToMd5Test, JointValuesOutsideTheSkinAndMissingJointSetsAreRefused) {
	// Byte 4 is the first joint slot of vertex 1. The skin has four joints, so 3 is the highest
	// valid value.
	Bytes(2)[4] = 4;
	EXPECT_FALSE(Mesh());
	EXPECT_TRUE(Printed("gltf: vertex joint index 4 out of range"));
	// Read as a signed byte, 0xff is -1, so the lower end of the range is tested as well.
	gltf.accessors[2].componentType = GLTF_BYTE;
	Bytes(2)[4] = 0xff;
	EXPECT_FALSE(Mesh());
	EXPECT_TRUE(Printed("gltf: vertex joint index -1 out of range"));
	gltf.meshes[0].primitives[0].joints.Clear();
	mesh.Clear();
	// A primitive without joints is left out with a warning, and the conversion still succeeds
	// with no mesh in the result.
	EXPECT_TRUE(Mesh());
	EXPECT_TRUE(Warned("Joint buffer'-1' is empty"));
	EXPECT_EQ(0, mesh.meshes.Num());
}

TEST_F(GltfToMd5Test, SkinJointsComeAfterTheirParents) {
	// "hand" now comes before its parent "arm" in the skin, which is refused.
	gltf.skins[0].joints[1] = 2;
	gltf.skins[0].joints[2] = 1;
	EXPECT_FALSE(Mesh());
	EXPECT_TRUE(Printed("Skin joint 1 is listed before its parent"));
	// A joint whose parent is outside the skin is a further root.
	gltf.skins[0].joints.SetNum(2);
	// The skin is now "root" and "hand", while "arm" between them is missing.
	gltf.skins[0].joints[1] = 2;
	mesh.Clear();
	// The first slot of each vertex named joint 3, which a skin of two joints no longer has. The
	// second slot's joint 1 is still valid.
	Bytes(2)[0] = Bytes(2)[4] = Bytes(2)[8] = Bytes(2)[12] = 0;
	EXPECT_TRUE(Mesh());
	EXPECT_TRUE(Warned("Has more root bone: 2"));
	// The further root is attached to joint 0 and does not become a second joint without a parent.
	EXPECT_EQ(0, mesh.joints[1].parent);
}

TEST_F(GltfToMd5Test, AnAnimationSamplesItsChannelsByKeyIndex) {
	ASSERT_TRUE(Mesh());
	ASSERT_TRUE(GLTF_ConvertMd5AnimByName(gltf, anim, mesh, "wave", 0, nullptr, nullptr, -1.0f));
	EXPECT_STREQ("Convert from gltf/glb file: ", anim.commandline.Text());
	EXPECT_EQ(24, anim.frameRate);
	// One frame for each key. The times 0, 1 and 2 are not resampled at 24 frames per second.
	ASSERT_EQ(3, anim.frames.Num());
	EXPECT_TRUE(anim.frames[2].joints[0].origin.Compare(axVec3(4, 0, 0)));
	// Unanimated joints keep their nodes' poses, reported once.
	EXPECT_TRUE(anim.frames[2].joints[1].origin.Compare(axVec3(0, 0, 1)));
	EXPECT_TRUE(Warned("Bone not found: arm"));
	int reports = 0;
	for (const std::string &w : TestCommon().warnings) {
		// Counts exact matches: the joint is missing from three frames, yet one warning is
		// expected.
		reports += w == "Bone not found: arm";
	}
	EXPECT_EQ(1, reports);
	EXPECT_FALSE(GLTF_ConvertMd5AnimByName(gltf, anim, mesh, "run", 0, nullptr, nullptr, -1.0f));
	EXPECT_TRUE(Warned("Animation 'run' not found in gltf/glb"));
	// There is one animation, so index 1 is outside.
	EXPECT_FALSE(Anim(1));
}

// The root stands at (0, 0, 5); the channel moves it to (4, 0, 0) in frame
// 2, and a second sampler over the vertex positions to (2, 0, 0).
TEST_F(GltfToMd5Test, OnlyTranslationAndRotationPathsAnimateAndTheLaterChannelWins) {
	const struct {
		const char *name;
		std::initializer_list<gltfChannel_t> channels;
		axVec3 root;
		bool turned;
	} cases[] = {
		{"translation", {{0, 0, "Translation"}}, {4, 0, 0}, false},
		{"scale", {{0, 0, "scale"}}, {0, 0, 5}, false},
		{"weights", {{0, 0, "weights"}}, {0, 0, 5}, false},
		{"the later of two", {{0, 0, "translation"}, {1, 0, "translation"}}, {2, 0, 0}, false},
		{"the later of two, swapped", {{1, 0, "translation"}, {0, 0, "translation"}}, {4, 0, 0}, false},
		{"rotation only", {{2, 0, "Rotation"}}, {0, 0, 5}, true},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		// A height of 5 tells the node's own pose from an animated one. A translation key replaces
		// the whole origin, so the height is gone in (4, 0, 0).
		gltf.nodes[0].translation[2] = 5.0f;
		gltfAnimation_t &animation = gltf.animations[0];
		// Sampler 1 reads the vertex positions as keys, the third being (2, 0, 0). Sampler 2 reads
		// the vertex weights as rotations, which gives a turn that is not the identity.
		animation.samplers.Append({4, "LINEAR", 0});
		animation.samplers.Append({4, "LINEAR", 3});
		animation.channels.Clear();
		for (const gltfChannel_t &channel : c.channels) {
			animation.channels.Append(channel);
		}
		ASSERT_TRUE(Mesh());
		ASSERT_TRUE(Anim());
		ASSERT_EQ(3, anim.frames.Num());
		EXPECT_TRUE(anim.frames[2].joints[0].origin.Compare(c.root, 1e-5f));
		// Without a rotation channel the root must keep the identity orientation.
		EXPECT_EQ(c.turned, !anim.frames[2].joints[0].orientation.Compare(axCQuat(0, 0, 0), 1e-5f));
		gltf.Clear();
		// Rebuilds the model for the next case; the extra samplers and the raised root would
		// otherwise pile up.
		SetUp();
	}
}

TEST_F(GltfToMd5Test, DamagedAnimationsAreRefusedOrReadAsTheDefaults) {
	ASSERT_TRUE(Mesh());
	// Problems with the key times or a lack of samplers refuse the animation. A bad channel or
	// output is passed over, so the root stays at its node's (0, 0, 0) and not at the (4, 0, 0) of
	// the last key. Two output keys for three times are dropped without a required message; 40
	// keys would need 480 bytes of a 36-byte view.
	const struct {
		const char *name;
		void (*damage)(axGltfModel &);
		bool converts;
		const char *message;
		axVec3 lastRoot;
	} cases[] = {
		{"no sampler", [](axGltfModel &m) { m.animations[0].samplers.Clear(); }, false,
			"Animation 'Wave' has no sampler", {}},
		{"no frames", [](axGltfModel &m) { m.accessors[4].count = 0; }, false, "Animation 'Wave' has no frames", {}},
		{"times past their bytes", [](axGltfModel &m) { m.accessors[4].count = 0x7fffffff; }, false,
			"Animation 'Wave' has no key times", {}},
		{"a sampler outside", [](axGltfModel &m) { m.animations[0].channels[0].sampler = 1; }, true,
			"Channel 0 of animation 'Wave' is out of range", {0, 0, 0}},
		{"a node outside", [](axGltfModel &m) { m.animations[0].channels[0].node = -1; }, true,
			"Channel 0 of animation 'Wave' is out of range", {0, 0, 0}},
		{"a short output", [](axGltfModel &m) { m.accessors[5].count = 2; }, true, nullptr, {0, 0, 0}},
		{"an output past its bytes", [](axGltfModel &m) { m.accessors[5].count = 40; }, true,
			"reads outside its buffer", {0, 0, 0}},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		gltf.Clear();
		// Messages of the case before are dropped, or they could satisfy this one's expectation.
		TestCommon().Clear();
		SetUp();
		// The damage comes after the rebuild and before the conversion. The mesh record from the
		// start of the test still fits, as the skeleton is the same each time.
		c.damage(gltf);
		EXPECT_EQ(c.converts, Anim());
		if (c.message) {
			EXPECT_TRUE(Printed(c.message));
		}
		if (c.converts) {
			EXPECT_TRUE(anim.frames[2].joints[0].origin.Compare(c.lastRoot));
		}
	}
}
