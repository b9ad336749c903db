// Items on rigid bodies, and the drops of monsters, figures and weapons.
#include <cstdio>
#include <cstring>

#include "collision/CollisionModelManager.h"
#include "framework/decl/DeclManager.h"
#include "framework/decl/DeclParticle.h"
#include "game/GameWorld.h"
#include "game/SmokeParticles.h"
#include "game/anim/Animator.h"
#include "game/entities/af/AFEntity.h"
#include "game/entities/moveable/Item.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "lib/core/BitMsgDelta.h"
#include "lib/geometry/TraceModel.h"

// Runs items as rigid bodies and spawns the drops that an entity's spawn arguments list. Spawn
// builds two collision shapes, a trigger box for touch and the solid body that physicsObj
// simulates, and Think moves the first after the second while physics runs. The smoke trail has a
// think flag of its own, so it can end while the item still moves. DropItems works out a place for
// each matching key and hands it to DropItem, which spawns the entity and schedules its removal.
CLASS_DECLARATION(axItem, axMoveableItem)
	EVENT(EV_DropToFloor, axMoveableItem::Event_DropToFloor)
	EVENT(EV_Gib, axMoveableItem::Event_Gib)
END_CLASS

namespace {

// Drops lie this long when their owner gives no time of its own.
constexpr int DEFAULT_DROP_REMOVE_MSEC = 300000;

float Clamped(float value, float low, float high) {
	return value < low ? low : (value > high ? high : value);
}

// The length is tested first, so a text shorter than the suffix is simply no match.
bool EndsWithNoCase(const axStr &text, const char *suffix) {
	const int length = static_cast<int>(std::strlen(suffix));
	return text.Length() >= length && text.Right(length).CompareNoCase(suffix) == 0;
}

}

axMoveableItem::axMoveableItem() = default;

axMoveableItem::~axMoveableItem() {
	delete trigger;
	trigger = nullptr;
	// The embedded body goes before the entity lets go of it.
	SetPhysics(nullptr);
}

void axMoveableItem::Spawn() {
	// This is half an edge: the default 16 gives a box 32 units long on each side.
	const float triggerSize = spawnArgs.GetFloat("triggersize", "16.0");
	axTraceModel box;
	box.SetupBox(axBounds(axVec3(-triggerSize, -triggerSize, -triggerSize),
		axVec3(triggerSize, triggerSize, triggerSize)));
	trigger = new axClipModel(box);
	trigger->Link(gameLocal.clip, this, 0, GetPhysics()->GetOrigin(), GetPhysics()->GetAxis());
	trigger->SetContents(CONTENTS_TRIGGER);

	// A "clipmodel" key wins; without one the visible model's name supplies the collision shape
	// too.
	axStr clipModelName = spawnArgs.GetString("clipmodel");
	if (clipModelName.Length() == 0) {
		clipModelName = spawnArgs.GetString("model");
	}
	axTraceModel trm;
	if (!collisionModelManager->TrmFromModel(clipModelName.Text(), trm)) {
		gameLocal.Error("axMoveableItem '%s': cannot load collision model %s", GetName(), clipModelName.Text());
	}
	if (spawnArgs.GetBool("clipshrink")) {
		trm.Shrink(0.25f);
	}
	// Density is held above zero because the body's mass derives from it; a key of 0 becomes
	// 0.001.
	const float density = Clamped(spawnArgs.GetFloat("density", "0.5"), 0.001f, 1000.0f);
	const float friction = Clamped(spawnArgs.GetFloat("friction", "0.05"), 0.0f, 1.0f);
	const float bouncyness = Clamped(spawnArgs.GetFloat("bouncyness", "0.6"), 0.0f, 1.0f);

	physicsObj.SetSelf(this);
	physicsObj.SetClipModel(new axClipModel(trm), 0, true, density);
	// Origin and axis come from the physics still in use, so they must be copied before SetPhysics
	// makes physicsObj the current one.
	physicsObj.SetOrigin(GetPhysics()->GetOrigin());
	physicsObj.SetAxis(GetPhysics()->GetAxis());
	physicsObj.SetBouncyness(bouncyness);
	physicsObj.SetFriction(0.6f, 0.6f, friction);
	physicsObj.SetGravity(gameLocal.GetGravity());
	physicsObj.SetContents(CONTENTS_RENDERMODEL);
	physicsObj.SetClipMask(CONTENTS_SOLID | CONTENTS_MOVEABLECLIP);
	SetPhysics(&physicsObj);

	smoke = nullptr;
	smokeTime = 0;
	const char *smokeName = spawnArgs.GetString("smoke_trail");
	if (smokeName[0]) {
		smoke = static_cast<const axDeclParticle *>(declManager->FindType(DECL_PARTICLE, smokeName));
		smokeTime = gameLocal.time;
		BecomeActive(THINK_PARTICLES);
	}
}

