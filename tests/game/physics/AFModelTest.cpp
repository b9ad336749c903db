// A ragdoll of the vorn's joints falling and posing its model.
#include <memory>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/anim/Animator.h"
#include "tests/game/entities/entity/EntityTest.h"
#include "tests/game/physics/AFTest.h"
#include "tests/support/ShippedData.h"
#include "tests/support/VornFigure.h"

namespace {

// One body of the vorn's ragdoll: the bone from one joint to another and
// as far again as reach beyond it, its half width, and the joint that ties
// it to the body it hangs from.
enum jointKind_t { ROOT, BALL, UNIVERSAL, HINGE };
struct boneBody_t {
	const char *name;
	const char *joint;
	const char *end;
	float reach;
	float halfWidth;
	int parent;
	jointKind_t kind;
	float limit;
};

const boneBody_t BONES[] = {
	{ "pelvis", "hips", "spine", 0.0f, 4.0f, -1, ROOT, 0 },
	{ "waist", "spine", "chest", 0.0f, 3.5f, 0, BALL, 30 },
	{ "torso", "chest", "neck", 0.0f, 4.0f, 1, UNIVERSAL, 30 },
	{ "head", "neck", "head", 6.0f, 3.0f, 2, BALL, 40 },
	{ "upperarm_left", "shoulder_left", "elbow_left", 0.0f, 1.5f, 2, BALL, 80 },
	{ "forearm_left", "elbow_left", "hand_left", 0.0f, 1.5f, 4, HINGE, 60 },
	{ "upperarm_right", "shoulder_right", "elbow_right", 0.0f, 1.5f, 2, BALL, 80 },
	{ "forearm_right", "elbow_right", "hand_right", 0.0f, 1.5f, 6, HINGE, 60 },
	{ "thigh_left", "thigh_left", "knee_left", 0.0f, 2.0f, 0, BALL, 60 },
	{ "shin_left", "knee_left", "foot_left", 0.0f, 2.0f, 8, HINGE, 60 },
	{ "thigh_right", "thigh_right", "knee_right", 0.0f, 2.0f, 0, BALL, 60 },
	{ "shin_right", "knee_right", "foot_right", 0.0f, 2.0f, 10, HINGE, 60 },
};
const int NUM_BONES = sizeof(BONES) / sizeof(BONES[0]);

// The vorn's model definition over the generator's figure, in the entity
// room, and a ragdoll built from the joints its animator poses.
class AFModelTest : public axEntityTest {
protected:
	void SetUp() override {
		axEntityTest::SetUp();
		const axSkeletalFigure figure = VornFigure();
		decls.AddFile("models/md5/monsters/vorn/vorn.md5mesh", WriteMd5Mesh(figure.ToMd5()));
		for (const axVornFigure::anim_t &anim : axVornFigure::Anims(figure)) {
			decls.AddFile(std::string("models/md5/monsters/vorn/") + anim.name + ".md5anim", WriteMd5Anim(anim.desc));
		}
		decls.AddDeclFile("def/monster_vorn.def", ShippedSourceFile("def/monster_vorn.def"));
		decls.AddDeclFile("def/damage.def", ShippedSourceFile("def/damage.def"));
		// Reading the files again forgets the kinds the game adds.
		declManager->RegisterDeclType("model", DECL_MODELDEF, axDeclAllocatorOf<axDeclModelDef>);
		declManager->RegisterDeclFolder("def", ".def", DECL_ENTITYDEF);
		ASSERT_NE(animator.SetModel("monster_vorn"), nullptr);
		idle = animator.GetAnimByName("idle");
		ASSERT_GT(idle, 0);
		animator.PlayAnim(ANIMCHANNEL_ALL, idle, 0, 0);
	}
	void TearDown() override {
		af.reset();
		axEntityTest::TearDown();
	}

