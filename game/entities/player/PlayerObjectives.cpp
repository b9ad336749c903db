// The player's mission objectives with their HUD notices, and the video
// discs it collects for its PDA.
#include "game/entities/player/Player.h"

#include "game/GameWorld.h"
#include "framework/services/UserInterface.h"

namespace {

// The PDA clears this many objective rows before it lists them.
const int OBJECTIVE_ROWS_CLEARED = 3;

}

void axPlayer::GiveObjective(const char *title, const char *text, const char *screenshot) {
	inventory.objectives.Append(axObjectiveInfo{title, text, screenshot});
	ShowObjective("newObjective");
	if (hud) {
		hud->HandleNamedEvent("newObjective");
	}
}

void axPlayer::CompleteObjective(const char *title) {
	for (int i = 0; i < inventory.objectives.Num(); i++) {
		if (!inventory.objectives[i].title.CompareNoCase(title)) {
			inventory.objectives.RemoveIndex(i);
			break;
		}
	}
	// The notice shows even when nothing was listed under the title.
	ShowObjective("newObjectiveComplete");
	if (hud) {
		hud->HandleNamedEvent("newObjectiveComplete");
	}
}

void axPlayer::RefreshObjectiveList() {
	if (!pdaGui) {
		return;
	}
	for (int i = 1; i <= OBJECTIVE_ROWS_CLEARED; i++) {
		pdaGui->SetStateString(axStr::FormatRotating("objective%i", i), "");
	}
	for (int i = 0; i < inventory.objectives.Num(); i++) {
		const axObjectiveInfo &objective = inventory.objectives[i];
		pdaGui->SetStateString(axStr::FormatRotating("objective%i", i + 1), "1");
		pdaGui->SetStateString(axStr::FormatRotating("objectivetitle%i", i + 1), objective.title.Text());
		pdaGui->SetStateString(axStr::FormatRotating("objectivetext%i", i + 1), objective.text.Text());
		pdaGui->SetStateString(axStr::FormatRotating("objectiveshot%i", i + 1), objective.screenshot.Text());
	}
	pdaGui->StateChanged(gameLocal.time);
}

void axPlayer::GiveVideo(const char *videoName, const axDict *item) {
	if (!videoName || !videoName[0]) {
		return;
	}
	if (inventory.videos.FindIndex(videoName) == -1) {
		inventory.videos.Append(videoName);
	}
	if (item) {
		inventory.pickupNotices.Append(axPickupNotice{item->GetString("inv_name"), item->GetString("inv_icon")});
	}
	if (hud) {
		hud->HandleNamedEvent("videoPickup");
	}
}
