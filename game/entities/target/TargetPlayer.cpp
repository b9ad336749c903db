// The targets that act on the players' inventories and weapons.
#include "game/entities/target/Target.h"

#include "framework/Common.h"
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "framework/services/UserInterface.h"
#include "lib/text/LangDict.h"

namespace {

// Runs the function on every player in the client slots.
template <class F> void ForEachClientPlayer(F &&function) {
	// The client slots are the first numClients entries of the entity table. A slot can be null or
	// hold another type, so both are checked before the cast.
	for (int i = 0; i < gameLocal.numClients; i++) {
		axEntity *ent = gameLocal.entities[i];
		if (ent && ent->IsType(axPlayer::Type)) {
			function(static_cast<axPlayer *>(ent));
		}
	}
}

// Half a second for a weapon just enabled to come up before the switch.
const int SELECT_AFTER_ENABLE_MSEC = 500;

}

CLASS_DECLARATION(axTarget, axTarget_LevelTrigger)
	EVENT(EV_Activate, axTarget_LevelTrigger::Event_Activate)
END_CLASS

void axTarget_LevelTrigger::Event_Activate(axEntity *) {
	// The two strings are read once, and the same pair is handed to each player. The lambda may
	// capture them by reference because it runs before this method returns.
	const char *levelName = spawnArgs.GetString("levelName");
	const char *triggerName = spawnArgs.GetString("triggerName");
	ForEachClientPlayer([&](axPlayer *player) { player->AddLevelTrigger(levelName, triggerName); });
}

CLASS_DECLARATION(axTarget, axTarget_EnableLevelWeapons)
	EVENT(EV_Activate, axTarget_EnableLevelWeapons::Event_Activate)
END_CLASS

void axTarget_EnableLevelWeapons::Event_Activate(axEntity *) {
	// One class works in both directions: with "disable" set the world's key becomes "1" and the
	// players' weapons are disabled, without it the key becomes "0" and they are enabled.
	const bool disable = spawnArgs.GetBool("disable");
	if (gameLocal.world) {
		gameLocal.world->spawnArgs.Set("no_Weapons", disable ? "1" : "0");
	}
	const axStr weaponName = spawnArgs.GetString("weapon");
	ForEachClientPlayer([&](axPlayer *player) {
		if (disable) {
			player->ProcessEvent(&EV_Player_DisableWeapon);
			return;
		}
		// The enabling is processed at once and the selection is posted for 500 ms later, so the
		// selection always finds the enabling already handled. With an empty "weapon" the weapons
		// are enabled and no switch is asked for.
		player->ProcessEvent(&EV_Player_EnableWeapon);
		if (weaponName.Length()) {
			player->PostEventMS(&EV_Player_SelectWeapon, SELECT_AFTER_ENABLE_MSEC, weaponName.Text());
		}
	});
}

CLASS_DECLARATION(axTarget, axTarget_GiveSecurity)
	EVENT(EV_Activate, axTarget_GiveSecurity::Event_Activate)
END_CLASS

void axTarget_GiveSecurity::Event_Activate(axEntity *) {
	axPlayer *player = gameLocal.GetLocalPlayer();
	// Without a PDA the activation does nothing and shows no message, unlike the email target
	// below, which then shows a tip.
	if (player && player->GetPda()) {
		player->GiveSecurity(spawnArgs.GetString("text_security"));
	}
}

CLASS_DECLARATION(axTarget, axTarget_GiveEmail)
	EVENT(EV_Activate, axTarget_GiveEmail::Event_Activate)
END_CLASS

void axTarget_GiveEmail::Event_Activate(axEntity *) {
	axPlayer *player = gameLocal.GetLocalPlayer();
	if (!player) {
		return;
	}
	if (player->GetPda()) {
		player->GiveEmail(spawnArgs.GetString("email"));
	} else {
		player->ShowTip(spawnArgs.GetString("text_infoTitle"), spawnArgs.GetString("text_PDANeeded"), true);
	}
}

CLASS_DECLARATION(axTarget, axTarget_SetPrimaryObjective)
	EVENT(EV_Activate, axTarget_SetPrimaryObjective::Event_Activate)
END_CLASS

void axTarget_SetPrimaryObjective::Event_Activate(axEntity *) {
	axPlayer *player = gameLocal.GetLocalPlayer();
	if (player && player->pdaGui) {
		// The dictionary string is the fallback for a target without a "text" key.
		const char *text = spawnArgs.GetString("text", axLib::common->GetLanguageDict()->GetString("#str_04253"));
		player->pdaGui->SetStateString("missionobjective", text);
	}
}

CLASS_DECLARATION(axTarget, axTarget_RemoveWeapons)
	EVENT(EV_Activate, axTarget_RemoveWeapons::Event_Activate)
END_CLASS

void axTarget_RemoveWeapons::Event_Activate(axEntity *) {
	ForEachClientPlayer([&](axPlayer *player) {
		// Each key that begins with "weapon" names one weapon to take, so "weapon", "weapon1" and
		// "weapon_b" all count. Passing the previous match back continues the search after it, and
		// null ends the loop.
		for (const axKeyValue *kv = spawnArgs.MatchPrefix("weapon"); kv; kv = spawnArgs.MatchPrefix("weapon", kv)) {
			player->RemoveWeapon(kv->GetValue().Text());
		}
		// The fists come after the loop, once the removals are done. They are selected even when
		// no key matched.
		player->SelectWeapon(player->fistsSlot, true);
	});
}
