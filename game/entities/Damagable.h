// axDamagable, a solid object that breaks when killed, and axExplodable,
// an invisible blast set off by activation.
#ifndef VORN3_GAME_ENTITIES_DAMAGABLE_H
#define VORN3_GAME_ENTITIES_DAMAGABLE_H

#include "game/entities/entity/Entity.h"

// A solid object that breaks when killed or activated: it takes its broken
// model, steps or picks a visual state (shader parameter 7), triggers its
// targets, and after its wait can break again until its count is used up.
class axDamagable : public axEntity {
	CLASS_PROTOTYPE(axDamagable);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Killed(axEntity *inflictor, axEntity *attacker, int damage, const axVec3 &dir, int location) override;
	void BecomeBroken(axEntity *activator);

	int GetCount() const { return count; }
	int GetNextTriggerTime() const { return nextTriggerTime; }

private:
	void Event_BecomeBroken(axEntity *activator);
	void Event_RestoreDamagable();

	// Breaks left while above 0.
	int count = 0;
	// Game ms; no break is taken before it.
	int nextTriggerTime = 0;
};

// An invisible effect that, activated, deals its radius damage, sounds,
// shows itself, triggers its targets and is removed two seconds later.
class axExplodable : public axEntity {
	CLASS_PROTOTYPE(axExplodable);

public:
	void Spawn();

private:
	void Event_Explode(axEntity *activator);
};

#endif
