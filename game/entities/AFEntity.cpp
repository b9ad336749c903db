/*
 * Registers the articulated-figure classes with no event handlers and carries an attachment's body
 * through saves as a spawn id.
 */
#include "game/entities/AFEntity.h"
#include "game/framework/SaveGame.h"

const axEventDef EV_Gib("gib", "s");

CLASS_DECLARATION(axAnimatedEntity, axAFEntity_Base)
END_CLASS

CLASS_DECLARATION(axAFEntity_Base, axAFEntity_Gibbable)
END_CLASS

CLASS_DECLARATION(axAnimatedEntity, axAFAttachment)
END_CLASS

void axAFAttachment::Save(axSaveGame *savefile) const {
	savefile->WriteInt(body.GetSpawnId());
}

void axAFAttachment::Restore(axRestoreGame *savefile) {
	int spawnId;
	// Reads into a local first because the handle takes the id through SetSpawnId.
	savefile->ReadInt(spawnId);
	body.SetSpawnId(spawnId);
}
