// The vorn figure: its skeleton, animations and each frame's bounds.
#include <cstring>
#include <string>
#include <vector>

#include "game/anim/Anim.h"
#include "game/anim/Animator.h"
#include "game/anim/MD5Anim.h"
#include "renderer/RenderParms.h"
#include "renderer/models/Model.h"
#include "tests/game/anim/AnimTest.h"
#include "tests/support/ShippedData.h"
#include "tests/support/VornFigure.h"

namespace {

// The shipped definition over the generator's figure.
class VornFigureTest : public axAnimTest {
protected:
	// The mesh, the anims and the definition all go into the in-memory files before ReloadDecls,
	// so that ModelDef finds them when it looks the model up.
	void SetUp() override {
		axAnimTest::SetUp();
		files.AddFile("models/md5/monsters/vorn/vorn.md5mesh", WriteMd5Mesh(figure.ToMd5()));
		for (const axVornFigure::anim_t &anim : anims) {
			files.AddFile(std::string("models/md5/monsters/vorn/") + anim.name + ".md5anim", WriteMd5Anim(anim.desc));
		}
		const std::string def = ShippedSourceFile("def/monster_vorn.def");
		// A fatal failure in SetUp makes gtest skip the test body, so the tests below use vorn
		// without checking it again.
		ASSERT_FALSE(def.empty());
		files.AddFile("def/monster_vorn.def", def);
		// The claw its melee anim strikes with.
		files.AddFile("def/damage.def", ShippedSourceFile("def/damage.def"));
		ReloadDecls();
		vorn = ModelDef("monster_vorn");
		ASSERT_NE(vorn, nullptr);
		ASSERT_EQ(vorn->GetState(), DS_PARSED);
	}
	// Copies the pointer-and-count pair into a vector, so a comparison covers both length and
	// contents.
	std::vector<int> Channel(int channel) {
		const int *joints = vorn->GetChannelJoints(channel);
		return std::vector<int>(joints, joints + vorn->NumJointsOnChannel(channel));
	}
	// figure has to stay declared ahead of anims: members are initialized in declaration order,
	// and anims is built from figure.
	const axSkeletalFigure figure = VornFigure();
	const std::vector<axVornFigure::anim_t> anims = axVornFigure::Anims(figure);
	const axDeclModelDef *vorn = nullptr;
};

TEST_F(VornFigureTest, TheSkeletonStandsParentsFirstAndAboutSeventyTall) {
	const char *names[] = {"origin", "hips", "spine", "chest", "neck", "head", "eye_left", "eye_right", "eyelid_left",
		"eyelid_right", "shoulder_left", "elbow_left", "hand_left", "shoulder_right", "elbow_right", "hand_right",
		"thigh_left", "knee_left", "foot_left", "thigh_right", "knee_right", "foot_right"};
	ASSERT_EQ(vorn->NumJoints(), 22);
	for (int j = 0; j < 22; j++) {
		// For j = 0 the parent check demands a negative number, so the first joint must be a root.
		// For the rest it means a parent's transform is ready before its children need it.
		EXPECT_STREQ(vorn->GetJointName(j), names[j]);
		EXPECT_LT(vorn->GetJoint(j)->parentNum, j);
	}
	const axBounds bounds = vorn->ModelHandle()->Bounds(nullptr);
	EXPECT_NEAR(bounds[0].z, 0.0f, 1e-4);
	EXPECT_NEAR(bounds[1].z, 70.0f, 1e-4);
	// Knees and elbows bend smoothly: the corners above them weigh on two joints.
	int blended = 0;
	for (const axSkeletalFigure::vert_t &v : figure.meshes[0].verts) {
		// The comparison adds 1 for a vertex with exactly two weights and 0 otherwise. Two knees
		// and two elbows at 12 vertices make the 48 expected below.
		blended += v.weights.size() == 2;
	}
	EXPECT_EQ(blended, 4 * 12);

	// The four lists share no joint and together cover all 22 (2 + 4 + 8 + 8). The origin and hips
	// belong to the legs, the neck and eyes to the head.
	const std::vector<int> eyelids = {8, 9};
	const std::vector<int> head = {4, 5, 6, 7};
	const std::vector<int> torso = {2, 3, 10, 11, 12, 13, 14, 15};
	const std::vector<int> legs = {0, 1, 16, 17, 18, 19, 20, 21};
	EXPECT_EQ(Channel(ANIMCHANNEL_EYELIDS), eyelids);
	EXPECT_EQ(Channel(ANIMCHANNEL_HEAD), head);
	EXPECT_EQ(Channel(ANIMCHANNEL_TORSO), torso);
	EXPECT_EQ(Channel(ANIMCHANNEL_LEGS), legs);
}

TEST_F(VornFigureTest, TheAnimationsLoopMoveFallAndBlinkAsTheyShould) {
	struct expected_t {
		const char *name;
		int length;
		int frames;
		float moves;
	};
	// Length spans the gaps between frames, not the frames: walk has 25 frames, so 24 gaps in 1000
	// ms, while run has 15 gaps in 600 ms. Blink's 4 gaps at walk's rate are 166.7 ms, rounded to
	// 167, and a single-frame pose lasts 0.
	const expected_t expected[] = {
		{"idle", 2000, 49, 0}, {"walk", 1000, 25, 64}, {"run", 600, 16, 96}, {"pain", 500, 13, 0}, {"death", 1500, 37, 0},
		{"af_pose", 0, 1, 0}, {"ik_pose", 0, 1, 0}, {"blink", 167, 5, 0}, {"melee", 700, 15, 0},
		{"range_attack", 800, 17, 0}};
	// Anim numbers start at 1, so ten anims give a count of 11 and row i of the table is anim i +
	// 1.
	ASSERT_EQ(vorn->NumAnims(), 11);
	for (int i = 0; i < 10; i++) {
		const axAnim *anim = vorn->GetAnim(i + 1);
		ASSERT_NE(anim, nullptr);
		EXPECT_STREQ(anim->FullName(), expected[i].name);
		EXPECT_EQ(anim->Length(), expected[i].length) << expected[i].name;
		EXPECT_EQ(anim->NumFrames(), expected[i].frames) << expected[i].name;
		EXPECT_TRUE(anim->TotalMovementDelta().Compare(axVec3(expected[i].moves, 0, 0), 1e-4f)) << expected[i].name;
	}
	// Idle moves the chest and the head alone.
	const axMD5Anim *idle = vorn->GetAnim(1)->MD5Anim(0);
	for (int j = 0; j < 22; j++) {
		EXPECT_EQ(idle->JointInfo()[j].animBits != 0, j == 3 || j == 5) << j;
	}
	// Death ends lying on the ground.
	axBounds lying;
	// Anim 5 is death, and 1500 ms is its full length, so this samples its end.
	vorn->GetAnim(5)->MD5Anim(0)->BoundsAt(lying, 1500, 1);
	EXPECT_NEAR(lying[0].z, 0.0f, 1e-3);
	EXPECT_LT(lying[1].z, 25.0f);
	// The loops end where they start, one stride on.
	for (int i = 0; i < 3; i++) {
		// anims counts from 0, so indexes 0 to 2 are idle, walk and run, in the table's order. The
		// stride is added on x alone: walk's last bounds lie 64 units beyond its first.
		const axMd5AnimDesc &desc = anims[static_cast<size_t>(i)].desc;
		const axMd5AnimDesc::bounds_t &first = desc.bounds.front();
		const axMd5AnimDesc::bounds_t &last = desc.bounds.back();
		for (int c = 0; c < 3; c++) {
			const float stride = c == 0 ? expected[i].moves : 0.0f;
			EXPECT_NEAR(last.mins[c], first.mins[c] + stride, 1e-3) << expected[i].name;
			EXPECT_NEAR(last.maxs[c], first.maxs[c] + stride, 1e-3) << expected[i].name;
		}
	}
}

TEST_F(VornFigureTest, EachFramesBoundsAreTheEnginesOwnSkinningOfIt) {
	axAnimator animator;
	axRenderModel *model = animator.SetModel("monster_vorn");
	ASSERT_NE(model, nullptr);
	int time = 0;
	for (int num = 1; num <= 5; num++) {
		// Anim numbers count from 1 and the vector from 0, hence num - 1. Taking every third frame
		// samples pain's 13 frames at 2, 5, 8 and 11.
		const axMd5AnimDesc &desc = anims[static_cast<size_t>(num - 1)].desc;
		// Frame 1 held is the rest pose itself, so the file's frames from the second.
		for (int frame = 2; frame <= static_cast<int>(desc.frames.size()); frame += 3) {
			animator.SetFrame(ANIMCHANNEL_ALL, num, frame, time, 0);
			ASSERT_TRUE(animator.CreateFrame(time, false)) << num << " " << frame;
			renderEntity_t ent;
			// The entity has no initializer, so its fields are cleared first. The axis then needs
			// setting, because an all-zero matrix is no rotation.
			std::memset(static_cast<void *>(&ent), 0, sizeof(ent));
			ent.axis.Identity();
			ent.numJoints = animator.GetJoints(&ent.joints);
			// The posed model belongs to this loop, which deletes it once its bounds are compared.
			axRenderModel *posed = model->InstantiateDynamicModel(&ent, nullptr, nullptr);
			ASSERT_NE(posed, nullptr);
			const axBounds skinned = posed->Bounds(nullptr);
			// Frame numbers start at 1, so frame 2 is checked against bounds[1].
			const axMd5AnimDesc::bounds_t &stored = desc.bounds[static_cast<size_t>(frame - 1)];
			EXPECT_TRUE(skinned.Compare(axBounds(axVec3(stored.mins[0], stored.mins[1], stored.mins[2]),
											axVec3(stored.maxs[0], stored.maxs[1], stored.maxs[2])),
				2e-3f))
				<< anims[static_cast<size_t>(num - 1)].name << " frame " << frame << ": " << skinned[0].ToString()
				<< " " << skinned[1].ToString();
			delete posed;
			time += 16;
		}
	}
}

}  // namespace
