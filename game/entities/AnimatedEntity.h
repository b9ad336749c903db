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

protected:
	axAnimator animator;
};

#endif
