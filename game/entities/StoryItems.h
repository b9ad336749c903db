// The single-player story items: objectives and their completion, item
// removers, PDAs and video discs.
#ifndef VORN3_GAME_ENTITIES_STORYITEMS_H
#define VORN3_GAME_ENTITIES_STORYITEMS_H

#include "game/entities/moveable/Item.h"

// Takes the inventory item its "remove" names from the player who triggers it.
class axItemRemover : public axEntity {
	CLASS_PROTOTYPE(axItemRemover);

public:
	void Spawn() {}
	void RemoveItem(axPlayer *player);

private:
	void Event_Trigger(axEntity *activator);
};

// A hidden item that, triggered, gives the player a mission objective with
// its HUD notice; the notice closes once the player has walked away.
class axObjective : public axItem {
	CLASS_PROTOTYPE(axObjective);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);
	// The picture's file: the map's folder, the "screenshot" key, ".tga".
	axStr ScreenshotName() const;

private:
	void Event_Trigger(axEntity *activator);
	void Event_HideObjective(axEntity *player);
	void Event_GetPlayerPos();
	void Event_CamShot();

	axVec3 playerPos = axVec3(0.0f, 0.0f, 0.0f);
};

// Completes the objective of its title once that objective has been given,
// and takes its "remove" item away.
class axObjectiveComplete : public axItemRemover {
	CLASS_PROTOTYPE(axObjectiveComplete);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

private:
	void Event_Trigger(axEntity *activator);
	void Event_HideObjective(axEntity *player);
	void Event_GetPlayerPos();

	axVec3 playerPos = axVec3(0.0f, 0.0f, 0.0f);
};

// Gives the PDA its "pda_name" declares.
class axPDAItem : public axItem {
	CLASS_PROTOTYPE(axPDAItem);

public:
	bool GiveToPlayer(axPlayer *player) override;
};

// A PDA that falls and rolls as a rigid body before it is picked up.
class axMoveablePDAItem : public axMoveableItem {
	CLASS_PROTOTYPE(axMoveablePDAItem);

public:
	bool GiveToPlayer(axPlayer *player) override;
};

// Gives the video disc its "video" names.
class axVideoCDItem : public axItem {
	CLASS_PROTOTYPE(axVideoCDItem);

public:
	void Spawn() {}
	bool GiveToPlayer(axPlayer *player) override;
};

#endif
