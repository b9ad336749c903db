#ifndef VORN3_GAME_ENTITIES_ANIMATEDENTITY_H
#define VORN3_GAME_ENTITIES_ANIMATEDENTITY_H

#include "game/anim/Animator.h"
#include "game/entities/Entity.h"

// An entity posed by an animator.
class axAnimatedEntity : public axEntity {
	CLASS_PROTOTYPE(axAnimatedEntity);

public:
	axAnimatedEntity() { animator.SetEntity(this); }

	axAnimator *GetAnimator() override { return &animator; }

	// The joint's model-space place in a frame of one of its anims at the
	// frame time, built apart from the animator's own pose; false for an
	// anim or joint the animator lacks.
	bool GetJointTransformForAnim(int jointHandle, int animNum, int frameTime, axVec3 &offset, axMat3 &axis) const;

protected:
	axAnimator animator;
};

#endif
