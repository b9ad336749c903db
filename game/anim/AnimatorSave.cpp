// Saving and restoring an animator's blends, modifiers and figure pose,
// with the joint lists checked against the skeleton on the way in.
#include "game/anim/Animator.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/SaveGame.h"
#include "lib/core/Heap.h"

// Writes an animator's whole state to a savegame and reads it back. The stream has no field tags,
// so Save and Restore must handle the same fields in the same order and a change to one needs the
// same change in the other. The model definition goes first because Restore measures every later
// joint number and joint count against it and hands it to each blend. Each list is preceded by its
// length, and the blends of all channels come last, in a fixed number.
void axAnimator::Save(axSaveGame *savefile) const {
	savefile->WriteModelDef(modelDef);
	savefile->WriteObject(entity);
	savefile->WriteInt(jointMods.Num());
	for (int i = 0; i < jointMods.Num(); i++) {
		const axJointMod &mod = *jointMods[i];
		savefile->WriteInt(mod.jointNum);
		savefile->WriteMat3(mod.axis);
		savefile->WriteVec3(mod.pos);
		savefile->WriteInt(mod.posKind);
		savefile->WriteInt(mod.axisKind);
	}
	savefile->WriteInt(numJoints);
	for (int i = 0; i < numJoints; i++) {
		for (float value : joints[i].mat) {
			savefile->WriteFloat(value);
		}
	}
	savefile->WriteInt(lastTransformTime);
	savefile->WriteBool(finalFramePending);
	savefile->WriteBool(forceUpdate);
	savefile->WriteBounds(frameBounds);
	savefile->WriteFloat(AFPoseBlendWeight);
	savefile->WriteInt(AFPoseJoints.Num());
	for (int i = 0; i < AFPoseJoints.Num(); i++) {
		savefile->WriteInt(AFPoseJoints[i]);
	}
	savefile->WriteInt(AFPoseJointMods.Num());
	for (int i = 0; i < AFPoseJointMods.Num(); i++) {
		savefile->WriteInt(AFPoseJointMods[i].kind);
		savefile->WriteMat3(AFPoseJointMods[i].axis);
		savefile->WriteVec3(AFPoseJointMods[i].origin);
	}
	savefile->WriteInt(AFPoseJointFrame.Num());
	for (int i = 0; i < AFPoseJointFrame.Num(); i++) {
		for (int c = 0; c < 4; c++) {
			savefile->WriteFloat(AFPoseJointFrame[i].q[c]);
		}
		savefile->WriteVec3(AFPoseJointFrame[i].t);
	}
	savefile->WriteBounds(AFPoseBounds);
	savefile->WriteInt(AFPoseTime);
	savefile->WriteBool(removeOriginOffset);
	for (const axAnimBlend(&channel)[ANIM_MaxAnimsPerChannel] : channels) {
		for (const axAnimBlend &blend : channel) {
			blend.Save(savefile);
		}
	}
}

namespace {

// A list of joint numbers must lie in the skeleton and rise, as the
// modifier walk and the figure's mix take them.
void CheckJointOrder(axRestoreGame *savefile, int joint, int previous, int numJoints, const char *what) {
	// The first entry is given -1 as its previous joint, so joint 0 is allowed there. Duplicates
	// fail too: in the list 3, 7, 7 the last entry is refused because 7 is not above 7.
	if (joint < 0 || joint >= numJoints || joint <= previous) {
		savefile->Error("axAnimator::Restore: %s joint %d out of range or order", what, joint);
	}
}

}  // namespace

