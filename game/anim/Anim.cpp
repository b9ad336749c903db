// axAnim's synced MD5 animations: setup and release of their references,
// frame counts, length, movement delta and the root origin at a time.
#include "game/anim/Anim.h"

#include "game/anim/MD5Anim.h"

namespace {
// TotalMovementDelta returns a reference, so its zero answer needs storage that outlives the call.
const axVec3 zeroDelta(0.0f, 0.0f, 0.0f);
}

axAnim::axAnim(const axDeclModelDef *owner, const axAnim &other)
	: modelDef(owner), numAnims(other.numAnims), name(other.name), fullName(other.fullName), flags(other.flags),
	  frameCommandSpans(other.frameCommandSpans), frameCommands(other.frameCommands) {
	for (int i = 0; i < numAnims; i++) {
		md5Anims[i] = other.md5Anims[i];
		// Each axAnim releases every slot it counts on destruction, so a shared MD5 animation
		// needs a reference of its own here.
		md5Anims[i]->AddRef();
	}
}

axAnim::~axAnim() {
	ReleaseAnims();
}

void axAnim::ReleaseAnims() {
	for (int i = 0; i < numAnims; i++) {
		md5Anims[i]->Release();
		// An empty first slot is what the query methods read as no animation, so a released slot
		// must not keep its old pointer.
		md5Anims[i] = nullptr;
	}
	numAnims = 0;
}

void axAnim::Setup(const axDeclModelDef *owner, const char *newFullName, const char *alias, int count,
	axMD5Anim *const *anims) {
	// This has to come before numAnims changes, because the release loop counts by the old number.
	ReleaseAnims();
	modelDef = owner;
	fullName = newFullName;
	name = alias;
	numAnims = count;
	for (int i = 0; i < count; i++) {
		md5Anims[i] = anims[i];
		md5Anims[i]->AddRef();
	}
	flags = axAnimFlags();
	frameCommandSpans.Clear();
	frameCommands.Clear();
}

const axMD5Anim *axAnim::MD5Anim(int index) const {
	// The bound is the slot array, not numAnims: with one animation, index 2 reads a slot still
	// null and so also gives null.
	if (!md5Anims[0] || index < 0 || index >= ANIM_MaxSyncedAnims) {
		return nullptr;
	}
	return md5Anims[index];
}

int axAnim::NumFrames() const {
	return md5Anims[0] ? md5Anims[0]->NumFrames() : 0;
}

int axAnim::Length() const {
	return md5Anims[0] ? md5Anims[0]->Length() : 0;
}

const axVec3 &axAnim::TotalMovementDelta() const {
	return md5Anims[0] ? md5Anims[0]->TotalMovementDelta() : zeroDelta;
}

bool axAnim::OriginAt(axVec3 &origin, int index, int time, int cycleLimit) const {
	const axMD5Anim *anim = MD5Anim(index);
	if (!anim) {
		origin.Zero();
		return false;
	}
	anim->OriginAt(origin, time, cycleLimit);
	return true;
}

bool axAnim::OriginRotationAt(axQuat &rotation, int index, int time, int cycleLimit) const {
	const axMD5Anim *anim = MD5Anim(index);
	if (!anim) {
		rotation.Set(0.0f, 0.0f, 0.0f, 1.0f);
		return false;
	}
	anim->OriginRotationAt(rotation, time, cycleLimit);
	return true;
}
