// axIK_Walk: feet planted on the floor beneath, the waist following and
// hips and knees bent to fit, with heights smoothed over frames.
#include <algorithm>
#include <cmath>

#include "game/GameWorld.h"
#include "game/anim/Animator.h"
#include "game/entities/entity/Entity.h"
#include "game/entities/actor/IK.h"
#include "game/entities/mover/Plat.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "lib/core/WorkMemory.h"
#include "lib/geometry/TraceModel.h"
#include "renderer/material/Material.h"
#include "renderer/RenderWorld.h"

namespace {

// Fits a walking figure's legs to the floor under it. Init finds the leg joints and measures both
// bones of each leg from a pose frame. On new game frames Evaluate traces below the enabled feet,
// shifts ankles and then waist, solves each knee between hip and ankle, and hands the resulting
// axes to the animator. The smoothed heights carry over from one evaluation to the next while
// oldHeightsValid is set; EnableAll and DisableAll clear it so that smoothing starts afresh.
// ClearJointMods takes the overrides back, and Save and Restore must keep the same field order.
const int IK_CLIP_MASK = CONTENTS_SOLID | CONTENTS_IKCLIP;
const float IK_PIVOT_TURN = 30.0f;

const axVec4 colorRed(1.0f, 0.0f, 0.0f, 1.0f);

// The difference of two yaws brought into -180 .. 180.
float YawDelta(float yaw, float from) {
	float delta = yaw - from;
	// Wraps to 0 .. 360 first, then turns the upper half negative. Yaw 10 from 350 is -340 and
	// becomes 20; yaw 350 from 10 is 340 and becomes -20.
	if (delta < 0.0f || delta >= 360.0f) {
		delta -= 360.0f * std::floor(delta / 360.0f);
	}
	if (delta > 180.0f) {
		delta -= 360.0f;
	}
	return delta;
}

// A joint of the frame read once at the start; one out of range (a model
// reloaded under the animator) reads as the origin.
void FrameJoint(const axJointMat *joints, int numJoints, int joint, axVec3 &offset, axMat3 &axis) {
	if (joint < 0 || joint >= numJoints) {
		offset = axVec3(0.0f, 0.0f, 0.0f);
		axis = axMat3::identity;
		return;
	}
	offset = joints[joint].ToVec3();
	axis = joints[joint].ToMat3();
}

// A figure riding a plat lets its ankles follow the floor at once: smoothing
// them would leave the feet behind the moving floor.
bool OnPlat(const axPhysics *phys) {
	for (int i = 0; i < phys->GetNumContacts(); i++) {
		// The number is bounded before it indexes the entity table, and an empty slot counts as no
		// plat.
		const int num = phys->GetContact(i).entityNum;
		const axEntity *ent = num >= 0 && num < MAX_GENTITIES ? gameLocal.entities[num] : nullptr;
		if (ent && ent->IsType(axPlat::Type)) {
			return true;
		}
	}
	return false;
}

}  // namespace

// Joints start at -1, which FrameJoint takes as out of range and reads as the origin.
axIK_Walk::axIK_Walk() {
	for (int i = 0; i < IK_MAX_LEGS; i++) {
		footJoints[i] = ankleJoints[i] = kneeJoints[i] = hipJoints[i] = dirJoints[i] = -1;
		hipForward[i].Zero();
		kneeForward[i].Zero();
		upperLegLength[i] = lowerLegLength[i] = 0.0f;
		upperLegToHipJoint[i].Identity();
		lowerLegToKneeJoint[i].Identity();
		oldAnkleHeights[i] = 0.0f;
	}
}

axIK_Walk::~axIK_Walk() {
	delete footModel;
}

