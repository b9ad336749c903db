// axAFEntity_WithAttachedHead: a figure whose separate head model is
// spawned, bound and animated along with the body.
#include "game/GameWorld.h"
#include "game/entities/af/AFEntity.h"
#include "game/framework/SaveGame.h"

// Gives a gibbable figure a head that is an entity of its own, created by SetupHead from the spawn
// keys and reached through the head handle. Hiding, showing, overlays and combat linking are done
// on the body and then passed on to the head. The handle may be empty, with no "def_head" or once
// the head is gone, so its entity is tested before each use.
CLASS_DECLARATION(axAFEntity_Gibbable, axAFEntity_WithAttachedHead)
	EVENT(EV_Gib, axAFEntity_WithAttachedHead::Event_Gib)
	EVENT(EV_Activate, axAFEntity_WithAttachedHead::Event_Activate)
END_CLASS

axAFEntity_WithAttachedHead::~axAFEntity_WithAttachedHead() {
	axAFAttachment *attached = head.GetEntity();
	if (attached) {
		// The head outlives this destructor, as its removal is a posted event, so it must let go
		// of the body first.
		attached->ClearBody();
		attached->PostEventMS(&EV_Remove, 0);
	}
}

void axAFEntity_WithAttachedHead::Spawn() {
	SetupHead();
	// Without "articulatedFigure" the entity has no figure, and no error: it
	// keeps the physics it has.
	if (LoadAF()) {
		TakeFigurePhysics();
	}
	axAFAttachment *attached = head.GetEntity();
	if (attached) {
		axAnimator *headAnimator = attached->GetAnimator();
		const int dead = headAnimator->GetAnimByName("dead");
		// Index 0 means the head has no such animation. Otherwise its first frame is set on all
		// channels.
		if (dead) {
			headAnimator->SetFrame(ANIMCHANNEL_ALL, dead, 0, gameLocal.time, 0);
		}
	}
}

axAFAttachment *axAFEntity_WithAttachedHead::GetHead() const {
	return head.GetEntity();
}

void axAFEntity_WithAttachedHead::SetupHead() {
	const char *headModel = spawnArgs.GetString("def_head");
	if (!headModel[0]) {
		return;
	}
	const char *jointName = spawnArgs.GetString("head_joint");
	const int joint = animator.GetJointHandle(jointName);
	// The handle is tested against both ends of the range because it is used below to place and
	// bind the head.
	if (joint < 0 || joint >= animator.NumJoints()) {
		gameLocal.Error("Joint '%s' not found for 'head_joint' on '%s'", jointName, GetName());
	}
	axAFAttachment *attached = static_cast<axAFAttachment *>(gameLocal.SpawnEntityType(axAFAttachment::Type));
	if (!attached) {
		return;
	}
	axStr headName;
	axStr::Format(headName, "%s_head", GetName());
	attached->SetName(headName.Text());
	attached->SetBody(this, headModel, joint);
	attached->SetCombatModel();
	head = attached;

	axVec3 origin;
	axMat3 axis;
	animator.GetJointTransform(joint, gameLocal.time, origin, axis);
	// Takes the joint from model space to world space: with an unrotated body at (100, 0, 0), a
	// joint at (0, 0, 64) puts the head at (100, 0, 64). The joint's own axis is not used; the
	// head takes the body's.
	origin = renderEntity.origin + origin * renderEntity.axis;
	attached->SetOrigin(origin);
	attached->SetAxis(renderEntity.axis);
	attached->BindToJointHandle(this, joint, true);
}

void axAFEntity_WithAttachedHead::Think() {
	axAFEntity_Base::Think();
}

void axAFEntity_WithAttachedHead::Hide() {
	axEntity::Hide();
	if (head.GetEntity()) {
		head.GetEntity()->Hide();
	}
	UnlinkCombat();
}

void axAFEntity_WithAttachedHead::Show() {
	// Must come before LinkCombat, which returns at once while the entity is hidden.
	axEntity::Show();
	if (head.GetEntity()) {
		head.GetEntity()->Show();
	}
	LinkCombat();
}

void axAFEntity_WithAttachedHead::ProjectOverlay(const axVec3 &origin, const axVec3 &dir, float size,
	const char *material) {
	axEntity::ProjectOverlay(origin, dir, size, material);
	if (head.GetEntity()) {
		head.GetEntity()->ProjectOverlay(origin, dir, size, material);
	}
}

void axAFEntity_WithAttachedHead::LinkCombat() {
	if (IsHidden()) {
		return;
	}
	if (combatModel) {
		LinkCombatModel();
	}
	// Linked even when the body has no combat model, as the head has its own.
	if (head.GetEntity()) {
		head.GetEntity()->LinkCombat();
	}
}

void axAFEntity_WithAttachedHead::UnlinkCombat() {
	axAFEntity_Base::UnlinkCombat();
	if (head.GetEntity()) {
		head.GetEntity()->UnlinkCombat();
	}
}

void axAFEntity_WithAttachedHead::Gib(const axVec3 &dir, const char *damageDefName) {
	if (gibbed) {
		return;
	}
	axAFEntity_Gibbable::Gib(dir, damageDefName);
	if (head.GetEntity()) {
		head.GetEntity()->Hide();
	}
}

void axAFEntity_WithAttachedHead::Event_Activate(axEntity *activator) {
	(void)activator;
	// This class does not derive from axAFEntity_Generic; it borrows the static launch code, so
	// the same init_ velocity keys work here.
	axAFEntity_Generic::Activate(this);
}

void axAFEntity_WithAttachedHead::Save(axSaveGame *savefile) const {
	head.Save(savefile);
}

void axAFEntity_WithAttachedHead::Restore(axRestoreGame *savefile) {
	// Reads back the handle alone. SetupHead is not called again, so no second head is spawned.
	head.Restore(savefile);
}
