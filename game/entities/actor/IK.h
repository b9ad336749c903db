// axIK with its walk and reach solvers, which bend a skeleton after the
// blend through the animator's joint overrides.
#ifndef VORN3_GAME_ENTITIES_ACTOR_IK_H
#define VORN3_GAME_ENTITIES_ACTOR_IK_H

#include <initializer_list>

#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

class axAnimator;
class axClipModel;
class axEntity;
class axJointMat;
class axRestoreGame;
class axSaveGame;

// A solver that bends an entity's animated skeleton after the blend: it
// binds to the entity's animator and a pose anim the limbs are measured on,
// and hands the new joint axes to the animator as model-frame overrides.
class axIK {
public:
	virtual ~axIK() = default;

	virtual bool Init(axEntity *ent, const char *anim, const axVec3 &offset);
	virtual void Evaluate() {}
	virtual void ClearJointMods() { ikActive = false; }

	// False while "ik_enable" is off.
	bool IsInitialized() const;
	bool IsActive() const { return ikActive; }
	int GetModifiedAnim() const { return modifiedAnim; }

	// The middle joint of a two-bone chain bent towards dir; false, with the
	// middle point, when end is out of reach or too close.
	static bool SolveTwoBones(const axVec3 &startPos, const axVec3 &endPos, const axVec3 &dir, float len0,
		float len1, axVec3 &jointPos);
	// The bone's axis (x along it, y towards dir) and its length.
	static float GetBoneAxis(const axVec3 &startPos, const axVec3 &endPos, const axVec3 &dir, axMat3 &axis);

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

protected:
	bool initialized = false;
	bool ikActive = false;
	axEntity *self = nullptr;
	axAnimator *animator = nullptr;
	int modifiedAnim = 0;
	axVec3 modelOffset = axVec3(0.0f, 0.0f, 0.0f);

	// The pose anim's joints at 1 ms, into frame (one per model joint).
	void CreatePoseFrame(axJointMat *frame) const;
	// A joint the owner's keys name; the game error with the message when
	// the model lacks it and required is set, -1 otherwise.
	int JointFromKey(const char *key, const char *error, bool required) const;
	// A two-bone limb from start through middle to end measured on the pose
	// frame: the bending direction (from the middle joint towards dirJoint,
	// or defaultDir without one) in the start and middle joints' frames, the
	// bones' lengths, and the turns from each bone's own axis to its joint's.
	static void MeasureLimb(const axJointMat *frame, int start, int middle, int end, int dirJoint,
		const axVec3 &defaultDir, axVec3 &startForward, axVec3 &middleForward, float &upperLength,
		float &lowerLength, axMat3 &upperToStart, axMat3 &lowerToMiddle);
	// With ik_debug, a solved limb: the bones in cyan and red from the
	// middle joint, and the two bending directions there in yellow and green.
	static void DebugLimb(const axVec3 &start, const axVec3 &middle, const axVec3 &end, const axVec3 &yellowDir,
		const axVec3 &greenDir);

	// The save record's arrays of count limbs each, in the order given;
	// joints read back are checked against the model, the error naming who.
	static void WriteLimbs(axSaveGame *savefile, std::initializer_list<const int *> joints,
		std::initializer_list<const axVec3 *> dirs, std::initializer_list<const float *> lengths,
		std::initializer_list<const axMat3 *> axes, int count);
	void ReadLimbs(axRestoreGame *savefile, std::initializer_list<int *> joints, std::initializer_list<axVec3 *> dirs,
		std::initializer_list<float *> lengths, std::initializer_list<axMat3 *> axes, int count, const char *who) const;
};

const int IK_MAX_LEGS = 8;

// Plants up to eight feet on the floor under them: each ankle goes up or
// down to the floor, the waist follows so the legs reach, the heights are
// smoothed over frames, and hips and knees bend to fit.
class axIK_Walk : public axIK {
public:
	axIK_Walk();
	~axIK_Walk() override;
	axIK_Walk(const axIK_Walk &) = delete;
	axIK_Walk &operator=(const axIK_Walk &) = delete;

	bool Init(axEntity *ent, const char *anim, const axVec3 &offset) override;
	void Evaluate() override;
	void ClearJointMods() override;

	void EnableAll();
	void DisableAll();
	// Leg numbers outside 0 to IK_MAX_LEGS - 1 change nothing.
	void EnableLeg(int num) { enabledLegs |= LegBit(num); }
	void DisableLeg(int num) { enabledLegs &= ~LegBit(num); }
	int GetNumLegs() const { return numLegs; }
	int GetEnabledLegs() const { return enabledLegs; }
	const axVec3 &GetWaistOffset() const { return waistOffset; }
	const axClipModel *GetFootModel() const { return footModel; }

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

private:
	static int LegBit(int num) { return num >= 0 && num < IK_MAX_LEGS ? 1 << num : 0; }

	axClipModel *footModel = nullptr;
	int numLegs = 0;
	int enabledLegs = 0;
	int footJoints[IK_MAX_LEGS];
	int ankleJoints[IK_MAX_LEGS];
	int kneeJoints[IK_MAX_LEGS];
	int hipJoints[IK_MAX_LEGS];
	int dirJoints[IK_MAX_LEGS];
	int waistJoint = -1;
	axVec3 hipForward[IK_MAX_LEGS];
	axVec3 kneeForward[IK_MAX_LEGS];
	float upperLegLength[IK_MAX_LEGS];
	float lowerLegLength[IK_MAX_LEGS];
	axMat3 upperLegToHipJoint[IK_MAX_LEGS];
	axMat3 lowerLegToKneeJoint[IK_MAX_LEGS];
	float smoothing = 0.75f;
	float waistSmoothing = 0.5f;
	float footShift = 0.0f;
	float waistShift = 0.0f;
	float minWaistFloorDist = 0.0f;
	float minWaistAnkleDist = 0.0f;
	float footUpTrace = 32.0f;
	float footDownTrace = 32.0f;
	bool tiltWaist = false;
	bool usePivot = false;
	int pivotFoot = -1;
	float pivotYaw = 0.0f;
	axVec3 pivotPos = axVec3(0.0f, 0.0f, 0.0f);
	bool oldHeightsValid = false;
	float oldWaistHeight = 0.0f;
	float oldAnkleHeights[IK_MAX_LEGS];
	axVec3 waistOffset = axVec3(0.0f, 0.0f, 0.0f);
};

const int IK_MAX_ARMS = 2;

// Keeps up to two hands out of solid geometry between the shoulder and the
// animated hand: each hand stops at the first solid on that line and the
// shoulder and elbow bend to reach it.
class axIK_Reach : public axIK {
public:
	axIK_Reach();

	bool Init(axEntity *ent, const char *anim, const axVec3 &offset) override;
	void Evaluate() override;
	void ClearJointMods() override;

	int GetNumArms() const { return numArms; }
	int GetEnabledArms() const { return enabledArms; }

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

private:
	int numArms = 0;
	int enabledArms = 0;
	int handJoints[IK_MAX_ARMS];
	int elbowJoints[IK_MAX_ARMS];
	int shoulderJoints[IK_MAX_ARMS];
	int dirJoints[IK_MAX_ARMS];
	axVec3 shoulderForward[IK_MAX_ARMS];
	axVec3 elbowForward[IK_MAX_ARMS];
	float upperArmLength[IK_MAX_ARMS];
	float lowerArmLength[IK_MAX_ARMS];
	axMat3 upperArmToShoulderJoint[IK_MAX_ARMS];
	axMat3 lowerArmToElbowJoint[IK_MAX_ARMS];
};

#endif
