// axDeclModelDef's queries and default pose: joints by name, animation
// numbers, channels, mesh and skin, and copying one definition to another.
#include "game/anim/DeclModelDef.h"

#include <algorithm>
#include <cstring>

#include "framework/services/ModelManager.h"
#include "game/GameWorld.h"
#include "game/anim/Anim.h"
#include "lib/core/Heap.h"
#include "lib/math/JointTransform.h"
#include "lib/simd/Simd.h"
#include "renderer/models/Model.h"

namespace {

// Holds the joint tables, animations, mesh and skin of a model definition and answers lookups on
// them. Joint numbers index the definition's own tables and the mesh's joints alike, so code that
// touches both keeps within both counts, as a reloaded mesh may have a different skeleton. Joints
// are stored with parents before children, which both the rest pose and the subtree selection
// depend on. Animation numbers are list indices plus one, leaving 0 for "none".
bool IsBlank(char c) {
	return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

// The order must follow axAnimChannel, whose values index this table.
const char *const animChannelNames[ANIM_NumAnimChannels] = {"all", "torso", "legs", "head", "eyelids"};

axDeclModelDef::axDeclModelDef()
	: offset(0.0f, 0.0f, 0.0f), modelHandle(nullptr), skin(nullptr), parsing(false) {}

axDeclModelDef::~axDeclModelDef() {
	FreeData();
}

// The definition owns its axAnim objects and deletes them; the mesh and skin pointers are only
// dropped. CopyDecl and the destructor both rely on this.
void axDeclModelDef::FreeData() {
	for (int i = 0; i < anims.Num(); i++) {
		delete anims[i];
	}
	anims.Clear();
	joints.Clear();
	jointParents.Clear();
	for (axList<int> &channel : channelJoints) {
		channel.Clear();
	}
	modelHandle = nullptr;
	skin = nullptr;
	offset.Zero();
}

// The other definition must be a different object, because this one is emptied before anything is
// copied.
void axDeclModelDef::CopyDecl(const axDeclModelDef &other) {
	FreeData();
	offset = other.offset;
	modelHandle = other.modelHandle;
	skin = other.skin;
	joints = other.joints;
	jointParents = other.jointParents;
	for (int i = 0; i < ANIM_NumAnimChannels; i++) {
		channelJoints[i] = other.channelJoints[i];
	}
	for (int i = 0; i < other.anims.Num(); i++) {
		// Animations are owned by pointer, so each is duplicated for this definition. Sharing the
		// pointers would have both definitions delete the same object.
		anims.Append(new axAnim(this, *other.anims[i]));
	}
}

void axDeclModelDef::BuildDefaultPose(int &numJoints, axJointMat *&jointList, axBounds &frameBounds,
	bool removeOriginOffset) const {
	// A mesh reloaded with another skeleton no longer fits the joint tables
	// read with the old one.
	if (!modelHandle || modelHandle->IsDefaultModel() || modelHandle->NumJoints() != joints.Num()) {
		Mem_FreeAligned(jointList);
		jointList = nullptr;
		numJoints = 0;
		// Leaves a box that holds nothing, together with a null list and a count of 0, so the
		// caller has no stale pose to read.
		frameBounds.Clear();
		return;
	}
	const int num = modelHandle->NumJoints();
	// Only reached when the definition's table is empty as well, since the counts were found equal
	// above.
	if (num == 0) {
		gameLocal.Error("model '%s' has no joints", modelHandle->Name());
	}
	jointList = static_cast<axJointMat *>(Mem_AllocAligned(num * static_cast<int>(sizeof(axJointMat))));
	WriteDefaultPose(jointList, removeOriginOffset);
	numJoints = num;
	// Taken from the mesh itself, without the definition's offset.
	frameBounds = modelHandle->Bounds(nullptr);
}

void axDeclModelDef::WriteDefaultPose(axJointMat *jointList, bool removeOriginOffset) const {
	const int num = modelHandle->NumJoints();
	const axJointQuat *pose = modelHandle->GetDefaultPose();
	SIMDProcessor->ConvertJointQuatsToJointMats(jointList, pose, num);
	// Set while the matrices are still relative to their parents, so the next step carries the
	// change to the whole skeleton. With a root at (0,0,30) and an offset of (0,0,2) the root goes
	// to (0,0,32), or to (0,0,2) when the origin offset is removed.
	jointList[0].SetTranslation(removeOriginOffset ? offset : pose[0].t + offset);
	// Starts at joint 1, as the root has no parent and is already in model space. Each parent must
	// come before its children, so that it is finished when they are multiplied by it.
	SIMDProcessor->TransformJoints(jointList, jointParents.Ptr(), 1, num - 1);
}

void axDeclModelDef::JointListFromNames(const char *jointNames, axList<int> &jointList) const {
	// Without a mesh the caller's list is left as it was, not emptied.
	if (!modelHandle) {
		return;
	}
	jointList.Clear();
	// The loops below read both the mesh's names and the parent table, so they stop at the shorter
	// one.
	const int numJoints = std::min(modelHandle->NumJoints(), jointParents.Num());
	const axMD5Joint *md5Joints = modelHandle->GetJoints();
	const char *pos = jointNames;
	while (*pos) {
		while (*pos && IsBlank(*pos)) {
			pos++;
		}
		if (!*pos) {
			break;
		}
		bool subtract = false;
		bool subtree = false;
		// The minus is looked for before the star, so a subtree is removed with "-*name"; in
		// "*-name" the minus would be taken as part of the joint's name.
		if (*pos == '-') {
			subtract = true;
			pos++;
		}
		if (*pos == '*') {
			subtree = true;
			pos++;
		}
		axStr jointName;
		while (*pos && !IsBlank(*pos)) {
			jointName.Append(*pos++);
		}
		int num = 0;
		while (num < numJoints && axStr::CompareNoCase(md5Joints[num].name.Text(), jointName.Text()) != 0) {
			num++;
		}
		if (num == numJoints) {
			gameLocal.Warning("Unknown joint '%s' in '%s' for model '%s'", jointName.Text(), jointNames, GetName());
			// An unknown name costs only itself; the names after it are still handled.
			continue;
		}
		// In a skeleton stored parents first a subtree follows its root.
		const int last = [&] {
			int end = num + 1;
			// The subtree ends at the first joint whose parent lies before its root. With parents
			// -1, 0, 1, 2, 0 and root 1, joints 2 and 3 have parents 1 and 2 and are taken, while
			// joint 4 has parent 0 and stops the walk, giving 1 to 3.
			while (subtree && end < numJoints && jointParents[end] >= num) {
				end++;
			}
			return end;
		}();
		for (int j = num; j < last; j++) {
			// Names take effect from left to right, and this lookup keeps a joint named twice from
			// being listed twice.
			const int found = jointList.FindIndex(j);
			if (subtract) {
				jointList.RemoveIndex(found);
			} else if (found < 0) {
				jointList.Append(j);
			}
		}
	}
}

const axModelDefJoint *axDeclModelDef::FindJointByName(const char *name) const {
	if (!modelHandle) {
		return nullptr;
	}
	const axMD5Joint *md5Joints = modelHandle->GetJoints();
	for (int i = 0; i < joints.Num() && i < modelHandle->NumJoints(); i++) {
		if (axStr::CompareNoCase(md5Joints[i].name.Text(), name) == 0) {
			return &joints[i];
		}
	}
	return nullptr;
}

const axAnim *axDeclModelDef::GetAnim(int index) const {
	// Number 1 is anims[0], and 0, the "none" that the name lookups return, gives null here.
	if (index < 1 || index > anims.Num()) {
		return nullptr;
	}
	return anims[index - 1];
}

int axDeclModelDef::AnimNumberByName(const char *name) const {
	const size_t length = std::strlen(name);
	if (length > 0 && name[length - 1] >= '0' && name[length - 1] <= '9') {
		return AnimNumberByFullName(name);
	}
	// Matches beyond the first 64 are never picked.
	const int MAX_ANIM_MATCHES = 64;
	int matches[MAX_ANIM_MATCHES];
	int numMatches = 0;
	for (int i = 0; i < anims.Num() && numMatches < MAX_ANIM_MATCHES; i++) {
		if (axStr::Compare(anims[i]->Name(), name) == 0) {
			matches[numMatches++] = i + 1;
		}
	}
	if (!numMatches) {
		return 0;
	}
	// Draws from the game's shared random generator, so repeated calls with one name may give
	// different numbers.
	return matches[gameLocal.random.RandomInt(numMatches)];
}

int axDeclModelDef::AnimNumberByFullName(const char *name) const {
	for (int i = 0; i < anims.Num(); i++) {
		if (axStr::Compare(anims[i]->FullName(), name) == 0) {
			return i + 1;
		}
	}
	return 0;
}

bool axDeclModelDef::HasAnim(const char *name) const {
	for (int i = 0; i < anims.Num(); i++) {
		// Compares the alias only, not the full name that AnimNumberByFullName uses.
		if (axStr::Compare(anims[i]->Name(), name) == 0) {
			return true;
		}
	}
	return false;
}

const char *axDeclModelDef::ModelName() const {
	return modelHandle ? modelHandle->Name() : "";
}

axRenderModel *axDeclModelDef::LookUpModel() const {
	return modelHandle ? renderModelManager->FindModel(modelHandle->Name()) : nullptr;
}

const axJointQuat *axDeclModelDef::DefaultPose() const {
	// Needs a mesh: unlike ModelName there is no answer for a definition without one.
	return modelHandle->GetDefaultPose();
}

const axModelDefJoint *axDeclModelDef::GetJoint(int jointHandle) const {
	if (jointHandle < 0 || jointHandle >= joints.Num()) {
		gameLocal.Error("axDeclModelDef::GetJoint : joint handle out of range");
	}
	return &joints[jointHandle];
}

const char *axDeclModelDef::GetJointName(int jointHandle) const {
	if (!modelHandle) {
		return nullptr;
	}
	// The index is used on the mesh's joints, so it must fit that count as well as the
	// definition's.
	if (jointHandle < 0 || jointHandle >= joints.Num() || jointHandle >= modelHandle->NumJoints()) {
		gameLocal.Error("axDeclModelDef::GetJointName : joint handle out of range");
	}
	return modelHandle->GetJoints()[jointHandle].name.Text();
}

int axDeclModelDef::NumJointsOnChannel(int channel) const {
	// The cast catches negative channels in the same test, as -1 becomes a huge unsigned value.
	if (static_cast<unsigned>(channel) >= ANIM_NumAnimChannels) {
		gameLocal.Error("axDeclModelDef::NumJointsOnChannel : channel out of range");
	}
	return channelJoints[channel].Num();
}

const int *axDeclModelDef::GetChannelJoints(int channel) const {
	if (static_cast<unsigned>(channel) >= ANIM_NumAnimChannels) {
		gameLocal.Error("axDeclModelDef::GetChannelJoints : channel out of range");
	}
	// The length of this array comes from NumJointsOnChannel. The pointer belongs to the
	// definition and must not be kept past FreeData.
	return channelJoints[channel].Ptr();
}
