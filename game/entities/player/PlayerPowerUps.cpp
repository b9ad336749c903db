// What the player receives: items' attributes, carried inventory items,
// items spawned by name and power-ups; and the per-frame power-up upkeep
// with the health pool and the hardest skill's health drain.
#include "game/entities/player/Player.h"

#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/moveable/Item.h"
#include "game/entities/weapon/Weapon.h"
#include "game/framework/GameCVars.h"
#include "framework/services/UserInterface.h"
#include "lib/core/BitMsg.h"
#include "lib/text/LangDict.h"
#include "renderer/RenderWorld.h"
#include "sound/SoundShader.h"
#include "framework/services/SoundSystem.h"

namespace {

// Berserk's sound starts on this channel and ClearPowerUp stops it by the same number, so the two
// uses must agree.
const int SND_CHANNEL_POWERUP = 10;
// Health the pool gives at most per pulse, and the time between pulses.
const int HEALTH_POOL_PULSE = 5;
// At 5 points a pulse this gives about 15 health a second.
const int HEALTH_POOL_PULSE_MSEC = 333;
// Applies to mega health alone and does not depend on inventory.maxHealth.
const int MEGA_HEALTH_CAP = 200;
// Indexed by the kind given to PowerUpModifier, whose test kind < 4 must match the length of this
// table.
const float berserkFactors[] = {1.7f, 2.0f, 30.0f, 2.0f};

// For these numbers GivePowerUp sends the event and records an end time through the inventory; the
// rest act through its switch alone.
bool IsTimedPowerUp(int number) {
	return number == POWERUP_BERSERK || number == POWERUP_INVISIBILITY || number == POWERUP_ADRENALINE;
}

}

// Returns true if at least one attribute was taken; a spectator in multiplayer takes nothing.
bool axPlayer::GiveItem(axItem *item) {
	if (gameLocal.isMultiplayer && spectating) {
		return false;
	}
	axDict attributes;
	item->GetAttributes(attributes);
	// The count shows later whether GiveStat added a notice of its own. With 2 before and 3 after,
	// the general notice is left out; with 2 and 2, the item's name and icon are added.
	const int notices = inventory.pickupNotices.Num();
	bool gave = false;
	for (int i = 0; i < attributes.GetNumKeyVals(); i++) {
		const axKeyValue *kv = attributes.GetKeyVal(i);
		// The |= still calls GiveStat after an earlier success, so a refused attribute does not
		// keep the following ones from being tried.
		gave |= GiveStat(kv->GetKey().Text(), kv->GetValue().Text());
	}
	if (hud && item->spawnArgs.MatchPrefix("inv_weapon")) {
		RefreshWeaponHud(false);
		hud->HandleNamedEvent("weaponPulse");
	}
	if (gave && inventory.pickupNotices.Num() == notices) {
		inventory.AddPickupNotice(item->spawnArgs.GetString("inv_name"), item->spawnArgs.GetString("inv_icon"));
	}
	return gave;
}

bool axPlayer::GiveInventoryItem(const axDict *item) {
	if (gameLocal.isMultiplayer && spectating) {
		return false;
	}
	// The inventory owns this copy until DeleteInventoryItem frees it. Duplicates are not looked
	// for, so the same item can be carried twice.
	inventory.items.Append(new axDict(*item));
	axPickupNotice notice;
	notice.name = item->GetString("inv_name");
	// A name starting with #str_ is a key into the language table. The notice gets the translated
	// text, while the carried item keeps the key, and FindInventoryItem compares against that key.
	if (!notice.name.CompareN("#str_", 5)) {
		notice.name = axLib::common->GetLanguageDict()->GetString(notice.name.Text());
	}
	notice.icon = item->GetString("inv_icon");
	inventory.pickupNotices.Append(notice);
	if (hud) {
		hud->SetStateString("itemicon", notice.icon.Text());
		hud->HandleNamedEvent("invPickup");
	}
	return true;
}

// Gives the first item whose inv_name matches without regard to case, or nullptr. Items without a
// name are skipped, so an empty itemName finds nothing. The inventory still owns the result.
axDict *axPlayer::FindInventoryItem(const char *itemName) const {
	for (axDict *item : inventory.items) {
		const char *name = item->GetString("inv_name");
		if (name[0] && !axStr::CompareNoCase(name, itemName)) {
			return item;
		}
	}
	return nullptr;
}

// Of several items with the same name the first goes; a name not carried passes nullptr on and
// changes nothing.
void axPlayer::RemoveInventoryItem(const char *itemName) {
	DeleteInventoryItem(FindInventoryItem(itemName));
}

void axPlayer::DeleteInventoryItem(axDict *item) {
	if (!item) {
		return;
	}
	// The list entry goes before the memory does, so the list never holds a freed pointer. An item
	// not in the list is freed too, and the caller must not use its pointer afterwards.
	const int index = inventory.items.FindIndex(item);
	if (index != -1) {
		inventory.items.RemoveIndex(index);
	}
	delete item;
}

