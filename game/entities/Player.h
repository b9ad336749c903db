#ifndef VORN3_GAME_ENTITIES_PLAYER_H
#define VORN3_GAME_ENTITIES_PLAYER_H

#include "game/entities/Actor.h"
#include "game/entities/PlayerView.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"

// What the player carries: so far the e-mails it was given and whether the
// arcade games' high score earned one.
class axInventory {
public:
	axStrList emails;
	bool arcadeScore = false;
};

// The player entity. It stands where the level's start puts it, with the
// health it carries from level to level, and sees from the start's height
// and facing, or through the active cinematic camera.
class axPlayer : public axActor {
	CLASS_PROTOTYPE(axPlayer);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	renderView_t *GetRenderView() override;

	// In noclip mode nothing pushes the player.
	bool noclip = false;
	axInventory inventory;
	axPlayerView playerView;

	// The e-mail of that declaration name goes into the PDA.
	void GiveEmail(const char *emailName) { inventory.emails.Append(emailName); }
	// While it passes through a teleporter, the teleporter.
	axEntityPtr<axEntity> teleportEntity;
	bool IsTeleporting() const { return teleportEntity.GetEntity() != nullptr; }
	// Killed by the entity of that number arriving where it stands.
	void TeleportDeath(int killer);

	// The yaw the start gave, in degrees.
	float GetViewYaw() const { return viewYaw; }

private:
	float viewYaw = 0.0f;
};

#endif
