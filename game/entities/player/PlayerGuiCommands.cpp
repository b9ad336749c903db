// The words the player's GUIs send it, the end-level statistics screen, the
// player's side of cinematics and the level's counters kept on the player.
#include "game/entities/player/Player.h"

#include "framework/CVarSystem.h"
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/LevelStatistics.h"
#include "game/entities/weapon/Weapon.h"
#include "game/framework/GameCVars.h"
#include "framework/services/UserInterface.h"
#include "lib/text/Lexer.h"
#include "framework/services/SoundSystem.h"

namespace {

// A health station hands out this much per press.
const int STATION_HEALTH_STEP = 10;
// The audio log's indicator stays up this long after its sound.
const int AUDIO_LOG_TAIL_MSEC = 150;

}

// Reads one word and acts on it. A known word returns true even when its conditions stop it from
// doing anything, so the caller counts it as handled. End of input or a ";" returns false, and the
// ";" stays consumed.
bool axPlayer::HandleSingleGuiCommand(axEntity *entityGui, axLexer *src) {
	axToken token;
	if (!src->ReadToken(&token) || token == ";") {
		return false;
	}
	if (token.CompareNoCase("statsOver") == 0) {
		StatsProceed();
		return true;
	}
	if (token.CompareNoCase("addhealth") == 0) {
		// At 100 health or more the press is still accepted but takes nothing from the station.
		if (entityGui && health < 100) {
			const int amount = entityGui->spawnArgs.GetInt("gui_parm1", "0");
			// A station holding 25 gives 10 and keeps 15; one holding 7 gives 7 and keeps 0.
			const int give = amount > 9 ? STATION_HEALTH_STEP : amount;
			const int left = amount > 9 ? amount - STATION_HEALTH_STEP : 0;
			entityGui->spawnArgs.SetInt("gui_parm1", left);
			// The spawn argument is what the next press reads, while the gui holds its own copy of
			// the number, so both must be written or they drift apart.
			if (axUserInterface *gui = entityGui->GetRenderEntity() ? entityGui->GetRenderEntity()->gui[0] : nullptr) {
				gui->SetStateInt("gui_parm1", left);
			}
			// The cap cuts what the player gains, not what the station pays: at 95 health a step
			// of 10 ends at 100.
			health = health + give > 100 ? 100 : health + give;
		}
		return true;
	}
	if (token.CompareNoCase("ready") == 0) {
		if (gameLocal.isClient) {
			SendImpulse(17);
		}
		// On a server this word may come from another client's player, and then the server's own
		// ui_ready must stay as it is. CompareNoCase gives zero for equal words, so any value
		// other than "Ready" turns into "Ready".
		if (gameLocal.isClient || entityNumber == gameLocal.localClientNum) {
			ui_ready.SetString(axStr::CompareNoCase(ui_ready.GetString(), "Ready") ? "Ready" : "Not Ready");
		}
		return true;
	}
	if (token.CompareNoCase("updatepda") == 0) {
		UpdatePdaInfo(true);
		return true;
	}
	if (token.CompareNoCase("updatepda2") == 0) {
		UpdatePdaInfo(false);
		return true;
	}
	// The four media words below act only with the PDA gui present and open. With it closed they
	// are still consumed and return true.
	const bool pdaShown = pdaGui && pdaOpen;
	if (token.CompareNoCase("stoppdavideo") == 0) {
		if (pdaShown && pdaVideoWave.Length()) {
			StopSound(SND_CHANNEL_PDA, false);
		}
		return true;
	}
	if (token.CompareNoCase("playpdavideo") == 0) {
		if (pdaShown && pdaVideo.Length()) {
			if (const axMaterial *video = declManager->FindMaterial(pdaVideo.Text())) {
				PlayerView_RestartVideo(video, gameLocal.time);
			}
			if (pdaVideoWave.Length()) {
				StartSoundShader(declManager->FindSound(pdaVideoWave.Text()), SND_CHANNEL_PDA, 0, false, nullptr);
			}
		}
		return true;
	}
	if (token.CompareNoCase("playpdaaudio") == 0) {
		if (pdaShown && pdaAudio.Length()) {
			int length = 0;
			StartSoundShader(declManager->FindSound(pdaAudio.Text()), SND_CHANNEL_PDA, 0, false, &length);
			RaiseAudioLogIndicator();
			// A log started again while an earlier one runs must drop the earlier stop event, or
			// that event would fire in the middle of the new playback. StartSoundShader fills in
			// the length, so a sound of 4000 msec is stopped after 4150.
			CancelEvents(&EV_Player_StopAudioLog);
			PostEventMS(&EV_Player_StopAudioLog, length + AUDIO_LOG_TAIL_MSEC);
		}
		return true;
	}
	if (token.CompareNoCase("stoppdaaudio") == 0) {
		if (pdaShown && pdaAudio.Length()) {
			LowerAudioLogIndicator();
			StopSound(SND_CHANNEL_PDA, false);
		}
		return true;
	}
	// An unknown word goes back to the lexer, so that the caller can read it again and try it
	// elsewhere.
	src->unreadToken(&token);
	return false;
}

