// axPlayerStart's teleport of a player to itself: at once, through a
// camera's view, or in timed stages sent on to clients as events.
#include "game/entities/player/PlayerStart.h"

#include "game/GameWorld.h"
#include "game/entities/Camera.h"
#include "game/entities/player/Player.h"
#include "game/framework/SaveGame.h"
#include "lib/core/BitMsg.h"
#include "framework/services/SoundSystem.h"

namespace {

// The start posts this to itself between the stages, with the player being teleported as its
// entity argument.
const axEventDef EV_TeleportStage("<TeleportStage>", "e");

// The seconds of a spawn argument as a delay: never before now.
float DelaySeconds(float seconds) {
	return seconds > 0.0f ? seconds : 0.0f;
}

} // namespace

CLASS_DECLARATION(axEntity, axPlayerStart)
	EVENT(EV_Activate, axPlayerStart::Event_TeleportPlayer)
	EVENT(EV_TeleportStage, axPlayerStart::Event_TeleportStage)
END_CLASS

void axPlayerStart::Spawn() {
	// Stage 0 means no staged teleport is under way.
	teleportStage = 0;
}

void axPlayerStart::Save(axSaveGame *savefile) const {
	// The stage decides what the next EV_TeleportStage does, so a save made in the middle of a
	// teleport needs it.
	savefile->WriteInt(teleportStage);
}

void axPlayerStart::Restore(axRestoreGame *savefile) {
	savefile->ReadInt(teleportStage);
}

bool axPlayerStart::ClientReceiveEvent(int event, int time, const axBitMsg &msg) {
	if (event != EVENT_TELEPORTPLAYER) {
		return axEntity::ClientReceiveEvent(event, time, msg);
	}
	// Must read the same number of bits that Event_TeleportPlayer writes.
	const int entityNumber = msg.ReadBits(GENTITYNUM_BITS);
	axEntity *ent = entityNumber >= 0 && entityNumber < MAX_GENTITIES ? gameLocal.entities[entityNumber] : nullptr;
	if (ent && ent->IsType(axPlayer::Type)) {
		// Runs the same path as on the server; a client does not send the event on, because that
		// needs isServer.
		Event_TeleportPlayer(ent);
	}
	return true;
}

void axPlayerStart::Event_TeleportPlayer(axEntity *activator) {
	// An activator that is no player, or none at all, stands for the local player. Where there is
	// no local player either, nothing happens.
	axPlayer *player = activator && activator->IsType(axPlayer::Type) ? static_cast<axPlayer *>(activator)
																	   : gameLocal.GetLocalPlayer();
	if (!player) {
		return;
	}
	if (spawnArgs.GetBool("visualFx")) {
		// The staged form starts from the beginning, and the player is not moved until stage 2.
		teleportStage = 0;
		Event_TeleportStage(player);
		return;
	}
	if (gameLocal.isMultiplayer && gameLocal.isServer) {
		uint8_t buffer[128];
		axBitMsg msg;
		msg.Init(buffer, sizeof(buffer));
		msg.BeginWriting();
		msg.WriteBits(player->entityNumber, GENTITYNUM_BITS);
		ServerSendEvent(EVENT_TELEPORTPLAYER, &msg, false, -1);
	}
	TeleportPlayer(player);
}

// Each stage does its part, advances teleportStage and posts the event for the next. With a
// teleportDelay of 2 seconds, stage 1 comes after 2 seconds and the move after 2.25. The stage
// belongs to the start and not to the player, so it tracks one teleport at a time.
void axPlayerStart::Event_TeleportStage(axEntity *ent) {
	if (!ent || !ent->IsType(axPlayer::Type)) {
		gameLocal.Warning("axPlayerStart::Event_TeleportStage: entity is not an axPlayer\n");
		return;
	}
	axPlayer *player = static_cast<axPlayer *>(ent);
	const float teleportDelay = spawnArgs.GetFloat("teleportDelay");
	switch (teleportStage) {
	case 0:
		player->playerView.Flash(125);
		player->SetInfluenceLevel(3);
		player->SetInfluenceView(spawnArgs.GetString("mtr_teleportFx"), nullptr, 0.0f, nullptr);
		// The sound world may be absent, and the teleport goes on without the fade.
		if (gameLocal.gameSoundWorld) {
			gameLocal.gameSoundWorld->FadeSoundClasses(0, -20.0f, teleportDelay);
		}
		player->StartSound("snd_teleport_start", SND_CHANNEL_BODY2, 0, false, nullptr);
		teleportStage++;
		PostEventSec(&EV_TeleportStage, DelaySeconds(teleportDelay), static_cast<axEntity *>(player));
		break;
	case 1:
		if (gameLocal.gameSoundWorld) {
			// The volume comes back over the same quarter second that passes before stage 2, so it
			// is at its normal level again when the player is moved.
			gameLocal.gameSoundWorld->FadeSoundClasses(0, 0.0f, 0.25f);
		}
		teleportStage++;
		PostEventSec(&EV_TeleportStage, 0.25f, static_cast<axEntity *>(player));
		break;
	case 2:
		// The effect view is taken away before the move, and the influence level falls to 0 after
		// it. Stage 0 is set again so the start can be used once more.
		player->SetInfluenceView(nullptr, nullptr, 0.0f, nullptr);
		TeleportPlayer(player);
		player->StopSound(SND_CHANNEL_BODY2, false);
		player->SetInfluenceLevel(0);
		teleportStage = 0;
		break;
	default:
		break;
	}
}

void axPlayerStart::TeleportPlayer(axPlayer *player) {
	const float pushVel = spawnArgs.GetFloat("push", "300");
	const float visualEffect = spawnArgs.GetFloat("visualEffect", "0");
	const char *viewName = spawnArgs.GetString("visualView", "");
	axEntity *ent = viewName[0] ? gameLocal.FindEntity(viewName) : nullptr;
	// The camera way needs both a visualEffect other than 0 and a visualView naming a camera; if
	// either is lacking, the player goes straight to the start.
	if (visualEffect != 0.0f && ent && ent->IsType(axCamera::Type)) {
		player->Teleport(ent->GetPhysics()->GetOrigin(), axAngles(0.0f, 0.0f, 0.0f), this);
		player->StartSound("snd_teleport_enter", SCHANNEL_ANY, 0, false, nullptr);
		player->SetPrivateCameraView(static_cast<axCamera *>(ent));
		// visualEffect doubles as the seconds spent in the camera's view before the exit event. A
		// client does not post that event itself.
		if (!gameLocal.isClient) {
			player->PostEventSec(&EV_Player_ExitTeleporter, visualEffect);
		}
		return;
	}
	player->Teleport(GetPhysics()->GetOrigin(), GetPhysics()->GetAxis().ToAngles(), nullptr);
	if (gameLocal.isMultiplayer) {
		// Axis 0 is the start's forward direction. A start facing along x with the default push
		// gives a velocity of (300, 0, 0), replacing the speed the player arrived with.
		player->GetPhysics()->SetLinearVelocity(GetPhysics()->GetAxis()[0] * pushVel);
	}
}