void axMoveableItem::Think() {
	RunPhysics();
	if (thinkFlags & THINK_PHYSICS) {
		// The box follows the body's place, never its tumbling.
		trigger->Link(gameLocal.clip, this, 0, GetPhysics()->GetOrigin(), axMat3::identity);
	}
	if (thinkFlags & THINK_PARTICLES) {
		// A false result ends the trail: the flag goes off and later frames skip this block.
		if (!gameLocal.smokeParticles->EmitSmoke(smoke, smokeTime, gameLocal.random.CRandomFloat(),
				GetPhysics()->GetOrigin(), GetPhysics()->GetAxis())) {
			smokeTime = 0;
			BecomeInactive(THINK_PARTICLES);
		}
	}
	Present();
}

bool axMoveableItem::Pickup(axPlayer *player) {
	// The base class decides whether the player takes the item; a refused item keeps its trigger
	// contents and can be tried again.
	if (!axItem::Pickup(player)) {
		return false;
	}
	trigger->SetContents(0);
	return true;
}

void axMoveableItem::Event_DropToFloor() {
	// The body falls by itself.
}

void axMoveableItem::Event_Gib(const char *) {
	const char *smokeName = spawnArgs.GetString("smoke_gib");
	if (smokeName[0]) {
		const axDeclParticle *gibSmoke =
			static_cast<const axDeclParticle *>(declManager->FindType(DECL_PARTICLE, smokeName));
		gameLocal.smokeParticles->EmitSmoke(
			gibSmoke, gameLocal.time, gameLocal.random.CRandomFloat(), renderEntity.origin, renderEntity.axis);
	}
	// Removal is posted, not done here, so the entity outlives the event still running on it.
	PostEventMS(&EV_Remove, 0);
}

void axMoveableItem::WriteToSnapshot(axBitMsgDelta &msg) const {
	physicsObj.WriteToSnapshot(msg);
}

void axMoveableItem::ReadFromSnapshot(const axBitMsgDelta &msg) {
	physicsObj.ReadFromSnapshot(msg);
	// Visuals are refreshed only when the message carried a change.
	if (msg.HasChanged()) {
		UpdateVisuals();
	}
}

void axMoveableItem::Save(axSaveGame *savefile) const {
	// Restore reads these four in the same order, so a change here needs its twin there.
	savefile->WriteStaticObject(physicsObj);
	savefile->WriteClipModel(trigger);
	savefile->WriteParticle(smoke);
	savefile->WriteInt(smokeTime);
}

void axMoveableItem::Restore(axRestoreGame *savefile) {
	savefile->ReadStaticObject(physicsObj);
	SetPhysicsPointer(&physicsObj);
	// Frees a box the object may already hold before the pointer is overwritten with the one read.
	delete trigger;
	savefile->ReadClipModel(trigger);
	savefile->ReadParticle(smoke);
	savefile->ReadInt(smokeTime);
}

