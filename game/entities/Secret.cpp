#include "game/entities/Secret.h"

#include "game/framework/SaveGame.h"

CLASS_DECLARATION(axEntity, axSecret)
END_CLASS

void axSecret::Spawn() {
	secretNum = spawnArgs.GetInt("SecretNum", "0");
}

// Whether it was found is not kept.
void axSecret::Save(axSaveGame *savefile) const {
	savefile->WriteInt(secretNum);
}

void axSecret::Restore(axRestoreGame *savefile) {
	savefile->ReadInt(secretNum);
}
