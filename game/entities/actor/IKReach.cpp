// axIK_Reach: each hand stops at the first solid along its line and the
// shoulder and elbow bend to reach it.
#include <algorithm>

#include "game/GameWorld.h"
#include "game/anim/Animator.h"
#include "game/entities/entity/Entity.h"
#include "game/entities/actor/IK.h"
#include "game/framework/SaveGame.h"
#include "lib/core/WorkMemory.h"
#include "renderer/material/Material.h"

namespace {

// Shorter than this, a bone or the reach has no direction to build an axis on.
const float MIN_ARM_LENGTH = 1e-3f;

}  // namespace

axIK_Reach::axIK_Reach() {
	for (int i = 0; i < IK_MAX_ARMS; i++) {
		// The unused slots matter too, because Save writes both arms whatever numArms is.
		// ReadLimbs accepts -1 as a joint that is not set.
		handJoints[i] = elbowJoints[i] = shoulderJoints[i] = dirJoints[i] = -1;
		shoulderForward[i].Zero();
		elbowForward[i].Zero();
		upperArmLength[i] = lowerArmLength[i] = 0.0f;
		upperArmToShoulderJoint[i].Identity();
		lowerArmToElbowJoint[i].Identity();
	}
}

bool axIK_Reach::Init(axEntity *ent, const char *anim, const axVec3 &offset) {
	if (!ent) {
		return false;
	}
	// A negative count is no arms.
	numArms = std::clamp(ent->spawnArgs.GetInt("ik_numArms", "0"), 0, IK_MAX_ARMS);
	if (numArms == 0) {
		// This succeeds without setting initialized, so Evaluate has nothing to do for an entity
		// without arms.
		return true;
	}
	if (!axIK::Init(ent, anim, offset)) {
		return false;
	}
	axWorkScope scope;
	// The pose frame is needed just for measuring. It belongs to scope and goes when the method
	// returns.
	axJointMat *frame = AX_WORK_ARRAY(scope, axJointMat, animator->NumJoints());
	CreatePoseFrame(frame);

	enabledArms = 0;
	for (int i = 0; i < numArms; i++) {
		// Keys count from 1 and arrays from 0: the first arm reads "ik_hand1" into handJoints[0].
		const int k = i + 1;
		handJoints[i] = JointFromKey(axStr::FormatRotating("ik_hand%d", k), "axIK_Reach::Init: invalid hand joint '%s'",
			true);
		elbowJoints[i] = JointFromKey(axStr::FormatRotating("ik_elbow%d", k),
			"axIK_Reach::Init: invalid elbow joint '%s'\n", true);
		shoulderJoints[i] = JointFromKey(axStr::FormatRotating("ik_shoulder%d", k),
			"axIK_Reach::Init: invalid shoulder joint '%s'\n", true);
		// The elbow direction is optional. With -1 here MeasureLimb uses the default direction
		// passed below.
		dirJoints[i] = JointFromKey(axStr::FormatRotating("ik_elbowDir%d", k), "", false);
		// One bit for each arm: two arms give 1 | 2 = 3.
		enabledArms |= 1 << i;
	}

	// Arms bend back, where the legs bend forward.
	for (int i = 0; i < numArms; i++) {
		MeasureLimb(frame, shoulderJoints[i], elbowJoints[i], handJoints[i], dirJoints[i], axVec3(-1.0f, 0.0f, 0.0f),
			shoulderForward[i], elbowForward[i], upperArmLength[i], lowerArmLength[i], upperArmToShoulderJoint[i],
			lowerArmToElbowJoint[i]);
	}
	// Set last, when the joints are found and the limbs measured, as Evaluate relies on both.
	initialized = true;
	return true;
}