void axPlayer::GiveItem(const char *className) {
	axDict args;
	args.Set("classname", className);
	args.Set("owner", name.Text());
	gameLocal.SpawnEntityDef(args);
	if (hud) {
		hud->HandleNamedEvent("itemPickup");
	}
}

bool axPlayer::GivePowerUp(int powerUp, int time) {
	// The number later serves as a bit position and an array index, so it is checked before
	// anything else.
	if (powerUp < 0 || powerUp >= MAX_POWERUPS) {
		gameLocal.Warning("Player given power up %i\n which is out of range", powerUp);
		return false;
	}
	if (IsTimedPowerUp(powerUp)) {
		SendPowerUpEvent(powerUp, true);
		inventory.GivePowerUp(this, powerUp, time);
	}
	switch (powerUp) {
	case POWERUP_BERSERK:
		StartSound("snd_berserk_third", SND_CHANNEL_POWERUP, 0, false, nullptr);
		// The skin's name is built from the player's own, as "x" gives "x_berserk". UpdatePowerUps
		// puts it on; without a skin name powerUpSkin stays as it was.
		if (skinName.Length()) {
			powerUpSkin = declManager->FindSkin(axStr::FormatRotating("%s_berserk", skinName.Text()));
		}
		if (!gameLocal.isClient) {
			idealWeapon = 0;
		}
		break;
	case POWERUP_INVISIBILITY:
		powerUpSkin = declManager->FindSkin(spawnArgs.GetString("skin_invisibility"));
		// Marks on the body would show where it stands.
		if (modelDefHandle != -1 && gameLocal.gameRenderWorld) {
			gameLocal.gameRenderWorld->RemoveDecals(modelDefHandle);
		}
		// UpdatePowerUps sets the player's own skin, so the weapon in hand has to be told
		// separately.
		if (axWeapon *held = GetWeapon()) {
			held->UpdateSkin();
		}
		StartSound("snd_invisibility", SCHANNEL_ANY, 0, false, nullptr);
		break;
	case POWERUP_MEGAHEALTH: {
		inventory.AddPickupNotice("Mega Health", "");
		StartSound("snd_megahealth", SCHANNEL_ANY, 0, false, nullptr);
		if (const axDict *def = gameLocal.FindEntityDefDict("powerup_megahealth", false)) {
			// Added in 64 bits and then clamped, so a large inv_health cannot overflow the int.
			health = ClampToInt(static_cast<int64_t>(health) + def->GetInt("inv_health"));
		}
		// With health 150 and an inv_health of 100 the sum 250 becomes 200.
		if (health > MEGA_HEALTH_CAP) {
			health = MEGA_HEALTH_CAP;
		}
		break;
	}
	case POWERUP_ADRENALINE:
		stamina = 100.0f;
		break;
	case POWERUP_HEALTH_VIAL:
		inventory.AddPickupNotice("Health Vial", "");
		if (const axDict *def = gameLocal.FindEntityDefDict("item_health_vial", false)) {
			const char *sound = def->GetString("snd_acquire");
			if (sound[0]) {
				StartSoundShader(declManager->FindSound(sound), SCHANNEL_ANY, 0, false, nullptr);
			}
			health = ClampToInt(static_cast<int64_t>(health) + def->GetInt("inv_health"));
			const int ceiling = spawnArgs.GetInt("maxbonushealth");
			if (health > ceiling) {
				health = ceiling;
			}
		}
		break;
	case POWERUP_ARMOR_BONUS:
		inventory.AddPickupNotice("Armor Bonus", "");
		GiveBonusArmor("item_armor_shard");
		inventory.armorDepleteTime = 0;
		inventory.armorPulse = true;
		break;
	case POWERUP_MEGA_ARMOR:
		inventory.AddPickupNotice("Mega Armor", "");
		GiveBonusArmor("item_mega_armor");
		break;
	}
	if (hud) {
		hud->HandleNamedEvent("itemPickup");
	}
	return true;
}

// Armor already at or above the ceiling is left alone. With a ceiling of 200, armor 198 and an
// inv_armor of 5, the sum 203 is cut to 200.
void axPlayer::GiveBonusArmor(const char *defName) {
	const axDict *def = gameLocal.FindEntityDefDict(defName, false);
	const int ceiling = spawnArgs.GetInt("maxbonusarmor");
	if (def && inventory.armor < ceiling) {
		const int64_t sum = static_cast<int64_t>(inventory.armor) + def->GetInt("inv_armor");
		inventory.armor = sum > ceiling ? ceiling : ClampToInt(sum);
	}
}

void axPlayer::SendPowerUpEvent(int powerUp, bool given) const {
	if (!gameLocal.isServer) {
		return;
	}
	// The message takes 17 bits, a short for the number and one bit for given or ended, so 8 bytes
	// are enough. A reader has to take them in this order.
	uint8_t buffer[8];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.BeginWriting();
	msg.WriteShort(static_cast<short>(powerUp));
	msg.WriteBits(given ? 1 : 0, 1);
	ServerSendEvent(EVENT_POWERUP, &msg, false, -1);
}

