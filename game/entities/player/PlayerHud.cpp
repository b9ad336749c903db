// What the local player writes into its heads-up display and cross-hair:
// health, armour, the weapon's ammunition, the level's statistics, pickup
// notices, hit feedback, accuracy and tips.
#include "game/entities/player/Player.h"

#include "framework/CVarSystem.h"
#include "framework/decl/DeclEntityDef.h"
#include "game/GameWorld.h"
#include "game/entities/LevelStatistics.h"
#include "game/entities/weapon/Weapon.h"
#include "game/framework/GameCVars.h"
#include "framework/services/UserInterface.h"

namespace {

// The player of a client number, none for a number outside the clients.
const axPlayer *AimedPlayer(int client) {
	// The range test has to come before the entity array is indexed, since an aim client can lie
	// outside it.
	if (client < 0 || client >= MAX_CLIENTS) {
		return nullptr;
	}
	const axEntity *ent = gameLocal.entities[client];
	// A client slot may be empty or hold something other than a player, so the type is checked
	// before the cast.
	return ent && ent->IsType(axPlayer::Type) ? static_cast<const axPlayer *>(ent) : nullptr;
}

// The aimed-at client's name, in its team's colour when it is a player.
void SetAimName(axUserInterface *hud, int client) {
	// userInfo is indexed without a check here. Callers must pass a number from 0 to MAX_CLIENTS -
	// 1, which they establish through AimedPlayer or ValidAimClient.
	hud->SetStateString("aim_text", gameLocal.userInfo[client].GetString("ui_name"));
	if (const axPlayer *aimed = AimedPlayer(client)) {
		// The index comes from SetupSkin: 1 to 4 for the colour words in the skin name, 0 when
		// none of them matched.
		hud->SetStateFloat("aim_color", static_cast<float>(aimed->teamColorIndex));
	}
}

bool ValidAimClient(int client) {
	return client >= 0 && client < MAX_CLIENTS;
}

} // namespace

// All four pointers are cleared first, so a remote client's player leaves here with null guis. The
// other methods rely on that and test the pointer before they use it.
void axPlayer::SetupGuis() {
	hud = nullptr;
	cursorGui = nullptr;
	pdaGui = nullptr;
	statsGui = nullptr;
	const bool multiplayer = gameLocal.isMultiplayer;
	// In a network game only the local client's own player draws a HUD.
	if (multiplayer && entityNumber != gameLocal.localClientNum) {
		return;
	}
	if (multiplayer) {
		hud = uiManager->FindGui("guis/mphud.gui", true, false, true);
	} else if (spawnArgs.FindKey("hud")) {
		// In single player the HUD is named by the spawn arguments; without a "hud" key the
		// pointer stays null and the HUD methods do nothing.
		hud = uiManager->FindGui(spawnArgs.GetString("hud"), true, false, true);
	}
	if (hud) {
		hud->Activate(true, gameLocal.time);
	}
	if (spawnArgs.FindKey("cursor")) {
		cursorGui = uiManager->FindGui(spawnArgs.GetString("cursor"), true, multiplayer, multiplayer);
		if (cursorGui) {
			cursorGui->SetStateBool("scaleto43", true);
			cursorGui->StateChanged(gameLocal.time);
			cursorGui->Activate(true, gameLocal.time);
		}
	}
	pdaGui = uiManager->FindGui("guis/pda.gui", true, false, true);
	pdaOpen = false;
	statsGui = uiManager->FindGui("guis/stats.gui", true, false, true);
	statsScreenOpen = hudStatsShown = false;
}

// Draws nothing without a weapon, under an influence, through a camera, without a gui or with
// g_showHud off. The state is filled in before Redraw, so that the picture shows this frame's
// values.
void axPlayer::DrawHud(axUserInterface *gui) {
	axWeapon *held = GetWeapon();
	if (!held || influenceLevel != 0 || privateCamera || gameLocal.GetCamera() || !gui || !g_showHud.GetBool()) {
		return;
	}
	FillHudStatus(gui);
	gui->SetStateString("weapicon", held->Icon());
	gui->SetStateInt("s_debug", cvarSystem->GetCVarInteger("s_showLevelMeter"));
	held->UpdateGUI();
	gui->Redraw(gameLocal.realClientTime);
	// The cross-hair is drawn after the HUD. It gives way to a gui in focus, to a weapon that
	// hides it and to the statistics screen.
	if (!focusGui && cursorGui && held->ShowCrosshair() && !statsScreenOpen) {
		cursorGui->Redraw(gameLocal.realClientTime);
	}
}

