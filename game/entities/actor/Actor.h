// axActor, the base of players and monsters, with its per-group animation
// state, copied head joints and attachment records.
#ifndef VORN3_GAME_ENTITIES_ACTOR_ACTOR_H
#define VORN3_GAME_ENTITIES_ACTOR_ACTOR_H

#include "game/entities/af/AFEntity.h"
#include "game/entities/actor/IK.h"
#include "lib/core/LinkList.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/math/Angles.h"
#include "lib/math/Mat3.h"

class axAAS;
class axActor;
class axAnimFlags;
class axScriptFunction;
class axThread;

// The channels of "sound_voice" and "sound_body".
const int SND_CHANNEL_VOICE = 1;
const int SND_CHANNEL_BODY = 3;

// The animations' foot-down frame commands.
extern const axEventDef EV_Footstep;
extern const axEventDef EV_LeftFoot;
extern const axEventDef EV_RightFoot;
extern const axEventDef AI_PlayAnim;

// One animation group of an actor (torso, legs or head): its own script
// thread runs the group's state function, which plays animations on the
// group's channel; an idle group may follow another group's animation.
class axAnimState {
public:
	axAnimState() = default;
	~axAnimState();
	axAnimState(const axAnimState &) = delete;
	axAnimState &operator=(const axAnimState &) = delete;

	void Init(axActor *owner, axAnimator *anim, int animChannel);
	void Shutdown();
	void SetState(const char *name, int blendFrames);
	void StopAnim(int frames);
	void PlayAnim(int anim);
	void CycleAnim(int anim);
	void BecomeIdle() { idleAnim = true; }
	bool Disabled() const { return disabled; }
	// Whether the channel's animation ends within the blend frames; never
	// for a looping one.
	bool AnimDone(int blendFrames) const;
	bool IsIdle() const { return disabled || idleAnim; }
	// The flags of the channel's animation while it plays; none otherwise.
	const axAnimFlags &GetAnimFlags() const;
	void Enable(int blendFrames);
	void Disable();
	// Runs the state function's thread; false while disabled.
	bool UpdateState();
	const char *State() const { return state.Text(); }
	int Channel() const { return channel; }
	axAnimator *GetAnimator() const { return animator; }
	axThread *GetThread() const { return thread; }
	// A refused restore deletes the thread with the other restored objects.
	void ForgetThread() { thread = nullptr; }

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	bool idleAnim = true;
	axStr state;
	int animBlendFrames = 0;
	int lastAnimBlendFrames = 0;

private:
	axActor *self = nullptr;
	axAnimator *animator = nullptr;
	axThread *thread = nullptr;
	int channel = ANIMCHANNEL_ALL;
	bool disabled = true;
};

// A body joint whose transform goes onto a head joint every frame.
struct axCopyJoint {
	// Joint-modifier kind: JMK_SET_LOCAL or JMK_SET_MODEL.
	int mod;
	int from;
	int to;
};

// An entity attached to one of the actor's joints, with the channel that
// owns the joint.
struct axAttachInfo {
	axEntityPtr<axEntity> ent;
	int channel;
};

