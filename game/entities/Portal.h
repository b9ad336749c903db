// The level's area entities: portal and navigation portal switches, AAS
// obstacles, location names and separators, and vacuum.
#ifndef VORN3_GAME_ENTITIES_PORTAL_H
#define VORN3_GAME_ENTITIES_PORTAL_H

#include "game/entities/entity/Entity.h"

// Opens and closes the area portal it touches.
class axFuncPortal : public axEntity {
	CLASS_PROTOTYPE(axFuncPortal);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	int GetPortal() const { return portal; }
	bool IsClosed() const { return state; }

private:
	void Event_Activate(axEntity *activator);

	int portal = 0;
	bool state = false;
};

// Switches the navigation areas of its bounds, with its area contents.
class axFuncAASPortal : public axEntity {
	CLASS_PROTOTYPE(axFuncAASPortal);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	bool IsClosed() const { return state; }

protected:
	virtual int AreaContents() const;

private:
	void Event_Activate(axEntity *activator);

	bool state = false;
};

class axFuncAASObstacle : public axFuncAASPortal {
	CLASS_PROTOTYPE(axFuncAASObstacle);

protected:
	int AreaContents() const override;
};

// Names the region of areas it stands in for the player's location display.
class axLocationEntity : public axEntity {
	CLASS_PROTOTYPE(axLocationEntity);

public:
	void Spawn();
	const char *GetLocation() const { return spawnArgs.GetString("location"); }
};

// Keeps location names from spreading through the portal it touches.
class axLocationSeparatorEntity : public axEntity {
	CLASS_PROTOTYPE(axLocationSeparatorEntity);

public:
	void Spawn();
};

// Marks the area of the level that holds vacuum.
class axVacuumEntity : public axEntity {
	CLASS_PROTOTYPE(axVacuumEntity);

public:
	void Spawn();
};

// Seals its portal against air until it is activated.
class axVacuumSeparatorEntity : public axEntity {
	CLASS_PROTOTYPE(axVacuumSeparatorEntity);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	int GetPortal() const { return portal; }

private:
	void Event_Activate(axEntity *activator);

	int portal = 0;
};

#endif