int axPlayer::StaminaPercent() const {
	// Without a stamina pool the tank is always full.
	const float staminaMax = pm_stamina.GetFloat();
	// The zero test also guards the division. With a pool of 24 and 6 left this gives 25;
	// fractions are cut off, not rounded.
	return staminaMax == 0.0f ? 100 : static_cast<int>(100.0f * stamina / staminaMax);
}

// Writes the plain values first and then sends the named events, so the gui's handlers find fresh
// state. The pulse flags are one-shot requests set elsewhere: each is cleared once its event is
// sent, or the effect would start again on the next frame.
void axPlayer::FillHudStatus(axUserInterface *gui) {
	const float staminaMax = pm_stamina.GetFloat();
	gui->SetStateInt("player_health", health);
	gui->SetStateInt("player_stamina", StaminaPercent());
	gui->SetStateInt("player_armor", inventory.armor);
	gui->SetStateInt("player_hr", heartRate);
	gui->SetStateInt("player_nostamina", staminaMax == 0.0f ? 1 : 0);
	// The totals and texts are worked out only while the statistics are shown; otherwise the gui
	// is just told to hide them.
	if (hudStatsShown) {
		gui->SetStateBool("statsDebug", true);
		const int secrets = LevelSecretTotal();
		gui->SetStateString("secrets", axStr::FormatRotating("Secrets: %i/%i (%i%%)", inventory.secretsFound,
			secrets, LevelPercent(inventory.secretsFound, secrets)));
		gui->SetStateString("kills", axStr::FormatRotating("Kills: %i/%i (%i%%)", inventory.monstersKilled,
			gameLocal.killTotal, LevelPercent(inventory.monstersKilled, gameLocal.killTotal)));
		gui->SetStateString("time", LevelTimeText(inventory.levelTime));
		gui->SetStateString("items", axStr::FormatRotating("Items: %i/%i (%i%%)", inventory.itemsPickedUp,
			gameLocal.itemTotal, LevelPercent(inventory.itemsPickedUp, gameLocal.itemTotal)));
	} else {
		gui->SetStateBool("statsDebug", false);
	}
	gui->HandleNamedEvent("updateArmorHealthAir");
	if (healthPulse) {
		gui->HandleNamedEvent("healthPulse");
		StartSound("snd_healthpulse", SND_CHANNEL_ITEM, 0, false, nullptr);
		healthPulse = false;
	}
	// Shares the gui event with healthPulse and differs in its sound. Both sounds use the item
	// channel.
	if (healthTake) {
		gui->HandleNamedEvent("healthPulse");
		StartSound("snd_healthtake", SND_CHANNEL_ITEM, 0, false, nullptr);
		healthTake = false;
	}
	if (inventory.ammoPulse) {
		gui->HandleNamedEvent("ammoPulse");
		inventory.ammoPulse = false;
	}
	if (inventory.weaponPulse) {
		// The weapon entries are refreshed before the event, so the pulse plays over the current
		// set of weapons.
		RefreshWeaponHud(true);
		gui->HandleNamedEvent("weaponPulse");
		inventory.weaponPulse = false;
	}
	if (inventory.armorPulse) {
		gui->HandleNamedEvent("armorPulse");
		inventory.armorPulse = false;
	}
	FillHudAmmo(gui);
}

