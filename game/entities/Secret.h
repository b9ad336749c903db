// axSecret, a numbered secret area of a level.
#ifndef VORN3_GAME_ENTITIES_SECRET_H
#define VORN3_GAME_ENTITIES_SECRET_H

#include "game/entities/entity/Entity.h"

// A secret area of the level, known by its number ("SecretNum").
class axSecret : public axEntity {
	CLASS_PROTOTYPE(axSecret);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	int GetSecretNum() const { return secretNum; }
	void SetFound() { found = true; }
	bool IsFound() const { return found; }

private:
	void Event_Touch(axEntity *other, axTraceResult *trace);

	int secretNum = 0;
	bool found = false;
};

#endif
