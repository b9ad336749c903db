// axTextEntity, a level editor's text label placed in the world.
#ifndef VORN3_GAME_ENTITIES_TEXTENTITY_H
#define VORN3_GAME_ENTITIES_TEXTENTITY_H

#include "game/entities/entity/Entity.h"

// Its text drawn in the world with arrows to its targets: an aid to level
// editing, shown in developer mode or with "force".
class axTextEntity : public axEntity {
	CLASS_PROTOTYPE(axTextEntity);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;

private:
	axStr text;
	bool playerOriented = false;
};

#endif