bool axIK_Walk::Init(axEntity *ent, const char *anim, const axVec3 &offset) {
	if (!ent) {
		return false;
	}
	// A negative count is no legs.
	numLegs = std::clamp(ent->spawnArgs.GetInt("ik_numLegs", "0"), 0, IK_MAX_LEGS);
	// No legs counts as success, but the base Init is not run and initialized is not set here.
	if (numLegs == 0) {
		return true;
	}
	if (!axIK::Init(ent, anim, offset)) {
		return false;
	}
	axWorkScope scope;
	axJointMat *frame = AX_WORK_ARRAY(scope, axJointMat, animator->NumJoints());
	CreatePoseFrame(frame);

	enabledLegs = 0;
	for (int i = 0; i < numLegs; i++) {
		// Keys count from 1 and legs from 0: ik_foot1 fills footJoints[0] and sets bit 0 of
		// enabledLegs. Two legs give the mask 3.
		const int k = i + 1;
		footJoints[i] = JointFromKey(axStr::FormatRotating("ik_foot%d", k), "axIK_Walk::Init: invalid foot joint '%s'",
			true);
		ankleJoints[i] = JointFromKey(axStr::FormatRotating("ik_ankle%d", k),
			"axIK_Walk::Init: invalid ankle joint '%s'", true);
		kneeJoints[i] = JointFromKey(axStr::FormatRotating("ik_knee%d", k),
			"axIK_Walk::Init: invalid knee joint '%s'\n", true);
		hipJoints[i] = JointFromKey(axStr::FormatRotating("ik_hip%d", k), "axIK_Walk::Init: invalid hip joint '%s'\n",
			true);
		dirJoints[i] = JointFromKey(axStr::FormatRotating("ik_dir%d", k), "", false);
		enabledLegs |= 1 << i;
	}
	waistJoint = JointFromKey("ik_waist", "axIK_Walk::Init: invalid waist joint '%s'\n", true);

	for (int i = 0; i < numLegs; i++) {
		MeasureLimb(frame, hipJoints[i], kneeJoints[i], ankleJoints[i], dirJoints[i], axVec3(1.0f, 0.0f, 0.0f),
			hipForward[i], kneeForward[i], upperLegLength[i], lowerLegLength[i], upperLegToHipJoint[i],
			lowerLegToKneeJoint[i]);
		oldAnkleHeights[i] = 0.0f;
	}

	const axDict &args = ent->spawnArgs;
	// Both smoothing values are the share of the distance to the old height that remains after an
	// evaluation: 0 follows at once, 0.75 closes a quarter of the gap.
	smoothing = args.GetFloat("ik_smoothing", "0.75");
	waistSmoothing = args.GetFloat("ik_waistSmoothing", "0.75");
	footShift = args.GetFloat("ik_footShift", "0");
	waistShift = args.GetFloat("ik_waistShift", "0");
	minWaistFloorDist = args.GetFloat("ik_minWaistFloorDist", "0");
	minWaistAnkleDist = args.GetFloat("ik_minWaistAnkleDist", "0");
	footUpTrace = args.GetFloat("ik_footUpTrace", "32");
	footDownTrace = args.GetFloat("ik_footDownTrace", "32");
	tiltWaist = args.GetInt("ik_tiltWaist", "0") != 0;
	usePivot = args.GetInt("ik_usePivot", "0") != 0;

	const float size = args.GetFloat("ik_footSize", "4") * 0.5f;
	// The earlier model is freed so that a second Init does not leak it. The pointer must be
	// cleared too, since a size of zero or less builds no new one. The default of 4 gives a flat
	// square with corners at 2 and -2.
	delete footModel;
	footModel = nullptr;
	if (size > 0.0f) {
		const axVec3 points[4] = {axVec3(size, size, 0.0f), axVec3(-size, size, 0.0f), axVec3(-size, -size, 0.0f),
			axVec3(size, -size, 0.0f)};
		axTraceModel trm;
		trm.SetupPolygon(points, 4);
		footModel = new axClipModel(trm);
	}
	initialized = true;
	return true;
}

void axIK_Walk::EnableAll() {
	// One bit for each leg: three legs give 7, and no legs give 0, with which Evaluate returns at
	// once.
	enabledLegs = (1 << numLegs) - 1;
	oldHeightsValid = false;
}

// Stops further evaluation only; overrides already handed to the animator stay until
// ClearJointMods.
void axIK_Walk::DisableAll() {
	enabledLegs = 0;
	oldHeightsValid = false;
}

