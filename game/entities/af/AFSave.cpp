// Saving and restoring a figure, and the body-state string that a map may
// give a figure to start from.
#include <cstdio>

#include "game/GameWorld.h"
#include "game/anim/Animator.h"
#include "game/entities/af/AF.h"
#include "game/entities/af/AFEntity.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/SaveGame.h"
#include "game/framework/SaveVersion.h"

namespace {

// Shared by SaveState and LoadState, which must agree on it; the trailing space separates it from
// the body's name.
const char BODY_PREFIX[] = "body ";

}  // namespace

// Each body reached through jointMods gets one key, with its world origin and angles as six
// numbers. A body listed twice just sets the same key again.
void axAF::SaveState(axDict &args) const {
	for (const afJointConversion_t &conv : jointMods) {
		const axAFBody *body = physicsObj.GetBody(conv.bodyId);
		axStr key = BODY_PREFIX;
		key += body->GetName();
		axStr value = body->current->origin.ToString(8);
		value += " ";
		value += body->current->axis.ToAngles().ToString(8);
		args.Set(key.Text(), value.Text());
	}
}

void axAF::LoadState(const axDict &args) {
	for (const axKeyValue *kv = args.MatchPrefix(BODY_PREFIX); kv; kv = args.MatchPrefix(BODY_PREFIX, kv)) {
		axStr bodyName = kv->GetKey();
		bodyName.StripLeadingText(BODY_PREFIX);
		bodyName.StripTrailingText(BODY_PREFIX);
		axAFBody *body = physicsObj.GetBody(bodyName.Text());
		if (!body) {
			gameLocal.Warning("Unknown body part %s in articulated figure %s", bodyName.Text(), name.Text());
			continue;
		}
		// Components the value lacks are 0.
		axVec3 origin(0.0f, 0.0f, 0.0f);
		axAngles angles(0.0f, 0.0f, 0.0f);
		std::sscanf(kv->GetValue().Text(), "%f %f %f %f %f %f", &origin.x, &origin.y, &origin.z, &angles.pitch,
			&angles.yaw, &angles.roll);
		body->current->origin = origin;
		body->current->axis = angles.ToMat3();
	}
	// The loop writes straight into the body states, so the clip models are brought up to date
	// once at the end.
	physicsObj.UpdateClipModels();
}

// Restore reads these fields in exactly this order, so a change here needs the same change there.
void axAF::Save(axSaveGame *savefile) const {
	savefile->WriteObject(self);
	savefile->WriteString(name.Text());
	savefile->WriteBool(hasBindConstraints);
	savefile->WriteVec3(baseOrigin);
	savefile->WriteMat3(baseAxis);
	savefile->WriteInt(poseTime);
	savefile->WriteInt(restStartTime);
	savefile->WriteBool(isLoaded);
	savefile->WriteBool(isActive);
	savefile->WriteStaticObject(physicsObj);
}

void axAF::Restore(axRestoreGame *savefile) {
	axClass *owner = nullptr;
	savefile->ReadObject(owner);
	// Valid because Save writes self, an entity, in this slot.
	self = static_cast<axEntity *>(owner);
	savefile->ReadString(name);
	savefile->ReadBool(hasBindConstraints);
	savefile->ReadVec3(baseOrigin);
	savefile->ReadMat3(baseAxis);
	savefile->ReadInt(poseTime);
	savefile->ReadInt(restStartTime);
	savefile->ReadBool(isLoaded);
	savefile->ReadBool(isActive);
	animator = nullptr;
	modifiedAnim = 0;
	if (self) {
		animator = self->GetAnimator();
		// The figure is rebuilt from its name, and its extra constraints added, before the physics
		// state is read, so that the saved state lands on the complete set of bodies and
		// constraints and replaces the placement made by loading.
		Load(self, name.Text());
		if (hasBindConstraints) {
			AddBindConstraints();
		}
		if (self->IsType(axAFEntity_Base::Type)) {
			static_cast<axAFEntity_Base *>(self)->AddFigureConstraints();
		}
	}
	// Read even without an owner, because Save always writes it and the reads that follow depend
	// on the position in the file.
	savefile->ReadStaticObject(physicsObj);
	if (self && animator) {
		// Repeats the takeover done by Start but does not call Activate, so the activity state
		// just read from the save is kept.
		if (isActive) {
			animator->ClearAllAnims(gameLocal.time, 0);
			animator->ClearAllJoints();
			self->SetPhysicsPointer(&physicsObj);
			// Older saves do not say which bodies collide.
			if (!SaveHasVersion(*savefile, SAVEGAME_VERSION_FIGURE_STEP)) {
				physicsObj.EnableClip();
			}
		}
		UpdateAnimation();
	}
}
