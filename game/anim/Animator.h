// axAnimator, with the joint modifiers and figure pose laid over its
// channels' blends.
#ifndef VORN3_GAME_ANIM_ANIMATOR_H
#define VORN3_GAME_ANIM_ANIMATOR_H

#include "game/anim/AnimBlend.h"
#include "game/anim/DeclModelDef.h"
#include "lib/core/List.h"
#include "lib/geometry/Bounds.h"
#include "lib/math/JointTransform.h"
#include "lib/math/Mat3.h"

class axEntity;
class axRenderModel;
class axRestoreGame;
class axSaveGame;

const int ANIM_MaxAnimsPerChannel = 3;

// How a joint modifier applies its axis or position. The numbers are part
// of the script interface.
enum axJointModKind {
	JMK_NONE = 0,
	JMK_ADD_LOCAL = 1,
	JMK_SET_LOCAL = 2,
	JMK_ADD_MODEL = 3,
	JMK_SET_MODEL = 4,
};

// A change game code lays over one joint of the animation.
class axJointMod {
public:
	int jointNum = 0;
	axMat3 axis = axMat3::identity;
	axVec3 pos = axVec3(0.0f, 0.0f, 0.0f);
	int posKind = JMK_NONE;
	int axisKind = JMK_NONE;
};

enum axAFPoseJointModKind {
	AFPM_AXIS = 0,
	AFPM_ORIGIN = 1,
	AFPM_BOTH = 2,
};

// What an articulated figure sets of one joint of its pose.
class axAFPoseJointMod {
public:
	int kind = AFPM_AXIS;
	axMat3 axis = axMat3::identity;
	axVec3 origin = axVec3(0.0f, 0.0f, 0.0f);
};

// The animation state of one animated entity: its model definition, five
// channels of three blends each (entry 0 current, the others fading out),
// joint modifiers and the articulated-figure pose over them, and the
// model-space joints of the last frame built.
class axAnimator {
public:
	axAnimator();
	~axAnimator();
	axAnimator(const axAnimator &) = delete;
	axAnimator &operator=(const axAnimator &) = delete;

	// The definition's render model, or null when the name gives none.
	axRenderModel *SetModel(const char *modelName);
	void SetEntity(axEntity *ent) { entity = ent; }
	axEntity *GetEntity() const { return entity; }
	void SetRemoveOriginOffset(bool remove) { removeOriginOffset = remove; }
	bool GetRemoveOriginOffset() const { return removeOriginOffset; }
	const axDeclModelDef *ModelDef() const { return modelDef; }
	axRenderModel *ModelHandle() const;
	int NumJoints() const { return numJoints; }
	int GetJoints(axJointMat **jointsPtr) const;
	size_t Allocated() const;
	size_t Size() const;

	// Without a model definition: none, 0 or empty.
	int NumAnims() const;
	const axAnim *GetAnim(int index) const;
	int GetAnimByName(const char *name) const;
	bool HasAnim(const char *name) const;
	const axAnimFlags &AnimFlags(int animNum) const;
	int NumFrames(int animNum) const;
	int NumSyncedAnims(int animNum) const;
	const char *AnimName(int animNum) const;
	const char *AnimFullName(int animNum) const;
	int AnimLength(int animNum) const;
	const axVec3 &TotalMovementDelta(int animNum) const;

	int GetJointHandle(const char *name) const;
	const char *GetJointName(int handle) const;
	void GetJointList(const char *jointNames, axList<int> &jointList) const;
	int GetChannelForJoint(int joint) const;
	int FirstChildJoint(const char *name) const;
	int FirstChildJoint(int joint) const;

	axAnimBlend *CurrentAnim(int channel);
	void PlayAnim(int channel, int animNum, int currentTime, int blendTime);
	void CycleAnim(int channel, int animNum, int currentTime, int blendTime);
	void SetFrame(int channel, int animNum, int frame, int currentTime, int blendTime);
	void SyncToChannel(int channel, int fromChannel, int currentTime, int blendTime);
	void Clear(int channel, int currentTime, int clearTime);
	void ClearAllAnims(int currentTime, int clearTime);

	void ServiceAnims(int fromTime, int toTime);
	bool IsAnimating(int currentTime) const;
	bool FrameChanged(int currentTime) const;
	void ForceUpdate() {
		lastTransformTime = -1;
		forceUpdate = true;
	}
	void ClearForceUpdate() { forceUpdate = false; }