void axIK_Walk::Evaluate() {
	// A frame that is not new is skipped because each pass moves the stored heights, and a repeat
	// would smooth them twice.
	if (!self || !gameLocal.isNewFrame || !enabledLegs) {
		return;
	}
	const int time = gameLocal.time;
	const axPhysics *phys = self->GetPhysics();
	// Heights below are dot products with this normal, so up is wherever gravity points away from,
	// not a fixed z.
	const axVec3 normal = -phys->GetGravityNormal();
	const axVec3 &origin = phys->GetOrigin();
	const float modelHeight = origin * normal;
	const axMat3 &modelAxis = self->GetRenderEntity()->axis;
	const axMat3 invModelAxis = modelAxis.Transpose();
	const axVec3 modelOrigin = origin + modelOffset * modelAxis;
	animator->CreateFrame(time, false);
	// Nothing below changes the pose until the new axes are handed over.
	axJointMat *joints = nullptr;
	const int frameJoints = animator->GetJoints(&joints);
	const axDeclModelDef *modelDef = animator->ModelDef();
	// The smaller count keeps an index valid for both the frame and the definition. Without a
	// definition it is 0 and the joints read as the origin.
	const int numJoints = modelDef ? std::min(frameJoints, modelDef->NumJoints()) : 0;

	axVec3 footPos[IK_MAX_LEGS];
	int candidate = 0;
	float lowest = 1e30f;
	for (int i = 0; i < numLegs; i++) {
		axVec3 o;
		axMat3 a;
		FrameJoint(joints, numJoints, footJoints[i], o, a);
		footPos[i] = modelOrigin + o * modelAxis;
		const float height = footPos[i] * normal;
		if (height < lowest) {
			lowest = height;
			candidate = i;
		}
	}
	if (usePivot) {
		const float yaw = modelAxis[0].ToYaw();
		// The lowest foot stays planted at pivotPos until another foot becomes the lowest or the
		// model has turned more than IK_PIVOT_TURN since. A pivotFoot of -1 never equals the
		// candidate, so it is a valid index before it is used below.
		if (candidate != pivotFoot || axMath::Fabs(YawDelta(yaw, pivotYaw)) > IK_PIVOT_TURN) {
			pivotFoot = candidate;
			pivotYaw = yaw;
			pivotPos = footPos[pivotFoot];
		}
		footPos[pivotFoot] = pivotPos;
	}

	float floorHeights[IK_MAX_LEGS] = {};
	for (int i = 0; i < numLegs; i++) {
		if (!(enabledLegs & (1 << i))) {
			continue;
		}
		// The sweep starts above the foot so that a raised step is found as well as a drop: with
		// both distances at 32, a foot at height 10 is traced from 42 down to -22.
		axTraceResult results;
		gameLocal.clip.Translation(results, footPos[i] + normal * footUpTrace, footPos[i] - normal * footDownTrace,
			footModel, axMat3::identity, IK_CLIP_MASK, self);
		floorHeights[i] = results.endpos * normal;
		if (ik_debug.GetBool() && footModel && gameLocal.gameRenderWorld) {
			const axTraceModel *trm = footModel->GetTraceModel();
			for (int j = 0; trm && j < trm->numVerts; j++) {
				const axVec3 &a = trm->verts[j];
				const axVec3 &b = trm->verts[(j + 1) % trm->numVerts];
				gameLocal.gameRenderWorld->DebugLine(colorRed, results.endpos + a * results.endAxis,
					results.endpos + b * results.endAxis, 0, false);
			}
		}
	}

	const bool onGround = phys->HasGroundContacts();
	const bool onPlat = OnPlat(phys);
	float smallestShift = 1e30f;
	float largestAnkle = -1e30f;
	axVec3 anklePos[IK_MAX_LEGS];
	axMat3 ankleAxis[IK_MAX_LEGS];
	for (int i = 0; i < numLegs; i++) {
		// In the air, or for a disabled leg, the shift is 0 and the ankle aims for its animated
		// height. A floor at 92 under a model at 100 gives -8. The smallest shift is taken before
		// smoothing, as the waist is smoothed on its own.
		float shift = onGround && (enabledLegs & (1 << i)) ? floorHeights[i] - modelHeight + footShift : 0.0f;
		smallestShift = std::min(smallestShift, shift);
		axVec3 o;
		FrameJoint(joints, numJoints, ankleJoints[i], o, ankleAxis[i]);
		anklePos[i] = modelOrigin + o * modelAxis;
		const float height = anklePos[i] * normal;
		// Moves part of the way to the target. With smoothing 0.75, an ankle at 4, a shift of -8
		// and an old height of 4, the shift becomes -8 + 6 = -2 and the ankle ends at 2, a quarter
		// of the way to -4.
		if (oldHeightsValid && !onPlat) {
			shift -= smoothing * (height + shift - oldAnkleHeights[i]);
		}
		oldAnkleHeights[i] = height + shift;
		largestAnkle = std::max(largestAnkle, height + shift);
		anklePos[i] += normal * shift;
	}

	axVec3 waistPos;
	axMat3 waistAxis;
	FrameJoint(joints, numJoints, waistJoint, waistPos, waistAxis);
	waistPos = modelOrigin + waistPos * modelAxis;
	// The waist follows the foot that drops the most, since a leg can bend to shorten but cannot
	// stretch beyond its bones. Shifts of -8 and 2 lower it by 8.
	waistOffset = normal * (smallestShift + waistShift);
	// Only a lowered waist is checked. With the waist at 40, an offset of -10, a minimum of 20 and
	// the floor at 15, the clearance is 15, so the offset rises by 5 and the waist stands at 35.
	if (minWaistFloorDist > 0.0f && waistOffset * normal < 0.0f) {
		axTraceResult results;
		const axVec3 end = waistPos + waistOffset - normal * minWaistFloorDist;
		gameLocal.clip.Translation(results, waistPos, end, footModel, modelAxis, IK_CLIP_MASK, self);
		const float height = (waistPos + waistOffset - results.endpos) * normal;
		if (height < minWaistFloorDist) {
			waistOffset += normal * (minWaistFloorDist - height);
		}
	}
	if (minWaistAnkleDist > 0.0f) {
		const float height = (waistPos + waistOffset) * normal;
		// Measured from the highest ankle: a waist at 30 over an ankle at 15 with a minimum of 20
		// is raised by 5.
		if (height - largestAnkle < minWaistAnkleDist) {
			waistOffset += normal * (minWaistAnkleDist + largestAnkle - height);
		}
	}
	if (oldHeightsValid) {
		waistOffset -= normal * (waistSmoothing * ((waistPos + waistOffset) * normal - oldWaistHeight));
	}
	oldWaistHeight = (waistPos + waistOffset) * normal;
	if (!oldHeightsValid) {
		// The first evaluation after a reset only records the heights.
		oldHeightsValid = true;
		return;
	}

	axMat3 hipAxisNew[IK_MAX_LEGS];
	axMat3 kneeAxisNew[IK_MAX_LEGS];
	for (int i = 0; i < numLegs; i++) {
		axVec3 o;
		axMat3 hipAxis, kneeAxis;
		FrameJoint(joints, numJoints, hipJoints[i], o, hipAxis);
		// The hip moves with the waist while anklePos already holds the shifted ankle, so the knee
		// takes up the difference between them.
		const axVec3 hipPos = modelOrigin + waistOffset + o * modelAxis;
		FrameJoint(joints, numJoints, kneeJoints[i], o, kneeAxis);
		const axVec3 hipDir = hipForward[i] * hipAxis * modelAxis;
		const axVec3 kneeDir = kneeForward[i] * kneeAxis * modelAxis;
		axVec3 kneePos;
		SolveTwoBones(hipPos, anklePos[i], kneeDir, upperLegLength[i], lowerLegLength[i], kneePos);
		axMat3 bone;
		GetBoneAxis(hipPos, kneePos, hipDir, bone);
		// The bone axis is in world space; the inverse model axis brings it to model space, and
		// the rotation measured in Init turns it into the joint's own axis.
		hipAxisNew[i] = upperLegToHipJoint[i] * (bone * invModelAxis);
		GetBoneAxis(kneePos, anklePos[i], kneeDir, bone);
		kneeAxisNew[i] = lowerLegToKneeJoint[i] * (bone * invModelAxis);
		DebugLimb(hipPos, kneePos, anklePos[i], hipDir, kneeDir);
	}

	animator->SetJointAxis(waistJoint, JMK_SET_MODEL, waistAxis);
	animator->SetJointPos(waistJoint, JMK_SET_MODEL, (waistPos + waistOffset - modelOrigin) * invModelAxis);
	for (int i = 0; i < numLegs; i++) {
		animator->SetJointAxis(hipJoints[i], JMK_SET_MODEL, hipAxisNew[i]);
		animator->SetJointAxis(kneeJoints[i], JMK_SET_MODEL, kneeAxisNew[i]);
		// Setting the animated axis again in model space keeps the foot from turning along with
		// the changed shin.
		animator->SetJointAxis(ankleJoints[i], JMK_SET_MODEL, ankleAxis[i]);
	}
	ikActive = true;
}