// An animated character, the base of the player and of the monsters: a
// script state machine, torso, legs and head animation groups driven by
// script functions, damage zones and pain, a head with eyes that blink,
// sight, the actors that chose it as their enemy, a ragdoll and walk IK.
// It has no think of its own: its subclasses call UpdateScript,
// UpdateAnimState, CheckBlink and CopyJointsFromBodyToHead from theirs.
class axActor : public axAFEntity_Gibbable {
	CLASS_PROTOTYPE(axActor);

public:
	axActor();
	~axActor() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);
	void ForgetRestoredLinks() override;

	renderView_t *GetRenderView() override;
	void Hide() override;
	void Show() override;
	void ProjectOverlay(const axVec3 &origin, const axVec3 &dir, float size, const char *material) override;
	bool UpdateAnimationControllers() override;
	bool GetPhysicsToVisualTransform(axVec3 &origin, axMat3 &axis) override;
	// Torso, legs and head.
	int GetAnimChannelCount() const override { return 3; }
	bool GetPhysicsToSoundTransform(axVec3 &origin, axMat3 &axis) override;
	void Damage(axEntity *inflictor, axEntity *attacker, const axVec3 &dir, const char *damageDefName,
		float damageScale, int location) override;
	bool Pain(axEntity *inflictor, axEntity *attacker, int damage, const axVec3 &dir, int location) override;
	// The spawn constructs the script object itself, after the head.
	bool ConstructScriptObjectAtSpawn() override { return false; }
	axThread *ConstructScriptObject() override;
	void Teleport(const axVec3 &origin, const axAngles &angles, axEntity *destination) override;
	bool LoadAF() override;
	void LinkCombat() override;
	void UnlinkCombat() override;
	void SpawnGibs(const axVec3 &dir, const char *damageDefName) override;
	void Gib(const axVec3 &dir, const char *damageDefName) override;

	// The head, then the script object and the body, again.
	virtual void SetupScriptObject();
	virtual void GetViewPos(axVec3 &origin, axMat3 &axis) const;
	// Where to aim at this actor seen last at the position.
	virtual void GetAIAimTargets(const axVec3 &lastSightPos, axVec3 &headPos, axVec3 &chestPos);
	virtual bool OnLadder() const { return false; }
	virtual void GetAASLocation(const axAAS *aas, axVec3 &pos, int &areaNum) const;

	// Script state machine.
	const axScriptFunction *GetScriptFunction(const char *funcname);
	void SetState(const axScriptFunction *newState);
	void SetState(const char *statename);
	// Runs the script thread, switching states at most 20 times.
	void UpdateScript();
	// The action the script waits for; null when none.
	const char *WaitState() const;
	void SetWaitState(const char *_waitstate);
	void ShutdownThreads();
	const axScriptFunction *GetState() const { return state; }
	const axScriptFunction *GetIdealState() const { return idealState; }
	axThread *GetScriptThread() const { return scriptThread; }

	// Animation groups.
	void SetAnimState(int channel, const char *name, int blendFrames);
	const char *GetAnimState(int channel) const;
	bool InAnimState(int channel, const char *name) const;
	// The head's, the torso's and the legs' state functions.
	void UpdateAnimState();
	// The animation of the name on the channel's animator, the prefix's
	// first; 0 when none.
	int GetAnim(int channel, const char *name);
	void SyncAnimChannels(int channel, int syncToChannel, int blendFrames);
	// The group of channel 1, 2 or 3; "Unknown anim group" otherwise.
	axAnimState &AnimStateFor(int channel);
	const char *GetAnimPrefix() const { return animPrefix.Text(); }

	// Damage and pain.
	void SetupDamageGroups();
	const char *GetDamageGroup(int location) const;
	int GetDamageForLocation(int damage, int location) const;
	void ClearPain() { painDebounceTime = 0; }
	const char *GetPainAnim() const { return painAnim.Text(); }
	bool AllowsPain() const { return allowPain; }
	int GetPainDelay() const { return painDelay; }
	int GetPainThreshold() const { return painThreshold; }

	// Head and eyes.
	void SetupHead();
	void SetupBody();
	void CopyJointsFromBodyToHead();
	void CheckBlink();
	void SetEyeHeight(float height) { eyeOffset.z = height; }
	float EyeHeight() const { return eyeOffset.z; }
	axAFAttachment *GetHead() const;
	// The head entity's animator, or the actor's own without one.
	axAnimator *GetHeadAnimator();
	bool AllowsEyeFocus() const { return allowEyeFocus; }
	int GetBlinkTime() const { return blinkTime; }
	int GetBlinkMin() const { return blinkMin; }
	int GetBlinkMax() const { return blinkMax; }
	int GetLeftEyeJoint() const { return leftEyeJoint; }
	int GetRightEyeJoint() const { return rightEyeJoint; }
	int GetSoundJoint() const { return soundJoint; }
	const axList<axCopyJoint> &GetCopyJoints() const { return copyJoints; }

	// Sight and enemies.
	void SetFOV(float fov);
	float GetFOVDot() const { return fovDot; }
	bool CheckFOV(const axVec3 &pos) const;
	bool CanSee(axEntity *ent, bool useFOV) const;
	bool PointVisible(const axVec3 &point) const;
	axVec3 GetEyePosition() const;
	axVec3 EyeOffset() const;
	bool HasEnemies() const;
	axActor *ClosestEnemyToPoint(const axVec3 &pos);
	axActor *EnemyWithMostHealth();
	// The actors whose enemy this actor is, in the order they chose it.
	axLinkList<axActor> &EnemyList() { return enemyList; }
	// Links this actor into the enemy list of its new enemy.
	axLinkList<axActor> &EnemyNode() { return enemyNode; }
	const axAngles &GetDeltaViewAngles() const { return deltaViewAngles; }
	void SetDeltaViewAngles(const axAngles &delta) { deltaViewAngles = delta; }

	// Ragdoll and walk IK.
	bool StartRagdoll();
	void StopRagdoll();
	axIK_Walk &GetWalkIK() { return walkIK; }

	// Attachments, combat model and presence.
	void Attach(axEntity *ent);
	void RemoveAttachments();
	void SetCombatModel();
	axClipModel *GetCombatModel() const { return combatModel; }
	const axList<axAttachInfo> &GetAttachments() const { return attachments; }
	void PlayFootStepSound();

	int team = 0;
	int rank = 0;
	// The direction the actor faces; its upright physics is not turned.
	axMat3 viewAxis = axMat3::identity;
	const axVec3 &GetModelOffset() const { return modelOffset; }
	bool IsFinalBoss() const { return finalBoss; }

