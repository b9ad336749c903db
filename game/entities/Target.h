#ifndef VORN3_GAME_ENTITIES_TARGET_H
#define VORN3_GAME_ENTITIES_TARGET_H

#include "game/entities/Entity.h"

// The base of the invisible map-logic entities that do one thing to their
// targets, the game or the players when activated.
class axTarget : public axEntity {
	CLASS_PROTOTYPE(axTarget);
};

// Removes its targets and itself.
class axTarget_Remove : public axTarget {
	CLASS_PROTOTYPE(axTarget_Remove);

private:
	void Event_Activate(axEntity *activator);
};

// Shows its targets, once.
class axTarget_Show : public axTarget {
	CLASS_PROTOTYPE(axTarget_Show);

private:
	void Event_Activate(axEntity *activator);
};

// Damages its targets by its "def_damage".
class axTarget_Damage : public axTarget {
	CLASS_PROTOTYPE(axTarget_Damage);

private:
	void Event_Activate(axEntity *activator);
};

// Hands its "command" to the session after the frame.
class axTarget_SessionCommand : public axTarget {
	CLASS_PROTOTYPE(axTarget_SessionCommand);

private:
	void Event_Activate(axEntity *activator);
};

// Gives its targets the model of its "newmodel", loaded ahead at spawn.
class axTarget_SetModel : public axTarget {
	CLASS_PROTOTYPE(axTarget_SetModel);

public:
	void Spawn();

private:
	void Event_Activate(axEntity *activator);
};

// Restarts the shader time (parm 4) of its targets, lights' too.
class axTarget_SetShaderTime : public axTarget {
	CLASS_PROTOTYPE(axTarget_SetShaderTime);

private:
	void Event_Activate(axEntity *activator);
};

// Restarts the time of one of the game's global shader parms.
class axTarget_SetGlobalShaderTime : public axTarget {
	CLASS_PROTOTYPE(axTarget_SetGlobalShaderTime);

private:
	void Event_Activate(axEntity *activator);
};

// Gives the players their stamina back, or takes it.
class axTarget_EnableStamina : public axTarget {
	CLASS_PROTOTYPE(axTarget_EnableStamina);

private:
	void Event_Activate(axEntity *activator);
};

// Locks its doors at its "locked" level, or unlocks those locked.
class axTarget_LockDoor : public axTarget {
	CLASS_PROTOTYPE(axTarget_LockDoor);

private:
	void Event_Activate(axEntity *activator);
};

// Stores a trigger to fire when a level is entered, with every player.
class axTarget_LevelTrigger : public axTarget {
	CLASS_PROTOTYPE(axTarget_LevelTrigger);

private:
	void Event_Activate(axEntity *activator);
};

// Marks the level as one without weapons or with them again, and lowers or
// raises every player's weapon.
class axTarget_EnableLevelWeapons : public axTarget {
	CLASS_PROTOTYPE(axTarget_EnableLevelWeapons);

private:
	void Event_Activate(axEntity *activator);
};

// Records its "text_security" clearance on the local player's PDA.
class axTarget_GiveSecurity : public axTarget {
	CLASS_PROTOTYPE(axTarget_GiveSecurity);

private:
	void Event_Activate(axEntity *activator);
};

// Sends its "email" to the local player's PDA, or tells the player a PDA is needed.
class axTarget_GiveEmail : public axTarget {
	CLASS_PROTOTYPE(axTarget_GiveEmail);

private:
	void Event_Activate(axEntity *activator);
};

// Writes its "text" as the mission objective the local player's PDA shows.
class axTarget_SetPrimaryObjective : public axTarget {
	CLASS_PROTOTYPE(axTarget_SetPrimaryObjective);

private:
	void Event_Activate(axEntity *activator);
};

// Takes the weapons its "weapon" keys name from every player, who then holds the fists.
class axTarget_RemoveWeapons : public axTarget {
	CLASS_PROTOTYPE(axTarget_RemoveWeapons);

private:
	void Event_Activate(axEntity *activator);
};

#endif
