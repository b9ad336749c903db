// Who a player is in a network game: what it takes from its client's user
// info, the server's corrections of it, its skin and team colour, and the
// first spawn point it starts from.
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "lib/text/LangDict.h"

namespace {

// Indexed by team: 0 is red, 1 is blue.
const char *const TEAM_SKINS[2] = {"skins/characters/player/marine_mp_red", "skins/characters/player/marine_mp_blue"};
const char *const DEFAULT_SKIN = "skins/characters/player/marine_mp";

// The colour rows by the first word the skin name holds.
const struct {
	// Searched for anywhere in the skin name, with case counting, and the first row that matches
	// wins. The row's place plus one becomes teamColorIndex, so reordering rows changes what the
	// HUD receives.
	const char *word;
	axVec3 color;
} TEAM_COLORS[] = {
	{"red", axVec3(1.0f, 0.0f, 0.0f)},
	{"green", axVec3(0.0f, 0.8f, 0.1f)},
	{"blue", axVec3(0.2f, 0.5f, 0.8f)},
	{"yellow", axVec3(1.0f, 0.8f, 0.1f)},
};

// Anything but "Blue", an empty value included, counts as red.
bool WantsBlue(const axDict &info) {
	return !axStr::CompareNoCase(info.GetString("ui_team"), "Blue");
}

} // namespace

// Points into the game's own table, so changes made through it are seen by all who read this
// client's info.
axDict *axPlayer::GetUserInfo() const {
	return &gameLocal.userInfo[entityNumber];
}

// Takes over the client's settings and, with canModify, corrects the ones the rules forbid. The
// result tells whether the info was changed here. In single player it stops after showGun.
bool axPlayer::ApplyUserInfo(bool canModify) {
	axDict &info = *GetUserInfo();
	showGun = info.GetBool("ui_showGun", "0");
	if (!gameLocal.isMultiplayer) {
		return false;
	}
	axMultiplayerGame &mp = gameLocal.mpGame;
	bool modified = false;
	const bool spec = !axStr::CompareNoCase(info.GetString("ui_spectate"), "Spectate");
	if (gameLocal.serverInfo.GetBool("si_spectators")) {
		if (canModify && mp.matchState == axMultiplayerGame::SUDDENDEATH && !spec && spectateRequested) {
			// No spectator rejoins during sudden death.
			info.Set("ui_spectate", "Spectate");
			modified = true;
		} else {
			// Leaving the spectators forces a respawn; joining them does not.
			if (spec != spectateRequested && !spec) {
				respawnForced = true;
			}
			spectateRequested = spec;
		}
	} else {
		// Where spectators are not allowed the request is turned back to "Play", and a player
		// still spectating is respawned.
		if (canModify && spec) {
			info.Set("ui_spectate", "Play");
			modified = true;
		} else if (spectating) {
			respawnForced = true;
		}
		spectateRequested = false;
	}
	const bool ready = !axStr::CompareNoCase(info.GetString("ui_ready"), "Ready");
	// Compares with the old readyToPlay, so it must come before the assignment below. The chat
	// line appears on a change, not each time the info arrives.
	if (ready != readyToPlay && mp.matchState == axMultiplayerGame::WARMUP && !spectateRequested) {
		const axLangDict *lang = axLib::common->GetLanguageDict();
		mp.AddChatLine(lang->GetString("#str_07180"), info.GetString("ui_name"),
			lang->GetString(ready ? "#str_04300" : "#str_04301"));
	}
	readyToPlay = ready;
	team = WantsBlue(info) ? 1 : 0;
	// Balancing applies until the client is in the game; after that its own choice of team stands.
	if (canModify && gameLocal.gameType == GAMETYPE_TEAM_DM && !mp.clients[entityNumber].inGame &&
		g_balanceTDM.GetBool()) {
		modified |= BalanceTeams();
	}
	// False keeps the team as it stands now, which balancing may just have changed.
	SetupSkin(false);
	chatting = info.GetBool("ui_chat", "0");
	// The dead do not chat; the info is corrected too, or the next pass would switch it on again.
	if (canModify && chatting && Condition(AI_DEAD)) {
		chatting = false;
		info.SetInt("ui_chat", 0);
		modified = true;
	}
	return modified;
}