// Sends the ammunition of the held weapon and then the counts of all ammunition types. Each path
// through it ends with "updateAmmo", sent after the state it refers to.
void axPlayer::FillHudAmmo(axUserInterface *gui) {
	// Without a weapon entity there is nothing to count.
	const axWeapon *held = GetWeapon();
	if (!held) {
		gui->SetStateString("player_ammo", "--");
		gui->SetStateString("player_totalammo", "--");
		gui->SetStateString("player_clips", "--");
		gui->HandleNamedEvent("updateAmmo");
		return;
	}
	const int inClip = held->AmmoInClip();
	const int available = held->AmmoAvailable();
	const int clipSize = held->ClipSize();
	// A negative count means there is no number to show, and a weapon that is not ready has none
	// yet; both blank the text instead of showing zero.
	if (available < 0 || !held->IsReady()) {
		gui->SetStateString("player_ammo", "");
		gui->SetStateString("player_totalammo", "");
	} else {
		// The available count includes the rounds in the clip. With 60 available, 12 in the clip
		// and a clip size of 30, the HUD gets 48 in total, 12 in the clip, 2 clips and "12/48".
		gui->SetStateString("player_totalammo", axStr::FormatRotating("%i", available - inClip));
		gui->SetStateString("player_ammo", clipSize ? axStr::FormatRotating("%i", inClip) : "--");
		// A weapon without a clip has size 0: it shows "--", and the test keeps the division from
		// running on zero.
		gui->SetStateString("player_clips", clipSize ? axStr::FormatRotating("%i", available / clipSize) : "--");
		gui->SetStateString("player_allammo", axStr::FormatRotating("%i/%i", inClip, available - inClip));
	}
	if (const axDeclEntityDef *types = gameLocal.FindEntityDef("ammo_types", false)) {
		// The position of a key in the ammo_types declaration serves as the index into
		// inventory.ammo, so the two orders must agree. The count is held to MAX_AMMO, as a longer
		// declaration would read past the array.
		const int count = types->dict.GetNumKeyVals() < axInventory::MAX_AMMO ? types->dict.GetNumKeyVals()
																			   : axInventory::MAX_AMMO;
		for (int i = 0; i < count; i++) {
			gui->SetStateInt(axStr::FormatRotating("player_%s", types->dict.GetKeyVal(i)->GetKey().Text()),
				inventory.ammo[i]);
		}
	}
	// This tests for exactly zero, so the negative count that blanks the text above is not
	// reported as empty.
	gui->SetStateBool("player_ammo_empty", available == 0);
	// Weapons without a clip report neither an empty nor a low clip.
	gui->SetStateBool("player_clip_empty", clipSize != 0 && inClip == 0);
	gui->SetStateBool("player_clip_low", clipSize != 0 && inClip <= held->LowAmmo());
	gui->HandleNamedEvent("updateAmmo");
}

// Runs the timed parts of the HUD: queued pickup notices, the aimed-at name and its fade, accuracy
// and the lag mark. Other clients' players return at once.
void axPlayer::UpdateHudFrame() {
	if (!hud || gameLocal.localClientNum != entityNumber) {
		return;
	}
	// With seven notices queued at time 10000 and slot 1 next, slots 1 to 5 fill in this one frame
	// and the last two wait until after 12000. With two queued, slots 1 and 2 fill, and slot 3 is
	// open to a new notice after 10400.
	if (inventory.pickupNotices.Num() && gameLocal.time > inventory.nextPickupNoticeTime) {
		// More than two seconds past the allowed time, the next notice starts again at slot 1. A
		// next time of 0 means that none has been timed yet.
		if (inventory.nextPickupNoticeTime && gameLocal.time - inventory.nextPickupNoticeTime > 2000) {
			inventory.nextPickupNoticeSlot = 1;
		}
		// The length is taken before the loop because each pass removes the front entry. Comparing
		// with the shrinking queue would stop about halfway.
		const int queued = inventory.pickupNotices.Num();
		for (int shown = 0; shown < 5 && shown < queued; shown++) {
			const int slot = inventory.nextPickupNoticeSlot;
			if (slot == 1) {
				// The batch that begins here is what the pause after slot 5 counts from.
				inventory.firstPickupNoticeTime = gameLocal.time;
			}
			hud->SetStateString(axStr::FormatRotating("itemtext%i", slot), inventory.pickupNotices[0].name.Text());
			hud->SetStateString(axStr::FormatRotating("itemicon%i", slot), inventory.pickupNotices[0].icon.Text());
			hud->HandleNamedEvent(axStr::FormatRotating("itemPickup%i", slot));
			inventory.nextPickupNoticeSlot = slot + 1;
			inventory.pickupNotices.RemoveIndex(0);
			if (inventory.nextPickupNoticeSlot <= 5) {
				inventory.nextPickupNoticeTime = gameLocal.time + 400;
			} else {
				inventory.nextPickupNoticeSlot = 1;
				// Counted from slot 1, not from now: if slot 1 filled at 10000 and slot 5 at
				// 11600, the next batch may start after 12000.
				inventory.nextPickupNoticeTime = inventory.firstPickupNoticeTime + 2000;
				break;
			}
		}
	}
	// A team mate's name shows while he is aimed at; another's highlight fades.
	if (gameLocal.realClientTime == aimChangeTime) {
		const axPlayer *aimed = AimedPlayer(aimClient);
		if (aimed && gameLocal.gameType == GAMETYPE_TEAM_DM && aimed->team == team) {
			SetAimName(hud, aimClient);
			hud->HandleNamedEvent("aim_flash");
			aimHighlight = true;
			// A zero fade time stands for no fade running, so aiming at a team mate again cancels
			// an old fade.
			aimFadeTime = 0;
		} else if (aimHighlight) {
			hud->HandleNamedEvent("aim_fade");
			aimFadeTime = gameLocal.realClientTime;
			aimHighlight = false;
		}
	}
	if (aimFadeTime && gameLocal.realClientTime - aimFadeTime > 2000) {
		aimFadeTime = 0;
	}
	hud->SetStateInt("g_showProjectilePct", g_showProjectilePct.GetInteger());
	// The test guards the division: 3 hits from 8 shots give "Hit % 37.5".
	if (shotsFired) {
		hud->SetStateString("projectilepct", axStr::FormatRotating("Hit %% %.1f",
			static_cast<float>(shotsHit) / static_cast<float>(shotsFired) * 100.0f));
	} else {
		// This text is not a format, so the percent sign stands single here and double above.
		hud->SetStateString("projectilepct", "Hit % 0.0");
	}
	hud->SetStateString("hudLag", lagged && gameLocal.isMultiplayer ? "1" : "0");
}

