// axAFEntity_Gibbable: the skeleton model it shows and the gibs it throws
// when damage takes its health low enough.
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/anim/DeclModelDef.h"
#include "game/entities/af/AFEntity.h"
#include "game/entities/moveable/Item.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderWorld.h"
#include "renderer/models/Model.h"
#include "framework/services/SoundSystem.h"

// Breaks an entity into gibs, on heavy damage or on the "gib" event, and draws a skeleton with it
// until it is removed. Damage and Event_Gib both lead to Gib, which changes the figure's physics,
// has SpawnGibs throw the pieces and posts the delayed removal. The gibbed flag makes Present add
// a second render entity, whose handle the destructor frees. InitSkeletonModel has to run before
// either, from Spawn or Restore, since it sets the model and handle they read.
const axEventDef EV_Gib("gib", "s");
const axEventDef EV_Gibbed("<gibbed>", nullptr);

CLASS_DECLARATION(axAFEntity_Base, axAFEntity_Gibbable)
	EVENT(EV_Gib, axAFEntity_Gibbable::Event_Gib)
	EVENT(EV_Gibbed, axClass::Event_Remove)
END_CLASS

namespace {

// Health below this gibs an entity whose "gib" is set.
const int GIB_HEALTH = -20;
// Gib effects start at most once in this many ms, over all entities.
const int GIB_INTERVAL = 200;
const float GIB_REMOVE_DELAY = 4.0f;
const float GIB_SPEED = 75.0f;
const int CONTENTS_CORPSE = 0x400;
const int MASK_SOLID = 1;

// The gib's physics, without contents and asleep, or a solid corpse.
void SetGibPhysics(axPhysics *phys, bool nonSolid) {
	// With contents and clip mask 0 nothing would stop the piece, so it is also put to rest rather
	// than left to fall.
	if (nonSolid) {
		phys->SetContents(0);
		phys->SetClipMask(0);
		phys->UnlinkClip();
		phys->PutToRest();
	} else {
		phys->SetContents(CONTENTS_CORPSE);
		phys->SetClipMask(MASK_SOLID);
	}
}

const axDict *FindDamageDef(const char *damageDefName) {
	const axDict *damageDef = gameLocal.FindEntityDefDict(damageDefName);
	if (!damageDef) {
		gameLocal.Error("Unknown damageDef '%s'", damageDefName);
	}
	return damageDef;
}

}  // namespace

axAFEntity_Gibbable::~axAFEntity_Gibbable() {
	// A handle of -1 means no skeleton was ever added, so there is nothing to free.
	if (skeletonModelDefHandle != -1 && gameLocal.gameRenderWorld) {
		gameLocal.gameRenderWorld->FreeEntityDef(skeletonModelDefHandle);
		skeletonModelDefHandle = -1;
	}
}

void axAFEntity_Gibbable::Spawn() {
	InitSkeletonModel();
	gibbed = false;
}

void axAFEntity_Gibbable::InitSkeletonModel() {
	skeletonModel = nullptr;
	skeletonModelDefHandle = -1;
	const char *modelName = spawnArgs.GetString("model_gib");
	if (!modelName[0]) {
		return;
	}
	const axDeclModelDef *modelDef =
		static_cast<const axDeclModelDef *>(declManager->FindType(DECL_MODELDEF, modelName, false));
	// A name that has no model declaration is looked up as a render model instead.
	skeletonModel = modelDef ? modelDef->ModelHandle() : renderModelManager->FindModel(modelName);
	// Present draws the skeleton from a copy of renderEntity with just the model swapped, so both
	// models must have the same number of joints.
	if (skeletonModel && renderEntity.hModel && skeletonModel->NumJoints() != renderEntity.hModel->NumJoints()) {
		gameLocal.Error("gib model '%s' has different number of joints than model '%s'", skeletonModel->Name(),
			renderEntity.hModel->Name());
	}
}

void axAFEntity_Gibbable::Present() {
	if (!gameLocal.isNewFrame || !(thinkFlags & THINK_VISUALS)) {
		return;
	}
	if (gibbed && !IsHidden() && skeletonModel && gameLocal.gameRenderWorld) {
		// Working on a copy leaves renderEntity with the body's own model for the base Present
		// below. The first gibbed frame adds the skeleton, later ones update it.
		renderEntity_t skeleton = renderEntity;
		skeleton.hModel = skeletonModel;
		if (skeletonModelDefHandle == -1) {
			skeletonModelDefHandle = gameLocal.gameRenderWorld->AddEntityDef(&skeleton);
		} else {
			gameLocal.gameRenderWorld->UpdateEntityDef(skeletonModelDefHandle, &skeleton);
		}
	}
	axAFEntity_Base::Present();
}

