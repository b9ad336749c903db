// A client's life on the server: may it connect, it has connected, it
// begins to play, it has gone. The game decides admission by the server's
// settings and password, keeps the client's network records in step with
// its life and tells every client about its player.
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "game/GameLocal.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "lib/core/BitMsg.h"
#include "lib/core/Str.h"
#include "network/NetworkSystem.h"

namespace {

bool ValidClient(int clientNum) {
	return clientNum >= 0 && clientNum < MAX_CLIENTS;
}

// A reason for the client and the answer that goes with it.
int Refuse(char reason[1024], const char *key, int answer) {
	axStr::Copynz(reason, key, 1024);
	return answer;
}

} // namespace

void axGameLocal::SetLocalClient(int clientNum) {
	localClientNum = clientNum;
}

void axGameLocal::ThrottleUserInfo() {
	mpGame.ThrottleUserInfo();
}

int axGameLocal::ServerAllowClient(int numClients, const char *address, const char *guid, const char *password,
	char reason[1024]) {
	reason[0] = '\0';
	if (serverInfo.GetInt("si_pure") != 0 && !mpGame.IsPureReady()) {
		return Refuse(reason, "#str_07139", ADMIT_NOT_YET);
	}
	const int maxPlayers = serverInfo.GetInt("si_maxPlayers");
	if (maxPlayers == 0) {
		return Refuse(reason, "#str_07140", ADMIT_NOT_YET);
	}
	if (numClients >= maxPlayers) {
		return Refuse(reason, "#str_07141", ADMIT_NOT_YET);
	}
	if (!si_usePass.GetBool()) {
		return ADMIT_YES;
	}
	// A password switched on without one refuses everyone rather than let
	// everyone in.
	if (!g_password.GetString()[0]) {
		Printf("si_usepass is set but g_password is empty\n");
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, "say si_usepass is set but g_password is empty");
		return Refuse(reason, "#str_07142", ADMIT_NOT_YET);
	}
	if (!axStr::Compare(g_password.GetString(), password ? password : "")) {
		return ADMIT_YES;
	}
	Printf("Rejecting client %s from IP %s: invalid password\n", guid, address);
	return Refuse(reason, "#str_07143", ADMIT_BAD_PASSWORD);
}

void axGameLocal::ServerClientConnect(int clientNum, const char *) {
	if (!ValidClient(clientNum)) {
		return;
	}
	if (entities[clientNum]) {
		DPrintf("ServerClientConnect: remove old player entity\n");
		delete entities[clientNum];
	}
	userInfo[clientNum].Clear();
	mpGame.ClientConnected(clientNum);
	Printf("client %d connected.\n", clientNum);
}

void axGameLocal::ServerClientBegin(int clientNum) {
	if (!ValidClient(clientNum) || gamestate != GAMESTATE_ACTIVE) {
		return;
	}
	// A client begins once a connection: its player's slot taken would end
	// the map for everyone.
	if (entities[clientNum]) {
		Printf("ServerClientBegin: client %d has begun already\n", clientNum);
		return;
	}
	unsigned char buffer[GAME_MESSAGE_BYTES];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	ResetClientDeclRemap(clientNum);
	msg.BeginWriting();
	msg.WriteByte(GM_RESET_DECL_MAPS);
	networkSystem->ServerSendReliableMessage(clientNum, msg);
	SpawnPlayer(clientNum);
	if (clientNum == localClientNum) {
		mpGame.JoinGame(clientNum);
	}
	msg.BeginWriting();
	msg.WriteByte(GM_SPAWN_PLAYER);
	msg.WriteByte(clientNum);
	msg.WriteLong(spawnIds[clientNum]);
	networkSystem->ServerSendReliableMessage(-1, msg);
}

void axGameLocal::ServerClientDisconnect(int clientNum) {
	if (!ValidClient(clientNum)) {
		return;
	}
	unsigned char buffer[GAME_MESSAGE_BYTES];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.BeginWriting();
	msg.WriteByte(GM_DELETE_ENTITY);
	msg.WriteLong(static_cast<int>(static_cast<uint32_t>(spawnIds[clientNum]) << GENTITYNUM_BITS) | clientNum);
	networkSystem->ServerSendReliableMessage(-1, msg);
	FreeClientNetworkState(clientNum);
	delete entities[clientNum];
	mpGame.ClientLeft(clientNum);
}

void axGameLocal::GetClientStats(int clientNum, char *data, int len) {
	mpGame.ClientStatsLine(clientNum, data, len);
}

void axGameLocal::SwitchTeam(int clientNum, int team) {
	if (clientNum < 0 || clientNum >= MAX_CLIENTS || !entities[clientNum] ||
		!entities[clientNum]->IsType(axPlayer::Type)) {
		return;
	}
	axPlayer *player = static_cast<axPlayer *>(entities[clientNum]);
	if (team == -1) {
		player->Spectate(true);
	} else {
		mpGame.ChangeTeam(clientNum, player->team, team);
	}
}

void axGameLocal::GetBestGameType(const char *, const char *gameType, char buf[1024]) {
	axStr::Copynz(buf, gameType, 1024);
}

axUserInterface *axGameLocal::StartMenu() {
	return isMultiplayer ? mpGame.ToggleMenu() : nullptr;
}
