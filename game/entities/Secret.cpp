// axSecret: a single-player touch counts the secret area found, once.
#include "game/entities/Secret.h"

#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/framework/SaveGame.h"

// Registers the secret's number with the game at spawn, then credits the local player on the first
// player touch, after which the found flag turns touches away.
CLASS_DECLARATION(axEntity, axSecret)
	EVENT(EV_Touch, axSecret::Event_Touch)
END_CLASS

void axSecret::Spawn() {
	secretNum = spawnArgs.GetInt("SecretNum", "0");
	// Triggers sharing a number are listed once.
	if (gameLocal.secretNumbers.FindIndex(secretNum) < 0) {
		gameLocal.secretNumbers.Append(secretNum);
	}
	found = false;
	GetPhysics()->SetContents(CONTENTS_TRIGGER);
}

void axSecret::Event_Touch(axEntity *other, axTraceResult *) {
	if (gameLocal.isMultiplayer || found || !other || !other->IsType(axPlayer::Type)) {
		return;
	}
	// The credit goes to the local player, whoever touched.
	if (axPlayer *player = gameLocal.GetLocalPlayer()) {
		player->AddSecretFound(secretNum);
	}
	found = true;
	gameLocal.DPrintf("secret %i found\n", secretNum);
}

// Whether it was found is not kept.
void axSecret::Save(axSaveGame *savefile) const {
	savefile->WriteInt(secretNum);
}

void axSecret::Restore(axRestoreGame *savefile) {
	savefile->ReadInt(secretNum);
}
