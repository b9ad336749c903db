// The player's side of holding weapons: which slot it wants and which it
// holds, choosing, cycling and toggling, the switch over lowering and
// raising, firing, reloading and the weapon's place beside GUIs and talking
// characters.
#include "game/entities/player/Player.h"

#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/entities/entity/EntitySelector.h"
#include "game/entities/weapon/Weapon.h"
#include "game/framework/GameCVars.h"
#include "framework/services/UserInterface.h"
#include "platform/Sys.h"

namespace {

// Separates the weapon the player wants from the one he holds. SelectWeapon, SelectBestWeapon and
// CycleWeapon change only idealWeapon; CombatWeaponThink then brings currentWeapon after it over
// several frames, through putting away, holstering, loading the new definition and raising.
// UpdateWeapon drives this and picks one mode of thinking from the GUI, the character in focus or
// plain combat. Slots are numbers into the def_weapon keys of spawnArgs, bits in
// inventory.weaponBits and indices into inventory.clipAmmo, so all three must agree.
const int NUM_SLOTS = 16;

// Slot 3 reads "def_weapon3". Callers test the first character to tell whether the slot has a
// weapon at all.
const char *WeaponClassOfSlot(const axDict &spawnArgs, int slot) {
	return spawnArgs.GetString(axStr::FormatRotating("def_weapon%d", slot));
}

bool SlotFlag(const axDict &spawnArgs, const char *format, int slot) {
	return spawnArgs.GetBool(axStr::FormatRotating(format, slot));
}

bool NoWeaponsLevel() {
	return gameLocal.world && gameLocal.world->spawnArgs.GetBool("no_Weapons");
}

// The class name with every "weapon_" at its start and its end removed.
void StripWeaponPrefix(axStr &name) {
	name.StripLeadingText("weapon_");
	name.StripTrailingText("weapon_");
}

} // namespace

// The range is tested before the shift, so -1 for "no slot" can be passed in.
bool axPlayer::Owns(int slot) const {
	return slot >= 0 && slot < NUM_SLOTS && (inventory.weaponBits & (1 << slot)) != 0;
}

void axPlayer::RefreshWeaponHud(bool flash) {
	// Spectators follow nobody yet, so the HUD is always the player's own.
	axUserInterface *gui = hud;
	if (!gui) {
		return;
	}
	for (int slot = 0; slot < NUM_SLOTS; slot++) {
		int value = 0;
		if (Owns(slot)) {
			// 0 is not owned, 1 owned, 2 owned and chosen. It goes by idealWeapon, so the HUD
			// shows the choice before the weapon in hand has changed.
			value = (WeaponClassOfSlot(spawnArgs, slot)[0] ? 1 : 0) + (slot == idealWeapon ? 1 : 0);
		}
		gui->SetStateInt(axStr::FormatRotating("weapon%d", slot), value);
	}
	if (flash) {
		gui->HandleNamedEvent("weaponChange");
	}
}

void axPlayer::SelectWeapon(int slot, bool force) {
	if (!weaponEnabled || spectating || gameLocal.inCinematic || health < 0 || statsScreenOpen || slot < 0 ||
		slot >= NUM_SLOTS || gameLocal.isClient) {
		return;
	}
	axWeapon *held = GetWeapon();
	// On a level without weapons a request for any slot but the PDA's shows or hides the hands and
	// turns into a request for the fists. This happens before ownership and ammunition are looked
	// at.
	if (slot != pdaSlot && NoWeaponsLevel()) {
		weaponHidden = !weaponHidden;
		slot = fistsSlot;
		if (held) {
			if (weaponHidden) {
				held->LowerWeapon();
			} else {
				held->RaiseWeapon();
			}
		}
		if (slot < 0) {
			return;
		}
	}
	if (!WeaponClassOfSlot(spawnArgs, slot)[0]) {
		gameLocal.Printf("Invalid weapon\n");
		return;
	}
	// force skips only the ownership test; the ammunition test below still holds.
	if (!force && !Owns(slot)) {
		return;
	}
	if (!SlotHasAmmo(slot) && !SlotFlag(spawnArgs, "weapon%d_allowempty", slot)) {
		return;
	}
	// Choosing a toggle weapon again goes back: with 5 chosen and 2 remembered, a second request
	// for 5 selects 2, provided 2 could be selected by its ammunition.
	if (previousWeapon >= 0 && slot == idealWeapon && SlotFlag(spawnArgs, "weapon%d_toggle", slot)) {
		if (!SlotHasAmmo(previousWeapon) && !SlotFlag(spawnArgs, "weapon%d_allowempty", previousWeapon)) {
			return;
		}
		slot = previousWeapon;
	} else if (pdaSlot >= 0 && slot == pdaSlot && !inventory.pdas.Num()) {
		ShowTip(spawnArgs.GetString("text_infoTitle"), spawnArgs.GetString("text_noPDA"), true);
		return;
	}
	// Only the wish changes here; CombatWeaponThink carries out the switch.
	idealWeapon = slot;
	RefreshWeaponHud(true);
}