void axPlayer::ClearPowerUp(int powerUp) {
	// The number may come from a network event.
	if (powerUp < 0 || powerUp >= MAX_POWERUPS) {
		return;
	}
	SendPowerUpEvent(powerUp, false);
	// Clears this one bit and keeps the others: bits 101 with power-up 2 become 001.
	inventory.powerUpBits &= ~(1 << powerUp);
	powerUpSkin = nullptr;
	inventory.powerUpEndTime[powerUp] = 0;
	if (powerUp == POWERUP_BERSERK) {
		StopSound(SND_CHANNEL_POWERUP, false);
	} else if (powerUp == POWERUP_INVISIBILITY) {
		if (axWeapon *held = GetWeapon()) {
			held->UpdateSkin();
		}
	}
}

void axPlayer::ClearPowerUps() {
	for (int i = 0; i < MAX_POWERUPS; i++) {
		// Going through ClearPowerUp stops the berserk sound, updates the weapon's skin and sends
		// the event for each active number, which clearing the inventory's record directly would
		// leave out here.
		if (PowerUpActive(i)) {
			ClearPowerUp(i);
		}
	}
	inventory.ClearPowerUps();
}

// There is no range check here, so the caller must pass a number from 0 to MAX_POWERUPS - 1.
bool axPlayer::PowerUpActive(int powerUp) const {
	return (inventory.powerUpBits & (1 << powerUp)) != 0;
}

// More than a query: on a multiplayer server each call also refills an exhausted health pool while
// mega health is active, and empties the pool when it is not.
float axPlayer::PowerUpModifier(int kind) {
	if (gameLocal.isMultiplayer && gameLocal.isServer) {
		if (PowerUpActive(POWERUP_MEGAHEALTH)) {
			if (healthReserve <= 0.0f) {
				GiveHealthPool(100.0f);
			}
		} else {
			healthReserve = 0.0f;
		}
	}
	if (PowerUpActive(POWERUP_BERSERK) && kind >= 0 && kind < 4) {
		return berserkFactors[kind];
	}
	return 1.0f;
}

void axPlayer::GiveHealthPool(float amount) {
	if (Condition(AI_DEAD) || health <= 0) {
		return;
	}
	// The pool never holds more than is missing to maxHealth. With a maximum of 100, health 70 and
	// an empty pool, an amount of 50 leaves 30.
	const float room = static_cast<float>(inventory.maxHealth) - static_cast<float>(health);
	healthReserve = healthReserve + amount < room ? healthReserve + amount : room;
	nextReservePulseTime = gameLocal.time;
}

void axPlayer::UpdatePowerUps() {
	// A client does not end power-ups by its own clock; the server's ClearPowerUp sends the event
	// that tells it.
	if (!gameLocal.isClient) {
		for (int i = 0; i < MAX_POWERUPS; i++) {
			if (PowerUpActive(i) && inventory.powerUpEndTime[i] <= gameLocal.time) {
				ClearPowerUp(i);
			}
		}
	}
	if (health > 0) {
		const axDeclSkin *wanted = powerUpSkin ? powerUpSkin : playerSkin;
		if (GetSkin() != wanted) {
			SetSkin(wanted);
		}
	}
	if (healthReserve != 0.0f && gameLocal.time > nextReservePulseTime && !Condition(AI_DEAD) && health > 0) {
		// A pool of 12 is paid out as 5, 5 and 2.
		const float pulse = healthReserve < HEALTH_POOL_PULSE ? healthReserve : HEALTH_POOL_PULSE;
		const int amount = axMath::TruncateToInt(pulse);
		health = ClampToInt(static_cast<int64_t>(health) + amount);
		if (health > inventory.maxHealth) {
			health = inventory.maxHealth;
			healthReserve = 0.0f;
		} else {
			healthReserve -= static_cast<float>(amount);
		}
		healthPulse = true;
		nextReservePulseTime = gameLocal.time + HEALTH_POOL_PULSE_MSEC;
	}
	if (!gameLocal.inCinematic && !influenceLevel && g_skill.GetInteger() == 3 && gameLocal.time > nextHealthTakeTime &&
		!Condition(AI_DEAD) && health > g_healthTakeLimit.GetInteger()) {
		// The drain stops at the limit: with a limit of 25 and an amount of 5, health 28 becomes
		// 25 and not 23.
		const int lowered = health - g_healthTakeAmt.GetInteger();
		health = lowered < g_healthTakeLimit.GetInteger() ? g_healthTakeLimit.GetInteger() : lowered;
		healthTake = true;
		// The cvar counts seconds and the clock milliseconds; the LL makes the product 64 bits
		// wide before the clamp.
		nextHealthTakeTime = ClampToInt(static_cast<int64_t>(gameLocal.time) + g_healthTakeTime.GetInteger() * 1000LL);
	}
}
