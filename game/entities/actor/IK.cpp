// The IK base: binding to an entity's animator and pose anim, two-bone
// solving and the limb measures walk and reach build on.
#include "game/entities/actor/IK.h"

#include "framework/services/GameEdit.h"
#include "game/GameWorld.h"
#include "game/anim/Anim.h"
#include "game/anim/Animator.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "renderer/RenderWorld.h"
#include "renderer/models/Model.h"

namespace {

const axVec4 colorRed(1.0f, 0.0f, 0.0f, 1.0f);
const axVec4 colorGreen(0.0f, 1.0f, 0.0f, 1.0f);
const axVec4 colorCyan(0.0f, 1.0f, 1.0f, 1.0f);
const axVec4 colorYellow(1.0f, 1.0f, 0.0f, 1.0f);

// The entity's name and place for the solver's messages.
const char *Where(const axEntity *ent) {
	return ent->GetPhysics()->GetOrigin().ToString(0);
}

}  // namespace

// The cvar is read on each call, so switching it takes effect without another Init.
bool axIK::IsInitialized() const {
	return initialized && ik_enable.GetBool();
}

// Binds to the entity but leaves initialized alone: a derived solver sets that once its limbs are
// measured. self and animator may already be set when this returns false, so the result has to be
// checked.
bool axIK::Init(axEntity *ent, const char *anim, const axVec3 &offset) {
	if (!ent) {
		return false;
	}
	self = ent;
	animator = ent->GetAnimator();
	if (!animator || !animator->ModelDef()) {
		gameLocal.Warning("axIK::Init: IK for entity '%s' at (%s) has no model set.", ent->GetName(), Where(ent));
		return false;
	}
	if (!animator->ModelDef()->ModelHandle()) {
		gameLocal.Warning("axIK::Init: IK for entity '%s' at (%s) uses default model.", ent->GetName(), Where(ent));
		return false;
	}
	if (!animator->ModelHandle()) {
		gameLocal.Warning("axIK::Init: IK for entity '%s' at (%s) has no model set.", ent->GetName(), Where(ent));
		return false;
	}
	// Animation 0 means the name was not found.
	modifiedAnim = animator->GetAnimByName(anim);
	if (!modifiedAnim) {
		gameLocal.Warning("axIK::Init: IK for entity '%s' at (%s) has no modified animation.", ent->GetName(),
			Where(ent));
		return false;
	}
	modelOffset = offset;
	return true;
}

void axIK::CreatePoseFrame(axJointMat *frame) const {
	// frame must have room for NumJoints entries. The model's own offset and the caller's are
	// added together, so the pose includes both.
	gameEdit->ANIM_CreateAnimFrame(animator->ModelHandle(), animator->GetAnim(modifiedAnim)->MD5Anim(0),
		animator->NumJoints(), frame, 1, animator->ModelDef()->GetOffset() + modelOffset,
		animator->GetRemoveOriginOffset());
}

// The message is used as a format and gets the joint's name from the key, not the key itself. It
// is not read when required is false.
int axIK::JointFromKey(const char *key, const char *error, bool required) const {
	const char *name = self->spawnArgs.GetString(key);
	const int joint = animator->GetJointHandle(name);
	if (joint >= 0 && joint < animator->NumJoints()) {
		return joint;
	}
	if (required) {
		gameLocal.Error(error, name);
	}
	return -1;
}

// Places the joint by the law of cosines. With bones of 3 and 4 and a distance of 5, x = (25 + 9 -
// 16) * 0.1 = 1.8 along the line and y = sqrt(9 - 3.24) = 2.4 away from it.
bool axIK::SolveTwoBones(const axVec3 &startPos, const axVec3 &endPos, const axVec3 &dir, float len0, float len1,
	axVec3 &jointPos) {
	const axVec3 vec0 = endPos - startPos;
	const float length = vec0.Length();
	// The bones span distances from their difference to their sum. Bones of 3 and 4 cannot reach
	// 8, so the joint goes to 4, halfway, and the result is false. Past this test the root's
	// argument is not negative, apart from rounding.
	if (len0 + len1 < length || length < axMath::Fabs(len0 - len1)) {
		jointPos = startPos + 0.5f * vec0;
		return false;
	}
	const axVec3 u = vec0 / length;
	const float x = (length * length + len0 * len0 - len1 * len1) * (0.5f / length);
	const float y = axMath::Sqrt(len0 * len0 - x * x);
	// Taking out the part of dir along the line leaves the perpendicular part, so moving by y
	// keeps both bone lengths.
	axVec3 w = dir - u * (dir * u);
	w.Normalize();
	jointPos = startPos + x * u + y * w;
	return true;
}

float axIK::GetBoneAxis(const axVec3 &startPos, const axVec3 &endPos, const axVec3 &dir, axMat3 &axis) {
	axis[0] = endPos - startPos;
	const float length = axis[0].Normalize();
	axis[1] = dir - axis[0] * (dir * axis[0]);
	axis[1].Normalize();
	// For x along the bone and y towards dir this order gives -z, a mirrored frame. MeasureLimb
	// and the solvers both build their frames here, and a transposed frame times another one
	// cancels the mirroring, so the order must stay the same for both.
	axis[2] = axis[1].Cross(axis[0]);
	return length;
}