// A weapon without a type or an amount per shot, or with an unlimited
// count, always has ammunition; otherwise it needs one shot's worth.
bool axPlayer::SlotHasAmmo(int slot) const {
	// The test is against zero, not for a positive number, so a negative count passes as well.
	return inventory.WeaponShotsAvailable(WeaponClassOfSlot(spawnArgs, slot)) != 0;
}

void axPlayer::SelectBestWeapon() {
	if (gameLocal.isClient || !weaponEnabled) {
		return;
	}
	int best = 0;
	// Searches from the highest slot down, so a higher number is preferred. Slot 0 is the fallback
	// and is not tested for ownership or ammunition.
	for (int slot = NUM_SLOTS - 1; slot > 0; slot--) {
		if (WeaponClassOfSlot(spawnArgs, slot)[0] && Owns(slot) && SlotFlag(spawnArgs, "weapon%d_best", slot) &&
			SlotHasAmmo(slot)) {
			best = slot;
			break;
		}
	}
	// Without a weapon in slot 0 to fall back on, the dry weapon stays in hand.
	if (best == 0 && !WeaponClassOfSlot(spawnArgs, 0)[0]) {
		return;
	}
	idealWeapon = best;
	weaponChoiceTime = gameLocal.time + 150;
	RefreshWeaponHud(true);
}

void axPlayer::CycleWeapon(int step) {
	if (!weaponEnabled || spectating || weaponHidden || gameLocal.inCinematic || NoWeaponsLevel() || health < 0 ||
		statsScreenOpen || gameLocal.isClient || !inventory.weaponBits) {
		return;
	}
	// One round of the slots at most: without a qualifying slot the wish stays.
	int slot = idealWeapon;
	for (int tried = 0; tried < NUM_SLOTS; tried++) {
		// Adding NUM_SLOTS keeps the remainder from going negative: from slot 0 a step of -1 gives
		// 15.
		slot = (slot + step + NUM_SLOTS) % NUM_SLOTS;
		if (SlotFlag(spawnArgs, "weapon%d_cycle", slot) && WeaponClassOfSlot(spawnArgs, slot)[0] && Owns(slot) &&
			SlotHasAmmo(slot)) {
			// Coming round to the weapon already held or wished for ends the search with nothing
			// changed.
			if (slot == currentWeapon || slot == idealWeapon) {
				return;
			}
			idealWeapon = slot;
			weaponChoiceTime = gameLocal.time + 150;
			RefreshWeaponHud(true);
			return;
		}
	}
}

// Compare gives 0 for equal names. If two slots name the same class, the lower one is returned.
int axPlayer::SlotForWeapon(const char *className) const {
	for (int slot = 0; slot < NUM_SLOTS; slot++) {
		if (!axStr::Compare(WeaponClassOfSlot(spawnArgs, slot), className)) {
			return slot;
		}
	}
	return -1;
}