	// The joint's place in the world at the time: the model stands at
	// placeOrigin, turned by placeAxis.
	void JointInWorld(const char *name, int time, axVec3 &origin, axMat3 &axis) {
		const int joint = animator.GetJointHandle(name);
		ASSERT_GE(joint, 0) << name;
		axVec3 offset;
		axMat3 jointAxis;
		ASSERT_TRUE(animator.GetJointTransform(joint, time, offset, jointAxis)) << name;
		origin = placeOrigin + offset * placeAxis;
		axis = jointAxis * placeAxis;
	}

	// A box body along every bone of the idle pose, tied to its parent by a
	// limited ball-and-socket, universal or hinge joint at the bone's first
	// joint; each body keeps where its joint lies in it.
	void BuildRagdoll() {
		axEntity *ent = Spawn<axEntity>(1, "vorn");
		af = std::make_unique<axPhysics_AF>();
		af->SetSelf(ent);
		af->SetGravity(gameLocal.gravity);
		af->SetClipMask(CONTENTS_SOLID);
		ent->SetPhysics(af.get());
		const axVec3 lateral = axVec3(0, 1, 0) * placeAxis;
		for (int i = 0; i < NUM_BONES; i++) {
			const boneBody_t &bone = BONES[i];
			axVec3 start, end;
			axMat3 startAxis, endAxis;
			JointInWorld(bone.joint, 0, start, startAxis);
			JointInWorld(bone.end, 0, end, endAxis);
			axVec3 dir = end - start;
			dir.Normalize();
			end += bone.reach * dir;
			const float half = 0.5f * (end - start).Length();
			axTraceModel trm;
			trm.SetupBox(axBounds(axVec3(-half + 0.5f, -bone.halfWidth, -bone.halfWidth),
				axVec3(half - 0.5f, bone.halfWidth, bone.halfWidth)));
			axAFBody *body = new axAFBody(bone.name, new axClipModel(trm), 0.01f);
			body->current->origin = 0.5f * (start + end);
			body->current->axis = dir.ToMat3();
			*body->next = *body->current;
			af->AddBody(body);
			jointAxisInBody[i] = startAxis * body->current->axis.Transpose();
			jointOriginInBody[i] = (start - body->current->origin) * body->current->axis.Transpose();
			boneDir[i] = dir;
			if (bone.kind == ROOT) {
				continue;
			}
			axAFBody *parent = af->GetBody(bone.parent);
			axAFConstraint_Joint *joint = nullptr;
			if (bone.kind == BALL) {
				auto *ball = new axAFConstraint_BallAndSocketJoint(bone.name, body, parent);
				ball->SetAnchor(start);
				ball->SetConeLimit(dir, bone.limit, dir);
				joint = ball;
			} else if (bone.kind == UNIVERSAL) {
				auto *universal = new axAFConstraint_UniversalJoint(bone.name, body, parent);
				universal->SetAnchor(start);
				universal->SetShafts(dir, -boneDir[bone.parent]);
				universal->SetPyramidLimit(dir, lateral, bone.limit, bone.limit);
				joint = universal;
			} else {
				auto *hinge = new axAFConstraint_Hinge(bone.name, body, parent);
				hinge->SetAnchor(start);
				hinge->SetAxis(lateral);
				hinge->SetLimit(dir, bone.limit, dir);
				joint = hinge;
			}
			joint->fl.noCollision = true;
			af->AddConstraint(joint);
			joints.push_back(joint);
		}
		af->PutToRest();
		af->Activate();
	}

	// Lays the figure's bodies over the animator as its pose at the time:
	// the pelvis places the hips, every other body turns its joint.
	void PoseFromFigure(int time) {
		animator.InitAFPose();
		const axMat3 toModel = placeAxis.Transpose();
		for (int i = 0; i < NUM_BONES; i++) {
			const axAFBody *body = af->GetBody(i);
			const axMat3 axis = jointAxisInBody[i] * body->current->axis * toModel;
			const axVec3 origin =
				(body->current->origin + jointOriginInBody[i] * body->current->axis - placeOrigin) * toModel;
			animator.SetAFPoseJointMod(animator.GetJointHandle(BONES[i].joint), BONES[i].kind == ROOT ? AFPM_BOTH : AFPM_AXIS,
				axis, origin);
		}
		axBounds bounds;
		ASSERT_TRUE(animator.GetBounds(0, bounds));
		animator.FinishAFPose(idle, bounds, time);
	}

