// The server's side of a network game: admission, the clients' players,
// snapshots and the clients' reliable messages. A snapshot carries no game
// state yet; the players only enter and leave.
#include "framework/CVarSystem.h"
#include "game/GameLocal.h"
#include "game/entities/Player.h"
#include "game/framework/GameCVars.h"
#include "lib/core/BitMsg.h"
#include "lib/core/Str.h"
#include "network/NetworkSystem.h"

namespace {

bool ValidClient(int clientNum) {
	return clientNum >= 0 && clientNum < MAX_CLIENTS;
}

}

void axGameLocal::SetLocalClient(int clientNum) {
	localClientNum = clientNum;
}

void axGameLocal::ThrottleUserInfo() {
	// Every change of a user-info setting is passed on: none is limited yet.
}

int axGameLocal::ServerAllowClient(int numClients, const char *, const char *, const char *, char reason[1024]) {
	reason[0] = '\0';
	if (numClients >= si_maxPlayers.GetInteger()) {
		axStr::Copynz(reason, "#str_04845", 1024);
		return 2;
	}
	return 0;
}

void axGameLocal::ServerClientConnect(int, const char *) {}

void axGameLocal::ServerClientBegin(int clientNum) {
	if (!ValidClient(clientNum) || gamestate != GAMESTATE_ACTIVE) {
		return;
	}
	ServerClientDisconnect(clientNum);
	SpawnPlayer(clientNum);
}

void axGameLocal::ServerClientDisconnect(int clientNum) {
	if (ValidClient(clientNum) && entities[clientNum]) {
		delete entities[clientNum];
	}
}

void axGameLocal::ServerWriteInitialReliableMessages(int clientNum) {
	// The entity events kept for clients that join later.
	for (int i = 0; i < savedEventMessages.Num(); i++) {
		const savedEvent_t &saved = savedEventMessages[i];
		axBitMsg msg;
		msg.Init(saved.data, saved.size);
		msg.SetSize(saved.size);
		networkSystem->ServerSendReliableMessage(clientNum, msg);
	}
}

void axGameLocal::ServerWriteSnapshot(int clientNum, int, axBitMsg &, unsigned char *clientsInView, int numInView) {
	// Every other player is in view: their commands go to the client.
	for (int i = 0; i < numInView && i < MAX_CLIENTS; i++) {
		if (i != clientNum && entities[i] && entities[i]->IsType(axPlayer::Type)) {
			clientsInView[i >> 3] |= static_cast<unsigned char>(1 << (i & 7));
		}
	}
}

bool axGameLocal::ApplySnapshot(int, int) {
	// No snapshot is kept.
	return false;
}

void axGameLocal::ServerProcessReliableMessage(int, const axBitMsg &) {
	// The clients send the server no game message of their own yet.
}

void axGameLocal::GetBestGameType(const char *, const char *gameType, char buf[1024]) {
	axStr::Copynz(buf, gameType, 1024);
}

bool axGameLocal::DownloadRequest(const char *, const char *, const char *, char urls[1024]) {
	urls[0] = '\0';
	return false;
}

axUserInterface *axGameLocal::StartMenu() {
	return nullptr;
}
