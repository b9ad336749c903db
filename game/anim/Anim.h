#ifndef VORN3_GAME_ANIM_ANIM_H
#define VORN3_GAME_ANIM_ANIM_H

#include "lib/core/Str.h"
#include "lib/math/Quat.h"
#include "lib/math/Vector.h"

class axDeclModelDef;
class axEntity;
class axMD5Anim;

// Named animations play up to this many MD5 animations in step.
const int ANIM_MaxSyncedAnims = 3;

// The option keywords of an anim statement. random_cycle_start and
// anim_turn steer the blends; the other two are kept for their readers.
class axAnimFlags {
public:
	bool prevent_idle_override = false;
	bool random_cycle_start = false;
	bool ai_no_turn = false;
	bool anim_turn = false;
};

// One named animation of a model definition: the synced MD5 animations of
// one length (each holding a reference), its names and its options.
class axAnim {
public:
	axAnim() = default;
	// A copy for another definition: the MD5 animations get a reference more.
	axAnim(const axDeclModelDef *owner, const axAnim &other);
	~axAnim();
	axAnim(const axAnim &) = delete;
	axAnim &operator=(const axAnim &) = delete;

	// Drops the animations held before and takes the new ones.
	void Setup(const axDeclModelDef *owner, const char *fullName, const char *alias, int count,
		axMD5Anim *const *anims);

	// The alias: the written name without its trailing digits.
	const char *Name() const { return name.Text(); }
	const char *FullName() const { return fullName.Text(); }
	const axDeclModelDef *ModelDef() const { return modelDef; }
	int NumAnims() const { return numAnims; }
	// Null when the first slot is empty or the index is past the synced ones.
	const axMD5Anim *MD5Anim(int index) const;
	int NumFrames() const;
	int Length() const;
	const axVec3 &TotalMovementDelta() const;
	// False, with the zero origin or the identity, for an empty slot.
	bool OriginAt(axVec3 &origin, int index, int time, int cycleLimit) const;
	bool OriginRotationAt(axQuat &rotation, int index, int time, int cycleLimit) const;
	const axAnimFlags &Flags() const { return flags; }
	axAnimFlags &Flags() { return flags; }
	void SetFlags(const axAnimFlags &newFlags) { flags = newFlags; }

	// Frame lines are read but not kept until the frame commands exist, so
	// no animation has any and running them does nothing.
	bool HasFrameCommands() const { return false; }
	void RunFrameCommands(axEntity *ent, int fromFrame, int toFrame) const;

private:
	void ReleaseAnims();

	const axDeclModelDef *modelDef = nullptr;
	axMD5Anim *md5Anims[ANIM_MaxSyncedAnims] = {};
	int numAnims = 0;
	axStr name;
	axStr fullName;
	axAnimFlags flags;
};

#endif
