#ifndef VORN3_GAME_ENTITIES_ANIMATEDENTITY_H
#define VORN3_GAME_ENTITIES_ANIMATEDENTITY_H

#include "game/anim/Animator.h"
#include "game/entities/Entity.h"

extern const axEventDef EV_GetJointPos;

// An entity posed by an animator: its joints are built only when the model
// is seen, and its animations run as time passes.
class axAnimatedEntity : public axEntity {
	CLASS_PROTOTYPE(axAnimatedEntity);

public:
	axAnimatedEntity() { animator.SetEntity(this); }

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	// A model definition's mesh goes to the animator; any other name is a
	// plain model.
	void SetModel(const char *modelname) override;
	axAnimator *GetAnimator() override { return &animator; }

	// Services the animations (not while hidden) and, when the pose changed,
	// takes the new bounds and updates the model.
	void UpdateAnimation();
	// The joint's world place at the time; false for a joint the animator lacks.
	bool GetJointWorldTransform(int jointHandle, int currentTime, axVec3 &offset, axMat3 &axis);
	// The joint's model-space place in a frame of one of its anims at the
	// frame time, built apart from the animator's own pose; false for an
	// anim or joint the animator lacks.
	bool GetJointTransformForAnim(int jointHandle, int animNum, int frameTime, axVec3 &offset, axMat3 &axis) const;

protected:
	axAnimator animator;

private:
	void Event_GetJointPos(int jointnum);
};

#endif
