// axAnimBlend, the clock and weight of one animation on an animator channel.
#ifndef VORN3_GAME_ANIM_ANIMBLEND_H
#define VORN3_GAME_ANIM_ANIMBLEND_H

#include "game/anim/Anim.h"
#include "lib/geometry/Bounds.h"
#include "lib/math/JointTransform.h"

class axDeclModelDef;
class axEntity;
class axFrameBlend;
class axRestoreGame;
class axSaveGame;

// One named animation playing on a channel of an animator: its clock, rate,
// passes and weight fade, turned into poses and root motion at a game time.
// Times are game milliseconds. Copied by value when an animator shifts its
// blends.
class axAnimBlend {
public:
	explicit axAnimBlend(const axDeclModelDef *modelDef = nullptr) { Reset(modelDef); }

	void Reset(const axDeclModelDef *newModelDef);
	void PlayAnim(const axDeclModelDef *newModelDef, int num, int currentTime, int blendTime);
	void CycleAnim(const axDeclModelDef *newModelDef, int num, int currentTime, int blendTime);
	// Holds one frame (counted from 1, held to the animation's frames).
	void SetFrame(const axDeclModelDef *newModelDef, int num, int frame, int currentTime, int blendTime);
	// Fades out over the clear time, or empties at once with none.
	void Clear(int currentTime, int clearTime);

	int AnimTimeAt(int time) const;
	// 1-based.
	int FrameNumberAt(int time) const;
	float WeightAt(int time) const;
	float TargetWeight() const { return fadeToWeight; }
	void FadeTo(float weight, int currentTime, int fadeTime);
	void SetCycleCount(int count);
	int CycleCount() const { return cycles; }
	// Keeps the animation time continuous at the current time.
	void SetRate(int currentTime, float newRate);
	float Rate() const { return rate; }
	void SetStartTime(int time);
	int GetStartTime() const { return animNum ? startTime : 0; }
	int GetEndTime() const { return animNum ? endTime : 0; }
	// -1 for a blend that never ends.
	int PlayLength() const;
	bool SetSyncedAnimWeight(int index, float weight);
	// 0 for an index beyond the synced animations a blend can hold.
	float SyncedAnimWeight(int index) const {
		return index >= 0 && index < ANIM_MaxSyncedAnims ? syncWeights[index] : 0.0f;
	}
	void SetAllowMove(bool allow) { allowMove = allow; }
	void SetAllowFrameCommands(bool allow) { allowFrameCommands = allow; }

	// Null unless the blend's number names an animation of its definition.
	const axAnim *Anim() const;
	int AnimNum() const { return animNum; }
	int NumSyncedAnims() const;
	const char *AnimName() const;
	const char *AnimFullName() const;
	int NumFrames() const;
	int Length() const;

	bool IsFinished(int currentTime) const;
	bool FrameChanged(int currentTime) const;
	void RunFrameCommands(axEntity *ent, int fromTime, int toTime) const;

	// Weighted running means: each contribution moves the result toward
	// itself by its weight over the weight sum so far; the first is whole.
	bool BlendAnim(int currentTime, int channel, int numJoints, axJointQuat *blendFrame, float &blendWeight,
		bool removeOriginOffset, bool overrideBlend, bool printInfo) const;
	void AccumulateOrigin(int currentTime, axVec3 &origin, float &blendWeight, bool removeOriginOffset) const;
	void AccumulateDelta(int fromTime, int toTime, axVec3 &delta, float &blendWeight) const;
	void AccumulateDeltaRotation(int fromTime, int toTime, axQuat &rotation, float &blendWeight) const;
	bool AccumulateBounds(int currentTime, axBounds &bounds, bool removeOriginOffset) const;

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile, const axDeclModelDef *newModelDef);

private:
	friend class axAnimator;

	// Starts the chosen animation faded in; false, leaving the blend empty,
	// for a number the definition does not have or a skeleton that differs.
	bool StartAnim(const axDeclModelDef *newModelDef, int num, int currentTime, int blendTime);
	// The end time after a change of passes, start or rate.
	void UpdateEndTime();
	// Poses the synced animations into target over the channel's joints;
	// false when none has weight or a skeleton no longer fits.
	bool PoseAnims(const axAnim *anim, int animTime, const int *index, int numIndexes, int numJoints,
		axJointQuat *target, axFrameBlend &shown) const;
	// The root's turn of one synced animation between two animation times.
	void RootRotations(const axAnim *anim, int fromAnimTime, int toAnimTime, axQuat &from, axQuat &to) const;
	// Whether the root motion between two times may be taken.
	bool MovesBetween(int fromTime, int toTime) const;
	// The second of two animation times moved one pass on when the loop wrapped.
	int UnwrappedTime(int fromAnimTime, int toAnimTime) const;

	const axDeclModelDef *modelDef;
	int startTime;
	int endTime;
	int timeOffset;
	float rate;
	int fadeStartTime;
	int fadeDuration;
	float fadeFromWeight;
	float fadeToWeight;
	float syncWeights[ANIM_MaxSyncedAnims];
	short cycles;
	short fixedFrame;
	short animNum;
	bool allowMove;
	bool allowFrameCommands;
};

#endif