void axPlayer::SetupSkin(bool rereadTeam) {
	const axDict &info = *GetUserInfo();
	if (rereadTeam) {
		team = WantsBlue(info) ? 1 : 0;
	}
	if (gameLocal.gameType == GAMETYPE_TEAM_DM) {
		skinName = TEAM_SKINS[team ? 1 : 0];
		// lastTeam makes the game hear of a change once, and a client leaves that report to the
		// server.
		if (!gameLocal.isClient && lastTeam != team) {
			gameLocal.mpGame.ChangeTeam(entityNumber, lastTeam, team);
		}
		lastTeam = team;
	} else {
		skinName = info.GetString("ui_skin");
	}
	// A name no skin declares is the default skin: the name is never a path.
	if (!skinName.Length() || !declManager->FindSkin(skinName.Text(), false)) {
		skinName = DEFAULT_SKIN;
	}
	playerSkin = declManager->FindSkin(skinName.Text(), false);
	teamColorIndex = 0;
	// Grey and index 0 stay when the skin name holds none of the words. A name ending in
	// "marine_mp_blue" gives index 3.
	teamColor = axVec3(0.25f, 0.25f, 0.25f);
	for (int i = 0; i < 4; i++) {
		if (strstr(skinName.Text(), TEAM_COLORS[i].word)) {
			teamColorIndex = i + 1;
			teamColor = TEAM_COLORS[i].color;
			break;
		}
	}
	// The power-up's skin is built from the base name, so it has to be looked up again whenever
	// that name changes.
	if (PowerUpActive(0)) {
		powerUpSkin = declManager->FindSkin(axStr::FormatRotating("%s_berserk", skinName.Text()));
	}
}

// Moves this player to the smaller team and returns true if it did. With three red, this player
// among them, and one blue, it turns blue and the teams stand two to two. Equal teams change
// nothing.
bool axPlayer::BalanceTeams() {
	int counts[2] = {0, 0};
	for (int i = 0; i < gameLocal.numClients && i < MAX_CLIENTS; i++) {
		const axEntity *ent = gameLocal.entities[i];
		if (ent && ent->IsType(axPlayer::Type)) {
			const int t = static_cast<const axPlayer *>(ent)->team;
			if (t == 0 || t == 1) {
				counts[t]++;
			}
		}
	}
	if (counts[0] == counts[1]) {
		return false;
	}
	const int balanceTeam = counts[0] < counts[1] ? 0 : 1;
	if (team == balanceTeam) {
		return false;
	}
	gameLocal.DPrintf("team balance: forcing player %d to %s team\n", entityNumber, balanceTeam ? "blue" : "red");
	team = balanceTeam;
	// The info must follow the member, or the next ApplyUserInfo would read the old team back.
	GetUserInfo()->Set("ui_team", balanceTeam ? "Blue" : "Red");
	return true;
}

// Gives the place and view angles for the first spawn and passes the spot's "skin" on as
// "spawn_skin". The origin is raised 5 units above the spot.
void axPlayer::PickInitialSpawnPoint(axVec3 &origin, axAngles &angles) {
	axEntity *spot = gameLocal.SelectInitialSpawnPoint(this);
	if (const axKeyValue *skin = spot->spawnArgs.FindKey("skin")) {
		spawnArgs.Set("spawn_skin", skin->GetValue().Text());
	}
	// Posted as an event with this player as the argument, so the spot's targets are not fired
	// inside this call.
	spot->PostEventMS(&EV_ActivateTargets, 0, this);
	origin = spot->GetPhysics()->GetOrigin() + axVec3(0.0f, 0.0f, 5.0f);
	angles = spot->GetPhysics()->GetAxis().ToAngles();
}