void axIK::MeasureLimb(const axJointMat *frame, int start, int middle, int end, int dirJoint,
	const axVec3 &defaultDir, axVec3 &startForward, axVec3 &middleForward, float &upperLength, float &lowerLength,
	axMat3 &upperToStart, axMat3 &lowerToMiddle) {
	const axVec3 endOrigin = frame[end].ToVec3();
	const axVec3 middleOrigin = frame[middle].ToVec3();
	const axMat3 middleAxis = frame[middle].ToMat3();
	const axVec3 startOrigin = frame[start].ToVec3();
	const axMat3 startAxis = frame[start].ToMat3();
	const axVec3 dir = dirJoint != -1 ? frame[dirJoint].ToVec3() - middleOrigin : defaultDir;
	// Stored in the joint's own frame, the direction turns with the joint: multiplying by the
	// joint's animated axis later brings it back to the model's frame.
	startForward = dir * startAxis.Transpose();
	middleForward = dir * middleAxis.Transpose();
	axMat3 bone;
	upperLength = GetBoneAxis(startOrigin, middleOrigin, dir, bone);
	// Multiplying this by a new bone axis gives the joint axis that belongs to it. With the bone
	// where the pose had it, the two bone axes cancel and startAxis comes back.
	upperToStart = startAxis * bone.Transpose();
	lowerLength = GetBoneAxis(middleOrigin, endOrigin, dir, bone);
	lowerToMiddle = middleAxis * bone.Transpose();
}

void axIK::DebugLimb(const axVec3 &start, const axVec3 &middle, const axVec3 &end, const axVec3 &yellowDir,
	const axVec3 &greenDir) {
	axRenderWorld *world = gameLocal.gameRenderWorld;
	// Nothing is drawn while there is no render world.
	if (!ik_debug.GetBool() || !world) {
		return;
	}
	world->DebugLine(colorCyan, start, middle, 0, false);
	world->DebugLine(colorRed, middle, end, 0, false);
	world->DebugLine(colorYellow, middle, middle + yellowDir, 0, false);
	world->DebugLine(colorGreen, middle, middle + greenDir, 0, false);
}

// The arrays go out one kind after another: joints, directions, lengths, axes. ReadLimbs reads in
// the same order, so a change to one side must be made to both. The count is the caller's and has
// to match as well.
void axIK::WriteLimbs(axSaveGame *savefile, std::initializer_list<const int *> joints,
	std::initializer_list<const axVec3 *> dirs, std::initializer_list<const float *> lengths,
	std::initializer_list<const axMat3 *> axes, int count) {
	for (const int *list : joints) {
		for (int i = 0; i < count; i++) {
			savefile->WriteInt(list[i]);
		}
	}
	for (const axVec3 *list : dirs) {
		for (int i = 0; i < count; i++) {
			savefile->WriteVec3(list[i]);
		}
	}
	for (const float *list : lengths) {
		for (int i = 0; i < count; i++) {
			savefile->WriteFloat(list[i]);
		}
	}
	for (const axMat3 *list : axes) {
		for (int i = 0; i < count; i++) {
			savefile->WriteMat3(list[i]);
		}
	}
}

void axIK::ReadLimbs(axRestoreGame *savefile, std::initializer_list<int *> joints,
	std::initializer_list<axVec3 *> dirs, std::initializer_list<float *> lengths, std::initializer_list<axMat3 *> axes,
	int count, const char *who) const {
	// The joint check needs the animator, so axIK::Restore has to come first. Without an animator
	// only the lower bound is checked; -1 is accepted, since it marks a joint that is not set.
	const int numJoints = animator ? animator->NumJoints() : 0;
	for (int *list : joints) {
		for (int i = 0; i < count; i++) {
			savefile->ReadInt(list[i]);
			if (list[i] < -1 || (animator && list[i] >= numJoints)) {
				savefile->Error("%s: joint %d outside the model", who, list[i]);
			}
		}
	}
	for (axVec3 *list : dirs) {
		for (int i = 0; i < count; i++) {
			savefile->ReadVec3(list[i]);
		}
	}
	for (float *list : lengths) {
		for (int i = 0; i < count; i++) {
			savefile->ReadFloat(list[i]);
		}
	}
	for (axMat3 *list : axes) {
		for (int i = 0; i < count; i++) {
			savefile->ReadMat3(list[i]);
		}
	}
}

void axIK::Save(axSaveGame *savefile) const {
	savefile->WriteBool(initialized);
	savefile->WriteBool(ikActive);
	savefile->WriteObject(self);
	const axAnim *anim = animator ? animator->GetAnim(modifiedAnim) : nullptr;
	// The animation is saved by name and looked up again on restore, so its index may change in
	// between. No animation is written as an empty string.
	savefile->WriteString(anim ? anim->Name() : "");
	savefile->WriteVec3(modelOffset);
}

void axIK::Restore(axRestoreGame *savefile) {
	savefile->ReadBool(initialized);
	savefile->ReadBool(ikActive);
	axClass *owner = nullptr;
	savefile->ReadObject(owner);
	self = static_cast<axEntity *>(owner);
	axStr animName;
	savefile->ReadString(animName);
	// All five values are read before the first early return, so the derived solver's own data
	// starts at the right place whatever happens below.
	savefile->ReadVec3(modelOffset);
	// Neither is in the save record. They are cleared first so that an early return leaves no old
	// pointer or index behind.
	animator = nullptr;
	modifiedAnim = 0;
	if (!self) {
		return;
	}
	animator = self->GetAnimator();
	if (!animator || !animator->ModelDef()) {
		gameLocal.Warning("axIK::Restore: IK for entity '%s' at (%s) has no model set.", self->GetName(), Where(self));
		// Without an animator there is no animation to find.
		return;
	}
	modifiedAnim = animator->GetAnimByName(animName.Text());
	if (!modifiedAnim) {
		gameLocal.Warning("axIK::Restore: IK for entity '%s' at (%s) has no modified animation.", self->GetName(),
			Where(self));
	}
}
