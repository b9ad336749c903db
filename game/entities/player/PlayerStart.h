// axPlayerStart, where players enter a level and where they are teleported.
#ifndef VORN3_GAME_ENTITIES_PLAYER_PLAYERSTART_H
#define VORN3_GAME_ENTITIES_PLAYER_PLAYERSTART_H

#include "game/entities/entity/Entity.h"

class axPlayer;

// Where a player enters the level, facing its "angle". Activated, it
// teleports a player to itself: at once, through a camera's view held for a
// time, or in three stages with a flash, an overlay and a sound fade.
class axPlayerStart : public axEntity {
	CLASS_PROTOTYPE(axPlayerStart);

public:
	// The network event that teleports a player on every client.
	static const int EVENT_TELEPORTPLAYER = 2;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	bool ClientReceiveEvent(int event, int time, const axBitMsg &msg) override;
	void TeleportPlayer(axPlayer *player);
	int GetTeleportStage() const { return teleportStage; }

private:
	int teleportStage = 0;

	void Event_TeleportPlayer(axEntity *activator);
	void Event_TeleportStage(axEntity *player);
};

#endif
