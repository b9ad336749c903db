// Evening out the teams when team deathmatch begins.
#include "game/entities/Player.h"

// Returns true only if this player changed team. With three players in team 0 and one in team 1, a
// team 0 player moves, while the team 1 player stays.
bool axPlayer::BalanceTeam() {
	int counts[2] = {};
	for (int i = 0; i < gameLocal.numClients && i < MAX_CLIENTS; i++) {
		const axEntity *ent = gameLocal.entities[i];
		if (ent && ent->IsType(axPlayer::Type)) {
			const int playerTeam = static_cast<const axPlayer *>(ent)->team;
			if (playerTeam == 0 || playerTeam == 1) {
				counts[playerTeam]++;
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
	// The user info is changed along with the team so that both agree.
	team = balanceTeam;
	gameLocal.userInfo[entityNumber].Set("ui_team", balanceTeam ? "Blue" : "Red");
	return true;
}