void axIK_Walk::ClearJointMods() {
	if (!self || !ikActive) {
		return;
	}
	animator->SetJointAxis(waistJoint, JMK_NONE, axMat3::identity);
	// The waist is the one joint whose position Evaluate overrides, so it alone needs its position
	// released as well.
	animator->SetJointPos(waistJoint, JMK_NONE, axVec3(0.0f, 0.0f, 0.0f));
	for (int i = 0; i < numLegs; i++) {
		animator->SetJointAxis(hipJoints[i], JMK_NONE, axMat3::identity);
		animator->SetJointAxis(kneeJoints[i], JMK_NONE, axMat3::identity);
		animator->SetJointAxis(ankleJoints[i], JMK_NONE, axMat3::identity);
	}
	ikActive = false;
}

void axIK_Walk::Save(axSaveGame *savefile) const {
	axIK::Save(savefile);
	savefile->WriteClipModel(footModel);
	savefile->WriteInt(numLegs);
	savefile->WriteInt(enabledLegs);
	// The arrays are written at their full size whatever numLegs is, so the layout of the record
	// does not depend on the figure.
	WriteLimbs(savefile, {footJoints, ankleJoints, kneeJoints, hipJoints, dirJoints}, {}, {}, {}, IK_MAX_LEGS);
	savefile->WriteInt(waistJoint);
	WriteLimbs(savefile, {}, {hipForward, kneeForward}, {upperLegLength, lowerLegLength},
		{upperLegToHipJoint, lowerLegToKneeJoint}, IK_MAX_LEGS);
	for (float f : {smoothing, waistSmoothing, footShift, waistShift, minWaistFloorDist, minWaistAnkleDist,
			 footUpTrace, footDownTrace}) {
		savefile->WriteFloat(f);
	}
	savefile->WriteBool(tiltWaist);
	savefile->WriteBool(usePivot);
	savefile->WriteInt(pivotFoot);
	savefile->WriteFloat(pivotYaw);
	savefile->WriteVec3(pivotPos);
	savefile->WriteBool(oldHeightsValid);
	savefile->WriteFloat(oldWaistHeight);
	for (int i = 0; i < IK_MAX_LEGS; i++) {
		savefile->WriteFloat(oldAnkleHeights[i]);
	}
	savefile->WriteVec3(waistOffset);
}