// Needs a weapon entity and an idealWeapon within the slots, as neither is tested here. The
// definition is looked up by the full class name, so the prefix may be stripped only afterwards.
void axPlayer::LoadIdealWeaponDef(bool strip) {
	axWeapon *held = GetWeapon();
	weaponAnimPrefix = WeaponClassOfSlot(spawnArgs, idealWeapon);
	held->GetWeaponDef(weaponAnimPrefix.Text(), inventory.clipAmmo[idealWeapon]);
	if (strip) {
		StripWeaponPrefix(weaponAnimPrefix);
	}
}

void axPlayer::UpdateWeapon() {
	axWeapon *held = GetWeapon();
	if (health <= 0 || !held) {
		return;
	}
	// A client has to wait until the weapon's world model is there.
	if (gameLocal.isClient && !held->IsWorldModelReady()) {
		return;
	}
	if (!held->IsLinked()) {
		// The level's first weapon waits until the player owns it: a marine
		// who starts empty-handed shows no weapon until he picks it up, or
		// raises the PDA.
		if (!Owns(idealWeapon) && (idealWeapon < 0 || idealWeapon != pdaSlot)) {
			return;
		}
		LoadIdealWeaponDef(false);
	}
	if (InVehicle()) {
		// A driver's hands are on the wheel: no weapon is drawn or fired.
		StopFiring();
		held->HideWeapon();
		return;
	}
	if (weaponHidden && tipUp && (userCommand.buttons & BUTTON_ATTACK)) {
		HideTip();
	}
	// The order decides: dragging goes before a GUI, a GUI before a living character in focus, and
	// combat is what remains.
	if (g_dragEntity.GetBool()) {
		StopFiring();
		held->LowerWeapon();
	} else if (ActiveGui()) {
		GuiWeaponThink();
	} else if (focusCharacter.GetEntity() && focusCharacter.GetEntity()->health > 0) {
		TalkWeaponThink();
	} else {
		CombatWeaponThink();
	}
	// Has to follow the thinking above, because CombatWeaponThink asks for the weapon to be raised
	// each time it runs.
	if (weaponHidden) {
		held->LowerWeapon();
	}
	held->PresentWeapon(WeaponModelVisible());
}

void axPlayer::CombatWeaponThink() {
	axWeapon *held = GetWeapon();
	if (influenceLevel != 0 || !weaponEnabled || gameLocal.inCinematic || privateCamera) {
		return;
	}
	held->RaiseWeapon();
	if (held->IsReloading()) {
		// The condition doubles as a memory, so the script enters ReloadWeapon once per reload and
		// not on every frame.
		if (!Condition(AI_RELOAD)) {
			SetCondition(AI_RELOAD, true);
			SwitchScriptState("ReloadWeapon");
		}
	} else {
		SetCondition(AI_RELOAD, false);
	}
	// The spirit orb comes back to hand only once its missile has gone.
	if (spiritOrbSlot >= 0 && idealWeapon == spiritOrbSlot && spiritOrbMissile.GetEntity()) {
		// Gives up the wish, so the weapon in hand stays while the missile still exists.
		idealWeapon = currentWeapon;
	}
	if (idealWeapon != currentWeapon) {
		// Catching up takes over the wanted weapon at once, without lowering the old one and
		// raising the new.
		if (weaponCatchUp) {
			currentWeapon = idealWeapon;
			weaponDropped = false;
			LoadIdealWeaponDef(true);
			held->NetCatchup();
			SwitchScriptState("NetCatchup");
			weaponCatchUp = false;
		} else {
			// With 1 in hand and 3 wanted, the ready weapon is told to go away, the frames after
			// that wait, and once it is holstered slot 3 is loaded and raised.
			if (held->IsReady()) {
				held->PutAway();
			}
			if (held->IsHolstered()) {
				// The PDA and toggle weapons are not remembered, so toggling back leads to an
				// ordinary weapon. A currentWeapon of -1 can be stored, which is why SelectWeapon
				// checks previousWeapon for being negative.
				if (currentWeapon != pdaSlot && !(currentWeapon >= 0 &&
						SlotFlag(spawnArgs, "weapon%d_toggle", currentWeapon))) {
					previousWeapon = currentWeapon;
				}
				currentWeapon = idealWeapon;
				weaponDropped = false;
				LoadIdealWeaponDef(true);
				held->Raise();
			}
		}
	} else {
		weaponDropped = false;
		if (held->IsHolstered()) {
			// An unlimited supply counts as -1, hence the test for not zero. A dry weapon is
			// exchanged for the best one instead of being raised.
			if (held->AmmoAvailable() != 0) {
				held->Raise();
				SwitchScriptState("RaiseWeapon");
			} else {
				SelectBestWeapon();
			}
		}
	}
	// Cleared before the trigger is handled, so that a shot reported from here on stays visible to
	// the script.
	SetCondition(AI_WEAPON_FIRED, false);
	if (influenceLevel == 0) {
		// After a drop, a trigger still held down does nothing until weaponDropped is cleared
		// again.
		if ((userCommand.buttons & BUTTON_ATTACK) && !weaponDropped) {
			FireWeapon();
		} else if (previousButtons & BUTTON_ATTACK) {
			// Reached when the button was down on the previous frame, so the attack is ended on
			// release and not on every idle frame.
			SetCondition(AI_ATTACK_HELD, false);
			held->EndAttack();
		}
	}
	if (currentWeapon >= 0 && currentWeapon < NUM_SLOTS) {
		// Kept per slot, so that LoadIdealWeaponDef can hand the same count back when the weapon
		// is taken up again.
		inventory.clipAmmo[currentWeapon] = held->AmmoInClip();
		if (hud && currentWeapon == idealWeapon) {
			FillHudAmmo(hud);
		}
	}
}