// Firing stops for any player this is called on; the rest needs the gui that SetupGuis leaves null
// on other clients' players. The next map's name is kept nowhere but in the gui's state, where
// StatsProceed picks it up once the gui sends "statsOver".
void axPlayer::ShowStats(const axStr &nextMap, int levelNumber) {
	StopFiring();
	if (!statsGui) {
		// Only the local player has the screen.
		return;
	}
	const int secrets = LevelSecretTotal();
	const int found = inventory.secretsFound;
	const int kills = inventory.monstersKilled;
	const int items = inventory.itemsPickedUp;
	statsGui->Activate(true, gameLocal.time);
	// While this is set, DrawHud leaves out the cross-hair.
	statsScreenOpen = true;
	statsGui->SetStateString(
		"secrets_found", axStr::FormatRotating("Secrets: %i/%i (%i%%)", found, secrets, LevelPercent(found, secrets)));
	statsGui->SetStateString("kills", axStr::FormatRotating("Kills: %i/%i (%i%%)", kills, gameLocal.killTotal,
		LevelPercent(kills, gameLocal.killTotal)));
	statsGui->SetStateString("time", LevelTimeText(inventory.levelTime));
	statsGui->SetStateString("items", axStr::FormatRotating("Items: %i/%i (%i%%)", items, gameLocal.itemTotal,
		LevelPercent(items, gameLocal.itemTotal)));
	statsGui->SetStateFloat("psecrets", LevelRatio(found, secrets));
	statsGui->SetStateFloat("pkills", LevelRatio(kills, gameLocal.killTotal));
	statsGui->SetStateFloat("pitems", LevelRatio(items, gameLocal.itemTotal));
	statsGui->SetStateInt("health", health);
	statsGui->SetStateInt("level_no", levelNumber);
	statsGui->SetStateString("nextMap", nextMap.Text());
	statsGui->StateChanged(gameLocal.time);
	if (gameLocal.gameSoundWorld) {
		gameLocal.gameSoundWorld->PlayShaderDirectly("music_stats", 0);
	}
}

// Hands the map change to the session as a command, such as "map " followed by the name ShowStats
// stored. Without the gui or with an empty name it logs a line and leaves sessionCommand
// untouched.
void axPlayer::StatsProceed() {
	const char *nextMap = statsGui ? statsGui->GetStateString("nextMap", "") : "";
	if (!nextMap[0]) {
		gameLocal.Printf("axPlayer::StatsProceed: no nextMap key\n");
		return;
	}
	gameLocal.sessionCommand = "map ";
	gameLocal.sessionCommand += nextMap;
}

void axPlayer::ShowObjective(const char *eventName) {
	if (hud) {
		hud->HandleNamedEvent(eventName);
	}
	objectiveUp = true;
}

void axPlayer::HideObjective() {
	if (hud) {
		hud->HandleNamedEvent("closeObjective");
	}
	objectiveUp = false;
}

// A trigger needs both names; a null or empty one drops the call without a message.
void axPlayer::AddLevelTrigger(const char *levelName, const char *triggerName) {
	if (!levelName || !levelName[0] || !triggerName || !triggerName[0]) {
		return;
	}
	inventory.levelTriggers.Append(axLevelTrigger{levelName, triggerName});
}

// The player's count rises at each call, whatever the number, so call it once for a secret; the
// number itself is recorded by the game.
void axPlayer::AddSecretFound(int secretNumber) {
	inventory.secretsFound++;
	gameLocal.MarkSecretFound(secretNumber);
}

// Clears the three counters the statistics show as found or killed. The level time and the level
// triggers are left alone.
void axPlayer::ResetLevelStatistics() {
	inventory.monstersKilled = 0;
	inventory.secretsFound = 0;
	inventory.itemsPickedUp = 0;
}

void axPlayer::EnterCinematic() {
	Hide();
	LowerAudioLogIndicator();
	StopSound(SND_CHANNEL_PDA, false);
	if (hud) {
		hud->HandleNamedEvent("radioChatterDown");
	}
	physicsObject.SetLinearVelocity(axVec3(0.0f, 0.0f, 0.0f));
	SwitchScriptState("EnterCinematic");
	axWeapon *held = GetWeapon();
	if (weaponEnabled && held) {
		held->EnterCinematic();
	}
	// The loop wipes all script conditions, so the two that must hold during the cinematic are set
	// after it. AI_DEAD is worked out again from health, which keeps a dead player dead to the
	// scripts.
	for (int i = 0; i < NUM_SCRIPT_CONDITIONS; i++) {
		SetCondition(i, false);
	}
	SetCondition(AI_ONGROUND, true);
	SetCondition(AI_DEAD, health <= 0);
}

void axPlayer::ExitCinematic() {
	Show();
	axWeapon *held = GetWeapon();
	if (weaponEnabled && held) {
		held->ExitCinematic();
	}
	SwitchScriptState("ExitCinematic");
}

// A running cinematic takes the key before an open PDA does. False means that the key had no use
// here and the caller may act on it.
bool axPlayer::HandleESC() {
	if (gameLocal.inCinematic) {
		return SkipCinematic();
	}
	if (pdaOpen) {
		TogglePDA();
		return true;
	}
	return false;
}

bool axPlayer::SkipCinematic() {
	// The sound starts before the game is asked, so it is heard even when the skip is refused.
	StartSound("snd_skipcinematic", SCHANNEL_ANY, 0, false, nullptr);
	return gameLocal.SkipCinematic();
}
