// The weapon in a network game: its snapshot fields, from which a client
// runs another player's weapon script into firing and out of it, and the
// weapon's side of dropping it and of having it stolen.
#include "framework/decl/DeclEntityDef.h"
#include "game/GameWorld.h"
#include "game/entities/moveable/Item.h"
#include "game/entities/player/Player.h"
#include "game/entities/weapon/Weapon.h"
#include "game/script/Script_Thread.h"
#include "lib/core/BitMsgDelta.h"

namespace {

// A clip of -64 to 63 rounds.
constexpr int CLIP_BITS = 7;
constexpr int CLIP_MIN = -(1 << (CLIP_BITS - 1));
constexpr int CLIP_MAX = (1 << (CLIP_BITS - 1)) - 1;

} // namespace

void axWeapon::WriteToSnapshot(axBitMsgDelta &msg) const {
	// A clip beyond the field is sent as its limit, never wrapped.
	msg.WriteBits(ammoClip < CLIP_MIN ? CLIP_MIN : (ammoClip > CLIP_MAX ? CLIP_MAX : ammoClip), -CLIP_BITS);
	msg.WriteBits(worldModel.GetSpawnId(), 32);
	msg.WriteBits(lightOn, 1);
	msg.WriteBits(firing, 1);
}

void axWeapon::ReadFromSnapshot(const axBitMsgDelta &msg) {
	ammoClip = msg.ReadBits(-CLIP_BITS);
	const int modelHandle = msg.ReadBits(32);
	// A handle that no longer names a live model keeps the old one.
	if (modelHandle != worldModel.GetSpawnId()) {
		axEntity *model = gameLocal.EntityFromHandle(modelHandle);
		if (model && model->IsType(axAnimatedEntity::Type)) {
			worldModel.SetSpawnId(modelHandle);
		}
	}
	const bool light = msg.ReadBits(1) != 0;
	firing = msg.ReadBits(1) != 0;
	// Another player's weapon fires and stops as the server's does; the
	// local player's fires by its own commands.
	if (owner && owner->entityNumber != gameLocal.localClientNum && scriptFlags[FLAG_NETFIRING]) {
		const bool netFiring = Flag(FLAG_NETFIRING);
		if (!netFiring && firing) {
			pendingState = "Fire";
			SetFlag(FLAG_NETFIRING, true);
		} else if (netFiring && !firing) {
			pendingState = "Idle";
			SetFlag(FLAG_NETFIRING, false);
		} else {
			SetFlag(FLAG_NETFIRING, firing);
		}
	}
	// The script answers a light change with its reload; the light itself
	// is its own to switch.
	if (light != lightOn && scriptLinked) {
		SetFlag(FLAG_RELOAD, true);
	}
}

bool axWeapon::CanDrop() const {
	return weaponDef && worldModel.GetEntity() && weaponDef->dict.GetString("def_dropItem")[0];
}

axEntity *axWeapon::DropItem(const axVec3 &velocity, int activateDelay, int removeDelay, bool) {
	axAnimatedEntity *model = worldModel.GetEntity();
	if (!weaponDef || !model || !allowDrop) {
		return nullptr;
	}
	const char *classname = weaponDef->dict.GetString("def_dropItem");
	if (!classname[0]) {
		return nullptr;
	}
	StopSound(SND_CHANNEL_BODY, true);
	StopSound(SND_CHANNEL_BODY3, true);
	return axMoveableItem::DropItem(classname, model->GetPhysics()->GetOrigin(), model->GetPhysics()->GetAxis(),
		velocity, activateDelay, removeDelay);
}

void axWeapon::WeaponStolen() {
	if (heldProjectile) {
		if (scriptLinked) {
			SetState("WeaponStolen", 0);
			thread->Execute();
		}
		heldProjectile = nullptr;
	}
	// Holstered, so that the owner can switch at once.
	status = WP_HOLSTERED;
	HideWeapon();
}
