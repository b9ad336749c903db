// The targets that talk to the player: a tip until the player walks away,
// a wait for a fresh press of attack, and the end of the level.
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/entities/target/Target.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "framework/services/RenderSystem.h"
#include "renderer/RenderWorld.h"
#include "framework/services/SoundSystem.h"

namespace {

const axEventDef EV_GetPlayerPos("<getplayerpos>");
const axEventDef EV_TipOff("<TipOff>");

// A tip waiting behind another asks again after this long.
const float TIP_RETRY_SECONDS = 5.1f;
// Where the player stands this long after the tip is where walking away counts from.
const int TIP_SETTLE_MSEC = 2000;
const int TIP_CHECK_MSEC = 100;
const float TIP_WALK_AWAY_DISTANCE = 96.0f;

}

CLASS_DECLARATION(axTarget, axTarget_Tip)
	EVENT(EV_Activate, axTarget_Tip::Event_Activate)
	EVENT(EV_GetPlayerPos, axTarget_Tip::GetPlayerPos)
	EVENT(EV_TipOff, axTarget_Tip::TipOff)
END_CLASS

void axTarget_Tip::Event_Activate(axEntity *activator) {
	axPlayer *player = gameLocal.GetLocalPlayer();
	if (!player) {
		return;
	}
	if (player->tipUp) {
		PostEventSec(&EV_Activate, TIP_RETRY_SECONDS, activator);
		return;
	}
	player->ShowTip(spawnArgs.GetString("text_title"), spawnArgs.GetString("text_tip"), false);
	PostEventMS(&EV_GetPlayerPos, TIP_SETTLE_MSEC);
}

void axTarget_Tip::GetPlayerPos() {
	if (axPlayer *player = gameLocal.GetLocalPlayer()) {
		playerPos = player->GetPhysics()->GetOrigin();
		PostEventMS(&EV_TipOff, TIP_CHECK_MSEC);
	}
}

void axTarget_Tip::TipOff() {
	axPlayer *player = gameLocal.GetLocalPlayer();
	if (!player) {
		return;
	}
	if ((player->GetPhysics()->GetOrigin() - playerPos).Length() > TIP_WALK_AWAY_DISTANCE) {
		player->HideTip();
	} else {
		PostEventMS(&EV_TipOff, TIP_CHECK_MSEC);
	}
}

void axTarget_Tip::Save(axSaveGame *savefile) const {
	savefile->WriteVec3(playerPos);
}

void axTarget_Tip::Restore(axRestoreGame *savefile) {
	savefile->ReadVec3(playerPos);
}

CLASS_DECLARATION(axTarget, axTarget_WaitForButton)
	EVENT(EV_Activate, axTarget_WaitForButton::Event_Activate)
END_CLASS

void axTarget_WaitForButton::Event_Activate(axEntity *) {
	if (thinkFlags & THINK_RUN) {
		BecomeInactive(THINK_RUN);
		return;
	}
	cinematic = true;
	BecomeActive(THINK_RUN);
}

void axTarget_WaitForButton::Think() {
	if (!(thinkFlags & THINK_RUN)) {
		BecomeInactive(ALL_THINK_FLAGS);
		return;
	}
	axPlayer *player = gameLocal.GetLocalPlayer();
	if (player && !(player->previousButtons & BUTTON_ATTACK) && (player->userCommand.buttons & BUTTON_ATTACK)) {
		// The press is the target's: the weapon does not fire on it.
		player->userCommand.buttons &= ~BUTTON_ATTACK;
		BecomeInactive(THINK_RUN);
		ActivateTargets(player);
	}
}

CLASS_DECLARATION(axTarget, axTarget_EndLevel)
	EVENT(EV_Activate, axTarget_EndLevel::Event_Activate)
END_CLASS

void axTarget_EndLevel::Event_Activate(axEntity *) {
	if (spawnArgs.GetBool("endOfGame")) {
		g_nightmare.SetBool(true);
		gameLocal.sessionCommand = "disconnect";
		return;
	}
	const axKeyValue *nextMap = spawnArgs.FindKey("nextMap");
	if (!nextMap) {
		gameLocal.Printf("axTarget_SessionCommand::Event_Activate: no nextMap key\n");
		return;
	}
	gameLocal.sessionCommand = spawnArgs.GetBool("devmap") ? "devmap " : "map ";
	gameLocal.sessionCommand += nextMap->GetValue();
}

CLASS_DECLARATION(axEntity, axTarget_EndLevelBrask)
	EVENT(EV_Activate, axTarget_EndLevelBrask::Event_Activate)
END_CLASS

void axTarget_EndLevelBrask::Event_Activate(axEntity *activator) {
	if (!activator || !activator->IsType(axPlayer::Type)) {
		return;
	}
	if (gameLocal.gameSoundWorld) {
		gameLocal.gameSoundWorld->StopAllSounds();
	}
	// The last picture of the level, from where the target stands.
	if (gameLocal.gameRenderWorld) {
		renderView_t view = {};
		view.width = SCREEN_WIDTH;
		view.height = SCREEN_HEIGHT;
		view.fovX = view.fovY = 90.0f;
		view.viewOrigin = renderEntity.origin;
		view.viewAxis = renderEntity.axis;
		view.time = gameLocal.time;
		gameLocal.gameRenderWorld->RenderScene(&view);
	}
	if (axPlayer *player = gameLocal.GetLocalPlayer()) {
		player->ShowStats(spawnArgs.GetString("nextMap"), spawnArgs.GetInt("level_no", "-1"));
	}
}