	// Builds the joints for the time, at most once per time unless forced
	// or the skeleton is shown; false when nothing was built.
	bool CreateFrame(int currentTime, bool force);
	void SetJointPos(int joint, int kind, const axVec3 &pos);
	void SetJointAxis(int joint, int kind, const axMat3 &mat);
	void ClearJoint(int joint);
	void ClearAllJoints();

	void InitAFPose();
	void SetAFPoseJointMod(int joint, int kind, const axMat3 &axis, const axVec3 &origin);
	void FinishAFPose(int animNum, const axBounds &bounds, int time);
	void SetAFPoseBlendWeight(float weight) { AFPoseBlendWeight = weight; }
	bool BlendAFPose(axJointQuat *blendFrame) const;
	void ClearAFPose();

	// Model space.
	bool GetJointTransform(int joint, int currentTime, axVec3 &offset, axMat3 &axis);
	// Relative to the parent joint.
	bool GetJointLocalTransform(int joint, int currentTime, axVec3 &offset, axMat3 &axis);
	bool GetBounds(int currentTime, axBounds &bounds);
	void GetMovementDelta(int fromTime, int toTime, axVec3 &delta) const;
	bool GetRotationDelta(int fromTime, int toTime, axMat3 &delta) const;
	void GetRootOrigin(int currentTime, axVec3 &origin) const;

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

private:
	void FreeData();
	void PushBlends(int channel, int currentTime, int blendTime);
	// The channel's newest blend after the others moved down, or null for an
	// anim the definition lacks.
	axAnimBlend *NewBlend(int channel, int animNum, int currentTime, int blendTime, const char *caller);
	// The entity thinks its animation in the next frames.
	void WakeEntity();
	// With a model: true while a figure pose holds, or when a blend passes the test.
	bool AnyBlend(int currentTime, bool (*test)(const axAnimBlend &blend, int currentTime)) const;
	bool AFPoseActive(int currentTime) const { return AFPoseJoints.Num() && currentTime <= AFPoseTime; }
	// The joints taken again from the definition's rest pose, as a new model does.
	void BuildRestPose();
	// Whether the render model, the definition and the joints still agree.
	bool SkeletonsAgree() const;
	// Blends every channel into the pose; false when nothing contributed.
	bool BlendChannels(int currentTime, int numPoseJoints, axJointQuat *pose, bool debugInfo) const;
	// The joints, parent-relative, blended from the channels (and the
	// figure's pose) over the base pose; taken from the kept blend when it
	// was made at the same time from the same channels. False when neither an
	// anim nor a modifier contributes.
	bool BlendedJoints(int currentTime, const axJointQuat *basePose, bool figurePose, bool debugInfo);
	bool BlendHolds(int currentTime, const axJointQuat *basePose) const;
	void ForgetBlend() { blendedTime = -1; }
	// The joints between the modifiers concatenated with their parents, and
	// each modified joint by its modifier.
	void TransformJoints(axJointMat *jointList, int num, const axList<axJointMod *> &mods) const;
	int FindJointMod(int joint) const;
	axJointMod &JointModFor(int joint);
	// The blends of channel "all" and of the root's own channel in order.
	template <class Func> void ForRootBlends(Func func) const;

	const axDeclModelDef *modelDef;
	axEntity *entity;
	axAnimBlend channels[ANIM_NumAnimChannels][ANIM_MaxAnimsPerChannel];
	axList<axJointMod *> jointMods;
	// The joints hold more than the rest pose (an animation or a modifier
	// built them): once nothing poses them they take the rest pose again.
	bool jointsPosed = false;
	// Where JointModFor looks first.
	int nextJointMod = 0;
	int numJoints;
	axJointMat *joints;
	int lastTransformTime;
	bool finalFramePending;
	bool removeOriginOffset;
	bool forceUpdate;
	axBounds frameBounds;
	float AFPoseBlendWeight;
	axList<int> AFPoseJoints;
	axList<axAFPoseJointMod> AFPoseJointMods;
	axList<axJointQuat> AFPoseJointFrame;
	axBounds AFPoseBounds;
	int AFPoseTime;

	// An animator whose frame is built again at the time of its last blend,
	// as modifiers set after a joint query (the walk IK's) make it, keeps that
	// blend: the joints again are only transformed.
	int lastBlendTime;
	bool keepBlends;
	int blendedTime;
	bool blendedAnything;
	const axJointQuat *blendedBasePose;
	bool blendedRemoveOriginOffset;
	axAnimBlend blendedChannels[ANIM_NumAnimChannels][ANIM_MaxAnimsPerChannel];
	axList<axJointMat> blendedJoints;
};

#endif