void axAnimator::Restore(axRestoreGame *savefile) {
	// The entity's think flags are those of its save, already read: freeing
	// the data must not stop its animation.
	entity = nullptr;
	// Drops the old joints and lists before reading, since the code below appends to the lists and
	// overwrites the joints pointer without freeing it.
	FreeData();
	savefile->ReadModelDef(modelDef);
	// With no model this is 0, so any modifier or figure joint in the stream is then out of range.
	const int defJoints = modelDef ? modelDef->NumJoints() : 0;
	axClass *owner;
	savefile->ReadObject(owner);
	// The type is checked before the static_cast below, which checks nothing itself.
	if (owner && !owner->IsType(axEntity::Type)) {
		savefile->Error("axAnimator::Restore: owner is not an entity");
	}
	entity = static_cast<axEntity *>(owner);

	int num;
	savefile->ReadInt(num);
	// A modifier takes 60 bytes in the stream: three ints (12), a matrix (36) and a vector (12).
	// The count is checked at that size before the loop allocates anything.
	savefile->CheckCount(num, 4 * 3 + 36 + 12, "axAnimator::Restore: joint modifiers");
	for (int i = 0; i < num; i++) {
		axJointMod *mod = new axJointMod;
		// Appended before its fields are read, so the list holds the new modifier from the start
		// and entry i - 1 is the previous one in the check below.
		jointMods.Append(mod);
		savefile->ReadInt(mod->jointNum);
		CheckJointOrder(savefile, mod->jointNum, i ? jointMods[i - 1]->jointNum : -1, defJoints, "modifier");
		savefile->ReadMat3(mod->axis);
		savefile->ReadVec3(mod->pos);
		savefile->ReadInt(mod->posKind);
		savefile->ReadInt(mod->axisKind);
	}

	savefile->ReadInt(numJoints);
	// Joint numbers from the definition index this array directly, so both must have the same
	// length. A model whose skeleton has changed since the save stops here.
	if (numJoints != defJoints) {
		savefile->Error("axAnimator::Restore: %d joints for a model of %d", numJoints, defJoints);
	}
	// Each joint is twelve floats of four bytes, 48 bytes in the stream.
	savefile->CheckCount(numJoints, 12 * 4, "axAnimator::Restore: joints");
	joints = numJoints ? static_cast<axJointMat *>(Mem_AllocAligned(numJoints * static_cast<int>(sizeof(axJointMat))))
					   : nullptr;
	for (int i = 0; i < numJoints; i++) {
		for (float &value : joints[i].mat) {
			savefile->ReadFloat(value);
		}
	}
	savefile->ReadInt(lastTransformTime);
	// Takes nothing from the stream: Save writes finalFramePending straight after
	// lastTransformTime.
	ForgetBlend();
	savefile->ReadBool(finalFramePending);
	savefile->ReadBool(forceUpdate);
	savefile->ReadBounds(frameBounds);
	savefile->ReadFloat(AFPoseBlendWeight);

	savefile->ReadInt(num);
	savefile->CheckCount(num, 4, "axAnimator::Restore: figure joints");
	for (int i = 0; i < num; i++) {
		int joint;
		savefile->ReadInt(joint);
		CheckJointOrder(savefile, joint, i ? AFPoseJoints[i - 1] : -1, defJoints, "figure");
		AFPoseJoints.Append(joint);
	}
	// The figure's lists are empty or hold one entry per joint.
	savefile->ReadInt(num);
	if (num != 0 && num != defJoints) {
		savefile->Error("axAnimator::Restore: %d figure modifiers for a model of %d joints", num, defJoints);
	}
	AFPoseJointMods.SetNum(num);
	for (int i = 0; i < num; i++) {
		savefile->ReadInt(AFPoseJointMods[i].kind);
		savefile->ReadMat3(AFPoseJointMods[i].axis);
		savefile->ReadVec3(AFPoseJointMods[i].origin);
	}
	savefile->ReadInt(num);
	// Figure joints need a full pose to index. For a model of 40 joints, a pose of 40 passes, a
	// pose of 0 passes only when the figure joint list is empty, and any other count is an error.
	if ((num != 0 && num != defJoints) || (AFPoseJoints.Num() && num != defJoints)) {
		savefile->Error("axAnimator::Restore: a figure pose of %d joints for a model of %d", num, defJoints);
	}
	AFPoseJointFrame.SetNum(num);
	for (int i = 0; i < num; i++) {
		for (int c = 0; c < 4; c++) {
			savefile->ReadFloat(AFPoseJointFrame[i].q[c]);
		}
		savefile->ReadVec3(AFPoseJointFrame[i].t);
	}
	savefile->ReadBounds(AFPoseBounds);
	savefile->ReadInt(AFPoseTime);
	savefile->ReadBool(removeOriginOffset);
	for (axAnimBlend(&channel)[ANIM_MaxAnimsPerChannel] : channels) {
		for (axAnimBlend &blend : channel) {
			// The blends need the definition read at the top, so modelDef must be set by now.
			blend.Restore(savefile, modelDef);
		}
	}
}
