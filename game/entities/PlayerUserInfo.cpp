// What the player takes from its client's user info.
#include "game/entities/Player.h"

bool axPlayer::UserInfoChanged(bool) {
	const axDict &info = gameLocal.userInfo[entityNumber];
	showGun = info.GetBool("ui_showGun", "0");
	// The spectating, readiness, team and skin keys belong to multiplayer,
	// and so do the corrections the server makes to them.
	return false;
}