// Returns null when no slot is free or the spawn fails, so callers must check the result. An
// activateDelay of 0 posts no activation, and a removeDelay of 0 means the default 300000 ms, five
// minutes.
axEntity *axMoveableItem::DropItem(const char *classname, const axVec3 &origin, const axMat3 &axis,
	const axVec3 &velocity, int activateDelay, int removeDelay) {
	// A full table is a game error at the spawn: a drop is not worth the level.
	if (!gameLocal.HasFreeEntitySlot()) {
		gameLocal.Printf("axMoveableItem::DropItem: no free entity slot for '%s', not dropped\n", classname);
		return nullptr;
	}
	axDict args;
	args.Set("classname", classname);
	args.Set("dropped", "1");
	// Nothing the item holds drops again.
	args.Set("nodrop", "1");
	if (activateDelay) {
		args.Set("triggerFirst", "1");
	}
	axEntity *item = nullptr;
	if (!gameLocal.SpawnEntityDef(args, &item) || !item) {
		return nullptr;
	}
	// Physics is asked for after the spawn, so for a moveable item this places physicsObj.
	item->GetPhysics()->SetOrigin(origin);
	item->GetPhysics()->SetAxis(axis);
	item->GetPhysics()->SetLinearVelocity(velocity);
	item->UpdateVisuals();
	if (activateDelay) {
		item->PostEventMS(&EV_Activate, activateDelay, item);
	}
	item->PostEventMS(&EV_Remove, removeDelay ? removeDelay : DEFAULT_DROP_REMOVE_MSEC);
	return item;
}

// For the occasion "Death" the keys beginning with "def_dropDeathItem" each name a class to spawn.
// The list may be null; otherwise it receives the items that did spawn.
void axMoveableItem::DropItems(axEntity *ent, const char *occasion, axList<axEntity *> *list) {
	axStr prefix;
	axStr::Format(prefix, "def_drop%sItem", occasion);
	for (const axKeyValue *kv = ent->spawnArgs.MatchPrefix(prefix.Text()); kv;
		 kv = ent->spawnArgs.MatchPrefix(prefix.Text(), kv)) {
		const axStr &key = kv->GetKey();
		if (EndsWithNoCase(key, "Joint") || EndsWithNoCase(key, "Rotation")) {
			continue;
		}
		// Cutting the four characters of "def_" gives the stem of the companion keys:
		// "def_dropDeathItem1" leads to "dropDeathItem1Joint", "dropDeathItem1Rotation" and
		// "dropDeathItem1Offset".
		const axStr name = key.Right(key.Length() - 4);
		const axStr jointKey = name + "Joint";
		const char *jointName = ent->spawnArgs.GetString(jointKey.Text(), "");
		axVec3 origin;
		axMat3 axis;
		axAnimator *animator = ent->GetAnimator();
		if (animator && animator->GetJointTransform(animator->GetJointHandle(jointName), gameLocal.time, origin, axis)) {
			ent->UpdateModelTransform();
			const renderEntity_t *re = ent->GetRenderEntity();
			// The joint's transform is relative to the model, so it is turned by the render axis
			// and then shifted by the render origin into world space. The model transform is
			// updated first so that both are current.
			origin = re->origin + origin * re->axis;
			axis *= re->axis;
		} else {
			// An entity without an animator lands here too, and its drop starts at the physics
			// origin.
			gameLocal.Warning("%s refers to invalid joint '%s' on entity '%s'\n", jointKey.Text(), jointName,
				ent->GetName());
			origin = ent->GetPhysics()->GetOrigin();
			axis = ent->GetPhysics()->GetAxis();
		}
		axAngles angles(0.0f, 0.0f, 0.0f);
		// A non-empty cvar overrides the rotation keys of all drops; angles that sscanf cannot
		// read stay 0.
		if (g_dropItemRotation.GetString()[0]) {
			std::sscanf(g_dropItemRotation.GetString(), "%f %f %f", &angles.pitch, &angles.yaw, &angles.roll);
		} else {
			angles = ent->spawnArgs.GetAngles((name + "Rotation").Text(), "0 0 0");
		}
		// With the rotation on the left it acts in the joint's own frame, before the joint's axis.
		// The offset is added unrotated, along the world's axes.
		axis = angles.ToMat3() * axis;
		origin += ent->spawnArgs.GetVector((name + "Offset").Text(), "0 0 0");
		axEntity *item = DropItem(kv->GetValue().Text(), origin, axis, axVec3(0.0f, 0.0f, 0.0f), 0, 0);
		if (list && item) {
			list->Append(item);
		}
	}
	// The skin changes whether or not anything was dropped.
	axStr skinKey;
	axStr::Format(skinKey, "skin_drop%s", occasion);
	const char *skinName = ent->spawnArgs.GetString(skinKey.Text(), "");
	if (skinName[0]) {
		ent->SetSkin(declManager->FindSkin(skinName));
	}
}
