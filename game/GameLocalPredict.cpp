// The client's prediction: between two snapshots every 16 ms tic runs the
// entities of the last snapshot forward with the user commands the client
// has, so that its own movement answers at once. A snapshot sets the clock
// back to the server's and the tics after it run again, new frames only
// once they pass the highest time predicted before.
#include "framework/CVarSystem.h"
#include "game/AnnouncerQueue.h"
#include "game/GameLocal.h"
#include "game/framework/DebugLines.h"
#include "game/entities/player/Player.h"
#include "game/framework/Event.h"
#include "lib/core/Str.h"
#include "network/NetworkSystem.h"

axGameFrameResult axGameLocal::ClientPrediction(int clientNum, const axUsercmd *clientCmds, bool) {
	axGameFrameResult result = {};
	if (clientNum < 0 || clientNum >= MAX_CLIENTS || gamestate != GAMESTATE_ACTIVE) {
		return result;
	}
	axEntity *ent = entities[clientNum];
	if (!ent || !ent->IsType(axPlayer::Type)) {
		return result;
	}
	axPlayer *player = static_cast<axPlayer *>(ent);
	player->isLagged = networkSystem->ClientGetTimeSinceLastPacket() >=
		cvarSystem->GetCVarInteger("net_clientMaxPrediction");
	ActAsClient(clientNum);
	previousTime = time;
	time += USERCMD_MSEC;
	framenum++;
	if (time > realClientTime) {
		realClientTime = time;
		isNewFrame = true;
	} else {
		isNewFrame = false;
	}
	for (int i = 0; i < numClients && i < MAX_CLIENTS; i++) {
		usercmds[i] = clientCmds[i];
	}
	for (axEntity *predicted = snapshotEntities.Next(); predicted;) {
		axEntity *next = predicted->snapshotListNode.Next();
		predicted->thinkFlags |= THINK_PHYSICS;
		predicted->ClientPredictionThink();
		predicted = next;
	}
	axEvent::ServiceEvents();
	if (isNewFrame) {
		if (gameSoundWorld) {
			mpAnnouncer.PlayDue(gameSoundWorld, realClientTime);
		}
		RunDebugInfo();
		DrawDebugLines();
	}
	if (sessionCommand.Length()) {
		axStr::Copynz(result.sessionCommand, sessionCommand.Text(), sizeof(result.sessionCommand));
	}
	return result;
}
