// The level's story items: objectives and their completion, item removers,
// PDAs and video discs.
#include "game/entities/StoryItems.h"

#include "framework/CVarSystem.h"
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/entities/player/PlayerView.h"
#include "game/framework/SaveGame.h"
#include "framework/services/UserInterface.h"

// Gives and completes mission objectives, and hands out or takes away inventory items. Triggering
// an objective sets "objEnabled" on the completing entity with the same title, which ignores
// triggers until then. Both show a HUD notice and then follow the same chain of events: note the
// player's position after a delay, poll the distance, and remove themselves once the player is far
// enough away. The PDA and video pickups only override GiveToPlayer, which reports success in
// every case.
const axEventDef EV_HideObjective("<hideobjective>", "e");
const axEventDef EV_GetPlayerPos("<getplayerpos>");
const axEventDef EV_CamShot("<camshot>");

namespace {

// The notice notes where the player stands this long after it shows, then
// looks every poll whether the player has walked away.
const int NOTICE_SETTLE_MSEC = 2000;
const int NOTICE_POLL_MSEC = 100;
const float WALKED_AWAY_DISTANCE = 64.0f;
// Spawn and Restore both wait this long before the picture is taken, which gives the camera entity
// time to be there.
const int CAMSHOT_DELAY_MSEC = 250;

// Notes where the local player stands and starts the polls of the notice.
void NotePlayerPosition(axEntity *notice, axVec3 &playerPos) {
	// Without a local player no poll is posted, and the notice entity stays.
	if (axPlayer *player = gameLocal.GetLocalPlayer()) {
		playerPos = player->GetPhysics()->GetOrigin();
		notice->PostEventMS(&EV_HideObjective, NOTICE_POLL_MSEC, player);
	}
}

// One poll of the notice: the local player once it has walked away (the
// notice then goes), none while it stands near and the polls go on.
axPlayer *PlayerWalkedAway(axEntity *notice, const axVec3 &playerPos) {
	axPlayer *player = gameLocal.GetLocalPlayer();
	if (!player) {
		return nullptr;
	}
	// The distance is a straight line that counts height too, and exactly 64 units is still near.
	if ((player->GetPhysics()->GetOrigin() - playerPos).Length() > WALKED_AWAY_DISTANCE) {
		// The removal is posted rather than done here, so the calling handler can finish on a
		// living entity.
		notice->PostEventMS(&EV_Remove, 0);
		return player;
	}
	notice->PostEventMS(&EV_HideObjective, NOTICE_POLL_MSEC, player);
	return nullptr;
}

void WriteObjectiveNotice(axUserInterface *hud, const axDict &args, const char *kind) {
	// The kind is "1" for an objective given and "2" for one completed.
	hud->SetStateString("objective", kind);
	hud->SetStateString("objectivetext", args.GetString("objectivetext"));
	hud->SetStateString("objectivetitle", args.GetString("objectivetitle"));
}

}

CLASS_DECLARATION(axEntity, axItemRemover)
	EVENT(EV_Activate, axItemRemover::Event_Trigger)
END_CLASS

void axItemRemover::RemoveItem(axPlayer *player) {
	const char *remove = spawnArgs.GetString("remove");
	for (axDict *item : player->inventory.items) {
		const char *name = item->GetString("inv_name");
		// Case is ignored, and an item without a name never matches, even when "remove" is empty.
		if (name[0] && !axStr::CompareNoCase(name, remove)) {
			player->DeleteInventoryItem(item);
			// Leaving at once keeps the loop from walking on over a list that has just lost an
			// item. So one trigger takes one item, even if several share the name.
			return;
		}
	}
}

void axItemRemover::Event_Trigger(axEntity *activator) {
	if (activator && activator->IsType(axPlayer::Type)) {
		RemoveItem(static_cast<axPlayer *>(activator));
	}
}

CLASS_DECLARATION(axItem, axObjective)
	EVENT(EV_Activate, axObjective::Event_Trigger)
	EVENT(EV_HideObjective, axObjective::Event_HideObjective)
	EVENT(EV_GetPlayerPos, axObjective::Event_GetPlayerPos)
	EVENT(EV_CamShot, axObjective::Event_CamShot)
END_CLASS

void axObjective::Spawn() {
	Hide();
	PostEventMS(&EV_CamShot, CAMSHOT_DELAY_MSEC);
}

void axObjective::Save(axSaveGame *savefile) const {
	savefile->WriteVec3(playerPos);
}

void axObjective::Restore(axRestoreGame *savefile) {
	savefile->ReadVec3(playerPos);
	// The picture is asked for again after a load, by the same delayed event as at spawn.
	PostEventMS(&EV_CamShot, CAMSHOT_DELAY_MSEC);
}

axStr axObjective::ScreenshotName() const {
	axStr name = gameLocal.GetMapName();
	// The map "maps/a.map" with the screenshot "one" gives "maps/a/one.tga".
	name.StripFileExtension();
	name += "/";
	name += spawnArgs.GetString("screenshot");
	name.SetFileExtension(".tga");
	return name;
}

