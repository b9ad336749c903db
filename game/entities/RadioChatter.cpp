// The radio message's HUD indicator, its sound, and the targets fired once
// the message has ended.
#include "game/entities/RadioChatter.h"

#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/framework/SaveGame.h"
#include "framework/services/UserInterface.h"
#include "framework/services/SoundSystem.h"

namespace {

const axEventDef EV_ResetRadioHud("<resetradiohud>", "e");

const int SND_CHANNEL_RADIO = 11;
// The indicator stays up a little past the message's end.
const int RADIO_HUD_TAIL_MSEC = 150;

// The activator when it is a player, else the local player (none on a server without one).
axPlayer *ChatterPlayer(axEntity *ent) {
	if (ent && ent->IsType(axPlayer::Type)) {
		return static_cast<axPlayer *>(ent);
	}
	return gameLocal.GetLocalPlayer();
}

}

CLASS_DECLARATION(axEntity, axFuncRadioChatter)
	EVENT(EV_Activate, axFuncRadioChatter::Event_Activate)
	EVENT(EV_ResetRadioHud, axFuncRadioChatter::Event_ResetRadioHud)
END_CLASS

void axFuncRadioChatter::Spawn() {
	time = spawnArgs.GetFloat("time", "5.0");
}

void axFuncRadioChatter::Event_Activate(axEntity *activator) {
	axPlayer *player = ChatterPlayer(activator);
	if (!player) {
		return;
	}
	if (player->hud) {
		player->hud->HandleNamedEvent("radioChatterUp");
	}
	const char *message = spawnArgs.GetString("snd_radiochatter");
	if (message[0]) {
		int length = 0;
		player->StartSoundShader(declManager->FindSound(message), SND_CHANNEL_RADIO, SSF_GLOBAL, false, &length);
		time = static_cast<float>(length + RADIO_HUD_TAIL_MSEC) / 1000.0f;
	}
	PostEventSec(&EV_ResetRadioHud, time, static_cast<axEntity *>(player));
}

void axFuncRadioChatter::Event_ResetRadioHud(axEntity *activator) {
	axPlayer *player = ChatterPlayer(activator);
	if (!player) {
		return;
	}
	if (player->hud) {
		player->hud->HandleNamedEvent("radioChatterDown");
	}
	ActivateTargets(activator);
}

void axFuncRadioChatter::Save(axSaveGame *savefile) const {
	savefile->WriteFloat(time);
}

void axFuncRadioChatter::Restore(axRestoreGame *savefile) {
	savefile->ReadFloat(time);
}