void axAFEntity_Gibbable::Damage(axEntity *inflictor, axEntity *attacker, const axVec3 &dir,
	const char *damageDefName, float damageScale, int location) {
	if (!flags.takedamage) {
		return;
	}
	axAFEntity_Base::Damage(inflictor, attacker, dir, damageDefName, damageScale, location);
	// Health is read after the base has handled the hit. The limit is strict: at -20 the body
	// stays whole, at -21 it is gibbed.
	if (health < GIB_HEALTH && spawnArgs.GetBool("gib")) {
		Gib(dir, damageDefName);
	}
}

void axAFEntity_Gibbable::SpawnGibs(const axVec3 &dir, const char *damageDefName) {
	const axDict *damageDef = FindDamageDef(damageDefName);
	const bool nonSolid = damageDef->GetBool("gibNonSolid");
	axList<axEntity *> list;
	DropAFs(this, "gib", &list);
	axMoveableItem::DropItems(this, "gib", &list);
	const axVec3 entityCenter = GetPhysics()->GetAbsBounds(-1).GetCenter();
	for (int i = 0; i < list.Num(); i++) {
		axEntity *gib = list[i];
		axPhysics *phys = gib->GetPhysics();
		SetGibPhysics(phys, nonSolid);
		if (!nonSolid) {
			// Pieces fly outward from the entity's centre, with odd ones pushed along dir and even
			// ones against it. For dir (0, 0, 1) and a piece lying along x, an odd index gives (1,
			// 0, 1) * 75 = (75, 0, 75) and an even one (75, 0, -75).
			axVec3 velocity = phys->GetAbsBounds(-1).GetCenter() - entityCenter;
			velocity.Normalize();
			velocity += (i & 1) ? dir : -dir;
			phys->SetLinearVelocity(velocity * GIB_SPEED);
		}
		gib->GetRenderEntity()->noShadow = true;
		gib->GetRenderEntity()->shaderParms[SHADERPARM_TIME_OF_DEATH] = gameLocal.time * 0.001f;
		gib->PostEventSec(&EV_Remove, GIB_REMOVE_DELAY);
	}
}

void axAFEntity_Gibbable::Gib(const axVec3 &dir, const char *damageDefName) {
	if (gibbed) {
		return;
	}
	const axDict *damageDef = FindDamageDef(damageDefName);
	// The entity's own figure follows the same gibNonSolid choice as the pieces, even when blood
	// effects are off.
	SetGibPhysics(af.GetPhysics(), damageDef->GetBool("gibNonSolid"));
	UnlinkCombat();
	if (g_bloodEffects.GetBool()) {
		// The time is shared through gameLocal: a burst at 1000 ms sets it to 1200, so another
		// entity throws no pieces at 1200 but does at 1201.
		if (gameLocal.time > gameLocal.nextGibTime) {
			gameLocal.nextGibTime = gameLocal.time + GIB_INTERVAL;
			SpawnGibs(dir, damageDefName);
			renderEntity.noShadow = true;
			renderEntity.shaderParms[SHADERPARM_TIME_OF_DEATH] = gameLocal.time * 0.001f;
			StartSound("snd_gibbed", SCHANNEL_ANY, 0, false, nullptr);
			gibbed = true;
		}
	} else {
		// Without blood effects there are no pieces and no sound, but the flag still lets Present
		// draw the skeleton and makes later calls return early.
		gibbed = true;
	}
	PostEventSec(&EV_Gibbed, GIB_REMOVE_DELAY);
}

void axAFEntity_Gibbable::Event_Gib(const char *damageDefName) {
	// The event brings no direction, so straight up stands in for it.
	Gib(axVec3(0.0f, 0.0f, 1.0f), damageDefName);
}

void axAFEntity_Gibbable::Save(axSaveGame *savefile) const {
	savefile->WriteBool(gibbed);
	// Just the presence of a combat model is written; Restore builds the model anew. Both values
	// must be read in this order.
	savefile->WriteBool(combatModel != nullptr);
}

void axAFEntity_Gibbable::Restore(axRestoreGame *savefile) {
	bool hasCombatModel;
	savefile->ReadBool(gibbed);
	savefile->ReadBool(hasCombatModel);
	// The skeleton is not saved: its model is found again from the spawn keys, and the handle goes
	// back to -1 so that Present adds a new one.
	InitSkeletonModel();
	if (hasCombatModel) {
		SetCombatModel();
		LinkCombat();
	}
}