void axObjective::Event_CamShot() {
	const axEntity *camera = gameLocal.FindEntity(spawnArgs.GetString("camShot"));
	// The picture needs an entity named by "camShot" that itself has a camera target; otherwise
	// none is taken.
	if (!camera || !camera->cameraTarget) {
		return;
	}
	const renderView_t *view = camera->cameraTarget->GetRenderView();
	if (cvarSystem->GetCVarBool("com_skipRenderer")) {
		gameLocal.Printf("objective '%s': no renderer, no screenshot\n", GetName());
		return;
	}
	if (view) {
		PlayerView_RenderToFile(gameLocal.gameRenderWorld, *view, ScreenshotName().Text());
	}
}

void axObjective::Event_Trigger(axEntity *) {
	axPlayer *player = gameLocal.GetLocalPlayer();
	// Without the "inv_objective" key or a HUD the trigger does nothing, and no completing entity
	// is enabled.
	if (!player || !spawnArgs.FindKey("inv_objective") || !player->hud) {
		return;
	}
	// Event_CamShot writes its file under this same name, so the HUD and the objective refer to
	// that picture.
	const axStr shot = ScreenshotName();
	player->hud->SetStateString("screenshot", shot.Text());
	WriteObjectiveNotice(player->hud, spawnArgs, "1");
	const char *title = spawnArgs.GetString("objectivetitle");
	player->GiveObjective(title, spawnArgs.GetString("objectivetext"), shot.Text());
	for (axEntity *ent : gameLocal.entities) {
		// Entity slots can be empty, hence the null test. Only the first completing entity with
		// this title is enabled, so titles should be unique in a map.
		if (ent && ent->IsType(axObjectiveComplete::Type) &&
			!axStr::CompareNoCase(ent->spawnArgs.GetString("objectivetitle"), title)) {
			ent->spawnArgs.Set("objEnabled", "1");
			break;
		}
	}
	PostEventMS(&EV_GetPlayerPos, NOTICE_SETTLE_MSEC);
}

void axObjective::Event_GetPlayerPos() {
	NotePlayerPosition(this, playerPos);
}

void axObjective::Event_HideObjective(axEntity *) {
	if (axPlayer *player = PlayerWalkedAway(this, playerPos)) {
		player->HideObjective();
	}
}

CLASS_DECLARATION(axItemRemover, axObjectiveComplete)
	EVENT(EV_Activate, axObjectiveComplete::Event_Trigger)
	EVENT(EV_HideObjective, axObjectiveComplete::Event_HideObjective)
	EVENT(EV_GetPlayerPos, axObjectiveComplete::Event_GetPlayerPos)
END_CLASS

void axObjectiveComplete::Spawn() {
	// This overrides any value from the map, so the objective has to be given before it can be
	// completed.
	spawnArgs.SetInt("objEnabled", 0);
	Hide();
}

void axObjectiveComplete::Save(axSaveGame *savefile) const {
	savefile->WriteVec3(playerPos);
}

void axObjectiveComplete::Restore(axRestoreGame *savefile) {
	savefile->ReadVec3(playerPos);
}

void axObjectiveComplete::Event_Trigger(axEntity *) {
	if (!spawnArgs.GetBool("objEnabled")) {
		return;
	}
	axPlayer *player = gameLocal.GetLocalPlayer();
	if (!player) {
		return;
	}
	// The item is taken even when there is no "inv_objective" key or HUD, in which case no notice
	// follows.
	player->RemoveInventoryItem(spawnArgs.GetString("remove"));
	if (spawnArgs.FindKey("inv_objective") && player->hud) {
		WriteObjectiveNotice(player->hud, spawnArgs, "2");
		player->CompleteObjective(spawnArgs.GetString("objectivetitle"));
		PostEventMS(&EV_GetPlayerPos, NOTICE_SETTLE_MSEC);
	}
}

void axObjectiveComplete::Event_GetPlayerPos() {
	NotePlayerPosition(this, playerPos);
}

void axObjectiveComplete::Event_HideObjective(axEntity *) {
	// The objective-shown flag stays: the next notice may already be up.
	axPlayer *player = PlayerWalkedAway(this, playerPos);
	// Only the HUD is told to close the notice; Event_HideObjective of axObjective calls the
	// player's HideObjective instead.
	if (player && player->hud) {
		player->hud->HandleNamedEvent("closeObjective");
	}
}

namespace {

// Both PDA kinds give the PDA their "pda_name" declares, and the pickup
// always completes.
bool GivePdaOf(const axEntity *item, axPlayer *player) {
	// A null player gets nothing, yet the pickup still counts as done.
	if (player) {
		player->GivePDA(item->spawnArgs.GetString("pda_name"), &item->spawnArgs);
	}
	return true;
}

}

CLASS_DECLARATION(axItem, axPDAItem)
END_CLASS

bool axPDAItem::GiveToPlayer(axPlayer *player) {
	return GivePdaOf(this, player);
}

CLASS_DECLARATION(axMoveableItem, axMoveablePDAItem)
END_CLASS

bool axMoveablePDAItem::GiveToPlayer(axPlayer *player) {
	return GivePdaOf(this, player);
}

CLASS_DECLARATION(axItem, axVideoCDItem)
END_CLASS

bool axVideoCDItem::GiveToPlayer(axPlayer *player) {
	const char *video = spawnArgs.GetString("video");
	// An empty "video" gives nothing, but the disc is still picked up.
	if (player && video[0]) {
		player->GiveVideo(video, &spawnArgs);
	}
	return true;
}