	// How far each bone's joint, as the animator now poses it, lies from
	// where the figure's body holds it, and how far its axis is turned.
	void ExpectJointsOnBodies(int time, float distance, float turn) {
		for (int i = 0; i < NUM_BONES; i++) {
			const axAFBody *body = af->GetBody(i);
			axVec3 origin;
			axMat3 axis;
			JointInWorld(BONES[i].joint, time, origin, axis);
			const axVec3 held = body->current->origin + jointOriginInBody[i] * body->current->axis;
			EXPECT_LT((origin - held).Length(), distance) << BONES[i].name;
			EXPECT_TRUE(axis.Compare(jointAxisInBody[i] * body->current->axis, turn)) << BONES[i].name;
		}
	}

	axAnimator animator;
	int idle = 0;
	// Tipped nearly flat a little above the floor, so that it falls onto its
	// front gently: hard impacts stretch the joints for a few steps, as the
	// floor stops every body on its own.
	const axVec3 placeOrigin = axVec3(0, 0, 10);
	const axMat3 placeAxis = axAngles(80, 0, 0).ToMat3();
	std::unique_ptr<axPhysics_AF> af;
	std::vector<axAFConstraint_Joint *> joints;
	axMat3 jointAxisInBody[NUM_BONES];
	axVec3 jointOriginInBody[NUM_BONES];
	axVec3 boneDir[NUM_BONES];
};

TEST_F(AFModelTest, RagdollOfTheModelsJointsFallsAndPosesTheModel) {
	BuildRagdoll();
	ASSERT_EQ(af->GetNumBodies(), NUM_BONES);
	ASSERT_EQ(af->GetNumConstraints(), NUM_BONES - 1);
	// Posed by the figure as built, the model stands as the animation has it.
	PoseFromFigure(gameLocal.time);
	ExpectJointsOnBodies(gameLocal.time, 1e-3f, 1e-4f);

	float worst = 0.0f;
	int frames = 0;
	const int maxFrames = static_cast<int>((1.0f + 10.0f * 1.5f) / 0.016f);
	while (!af->IsAtRest() && frames < maxFrames) {
		gameLocal.time += 16;
		af->Evaluate(16, gameLocal.time);
		frames++;
		for (const axAFConstraint_Joint *j : joints) {
			worst = std::max(worst, LimitExcess(j));
		}
	}
	// The bodies land on the floor itself, each stopped by it on its own.
	EXPECT_LT(worst, 6.0f);
	ASSERT_TRUE(af->IsAtRest()) << frames;
	// The skeleton's tree is the figure's: one tree, every joint primary.
	EXPECT_EQ(af->GetTrees().Num(), 1);
	for (const axAFConstraint_Joint *j : joints) {
		EXPECT_TRUE(j->fl.isPrimary) << j->name.Text();
	}
	// It lies on its front: no bone deeper than its half width, none higher
	// than the torso's depth with the contact depth.
	for (int i = 0; i < NUM_BONES; i++) {
		EXPECT_GT(af->GetOrigin(i).z, BONES[i].halfWidth) << BONES[i].name;
		EXPECT_LT(af->GetOrigin(i).z, 7.0f) << BONES[i].name;
	}
	// The fallen figure poses the model: every joint on its body, its bone
	// lengths those of the animation, so within the joints' give: lying
	// flat, the thinner waist hangs between the pelvis and the torso and
	// sags a little on its joints.
	PoseFromFigure(gameLocal.time);
	ExpectJointsOnBodies(gameLocal.time, 0.25f, 1e-3f);
}

}