void axPlayer::FireWeapon() {
	if (privateCamera) {
		return;
	}
	if (g_editEntityMode.GetInteger() && gameLocal.editEntities) {
		axVec3 viewPoint;
		axMat3 viewAxis;
		GetViewPos(viewPoint, viewAxis);
		// In edit mode a click that hits an entity selects it and fires no shot.
		if (gameLocal.editEntities->SelectEntity(viewPoint, viewAxis[0], this)) {
			return;
		}
	}
	axWeapon *held = GetWeapon();
	if (!weaponHidden && held && held->IsReady()) {
		if (held->AmmoInClip() || held->AmmoAvailable()) {
			SetCondition(AI_ATTACK_HELD, true);
			held->BeginAttack();
			if (spiritOrbSlot >= 0 && currentWeapon == spiritOrbSlot) {
				if (hud) {
					hud->HandleNamedEvent("spiritOrbNotReady");
				}
				// The orb leaves the hand when thrown, so the earlier weapon is wanted again.
				// SelectWeapon ignores the call if that slot is -1 or can't be used.
				SelectWeapon(previousWeapon, false);
			}
		} else {
			// The trigger still reaches the script, which clicks the dry weapon.
			held->BeginAttack();
			SelectBestWeapon();
		}
	}
	if (hud) {
		if (tipUp) {
			HideTip();
		}
		if (objectiveUp) {
			hud->HandleNamedEvent("closeObjective");
			objectiveUp = false;
		}
	}
}

void axPlayer::StopFiring() {
	SetCondition(AI_ATTACK_HELD, false);
	SetCondition(AI_WEAPON_FIRED, false);
	SetCondition(AI_RELOAD, false);
	if (axWeapon *held = GetWeapon()) {
		held->EndAttack();
	}
}

void axPlayer::TalkWeaponThink() {
	// Lets a pending switch go on. CombatWeaponThink may raise the weapon or fire it, so
	// StopFiring and LowerWeapon have to come after it.
	if (idealWeapon != currentWeapon) {
		CombatWeaponThink();
	}
	StopFiring();
	GetWeapon()->LowerWeapon();
	// Only a fresh press talks; holding the button does not start the talk again. The press is
	// latched so that it does not also count as a shot.
	if ((userCommand.buttons & BUTTON_ATTACK) && !(previousButtons & BUTTON_ATTACK)) {
		latchedButtons |= BUTTON_ATTACK;
		focusCharacter.GetEntity()->TalkTo(this);
	}
}

