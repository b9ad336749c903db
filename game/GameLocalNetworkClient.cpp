// The client's side of a network game: a snapshot sets the game's clock,
// the prediction moves the client's own player, and the server's game
// messages are entity events.
#include "game/GameLocal.h"
#include "game/entities/Player.h"
#include "lib/core/BitMsg.h"

namespace {

bool ValidClient(int clientNum) {
	return clientNum >= 0 && clientNum < MAX_CLIENTS;
}

}

void axGameLocal::ClientReadSnapshot(int clientNum, int, int gameFrame, int gameTime, int, int, const axBitMsg &) {
	if (!ValidClient(clientNum)) {
		return;
	}
	localClientNum = clientNum;
	framenum = gameFrame;
	previousTime = time = gameTime;
}

bool axGameLocal::ClientApplySnapshot(int, int) {
	return false;
}

void axGameLocal::ClientProcessReliableMessage(int, const axBitMsg &msg) {
	// The game's own bytes follow the network's identifier.
	const int offset = msg.GetReadCount();
	axBitMsg event;
	event.Init(msg.GetData() + offset, msg.GetSize() - offset);
	event.SetSize(msg.GetSize() - offset);
	ClientReceiveEntityEvent(event);
}

axGameFrameResult axGameLocal::ClientPrediction(int clientNum, const axUsercmd *clientCmds, bool) {
	axGameFrameResult result = {};
	if (gamestate != GAMESTATE_ACTIVE || !ValidClient(clientNum)) {
		return result;
	}
	if (!entities[clientNum]) {
		SpawnPlayer(clientNum);
	}
	previousTime = time;
	time += USERCMD_MSEC;
	framenum++;
	for (int i = 0; i < numClients; i++) {
		usercmds[i] = clientCmds[i];
	}
	if (axEntity *player = entities[clientNum]) {
		player->Think();
	}
	return result;
}