// Works in two passes. The first solves each arm in world space and keeps the new axes; the second
// hands them to the animator. No override is set while arms are still being read, so both are
// solved from the same pose.
void axIK_Reach::Evaluate() {
	if (!initialized || !self || !animator) {
		return;
	}
	const int time = gameLocal.time;
	const axVec3 &modelOrigin = self->GetRenderEntity()->origin;
	const axMat3 &modelAxis = self->GetRenderEntity()->axis;
	const axMat3 invModelAxis = modelAxis.Transpose();

	bool bent[IK_MAX_ARMS] = {};
	axMat3 shoulderAxisNew[IK_MAX_ARMS];
	axMat3 elbowAxisNew[IK_MAX_ARMS];
	for (int i = 0; i < numArms; i++) {
		axVec3 o;
		axMat3 a;
		animator->GetJointTransform(shoulderJoints[i], time, o, a);
		const axVec3 shoulderPos = modelOrigin + o * modelAxis;
		// The stored direction is turned by the joint's animated axis into the model's frame, then
		// by the model's axis into the world.
		const axVec3 shoulderDir = shoulderForward[i] * a * modelAxis;

		animator->GetJointTransform(handJoints[i], time, o, a);
		const axVec3 animatedHand = modelOrigin + o * modelAxis;
		axTraceResult results;
		// The trace runs from the shoulder and passes self so that the entity does not block its
		// own hand. With nothing solid in the way endpos is the animated hand, and the arm is
		// solved for that point.
		gameLocal.clip.Translation(results, shoulderPos, animatedHand, nullptr, axMat3::identity, CONTENTS_SOLID,
			self);
		const axVec3 handPos = results.endpos;

		// An arm without length, or a hand on its shoulder, has no direction
		// to bend in: it keeps the animated pose.
		if (upperArmLength[i] < MIN_ARM_LENGTH || lowerArmLength[i] < MIN_ARM_LENGTH ||
			(handPos - shoulderPos).LengthSqr() < MIN_ARM_LENGTH * MIN_ARM_LENGTH) {
			continue;
		}

		animator->GetJointTransform(elbowJoints[i], time, o, a);
		const axVec3 elbowDir = elbowForward[i] * a * modelAxis;
		axVec3 elbowPos;
		// For bones of 12 and 12 and a hand stopped at 20, the elbow lies 10 along the line and
		// sqrt(144 - 100), about 6.6, to the side. The result is not needed: for a distance the
		// bones cannot span, the elbow is the middle point and the arm lies straight.
		SolveTwoBones(shoulderPos, handPos, elbowDir, upperArmLength[i], lowerArmLength[i], elbowPos);

		DebugLimb(shoulderPos, elbowPos, handPos, elbowDir, shoulderDir);

		axMat3 bone;
		GetBoneAxis(shoulderPos, elbowPos, shoulderDir, bone);
		// The bone axis is built in world space while the override is in the model's frame, so the
		// model's axis is taken out first. The measured turn on the left then leads from the
		// bone's axis to the joint's.
		shoulderAxisNew[i] = upperArmToShoulderJoint[i] * (bone * invModelAxis);
		GetBoneAxis(elbowPos, handPos, elbowDir, bone);
		elbowAxisNew[i] = lowerArmToElbowJoint[i] * (bone * invModelAxis);
		bent[i] = true;
	}

	for (int i = 0; i < numArms; i++) {
		if (bent[i]) {
			animator->SetJointAxis(shoulderJoints[i], JMK_SET_MODEL, shoulderAxisNew[i]);
			animator->SetJointAxis(elbowJoints[i], JMK_SET_MODEL, elbowAxisNew[i]);
		} else {
			// An arm that was skipped may still carry the override of an earlier frame. Clearing
			// it gives the animated pose back.
			animator->SetJointAxis(shoulderJoints[i], JMK_NONE, axMat3::identity);
			animator->SetJointAxis(elbowJoints[i], JMK_NONE, axMat3::identity);
		}
	}
	// Tells ClearJointMods that there may be overrides to remove.
	ikActive = true;
}

// Does nothing unless Evaluate has run since the last clear, so repeated calls cost little.
void axIK_Reach::ClearJointMods() {
	if (!self || !animator || !ikActive) {
		return;
	}
	for (int i = 0; i < numArms; i++) {
		animator->SetJointAxis(shoulderJoints[i], JMK_NONE, axMat3::identity);
		animator->SetJointAxis(elbowJoints[i], JMK_NONE, axMat3::identity);
		animator->SetJointAxis(handJoints[i], JMK_NONE, axMat3::identity);
	}
	ikActive = false;
}

void axIK_Reach::Save(axSaveGame *savefile) const {
	axIK::Save(savefile);
	savefile->WriteInt(numArms);
	savefile->WriteInt(enabledArms);
	// Both slots are written whatever numArms is, which keeps the record's size fixed. Restore
	// must read the same lists in the same order.
	WriteLimbs(savefile, {handJoints, elbowJoints, shoulderJoints, dirJoints}, {shoulderForward, elbowForward},
		{upperArmLength, lowerArmLength}, {upperArmToShoulderJoint, lowerArmToElbowJoint}, IK_MAX_ARMS);
}

void axIK_Reach::Restore(axRestoreGame *savefile) {
	// The base comes first: it was written first, and it sets the animator that ReadLimbs checks
	// the joints against.
	axIK::Restore(savefile);
	savefile->ReadInt(numArms);
	// numArms bounds the loops over the arrays of two, so a count outside 0 to 2 must not get
	// through.
	if (numArms < 0 || numArms > IK_MAX_ARMS) {
		savefile->Error("axIK_Reach::Restore: %d arms", numArms);
	}
	savefile->ReadInt(enabledArms);
	ReadLimbs(savefile, {handJoints, elbowJoints, shoulderJoints, dirJoints}, {shoulderForward, elbowForward},
		{upperArmLength, lowerArmLength}, {upperArmToShoulderJoint, lowerArmToElbowJoint}, IK_MAX_ARMS,
		"axIK_Reach::Restore");
}
