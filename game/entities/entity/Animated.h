// axAnimated, a model placed for scripted scenes, with the volley of
// missiles it may launch from its joints.
#ifndef VORN3_GAME_ENTITIES_ENTITY_ANIMATED_H
#define VORN3_GAME_ENTITIES_ENTITY_ANIMATED_H

#include "game/entities/af/AFEntity.h"

extern const axEventDef EV_StartRagdoll;
extern const axEventDef EV_LaunchMissiles;
// The volley's next shot: launch joint, target joint, shots left, frame delay.
extern const axEventDef EV_LaunchMissilesUpdate;

// A model placed in a level for scripted scenes: one animation, or a
// numbered sequence of them played one per activation, that may loop,
// advance by itself, remove the entity at its end and trigger the targets
// as each ends. It may fall as a ragdoll, take damage, sound from a joint
// and fire volleys of projectiles from one joint at another.
class axAnimated : public axAFEntity_Gibbable {
	CLASS_PROTOTYPE(axAnimated);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	bool GetPhysicsToSoundTransform(axVec3 &origin, axMat3 &axis) override;
	// Loads the figure "ragdoll" names; false without one.
	bool LoadAF() override;
	// False without a loaded figure; true once it falls.
	bool StartRagdoll();
	// Starts the next numbered animation, or ends the sequence after the last.
	void PlayNextAnim();

	int NumAnims() const { return numAnims; }
	int CurrentAnimIndex() const { return currentAnimIndex; }
	int CurrentAnim() const { return anim; }
	int BlendFrames() const { return blendFrames; }
	int SoundJoint() const { return soundJoint; }
	bool IsActivated() const { return activated; }
	axEntity *GetActivator() const { return activator.GetEntity(); }

private:
	int numAnims = 0;
	int currentAnimIndex = 0;
	int anim = 0;
	int blendFrames = 0;
	int soundJoint = -1;
	axEntityPtr<axEntity> activator;
	bool activated = false;

	// The animation of the name; a game error when the model lacks it.
	int FindAnim(const char *name) const;
	// Cycles the animation on channel 0 with the blend, its loop count the
	// cycle count, and posts its end under the index when it ends at all.
	void CycleWithEnd(int cycles, int index);
	// Re-poses the entity at the game time after a new animation.
	void RefreshPose();
	void DebugAnim(const char *what) const;
	axVec3 JointWorldPoint(int joint);

	void Event_Activate(axEntity *activatedBy);
	void Event_Start();
	void Event_StartRagdoll();
	void Event_AnimDone(int animIndex);
	void Event_Footstep();
	void Event_LaunchMissiles(const char *projectileName, const char *sound, const char *launchJoint,
		const char *targetJoint, int numShots, float frameDelay);
	void Event_LaunchMissilesUpdate(int launchJoint, int targetJoint, int numShots, int frameDelay);
};

#endif
