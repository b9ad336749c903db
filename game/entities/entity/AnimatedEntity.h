// axAnimatedEntity, the base of every entity whose model an animator poses.
#ifndef VORN3_GAME_ENTITIES_ENTITY_ANIMATEDENTITY_H
#define VORN3_GAME_ENTITIES_ENTITY_ANIMATEDENTITY_H

#include "game/anim/Animator.h"
#include "game/entities/entity/Entity.h"
#include "renderer/material/Material.h"

class axDeclEntityDef;
class axDeclParticle;

extern const axEventDef EV_GetJointPos;

// An entity posed by an animator: its joints are built only when the model
// is seen, and its animations run as time passes.
class axAnimatedEntity : public axEntity {
	CLASS_PROTOTYPE(axAnimatedEntity);

public:
	axAnimatedEntity() { animator.SetEntity(this); }
	~axAnimatedEntity() override;

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	// A model definition's mesh goes to the animator; any other name is a
	// plain model.
	void SetModel(const char *modelname) override;
	axAnimator *GetAnimator() override { return &animator; }
	// The animation channels the entity's animator plays on.
	virtual int GetAnimChannelCount() const { return 1; }

	// Services the animations (not while hidden) and, when the pose changed,
	// takes the new bounds and updates the model.
	void UpdateAnimation();
	// The joint's world place at the time; false for a joint the animator lacks.
	bool GetJointWorldTransform(int jointHandle, int currentTime, axVec3 &offset, axMat3 &axis);
	// The joint's model-space place in a frame of one of its anims at the
	// frame time, built apart from the animator's own pose; false for an
	// anim or joint the animator lacks.
	bool GetJointTransformForAnim(int jointHandle, int animNum, int frameTime, axVec3 &offset, axMat3 &axis) const;

	// Wounds on joints: hits on a joint (a negative clip-model identifier)
	// splat the world, decal the model and may smoke from the joint.
	void AddDamageEffect(const axTraceResult &collision, const axVec3 &velocity, const char *damageDefName) override;
	void AddLocalDamageEffect(int jointNum, const axVec3 &localOrigin, const axVec3 &localNormal,
		const axVec3 &localDir, const axDeclEntityDef *def, const axMaterial *collisionMaterial);
	// Emits the joints' smoke; drops the smoke that ended.
	void UpdateDamageEffects();
	// The surface type of a hit material without one.
	virtual int GetDefaultSurfaceType() const { return SURFTYPE_METAL; }
	bool ClientReceiveEvent(int event, int time, const axBitMsg &msg) override;
	enum { EVENT_ADD_DAMAGE_EFFECT = axEntity::EVENT_MAXEVENTS, EVENT_MAXEVENTS };

	// Smoke following a joint, newest first.
	struct damageEffect_t {
		int jointNum;
		axVec3 localOrigin;
		axVec3 localNormal;
		// Game ms; 0 once the smoke has ended.
		int time;
		const axDeclParticle *type;
		damageEffect_t *next;
	};
	const damageEffect_t *DamageEffects() const { return damageEffects; }

protected:
	axAnimator animator;
	damageEffect_t *damageEffects = nullptr;

private:
	// The joint's world transform now; false, with the game warning, for a
	// joint the model lacks.
	bool JointWorldTransformOrWarn(int jointnum, axVec3 &offset, axMat3 &axis);

	void Event_GetJointHandle(const char *jointname);
	void Event_ClearAllJoints();
	void Event_ClearJoint(int jointnum);
	void Event_SetJointPos(int jointnum, int transformType, const axVec3 &pos);
	// An axis of the angles laid on the joint as the transform kind says.
	void Event_SetJointAngle(int jointnum, int transformType, const axVec3 &angles);
	void Event_GetJointPos(int jointnum);
	// The joint's world axis as (pitch, yaw, roll).
	void Event_GetJointAngle(int jointnum);
};

#endif