protected:
	axLinkList<axActor> enemyNode;
	axLinkList<axActor> enemyList;
	float fovDot = 0.0f;
	axVec3 eyeOffset = axVec3(0.0f, 0.0f, 0.0f);
	axVec3 modelOffset = axVec3(0.0f, 0.0f, 0.0f);
	axAngles deltaViewAngles = axAngles(0.0f, 0.0f, 0.0f);

	int painDebounceTime = 0;
	int painDelay = 0;
	int painThreshold = 0;
	axStrList damageGroups;
	axList<float> damageScale;

	bool useCombatBBox = false;
	axEntityPtr<axAFAttachment> head;
	axList<axCopyJoint> copyJoints;

	const axScriptFunction *state = nullptr;
	const axScriptFunction *idealState = nullptr;

	int leftEyeJoint = -1;
	int rightEyeJoint = -1;
	int soundJoint = -1;

	axIK_Walk walkIK;

	axStr animPrefix;
	axStr painAnim;

	int blinkAnim = 0;
	int blinkTime = 0;
	int blinkMin = 0;
	int blinkMax = 0;

	axThread *scriptThread = nullptr;
	axStr waitState;
	axAnimState headAnim;
	axAnimState torsoAnim;
	axAnimState legsAnim;

	bool allowPain = false;
	bool allowEyeFocus = false;
	bool finalBoss = false;

	int painTime = 0;

	axList<axAttachInfo> attachments;

private:
	// The next blink at a random time between blinkMin and blinkMax ahead.
	void ScheduleBlink();
	void SpawnAttachments();
	// The type "scriptobject" names, constructed.
	void SetupScriptObjectType();
	void ReadCopyJoints(axAnimator *headAnimator);
	// Joints of the head's model: the head entity's, or the actor's own.
	int HeadJointCount() const;
	// The eye height from the eye joint's place in the head animator's idle,
	// or from the bounds; origin is what lies between the head and the body.
	void SetupEyes(axAnimator *eyeAnimator, const axVec3 &origin);
	// The animator of the channel's group: the head entity's for the head,
	// none without one.
	axAnimator *AnimatorFor(int channel);
	int FindAnimOrWarn(int channel, const char *animname);
	// The channels that follow a group's new animation, as the play events do.
	void FollowPlayed(int channel);
	// "playAnim" and "playCycle": 1 after a start, 0 for a missing animation.
	void PlayGroupAnim(int channel, const char *animname, bool cycle);

	void Event_EnableEyeFocus();
	void Event_DisableEyeFocus();
	void Event_Footstep();
	void Event_EnableWalkIK();
	void Event_DisableWalkIK();
	void Event_EnableLegIK(int num);
	void Event_DisableLegIK(int num);
	void Event_PreventPain(float duration);
	void Event_DisablePain();
	void Event_EnablePain();
	void Event_GetPainAnim();
	void Event_SetAnimPrefix(const char *prefix);
	void Event_StopAnim(int channel, int frames);
	void Event_PlayAnim(int channel, const char *animname);
	void Event_PlayCycle(int channel, const char *animname);
	void Event_IdleAnim(int channel, const char *animname);
	void Event_SetSyncedAnimWeight(int channel, int anim, float weight);
	void Event_SetBlendFrames(int channel, int blendFrames);
	void Event_GetBlendFrames(int channel);
	void Event_AnimState(int channel, const char *name, int blendFrames);
	void Event_GetAnimState(int channel);
	void Event_InAnimState(int channel, const char *name);
	void Event_FinishAction(const char *name);
	void Event_AnimDone(int channel, int blendFrames);
	void Event_OverrideAnim(int channel);
	void Event_EnableAnim(int channel, int blendFrames);
	void Event_HasAnim(int channel, const char *animname);
	void Event_CheckAnim(int channel, const char *animname);
	void Event_ChooseAnim(int channel, const char *animname);
	void Event_AnimLength(int channel, const char *animname);
	void Event_AnimDistance(int channel, const char *animname);
	void Event_HasEnemies();
	void Event_NextEnemy(axEntity *ent);
	void Event_ClosestEnemyToPoint(const axVec3 &pos);
	void Event_StopSound(int channel, int netsync);
	void Event_SetNextState(const char *name);
	void Event_SetState(const char *name);
	void Event_GetState();
	void Event_GetHead();
};

#endif