void axPlayer::GuiWeaponThink() {
	// With the PDA or the statistics screen open, the weapon is neither lowered nor switched here.
	if (!pdaOpen && !statsScreenOpen) {
		if (idealWeapon != currentWeapon) {
			CombatWeaponThink();
		}
		StopFiring();
		GetWeapon()->LowerWeapon();
	}
	// The GUI follows the button as it is. A press it takes is latched from
	// the weapon until let go, so that the weapon never fires it once the
	// GUI has gone (the PDA closed by that click).
	const int down = (userCommand.buttons | latchedButtons) & BUTTON_ATTACK;
	// Both sides include the latched buttons, so the GUI gets one event for a press and one for
	// the release, and none while nothing changes.
	if (down == ((previousButtons | lastLatchedButtons) & BUTTON_ATTACK)) {
		return;
	}
	axUserInterface *gui = ActiveGui();
	if (!gui) {
		return;
	}
	latchedButtons |= down;
	// The press is latched even when the client doesn't predict GUIs, so it can't turn into a shot
	// there.
	if (gameLocal.isClient && !net_clientPredictGUI.GetBool()) {
		return;
	}
	sysEvent_t ev = axLib::sys->MakeMouseButtonEvent(1, down != 0);
	bool updateVisuals = false;
	const axStr command = gui->HandleEvent(&ev, gameLocal.time, &updateVisuals);
	axEntity *guiEntity = focusGuiEntity.GetEntity();
	if (updateVisuals && guiEntity && gui == focusGui) {
		guiEntity->UpdateVisuals();
	}
	// GUI commands change the game, so only the server carries them out.
	if (gameLocal.isClient) {
		return;
	}
	// The PDA's "close" puts it away.
	if (HandleGuiCommands(guiEntity ? guiEntity : this, command.Text()) && gui == pdaGui && pdaOpen) {
		TogglePDA();
	}
}

void axPlayer::SwitchScriptState(const char *funcName) {
	// A script without this function is left in its present state.
	if (!scriptObject.HasObject() || !scriptObject.GetFunction(funcName)) {
		return;
	}
	SetState(funcName);
	// Runs the script right away, so the new state takes effect within the same frame.
	UpdateScript();
}

void axPlayer::RequestReload() {
	if (gameLocal.isClient || spectating || gameLocal.inCinematic || influenceLevel != 0) {
		return;
	}
	axWeapon *held = GetWeapon();
	if (held && held->IsLinked()) {
		held->Reload();
	}
}

void axPlayer::DropWeapon(bool died) {
	axWeapon *held = GetWeapon();
	if (spectating || weaponDropped || !held) {
		return;
	}
	// A dying player may drop a weapon that isn't ready, but a reload under way prevents the drop
	// in both cases.
	if ((!died && !held->IsReady()) || held->IsReloading()) {
		return;
	}
	const int available = held->AmmoAvailable();
	const int inClip = held->AmmoInClip();
	// CompareNoCase gives 0 for a match, so grenades skip this test. Other weapons stay when
	// nothing is left beyond the clip: 8 in all with 8 in the clip is kept, 20 with 8 is dropped.
	// An unlimited -1 is kept too.
	if (!axStr::CompareNoCase(axInventory::AmmoNameForType(held->GetAmmoType()), "ammo_grenades") &&
		available <= inClip) {
		return;
	}
	if (available != -1 && available < inClip) {
		gameLocal.DPrintf("axPlayer::DropWeapon: bad ammo setup\n");
		return;
	}
	axVec3 velocity(0.0f, 0.0f, 0.0f);
	int activateDelay = 0;
	if (!died) {
		axVec3 forward, up;
		viewAngles.ToVectors(&forward, nullptr, &up);
		velocity = forward * 250.0f + up * 150.0f;
		activateDelay = 500;
	}
	axEntity *item = held->DropItem(velocity, activateDelay, 20000, died);
	if (!item) {
		return;
	}
	// The ammunition goes with the item, the clip's rounds beside it.
	if (const axKeyValue *kv = item->spawnArgs.MatchPrefix("inv_ammo_")) {
		const axStr key = kv->GetKey();
		item->spawnArgs.SetInt(key.Text(), available);
		// The first four characters are "inv_", so "inv_ammo_shells" becomes
		// "inv_inclip_ammo_shells".
		axStr clipKey = key.Left(4) + "inclip_" + key.Right(key.Length() - 4);
		item->spawnArgs.SetInt(clipKey.Text(), inClip);
	}
	if (!died) {
		// The inventory is changed before the next weapon is chosen, because choosing goes by the
		// slots still owned.
		inventory.Drop(spawnArgs, item->spawnArgs.GetString("inv_weapon"), -1);
		held->ResetAmmoClip();
		CycleWeaponNext();
		held->WeaponStolen();
		weaponDropped = true;
	}
}

