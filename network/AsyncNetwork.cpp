#include "network/AsyncNetwork.h"

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "platform/Threads.h"

// The networking's least form: no sockets yet. A dedicated server's port is
// only a flag, and its frame waits for the next tic as the real one waits
// for packets and tics.

static axCVar net_serverDedicated("net_serverDedicated", "0", CVAR_SYSTEM | CVAR_INTEGER | CVAR_NOCHEAT,
	"1 = text console dedicated server, 2 = graphical dedicated server", 0, 2,
	axCmdSystem::CompleteIntegerRange<0, 2>);
static axCVar net_allowCheats("net_allowCheats", "0", CVAR_SYSTEM | CVAR_BOOL | CVAR_NETWORKSYNC,
	"Allow cheats in network game");

void axAsyncNetwork::Init() {}

void axAsyncNetwork::Shutdown() {
	client.Shutdown();
	server.StopServer();
}

void axAsyncNetwork::RunFrame() {
	if (!server.IsActive() || !common->IsInitialized()) {
		return;
	}
	const int tic = com_ticNumber;
	while (com_ticNumber == tic) {
		Sys_WaitForEvent(TRIGGER_EVENT_TIC);
	}
}