void axIK_Walk::Restore(axRestoreGame *savefile) {
	axIK::Restore(savefile);
	delete footModel;
	footModel = nullptr;
	savefile->ReadClipModel(footModel);
	savefile->ReadInt(numLegs);
	// numLegs bounds the loops over arrays of IK_MAX_LEGS entries; a larger value would run past
	// their ends.
	if (numLegs < 0 || numLegs > IK_MAX_LEGS) {
		savefile->Error("axIK_Walk::Restore: %d legs", numLegs);
	}
	savefile->ReadInt(enabledLegs);
	ReadLimbs(savefile, {footJoints, ankleJoints, kneeJoints, hipJoints, dirJoints}, {}, {}, {}, IK_MAX_LEGS,
		"axIK_Walk::Restore");
	// Save writes this one as a plain int; here it passes through ReadLimbs as a list of one, like
	// the leg joints.
	ReadLimbs(savefile, {&waistJoint}, {}, {}, {}, 1, "axIK_Walk::Restore");
	ReadLimbs(savefile, {}, {hipForward, kneeForward}, {upperLegLength, lowerLegLength},
		{upperLegToHipJoint, lowerLegToKneeJoint}, IK_MAX_LEGS, "axIK_Walk::Restore");
	// The order must match the list in Save, as a swapped pair would load into the wrong fields.
	for (float *f : {&smoothing, &waistSmoothing, &footShift, &waistShift, &minWaistFloorDist, &minWaistAnkleDist,
			 &footUpTrace, &footDownTrace}) {
		savefile->ReadFloat(*f);
	}
	savefile->ReadBool(tiltWaist);
	savefile->ReadBool(usePivot);
	savefile->ReadInt(pivotFoot);
	// -1 is accepted: it means that no foot has been planted yet.
	if (pivotFoot < -1 || pivotFoot >= IK_MAX_LEGS) {
		savefile->Error("axIK_Walk::Restore: pivot foot %d", pivotFoot);
	}
	savefile->ReadFloat(pivotYaw);
	savefile->ReadVec3(pivotPos);
	savefile->ReadBool(oldHeightsValid);
	savefile->ReadFloat(oldWaistHeight);
	for (int i = 0; i < IK_MAX_LEGS; i++) {
		savefile->ReadFloat(oldAnkleHeights[i]);
	}
	savefile->ReadVec3(waistOffset);
}
