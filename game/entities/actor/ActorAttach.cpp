// Models an actor carries on its joints: attaching, removing, hiding and
// showing them with the actor, and its combat model.
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/actor/Actor.h"
#include "game/entities/Light.h"
#include "renderer/material/Material.h"
#include "sound/SoundShader.h"

// Places an entity at the joint named in its spawn arguments and binds it there. The joint must
// exist on the actor's model, or an error is raised.
void axActor::Attach(axEntity *ent) {
	axAttachInfo &attach = attachments[attachments.Append(axAttachInfo{})];
	const char *jointName = ent->spawnArgs.GetString("joint");
	const int joint = animator.GetJointHandle(jointName);
	if (joint < 0) {
		gameLocal.Error("Joint '%s' not found for attaching '%s' on '%s'", jointName, ent->GetClassname(), GetName());
	}
	const axAngles angleOffset = ent->spawnArgs.GetAngles("angles", "0 0 0");
	const axVec3 originOffset = ent->spawnArgs.GetVector("origin", "0 0 0");
	// Remembers which animation channel drives the joint.
	attach.channel = animator.GetChannelForJoint(joint);
	axVec3 origin;
	axMat3 axis;
	GetJointWorldTransform(joint, gameLocal.time, origin, axis);
	attach.ent = ent;
	// The offset turns with the actor, not with the joint.
	ent->SetOrigin(origin + originOffset * renderEntity.axis);
	// The entity's own angles are applied first and the joint's rotation second, so the "angles"
	// offset is relative to the joint.
	ent->SetAxis(angleOffset.ToMat3() * axis);
	// Bound only after it has been moved, so the bind starts from the final position and rotation.
	ent->BindToJointHandle(this, joint, true);
	ent->cinematic = cinematic;
}

// Takes away only attachments whose "remove" argument is set; the others stay. Removal is posted
// as an event, so nothing is deleted while the list is being walked.
void axActor::RemoveAttachments() {
	for (const axAttachInfo &attach : attachments) {
		axEntity *ent = attach.ent.GetEntity();
		if (ent && ent->spawnArgs.GetBool("remove")) {
			ent->PostEventMS(&EV_Remove, 0);
		}
	}
}

void axActor::SetCombatModel() {
	if (useCombatBBox) {
		return;
	}
	SetRenderClipModel(combatModel, modelDefHandle);
	if (axAFAttachment *headEnt = head.GetEntity()) {
		headEnt->SetCombatModel();
	}
}

// A hidden actor must not be linked, so Show has to unhide it before calling this.
void axActor::LinkCombat() {
	if (IsHidden() || useCombatBBox) {
		return;
	}
	if (combatModel) {
		LinkCombatModel();
	}
	if (axAFAttachment *headEnt = head.GetEntity()) {
		headEnt->LinkCombat();
	}
}

// Unlike LinkCombat, this tests neither hiding nor useCombatBBox, so it also works from Hide,
// where the actor is already hidden.
void axActor::UnlinkCombat() {
	if (combatModel) {
		combatModel->Unlink();
	}
	if (axAFAttachment *headEnt = head.GetEntity()) {
		headEnt->UnlinkCombat();
	}
}

void axActor::Hide() {
	axEntity::Hide();
	if (axAFAttachment *headEnt = head.GetEntity()) {
		headEnt->Hide();
	}
	for (axEntity *ent = GetTeamChain(), *next; ent; ent = next) {
		// The next link is read before the entity is touched, so the walk doesn't depend on what
		// the calls below do to the chain.
		next = ent->GetTeamChain();
		// The chain can also hold entities bound to other members of the team; only those bound
		// directly to the actor are hidden with it.
		if (ent->GetBindMaster() == this) {
			ent->Hide();
			if (ent->IsType(axLight::Type)) {
				static_cast<axLight *>(ent)->Off();
			}
		}
	}
	UnlinkCombat();
}

void axActor::Show() {
	axEntity::Show();
	if (axAFAttachment *headEnt = head.GetEntity()) {
		headEnt->Show();
	}
	for (axEntity *ent = GetTeamChain(), *next; ent; ent = next) {
		next = ent->GetTeamChain();
		if (ent->GetBindMaster() == this) {
			ent->Show();
			// Each directly bound light is switched on here, even one that was off before the
			// actor was hidden.
			if (ent->IsType(axLight::Type)) {
				static_cast<axLight *>(ent)->On();
			}
		}
	}
	// Comes last because LinkCombat returns at once while the actor still counts as hidden.
	LinkCombat();
}

void axActor::ProjectOverlay(const axVec3 &origin, const axVec3 &dir, float size, const char *material) {
	axEntity::ProjectOverlay(origin, dir, size, material);
	for (axEntity *ent = GetTeamChain(), *next; ent; ent = next) {
		next = ent->GetTeamChain();
		// Marks go on to directly bound entities that can take damage and have "bleed" set.
		if (ent->GetBindMaster() == this && ent->flags.takedamage && ent->spawnArgs.GetBool("bleed")) {
			ent->ProjectOverlay(origin, dir, size, material);
		}
	}
}

void axActor::Teleport(const axVec3 &origin, const axAngles &angles, axEntity *destination) {
	(void)destination;
	// Raised by a quarter unit above the target, and any speed from before the move is dropped.
	GetPhysics()->SetOrigin(origin + axVec3(0.0f, 0.0f, 0.25f));
	GetPhysics()->SetLinearVelocity(axVec3(0.0f, 0.0f, 0.0f));
	viewAxis = angles.ToMat3();
	UpdateVisuals();
	// A hidden actor clears nobody out of the spot it arrives at.
	if (!IsHidden()) {
		gameLocal.KillBox(this);
	}
}

// Needs ground contact, as contact 0 is read below. The sound for the surface type is tried first,
// then "snd_footstep"; if both are empty, the step is silent.
void axActor::PlayFootStepSound() {
	if (!GetPhysics()->HasGroundContacts()) {
		return;
	}
	const char *sound = "";
	if (const axMaterial *material = GetPhysics()->GetContact(0).material) {
		sound = spawnArgs.GetString(
			axStr::FormatRotating("snd_footstep_%s", surfaceTypeNames[material->GetSurfaceType() & SURF_TYPE_MASK]));
	}
	if (!sound[0]) {
		sound = spawnArgs.GetString("snd_footstep");
	}
	if (sound[0]) {
		StartSoundShader(declManager->FindSound(sound), SND_CHANNEL_BODY, 0, false, nullptr);
	}
}

void axActor::Event_Footstep() {
	PlayFootStepSound();
}

void axActor::Event_StopSound(int channel, int netsync) {
	// The voice may be playing on the head entity, so it is stopped there as well as on the body.
	if (channel == SND_CHANNEL_VOICE) {
		if (axAFAttachment *headEnt = head.GetEntity()) {
			headEnt->StopSound(channel, netsync != 0);
		}
	}
	StopSound(channel, netsync != 0);
}
