// axAFAttachment: a model bound to a figure's body, passing its damage and
// wounds on to the body it sits on.
#include "game/GameWorld.h"
#include "game/entities/af/AFEntity.h"
#include "game/framework/SaveGame.h"
#include "framework/services/SoundSystem.h"

// Forwards what happens to an attached model to the entity that carries it. SetBody stores that
// entity and a joint; from then on damage, wounds, impulses, forces and impact queries go to it
// under that joint. Without a body, damage and wounds are dropped and the rest falls back to the
// base class. SetCombatModel makes the clip model for hits, which Show links and Hide unlinks.
CLASS_DECLARATION(axAnimatedEntity, axAFAttachment)
END_CLASS

namespace {

// The clip-model identifier that stands for a joint.
int JointClipId(int joint) {
	// Joint 0 gives -1 and joint 5 gives -6, so a joint's identifier is below zero and cannot be
	// mistaken for a body id counted from 0.
	return -1 - joint;
}

}  // namespace

axAFAttachment::~axAFAttachment() {
	StopSound(SCHANNEL_ANY, false);
	delete combatModel;
	combatModel = nullptr;
}

void axAFAttachment::Spawn() {
	idleAnim = animator.GetAnimByName("idle");
}

void axAFAttachment::SetBody(axEntity *bodyEnt, const char *headModel, int joint) {
	body = bodyEnt;
	attachJoint = joint;
	SetModel(headModel);
	// The combat model is not made here: SetCombatModel is a separate call, and until it has run
	// LinkCombat does nothing.
	flags.takedamage = true;
	spawnArgs.SetBool("bleed", bodyEnt->spawnArgs.GetInt("bleed") != 0);
}

void axAFAttachment::ClearBody() {
	body = nullptr;
	attachJoint = -1;
	Hide();
}

void axAFAttachment::SetCombatModel() {
	// An existing clip model is reloaded and not replaced, so the pointer stays the same when the
	// render model changes.
	SetRenderClipModel(combatModel, modelDefHandle);
	combatModel->SetOwner(body.GetEntity());
}

void axAFAttachment::LinkCombat() {
	if (IsHidden() || !combatModel) {
		return;
	}
	combatModel->Link(gameLocal.clip, this, 0, renderEntity.origin, renderEntity.axis, modelDefHandle);
}

void axAFAttachment::UnlinkCombat() {
	if (combatModel) {
		combatModel->Unlink();
	}
}

void axAFAttachment::Hide() {
	axEntity::Hide();
	UnlinkCombat();
}

void axAFAttachment::Show() {
	axEntity::Show();
	LinkCombat();
}

void axAFAttachment::PlayIdleAnim(int blendTime) {
	const axAnimBlend *current = animator.CurrentAnim(ANIMCHANNEL_ALL);
	// Index 0 counts as no idle animation. An idle that is already current is left running, so
	// repeated calls do not restart it.
	if (idleAnim && (!current || idleAnim != current->AnimNum())) {
		animator.CycleAnim(ANIMCHANNEL_ALL, idleAnim, gameLocal.time, blendTime);
	}
}

void axAFAttachment::Think() {
	axAnimatedEntity::Think();
}

void axAFAttachment::Damage(axEntity *inflictor, axEntity *attacker, const axVec3 &dir, const char *damageDefName,
	float damageScale, int location) {
	(void)location;
	axEntity *owner = body.GetEntity();
	if (owner) {
		// The location passed in is replaced by the attach joint, so the body sees a hit on its
		// own joint.
		owner->Damage(inflictor, attacker, dir, damageDefName, damageScale, attachJoint);
	}
}

void axAFAttachment::AddDamageEffect(const axTraceResult &collision, const axVec3 &velocity,
	const char *damageDefName) {
	axEntity *owner = body.GetEntity();
	if (!owner) {
		return;
	}
	// The wound goes onto the body, on the joint the attachment sits on.
	axTraceResult onBody = collision;
	onBody.c.clipIdentifier = JointClipId(attachJoint);
	owner->AddDamageEffect(onBody, velocity, damageDefName);
}

axImpactInfo axAFAttachment::GetImpactInfo(axEntity *ent, int id, const axVec3 &point) {
	axEntity *owner = body.GetEntity();
	if (owner) {
		// The id belongs to the attachment's own clip model and means nothing to the body, so the
		// joint's identifier goes in its place.
		return owner->GetImpactInfo(ent, JointClipId(attachJoint), point);
	}
	return axAnimatedEntity::GetImpactInfo(ent, id, point);
}

void axAFAttachment::ApplyImpulse(axEntity *ent, int id, const axVec3 &point, const axVec3 &impulse) {
	axEntity *owner = body.GetEntity();
	if (owner) {
		owner->ApplyImpulse(ent, JointClipId(attachJoint), point, impulse);
	} else {
		axAnimatedEntity::ApplyImpulse(ent, id, point, impulse);
	}
}

void axAFAttachment::AddForce(axEntity *ent, int id, const axVec3 &point, const axVec3 &force) {
	axEntity *owner = body.GetEntity();
	if (owner) {
		owner->AddForce(ent, JointClipId(attachJoint), point, force);
	} else {
		axAnimatedEntity::AddForce(ent, id, point, force);
	}
}

void axAFAttachment::Save(axSaveGame *savefile) const {
	savefile->WriteObject(body.GetEntity());
	savefile->WriteInt(idleAnim);
	savefile->WriteJoint(attachJoint);
}

void axAFAttachment::Restore(axRestoreGame *savefile) {
	axClass *owner = nullptr;
	savefile->ReadObject(owner);
	axEntity *bodyEnt = static_cast<axEntity *>(owner);
	body = bodyEnt;
	savefile->ReadInt(idleAnim);
	savefile->ReadJoint(attachJoint);
	axAnimator *bodyAnimator = bodyEnt ? bodyEnt->GetAnimator() : nullptr;
	// A joint of -1 is valid and means not attached. The upper bound is checked only when the body
	// has an animator to count joints with.
	if (attachJoint < -1 || (bodyAnimator && attachJoint >= bodyAnimator->NumJoints())) {
		savefile->Error("axAFAttachment::Restore: attach joint %d outside the body's model", attachJoint);
	}
	SetCombatModel();
	// The body is not in the entity table yet while the save is read.
	combatModel->SetOwner(bodyEnt);
	LinkCombat();
}
