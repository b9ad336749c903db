// axAnim, one named animation of a model definition, with its flags and the
// option keywords an anim statement may carry.
#ifndef VORN3_GAME_ANIM_ANIM_H
#define VORN3_GAME_ANIM_ANIM_H

#include "game/anim/FrameCommand.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/math/Quat.h"
#include "lib/math/Vector.h"

class axDeclModelDef;
class axEntity;
class axLexer;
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

	bool HasFrameCommands() const { return frameCommands.Num() != 0; }
	// Reads one command from the rest of the lexer's line for the frame
	// (numbered from 1) and stores it after the frame's earlier ones; the
	// error text, or null.
	const char *ParseFrameCommand(const axDeclModelDef *modelDef, int frameNum, axLexer &src);
	// Runs the commands of the frames after fromFrame up to and including
	// toFrame (0-based; fromFrame -1 takes in frame 0), wrapping past the
	// last frame. Frames outside -1 to the last run nothing.
	void RunFrameCommands(axEntity *ent, int fromFrame, int toFrame) const;
	// The first frame holding a command of the kind, with the command; -1
	// (and a null command, unless there are no commands at all) otherwise.
	int FirstFrameWithCommand(axFrameCommandType type, const axFrameCommand **command) const;
	const axList<axFrameCommandSpan> &FrameCommandSpans() const { return frameCommandSpans; }
	const axList<axFrameCommand> &FrameCommands() const { return frameCommands; }

private:
	void ReleaseAnims();
	void RunFrameCommand(axEntity *ent, const axFrameCommand &command, int frame) const;

	const axDeclModelDef *modelDef = nullptr;
	axMD5Anim *md5Anims[ANIM_MaxSyncedAnims] = {};
	int numAnims = 0;
	axStr name;
	axStr fullName;
	axAnimFlags flags;
	axList<axFrameCommandSpan> frameCommandSpans;
	axList<axFrameCommand> frameCommands;
};

#endif