// Gives feedback for a hit at the given game time; a time of 0 just resets the record. The
// cross-hair and the name are handled separately, as either gui may be absent.
void axPlayer::RegisterHit(int time) {
	if (time == 0) {
		lastHitTime = 0;
		return;
	}
	// Several hits with the same time stamp, as from one spread of pellets, flip the toggle once.
	if (time != lastHitTime) {
		lastHitToggle = !lastHitToggle;
	}
	lastHitTime = time;
	// Hits close together share one sound: after one at 1000, a hit at 1005 is silent and one at
	// 1011 is heard again.
	if (gameLocal.isMultiplayer && time - lastHitSoundTime > 10) {
		lastHitSoundTime = time;
		StartSound("snd_hit_feedback", 0, 1, false, nullptr);
	}
	if (cursorGui) {
		cursorGui->HandleNamedEvent("hitTime");
	}
	if (!hud) {
		return;
	}
	// The name of who was hit: held while he is aimed at, else flashed and faded.
	if (ValidAimClient(aimClient)) {
		SetAimName(hud, aimClient);
		hud->HandleNamedEvent("aim_flash");
		aimHighlight = true;
		aimFadeTime = 0;
	} else if (ValidAimClient(lastAimClient)) {
		// With nobody under the cross-hair now, the last client aimed at is named. The fade
		// follows the flash at once and its clock starts here, for UpdateHudFrame to end.
		SetAimName(hud, lastAimClient);
		hud->HandleNamedEvent("aim_flash");
		hud->HandleNamedEvent("aim_fade");
		aimHighlight = false;
		aimFadeTime = gameLocal.realClientTime;
	}
}

// One tip at a time: while one is up, a further call is dropped, not queued, until HideTip clears
// the flag. With autoHide an event is posted to take it down after five seconds.
void axPlayer::ShowTip(const char *title, const char *text, bool autoHide) {
	if (tipUp || !hud) {
		return;
	}
	hud->SetStateString("tip", text);
	hud->SetStateString("tiptitle", title);
	hud->HandleNamedEvent("tipWindowUp");
	if (autoHide) {
		PostEventSec(&EV_Player_HideTip, 5.0f);
	}
	tipUp = true;
}

// The flag is cleared even without a HUD, so that a later tip is not blocked.
void axPlayer::HideTip() {
	if (hud) {
		hud->HandleNamedEvent("tipWindowDown");
	}
	tipUp = false;
}

void axPlayer::RaiseAudioLogIndicator() {
	if (hud) {
		hud->HandleNamedEvent("audioLogUp");
	}
}

// Sends the closing event without asking whether the indicator is up; EnterCinematic relies on
// that.
void axPlayer::LowerAudioLogIndicator() {
	if (hud) {
		hud->HandleNamedEvent("audioLogDown");
	}
}
