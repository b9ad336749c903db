// The server's map change. Pure servers and engine reloads are not served
// yet: the server holds no pure paks, and clients connect without a check.
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/FileSystem.h"
#include "framework/Session.h"
#include "game/Game.h"
#include "lib/core/Lib.h"
#include "lib/core/Str.h"
#include "network/AsyncNetwork.h"
#include "network/AsyncServer.h"
#include "network/NetworkText.h"

void axAsyncServer::ExecuteMapChange() {
	axLib::fileSystem->ClearPureChecksums();
	char bestGameType[1024];
	game->GetBestGameType(cvarSystem->GetCVarString("si_map"), cvarSystem->GetCVarString("si_gameType"),
		bestGameType);
	cvarSystem->SetCVarString("si_gameType", bestGameType);
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "rescanSI");

	axStr mapName;
	axStr::Format(mapName, "maps/%s", session->spawnData.serverInfo.GetString("si_map"));
	mapName.SetFileExtension(".map");
	if (axLib::fileSystem->FindFile(mapName.Text()) == FILE_NOT_FOUND) {
		axLib::common->Printf("Can't find map %s\n", mapName.Text());
		cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "disconnect\n");
		return;
	}

	serverTime = 0;
	gameInitId ^= Net_Milliseconds();
	gameFrame = 0;
	gameTime = 0;
	gameTimeResidual = 0;
	std::memset(static_cast<void *>(userCmds), 0, sizeof(userCmds));
	if (axAsyncNetwork::serverDedicated.GetInteger()) {
		localClientNum = -1;
	} else {
		InitLocalClient(0);
	}
	for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
		if (i == localClientNum || clients[i].state <= SCS_ZOMBIE) {
			continue;
		}
		InitClient(i, clients[i].clientId, clients[i].rate);
		SendGameInitToClient(i);
		if (IsPure()) {
			clients[i].state = SCS_PUREWAIT;
		}
	}
	session->ExecuteMapChange(false);
	if (localClientNum >= 0) {
		BeginLocalClient();
	} else {
		game->SetLocalClient(-1);
	}
	if (IsPure()) {
		for (int i = 0; i < MAX_SERVER_CLIENTS; i++) {
			if (clients[i].state == SCS_PUREWAIT && !SendReliablePureToClient(i)) {
				clients[i].state = SCS_CONNECTED;
			}
		}
	}
	MasterHeartbeat(true);
}

bool axAsyncServer::SendPureServerMessage(const netadr_t) {
	axLib::common->Warning("pure server has no pak files referenced");
	return false;
}

bool axAsyncServer::SendReliablePureToClient(int) {
	axLib::common->Warning("pure server has no pak files referenced");
	return false;
}

void axAsyncServer::ProcessReliablePure(int clientNum, const axBitMsg &msg) {
	const int init = msg.ReadLong();
	if (init != gameInitId) {
		axLib::common->DevPrintf("client %d: ignoring reliable pure from an old gameInit (%d)\n", clientNum, init);
		return;
	}
	// No slot waits for a pure answer here: the client is told to reload.
	axLib::common->DevPrintf("client %d: got reliable pure while != SCS_PUREWAIT, sending a reload\n", clientNum);
	unsigned char buffer[MAX_MESSAGE_SIZE];
	axBitMsg reload;
	reload.Init(buffer, sizeof(buffer));
	reload.WriteByte(SERVER_RELIABLE_RELOAD);
	if (SendReliableMessage(clientNum, reload)) {
		clients[clientNum].state = SCS_CONNECTED;
	}
}
