// The spectator's camera: just above the followed player's eyes, looking
// where it looks, or flying free; jump leaves a player, attack follows the
// next one.
#include "game/entities/player/Player.h"

#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "game/physics/ClipModel.h"
#include "renderer/material/Material.h"

namespace {

// Above the followed eye, and the least pause between two changes.
constexpr float SPECTATE_RAISE = 25.0f;
constexpr int SPECTATE_CHANGE_MSEC = 500;

// Client numbers are also entity numbers, which is why the entity table can be indexed directly. A
// number out of range, an empty place and an entity that is no player give nullptr.
axPlayer *ClientPlayerAt(int clientNum) {
	if (clientNum < 0 || clientNum >= MAX_CLIENTS) {
		return nullptr;
	}
	axEntity *ent = gameLocal.entities[clientNum];
	return ent && ent->IsType(axPlayer::Type) ? static_cast<axPlayer *>(ent) : nullptr;
}

} // namespace

void axPlayer::SpectatorThink() {
	if (!gameLocal.isMultiplayer) {
		return;
	}
	const axPlayer *other = ClientPlayerAt(followedClient);
	// Following one's own number means flying free. Without the test against this, a free
	// spectator, itself spectating, would be placed anew at each think.
	if (!other || (other != this && other->spectating)) {
		PlaceFreeSpectator(true);
	} else if (userCommand.upMove > 0) {
		PlaceFreeSpectator(false);
	} else if (userCommand.buttons & BUTTON_ATTACK) {
		FollowNextPlayer();
	}
}

// With force the pause between changes is ignored, as when the followed player is gone.
void axPlayer::PlaceFreeSpectator(bool force) {
	if (!force && gameLocal.time <= nextSpectateChange) {
		return;
	}
	axPlayer *other = ClientPlayerAt(followedClient);
	// Set after other was looked up, since it overwrites the number that lookup needs.
	followedClient = entityNumber;
	if (other && other != this && !other->spectating && !other->IsTeleporting()) {
		const axVec3 &origin = other->GetPhysics()->GetOrigin();
		const float eye = other->physicsObject.IsCrouching() ? pm_crouchviewheight.GetFloat() : pm_normalviewheight.GetFloat();
		const float half = pm_spectatebbox.GetFloat() * 0.5f;
		// An eye height of 68 puts the target 93 above the player's origin.
		const axVec3 target = origin + axVec3(0.0f, 0.0f, eye + SPECTATE_RAISE);
		// Raised by half the box, so the box's underside starts level with the origin and not
		// below it.
		const axVec3 start = origin + axVec3(0.0f, 0.0f, half);
		axTraceModel box;
		box.SetupBox(axBounds(axVec3(-half, -half, -half), axVec3(half, half, half)));
		axClipModel clipModel(box);
		axTraceResult trace;
		gameLocal.clip.Translation(trace, start, target, &clipModel, axMat3::identity,
			CONTENTS_SOLID | CONTENTS_PLAYERCLIP | CONTENTS_BODY, other);
		// The camera stops where the box meets something: a fraction of 0.4 leaves it at 40
		// percent of the way up.
		SetOrigin(start + (target - start) * trace.fraction);
		const axAngles &look = other->GetViewAngles();
		// Pitch and yaw are taken over; roll is dropped so the free view starts level.
		SetViewAngles(axAngles(look.pitch, look.yaw, 0.0f));
	} else {
		axVec3 spawnOrigin;
		axAngles spawnAngles;
		PickInitialSpawnPoint(spawnOrigin, spawnAngles);
		SetOrigin(spawnOrigin + axVec3(0.0f, 0.0f, pm_normalviewheight.GetFloat() + SPECTATE_RAISE));
		SetViewAngles(spawnAngles);
	}
	nextSpectateChange = gameLocal.time + SPECTATE_CHANGE_MSEC;
}

void axPlayer::FollowNextPlayer() {
	if (gameLocal.time <= nextSpectateChange) {
		return;
	}
	const int start = followedClient;
	// The starting number is tried last, so if all the clients passed are spectating the search
	// ends where it began.
	do {
		followedClient = gameLocal.GetNextClientNum(followedClient);
		const axPlayer *next = ClientPlayerAt(followedClient);
		if (!next || !next->spectating) {
			break;
		}
	} while (followedClient != start);
	nextSpectateChange = gameLocal.time + SPECTATE_CHANGE_MSEC;
}

// Never returns nullptr: a followed number without a player falls back to this player.
axPlayer *axPlayer::ViewedPlayer() {
	if (!spectating || followedClient == entityNumber) {
		return this;
	}
	axPlayer *followed = ClientPlayerAt(followedClient);
	return followed ? followed : this;
}