// Runs on the player who takes the weapon: the unqualified inventory, idealWeapon and first
// weaponDropped are his, not the victim's.
void axPlayer::StealWeapon(axPlayer *victim) {
	axWeapon *held = victim->GetWeapon();
	if (!held || !held->CanDrop() || weaponDropped) {
		return;
	}
	const int slot = victim->currentWeapon;
	if (slot < 0 || slot >= NUM_SLOTS || !victim->Owns(slot)) {
		return;
	}
	const axStr className = WeaponClassOfSlot(spawnArgs, slot);
	// Both counts are read before WeaponStolen and Drop touch the victim's weapon.
	int available = held->AmmoAvailable();
	int inClip = held->AmmoInClip();
	// Counts that contradict each other are replaced by the amount in the weapon's definition, or
	// 0 if there is none.
	if (available != -1 && available < inClip) {
		gameLocal.DPrintf("axPlayer::StealWeapon: bad ammo setup\n");
		inClip = -1;
		const axDict *decl = gameLocal.FindEntityDefDict(className.Text(), false);
		const axKeyValue *kv = decl ? decl->MatchPrefix("inv_ammo_") : nullptr;
		available = kv ? atoi(kv->GetValue().Text()) : 0;
	}
	held->WeaponStolen();
	victim->inventory.Drop(victim->spawnArgs, nullptr, slot);
	victim->SelectWeapon(victim->fistsSlot, false);
	// A continuous-fire weapon stops at once.
	victim->weaponDropped = true;

	GiveStat("weapon", className.Text());
	const int type = axInventory::AmmoTypeOfWeapon(className.Text(), nullptr);
	idealWeapon = slot;
	// An unlimited supply (-1) adds nothing to a counted one.
	if (type > 0 && type < axInventory::MAX_AMMO && available > 0) {
		// Added in 64 bits and then clamped: 2147483640 and 20 would overflow an int.
		inventory.ammo[type] = ClampToInt(static_cast<int64_t>(inventory.ammo[type]) + available);
	}
	inventory.clipAmmo[slot] = inClip;
}

void axPlayer::CacheWeapons() {
	if (!inventory.weaponBits) {
		return;
	}
	for (int slot = 0; slot < NUM_SLOTS; slot++) {
		if (!Owns(slot)) {
			continue;
		}
		const char *className = WeaponClassOfSlot(spawnArgs, slot);
		if (className[0]) {
			axWeapon::CacheWeapon(className);
		} else {
			// An owned slot without a class loses its bit, so Owns no longer reports it.
			inventory.weaponBits &= ~(1 << slot);
		}
	}
}

// An open PDA goes before the statistics screen, and both before a GUI in the world. The result
// may be null, which UpdateWeapon takes as having no GUI.
axUserInterface *axPlayer::ActiveGui() const {
	if (pdaOpen) {
		return pdaGui;
	}
	if (statsScreenOpen) {
		return statsGui;
	}
	return focusGui;
}

// Unless the PDA or the statistics screen is open, ActiveGui gives null after this and
// UpdateWeapon returns to combat.
void axPlayer::ClearFocus() {
	focusCharacter = nullptr;
	focusGuiEntity = nullptr;
	focusGui = nullptr;
	focusVehicle = nullptr;
	talkCursor = 0;
}
